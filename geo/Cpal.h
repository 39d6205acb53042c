#pragma once
// Cpal: one palette - a title and a fixed, ordered list of parts, each with
// a visibility, a colour, a mark number or width step, a name-form step and
// a font - and its palette files.
//
// The owner names the parts (Mappstr: display names, each beginning with its
// PalPartKind mark; Mappkub: keys; both comma lists in part order), sets
// their number (Max), the file extension (Kakucho) and the palette folder
// (Palpath, ending with a separator). The palette then reads, switches and
// writes palette files in that folder, answers single part values, takes
// palettes embedded in tagged documents, loads the user mark strips, and
// answers every request of the palette editor while it is open. It opens no
// dialog of its own: colours, fonts and files are asked of the owner through
// the events ChooseColor, ChooseFont and ChooseFile.
//
// Palette files are code page 932 text wrapped in HTML:
//   <html> <head> <title>T</title> </head> <body>, one line per part
//   KEY=sel,&Hcol&,img,alfa,font name,font size,&Hfont colour&,bold,italic
//   an empty line, </body> </html>; every line ends with CR LF.
// Any text file reads: lines whose key names no part are passed over, a
// part the file does not name is hidden with a random standard colour.
//
// Names. Every file name the palette reaches (its current file, names from
// tagged documents, the editor's names, background bitmaps, mark strips) is
// a plain name inside the palette folder. A name with "\" or "/", with
// "..", or empty is refused: reading it fails as a missing file does (and
// falls back), writing it is reported as error 52, and nothing outside the
// folder is ever read, written or deleted.
//
// Part numbers are 0..Max (0 exists but is never read from or written to
// files); any other number is error 9 and nothing is read or written.
#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "platform/Picture.h"
#include "runtime/Strings.h"

namespace platform {
class Surface;
}

namespace geo {

// One part of a palette.
struct PalPart {
  int16_t sel = 0;        // -1 shown, 0 hidden
  int32_t col = 0;        // red + 256 green + 65536 blue
  int16_t img = 0;        // mark number, or width step 0..3
  runtime::ustring fontName;  // font face; for "#" parts a background bitmap file
  float fontSize = 0;     // points
  bool bold = false;
  bool italic = false;
  int32_t fontColor = 0;  // coded as col
  int16_t alfa = 0;       // name-form step 0..3 of font parts
  bool operator==(const PalPart&) const = default;
};

// The kind of a part, given by the first character of its display name, and
// the editor's tag for it: which of sel, col/img, alfa and font the editor
// offers ("sel", "col", "selcol", "selcolwid", "selfon", "selcolfon",
// "selimgfon", "imgfon", "colhai", "wid"; "" hides the row).
struct PalPartKind {
  char16_t mark;
  std::u16string_view tag;
  static const PalPartKind* Of(char16_t mark);  // null for an unknown mark
  static std::u16string_view TagOf(runtime::ustring_view displayName);
};

// The selector of the host's palette accessors.
enum class PalSetKind : int16_t { alfa = 0, col = 1, img = 2, sel = 3 };

// The requests of the palette editor window, in the editor's order; the
// palette object answers every one (the editor's events, see Cpal's
// implementations for the answers). Default bodies leave every value.
class PalEditorRequests {
 public:
  virtual ~PalEditorRequests() = default;
  virtual void GetCaption(runtime::ustring& caption, platform::Picture& icon) {}
  virtual void GetFont(platform::Surface& window) {}
  virtual void loadpal0() {}
  virtual void unload() {}
  virtual void Getpalpath(runtime::ustring& folder, runtime::ustring& extension) {}
  virtual void Getpalfname(runtime::ustring& fname) {}
  virtual void SetPalfname(const runtime::ustring& fname) {}
  virtual void GetPartsMax(int16_t& count, runtime::ustring& kind, int16_t& userMarks) {}
  virtual void GetMappStr(runtime::ustring& list) {}
  virtual void GetMappTitlen(const runtime::ustring& fname, runtime::ustring& title) {}
  virtual void SetMapptitle(const runtime::ustring& title) {}
  virtual void Getpara(int16_t part, int16_t& sel, int32_t& col, runtime::ustring& fontName,
                       float& fontSize, int16_t& alfa, int16_t& img) {}
  virtual void SetFile(int16_t part, runtime::ustring& fname) {}
  virtual void SetFont(int16_t part, runtime::ustring& fontName, float& fontSize) {}
  virtual void SetSel(int16_t part, int16_t value) {}
  virtual void Setcol(int16_t part, int16_t& ret) {}
  virtual void Setalfa(int16_t part, int16_t value) {}
  virtual void Setimg(int16_t part, int16_t value) {}
  virtual void Savepal() {}
  virtual void Savepfname(const runtime::ustring& fname) {}
  virtual void Command(int16_t cmd, int32_t pval, const runtime::ustring& pstr) {}
};

class Cpal : public PalEditorRequests {
 public:
  // The owner's side (DESIGN: by-reference parameters are references; an
  // unanswered event leaves the values as the palette put them in).
  class Events {
   public:
    virtual ~Events() = default;
    // palfname was switched (unless NoRaiseEvent is -1).
    virtual void PalChange(const runtime::ustring& palfname, const runtime::ustring& paltitle) {}
    // The editor saved the palette or switched its file: redraw with it.
    virtual void PalRemake(const runtime::ustring& palfname, const runtime::ustring& paltitle) {}
    // cmd 102: an error report, pval the error number, pstr the step
    // ("s_Load_pal", "Save_pal"); the editor's own Command requests too.
    virtual void Command(int16_t cmd, int32_t pval, const runtime::ustring& pstr) {}
    // ret not 0: col holds the chosen colour.
    virtual void ChooseColor(int32_t& col, int16_t& ret) {}
    // ret not 0: the five values hold the chosen font.
    virtual void ChooseFont(runtime::ustring& fonn, float& fons, bool& fonb, bool& foni,
                            int32_t& fonc, int16_t& ret) {}
    // opsv 0 asks for a file to open; ret not 0: fname holds the path.
    virtual void ChooseFile(int16_t opsv, runtime::ustring& fname, const runtime::ustring& title,
                            const runtime::ustring& filtx, int16_t filtindex,
                            const runtime::ustring& defex, const runtime::ustring& idir,
                            int16_t& ret) {}
  };

  // The editor window as the palette sees it. Made by the installed
  // factory on the first Show; it shows itself without blocking, sets
  // itself up through the requests, and sends unload when it closes.
  class Editor {
   public:
    virtual ~Editor() = default;
    virtual void Show() = 0;
    virtual void BringToFront() = 0;
    // The stacked user mark strips (the editor's hidden mark picture).
    virtual void SetMarkPicture(const platform::Picture& marks) = 0;
  };
  using EditorFactory = std::function<std::unique_ptr<Editor>(PalEditorRequests&)>;
  // The editor of every palette of the library, installed by the control
  // that owns the palettes (the map control installs frmPaletto); until one
  // is set, Show opens nothing.
  static void setEditorFactory(EditorFactory factory);
  static bool HasEditorFactory();

  // The current file of a palette taken from a tagged document.
  static constexpr std::u16string_view kEmbedded = u"情報ファイルパレット";

  Cpal();
  ~Cpal() override;
  Cpal(const Cpal&) = delete;
  Cpal& operator=(const Cpal&) = delete;

  void setEvents(Events* events) { events_ = events; }

  // --- set-up ---
  int16_t Max() const { return max_; }
  // Re-creates the table with parts 0..count, all cleared. Negative counts
  // are error 9.
  void setMax(int16_t count);
  void setMappstr(runtime::ustring_view list);
  void setMappkub(runtime::ustring_view list);
  // Also makes "ap." + extension the current file, without reading it, so
  // that the first real name always reads.
  void setKakucho(runtime::ustring_view extension);
  void setNoRaiseEvent(int16_t v) { noRaiseEvent_ = v; }
  const runtime::ustring& Palpath() const { return palpath_; }
  void setPalpath(runtime::ustring_view folder) { palpath_ = runtime::ustring(folder); }
  void setOrgFontName(runtime::ustring_view name) { orgFontName_ = runtime::ustring(name); }
  void setPalShu(runtime::ustring_view kind) { palShu_ = runtime::ustring(kind); }

  // --- the current file ---
  const runtime::ustring& palfname() const { return palfname_; }
  // Switches the palette file: the same name does nothing; kEmbedded is
  // only stored; any other name becomes current and is read in full (with
  // its fall-backs). A switch raises PalChange unless NoRaiseEvent is -1.
  void setPalfname(runtime::ustring_view name);
  // Reads Palpath + palfname: mode 0 in full, mode 1 the title only. A file
  // that cannot be opened shows "<name> 見つかりません。"; a full read then
  // takes the folder's first palette file instead, or, when there is none,
  // a random palette written under a new "p<date and time>" name (palfname
  // keeps the name that failed). Raises no PalChange.
  void Load_Pal(int16_t mode);
  // Parses part lines into the parts without clearing them first.
  void Load_Palstr(runtime::ustring_view text);
  // Writes the palette to Palpath + palfname, or + name (palfname stays).
  // The file is replaced whole; a failure is reported as Command 102
  // "Save_pal" and the old file stays as it was.
  void Save_Pal();
  void Save_Pal_pfname(runtime::ustring_view name);
  // The part lines as a file carries them, each with CR LF.
  runtime::ustring Get_Palstr() const;

  const runtime::ustring& mapptitle() const { return mapptitle_; }
  void setMapptitle(runtime::ustring_view title) { mapptitle_ = runtime::ustring(title); }
  // The title of a palette file of the folder (the text before a "(" in
  // it), read without touching the palette; empty when it cannot be read.
  runtime::ustring Mapptitlen(runtime::ustring_view name);

  // --- part values ---
  int16_t pno() const { return pno_; }
  void setPno(int16_t part) { pno_ = part; }
  int16_t Get_Sel(int16_t part) const;
  void Set_sel(int16_t part, int16_t value);
  int32_t Get_col(int16_t part) const;
  void Set_col(int16_t part, int32_t colour);
  int16_t Get_Alfa(int16_t part) const;
  void Set_alfa(int16_t part, int16_t value);
  int16_t Get_img(int16_t part) const;
  void Set_Img(int16_t part, int16_t value);
  // The font of part pno.
  runtime::ustring FontName() const;
  void setFontName(runtime::ustring_view name);
  float FontSize() const;
  void setFontSize(float points);
  int32_t FontColor() const;
  void setFontColor(int32_t colour);
  bool FontBold() const;
  void setFontBold(bool on);
  bool FontItalic() const;
  void setFontItalic(bool on);
  // The whole record of a part.
  const PalPart& Part(int16_t part) const;
  // The display text of part n (its display name without the mark,
  // trimmed) and its key (trimmed).
  runtime::ustring PartText(int16_t part) const;
  runtime::ustring PartKey(int16_t part) const;

  // The full path of a file of the palette folder (a background bitmap, a
  // palette), or the empty text when the name is no plain file name.
  runtime::ustring FolderFile(runtime::ustring_view name) const;
  static bool IsPlainFileName(runtime::ustring_view name);

  // --- tagged documents ---
  // MAPPALFILE= switches the file; PALETTE="..." (part lines, each ending
  // with CR LF) is taken into the current parts as the embedded palette.
  // Answers 3 when either applied, else 0.
  int16_t HtmlContCode(runtime::ustring_view text);

  // --- user marks and the editor ---
  // Stacks Palpath + prefix + "0".."9" + ".bmp" (up to the first missing
  // or empty one) into the work form's mark picture.
  void UserMark(runtime::ustring_view prefix);
  int16_t UserMarkCount() const { return userMarks_; }
  // Opens the editor, or brings the open one to the front. The embedded
  // palette cannot be edited: a message says so.
  void Show(runtime::ustring_view fontName, float fontSize, uint8_t charset,
            runtime::ustring_view caption, const platform::Picture& icon);
  bool EditorOpen() const { return editor_ != nullptr; }

  // --- requests of the editor ---
  void GetCaption(runtime::ustring& caption, platform::Picture& icon) override;
  void GetFont(platform::Surface& window) override;
  void loadpal0() override;
  void unload() override;
  void Getpalpath(runtime::ustring& folder, runtime::ustring& extension) override;
  void Getpalfname(runtime::ustring& fname) override;
  void SetPalfname(const runtime::ustring& fname) override;
  void GetPartsMax(int16_t& count, runtime::ustring& kind, int16_t& userMarks) override;
  void GetMappStr(runtime::ustring& list) override;
  void GetMappTitlen(const runtime::ustring& fname, runtime::ustring& title) override;
  void SetMapptitle(const runtime::ustring& title) override;
  void Getpara(int16_t part, int16_t& sel, int32_t& col, runtime::ustring& fontName,
               float& fontSize, int16_t& alfa, int16_t& img) override;
  void SetFile(int16_t part, runtime::ustring& fname) override;
  void SetFont(int16_t part, runtime::ustring& fontName, float& fontSize) override;
  void SetSel(int16_t part, int16_t value) override;
  void Setcol(int16_t part, int16_t& ret) override;
  void Setalfa(int16_t part, int16_t value) override;
  void Setimg(int16_t part, int16_t value) override;
  void Savepal() override;
  void Savepfname(const runtime::ustring& fname) override;
  void Command(int16_t cmd, int32_t pval, const runtime::ustring& pstr) override;

 private:
  PalPart& at(int16_t part);
  const PalPart& at(int16_t part) const;
  bool switchFile(runtime::ustring_view name);
  void readFull();
  bool readFile(const runtime::ustring& name, runtime::ustring& text, int& error);
  void applyText(runtime::ustring_view text);
  void setValues(PalPart& p, int16_t part, runtime::ustring_view values);
  void randomPalette();
  void StackMarks(const std::vector<runtime::ustring>& files);
  void write(runtime::ustring_view name);
  void report(int error, const char16_t* step);
  void message(const runtime::ustring& text, bool emptyTitle = false);
  int32_t randomColour();

  Events* events_ = nullptr;
  runtime::ustring palpath_;
  runtime::ustring palfname_;
  runtime::ustring mapptitle_;
  std::vector<PalPart> parts_;
  int16_t pno_ = 0;
  runtime::ustring orgFontName_;
  runtime::ustring kakucho_;
  runtime::ustring mappstr_;
  std::vector<runtime::ustring> names_;  // items of Mappstr as set
  runtime::ustring mappkub_;
  std::vector<runtime::ustring> keys_;  // items of Mappkub as set
  int16_t max_ = 0;
  runtime::ustring palShu_;
  runtime::ustring editorCaption_;
  int16_t userMarks_ = 0;
  int16_t noRaiseEvent_ = 0;
  platform::Picture editorIcon_;
  runtime::ustring editorFontName_;
  float editorFontSize_ = 0;
  std::unique_ptr<Editor> editor_;
  std::unique_ptr<Editor> closedEditor_;  // released after its own unload returned
  uint8_t editorCharset_ = 0;
};

}  // namespace geo
