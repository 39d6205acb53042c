// The common dialogs over Qt's own (never the desktop's native ones, so
// that they look and behave the same everywhere), with scripted answers.
#include "platform/CommonDialog.h"

#include <QButtonGroup>
#include <QColorDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QRadioButton>
#include <QVBoxLayout>
#include <QComboBox>
#include <QCheckBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontDialog>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLayout>
#include <QPixmap>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>

#include <algorithm>
#include <array>
#include <deque>
#include <filesystem>

#include "platform/Application.h"
#include "platform/Application_p.h"
#include "platform/Control_p.h"
#include "platform/Fonts_p.h"
#include "platform/Form.h"
#include "platform/Printer.h"
#include "platform/StdControl_p.h"
#include "runtime/Cp932.h"
#include "runtime/Error.h"
#include "runtime/File.h"

namespace platform {

namespace {

using Kind = CommonDialogAnswer::Kind;

// What each of the 16 custom colours holds in a new CommonDialog.
constexpr int32_t kWhite = 0xFFFFFF;
// A device text that starts with this names an output file, not a printer: "PDF:out.pdf" stands
// for the file out.pdf. The places that cut the prefix off do so with substr(4), so its length and
// that number must change together.
constexpr char16_t kPdfPrefix[] = u"PDF:";

// The dialogs' titles when DialogTitle is empty, as the Japanese desktop
// named them, by Kind.
constexpr const char16_t* kTitles[] = {u"色の設定", u"フォント", u"開く", u"名前を付けて保存", u"印刷", u"ページ設定"};
// Takes the place of the print dialog's own title when cdlPDPrintSetup is set and DialogTitle is
// empty.
constexpr const char16_t kPrintSetupTitle[] = u"プリンタの設定";

// The font dialog's text colours: the 16 basic colours (0x00BBGGRR).
constexpr int32_t kBasicColors[] = {
    0x000000, 0x000080, 0x008000, 0x008080, 0x800000, 0x800080, 0x808000, 0x808080,
    0xC0C0C0, 0x0000FF, 0x00FF00, 0x00FFFF, 0xFF0000, 0xFF00FF, 0xFFFF00, 0xFFFFFF,
};

// Answers wait here in the order they were queued and are used up from the front. Records are
// added at the back as dialogs end, until TakeCommonDialogRecords empties the list.
struct Script {
  std::deque<CommonDialogAnswer> answers;
  std::vector<CommonDialogRecord> records;
};

// One script serves every CommonDialog in the program, so an answer goes to whichever dialog is
// shown next, not to a certain object. There is no lock around it.
Script& Scripted() {
  static Script s;
  return s;
}

// What the dialog does: the person's answer from the script, a cancel when
// nobody can answer, or nullopt to show the dialog.
std::optional<CommonDialogAnswer> Take(Kind kind) {
  EnsureApplication();
  Script& s = Scripted();
  // A queued answer goes before the unattended check, so scripts work in both modes.
  if (!s.answers.empty()) {
    CommonDialogAnswer a = std::move(s.answers.front());
    s.answers.pop_front();
    // The answer has left the queue by now, so a mismatch uses it up; the dialog after this one
    // gets the next answer.
    if (a.kind != kind) throw runtime::Error(runtime::ErrInvalidCall, "scripted answer is for another dialog");
    return a;
  }
  // Without this a dialog would wait for a person who is not there. The caller treats it like a
  // real cancel, with the error of CancelError if that is on.
  if (Unattended()) return CommonDialogAnswer::Cancelled(kind);
  return std::nullopt;
}

// Reports a scripted answer that the real dialog would not have let a person give. It does not
// return, so callers need no path after it.
void Wrong(const char* why) { throw runtime::Error(runtime::ErrInvalidCall, why); }

// Red goes into the lowest byte and blue into the third: red 0x12, green 0x34, blue 0x56 gives
// 0x563412. Alpha is dropped.
int32_t ToColorNumber(const QColor& c) { return c.red() | (c.green() << 8) | (c.blue() << 16); }

// "description|patterns|..." as pairs; a description without patterns at
// the end is left out.
std::vector<std::pair<runtime::ustring, runtime::ustring>> Filters(const runtime::ustring& filter) {
  std::vector<runtime::ustring> parts;
  size_t start = 0;
  // An empty filter gives no parts at all. The test is <= so that a bar at the very end still
  // yields an empty last part: "A|" has size 2 and start becomes 2, which gives the parts "A" and
  // "".
  while (start <= filter.size() && !filter.empty()) {
    const size_t bar = filter.find(u'|', start);
    parts.push_back(filter.substr(start, bar == runtime::ustring::npos ? runtime::ustring::npos : bar - start));
    if (bar == runtime::ustring::npos) break;
    start = bar + 1;
  }
  std::vector<std::pair<runtime::ustring, runtime::ustring>> out;
  // Testing i + 1 drops an unpaired last part: "Text|*.txt|All" has three parts and gives the
  // single pair Text with *.txt.
  for (size_t i = 0; i + 1 < parts.size(); i += 2) out.emplace_back(parts[i], parts[i + 1]);
  return out;
}

// A filter as Qt takes it: the description with the patterns in brackets
// (shown without them), blanks between the patterns.
QString QtFilter(const std::pair<runtime::ustring, runtime::ustring>& f) {
  QString patterns = ToQString(f.second);
  // Qt parts patterns by blanks. The pair "Text" and "*.txt; *.csv" first becomes "*.txt  *.csv"
  // with two blanks, which simplified() brings down to one, and the result is "Text (*.txt
  // *.csv)".
  patterns.replace(QChar(u';'), QChar(u' '));
  return ToQString(f.first) + QStringLiteral(" (") + patterns.simplified() + QChar(u')');
}

// A folder or file text of the original as a path here ("" when it cannot
// be one).
std::filesystem::path Local(const runtime::ustring& text) {
  if (text.empty()) return {};
  try {
    std::filesystem::path p = runtime::ResolvePath(text).lexically_normal();
    // A path that ends in a separator has no filename part, so "/data/" is cut to "/data". This
    // lets folders be compared with parent_path() results later. The root is left as it is, since
    // it has nothing to cut.
    if (!p.has_filename() && p.has_parent_path() && p != p.root_path()) p = p.parent_path();
    return p;
  } catch (const runtime::Error&) {
    return {};
  }
}

runtime::ustring Text(const std::filesystem::path& p) { return runtime::FromUtf8(p.string()); }

QWidget* OwnerWidget(Control* owner) {
  // An owner that was set decides alone: if it has no parent form the result is null, and the
  // active form is not tried instead. With null the dialog simply has no parent window.
  Form* f = owner ? owner->Parent() : Form::ActiveForm();
  return f && f->window() ? f->window()->widget.data() : nullptr;
}

}  // namespace

// The state of all the dialogs in one place, and some of it is shared. The flags are read by each
// dialog with its own set of constants, color belongs to both the colour and the font dialog, and
// min and max are font sizes for ShowFont but page numbers for PrintDialog. Whoever uses one
// object for several dialogs must set these again in between.
struct CommonDialog::Data {
  Control* owner = nullptr;
  bool cancelError = false;
  int32_t flags = 0;
  runtime::ustring title;
  int32_t extendedError = 0;

  int32_t color = 0;
  std::array<int32_t, 16> custom;

  runtime::ustring fontName;
  float fontSize = 9;
  bool bold = false, italic = false, underline = false, strikethru = false;
  int charset = 128;
  int min = 0, max = 0;

  runtime::ustring fileName, fileTitle, filter, initDir, defaultExt;
  int filterIndex = 0;
  int32_t maxFileSize = 260;

  int copies = 1, fromPage = 0, toPage = 0;
  int orientation = Printer::vbPRORPortrait;
  bool printerDefault = true;
  runtime::ustring deviceName;

  // Starts the record of one showing with the parts that every dialog has; the callers add their
  // own fields and, at the end, confirmed. The title found here is also the one the real window
  // gets.
  CommonDialogRecord Record(Kind kind) const {
    CommonDialogRecord r;
    r.kind = kind;
    // The kind is used as an index, so kTitles must keep the order of the Kind values.
    r.title = title.empty() ? runtime::ustring(kTitles[kind]) : title;
    if (kind == CommonDialogAnswer::PrintDialog && (flags & cdlPDPrintSetup) && title.empty()) r.title = kPrintSetupTitle;
    r.flags = flags;
    return r;
  }
};

CommonDialog::CommonDialog() : d_(std::make_unique<Data>()) { d_->custom.fill(kWhite); }
CommonDialog::~CommonDialog() = default;

void CommonDialog::setOwner(Control* owner) { d_->owner = owner; }
bool CommonDialog::CancelError() const { return d_->cancelError; }
void CommonDialog::setCancelError(bool on) { d_->cancelError = on; }
int32_t CommonDialog::Flags() const { return d_->flags; }
void CommonDialog::setFlags(int32_t flags) { d_->flags = flags; }
const runtime::ustring& CommonDialog::DialogTitle() const { return d_->title; }
void CommonDialog::setDialogTitle(runtime::ustring_view title) { d_->title = runtime::ustring(title); }
int32_t CommonDialog::ExtendedError() const { return d_->extendedError; }

// The common end of a cancelled dialog: error cdlCancel when CancelError is on, otherwise false
// for the caller to return. Callers store their record first, because the throw would skip it.
bool CommonDialog::Cancelled() {
  if (d_->cancelError) throw runtime::Error(cdlCancel);
  return false;
}

// --- colour ------------------------------------------------------------------

int32_t CommonDialog::Color() const { return d_->color; }
void CommonDialog::setColor(int32_t color) { d_->color = color; }

int32_t CommonDialog::CustomColor(int index) const {
  if (index < 0 || index >= 16) throw runtime::Error(runtime::ErrInvalidPropertyIndex);
  return d_->custom[index];
}
void CommonDialog::setCustomColor(int index, int32_t color) {
  if (index < 0 || index >= 16) throw runtime::Error(runtime::ErrInvalidPropertyIndex);
  d_->custom[index] = color;
}

bool CommonDialog::ShowColor() {
  d_->extendedError = 0;
  CommonDialogRecord rec = d_->Record(CommonDialogAnswer::ColorDialog);
  // Without cdlCCRGBInit the dialog starts at black whatever Color holds. A scripted answer that
  // names no colour confirms this start value, so it can change Color to 0.
  const int32_t start = (d_->flags & cdlCCRGBInit) ? ResolveColor(d_->color) : 0;
  rec.color = start;
  std::optional<int32_t> chosen;
  if (std::optional<CommonDialogAnswer> a = Take(CommonDialogAnswer::ColorDialog)) {
    if (!a->cancel) chosen = a->color.value_or(start);
  } else {
    // Qt keeps its custom colours for the whole program, not for each dialog. They are loaded from
    // this object before the dialog is built and read back after it closes, so that two
    // CommonDialog objects do not mix theirs.
    for (int i = 0; i < 16; ++i) QColorDialog::setCustomColor(i, ToQColor(d_->custom[i]));
    QColorDialog dlg(ToQColor(start), OwnerWidget(d_->owner));
    dlg.setOption(QColorDialog::DontUseNativeDialog);
    dlg.setWindowTitle(ToQString(rec.title));
    const bool ok = dlg.exec() == QDialog::Accepted;
    // The custom colours keep what the person made of them either way.
    for (int i = 0; i < 16; ++i) d_->custom[i] = ToColorNumber(QColorDialog::customColor(i));
    if (ok) chosen = ToColorNumber(dlg.selectedColor());
  }
  rec.confirmed = chosen.has_value();
  // Recorded before the cancel is handled, so a cancelled dialog shows up in the records even when
  // Cancelled() throws.
  Scripted().records.push_back(rec);
  if (!chosen) return Cancelled();
  // Only the three colour bytes are kept: 0x01ABCDEF is stored as 0xABCDEF.
  d_->color = *chosen & 0xFFFFFF;
  return true;
}

// --- font --------------------------------------------------------------------

const runtime::ustring& CommonDialog::FontName() const { return d_->fontName; }
void CommonDialog::setFontName(runtime::ustring_view name) { d_->fontName = runtime::ustring(name); }
float CommonDialog::FontSize() const { return d_->fontSize; }
void CommonDialog::setFontSize(float points) {
  if (!(points > 0)) throw runtime::Error(runtime::ErrInvalidPropertyValue);
  d_->fontSize = points;
}
bool CommonDialog::FontBold() const { return d_->bold; }
void CommonDialog::setFontBold(bool on) { d_->bold = on; }
bool CommonDialog::FontItalic() const { return d_->italic; }
void CommonDialog::setFontItalic(bool on) { d_->italic = on; }
bool CommonDialog::FontUnderline() const { return d_->underline; }
void CommonDialog::setFontUnderline(bool on) { d_->underline = on; }
bool CommonDialog::FontStrikethru() const { return d_->strikethru; }
void CommonDialog::setFontStrikethru(bool on) { d_->strikethru = on; }
int CommonDialog::FontCharset() const { return d_->charset; }
void CommonDialog::setFontCharset(int charset) { d_->charset = charset; }
int CommonDialog::Min() const { return d_->min; }
void CommonDialog::setMin(int value) { d_->min = value; }
int CommonDialog::Max() const { return d_->max; }
void CommonDialog::setMax(int value) { d_->max = value; }

namespace {

// The font dialog with a text colour beside underline and strikeout, or
// without those when the effects are not offered.
struct FontPicker {
  QFontDialog dlg;
  QComboBox* colors = nullptr;

  // Builds on the widgets inside Qt's own dialog, which are there only when the native one is
  // turned off. That option must therefore be set before the search for the group box.
  FontPicker(const QFont& font, QWidget* owner, bool effects, int32_t color) : dlg(font, owner) {
    dlg.setOption(QFontDialog::DontUseNativeDialog);
    QGroupBox* box = nullptr;
    // The effects box is known by having check boxes in it, not by its title, which may be
    // translated. If none is found, colors stays null and ShowFont keeps the colour it had.
    for (QGroupBox* g : dlg.findChildren<QGroupBox*>())
      if (g->findChild<QCheckBox*>()) box = g;
    if (!box) return;
    if (!effects) {
      box->hide();
      return;
    }
    colors = new QComboBox(box);
    bool listed = false;
    for (int32_t c : kBasicColors) {
      QPixmap swatch(16, 12);
      swatch.fill(ToQColor(c));
      colors->addItem(QIcon(swatch), QString(), c);
      listed |= c == color;
    }
    // A colour outside the basic 16 gets an entry of its own at the top, so that accepting the
    // dialog untouched does not change it. For 0x123456 the list has 17 entries and index 0 is
    // chosen; for 0x0000FF it has 16 and index 9 is chosen.
    if (!listed) {
      QPixmap swatch(16, 12);
      swatch.fill(ToQColor(color));
      colors->insertItem(0, QIcon(swatch), QString(), color);
    }
    colors->setCurrentIndex(colors->findData(color));
    if (box->layout()) box->layout()->addWidget(colors);
  }
};

}  // namespace

bool CommonDialog::ShowFont() {
  d_->extendedError = 0;
  CommonDialogRecord rec = d_->Record(CommonDialogAnswer::FontDialog);
  const bool limit = d_->flags & cdlCFLimitSize;
  // Both checks come before Take, so a dialog that cannot open uses up no scripted answer and
  // leaves no record. When both fail, the second code is the one that stays. The result is false
  // in either case, without the error of CancelError.
  if (!(d_->flags & cdlCFBoth)) d_->extendedError = CFERR_NOFONTS;
  if (limit && d_->max < d_->min) d_->extendedError = CFERR_MAXLESSTHANMIN;
  if (d_->extendedError) return false;
  // With no FontName set, the name of a default FontState is the start, in the dialog as well as
  // in an answer that names no font.
  const runtime::ustring startName = d_->fontName.empty() ? FontState().name : d_->fontName;
  rec.fontName = startName;
  rec.fontSize = d_->fontSize;
  rec.color = d_->color;
  struct Choice {
    runtime::ustring name;
    float size;
    bool bold, italic, underline, strikethru;
    int32_t color;
  };
  // Both the scripted and the real branch fill this in. Empty means cancelled, and no property has
  // been touched by then.
  std::optional<Choice> chosen;
  const bool effects = d_->flags & cdlCFEffects;
  if (std::optional<CommonDialogAnswer> a = Take(CommonDialogAnswer::FontDialog)) {
    if (!a->cancel) {
      // What the answer leaves out keeps the present property, as if the person had not touched
      // that part of the dialog.
      chosen = Choice{a->fontName.empty() ? startName : a->fontName, a->fontSize.value_or(d_->fontSize),
                      a->bold.value_or(d_->bold), a->italic.value_or(d_->italic),
                      a->underline.value_or(d_->underline), a->strikethru.value_or(d_->strikethru),
                      a->color.value_or(d_->color)};
      // A scripted size outside the limits is an error, while a size picked by a person is moved
      // to the nearest limit below.
      if (limit && (chosen->size < d_->min || chosen->size > d_->max)) Wrong("scripted size is outside Min..Max");
      // Giving the same underline and strikeout as now is accepted, since that changes nothing.
      if (!effects && (chosen->underline != d_->underline || chosen->strikethru != d_->strikethru))
        Wrong("scripted effects the dialog does not offer");
    }
  } else {
    QFont start = Fonts::Resolve(startName, 12, d_->bold, d_->italic);
    // Replaces the size 12 passed to Resolve with the exact FontSize, which may have a fraction.
    start.setPointSizeF(d_->fontSize);
    start.setUnderline(d_->underline);
    start.setStrikeOut(d_->strikethru);
    FontPicker picker(start, OwnerWidget(d_->owner), effects, d_->color);
    picker.dlg.setWindowTitle(ToQString(rec.title));
    if (picker.dlg.exec() == QDialog::Accepted) {
      const QFont f = picker.dlg.selectedFont();
      // The font kept: its name stays the one given.
      const runtime::ustring family = FromQString(f.family());
      float size = static_cast<float>(f.pointSizeF());
      // With Min 8 and Max 72 a picked size of 100 becomes 72. std::clamp needs min <= max, which
      // the check at the start of the method has made sure of.
      if (limit) size = std::clamp(size, static_cast<float>(d_->min), static_cast<float>(d_->max));
      // The dialog answers with the family that Qt really uses. When that is still the one
      // startName resolves to, startName is kept, so accepting the dialog unchanged does not put
      // the name of a substitute font into FontName.
      chosen = Choice{family == Fonts::Family(startName) ? startName : family,
                      size,
                      f.weight() >= QFont::Bold,
                      f.italic(),
                      f.underline(),
                      f.strikeOut(),
                      picker.colors ? picker.colors->currentData().toInt() : d_->color};
    }
  }
  rec.confirmed = chosen.has_value();
  Scripted().records.push_back(rec);
  if (!chosen) return Cancelled();
  d_->fontName = chosen->name;
  d_->fontSize = chosen->size;
  d_->bold = chosen->bold;
  d_->italic = chosen->italic;
  d_->underline = chosen->underline;
  d_->strikethru = chosen->strikethru;
  d_->color = chosen->color;
  return true;
}

// --- open and save -----------------------------------------------------------

const runtime::ustring& CommonDialog::FileName() const { return d_->fileName; }
void CommonDialog::setFileName(runtime::ustring_view name) { d_->fileName = runtime::ustring(name); }
const runtime::ustring& CommonDialog::FileTitle() const { return d_->fileTitle; }
const runtime::ustring& CommonDialog::Filter() const { return d_->filter; }
void CommonDialog::setFilter(runtime::ustring_view filter) { d_->filter = runtime::ustring(filter); }
int CommonDialog::FilterIndex() const { return d_->filterIndex; }
void CommonDialog::setFilterIndex(int index) { d_->filterIndex = index; }
const runtime::ustring& CommonDialog::InitDir() const { return d_->initDir; }
void CommonDialog::setInitDir(runtime::ustring_view folder) { d_->initDir = runtime::ustring(folder); }
const runtime::ustring& CommonDialog::DefaultExt() const { return d_->defaultExt; }
void CommonDialog::setDefaultExt(runtime::ustring_view ext) {
  runtime::ustring e(ext);
  // One leading dot is dropped because the extension is later added with a dot of its own: ".txt"
  // is stored as "txt".
  if (!e.empty() && e[0] == u'.') e.erase(0, 1);
  d_->defaultExt = e;
}
int32_t CommonDialog::MaxFileSize() const { return d_->maxFileSize; }
void CommonDialog::setMaxFileSize(int32_t units) {
  CheckRange(units, 1, 32767);
  d_->maxFileSize = units;
}

namespace {

// What FileDialog has worked out from the properties, in the form that both the scripted branch
// and AskFile use. The folder exists, or is the current one, by the time either sees it.
struct FileRequest {
  bool save;
  int32_t flags;
  std::vector<std::pair<runtime::ustring, runtime::ustring>> filters;
  int filterIndex;  // 1-based, within the filters (1 when there are none)
  std::filesystem::path folder;
  runtime::ustring name;  // the name part of FileName
  runtime::ustring defaultExt;
};

struct FileChoice {
  std::vector<std::filesystem::path> files;
  int filterIndex;
};

// A name typed into the dialog as the path it stands for: from the
// dialog's folder unless it starts at the root, with DefaultExt when it has
// no extension.
std::filesystem::path Typed(const FileRequest& r, const runtime::ustring& typed) {
  // Both kinds of slash count as the root. With folder /data and DefaultExt txt, "report" becomes
  // /data/report.txt, "report.csv" becomes /data/report.csv, and "/tmp/a" becomes /tmp/a.txt.
  const bool rooted = !typed.empty() && (typed[0] == u'/' || typed[0] == u'\\');
  std::filesystem::path p = Local(rooted ? typed : Text(r.folder) + u"/" + typed);
  if (typed.empty() || p.empty()) Wrong("scripted file name is no path");
  if (!r.defaultExt.empty() && !p.filename().has_extension()) p += "." + runtime::ToUtf8(r.defaultExt);
  return p;
}

// The rules the dialog keeps before it lets the person go: what must exist
// does. Answers the first rule broken, or nullptr.
const char* Broken(const FileRequest& r, const std::vector<std::filesystem::path>& files) {
  if (files.empty()) return "no file chosen";
  if (files.size() > 1 && !(r.flags & cdlOFNAllowMultiselect)) return "several files without a multiple choice";
  // With an error code the file checks do not throw; a path that cannot be examined counts as not
  // there.
  std::error_code ec;
  for (const auto& f : files) {
    // Several files must share one folder, because FileName gives the folder once and then only
    // the names.
    if (files.size() > 1 && f.parent_path() != files[0].parent_path()) return "files of several folders";
    if ((r.flags & cdlOFNFileMustExist) && !std::filesystem::is_regular_file(f, ec)) return "the file must exist";
    if ((r.flags & (cdlOFNPathMustExist | cdlOFNFileMustExist)) && !std::filesystem::is_directory(f.parent_path(), ec))
      return "the folder must exist";
  }
  return nullptr;
}

std::optional<FileChoice> AskFile(const FileRequest& r, const runtime::ustring& title, QWidget* owner) {
  QFileDialog dlg(owner, ToQString(title));
  dlg.setOption(QFileDialog::DontUseNativeDialog);
  dlg.setOption(QFileDialog::HideNameFilterDetails);
  // Qt's option is the reverse of the flag: it asks before overwriting unless told not to, so the
  // option is on when cdlOFNOverwritePrompt is absent.
  dlg.setOption(QFileDialog::DontConfirmOverwrite, !(r.flags & cdlOFNOverwritePrompt));
  dlg.setAcceptMode(r.save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
  // Saving always takes a single name that need not exist, whatever the multiselect flag says.
  // Opening asks for an existing file only with cdlOFNFileMustExist or a multiple choice.
  if (r.save)
    dlg.setFileMode(QFileDialog::AnyFile);
  else if (r.flags & cdlOFNAllowMultiselect)
    dlg.setFileMode(QFileDialog::ExistingFiles);
  else
    dlg.setFileMode((r.flags & cdlOFNFileMustExist) ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
  QStringList filters;
  for (const auto& f : r.filters) filters << QtFilter(f);
  if (!filters.isEmpty()) {
    dlg.setNameFilters(filters);
    // FilterIndex counts from 1 and the list from 0. FileDialog has already put the index within
    // the list.
    dlg.selectNameFilter(filters[r.filterIndex - 1]);
  }
  if (!r.folder.empty()) dlg.setDirectory(QString::fromStdString(r.folder.string()));
  if (!r.name.empty()) dlg.selectFile(ToQString(r.name));
  if (!r.defaultExt.empty()) dlg.setDefaultSuffix(ToQString(r.defaultExt));
  // The same dialog object is run again after a broken rule, and the loop ends only with a choice
  // that keeps all the rules or with a cancel.
  for (;;) {
    if (dlg.exec() != QDialog::Accepted) return std::nullopt;
    FileChoice c;
    const QDir folder = dlg.directory();
    for (const QString& f : dlg.selectedFiles()) {
      std::filesystem::path p = QDir::isRelativePath(f) ? folder.filePath(f).toStdString() : f.toStdString();
      // The same extension rule as for scripted names, so both ways give the same path.
      if (!r.defaultExt.empty() && !p.filename().has_extension()) p += "." + runtime::ToUtf8(r.defaultExt);
      c.files.push_back(std::move(p));
    }
    // indexOf gives -1 when there is no such filter, which becomes 0 and then 1, the value used
    // when the dialog has no filters.
    c.filterIndex = std::max(1, static_cast<int>(filters.indexOf(dlg.selectedNameFilter())) + 1);
    // Qt keeps most rules itself; a folder that is not there is asked again.
    if (!Broken(r, c.files)) return c;
  }
}

}  // namespace

bool CommonDialog::ShowOpen() { return FileDialog(false); }
bool CommonDialog::ShowSave() { return FileDialog(true); }

// Gathers the start state, asks the script or the person, and writes the properties back only at
// the end. A cancel, an error or a name that is too long therefore leaves FileName, FileTitle and
// FilterIndex as they were.
bool CommonDialog::FileDialog(bool save) {
  d_->extendedError = 0;
  const Kind kind = save ? CommonDialogAnswer::SaveDialog : CommonDialogAnswer::OpenDialog;
  CommonDialogRecord rec = d_->Record(kind);
  FileRequest r{save, d_->flags, Filters(d_->filter), 1, {}, {}, d_->defaultExt};
  // An index outside the list, such as 0 or 5 with three filters, falls back to the 1 set above.
  if (d_->filterIndex >= 1 && d_->filterIndex <= static_cast<int>(r.filters.size())) r.filterIndex = d_->filterIndex;
  // The folder of FileName, else InitDir, else the current one.
  runtime::ustring name = d_->fileName;
  const size_t cut = name.find_last_of(u"\\/");
  if (cut != runtime::ustring::npos) {
    // The separator stays with the folder part, so that "/a.txt" gives the root and not an empty
    // text. The rest, here "a.txt", is the name the dialog starts with.
    r.folder = Local(name.substr(0, cut + 1));
    name.erase(0, cut + 1);
  }
  if (r.folder.empty()) r.folder = Local(d_->initDir);
  std::error_code ec;
  // A folder that was given but does not exist is replaced by the current one; InitDir is tried
  // only when FileName gave no path at all.
  if (r.folder.empty() || !std::filesystem::is_directory(r.folder, ec)) r.folder = std::filesystem::current_path(ec);
  r.name = name;
  rec.filters = r.filters;
  rec.filterIndex = r.filterIndex;
  rec.folder = Text(r.folder);
  rec.fileName = name;
  rec.defaultExt = r.defaultExt;

  std::optional<FileChoice> chosen;
  if (std::optional<CommonDialogAnswer> a = Take(kind)) {
    if (!a->cancel) {
      FileChoice c;
      for (const runtime::ustring& typed : a->files) c.files.push_back(Typed(r, typed));
      // A filter index of 0 in the answer means the person left the filter alone.
      c.filterIndex = a->filterIndex ? a->filterIndex : r.filterIndex;
      if (c.filterIndex < 1 || c.filterIndex > std::max<int>(1, static_cast<int>(r.filters.size())))
        Wrong("scripted filter is not in the list");
      // The same rules a person is held to, so a script cannot choose what the real dialog would
      // refuse.
      if (const char* why = Broken(r, c.files)) Wrong(why);
      chosen = std::move(c);
    }
  } else {
    chosen = AskFile(r, rec.title, OwnerWidget(d_->owner));
  }
  rec.confirmed = chosen.has_value();
  Scripted().records.push_back(rec);
  if (!chosen) return Cancelled();

  runtime::ustring fileName, fileTitle;
  // At least one file is here, since Broken refuses an empty choice.
  if (chosen->files.size() == 1) {
    fileName = Text(chosen->files[0]);
    fileTitle = Text(chosen->files[0].filename());
  } else {
    // The folder, then the names, as the original's multiple choice.
    const char16_t sep = (d_->flags & cdlOFNExplorer) ? u'\0' : u' ';
    // Choosing a.txt and b.txt in /data gives /data, a.txt and b.txt joined by the separator,
    // which is a null character with cdlOFNExplorer and a blank without. FileTitle stays empty for
    // several files.
    fileName = Text(chosen->files[0].parent_path());
    for (const auto& f : chosen->files) fileName += sep + Text(f.filename());
  }
  // The text must be shorter than MaxFileSize: 260 lets 259 units through. The dialog was
  // confirmed and is recorded as such, but the result is false with FNERR_BUFFERTOOSMALL, and
  // CancelError plays no part.
  if (static_cast<int32_t>(fileName.size()) >= d_->maxFileSize) {
    d_->extendedError = FNERR_BUFFERTOOSMALL;
    return false;
  }
  d_->fileName = fileName;
  d_->fileTitle = fileTitle;
  d_->filterIndex = chosen->filterIndex;
  return true;
}

// --- print and page set-up ---------------------------------------------------

int CommonDialog::Copies() const { return d_->copies; }
void CommonDialog::setCopies(int copies) {
  CheckRange(copies, 1, 9999);
  d_->copies = copies;
}
int CommonDialog::FromPage() const { return d_->fromPage; }
void CommonDialog::setFromPage(int page) { d_->fromPage = page; }
int CommonDialog::ToPage() const { return d_->toPage; }
void CommonDialog::setToPage(int page) { d_->toPage = page; }
int CommonDialog::Orientation() const { return d_->orientation; }
void CommonDialog::setOrientation(int orientation) {
  if (orientation != Printer::vbPRORPortrait && orientation != Printer::vbPRORLandscape)
    throw runtime::Error(runtime::ErrInvalidPropertyValue);
  d_->orientation = orientation;
}
bool CommonDialog::PrinterDefault() const { return d_->printerDefault; }
void CommonDialog::setPrinterDefault(bool on) { d_->printerDefault = on; }
const runtime::ustring& CommonDialog::DeviceName() const { return d_->deviceName; }

bool CommonDialog::ShowPrinter() { return PrintDialog(false); }
bool CommonDialog::ShowPageSetup() { return PrintDialog(true); }

namespace {

// Used for the start state as well as for the result. The page numbers count only while pageRange
// is true.
struct PrintChoice {
  runtime::ustring device;
  int copies, fromPage, toPage, orientation;
  bool pageRange;
};

bool IsPdf(const runtime::ustring& device) { return device.rfind(kPdfPrefix, 0) == 0; }

std::optional<PrintChoice> AskPrint(const PrintChoice& start, bool pageSetup, int32_t flags, int min, int max,
                                    const runtime::ustring& title, QWidget* owner) {
  QPrinter printer(QPrinter::HighResolution);
  // Puts the start state into a QPrinter, which the print dialog then changes in place; the result
  // is read from it afterwards.
  if (IsPdf(start.device)) {
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(ToQString(start.device.substr(4)));
  } else {
    printer.setPrinterName(ToQString(start.device));
  }
  printer.setCopyCount(start.copies);
  printer.setPageOrientation(start.orientation == Printer::vbPRORLandscape ? QPageLayout::Landscape
                                                                           : QPageLayout::Portrait);
  if (pageSetup) {
    // The paper is the printer's; what there is to set up is its way round.
    QDialog dlg(owner);
    dlg.setWindowTitle(ToQString(title));
    auto* box = new QGroupBox(ToQString(u"印刷の向き"), &dlg);
    auto* portrait = new QRadioButton(ToQString(u"縦(&O)"), box);
    auto* landscape = new QRadioButton(ToQString(u"横(&A)"), box);
    auto* inBox = new QVBoxLayout(box);
    inBox->addWidget(portrait);
    inBox->addWidget(landscape);
    (start.orientation == Printer::vbPRORLandscape ? landscape : portrait)->setChecked(true);
    auto* buttons = new QDialogButtonBox(&dlg);
    buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    buttons->addButton(ToQString(u"キャンセル"), QDialogButtonBox::RejectRole);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dlg, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dlg, &QDialog::reject);
    auto* all = new QVBoxLayout(&dlg);
    all->addWidget(box);
    all->addWidget(buttons);
    if (dlg.exec() != QDialog::Accepted) return std::nullopt;
    // Starting from a copy keeps device, copies and pages as they were, so page set-up can change
    // nothing but the orientation.
    PrintChoice c = start;
    c.orientation = landscape->isChecked() ? Printer::vbPRORLandscape : Printer::vbPRORPortrait;
    return c;
  } else {
    QPrintDialog dlg(&printer, owner);
    dlg.setWindowTitle(ToQString(title));
    // Without a system printer the PDF file is the printer, not a file
    // instead of one.
    const bool noFile = (flags & (cdlPDHidePrintToFile | cdlPDDisablePrintToFile)) &&
                        !QPrinterInfo::availablePrinterNames().isEmpty();
    dlg.setOption(QAbstractPrintDialog::PrintToFile, !noFile);
    // Set-up mode offers no pages even when cdlPDNoPageNums is absent.
    const bool pages = !(flags & (cdlPDNoPageNums | cdlPDPrintSetup));
    dlg.setOption(QAbstractPrintDialog::PrintPageRange, pages);
    // A range is offered only when Max is above 0. With Min 1 and Max 10, a start of 2 to 5 is
    // filled in, while 0 to 0 or 8 to 12 is left out and the dialog opens without one.
    if (pages && max >= min && max > 0) {
      dlg.setMinMax(min, max);
      if (start.fromPage >= min && start.toPage <= max && start.fromPage <= start.toPage && start.fromPage > 0)
        printer.setFromTo(start.fromPage, start.toPage);
    }
    if (dlg.exec() != QDialog::Accepted) return std::nullopt;
  }
  PrintChoice c = start;
  // A dialog that had no printer to offer leaves the one there was.
  if (printer.outputFormat() == QPrinter::PdfFormat && !printer.outputFileName().isEmpty())
    c.device = kPdfPrefix + FromQString(printer.outputFileName());
  else if (printer.outputFormat() == QPrinter::NativeFormat && !printer.printerName().isEmpty())
    c.device = FromQString(printer.printerName());
  c.copies = std::max(1, printer.copyCount());
  c.orientation = printer.pageLayout().orientation() == QPageLayout::Landscape ? Printer::vbPRORLandscape
                                                                               : Printer::vbPRORPortrait;
  c.pageRange = printer.printRange() == QPrinter::PageRange;
  // Without a page range the numbers from the start state stay in the result, and PrintDialog
  // clears cdlPDPageNums to show that they do not count.
  if (c.pageRange) {
    c.fromPage = printer.fromPage();
    c.toPage = printer.toPage();
  }
  return c;
}

}  // namespace

bool CommonDialog::PrintDialog(bool pageSetup) {
  d_->extendedError = 0;
  const Kind kind = pageSetup ? CommonDialogAnswer::PageSetupDialog : CommonDialogAnswer::PrintDialog;
  CommonDialogRecord rec = d_->Record(kind);
  PrintChoice start{d_->deviceName, d_->copies, d_->fromPage, d_->toPage, d_->orientation,
                    (d_->flags & cdlPDPageNums) != 0};
  // With PrinterDefault on, the program's printer supplies device, copies and orientation in place
  // of this object's own values. It gets the result back at the end.
  if (d_->printerDefault) {
    Printer& p = Printer::Default();
    start.device = p.DeviceName();
    start.copies = p.Copies();
    start.orientation = p.Orientation();
  }
  std::optional<PrintChoice> chosen;
  if (std::optional<CommonDialogAnswer> a = Take(kind)) {
    if (!a->cancel) {
      PrintChoice c = start;
      // An empty printer, or 0 for copies or orientation, means that the person left that part
      // alone.
      if (!a->printer.empty()) {
        if (!IsPdf(a->printer) && !QPrinterInfo::availablePrinterNames().contains(ToQString(a->printer)))
          Wrong("scripted printer is not there");
        c.device = a->printer;
      }
      if (a->copies) c.copies = a->copies;
      if (a->orientation) c.orientation = a->orientation;
      if (c.copies < 1 || c.copies > 9999 ||
          (c.orientation != Printer::vbPRORPortrait && c.orientation != Printer::vbPRORLandscape))
        Wrong("scripted copies or orientation out of range");
      // One page number is enough to ask for a range, and both are then taken from the answer. A
      // script that gives only toPage fails the check below, because fromPage is 0.
      if (a->fromPage || a->toPage) {
        if (pageSetup || (d_->flags & (cdlPDNoPageNums | cdlPDPrintSetup))) Wrong("scripted pages the dialog does not offer");
        c.fromPage = a->fromPage;
        c.toPage = a->toPage;
        c.pageRange = true;
        // Min and Max limit the pages only when Max is above 0. With Min 1 and Max 10, 2 to 5
        // passes and 8 to 12 is an error.
        if (c.fromPage < 1 || c.toPage < c.fromPage || (d_->max > 0 && (c.fromPage < d_->min || c.toPage > d_->max)))
          Wrong("scripted pages outside Min..Max");
      }
      chosen = c;
    }
  } else {
    chosen = AskPrint(start, pageSetup, d_->flags, d_->min, d_->max, rec.title, OwnerWidget(d_->owner));
  }
  rec.confirmed = chosen.has_value();
  Scripted().records.push_back(rec);
  if (!chosen) return Cancelled();
  d_->deviceName = chosen->device;
  d_->copies = chosen->copies;
  d_->orientation = chosen->orientation;
  // Page set-up has no pages to choose, so it leaves the page numbers and the flag as they were.
  if (!pageSetup) {
    d_->fromPage = chosen->fromPage;
    d_->toPage = chosen->toPage;
    if (chosen->pageRange)
      d_->flags |= cdlPDPageNums;
    else
      d_->flags &= ~cdlPDPageNums;
  }
  // With PrinterDefault off only this object's properties change, and the caller has to pass them
  // on to a printer.
  if (d_->printerDefault) {
    Printer& p = Printer::Default();
    if (IsPdf(chosen->device)) {
      p.setOutputFile(chosen->device.substr(4));
    } else {
      p.setOutputFile(u"");
      p.setPrinterName(chosen->device);
    }
    p.setCopies(chosen->copies);
    p.setOrientation(chosen->orientation);
  }
  return true;
}

// --- scripted answers --------------------------------------------------------

CommonDialogAnswer CommonDialogAnswer::Cancelled(Kind kind) {
  CommonDialogAnswer a;
  a.kind = kind;
  a.cancel = true;
  return a;
}

CommonDialogAnswer CommonDialogAnswer::Colour(int32_t color) {
  CommonDialogAnswer a;
  a.kind = ColorDialog;
  a.color = color;
  return a;
}

// The kind must be OpenDialog or SaveDialog to match what FileDialog asks for; with another kind
// Take throws when a file dialog is shown. The names are completed and checked only then, not
// here.
CommonDialogAnswer CommonDialogAnswer::Files(Kind kind, std::vector<runtime::ustring> files) {
  CommonDialogAnswer a;
  a.kind = kind;
  a.files = std::move(files);
  return a;
}

void QueueCommonDialogAnswer(CommonDialogAnswer answer) { Scripted().answers.push_back(std::move(answer)); }
// Drops only the answers still waiting; the records stay.
void ClearCommonDialogAnswers() { Scripted().answers.clear(); }

std::vector<CommonDialogRecord> TakeCommonDialogRecords() {
  std::vector<CommonDialogRecord> out;
  // Swapping hands over the records and leaves an empty list, so each record is returned once,
  // oldest first.
  out.swap(Scripted().records);
  return out;
}

}  // namespace platform
