// The sky engine bound to a composite control (the stand-in of FakeBox.h):
// start-up, the display options in the sky-layer palette, the view handed
// over, the overlays drawn at the notices 105 and 106, the bodies, Mt Fuji,
// zoom limits, the direction link and the direction of a body.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>

#include "FakeBox.h"
#include "geo/CKyoho.h"
#include "geo/CZahyo.h"
#include "platform/Form.h"
#include "platform/PictureBox.h"
#include "runtime/Error.h"
#include "sky/CStarF.h"

namespace {

using hostapi::ZarvoBoxDispId;
using sky::CStarF;
namespace fs = std::filesystem;
using D = ZarvoBoxDispId;

struct Notices : CStarF::Events {
  std::vector<int> cmds;
  void Command(int16_t cmd, int32_t, const runtime::ustring&) override { cmds.push_back(cmd); }
};

class CStarFDraw : public ::testing::Test {
 protected:
  void SetUp() override {
    const fs::path dir = sky_test::TestFolder("sky-draw");
    setenv("ZARVO_WINDIR", dir.c_str(), 1);
    f_ = std::make_unique<CStarF>(&notices_);
    platform::Form* fm = &form_;
    platform::PictureBox *p1 = &pic1_, *p2 = &pic2_;
    f_->Init1c(u"", u"zarvo.url", fm, p1, p2);
    log().ShowAll();
    f_->setTimeZone(1);
    f_->setYMD(45474);  // 2024-07-01
    f_->setStime(0.5);
    log().Clear();
  }
  sky_test::BoxLog& log() { return *box_.log; }
  // The names handed over by each Pset_Set call, in order.
  std::vector<std::vector<runtime::ustring>> PlacedNames() const {
    std::vector<std::vector<runtime::ustring>> out;
    for (const auto* c : box_.log->Of(D::Pset_Set)) {
      const auto a = platform::FromVariant<runtime::Array<runtime::ustring>>(c->args[2]);
      out.emplace_back(a.begin(), a.end());
    }
    return out;
  }

  sky_test::ScopedFakeBox box_;
  Notices notices_;
  platform::Form form_{u"frmHost"};
  platform::PictureBox pic1_{form_, u"PicS1"};
  platform::PictureBox pic2_{form_, u"PicS2"};
  std::unique_ptr<CStarF> f_;
};

TEST(CStarFStartUp, Init1cSetsTheCompositeUpAsASkyRenderer) {
  setenv("ZARVO_WINDIR", sky_test::TestFolder("sky-draw").c_str(), 1);
  sky_test::ScopedFakeBox box;
  CStarF f(nullptr);
  platform::Form form(u"frmHost");
  platform::PictureBox p1(form, u"PicS1"), p2(form, u"PicS2");
  platform::Form* fm = &form;
  platform::PictureBox *a = &p1, *b = &p2;
  f.Init1c(u"", u"zarvo.url", fm, a, b);
  const auto& calls = box.log->calls;
  ASSERT_GE(calls.size(), 8u);
  EXPECT_EQ(calls[0].id, D::Command);
  EXPECT_EQ(calls[0].args[0].toInt16(), 8);
  EXPECT_EQ(calls[0].args[2].toString(), u"TelvarMx");
  EXPECT_EQ(calls[1].id, D::MS_Init0);
  EXPECT_EQ(calls[1].args[6].toString(), u"star*.dat");
  EXPECT_EQ(calls[1].args[5].toInt32(), 15);
  EXPECT_EQ(calls[2].id, D::MS_Init1B);
  EXPECT_TRUE(calls[2].args[11].toBool());  // quick
  EXPECT_EQ(calls[2].args[17].toString(), u"-星名,-星座名,*星座線,*方位線,-方位文字,*黄道,*地平線,*赤経緯,$星タイプ,$星輝度,&富士山");
  EXPECT_EQ(calls[2].args[18].toString(), u"STN,SZN,SZL,HOU,HOS,OUD,CHI,SEK,STS,STV,FUJ");
  EXPECT_EQ(calls[2].args[19].toInt16(), 11);
  const auto kinds = platform::FromVariant<runtime::Array<int16_t>>(calls[2].args[20]);
  EXPECT_EQ(kinds.UBound(), 250);
  EXPECT_EQ(kinds[168], 1);
  EXPECT_EQ(kinds[23], 11);
  EXPECT_EQ(calls[3].id, D::MP_Zuho);
  EXPECT_EQ(calls[3].args[0].toInt16(), 1);
  EXPECT_EQ(calls[4].args[0].toInt32(), 1027);
  EXPECT_EQ(calls[5].args[0].toInt16(), 3);  // smooth mode 3: the direction link
  EXPECT_EQ(calls[7].id, D::StartUp);
  EXPECT_EQ(p1.FontName(), form.FontName());
}

TEST_F(CStarFDraw, DisplayOptionsLiveInTheSkyLayers) {
  struct Case {
    int16_t let, stored, read;
  } names[] = {{1, 2, 1}, {2, 3, 2}, {5, 0, 0}, {0, 0, 0}};
  for (const Case& c : names) {
    f_->setStarName(c.let);
    EXPECT_EQ(log().Pal(1, u"0", 1), c.stored) << c.let;
    EXPECT_EQ(f_->StarName(), c.read) << c.let;
  }
  f_->setStarType(7);
  EXPECT_EQ(log().Pal(1, u"2", 9), 0);
  f_->setStarType(-1);
  EXPECT_EQ(f_->StarType(), -1);
  f_->setOLine(false);
  EXPECT_EQ(log().Pal(1, u"3", 6), 0);
  f_->setSeizaName(true);
  EXPECT_EQ(f_->SeizaName(), -1);
  // Every let saves the palette (Command 3).
  int saves = 0;
  for (int c : log().Commands()) saves += c == 3;
  EXPECT_EQ(saves, 8);
}

TEST_F(CStarFDraw, StarMakeDrawsTheOverlaysInsideTheRedraw) {
  f_->setPicNo(1);
  log().Clear();
  f_->StarMake();
  // The grid layer's colour and visibility become the map's graticule.
  EXPECT_EQ(log().Pal(0, u"1", 5), log().Pal(1, u"1", 8));
  EXPECT_EQ(log().Pal(0, u"3", 5), -1);
  const std::vector<int> cmds = log().Commands();
  ASSERT_GE(cmds.size(), 4u);
  EXPECT_EQ(cmds[0], 45);
  EXPECT_EQ(cmds[1], 23);
  EXPECT_EQ(log().Of(D::Command)[0]->args[1].toInt32(), 1);  // the second picture
  // Horizon, ecliptic, 5 altitude circles, 24 azimuth lines; then Mt Fuji's outline
  // when the observer sees it (the default observer is 78 km away).
  const auto lines = log().Of(D::Pset_LineMake);
  ASSERT_EQ(lines.size(), 32u);
  EXPECT_EQ(lines[0]->args[3].toInt32(), 360);   // the horizon's 361 points
  EXPECT_EQ(lines[1]->args[3].toInt32(), 360);   // the ecliptic's
  EXPECT_EQ(lines[2]->args[3].toInt32(), 72);
  EXPECT_EQ(lines[7]->args[3].toInt32(), 17);
  EXPECT_EQ(lines[31]->args[3].toInt32(), 7);    // Fuji
  EXPECT_EQ(lines[0]->args[2].toInt16(), -2);
  // Altitude figures, compass letters and Fuji's name.
  const auto placed = PlacedNames();
  ASSERT_EQ(placed.size(), 3u);
  EXPECT_EQ(placed[0], (std::vector<runtime::ustring>{u"30", u"30", u"30", u"30", u"60", u"60", u"60", u"60"}));
  EXPECT_EQ(placed[1][0], u"北");
  EXPECT_EQ(placed[1][2], u"西");
  EXPECT_EQ(placed[2], (std::vector<runtime::ustring>{u"富士山"}));
  // The twelve bodies in one call.
  const auto bodies = log().Of(D::Pset_Set2);
  ASSERT_EQ(bodies.size(), 1u);
  const auto codes = platform::FromVariant<runtime::Array<int32_t>>(bodies[0]->args[5]);
  const auto kinds = platform::FromVariant<runtime::Array<uint8_t>>(bodies[0]->args[4]);
  EXPECT_EQ(codes.UBound(), 11);
  EXPECT_EQ(codes[0], 43700);
  EXPECT_EQ(codes[3], 60600);
  EXPECT_EQ(codes[10], 8437759);
  EXPECT_EQ(codes[11], 15790272);
  EXPECT_EQ(kinds[9], 168);
  EXPECT_EQ(kinds[10], 163);
  // The host saw the notices in order; the pen stays as the last line left it.
  EXPECT_EQ(notices_.cmds, (std::vector<int>{105, 106}));
  EXPECT_EQ(pic2_.ForeColor(), log().Pal(1, u"1", 11));
  EXPECT_EQ(pic2_.DrawStyle(), 0);
}

TEST_F(CStarFDraw, LayersSwitchTheirStepsOff) {
  log().SetPal(1, u"3", 7, 0);  // horizon off: no compass letters, no Fuji
  log().SetPal(1, u"3", 4, 0);  // no grid, no altitude figures
  log().SetPal(1, u"2", 10, 5);
  f_->StarMake();
  EXPECT_EQ(log().Of(D::Pset_LineMake).size(), 1u);  // the ecliptic alone
  EXPECT_TRUE(PlacedNames().empty());
  EXPECT_EQ(log().Of(D::Pset_Set2).size(), 1u);
  const auto para = log().Of(D::SHS_ParaSet);
  ASSERT_EQ(para.size(), 1u);
  EXPECT_EQ(para[0]->args[1].toInt16(), 0);
  EXPECT_EQ(para[0]->args[2].toInt16(), 10);
  const std::vector<int> cmds = log().Commands();
  const auto c102 = std::find(cmds.begin(), cmds.end(), 102);
  ASSERT_NE(c102, cmds.end());
  EXPECT_EQ(log().Of(D::Command)[c102 - cmds.begin()]->args[1].toInt32(), 5);
}

TEST_F(CStarFDraw, AHeldBodyAndTheProjection) {
  f_->setKotei(1);
  f_->StarMake();
  f_->CalcBodies();
  EXPECT_EQ(log().px, f_->BodyX()[0]);
  EXPECT_EQ(log().py, f_->BodyY()[0]);
  EXPECT_NE(log().houi, 0);
  f_->setzuho(1);  // equidistant cylindrical: no rotation, and msX is told
  log().Clear();
  f_->StarMake();
  EXPECT_EQ(log().houi, 0);
  const auto zuho = log().Of(D::MP_Zuho);
  ASSERT_EQ(zuho.size(), 1u);
  EXPECT_EQ(zuho[0]->args[0].toInt16(), 7);
  f_->setKotei(11);  // the free view
  f_->StarMake();
  int32_t cx, cy;
  double rot;
  f_->ViewCenterFromDir(cx, cy, rot);
  EXPECT_EQ(log().px, cx);
}

TEST_F(CStarFDraw, DiscSizesFollowTheScale) {
  f_->setStarType(3);
  f_->CalcBodies();
  const double sd = f_->Semidiameters()[1];
  struct Case {
    float bai;
    double size;
  } cases[] = {{float(sd * 340 / 12), -10 * sd}, {float(sd * 340), sd * 340 / 340 * 10}};
  for (const Case& c : cases) {
    log().bai = c.bai;
    log().Clear();
    f_->StarMake();  // the scale comes back after the drawing; the second one uses it
    log().Clear();
    f_->StarMake();
    const auto sizes = platform::FromVariant<runtime::Array<int16_t>>(log().Of(D::Pset_Set2)[0]->args[6]);
    EXPECT_NEAR(sizes[11], c.size, 1) << c.bai;
  }
}

TEST_F(CStarFDraw, MtFujiIsSeenFrom10To300Km) {
  int32_t sx, sy;
  geo::CZahyo::HTtoLHTA(35.2133f, 138.4403f, sx, sy);
  struct Case {
    double km;
    bool visible;
  } cases[] = {{10.05, true}, {9.9, false}, {299.9, true}, {300.1, false}};
  for (const Case& c : cases) {
    int32_t x, y;
    geo::CKyoho::GetPos_Kyorihoui(sx, sy, c.km, 200, x, y);
    f_->setObserver(x, y);
    f_->CalcZenith();
    const CStarF::Fuji fuji = f_->FujiOutline();
    EXPECT_EQ(fuji.visible, c.visible) << c.km;
    // The outline climbs the left flank and comes down the right one.
    double ks0, ks3;
    double hs;
    geo::CKyoho::GetKyoriHoui(f_->ZenithX(), f_->ZenithY(), fuji.x[0], fuji.y[0], ks0, hs);
    geo::CKyoho::GetKyoriHoui(f_->ZenithX(), f_->ZenithY(), fuji.x[3], fuji.y[3], ks3, hs);
    EXPECT_GT(ks0, ks3) << c.km;
  }
  f_->setStarType(2);
  const CStarF::Fuji none = f_->FujiOutline();
  EXPECT_FALSE(none.visible);
  EXPECT_FALSE(none.labelSet);
  EXPECT_EQ(none.x[4], 0);
  double ks = 0, hs = 0;
  f_->SunMoonRaiseSet(-1, ks, hs);  // measures to (0, 0) then
  double k0, h0;
  geo::CKyoho::GetKyoriHoui(f_->ZenithX(), f_->ZenithY(), 0, 0, k0, h0);
  EXPECT_DOUBLE_EQ(ks, k0);
}

TEST_F(CStarFDraw, TheDirectionOfABody) {
  double ks = 1, hs = 2;
  for (int16_t pno : {11, -2, 100}) {
    f_->SunMoonRaiseSet(pno, ks, hs);
    EXPECT_EQ(ks, 1);
    EXPECT_EQ(hs, 2);
  }
  // An observer under the Sun sees it at the zenith; the Sun disc is the Sun.
  f_->CalcBodies();
  f_->CalcZenith();
  // The zenith's x runs against the longitude.
  f_->setObserver(f_->KanPx() - (f_->BodyX()[0] - f_->ZenithX()), f_->BodyY()[0]);
  f_->CalcBodies();
  f_->SunMoonRaiseSet(0, ks, hs);
  EXPECT_LT(ks, 5);
  double disc = 0;
  f_->SunMoonRaiseSet(10, disc, hs);
  EXPECT_DOUBLE_EQ(disc, ks);
}

TEST_F(CStarFDraw, ZoomLimitsAndTheDirectionLink) {
  struct Case {
    float bai;
    int16_t mode;
    bool zooms;
  } cases[] = {{40, -1, false}, {30000, 1, false}, {30000, 2, true}, {40, -2, true}, {1000, 1, true}};
  for (const Case& c : cases) {
    log().bai = c.bai;
    f_->StarMake();  // brings the scale back to the engine
    log().Clear();
    f_->Mapbai(c.mode, 1);
    EXPECT_EQ(log().Of(D::Command).size(), c.zooms ? 1u : 0u) << c.bai << " " << c.mode;
    if (c.zooms) EXPECT_EQ(log().Of(D::Command)[0]->args[2].toString(), u"onmap");
  }
  // A drag's centre becomes the view direction; the centre and rotation go back.
  f_->CalcZenith();
  f_->sethoui(100);
  f_->setgyokaku(-60);
  int32_t cx, cy;
  double rot;
  f_->ViewCenterFromDir(cx, cy, rot);  // gyokaku -30 is the limit of the let
  f_->setgyokaku(20);
  platform::Args args = {runtime::Variant(cx), runtime::Variant(cy), runtime::Variant(0.0)};
  log().raise(hostapi::ZarvoBoxEventId::StarMouseMove, args);
  EXPECT_NEAR(f_->gyokaku(), -30, 0.01);
  EXPECT_NEAR(f_->houi(), 100, 0.01);
  EXPECT_NEAR(args[0].toInt32(), cx, 2);
  EXPECT_NEAR(args[2].toDouble(), rot, 0.01);
}

TEST_F(CStarFDraw, StarPositionToPicture) {
  int32_t px = 0, py = 0;
  f_->SEKItoPXY(60000.0f, 300000.0f, px, py);  // 6 h, +30 deg
  EXPECT_EQ(px, -900);
  EXPECT_EQ(py, -300);
}

}  // namespace
