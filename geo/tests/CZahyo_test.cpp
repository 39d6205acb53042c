#include "geo/CZahyo.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

using geo::CZahyo;

namespace {

const float kNaN = std::numeric_limits<float>::quiet_NaN();
const float kInf = std::numeric_limits<float>::infinity();

// The texts are plain ASCII; narrowed they print readably in failures.
std::string A(const std::u16string& s) { return std::string(s.begin(), s.end()); }

TEST(CZahyoHT, DmsToMapUnits) {
  struct Case {
    float ht;
    int32_t lht;
  } cases[] = {
      {35.3045f, 355125},   {-35.3045f, -355125}, {35.0f, 350000},   {0.0f, 0},
      {360.0f, 3600000},    {-360.0f, -3600000},  {360.5f, 0},       {-360.5f, 0},
      {kNaN, 0},            {kInf, 0},            {-kInf, 0},
      {35.7f, 361667},      // 70 minutes taken at face value
      {0.03125f, 533},      // 312.5 units round to even 312 = 0'03"12
      {0.09375f, 1606},     // 937.5 round to even 938 = 0'09"38
  };
  for (const Case& c : cases) EXPECT_EQ(CZahyo::HTtoLHT(c.ht), c.lht) << c.ht;

  int32_t x = -1, y = -1;
  CZahyo::HTtoLHTA(35.3045f, 139.4530f, x, y);
  EXPECT_EQ(x, 1397583);
  EXPECT_EQ(y, 355125);

  struct Dms {
    int16_t d, m, s;
    int32_t lht;
  } parts[] = {{35, 30, 45, 355125}, {-35, 30, 45, -355125}, {0, 30, 0, 5000}, {35, 70, 0, 361667},
               {400, 0, 0, 0}};
  for (const Dms& p : parts) EXPECT_EQ(CZahyo::DMStoLHT(p.d, p.m, p.s), p.lht) << p.d;
}

TEST(CZahyoHT, MapUnitsToDmsAndTexts) {
  struct Case {
    int32_t lht;
    float ht;             // LHTtoHT: tenths of seconds kept, no carry
    const char* lat;      // LHtoHStr
    const char* lon;      // LTtoTStr
    const char* ddmmss;   // LHtoSEIStr
  } cases[] = {
      {355125, 35.3045f, "35.3045", "035.3045", "353045"},
      {-355125, -35.3045f, "-35.3045", "-035.3045", "-353045"},
      {359999, 35.59596f, "36.0000", "036.0000", "360000"},  // 59.6 s carries
      {1397583, 139.45299f, "139.4530", "139.4530", "1394530"},
      {0, 0.0f, "00.0000", "000.0000", "000000"},
      {165, 0.00594f, "00.0059", "000.0059", "000059"},      // 59.4 s stays
      {166, 0.00598f, "00.0100", "000.0100", "000100"},      // 59.8 s carries
      {-166, -0.00598f, "-00.0100", "-000.0100", "-000100"},
      {7, 0.00025f, "00.0003", "000.0003", "000003"},        // 2.5 s rounds away
      {-7, -0.00025f, "-00.0003", "-000.0003", "-000003"},
      {355007, 35.30025f, "35.3003", "035.3003", "353003"},
      // 33.5 s is held as the single 0.0033499999: read to a single's digits
      // it is a half and rounds up, as a half second always does.
      {93, 0.00335f, "00.0034", "000.0034", "000034"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.lht);
    EXPECT_FLOAT_EQ(CZahyo::LHTtoHT(c.lht), c.ht);
    EXPECT_EQ(A(CZahyo::LHtoHStr(c.lht)), c.lat);
    EXPECT_EQ(A(CZahyo::FormSEI(c.lht)), c.lat);
    EXPECT_EQ(A(CZahyo::LTtoTStr(c.lht)), c.lon);
    EXPECT_EQ(A(CZahyo::LHtoSEIStr(c.lht)), c.ddmmss);
  }
  // The extremes of the type neither overflow nor throw.
  EXPECT_EQ(A(CZahyo::LTtoTStr(INT32_MIN)).front(), '-');
  EXPECT_NO_THROW(CZahyo::LHTtoHT(INT32_MAX));
}

TEST(CZahyoText, HemisphereForms) {
  struct Case {
    int32_t v;
    const char* ns;   // FormIdoNS mode 1
    const char* ns0;  // mode 0
    const char* ew;   // FormKdoEW mode 1
    const char* ew0;
  } cases[] = {
      {355125, "N35.30'45", "N35.30", "E035.30'45", "E035.30"},
      {-355125, "S35.30'45", "S35.30", "W035.30'45", "W035.30"},
      {0, "N00.00'00", "N00.00", "E000.00'00", "E000.00"},
      {1397583, "N90.00'00", "N90.00", "E139.45'30", "E139.45"},  // latitude held at the pole
      {-1397583, "S90.00'00", "S90.00", "W139.45'30", "W139.45"},
      {359999, "N36.00'00", "N36.00", "E036.00'00", "E036.00"},
      {1800000, "N90.00'00", "N90.00", "E180.00'00", "E180.00"},
      {-1800000, "S90.00'00", "S90.00", "W180.00'00", "W180.00"},
      {2000000, "N90.00'00", "N90.00", "W160.00'00", "W160.00"},  // longitude wrapped
      {INT32_MIN, "S90.00'00", "S90.00", "E171.38'07", "E171.38"},  // whole turns taken off
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.v);
    EXPECT_EQ(A(CZahyo::FormIdoNS(c.v, 1)), c.ns);
    EXPECT_EQ(A(CZahyo::FormIdoNS(c.v, 0)), c.ns0);
    EXPECT_EQ(A(CZahyo::FormKdoEW(c.v, 1)), c.ew);
    EXPECT_EQ(A(CZahyo::FormKdoEW(c.v, 0)), c.ew0);
  }
}

TEST(CZahyoText, DegreeParts) {
  struct Case {
    int32_t v;
    bool longitude;
    int16_t d, m, s;
  } cases[] = {
      {355125, false, 35, 30, 45},    {-355125, false, -35, 30, 45},
      {-5000, false, 0, 30, 0},       // between -1 and 0 degrees the sign is lost
      {359999, false, 36, 0, 0},      {950000, false, 90, 0, 0},
      {-1397583, true, -139, 45, 30}, {1800000, true, 180, 0, 0},
      {-5000, true, 0, 30, 0},        {3600000, true, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.v);
    int16_t d = -99, m = -99, s = -99;
    if (c.longitude)
      CZahyo::GetKdoHMS(c.v, d, m, s);
    else
      CZahyo::GetIdoHMS(c.v, d, m, s);
    EXPECT_EQ(d, c.d);
    EXPECT_EQ(m, c.m);
    EXPECT_EQ(s, c.s);
  }
}

TEST(CZahyoSky, RightAscensionAndDeclination) {
  struct Case {
    int32_t lon;
    const char* sek;   // LTtoSEKStr
    const char* form;  // FormSEK
    float back;        // HHMMSS read by SEKtoLHT
  } cases[] = {
      {0, "240000.0", "24h00m00.0s", 240000},
      {-900000, "060000.0", "06h00m00.0s", 60000},
      {1800000, "120000.0", "12h00m00.0s", 120000},
      {900000, "180000.0", "18h00m00.0s", 180000},
      {-1800000, "120000.0", "12h00m00.0s", 120000},
      {-150000, "010000.0", "01h00m00.0s", 10000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.lon);
    EXPECT_EQ(A(CZahyo::LTtoSEKStr(c.lon)), c.sek);
    EXPECT_EQ(A(CZahyo::FormSEK(c.lon)), c.form);
    const int32_t lon = CZahyo::SEKtoLHT(c.back);
    EXPECT_EQ(lon == -1800000 ? 1800000 : lon, c.lon == -1800000 ? 1800000 : c.lon);
  }
  // 12h34m56s: 45296 s of time, 41.666.. map units a second.
  EXPECT_EQ(CZahyo::SEKtoLHT(123456), 1712667);
  EXPECT_EQ(A(CZahyo::LTtoSEKStr(1712667)), "123456.0");
  EXPECT_EQ(CZahyo::SEKtoLHT(0), 0);
  // Beyond a day whole days go; NaN and infinities give 0.
  EXPECT_EQ(CZahyo::SEKtoLHT(250000), -150000);
  EXPECT_EQ(CZahyo::SEKtoLHT(-250000), CZahyo::SEKtoLHT(-10000));
  EXPECT_EQ(CZahyo::SEKtoLHT(kNaN), 0);
  EXPECT_EQ(CZahyo::SEKtoLHT(kInf), 0);
  int32_t big = CZahyo::SEKtoLHT(3.0e38f);
  EXPECT_LE(std::abs(big), 3600000);
  // Longitudes beyond the range are wrapped first.
  EXPECT_EQ(A(CZahyo::FormSEK(4500000)), "18h00m00.0s");

  EXPECT_EQ(CZahyo::SEItoLHT(353045), 355125);
  EXPECT_EQ(CZahyo::SEItoLHT(-353045), -355125);
  int32_t x = 0, y = 0;
  CZahyo::SEKItoLHT(60000, -353045, x, y);
  EXPECT_EQ(x, -900000);
  EXPECT_EQ(y, -355125);
}

TEST(CZahyoForms, DecimalDegreesOffsetsAndNationalLand) {
  struct Lml {
    float lat, lon;
    int32_t x, y;
  } lml[] = {
      {35.5f, 139.75f, 1397500, 355000},
      {0.03125f, -0.03125f, -312, 312},     // halves to even
      {0.09375f, 0.09375f, 938, 938},
      {95.0f, 200.0f, -1600000, 900000},    // held at the pole, wrapped
      {-1.0e30f, 540.0f, 1800000, -900000},
      {kNaN, kInf, 0, 0},
  };
  for (const Lml& c : lml) {
    SCOPED_TRACE(c.lat);
    int32_t x = 1, y = 1;
    CZahyo::LMLtoLHT(c.lat, c.lon, x, y);
    EXPECT_EQ(x, c.x);
    EXPECT_EQ(y, c.y);
  }
  int32_t x = 0, y = 0;
  CZahyo::LMLtoLHT(0, 1.0e30f, x, y);
  EXPECT_LE(std::abs(x), 1800000);

  struct Offset {
    int32_t ox, oy, x, y;
  } offsets[] = {
      {0, 0, 1350000, 350000},
      {4753, 6812, 1397530, 418120},
      {-180000, -80000, -450000, -450000},
      {300000000, -300000000, -1050000, -900000},  // far out: wrapped and held
  };
  for (const Offset& c : offsets) {
    int32_t ox = c.ox, oy = c.oy;
    CZahyo::LHTOtoLHT(ox, oy);
    EXPECT_EQ(ox, c.x) << c.ox;
    EXPECT_EQ(oy, c.y) << c.oy;
  }

  struct Kokudo {
    int32_t v;
    float ht;
  } kokudo[] = {
      {1278450, 35.3045f},
      {1278459, 35.3045f},  // tenths of a second dropped
      {5031000, 139.45f},
      {-1278450, -35.3045f},
      {0, 0.0f},
  };
  for (const Kokudo& c : kokudo) EXPECT_FLOAT_EQ(CZahyo::KokudotoHT(c.v), c.ht) << c.v;
}

TEST(CZahyoForms, Radians) {
  const double pi = 4 * std::atan(1.0);
  struct Case {
    double rad;
    int32_t lht;
  } cases[] = {
      {0, 0},
      {pi / 2, 900000},
      {pi, 1800000},   // not wrapped
      {-pi, -1800000},
      {3 * pi / 2, -900000},
      {-3 * pi / 2, 900000},
      {5 * pi / 2, 900000},
      {3 * pi, 1800000},
      {101 * pi, 1800000},
      {std::nan(""), 0},
      {HUGE_VAL, 0},
      {-HUGE_VAL, 0},
  };
  for (const Case& c : cases) EXPECT_EQ(CZahyo::RADtoLHT(c.rad), c.lht) << c.rad;
  EXPECT_LE(std::abs(CZahyo::RADtoLHT(1.0e300)), 1800000);

  EXPECT_DOUBLE_EQ(CZahyo::LHTtoRAD(900000), pi / 2);
  EXPECT_DOUBLE_EQ(CZahyo::LHTtoRAD(-1800000), -pi);
  for (int32_t v : {1397583, -355125, 1, 1799999})
    EXPECT_EQ(CZahyo::RADtoLHT(CZahyo::LHTtoRAD(v)), v);
}

TEST(CZahyoDatum, TokyoAndWgs84) {
  int32_t x = 1397583, y = 356812;
  CZahyo::TokyoToWGS84(x, y);
  EXPECT_EQ(x, 1397551);
  EXPECT_EQ(y, 356844);
  CZahyo::WGS84toTokyo(x, y);
  EXPECT_EQ(x, 1397583);
  EXPECT_EQ(y, 356812);

  x = 0, y = 0;
  CZahyo::TokyoToWGS84(x, y);
  EXPECT_EQ(x, 100);
  EXPECT_EQ(y, 46);

  // Across Japan the two shifts undo each other to within one unit: a
  // mistyped coefficient shows here at once.
  int worst = 0;
  for (int32_t tx = 1220000; tx <= 1490000; tx += 12345)
    for (int32_t ty = 200000; ty <= 460000; ty += 11111) {
      int32_t wx = tx, wy = ty;
      CZahyo::TokyoToWGS84(wx, wy);
      // WGS84 lies west and north of the Tokyo datum here, by tens of units.
      EXPECT_LT(wx - tx, 0);
      EXPECT_GT(wx - tx, -60);
      EXPECT_GT(wy - ty, 0);
      EXPECT_LT(wy - ty, 60);
      CZahyo::WGS84toTokyo(wx, wy);
      worst = std::max({worst, std::abs(wx - tx), std::abs(wy - ty)});
    }
  EXPECT_LE(worst, 1);

  // Values far outside do not overflow.
  x = INT32_MAX, y = INT32_MIN;
  EXPECT_NO_THROW(CZahyo::TokyoToWGS84(x, y));
  EXPECT_LE(std::abs(x), 1800500);
  EXPECT_LE(std::abs(y), 900500);
  x = INT32_MIN, y = INT32_MAX;
  EXPECT_NO_THROW(CZahyo::WGS84toTokyo(x, y));
  EXPECT_LE(std::abs(x), 1800500);
}

TEST(CZahyoMesh, GridSquareCodesAtBorders) {
  struct Case {
    float lat, lon;
    int32_t mesh2;
  } cases[] = {
      {35.4048f, 139.4600f, 533946},
      {35.2000f, 139.0000f, 533900},  // south-west corner of 5339
      {35.1959f, 139.5959f, 523977},  // last eighth both ways of 5239
      {36.0000f, 140.0000f, 544000},
      {35.2500f, 139.0730f, 533911},  // 35 25' and 139 07'30": first row and column borders
      {35.2459f, 139.0729f, 533900},  // a second short of both
      {26.1245f, 127.4052f, 392725},  // Naha
      {43.0355f, 141.2113f, 644142},  // Sapporo
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.lat);
    EXPECT_EQ(CZahyo::HTtoMesh2(c.lat, c.lon), c.mesh2);
    EXPECT_EQ(CZahyo::HTtoMesh1(c.lat, c.lon), c.mesh2 / 100);
  }
}

TEST(CZahyoNav, FixedColumns) {
  // Builds a text with the degree, minute, second and tenth fields in
  // their columns and filler everywhere else.
  auto nav = [](const char* latD, const char* latM, const char* latS, const char* latT,
                const char* lonD, const char* lonM, const char* lonS, const char* lonT) {
    std::u16string t(33, u'x');
    auto put = [&](size_t col, const char* f) {
      for (size_t i = 0; f[i]; ++i) t[col - 1 + i] = static_cast<char16_t>(f[i]);
    };
    put(4, latD), put(8, latM), put(12, latS), put(15, latT);
    put(22, lonD), put(26, lonM), put(30, lonS), put(33, lonT);
    return t;
  };
  struct Case {
    std::u16string text;
    int32_t px, py;
  } cases[] = {
      // 35 40'48" N, 139 45'30" E on the Tokyo datum, shifted to WGS84.
      {nav("035", "40", "48", "0", "139", "45", "30", "0"), 1397551, 356832},
      {nav("035", "40", "48", "4", "139", "45", "30", "0"), 1397551, 356832},
      {nav("035", "40", "48", "6", "139", "45", "30", "0"), 1397551, 356835},  // 48.6 s is 49 s
      {u"", 100, 46},
      {u"N  035 40' 48", 84, 356808},  // the longitude is missing
      {u"garbage that holds no numbers at all", 100, 46},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(A(c.text));
    int32_t px = -1, py = -1;
    CZahyo::NavintoLHT(c.text, px, py);
    EXPECT_EQ(px, c.px);
    EXPECT_EQ(py, c.py);
  }
}

TEST(CZahyoText, AttributeTexts) {
  struct Case {
    int16_t mode;
    int32_t x, y;
    const char* text;
  } cases[] = {
      {0, 1397583, 355125, "POS=\"35.3045,139.4530\""},
      {7, -1397583, -355125, "POS=\"-35.3045,-139.4530\""},
      {1, 1397583, 355125, "SCPS=\"56B35,15534F\""},
      {1, -1, -1, "SCPS=\"FFFFFFFF,FFFFFFFF\""},
      {1, 0, INT32_MIN, "SCPS=\"80000000,0\""},
      {2, 1400000, 355125, "dLAT=35.5125 dLON=140"},
      {2, 1, -1, "dLAT=-0.0001 dLON=0.0001"},
      {2, 0, INT32_MAX, "dLAT=214748.3647 dLON=0"},
  };
  for (const Case& c : cases) EXPECT_EQ(A(CZahyo::FormPos(c.mode, c.x, c.y)), c.text);
}

}  // namespace
