#pragma once
// The Qt font for a font name of the original (see platform/Fonts.h).
#include <QFont>

#include "platform/Fonts.h"

namespace platform::Fonts {

// The font for the name, pixelSize device pixels high (at least 1), bold and
// italic as given. Qt never substitutes another family for it silently.
QFont Resolve(runtime::ustring_view name, int pixelSize, bool bold, bool italic);

}  // namespace platform::Fonts

namespace platform {

// The font members of a control that draws text (labels and the controls
// after them): the size is held in whole device pixels and read back from
// them, as Surface does (10 pt reads back 9.75 at 15 twips a pixel).
struct FontState {
  runtime::ustring name = u"ＭＳ Ｐゴシック";
  int pixels = 12;
  bool bold = false, italic = false, underline = false, strikethru = false;
  int charset = 128;

  float Size(int twipsPerPixelY) const { return static_cast<float>(pixels * twipsPerPixelY / 20.0); }
  // Error 380 for a size that is not above 0; sizes above 2160 points are
  // held at 2160.
  void setSize(float points, int twipsPerPixelY);
  QFont Make() const;
};

}  // namespace platform
