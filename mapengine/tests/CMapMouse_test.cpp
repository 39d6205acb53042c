// Mouse, drag and keys on the map, through the hub as the host forwards
// them: drags in both styles, clicks, the date line, range selection, the
// scale-bar corner, the resting-mouse poll and the keyboard.
#include <gtest/gtest.h>

#include "HubRig.h"
#include "geo/CLhtPic.h"
#include "geo/CMpm.h"
#include "mapengine/CMapBar.h"
#include "mapengine/CMapMouse.h"
#include "mapengine/CMapMove.h"

namespace hubtest {
namespace {

using Log = std::vector<std::string>;

// The position under a picture point of the view on screen.
std::pair<int32_t, int32_t> Under(HubRig& r, int32_t x, int32_t y) {
  r.hub.lpx().PicXYtoLht(x, y);
  return {x, y};
}

TEST(CMapMouse, ADragBringsThePressedPointUnderTheRelease) {
  for (int16_t smooth : {1, 0}) {
    SCOPED_TRACE(smooth);
    HubRig r;
    r.setIni("MAP", "Smooth", smooth ? u" 1" : u" 0");
    r.Start(true);
    r.Draw();
    const auto pressed = Under(r, 200, 150);
    r.host.clear();
    r.Mouse(0, 200, 150);
    EXPECT_EQ(r.hub.mmX().McMode(), mapengine::kMouseDrag);
    EXPECT_EQ(r.Cmd(21), 3);  // a drag is under way
    r.host.clear();
    r.Mouse(1, 230, 140);
    r.Mouse(1, 260, 130);
    if (smooth) {
      // Live: a quick frame each move, the full drawing still pending.
      EXPECT_EQ(r.hub.Mapremake(), 101);
      EXPECT_EQ(r.host.count("Sub1"), 2);
      EXPECT_EQ(r.host.count("Main2"), 0);
    } else {
      // Only the picture moves.
      EXPECT_EQ(r.hub.Mapremake(), 33);
      EXPECT_EQ(r.host.log, (Log{"C110", "C110"}));
    }
    r.host.clear();
    r.Mouse(2, 260, 130);
    EXPECT_EQ(r.hub.mmX().McMode(), mapengine::kMouseIdle);
    EXPECT_EQ(r.hub.Mapremake(), 0);
    EXPECT_EQ(r.host.log, FullDrawing());
    const auto now = Under(r, 260, 130);
    EXPECT_NEAR(now.first, pressed.first, 1500);
    EXPECT_NEAR(now.second, pressed.second, 1500);
    EXPECT_LT(r.hub.mpmX().sbnowx(), 1125000 - 50000);
  }
}

TEST(CMapMouse, AClickWithoutMoveIsReported) {
  struct Case {
    bool mapclick;
    int16_t shift;
    std::string event;
  };
  const Case cases[] = {
      {true, 0, "NotMove0"},
      {true, 1, "NotMove1"},
      {false, 0, "NotMove1"},
  };
  for (const Case& c : cases) {
    HubRig r;
    r.Start(true);
    r.Draw();
    r.hub.setMapclick(c.mapclick);
    r.Mouse(0, 100, 100, 1, c.shift);
    r.host.clear();
    r.Mouse(2, 103, 97, 1, c.shift);
    EXPECT_EQ(r.host.log, Log{c.event});
    EXPECT_EQ(r.hub.Mapremake(), 0);
    if (c.event == "NotMove0") {
      // With Mapclick and no Shift the resting-mouse countdown starts at
      // the release.
      EXPECT_FALSE(r.hub.StopinTime());
      EXPECT_TRUE(r.hub.StopinTime());
    }
  }
}

TEST(CMapMouse, ADragAcrossTheDateLineKeepsTheLongitudeInRange) {
  HubRig r;
  r.setIni("MAP", "PosX", u" 1795000");
  r.Start(true);
  r.Draw();
  r.Mouse(0, 300, 150);
  r.Mouse(1, 100, 150);
  r.Mouse(2, 100, 150);
  const int32_t x = r.hub.mpmX().sbnowx();
  EXPECT_GE(x, -1800000);
  EXPECT_LT(x, -1500000);
}

TEST(CMapMouse, OtherButtonsDoNotDrag) {
  HubRig r;
  r.Start(true);
  r.Draw();
  for (int16_t button : {2, 4}) {
    r.Mouse(0, 200, 150, button);
    r.Mouse(1, 260, 150, button);
    r.Mouse(2, 260, 150, button);
    EXPECT_EQ(r.hub.mmX().McMode(), mapengine::kMouseIdle);
    EXPECT_EQ(r.hub.mpmX().sbnowx(), 1125000);
    EXPECT_EQ(r.hub.Mapremake(), 0);
  }
  // A release that ends no drag is no click either.
  r.host.clear();
  r.Mouse(2, 10, 10);
  EXPECT_EQ(r.host.count("NotMove0") + r.host.count("NotMove1"), 0);
}

TEST(CMapMouse, ARangeSelectionZoomsIntoTheBand) {
  HubRig r;
  r.Start(true);
  r.Draw();
  r.host.clear();
  r.Cmd(29);
  EXPECT_EQ(r.host.log, Log{"C112"});
  EXPECT_EQ(r.hub.mmX().McMode(), mapengine::kMouseRange);
  r.Mouse(0, 100, 100);
  r.Mouse(1, 200, 180);
  // The band 100 x 60 is widened to the picture's shape: 100 x 75, whose
  // middle is (150, 137).
  const auto middle = Under(r, 150, 137);
  r.host.clear();
  r.Mouse(2, 200, 160);
  EXPECT_EQ(r.hub.mmX().McMode(), mapengine::kMouseIdle);
  EXPECT_EQ(r.hub.mpmX().bai(), 1000);  // 100 / 400 of 4000
  EXPECT_EQ(r.hub.mpmX().sbnowx(), middle.first);
  EXPECT_EQ(r.hub.mpmX().sbnowy(), middle.second);
  ASSERT_FALSE(r.host.log.empty());
  EXPECT_EQ(r.host.log.front(), "C110");
  EXPECT_EQ(r.host.log.back(), "C111");
  EXPECT_EQ(r.hub.Mapremake(), 0);
}

TEST(CMapMouse, BandSizeKeepsThePictureShape) {
  struct Case {
    int32_t x, y;  // from the first corner (0, 0)
    int32_t dx, dy;
  };
  const Case cases[] = {
      {100, 60, 100, 75},    // wide: the height follows
      {20, 200, 267, 200},   // tall and thin: the width follows
      {5, 0, 10, 8},         // at least 10, the height from the width
      {-5, 3, -13, 10},
      {0, 50, 0, 50},        // straight below: no width
      {0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    int32_t dx, dy;
    mapengine::CMapMove::BandSize(c.x, c.y, 0, 0, 400, 300, dx, dy);
    EXPECT_EQ(dx, c.dx) << c.x << "," << c.y;
    EXPECT_EQ(dy, c.dy) << c.x << "," << c.y;
  }
  // A band without width zooms to the closest view.
  HubRig r;
  r.Start(true);
  r.Draw();
  r.Cmd(29);
  r.Mouse(0, 100, 100);
  r.Mouse(2, 100, 100);
  EXPECT_EQ(r.hub.mpmX().bai(), 1);
}

TEST(CMapMouse, APressInABottomCornerMovesTheScaleBar) {
  struct Case {
    float x, y;
    int16_t shift;
    bool moves;
  };
  const Case cases[] = {
      {5, 295, 0, true},  {395, 290, 0, true}, {200, 295, 0, false},
      {5, 250, 0, false}, {5, 295, 1, false},  {5, 295, 2, false},
  };
  for (const Case& c : cases) {
    HubRig r;
    r.Start(true);
    r.Draw();
    r.Mouse(0, c.x, c.y, 1, c.shift);
    EXPECT_EQ(r.hub.Bar().BarScalePos(), c.moves ? 1 : 0) << c.x << "," << c.y;
    EXPECT_EQ(r.hub.Mapremake(), c.moves ? 102 : 0);
  }
}

TEST(CMapMouse, TheRestingMousePoll) {
  HubRig r;
  r.Start(true);
  r.Draw();
  r.hub.setMapclick(false);
  r.Mouse(1, 50, 60, 0);
  std::vector<bool> polls;
  for (int i = 0; i < 12; ++i) polls.push_back(r.hub.StopinTime());
  const std::vector<bool> want = {false, true, true,  true,  true,  true,
                                  true,  true, true,  false, false, false};
  EXPECT_EQ(polls, want);
  // A move to the same point is no movement; a new one starts again.
  r.Mouse(1, 50, 60, 0);
  EXPECT_FALSE(r.hub.StopinTime());
  r.Mouse(1, 51, 60, 0);
  EXPECT_FALSE(r.hub.StopinTime());
  EXPECT_TRUE(r.hub.StopinTime());
  // Long after, still False.
  for (int i = 0; i < 5000; ++i) r.hub.StopinTime();
  EXPECT_FALSE(r.hub.StopinTime());
}

TEST(CMapMouse, PositionTextsShowSecondsCloseUp) {
  HubRig r;
  r.Start(true);
  r.Draw();
  r.Mouse(1, 200, 150, 0);
  EXPECT_EQ(r.host.lastHstr.find(u'\''), ustring::npos);
  r.hub.m_bai(100);
  r.Mouse(1, 210, 150, 0);
  EXPECT_NE(r.host.lastHstr.find(u'\''), ustring::npos);
  EXPECT_NE(r.host.lastTstr.find(u'\''), ustring::npos);
  EXPECT_EQ(r.host.lastTstr[0], u'E');
}

TEST(CMapMouse, DuringTheOpeningAPressOnlyStopsIt) {
  HubRig r;
  r.Start(false);
  r.hub.setNowStart(true);
  r.Mouse(0, 200, 150);
  EXPECT_EQ(r.hub.mmX().McMode(), mapengine::kMouseIdle);
  EXPECT_TRUE(r.hub.Map_Opening(false));  // over
  EXPECT_EQ(r.hub.mpmX().HyojiStyle(), 0);
  EXPECT_EQ(r.hub.MouseDownX(), 0);
}

TEST(CMapMouse, KeysMoveAndZoom) {
  struct Case {
    int16_t key;
    float bai;        // the scale before
    float baiAfter;
    int dx, dy;       // direction of the centre's move
    int16_t code;
  };
  const Case cases[] = {
      {90, 4000, 2000, 0, 0, 110},  {90, 1, 1, 0, 0, 110},       {90, 3.6f, 2, 0, 0, 110},
      {88, 4000, 8000, 0, 0, 110},  {88, 80000, 100000, 0, 0, 110},
      {74, 4000, 4000, -1, -1, 111}, {97, 4000, 4000, -1, -1, 111},
      {75, 4000, 4000, 0, -1, 111},  {98, 4000, 4000, 0, -1, 111},
      {76, 4000, 4000, 1, -1, 111},  {99, 4000, 4000, 1, -1, 111},
      {85, 4000, 4000, -1, 0, 111},  {100, 4000, 4000, -1, 0, 111},
      {79, 4000, 4000, 1, 0, 111},   {102, 4000, 4000, 1, 0, 111},
      {55, 4000, 4000, -1, 1, 111},  {103, 4000, 4000, -1, 1, 111},
      {56, 4000, 4000, 0, 1, 111},   {104, 4000, 4000, 0, 1, 111},
      {57, 4000, 4000, 1, 1, 111},   {105, 4000, 4000, 1, 1, 111},
      {101, 4000, 4000, 0, 0, 0},   {65, 4000, 4000, 0, 0, 0},   {13, 4000, 4000, 0, 0, 0},
  };
  HubRig r;
  r.Start(true);
  r.Draw();
  auto sign = [](int32_t v) { return (v > 0) - (v < 0); };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    r.hub.mpmX().setBai(c.bai);
    r.hub.mpmX().setSbnowx(1125000);
    r.hub.mpmX().setSbnowy(265000);
    r.hub.setMapremake(0);
    r.host.clear();
    int16_t key = c.key, shift = 0;
    r.hub.Cont_Key(key, shift);
    EXPECT_EQ(r.hub.mpmX().bai(), c.baiAfter);
    EXPECT_EQ(sign(r.hub.mpmX().sbnowx() - 1125000), c.dx);
    EXPECT_EQ(sign(r.hub.mpmX().sbnowy() - 265000), c.dy);
    EXPECT_EQ(r.hub.Mapremake(), c.code);
    EXPECT_TRUE(r.host.log.empty());  // drawn at the next timer step
  }
}

}  // namespace
}  // namespace hubtest
