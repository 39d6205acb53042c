// National land data in fixed columns, and the railway converter.
#include "placefiles/CShsFKok.h"

#include <gtest/gtest.h>

#include "ImportFixture.h"
#include "ListFixture.h"
#include "geo/CZahyo.h"
#include "runtime/File.h"

namespace placefiles::test {
namespace {

using geo::CZahyo;

// The columns hold tenths of a second: 5031300 is 503130 seconds, or 139 degrees 45 minutes 30
// seconds.
int32_t K(int32_t tenths) { return CZahyo::HTtoLHT(CZahyo::KokudotoHT(tenths)); }

// Columns 1-9 anything, 10-17 longitude, 18-25 latitude, then the name.
ustring Row(const ustring& lon, const ustring& lat, const ustring& name) {
  // lon and lat have to be eight characters each to keep the columns. The case with eleven digits
  // uses this: eight are read as the latitude and the other three begin the name, giving "999n".
  return u"ABCDEFGHI" + lon + lat + name + u"\r\n";
}

void Read(const ustring& text, CShsData& sx, int32_t first = 1) {
  int32_t lineofset = 0;
  CShsFKok().JFilereadsubKOK(first, lineofset, text, sx);
}

TEST(CShsFKok, PointText) {
  const int32_t x = K(5031300), y = K(1278450);
  struct Case {
    const char* what;
    ustring text;
    std::vector<Want> items;
  } cases[] = {
      {"three lines fill three items",
       u"header\r\n" + Row(u"05031300", u"01278450", u"東京") + Row(u"05031300", u"01278450", u"品川") +
           Row(u"05031300", u"01278450", u"新橋"),
       {{u"東京", u"", 130, 0, x, y}, {u"品川", u"", 130, 0, x, y}, {u"新橋", u"", 130, 0, x, y}}},
      {"a latitude of seven columns with the name in column 25",
       u"header\r\n" u"ABCDEFGHI05031300" u"1278450" u"渋谷\r\n",
       {{u"渋谷", u"", 130, 0, x, y}}},
      {"comments, empty lines, LF ends and a last line without end",
       u"header\n;c\n\n" u"ABCDEFGHI0503130001278450上野",
       {{u"上野", u"", 130, 0, x, y}}},
      {"a short line reads what it holds", u"header\r\nABC\r\n", {{u"", u"", 130, 0, 0, 0}}},
      {"columns that are no number", u"header\r\n" + Row(u"xxxxxxxx", u"99999999999", u"n"),
       {{u"999n", u"", 130, 0, 0, K(99999999)}}},
  };
  // The first line is a header and gives no item, so each text starts with one. Unlike a GPS
  // waypoint at (0, 0), a row that is too short still becomes an item, with an empty name and
  // position 0, 0.
  for (const Case& c : cases) {
    CShsData sx;
    Read(c.text, sx);
    ExpectItems(sx, c.items, c.what);
  }
}

TEST(CShsFKok, HeaderWithoutLineEndChangesNothing) {
  CShsData sx;
  sx.RedimPreserve_Shs(10);
  // A marker value: text without any line end must leave the stored last number alone, while a
  // header that has one sets it to first - 1, here 3 - 1 = 2.
  sx.Let_KenEndsno(0, 7);
  Read(u"header only", sx);
  EXPECT_EQ(sx.Get_KenEndsno(0), 7);
  Read(u"header\r\n", sx, 3);
  EXPECT_EQ(sx.Get_KenEndsno(0), 2);  // read, nothing found
}

TEST(CShsFKok, RailwayDataBecomesNativeRows) {
  TempDir dir;
  const ustring in = dir.File("rail.txt"), out = dir.File("rail.htm");
  // The S record gives the line's id after 36 filler columns, then a six-column count of its
  // points. The P record lists that many point ids, each in 14 columns.
  const ustring line = u"S" + ustring(36, u'.') + u"LINE000001" + u"     3";
  const ustring points = u"P00000000001  P00000000002  P00000000003";
  // The DS record ties the line id to its name, and the N records tie point ids to positions. The
  // third point has no N record, which is why it is written as "0,0".
  const ustring text = line + u"\r\n" + points + u"\r\n" + u"DS LINE000001xxxxx山手<線>  \r\n" +
                       u"N  P00000000001050313000127845099\r\n" +
                       u"N  P00000000002050314000127846099\r\n";
  runtime::WriteAllText(in, text);
  ASSERT_TRUE(CShsFKok().LineSam(in, out));
  // The first point goes into the anchor and the later ones into comments, the form CShsFHtm reads
  // back. The name's angle brackets are escaped so that they do not open a tag.
  EXPECT_EQ(runtime::ReadAllText(out),
            u"<TR><TD><A HREF=\"\" ALT=\"山手&lt;線&gt;()\" POS=\"35.3045,139.453\" TYPE=\"ＪＲ\" "
            u"VL=\"0\">山手&lt;線&gt;</a>\r\n"
            u"<!-- ZARVO POS=\"35.3046,139.454\" -->\r\n"
            u"<!-- ZARVO POS=\"0,0\" -->\r\n");
  EXPECT_FALSE(CShsFKok().LineSam(dir.File("missing.txt"), dir.File("never.htm")));
  // A missing input must fail before the output is created, so no empty file is left behind.
  EXPECT_FALSE(runtime::FileExists(dir.File("never.htm")));
}

TEST(CShsFKok, RailwayCountBeyondTheText) {
  TempDir dir;
  const ustring in = dir.File("r.txt"), out = dir.File("r.htm");
  // The count asks for far more ids than the text holds, and the conversion must stop at the end
  // of the text.
  runtime::WriteAllText(in, u"S" + ustring(36, u'.') + u"LINE000001" + u"999999\r\nP00000000001\r\n");
  ASSERT_TRUE(CShsFKok().LineSam(in, out));
  EXPECT_EQ(runtime::ReadAllText(out).find(u"ZARVO"), ustring::npos);  // one point listed
}

}  // namespace
}  // namespace placefiles::test
