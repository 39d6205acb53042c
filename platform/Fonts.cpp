// Resolution of the original's font names to the installed fonts.
#include "platform/Fonts_p.h"

#include <QFontDatabase>
#include <QStringList>

#include <algorithm>
#include <cmath>
#include <string_view>

#include "platform/Application.h"
#include "platform/Application_p.h"
#include "runtime/Error.h"

namespace platform::Fonts {

namespace {

// Turns a requested font name into an installed family and builds the QFont that text is drawn
// with. A name is reduced to a comparison key and looked up in the substitution table, then sought
// among Qt's installed families, and ends at the default family when neither knows it. Family and
// FixedPitch walk these steps separately, so a change of order in one must be made in the other.
// Resolve joins both answers into a font, and FontState::Make adds the line styles.
constexpr char16_t kDefaultFamily[] = u"IPAPGothic";

struct Substitute {
  std::u16string_view key;  // the name as Key() writes it
  std::u16string_view family;
  bool fixedPitch;
};

// Keys are lower case, half-width, without blanks.
constexpr Substitute kSubstitutes[] = {
    {u"msゴシック", u"IPAGothic", true},
    {u"msgothic", u"IPAGothic", true},
    {u"mspゴシック", u"IPAPGothic", false},
    {u"mspgothic", u"IPAPGothic", false},
    {u"msuigothic", u"IPAPGothic", false},
    {u"msuiゴシック", u"IPAPGothic", false},
    {u"メイリオ", u"IPAPGothic", false},
    {u"meiryo", u"IPAPGothic", false},
    {u"ms明朝", u"IPAMincho", true},
    {u"msmincho", u"IPAMincho", true},
    {u"msp明朝", u"IPAPMincho", false},
    {u"mspmincho", u"IPAPMincho", false},
    {u"system", u"IPAGothic", true},
    {u"fixedsys", u"IPAGothic", true},
    {u"terminal", u"IPAGothic", true},
    {u"arial", u"DejaVu Sans", false},
    {u"helvetica", u"DejaVu Sans", false},
    {u"mssansserif", u"DejaVu Sans", false},
    {u"tahoma", u"DejaVu Sans", false},
    {u"verdana", u"DejaVu Sans", false},
    {u"timesnewroman", u"DejaVu Serif", false},
    {u"times", u"DejaVu Serif", false},
    {u"msserif", u"DejaVu Serif", false},
    {u"century", u"DejaVu Serif", false},
    {u"couriernew", u"DejaVu Sans Mono", true},
    {u"courier", u"DejaVu Sans Mono", true},
    {u"lucidaconsole", u"DejaVu Sans Mono", true},
};

// The comparison form of a font name: full-width letters, digits and signs
// made half-width, ASCII letters lower case, blanks (half and full width)
// left out.
runtime::ustring Key(runtime::ustring_view name) {
  runtime::ustring k;
  k.reserve(name.size());
  for (char16_t c : name) {
    // Full-width forms sit at a constant distance from ASCII: U+FF2D becomes 0x4D (M). This runs
    // before the case step, which knows only ASCII letters; "ＭＳ Ｐゴシック" ends as "mspゴシック".
    if (c >= 0xFF01 && c <= 0xFF5E) c = static_cast<char16_t>(c - 0xFF01 + 0x21);
    if (c == u' ' || c == 0x3000 || c == u'\t') continue;
    if (c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c - u'A' + u'a');
    k.push_back(c);
  }
  return k;
}

const Substitute* Find(runtime::ustring_view name) {
  const runtime::ustring k = Key(name);
  for (const auto& s : kSubstitutes)
    if (s.key == k) return &s;
  return nullptr;
}

// The installed family of that name in any letter case, or empty.
QString Installed(runtime::ustring_view name) {
  if (name.empty()) return {};
  EnsureApplication();
  const QString wanted = ToQString(name);
  // Only letter case is ignored here, unlike in Key, so width and blanks must match; the
  // database's own spelling is returned.
  for (const QString& f : QFontDatabase::families())
    if (f.compare(wanted, Qt::CaseInsensitive) == 0) return f;
  return {};
}

}  // namespace

runtime::ustring Family(runtime::ustring_view name) {
  if (const Substitute* s = Find(name)) return runtime::ustring(s->family);
  const QString f = Installed(name);
  return f.isEmpty() ? runtime::ustring(kDefaultFamily) : FromQString(f);
}

bool FixedPitch(runtime::ustring_view name) {
  if (const Substitute* s = Find(name)) return s->fixedPitch;
  const QString f = Installed(name);
  // A name that falls back to the default family answers false, which agrees with the proportional
  // IPAPGothic drawn for it.
  return !f.isEmpty() && QFontDatabase::isFixedPitch(f);
}

QFont Resolve(runtime::ustring_view name, int pixelSize, bool bold, bool italic) {
  EnsureApplication();
  const bool fixed = FixedPitch(name);
  QFont font;
  // The default family comes second so that Japanese characters missing from a Western family can
  // still find glyphs.
  font.setFamilies(QStringList{ToQString(Family(name)), ToQString(kDefaultFamily)});
  font.setStyleHint(fixed ? QFont::TypeWriter : QFont::SansSerif, QFont::PreferMatch);
  font.setFixedPitch(fixed);
  font.setPixelSize(std::max(pixelSize, 1));
  font.setWeight(bold ? QFont::Bold : QFont::Normal);
  font.setItalic(italic);
  return font;
}

}  // namespace platform::Fonts

namespace platform {

void FontState::setSize(float points, int twipsPerPixelY) {
  constexpr float kMaxPoints = 2160.0f;
  // Written as a negation so that NaN is refused along with zero and negative sizes.
  if (!(points > 0)) throw runtime::Error(runtime::ErrInvalidPropertyValue);
  if (points > kMaxPoints) points = kMaxPoints;
  // A point is 20 twips: 10 points at 15 twips a pixel is 13.33, held as 13 pixels. Tiny sizes
  // that round to 0 become 1. twipsPerPixelY must not be 0.
  pixels = std::max(1, static_cast<int>(std::nearbyint(points * 20.0 / twipsPerPixelY)));
}

QFont FontState::Make() const {
  QFont f = Fonts::Resolve(name, pixels, bold, italic);
  f.setUnderline(underline);
  f.setStrikeOut(strikethru);
  return f;
}

}  // namespace platform
