// The original's font names and the installed fonts drawn for them.
#include "platform/Fonts_p.h"

#include <gtest/gtest.h>

#include <QFontInfo>
#include <QFontMetrics>

#include "platform/Application.h"
#include "runtime/Error.h"

using namespace platform;

// Checks fonts in three stages: the family and pitch chosen for a requested name, the Qt font that
// is really drawn for it, and the size a control reports after rounding. The cases are tables
// walked by one loop each. They expect the named families to be installed on the machine, since Qt
// would otherwise draw a substitute.
TEST(Fonts, OriginalNamesResolveToInstalledFamiliesKeepingThePitch) {
  struct Case {
    const char16_t* name;
    const char16_t* family;
    bool fixed;
  };
  const Case cases[] = {
      {u"ＭＳ ゴシック", u"IPAGothic", true},
      {u"ＭＳ Ｐゴシック", u"IPAPGothic", false},
      {u"ＭＳ 明朝", u"IPAMincho", true},
      {u"ＭＳ Ｐ明朝", u"IPAPMincho", false},
      {u"MS PGothic", u"IPAPGothic", false},
      {u"ms gothic", u"IPAGothic", true},
      {u"ＭＳ　Ｐゴシック", u"IPAPGothic", false},  // ideographic blank
      {u"ＭＳゴシック", u"IPAGothic", true},
      {u"System", u"IPAGothic", true},
      {u"Arial", u"DejaVu Sans", false},
      {u"Times New Roman", u"DejaVu Serif", false},
      {u"Courier New", u"DejaVu Sans Mono", true},
      {u"dejavu sans mono", u"DejaVu Sans Mono", true},  // installed: itself
      {u"No Such Face", u"IPAPGothic", false},
      {u"", u"IPAPGothic", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Fonts::Family(c.name), c.family);
    EXPECT_EQ(Fonts::FixedPitch(c.name), c.fixed);
  }
}

TEST(Fonts, TheResolvedFontIsTheOneDrawnAndHasItsPitch) {
  // Qt's font classes need a running application object, so this comes before the first QFont.
  EnsureApplication();
  struct Case {
    const char16_t* name;
    const char* family;
    bool fixed;
  };
  const Case cases[] = {
      {u"ＭＳ ゴシック", "IPAGothic", true},
      {u"ＭＳ Ｐゴシック", "IPAPGothic", false},
      {u"ＭＳ 明朝", "IPAMincho", true},
      {u"ＭＳ Ｐ明朝", "IPAPMincho", false},
  };
  for (const Case& c : cases) {
    const QFont f = Fonts::Resolve(c.name, 16, false, false);
    EXPECT_EQ(QFontInfo(f).family().toStdString(), c.family);
    const QFontMetrics fm(f);
    // Four narrow letters are as wide as four broad ones only in a fixed pitch font, so the
    // comparison must equal the flag.
    EXPECT_EQ(fm.horizontalAdvance(QStringLiteral("iiii")) == fm.horizontalAdvance(QStringLiteral("WWWW")), c.fixed)
        << c.family;
    // Japanese text has glyphs in every one of them.
    EXPECT_TRUE(fm.inFont(QChar(0x5730)));  // 地
  }
  // A height of 0 is raised to one pixel.
  const QFont bold = Fonts::Resolve(u"Arial", 0, true, true);
  EXPECT_EQ(bold.pixelSize(), 1);
  EXPECT_TRUE(bold.bold());
  EXPECT_TRUE(bold.italic());
}

TEST(Fonts, ControlFontSizesReadBackInWholePixels) {
  struct Case {
    float set, read;
  };
  // At 15 twips a pixel, 10 points are 200 twips or 13.33 pixels; 13 whole pixels are 195 twips,
  // read back as 9.75. A size of 0.1 ends at one pixel, 0.75 points, and 5000 is held to 2160.
  const Case cases[] = {{9, 9}, {10, 9.75f}, {12, 12}, {0.1f, 0.75f}, {5000, 2160}};
  for (const Case& c : cases) {
    FontState f;
    f.setSize(c.set, 15);
    EXPECT_FLOAT_EQ(f.Size(15), c.read) << c.set;
  }
  FontState f;
  // Zero and negative sizes are refused, not raised to the minimum as 0.1 is.
  for (float bad : {0.0f, -1.0f}) {
    try {
      f.setSize(bad, 15);
      ADD_FAILURE() << bad;
    } catch (const runtime::Error& e) {
      EXPECT_EQ(e.number, 380);
    }
  }
}
