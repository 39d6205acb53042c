#pragma once
// CShsFSys: the reader of the built-in gazetteer. It lists the gazetteer
// files that a set of patterns names, loads them all into one data set
// (slot 0) and answers the file and group tables that the contents tree
// reads afterwards.
//
// File list: for each pattern in order (a folder part and a file pattern
// with wild cards, matched without regard to letter case), the ordinary
// files it matches, sorted by code units, each named by the pattern's
// folder part plus its name; a pattern whose file part is empty adds
// nothing. A name whose character before the first "." is "L" or "l"
// (japan1L.dat) is a line-point file, any other an item file. The list is
// numbered from 0; japan1.dat comes before japan1L.dat.
//
// Loading (Init_Data_Sp, layout and checks in ShsSysFile.h): group G (the
// group offset) and item S (the item offset) are prepared, then the files
// are read in list order. Item file f gives group G + k for its group
// record k with items S + px .. S + py, item S + e for entry e, and its line
// items' point numbers raised by the line total; after it G rises by its
// last group record and S becomes the next multiple of 100 above its last
// item. A line file copies its points from the line total on and raises it
// by its count. After each file the Command event 117 names it (pval its
// number in the list, pstr its name without folder).
//
// Answers: -1 when every file was read (the set is then ReadOnly and
// SysFile, and SetKs(1, G, line total) ends the load); -2 when no file was
// found (SetKs(1, G, line total), nothing marked); 0 when an item file
// failed - it was missing or empty (quietly), its version text is not
// "Zarvov3.4" (any case, blank-padded; a message box shows the text found
// followed by " Not Match"), or it is damaged or cut short (Command 102
// with the error number and "Cmdfileread2"). What was read before the
// failure stays in the set, SetKs is not called and later files are not
// read. A line file passes over every error and never ends the load.
//
// The line total starts at 0 with the reader and is never reset, so a
// second load through one reader continues the point numbering.
#include <cstdint>
#include <vector>

#include "hostapi/HostServices.h"
#include "placestore/CShsData.h"
#include "placestore/ShsSysFile.h"
#include "runtime/Array.h"
#include "runtime/Strings.h"

namespace placestore {

class CShsFSys {
 public:
  // Its notices go to the host services' Command.
  class Events : public hostapi::HostServices {};
  void setEvents(Events* events) { events_ = events; }

  // Init_Data_Sp with group offset 0 and item offset 0. With doeve the user
  // interface processes its pending messages every tenth item.
  int16_t Init_Data(const runtime::Array<ustring>& patterns, bool doeve, CShsData& set);
  int16_t Init_Data_Sp(const runtime::Array<ustring>& patterns, bool doeve, int16_t groupOffset,
                       int32_t itemOffset, CShsData& set);
  void zzdel_Set_fname(ustring_view, ustring_view, ustring_view) {}

  // The last file number (-1 for none) and the full name of file i.
  int16_t Cmdfmax() const { return static_cast<int16_t>(files_.size()) - 1; }
  ustring Cmdfname(int16_t i) const;
  // Name and category of data-set group k as its group record gave them.
  ustring s1sname(int16_t k) const;
  ustring s1syomi(int16_t k) const;
  // First and last data-set group of file i; 0 for a line file.
  int16_t s1px(int16_t i) const;
  int16_t s1py(int16_t i) const;

  // Builds the file list and appends to entries, for every item file longer
  // than 0 bytes, its name without folder, ",", and its title (japan1.dat,日本).
  // The version is not checked; a file that cannot be read is reported as
  // Command 102 with "z_tvw_Tipset1" and passed over.
  void GetDatafileforTVW(const runtime::Array<ustring>& patterns, runtime::Array<ustring>& entries);

  int32_t LineTotal() const { return lineTotal_; }

  // A line-point file by its name without folder.
  static bool IsLineFile(ustring_view name);

 private:
  void BuildFileList(const runtime::Array<ustring>& patterns);
  bool ReadItemFile(size_t i, bool doeve, int16_t& G, int32_t& S, CShsData& set);
  void ReadLineFile(size_t i, CShsData& set);
  void Raise(int16_t cmd, int32_t pval, const ustring& pstr);

  Events* events_ = nullptr;
  std::vector<ustring> files_;
  std::vector<int16_t> firstGroup_, lastGroup_;
  ShsGroupTexts groupTexts_;
  int32_t lineTotal_ = 0;
};

}  // namespace placestore
