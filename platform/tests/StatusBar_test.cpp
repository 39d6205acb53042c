// Status bars: docking at the bottom, panel widths and autosizing, panel
// clicks and the simple style.
#include "platform/StatusBar.h"

#include <gtest/gtest.h>

#include "CommonControls.h"
#include "EventLog.h"
#include "platform/Control_p.h"

using namespace testing_controls;
using namespace testing_events;
using platform::Form;
using platform::Panel;
using platform::StatusBar;

namespace {

// Puts a status bar on a form and checks its geometry, its error numbers and the events it raises.
// The control measures in twips while clicks on its widget are given in pixels, so Tpp converts
// between the two. Each test builds its own form and bar and adds panels to the one that a new bar
// already has. The click test collects event names in a log that Take returns and empties.
class StatusBarTest : public ControlTest {};

// Panel events go into the same log as the mouse events, so one comparison also checks their
// order.
struct BarLog : EventLog, platform::StatusBarEvents {
  void PanelClick(StatusBar&, Panel& p) override { log.push_back("PanelClick " + std::to_string(p.Index())); }
  void PanelDblClick(StatusBar&, Panel& p) override { log.push_back("PanelDblClick " + std::to_string(p.Index())); }
};

int Tpp() { return platform::Screen::TwipsPerPixelX(); }

TEST_F(StatusBarTest, ItDocksAtTheBottomAndFollowsTheForm) {
  Form f(u"frmMap");
  f.Move(0, 0, 9000, 6000);
  StatusBar sb(f, u"sbrSts");
  EXPECT_EQ(sb.Panels().Count(), 1);
  EXPECT_EQ(sb.Align(), platform::vbAlignBottom);
  f.Show();
  // Reads the form's inner size anew at each call, so the same check serves after a resize.
  auto check = [&] {
    const QSize inner = f.window()->InnerSize();
    EXPECT_EQ(sb.Width(), static_cast<float>(inner.width() * Tpp()));
    EXPECT_EQ(sb.Top() + sb.Height(), static_cast<float>(inner.height() * platform::Screen::TwipsPerPixelY()));
    EXPECT_EQ(sb.Left(), 0.0f);
  };
  check();
  f.Move(0, 0, 7000, 5000);
  // Lets pending resize and layout events run before the position is compared again.
  QApplication::processEvents();
  check();
  sb.setHeight(600);  // the layout sets the height: the bar stays at the bottom
  check();
  EXPECT_EQ(ErrorOf([&] { sb.setAlign(5); }), 380);
  // Without an alignment the bar keeps the place Move gives it.
  sb.setAlign(platform::vbAlignNone);
  sb.Move(90, 210, 3000, 390);
  EXPECT_EQ(sb.Top(), 210.0f);
}

TEST_F(StatusBarTest, PanelsKeepTheWidthsTheLayoutSets) {
  Form f(u"f");
  StatusBar sb(f, u"sb");
  auto& panels = sb.Panels();
  for (int i = 2; i <= 8; ++i) panels.Add();
  // The wide case of the main window with w = 180 twips and 12000 inner.
  const float w = 180, scw = 12000;
  // The first panel gets 12000 - 52.5 * 180 = 2550. The other seven add up to 50 * 180 = 9000, so
  // 450 twips of the inner width stay free.
  const float widths[] = {scw - 52.5f * w, 10.5f * w, 6.5f * w, 10.5f * w, 5.5f * w, 8 * w, 8 * w, w};
  for (int i = 0; i < 8; ++i) panels.Item(i + 1).setWidth(widths[i]);
  const float expected[] = {2550, 1890, 1170, 1890, 990, 1440, 1440, 180};
  for (int i = 0; i < 8; ++i) EXPECT_EQ(panels.Item(i + 1).Width(), expected[i]) << i + 1;
  EXPECT_EQ(panels.Item(8).MinWidth(), 180.0f);  // lowered with the width
  // Panel 2 starts after the 2550 twips of panel 1 and a gap of two pixels.
  EXPECT_EQ(panels.Item(2).Left(), 2550.0f + 2 * Tpp());
  panels.Item(2).setText(u" 35.1234 139.5678");
  EXPECT_EQ(ErrorOf([&] { panels.Item(1).setWidth(-1); }), 380);
  EXPECT_EQ(ErrorOf([&] { panels.Item(1).setAutoSize(3); }), 380);
  EXPECT_EQ(ErrorOf([&] { panels.Item(9); }), 35600);
  // The first Add succeeds; the second meets the key k already in use.
  EXPECT_EQ(ErrorOf([&] { panels.Add(0, u"k"); panels.Add(0, u"k"); }), 35602);
}

TEST_F(StatusBarTest, SpringsShareWhatTheOthersLeave) {
  Form f(u"f");
  StatusBar sb(f, u"sb");
  sb.setAlign(platform::vbAlignNone);
  sb.Move(0, 0, 300 * Tpp(), 300);
  auto& panels = sb.Panels();
  Panel& fixed = panels.Item(1);
  fixed.setWidth(100 * Tpp());
  Panel& a = panels.Add();
  Panel& b = panels.Add();
  for (Panel* p : {&a, &b}) {
    p->setMinWidth(10 * Tpp());
    p->setAutoSize(platform::sbrSpring);
  }
  // Of 300 pixels the fixed panel takes 100 and the two minimums 20; the remaining 180 give each
  // spring 90 on top of its 10.
  EXPECT_EQ(a.Width(), static_cast<float>((10 + 90) * Tpp()));
  EXPECT_EQ(b.Width(), a.Width());
  b.setVisible(false);  // a hidden panel takes no room
  // The hidden panel gives up its minimum too: 300 - 100 - 10 = 190 go to the one spring left.
  EXPECT_EQ(a.Width(), static_cast<float>((10 + 190) * Tpp()));
  Panel& c = panels.Add(0, u"", u"", platform::sbrText);
  c.setAutoSize(platform::sbrContents);
  // With no minimum the text alone decides the width, so the two texts can be compared.
  c.setMinWidth(0);
  c.setText(u"WWWWWWWWWWWWWWWWWWWW");
  const float wide = c.Width();
  c.setText(u"W");
  EXPECT_LT(c.Width(), wide);
}

TEST_F(StatusBarTest, AClickOnAPanelNamesIt) {
  Form f(u"f");
  StatusBar sb(f, u"sb");
  sb.Panels().Item(1).setWidth(100 * Tpp());
  sb.Panels().Add().setWidth(100 * Tpp());
  BarLog ev;
  sb.setEvents(&ev);
  f.Show();
  QWidget* w = WidgetOf(sb);
  // Panel 1 is 100 pixels wide, so x = 150 falls in panel 2.
  ClickAt(w, QPoint(150, w->height() / 2));
  EXPECT_EQ(ev.Take(), (Log{"MouseDown sb 1", "MouseUp sb 1", "Click sb", "PanelClick 2"}));
  DoubleClickAt(w, QPoint(20, w->height() / 2));
  Log got = ev.Take();
  EXPECT_NE(std::find(got.begin(), got.end(), "PanelDblClick 1"), got.end());
  EXPECT_EQ(sb.PanelAt(50.0f * Tpp()), &sb.Panels().Item(1));
  // Both panels end shortly after 200 pixels, so 250 lies on no panel.
  EXPECT_EQ(sb.PanelAt(250.0f * Tpp()), nullptr);
  sb.setStyle(platform::sbrSimple);
  sb.setSimpleText(u"読み込み中");
  // The simple style shows no panels, so a place that gave panel 1 before now gives none, and the
  // click below raises no PanelClick.
  EXPECT_EQ(sb.PanelAt(50.0f * Tpp()), nullptr);
  ClickAt(w, QPoint(20, w->height() / 2));
  EXPECT_EQ(ev.Take(), (Log{"MouseDown sb 1", "MouseUp sb 1", "Click sb"}));
}

}  // namespace
