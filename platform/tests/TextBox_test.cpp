// Text boxes: text and selection in the original's units, Change, the
// length limit, locked and password boxes, and multi-line boxes.
#include "platform/TextBox.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QStyle>

#include <functional>
#include <memory>

#include "EventLog.h"
#include "platform/Application.h"
#include "platform/Form.h"
#include "runtime/Error.h"

using namespace testing_events;
using platform::Form;
using platform::TextBox;
using runtime::ustring;

namespace {

class TextBoxTest : public ::testing::Test {
 protected:
  void SetUp() override { platform::EnsureApplication(); }
  void TearDown() override {
    for (Form* f : Form::Forms()) f->Hide();
  }
};

int ErrorOf(const std::function<void()>& f) {
  try {
    f();
  } catch (const runtime::Error& e) {
    return e.number;
  }
  return 0;
}

TEST_F(TextBoxTest, ChangeFollowsEveryRealChangeOfTheText) {
  for (bool multi : {false, true}) {
    Form f(u"f");
    TextBox txt(f, u"txtJ");
    EXPECT_EQ(txt.Text(), u"txtJ");
    txt.setMultiLine(multi);
    EXPECT_EQ(txt.Text(), u"txtJ");
    EventLog ev;
    txt.setEvents(&ev);
    f.Show();
    txt.setText(u"abc");
    txt.setText(u"abc");  // the same text: no Change
    EXPECT_EQ(txt.SelStart(), 0);
    txt.setSelStart(3);
    Type(WidgetOf(txt), Qt::Key_D, "d");
    EXPECT_EQ(txt.Text(), u"abcd");
    ev.keyAsciiAnswer = 0;  // the handler swallows the key
    Type(WidgetOf(txt), Qt::Key_E, "e");
    EXPECT_EQ(txt.Text(), u"abcd");
    EXPECT_EQ(ev.Take(), (Log{"Change txtJ", "KeyDown txtJ 68", "KeyPress txtJ 100", "Change txtJ",
                              "KeyDown txtJ 69", "KeyPress txtJ 101"}))
        << multi;
  }
}

TEST_F(TextBoxTest, SelectionCountsUnitsAndLineBreaksCountTwo) {
  struct Case {
    bool multi;
    long start, length;
    long readStart, readLength;
    const char16_t* selText;
  };
  const Case cases[] = {
      {false, 1, 2, 1, 2, u"b\r"},  // one line keeps the CR LF as two characters
      {false, 0, 99, 0, 7, u"ab\r\ncde"},
      {false, 99, 1, 7, 0, u""},
      {true, 1, 2, 1, 3, u"b\r\n"},  // half a break selects the whole break
      {true, 3, 3, 4, 3, u"cde"},    // a start inside a break moves behind it
      {true, 4, 99, 4, 3, u"cde"},
      {true, 0, 7, 0, 7, u"ab\r\ncde"},
  };
  for (const Case& c : cases) {
    Form f(u"f");
    TextBox txt(f, u"txt");
    txt.setMultiLine(c.multi);
    txt.setText(u"ab\r\ncde");
    EXPECT_EQ(txt.Text(), u"ab\r\ncde");
    txt.setSelStart(c.start);
    txt.setSelLength(c.length);
    EXPECT_EQ(txt.SelStart(), c.readStart) << c.multi << c.start;
    EXPECT_EQ(txt.SelLength(), c.readLength) << c.multi << c.start;
    EXPECT_EQ(txt.SelText(), c.selText) << c.multi << c.start;
  }
  Form f(u"f");
  TextBox txt(f, u"txt");
  EXPECT_EQ(ErrorOf([&] { txt.setSelStart(-1); }), 380);
  EXPECT_EQ(ErrorOf([&] { txt.setSelLength(-1); }), 380);
}

TEST_F(TextBoxTest, SelTextReplacesTheSelectionOrInsertsAtTheCaret) {
  for (bool multi : {false, true}) {
    Form f(u"f");
    TextBox txt(f, u"txt");
    txt.setMultiLine(multi);
    EventLog ev;
    txt.setEvents(&ev);
    txt.setText(u"10");
    txt.setSelStart(0);
    txt.setSelLength(runtime::Len(txt.Text()));
    ev.Take();
    txt.setSelText(u"25");
    EXPECT_EQ(txt.Text(), u"25");
    EXPECT_EQ(txt.SelStart(), 2);
    txt.setSelText(u"\r\nx");
    EXPECT_EQ(txt.Text(), u"25\r\nx");
    EXPECT_EQ(ev.Take(), (Log{"Change txt", "Change txt"}));
  }
}

TEST_F(TextBoxTest, MaxLengthLimitsThePersonNotTheProgram) {
  for (bool multi : {false, true}) {
    Form f(u"f");
    TextBox txt(f, u"txt");
    txt.setMultiLine(multi);
    txt.setMaxLength(4);
    f.Show();
    txt.setText(u"abc");
    txt.setSelStart(3);
    Type(WidgetOf(txt), Qt::Key_D, "d");
    Type(WidgetOf(txt), Qt::Key_E, "e");  // beyond the limit: dropped
    EXPECT_EQ(txt.Text(), u"abcd") << multi;
    txt.setSelStart(1);
    txt.setSelText(u"XYZ");  // a paste keeps what fits
    EXPECT_EQ(txt.Text(), u"abcd") << multi;
    txt.setText(u"abcdefgh");  // the program may put more
    EXPECT_EQ(txt.Text(), u"abcdefgh") << multi;
    txt.setSelStart(8);
    Type(WidgetOf(txt), Qt::Key_I, "i");
    EXPECT_EQ(txt.Text(), u"abcdefgh") << multi;
    Type(WidgetOf(txt), Qt::Key_Backspace);
    EXPECT_EQ(txt.Text(), u"abcdefg") << multi;
    EXPECT_EQ(ErrorOf([&] { txt.setMaxLength(-1); }), 380);
  }
}

TEST_F(TextBoxTest, LockedAndPasswordBoxes) {
  Form f(u"f");
  TextBox txt(f, u"txt");
  f.Show();
  txt.setText(u"abc");
  txt.setLocked(true);
  txt.setSelStart(3);
  Type(WidgetOf(txt), Qt::Key_D, "d");
  EXPECT_EQ(txt.Text(), u"abc");
  txt.setText(u"xyz");  // the program still can
  EXPECT_EQ(txt.Text(), u"xyz");

  txt.setPasswordChar(u"*#");
  EXPECT_EQ(txt.PasswordChar(), u"*");
  auto* line = static_cast<QLineEdit*>(WidgetOf(txt));
  EXPECT_EQ(line->echoMode(), QLineEdit::Password);
  EXPECT_EQ(line->style()->styleHint(QStyle::SH_LineEdit_PasswordCharacter, nullptr, line), '*');
  EXPECT_EQ(line->displayText(), QStringLiteral("***"));
  EXPECT_EQ(txt.Text(), u"xyz");
  txt.setPasswordChar(u"");
  EXPECT_EQ(line->displayText(), QStringLiteral("xyz"));
}

TEST_F(TextBoxTest, MultiLineBoxesWrapByTheirScrollBarsAndEnterBreaksTheLine) {
  Form f(u"f");
  TextBox txt(f, u"txtM");
  txt.Move(0, 0, 1500, 900);
  txt.setMultiLine(true);
  f.Show();
  auto* page = qobject_cast<QPlainTextEdit*>(WidgetOf(txt));
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(page->geometry(), QRect(0, 0, 100, 60));
  struct Case {
    int bars;
    bool wraps, h, v;
  };
  const Case cases[] = {{0, true, false, false}, {1, false, true, false}, {2, true, false, true}, {3, false, true, true}};
  for (const Case& c : cases) {
    txt.setScrollBars(c.bars);
    EXPECT_EQ(page->lineWrapMode() == QPlainTextEdit::WidgetWidth, c.wraps) << c.bars;
    EXPECT_EQ(page->horizontalScrollBarPolicy() == Qt::ScrollBarAlwaysOn, c.h) << c.bars;
    EXPECT_EQ(page->verticalScrollBarPolicy() == Qt::ScrollBarAlwaysOn, c.v) << c.bars;
  }
  EXPECT_EQ(ErrorOf([&] { txt.setScrollBars(4); }), 380);
  txt.setText(u"a");
  txt.setSelStart(1);
  Type(WidgetOf(txt), Qt::Key_Return, "\r", Qt::ShiftModifier);
  Type(WidgetOf(txt), Qt::Key_B, "b");
  EXPECT_EQ(txt.Text(), u"a\r\nb");
  // Back to one line, the text stays.
  txt.setMultiLine(false);
  EXPECT_NE(qobject_cast<QLineEdit*>(WidgetOf(txt)), nullptr);
  EXPECT_EQ(txt.Text(), u"a\r\nb");
  EXPECT_EQ(WidgetOf(txt)->geometry(), QRect(0, 0, 100, 60));
}

TEST_F(TextBoxTest, AnElementCopiesTextAndSettings) {
  Form f(u"f");
  TextBox txt(f, u"txtAt", 0);
  txt.setMultiLine(true);
  txt.setText(u"x\r\ny");
  txt.setMaxLength(9);
  txt.setLocked(true);
  txt.setBackColor(0x8000000F);
  auto copy = txt.LoadElement(2);
  auto& c = dynamic_cast<TextBox&>(*copy);
  EXPECT_TRUE(c.MultiLine());
  EXPECT_EQ(c.Text(), u"x\r\ny");
  EXPECT_EQ(c.MaxLength(), 9);
  EXPECT_TRUE(c.Locked());
  EXPECT_EQ(c.BackColor(), static_cast<int32_t>(0x8000000F));
}

}  // namespace

namespace {

// The next widget Tab goes to after w.
QWidget* NextTab(QWidget* w) {
  for (QWidget* n = w->nextInFocusChain(); n && n != w; n = n->nextInFocusChain())
    if (n->focusPolicy() & Qt::TabFocus) return n;
  return nullptr;
}

TEST_F(TextBoxTest, TabIndexOrdersTheFocusChain) {
  Form f(u"f");
  TextBox a(f, u"a"), b(f, u"b"), c(f, u"c");
  EXPECT_EQ(a.TabIndex(), 0);
  EXPECT_EQ(c.TabIndex(), 2);
  c.setTabIndex(1);  // c now follows a, b moves one on
  EXPECT_EQ(b.TabIndex(), 2);
  EXPECT_EQ(NextTab(WidgetOf(a)), WidgetOf(c));
  EXPECT_EQ(NextTab(WidgetOf(c)), WidgetOf(b));
  // A box made anew for MultiLine keeps its place.
  c.setMultiLine(true);
  EXPECT_EQ(NextTab(WidgetOf(a)), WidgetOf(c));
  EXPECT_EQ(NextTab(WidgetOf(c)), WidgetOf(b));
  a.setTabIndex(99);  // beyond the end: last
  EXPECT_EQ(a.TabIndex(), 2);
  EXPECT_EQ(NextTab(WidgetOf(b)), WidgetOf(a));
  EXPECT_EQ(ErrorOf([&] { a.setTabIndex(-1); }), 380);
  // Without a tab stop Tab passes a box by; a new element keeps that.
  TextBox arr(f, u"arr", 0);
  arr.setTabStop(false);
  EXPECT_FALSE(WidgetOf(arr)->focusPolicy() & Qt::TabFocus);
  auto copy = arr.LoadElement(1);
  EXPECT_FALSE(copy->TabStop());
  EXPECT_EQ(copy->TabIndex(), 4);  // a new element comes last
}

// The widget of a box outlives the box until the event loop deletes it; a
// focus leaving it meanwhile must not reach the box's own data (its length
// limit) any more.
TEST_F(TextBoxTest, AWidgetLeftBehindByItsBoxTouchesNothingOfTheBox) {
  Form f(u"f");
  TextBox other(f, u"other");
  auto gone = std::make_unique<TextBox>(f, u"gone");
  gone->setMaxLength(3);
  f.Show();
  QWidget* left = WidgetOf(*gone);
  left->setFocus();
  gone.reset();
  WidgetOf(other)->setFocus();  // the left widget loses the focus: it validates
  auto* line = qobject_cast<QLineEdit*>(left);
  ASSERT_NE(line, nullptr);
  EXPECT_EQ(line->validator(), nullptr);
  QCoreApplication::processEvents();
}

}  // namespace
