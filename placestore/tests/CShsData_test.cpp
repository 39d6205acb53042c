/*
 * Checks the place store through its public calls: sizing its arrays, reading and writing the
 * current item, editing the list, and storing texts, links and line points. Most tests first size
 * the arrays with the RedimPreserve calls, then pick an item with setSno or a point with
 * setLineno, because the plain setters and getters act on that current number. Items lie in groups
 * given by first and last item numbers, and SetKs names the range of groups that makes up the set.
 * Editing calls must keep group ends, texts and the current number in step, so the expected values
 * after an edit depend on the edits before it.
 */
#include "placestore/CShsData.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runtime/Error.h"

using placestore::CShsData;

namespace {

// A list set of one group holding items 1..n, kind 28, with room to spare.
void FillList(CShsData& s, int n, int room = 5) {
  // The size comes first, because a write to a number outside the array is dropped. The argument
  // is the highest index, not a count, since slot 0 exists too.
  s.RedimPreserve_Shs(n + room);
  s.Let_KenStasno(0, 1);
  s.Let_KenEndsno(0, n);
  for (int i = 1; i <= n; ++i) {
    s.setSno(i);
    // Beyond 9 the suffix is no longer a digit but the next character codes, which still gives
    // each item its own name for larger n.
    s.setName(u"item" + std::u16string(1, static_cast<char16_t>(u'0' + i)));
    s.setKubun(28);
    s.setCode(i);
    s.Set_Johostr(i, u"info" + std::u16string(1, static_cast<char16_t>(u'0' + i)));
  }
  // Group 0 is both the first and the last group, so the set ends at item n.
  s.SetKs(0, 0, 0);
}

}  // namespace

// A first item of 1 with a last item of 0 is the empty range, so a loop from Shsmin to Shsmax runs
// no times. Slot 0 exists all the same, hence an upper bound of 0.
TEST(CShsData, ANewStoreCoversNoItems) {
  CShsData s;
  EXPECT_EQ(s.Shsmin(), 1);
  EXPECT_EQ(s.Shsmax(), 0);
  EXPECT_EQ(s.GrpSta(), 0);
  EXPECT_EQ(s.Grpend(), 0);
  EXPECT_EQ(s.Get_KenStasno(0), 1);
  EXPECT_EQ(s.Get_KenEndsno(0), 0);
  EXPECT_EQ(s.ShsUbound(), 0);
  EXPECT_EQ(s.TotalLineEnd(), 0);
}

TEST(CShsData, NumbersOutsideTheArraysReadEmptyAndWriteNothing) {
  CShsData s;
  s.RedimPreserve_Shs(3);
  s.RedimPreserve_Ken(2);
  // With an upper bound of 3, number 4 is the first one past the end; the extremes catch index
  // arithmetic that would overflow.
  for (int32_t n : {-1, 4, INT32_MAX, INT32_MIN}) {
    s.setSno(n);
    s.setName(u"x");
    s.setPx(5);
    s.Set_Johostr(n, u"t");
    EXPECT_EQ(s.Name(), u"");
    EXPECT_EQ(s.Get_Shspx(n), 0);
    EXPECT_EQ(s.Get_Joho(n), u"");
    EXPECT_EQ(s.Get_LineX(n, 0), 0);
    EXPECT_EQ(s.LinePointmax(n), 0);
    EXPECT_EQ(s.Insert(), 0);
    EXPECT_EQ(s.lineadd(1, 1), 0);
    s.LineDel();
  }
  for (int16_t k : {int16_t{-1}, int16_t{3}, int16_t{INT16_MAX}}) {
    s.Let_GrpName(k, u"g");
    EXPECT_EQ(s.Get_GrpName(k), u"");
    EXPECT_EQ(s.Get_KenEndsno(k), 0);
  }
  // No points were dimensioned, so point 7 lies outside the array: the write must be dropped and
  // must not grow it.
  s.setLineno(7);
  s.setLineX(3);
  EXPECT_EQ(s.LineX(), 0);
  EXPECT_EQ(s.TotalLineEnd(), 0);
  s.RedimPreserve_Shs(-1);  // no index 0 left: refused
  EXPECT_EQ(s.ShsUbound(), 3);
}

// A longer name is cut at 32 characters and a shorter one is filled with blanks. Name() gives the
// text without outer blanks, while the raw field still ends in a blank.
TEST(CShsData, NamesAreFixedFieldsOf32Characters) {
  CShsData s;
  s.RedimPreserve_Shs(1);
  s.setSno(1);
  const std::u16string forty = u"0123456789012345678901234567890123456789";
  s.setName(forty);
  EXPECT_EQ(s.Name(), forty.substr(0, 32));
  s.setName(u"   富士山  ");
  EXPECT_EQ(s.Name(), u"富士山");
  EXPECT_EQ(s.Item(1)->Name[31], u' ');
  struct Case {
    std::u16string_view text, name, yomi;
  };
  // The text is split only when the bracket is closed; otherwise it all stays in the name. The
  // cases share one item, so the second also proves that an empty reading replaces the ふじさん left
  // by the first.
  const Case cases[] = {
      {u"富士山(ふじさん)", u"富士山", u"ふじさん"},
      {u"富士山()", u"富士山", u""},
      {u"富士山(ふじさん", u"富士山(ふじさん", u""},
      {u" 富士山 (  ) ", u"富士山", u""},  // a reading of blanks is empty
      {u"富士山", u"富士山", u""},
  };
  for (const Case& c : cases) {
    s.Set_NameYomi(c.text);
    EXPECT_EQ(s.Name(), c.name);
    EXPECT_EQ(s.Yomi(), c.yomi);
  }
}

TEST(CShsData, ShortAndSearchNames) {
  CShsData s;
  s.RedimPreserve_Shs(1);
  s.setSno(1);
  struct Case {
    std::u16string_view name;
    uint8_t kind;
    int32_t code;
    std::u16string_view shortName;
  };
  // For kinds 21, 24, 25 and 26 the last character is dropped, as in 東京都 to 東京. 北海道 stays whole
  // although its kind is 21 too, and so do the names of kinds 23 and 27.
  const Case cases[] = {
      {u"北海道", 21, 1000, u"北海道"}, {u"東京都", 21, 13000, u"東京"}, {u"横浜市", 24, 14100, u"横浜"},
      {u"箱根町", 25, 0, u"箱根"},      {u"檜原村", 26, 0, u"檜原"},     {u"西多摩郡", 23, 0, u"西多摩郡"},
      {u"千代田区", 27, 13101, u"千代田区"},
  };
  for (const Case& c : cases) {
    s.setName(c.name);
    s.setKubun(c.kind);
    s.setCode(c.code);
    EXPECT_EQ(s.Name_s(), c.shortName);
    EXPECT_EQ(s.Get_Shsname_s(1), c.shortName);
  }
  // Whichever of the three spellings a name contains, the search name lists all of them, so a
  // search for any one finds the item.
  for (std::u16string_view n : {u"塩竈市", u"塩竃", u"東塩釜"}) {
    s.setName(n);
    EXPECT_EQ(s.Get_Shsname_All(1), u"塩釜塩竈塩竃");
  }
  s.setName(u"仙台市");
  EXPECT_EQ(s.Get_Shsname_All(1), u"仙台市");
  // Selector 1 spells the reading in Latin letters with the long vowels shortened, 2 gives the
  // reading itself, and 3 gives nothing.
  s.setYomi(u"とうきょう");
  EXPECT_EQ(s.Get_Labelstr(1, 1), u"Tokyo");
  EXPECT_EQ(s.Get_Labelstr(1, 2), u"とうきょう");
  EXPECT_EQ(s.Get_Labelstr(1, 3), u"");
}

// Kinds 101 and 102 keep hundredths and kind 120 whole numbers, so the kind must be set before the
// size. Halves go to the even neighbour: 12.125 becomes 1212.5 and then 1212, 2.5 becomes 2 and
// 3.5 becomes 4.
TEST(CShsData, SizeIsScaledByTheKindAtTheTimeOfTheCall) {
  CShsData s;
  s.RedimPreserve_Shs(1);
  s.setSno(1);
  s.setKubun(101);
  s.setVsize(12.125f);
  EXPECT_EQ(s.Vsize_Real(), 1212);
  EXPECT_FLOAT_EQ(s.vsize(), 12.12f);
  s.setKubun(120);
  s.setVsize(2.5f);
  EXPECT_EQ(s.Vsize_Real(), 2);
  s.setVsize(3.5f);
  EXPECT_EQ(s.Vsize_Real(), 4);
  s.setKubun(102);
  try {
    s.setVsize(400.0f);  // 40,000 does not fit
    FAIL();
  } catch (const runtime::Error& e) {
    EXPECT_EQ(e.number, runtime::ErrOverflow);
  }
  // The failed call leaves the stored value of 4 untouched.
  EXPECT_EQ(s.Vsize_Real(), 4);
}

TEST(CShsData, CodeAsTextByKind) {
  CShsData s;
  s.RedimPreserve_Shs(1);
  s.setSno(1);
  struct Case {
    uint8_t kind;
    std::u16string_view written;
    int32_t code;
    std::u16string_view read;
  };
  // Kind 24 reads back as five digits with leading zeros, and letters after the number are
  // ignored. Kinds 163, 206 and 211 hold a colour with red in the lowest byte: #001234 has green
  // 12 and blue 34, which gives 0x341200.
  const Case cases[] = {
      {24, u"1100", 1100, u"01100"},     {24, u"13101abc", 13101, u"13101"},
      {130, u" &H10", 16, u"16"},        {130, u"abc", 0, u"0"},
      {130, u"2.5", 2, u"2"},            {163, u"#FF0000", 255, u"#FF0000"},
      {206, u"0000FF", 16711680, u"#0000FF"}, {211, u"#001234", 0x341200, u"#001234"},  // six digits
  };
  for (const Case& c : cases) {
    s.setKubun(c.kind);
    s.setCodeStr(c.written);
    EXPECT_EQ(s.code(), c.code) << int(c.kind);
    EXPECT_EQ(s.CodeStr(), c.read) << int(c.kind);
  }
  s.setKubun(130);
  // The value is above 2,147,483,647, the most a 32-bit code can hold.
  EXPECT_THROW(s.setCodeStr(u"3000000000"), runtime::Error);
}

TEST(CShsData, CodeLookupAndGroupOfAnItem) {
  CShsData s;
  s.RedimPreserve_Ken(2);
  s.RedimPreserve_Shs(6);
  s.Let_KenStasno(1, 1);
  s.Let_KenEndsno(1, 3);
  s.Let_GrpName(1, u"東京都");
  s.Let_KenStasno(2, 4);
  s.Let_KenEndsno(2, 6);
  s.Let_GrpName(2, u"神奈川県");
  s.Let_GrpName(0, u"list");
  // Index 0 is a filler, so that codes[i] belongs to item i.
  const int32_t codes[] = {0, 13000, 13101, 13101, 14000, 999, 48000};
  for (int i = 1; i <= 6; ++i) {
    s.setSno(i);
    s.setCode(codes[i]);
  }
  s.SetKs(1, 2, 0);
  EXPECT_EQ(s.Shsmax(), 6);
  EXPECT_EQ(s.Codeshsno(13101), 2);  // the lower of two
  EXPECT_EQ(s.Codeshsno(14000), 4);
  // Items 5 and 6 do carry 999 and 48000, yet the lookup answers 0 for them, just as for 47999,
  // which no item has.
  EXPECT_EQ(s.Codeshsno(999), 0);
  EXPECT_EQ(s.Codeshsno(48000), 0);
  EXPECT_EQ(s.Codeshsno(47999), 0);
  // An item belongs to the group whose first and last numbers enclose it, so 3 still falls in
  // group 1 and 4 opens group 2. Numbers in no group give group 0, whose name is then returned.
  EXPECT_EQ(s.Get_GrpNo_Sno(0), 0);
  EXPECT_EQ(s.Get_GrpNo_Sno(3), 1);
  EXPECT_EQ(s.Get_GrpNo_Sno(4), 2);
  EXPECT_EQ(s.Get_GrpNo_Sno(7), 0);
  EXPECT_EQ(s.Get_GrpName_Sno(5), u"神奈川県");
  EXPECT_EQ(s.Get_GrpName_Sno(9), u"list");
  EXPECT_TRUE(s.Japanshs(1));
  EXPECT_FALSE(s.Japanshs(5));
}

TEST(CShsData, TextsAndLinks) {
  CShsData s;
  s.RedimPreserve_Shs(3);
  EXPECT_FALSE(s.Get_Johoari());
  s.Set_Johostr(2, u"<A HREF=x>a</A><IMG SRC=\"p.jpg\">");
  EXPECT_FALSE(s.Get_Johoari());  // markup alone is no text
  EXPECT_EQ(s.SeekImg(2), u"p.jpg");
  s.Set_Johostr(3, u"一行目<BR>二行目");
  EXPECT_TRUE(s.Get_Johoari());
  EXPECT_EQ(s.Get_Johoonly(3), u"一行目\r\n二行目");
  // The escaped brackets must survive as <b>, so tags have to be taken out before the entities are
  // turned into characters; the other way round, <b> would vanish as a tag.
  s.Set_Johostr(3, u"a &lt;b&gt; &amp; c<BR>d");
  EXPECT_EQ(s.Get_Johoonly(3), u"a <b> & c\r\nd");  // what a list page escaped reads plain
  EXPECT_FALSE(s.Get_flinkari(3));
  s.Set_flink(3, 2, u"http://example.org/");
  EXPECT_TRUE(s.Get_flinkari(3));
  EXPECT_EQ(s.Get_flink(3, 2), u"http://example.org/");
  EXPECT_EQ(s.Get_flink(3, 4), u"");
  // An item has link slots 0 to 3. A write beside them must be lost, not bent to the nearest slot,
  // which the loop below checks.
  s.Set_flink(3, -1, u"lost");
  s.Set_flink(3, 4, u"lost");
  for (int16_t j = 0; j < 4; ++j) EXPECT_NE(s.Get_flink(3, j), u"lost");
}

TEST(CShsData, OpenPxyRoundsMunicipalitiesButNotTheLastItem) {
  CShsData s;
  FillList(s, 3);
  struct Case {
    int32_t sno;
    uint8_t kind;
    int16_t style;
    int32_t px, py, x, y;
  };
  // Kinds 24 and 27 are rounded to hundreds in style 0 only. The results fit adding 50 and cutting
  // toward zero: 356250 gives 356300, while -1234567 becomes -1234517 and then -1234500, not the
  // nearer -1234600.
  const Case cases[] = {
      {1, 24, 0, 1395049, 356250, 1395000, 356300},
      {1, 27, 0, -1234567, -1234550, -1234500, -1234500},
      {3, 24, 0, 1395049, 356250, 1395049, 356250},  // the last item of the set
      {1, 24, 1, 1395049, 356250, 1395049, 356250},
      {1, 28, 0, 1395049, 356250, 1395049, 356250},
  };
  for (const Case& c : cases) {
    s.setSno(c.sno);
    s.setKubun(c.kind);
    s.setPx(c.px);
    s.setPy(c.py);
    int32_t x = 0, y = 0;
    s.OpenPxy(x, y, c.style);
    EXPECT_EQ(x, c.x);
    EXPECT_EQ(y, c.y);
  }
}

// Insert puts a copy of the current item behind it, without name and texts, and leaves the current
// number alone. Delete returns the number before the deleted item. Both move the group's end by
// one.
TEST(CShsData, AddInsertAndDeleteShiftItemsWithTheirTexts) {
  CShsData s;
  FillList(s, 3);
  s.setSno(3);
  EXPECT_EQ(s.Insert(), 4);  // after the last item
  EXPECT_EQ(s.Shsmax(), 4);
  EXPECT_EQ(s.Get_Shsname(4), u"");
  EXPECT_EQ(s.Get_Shscode(4), 3);  // a copy of item 3 otherwise
  EXPECT_EQ(s.Get_Joho(4), u"");
  EXPECT_EQ(s.sno(), 3);

  // The new item takes number 2, so item 2 moves to 3 and its text must move with it.
  s.setSno(1);
  EXPECT_EQ(s.Insert(), 2);
  EXPECT_EQ(s.Get_Shsname(3), u"item2");
  EXPECT_EQ(s.Get_Joho(3), u"info2");
  EXPECT_EQ(s.Get_Joho(1), u"info1");
  EXPECT_EQ(s.Get_KenEndsno(0), 5);

  s.setSno(2);
  EXPECT_EQ(s.Delete(), 1);
  EXPECT_EQ(s.Shsmax(), 4);
  EXPECT_EQ(s.Get_Shsname(2), u"item2");
  EXPECT_EQ(s.Get_Joho(2), u"info2");
  EXPECT_EQ(s.Get_Shsname(4), u"");
  EXPECT_EQ(s.Get_Shsname(5), u"");  // the former last slot keeps its contents
  EXPECT_EQ(s.Get_Shscode(5), 3);

  // Add appends behind the last item of the set, so it takes slot 5 again, the one the delete had
  // just vacated.
  EXPECT_EQ(s.Add(), 5);
  EXPECT_EQ(s.Get_KenEndsno(0), 5);
  EXPECT_EQ(s.Shsmax(), 5);
}

// Information texts replaced over and over, longer and shorter, read back
// as last written, also once the set has packed its texts; the slot a
// Delete leaves keeps its own copy of the last item's texts.
TEST(CShsData, TextsReplacedOverAndOverReadBackAsLastWritten) {
  CShsData s;
  constexpr int kItems = 300;
  FillList(s, kItems);
  std::vector<std::u16string> want(kItems + 1);
  for (int round = 0; round < 40; ++round) {
    for (int i = 1; i <= kItems; ++i) {
      // Lengths up and down, so that some texts fit their room and some not.
      const size_t length = static_cast<size_t>((i * 7 + round * 13) % 400);
      // An item's text grows by 13 characters a round until the modulo drops it by 387: item 1 has
      // 397 characters in round 30 and 10 in round 31.
      want[static_cast<size_t>(i)] = std::u16string(length, static_cast<char16_t>(u'a' + (i + round) % 26));
      s.Set_Johostr(i, want[static_cast<size_t>(i)]);
      if (i % 50 == 0) s.Set_Johostr(i, s.Get_Joho(i - 1));  // a text of the set itself
      if (i % 50 == 0) want[static_cast<size_t>(i)] = want[static_cast<size_t>(i) - 1];
    }
    // Reading starts only after the whole round is written, so a text that overran or displaced a
    // neighbour's shows up here.
    for (int i = 1; i <= kItems; ++i) ASSERT_EQ(s.Get_Joho(i), want[static_cast<size_t>(i)]) << round << " " << i;
  }
  s.Set_Johostr(kItems, u"last");
  s.Set_flink(kItems, 2, u"link of the last");
  s.setSno(1);
  EXPECT_EQ(s.Delete(), 0);
  EXPECT_EQ(s.Get_Joho(kItems - 1), u"last");
  EXPECT_EQ(s.Get_flink(kItems - 1, 2), u"link of the last");
  // If slots 299 and 300 shared storage after the delete, these two writes would change slot 300
  // as well.
  s.Set_Johostr(kItems - 1, u"changed after the delete, longer than before");
  s.Set_flink(kItems - 1, 2, u"");
  EXPECT_EQ(s.Get_Joho(kItems), u"last");
  EXPECT_EQ(s.Get_flink(kItems, 2), u"link of the last");
  EXPECT_EQ(s.Get_Joho(1), want[2]);
}

TEST(CShsData, AddAndInsertGrowTheArraysWhenTheCallerLeftNoRoom) {
  CShsData s;
  // With no room left, the upper bound equals the last item, so each call has to raise it by one.
  FillList(s, 2, 0);
  EXPECT_EQ(s.Add(), 3);
  EXPECT_EQ(s.ShsUbound(), 3);
  s.setSno(3);
  EXPECT_EQ(s.Insert(), 4);
  EXPECT_EQ(s.ShsUbound(), 4);
}

TEST(CShsData, LinePointsInPlaceAndMovedBehindTheArray) {
  CShsData s;
  s.RedimPreserve_Shs(2);
  s.RedimPreserve_Line(9);
  // Line 1: points 0..2; point 3 free; line 2 at 5..6.
  const int32_t xs[] = {10, 11, 12, 0, 0, 50, 51};
  // Entries with both coordinates 0 count as free, which is why used points get y = 1 and the
  // others 0.
  for (int p = 0; p < 7; ++p) {
    s.setLineno(p);
    s.setLineX(xs[p]);
    s.setLineY(xs[p] ? 1 : 0);
  }
  // For line kinds px and py hold the numbers of the first and last point, not a position. Px_Real
  // returns the stored number, while Get_Shspx looks up the point's coordinate unless Lanex is
  // set.
  s.setSno(1);
  s.setKubun(201);
  s.setPx(0);
  s.setPy(2);
  s.setSno(2);
  s.setKubun(206);
  s.setPx(5);
  s.setPy(6);
  EXPECT_TRUE(s.IsLine(1));
  EXPECT_EQ(s.Get_Shspx(2), 50);  // a line's position is its first point
  EXPECT_EQ(s.Px_Real(), 5);
  EXPECT_EQ(s.LinePointmax(1), 2);
  s.setLanex(true);
  EXPECT_FALSE(s.IsLine(1));
  EXPECT_EQ(s.Get_Shspx(2), 5);
  s.setLanex(false);

  // Point 3 is free: inserted in place after point 1.
  s.setSno(1);
  s.setLineno(1);
  // Points 0 to 2 become 0 to 3: 12 moves into the free entry, 99 takes its place, and the array
  // keeps its size.
  EXPECT_EQ(s.lineadd(99, 9), 0);
  EXPECT_EQ(s.Lineno(), 2);
  EXPECT_EQ(s.Py_Real(), 3);
  EXPECT_EQ(s.Get_LineX(1, 2), 99);
  EXPECT_EQ(s.Get_LineX(1, 3), 12);
  EXPECT_EQ(s.TotalLineEnd(), 9);

  // Now point 4 is free too; after a delete the vacated entry still holds
  // a point, so the next insert moves the line behind the array.
  s.setLineno(0);
  s.LineDel();
  EXPECT_EQ(s.Py_Real(), 2);
  EXPECT_EQ(s.Get_LineX(1, 0), 11);
  // The line is now 11, 99, 12 at entries 0 to 2, but entry 3 still holds the old 12, so nothing
  // can be added in place.
  s.setLineno(2);
  s.lineadd(77, 7);
  EXPECT_EQ(s.Px_Real(), 10);  // behind the old upper bound 9
  EXPECT_EQ(s.Py_Real(), 13);
  // The array grows by the line's three points plus 100. The moved line fills entries 10 to 13.
  EXPECT_EQ(s.TotalLineEnd(), 9 + 3 + 100);
  EXPECT_EQ(s.Lineno(), 13);
  const int32_t want[] = {11, 99, 12, 77};
  for (int j = 0; j < 4; ++j) EXPECT_EQ(s.Get_LineX(1, j), want[j]);
  EXPECT_EQ(s.Point(0)->x, 11);  // the old entries keep their contents
}

TEST(CShsData, LongLinesKeepAllTheirPoints) {
  // More points than a 16-bit index can count.
  CShsData s;
  s.RedimPreserve_Shs(1);
  // The line uses entries 0 to 39,999, and the bound of 40,000 leaves exactly one entry behind it.
  s.RedimPreserve_Line(40000);
  s.setSno(1);
  s.setKubun(206);
  s.setPx(0);
  s.setPy(39999);
  s.setLineno(39999);
  s.setLineX(-5);
  s.setLineno(40000);  // the entry after the line holds a point
  s.setLineX(1);
  EXPECT_EQ(s.LinePointmax(1), 39999);
  EXPECT_EQ(s.Get_LineX(1, 39999), -5);
  s.setLineno(39998);
  s.lineadd(8, 8);  // moves: the entry after the line is not free
  EXPECT_EQ(s.Px_Real(), 40001);
  EXPECT_EQ(s.Lineno(), 40001 + 39999);
  // The new point takes place 39,999 within the line and pushes the former last point to 40,000.
  EXPECT_EQ(s.Get_LineX(1, 40000), -5);
}
