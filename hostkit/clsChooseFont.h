#pragma once
// clsChooseFont: the font dialog as one object - the font it starts with
// and answers (face, whole points, bold, italic, underline, strike-out,
// character set, text colour), its flags and size limits, and the outcome
// of the last show.
//
// ShowFont always starts from the given font (cdlCFInitToLogFont is added
// to Flags); Flags must offer screen or printer fonts. The face name goes in
// as at most 31 code page 932 bytes. It answers true when the person
// confirmed: the members then hold the choice, the size taken to whole
// points (halves to even: 10.5 points comes back as 10). A cancel answers
// false and changes nothing (LastError cdlCancel with CancelError on); a
// dialog that cannot be shown answers false with ExtendedError set.
#include <cstdint>

#include "platform/Control.h"
#include "runtime/Strings.h"

namespace hostkit {

class clsChooseFont {
 public:
  void sethWnd(platform::Control* owner) { owner_ = owner; }
  bool ShowFont();
  void setCancelError(bool on) { cancelError_ = on; }
  int32_t Color() const { return color_; }
  void setColor(int32_t color) { color_ = color; }
  int32_t Flags() const { return flags_; }
  void setFlags(int32_t flags) { flags_ = flags; }
  bool FontBold() const { return bold_; }
  void setFontBold(bool on) { bold_ = on; }
  bool FontItalic() const { return italic_; }
  void setFontItalic(bool on) { italic_ = on; }
  const runtime::ustring& FontName() const { return name_; }
  void setFontName(runtime::ustring_view name) { name_ = runtime::ustring(name); }
  int32_t FontSize() const { return size_; }
  void setFontSize(int32_t points) { size_ = points; }
  bool FontStrikethru() const { return strikethru_; }
  void setFontStrikethru(bool on) { strikethru_ = on; }
  bool FontUnderline() const { return underline_; }
  void setFontUnderline(bool on) { underline_ = on; }
  int32_t Max() const { return max_; }
  void setMax(int32_t points) { max_ = points; }
  int32_t Min() const { return min_; }
  void setMin(int32_t points) { min_ = points; }
  int32_t ExtendedError() const { return extendedError_; }
  uint8_t FontCharset() const { return charset_; }
  void setFontCharset(uint8_t charset) { charset_ = charset; }
  int LastError() const { return lastError_; }

 private:
  platform::Control* owner_ = nullptr;
  bool cancelError_ = false;
  int32_t color_ = 0;
  int32_t flags_ = 0;
  bool bold_ = false, italic_ = false, strikethru_ = false, underline_ = false;
  runtime::ustring name_;
  int32_t size_ = 0;
  int32_t max_ = 0, min_ = 0;
  int32_t extendedError_ = 0;
  uint8_t charset_ = 0;
  int lastError_ = 0;
};

}  // namespace hostkit
