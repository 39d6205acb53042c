#pragma once
// CShsFa: the list-file front of the place-name manager. It reads a list
// file into a data set, closes the file side of a set (the save question,
// the writing, the working copy), reads a set's working copy again, and
// writes a set in the format its file name asks for.
//
// Working copy. Every list that is read, native or imported, first becomes
// native list text in a new temporary file of its own (modFile), which is
// then read into the set by the native parser; so every list passes through
// one parser. A native file (ending HTM, TML, LML, ZML, TMP or NON) is
// copied; any other is read by its importer into a conversion set, whose
// group 0 is then written to the working copy. The set's Tempfname names
// the copy; MFileClose deletes it.
//
// Names (MFileRead, ListPath). A text may begin with "file://". A name
// beginning with "/" or a single "\" is a full path and is used as it is
// (the person chose it). Any other name is taken inside the program folder:
// "." and ".." are resolved in the name itself, and a name that climbs out
// of the folder ("..\x.zml"), a network name ("\\host\x") and a drive name
// ("C:\x") name no file - they read as a missing file.
//
// Importers by the last three letters of the name: ZAR, ZRW legacy binary
// lists; YMD, NDB mountain data; CSV, POT CSV lists (GPS waypoint lists and
// tracks by their first line); any other a plain name list (national land
// data by its "NLA" line). Each fills a conversion set from item 1 on.
//
// Formats written (WriteList): a name ending CSV (any case) is written as a
// CSV list, one ending HTM, TML or ZML as a native list. These are the only
// names the system writes (Writable); a list is written back over the file
// it was opened from only when that file is the system's own (MayWriteOver:
// a CSV must begin with the system's header line), and one opened from any
// other file is saved under a new name, so no source file of another format
// is ever replaced. Writing replaces the file in one step; a write that fails
// leaves the file as it was, is reported (Command 102 by the writer) and
// answers False.
//
// Faults and messages:
//  - an empty text answers False with no message;
//  - a missing, empty or refused file, a file that cannot be read, and a
//    working copy that cannot be made or read back answer False after a
//    message box: the text followed by " が見つかりません。", titled
//    "FileOpen Error". (A legacy binary list of no known type shows its
//    reader's message and opens empty: nothing can be saved over it.)
//  - a native list that does not parse (IsListPage: bytes, or a text with
//    no page tag) answers False after Command 102 with error 321 and the
//    file's own name; nothing is opened over it.
//  - a list is titled by its page's TITLE, else by its own file name (a
//    legacy binary list and the text imports always by the file name),
//    never by the working copy's name.
//  - errors inside the steps are raised as Command 102 with the error number
//    and "JOpensubfile", "z_readtosx" or "Jfileopen_zml" (the file errors 52
//    and 53 of JOpensubfile quietly); the next step follows, and a read whose
//    working copy could not be read answers False.
#include <cstdint>
#include <memory>
#include <vector>

#include "placestore/CShsData.h"
#include "runtime/Strings.h"

namespace placefiles {

class CShsFa {
 public:
  using ustring = runtime::ustring;
  using ustring_view = runtime::ustring_view;

  class Events {
   public:
    virtual ~Events() = default;
    // The built-in item an address text names (0 when none).
    virtual void SeaName(const ustring& sname, int32_t& sno) {}
    // Notices of the readers and writers, and this object's errors (102).
    virtual void Command(int16_t cmd, int32_t pval, const ustring& pstr) {}
    // The save dialog of the save question (opsv 1); fname and ret come back.
    virtual void ChooseFile(int16_t opsv, ustring& fname, const ustring& Title, const ustring& Filtx,
                            int16_t filtindex, const ustring& defex, const ustring& idir, int16_t& ret) {}
  };

  explicit CShsFa(Events& events);
  ~CShsFa();
  CShsFa(const CShsFa&) = delete;
  CShsFa& operator=(const CShsFa&) = delete;

  // Reads nfname into msx (which should be a fresh set, or the built-in set
  // in link mode) and answers True when it was read. Outside link mode msx
  // takes fFileName = nfname and sFileName = the full file name. mZarvodir is
  // the program folder with its trailing separator; syssx the built-in set
  // (plain name lists are resolved against it). A file longer than
  // runtime::kMaxWholeFileBytes is reported (error 7) and neither copied nor
  // read; one holding a NUL byte is read up to it, reported (error 321), and
  // its sFileName is left empty so that no save writes the shorter list over
  // it.
  bool MFileRead(const ustring& nfname, placestore::CShsData& msx, const ustring& mZarvodir,
                 const placestore::CShsData& syssx);
  // Closes the file side of msx: -1 when the person cancelled the save
  // question, or the save it asked for did not happen (the dialog cancelled,
  // the write failed) - the set then keeps its data, names, change flag and
  // working copy; 0 when closed (names and content text emptied, working copy
  // deleted).
  int16_t MFileClose(placestore::CShsData& msx, int32_t mhwnd = 0);
  // Empties Htmlcontstr and reads the working copy into msx again.
  void TempFileReRead(placestore::CShsData& msx);
  void setLinkMode(bool v) { linkMode_ = v; }
  bool LinkMode() const { return linkMode_; }

  // Writes the items llsh of sx to fname as its name asks (see above), with
  // title and content text. False when nothing was written (the name is not
  // Writable, or the write failed).
  bool WriteList(const ustring& fname, const ustring& title, const std::vector<int32_t>& llsh,
                 placestore::CShsData& sx, const ustring& kencontstr);

  // An empty native list titled title; the system link file of the built-in
  // set sx. False when the write failed and the file is as it was; the
  // failure is reported once (Command 102: the writer's "make_Html", or,
  // for a file error the link writer keeps quiet, "SysLinkSave").
  bool MakeNewList(const ustring& fname, const ustring& title);
  bool WriteSysLink(const ustring& fname, const ustring& title, placestore::CShsData& sx);

  // Every item Shsmin..Shsmax of sx that is not deleted (kind 1).
  static std::vector<int32_t> ListAll(const placestore::CShsData& sx);
  // True for names the system writes: ending CSV, HTM, TML or ZML.
  static bool Writable(ustring_view fname);
  // True when the file a set was opened from may be written back over: a
  // Writable name, and for a CSV one whose first line is the system's own
  // header (or no file at all). Any other CSV - a GPS waypoint list, a
  // spreadsheet's sheet - is saved under a new name, as other imports are.
  static bool MayWriteOver(ustring_view fname);
  // The file name a text (with or without "file://") stands for inside
  // folder (see above); False for a name that is refused.
  static bool ListPath(ustring_view text, ustring_view folder, ustring& path);
  // The last three characters, upper-cased.
  static ustring Ext3(ustring_view name);
  // What follows the last "\" or "/"; the folder before it, separator kept.
  static ustring FileNamePart(ustring_view name);
  static ustring FolderPart(ustring_view name);
  // The same file, as the file system names it (links and ".." resolved,
  // letter case matched as ResolvePath matches it); empty when none.
  static ustring SamePathKey(ustring_view path);

  // chosen when Writable, else chosen with ".zml" added: a name the person
  // typed without a known ending is written as a native list, never as
  // native text under a name that reads as another format.
  static ustring WritableName(ustring_view chosen);
  // Deletes the working copy of msx (if any) and empties its Tempfname.
  static void DropWorkingCopy(placestore::CShsData& msx);

  // True when text can be a native list page: no NUL character, and at
  // least one of "<HTML", "<BODY", "<TITLE", "<TABLE", "<A " or
  // "<!-- ZARVO" (any case). Anything else is a broken list.
  static bool IsListPage(ustring_view text);

  // The readers' and writers' events as this object passes them on.
  struct Relay;

  // Filters of the file dialogs.
  static constexpr char16_t kSaveFilter[] = u"Data File(*.ZML)|*.zml|CSV File(*.CSV)|*.csv";

 private:
  bool JOpensubfile(const ustring& text, const ustring& mZarvodir, placestore::CShsData& msx,
                    const placestore::CShsData& syssx);
  // -1 imported, -2 the file could not be read, 0 no importer for ext.
  int16_t z_readtosx(const ustring& ext, const ustring& path, placestore::CShsData& set,
                     const placestore::CShsData& syssx);
  // -1 read, -2 the file could not be read, -3 not a list page (reported
  // as error 321 under source's own name). source names the list's own
  // file, for its title when the page has none (the file itself when empty).
  int16_t Jfileopen_zml(const ustring& file, placestore::CShsData& msx, const ustring& source);
  // The whole file as text; False when it could not be read (one beyond the
  // ceiling reported). A file read only in part (a NUL byte) is reported
  // under `section` and marks the read partRead_.
  bool ReadText(const ustring& path, ustring& text, const char16_t* section);
  bool ImportToCopy(const ustring& ext, const ustring& path, const ustring& copy,
                    const placestore::CShsData& syssx);
  // The save the save question asked for: False when none was made.
  bool SaveOnClose(placestore::CShsData& msx);
  void Report(int32_t number, const char16_t* routine);
  // Runs one step; a runtime error is reported for routine (52 and 53
  // quietly when quietMissing) and answers False.
  template <class Step>
  bool Try(const char16_t* routine, bool quietMissing, Step step);

  Events& events_;
  std::unique_ptr<Relay> relay_;
  bool linkMode_ = false;
  bool partRead_ = false;  // the file being opened was read only in part
  bool broken_ = false;    // the last read met a list that does not parse
};

}  // namespace placefiles
