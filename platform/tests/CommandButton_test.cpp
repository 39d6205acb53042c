// Command buttons: clicks by mouse, keys and program, and the form-wide
// Enter and Escape of the Default and Cancel buttons.
#include "platform/CommandButton.h"

#include <gtest/gtest.h>

#include <QPushButton>

#include <algorithm>

#include "EventLog.h"
#include "platform/Application.h"
#include "platform/Form.h"
#include "platform/TextBox.h"

using namespace testing_events;
using platform::CommandButton;
using platform::Form;
using platform::TextBox;

namespace {

// Checks what makes a command button click: the mouse, the space bar, its Value property, and
// Enter or Escape pressed elsewhere on the form. Events go to an EventLog whose Take is compared
// with the expected list, so order and surplus events count as well. The later tests cover the
// rule of one Default and one Cancel button per form, and what a new array element copies.
class CommandButtonTest : public ::testing::Test {
 protected:
  void SetUp() override { platform::EnsureApplication(); }
  void TearDown() override {
    for (Form* f : Form::Forms()) f->Hide();
  }
};

TEST_F(CommandButtonTest, AMouseClickRaisesDownUpAndOneClick) {
  Form f(u"f");
  CommandButton cmd(f, u"cmd");
  EventLog ev;
  cmd.setEvents(&ev);
  f.Show();
  ClickAt(WidgetOf(cmd));
  EXPECT_EQ(ev.Take(), (Log{"MouseDown cmd 1", "MouseUp cmd 1", "Click cmd"}));
  // Space while focused, and the program's Value, click it too.
  Type(WidgetOf(cmd), Qt::Key_Space, " ");
  // Setting Value to True acts as a click, and the property reads False again straight after.
  cmd.setValue(true);
  EXPECT_FALSE(cmd.Value());
  Log log = ev.Take();
  // Keeps only the entries that start with "Click", since the space bar may log key events too.
  // Two remain, one from the key and one from Value.
  log.erase(std::remove_if(log.begin(), log.end(), [](const std::string& s) { return s.rfind("Click", 0) != 0; }),
            log.end());
  EXPECT_EQ(log, (Log{"Click cmd", "Click cmd"}));
}

TEST_F(CommandButtonTest, EnterAndEscapePressTheFormsDefaultAndCancelButtons) {
  struct Case {
    const char* what;
    int key;
    Qt::KeyboardModifiers mods;
    bool onOtherButton;  // the key goes to cmdOther rather than the text box
    bool defaultEnabled;
    Log log;
  };
  // When a Default or Cancel button takes the key, the text box logs nothing. With the Default
  // button disabled, or with Ctrl held, the key reaches the text box instead. A focused button
  // takes Enter for itself, ahead of cmdOK.
  const Case cases[] = {
      {"enter in a text box", Qt::Key_Return, Qt::NoModifier, false, true, {"Click cmdOK"}},
      {"keypad enter", Qt::Key_Enter, Qt::KeypadModifier, false, true, {"Click cmdOK"}},
      {"escape", Qt::Key_Escape, Qt::NoModifier, false, true, {"Click cmdCancel"}},
      {"enter on another button", Qt::Key_Return, Qt::NoModifier, true, true, {"Click cmdOther"}},
      {"default disabled", Qt::Key_Return, Qt::NoModifier, false, false,
       {"KeyDown txt 13", "KeyPress txt 13"}},
      {"ctrl+enter", Qt::Key_Return, Qt::ControlModifier, false, true, {"KeyDown txt 13"}},
  };
  for (const Case& c : cases) {
    Form f(u"f");
    TextBox txt(f, u"txt");
    CommandButton ok(f, u"cmdOK"), cancel(f, u"cmdCancel"), other(f, u"cmdOther");
    EventLog ev;
    // Every control logs, so a key or click that ends up at the wrong one is noticed.
    for (platform::Control* ctl : f.Controls()) ctl->setEvents(&ev);
    ok.setDefault(true);
    cancel.setCancel(true);
    ok.setEnabled(c.defaultEnabled);
    f.Show();
    // Built by hand so that the text matches the key: character 27 for Escape, none with Ctrl,
    // otherwise a carriage return. The Ctrl row accordingly expects a KeyDown without a KeyPress.
    QKeyEvent down(QEvent::KeyPress, c.key, c.mods, c.key == Qt::Key_Escape ? QString(QChar(27))
                                                     : c.mods & Qt::ControlModifier ? QString()
                                                                                     : QStringLiteral("\r"));
    // The cast gives both branches the common type Control. sendEvent returns after delivery, so
    // the log can be read at once.
    QApplication::sendEvent(WidgetOf(c.onOtherButton ? static_cast<platform::Control&>(other) : txt), &down);
    EXPECT_EQ(ev.Take(), c.log) << c.what;
  }
}

TEST_F(CommandButtonTest, AFormHasOneDefaultAndOneCancelButton) {
  Form f(u"f");
  CommandButton a(f, u"a"), b(f, u"b");
  a.setDefault(true);
  a.setCancel(true);
  // Takes Default away from a but leaves its Cancel, as the two are tracked separately.
  b.setDefault(true);
  EXPECT_FALSE(a.Default());
  EXPECT_TRUE(b.Default());
  EXPECT_TRUE(a.Cancel());
  b.setCancel(true);
  EXPECT_FALSE(a.Cancel());
  // A button on another form is left alone.
  Form g(u"g");
  CommandButton c(g, u"c");
  // The rule holds within one form: c becomes the Default of g while b stays the Default of f.
  c.setDefault(true);
  EXPECT_TRUE(b.Default());
}

TEST_F(CommandButtonTest, AnElementCopiesCaptionAndFontButNotDefaultOrCancel) {
  Form f(u"f");
  CommandButton cmd(f, u"cmdAt", 0);
  cmd.setCaption(u"設定(&S)");
  cmd.setFontBold(true);
  cmd.setDefault(true);
  cmd.setCancel(true);
  // The argument becomes the new element's Index. The element starts hidden, even though its
  // caption and font are copied.
  auto copy = cmd.LoadElement(3);
  auto& b = dynamic_cast<CommandButton&>(*copy);
  EXPECT_EQ(b.Caption(), u"設定(&S)");
  EXPECT_TRUE(b.FontBold());
  EXPECT_FALSE(b.Default());
  EXPECT_FALSE(b.Cancel());
  EXPECT_FALSE(b.Visible());
  EXPECT_EQ(b.Index(), 3);
  EXPECT_EQ(static_cast<QPushButton*>(WidgetOf(b))->text(), QString::fromUtf16(u"設定(&S)"));
}

}  // namespace
