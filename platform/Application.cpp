// The one application object, the event loop, the screen and App.
#include "platform/Application.h"

#include <QApplication>
#include <QCursor>
#include <QDir>
#include <QEventLoop>
#include <QLibraryInfo>
#include <QScreen>
#include <QStandardPaths>
#include <QTranslator>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/Application_p.h"
#include "platform/Control_p.h"
#include "platform/Form.h"
#include "platform/Keys.h"
#include "runtime/Cp932.h"

namespace platform {

namespace {

// Process-wide state behind the free functions below. QApplication keeps a reference to argc and
// uses argv, whose pointers lead into the strings of args, so none of the three may change once
// the application exists.
struct AppState {
  std::vector<std::string> args;
  std::vector<char*> argv;
  int argc = 0;
  bool titleSet = false;
  runtime::ustring title;
  runtime::ustring helpFile;
  int major = 0, minor = 0, revision = 0;
  int screenPointer = vbDefault;
  // The loop of the innermost Run, which lives on that call's stack; null when no Run is active.
  QEventLoop* mainLoop = nullptr;
  bool quitWithLastForm = true;
};

// Made on first use, so it is ready even for calls during static initialisation.
AppState& State() {
  static AppState s;
  return s;
}

// Answers an empty path when the link cannot be read; each caller has its own fallback.
std::filesystem::path ExecutablePath() {
  std::error_code ec;
  auto p = std::filesystem::read_symlink("/proc/self/exe", ec);
  return ec ? std::filesystem::path() : p;
}

// An inch has 1440 twips: 96 dpi gives 15, 120 gives 12. The negated test also catches NaN, and
// the floor of 1 keeps extreme densities from rounding to 0.
int TwipsPerPixel(double dpi) {
  if (!(dpi > 0)) return 15;
  const int t = static_cast<int>(std::lround(1440.0 / dpi));
  return t > 0 ? t : 1;
}

QScreen* PrimaryScreen() {
  EnsureApplication();
  return QGuiApplication::primaryScreen();
}

}  // namespace

void SetCommandLine(int argc, char** argv) {
  if (QCoreApplication::instance()) return;
  AppState& s = State();
  s.args.assign(argv, argv + argc);
}

void EnsureApplication() {
  if (QCoreApplication::instance()) return;
  AppState& s = State();
  if (s.args.empty()) {
    const auto exe = ExecutablePath();
    s.args.push_back(exe.empty() ? std::string("zarvo") : exe.string());
  }
  // The pointers are taken only after args is complete, since a later push_back could move the
  // strings. The closing null is what argv has in main.
  s.argv.clear();
  for (auto& a : s.args) s.argv.push_back(a.data());
  s.argv.push_back(nullptr);
  s.argc = static_cast<int>(s.args.size());
  // The application lives as long as the process: windows and fonts are
  // used until the very end, and Qt must not be torn down under them.
  auto* app = new QApplication(s.argc, s.argv.data());
  // Ending the loop is left to FormClosed, which respects what Run was asked; Qt would otherwise
  // quit by itself.
  app->setQuitOnLastWindowClosed(false);
  // The programs speak Japanese whatever the locale: Qt's own dialogs and
  // buttons (file, print, colour, font) speak it too. Without the catalogue
  // installed they stay as Qt has them.
  auto* qt = new QTranslator(app);
  if (qt->load(QStringLiteral("qtbase_ja"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
    QCoreApplication::installTranslator(qt);
  else
    delete qt;
}

// Handlers run inside this call, so a caller must expect forms and shared state to have changed
// when it returns.
void DoEvents() {
  EnsureApplication();
  QCoreApplication::sendPostedEvents();
  QCoreApplication::processEvents(QEventLoop::AllEvents);
}

// Runs may nest: the outer loop and its closing rule are put back afterwards, so Quit and
// FormClosed act on the innermost Run.
int Run(bool quitWhenLastFormCloses) {
  EnsureApplication();
  AppState& s = State();
  QEventLoop loop;
  QEventLoop* outer = s.mainLoop;
  const bool outerQuit = s.quitWithLastForm;
  s.mainLoop = &loop;
  s.quitWithLastForm = quitWhenLastFormCloses;
  const int code = loop.exec();
  s.mainLoop = outer;
  s.quitWithLastForm = outerQuit;
  return code;
}

// Does nothing when no Run is active.
void Quit(int code) {
  if (QEventLoop* loop = State().mainLoop) loop->exit(code);
}

bool Unattended() {
  const QString p = QGuiApplication::platformName();
  return p == QLatin1String("offscreen") || p == QLatin1String("minimal");
}

// Must be called after the form's Visible has turned false, or the form itself would keep the loop
// running.
void FormClosed() {
  AppState& s = State();
  if (!s.mainLoop || !s.quitWithLastForm) return;
  for (Form* f : Form::Forms())
    if (f->Visible()) return;
  s.mainLoop->exit(0);
}

namespace Screen {

int TwipsPerPixelX() {
  QScreen* sc = PrimaryScreen();
  return sc ? TwipsPerPixel(sc->logicalDotsPerInchX()) : 15;
}

int TwipsPerPixelY() {
  QScreen* sc = PrimaryScreen();
  return sc ? TwipsPerPixel(sc->logicalDotsPerInchY()) : 15;
}

// Pixels times whole twips per pixel: 1920 pixels at 15 give 28800. Without a screen, 1024 pixels
// are assumed.
int32_t Width() {
  QScreen* sc = PrimaryScreen();
  return (sc ? sc->geometry().width() : 1024) * TwipsPerPixelX();
}

int32_t Height() {
  QScreen* sc = PrimaryScreen();
  return (sc ? sc->geometry().height() : 768) * TwipsPerPixelY();
}

int MousePointer() { return State().screenPointer; }

// Qt stacks override cursors, so the stack is emptied first; otherwise vbDefault would uncover an
// older one. vbCustom is remembered but sets no override.
void setMousePointer(int pointer) {
  EnsureApplication();
  AppState& s = State();
  while (QGuiApplication::overrideCursor()) QGuiApplication::restoreOverrideCursor();
  s.screenPointer = pointer;
  if (pointer != vbDefault && pointer != vbCustom) QGuiApplication::setOverrideCursor(QCursor(PointerShape(pointer)));
}

void SetCursorPos(int32_t x, int32_t y) {
  EnsureApplication();
  QCursor::setPos(x, y);
}

void GetCursorPos(int32_t& x, int32_t& y) {
  EnsureApplication();
  const QPoint p = QCursor::pos();
  x = p.x();
  y = p.y();
}

}  // namespace Screen

namespace App {

// Falls back to the current directory when the executable is unknown.
runtime::ustring Path() {
  const auto exe = ExecutablePath();
  std::string dir = exe.empty() ? std::filesystem::current_path().string() : exe.parent_path().string();
  if (dir.empty() || dir.back() != '/') dir += '/';
  return runtime::FromUtf8(dir);
}

runtime::ustring EXEName() {
  const auto exe = ExecutablePath();
  return runtime::FromUtf8(exe.empty() ? std::string("zarvo") : exe.stem().string());
}

runtime::ustring Title() {
  const AppState& s = State();
  // A flag decides, not emptiness, so a title set to the empty text stays empty.
  return s.titleSet ? s.title : EXEName();
}

void setTitle(runtime::ustring_view title) {
  AppState& s = State();
  s.title = runtime::ustring(title);
  s.titleSet = true;
}

runtime::ustring HelpFile() {
  const AppState& s = State();
  // Here the empty text does mean unset, and the default is worked out anew on each call.
  return s.helpFile.empty() ? Path() + EXEName() + u".html" : s.helpFile;
}

void setHelpFile(runtime::ustring_view file) {
  AppState& s = State();
  s.helpFile = runtime::ustring(file);
}

int Major() { return State().major; }
int Minor() { return State().minor; }
int Revision() { return State().revision; }

void setVersion(int major, int minor, int revision) {
  AppState& s = State();
  s.major = major;
  s.minor = minor;
  s.revision = revision;
}

runtime::ustring DocumentsFolder() {
  EnsureApplication();
  QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
  // A folder that is named but missing on disk also falls back to home.
  if (folder.isEmpty() || !QDir(folder).exists()) folder = QDir::homePath();
  runtime::ustring out = runtime::FromUtf8(folder.toStdString());
  if (out.empty() || out.back() != u'/') out += u'/';
  return out;
}

}  // namespace App

}  // namespace platform
