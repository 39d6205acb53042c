// Plain name lists resolved against a small built-in set, and mountain data.
#include "placefiles/CShsFEx.h"

#include <gtest/gtest.h>

#include "ImportFixture.h"
#include "ListFixture.h"
#include "geo/CZahyo.h"

namespace placefiles::test {
namespace {

using geo::CZahyo;

// Answers as the manager does: the built-in item a text names.
struct Gazetteer : CShsFEx::Events {
  // A text matches when it begins with a known name, so a trailing reading such as "(ちよだく)" does
  // not stop the match. An unknown text leaves sno as the caller set it.
  void SeaName(const ustring& sname, int32_t& sno) override {
    // 1 and 2 are the items PlainList puts in sys_; 99 and -3 lie outside that set, and lines
    // answered with them must give no item.
    static const std::pair<ustring, int32_t> kKnown[] = {
        {u"東京都千代田区", 1}, {u"大阪", 2}, {u"範囲外", 99}, {u"負", -3}};
    for (const auto& [text, n] : kKnown) {
      if (sname.rfind(text, 0) == 0) sno = n;
    }
    asked.push_back(sname);
  }
  std::vector<ustring> asked;
};

class PlainList : public ::testing::Test {
 protected:
  // The order of the two Adds fixes their numbers, and SeaName answers with those numbers, so a
  // new item must go at the end.
  PlainList() {
    SetBuilder b(sys_);
    b.Add({u"千代田区", u"ちよだく", 27, 9, 1397533, 356940, {}, 13101});
    b.Add({u"大阪環状線", u"", 201, 3, 0, 0, {{1355000, 346000}, {1355100, 346100}}, 0});
  }
  void Read(const ustring& text, CShsData& sx) {
    int32_t lineofset = 0;
    CShsFEx(&gazetteer_).JFilereadsubTXT(1, lineofset, text, sx, sys_);
  }
  CShsData sys_;
  Gazetteer gazetteer_;
};

TEST_F(PlainList, LinesTakeTheBuiltInItems) {
  CShsData sx;
  // Name and reading come from the line, kind, position and code from the built-in item. 大阪
  // answers with a line item, which becomes a point of kind 130 at the line's first point.
  Read(u"東京都千代田区(ちよだく)\r\n知らない町\r\n\r\n東京都千代田区\r\n範囲外\r\n負\r\n大阪()", sx);
  ExpectItems(sx,
              {{u"東京都千代田区", u"ちよだく", 27, 1, 1397533, 356940},
               {u"東京都千代田区", u"", 27, 1, 1397533, 356940},
               {u"大阪", u"", 130, 1, 1355000, 346000}},
              "name list");
  EXPECT_EQ(sx.Get_Shscode(1), 13101);
  EXPECT_EQ(gazetteer_.asked.size(), 6u);  // the empty line is not asked for
}

TEST_F(PlainList, NoLineNamesABuiltInItem) {
  CShsData sx;
  Read(u"どこか\r\nどこにも\r\n", sx);
  ExpectItems(sx, {}, "nothing known");
}

TEST_F(PlainList, NlaMakesTheWholeTextNationalLandData) {
  CShsData sx;
  // Columns 10-17 longitude, 18-25 latitude, then the name.
  const ustring coords = u"05031300" u"01278450";
  // NLA stands only in the last name, yet it changes how the earlier rows are read. The first line
  // then counts as a header and gives no item.
  Read(u"東京都千代田区\r\n" u"123456789" + coords + u"東京駅\r\n" u"abcdefghi" + coords +
           u"NLA駅\r\n",
       sx);
  const int32_t x = CZahyo::HTtoLHT(CZahyo::KokudotoHT(5031300));
  const int32_t y = CZahyo::HTtoLHT(CZahyo::KokudotoHT(1278450));
  ExpectItems(sx, {{u"東京駅", u"", 130, 0, x, y}, {u"NLA駅", u"", 130, 0, x, y}}, "NLA");
}

struct Mountain {
  int32_t x, y;
};
// Expected positions go through the same geo conversions, so these tests check the parsing and not
// the datum arithmetic.
Mountain Shifted(float lat, float lon) {
  int32_t x = 0, y = 0;
  CZahyo::HTtoLHTA(lat, lon, x, y);
  CZahyo::TokyoToWGS84(x, y);
  return {x, y};
}

TEST(CShsFEx, MountainData) {
  const Mountain fuji = Shifted(35.2140f, 138.4339f);
  // Five of the eleven lines give nothing: the comment, the MeshSize line, the empty line, the
  // latitude of 0 and the row without a name. A katakana reading is stored in hiragana, full-width
  // blanks separate fields too, and a row without a rank letter gets kind 0.
  const ustring text =
      u";comment\r\n"
      u"MeshSize 10\r\n"
      u"富士山 35.2140 138.4339 3776 ふじさん A\r\n"
      u"富士山 35.2140 138.4339 3776 A\r\n"
      u"\r\n"
      u"富士山 35.2140 138.4339 3776 フジサン\r\n"
      u"零 0 138.4339 10 A\r\n"
      u" 35.2140 138.4339 10 A\r\n"
      u"岳　35.2140　138.4339　100　C\r\n"
      u"峰 35.2140 138.4339 5 みね Z 7 8 9 10 11 12 13\r\n"
      u"末 35.2140 138.4339 1 a";
  CShsData sx;
  const int32_t last = CShsFEx().JFilereadsubYAMA(0, text, sx);
  EXPECT_EQ(last, 6);
  ExpectItems(sx,
              {{u"富士山", u"ふじさん", 120, 0, fuji.x, fuji.y},
               {u"富士山", u"", 120, 0, fuji.x, fuji.y},
               {u"富士山", u"ふじさん", 0, 0, fuji.x, fuji.y},
               {u"岳", u"", 130, 0, fuji.x, fuji.y},
               {u"峰", u"みね", 130, 0, fuji.x, fuji.y},
               {u"末", u"", 120, 0, fuji.x, fuji.y}},
              "mountains");
  EXPECT_EQ(sx.Get_Shsvsize(1), 3776);
  EXPECT_EQ(sx.Get_Shsvsize(4), 100);
}

TEST(CShsFEx, MountainDataWithoutItems) {
  CShsData sx;
  // With nothing found the result is one less than the first number asked for, here 1 - 1 = 0.
  EXPECT_EQ(CShsFEx().JFilereadsubYAMA(1, u";only\r\n\r\n", sx), 0);
  EXPECT_EQ(sx.Get_KenEndsno(0), 0);
  EXPECT_EQ(CShsFEx().JFilereadsubYAMA(1, u"高 35.2140 138.4339 99999 A\r\n", sx), 1);
  EXPECT_EQ(sx.Get_Shsvsize(1), 0);  // a height beyond the size field is passed over
}

}  // namespace
}  // namespace placefiles::test
