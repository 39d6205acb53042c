/*
 * Hands one text over by polling from a form. Start claims the served name, publishes the text and
 * sets up the timer; a tick then tries the link, counts itself, checks the wait and compares the
 * echo, in that order. Link and TimeOut both get the program's path through LoadProgPath, and
 * TimeOut clears started_ so that Link may start the program once more. End is reached from the
 * echo or from a declined retry, and ended_ then stops further ticks.
 */
#include "bridge/frmZarif.h"

#include <filesystem>
#include <system_error>
#include <sys/stat.h>
#include <unistd.h>

#include "bridge/modStart.h"
#include "geo/WinPath.h"
#include "hostkit/modGetOpenFile.h"
#include "platform/Application.h"
#include "platform/MsgBox.h"
#include "runtime/Cp932.h"
#include "runtime/Error.h"
#include "runtime/File.h"

using runtime::ustring;
using runtime::ustring_view;

namespace {

constexpr char16_t kTopic[] = u"zarvo";
constexpr char16_t kEchoTopic[] = u"zarvo-oru|zarvo";
constexpr char16_t kEchoItem[] = u"lbldde_ifret";
constexpr char16_t kIniFile[] = u"zarif.ini";
constexpr char16_t kStartFile[] = u"start.txt";
constexpr char16_t kRetryPrompt[] = u"Zarvo-Oruと接続できませんでした。\r\nリトライしますか？";
constexpr char16_t kRetryTitle[] = u"ZarIf Connect Error";
constexpr char16_t kPathTitle[] = u"Zarvo-Oruの設定";
// Programs here carry no ".exe": the dialog lists the main program by name.
constexpr char16_t kPathFilter[] = u"ZarvoA|ZarvoA";


// The first line of a text file of the bridge's folder; error when it
// cannot be read.
ustring FirstLine(const ustring& path) {
  runtime::TextReader in(path);
  return in.Eof() ? ustring() : in.LineInput();
}

// Why the file a path names cannot be started as the main program; empty
// when it can (a regular file with content that this user may run).
ustring WhyNotProgram(const ustring& path) {
  if (runtime::Trim(path).empty()) return u"ファイルが指定されていません";
  const std::filesystem::path p = runtime::ResolvePath(path);
  struct stat st{};
  // stat follows symbolic links, so a link is judged by its target and a dangling one counts as
  // missing.
  if (stat(p.c_str(), &st) != 0) return u"ファイルがありません";
  if (!S_ISREG(st.st_mode)) return u"通常のファイルではありません";
  if (st.st_size == 0) return u"空のファイルです";
  if (access(p.c_str(), X_OK) != 0) return u"実行を許可されていません";
  return {};
}

}  // namespace

struct frmZarif::Handler : platform::FormEvents {
  explicit Handler(frmZarif& f) : f(f) {}
  frmZarif& f;
  void Timer(platform::Control& c) override {
    if (&c == &f.Timer1) f.Timer1_Timer();
  }
};

frmZarif::frmZarif(ustring_view commandLine) : frmZarif(commandLine, Options()) {}

// commandLine_ takes its own copy, because main passes a view of a temporary string that is gone
// after the constructor.
frmZarif::frmZarif(ustring_view commandLine, Options options)
    : platform::Form(u"frmZarif"),
      Timer1(*this, u"Timer1"),
      lblShs(*this, u"lblShs"),
      Label2(*this, u"Label2"),
      lblZar(*this, u"lblZar"),
      Label3(*this, u"Label3"),
      lblZarLink(lblZar),
      commandLine_(commandLine),
      opt_(std::move(options)),
      handler_(std::make_unique<Handler>(*this)) {
  if (opt_.folder.empty()) opt_.folder = geo::WinPath::GetAppPath();
  if (!opt_.start) opt_.start = bridge::modStart::StartProgram;
  if (!opt_.ended) opt_.ended = [] { platform::Quit(0); };
  // TimeOut divides by the interval, so it must not be zero.
  if (opt_.interval < 1) opt_.interval = 1;
  setCaption(u"zarvoif");
  setMinButton(false);
  setMaxButton(false);
  lblShs.setBorderStyle(1);
  Label2.setCaption(u"To Zarvo");
  lblZar.setBorderStyle(1);
  lblZar.setBackColor(0x00E0E0E0);
  Label3.setCaption(u"From Zarvo");
  lblZarLink.setLinkTopic(kEchoTopic);
  lblZarLink.setLinkItem(kEchoItem);
  setEvents(handler_.get());
  Timer1.setEvents(handler_.get());
}

// handler_ is destroyed before Timer1 and the form base, so both must let go of it first.
frmZarif::~frmZarif() {
  Timer1.setEnabled(false);
  Timer1.setEvents(nullptr);
  setEvents(nullptr);
}

ustring frmZarif::CommandLine(int argc, char** argv) {
  ustring line;
  for (int i = 1; i < argc; ++i) {
    if (i > 1) line += u' ';
    line += runtime::FromUtf8(argv[i]);
  }
  return line;
}

bool frmZarif::Start() {
  // The served name is the instance lock: a second bridge cannot take it.
  try {
    server_ = std::make_unique<platform::DdeServer>(AppTitle, kTopic);
  } catch (const runtime::Error&) {
    return false;
  }
  // The text is served with its blanks. A command line of blanks alone is not empty, so start.txt
  // is not read; it matches the empty echo caption and ends the bridge on the first tick.
  text_ = commandLine_.empty() ? ReadStartText() : commandLine_;
  lblShs.setCaption(text_);
  server_->SetItem(u"lblShs", text_);
  lblZar.setCaption(u"");
  progPath_ = opt_.folder + MainProgram;
  Timer1.setInterval(opt_.interval);
  Timer1.setEnabled(opt_.runTimer);
  return true;
}

ustring frmZarif::ReadStartText() {
  try {
    return FirstLine(opt_.folder + kStartFile);
  } catch (const runtime::Error&) {
    return ustring();
  }
}

void frmZarif::Refuse(const ustring& path, const ustring& why) {
  platform::MsgBox(path + u"\r\n" + u"を起動できません: " + why, platform::vbExclamation, ustring(kPathTitle));
}

void frmZarif::LoadProgPath(bool ask) {
  bool stored = false;
  try {
    // An unreadable file or a blank first line keeps the path held so far, and stored stays false,
    // so no refusal box precedes the dialog.
    const ustring line = FirstLine(opt_.folder + kIniFile);
    stored = !runtime::Trim(line).empty();
    if (stored) progPath_ = line;
  } catch (const runtime::Error&) {
  }
  if (!ask) {
    const ustring why = WhyNotProgram(progPath_);
    if (why.empty()) return;
    // Before the person is asked again: what is wrong with the program
    // they stored.
    if (stored) Refuse(progPath_, why);
  }
  // The dialog works on a copy, so a cancelled or refused choice leaves progPath_ as it was.
  ustring chosen = progPath_;
  int16_t index = 1;
  if (!hostkit::modGetOpenFile::ShowOpenDialog(chosen, kPathTitle, kPathFilter, index, u"", this)) return;
  if (const ustring why = WhyNotProgram(chosen); !why.empty()) {
    Refuse(chosen, why);
    return;
  }
  progPath_ = chosen;
  SaveProgPath();
}

void frmZarif::SaveProgPath() {
  try {
    runtime::TextWriter out(opt_.folder + kIniFile, runtime::WriteMode::Output);
    out.Print(progPath_);
    out.Close();
  } catch (const runtime::Error&) {
  }
}

void frmZarif::Timer1_Timer() {
  if (busy_ || ended_) return;
  busy_ = true;
  // Each step has its own ResumeNext: an error in Link must not keep the tick from being counted,
  // or busy_ from being cleared.
  runtime::ResumeNext([&] { Link(); });
  runtime::ResumeNext([&] { ++ticks_; });
  runtime::ResumeNext([&] { TimeOut(); });
  runtime::ResumeNext([&] { Echo(); });
  busy_ = false;
}

void frmZarif::Link() {
  if (lblZarLink.LinkMode() == 1 && !lblZarLink.Connected()) lblZarLink.setLinkMode(0);
  if (lblZarLink.LinkMode() != 0) return;
  try {
    lblZarLink.setLinkMode(1);
  } catch (const runtime::Error&) {
    if (started_) return;
    // This can return with a path that still cannot run, after a cancelled dialog or a refused
    // choice, so the path is checked again before the start.
    LoadProgPath(false);
    const ustring path = progPath_;
    // Started or not, once per wait.
    started_ = true;
    // By its path and an argument vector: the path is never read by a shell.
    if (WhyNotProgram(path).empty()) opt_.start(runtime::ResolvePath(path).string(), {"/quick"});
  }
}

void frmZarif::TimeOut() {
  // Whole ticks are compared: 30000 / 500 asks on tick 60, 200 / 50 on tick 4. A wait shorter than
  // the interval gives 0 and asks on the first tick.
  if (ticks_ < opt_.wait / opt_.interval) return;
  // The echo that came with this very tick needs no question.
  if (runtime::Trim(lblZar.Caption()) == runtime::Trim(text_)) return;
  const int answer = platform::MsgBox(kRetryPrompt, platform::vbOKCancel, ustring(kRetryTitle));
  if (answer == platform::vbOK) {
    LoadProgPath(true);
    started_ = false;
    ticks_ = 0;
  } else {
    End();
  }
}

void frmZarif::Echo() {
  // TimeOut may have ended the bridge earlier in this same tick.
  if (ended_) return;
  if (runtime::Trim(lblZar.Caption()) == runtime::Trim(text_)) End();
}

void frmZarif::End() {
  if (ended_) return;
  // Set before the teardown so that ended is called once. Closing the link may fail without
  // stopping the rest; the served name is released before the callback runs.
  ended_ = true;
  Timer1.setEnabled(false);
  runtime::ResumeNext([&] { lblZarLink.setLinkMode(0); });
  server_.reset();
  opt_.ended();
}
