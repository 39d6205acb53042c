#pragma once
// CMapHyojiOp: the title screen printed over every frame of the opening.
//
// The application's title in large pale-green (RGB 192, 220, 192) bold
// italics near the top of the map picture, with "Version " and the version
// text in white below it, both centred across the picture. Openingsub1
// fits the title to the picture once at start-up; OpeningTitle prints it
// after each opening frame; PicRes gives the picture its font size back
// when the opening ends. The hub owns one for its whole life.
//
// Fitting: the font becomes "ＭＳ Ｐゴシック" (and stays so after the
// opening) and its size starts at 20 points, growing by 2 until the title
// is wider than half the picture, or until the font will not grow further.
// The version line is a third of the title's size. All lengths are the
// picture's scale units (the hub keeps the map picture in pixels).
//
// Before Openingsub1 has run (a quick start) nothing is printed and PicRes
// leaves the font alone.
#include "runtime/Strings.h"

namespace platform {
class Surface;
}

namespace mapengine {

class CMapHyojiOp {
 public:
  static constexpr const char16_t* kFontName = u"ＭＳ Ｐゴシック";
  static constexpr float kStartSize = 20;
  static constexpr int32_t kTitleColour = 0xC0DCC0;
  static constexpr int32_t kVersionColour = 0xFFFFFF;
  static constexpr double kTitleTop = 16;

  // --- members in slot order ---
  void Openingsub1(platform::Surface& pic, runtime::ustring_view apptitle,
                   runtime::ustring_view appver);
  void OpeningTitle(platform::Surface& pic);
  void PicRes(platform::Surface& pic);

  // --- reading aids ---
  const runtime::ustring& TitleLine() const { return title_; }
  const runtime::ustring& VersionLine() const { return version_; }
  float TitleSize() const { return size_; }
  float SavedSize() const { return savedSize_; }

 private:
  runtime::ustring title_;
  runtime::ustring version_;
  float size_ = 0;
  float savedSize_ = 0;
};

}  // namespace mapengine
