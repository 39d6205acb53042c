// Smooth motion: the frames of a transition and the values between them,
// the short way round, the arc out and back, the frame count and the
// pacing of Speed (zero-length transitions included), and the opening
// animation of both styles with its end. The clock is a fake one.
#include "mapengine/CMpmSmth.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "geo/CKyoho.h"
#include "geo/CMpm.h"
#include "platform/Application.h"
#include "platform/Surface.h"
#include "runtime/Clock.h"

namespace {

using mapengine::CMpmSmth;

// A clock that moves on by autoStep at every reading.
struct StepClock : runtime::FakeClock {
  uint32_t autoStep = 0;
  uint32_t milliseconds() override { return ticks += autoStep; }
};

struct Frame {
  char kind;  // 'M' MapMake, 'S' ShsNow, 'O' MapMakeOp
  int32_t x, y;
  float bai, houi, fukaku, fukakubai;
  int16_t zuho, style;
};

struct Host : CMpmSmth::Events {
  explicit Host(geo::CMpm& m) : mpm(m) {}
  void MapMake() override { Add('M'); }
  void ShsNow() override { Add('S'); }
  void MapMakeOp() override { Add('O'); }
  void Add(char k) {
    events.push_back({k, mpm.sbnowx(), mpm.sbnowy(), mpm.bai(), mpm.houi(), mpm.fukaku(),
                      mpm.Fukakubai(), mpm.zuho(), mpm.HyojiStyle()});
    if (clock && k == 'M') clock->ticks += msPerFrame;
  }
  std::vector<Frame> Of(char k) const {
    std::vector<Frame> v;
    for (const Frame& f : events)
      if (f.kind == k) v.push_back(f);
    return v;
  }
  geo::CMpm& mpm;
  std::vector<Frame> events;
  StepClock* clock = nullptr;
  uint32_t msPerFrame = 0;
};

struct CMpmSmthTest : ::testing::Test {
  CMpmSmthTest() : pic(400, 300), host(mpm), smth(&host), use(clock) {
    platform::EnsureApplication();
    pic.setScaleMode(platform::vbPixels);
    mpm.setMappic(&pic);
    mpm.setSctwX(15);
    mpm.setSctwY(15);
    mpm.setMSmooth(1);  // moves drawn in quick style 2
    host.clock = &clock;
  }
  void SetView(int32_t x, int32_t y, float bai, float houi = 0, float fukaku = 0, float fb = 1,
               int16_t zuho = 0) {
    mpm.setSbnowx(x);
    mpm.setSbnowy(y);
    mpm.setBai(bai);
    mpm.setHoui(houi);
    mpm.setFukaku(fukaku);
    mpm.setFukakubai(fb);
    mpm.setZuho(zuho);
  }

  platform::Surface pic;
  geo::CMpm mpm;
  Host host;
  CMpmSmth smth;
  StepClock clock;
  runtime::ScopedClock use;
};

TEST_F(CMpmSmthTest, UnchangedViewDrawsNothing) {
  SetView(1383000, 367000, 1000, 10, 0, 1);
  smth.Oldmpm(mpm);
  smth.setSpeed(7);
  mpm.setHyojiStyle(0);
  EXPECT_FALSE(smth.JSmooth_Map(0, 1, mpm, 0));
  EXPECT_TRUE(host.events.empty());
  EXPECT_EQ(smth.Speed(), 7);
  EXPECT_EQ(mpm.HyojiStyle(), 0);
}

// A blend of ten steps: eleven frames, each drawn then announced, the
// values a tenth further each time, the centre along the great circle.
TEST_F(CMpmSmthTest, BlendFramesAndTheirValues) {
  SetView(1383000, 367000, 1000, 0, 0, 1);
  smth.Oldmpm(mpm);
  SetView(1200000, 300000, 2000, 40, 20, 3);
  smth.setSpeed(10);
  ASSERT_TRUE(smth.JSmooth_Map(0, 1, mpm, 5000));  // a given peak: no halving
  ASSERT_EQ(host.events.size(), 22u);
  for (size_t i = 0; i < host.events.size(); ++i) EXPECT_EQ(host.events[i].kind, i % 2 ? 'S' : 'M');
  const std::vector<Frame> f = host.Of('M');
  double d = 0, a = 0;
  geo::CKyoho::GetKyoriHoui(1383000, 367000, 1200000, 300000, d, a);
  for (int i = 0; i <= 10; ++i) {
    EXPECT_FLOAT_EQ(f[i].bai, 1000 + 100 * i) << i;
    EXPECT_FLOAT_EQ(f[i].houi, 4 * i) << i;
    EXPECT_FLOAT_EQ(f[i].fukaku, 2 * i) << i;
    EXPECT_FLOAT_EQ(f[i].fukakubai, 1 + 0.2f * i) << i;
    EXPECT_EQ(f[i].style, 2);
    int32_t x = 0, y = 0;
    geo::CKyoho::GetPos_Kyorihoui(1383000, 367000, i * d / 10, a, x, y);
    EXPECT_EQ(f[i].x, x);
    EXPECT_EQ(f[i].y, y);
  }
  EXPECT_NEAR(f[10].x, 1200000, 5);
  EXPECT_NEAR(f[10].y, 300000, 5);
  EXPECT_EQ(mpm.HyojiStyle(), 0);
}

TEST_F(CMpmSmthTest, TheShortWayRound) {
  // A heading from 350 to 10 turns through north.
  SetView(0, 0, 1000, 350);
  smth.Oldmpm(mpm);
  SetView(0, 0, 1000, 10);
  smth.setSpeed(10);
  ASSERT_TRUE(smth.JSmooth_Map(0, 1, mpm, 1000));
  for (const Frame& f : host.Of('M')) {
    EXPECT_GE(f.houi, -10);
    EXPECT_LE(f.houi, 10);
  }
  // From 170 E to 170 W across the date line.
  host.events.clear();
  SetView(1700000, 0, 1000);
  smth.Oldmpm(mpm);
  SetView(-1700000, 0, 1000);
  ASSERT_TRUE(smth.JSmooth_Map(0, 1, mpm, 1000));
  const std::vector<Frame> f = host.Of('M');
  ASSERT_EQ(f.size(), 11u);
  for (const Frame& fr : f) EXPECT_GE(std::abs(fr.x), 1699990) << fr.x;
}

TEST_F(CMpmSmthTest, FrameCount) {
  struct Case {
    float speed, movetime;
    int32_t toX;  // a way inside the picture halves the time
    size_t frames;
  } cases[] = {
      {2, 1, 1384000, 2},          // halved to 0.5 s: one step
      {10, 1, 1384000, 6},         // halved: five steps
      {10, 1, 0, 11},              // a long way keeps the time
      {10, 0, 0, 2},               // zero length: one step, no division
      {0, 1, 0, 2},                // no speed at all
      {NAN, 1, 0, 2},              // a broken setting
      {1e9f, 1, 0, CMpmSmth::kMaxFrames + 1},
      {1e30f, 2, 0, CMpmSmth::kMaxFrames + 1},
  };
  for (const Case& c : cases) {
    host.events.clear();
    SetView(1383000, 367000, 1000);
    smth.Oldmpm(mpm);
    SetView(c.toX, 367000, 1000);
    smth.setSpeed(c.speed);
    ASSERT_TRUE(smth.JSmooth_Map(0, c.movetime, mpm, 0));
    EXPECT_EQ(host.Of('M').size(), c.frames) << c.speed << " x " << c.movetime;
  }
}

TEST_F(CMpmSmthTest, SpeedFollowsTheFrameRateReached) {
  struct Case {
    float speed, movetime;
    uint32_t msPerFrame;
    float after;
  } cases[] = {
      // 11 frames of 50 ms in a 1 s transition: 20 frames a second reached.
      {10, 1, 50, (1000.0f / 550 * 10 + 40) / 5},
      {10, 1, 100, (1000.0f / 1100 * 10 + 40) / 5},
      // The clock saw no time pass: nothing to learn, Speed stays.
      {10, 1, 0, 10},
      // A zero-length transition is not timed.
      {10, 0, 50, 10},
      // Never below 2.
      {2, 1, 5000, 2},
      {0.5f, 1, 0, 2},
  };
  for (const Case& c : cases) {
    SetView(1383000, 367000, 1000);
    smth.Oldmpm(mpm);
    SetView(0, 367000, 1000);
    smth.setSpeed(c.speed);
    host.msPerFrame = c.msPerFrame;
    ASSERT_TRUE(smth.JSmooth_Map(0, c.movetime, mpm, 0));
    EXPECT_NEAR(smth.Speed(), c.after, 1e-4) << c.speed << " " << c.msPerFrame;
  }
}

// A re-centre over a long way: the scale rises to the one showing the whole
// way half way through and comes back, the centre eases in and out.
TEST_F(CMpmSmthTest, ArcOutAndBack) {
  SetView(1383000, 367000, 100);
  smth.Oldmpm(mpm);
  SetView(1300000, 400000, 100);
  smth.setSpeed(10);
  ASSERT_TRUE(smth.JSmooth_Map(1, 2, mpm, 0));
  const std::vector<Frame> f = host.Of('M');
  ASSERT_EQ(f.size(), 21u);
  double d = 0, a = 0;
  geo::CKyoho::GetKyoriHoui(1383000, 367000, 1300000, 400000, d, a);
  SetView(1300000, 400000, 100);
  const double w = mpm.PicXYtoKiro(400);
  ASSERT_GT(d, w);
  EXPECT_NEAR(f[10].bai, 100 * d / w, 0.01);
  EXPECT_NEAR(f[0].bai, 100, 1e-3);
  EXPECT_NEAR(f[20].bai, 100, 0.01);
  EXPECT_NEAR(f[20].x, 1300000, 5);
  EXPECT_NEAR(f[20].y, 400000, 5);
  // Small steps at both ends, the largest in the middle.
  auto step = [&](int i) { return std::hypot(f[i + 1].x - f[i].x, f[i + 1].y - f[i].y); };
  EXPECT_LT(step(0), step(9) / 5);
  EXPECT_LT(step(19), step(10) / 5);
}

struct CMpmSmthOpeningTest : CMpmSmthTest {
  // Runs timer steps until the opening is over (at most n).
  int RunToEnd(int n = 1000) {
    for (int i = 1; i <= n; ++i)
      if (smth.Openingsub(0, mpm)) return i;
    return -1;
  }
};

TEST_F(CMpmSmthOpeningTest, FlyInFromFarOut) {
  struct Case {
    int32_t y;
  } cases[] = {{367000}, {-337000}};
  for (const Case& c : cases) {
    CMpmSmth s(&host);
    host.events.clear();
    SetView(1383000, c.y, 1000, 30, 0, 1, 3);
    runtime::ScopedRnd rnd(std::vector<float>{0.25f, 0.75f, 0.5f});
    s.setOtype(0);
    clock.autoStep = 20;
    const uint32_t before = clock.ticks;
    EXPECT_FALSE(s.Openingsub(0, mpm));
    clock.autoStep = 0;
    EXPECT_GE(clock.ticks - before, CMpmSmth::kOpeningWaitMs);
    // The first frame at the largest scale over the flat globe, the second
    // the first step in.
    ASSERT_EQ(host.events.size(), 2u);
    EXPECT_EQ(host.events[0].bai, 100000);
    EXPECT_EQ(host.events[0].zuho, 0);
    EXPECT_EQ(s.LatOffset(), std::lround(std::abs(c.y) + 225000.0));
    EXPECT_EQ(s.LonOffset(), 4500000);
    EXPECT_EQ(s.HeadingOffset(), 0);
    const double f0 = (100000.0 - 1000) / 200000;
    EXPECT_EQ(host.events[1].x, std::lround(1383000 + f0 * 4500000));
    EXPECT_EQ(host.events[1].y, std::lround(c.y < 0 ? c.y + f0 * s.LatOffset() : c.y - f0 * s.LatOffset()));
    EXPECT_FLOAT_EQ(mpm.bai(), static_cast<float>(100000 - std::sqrt(100000.0 * 100) * 2.5));
    // Every step closer, until the scale is reached and the view restored.
    while (!s.Openingsub(0, mpm)) ASSERT_LT(host.events.size(), 200u);
    const std::vector<Frame> f = host.Of('O');
    for (size_t i = 2; i + 1 < f.size(); ++i) EXPECT_LT(f[i].bai, f[i - 1].bai);
    EXPECT_EQ(f.back().x, 1383000);
    EXPECT_EQ(f.back().y, c.y);
    EXPECT_EQ(f.back().bai, 1000);
    EXPECT_EQ(f.back().houi, 30);
    EXPECT_EQ(mpm.zuho(), 3);
    EXPECT_EQ(s.Phase(), -1);
    const size_t count = host.events.size();
    EXPECT_TRUE(s.Openingsub(0, mpm));
    EXPECT_EQ(host.events.size(), count);
  }
}

TEST_F(CMpmSmthOpeningTest, StoppedOnTheFirstCall) {
  SetView(1383000, 367000, 1000, 0, 30, 1, 2);
  smth.setOtype(0);
  clock.autoStep = 20;
  const uint32_t before = clock.ticks;
  EXPECT_TRUE(smth.Openingsub(1, mpm));
  EXPECT_GE(clock.ticks - before, CMpmSmth::kOpeningWaitMs);
  ASSERT_EQ(host.events.size(), 2u);
  EXPECT_EQ(host.events[0].bai, 100000);
  EXPECT_EQ(host.events[1].x, 1383000);
  EXPECT_EQ(host.events[1].bai, 1000);
  EXPECT_EQ(host.events[1].fukaku, 0);  // the depression comes back after the last frame
  EXPECT_EQ(mpm.fukaku(), 30);
  EXPECT_EQ(mpm.zuho(), 2);
}

TEST_F(CMpmSmthOpeningTest, RotateThenZoom) {
  SetView(1383000, 367000, 1000);
  smth.setOtype(1);
  clock.autoStep = 20;
  smth.Openingsub(0, mpm);
  clock.autoStep = 0;
  EXPECT_EQ(host.events[0].bai, static_cast<float>(5000000.0 / 300));
  // 100 ms a step: 12 degrees west each time; a stall counts 300 ms.
  const int32_t x0 = mpm.sbnowx();
  clock.ticks += 100;
  smth.Openingsub(0, mpm);
  EXPECT_EQ(mpm.sbnowx(), x0 - 120000);
  clock.ticks += 5000;
  smth.Openingsub(0, mpm);
  EXPECT_EQ(mpm.sbnowx(), x0 - 480000);
  // A full turn ends the rotation on the target's longitude; then it zooms.
  while (!smth.RotationDone()) {
    clock.ticks += 300;
    ASSERT_FALSE(smth.Openingsub(0, mpm));
  }
  EXPECT_EQ(mpm.sbnowx(), 1383000);
  const float s = mpm.bai();
  smth.Openingsub(0, mpm);
  EXPECT_FLOAT_EQ(mpm.bai(), static_cast<float>(s - std::sqrt(s * 100.0) * 1.5));
  EXPECT_GT(RunToEnd(), 0);
  EXPECT_EQ(mpm.bai(), 1000);
}

TEST_F(CMpmSmthOpeningTest, CutEndsTheRotation) {
  SetView(1383000, 367000, 1000);
  smth.setOtype(1);
  clock.autoStep = 20;
  smth.Openingsub(0, mpm);
  clock.autoStep = 0;
  clock.ticks += 100;
  smth.Openingsub(0, mpm);
  smth.Cut(mpm);
  EXPECT_TRUE(smth.RotationDone());
  EXPECT_EQ(mpm.sbnowx(), 1383000);
  EXPECT_GT(RunToEnd(), 0);
}

// Another style never ends by itself; stopf ends it.
TEST_F(CMpmSmthOpeningTest, UnknownStyleEndsOnlyWhenStopped) {
  SetView(1383000, 367000, 1000, 0, 0, 1, 5);
  smth.setOtype(7);
  clock.autoStep = 20;
  EXPECT_FALSE(smth.Openingsub(0, mpm));
  clock.autoStep = 0;
  EXPECT_EQ(RunToEnd(50), -1);
  EXPECT_TRUE(smth.Openingsub(1, mpm));
  EXPECT_EQ(mpm.zuho(), 5);
}

}  // namespace
