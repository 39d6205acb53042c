// The selection's announcements and the autorun clock, on a fake clock.
#include "placestore/CItemno.h"

#include <gtest/gtest.h>

#include "runtime/Clock.h"

using placestore::CItemno;

namespace {

// Logs the point number read back from the selection during each line announcement, so self must
// be set before a point changes.
struct Recorder : CItemno::Events {
  void ItemChange() override { ++items; }
  void LineChange() override { points.push_back(self->Lineno()); }
  void GetLinePmax(int16_t, int32_t, int32_t& p) override { p = pmax; }
  CItemno* self = nullptr;
  int items = 0;
  std::vector<int16_t> points;
  int32_t pmax = 3;
};

struct Clocked : ::testing::Test {
  Clocked() : scoped(clock) {
    rec.self = &ino;
    ino.setEvents(&rec);
    At(36000.0);  // 10:00:00
  }
  // Seconds since midnight, and the millisecond counter that goes with it.
  void At(double seconds) {
    clock.localTime = runtime::DateTimeOfSerial(seconds / 86400.0);
    clock.ticks = static_cast<uint32_t>(seconds * 1000);
  }
  // Declaration order matters: scoped is built from clock before ino exists, and destruction runs
  // in reverse, so clock outlives both.
  runtime::FakeClock clock;
  runtime::ScopedClock scoped;
  Recorder rec;
  CItemno ino;
};

}  // namespace

TEST_F(Clocked, AnnouncesChangedItemsAndPointsOnly) {
  ino.setItemno(5);
  ino.setItemno(5);
  ino.setSxno(3);  // a slot alone announces nothing
  EXPECT_EQ(rec.items, 1);
  ino.setLineno(3);
  ino.setLineno(3);
  EXPECT_EQ(rec.points, std::vector<int16_t>{3});
}

TEST_F(Clocked, AutorunSettingsFromAListsContentText) {
  std::u16string htc = u"<!-- ZARVOCONT autorun=\"2\" -->";
  ino.HtmlContCode(htc);
  // The dwell is one more than the number in the text: "2" gives 3, and the unreadable "x" counts
  // as 0 and gives 1.
  EXPECT_EQ(ino.AutorunTime(), 3);
  EXPECT_TRUE(ino.Autorun());
  htc = u"<!-- ZARVOCONT AUTORUN=\"x\" -->";
  ino.HtmlContCode(htc);
  EXPECT_EQ(ino.AutorunTime(), 1);
  htc = u"<!-- ZARVOCONT SHS=\"1\" -->";
  ino.HtmlContCode(htc);
  EXPECT_EQ(ino.AutorunTime(), 0);
  EXPECT_FALSE(ino.Autorun());
  htc = u"AUTORUN=99999999 ";
  ino.HtmlContCode(htc);
  EXPECT_EQ(ino.AutorunTime(), 32767);
}

TEST_F(Clocked, TheDwellCountsFromTheRestart) {
  ino.setAutorun(1);
  ino.setAutorunTime(5);
  ino.setAutorunSet(true);
  // Takes the current time as the base of the dwell and uses up the request flag set just before.
  ino.Timer_Autorun_Set();  // base 10:00:00
  EXPECT_FALSE(ino.AutorunSet());
  At(36003.9);
  EXPECT_FALSE(ino.AutoNext());
  // A dwell of 5 is due 4 seconds after the base, so 3.9 seconds is still too early.
  At(36004.0);
  EXPECT_TRUE(ino.AutoNext());
  At(2.0);  // past midnight: far from the base
  EXPECT_TRUE(ino.AutoNext());
  ino.setAutorunTime(1);
  ino.setAutorunSet(true);
  ino.Timer_Autorun_Set();
  EXPECT_TRUE(ino.AutoNext());  // dwell 1: every step
}

TEST_F(Clocked, LinePointsStepEvery300msWhileTheMapIsIdle) {
  ino.setAutorunLine(1);
  ino.setAutorunTime(1);
  ino.setItemno(7);
  ino.setLineno(2);
  // Drops the announcement of point 2, so the later checks see only what the timer causes.
  rec.points.clear();
  At(36001.0);
  ino.TimerMain(true, 0, 5);  // first tick: back to point 0, unannounced
  EXPECT_EQ(ino.Lineno(), 0);
  EXPECT_TRUE(rec.points.empty());
  EXPECT_TRUE(ino.Stepping());
  double t = 36001.0;
  const auto tick = [&](double dt, int16_t remake) {
    t += dt;
    At(t);
    ino.TimerMain(true, remake, 5);
  };
  tick(0.3, 0);   // 300 ms is not more than 300 ms
  EXPECT_EQ(ino.Lineno(), 0);
  // 400 ms have now passed since the first tick, so only the 102 keeps the point from moving.
  tick(0.1, 102);  // a pending redraw holds the point
  EXPECT_EQ(ino.Lineno(), 0);
  // With pmax 3 the points run 0 to 3, so five steps from 0 wrap once and end on 1.
  for (int i = 0; i < 5; ++i) tick(0.4, 0);
  EXPECT_EQ(rec.points, (std::vector<int16_t>{1, 2, 3, 0, 1}));

  rec.points.clear();
  ino.TimerMain(true, 0, 0);  // an empty result list stops stepping
  EXPECT_FALSE(ino.Stepping());
  tick(0.4, 0);
  tick(0.4, 0);
  // A false first argument has to leave stepping off even though the list has five items.
  ino.TimerMain(false, 0, 5);
  EXPECT_FALSE(ino.Stepping());
}

TEST_F(Clocked, LongLinesWrapAtTheLast16BitPoint) {
  // Beyond the range of the 16-bit point number, so the step after 32767 must go to 0 and not turn
  // negative.
  rec.pmax = 40000;
  ino.setAutorunLine(1);
  ino.setItemno(7);
  At(36001.0);
  ino.TimerMain(true, 0, 1);
  ino.setLineno(32767);
  At(36002.0);
  ino.TimerMain(true, 0, 1);
  EXPECT_EQ(ino.Lineno(), 0);
}
