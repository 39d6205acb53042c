#pragma once
// CShsFCsv: CSV place lists, the exchange format with spreadsheets - the
// reader of .CSV and .POT files, and the writer of lists saved under a name
// ending in CSV.
//
// Layout. Code page 932 text, one row per line, comma fields (ImportText:
// any line end; a value holding a comma, or beginning with a double quote,
// is quoted as spreadsheets quote it). The first line is the header
//   地名,ちめい,緯度,経度,種別,レイヤ,色,サイズ,情報,リンク1,リンク2,リンク3
// and is skipped on reading whatever it holds - unless it begins with
// "地点番号" in double quotes (a GPS waypoint list) or with "DAT=" in
// capitals (a POT track): such texts go whole to CShsFGps. Then one row per
// item, twelve fields, missing ones empty:
//   name, reading, latitude and longitude in D.MMSS (the native page's
//   form: "35.4012", or "35.401236" with hundredths of a second where whole
//   seconds do not hold the position), kind word (CShsItemk; a word it does
//   not know, or none, gives 0), display level, code as CodeStr writes it
//   ("01100" for kinds 21..27, "#FF0000" for the colour kinds, else the
//   number), size as vsize reads it, the plain information text, links 1..3.
// Each further point of a line item follows its row as
//   ,,<latitude>,<longitude>,↑,0,,,
// and the reader takes a row as such a point when its name is empty and its
// kind word unknown, directly after a line item (the arrow itself means
// nothing). A line item's own row is its first point. Lines that are empty
// or begin with ";" are passed over.
// A text cell (name, reading, information, links) that a spreadsheet would
// take for a formula - "=", "+", "-" or "@" first, after any apostrophes -
// is written with one apostrophe more in front, so a spreadsheet shows it
// as text; the reader takes that one apostrophe off again.
//
// Reading (JFilereadsubCSV): rows fill items shsofset (1 when less) on in
// group 0, line points lineofset on; an unknown kind becomes 130, and a
// field that does not convert (a level beyond 255, a size beyond the 16-bit
// field, a code beyond 32 bits) stays 0 without report. The information text
// is kept in page form (CShsFsub::InfoForPage), so it reads back as the
// plain text the row held, characters such as "<" included. On return
// lineofset is the last point number used; the read ends as ImportSet ends
// it (KenEndsno of group 0 the last item, SetKs). A text with a single line
// gives nothing and changes nothing.
//
// Writing (Make_Csv): the header, then a row for each entry of llsh in
// order (lsu above 0) with the position the set holds (StoredPxy; pxysc
// is not used, a municipality is never rounded into its list); line
// breaks inside a value are taken out, joining what stood around them.
// Entries outside the set, deleted items (kind 1) and items with an empty
// name and kind 0 are no rows (the last would read back as a point of a
// line before them). title and kencontstr are not written; an empty fname
// writes nothing. The whole text replaces the file in one step, so a failed
// write leaves the file as it was: the failure is raised as Command 102
// with the error number and "Make_Csv" and thrown on to the caller
// (runtime::Error), which must not take the list as saved.
//
// What CSV does not carry: the title, the content comment, line breaks and
// markup of information texts; kinds without a word come back as 130.
#include <cstdint>
#include <vector>

#include "placefiles/CShsFGps.h"
#include "placestore/CShsData.h"
#include "placestore/CShsItemk.h"
#include "runtime/Strings.h"

namespace placefiles {

class CShsFCsv {
 public:
  class Events {
   public:
    virtual ~Events() = default;
    // cmd 102: pval the error number, pstr "Make_Csv".
    virtual void Command(int16_t cmd, int32_t pval, const runtime::ustring& pstr) {}
  };

  explicit CShsFCsv(Events* events = nullptr) : events_(events) {}

  void JFilereadsubCSV(int32_t shsofset, int32_t& lineofset, runtime::ustring_view hrem,
                       placestore::CShsData& sx);

  // The item count is 32-bit, so lists of any size can be saved.
  void Make_Csv(runtime::ustring_view fname, runtime::ustring_view title, int32_t lsu,
                const std::vector<int32_t>& llsh, placestore::CShsData& sx, int16_t pxysc,
                runtime::ustring_view kencontstr);

  // The header line, without line end.
  static runtime::ustring HeaderLine();

 private:
  void AppendRow(runtime::ustring& out, placestore::CShsData& sx, int32_t n, int16_t pxysc) const;

  Events* events_;
  placestore::CShsItemk kinds_;
  CShsFGps gps_;
};

}  // namespace placefiles
