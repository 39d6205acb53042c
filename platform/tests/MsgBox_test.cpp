// Message and input boxes answered by script, and by nobody.
#include "platform/MsgBox.h"

#include <gtest/gtest.h>

#include "platform/Application.h"
#include "platform/Form.h"
#include "platform/Timer.h"
#include "runtime/Error.h"

using namespace platform;

namespace {

class MsgBoxTest : public ::testing::Test {
 protected:
  // Scripted answers and dialog records outlast a single test, so both are emptied first. The
  // title is set because boxes opened without one take it, and later tests compare against it.
  void SetUp() override {
    EnsureApplication();
    ClearScriptedAnswers();
    TakeDialogRecords();
    App::setTitle(u"Zarvo");
  }
};

}  // namespace

TEST_F(MsgBoxTest, EachButtonSetTakesItsOwnAnswersOnly) {
  struct Case {
    int set;
    std::vector<int> offered;
  };
  const Case cases[] = {
      {vbOKOnly, {vbOK}},
      {vbOKCancel, {vbOK, vbCancel}},
      {vbAbortRetryIgnore, {vbAbort, vbRetry, vbIgnore}},
      {vbYesNoCancel, {vbYes, vbNo, vbCancel}},
      {vbYesNo, {vbYes, vbNo}},
      {vbRetryCancel, {vbRetry, vbCancel}},
  };
  for (const Case& c : cases) {
    // Runs through the seven answers in order, which relies on their constants being consecutive.
    // Over the six button sets that makes 42 boxes, of which 13 answers are accepted and 29
    // refused.
    for (int answer = vbOK; answer <= vbNo; ++answer) {
      const bool offered = std::find(c.offered.begin(), c.offered.end(), answer) != c.offered.end();
      // A refused answer has to leave the queue as well, or a later pass would receive it in place
      // of its own.
      QueueMsgBoxAnswer(answer);
      if (offered) {
        // The icon flag is combined with the button set and must not change which answers are
        // allowed.
        EXPECT_EQ(MsgBox(u"p", c.set | vbQuestion), answer);
      } else {
        try {
          MsgBox(u"p", c.set);
          // Reached when MsgBox returns instead of throwing, so a missing error cannot pass
          // unnoticed.
          ADD_FAILURE() << "set " << c.set << " took answer " << answer;
        } catch (const runtime::Error& e) {
          EXPECT_EQ(e.number, 5);
        }
      }
    }
  }
}

TEST_F(MsgBoxTest, RecordsPromptTitleButtonsAndAnswer) {
  // The answers are taken in the order they were queued: vbYes for the first box, vbCancel for the
  // second.
  QueueMsgBoxAnswer(vbYes);
  QueueMsgBoxAnswer(vbCancel);
  EXPECT_EQ(MsgBox(u"地図.zml は変更されています。保存しますか？", vbYesNoCancel), vbYes);
  EXPECT_EQ(MsgBox(u"削除しますか？", vbOKCancel | vbExclamation, u"パレット削除"), vbCancel);
  // Taking the records also empties the list, as the last check of this test confirms.
  const auto rec = TakeDialogRecords();
  ASSERT_EQ(rec.size(), 2u);
  EXPECT_EQ(rec[0].kind, DialogRecord::Message);
  EXPECT_EQ(rec[0].prompt, u"地図.zml は変更されています。保存しますか？");
  EXPECT_EQ(rec[0].title, u"Zarvo") << "no title: the program's";
  EXPECT_EQ(rec[0].buttons, vbYesNoCancel);
  EXPECT_EQ(rec[0].answer, vbYes);
  EXPECT_EQ(rec[1].title, u"パレット削除");
  EXPECT_EQ(rec[1].buttons, vbOKCancel | vbExclamation);
  EXPECT_TRUE(TakeDialogRecords().empty());
}

TEST_F(MsgBoxTest, WithoutAScriptOffscreenTheDefaultButtonAnswers) {
  struct Case {
    int buttons;
    int answer;
  };
  const Case cases[] = {
      {vbOKOnly, vbOK},
      {vbYesNo | vbDefaultButton2, vbNo},
      {vbYesNoCancel | vbDefaultButton3, vbCancel},
      {vbAbortRetryIgnore | vbDefaultButton2 | vbCritical, vbRetry},
      {vbOKCancel | vbDefaultButton3, vbOK},  // no third button: the first
  };
  for (const Case& c : cases) EXPECT_EQ(MsgBox(u"p", c.buttons), c.answer) << c.buttons;
  // Bad button values raise error 5 even with nobody to see the box; they do not fall back to a
  // default button.
  for (int bad : {6, 15, 80}) {
    try {
      MsgBox(u"p", bad);
      ADD_FAILURE() << bad;
    } catch (const runtime::Error& e) {
      EXPECT_EQ(e.number, 5);
    }
  }
}

TEST_F(MsgBoxTest, InputBoxAnswersTheTextOrEmptyOnCancel) {
  QueueInputBoxAnswer(u"新パターン");
  // nullopt stands for Cancel. The caller gets an empty string, but the record keeps nullopt, so a
  // cancelled box can still be told from an empty entry.
  QueueInputBoxAnswer(std::nullopt);
  EXPECT_EQ(InputBox(u"パターン名を入力して下さい。", u"パターン名", u"p1"), u"新パターン");
  EXPECT_EQ(InputBox(u"縮尺変更", u"縮尺変更", u"25"), u"");
  EXPECT_EQ(InputBox(u"unattended"), u"") << "offscreen without a script: cancelled";
  const auto rec = TakeDialogRecords();
  // The box that nobody answered is recorded too.
  ASSERT_EQ(rec.size(), 3u);
  EXPECT_EQ(rec[0].kind, DialogRecord::Input);
  EXPECT_EQ(rec[0].title, u"パターン名");
  EXPECT_EQ(rec[0].defaultText, u"p1");
  EXPECT_EQ(rec[0].text, std::optional<runtime::ustring>(u"新パターン"));
  EXPECT_EQ(rec[1].text, std::nullopt);
  EXPECT_EQ(rec[2].title, u"Zarvo");
}

TEST_F(MsgBoxTest, AScriptedAnswerInsideAModalFormKeepsTheLoopRunning) {
  Form dlg(u"frmPrint");
  Timer tmr(dlg, u"tmr");
  struct Handler : ControlEvents {
    Form* dlg;
    int answer = 0;
    // Called from the modal loop of the form. MsgBox has to return the queued answer without
    // ending that loop, and Hide is then what ends it.
    void Timer(Control&) override {
      answer = MsgBox(u"印刷しますか？", vbYesNo);
      dlg->Hide();
    }
  } h;
  h.dlg = &dlg;
  tmr.setEvents(&h);
  QueueMsgBoxAnswer(vbNo);
  // Set before Show, because a modal Show does not return until the form is hidden, and the timer
  // handler is what hides it.
  tmr.setInterval(5);
  dlg.Show(vbModal);
  tmr.setEnabled(false);
  EXPECT_EQ(h.answer, vbNo);
}
