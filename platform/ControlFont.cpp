// The font members shared by the standard controls.
#include "platform/ControlFont.h"

#include "platform/Application.h"
#include "platform/Fonts_p.h"

namespace platform {

ControlFont::ControlFont() : font_(std::make_unique<FontState>()) {}
// Defined here because the header only declares FontState, and unique_ptr needs the whole type to
// delete it.
ControlFont::~ControlFont() = default;

// Assigns the values to this control's own FontState; the two controls never share one object.
void ControlFont::CopyFont(const ControlFont& from) {
  *font_ = *from.font_;
  FontChanged();
}

runtime::ustring ControlFont::FontName() const { return font_->name; }
void ControlFont::setFontName(runtime::ustring_view name) {
  font_->name = runtime::ustring(name);
  FontChanged();
}
float ControlFont::FontSize() const { return font_->Size(Screen::TwipsPerPixelY()); }
void ControlFont::setFontSize(float points) {
  // At 15 twips a pixel, 10 points are 200 twips or 13.3 pixels; held as 13 they read back as 195
  // twips, 9.75 points. If setSize throws, FontChanged is not reached.
  font_->setSize(points, Screen::TwipsPerPixelY());
  FontChanged();
}
bool ControlFont::FontBold() const { return font_->bold; }
void ControlFont::setFontBold(bool on) {
  font_->bold = on;
  FontChanged();
}
bool ControlFont::FontItalic() const { return font_->italic; }
void ControlFont::setFontItalic(bool on) {
  font_->italic = on;
  FontChanged();
}
bool ControlFont::FontUnderline() const { return font_->underline; }
void ControlFont::setFontUnderline(bool on) {
  font_->underline = on;
  FontChanged();
}
bool ControlFont::FontStrikethru() const { return font_->strikethru; }
void ControlFont::setFontStrikethru(bool on) {
  font_->strikethru = on;
  FontChanged();
}
int ControlFont::FontCharset() const { return font_->charset; }
// Unlike the other setters this one does not call FontChanged, as nothing drawn depends on the
// value.
void ControlFont::setFontCharset(int charset) { font_->charset = charset; }

}  // namespace platform
