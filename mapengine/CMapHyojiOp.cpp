#include "mapengine/CMapHyojiOp.h"

#include "platform/Surface.h"
#include "runtime/Number.h"

namespace mapengine {

namespace {

// Half of (scale width - text width), the difference taken to a whole
// number first and the half toward zero.
double CentreX(const platform::Surface& pic, runtime::ustring_view text) {
  return runtime::CLng(pic.ScaleWidth() - pic.TextWidth(text)) / 2;
}

}  // namespace

void CMapHyojiOp::Openingsub1(platform::Surface& pic, runtime::ustring_view apptitle,
                              runtime::ustring_view appver) {
  title_ = runtime::ustring(apptitle);
  version_ = runtime::ustring(u"Version ") + runtime::ustring(appver);
  pic.setFontName(kFontName);
  savedSize_ = pic.FontSize();
  pic.setFontSize(kStartSize);
  // An empty title has nothing to fit; otherwise the sizes grow until the
  // title spans half the picture or the font stops growing (it is held at
  // a largest size, so this ends).
  while (!title_.empty() && !(2 * pic.TextWidth(title_) > pic.ScaleWidth())) {
    const float before = pic.FontSize();
    pic.setFontSize(before + 2);
    if (pic.FontSize() == before) break;
  }
  size_ = pic.FontSize();
}

void CMapHyojiOp::OpeningTitle(platform::Surface& pic) {
  if (title_.empty()) return;
  pic.setFontSize(size_);
  pic.setForeColor(kTitleColour);
  pic.setFontBold(true);
  pic.setFontItalic(true);
  pic.setCurrentX(CentreX(pic, title_));
  pic.setCurrentY(kTitleTop);
  pic.Print(title_);

  pic.setFontSize(size_ / 3);
  pic.setCurrentX(CentreX(pic, version_));
  pic.setCurrentY(pic.CurrentY() - size_ / 8);
  pic.setForeColor(kVersionColour);
  pic.setFontBold(false);
  pic.setFontItalic(false);
  pic.Print(version_);
  pic.setFontSize(size_);
}

void CMapHyojiOp::PicRes(platform::Surface& pic) {
  if (savedSize_ != 0) pic.setFontSize(savedSize_);
}

}  // namespace mapengine
