#pragma once
// CommonDialog: the colour, font, open, save, print and page set-up
// dialogs, with the original's properties, flag numbers and cancel error.
//
// One object holds the properties of all its dialogs; a Show member shows
// one, modal to the owner's form (the active form when none is set), with
// events and timers running meanwhile, and answers true when the person
// confirmed it: the properties then hold the choice. A cancelled dialog
// answers false and changes nothing (custom colours aside, see below); with
// CancelError on it throws runtime::Error 32755 (cdlCancel) instead. A
// dialog that cannot be shown answers false with ExtendedError set (the
// original's codes, below); ExtendedError is 0 after every other Show.
// DialogTitle "" gives the dialog's usual title.
//
// Colour (ShowColor): the dialog starts at Color (a 0x00BBGGRR colour or a
// system colour) with cdlCCRGBInit in Flags, at black without. The 16
// custom colours (CustomColor(0..15), white at first) are the object's:
// the dialog starts with them and they keep what the person made of them,
// whether or not the dialog was confirmed. Color comes back as 0x00BBGGRR.
//
// Font (ShowFont): Flags must hold cdlCFScreenFonts or cdlCFPrinterFonts
// (or both), else nothing shows and ExtendedError is CFERR_NOFONTS.
// cdlCFEffects offers underline, strikeout and a text colour (Color, one of
// the 16 basic colours); cdlCFLimitSize holds sizes to Min..Max points (Max
// below Min: CFERR_MAXLESSTHANMIN). A font name of the original stands for
// its installed font (platform/Fonts.h) and comes back unchanged when that
// font is kept; another choice comes back as the installed family's name.
// FontSize is points. FontCharset is kept as given (every font here has
// Japanese glyphs).
//
// Open and save (ShowOpen, ShowSave): Filter is "description|patterns|..."
// (patterns separated by ";", letter case ignored); FilterIndex (1-based;
// outside the list: the first) picks the filter shown and comes back as the
// one chosen. The dialog starts in the folder of FileName when it names one,
// else in InitDir, else in the current folder ("\" separates folders too).
// A name without an extension gets DefaultExt (without its dot). Flags:
// cdlOFNOverwritePrompt asks before an existing file is chosen for saving;
// cdlOFNFileMustExist and cdlOFNPathMustExist take only a file, a folder,
// that is there; cdlOFNAllowMultiselect lets several files of one folder be
// chosen: FileName is then the folder and the names, separated by NUL
// characters with cdlOFNExplorer (blanks without), or the one path when one
// file was chosen. The read-only box of the original is never shown
// (cdlOFNHideReadOnly changes nothing) and the current folder never changes
// (as with cdlOFNNoChangeDir). FileName comes back as the path chosen,
// FileTitle as its name without folder. A FileName as long as MaxFileSize
// (260 at first) or longer does not fit: the dialog answers false with
// ExtendedError FNERR_BUFFERTOOSMALL.
//
// Print (ShowPrinter): with cdlPDPrintSetup the set-up dialog (printer,
// paper orientation), else the print dialog (printer, Copies, the pages
// FromPage..ToPage within Min..Max, unless cdlPDNoPageNums). Flags come
// back with cdlPDPageNums when a page range was chosen. The printers are the
// system's and the PDF file of platform/Printer.h; cdlPDHidePrintToFile and
// cdlPDDisablePrintToFile leave the PDF file out unless it is the only
// printer there is. With PrinterDefault on (the default) the choice goes to
// Printer::Default(): the printer (or PDF file), the copies and the
// orientation. Orientation and DeviceName tell the choice either way.
//
// Page set-up (ShowPageSetup): the paper's Orientation, applied to
// Printer::Default() with PrinterDefault on.
//
// Scripted answers: a test (or a run without a person) queues answers;
// while any are queued a Show shows nothing and takes the next, which must
// be for that dialog (else error 5, so that a wrong script is noticed). An
// answer is what the person did: cancel, or the values chosen (a file name
// as typed, so DefaultExt and the must-exist flags apply to it, and a name
// that breaks them is error 5). Every Show is recorded for
// TakeCommonDialogRecords. With none queued and no screen a person could
// use (the offscreen platform) a Show is a cancel.
#include <cstdint>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "runtime/Error.h"
#include "runtime/Strings.h"

namespace platform {

class Control;

enum CommonDialogErrorConstants : int { cdlCancel = runtime::ErrCancel };

// ExtendedError codes.
enum CommonDialogExtendedErrors : int32_t {
  CFERR_NOFONTS = 0x2001,
  CFERR_MAXLESSTHANMIN = 0x2002,
  FNERR_BUFFERTOOSMALL = 0x3003,
};

enum ColorConstants : int32_t {
  cdlCCRGBInit = 0x1,
  cdlCCFullOpen = 0x2,
  cdlCCPreventFullOpen = 0x4,
};

enum FontsConstants : int32_t {
  cdlCFScreenFonts = 0x1,
  cdlCFPrinterFonts = 0x2,
  cdlCFBoth = 0x3,
  cdlCFInitToLogFont = 0x40,  // the given font is the starting one (it always is here)
  cdlCFEffects = 0x100,
  cdlCFLimitSize = 0x2000,
};

enum FileOpenConstants : int32_t {
  cdlOFNReadOnly = 0x1,
  cdlOFNOverwritePrompt = 0x2,
  cdlOFNHideReadOnly = 0x4,
  cdlOFNNoChangeDir = 0x8,
  cdlOFNNoValidate = 0x100,
  cdlOFNAllowMultiselect = 0x200,
  cdlOFNPathMustExist = 0x800,
  cdlOFNFileMustExist = 0x1000,
  cdlOFNExplorer = 0x80000,
};

enum PrinterConstants : int32_t {
  cdlPDAllPages = 0x0,
  cdlPDPageNums = 0x2,
  cdlPDNoPageNums = 0x8,
  cdlPDPrintSetup = 0x40,
  cdlPDDisablePrintToFile = 0x80000,
  cdlPDHidePrintToFile = 0x100000,
};

class CommonDialog {
 public:
  CommonDialog();
  ~CommonDialog();
  CommonDialog(const CommonDialog&) = delete;
  CommonDialog& operator=(const CommonDialog&) = delete;

  // The control whose form the dialogs are modal to (borrowed; null: the
  // active form).
  void setOwner(Control* owner);

  bool CancelError() const;
  void setCancelError(bool on);
  int32_t Flags() const;
  void setFlags(int32_t flags);
  const runtime::ustring& DialogTitle() const;
  void setDialogTitle(runtime::ustring_view title);
  int32_t ExtendedError() const;

  // --- colour ---
  int32_t Color() const;
  void setColor(int32_t color);
  int32_t CustomColor(int index) const;  // 0..15, else error 381
  void setCustomColor(int index, int32_t color);
  bool ShowColor();

  // --- font ---
  const runtime::ustring& FontName() const;
  void setFontName(runtime::ustring_view name);
  float FontSize() const;
  void setFontSize(float points);  // above 0, else error 380
  bool FontBold() const;
  void setFontBold(bool on);
  bool FontItalic() const;
  void setFontItalic(bool on);
  bool FontUnderline() const;
  void setFontUnderline(bool on);
  bool FontStrikethru() const;
  void setFontStrikethru(bool on);
  int FontCharset() const;
  void setFontCharset(int charset);
  // Font sizes with cdlCFLimitSize; pages of the print dialog.
  int Min() const;
  void setMin(int value);
  int Max() const;
  void setMax(int value);
  bool ShowFont();

  // --- open and save ---
  const runtime::ustring& FileName() const;
  void setFileName(runtime::ustring_view name);
  const runtime::ustring& FileTitle() const;
  const runtime::ustring& Filter() const;
  void setFilter(runtime::ustring_view filter);
  int FilterIndex() const;
  void setFilterIndex(int index);
  const runtime::ustring& InitDir() const;
  void setInitDir(runtime::ustring_view folder);
  const runtime::ustring& DefaultExt() const;
  void setDefaultExt(runtime::ustring_view ext);
  int32_t MaxFileSize() const;
  void setMaxFileSize(int32_t units);  // 1..32767, else error 380
  bool ShowOpen();
  bool ShowSave();

  // --- print and page set-up ---
  int Copies() const;
  void setCopies(int copies);  // 1..9999, else error 380
  int FromPage() const;
  void setFromPage(int page);
  int ToPage() const;
  void setToPage(int page);
  int Orientation() const;  // Printer::vbPRORPortrait / vbPRORLandscape
  void setOrientation(int orientation);
  bool PrinterDefault() const;
  void setPrinterDefault(bool on);
  // The printer chosen last: a system printer's name, or "PDF:" and a file.
  const runtime::ustring& DeviceName() const;
  bool ShowPrinter();
  bool ShowPageSetup();

 private:
  struct Data;
  bool Cancelled();
  bool FileDialog(bool save);
  bool PrintDialog(bool pageSetup);
  std::unique_ptr<Data> d_;
};

// --- scripted answers ---
struct CommonDialogAnswer {
  enum Kind { ColorDialog, FontDialog, OpenDialog, SaveDialog, PrintDialog, PageSetupDialog };
  Kind kind = ColorDialog;
  bool cancel = false;
  // Colour (and the font dialog's text colour; nullopt keeps it).
  std::optional<int32_t> color;
  // Font; "" and nullopt keep what the dialog started with.
  runtime::ustring fontName;
  std::optional<float> fontSize;
  std::optional<bool> bold, italic, underline, strikethru;
  // Open and save: the names typed or chosen (several for a multiple
  // choice, one folder), and the filter chosen (0 keeps FilterIndex).
  std::vector<runtime::ustring> files;
  int filterIndex = 0;
  // Print: the printer ("" keeps it; "PDF:" and a file for the PDF file),
  // copies, page range and orientation (0 keeps each).
  runtime::ustring printer;
  int copies = 0, fromPage = 0, toPage = 0, orientation = 0;

  static CommonDialogAnswer Cancelled(Kind kind);
  static CommonDialogAnswer Colour(int32_t color);
  static CommonDialogAnswer Files(Kind kind, std::vector<runtime::ustring> files);
};
void QueueCommonDialogAnswer(CommonDialogAnswer answer);
void ClearCommonDialogAnswers();

struct CommonDialogRecord {
  CommonDialogAnswer::Kind kind = CommonDialogAnswer::ColorDialog;
  runtime::ustring title;  // as shown
  int32_t flags = 0;
  // What the dialog started with.
  int32_t color = 0;
  runtime::ustring fontName;
  float fontSize = 0;
  // The filters as (description, patterns) pairs, and the folder and name.
  std::vector<std::pair<runtime::ustring, runtime::ustring>> filters;
  int filterIndex = 0;
  runtime::ustring folder, fileName, defaultExt;
  bool confirmed = false;
};
// The dialogs since the last call, oldest first.
std::vector<CommonDialogRecord> TakeCommonDialogRecords();

}  // namespace platform
