// A host of the sky-view control with nothing but libTelvarMx.so (and the
// composite, map and place-name control libraries beside it), the typed
// proxy, platform and runtime: it makes TelvarMx.TelvarControl through the
// class factory, starts it on a star catalogue of its own, draws the sky
// over Tokyo on an August night offscreen and keeps the picture in
// build/pictures/sky_tokyo.png.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <vector>

#include "hostapi/TelvarMxControl.h"
#include "placestore/tests/GazFixture.h"
#include "platform/Application.h"
#include "platform/Form.h"
#include "platform/PictureBox.h"
#include "platform/Snapshot.h"
#include "runtime/Cp932.h"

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
  f.groups = {group};
  gazfix::Write(dir / "star1.dat", f.Bytes());
  std::ofstream(dir / "zarvo.url") << "x";
}

struct Host : TelvarControl::Events {
  std::vector<int> cmds;
  void Command(int16_t cmd, int32_t pval, const ustring& pstr) override {
    cmds.push_back(cmd);
    if (cmd == 102) errors.push_back(runtime::ToUtf8(pstr) + " " + std::to_string(pval));
  }
  std::vector<std::string> errors;
};

TEST(TelvarHost, TheSkyOverTokyoThroughTheCompositeControl) {
  char tmpl[] = "/tmp/sky-host-XXXXXX";
  ASSERT_NE(mkdtemp(tmpl), nullptr);
  const fs::path root = tmpl;
  fs::create_directories(root / "win");
  setenv("ZARVO_WINDIR", (root / "win").c_str(), 1);
  WriteCatalogue(root / "data");

  platform::Form form(u"frmSkyHost");
  form.Move(0, 0, 640 * 15, 480 * 15);
  platform::PictureBox pic1(form, u"PicS1"), pic2(form, u"PicS2");
  pic1.Move(0, 0, 640 * 15, 480 * 15);
  pic2.Move(0, 0, 64 * 15, 48 * 15);
  pic1.setAutoRedraw(true);
  pic2.setAutoRedraw(true);
  Host host;
  {
    TelvarControl sky = TelvarControl::Create();
    sky.Connect(host);
    runtime::Object *fm = &form, *p1 = &pic1, *p2 = &pic2;
    const ustring data = runtime::FromUtf8((root / "data").string() + "/");
    sky.Init1c(data, u"zarvo.url", fm, p1, p2);
    sky.setTimeZone(int16_t(1));
    sky.setYMD(45516);          // 2024-08-12
    sky.setStime(12.0 / 24);    // 21:00 in Japan
    sky.SetPosbyIdoKdo(u"35.4000,139.4500");
    sky.sethoui(180.0);
    sky.setgyokaku(35.0);
    sky.StarMake();
    for (int i = 0; i < 40; ++i) platform::DoEvents();
    sky.Unload();
  }
  EXPECT_TRUE(host.errors.empty()) << ::testing::PrintToString(host.errors);
  EXPECT_NE(std::find(host.cmds.begin(), host.cmds.end(), 105), host.cmds.end());
  EXPECT_NE(std::find(host.cmds.begin(), host.cmds.end(), 106), host.cmds.end());
  const platform::Picture image = pic1.Image();
  std::set<int32_t> colours;
  for (int y = 0; y < 480; y += 4)
    for (int x = 0; x < 640; x += 4) colours.insert(image.PixelColor(x, y));
  EXPECT_GT(colours.size(), 3u);  // sky, lines, marks, letters
  fs::create_directories(fs::path(ZARVO_BINARY_DIR) / "pictures");
  platform::SavePng(image, runtime::FromUtf8((fs::path(ZARVO_BINARY_DIR) / "pictures" / "sky_tokyo.png").string()));
  // The settings section of the control lies in the control's own file.
  std::ifstream ini(root / "win" / "TelvarMx.INI");
  EXPECT_TRUE(ini.good());
  fs::remove_all(root);
}

}  // namespace
