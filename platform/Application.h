#pragma once
// The one desktop application of a process: its event loop, the screen and
// the program's own facts (App).
//
// Everything in platform/ runs on one user-interface thread. The application
// object is made on first need (EnsureApplication); every window, timer,
// font and clipboard call makes sure of it, so a program or a test never has
// to create it by hand. A second one is never made.
//
// Without a display, set QT_QPA_PLATFORM=offscreen (the test runner does):
// windows then live in memory, events and timers run as usual.
#include <cstdint>

#include "runtime/Strings.h"

namespace platform {

// Makes the application object if there is none yet. Safe to call any
// number of times. Programs may hand over their command line first
// (SetCommandLine); otherwise the program's name is read from the system.
void EnsureApplication();

// The program's command line, for EnsureApplication to pass on. Has effect
// only before the application exists.
void SetCommandLine(int argc, char** argv);

// Processes the events that are pending now (input, paints, timers that are
// due, deferred deletions), once, and returns. Never waits for new ones.
void DoEvents();

// Runs the event loop until Quit is called or, when quitWhenLastFormCloses
// holds (the default), the last shown form is hidden or unloaded. Answers
// the code given to Quit (0 otherwise).
int Run(bool quitWhenLastFormCloses = true);
// Ends Run (not a modal form's loop) with the given code.
void Quit(int code = 0);

// The screen, as the original's Screen object. Twips per pixel are whole
// numbers (15 at 96 dpi); sizes are the primary screen's in twips.
namespace Screen {
int TwipsPerPixelX();
int TwipsPerPixelY();
int32_t Width();   // twips
int32_t Height();  // twips
// The application-wide mouse pointer (see MousePointerConstants in
// platform/Keys.h); vbDefault lets each window show its own again.
int MousePointer();
void setMousePointer(int pointer);
// The mouse pointer's position on the desktop, in pixels from the primary
// screen's top-left corner. Where the desktop does not let programs move
// the pointer, SetCursorPos changes nothing.
void SetCursorPos(int32_t x, int32_t y);
void GetCursorPos(int32_t& x, int32_t& y);
}  // namespace Screen

// The program's own facts, as the original's App object.
namespace App {
// The folder of the program's executable, ending in "/".
runtime::ustring Path();
// The executable's name without folder or extension.
runtime::ustring EXEName();
// The program's title: EXEName until set.
runtime::ustring Title();
void setTitle(runtime::ustring_view title);
// The help page the program's dialogs open (platform/WinHelp.h): the page
// beside the executable, named after it ("ZarvoA.html"), until set (and
// again when set to the empty text).
runtime::ustring HelpFile();
void setHelpFile(runtime::ustring_view file);
// The version (Major.Minor.Revision); 0.0.0 until set.
int Major();
int Minor();
int Revision();
void setVersion(int major, int minor, int revision);
// The person's documents folder as the desktop names it (its user-dirs
// setting, else ~/Documents), ending in "/"; the home folder when that
// folder does not exist.
runtime::ustring DocumentsFolder();
}  // namespace App

}  // namespace platform
