// The flight instruments drawn offscreen from given aircraft states, the two
// layouts and the manual-flight layout, the power bar and the target
// labels; the pictures are kept under build/pictures.
#include "mainwindow/CfmAirPanel.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <memory>

#include "Settings_fixture.h"
#include "hostkit/WinIni.h"
#include "mainwindow/ErrorMes.h"
#include "platform/Application.h"
#include "platform/Form.h"
#include "platform/MsgBox.h"
#include "platform/Snapshot.h"
#include "runtime/Cp932.h"
#include "runtime/Number.h"

namespace {

namespace fs = std::filesystem;
using runtime::ustring;

constexpr int32_t kSky = 0xFF0000, kGround = 0x000080, kBlack = 0, kRed = 0x0000FF, kGrey = 0x808080;

// One aircraft state, as a flight step reports it.
struct Flight {
  double msojx = 0, msojy = 0, mpwc = 50, sp = 30, houi = 90, kodo = 3000;
  double mhed = 0, mbank = 0, mkodo = 3000, mSpeed = 30, mMaph = 10, mHoui = 90;
};

struct Panel : ::testing::Test {
  void SetUp() override {
    FreshStart(u"airpanel");
    form = std::make_unique<platform::Form>(u"frmAir");
    form->Move(0, 0, 900 * 15, 500 * 15);
    host = std::make_unique<platform::PictureBox>(*form, u"picMap", 2);
    host->setScaleMode(platform::vbPixels);
    host->Move(0, 0, 800 * 15, 400 * 15);
    host->setBorderStyle(0);
    attitude = std::make_unique<platform::PictureBox>(*host, u"picBan", 0);
    attitude->setScaleMode(platform::vbPixels);
    attitude->setAutoRedraw(true);
    attitude->setBackColor(kSky);
    attitude->setBorderStyle(0);
    power = std::make_unique<platform::PictureBox>(*host, u"picBan", 1);
    power->setScaleMode(platform::vbPixels);
    power->setAutoRedraw(true);
    power->setBorderStyle(0);
    for (int i = 0; i < 6; ++i) {
      buttons[i] = std::make_unique<platform::CommandButton>(*host, u"cmdAT", i);
      b[i] = buttons[i].get();
    }
    for (int i = 0; i < 3; ++i) {
      labels[i] = std::make_unique<platform::Label>(*host, u"lblHt", i);
      labels[i]->setAlignment(platform::vbCenter);
      l[i] = labels[i].get();
    }
    form->Show();
  }
  void TearDown() override {
    air.reset();
    labels = {};
    buttons = {};
    power.reset();
    attitude.reset();
    host.reset();
    form.reset();
    hostkit::WinIni::SetIniName(u"");
  }
  void Make(int16_t panelSetting = 0) {
    hostkit::WinIni::IniPutStr(u"AIRP2", u"Panel", runtime::Str(static_cast<long long>(panelSetting)));
    air = std::make_unique<CfmAirPanel>();
    air->SetPanel_Object(*host, *attitude, *power, b, l);
  }
  // One step as the window passes it: the values, then the layout.
  void Step(Flight s, int16_t automode = 1, bool bank = true, bool pw = true) {
    air->TimerPanel(bank, pw, s.msojx, s.msojy, s.mpwc, s.sp, s.houi, s.kodo, s.mhed, s.mbank, s.mkodo, s.mSpeed,
                    s.mMaph, s.mHoui);
    EXPECT_FALSE(bank);
    EXPECT_FALSE(pw);
    air->WindowPanel(automode);
  }
  // The first step draws before its layout places the pictures (as in a
  // flight's first step); from the second on the drawing fits them.
  void Steady(Flight s, int16_t automode = 1) {
    Step(s, automode);
    Step(s, automode);
  }
  int32_t At(const platform::PictureBox& p, int x, int y) const { return p.Image().PixelColor(x, y) & 0xFFFFFF; }
  void Keep(const char* name) {
    const fs::path dir = fs::path(ZARVO_BINARY_DIR) / "pictures";
    fs::create_directories(dir);
    platform::SavePng(platform::Snapshot(*host), (dir / name).u16string());
  }
  double Th() const { return air->th(); }
  double Px(const platform::Control& c, bool x) const {
    return x ? c.Left() / platform::Screen::TwipsPerPixelX() : c.Top() / platform::Screen::TwipsPerPixelY();
  }

  std::unique_ptr<platform::Form> form;
  std::unique_ptr<platform::PictureBox> host, attitude, power;
  std::array<std::unique_ptr<platform::CommandButton>, 6> buttons;
  std::array<std::unique_ptr<platform::Label>, 3> labels;
  std::array<platform::CommandButton*, 6> b{};
  std::array<platform::Label*, 3> l{};
  std::unique_ptr<CfmAirPanel> air;
};

TEST_F(Panel, LevelFlightSkyAboveGroundBelowAndTheTargets) {
  Make();
  Steady(Flight{});
  Keep("flight_panel_level.png");
  const int W = attitude->ScaleWidth(), H = attitude->ScaleHeight();
  const int cx = W / 2, cy = H / 2 - air->th() / 2;
  EXPECT_EQ(At(*attitude, cx + 5, cy - 15), kSky);
  EXPECT_EQ(At(*attitude, cx + 5, cy + 15), kGround);
  // The side strips and the bands are black.
  EXPECT_EQ(At(*attitude, 2, 2), kBlack);
  EXPECT_EQ(At(*attitude, W - 3, H / 2 + 3), kBlack);
  // The buttons carry their captions; the targets are in the unit Maph and km.
  EXPECT_EQ(b[2]->Caption(), u"L");
  EXPECT_EQ(b[5]->Caption(), u"-");
  EXPECT_EQ(l[0]->Caption(), u"3.0");
  EXPECT_EQ(l[1]->Caption(), u"090");
  EXPECT_EQ(l[2]->Caption(), u"3.0");
  // The pane's background is grey.
  EXPECT_EQ(At(*host, 3, host->ScaleHeight() - 3), kGrey);
}

TEST_F(Panel, BankAndPitchTurnAndShiftTheHorizon) {
  Make();
  Flight banked;
  banked.mbank = 60;  // the horizon turns by -30 degrees
  Steady(banked);
  Keep("flight_panel_banked.png");
  const int W = attitude->ScaleWidth(), H = attitude->ScaleHeight();
  const int cx = W / 2, cy = H / 2 - air->th() / 2;
  const int dx = W / 5, dy = static_cast<int>(dx * std::tan(30 * M_PI / 180) * 0.6);
  // Turned anticlockwise: the left side lies lower, the right side higher.
  EXPECT_EQ(At(*attitude, cx - dx, cy + dy), kSky);
  EXPECT_EQ(At(*attitude, cx + dx, cy - dy), kGround);

  Flight climbing;
  climbing.mhed = 10;  // nose up: the horizon goes down by cy * 10 / th / 2
  Step(climbing);
  Keep("flight_panel_climbing.png");
  const int below = static_cast<int>(cy * 10.0 / air->th() / 2);
  EXPECT_EQ(At(*attitude, cx + 5, cy + below - 3), kSky);
  EXPECT_EQ(At(*attitude, cx + 5, cy + below + 5), kGround);
}

TEST_F(Panel, PowerBarFromEmptyToFull) {
  Make();
  struct Case {
    double power;
    bool topRed, bottomRed;
  };
  for (const Case c : {Case{50, false, true}, Case{150, true, true}, Case{-20, false, false}}) {
    Flight s;
    s.mpwc = c.power;
    Steady(s);
    const int W = power->ScaleWidth(), H = power->ScaleHeight();
    // Rows between the black cuts (which fall every half text height).
    auto red = [&](int y) {
      for (int dy = 0; dy < air->th() / 2; ++dy)
        if (At(*power, W / 2, y + dy) == kRed) return true;
      return false;
    };
    EXPECT_EQ(red(3), c.topRed) << c.power;
    EXPECT_EQ(red(H - 3 - air->th() / 2), c.bottomRed) << c.power;
  }
  Keep("flight_panel_power.png");
}

TEST_F(Panel, LayoutsAndTheManualFlightLayout) {
  Make(0);
  Step(Flight{});
  const double th = Th(), x0 = std::trunc(std::nearbyint(host->ScaleWidth() - 16 * th) / 2);
  EXPECT_NEAR(Px(*attitude, true), x0, 1);
  EXPECT_NEAR(Px(*l[1], true), x0 + 12 * th, 1);
  EXPECT_NEAR(Px(*l[0], false), 3.7 * th, 1);
  // The buttons sit beside their labels.
  EXPECT_NEAR(Px(*b[0], true), Px(*l[0], true) - 1.5 * th, 1);
  EXPECT_NEAR(Px(*b[1], true), Px(*l[0], true) + 2 * th + 1, 1);
  EXPECT_NEAR(Px(*b[4], false), Px(*l[2], false), 1);
  for (platform::Control* c : std::initializer_list<platform::Control*>{attitude.get(), power.get(), l[0], b[0], b[1]})
    EXPECT_TRUE(c->Visible()) << runtime::ToUtf8(c->Name());

  // Manual flight: no attitude, power or speed target; heading and altitude stay.
  Step(Flight{}, 0);
  Keep("flight_panel_manual.png");
  for (platform::Control* c : std::initializer_list<platform::Control*>{attitude.get(), power.get(), l[0], b[0], b[1]})
    EXPECT_FALSE(c->Visible()) << runtime::ToUtf8(c->Name());
  for (platform::Control* c : std::initializer_list<platform::Control*>{l[1], l[2], b[2], b[3], b[4], b[5]})
    EXPECT_TRUE(c->Visible()) << runtime::ToUtf8(c->Name());

  // The column layout, written back unchanged when the panel goes.
  air.reset();
  Make(1);
  Step(Flight{});
  EXPECT_NEAR(Px(*attitude, true), Th(), 1);
  EXPECT_NEAR(Px(*l[0], false), 17.4 * Th(), 1);
  Keep("flight_panel_column.png");
  air.reset();
  EXPECT_EQ(hostkit::WinIni::IniGetStr(u"AIRP2", u"Panel", u""), u"1");

  // Another layout value moves no picture but still places the buttons.
  Make(7);
  attitude->Move(15, 30, 600, 600);
  l[1]->Move(3000, 450, 300, 150);
  Step(Flight{});
  EXPECT_EQ(attitude->Left(), 15);
  EXPECT_NEAR(Px(*b[2], true), Px(*l[1], true) - 1.5 * Th(), 1);
}

TEST_F(Panel, StatesAtTheEdgesOfTheTapesAndBrokenNumbersDraw) {
  Make();
  const double nan = std::numeric_limits<double>::quiet_NaN(), inf = std::numeric_limits<double>::infinity();
  struct Case {
    const char* name;
    Flight s;
  };
  Flight high, higher, negative, fast, north, broken, noUnit;
  high.mkodo = 20000;
  higher.mkodo = 20000.5;
  negative.mkodo = -350;
  fast.mSpeed = 250;  // 2500 on the tape: the wide step
  north.mHoui = 0.5;
  broken.mkodo = nan, broken.mhed = inf, broken.mbank = -inf, broken.mHoui = nan, broken.mpwc = nan;
  broken.sp = nan;
  noUnit.mMaph = 0;
  for (const Case& c : {Case{"high", high}, Case{"higher", higher}, Case{"negative", negative}, Case{"fast", fast},
                        Case{"north", north}, Case{"broken", broken}, Case{"nounit", noUnit}}) {
    Step(c.s);
    Keep((std::string("flight_panel_") + c.name + ".png").c_str());
  }
  EXPECT_EQ(l[0]->Caption(), u"0.0");  // a unit of 0 shows speeds as 0
  // Only the labels change when nothing else did.
  Flight s;
  s.kodo = 12000, s.houi = 5;
  Step(s, 1, false, false);
  EXPECT_EQ(l[1]->Caption(), u"005");
  EXPECT_EQ(l[2]->Caption(), u"012");
}

TEST_F(Panel, AMissingControlIsReportedAndTheRestLaidOut) {
  hostkit::WinIni::IniPutStr(u"AIRP2", u"Panel", u" 0");
  air = std::make_unique<CfmAirPanel>();
  std::array<platform::Label*, 3> some = l;
  some[0] = nullptr;  // the speed label went missing
  for (int i = 0; i < 8; ++i) platform::QueueMsgBoxAnswer(platform::vbYes);
  air->SetPanel_Object(*host, *attitude, *power, b, some);
  air->WindowPanel(1);
  EXPECT_TRUE(l[1]->Visible());
  EXPECT_EQ(power->BackColor() & 0xFFFFFF, kBlack);
  std::ifstream in(mainwin::ErrorMes::ErrorFilePath());
  const std::string report((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_NE(report.find("Section: Winset_cont"), std::string::npos);
  EXPECT_NE(report.find("91"), std::string::npos);
  platform::ClearScriptedAnswers();
}

}  // namespace
