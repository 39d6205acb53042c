#include "geo/CMpm.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <limits>
#include <map>
#include <vector>

#include "geo/CLhtPic.h"
#include "platform/Application.h"
#include "platform/Surface.h"
#include "runtime/Cp932.h"
#include "runtime/Error.h"
#include "runtime/Number.h"
#include "runtime/Profile.h"

using namespace geo;
using runtime::ustring;
using runtime::Variant;

namespace {

int ErrorOf(const std::function<void()>& f) {
  try {
    f();
  } catch (const runtime::Error& e) {
    return e.number;
  }
  return 0;
}

// A map picture measured in pixels, as the owner keeps it.
struct Picture {
  platform::Surface surface;
  Picture(int w, int h) : surface(w, h) { surface.setScaleMode(platform::vbPixels); }
};

double ScreenTpp() { return platform::Screen::TwipsPerPixelX(); }

TEST(CMpm, ScaleSetterClamps) {
  struct Case {
    float in, want;
  };
  const Case cases[] = {
      {0, 1},          {-5, 1},         {250000, 100000}, {std::nanf(""), 1},
      {0.999f, 1},     {1, 1},          {100000, 100000}, {8680, 8680},  // no rounding here
      {1.26f, 1.26f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.in);
    CMpm m;
    m.setBai(c.in);
    EXPECT_EQ(m.bai(), c.want);
    EXPECT_EQ(m.baiRaw(), c.want);
  }
  const CMpm m;
  EXPECT_EQ(m.BaiMax(), 100000.0f);
  EXPECT_EQ(m.BaiMin(), 1.0f);
}

TEST(CMpm, RoundingBandsAtTheirBorders) {
  const CMpm m;
  struct Case {
    float in, want;
  };
  const Case cases[] = {
      {0.7f, 0.7f},          // below 1: unchanged
      {1, 1},         {1.24f, 1},     {1.26f, 1.5f},  {1.25f, 1},  // 2.5 rounds to even
      {1.75f, 2},     {100, 100},                                   // top of the halves band
      {100.2f, 100},  {102.6f, 100},  {104.9f, 105},  {123.4f, 120}, {124.9f, 125},
      {999.9f, 1000}, {1000, 1000},                                 // top of the fives band
      {1000.5f, 1000}, {1024, 1000},  {8680, 8650},   {9999, 9950},  {10000, 10000},
      {10001, 10000}, {99999, 99500}, {100000, 100000},
      {100001, 100001}, {150000, 150000},                           // above: unchanged
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.in);
    EXPECT_EQ(m.Hos_Mapbai(c.in), c.want);
  }
  EXPECT_TRUE(std::isnan(m.Hos_Mapbai(std::nanf(""))));
}

TEST(CMpm, ZoomStepsWorkOnTheUnroundedScale) {
  CMpm m;
  m.setBai(8680);
  const float bai[] = {13000, 19500, 29000};
  const float raw[] = {13020, 19530, 29295};
  for (int i = 0; i < 3; ++i) {
    m.Map_Kakushuku(1);
    EXPECT_EQ(m.bai(), bai[i]);
    EXPECT_FLOAT_EQ(m.baiRaw(), raw[i]);
  }
  m.Map_Kakushuku(-1);
  EXPECT_FLOAT_EQ(m.baiRaw(), 19530);
  EXPECT_EQ(m.bai(), 19500);
  m.Map_Kakushuku(2);
  m.Map_Kakushuku(-2);
  EXPECT_FLOAT_EQ(m.baiRaw(), 19530);

  // Any other mode only re-rounds.
  for (int16_t mode : {int16_t(0), int16_t(3), int16_t(-3), int16_t(99)}) {
    CMpm n;
    n.setBai(8680);
    n.Map_Kakushuku(mode);
    EXPECT_EQ(n.bai(), 8650);
    EXPECT_EQ(n.baiRaw(), 8680);
  }

  // Zoom steps leave the band: no clamping until bai is set again.
  CMpm top;
  top.setBai(100000);
  top.Map_Kakushuku(1);
  EXPECT_EQ(top.bai(), 150000);
  top.setBai(top.bai());
  EXPECT_EQ(top.bai(), 100000);
  CMpm low;
  low.setBai(1);
  low.Map_Kakushuku(-2);
  EXPECT_FLOAT_EQ(low.bai(), float(1 / 3.375));
}

TEST(CMpm, MoveStyle) {
  const int16_t want[] = {0, 2, 3, 2, 0, 0};
  for (int16_t s = 0; s < 6; ++s) {
    CMpm m;
    m.setMSmooth(s);
    EXPECT_EQ(m.MoveStyle(), want[s]) << s;
  }
  CMpm m;
  m.setMSmooth(-1);
  EXPECT_EQ(m.MoveStyle(), 0);
}

TEST(CMpm, MakeMpmPropertyEyeDistanceGraticuleAndHalfPicture) {
  Picture pic(801, 600);
  struct Case {
    float fukakubai;
    int16_t zuho, zarja;
    float kyoriBefore;
    double kyori;
  };
  // bai 1000, 15 twips a pixel: bai x SctwX / 56.7 = 264.55...
  const double perPixel = 15.0 * 1000 / 56.7;
  const Case cases[] = {
      {100, 0, 0, 0, perPixel * 1000 * 0.00000111111},
      {4, 1, 0, 0, 2 * 1000 * perPixel * 0.00000111111},
      {4, 5, 0, 0, 2 * 1000 * perPixel * 0.00000111111 / 5},  // not azimuthal: a fifth
      {4, -1, 0, 0, 2 * 1000 * perPixel * 0.00000111111 / 5},
      {4, 2, 3, 7, 7},                                         // in flight: the flight's value
      {4, 3, 3, 7, 7.0 / 5},
      {-4, 0, 0, 9, 9},  // no square root of a negative factor: the old value stays
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fukakubai);
    CMpm m;
    m.setMappic(&pic.surface);
    m.setSctwX(15);
    m.setSctwY(15);
    m.setBai(1000);
    m.setFukakubai(c.fukakubai);
    m.setZuho(c.zuho);
    m.setZarja(c.zarja);
    m.setKyori(c.kyoriBefore);
    m.Make_MpmProperty(0);
    EXPECT_FLOAT_EQ(m.Kyori(), float(c.kyori));
    EXPECT_EQ(m.psmx(), 400);
    EXPECT_EQ(m.psmy(), 300);
  }

  CMpm printer;
  printer.setMappic(&pic.surface);
  printer.setSctwX(15);
  printer.setSctwY(12);
  printer.setBai(1000);
  printer.Make_MpmProperty(1);
  EXPECT_EQ(printer.psmx(), 400 * 15);
  EXPECT_EQ(printer.psmy(), 300 * 12);
}

TEST(CMpm, GraticuleSettingResetWhenTooDense) {
  Picture pic(100, 100);
  struct Case {
    float bai;
    int16_t zoomOut;  // steps of -1 after setting bai, to get below 1
    int16_t keiIntval, want;
  };
  const Case cases[] = {
      {1000, 0, 1536, 1536},   // 6 against a limit of about 7.13: kept
      {10000, 0, 1536, 0},     // against about 5.37: reset
      {10000, 0, 1535, 1535},  // 1535 \ 256 is 5: kept
      {1, 2, 200, 0},          // at 0.44 the limit is negative: reset
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bai);
    CMpm m;
    m.setMappic(&pic.surface);
    m.setBai(c.bai);
    for (int i = 0; i < c.zoomOut; ++i) m.Map_Kakushuku(-1);
    m.setKeiIntval(c.keiIntval);
    m.Make_MpmProperty(0);
    EXPECT_EQ(m.KeiIntval(), c.want);
  }
}

TEST(CMpm, MembersThatMeasureThePictureNeedOne) {
  CMpm m;
  EXPECT_EQ(ErrorOf([&] { m.Make_MpmProperty(0); }), runtime::ErrObjectNotSet);
  EXPECT_EQ(ErrorOf([&] { m.MapMove(1, 1, 0); }), runtime::ErrObjectNotSet);
  int32_t x = 1, y = 1;
  EXPECT_EQ(ErrorOf([&] { m.IdohKeiwtoBai2(x, y); }), runtime::ErrObjectNotSet);
}

TEST(CMpm, KeyMoveStepsAndNeverDividesByZero) {
  Picture pic(800, 600);
  // With bai 56.7 and 15 twips a pixel, one pixel is 15 LHT: a quarter of
  // the picture is 400 x 15 / 2 across and 300 x 15 / 2 down.
  struct Case {
    int16_t mode1, mode2, shift;
    int32_t dx, dy;
  };
  const Case cases[] = {
      {1, 1, 0, 3000, 2250},    {-1, 0, 0, -3000, 0},  {0, -7, 0, 0, -2250},
      {5, 9, 0, 3000, 2250},    // only the sign of a mode counts
      {0, 0, 0, 0, 0},
      {1, 1, 1, 1500, 1125},    // a modifier: an eighth, never a division by zero
      {1, 1, -1, 1500, 1125},
      {1, -1, 2, 1500, -1125},  // and never the opposite way
      {-1, 1, 4, -1500, 1125},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.mode1 << "," << c.mode2 << " shift " << c.shift);
    CMpm m;
    m.setMappic(&pic.surface);
    m.setSctwX(15);
    m.setSctwY(15);
    m.setBai(56.7f);
    m.setSbnowx(1383000);
    m.setSbnowy(367000);
    m.MapMove(c.mode1, c.mode2, c.shift);
    EXPECT_EQ(m.sbnowx() - 1383000, c.dx);
    EXPECT_EQ(m.sbnowy() - 367000, c.dy);
  }
}

TEST(CMpm, FittingAnExtent) {
  const double t = ScreenTpp();
  Picture pic(800, 400);
  struct Case {
    int32_t px, py;
    float fukaku;
    double raw;  // the unrounded scale
  };
  const Case cases[] = {
      {100000, 100000, 0, 100000 * 56.7 / 400 / t},  // 2:1 picture, square extent: latitude
      {400000, 100000, 0, 400000 * 56.7 / 800 / t},  // wide extent: longitude decides
      {200000, 100000, 0, 100000 * 56.7 / 400 / t},  // exactly the picture's shape: latitude
      {200000, 100000, 30, 200000 * 56.7 / 800 / t}, // a tilted view is shorter
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.px << "x" << c.py << " at " << c.fukaku);
    CMpm m;
    m.setMappic(&pic.surface);
    m.setBai(777);
    m.setFukaku(c.fukaku);
    int32_t px = c.px, py = c.py;
    const float got = m.IdohKeiwtoBai2(px, py);
    EXPECT_FLOAT_EQ(m.baiRaw(), float(c.raw));
    EXPECT_EQ(got, m.Hos_Mapbai(float(c.raw)));
    EXPECT_EQ(m.bai(), 777);  // the scale itself is left alone
  }

  CMpm m;
  m.setMappic(&pic.surface);
  int32_t px = 0, py = 0;
  m.IdohKeiwtoBai2(px, py);
  EXPECT_EQ(px, 1);  // written back into the caller's variables
  EXPECT_EQ(py, 1);

  Picture empty(1, 1);
  empty.surface.setScaleWidth(0.0001);  // a picture that measures nothing
  empty.surface.setScaleHeight(0.0001);
  CMpm e;
  e.setMappic(&empty.surface);
  int32_t ex = 5000, ey = 5000;
  EXPECT_TRUE(std::isfinite(e.IdohKeiwtoBai2(ex, ey)));
}

TEST(CMpm, LengthConversions) {
  const double t = ScreenTpp();
  // The flat view's sine of 90 degrees, with the system's truncated
  // constant, is a hair below 1.
  const double flat = std::sin(90 * 0.0174533);
  CMpm m;
  m.setBai(100);
  // At bai 100 one pixel covers 100 x t / 56.7 LHT.
  EXPECT_EQ(m.KirotoPicXY(1.0), runtime::CInt(1.0 / (56.7 / t / 100 * flat)));
  EXPECT_DOUBLE_EQ(m.PicXYtoKiro(100), 100.0 * (100 * t * flat / 56.7 / 10) / 10);
  EXPECT_EQ(m.PicztoLHTz(3), 300);
  m.setFukaku(60);  // a tilted view foreshortens by sin(30 degrees)
  const double s = std::sin(30 * 0.0174533);
  EXPECT_EQ(m.KirotoPicXY(10.0), runtime::CInt(10.0 / (56.7 / t / 100 * s)));
  EXPECT_NEAR(m.PicXYtoKiro(100), 100.0 * (100 * t * s / 56.7 / 10) / 10, 1e-9);

  // A horizontal line of sight and a zero scale cannot be converted; a
  // result beyond 16 bits overflows. Each is an error, never a wrapped or
  // undefined value.
  CMpm level;
  level.setBai(100);
  level.setFukaku(90);
  EXPECT_EQ(ErrorOf([&] { level.KirotoPicXY(1); }), runtime::ErrDivisionByZero);
  CMpm zero;
  EXPECT_EQ(ErrorOf([&] { zero.KirotoPicXY(1); }), runtime::ErrDivisionByZero);
  CMpm fine;
  fine.setBai(1);
  EXPECT_EQ(ErrorOf([&] { fine.KirotoPicXY(1e9); }), runtime::ErrOverflow);
  CMpm wide;
  wide.setBai(100000);
  EXPECT_EQ(ErrorOf([&] { wide.PicztoLHTz(32767); }), runtime::ErrOverflow);
}

TEST(CMpm, ViewIntoTheProjectionEngine) {
  Picture pic(640, 480);
  CMpm m;
  m.setMappic(&pic.surface);
  m.setSctwX(15);
  m.setSctwY(15);
  m.setBai(3000);
  m.setSbnowx(1383000);
  m.setSbnowy(367000);
  m.setHoui(30);
  m.setFukaku(20);
  m.setZuho(5);
  m.setRbank(0.25f);
  m.setPsyp(-12);
  CLhtPic lp;
  m.Make_LpxProperty(lp, 0);
  EXPECT_EQ(lp.bai(), 3000);
  EXPECT_EQ(lp.Mpmbai(), 3000);
  EXPECT_EQ(lp.psmx(), 320);
  EXPECT_EQ(lp.psmy(), 240);
  EXPECT_EQ(lp.sbnowx(), 1383000);
  EXPECT_EQ(lp.sbnowy(), 367000);
  EXPECT_EQ(lp.houi(), 30);
  EXPECT_EQ(lp.fukaku(), 20);
  EXPECT_EQ(lp.zuho(), 5);
  EXPECT_EQ(lp.rbank(), 0.25f);
  EXPECT_EQ(lp.psyp(), -12);

  CLhtPic pr;
  m.Make_LpxProperty(pr, 1);  // the printer works in twips
  EXPECT_EQ(pr.bai(), 200);
  EXPECT_EQ(pr.Mpmbai(), 3000);
  EXPECT_EQ(pr.psmx(), 320 * 15);
}

// ---- tagged documents ------------------------------------------------------

struct Answers : CMpm::Events {
  std::vector<std::pair<float, float>> asked;
  void HTtoLHT(float hh, float tt, int32_t& retx, int32_t& rety) override {
    asked.emplace_back(hh, tt);
    retx = int32_t(std::lround(tt * 10000));  // good enough for whole degrees
    rety = int32_t(std::lround(hh * 10000));
  }
};

TEST(CMpm, TaggedDocumentAttributes) {
  Picture pic(800, 400);
  struct Case {
    const char16_t* htc;
    int16_t result;
    int32_t x, y;
    float bai, houi, fukaku;
    int16_t zuho;
  };
  // Before each case: centre (1, 2), bai 500, houi 10, fukaku 20, zuho 3.
  const Case cases[] = {
      {u"", 0, 1, 2, 500, 10, 20, 3},                  // nothing at all changes
      {u"<A HREF=x>", 1, 1, 2, 500, 0, 0, 3},          // heading and depression reset
      {u"<A POS=\"35,139\">", 2, 1390000, 350000, 500, 0, 0, 3},
      {u"<A POS=35,139 >", 2, 1390000, 350000, 500, 0, 0, 3},
      {u"<A POS=\"35.5\">", 1, 1, 2, 500, 0, 0, 3},    // no comma: the centre stays
      {u"<A BAI=5>", 2, 1, 2, 5, 0, 0, 3},
      {u"<A BAI=250000>", 2, 1, 2, 100000, 0, 0, 3},  // held to the largest scale
      {u"<A BAI=0.6>", 2, 1, 2, 1, 0, 0, 3},          // and to the smallest
      {u"<A BAI=-7>", 2, 1, 2, 1, 0, 0, 3},
      {u"<A BAI=0.4>", 1, 1, 2, 500, 0, 0, 3},        // rounds to 0: ignored
      {u"<A BAI=1e999>", 1, 1, 2, 500, 0, 0, 3},      // no readable number
      {u"<A HOUI=45>", 2, 1, 2, 500, 45, 0, 3},
      {u"<A HOUI=\"\">", 1, 1, 2, 500, 0, 0, 3},
      {u"<A FUKAKU=90>", 2, 1, 2, 500, 0, 0, 3},      // 90 below the horizon: flat
      {u"<A FUKAKU=30>", 2, 1, 2, 500, 0, 60, 3},
      {u"<A fukaku=0.4>", 1, 1, 2, 500, 0, 0, 3},
      {u"<A PROJECTION=mercator>", 2, 1, 2, 500, 0, 0, 5},
      {u"<A PROJECTION=\"Equidistant Cylindrical\" HOUI=5>", 2, 1, 2, 500, 5, 0, 7},
      {u"<A PROJECTION=none>", 1, 1, 2, 500, 0, 0, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(runtime::ToUtf8(c.htc));
    Answers ev;
    CMpm m;
    m.setEvents(&ev);
    m.setMappic(&pic.surface);
    m.setSbnowx(1);
    m.setSbnowy(2);
    m.setBai(500);
    m.setHoui(10);
    m.setFukaku(20);
    m.setZuho(3);
    EXPECT_EQ(m.HtmlContCode_Map(c.htc), c.result);
    EXPECT_EQ(m.sbnowx(), c.x);
    EXPECT_EQ(m.sbnowy(), c.y);
    EXPECT_EQ(m.bai(), c.bai);
    EXPECT_EQ(m.houi(), c.houi);
    EXPECT_EQ(m.fukaku(), c.fukaku);
    EXPECT_EQ(m.zuho(), c.zuho);
  }
}

TEST(CMpm, TaggedExtentAndUnansweredPosition) {
  Picture pic(800, 400);
  Answers ev;
  CMpm m;
  m.setEvents(&ev);
  m.setMappic(&pic.surface);
  m.setBai(500);
  // Extents go through the event as latitude (IDOH) and longitude (KEIW).
  EXPECT_EQ(m.HtmlContCode_Map(u"<A IDOH=10 KEIW=40>"), 2);
  ASSERT_EQ(ev.asked.size(), 1u);
  EXPECT_EQ(ev.asked[0], std::make_pair(10.0f, 40.0f));
  int32_t px = 400000, py = 100000;
  CMpm fit;
  fit.setMappic(&pic.surface);
  EXPECT_EQ(m.bai(), fit.IdohKeiwtoBai2(px, py));
  EXPECT_EQ(m.HtmlContCode_Map(u"<A IDOH=10>"), 1);  // both are needed
  // Spans whose fit lies outside the scale's limits give the limit, and the
  // zoom steps start from it.
  struct Span {
    const char16_t* htc;
    float bai;
  };
  for (const Span& s : {Span{u"<A IDOH=0.0001 KEIW=0.0001>", 1},
                        Span{u"<A IDOH=1000 KEIW=4000>", 100000}}) {
    SCOPED_TRACE(runtime::ToUtf8(s.htc));
    m.setBai(500);
    EXPECT_EQ(m.HtmlContCode_Map(s.htc), 2);
    EXPECT_EQ(m.bai(), s.bai);
    EXPECT_EQ(m.baiRaw(), s.bai);
  }

  CMpm alone;  // nobody answers: the centre becomes 0, 0
  alone.setSbnowx(5);
  alone.setSbnowy(6);
  EXPECT_EQ(alone.HtmlContCode_Map(u"<A POS=\"35,139\">"), 2);
  EXPECT_EQ(alone.sbnowx(), 0);
  EXPECT_EQ(alone.sbnowy(), 0);
}

// ---- settings --------------------------------------------------------------

// The owner answers through a settings file, as the hub does.
struct IniFile : CMpm::Events {
  ustring file;
  std::vector<std::pair<ustring, Variant>> defaults;
  void IniGet(const ustring& sect, const ustring& key, const Variant& defs, Variant& dd) override {
    defaults.emplace_back(key, defs);
    dd = runtime::GetPrivateProfileString(sect, key, defs.toString(), file);
  }
  void IniPutStr(const ustring& sect, const ustring& key, const ustring& dd) override {
    runtime::WritePrivateProfileString(sect, key, dd, file);
  }
};

class CMpmSettings : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = std::filesystem::temp_directory_path() /
           (std::string("geoc-cmpm-") +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
    ini_.file = runtime::FromUtf8((dir_ / "ZarvoA.INI").string());
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }
  std::filesystem::path dir_;
  IniFile ini_;
};

TEST_F(CMpmSettings, DefaultsOfAFreshFile) {
  CMpm m;
  m.setEvents(&ini_);
  m.Init();
  const int32_t mbais = 100000000 / platform::Screen::Height();
  const std::vector<std::pair<ustring, Variant>> want = {
      {u"PalName", Variant(u"ap00.pal")}, {u"PosX", Variant(int32_t(1383000))},
      {u"PosY", Variant(int32_t(367000))}, {u"Mapzu", Variant(int16_t(0))},
      {u"Mbais", Variant(mbais)},          {u"Houi", Variant(u"0")},
      {u"Fukaku2", Variant(u"0")},         {u"Fukbai", Variant(u"5")},
      {u"Smooth", Variant(int16_t(1))},    {u"Seido", Variant(int16_t(1))},
      {u"IKint", Variant(int16_t(0))},
  };
  EXPECT_EQ(ini_.defaults, want);
  EXPECT_EQ(m.palfname(), u"ap00.pal");
  EXPECT_EQ(m.sbnowx(), 1383000);
  EXPECT_EQ(m.sbnowy(), 367000);
  EXPECT_EQ(m.bai(), float(mbais));
  EXPECT_EQ(m.baiRaw(), float(mbais));
  EXPECT_EQ(m.Fukakubai(), 5);
  EXPECT_EQ(m.MSmooth(), 1);
  EXPECT_EQ(m.Mseido(), 1);
}

TEST_F(CMpmSettings, RoundTripThroughTheSettingsFile) {
  CMpm a;
  a.setEvents(&ini_);
  a.setPalfname(u"地図.pal");
  a.setSbnowx(-1234567);
  a.setSbnowy(456789);
  a.setZuho(9);
  a.setBai(1);
  a.Map_Kakushuku(-1);  // below 1: only a zoom step gets there
  a.setHoui(-12.5f);
  a.setFukaku(0.25f);
  a.setFukakubai(100);
  a.setMSmooth(3);
  a.setMseido(2);
  a.setKeiIntval(1536);
  a.Term();

  // Numbers are written as the classic Str: a blank before a value of 0 or
  // more, no leading zero before a fraction.
  auto read = [&](const char16_t* key) {
    return runtime::GetPrivateProfileString(u"MAP", key, u"?", ini_.file);
  };
  // The settings reader trims the blank; the file keeps it.
  EXPECT_EQ(read(u"Fukaku2"), u".25");
  EXPECT_EQ(read(u"PosX"), u"-1234567");
  EXPECT_EQ(read(u"Mbais"), u".6666667");

  CMpm b;
  b.setEvents(&ini_);
  b.Init();
  EXPECT_EQ(b.palfname(), u"地図.pal");
  EXPECT_EQ(b.sbnowx(), -1234567);
  EXPECT_EQ(b.sbnowy(), 456789);
  EXPECT_EQ(b.zuho(), 9);
  EXPECT_FLOAT_EQ(b.bai(), 2.0f / 3);  // read back unclamped
  EXPECT_EQ(b.baiRaw(), b.bai());
  EXPECT_EQ(b.houi(), -12.5f);
  EXPECT_EQ(b.fukaku(), 0.25f);
  EXPECT_EQ(b.Fukakubai(), 100);
  EXPECT_EQ(b.MSmooth(), 3);
  EXPECT_EQ(b.Mseido(), 2);
  EXPECT_EQ(b.KeiIntval(), 1536);
}

TEST_F(CMpmSettings, BadValuesAndNoOwnerLeaveTheFields) {
  runtime::WritePrivateProfileString(u"MAP", u"PosX", u"east", ini_.file);
  runtime::WritePrivateProfileString(u"MAP", u"Mapzu", u"70000", ini_.file);  // beyond 16 bits
  runtime::WritePrivateProfileString(u"MAP", u"Seido", u" 2", ini_.file);
  CMpm m;
  m.setSbnowx(42);
  m.setZuho(4);
  m.setEvents(&ini_);
  m.Init();
  EXPECT_EQ(m.sbnowx(), 42);
  EXPECT_EQ(m.zuho(), 4);
  EXPECT_EQ(m.Mseido(), 2);

  CMpm alone;  // no owner: every field keeps its value, nothing is written
  alone.setBai(300);
  alone.Init();
  alone.Term();
  EXPECT_EQ(alone.bai(), 300);
  EXPECT_EQ(alone.palfname(), u"");
}

}  // namespace
