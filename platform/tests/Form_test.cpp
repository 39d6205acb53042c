// Forms driven offscreen: life cycle, modal loops, activation, geometry,
// painting, the Controls collection and the translation of input events.
#include "platform/Form.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QEnterEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/Application.h"
#include "platform/Application_p.h"
#include "platform/CommandButton.h"
#include "platform/Control_p.h"
#include "platform/Image.h"
#include "platform/Keys.h"
#include "platform/Label.h"
#include "platform/ListBox.h"
#include "platform/ListView.h"
#include "platform/PictureBox.h"
#include "platform/TextBox.h"
#include "platform/TreeView.h"
#include "platform/Timer.h"
#include "runtime/Error.h"

using platform::Control;
using platform::Form;
using platform::Label;
using runtime::ustring;

namespace {

// Drives forms and controls through Qt and checks the events they raise. A Recorder set as the
// event handler writes each event as a line of text; a test acts, calls Take and compares the
// lines, which also empties the log for the next step. SendMouse and SendKey hand Qt events
// directly to a control's widget, so their results are in the log on return. A modal Show blocks
// its caller, so those tests act from timer handlers running inside the modal loop.
std::string Narrow(const ustring& s) { return std::string(s.begin(), s.end()); }

// Writes down every event it gets, as "Event sender args".
struct Recorder : platform::FormEvents {
  std::vector<std::string> log;
  // Copied into the cancel argument by the two unload handlers; a value other than 0 refuses the
  // unload.
  int16_t cancelQuery = 0, cancelUnload = 0;
  std::function<void(Control&)> onTimer, onPaint;
  // A negative value leaves the key as it came; from 0 on the value replaces it, so 0 can be used
  // to swallow a key.
  int16_t keyCodeAnswer = -1, keyAsciiAnswer = -1;

  // An array element is written with its index, as in lblS(1); a negative index means the control
  // is not in an array.
  static std::string Name(Control& c) {
    return Narrow(c.Name()) + (c.Index() >= 0 ? "(" + std::to_string(c.Index()) + ")" : "");
  }
  // Cuts off the fraction, so positions are logged as whole numbers.
  static std::string Num(float v) { return std::to_string(static_cast<int>(v)); }

  void Load(Form& f) override { log.push_back("Load " + Name(f)); }
  void Activate(Form& f) override { log.push_back("Activate " + Name(f)); }
  void Deactivate(Form& f) override { log.push_back("Deactivate " + Name(f)); }
  void QueryUnload(Form& f, int16_t& cancel, int16_t mode) override {
    log.push_back("QueryUnload " + Name(f) + " " + std::to_string(mode));
    cancel = cancelQuery;
  }
  void Unload(Form& f, int16_t& cancel) override {
    log.push_back("Unload " + Name(f));
    cancel = cancelUnload;
  }
  void Resize(Control& c) override { log.push_back("Resize " + Name(c)); }
  void Paint(Control& c) override {
    log.push_back("Paint " + Name(c));
    if (onPaint) onPaint(c);
  }
  // Ticks are not logged, so a running timer cannot disturb a comparison of the whole log.
  void Timer(Control& c) override {
    if (onTimer) onTimer(c);
  }
  void Click(Control& c) override { log.push_back("Click " + Name(c)); }
  void DblClick(Control& c) override { log.push_back("DblClick " + Name(c)); }
  void MouseDown(Control& c, int16_t b, int16_t s, float x, float y) override {
    log.push_back("MouseDown " + Name(c) + " " + std::to_string(b) + " " + std::to_string(s) + " " + Num(x) + " " + Num(y));
  }
  void MouseUp(Control& c, int16_t b, int16_t s, float x, float y) override {
    log.push_back("MouseUp " + Name(c) + " " + std::to_string(b) + " " + std::to_string(s) + " " + Num(x) + " " + Num(y));
  }
  void MouseMove(Control& c, int16_t b, int16_t s, float x, float y) override {
    log.push_back("MouseMove " + Name(c) + " " + std::to_string(b) + " " + Num(x) + " " + Num(y));
  }
  // Key lines leave out the sender. The code is logged before the answer replaces it, so the log
  // shows what arrived.
  void KeyDown(Control& c, int16_t& code, int16_t shift) override {
    log.push_back("KeyDown " + std::to_string(code) + " " + std::to_string(shift));
    if (keyCodeAnswer >= 0) code = keyCodeAnswer;
  }
  void KeyPress(Control& c, int16_t& ascii) override {
    log.push_back("KeyPress " + std::to_string(ascii));
    if (keyAsciiAnswer >= 0) ascii = keyAsciiAnswer;
  }
  void KeyUp(Control& c, int16_t& code, int16_t shift) override { log.push_back("KeyUp " + std::to_string(code)); }

  // Swapping with an empty vector hands over the lines and leaves the log empty in one step.
  std::vector<std::string> Take() {
    std::vector<std::string> out;
    out.swap(log);
    return out;
  }
};

using Log = std::vector<std::string>;

QWidget* WidgetOf(const Control& c) { return c.window()->widget; }

// The held argument is the state after the event: a press includes its own button, the release of
// the last button passes NoButton. The position is in the widget's pixels, whatever scale the
// control reports in.
void SendMouse(Control& c, QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons held,
               Qt::KeyboardModifiers mods = Qt::NoModifier) {
  QWidget* w = WidgetOf(c);
  QMouseEvent e(type, QPointF(at), w->mapToGlobal(QPointF(at)), button, held, mods);
  QApplication::sendEvent(w, &e);
}

// The release is sent even when a handler swallowed the press, so KeyUp is expected after a
// swallowed key too.
void SendKey(Control& c, int key, Qt::KeyboardModifiers mods, const QString& text) {
  QKeyEvent down(QEvent::KeyPress, key, mods, text);
  QApplication::sendEvent(WidgetOf(c), &down);
  QKeyEvent up(QEvent::KeyRelease, key, mods, text);
  QApplication::sendEvent(WidgetOf(c), &up);
}

class FormTest : public ::testing::Test {
 protected:
  void SetUp() override { platform::EnsureApplication(); }
  void TearDown() override {
    for (Form* f : Form::Forms()) f->Hide();
  }
};

}  // namespace

TEST_F(FormTest, ShowUnloadAndShowAgainRaiseTheEventsInOrder) {
  Recorder rec;
  Form frm(u"frmMain");
  frm.setEvents(&rec);
  EXPECT_FALSE(frm.Loaded());
  EXPECT_FALSE(frm.Visible());

  frm.Show();
  EXPECT_TRUE(frm.Loaded());
  EXPECT_TRUE(frm.Visible());
  EXPECT_EQ(Form::ActiveForm(), &frm);
  // The form is loaded and sized before it becomes active, so a Load handler runs ahead of the
  // first Resize and Activate.
  EXPECT_EQ(rec.Take(), (Log{"Load frmMain", "Resize frmMain", "Activate frmMain"}));

  frm.Hide();  // hidden, still loaded
  EXPECT_TRUE(frm.Loaded());
  frm.Show();
  // Hiding kept the form loaded, so the second Show raises neither Load nor Resize.
  EXPECT_EQ(rec.Take(), (Log{"Deactivate frmMain", "Activate frmMain"}));

  EXPECT_TRUE(frm.Unload());
  EXPECT_FALSE(frm.Loaded());
  EXPECT_FALSE(frm.Visible());
  // Mode 1 stands for an unload asked for by the program; the close box gives 0.
  EXPECT_EQ(rec.Take(), (Log{"QueryUnload frmMain 1", "Unload frmMain"}));
  EXPECT_TRUE(frm.Unload());  // nothing left to unload: no events
  EXPECT_TRUE(rec.Take().empty());

  // An unloaded form object can be shown again and goes through its whole start once more.
  frm.Show();
  EXPECT_EQ(rec.Take(), (Log{"Load frmMain", "Resize frmMain", "Activate frmMain"}));
}

// QueryUnload is asked first, and a refusal there ends the matter before Unload is raised. The
// answer -1 cancels as well as 1 does. After a refusal the form stays both loaded and visible.
TEST_F(FormTest, EitherUnloadHandlerCanCancel) {
  struct Case {
    int16_t query, unload;
    bool unloaded;
    Log log;
  };
  const Case cases[] = {
      {0, 0, true, {"QueryUnload f 1", "Unload f"}},
      {1, 0, false, {"QueryUnload f 1"}},
      {0, -1, false, {"QueryUnload f 1", "Unload f"}},
  };
  for (const Case& c : cases) {
    Recorder rec;
    Form f(u"f");
    f.setEvents(&rec);
    f.Show();
    // Drops the events of Show, so that the log compared below holds the unload alone.
    rec.Take();
    rec.cancelQuery = c.query;
    rec.cancelUnload = c.unload;
    EXPECT_EQ(f.Unload(), c.unloaded);
    EXPECT_EQ(f.Loaded(), !c.unloaded);
    EXPECT_EQ(f.Visible(), !c.unloaded);
    EXPECT_EQ(rec.Take(), c.log);
  }
}

TEST_F(FormTest, TheCloseBoxAsksWithItsOwnMode) {
  Recorder rec;
  Form f(u"f");
  f.setEvents(&rec);
  f.Show();
  rec.Take();
  rec.cancelQuery = 1;
  // Closing the Qt widget takes the way of the close box, and QueryUnload has run by the time
  // close returns.
  WidgetOf(f)->close();
  EXPECT_TRUE(f.Visible());
  EXPECT_EQ(rec.Take(), Log{"QueryUnload f 0"});
  rec.cancelQuery = 0;
  WidgetOf(f)->close();
  EXPECT_FALSE(f.Loaded());
}

// The timer handler ends the modal loop from inside, once by hiding and once by unloading. Show
// must return in both cases, but only the hidden dialog is still loaded afterwards.
TEST_F(FormTest, ModalShowReturnsWhenATimerHidesOrUnloadsTheForm) {
  for (bool unload : {false, true}) {
    Recorder rec;
    Form owner(u"owner");
    Form dlg(u"dlg");
    owner.setEvents(&rec);
    dlg.setEvents(&rec);
    owner.Show();
    platform::Timer tmr(dlg, u"tmr");
    tmr.setEvents(&rec);
    int ticks = 0;
    bool modalInTick = false;
    // IsModal is read before the form goes, since it is false again once Show has returned.
    rec.onTimer = [&](Control&) {
      ++ticks;
      modalInTick = dlg.IsModal();
      if (unload)
        dlg.Unload();
      else
        dlg.Hide();
    };
    tmr.setInterval(10);
    // The owner's own Show events are dropped here, so the log starts with the dialog's.
    rec.Take();
    dlg.Show(platform::vbModal);
    // The timer is still enabled, so a count of one shows that the loop ended with the first tick.
    EXPECT_EQ(ticks, 1);
    EXPECT_TRUE(modalInTick);
    EXPECT_FALSE(dlg.IsModal());
    EXPECT_FALSE(dlg.Visible());
    EXPECT_EQ(dlg.Loaded(), !unload);
    // The owner was active before and is again after.
    const Log log = rec.Take();
    // The slice below takes four entries, so the test must stop here if there are fewer.
    ASSERT_GE(log.size(), 4u);
    // The dialog is loaded and sized while the owner is still active; the activation changes hands
    // only after that.
    EXPECT_EQ(std::vector<std::string>(log.begin(), log.begin() + 4),
              (Log{"Load dlg", "Resize dlg", "Deactivate owner", "Activate dlg"}));
    EXPECT_EQ(log.back(), "Activate owner");
    EXPECT_EQ(Form::ActiveForm(), &owner);
    tmr.setEnabled(false);
  }
}

// The wait for an unanswered modal form, shortened for these tests.
struct ShortWait {
  // The setter returns the earlier wait, which the destructor puts back. This also happens when a
  // failed ASSERT leaves the test early.
  int before = platform::SetUnansweredWait(300);
  ~ShortWait() { platform::SetUnansweredWait(before); }
};

TEST_F(FormTest, AnUnansweredModalFormOffscreenReturnsAsCancelledAndSaysSo) {
  ShortWait wait;
  // The close box's way: QueryUnload with its mode; a form that refuses is
  // hidden and stays loaded, so the test goes on either way. A timer of
  // another form ticking all along (as the main window's does) answers
  // nothing.
  for (int16_t refuse : {0, 1}) {
    Recorder rec;
    // With 1 the form refuses the cancel: it must still be hidden and Show must return, but it
    // stays loaded. With 0 it is unloaded.
    rec.cancelQuery = refuse;
    Form dlg(u"frmPrint"), main(u"frmMain");
    dlg.setCaption(u"印刷設定");
    dlg.setEvents(&rec);
    platform::Timer ticking(main, u"Timer1");
    Recorder mainRec;
    int ticks = 0;
    mainRec.onTimer = [&](Control&) { ++ticks; };
    ticking.setEvents(&mainRec);
    ticking.setInterval(20);
    // Standard error is captured around the modal Show alone, because the notice about the
    // cancelled form is written there.
    testing::internal::CaptureStderr();
    dlg.Show(platform::vbModal);
    const std::string err = testing::internal::GetCapturedStderr();
    ticking.setEnabled(false);
    // More than one tick shows that the loop kept running events while it waited, and that a short
    // handler on another form did not keep the dialog open.
    EXPECT_GT(ticks, 1);
    EXPECT_FALSE(dlg.IsModal());
    EXPECT_FALSE(dlg.Visible());
    EXPECT_EQ(dlg.Loaded(), refuse != 0);
    const Log log = rec.Take();
    EXPECT_NE(std::find(log.begin(), log.end(), "QueryUnload frmPrint 0"), log.end());
    // The notice names the form by its caption.
    EXPECT_NE(err.find("\"印刷設定\""), std::string::npos) << err;
    EXPECT_NE(err.find("cancelled"), std::string::npos) << err;
  }
}

TEST_F(FormTest, AModalFormIsNotCancelledWhileAHandlerBegunInItsLoopWorks) {
  ShortWait wait;
  // A person acting for longer than the wait (events keep running): the
  // form is theirs to close.
  {
    Form dlg(u"dlg"), host(u"frmPerson");
    platform::Timer person(host, u"tmrPerson");
    Recorder rec;
    person.setEvents(&rec);
    rec.onTimer = [&](Control&) {
      // The handler runs events itself, so without this the timer could fire again inside its own
      // handler.
      person.setEnabled(false);
      // Eighty rounds of at least 10 ms take 800 ms or more, well past the shortened wait, all
      // within one handler.
      for (int i = 0; i < 80; ++i) {
        platform::DoEvents();
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
      }
      dlg.Hide();
    };
    person.setInterval(5);
    dlg.Show(platform::vbModal);
    // Hide leaves a form loaded, while a cancel that nobody refuses unloads it, so Loaded tells
    // the two endings apart.
    EXPECT_TRUE(dlg.Loaded()) << "hidden by the person, not cancelled";
  }
  // A modal form opened from a handler of one below it: the inner one is
  // cancelled while that handler runs, the outer one only once it is idle.
  {
    Form outer(u"outer"), inner(u"inner");
    platform::Timer tmr(outer, u"tmr");
    Recorder rec;
    tmr.setEvents(&rec);
    bool outerOpenAfterInner = false;
    rec.onTimer = [&](Control&) {
      tmr.setEnabled(false);
      // This blocks inside the outer form's handler until the inner form is cancelled; the line
      // after it then looks at whether the outer one is still open.
      inner.Show(platform::vbModal);
      outerOpenAfterInner = outer.Visible() && outer.IsModal();
    };
    tmr.setInterval(5);
    testing::internal::CaptureStderr();
    outer.Show(platform::vbModal);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_TRUE(outerOpenAfterInner);
    EXPECT_FALSE(inner.Loaded());
    EXPECT_FALSE(outer.Loaded());
    // The notices give the order of the cancels. Both must be found before the positions are
    // compared, as npos would count as a very large position.
    const size_t i = err.find("\"inner\""), o = err.find("\"outer\"");
    ASSERT_NE(i, std::string::npos) << err;
    ASSERT_NE(o, std::string::npos) << err;
    EXPECT_LT(i, o);
  }
}

// Error 400 answers a modal Show of a form that is already visible. Error 401 answers a modeless
// Show while a modal form is running, which has to be tried from a timer inside that loop.
TEST_F(FormTest, ShowingModalOverAShownFormOrModelessUnderAModalOneFails) {
  Form a(u"a"), b(u"b");
  a.Show();
  try {
    a.Show(platform::vbModal);
    FAIL() << "no error";
  } catch (const runtime::Error& e) {
    EXPECT_EQ(e.number, 400);
  }
  platform::Timer tmr(b, u"tmr");
  Recorder rec;
  tmr.setEvents(&rec);
  // Set inside the handler and checked after the modal Show has returned.
  int error = 0;
  Form c(u"c");
  rec.onTimer = [&](Control&) {
    try {
      c.Show();
    } catch (const runtime::Error& e) {
      error = e.number;
    }
    // Ends the modal loop whether or not the Show above failed.
    b.Hide();
  };
  tmr.setInterval(5);
  b.Show(platform::vbModal);
  tmr.setEnabled(false);
  EXPECT_EQ(error, 401);
  EXPECT_FALSE(c.Visible());
}

TEST_F(FormTest, OuterSizeHoldsTheFrameOfTheBorderStyle) {
  // Inner size in pixels of a 3000 x 2250 twips form (200 x 150 pixels
  // outside) for each border style.
  struct Case {
    int style;
    int innerWidth, innerHeight;
  };
  // The frame is what is missing from 200 x 150: a sizable form loses 8 across and 27 down (192 x
  // 123), a fixed single one 6 and 25. Tool windows lose less height than the others.
  const Case cases[] = {
      {platform::vbBSNone, 200, 150},        {platform::vbFixedSingle, 194, 125},
      {platform::vbSizable, 192, 123},       {platform::vbFixedDouble, 194, 125},
      {platform::vbFixedToolWindow, 194, 128}, {platform::vbSizableToolWindow, 192, 126},
  };
  for (const Case& c : cases) {
    Form f(u"f");
    // In pixel scale the inner size can be compared with the table directly, while Width and
    // Height stay in twips.
    f.setScaleMode(platform::vbPixels);
    f.setBorderStyle(c.style);
    f.Move(0, 0, 3000, 2250);
    EXPECT_EQ(f.Width(), 3000);
    EXPECT_EQ(f.Height(), 2250);
    EXPECT_EQ(f.ScaleWidth(), c.innerWidth) << c.style;
    EXPECT_EQ(f.ScaleHeight(), c.innerHeight) << c.style;
    EXPECT_EQ(f.PixelWidth(), c.innerWidth);
  }
}

TEST_F(FormTest, GeometryRoundsToWholePixelsHalvesToEven) {
  struct Case {
    float set, read;
  };
  // 15 twips a pixel: 100 -> 6.67 px -> 7; 97.5 -> 6.5 -> 6; 112.5 -> 7.5 -> 8.
  const Case cases[] = {{100, 105}, {97.5f, 90}, {112.5f, 120}, {-22.5f, -30}, {0, 0}};
  Form f(u"f");
  Label lbl(f, u"lbl");
  for (const Case& c : cases) {
    lbl.setLeft(c.set);
    EXPECT_EQ(lbl.Left(), c.read) << c.set;
    // Only a position may be negative; a negative size raises error 380, as the height below
    // shows.
    if (c.set >= 0) {
      lbl.setWidth(c.set);
      EXPECT_EQ(lbl.Width(), c.read) << c.set;
    }
  }
  try {
    lbl.setHeight(-15);
    FAIL() << "no error";
  } catch (const runtime::Error& e) {
    EXPECT_EQ(e.number, 380);
  }
}

TEST_F(FormTest, ResizeFollowsEverySizeChangeAndTheScaleFollowsTheSize) {
  Recorder rec;
  Form f(u"f");
  f.setEvents(&rec);
  // Loading without showing gives the form a window and its first events, which are dropped below.
  f.Load();
  f.setScaleMode(platform::vbPixels);
  rec.Take();
  f.setWidth(3000);  // hidden but loaded
  EXPECT_EQ(rec.Take(), Log{"Resize f"});
  // 3000 twips are 200 pixels, less the 8 of a sizable frame.
  EXPECT_EQ(f.ScaleWidth(), 200 - 8);
  f.Move(150, 300);  // moving alone keeps the size
  EXPECT_TRUE(rec.Take().empty());
  EXPECT_EQ(f.Left(), 150);
  EXPECT_EQ(f.Top(), 300);
  f.Show();
  f.setHeight(1500);
  const Log log = rec.Take();
  // The Resize for the width was taken earlier. The first Show raises one though the size did not
  // change since, and setHeight raises the other.
  EXPECT_EQ(std::count(log.begin(), log.end(), "Resize f"), 2) << "one at the first Show, one for the height";
  // 1500 twips are 100 pixels, less the 27 that a sizable frame takes from the height.
  EXPECT_EQ(f.ScaleHeight(), 100 - 27);
}

TEST_F(FormTest, PaintRedrawsOnlyWithoutAutoRedraw) {
  Recorder rec;
  Form f(u"f");
  f.setEvents(&rec);
  f.setScaleMode(platform::vbPixels);
  f.Show();
  rec.onPaint = [&](Control&) { f.Line(0, 0, 10, 10, 0x0000FF, platform::LineBox::BoxFill); };
  // Lets the repaint caused by Show happen now, so that it is not counted below.
  platform::DoEvents();
  rec.Take();
  // Refresh paints before it returns, so the Paint event can be checked without running events.
  f.Refresh();
  EXPECT_EQ(rec.Take(), Log{"Paint f"});
  EXPECT_EQ(f.Point(5, 5), 0x0000FF);
  // Drawing outside Paint stays until the next real repaint.
  f.PSet(20, 20, 0x00FF00);
  platform::DoEvents();
  EXPECT_EQ(f.Point(20, 20), 0x00FF00);
  EXPECT_EQ(rec.Take(), Log{});
  f.Refresh();
  // The point at 30, 30 lies outside the box drawn by the handler and so shows the plain back
  // colour to compare with.
  EXPECT_EQ(f.Point(20, 20), f.Point(30, 30)) << "the repaint cleared it to the back colour";
  EXPECT_EQ(rec.Take(), Log{"Paint f"});

  // With AutoRedraw on, the drawing is kept: the point survives a Refresh, and no Paint event is
  // raised.
  f.setAutoRedraw(true);
  rec.onPaint = nullptr;
  f.PSet(20, 20, 0x00FF00);
  f.Refresh();
  EXPECT_TRUE(rec.Take().empty());
  EXPECT_EQ(f.Point(20, 20), 0x00FF00);
}

TEST_F(FormTest, ActivationMovesBetweenFormsAndBackWhenOneHides) {
  Recorder rec;
  Form a(u"a"), b(u"b");
  a.setEvents(&rec);
  b.setEvents(&rec);
  a.Show();
  b.Show();
  rec.Take();
  b.Hide();
  // The form that goes is told first, then the one that takes over.
  EXPECT_EQ(rec.Take(), (Log{"Deactivate b", "Activate a"}));
  EXPECT_EQ(Form::ActiveForm(), &a);
  a.Hide();
  EXPECT_EQ(rec.Take(), Log{"Deactivate a"});
  // With no visible form left there is no active form, and nobody receives an Activate.
  EXPECT_EQ(Form::ActiveForm(), nullptr);
}

TEST_F(FormTest, ControlsAreListedFoundAndCopiedAsArrayElements) {
  Recorder rec;
  Form f(u"frm");
  // Held by pointer because LoadElement hands out its copy as a Control pointer too, and both are
  // handled alike below.
  auto lbl0 = std::make_unique<Label>(f, u"lblS", 0);
  Label other(f, u"lblX");
  platform::Timer tmr(f, u"Timer1");
  lbl0->setEvents(&rec);
  lbl0->setCaption(u"行");
  lbl0->setTag(u"t");
  lbl0->Move(150, 300, 1500, 450);
  // The list keeps the order of creation and includes controls that show nothing, such as the
  // timer.
  EXPECT_EQ(f.Controls(), (std::vector<Control*>{lbl0.get(), &other, &tmr}));
  // Names are matched without regard to case.
  EXPECT_EQ(f.FindControl(u"LBLS", 0), lbl0.get());
  EXPECT_EQ(f.FindControl(u"lblS"), nullptr) << "the element needs its index";
  EXPECT_EQ(f.FindControl(u"timer1"), &tmr);

  // The caller owns the new element. It takes over caption, tag, place, size and event handler
  // from its source, but starts hidden.
  std::unique_ptr<Control> copy = lbl0->LoadElement(1);
  auto* lbl1 = dynamic_cast<Label*>(copy.get());
  ASSERT_NE(lbl1, nullptr);
  EXPECT_EQ(lbl1->Index(), 1);
  EXPECT_EQ(lbl1->Caption(), u"行");
  EXPECT_EQ(lbl1->Tag(), u"t");
  EXPECT_EQ(lbl1->Left(), 150);
  EXPECT_EQ(lbl1->Height(), 450);
  EXPECT_FALSE(lbl1->Visible());
  EXPECT_EQ(lbl1->Events(), &rec);
  EXPECT_EQ(f.FindControl(u"lblS", 1), lbl1);

  struct Case {
    const Control* from;
    int index;
    int error;
  };
  // An index already in use gives 360, a control that is not in an array 343, and a negative index
  // 380. The first case relies on the element loaded above being still alive.
  const Case errors[] = {{lbl0.get(), 1, 360}, {&other, 1, 343}, {lbl0.get(), -1, 380}};
  for (const Case& c : errors) {
    try {
      c.from->LoadElement(c.index);
      ADD_FAILURE() << "no error for " << c.error;
    } catch (const runtime::Error& e) {
      EXPECT_EQ(e.number, c.error);
    }
  }

  copy.reset();  // unloading an element takes it off the list
  EXPECT_EQ(f.FindControl(u"lblS", 1), nullptr);
  EXPECT_EQ(f.Controls().size(), 3u);
}

TEST_F(FormTest, ControlsOutliveTheirContainerOrForm) {
  Form f(u"f"), g(u"g");
  auto holder = std::make_unique<Label>(f, u"holder");
  Label inner(*holder, u"inner");
  EXPECT_EQ(inner.Container(), holder.get());
  try {
    // A control cannot move into another form.
    inner.setContainer(g);
    FAIL() << "no error";
  } catch (const runtime::Error& e) {
    EXPECT_EQ(e.number, 5);
  }
  try {
    // A container cannot go into its own child, which would close a circle. Both refusals raise
    // error 5.
    holder->setContainer(inner);
    FAIL() << "no error";
  } catch (const runtime::Error& e) {
    EXPECT_EQ(e.number, 5);
  }
  // When a container is destroyed its children are not: they move up to the form, in the
  // platform's view and in Qt's widget tree alike.
  holder.reset();
  EXPECT_EQ(inner.Container(), &f);
  EXPECT_EQ(WidgetOf(inner)->parentWidget(), WidgetOf(f));

  auto h = std::make_unique<Form>(u"h");
  Label orphan(*h, u"orphan");
  // Without its form the control has no parent or container, yet its properties must go on
  // working.
  h.reset();
  EXPECT_EQ(orphan.Parent(), nullptr);
  EXPECT_EQ(orphan.Container(), nullptr);
  orphan.setCaption(u"still answers");
  orphan.Move(15, 15, 150, 150);
  EXPECT_EQ(orphan.Width(), 150);
}

// A pointer passing over a control with no button held: the move goes to
// the form's window, as the window system hands it over, and Qt finds the
// widget under it and delivers it only where mouse tracking is on.
TEST_F(FormTest, MovesWithNoButtonHeldReachEveryControlUnderThePointer) {
  Recorder rec;
  Form f(u"f");
  f.setEvents(&rec);
  f.setScaleMode(platform::vbPixels);
  f.Move(0, 0, 9000, 6000);
  std::vector<std::unique_ptr<Control>> controls;
  controls.push_back(std::make_unique<platform::PictureBox>(f, u"pic"));
  controls.push_back(std::make_unique<Label>(f, u"lbl"));
  controls.push_back(std::make_unique<platform::Image>(f, u"img"));
  controls.push_back(std::make_unique<platform::TextBox>(f, u"txt"));
  controls.push_back(std::make_unique<platform::CommandButton>(f, u"cmd"));
  controls.push_back(std::make_unique<platform::ListBox>(f, u"lst"));
  controls.push_back(std::make_unique<platform::ListView>(f, u"lvw"));
  controls.push_back(std::make_unique<platform::TreeView>(f, u"tvw"));
  for (size_t i = 0; i < controls.size(); ++i) {
    controls[i]->setEvents(&rec);
    // Lays the controls out four to a row. Control 5 is in column 1 of row 1, at 1200 and 1650
    // twips. Each is 60 x 80 pixels with gaps of 10 across, so no two overlap.
    controls[i]->Move(float(150 + 1050 * (i % 4)), float(150 + 1500 * (i / 4)), 900, 1200);
  }
  f.Show();
  // The window handle is there only once the form has been shown. Sending to it, and not to a
  // widget, leaves it to Qt to find the control under the pointer.
  QWindow* window = WidgetOf(f)->window()->windowHandle();
  ASSERT_NE(window, nullptr);
  auto move = [&](QPoint at) {
    QMouseEvent e(QEvent::MouseMove, QPointF(at), QPointF(window->mapToGlobal(at)), Qt::NoButton, Qt::NoButton,
                  Qt::NoModifier);
    QApplication::sendEvent(window, &e);
  };
  rec.Take();
  for (auto& c : controls) {
    SCOPED_TRACE(Narrow(c->Name()));
    // Well inside the control, clear of a list's header and frame.
    const QPoint at = WidgetOf(*c)->mapTo(WidgetOf(f)->window(), QPoint(30, 40));
    move(at);
    // The second place differs from the first, so a control that repeated its old position would
    // be caught below.
    move(at + QPoint(2, 1));
    // Coming in, Qt tells of the entry too, which the control hears as a
    // move at the same place.
    const Log log = rec.Take();
    ASSERT_GE(log.size(), 2u);
    ASSERT_LE(log.size(), 3u);
    // Searching backwards from position 0 matches at the very start only, so this tests the
    // prefix. The 0 after the name means that no button is held.
    for (const std::string& l : log) EXPECT_EQ(l.rfind("MouseMove " + Narrow(c->Name()) + " 0 ", 0), 0u) << l;
    EXPECT_NE(log[log.size() - 2], log.back()) << "the second move reports its own place";
  }
  // The form's own ground.
  const QPoint ground = WidgetOf(f)->mapTo(WidgetOf(f)->window(), QPoint(3, 130));
  // Column 3 lies left of the controls, which start at pixel 10, so the form itself gets the move.
  move(ground);
  EXPECT_EQ(rec.Take(), Log{"MouseMove f 0 3 130"});

  // A control that comes to a resting pointer (shown or moved under it)
  // is told by Qt with an enter event only: it hears of it as a move there.
  Control& pic = *controls[0];
  const QPoint inside = WidgetOf(pic)->mapTo(WidgetOf(f)->window(), QPoint(5, 6));
  move(inside);
  // The line logged for a real move to this place is kept as the expected text, so the enter event
  // has to produce exactly the same.
  const std::string there = rec.Take().back();
  pic.setVisible(false);
  pic.setVisible(true);
  // Hiding and showing the control may log moves of its own; they are dropped, so that only the
  // enter event counts.
  rec.Take();
  QEnterEvent enter(QPointF(5, 6), QPointF(inside), QPointF(window->mapToGlobal(inside)));
  QApplication::sendEvent(WidgetOf(pic), &enter);
  EXPECT_EQ(rec.Take(), Log{there});
}

TEST_F(FormTest, MouseEventsComeInTheOriginalsOrderAndUnits) {
  Recorder rec;
  Form f(u"f");
  f.setEvents(&rec);
  f.setScaleMode(platform::vbPixels);
  Label lbl(f, u"lbl");
  lbl.setEvents(&rec);
  f.Show();
  rec.Take();

  // A label reports twips; the form its own scale (pixels here).
  SendMouse(lbl, QEvent::MouseButtonPress, {4, 2}, Qt::LeftButton, Qt::LeftButton, Qt::ShiftModifier);
  SendMouse(lbl, QEvent::MouseButtonRelease, {4, 2}, Qt::LeftButton, Qt::NoButton, Qt::ShiftModifier);
  // The label gives 4 and 2 pixels as 60 and 30 twips. Click follows MouseUp.
  EXPECT_EQ(rec.Take(), (Log{"MouseDown lbl 1 1 60 30", "MouseUp lbl 1 1 60 30", "Click lbl"}));

  // Button 2 is the right one and shift 2 the Control key; a held Shift key counted 1 above.
  SendMouse(f, QEvent::MouseButtonPress, {10, 20}, Qt::RightButton, Qt::RightButton, Qt::ControlModifier);
  SendMouse(f, QEvent::MouseMove, {11, 21}, Qt::NoButton, Qt::RightButton);
  SendMouse(f, QEvent::MouseButtonRelease, {400, 21}, Qt::RightButton, Qt::NoButton);
  EXPECT_EQ(rec.Take(), (Log{"MouseDown f 2 2 10 20", "MouseMove f 2 11 21", "MouseUp f 2 0 400 21"}))
      << "released outside: no Click";

  SendMouse(f, QEvent::MouseButtonPress, {1, 1}, Qt::LeftButton, Qt::LeftButton);
  SendMouse(f, QEvent::MouseButtonRelease, {1, 1}, Qt::LeftButton, Qt::NoButton);
  SendMouse(f, QEvent::MouseButtonDblClick, {1, 1}, Qt::LeftButton, Qt::LeftButton);
  SendMouse(f, QEvent::MouseButtonRelease, {1, 1}, Qt::LeftButton, Qt::NoButton);
  // The second press arrives as DblClick in place of another MouseDown, and its release raises
  // MouseUp without a second Click.
  EXPECT_EQ(rec.Take(), (Log{"MouseDown f 1 0 1 1", "MouseUp f 1 0 1 1", "Click f", "DblClick f", "MouseUp f 1 0 1 1"}));
}

TEST_F(FormTest, KeysBecomeVirtualKeyCodesAndCodePageCharacters) {
  struct Case {
    int key;
    Qt::KeyboardModifiers mods;
    QString text;
    Log log;
  };
  // Keypad digits have codes apart from the upper row: keypad 5 gives 101, while 7 above the
  // letters gives 55. Control and Alt add up as 2 + 4 = 6. Keys without text raise no KeyPress.
  // The code 0x82A0 is 33440, which as a signed 16-bit number is 33440 - 65536 = -32096.
  const Case cases[] = {
      {Qt::Key_Z, Qt::NoModifier, "z", {"KeyDown 90 0", "KeyPress 122", "KeyUp 90"}},
      {Qt::Key_Z, Qt::ShiftModifier, "Z", {"KeyDown 90 1", "KeyPress 90", "KeyUp 90"}},
      {Qt::Key_5, Qt::KeypadModifier, "5", {"KeyDown 101 0", "KeyPress 53", "KeyUp 101"}},
      {Qt::Key_7, Qt::NoModifier, "7", {"KeyDown 55 0", "KeyPress 55", "KeyUp 55"}},
      {Qt::Key_Escape, Qt::NoModifier, "\x1b", {"KeyDown 27 0", "KeyPress 27", "KeyUp 27"}},
      {Qt::Key_F1, Qt::NoModifier, "", {"KeyDown 112 0", "KeyUp 112"}},
      {Qt::Key_Left, Qt::ControlModifier | Qt::AltModifier, "", {"KeyDown 37 6", "KeyUp 37"}},
      // A character typed without a key code of its own: KeyPress only, with
      // its code page 932 code as a 16-bit number (0x82A0).
      {Qt::Key_unknown, Qt::NoModifier, QString::fromUtf16(u"あ"), {"KeyPress -32096"}},
  };
  Recorder rec;
  Form f(u"f");
  f.setEvents(&rec);
  for (const Case& c : cases) {
    // The form has not been shown; the events go straight to its widget and need no focus.
    SendKey(f, c.key, c.mods, c.text);
    EXPECT_EQ(rec.Take(), c.log) << c.key;
  }
  // KeyAscii 0 swallows the key: the window never sees it (and so never
  // turns it down).
  for (int16_t answer : {int16_t(-1), int16_t(0)}) {
    rec.keyAsciiAnswer = answer;
    QKeyEvent press(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, "a");
    // Accepted beforehand, so a refusal afterwards can only come from the window. With -1 the key
    // reaches it and is turned down; with 0 the press stays accepted.
    press.accept();
    QApplication::sendEvent(WidgetOf(f), &press);
    EXPECT_EQ(press.isAccepted(), answer == 0);
  }
}

TEST_F(FormTest, WindowStateMaximisesToTheScreenAndBack) {
  Recorder rec;
  Form f(u"frmMap");
  f.setEvents(&rec);
  f.Move(0, 0, 3000, 2250);
  f.Show();
  rec.Take();
  f.setWindowState(platform::vbMaximized);
  // Maximising may finish only when events run, so the size is checked after this.
  platform::DoEvents();
  EXPECT_EQ(f.WindowState(), platform::vbMaximized);
  // The inner area spans the screen, less what the window system keeps.
  EXPECT_GT(f.ScaleWidth(), platform::Screen::Width() * 0.9);
  EXPECT_LE(f.ScaleWidth(), platform::Screen::Width());
  const Log log = rec.Take();
  // Going to full size must raise a single Resize, not one for each step on the way.
  EXPECT_EQ(std::count(log.begin(), log.end(), "Resize frmMap"), 1);
  f.setWindowState(platform::vbNormal);
  platform::DoEvents();
  EXPECT_EQ(f.WindowState(), platform::vbNormal);
  // The outer width from before is restored.
  EXPECT_EQ(f.Width(), 3000);
  try {
    // A value outside the known window states raises error 380.
    f.setWindowState(3);
    FAIL() << "no error";
  } catch (const runtime::Error& e) {
    EXPECT_EQ(e.number, 380);
  }
}
