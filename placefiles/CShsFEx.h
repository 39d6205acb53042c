#pragma once
// CShsFEx: plain text lists read into a conversion set - lists of place
// names resolved against the built-in gazetteer, and mountain data.
//
// Both read every line, the last one too, whatever its line end
// (ImportText), fill items from the first item number given (1 when less)
// in group 0, and end as ImportSet ends a read (KenEndsno of group 0 the
// last item filled, the first less one when none; SetKs). A step that fails
// (a number beyond every range) is passed over without report.
//
// Plain name list (JFilereadsubTXT): one place per line, "name(reading)",
// "name()" or "name". Empty lines are passed over. A line holding "NLA" (in
// capitals) makes the whole text national land data: it goes to
// CShsFKok::JFilereadsubKOK with the same first item number and set, and
// that reader ends the read. Any other line is handed to the host through
// SeaName; the built-in item it answers (0, or a number outside syssx: the
// line is passed over) gives the next item its kind, code, position (a
// line's first point, the item then of kind 130 so that its position is no
// point number), display level 1, and the name and reading the line itself
// gives (CShsData::Set_NameYomi).
//
// Mountain data (JFilereadsubYAMA, .YMD/.NDB): lines beginning with ";" or
// "meshsize" (any case) are passed over. Fields are separated by blanks
// (ASCII or ideographic), at most 11 taken:
//   1 name, 2 latitude and 3 longitude in D.MMSS on the Tokyo datum,
//   4 height in metres (the size), 5 reading (two characters or more, made
//   full-width hiragana) or else the class, 6 the class after a reading.
// Class "A"/"a" gives kind 120 (mountain), "C" and any other text 130, none
// 0. The position is shifted to WGS 84. A line counts as an item when its
// name is not empty and its latitude and longitude both read other than 0
// (before the shift, which would move a 0 off 0); the next line fills the
// same slot otherwise. Answers the last item number filled.
#include <cstdint>

#include "placefiles/CShsFKok.h"
#include "placestore/CShsData.h"
#include "runtime/Strings.h"

namespace placefiles {

class CShsFEx {
 public:
  class Events {
   public:
    virtual ~Events() = default;
    // The built-in item an address text names (0 when none).
    virtual void SeaName(const runtime::ustring& sname, int32_t& sno) {}
  };

  explicit CShsFEx(Events* events = nullptr) : events_(events) {}

  void JFilereadsubTXT(int32_t shsofset, int32_t& lineofset, runtime::ustring_view hrem,
                       placestore::CShsData& sx, const placestore::CShsData& syssx);
  int32_t JFilereadsubYAMA(int32_t jofset, runtime::ustring_view hrem, placestore::CShsData& sx);

 private:
  Events* events_;
  CShsFKok kok_;
};

}  // namespace placefiles
