// Message and input boxes over Qt's dialogs, with scripted answers.
#include "platform/MsgBox.h"

#include <QGuiApplication>
#include <QInputDialog>
#include <QMessageBox>
#include <QPushButton>

#include <deque>

#include "platform/Application.h"
#include "platform/Application_p.h"
#include "platform/Control_p.h"
#include "platform/Form.h"
#include "runtime/Error.h"

namespace platform {

namespace {

// Answers are in the order the buttons are added; only the first count of them are used.
struct ButtonSet {
  int answers[3];
  int count;
  int escape;  // 0: the box cannot be closed without a choice
};
// The row number is the low hex digit of MsgBox's buttons argument, so the order of the rows is
// part of the interface: 4 selects Yes and No.
constexpr ButtonSet kSets[] = {
    {{vbOK}, 1, vbOK},
    {{vbOK, vbCancel}, 2, vbCancel},
    {{vbAbort, vbRetry, vbIgnore}, 3, 0},
    {{vbYes, vbNo, vbCancel}, 3, vbCancel},
    {{vbYes, vbNo}, 2, 0},
    {{vbRetry, vbCancel}, 2, vbCancel},
};

// Captions by answer (index answer - 1), as the Japanese desktop labels them.
constexpr const char16_t* kCaptions[] = {
    u"OK", u"キャンセル", u"中止(&A)", u"再試行(&R)", u"無視(&I)", u"はい(&Y)", u"いいえ(&N)",
};

// Indexed by the second hex digit of buttons: 0x30 gives entry 3, the warning icon.
constexpr QMessageBox::Icon kIcons[] = {
    QMessageBox::NoIcon, QMessageBox::Critical, QMessageBox::Question, QMessageBox::Warning, QMessageBox::Information,
};

struct Script {
  std::deque<int> msg;
  // An entry without a value is a scripted cancel, which differs from an empty queue.
  std::deque<std::optional<runtime::ustring>> input;
  std::vector<DialogRecord> records;
};

Script& Scripted() {
  static Script s;
  return s;
}

QWidget* Owner() { return ContainerWidget(Form::ActiveForm()); }

// Shows the box and turns the clicked button back into its answer by its position in the set.
int Ask(const ButtonSet& set, int defaultIndex, int iconIndex, const runtime::ustring& prompt,
        const runtime::ustring& title) {
  QMessageBox box(kIcons[iconIndex], ToQString(title), ToQString(prompt), QMessageBox::NoButton, Owner());
  QAbstractButton* buttons[3] = {};
  for (int i = 0; i < set.count; ++i) {
    // Every button is an action: Qt must not guess the escape button.
    buttons[i] = box.addButton(ToQString(kCaptions[set.answers[i] - 1]), QMessageBox::ActionRole);
    if (set.answers[i] == set.escape) box.setEscapeButton(buttons[i]);
  }
  box.setDefaultButton(static_cast<QPushButton*>(buttons[defaultIndex]));
  box.exec();
  for (int i = 0; i < set.count; ++i)
    if (box.clickedButton() == buttons[i]) return set.answers[i];
  // Reached when none of these buttons was recorded as clicked: the escape answer stands in, or
  // the default one for a set that has no escape.
  return set.escape ? set.escape : set.answers[defaultIndex];
}

}  // namespace

// Unpacks buttons one hex digit at a time: 0x124 is set 4 (Yes, No), icon 2 (question) and default
// index 1, so an unattended run answers vbNo. Higher bits do not affect the box but are kept in
// the record.
int MsgBox(runtime::ustring_view prompt, int buttons, std::optional<runtime::ustring> title) {
  const int setIndex = buttons & 0xF;
  const int iconIndex = (buttons >> 4) & 0xF;
  // A digit can reach 15 but the tables are shorter, so both are checked before they are used as
  // indexes.
  if (setIndex >= static_cast<int>(std::size(kSets)) || iconIndex >= static_cast<int>(std::size(kIcons)))
    throw runtime::Error(runtime::ErrInvalidCall);
  const ButtonSet& set = kSets[setIndex];
  int defaultIndex = (buttons >> 8) & 0xF;
  // A default beyond the set falls back to the first button, as with 0x200 on a set of two.
  if (defaultIndex >= set.count) defaultIndex = 0;

  EnsureApplication();
  DialogRecord rec;
  rec.kind = DialogRecord::Message;
  rec.prompt = runtime::ustring(prompt);
  rec.title = title ? *title : App::Title();
  rec.buttons = buttons;
  Script& s = Scripted();
  int answer;
  if (!s.msg.empty()) {
    answer = s.msg.front();
    // The answer leaves the queue before it is checked, so a refused one is used up and its box is
    // not recorded.
    s.msg.pop_front();
    bool offered = false;
    for (int i = 0; i < set.count; ++i) offered |= set.answers[i] == answer;
    if (!offered) throw runtime::Error(runtime::ErrInvalidCall, "scripted answer is not a button of the box");
  } else if (Unattended()) {
    answer = set.answers[defaultIndex];
  } else {
    answer = Ask(set, defaultIndex, iconIndex, rec.prompt, rec.title);
  }
  rec.answer = answer;
  // Recorded once the answer is known, so a box opened and closed while this one is showing comes
  // earlier in the list.
  s.records.push_back(std::move(rec));
  return answer;
}

runtime::ustring InputBox(runtime::ustring_view prompt, std::optional<runtime::ustring> title,
                          runtime::ustring_view defaultText, std::optional<float> xpos, std::optional<float> ypos) {
  EnsureApplication();
  DialogRecord rec;
  rec.kind = DialogRecord::Input;
  rec.prompt = runtime::ustring(prompt);
  rec.title = title ? *title : App::Title();
  rec.defaultText = runtime::ustring(defaultText);
  Script& s = Scripted();
  // Stays without a value when the dialog is cancelled, and also in an unattended run with nothing
  // queued: the default text is not taken as the answer then.
  std::optional<runtime::ustring> text;
  if (!s.input.empty()) {
    text = s.input.front();
    s.input.pop_front();
  } else if (!Unattended()) {
    QInputDialog dlg(Owner());
    dlg.setWindowTitle(ToQString(rec.title));
    dlg.setLabelText(ToQString(rec.prompt));
    dlg.setTextValue(ToQString(rec.defaultText));
    dlg.setOkButtonText(QStringLiteral("OK"));
    dlg.setCancelButtonText(ToQString(u"キャンセル"));
    // A coordinate left out keeps the dialog's current one; with neither given the dialog is not
    // moved.
    if (xpos || ypos) dlg.move(xpos ? PixelsX(*xpos) : dlg.x(), ypos ? PixelsY(*ypos) : dlg.y());
    if (dlg.exec() == QDialog::Accepted) text = FromQString(dlg.textValue());
  }
  rec.text = text;
  s.records.push_back(std::move(rec));
  // The caller gets an empty string both for a cancel and for an empty entry; only the record
  // tells them apart.
  return text ? *text : runtime::ustring();
}

void QueueMsgBoxAnswer(int answer) { Scripted().msg.push_back(answer); }
void QueueInputBoxAnswer(std::optional<runtime::ustring> text) { Scripted().input.push_back(std::move(text)); }

// Drops the queued answers only; the records stay until they are taken.
void ClearScriptedAnswers() {
  Scripted().msg.clear();
  Scripted().input.clear();
}

std::vector<DialogRecord> TakeDialogRecords() {
  std::vector<DialogRecord> out;
  // The swap leaves the shared list empty, so each record is handed out once.
  out.swap(Scripted().records);
  return out;
}

}  // namespace platform
