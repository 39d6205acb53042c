/*
 * Sets up a small window with three check boxes held as members, giving them captions and rows 480
 * units apart in one loop.
 */
#include "mapextras/frmAutoMap.h"

namespace mapextras {

frmAutoMap::frmAutoMap() : platform::Form(u"frmAutoMap") {
  setCaption(u"Form1");
  Move(0, 0, 2700, 2100);
  platform::CheckBox* boxes[] = {&chkM0, &chkM1, &chkM2};
  const char16_t* captions[] = {u"houi", u"ido", u"keido"};
  for (int i = 0; i < 3; ++i) {
    boxes[i]->setCaption(captions[i]);
    boxes[i]->Move(240, 240 + 480.0f * i, 1800, 360);
  }
}

frmAutoMap::~frmAutoMap() = default;

}  // namespace mapextras
