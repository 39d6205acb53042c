// Place names on the maps of a host that has nothing but libZarvoBox.so
// (and the two control libraries beside it): a fixture folder of its own,
// always; the sample data folder named by ZARVO_SAMPLE_DATA when it is set.
// The pictures go to build/pictures/box-*.png, the printed page to
// build/pictures/box-print.pdf and, turned into an image, box-print-1.png.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "BoxHost.h"
#include "PressPrintOk.h"
#include "placestore/tests/GazFixture.h"
#include "platform/CommandButton.h"
#include "platform/Printer.h"
#include "platform/Timer.h"

namespace {

using namespace boxhost;

constexpr int32_t kDeg = 10000;
int32_t L(double degrees) { return int32_t(degrees * kDeg + (degrees < 0 ? -0.5 : 0.5)); }

// Font colours of the fixture's place-name palette, none of them a map colour.
constexpr int32_t kPrefColour = 0x0000C0, kCityColour = 0x008000, kWardColour = 0x808000,
                  kNationColour = 0xC00000, kWorldCityColour = 0x800080;

struct Place {
  const char16_t* name;
  double lon, lat;
  uint8_t kind, level;
};
const Place kJapan[] = {
    {u"東京都", 139.45, 35.68, 21, 3}, {u"大阪府", 135.52, 34.69, 21, 3},
    {u"名古屋市", 136.91, 35.18, 24, 3}, {u"函館市", 140.73, 41.77, 24, 5},
    {u"新宿区", 139.70, 35.69, 27, 3}, {u"千代田区", 139.75, 35.69, 27, 6},
};
const Place kWorld[] = {
    {u"日本", 138.0, 36.0, 52, 1},       {u"アメリカ合衆国", -98.0, 39.0, 52, 1},
    {u"ニューヨーク", -74.0, 40.7, 56, 1}, {u"フィジー", 178.0, -17.8, 52, 1},
    {u"サモア", -172.1, -13.8, 52, 1},
};

template <std::size_t N>
void WriteGazetteer(const fs::path& file, const std::u16string& title, const Place (&places)[N]) {
  gazfix::ItemFile f;
  f.title = title;
  f.entries.push_back({});
  for (const Place& p : places) {
    gazfix::Rec r;
    r.name = p.name, r.yomi = u"よみ", r.px = L(p.lon), r.py = L(p.lat), r.kubun = p.kind,
    r.plevel = p.level;
    f.entries.push_back(r);
  }
  gazfix::Rec group;
  group.name = title, group.yomi = u"全国", group.px = 1, group.py = int32_t(N);
  group.code = 0x0FFFFFFF, group.vsize = -1;  // on every map sheet
  f.groups = {group};
  gazfix::Write(file, f.Bytes());
}

// The user mark strip: cell 0 a black square on the mask, a red one on the
// image.
void WriteMarks(const fs::path& file) {
  platform::Form form{u"frmMarks"};
  platform::PictureBox strip{form, u"picStrip"};
  strip.setBorderStyle(0);
  strip.setScaleMode(platform::vbPixels);
  strip.setAutoRedraw(true);
  strip.Move(0, 0, 320 * 15, 32 * 15);
  strip.setBackColor(0);
  strip.Line(0, 16, 319, 31, 0xFFFFFF, platform::LineBox::BoxFill);
  strip.Line(5, 5, 10, 10, 0x0000FF, platform::LineBox::BoxFill);
  strip.Line(5, 21, 10, 26, 0, platform::LineBox::BoxFill);
  platform::SavePicture(strip.Image(), runtime::FromUtf8(file.string()));
}

void WriteFixture(const fs::path& d) {
  WriteMaps(d);
  WriteGazetteer(d / "pname" / "japan1.dat", u"日本", kJapan);
  WriteGazetteer(d / "pname" / "world1.dat", u"世界", kWorld);
  WritePlacePalette(d, "ap00.pas", u"テスト",
                    {u"KEN=-1,&H0&, 0, 0,, 12,&HC0&,True,False",
                     u"SHI=-1,&H0&, 0, 0,, 10,&H8000&,False,False",
                     u"KUU=-1,&H0&, 0, 0,, 10,&H808000&,False,False",
                     u"NNM=-1,&H0&, 0, 0,, 12,&HC00000&,True,False",
                     u"CT1=-1,&H0&, 0, 0,, 11,&H800080&,True,False"});
  WritePlacePalette(d, "ap00.pal", u"テスト",
                    {u"SKY=-1,&H28100C&, 0, 0,, 9,&H0&,False,False",
                     u"SEA=-1,&H3060B0&, 0, 0,, 9,&H0&,False,False",
                     u"0m-=-1,&H70B060&, 0, 0,, 9,&H0&,False,False"});
  WriteMarks(d / "Palette" / "usermark0.bmp");
}

struct FixtureRig : Rig {
  FixtureRig() : Rig(640, 480) {
    WriteFixture(folder);
    Start(true);
  }
  // Pixels near colour c (each channel within 48) in a box of half-width
  // w and half-height h around the picture point of a place.
  int Near(const Place& p, int32_t c, int w = 70, int h = 14) {
    int32_t x = L(p.lon), y = L(p.lat);
    if (msX.LP_LHTtoPICXY(x, y) <= 0) return -1;
    int n = 0;
    for (int yy = std::max(0, y - h); yy <= std::min(479, y + h); ++yy)
      for (int xx = std::max(0, x - w); xx <= std::min(639, x + w); ++xx) {
        const int32_t v = pic.GetPixel(xx, yy);
        bool near = true;
        for (int s = 0; s < 24; s += 8) near = near && std::abs(((v >> s) & 255) - ((c >> s) & 255)) <= 48;
        n += near;
      }
    return n;
  }
};

// ---- The fixture folder ------------------------------------------------------------------

TEST(ZarvoBoxNames, EachViewDrawsTheNamesOfItsLevelInTheirPartsColours) {
  FixtureRig r;
  // Japan: prefectures and the large cities; the detailed places wait.
  ASSERT_TRUE(r.Show(0, L(138.3), L(36.7), 700));
  r.Save("box-fixture-japan.png");
  EXPECT_GT(r.Near(kJapan[0], kPrefColour), 15) << "東京都";
  EXPECT_GT(r.Near(kJapan[1], kPrefColour), 15) << "大阪府";
  EXPECT_GT(r.Near(kJapan[2], kCityColour), 10) << "名古屋市";
  EXPECT_EQ(r.Near(kJapan[3], kCityColour), 0) << "函館市 is a level 5 city";
  // 105 before 106, once each for the one base map.
  int seen105 = -1, seen106 = -1;
  for (std::size_t i = 0; i < r.host.notices.size(); ++i) {
    if (r.host.notices[i].cmd == 105 && seen105 < 0) seen105 = int(i);
    if (r.host.notices[i].cmd == 106 && seen106 < 0) seen106 = int(i);
  }
  EXPECT_LT(seen105, seen106);

  // Tokyo: the wards; the prefecture's name is far above this view's band.
  ASSERT_TRUE(r.Show(0, L(139.72), L(35.69), 15));
  r.Save("box-fixture-tokyo.png");
  EXPECT_GT(r.Near(kJapan[4], kWardColour, 60, 10), 10) << "新宿区";
  EXPECT_GT(r.Near(kJapan[5], kWardColour, 60, 10), 10) << "千代田区";
  EXPECT_EQ(r.Near(kJapan[0], kPrefColour), 0) << "東京都";

  // The world: nations and the largest cities; across the date line too.
  ASSERT_TRUE(r.Show(7, 0, 0, 10600));
  r.Save("box-fixture-world.png");
  EXPECT_GT(r.Near(kWorld[2], kWorldCityColour), 10) << "ニューヨーク";
  ASSERT_TRUE(r.Show(7, L(179.5), 0, 10600));
  r.Save("box-fixture-dateline.png");
  EXPECT_GT(r.Near(kWorld[0], kNationColour), 10) << "日本";
  EXPECT_GT(r.Near(kWorld[3], kNationColour), 10) << "フィジー";
  EXPECT_GT(r.Near(kWorld[4], kNationColour), 10) << "サモア";
}

TEST(ZarvoBoxNames, DensityAndThePartsSwitchTheNamesOfTheNextMap) {
  FixtureRig r;
  ASSERT_TRUE(r.Show(0, L(138.3), L(36.7), 700));
  ASSERT_GT(r.Near(kJapan[0], kPrefColour), 15);
  // None at all: the notices still come.
  r.msX.SHS_ParaSet(false, int16_t(8), int16_t(3));
  r.host.notices.clear();
  ASSERT_TRUE(PumpUntil([&] { return r.host.Saw(106, 0, u""); }));
  EXPECT_TRUE(r.host.Saw(105, 0, u""));
  EXPECT_EQ(r.Near(kJapan[0], kPrefColour), 0);
  // Normal again, with the prefectures' part hidden.
  r.msX.Pal_Set(int16_t(1), u"3", int16_t(1), 0);
  r.msX.SHS_ParaSet(false, int16_t(0), int16_t(3));
  r.host.notices.clear();
  ASSERT_TRUE(PumpUntil([&] { return r.host.Saw(106, 0, u""); }));
  EXPECT_EQ(r.Near(kJapan[0], kPrefColour), 0);
  EXPECT_GT(r.Near(kJapan[2], kCityColour), 10);
}

using boxhost::PressOk;

TEST(ZarvoBoxNames, APrintedMapCarriesItsNames) {
  FixtureRig r;
  ASSERT_TRUE(r.Show(0, L(138.3), L(36.7), 700));
  const fs::path dir = fs::path(ZARVO_BINARY_DIR) / "pictures";
  fs::create_directories(dir);
  const fs::path pdf = dir / "box-print.pdf";
  fs::remove(pdf);
  platform::Printer::Default().setOutputFile(runtime::FromUtf8(pdf.string()));
  {
    PressOk ok(r.form);
    int32_t pval = 0;
    ustring pstr;
    r.msX.Command(int16_t(4), pval, pstr);
    EXPECT_TRUE(ok.pressed);
  }
  platform::Printer::Default().setOutputFile(u"");
  ASSERT_TRUE(fs::exists(pdf));
  // The page as an image at 50 dots an inch; the prefecture's red is on it.
  const fs::path png = dir / "box-print";
  ASSERT_EQ(std::system(("pdftoppm -r 50 -png -singlefile '" + pdf.string() + "' '" +
                         png.string() + "'")
                            .c_str()),
            0);
  platform::Picture page = platform::LoadPicture(runtime::FromUtf8(png.string() + ".png"));
  ASSERT_FALSE(page.IsEmpty());
  platform::Form form{u"frmPage"};
  platform::PictureBox box{form, u"picPage"};
  box.setBorderStyle(0);
  box.setScaleMode(platform::vbPixels);
  box.setAutoRedraw(true);
  box.Move(0, 0, page.PixelWidth() * 15, page.PixelHeight() * 15);
  box.PaintPicture(page, 0, 0);
  int red = 0;
  for (int y = 0; y < page.PixelHeight(); ++y)
    for (int x = 0; x < page.PixelWidth(); ++x) {
      const int32_t v = box.GetPixel(x, y);
      red += (v & 0xFF) > 140 && ((v >> 8) & 0xFF) < 90 && ((v >> 16) & 0xFF) < 90;
    }
  EXPECT_GT(red, 10);
}

// ---- The sample data folder ------------------------------------------------------------------

TEST(ZarvoBoxNames, TheSampleFolderMapsOfJapanTokyoAndTheWorld) {
  const char* sample = std::getenv("ZARVO_SAMPLE_DATA");
  if (!sample || !*sample) GTEST_SKIP() << "ZARVO_SAMPLE_DATA names no sample data folder";
  Rig r(1280, 960);
  r.folder = sample;
  r.Start(true);
  // Pixels of the font colour of a part of the sample palette, but for the
  // distance scale's box in the bottom-left corner.
  auto count = [&](int32_t c) {
    int n = 0;
    for (int y = 0; y < 960; ++y)
      for (int x = 0; x < 1280; ++x) n += (y < 880 || x > 260) && r.pic.GetPixel(x, y) == c;
    return n;
  };
  constexpr int32_t kPref = 0x000050, kCity = 0x000000, kWard = 0x502828, kNation = 0x28005A;
  ASSERT_TRUE(r.Show(0, L(137.5), L(37.5), 700));
  r.Save("box-sample-japan.png");
  EXPECT_GT(count(kPref), 2000);
  EXPECT_GT(count(kCity), 1000);
  ASSERT_TRUE(r.Show(0, L(139.72), L(35.69), 15));
  r.Save("box-sample-tokyo.png");
  EXPECT_GT(count(kWard), 1000);
  EXPECT_EQ(count(kPref), 0);  // the prefectures lie far above this view's band
  ASSERT_TRUE(r.Show(7, 0, 0, 10600));
  r.Save("box-sample-world.png");
  EXPECT_GT(count(kNation), 2000);
  EXPECT_GT(count(kCity), 2000);
  // Kanto thinned by scale as an atlas thins it: at 1:2,000,000 the seats
  // and the large cities, and of the wards only Tokyo's seat (新宿区); at
  // 1:1,000,000 every city, still no other ward; at 1:500,000 the towns and
  // the wards too.
  constexpr int kOneWard = 400;  // the pixels of one ward's name
  ASSERT_TRUE(r.Show(0, L(139.7), L(35.7), 200));
  r.Save("box-sample-kanto-2m.png");
  const int cities2m = count(kCity);
  EXPECT_GT(cities2m, 1000);
  EXPECT_LT(count(kWard), kOneWard);
  ASSERT_TRUE(r.Show(0, L(139.7), L(35.7), 100));
  r.Save("box-sample-kanto-1m.png");
  EXPECT_GT(count(kCity), cities2m);
  EXPECT_LT(count(kWard), kOneWard);
  ASSERT_TRUE(r.Show(0, L(139.7), L(35.7), 50));
  r.Save("box-sample-kanto-500k.png");
  EXPECT_GT(count(kWard), 1000);
}

}  // namespace
