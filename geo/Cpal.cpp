/*
 * Keeps one record of colour, font and picture settings per numbered part and moves it between
 * memory, palette files in palpath_ and an editor window. File text passes through readFull, which
 * presets the parts, applyText, which matches lines to parts, and setValues, which fills the nine
 * fields; Get_Palstr writes the same form back. The part count and the name and key lists must be
 * set before text is applied, since lines are matched against them. A palette that cannot be read
 * gives way to another file or to random colours. Changes and errors go to the owner through
 * events_.
 */
#include "geo/Cpal.h"

#include <array>
#include <cmath>
#include <utility>

#include "geo/WinHtml.h"
#include "geo/WinPath.h"
#include "geo/frmPicWork.h"
#include "hostapi/Codes.h"
#include "platform/Application.h"
#include "platform/MsgBox.h"
#include "platform/PictureBox.h"
#include "platform/Surface.h"
#include "runtime/Clock.h"
#include "runtime/Error.h"
#include "runtime/File.h"
#include "runtime/Number.h"

namespace geo {

using runtime::ustring;
using runtime::ustring_view;

namespace {

// The mark is the first character of a part's display name. TagOf finds the kind by it, and
// PartText cuts it off again, so each entry in the name list needs one leading character before
// the visible text.
constexpr std::array<PalPartKind, 10> kKinds{{
    {u'+', u"sel"},
    {u'/', u"col"},
    {u'\\', u"selcol"},
    {u'*', u"selcolwid"},
    {u'-', u"selfon"},
    {u'&', u"selcolfon"},
    {u'=', u"selimgfon"},
    {u'%', u"imgfon"},
    {u'#', u"colhai"},
    {u'$', u"wid"},
}};

// The texts an empty field stands for, in field order; the font name's
// stands for OrgFontName and the colour's for standard colour 0.
constexpr std::array<ustring_view, 9> kEmptyField{
    u"-1", u"0", u"0", u"0", u"", u"9", u"&H0&", u"False", u"False"};

// One factory serves all Cpal objects. As a local static it is built on the first call, so it can
// be installed at any point of program start.
Cpal::EditorFactory& Factory() {
  static Cpal::EditorFactory factory;
  return factory;
}

// Splits a comma list in order; an empty list gives no items. Item 0 belongs to part 1, which is
// why the readers of names_ and keys_ subtract 1.
std::vector<ustring> Items(ustring_view list) {
  std::vector<ustring> items;
  for (ustring rest(list); !rest.empty(); rest = WinHtml::CommaTail(rest))
    items.push_back(WinHtml::CommaHead(rest));
  return items;
}

// Runs a field conversion; a field that does not convert leaves the value.
template <class T, class F>
void Convert(T& value, F&& f) {
  runtime::ResumeNext([&] { value = f(); });
}

// "&H" + the colour's last six hexadecimal digits + "&".
ustring ColourText(int32_t colour) {
  // Bits above the low 24 are lost and short values are not padded: 255 gives "&HFF&", -1 gives
  // "&HFFFFFF&".
  return u"&H" + runtime::Right(runtime::Hex(colour), 6) + u"&";
}

// Pads with zeros on the left, so 5 at width 2 gives "05"; a number longer than the width is kept
// whole.
ustring Digits(long long v, int width) {
  ustring s = runtime::CStr(v);
  while (static_cast<int>(s.size()) < width) s.insert(s.begin(), u'0');
  return s;
}

}  // namespace

// ---- kinds --------------------------------------------------------------

const PalPartKind* PalPartKind::Of(char16_t mark) {
  for (const PalPartKind& k : kKinds)
    if (k.mark == mark) return &k;
  return nullptr;
}

std::u16string_view PalPartKind::TagOf(ustring_view displayName) {
  const PalPartKind* k = displayName.empty() ? nullptr : Of(displayName.front());
  return k ? k->tag : std::u16string_view();
}

// ---- life and set-up ------------------------------------------------------

void Cpal::setEditorFactory(EditorFactory factory) { Factory() = std::move(factory); }

bool Cpal::HasEditorFactory() { return static_cast<bool>(Factory()); }

// Until setMax is called, part numbers 0..50 are accepted.
Cpal::Cpal() : parts_(51) {}

Cpal::~Cpal() = default;

// Every part goes back to its default record, so this comes before any palette is loaded. The
// extra element lets parts be numbered 1..count; the loops that load and save leave element 0 out.
void Cpal::setMax(int16_t count) {
  if (count < 0) throw runtime::Error(runtime::ErrSubscript);
  max_ = count;
  parts_.assign(static_cast<std::size_t>(count) + 1, PalPart{});
}

// These names decide which lines applyText accepts and which parts hold a bitmap name, so a list
// set after a palette was read does not affect the parts already filled.
void Cpal::setMappstr(ustring_view list) {
  mappstr_ = ustring(list);
  names_ = Items(list);
}

void Cpal::setMappkub(ustring_view list) {
  mappkub_ = ustring(list);
  keys_ = Items(list);
}

// Also puts the file name back to the default "ap." plus the extension, so a palette file has to
// be chosen after this call, not before.
void Cpal::setKakucho(ustring_view extension) {
  kakucho_ = ustring(extension);
  palfname_ = u"ap." + kakucho_;
}

// ---- names ----------------------------------------------------------------

bool Cpal::IsPlainFileName(ustring_view name) {
  // Refuses both separators, a null character and ".." anywhere, even inside a name such as
  // "a..b". A name that passes adds no folder step when it is joined to palpath_.
  return !name.empty() && name.find_first_of(u"\\/") == ustring_view::npos &&
         name.find(u"..") == ustring_view::npos && name.find(u'\0') == ustring_view::npos;
}

// A refused name gives the empty text, which UserMark treats like a missing file.
ustring Cpal::FolderFile(ustring_view name) const {
  return IsPlainFileName(name) ? palpath_ + ustring(name) : ustring();
}

// ---- parts ----------------------------------------------------------------

PalPart& Cpal::at(int16_t part) {
  if (part < 0 || static_cast<std::size_t>(part) >= parts_.size())
    throw runtime::Error(runtime::ErrSubscript);
  return parts_[static_cast<std::size_t>(part)];
}

// The cast is harmless to a const object: the other overload only checks the range and returns a
// reference, which becomes const again here.
const PalPart& Cpal::at(int16_t part) const { return const_cast<Cpal*>(this)->at(part); }

const PalPart& Cpal::Part(int16_t part) const { return at(part); }

ustring Cpal::PartText(int16_t part) const {
  // Called for its range check alone: a number outside parts_ throws, while a valid part that the
  // list does not reach gives the empty text. For part 0 the subtraction below wraps to the
  // largest size_t, so it finds no name either.
  at(part);
  const std::size_t i = static_cast<std::size_t>(part) - 1;
  if (part == 0 || i >= names_.size()) return {};
  return runtime::Trim(runtime::Mid(names_[i], 2));
}

ustring Cpal::PartKey(int16_t part) const {
  at(part);
  const std::size_t i = static_cast<std::size_t>(part) - 1;
  if (part == 0 || i >= keys_.size()) return {};
  return runtime::Trim(keys_[i]);
}

int16_t Cpal::Get_Sel(int16_t part) const { return at(part).sel; }
void Cpal::Set_sel(int16_t part, int16_t value) { at(part).sel = value; }
int32_t Cpal::Get_col(int16_t part) const { return at(part).col; }
void Cpal::Set_col(int16_t part, int32_t colour) { at(part).col = colour; }
int16_t Cpal::Get_Alfa(int16_t part) const { return at(part).alfa; }
void Cpal::Set_alfa(int16_t part, int16_t value) { at(part).alfa = value; }
int16_t Cpal::Get_img(int16_t part) const { return at(part).img; }
void Cpal::Set_Img(int16_t part, int16_t value) { at(part).img = value; }

// The font properties take no part number. They act on part pno_, which Getpara moves to the part
// it was last asked for.
ustring Cpal::FontName() const { return at(pno_).fontName; }
void Cpal::setFontName(ustring_view name) { at(pno_).fontName = ustring(name); }
float Cpal::FontSize() const { return at(pno_).fontSize; }
void Cpal::setFontSize(float points) { at(pno_).fontSize = points; }
int32_t Cpal::FontColor() const { return at(pno_).fontColor; }
void Cpal::setFontColor(int32_t colour) { at(pno_).fontColor = colour; }
bool Cpal::FontBold() const { return at(pno_).bold; }
void Cpal::setFontBold(bool on) { at(pno_).bold = on; }
bool Cpal::FontItalic() const { return at(pno_).italic; }
void Cpal::setFontItalic(bool on) { at(pno_).italic = on; }

int32_t Cpal::randomColour() {
  // Truncation spreads the random number evenly over 0..15: 0.5 gives 8. The limit of 15 holds the
  // index inside the sixteen colours should the product ever reach 16.
  const int n = std::min(15, static_cast<int>(runtime::Rnd() * 16));
  return runtime::QBColor(n);
}

// ---- parsing ----------------------------------------------------------------

void Cpal::setValues(PalPart& p, int16_t part, ustring_view values) {
  // Field order: sel, col, img, alfa, font name, font size, font colour, bold, italic. Get_Palstr
  // writes the same order, so the two must change together. Anything after the ninth field is not
  // read.
  std::array<ustring, 9> f;
  ustring rest(values);
  for (ustring& field : f) {
    field = WinHtml::CommaHead(rest);
    rest = WinHtml::CommaTail(rest);
  }
  // A field of blanks counts as empty. Filling defaults before converting means an empty field
  // resets its value, whereas an unreadable one leaves the old value standing. Index 4 is the font
  // name, whose default is held in the object and not in the table.
  for (std::size_t i = 0; i < f.size(); ++i)
    if (runtime::Trim(f[i]).empty()) f[i] = i == 4 ? orgFontName_ : ustring(kEmptyField[i]);

  Convert(p.sel, [&] { return runtime::CInt(f[0]); });
  // Only the part's own colour knows the word "RND", in capitals; each reading draws a new colour.
  // The colour is looked at after sel, so a failed sel does not stop it.
  if (runtime::Trim(f[1]) == u"RND")
    p.col = randomColour();
  else
    Convert(p.col, [&] { return runtime::CLng(runtime::Val(f[1])); });
  Convert(p.img, [&] { return runtime::CInt(f[2]); });
  Convert(p.alfa, [&] { return runtime::CInt(f[3]); });
  p.fontName = f[4];
  // A background bitmap is looked for in the palette folder only: a name
  // that would reach elsewhere means no bitmap.
  if (part >= 1 && static_cast<std::size_t>(part) <= names_.size() &&
      PalPartKind::TagOf(names_[static_cast<std::size_t>(part) - 1]) == u"colhai" &&
      !p.fontName.empty() && !IsPlainFileName(p.fontName))
    p.fontName.clear();
  // The test rounds, but the stored size does not: "4" becomes 9, "4.8" counts as 5 and stays 4.8.
  // A text that is no number also becomes 9.
  ustring size = f[5];
  try {
    if (runtime::CInt(size) < 5) size = u"9";
  } catch (const runtime::Error&) {
    size = u"9";
  }
  Convert(p.fontSize, [&] { return runtime::CSng(runtime::Val(size)); });
  Convert(p.fontColor, [&] { return runtime::CLng(runtime::Val(f[6])); });
  Convert(p.bold, [&] { return runtime::CBool(runtime::Trim(f[7])); });
  Convert(p.italic, [&] { return runtime::CBool(runtime::Trim(f[8])); });
}

// Lines of the form key=values set whole parts; others, such as the HTML around them, fall through
// unless they match a part. When two lines name the same part, the later one wins.
void Cpal::applyText(ustring_view text) {
  std::size_t from = 0;
  for (;;) {
    const std::size_t end = text.find(u"\r\n", from);
    if (end == ustring_view::npos) break;  // a last piece without CR LF is not read
    const ustring_view line = text.substr(from, end - from);
    from = end + 2;

    // The first title found stays, and a title already held is not replaced, so readFull clears it
    // before reading a new file.
    if (mapptitle_.empty()) mapptitle_ = WinHtml::MidBetween(line, u"<TITLE>", u"</TITLE>", u"IN");

    // Only the first "=" separates key from values; later ones belong to the values. A line that
    // starts with "=" has no key and is skipped.
    const std::size_t eq = line.find(u'=');
    if (eq == ustring_view::npos || eq == 0) continue;
    const ustring key = runtime::Trim(line.substr(0, eq));
    // A line may name its part by key or by display text. The lowest part number that matches
    // takes it, and the search ends there.
    for (int16_t n = 1; n <= max_; ++n) {
      if (key == PartKey(n) || key == PartText(n)) {
        setValues(at(n), n, line.substr(eq + 1));
        break;
      }
    }
  }
}

// Unlike a file read, this presets nothing: parts that the text does not name keep their settings,
// and so does a title already held.
void Cpal::Load_Palstr(ustring_view text) { applyText(text); }

// ---- reading ----------------------------------------------------------------

bool Cpal::readFile(const ustring& name, ustring& text, int& error) {
  // Error 0 with an answer of true means the whole file was read. On a failure the error number
  // tells readFull whether to look for another file; text may then hold the lines read so far, so
  // it must not be used.
  error = 0;
  try {
    if (!IsPlainFileName(name)) throw runtime::Error(runtime::ErrBadFileName);
    runtime::TextReader in(palpath_ + name, runtime::LineEnds::CrOnly);
    text.clear();
    while (!in.Eof()) {
      // Each line gets its CR LF back, the last one included, because applyText ignores a piece
      // that has none.
      text += in.LineInput();
      text += u"\r\n";
    }
    return true;
  } catch (const runtime::Error& e) {
    error = e.number;
    return false;
  }
}

// Tries palfname_ first. A file error leads to the first palette file in the folder, while another
// kind of error is reported and leads straight to a random palette, as does a folder without
// palettes.
void Cpal::readFull() {
  mapptitle_.clear();
  ustring text;
  int error = 0;
  auto fill = [&](ustring_view body) {
    // Presets every part before the file's lines are applied, so a part the file leaves out ends
    // with sel 0 and a random colour and keeps nothing from the previous palette.
    for (int16_t n = 1; n <= max_; ++n) setValues(at(n), n, u"0,RND,,,,,,,");
    applyText(body);
  };
  if (readFile(palfname_, text, error)) {
    fill(text);
    return;
  }
  if (!runtime::IsFileError(error)) {
    report(error, u"s_Load_pal");
    randomPalette();
    return;
  }
  message(palfname_ + u" 見つかりません。");
  ustring first;
  // A folder that cannot be listed leaves the name empty and is then treated like a folder without
  // palettes.
  runtime::ResumeNext([&] {
    const auto names = runtime::DirList(palpath_ + u"*." + kakucho_);
    if (!names.empty()) first = names.front();
  });
  if (first.empty()) {
    randomPalette();
    return;
  }
  // The fall-back becomes the current palette, so a later Save_Pal writes to this file and not to
  // the one that was asked for.
  palfname_ = first;
  // A fall-back that cannot be read either ends the read with the parts as
  // they are.
  if (readFile(palfname_, text, error)) fill(text);
}

// Mode 1 fetches just the title and leaves the parts alone; every other mode reads the palette in
// full.
void Cpal::Load_Pal(int16_t mode) {
  if (mode != 1) {
    readFull();
    return;
  }
  mapptitle_ = Mapptitlen(palfname_);
}

ustring Cpal::Mapptitlen(ustring_view name) {
  const ustring file(name);
  int error = 0;
  try {
    if (!IsPlainFileName(file)) throw runtime::Error(runtime::ErrBadFileName);
    // Opened only to learn whether it can be; the reader is gone at the end of the block, before
    // GetHtmlTitle opens the file itself. A failure is shown or reported and gives an empty title.
    runtime::TextReader probe(palpath_ + file);
  } catch (const runtime::Error& e) {
    error = e.number;
  }
  if (error == 0) return WinHtml::GetHtmlTitle(0, palpath_ + file);
  if (runtime::IsFileError(error))
    message(file + u" 見つかりません。");
  else
    report(error, u"s_Load_pal");
  return {};
}

void Cpal::randomPalette() {
  runtime::Randomize();
  mapptitle_ = u"Random";
  // The empty first field makes sel -1 here, where the preset in readFull makes it 0.
  for (int16_t n = 1; n <= max_; ++n) setValues(at(n), n, u",RND,,,,,,,");
  // A name of its own that no earlier random palette holds: the date and
  // time in fixed width, then a counter when that second is taken already.
  const runtime::DateTime t = runtime::LocalNow();
  const ustring stem = u"p" + Digits(t.year, 4) + Digits(t.month, 2) + Digits(t.day, 2) +
                       Digits(t.hour, 2) + Digits(t.minute, 2) + Digits(t.second, 2);
  auto taken = [&](const ustring& n) {
    try {
      runtime::GetAttr(palpath_ + n);
      return true;
    } catch (const runtime::Error& e) {
      // Free when nothing is there; a missing folder fails in the write.
      return e.number != runtime::ErrFileNotFound && e.number != runtime::ErrPathNotFound;
    }
  };
  // The candidates are the stem alone, then stem_2 up to stem_9999.
  ustring name = stem + u"." + kakucho_;
  for (int k = 2; taken(name) && k <= 9999; ++k)
    name = stem + u"_" + runtime::CStr(k) + u"." + kakucho_;
  // The loop can also end because the counter ran out, so the last name is tested once more. If it
  // is taken, nothing is written and the random palette lives in memory only.
  if (taken(name)) {
    report(runtime::ErrFileExists, u"Save_pal");
    return;
  }
  write(name);
  // palfname keeps the name that failed, so that a later save writes under
  // it; a name that may not be written is replaced by the new file's.
  if (!IsPlainFileName(palfname_)) palfname_ = name;
}

// ---- switching --------------------------------------------------------------

bool Cpal::switchFile(ustring_view name) {
  // The embedded palette has no file to read, so only the name changes and the parts stay until
  // text is applied. It always counts as a switch, even when it was already current.
  if (name == kEmbedded) {
    palfname_ = ustring(name);
    return true;
  }
  // Naming the current file again does not read it again, so changes made in memory survive.
  if (name == palfname_) return false;
  palfname_ = ustring(name);
  readFull();
  return true;
}

// PalChange is raised only for a real switch and while noRaiseEvent_ is not -1. The parts are
// already read when a file switch raises it.
void Cpal::setPalfname(ustring_view name) {
  if (switchFile(name) && noRaiseEvent_ != -1 && events_) events_->PalChange(palfname_, mapptitle_);
}

// Answers 3 when the text named a palette file or carried a palette, otherwise 0. If it has both,
// the file is loaded first and the embedded lines go on top, so parts they do not name keep the
// file's values.
int16_t Cpal::HtmlContCode(ustring_view text) {
  int16_t result = 0;
  const ustring file = WinHtml::GetAttrValue(text, u"MAPPALFILE=");
  if (!file.empty()) {
    setPalfname(file);
    result = 3;
  }
  const ustring embedded = WinHtml::MidBetween(text, u"PALETTE=\"", u"\"", u"IN");
  if (!embedded.empty()) {
    setPalfname(kEmbedded);
    mapptitle_ = ustring(kEmbedded);
    applyText(embedded);
    result = 3;
  }
  return result;
}

// ---- writing ----------------------------------------------------------------

ustring Cpal::Get_Palstr() const {
  // Gives one line per part in the form applyText reads, each ended by the CR LF it requires. Part
  // 0 is not written.
  ustring s;
  for (int16_t n = 1; n <= max_; ++n) {
    const PalPart& p = at(n);
    const std::size_t i = static_cast<std::size_t>(n) - 1;
    s += i < keys_.size() ? keys_[i] : ustring();
    s += u"=" + runtime::Str(p.sel) + u"," + ColourText(p.col) + u"," + runtime::Str(p.img) +
         u"," + runtime::Str(p.alfa) + u"," + p.fontName + u"," + runtime::Str(p.fontSize) +
         u"," + ColourText(p.fontColor) + u"," + runtime::CStr(p.bold) + u"," +
         runtime::CStr(p.italic) + u"\r\n";
  }
  return s;
}

// Failures end here as a report, and callers get no answer. The title goes into the page so that a
// later read finds it again.
void Cpal::write(ustring_view name) {
  try {
    if (!IsPlainFileName(name)) throw runtime::Error(runtime::ErrBadFileName);
    ustring text = u"<html>\r\n<head>\r\n<title>" + mapptitle_ + u"</title>\r\n</head>\r\n<body>\r\n";
    text += Get_Palstr();
    text += u"\r\n</body>\r\n</html>\r\n";
    // Replaced whole: a failed write leaves the old file as it was.
    runtime::WriteAllText(palpath_ + ustring(name), text);
  } catch (const runtime::Error& e) {
    report(e.number, u"Save_pal");
  }
}

void Cpal::Save_Pal() { write(palfname_); }

void Cpal::Save_Pal_pfname(ustring_view name) { write(name); }

void Cpal::report(int error, const char16_t* step) {
  // Without an owner attached the error is dropped silently.
  if (events_) events_->Command(hostapi::kEvError, error, step);
}

void Cpal::message(const ustring& text, bool emptyTitle) {
  if (emptyTitle)
    platform::MsgBox(text, platform::vbOKOnly, ustring());
  else
    platform::MsgBox(text);  // the program's title
}

// ---- user marks ---------------------------------------------------------------

void Cpal::UserMark(ustring_view prefix) {
  // Takes up to ten files, prefix0.bmp to prefix9.bmp, without gaps: with 0, 1 and 3 present, two
  // marks are used. When even 0 is missing, the earlier count and sheet stay.
  std::vector<ustring> files;
  for (int i = 0; i <= 9; ++i) {
    const ustring file = FolderFile(ustring(prefix) + runtime::CStr(i) + u".bmp");
    if (file.empty() || !runtime::FileExists(file)) break;  // missing or empty ends the run
    files.push_back(file);
  }
  if (files.empty()) return;
  // Counts files found, not pictures loaded, so a file that fails to load still holds its place
  // and the marks after it keep their numbers.
  userMarks_ = static_cast<int16_t>(files.size());
  StackMarks(files);
}

void Cpal::StackMarks(const std::vector<ustring>& files) {
  frmPicWork& work = frmPicWork::Instance();
  platform::PictureBox& sheet = work.picWork1;
  platform::PictureBox& strip = work.picMpp;
  const int n = static_cast<int>(files.size());
  auto load = [&](const ustring& file) {
    try {
      return platform::LoadPicture(file);
    } catch (const runtime::Error& e) {
      report(e.number, u"UserMark");  // not a picture: that strip stays blank
      return platform::Picture();
    }
  };

  std::vector<platform::Picture> pictures;
  for (const ustring& file : files) pictures.push_back(load(file));

  // Painting has to land in the persistent image, because Show hands picWork1.Image() to the
  // editor.
  sheet.setAutoRedraw(true);
  sheet.setBorderStyle(0);
  const platform::Picture& first = pictures.front();
  // The strip format is 320 x 32; a first strip that does not load keeps
  // that size for the sheet.
  const int w = first.IsEmpty() ? 320 : first.PixelWidth();
  const int h = first.IsEmpty() ? 32 : first.PixelHeight();
  sheet.setAutoSize(false);
  sheet.setPicture(first);
  const float tx = static_cast<float>(platform::Screen::TwipsPerPixelX());
  const float ty = static_cast<float>(platform::Screen::TwipsPerPixelY());
  // The sheet is sized without a border to exactly n strips; the pixel sizes are turned into twips
  // for Move.
  sheet.Move(sheet.Left(), sheet.Top(), w * tx, static_cast<float>(n) * h * ty);

  // Strip height in the sheet's own scale units. Measured in pixels, three strips of 32 give 96 /
  // 3 = 32 and are painted at 0, 32 and 64.
  const int32_t s = runtime::CLng(sheet.ScaleHeight()) / n;
  for (int i = 0; i < n; ++i) {
    const platform::Picture& pic = pictures[static_cast<std::size_t>(i)];
    if (pic.IsEmpty()) continue;
    strip.setPicture(pic);
    sheet.PaintPicture(strip.Picture(), 0, static_cast<double>(i) * s);
    strip.setPicture(platform::Picture());
  }
  strip.setAutoRedraw(false);
  // The border comes back around the same inner area, so the stack keeps
  // every pixel: grow the outer size first, then draw the border inside it.
  constexpr int kBorder = 2;
  // Two pixels on each side: a 320 x 96 stack gets an outer size of 324 x 100.
  sheet.Move(sheet.Left(), sheet.Top(), (w + 2 * kBorder) * tx,
             (static_cast<float>(n) * h + 2 * kBorder) * ty);
  sheet.setBorderStyle(1);
}

// ---- the editor -----------------------------------------------------------------

void Cpal::Show(ustring_view fontName, float fontSize, uint8_t charset, ustring_view caption,
                const platform::Picture& icon) {
  if (palfname_ == kEmbedded) {
    message(u"情報ファイルパレットのパレット編集はできません。", true);
    return;
  }
  // An open editor is only brought forward; the font, caption and icon of this call are not
  // stored.
  if (editor_) {
    editor_->BringToFront();
    return;
  }
  editorFontName_ = ustring(fontName);
  editorFontSize_ = fontSize;
  editorCharset_ = charset;
  editorCaption_ = ustring(caption);
  editorIcon_ = icon;
  // An editor closed earlier was kept alive by unload; by now it has returned from there and can
  // be released.
  closedEditor_.reset();
  if (!Factory()) return;  // no editor installed
  editor_ = Factory()(*this);
  if (!editor_) return;
  editor_->Show();
  // Tested again because the editor may close during Show, and unload then empties editor_.
  if (editor_) editor_->SetMarkPicture(frmPicWork::Instance().picWork1.Image());
}

void Cpal::GetCaption(ustring& caption, platform::Picture& icon) {
  caption = editorCaption_;
  icon = editorIcon_;
}

void Cpal::GetFont(platform::Surface& window) {
  window.setFontName(editorFontName_);
  window.setFontSize(editorFontSize_ == 0 ? 9.0f : editorFontSize_);
  window.setFontCharset(editorCharset_);
}

void Cpal::loadpal0() { Load_Pal(0); }

void Cpal::unload() {
  // The editor is inside its own unload: release it only after it returns.
  closedEditor_ = std::move(editor_);
}

void Cpal::Getpalpath(ustring& folder, ustring& extension) {
  folder = palpath_;
  extension = kakucho_;
}

void Cpal::Getpalfname(ustring& fname) { fname = palfname_; }

// The editor's way of switching files: it raises PalRemake in place of PalChange and does not look
// at noRaiseEvent_.
void Cpal::SetPalfname(const ustring& fname) {
  if (fname == palfname_) return;
  switchFile(fname);
  if (events_) events_->PalRemake(palfname_, mapptitle_);
}

void Cpal::GetPartsMax(int16_t& count, ustring& kind, int16_t& userMarks) {
  count = max_;
  kind = palShu_;
  userMarks = userMarks_;
}

void Cpal::GetMappStr(ustring& list) { list = mappstr_; }

void Cpal::GetMappTitlen(const ustring& fname, ustring& title) { title = Mapptitlen(fname); }

void Cpal::SetMapptitle(const ustring& title) { mapptitle_ = title; }

void Cpal::Getpara(int16_t part, int16_t& sel, int32_t& col, ustring& fontName, float& fontSize,
                   int16_t& alfa, int16_t& img) {
  // The range check comes before pno_ is moved, so a bad part number throws and the font
  // properties keep acting on the former part.
  const PalPart& p = at(part);
  pno_ = part;
  sel = p.sel;
  col = p.col;
  fontName = p.fontName;
  fontSize = p.fontSize;
  alfa = p.alfa;
  img = p.img;
}

void Cpal::SetFile(int16_t part, ustring& fname) {
  PalPart& p = at(part);
  // Stays 0 when no owner is attached. An answer of 0 clears the bitmap name, so leaving the
  // dialog without a choice removes the bitmap. The name is kept in fontName.
  int16_t ret = 0;
  if (events_)
    events_->ChooseFile(0, fname, u"title", u"BMP File(*.BMP)|*.bmp|All Files(*.*)|*.*", 1, u"BMP",
                        palpath_, ret);
  if (ret != 0) {
    // Only the name is kept: the bitmap is looked for in the palette
    // folder. Dialogs here answer "/" paths, so either separator ends the
    // folder part.
    const ustring name = fname.substr(WinPath::GetDirPart(fname).size());
    p.fontName = IsPlainFileName(name) ? name : ustring();
  } else {
    p.fontName.clear();
  }
}

void Cpal::SetFont(int16_t part, ustring& fontName, float& fontSize) {
  PalPart& p = at(part);
  // The dialog works on copies, so an answer of 0 leaves both the part and the caller's variables
  // as they were.
  ustring name = p.fontName;
  float size = p.fontSize;
  bool bold = p.bold, italic = p.italic;
  int32_t colour = p.fontColor;
  int16_t ret = 0;
  if (events_) events_->ChooseFont(name, size, bold, italic, colour, ret);
  if (ret == 0) return;
  p.fontName = name;
  p.fontSize = size;
  p.bold = bold;
  p.italic = italic;
  p.fontColor = colour;
  fontName = name;
  fontSize = size;
}

void Cpal::SetSel(int16_t part, int16_t value) { Set_sel(part, value); }

void Cpal::Setcol(int16_t part, int16_t& ret) {
  PalPart& p = at(part);
  int32_t colour = 0;  // the dialog starts from black, not from the part's colour
  if (events_) events_->ChooseColor(colour, ret);
  if (ret != 0) p.col = colour;
}

void Cpal::Setalfa(int16_t part, int16_t value) { Set_alfa(part, value); }

void Cpal::Setimg(int16_t part, int16_t value) { Set_Img(part, value); }

// PalRemake follows whether or not the write succeeded, since write reports its own failure.
void Cpal::Savepal() {
  Save_Pal();
  if (events_) events_->PalRemake(palfname_, mapptitle_);
}

// Writes a copy under another name: palfname_ stays on the current file and no PalRemake is
// raised.
void Cpal::Savepfname(const ustring& fname) { Save_Pal_pfname(fname); }

void Cpal::Command(int16_t cmd, int32_t pval, const ustring& pstr) {
  if (events_) events_->Command(cmd, pval, pstr);
}

}  // namespace geo
