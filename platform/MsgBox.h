#pragma once
// Message boxes and the input box, with the original's button sets, icons
// and answers.
//
// MsgBox shows prompt with the buttons and icon of `buttons` (a button set
// plus an icon plus a default button) and answers the button pressed. The
// title is App::Title() when none is given. Closing the box (Esc, the close
// box) answers Cancel where the set has one, OK for vbOKOnly, and is not
// possible otherwise. The button captions are the Japanese desktop's. Both
// boxes are modal: events and timers keep running while they are open.
//
// InputBox answers the text typed, or "" when the person cancels.
//
// Scripted answers: a test (or a program run without a person) queues
// answers; while any are queued, a box shows nothing and takes the next one.
// A scripted MsgBox answer must be one of the box's buttons (else error 5,
// so a wrong script is noticed). Every box, scripted or shown, is recorded
// for TakeDialogRecords. With no queued answer and no screen a person could
// use (the offscreen platform), MsgBox answers its default button and
// InputBox cancels, rather than wait for ever.
#include <optional>
#include <vector>

#include "runtime/Strings.h"

namespace platform {

enum MsgBoxStyle : int {
  vbOKOnly = 0,
  vbOKCancel = 1,
  vbAbortRetryIgnore = 2,
  vbYesNoCancel = 3,
  vbYesNo = 4,
  vbRetryCancel = 5,
  vbCritical = 16,
  vbQuestion = 32,
  vbExclamation = 48,
  vbInformation = 64,
  vbDefaultButton1 = 0,
  vbDefaultButton2 = 256,
  vbDefaultButton3 = 512,
  vbApplicationModal = 0,
  vbSystemModal = 4096,
};

enum MsgBoxResult : int {
  vbOK = 1,
  vbCancel = 2,
  vbAbort = 3,
  vbRetry = 4,
  vbIgnore = 5,
  vbYes = 6,
  vbNo = 7,
};

int MsgBox(runtime::ustring_view prompt, int buttons = vbOKOnly, std::optional<runtime::ustring> title = {});

// xpos/ypos: the box's top-left on the screen in twips (centred when left
// out).
runtime::ustring InputBox(runtime::ustring_view prompt, std::optional<runtime::ustring> title = {},
                          runtime::ustring_view defaultText = {}, std::optional<float> xpos = {},
                          std::optional<float> ypos = {});

// --- scripted answers ---
void QueueMsgBoxAnswer(int answer);
// std::nullopt answers Cancel.
void QueueInputBoxAnswer(std::optional<runtime::ustring> text);
// Drops the answers not yet taken.
void ClearScriptedAnswers();

struct DialogRecord {
  enum Kind { Message, Input } kind = Message;
  runtime::ustring prompt;
  runtime::ustring title;
  int buttons = 0;               // MsgBox only
  runtime::ustring defaultText;  // InputBox only
  int answer = 0;                // MsgBox only
  std::optional<runtime::ustring> text;  // InputBox only; nullopt = cancelled
};
// The boxes since the last call, oldest first.
std::vector<DialogRecord> TakeDialogRecords();

}  // namespace platform
