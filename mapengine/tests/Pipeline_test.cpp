// The drawing pipeline of the hub seen from its host: the events of a full,
// an animated and a flight drawing in their order, what the pending redraw
// does with each code, and errors reported while drawing goes on.
#include <gtest/gtest.h>

#include <algorithm>

#include "HubRig.h"
#include "geo/CMpm.h"
#include "mapengine/CMpmSmth.h"

namespace hubtest {
namespace {

using Log = std::vector<std::string>;

Log Concat(std::initializer_list<Log> parts) {
  Log v;
  for (const Log& p : parts) v.insert(v.end(), p.begin(), p.end());
  return v;
}

TEST(Pipeline, FullRedrawRaisesTheViewEventsInOrder) {
  HubRig r;
  ASSERT_FALSE(r.Start(true));
  r.host.clear();
  r.Draw();
  EXPECT_EQ(r.host.log, FullDrawing());
  EXPECT_TRUE(r.host.remakeNoInViewEvents);
  EXPECT_FALSE(r.hub.MapRemakeNo());
  EXPECT_EQ(r.hub.Mapremake(), 0);
  EXPECT_EQ(r.hub.mpmX().Zarja(), 0);

  // Nothing pending: nothing drawn, no event, but the view becomes the
  // start of the next animation.
  r.host.clear();
  r.hub.mpmX().setSbnowx(1000000);
  r.hub.Command(23);
  EXPECT_TRUE(r.host.log.empty());
  EXPECT_EQ(r.hub.mpsmX().Saved().x, 1000000);
}

TEST(Pipeline, NothingIsDrawnBeforeTheHubIsReady) {
  HubRig r;
  r.hub.Init0(r.pic, nullptr);
  r.hub.setMapremake(102);
  r.hub.Command(23);
  EXPECT_TRUE(r.host.log.empty());
  EXPECT_EQ(r.hub.Mapremake(), 102);
}

TEST(Pipeline, AnimatedRedrawRaisesEachFrameThenTheFullDrawing) {
  HubRig r;
  r.setIni("MAPA", "Speed", u"8");
  r.Start(true);
  r.Draw();
  r.host.clear();
  r.hub.m_Px(1105000);
  r.Cmd(24, 0);
  // Speed 8 over half a second (a way already in view takes half the
  // time): four steps, five frames. MSmooth 1 draws its frames in the quick
  // style 2, without scale bar.
  Log frame = Frame(false);
  frame.push_back("C110");
  const Log want = Concat({{"C110"}, frame, frame, frame, frame, frame, FullDrawing()});
  EXPECT_EQ(r.host.log, want);
  EXPECT_EQ(r.host.centresX.front(), 1125000);
  EXPECT_EQ(r.host.centresX.back(), 1105000);
  EXPECT_EQ(r.hub.mpmX().HyojiStyle(), 0);
  EXPECT_EQ(r.hub.Mapremake(), 0);

  // MSmooth 2 draws its frames in style 3, which keeps the scale bar.
  r.hub.m_MSmooth(2);
  r.host.clear();
  r.hub.m_Px(1125000);
  r.Cmd(24, 0);
  EXPECT_EQ(r.host.count("C107"), r.host.count("Sub1"));
}

TEST(Pipeline, AnimationOfAnUnchangedViewDrawsNothing) {
  HubRig r;
  r.Start(true);
  r.Draw();
  r.host.clear();
  r.hub.setMapremake(110);
  r.Cmd(24, 0);
  EXPECT_EQ(r.host.log, Log{"C110"});
  EXPECT_EQ(r.hub.Mapremake(), 0);

  // The jump flag goes straight to the full drawing.
  r.hub.m_JSmooth(1);
  r.hub.m_Px(1105000);
  r.host.clear();
  r.Cmd(24, 0);
  EXPECT_EQ(r.host.log, Concat({{"C110"}, FullDrawing()}));
}

TEST(Pipeline, ARedrawRequestedBetweenFramesWaitsForTheAnimationsEnd) {
  for (int16_t code : {102, 110}) {
    SCOPED_TRACE(code);
    HubRig r;
    r.Start(true);
    r.Draw();
    r.host.clear();
    r.hub.m_Px(1105000);
    r.host.reenter = &r.hub;
    r.host.reenterCode = code;
    r.Cmd(24, 0);
    r.host.reenter = nullptr;
    // One animation, its centre moving steadily, one full redraw at the end.
    EXPECT_EQ(r.host.count("Main2"), 1);
    EXPECT_TRUE(std::is_sorted(r.host.centresX.rbegin(), r.host.centresX.rend()));
    EXPECT_EQ(r.host.centresX.back(), 1105000);
    EXPECT_EQ(r.hub.Mapremake(), 0);
  }
}

// How the pending redraw (command 22) carries out each code.
TEST(Pipeline, PendingRedrawCarriesOutEachCode) {
  enum Kind { Nothing, Now, Animated };
  struct Case {
    int16_t code;
    int32_t force;
    Kind kind;
  };
  const Case cases[] = {
      {0, 0, Nothing},     {101, 0, Now},      {102, 0, Now},      {103, 0, Now},
      {104, 0, Now},       {106, 0, Now},      {108, 0, Now},      {113, 0, Now},
      {10, 0, Animated},   {20, 0, Animated},  {31, 0, Animated},  {110, 0, Animated},
      {111, 0, Animated},  {114, 0, Animated}, {115, 0, Animated}, {999, 0, Animated},
      {110, 1, Now},       {115, 1, Now},
  };
  HubRig r;
  r.Start(true);
  r.Draw();
  int32_t x = 1125000;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    x += 10000;  // a new centre each time, so an animation has frames
    r.hub.mpmX().setSbnowx(x);
    r.hub.setMapremake(c.code);
    r.host.clear();
    EXPECT_EQ(r.Cmd(22, c.force), 0);
    const Log& log = r.host.log;
    switch (c.kind) {
      case Nothing:
        EXPECT_TRUE(log.empty());
        break;
      case Now:
        EXPECT_EQ(log, FullDrawing());
        break;
      case Animated:
        ASSERT_FALSE(log.empty());
        EXPECT_EQ(log.front(), "C110");
        EXPECT_GT(r.host.count("Sub1"), 1);
        EXPECT_EQ(r.host.count("Main2"), 1);
        break;
    }
    EXPECT_EQ(r.hub.Mapremake(), 0);
  }
}

TEST(Pipeline, ARecentreZoomsOutOnTheWayAndComesBack) {
  HubRig r;
  r.Start(true);
  r.Draw();
  // Far away: the arc of code 115 rises above the scale and comes back to
  // about it; code 114 blends and keeps it.
  for (int16_t code : {115, 114}) {
    SCOPED_TRACE(code);
    const float bai = r.hub.mpmX().bai();
    r.hub.mpmX().setSbnowx(r.hub.mpmX().sbnowx() == 1125000 ? -600000 : 1125000);
    r.hub.setMapremake(code);
    r.host.clear();
    r.Cmd(22);
    const float peak = *std::max_element(r.host.scales.begin(), r.host.scales.end());
    if (code == 115)
      EXPECT_GT(peak, bai * 2);
    else
      EXPECT_EQ(peak, bai);
    EXPECT_NEAR(r.host.scales.back(), bai, 0.05);
  }
}

TEST(Pipeline, AnErrorInADrawingStepIsReportedAndDrawingGoesOn) {
  struct Case {
    int thrown;
    std::string reported;
  };
  const Case cases[] = {
      {6, "E6:z_Maphyoji_GmainSub"},
      {70000, "E4464:z_Maphyoji_GmainSub"},     // low 16 bits
      {0x18000, "E-32768:z_Maphyoji_GmainSub"}, // sign-extended
  };
  HubRig r;
  r.Start(true);
  for (const Case& c : cases) {
    r.host.throwInSub1 = c.thrown;
    r.host.clear();
    r.Draw();
    EXPECT_EQ(r.host.errors(), std::vector<std::string>{c.reported});
    EXPECT_EQ(r.host.events(), FullDrawing());
    EXPECT_FALSE(r.hub.MapRemakeNo());
    EXPECT_EQ(r.hub.Mapremake(), 0);
  }
}

// A flight view that only answers: the aircraft sits where the test puts
// it, and steps answer what the test says.
class TestFlight : public mapengine::CPi_Fly, public mapengine::CAirCont {
 public:
  explicit TestFlight(Events& e) : events(e) {}
  Events& events;
  int clicks = 0;
  int16_t stepAnswer = 0;
  int steps = 0;
  int32_t aircraftX = 1200000, aircraftY = 300000;
  void Start(const ustring& options, const geo::CMpm&) override { started = options; }
  ustring started;
  mapengine::CAirCont& contX() override { return *this; }
  ustring MapHyoji_Colset(const ustring& palfname, const ustring&) override { return palfname; }
  int16_t Fly_Mapremake(int32_t& x, int32_t& y, float& heading) override {
    ++steps;
    x = aircraftX;
    y = aircraftY;
    heading = 45;
    return stepAnswer;
  }
  // Button 9 closes the flight window, which tells the hub from inside
  // this call.
  void Fly_cmdAt_Click(int16_t index) override {
    if (index == 9) events.Unload();
    ++clicks;
  }
  void Fly_lblHt_Click(int16_t) override {}
  void Fly_vsbVsm_Change(int16_t, int16_t) override {}
  int16_t Fly_Picfly_mouse(int16_t, int16_t, int16_t, double, double,
                           platform::PictureBox&) override {
    return 0;
  }
  void Fly_Gakaku_Kakushuku(int16_t) override {}
  void setzar(geo::CMpm& view, geo::CLhtPic&, int32_t, int16_t, int32_t& chipx,
              int32_t& chipy) override {
    view.setSbnowx(aircraftX);
    view.setSbnowy(aircraftY);
    chipx = aircraftX;
    chipy = aircraftY + 10000;
  }
};

class TestExtras : public mapengine::MapExtras {
 public:
  TestFlight* flight = nullptr;
  std::unique_ptr<mapengine::CPi_Fly> NewFly(mapengine::CPi_Fly::Events& e) override {
    auto f = std::make_unique<TestFlight>(e);
    flight = f.get();
    return f;
  }
};

TEST(Pipeline, FlightDrawingsShowTheAircraftAndNoScaleBar) {
  TestExtras extras;
  HubRig r(&extras);
  r.Start(true);
  r.Draw();
  const float bai = r.hub.mpmX().bai();
  r.host.clear();
  r.Cmd(34, -1, u"x+fly=route");
  ASSERT_TRUE(r.hub.FlightActive());
  EXPECT_EQ(extras.flight->started, u"route");
  EXPECT_EQ(r.host.log, Log{"C103"});
  EXPECT_EQ(r.hub.Mapremake(), 20);

  // While 20 is pending the flight steps wait.
  r.Cmd(21);
  EXPECT_EQ(extras.flight->steps, 0);
  r.hub.setMapremake(104);
  r.host.clear();
  r.Cmd(22);
  EXPECT_EQ(r.host.log, (Log{"Main2", "Rote2", "Sub1", "Sub2", "C999", "BaseMaked", "C120"}));
  EXPECT_EQ(r.hub.mpmX().Zarja(), 0);

  // A step that answers 0 leaves code and view; one that answers moves.
  const int32_t x0 = r.hub.mpmX().sbnowx();
  extras.flight->aircraftX = 1210000;
  r.Cmd(21);
  EXPECT_EQ(r.hub.Mapremake(), 0);
  EXPECT_EQ(r.hub.mpmX().sbnowx(), x0);
  extras.flight->stepAnswer = 104;
  r.Cmd(21);
  EXPECT_EQ(r.hub.Mapremake(), 104);
  EXPECT_EQ(r.hub.mpmX().sbnowx(), 1210000);
  EXPECT_EQ(r.hub.mpmX().houi(), 45);

  // Off: the kept view comes back.
  r.hub.mpmX().setBai(100);
  r.host.clear();
  r.Cmd(38);
  EXPECT_FALSE(r.hub.FlightActive());
  EXPECT_EQ(r.host.log, Log{"C103"});
  EXPECT_EQ(r.hub.Mapremake(), 114);
  EXPECT_EQ(r.hub.mpmX().bai(), bai);
  EXPECT_EQ(r.hub.mpmX().houi(), 0);

  // A flight whose window is closed from inside its own call is switched
  // off the same way, and let go only after that call.
  r.Cmd(34, -1, u"+fly=");
  ASSERT_TRUE(r.hub.FlightActive());
  r.host.clear();
  r.Cmd(39, 9);
  EXPECT_FALSE(r.hub.FlightActive());
  EXPECT_EQ(r.host.log, Log{"C103"});
  EXPECT_EQ(r.hub.Mapremake(), 114);
  r.Cmd(21);
}

TEST(Pipeline, WithoutExtrasThereIsNoFlightAndNoGuideMap) {
  HubRig r;
  r.Start(true);
  r.host.clear();
  r.Cmd(34, -1, u"+fly=route");
  r.Cmd(42, 0, u"+fly=route");
  r.Cmd(37, 1);
  r.Cmd(43, 2, u"<a href=x>");
  EXPECT_FALSE(r.hub.FlightActive());
  EXPECT_FALSE(r.hub.GuideMapActive());
  EXPECT_FALSE(r.hub.AutoMapActive());
  EXPECT_TRUE(r.host.log.empty());
  EXPECT_EQ(r.hub.Mapremake(), 0);
  ustring name;
  int32_t x = 5, y = 6;
  EXPECT_FALSE(r.hub.Getpos(name, x, y));
  EXPECT_EQ(x, 5);
}

}  // namespace
}  // namespace hubtest
