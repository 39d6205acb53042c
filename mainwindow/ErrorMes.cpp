/*
 * Turns an error number into a report text, writes it to a file and asks the user whether to go
 * on. ErrorReport calls ErrorBox and, on the first answer No, sets exitChosen and runs the handler
 * given to SetExitHandler; ExitRequested lets callers see that choice until Reset clears it.
 */
#include "mainwindow/ErrorMes.h"

#include <system_error>

#include "platform/Application.h"
#include "platform/MsgBox.h"
#include "runtime/Cp932.h"
#include "runtime/Error.h"
#include "runtime/File.h"
#include "runtime/Number.h"
#include "runtime/Profile.h"

namespace mainwin::ErrorMes {

using runtime::ustring;
using runtime::ustring_view;

namespace {

bool boxOpen = false;
bool exitChosen = false;
std::function<void()> exitHandler;

void WriteErrorFile(const ustring& text) {
  try {
    std::error_code ec;
    std::filesystem::create_directories(runtime::SettingsFolder(), ec);
    runtime::WriteAllText(runtime::FromUtf8(ErrorFilePath().string()), text + u"\r\n");
  } catch (...) {
    // A folder that cannot be written leaves no file; the question is asked all the same.
  }
}

}  // namespace

std::filesystem::path ErrorFilePath() {
  return runtime::SettingsFolder() / (runtime::ToUtf8(platform::App::EXEName()) + ".ERR");
}

ustring ReportText(int32_t number, ustring_view section, ustring_view comment) {
  ustring t = u"Error Infomation ";
  t += kAppTitle;
  t += u"\r\nSection: ";
  t += section;
  t += u"\r\nNo.\u3000  : ";
  t += runtime::CStr(static_cast<long long>(number));
  t += u"\r\nComment: ";
  t += comment;
  t += runtime::FromUtf8(runtime::ErrorText(number));
  t += u"\r\n";
  return t;
}

bool ErrorBox(int32_t number, ustring_view section, ustring_view comment) {
  const ustring text = ReportText(number, section, comment);
  WriteErrorFile(text);
  // The file is written before this test, so an error raised while a box is open still goes to the
  // file, but it opens no second box and counts as Yes.
  if (boxOpen) return false;
  boxOpen = true;
  // Stays Yes when the box itself throws, so a failed question does not lead to an exit.
  int answer = platform::vbYes;
  try {
    answer = platform::MsgBox(text + u"Continue[Yes] Exit[No]", platform::vbYesNo, ustring(kAppTitle));
  } catch (...) {
  }
  boxOpen = false;
  return answer == platform::vbNo;
}

void ErrorReport(int32_t number, ustring_view section) {
  if (!ErrorBox(number, section, u"")) return;
  if (exitChosen) return;
  // Set before the call, so an error reported from inside the handler cannot run it a second time.
  exitChosen = true;
  if (exitHandler) exitHandler();
}

bool ExitRequested() { return exitChosen; }

void SetExitHandler(std::function<void()> handler) { exitHandler = std::move(handler); }

void Reset() {
  // boxOpen is not touched here, because ErrorBox puts it back itself.
  exitChosen = false;
  exitHandler = nullptr;
}

}  // namespace mainwin::ErrorMes
