// The application object: timers under DoEvents and Run, the screen, App.
#include "platform/Application.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QPushButton>

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>

#include "platform/Form.h"
#include "platform/Timer.h"
#include "runtime/Cp932.h"
#include "runtime/Error.h"

using platform::Control;
using platform::Form;
using platform::Timer;

namespace {

// Counts before running body, so the body sees the number of its own tick: 1 in the first.
struct Ticks : platform::ControlEvents {
  int count = 0;
  std::function<void()> body;
  void Timer(Control&) override {
    ++count;
    if (body) body();
  }
};

// Runs DoEvents until done() holds or two seconds have gone; answers done().
bool PumpUntil(const std::function<bool()>& done) {
  // The steady clock keeps the limit right when the system time is changed.
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(2);
  while (!done() && std::chrono::steady_clock::now() < end) platform::DoEvents();
  return done();
}

// DoEvents for a while, for checking that nothing happens.
void PumpFor(std::chrono::milliseconds span) {
  const auto end = std::chrono::steady_clock::now() + span;
  while (std::chrono::steady_clock::now() < end) platform::DoEvents();
}

}  // namespace

TEST(Timer, TicksUnderDoEventsOnlyWhileEnabledWithAnInterval) {
  Form f(u"frmMapshs");
  Timer t(f, u"Timer1");
  Ticks ticks;
  t.setEvents(&ticks);
  EXPECT_TRUE(t.Enabled());
  EXPECT_EQ(t.Interval(), 0);
  EXPECT_FALSE(t.Visible());
  PumpFor(std::chrono::milliseconds(30));
  EXPECT_EQ(ticks.count, 0) << "interval 0 is off";

  t.setInterval(5);
  EXPECT_TRUE(PumpUntil([&] { return ticks.count >= 3; }));

  t.setEnabled(false);
  // Read after the timer is off, so any later tick would show as a difference.
  const int before = ticks.count;
  PumpFor(std::chrono::milliseconds(30));
  EXPECT_EQ(ticks.count, before);

  // The original's pattern: the tick switches its timer off for the length
  // of its work and on again.
  ticks.body = [&] {
    t.setEnabled(false);
    t.setEnabled(true);
  };
  t.setEnabled(true);
  // Three more ticks prove that the timer starts again after being switched off and on inside its
  // own tick; a single one could have come from the first start.
  EXPECT_TRUE(PumpUntil([&] { return ticks.count >= before + 3; }));
  t.setInterval(0);
  const int stopped = ticks.count;
  PumpFor(std::chrono::milliseconds(30));
  EXPECT_EQ(ticks.count, stopped);
  EXPECT_TRUE(t.Enabled()) << "interval 0 leaves Enabled alone";
}

TEST(Timer, IntervalOutsideItsRangeIsRefused) {
  Form f(u"f");
  Timer t(f, u"t");
  // The values just outside both ends of 0..65535, and one far beyond.
  for (int32_t bad : {-1, 65536, 1 << 30}) {
    try {
      t.setInterval(bad);
      // Reached only when setInterval did not throw.
      ADD_FAILURE() << bad;
    } catch (const runtime::Error& e) {
      EXPECT_EQ(e.number, 380);
    }
  }
  t.setInterval(65535);
  EXPECT_EQ(t.Interval(), 65535);
}

// Each tick runs DoEvents for 20 ms while the interval is 1 ms, so further ticks fall due during
// it. If one were delivered there, depth would reach 2.
TEST(Timer, ATickIsNotNestedInsideTheOneBefore) {
  Form f(u"f");
  Timer t(f, u"t");
  Ticks ticks;
  int depth = 0, deepest = 0;
  ticks.body = [&] {
    ++depth;
    deepest = std::max(deepest, depth);
    // Long work that keeps the events flowing.
    PumpFor(std::chrono::milliseconds(20));
    --depth;
  };
  t.setEvents(&ticks);
  t.setInterval(1);
  // Waiting for a second tick shows that the timer goes on after the long one, and is not merely
  // blocked.
  EXPECT_TRUE(PumpUntil([&] { return ticks.count >= 2; }));
  t.setEnabled(false);
  EXPECT_EQ(deepest, 1);
}

TEST(Timer, ATimerMayBeDestroyedByItsOwnTick) {
  Form f(u"f");
  auto t = std::make_unique<Timer>(f, u"t");
  Ticks ticks;
  // The running function belongs to ticks, not to the timer, so it survives the reset it performs.
  ticks.body = [&] { t.reset(); };
  t->setEvents(&ticks);
  t->setInterval(1);
  EXPECT_TRUE(PumpUntil([&] { return t == nullptr; }));
  // Time for a tick that was still queued to arrive; the count must stay at 1.
  PumpFor(std::chrono::milliseconds(10));
  EXPECT_EQ(ticks.count, 1);
  // The timer has also left its form's list of controls.
  EXPECT_TRUE(f.Controls().empty());
}

TEST(Run, EndsWithQuitOrWhenTheLastFormCloses) {
  Form f(u"f");
  Timer t(f, u"t");
  Ticks ticks;
  t.setEvents(&ticks);
  t.setInterval(5);

  // No form is shown yet, so this loop ends through Quit alone, and its number comes back from
  // Run.
  ticks.body = [&] { platform::Quit(7); };
  EXPECT_EQ(platform::Run(false), 7);

  f.Show();
  // Counting starts again so that the second tick of this run unloads the form. The body is
  // replaced before Run, or the old one would quit with 7.
  ticks.count = 0;
  ticks.body = [&] {
    if (ticks.count == 2) f.Unload();
  };
  EXPECT_EQ(platform::Run(), 0);
  // Exactly 2: the loop ended with the form and let no third tick through.
  EXPECT_EQ(ticks.count, 2);
  EXPECT_FALSE(f.Loaded());
  t.setEnabled(false);
}

TEST(Screen, TwipsPerPixelAreWholeAndSizesAreInTwips) {
  // The offscreen screen is 96 dots an inch.
  EXPECT_EQ(platform::Screen::TwipsPerPixelX(), 15);
  EXPECT_EQ(platform::Screen::TwipsPerPixelY(), 15);
  EXPECT_GT(platform::Screen::Width(), 0);
  // A size in whole pixels is a multiple of 15 twips.
  EXPECT_EQ(platform::Screen::Width() % 15, 0);
  EXPECT_EQ(platform::Screen::Height() % 15, 0);
  platform::Screen::setMousePointer(11);
  EXPECT_EQ(platform::Screen::MousePointer(), 11);
  // The pointer is shared by the whole process, so it is put back for the tests that follow.
  platform::Screen::setMousePointer(0);
  EXPECT_EQ(platform::Screen::MousePointer(), 0);
}

TEST(App, PathIsTheProgramFolderWithATrailingSeparator) {
  // canonical resolves symbolic links and leaves no trailing separator, so one is added for the
  // comparison.
  const std::string bin = std::filesystem::canonical(std::string(ZARVO_BINARY_DIR) + "/bin").string() + "/";
  EXPECT_EQ(runtime::ToUtf8(platform::App::Path()), bin);
  EXPECT_EQ(platform::App::EXEName(), u"platform_Application");
  // Must come before setTitle, which changes the title for the rest of the process.
  EXPECT_EQ(platform::App::Title(), u"platform_Application") << "the title starts as the program's name";
  platform::App::setTitle(u"Zarvo-Oru");
  EXPECT_EQ(platform::App::Title(), u"Zarvo-Oru");
  platform::App::setVersion(1, 5, 12);
  EXPECT_EQ(platform::App::Major(), 1);
  EXPECT_EQ(platform::App::Minor(), 5);
  EXPECT_EQ(platform::App::Revision(), 12);
}

// Qt's own dialogs and buttons speak the programs' language.
TEST(App, QtsOwnDialogsAndButtonsSpeakJapanese) {
  // Qt needs its application object before the first widget is made.
  platform::EnsureApplication();
  QDialogButtonBox buttons(QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Open);
  EXPECT_EQ(buttons.button(QDialogButtonBox::Cancel)->text(), QStringLiteral("キャンセル"));
  EXPECT_EQ(buttons.button(QDialogButtonBox::Open)->text(), QStringLiteral("開く"));
  // translate gives back the source text when it finds no translation, so a different text shows
  // that one is loaded, without fixing its wording.
  EXPECT_NE(QCoreApplication::translate("QFileDialog", "Look in:"), QStringLiteral("Look in:"));
  EXPECT_NE(QCoreApplication::translate("QColorDialog", "Select Color"), QStringLiteral("Select Color"));
  EXPECT_NE(QCoreApplication::translate("QPrintDialog", "Print"), QStringLiteral("Print"));
}
