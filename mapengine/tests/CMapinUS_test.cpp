// Tile and sheet numbers, tile names and the Japan area.
#include "mapengine/CMapinUS.h"

#include <gtest/gtest.h>

#include <string>


namespace {

using mapengine::CMapinUS;

// Copies each UTF-16 unit into one char, which keeps the text only while the names are plain
// ASCII, as they are here; it lets a result be compared with a const char*.
std::string Narrow(const runtime::ustring& s) { return std::string(s.begin(), s.end()); }

TEST(CMapinUSTest, NumbersAndNamesOfPoints) {
  struct Case {
    int32_t px, py;
    int16_t number;
    // Longitude comes back wrapped by whole turns of 3600000 and latitude is capped at 899999:
    // 1850000 - 3600000 = -1750000, and 2147483647 less 597 turns is -1716353. Both 1800000 and
    // -1800000 stay as they are.
    int32_t nx, ny;  // the point as Get_Usgsno leaves it
    const char* name;
  };
  // The rows sit on both sides of the limits. Among the longitude sheets the eastern edge belongs
  // to the lower number: 1380000 gives 36, 1383000 and 1390000 give 37, 1399999 gives 38.
  const Case cases[] = {
      // Sheets of tile 22 east of 130 E: north of 37 N, then by longitude.
      {1383000, 367000, 37, 1383000, 367000, "E100N40"},
      {1300000, 370000, 31, 1300000, 370000, "E100N40"},
      {1299999, 300000, 22, 1299999, 300000, "E100N40"},
      {1300000, 300000, 32, 1300000, 300000, "E100N40"},
      {1320001, 300000, 33, 1320001, 300000, "E100N40"},
      {1340000, 300000, 33, 1340000, 300000, "E100N40"},
      {1360000, 300000, 34, 1360000, 300000, "E100N40"},
      {1370000, 300000, 35, 1370000, 300000, "E100N40"},
      {1380000, 300000, 36, 1380000, 300000, "E100N40"},
      {1390000, 300000, 37, 1390000, 300000, "E100N40"},
      {1399999, 369999, 38, 1399999, 369999, "E100N40"},
      // Tile 24 and its sheet 40; tile 25 and its sheets 41, 42.
      {1420000, 430000, 40, 1420000, 430000, "E140N90"},
      {1420000, 430001, 24, 1420000, 430001, "E140N90"},
      {1420000, 380000, 41, 1420000, 380000, "E140N40"},
      {1420000, 379999, 42, 1420000, 379999, "E140N40"},
      {1420000, 360000, 42, 1420000, 360000, "E140N40"},
      {1420000, 359999, 25, 1420000, 359999, "E140N40"},
      // The Antarctic and the band edges (whole degrees decide).
      {0, -600001, 27, 0, -600001, "S60"},
      {0, -600000, 14, 0, -600000, "S60"},
      {0, -109999, 13, 0, -109999, "W020S10"},
      {0, -110000, 14, 0, -110000, "W020S10"},
      {0, -99999, 13, 0, -99999, "W020N40"},
      {0, 399999, 13, 0, 399999, "W020N40"},
      {0, 400000, 12, 0, 400000, "W020N90"},
      {0, 900000, 12, 0, 899999, "W020N90"},
      {0, 950000, 12, 0, 899999, "W020"},
      // Names and numbers part at whole-degree edges of longitude.
      {-1400000, 500000, 3, -1400000, 500000, "W180N90"},
      {-1800000, 0, 1, -1800000, 0, "W180N40"},
      {1800000, 0, 28, 1800000, 0, "E140N40"},
      {1850000, 500000, 0, -1750000, 500000, "N90"},
      {-1850000, 500000, 24, 1750000, 500000, "N90"},
      {5400000, 0, 28, 1800000, 0, "N40"},
      {2147483647, 0, 1, -1716353, 0, "N40"},
      {-2147483647 - 1, 0, 25, 1716352, 0, "N40"},
  };
  const CMapinUS us;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.px) + ", " + std::to_string(c.py));
    // The name is taken from the raw point, without the wrapping or capping that the number gets.
    // So longitude -1850000 yields number 24 but a name with no longitude part, and latitude
    // 950000 yields number 12 but just W020.
    EXPECT_EQ(Narrow(us.GetUsgsMapName(c.px, c.py)), c.name);
    // Get_Usgsno writes the adjusted point back through its arguments, so it works on copies and
    // the table row stays const.
    int32_t x = c.px, y = c.py;
    EXPECT_EQ(us.Get_Usgsno(x, y), c.number);
    EXPECT_EQ(x, c.nx);
    EXPECT_EQ(y, c.ny);
  }
}

TEST(CMapinUSTest, NamePartsByWholeDegrees) {
  struct Case {
    int32_t px, py;
    const char* name;
  };
  // Degrees are cut towards zero before the band is chosen: -1399999 becomes -139 and still falls
  // in W140, and -1809999 becomes -180 and still falls in W180. From 181 degrees of longitude, or
  // 91 north, that part of the name is left out.
  const Case cases[] = {
      {-1809999, 0, "W180N40"}, {-1810000, 0, "N40"},   {-1399999, 0, "W140N40"},
      {-999999, 0, "W100N40"},  {-599999, 0, "W060N40"}, {-199999, 0, "W020N40"},
      {199999, 0, "W020N40"},   {200000, 0, "E020N40"},  {600000, 0, "E060N40"},
      {1000000, 0, "E100N40"},  {1400000, 0, "E140N40"}, {1809999, 0, "E140N40"},
      {1810000, 0, "N40"},      {0, -590000, "W020S10"}, {0, -600000, "W020"},
      {0, 909999, "W020N90"},   {0, 910000, "W020"},     {0, 390000, "W020N40"},
  };
  const CMapinUS us;
  for (const Case& c : cases)
    EXPECT_EQ(Narrow(us.GetUSGSName(c.px, c.py)), c.name) << c.px << ", " << c.py;
  // The map name, unlike GetUSGSName, gives the Antarctic its own name down
  // to the pole.
  EXPECT_EQ(Narrow(us.GetUsgsMapName(0, -909999)), "S60");
  EXPECT_EQ(Narrow(us.GetUsgsMapName(0, -910000)), "W020");
}

TEST(CMapinUSTest, JapanArea) {
  struct Case {
    int32_t px, py;
    bool in;
  };
  // The area is stepped, not a rectangle, so a limit on one axis depends on the other. Latitude
  // 400001 is outside at longitude 1360000 but inside at 1375000, and latitude 349999 is inside at
  // 1425000 but outside at 1430000.
  const Case cases[] = {
      {1300000, 350000, true},   {1299999, 350001, false}, {1430000, 349999, false},
      {1390000, 360000, true},   {1225000, 225000, true},  {1224999, 240000, false},
      {1500000, 400000, true},   {1500001, 400000, false}, {1400000, 460001, false},
      {1230000, 250000, true},   {1230000, 250001, false}, {1260000, 275001, false},
      {1277000, 330001, false},  {1285000, 345001, false}, {1340000, 375001, false},
      {1350000, 299999, true},   {1350001, 299999, false}, {1360000, 400001, false},
      {1375000, 400001, true},   {1425000, 349999, true},  {1440000, 450000, true},
  };
  const CMapinUS us;
  for (const Case& c : cases) EXPECT_EQ(us.InJapan(c.px, c.py), c.in) << c.px << ", " << c.py;
}

TEST(CMapinUSTest, TileFileNames) {
  // The name and the letter are joined unchanged between a fixed folder and the extension; each
  // doubled backslash is a single one in the path.
  EXPECT_EQ(mapengine::TileFileName(u"E100N40", u'a'), u"mapdata\\SE\\E100N40a.dat");
  EXPECT_EQ(mapengine::TileFileName(u"S60", u'b'), u"mapdata\\SE\\S60b.dat");
}

}  // namespace
