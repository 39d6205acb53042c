// The texts a surface keeps: a text drawn again from its kept pixels
// matches Qt's own drawing of it pixel for pixel, whatever the font, place
// and colours, and the cache stays within its bounds.
#include "platform/TextCache_p.h"

#include <gtest/gtest.h>

#include <QFontMetrics>
#include <QPainter>

#include <string>

#include "platform/Surface.h"
#include "platform/Surface_p.h"

using platform::Surface;
using platform::TextCache;

namespace {

constexpr int kW = 160, kH = 60;

struct Pic : Surface {
  Pic() : Surface(kW, kH) { setScaleMode(platform::vbPixels); }
  const TextCache* Cache() const { return impl().textCache.get(); }
  // The text as Qt's painter draws it with the surface's font and colours.
  void QtText(int x, int y, const std::u16string& text) {
    Impl& s = impl();
    const QFont& f = s.Font();
    const QFontMetrics fm(f);
    const QString q = QString::fromStdU16String(text);
    QPainter p(s.target);
    p.setRenderHint(QPainter::TextAntialiasing, false);
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setFont(f);
    if (!FontTransparent())
      p.fillRect(x, y, fm.horizontalAdvance(q), fm.height(), QColor::fromRgb(platform::raster::ToArgb(BackColor())));
    p.setPen(QColor::fromRgb(platform::raster::ToArgb(ForeColor())));
    p.drawText(x, y + fm.ascent(), q);
  }
};

struct Font {
  const char16_t* name;
  float size;
  bool bold = false, italic = false, underline = false, strikethru = false;
  int charset = 128;
};

void SetFont(Surface& s, const Font& f) {
  s.setFontName(f.name);
  s.setFontSize(f.size);
  s.setFontBold(f.bold);
  s.setFontItalic(f.italic);
  s.setFontUnderline(f.underline);
  s.setFontStrikethru(f.strikethru);
  s.setFontCharset(f.charset);
}

// Stripes under the text, so that a pixel the text blends shows.
void Ground(Surface& s) {
  s.setBackColor(0xE0F0FF);
  s.Cls();
  for (int x = 0; x < kW; x += 6) s.Line(x, 0, x + 2, kH - 1, 0x3060A0, platform::LineBox::BoxFill);
}

std::string FirstDifference(const Surface& a, const Surface& b) {
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x)
      if (a.GetPixel(x, y) != b.GetPixel(x, y))
        return std::to_string(x) + "," + std::to_string(y) + ": " + std::to_string(a.GetPixel(x, y)) + " for " +
               std::to_string(b.GetPixel(x, y));
  return {};
}

}  // namespace

TEST(TextCache, KeptTextsDrawAsQtDrawsThem) {
  // Each font after the first differs from an earlier one in one thing.
  const Font fonts[] = {
      {u"ＭＳ Ｐゴシック", 9},
      {u"ＭＳ Ｐゴシック", 9, true},
      {u"ＭＳ Ｐゴシック", 9, false, true},
      {u"ＭＳ Ｐゴシック", 9, false, false, true},
      {u"ＭＳ Ｐゴシック", 9, false, false, false, true},
      {u"ＭＳ Ｐゴシック", 10},
      {u"ＭＳ 明朝", 9},
      {u"Arial", 9, true, true, true, true, 0},
      {u"IPAゴシック", 12, true},
      {u"IPAゴシック", 36},
  };
  const char16_t* texts[] = {u"東京88", u"Ag", u"横浜市 港区", u"ｱｲｳ", u"e\u0301\u0308x", u"\U0001F5FE山"};
  struct Place {
    int x, y;
  };
  const Place places[] = {{5, 5}, {-7, 3}, {kW - 12, kH - 9}, {40, -6}, {-5000, 20}, {kW + 3, 2}};
  struct Colours {
    int32_t fore, back;
    bool transparent;
  };
  const Colours colours[] = {{0x0000FF, 0, true}, {0x000000, 0xFFFFFF, false}, {0xFFFFFF, 0x00FF00, true}};

  // One surface draws every case in turn, each text first somewhere else
  // (the first drawing keeps its pixels); Qt draws it on another.
  Pic kept;
  size_t cases = 0;
  for (const Font& f : fonts)
    for (const char16_t* text : texts)
      for (const Place& at : places)
        for (const Colours& c : colours) {
          SCOPED_TRACE("case " + std::to_string(cases));
          Pic fresh;
          for (Surface* s : {static_cast<Surface*>(&kept), static_cast<Surface*>(&fresh)}) {
            SetFont(*s, f);
            s->setForeColor(c.fore);
            s->setFontTransparent(c.transparent);
          }
          kept.TextOut(30, 20, text);
          Ground(kept);
          kept.setBackColor(c.back);
          kept.TextOut(at.x, at.y, text);
          Ground(fresh);
          fresh.setBackColor(c.back);
          fresh.QtText(at.x, at.y, text);
          ASSERT_EQ(FirstDifference(kept, fresh), "");
          ++cases;
        }
  // Most of them came from the kept pixels.
  EXPECT_GT(kept.Cache()->MaskDrawings(), cases / 2);

  // Glyphs beyond Qt's glyph cache are filled as outlines, and Qt places
  // what follows a tab by more than the text: Qt draws them every time.
  const size_t masked = kept.Cache()->MaskDrawings();
  for (int i = 0; i < 3; ++i) kept.TextOut(5, 5, u"a\tb");
  EXPECT_EQ(kept.Cache()->MaskDrawings(), masked);
  Pic fresh;
  for (Surface* s : {static_cast<Surface*>(&kept), static_cast<Surface*>(&fresh)}) {
    SetFont(*s, {u"ＭＳ Ｐゴシック", 60});
    s->setForeColor(0x0000FF);
    s->setFontTransparent(true);
    Ground(*s);
  }
  for (int i = 0; i < 3; ++i) kept.TextOut(5, 5, u"東京88");
  fresh.QtText(5, 5, u"東京88");
  EXPECT_EQ(FirstDifference(kept, fresh), "");
  EXPECT_EQ(kept.Cache()->MaskDrawings(), masked);
}

TEST(TextCache, StaysWithinItsBounds) {
  Pic s;
  for (size_t i = 0; i < TextCache::kMaxTexts + 500; ++i) {
    const std::u16string text = u"地名" + std::u16string(1, char16_t(u'A' + i % 26)) +
                                std::u16string(1, char16_t(0x4E00 + i / 26));
    s.TextOut(3, 3, text);
    s.TextOut(3, 3, text);
    ASSERT_LE(s.Cache()->Texts(), TextCache::kMaxTexts);
    ASSERT_LE(s.Cache()->MaskBytes(), TextCache::kMaxMaskBytes + TextCache::kMaxMaskBytes / 16);
  }
  for (size_t i = 0; i < TextCache::kMaxFonts + 10; ++i) {
    s.setFontSize(5 + float(i));
    s.TextOut(3, 3, u"88");
    ASSERT_LE(s.Cache()->Fonts(), TextCache::kMaxFonts);
  }
  // After the cache was emptied, a text still draws as Qt draws it.
  Pic fresh;
  fresh.setFontSize(s.FontSize());
  Ground(s);
  s.TextOut(10, 10, u"東京88");
  Ground(fresh);
  fresh.QtText(10, 10, u"東京88");
  EXPECT_EQ(FirstDifference(s, fresh), "");
}
