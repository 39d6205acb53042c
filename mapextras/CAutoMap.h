#pragma once
// CAutoMap: the automatic map tour. It reads the map links of a tagged
// document (an HTML information file) into entries, and on every timer step
// of the map hands the next entry's view to the hub, which applies it and
// redraws; after the last entry it starts again from the first.
//
// Map-link attributes (names found without regard to case, values by the
// grammar of geo::WinHtml::GetAttrValue; numbers are the leading number):
//   POS="lat,lon"  centre, D.MMSS each (counting);
//   BAI=           scale, when not 0 (counting);
//   IDOH=, KEIW=   latitude and longitude span, D.MMSS, both not 0
//                  (counting);
//   HOUI=          azimuth; FUKAKU= viewing angle (90 looks straight
//                  down: the depression is 90 minus it); PROJECTION= a
//                  piece of a projection's name; MAPPALFILE= a palette file
//                  (none of these counts; they join the entry that the next
//                  counting tag completes);
//   ALT=           the title (read, not used); PALETTE= is not read here.
// Tags run from "<" to the next ">". "<A " closes the entry under
// construction and starts reading; "<ZA..." and "<IM..." add to it; list,
// table and block tags ("<LI", "<TR", "<HR", "</BODY>" ...) close it; "</A>"
// does not. An entry counts once it holds a counting attribute and a
// closing tag follows. Reading starts at "<BODY>", else "</TITLE>", else at
// the start of the text. At most 32767 entries are kept.
//
// A tour without entries (a document without map links, a file that cannot
// be read, or a tour made only for its options window) answers 0 on every
// step: nothing to show, nothing redrawn. A document that ends inside a
// link never closed has that link pending: with no finished entry every
// step shows it.
#include <cstdint>
#include <memory>
#include <vector>

#include "mapengine/MapExtras.h"
#include "runtime/Strings.h"

namespace mapextras {

class frmAutoMap;

struct AutoMapEntry {
  runtime::ustring title;
  runtime::ustring palfname;  // empty: not given
  int32_t x = 0, y = 0;       // LHT; both 0: not given
  int16_t zuho = 0;           // projection number + 1; 0: not given
  float bai = 0;              // 0: not given
  float houi = 0;             // azimuth + 1; 0: not given
  float fukaku = 0;           // depression; 0: not given
  float idoh = 0, keiw = 0;   // spans, D.MMSS; 0: not given
};

class CAutoMap : public mapengine::CAutoMap {
 public:
  static constexpr int kMaxEntries = 32767;

  CAutoMap();
  ~CAutoMap() override;

  // 1 shows the options window (modal), 2 reads the map links of the
  // document at the path text; answers 0.
  int32_t Command(int32_t pval, const runtime::ustring& text) override;
  // The next entry into the view values (the spans come out in D.MMSS and
  // go in as 0): the azimuth turns north up unless the entry gives one;
  // answers 101, or 0 when the tour has no entries and nothing pending.
  int16_t TimerWork(int32_t& x, int32_t& y, float& bai, float& idoh, float& keiw, float& houi,
                    float& fukaku, float& fukakubai, int16_t& zuho,
                    runtime::ustring& palfname) override;

  // Reads the links of a text (what ReadLinks reads from a file).
  void ReadText(const runtime::ustring& text);
  void ReadLinks(const runtime::ustring& path);
  const std::vector<AutoMapEntry>& Entries() const { return entries_; }
  int16_t NextIndex() const { return next_; }
  frmAutoMap& Options() { return *options_; }

 private:
  void TakeTag(const runtime::ustring& tag);
  void CloseEntry();
  void ReadEntryAttrs(const runtime::ustring& tag);
  AutoMapEntry& Building();

  // Finished entries; building_ is the one under construction.
  std::vector<AutoMapEntry> entries_;
  AutoMapEntry building_;
  bool counting_ = false;
  int16_t next_ = 0;
  std::unique_ptr<frmAutoMap> options_;
};

}  // namespace mapextras
