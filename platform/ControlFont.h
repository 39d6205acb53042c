#pragma once
// ControlFont: the font members of the standard controls that show text
// (labels, text, combo and list boxes, buttons, check and option buttons,
// frames, list and tree views, status bars).
//
// A new control has "ＭＳ Ｐゴシック" 9 pt, character set 128; the size is
// held in whole screen pixels and reads back from them (10 pt reads back 9.75
// at 15 twips a pixel); a size not above 0 is error 380, sizes above 2160
// points are held at 2160. The character set is kept for the callers and
// changes nothing drawn.
#include <memory>

#include "runtime/Strings.h"

namespace platform {

struct FontState;

class ControlFont {
 public:
  ControlFont(const ControlFont&) = delete;
  ControlFont& operator=(const ControlFont&) = delete;

  runtime::ustring FontName() const;
  void setFontName(runtime::ustring_view name);
  float FontSize() const;  // points
  void setFontSize(float points);
  bool FontBold() const;
  void setFontBold(bool on);
  bool FontItalic() const;
  void setFontItalic(bool on);
  bool FontUnderline() const;
  void setFontUnderline(bool on);
  bool FontStrikethru() const;
  void setFontStrikethru(bool on);
  int FontCharset() const;
  void setFontCharset(int charset);

 protected:
  ControlFont();
  virtual ~ControlFont();
  // The font as it now is (see platform/Fonts_p.h).
  const FontState& Font() const { return *font_; }
  // Copies another control's font (for new elements of a control array).
  void CopyFont(const ControlFont& from);
  // The font changed: the control shows it.
  virtual void FontChanged() = 0;

 private:
  std::unique_ptr<FontState> font_;
};

}  // namespace platform
