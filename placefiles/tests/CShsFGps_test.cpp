// GPS waypoint lists and POT tracks, reached through the CSV reader by
// their first lines.
#include "placefiles/CShsFGps.h"

#include <gtest/gtest.h>

#include "ImportFixture.h"
#include "geo/CZahyo.h"
#include "placefiles/CShsFCsv.h"
#include "placestore/CShsItemk.h"

namespace placefiles::test {
namespace {

using geo::CZahyo;

const ustring kWaypointHead = u"\"地点番号\",\"x\"\r\n";
const ustring kTrackHead = u"DAT=20240101\r\n";

// A waypoint row: name field as given, radians in fields 11 and 12.
ustring Waypoint(const ustring& nameField, const ustring& lat, const ustring& lon) {
  // The name is field 4 and is inserted as given, so each case decides on its own quotes. Moving a
  // field would shift lat and lon out of places 11 and 12.
  return u"1,2,3," + nameField + u",5,6,7,8,9,10," + lat + u"," + lon + u",13\r\n";
}

struct Shifted {
  int32_t x, y;
};
// The parameters are copies that TokyoToWGS84 rewrites in place, so the caller's numbers stay as
// they were.
Shifted Wgs(int32_t x, int32_t y) {
  CZahyo::TokyoToWGS84(x, y);
  return {x, y};
}

// The argument packs degrees, minutes and seconds into one decimal: 139.4530 stands for 139
// degrees 45 minutes 30 seconds.
int32_t U(float dms) { return CZahyo::HTtoLHT(dms); }

void ReadCsv(const ustring& text, CShsData& sx, int32_t& lineofset) {
  CShsFCsv().JFilereadsubCSV(1, lineofset, text, sx);
}

TEST(CShsFGps, Waypoints) {
  // The unit is a ten-thousandth of a degree. 0.6230825 radians are 35.7 degrees, so 357000, and
  // 2.4390976 radians are 139.75 degrees, so 1397500, both before the datum shift.
  const Shifted p = Wgs(1397500, 357000);
  struct Case {
    const char* what;
    ustring rows;
    std::vector<Want> items;
  } cases[] = {
      {"a waypoint, Tokyo datum shifted", Waypoint(u"\"皇居\"", u"0.6230825", u"2.4390976"),
       {{u"皇居", u"", 168, 0, p.x, p.y}}},
      {"fewer than twelve fields: no position, passed over", u"1,2,3,\"a\",5,6\r\n", {}},
      {"(0, 0) is passed over and the slot stays free",
       Waypoint(u"\"z\"", u"0", u"0") + Waypoint(u"\"b\"", u"0.6230825", u"2.4390976"),
       {{u"b", u"", 168, 0, p.x, p.y}}},
      {"a quoted name keeps its comma and quotes",
       Waypoint(u"\"a,\"\"b\"\"\"", u"0.6230825", u"2.4390976"),
       {{u"a,\"b\"", u"", 168, 0, p.x, p.y}}},
      {"an empty quoted name is empty", Waypoint(u"\"\"", u"0.6230825", u"2.4390976"),
       {{u"", u"", 168, 0, p.x, p.y}}},
      {"an unquoted name loses its first and last character",
       Waypoint(u"xnamex", u"0.6230825", u"2.4390976"), {{u"name", u"", 168, 0, p.x, p.y}}},
      {"comments, empty lines and a last line without line end",
       u";c\r\n\r\n1,2,3,\"e\",5,6,7,8,9,10,0.6230825,2.4390976",
       {{u"e", u"", 168, 0, p.x, p.y}}},
      {"a number beyond every range passes the row over",
       Waypoint(u"\"h\"", u"1e999", u"1") + Waypoint(u"\"i\"", u"0.6230825", u"2.4390976"),
       {{u"i", u"", 168, 0, p.x, p.y}}},
  };
  for (const Case& c : cases) {
    CShsData sx;
    int32_t lineofset = 4;
    ReadCsv(kWaypointHead + c.rows, sx, lineofset);
    ExpectItems(sx, c.items, c.what);
    // lineofset goes in as the next free point index and comes back as the last one used.
    // Waypoints store no line points, so 4 comes back as 3.
    EXPECT_EQ(lineofset, 3) << c.what;
  }
}

TEST(CShsFGps, WaypointsWhateverTheExtension) {
  // The first line decides, not the name of the file: a .POT file with a
  // waypoint head reads as waypoints through the one CSV entry.
  CShsData sx;
  int32_t lineofset = 0;
  ReadCsv(kWaypointHead + Waypoint(u"\"w\"", u"0.6", u"2.4"), sx, lineofset);
  ASSERT_EQ(sx.Shsmax(), 1);
  EXPECT_EQ(sx.Get_Shskubun(1), 168);
  EXPECT_EQ(sx.Get_Shscode(1), 0);
}

TEST(CShsFGps, Tracks) {
  // The kind is looked up by its word, so the test does not depend on the number the table gives
  // it.
  const uint8_t line = placestore::CShsItemk().Get_Itemkubun(u"線");
  struct Case {
    const char* what;
    ustring rows;
    // Counts the rows that carry a position; the whole track becomes one line item, whatever the
    // number of rows.
    int points;
    int32_t x, y;  // the first point
  } cases[] = {
      {"five rows, one line", u"ido=035.30.45/kei=139.45.30/\r\nido=035.30.46/kei=139.45.31/\r\n"
                              u"ido=035.30.47/kei=139.45.32/\r\nido=035.30.48/kei=139.45.33/\r\n"
                              u"ido=035.30.49/kei=139.45.34/\r\n",
       5, U(139.4530f), U(35.3045f)},
      {"one row", u"x ido=035.30.45/ y kei=139.45.30/", 1, U(139.4530f), U(35.3045f)},
      {"rows without the markers before the first", u"nothing\r\n;c\r\n\r\nIDO=035:30:45/KEI=139:45:30/\r\n",
       1, U(139.4530f), U(35.3045f)},
      {"two-digit degrees stop at the second point", u"ido=35.30.45/kei=139.45.30/\r\n", 1,
       U(139.4530f), U(35)},
      {"negative degrees", u"ido=-35.30.45/kei=-39.45.30/\r\n", 1, U(-39.4530f), U(-35.3045f)},
  };
  // Degrees that read in full take three characters, as in 035, 139 or -35, where the sign fills
  // the first place. With "35.30.45" the minutes and seconds are lost and the latitude is a plain
  // 35 degrees.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CShsData sx;
    int32_t lineofset = 3;
    ReadCsv(kTrackHead + c.rows, sx, lineofset);
    ExpectItems(sx, {{u"1", u"1", line, 0, c.x, c.y, c.points}}, c.what);
    // The track's points begin at the index handed in. Five rows starting at 3 fill 3 to 7, so
    // lineofset comes back as 3 + 5 - 1 = 7.
    EXPECT_EQ(sx.Item(1)->px, 3);
    EXPECT_EQ(lineofset, 3 + c.points - 1);
    // CodeStr and vsize take no item number; they answer for the item selected here, so this call
    // has to come first.
    sx.setSno(1);
    EXPECT_EQ(sx.CodeStr(), u"#FF0000");
    EXPECT_EQ(sx.vsize(), 2.0f);
  }
}

TEST(CShsFGps, TrackWithoutPositionsIsEmpty) {
  CShsData sx;
  int32_t lineofset = 0;
  ReadCsv(kTrackHead + u"a\r\nb\r\n", sx, lineofset);
  ExpectItems(sx, {}, "no rows with a position");
  // No point was stored, so the last used index is one below the 0 that went in.
  EXPECT_EQ(lineofset, -1);
}

TEST(CShsFGps, LongTrackKeepsEveryPoint) {
  // More points than a 16-bit count holds.
  ustring text = kTrackHead;
  constexpr int kPoints = 40000;
  for (int i = 0; i < kPoints; ++i) text += u"ido=035.30.45/kei=139.45.30/\r\n";
  CShsData sx;
  int32_t lineofset = 0;
  ReadCsv(text, sx, lineofset);
  ASSERT_EQ(sx.Shsmax(), 1);
  // LinePointmax is the highest index within the line, counted from 0, hence one less than the
  // number of points.
  EXPECT_EQ(sx.LinePointmax(1), kPoints - 1);
  EXPECT_EQ(lineofset, kPoints - 1);
  // Reading the last point back shows that the far end of the track was stored, not merely
  // counted.
  EXPECT_EQ(sx.Get_LineY(1, kPoints - 1), U(35.3045f));
}

}  // namespace
}  // namespace placefiles::test
