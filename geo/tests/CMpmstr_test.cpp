/*
 * Checks the projection names and the scale text against fixed strings. Indexes 0 to 10 give a
 * name in menu form with its "&" accelerator, as the bare name, or as a longer form with an
 * English name; an index outside that range gives empty text. GetProj goes the other way, from a
 * piece of text to a projection.
 */
#include "geo/CMpmstr.h"

#include <gtest/gtest.h>

#include "runtime/Cp932.h"

using namespace geo;

namespace {

using runtime::ToUtf8;

TEST(CMpmstr, NamesInTheirThreeForms) {
  const CMpmstr m;
  EXPECT_EQ(ToUtf8(m.Prjstrmenu(6)), "ミラー図法(&I)");
  EXPECT_EQ(ToUtf8(m.prjstr(6, 0)), "ミラー図法");
  EXPECT_EQ(ToUtf8(m.prjstr(6, 1)), "ミラー図法");
  EXPECT_EQ(ToUtf8(m.prjstr(6, 2)), "ミラー図法(I)Miller's");  // no "&" from either list
  EXPECT_EQ(ToUtf8(m.prjstr(2, 2)), "ランベルト正積方位図法(L)Lambert's Azimuthal Equal-area");
  EXPECT_EQ(ToUtf8(m.prjstr(10, 2)), "エケルト図法(E)Eckert's 6th");
  // A form number outside 0 to 2 gives the bare name.
  EXPECT_EQ(ToUtf8(m.prjstr(0, 7)), "正射図法");
  for (int16_t bad : {int16_t(-1), int16_t(11), int16_t(12), int16_t(32767)}) {
    EXPECT_EQ(m.Prjstrmenu(bad), u"");
    for (int16_t e : {0, 1, 2}) EXPECT_EQ(m.prjstr(bad, e), u"");
  }
}

TEST(CMpmstr, MenuListEndsAfterTheLastProjection) {
  const CMpmstr m;
  int16_t n = 0;
  while (!m.Prjstrmenu(n).empty()) ++n;
  EXPECT_EQ(n, 11);
}

// The result is the index plus one, so 0 can mean no match: ミラー図法 has index 6 and is found as 7.
// Letter case is ignored.
TEST(CMpmstr, GetProjFindsTheFirstSubstring) {
  const CMpmstr m;
  struct Case {
    std::u16string text;
    int16_t want;
  };
  const Case cases[] = {
      {u"equidistant", 2},   // azimuthal equidistant comes before the cylindrical one
      {u"cylindrical", 8},
      {u"mercator", 6},
      {u"MERCATOR'S", 6},
      {u"(o)", 1},
      {u"", 1},              // every name contains the empty text
      {u"ミラー", 7},
      {u"(w)m", 10},
      {u"sinusoidal", 0},
      {u"&", 0},             // accelerators are gone from the names
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(ToUtf8(c.text));
    EXPECT_EQ(m.GetProj(c.text), c.want);
  }
}

// The denominator is bai times 10,000, so 8650 gives 86,500,000. About 0.5 still prints as 1, but
// 0 leaves nothing after the colon.
TEST(CMpmstr, ScaleText) {
  const CMpmstr m;
  struct Case {
    float bai;
    const char* want;
  };
  const Case cases[] = {
      {8650.0f, "1:86,500,000"}, {1.0f, "1:10,000"},     {1.5f, "1:15,000"},
      {100000.0f, "1:1,000,000,000"}, {0.00005f, "1:1"}, {0.0f, "1:"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bai);
    EXPECT_EQ(ToUtf8(m.Scastr(c.bai)), c.want);
  }
}

}  // namespace
