#include "geo/frmPicWork.h"

namespace geo {

frmPicWork& frmPicWork::Instance() {
  static frmPicWork* form = new frmPicWork();  // lives as long as the library
  return *form;
}

frmPicWork::frmPicWork()
    : platform::Form(u"frmPicWork"), picWork1(*this, u"picWork1"), picMpp(*this, u"picMpp") {
  for (platform::PictureBox* p : {&picWork1, &picMpp}) {
    p->setScaleMode(platform::vbPixels);
    p->setAutoRedraw(true);
  }
}

}  // namespace geo
