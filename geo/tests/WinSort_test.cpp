#include "geo/WinSort.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

using namespace geo;

namespace {

using List = runtime::Array<std::u16string>;

TEST(WinSort, CodeUnitOrder) {
  struct Case {
    std::vector<std::u16string> in, want;
  };
  const Case cases[] = {
      {{}, {}},
      {{u"only"}, {u"only"}},
      {{u"a", u"B"}, {u"B", u"a"}},  // upper case first: no locale rules
      {{u"9", u"10", u"1"}, {u"1", u"10", u"9"}},
      {{u"ぱ", u"は", u"ば", u"ハ"}, {u"は", u"ば", u"ぱ", u"ハ"}},
      {{u"b", u"a", u"b", u"", u"a"}, {u"", u"a", u"a", u"b", u"b"}},
  };
  for (const Case& c : cases) {
    List l(0, static_cast<long>(c.in.size()) - 1);
    std::copy(c.in.begin(), c.in.end(), l.begin());
    WinSort::SortStr(l);
    EXPECT_EQ(std::vector<std::u16string>(l.begin(), l.end()), c.want);
    EXPECT_EQ(l.LBound(), 0);
  }
}

TEST(WinSort, LongListsPassThroughEveryIncrement) {
  // 200 entries reach the increments 121, 40, 13, 4 and 1.
  List l(0, 199);
  for (long i = 0; i < 200; ++i) l(i) = std::u16string(1, char16_t(u'A' + (i * 37) % 53));
  std::vector<std::u16string> want(l.begin(), l.end());
  std::sort(want.begin(), want.end());
  WinSort::SortStr(l);
  EXPECT_EQ(std::vector<std::u16string>(l.begin(), l.end()), want);
}

TEST(WinSort, NeverDimensionedListStaysSo) {
  List l;
  WinSort::SortStr(l);
  EXPECT_FALSE(l.IsDimensioned());
}

}  // namespace
