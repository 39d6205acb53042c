#pragma once
// ShsFileLife: the list-file side of the place-name manager - opening a list
// file or a zar:// request into a slot, reloading, saving, saving under a new
// name and closing sets, closing them all at shut-down, a new user list, the
// open dialog, and the system link file. The manager makes one and hands it
// the requests 61, 62, 63, 65, 66, 68, 69, 73, 76, 77 and 85 and the two
// steps of its reload (64); the file work itself is CShsFa's.
//
// What the host hears: the busy notices 112/111 around every load and
// reload, the status text 101 ("<text>を読み込み中。", then empty), error
// reports 102 "z_FileRead_main" (a failing step of the load is reported and
// the next one runs, so 112 and 111 always pair), FileEvent2 then FileEvent
// after every open and every close (not the close inside a reload),
// SetMapremake 109 for a list that could not be read, and ChooseFile for the
// new-file, open and save-as dialogs and the save question of a close.
//
// Where this side keeps the user's lists safer than a plain reading of its
// steps would:
//  - one file, one set: a text naming a file that an open set already holds
//    (under another text, "file://" or not, another spelling of the path)
//    reaches that set; a set with unsaved changes is then only made current,
//    never overwritten by its file. Save as makes the set the new file (its
//    names change), and closes a set that held the new file before;
//  - a load that reads nothing (an empty text, a missing, unreadable or
//    refused file) takes no slot, and a reread that fails leaves the set it
//    was meant to refresh as it was; a reload puts the reread set back into
//    its own slot;
//  - save writes only over files of the system's own (the native HTM, TML,
//    ZML, and a CSV that begins with the system's header line); a set opened
//    from any other file - a GPS or spreadsheet CSV included - is saved under
//    a new name, as the save question of a close asks for one;
//  - a save that fails keeps the set changed and does not reread the file;
//    so does a save of the system link file, which is reported once
//    (Command 102, "SysLinkSave" or the writer's own) rather than lost at
//    shut-down without a word; a link file written clears SysDataChange;
//    a close whose save was asked for but not made (the dialog cancelled, the
//    write failed) keeps the set open and changed and answers -1.
#include <cstdint>
#include <memory>
#include <vector>

#include "placecontrol/CShsA.h"
#include "placefiles/CShsFa.h"

namespace placecontrol {

using placefiles::CShsFa;

class ShsFileLife final : public CShsA::FileSide, private CShsFa::Events {
 public:
  using ustring = runtime::ustring;

  explicit ShsFileLife(CShsA& manager);
  // Deletes the working copies of the sets still open.
  ~ShsFileLife() override;

  int16_t Request(CShsA& manager, int16_t shu, int32_t& pval, ustring& cmdstr) override;
  int16_t Sx_Close(CShsA& manager, int16_t n) override;
  void z_FileRead_main(CShsA& manager, const ustring& text) override;

  // The operations behind the requests (the current set is the selection's).
  void FileNew();                                // 61
  void FileOpenDlg();                            // 62
  void z_FileLoad(const ustring& nfname);        // 63
  int16_t FileClose();                           // 65
  int16_t FileCloseAll();                        // 66: -1 when any close was cancelled
  void LinkFileRead(const ustring& name);        // 68
  void SysLinkSave();                            // 69
  void Sx_Save(int16_t n);                       // 76 with the current set
  void Sx_SaveAs(int16_t n);                     // 77 with the current set
  // Writes every item of set n to fname as its name asks; DataChange goes
  // False only when the write succeeded. False when nothing was written.
  bool FileWrite(int16_t n, const ustring& fname, const ustring& title, const ustring& kencontstr);
  // The current result list written to fname; nothing with no rows.
  bool ListWrite(int16_t n, const ustring& fname, const ustring& kencontstr);

  const ustring& LinkFileName() const { return linkFile_; }
  CShsFa& Files() { return shfX_; }

 private:
  using Op = int16_t (ShsFileLife::*)(int32_t& pval, ustring& cmdstr);
  struct Row {
    int16_t shu;
    Op run;
  };
  static const std::vector<Row>& Rows();
  int16_t RqNew(int32_t&, ustring&);
  int16_t RqOpenDlg(int32_t&, ustring&);
  int16_t RqLoad(int32_t&, ustring& cmdstr);
  int16_t RqClose(int32_t&, ustring&) { return FileClose(); }
  int16_t RqCloseAll(int32_t&, ustring&) { return FileCloseAll(); }
  int16_t RqLinkRead(int32_t&, ustring& cmdstr);
  int16_t RqLinkSave(int32_t&, ustring&);
  int16_t RqTagToClipboard(int32_t&, ustring&);
  int16_t RqSave(int32_t&, ustring&);
  int16_t RqSaveAs(int32_t&, ustring&);
  int16_t RqTagText(int32_t& pval, ustring& cmdstr);

  // The steps of a file load that are not a list request.
  void OpenFile(const ustring& text);
  void OpenedListSelect();
  // The slot of the open set that holds the file text names; 0 for none.
  int16_t FindOpen(const ustring& text) const;
  void Sx_WriteBack(int16_t n);
  void RaiseFileEvents(int16_t mode, const ustring& nfname, const ustring& htmls, int16_t set);
  // A dialog of the life cycle; the chosen name, empty when not confirmed.
  ustring Choose(int16_t opsv, const ustring& fname, const ustring& title, const ustring& filter, int16_t index,
                 const ustring& defex);
  void RememberFolder(const ustring& name);
  ustring Folder() const { return m_.ProgramFolder(); }

  // CShsFa's events.
  void SeaName(const ustring& sname, int32_t& sno) override;
  void Command(int16_t cmd, int32_t pval, const ustring& pstr) override;
  void ChooseFile(int16_t opsv, ustring& fname, const ustring& Title, const ustring& Filtx, int16_t filtindex,
                  const ustring& defex, const ustring& idir, int16_t& ret) override;

  CShsA& m_;
  CShsFa shfX_;
  ustring linkFile_;
};

}  // namespace placecontrol
