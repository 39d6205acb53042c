#pragma once
// ErrorMes: how the main program reports an error it has caught.
//
// A report is four lines (CR LF after each): "Error Infomation Zarvo-Oru",
// "Section: " + the routine's tag, "No.　  : " + the number (one U+3000 and
// two blanks before the colon), "Comment: " + the caller's comment followed
// at once by the standard message of the number. It is written, followed by
// one more CR LF, in code page 932 to the error file: the program's name +
// ".ERR" in the settings folder (runtime/Profile.h), replaced by every
// report, so it holds the last one. A file that cannot be written is passed
// over. Then the question "Continue[Yes] Exit[No]" is asked in a Yes/No box
// captioned with the program's title.
//
// One box at a time: a report that comes while a box is open (a timer step
// that fails again behind it) still replaces the error file but asks
// nothing and answers "continue", so a lasting error cannot pile up boxes.
//
// Exit never ends the process on the spot: it asks for the ordinary
// shut-down (ExitRequested turns true and the exit handler runs once), so
// open lists are still offered for saving and the settings are written.
#include <cstdint>
#include <functional>
#include <filesystem>

#include "runtime/Strings.h"

namespace mainwin::ErrorMes {

// The program's title as reports name it.
inline constexpr char16_t kAppTitle[] = u"Zarvo-Oru";

// Writes the report and asks; true when the person chose Exit (No). While
// another box is open: writes the file only and answers false.
bool ErrorBox(int32_t number, runtime::ustring_view section, runtime::ustring_view comment);
// ErrorBox with an empty comment; Exit requests the shut-down.
void ErrorReport(int32_t number, runtime::ustring_view section);

// The report text (four lines, each ended by CR LF).
runtime::ustring ReportText(int32_t number, runtime::ustring_view section,
                            runtime::ustring_view comment);
// Where the error file lies.
std::filesystem::path ErrorFilePath();

// Whether Exit was chosen since the program started (or since Reset).
bool ExitRequested();
// Called once, when Exit is first chosen: the owner of the main window
// starts the ordinary shut-down from it.
void SetExitHandler(std::function<void()> handler);
// Forgets a chosen Exit and the handler (for tests).
void Reset();

}  // namespace mainwin::ErrorMes
