#pragma once
// frmZarif: the bridge program's one form, never shown. It hands one text
// (a place name or a list request) to the running main program and ends
// when the main program echoes it back.
//
// The text is served as the DDE item "lblShs" of application "ZARIF", topic
// "zarvo" (the form's caption "zarvoif" names the bridge to the main
// program). Every tick of Timer1 (500 ms):
//   1. links lblZar to the main program's echo "zarvo-oru|zarvo",
//      "lbldde_ifret" while it is not linked; the first try no program
//      answers starts the main program with "/quick" (once until a retry);
//   2. counts the tick;
//   3. after 30 seconds of ticks without the echo asks "retry?": OK reads the
//      program's path again (asking the user), clears the started flag and
//      starts a new wait; Cancel ends the bridge;
//   4. ends the bridge when the echo equals the text (blanks at either end
//      ignored).
// A step that fails is skipped and the tick goes on. A tick that comes
// while the retry box or the path dialog is open does nothing, so neither
// ever opens twice. A link whose server has ended counts as no link again,
// so a main program that closed is started anew after a retry.
//
// The main program: "ZarvoA" beside the bridge until the first line of
// "zarif.ini" (the main program's full path) or the person's choice in the
// path dialog names another. Any regular, non-empty file the user may run
// is taken; a path that names none is refused with a box that says why
// (missing, not a file, empty, not allowed to run), and only a good choice
// is written to "zarif.ini". The program is started by its path and an
// argument vector, never through a shell. "start.txt" gives the text when
// the command line is empty. Both files lie in the bridge's folder.
//
// Start answers false when another bridge already serves (the program then
// ends at once) or nothing can be served at all.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/Dde.h"
#include "platform/Form.h"
#include "platform/Label.h"
#include "platform/Timer.h"
#include "runtime/Strings.h"

class frmZarif : public platform::Form {
 public:
  // The bridge's title: its DDE application name.
  static constexpr char16_t AppTitle[] = u"ZARIF";
  // The main program's file name beside the bridge.
  static constexpr char16_t MainProgram[] = u"ZarvoA";

  using Starter = std::function<bool(const std::string& program, const std::vector<std::string>& args)>;
  struct Options {
    // The bridge's folder, ending in "/" ("" : WinPath::GetAppPath()).
    runtime::ustring folder;
    // Timer1's interval and the wait for the echo, in milliseconds; the
    // retry box comes after wait / interval ticks.
    int32_t interval = 500;
    int32_t wait = 30000;
    // false: Timer1 stays off and only Timer1_Timer() ticks (a driver).
    bool runTimer = true;
    // Starts the main program (default: modStart::StartProgram).
    Starter start;
    // Called once when the bridge ends (default: platform::Quit(0)).
    std::function<void()> ended;
  };

  explicit frmZarif(runtime::ustring_view commandLine);
  frmZarif(runtime::ustring_view commandLine, Options options);
  ~frmZarif() override;

  // Form_Load: see above.
  bool Start();
  void Timer1_Timer();

  void LoadProgPath(bool ask);
  void SaveProgPath();
  runtime::ustring ReadStartText();

  const runtime::ustring& Text() const { return text_; }
  const runtime::ustring& ProgPath() const { return progPath_; }
  bool Started() const { return started_; }
  int16_t TickCount() const { return ticks_; }
  bool Ended() const { return ended_; }
  bool Linked() const { return lblZarLink.Connected(); }

  // The command line of a program's arguments: the words joined by blanks.
  static runtime::ustring CommandLine(int argc, char** argv);

  platform::Timer Timer1;
  platform::Label lblShs, Label2, lblZar, Label3;
  platform::DdeLabel lblZarLink;

 private:
  struct Handler;
  void Link();
  void TimeOut();
  void Echo();
  void End();
  void Refuse(const runtime::ustring& path, const runtime::ustring& why);

  runtime::ustring commandLine_;
  Options opt_;
  runtime::ustring text_;
  runtime::ustring progPath_;
  bool started_ = false;
  int16_t ticks_ = 0;
  bool busy_ = false;
  bool ended_ = false;
  std::unique_ptr<platform::DdeServer> server_;
  std::unique_ptr<Handler> handler_;
};
