// The folder picker over Qt's own file dialog in folder mode (never the
// desktop's native one, like the other common dialogs), with scripted
// answers.
#include "platform/FolderDialog.h"

#include <QFileDialog>

#include <cstdlib>
#include <deque>
#include <filesystem>

#include "platform/Application.h"
#include "platform/Application_p.h"
#include "platform/Control_p.h"
#include "platform/Form.h"
#include "runtime/Cp932.h"
#include "runtime/Error.h"

namespace platform {

namespace {

namespace fs = std::filesystem;

// Answers are used from the front, one per call; an empty optional plays a cancelled dialog.
struct Script {
  std::deque<std::optional<runtime::ustring>> answers;
  std::vector<FolderDialogRecord> records;
};

Script& Scripted() {
  static Script s;
  return s;
}

// Normalises by text alone, without looking at the disk, and ends the path in one slash: "/a/../b"
// becomes "/b/".
runtime::ustring WithSlash(const fs::path& p) {
  runtime::ustring t = runtime::FromUtf8(p.lexically_normal().string());
  if (t.empty() || t.back() != u'/') t += u'/';
  return t;
}

// A relative path is refused, and a failed disk query counts as no folder instead of throwing.
bool IsFolder(const fs::path& p) {
  std::error_code ec;
  return p.is_absolute() && fs::is_directory(p, ec);
}

// Falls back from the requested folder to HOME, then to the root, so the result is an absolute
// path even for empty input.
fs::path StartIn(runtime::ustring_view start) {
  const fs::path p(runtime::ToUtf8(start));
  if (IsFolder(p)) return p;
  const char* home = std::getenv("HOME");
  if (home && IsFolder(home)) return home;
  return "/";
}

std::optional<runtime::ustring> Ask(const runtime::ustring& title, const fs::path& start) {
  Form* f = Form::ActiveForm();
  QWidget* owner = f && f->window() ? f->window()->widget.data() : nullptr;
  QFileDialog dlg(owner, ToQString(title));
  dlg.setOption(QFileDialog::DontUseNativeDialog);
  dlg.setOption(QFileDialog::ShowDirsOnly);
  dlg.setFileMode(QFileDialog::Directory);
  dlg.setDirectory(QString::fromStdString(start.string()));
  if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty()) return std::nullopt;
  const fs::path chosen = dlg.selectedFiles().front().toStdString();
  // A typed or since removed path is checked again and treated like a cancel.
  if (!IsFolder(chosen)) return std::nullopt;
  return WithSlash(chosen);
}

}  // namespace

// A queued answer wins over the dialog, even when attended. With none queued, an unattended run
// records a cancel and does not block.
std::optional<runtime::ustring> BrowseForFolder(runtime::ustring_view title, runtime::ustring_view startFolder) {
  EnsureApplication();
  FolderDialogRecord rec;
  rec.title = runtime::ustring(title);
  const fs::path start = StartIn(startFolder);
  rec.startFolder = WithSlash(start);
  Script& s = Scripted();
  if (!s.answers.empty()) {
    std::optional<runtime::ustring> a = std::move(s.answers.front());
    s.answers.pop_front();
    if (a) {
      const fs::path p(runtime::ToUtf8(*a));
      // The answer has already left the queue here, and no record is kept for this call.
      if (!IsFolder(p)) throw runtime::Error(runtime::ErrInvalidCall, "scripted folder is not an existing folder");
      rec.chosen = WithSlash(p);
    }
  } else if (!Unattended()) {
    rec.chosen = Ask(rec.title, start);
  }
  s.records.push_back(rec);
  return rec.chosen;
}

void QueueFolderDialogAnswer(std::optional<runtime::ustring> folder) {
  Scripted().answers.push_back(std::move(folder));
}
// Drops only the pending answers; records stay until they are taken.
void ClearFolderDialogAnswers() { Scripted().answers.clear(); }

std::vector<FolderDialogRecord> TakeFolderDialogRecords() {
  std::vector<FolderDialogRecord> out;
  // The swap leaves the shared list empty, so a record is handed out once.
  out.swap(Scripted().records);
  return out;
}

}  // namespace platform
