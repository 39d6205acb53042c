// A host of the sky-view control with nothing but libTelvarMx.so (and the
// composite, map and place-name control libraries beside it), the typed
// proxy, platform and runtime: it makes TelvarMx.TelvarControl through the
// class factory, starts it on a star catalogue of its own, draws the sky
// over Tokyo on an August night and afternoon offscreen and keeps the
// pictures in build/pictures/sky_tokyo.png, sky_discs.png and sky_fuji.png.
// The data folder holds palettes of known colours, so that the picture can
// be read back: the catalogue stars, the Sun, Moon and planets with the
// discs of the Sun and Moon, the compass letters and Mt Fuji must each be
// found where the sky puts them.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <algorithm>
#include <cmath>
#include <vector>

#include "hostapi/TelvarMxControl.h"
#include "placestore/tests/GazFixture.h"
#include "platform/Application.h"
#include "platform/Form.h"
#include "platform/PictureBox.h"
#include "platform/Snapshot.h"
#include "runtime/Cp932.h"
#include "runtime/File.h"
#include "runtime/Number.h"

namespace {

namespace fs = std::filesystem;
using hostapi::TelvarControl;
using runtime::ustring;

struct Star {
  const char16_t* name;
  double raHours, decDeg, mag;
  int colourClass;
};
const Star kStars[] = {
    {u"ベガ", 18.6156, 38.78, 0.0, 1},      {u"アルタイル", 19.8464, 8.87, 0.8, 1},
    {u"デネブ", 20.6905, 45.28, 1.3, 1},    {u"アンタレス", 16.4901, -26.43, 1.0, 5},
    {u"アークトゥルス", 14.2610, 19.18, -0.1, 4}, {u"スピカ", 13.4199, -11.16, 1.0, 1},
    {u"フォーマルハウト", 22.9608, -29.62, 1.2, 1}, {u"北極星", 2.5303, 89.26, 2.0, 3},
    {u"シリウス", 6.7525, -16.72, -1.5, 1}, {u"カペラ", 5.2782, 46.00, 0.1, 3},
    {u"リゲル", 5.2423, -8.20, 0.1, 1},    {u"ベテルギウス", 5.9195, 7.41, 0.5, 5},
    {u"プロキオン", 7.6550, 5.22, 0.4, 2},  {u"アルデバラン", 4.5987, 16.51, 0.9, 5},
    {u"レグルス", 10.1395, 11.97, 1.4, 1},  {u"ポルックス", 7.7553, 28.03, 1.1, 4},
};

int32_t SkyX(double raHours) {
  int32_t x = int32_t(-raHours * 15 * 10000);
  return x < -1800000 ? x + 3600000 : x;
}

// Colours of the test's palettes (0x00BBGGRR). None is bright in all three
// channels, as every star dot of the catalogue is.
constexpr int32_t kSky = 0x301810;
constexpr int32_t kStarNames = 0x30D0F0;  // catalogue stars and bodies
constexpr int32_t kLetters = 0xF060A0;    // compass letters, altitude figures
constexpr int32_t kHorizon = 0x2080C0;
constexpr int32_t kFuji = 0x10F0A0, kFujiName = 0xA0F010;

// A palette file: one line per part, KEY=sel,colour,mark,level,font,size,
// font colour,bold,italic.
struct PalPart {
  const char16_t* key;
  bool shown;
  int32_t colour, fontColour;
};
void WritePalette(const fs::path& file, const std::vector<PalPart>& parts) {
  ustring text = u"<html>\r\n<head>\r\n<title>test</title>\r\n</head>\r\n<body>\r\n";
  for (const PalPart& p : parts)
    text += ustring(p.key) + u"=" + (p.shown ? u"-1" : u"0") + u",&H" + runtime::Hex(p.colour) +
            u"&,0,0,IPAゴシック,9,&H" + runtime::Hex(p.fontColour) + u"&,False,False\r\n";
  text += u"</body>\r\n</html>\r\n";
  runtime::WriteAllText(runtime::FromUtf8(file.string()), text);
}

void WriteCatalogue(const fs::path& dir) {
  gazfix::ItemFile f;
  f.title = u"星";
  gazfix::Rec blank;
  f.entries.push_back(blank);
  for (const Star& s : kStars) {
    gazfix::Rec r;
    r.name = s.name;
    r.yomi = u"ほし";
    r.px = SkyX(s.raHours);
    r.py = int32_t(s.decDeg * 10000);
    r.kubun = 168;
    r.plevel = 1;
    r.code = 10000 * s.colourClass + int32_t(100 * (s.mag + 10));
    f.entries.push_back(r);
  }
  gazfix::Rec group;
  group.name = u"恒星";
  group.yomi = u"";
  group.px = 1;
  group.py = int32_t(f.entries.size()) - 1;
  // The stars cover the whole sky: the group lies on every map sheet of
  // the globe (0..27), or the composite control passes it over as out of
  // the view.
  group.code = (1 << 28) - 1;
  f.groups = {group};
  gazfix::Write(dir / "star1.dat", f.Bytes());
  std::ofstream(dir / "zarvo.url") << "x";
  // The sky layers and the map the sky is drawn on, with known colours.
  WritePalette(dir / "ap00.pas", {{u"STN", true, 0, kStarNames},
                                  {u"SZN", false, 0, 0},
                                  {u"SZL", false, 0, 0},
                                  {u"HOU", true, 0x806040, 0},
                                  {u"HOS", true, 0, kLetters},
                                  {u"OUD", true, 0x40A040, 0},
                                  {u"CHI", true, kHorizon, 0},
                                  {u"SEK", true, 0x605050, 0},
                                  {u"STS", true, 0, 0},
                                  {u"STV", true, 0, 0},
                                  {u"FUJ", true, kFuji, kFujiName}});
  WritePalette(dir / "ap00.pal", {{u"SKY", true, kSky, 0}, {u"SEA", true, kSky, 0}});
}

// hhmmss and ddmmss of a right ascension in hours and a declination in
// degrees, as SEKItoPXY takes them.
float Sexagesimal(double v) {
  const double a = std::fabs(v);
  const int total = int(std::lround(a * 3600));
  const int n = total / 3600 * 10000 + total / 60 % 60 * 100 + total % 60;
  return float(v < 0 ? -n : n);
}

bool Bright(int32_t c) {
  for (int s = 0; s < 24; s += 8)
    if (((c >> s) & 0xFF) < 130) return false;
  return true;
}

struct Box {
  int x0, y0, x1, y1;
};

// Pixels of the picture inside box b (clipped to the picture) that pass.
template <class F>
int Count(const platform::Picture& image, Box b, F&& pass) {
  int n = 0;
  for (int y = std::max(b.y0, 0); y <= std::min(b.y1, image.PixelHeight() - 1); ++y)
    for (int x = std::max(b.x0, 0); x <= std::min(b.x1, image.PixelWidth() - 1); ++x)
      if (pass(image.PixelColor(x, y))) ++n;
  return n;
}
int CountColour(const platform::Picture& image, Box b, int32_t colour) {
  return Count(image, b, [&](int32_t c) { return c == colour; });
}

struct Host : TelvarControl::Events {
  std::vector<int> cmds;
  void Command(int16_t cmd, int32_t pval, const ustring& pstr) override {
    cmds.push_back(cmd);
    if (cmd == 102) errors.push_back(runtime::ToUtf8(pstr) + " " + std::to_string(pval));
  }
  std::vector<std::string> errors;
};

// A sky position (hours, degrees) and its picture point.
struct Where {
  double raHours, decDeg;
  int x = 0, y = 0;
};
bool Inside(const Where& w) { return w.x >= 8 && w.x < 600 && w.y >= 8 && w.y < 440; }

// The moment and the view of a drawing: hours of Japanese time on
// 2024-08-12, the star symbol type (-1 leaves the palette's), the body held
// at the centre (Kotei), the zoom steps in after the first drawing, and the
// picture drawn into (PicNo; the second is then made as large as the first).
struct When {
  double hours = 21;
  int starType = -1;
  int kotei = 0;
  int zoomIn = 0;
  int picNo = 0;
};

// A data folder and a settings folder of the test's own, the host form and
// its two pictures; Draw makes a sky-view control, starts it, draws one
// view over Tokyo (of 2024-08-12, 21:00 in Japan, unless told otherwise),
// and releases it.
class TelvarHost : public ::testing::Test {
 protected:
  void SetUp() override {
    char tmpl[] = "/tmp/sky-host-XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    root = tmpl;
    fs::create_directories(root / "win");
    setenv("ZARVO_WINDIR", (root / "win").c_str(), 1);
    WriteCatalogue(root / "data");
    form.Move(0, 0, 640 * 15, 480 * 15);
    pic1.Move(0, 0, 640 * 15, 480 * 15);
    pic2.Move(0, 0, 64 * 15, 48 * 15);
    pic1.setAutoRedraw(true);
    pic2.setAutoRedraw(true);
  }
  void TearDown() override { fs::remove_all(root); }

  // The picture points of the sky positions asked for come back in at, as
  // the drawn view places them.
  platform::Picture Draw(double houi, double gyokaku, std::vector<Where>& at, const char* png,
                         When when = {}) {
    {
      TelvarControl sky = TelvarControl::Create();
      sky.Connect(host);
      runtime::Object *fm = &form, *p1 = &pic1, *p2 = &pic2;
      const ustring data = runtime::FromUtf8((root / "data").string() + "/");
      sky.Init1c(data, u"zarvo.url", fm, p1, p2);
      sky.setTimeZone(int16_t(1));
      sky.setYMD(45516);        // 2024-08-12
      sky.setStime((when.hours - 9) / 24);  // universal time
      sky.SetPosbyIdoKdo(u"35.4000,139.4500");
      sky.sethoui(houi);
      sky.setgyokaku(gyokaku);
      if (when.starType >= 0) sky.setStarType(int16_t(when.starType));
      if (when.picNo == 1) {
        pic2.Move(0, 0, 640 * 15, 480 * 15);
        sky.setPicNo(1);
      }
      sky.setKotei(int16_t(when.kotei));
      sky.StarMake();
      for (int i = 0; i < 40; ++i) platform::DoEvents();
      for (int z = 0; z < when.zoomIn; ++z) {
        int16_t in = -1;
        sky.KakuShuku(in);
        for (int i = 0; i < 40; ++i) platform::DoEvents();
      }
      for (Where& w : at) {
        float x = Sexagesimal(w.raHours), y = Sexagesimal(w.decDeg);
        sky.SEKItoPXY(x, y);
        w.x = int(x), w.y = int(y);
      }
      sky.Unload();
    }
    const platform::Picture image = (when.picNo == 1 ? pic2 : pic1).Image();
    fs::create_directories(fs::path(ZARVO_BINARY_DIR) / "pictures");
    platform::SavePng(image, runtime::FromUtf8((fs::path(ZARVO_BINARY_DIR) / "pictures" / png).string()));
    return image;
  }

  fs::path root;
  platform::Form form{u"frmSkyHost"};
  platform::PictureBox pic1{form, u"PicS1"}, pic2{form, u"PicS2"};
  Host host;
};

// The composite control draws its first map while it starts: that picture
// already carries the sky's own lines and labels, and the notices of that
// drawing reach the host with no error.
TEST_F(TelvarHost, TheFirstPictureOfTheStartUpHasItsOverlays) {
  {
    TelvarControl sky = TelvarControl::Create();
    sky.Connect(host);
    runtime::Object *fm = &form, *p1 = &pic1, *p2 = &pic2;
    const ustring data = runtime::FromUtf8((root / "data").string() + "/");
    sky.Init1c(data, u"zarvo.url", fm, p1, p2);
    for (int i = 0; i < 40; ++i) platform::DoEvents();
    EXPECT_TRUE(host.errors.empty()) << ::testing::PrintToString(host.errors);
    EXPECT_NE(std::find(host.cmds.begin(), host.cmds.end(), 105), host.cmds.end());
    EXPECT_NE(std::find(host.cmds.begin(), host.cmds.end(), 106), host.cmds.end());
    const platform::Picture image = pic1.Image();
    fs::create_directories(fs::path(ZARVO_BINARY_DIR) / "pictures");
    platform::SavePng(image, runtime::FromUtf8(
                                 (fs::path(ZARVO_BINARY_DIR) / "pictures" / "sky_first.png").string()));
    EXPECT_GT(CountColour(image, {0, 0, 639, 479}, kHorizon), 100);
    EXPECT_GT(CountColour(image, {0, 0, 639, 479}, kLetters), 10);
    sky.Unload();
  }
}

TEST_F(TelvarHost, StarsBodiesAndCompassLettersOverTokyoFacingSouth) {
  std::vector<Where> at;
  for (const Star& s : kStars) at.push_back({s.raHours, s.decDeg});
  // The Sun, Moon and planets of the sky engine's model for the evening.
  const Where moon{14.9565, -21.2952}, saturn{23.3062, -6.8010};
  at.push_back(moon);
  at.push_back(saturn);
  const platform::Picture image = Draw(180, 35, at, "sky_tokyo.png");
  EXPECT_TRUE(host.errors.empty()) << ::testing::PrintToString(host.errors);
  EXPECT_NE(std::find(host.cmds.begin(), host.cmds.end(), 105), host.cmds.end());
  EXPECT_NE(std::find(host.cmds.begin(), host.cmds.end(), 106), host.cmds.end());

  // Every bright catalogue star in the picture: its dot where it stands,
  // its name to its right.
  int shown = 0;
  for (std::size_t i = 0; i < std::size(kStars); ++i) {
    const Where& w = at[i];
    if (!Inside(w) || kStars[i].mag > 1.5) continue;
    ++shown;
    SCOPED_TRACE(runtime::ToUtf8(kStars[i].name));
    EXPECT_GT(Count(image, {w.x - 1, w.y - 1, w.x + 2, w.y + 2}, Bright), 0);
    EXPECT_GT(CountColour(image, {w.x + 3, w.y - 12, w.x + 60, w.y + 12}, kStarNames), 10);
  }
  EXPECT_GE(shown, 3);  // Altair, Antares, Fomalhaut at least

  // Saturn: a dot and its name; the Moon, too faint for a dot, its name.
  const Where& m = at[at.size() - 2];
  const Where& sat = at.back();
  ASSERT_TRUE(Inside(m) && Inside(sat));
  EXPECT_GT(Count(image, {sat.x - 2, sat.y - 2, sat.x + 3, sat.y + 3}, Bright), 0);
  EXPECT_GT(CountColour(image, {sat.x + 3, sat.y - 12, sat.x + 40, sat.y + 12}, kStarNames), 10);
  EXPECT_GT(CountColour(image, {m.x, m.y - 12, m.x + 40, m.y + 12}, kStarNames), 10);

  // The compass letter 南 centred on the horizon where it crosses the
  // middle of the picture (facing south).
  int horizonY = -1;
  for (int y = 0; y < 480 && horizonY < 0; ++y)
    if (image.PixelColor(320, y) == kHorizon) horizonY = y;
  ASSERT_GT(horizonY, 240);
  EXPECT_GT(CountColour(image, {300, horizonY - 16, 340, horizonY + 16}, kLetters), 10);
  // 南東 and 南西 on either side.
  EXPECT_GT(CountColour(image, {0, 240, 200, 479}, kLetters), 10);
  EXPECT_GT(CountColour(image, {440, 240, 639, 479}, kLetters), 10);

  // The settings section of the control lies in the control's own file.
  std::ifstream ini(root / "win" / "TelvarMx.INI");
  EXPECT_TRUE(ini.good());
}

// The picture's pixels of a disc of colour c and radius r (pixels) about
// w: everything within r - 2 on the left half is the disc (the body's name
// lies to its right; for a disc of some size, its star symbol may lie over
// the middle 2 pixels), the disc reaches r left, up and down, and nothing
// of its colour lies in the ring from r + 2 to r + 6.
void ExpectDisc(const platform::Picture& image, const Where& w, int r, int32_t c) {
  int inside = 0, inner = 0, ring = 0;
  for (int dy = -r - 6; dy <= r + 6; ++dy)
    for (int dx = -r - 6; dx <= r + 6; ++dx) {
      const int x = w.x + dx, y = w.y + dy;
      if (x < 0 || y < 0 || x >= image.PixelWidth() || y >= image.PixelHeight()) continue;
      const double d = std::hypot(dx, dy);
      const bool mine = image.PixelColor(x, y) == c;
      if (dx <= 0 && d <= r - 2 && (r < 5 || d > 2)) ++inner, inside += mine;
      if (d >= r + 2 && d <= r + 6) ring += mine;
    }
  EXPECT_EQ(inside, inner) << "a hole in the disc";
  EXPECT_EQ(ring, 0) << "the disc is too large";
  auto reach = [&](int dx, int dy) {
    int k = r < 5 ? 0 : 3;
    while (k <= r + 6 && image.PixelColor(w.x + dx * k, w.y + dy * k) == c) ++k;
    return k - 1;
  };
  for (const auto& [dx, dy] : {std::pair{-1, 0}, std::pair{0, -1}, std::pair{0, 1}}) {
    EXPECT_GE(reach(dx, dy), r - 1) << dx << "," << dy;
    EXPECT_LE(reach(dx, dy), r + 1) << dx << "," << dy;
  }
}

// The Sun and Moon above the horizon on the same afternoon, as discs of
// their own colours about their sky positions: the true discs are about a
// pixel across at this scale, so each is drawn its least radius, 10 pixels
// with the disc star symbols and 2 with the plain ones; in the second
// picture as in the first.
TEST_F(TelvarHost, SunAndMoonDiscsInTheAfternoon) {
  constexpr int32_t kSunDisc = 8437759, kMoonDisc = 15790272;
  struct Case {
    int starType, radius, picNo;
    const char* png;
  };
  for (const Case& k : {Case{3, 10, 0, "sky_discs.png"}, Case{0, 2, 0, "sky_discs_small.png"},
                        Case{3, 10, 1, "sky_discs_second.png"}}) {
    SCOPED_TRACE(::testing::Message() << "star type " << k.starType << ", picture " << k.picNo);
    // The sky engine's model for 15:00 in Japan.
    std::vector<Where> at = {{9.49527, 14.8056}, {14.82869, -20.2884}};
    const platform::Picture image = Draw(200, 35, at, k.png, {15, k.starType, 0, 0, k.picNo});
    EXPECT_TRUE(host.errors.empty()) << ::testing::PrintToString(host.errors);
    ASSERT_TRUE(Inside(at[0]) && Inside(at[1]));
    // Both stand above the horizon, which crosses the middle further down.
    int horizonY = -1;
    for (int y = 0; y < 480 && horizonY < 0; ++y)
      if (image.PixelColor(320, y) == kHorizon) horizonY = y;
    EXPECT_LT(at[0].y, horizonY);
    EXPECT_LT(at[1].y, horizonY);
    {
      SCOPED_TRACE("Sun");
      ExpectDisc(image, at[0], k.radius, kSunDisc);
    }
    {
      SCOPED_TRACE("Moon");
      ExpectDisc(image, at[1], k.radius, kMoonDisc);
    }
  }
}

// Zoomed in on the Moon until its true disc is wider than the least one:
// the disc has the Moon's own semidiameter (27.948 globe kilometres that
// evening), measured on the picture from its centre to the point that far
// north of it.
TEST_F(TelvarHost, MoonDiscOfItsTrueSizeZoomedIn) {
  constexpr double kMoonSdDeg = 27.948 / (M_PI * 6378.14 / 180);
  const Where moon{14.9565, -21.2952};
  std::vector<Where> at = {moon, {moon.raHours, moon.decDeg + kMoonSdDeg}};
  const platform::Picture image = Draw(180, 35, at, "sky_moon.png", {21, 0, 2, 6});
  EXPECT_TRUE(host.errors.empty()) << ::testing::PrintToString(host.errors);
  ASSERT_TRUE(Inside(at[0]));
  EXPECT_NEAR(at[0].x, 320, 2);  // held at the centre
  const int r = int(std::lround(std::hypot(at[1].x - at[0].x, at[1].y - at[0].y)));
  ASSERT_GT(r, 5);  // larger than the least disc of 2 pixels
  ExpectDisc(image, at[0], r, 15790272);
}

TEST_F(TelvarHost, MtFujiOnTheWesternHorizon) {
  std::vector<Where> at;
  const platform::Picture image = Draw(250, 5, at, "sky_fuji.png");
  EXPECT_TRUE(host.errors.empty()) << ::testing::PrintToString(host.errors);
  EXPECT_GT(CountColour(image, {0, 0, 639, 479}, kFuji), 10);      // the outline
  EXPECT_GT(CountColour(image, {0, 0, 639, 479}, kFujiName), 10);  // 富士山
}

}  // namespace
