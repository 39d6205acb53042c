// Toolbars: buttons by index and key with separators inserted between
// them, pictures from the image list, ButtonClick for enabled buttons,
// check and group buttons, docking at the top.
#include "platform/Toolbar.h"

#include <gtest/gtest.h>

#include <QToolButton>

#include "CommonControls.h"
#include "EventLog.h"
#include "platform/Control_p.h"
#include "platform/ImageList.h"

using namespace testing_controls;
using namespace testing_events;
using platform::Button;
using platform::Form;
using platform::Toolbar;
using runtime::ustring;

namespace {

class ToolbarTest : public ControlTest {};

struct BarLog : EventLog, platform::ToolbarEvents {
  void ButtonClick(Toolbar&, Button& b) override { log.push_back("ButtonClick " + Narrow(b.Key())); }
};

// Finds the Qt button by its caption among the visible children of the bar's widget, so the form
// must be shown first; before that, or when no caption matches, the answer is null. With equal
// captions the first child found wins.
QToolButton* ButtonWidget(const Toolbar& t, const Button& b) {
  for (QToolButton* w : WidgetOf(t)->findChildren<QToolButton*>())
    if (w->text() == QString::fromStdU16String(b.Caption()) && w->isVisible()) return w;
  return nullptr;
}

// The main window's toolbar: eleven buttons, then separators inserted at 5,
// 8 and 12.
void MainButtons(Toolbar& t) {
  const char16_t* keys[] = {u"  戻る  ", u"進む", u"閉じる", u"更新", u"一覧", u"編集",
                            u"検索",     u"座標", u"ツール", u"印刷", u"ﾍﾙﾌﾟ"};
  // Index i is one past the buttons added so far, so this loop appends. The pictures run from 22 +
  // 1 = 23 to 22 + 11 = 33, which is why the image list of the first test holds 33 pictures.
  for (int i = 1; i <= 11; ++i) {
    Button& b = t.Buttons().Add(i, keys[i - 1], keys[i - 1], platform::tbrDefault, 22 + i);
    b.setEnabled(false);
    b.setToolTipText(u"tip " + ustring(keys[i - 1]));
  }
  // Positions count the separators already in place: 5 puts SEP2 before the fifth button, 8 then
  // lands before the seventh and 12 before the tenth. Reordering these three calls would move the
  // gaps.
  t.Buttons().Add(5, u"SEP2", u"", platform::tbrSeparator);
  t.Buttons().Add(8, u"SEP3", u"", platform::tbrSeparator);
  t.Buttons().Add(12, u"SEP4", u"", platform::tbrSeparator);
}

TEST_F(ToolbarTest, SeparatorsInsertedByIndexMoveTheButtonsAfterThem) {
  Form f(u"frmMap");
  platform::ImageList iml(f, u"imlItem");
  for (int i = 1; i <= 33; ++i) iml.ListImages().Add(0, u"", Framed(16, 16, 0x10000 * i, 0x800080));
  Toolbar t(f, u"Tbar1");
  t.setImageList(&iml);
  MainButtons(t);
  std::string order;
  for (int i = 1; i <= t.Buttons().Count(); ++i) order += Narrow(t.Buttons().Item(i).Key()) + "|";
  EXPECT_EQ(order, "  ??  |??|???|??|SEP2|??|??|SEP3|??|??|???|SEP4|??|????|");
  EXPECT_EQ(t.Buttons().Item(u"SEP3").Index(), 8);
  // Eleventh button plus the three separators before it: 11 + 3 = 14.
  EXPECT_EQ(t.Buttons().Item(u"ﾍﾙﾌﾟ").Index(), 14);
  EXPECT_EQ(t.Buttons().Item(u"  戻る  ").Image(), 23);
  // All buttons alike; gaps narrower; the bar is as high as its buttons.
  const Button& back = t.Buttons().Item(1);
  EXPECT_EQ(t.Buttons().Item(u"印刷").Width(), back.Width());
  EXPECT_LT(t.Buttons().Item(u"SEP2").Width(), back.Width());
  EXPECT_EQ(t.Buttons().Item(u"一覧").Left(), t.Buttons().Item(u"SEP2").Left() + t.Buttons().Item(u"SEP2").Width());
  EXPECT_GT(t.Height(), back.Height());
  t.setHeight(3000);
  // The 3000 asked for does not stick: the height is the button height plus four pixels in twips.
  EXPECT_EQ(t.Height(), back.Height() + 4 * platform::Screen::TwipsPerPixelY());
  f.Show();
  QToolButton* w = ButtonWidget(t, back);
  ASSERT_NE(w, nullptr);
  EXPECT_FALSE(w->icon().isNull());
  EXPECT_EQ(w->toolTip(), QString::fromStdU16String(u"tip   戻る  "));
  EXPECT_EQ(ErrorOf([&] { t.Buttons().Add(0, u"SEP2"); }), 35602);
  // With 14 entries, 15 would still append; 16 would leave a hole and is refused.
  EXPECT_EQ(ErrorOf([&] { t.Buttons().Add(16); }), 35600);
  EXPECT_EQ(ErrorOf([&] { t.Buttons().Add(0, u"x", u"x", 6); }), 380);
  EXPECT_EQ(ErrorOf([&] { t.Buttons().Item(u"TL1"); }), 35601);
}

TEST_F(ToolbarTest, OnlyEnabledButtonsRaiseButtonClick) {
  Form f(u"f");
  Toolbar t(f, u"Tbar1");
  MainButtons(t);
  BarLog ev;
  t.setEvents(&ev);
  f.Show();
  Button& close = t.Buttons().Item(u"閉じる");
  ClickAt(ButtonWidget(t, close));
  // The bar still reports the press and release over a disabled button, but no ButtonClick
  // follows.
  EXPECT_EQ(ev.Take(), (Log{"MouseDown Tbar1 1", "MouseUp Tbar1 1"}));
  close.setEnabled(true);
  ClickAt(ButtonWidget(t, close));
  // The click is reported last, after the release.
  EXPECT_EQ(ev.Take(), (Log{"MouseDown Tbar1 1", "MouseUp Tbar1 1", "ButtonClick " + Narrow(u"閉じる")}));
}

TEST_F(ToolbarTest, CheckAndGroupButtonsKeepTheirValue) {
  Form f(u"f");
  Toolbar t(f, u"tb");
  Button& check = t.Buttons().Add(0, u"c", u"c", platform::tbrCheck);
  Button& g1 = t.Buttons().Add(0, u"g1", u"g1", platform::tbrButtonGroup);
  Button& g2 = t.Buttons().Add(0, u"g2", u"g2", platform::tbrButtonGroup);
  t.Buttons().Add(0, u"s", u"", platform::tbrSeparator);
  Button& g3 = t.Buttons().Add(0, u"g3", u"g3", platform::tbrButtonGroup);
  f.Show();
  ClickAt(ButtonWidget(t, check));
  EXPECT_EQ(check.Value(), platform::tbrPressed);
  ClickAt(ButtonWidget(t, check));
  EXPECT_EQ(check.Value(), platform::tbrUnpressed);
  // g3 is pressed by the program before g1 and g2 are clicked, so a group that reached across the
  // separator would release it.
  g3.setValue(platform::tbrPressed);
  ClickAt(ButtonWidget(t, g1));
  ClickAt(ButtonWidget(t, g2));
  EXPECT_EQ(g1.Value(), platform::tbrUnpressed);
  EXPECT_EQ(g2.Value(), platform::tbrPressed);
  EXPECT_EQ(g3.Value(), platform::tbrPressed);  // another group beyond the separator
  EXPECT_TRUE(ButtonWidget(t, g2)->isChecked());
  EXPECT_FALSE(ButtonWidget(t, g1)->isChecked());
}

TEST_F(ToolbarTest, ItDocksAtTheTopAsWideAsItsForm) {
  Form f(u"f");
  f.Move(0, 0, 6000, 4000);
  Toolbar t(f, u"tb");
  EXPECT_EQ(t.Align(), platform::vbAlignTop);
  f.Show();
  EXPECT_EQ(t.Top(), 0.0f);
  // The inner width is in pixels, so it is turned into twips to compare.
  EXPECT_EQ(t.Width(), static_cast<float>(f.window()->InnerSize().width() * platform::Screen::TwipsPerPixelX()));
  t.Buttons().Add(0, u"a", u"a");
  t.Buttons().Remove(u"a");
  EXPECT_EQ(t.Buttons().Count(), 0);
}

}  // namespace
