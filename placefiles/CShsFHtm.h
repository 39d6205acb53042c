#pragma once
// CShsFHtm: reads the whole text of a native list page into a data set.
//
// The page is scanned for tags ("<" to the first ">" after it), never split
// into lines, so CR LF, CR-only and LF-only pages read alike. Reading starts
// at the first "<BODY>" (any case), else at the first "</TITLE>", else at
// the first character. By its first characters (any case) a tag is:
//  - "<!-- ZAR" (one blank after the dashes): a content comment when it
//    holds "ZARVOCONT" anywhere (appended verbatim to Htmlcontstr), else a
//    point comment: a further point of the open line item;
//  - "<A ": an anchor; it ends the open item and opens a new one that takes
//    the anchor's attributes;
//  - "<IM", "<ZA": attribute carriers for the open item (below);
//  - "<LI" "<LH" "<DT" "<TR" "<TH" "<HT" "<BO" "<HE" "<UL" "<OL" "<DL" "<TA"
//    "<CE" "<HR", every other "<!-" comment, and "</HT" "</BO" "</HE" "</UL"
//    "</OL" "</DL" "</TA" "</CE": they end the open item and open an empty
//    one;
//  - anything else ("<TD>", "</A>", "<BR>", ...) stays part of the text.
// An item's information text is the page from the "<" of the tag that
// opened it to the "<" of the tag that ends it, tags included.
//
// Attributes (found as attributes only, see ListTag; values decoded, see
// ListText): ALT "name(reading)" (or, without ALT, the visible text after
// the first "</A>"), TYPE kind word (none: 130; unknown: 0), VL level or
// "SELECT" (20; none: 7), CODE (through a single), COLOR and VAL (only with
// TYPE), HREF/HREF2/HREF3 links, and the position forms of CShsFHtmS.
//
// An item is taken when it has a kind, a name and a position from its tags
// (and passes the Layer filter), or when its visible text names it; a named
// item without a position stands at 35 N, 139.5 E. Unnamed stretches leave
// their slot to the next item.
//
// Where hand-made pages used to damage items, the reader keeps them whole:
//  - a carrier tag (an image, say) inside an item that already took
//    attributes only adds what the item lacks: a name, a position of a point
//    item, empty links. It no longer resets kind, level and position to the
//    defaults;
//  - a point comment after an item that is not a line item is passed over;
//  - a line item whose anchor has no position starts with no points; the
//    point comments give its points, and a line left without any gets one
//    point at the default position, so px..py always name its own points;
//  - the points of an item that is not taken are given back.
//
// Link mode (LinkMode True, for the system link file): every row is read
// into the one slot shsofset and its information text and three links are
// copied to the first item of the set carrying the row's CODE (municipality
// codes 1000..47999); nothing is registered in the set.
//
// Errors: a failing step (a VL beyond 0..255, a VAL beyond the 16-bit size,
// a colour of a colour kind beyond 24 bits - from COLOR or from CODE - which
// no "#RRGGBB" could write back, error 6 with the code then 0; an item array
// that cannot grow) raises Command 102 with the error number
// and the routine ("JfilereadsubHTML", "z_Html1Htc", "z_Htmlmapcode") and
// is skipped; reading always goes on to the end of the text.
#include <cstdint>
#include <memory>
#include <unordered_map>

#include "placefiles/CShsFHtmS.h"
#include "placefiles/ListTag.h"
#include "placestore/CShsData.h"
#include "placestore/CShsItemk.h"
#include "runtime/Strings.h"

namespace placefiles {

class CShsFHtm {
 public:
  class Events {
   public:
    virtual ~Events() = default;
    // cmd 102: pval the error number, pstr the routine.
    virtual void Command(int16_t cmd, int32_t pval, const runtime::ustring& pstr) {}
  };

  explicit CShsFHtm(Events* events = nullptr);
  ~CShsFHtm();

  // Display-level filter: above 0, a fully described item whose level is
  // above it is not taken. 0 unless set.
  void setLayer(int16_t v) { layer_ = v; }
  void setLinkMode(bool v) { linkMode_ = v; }

  // Parses hrem into sx: items from shsofset on (1 for a list, 0 in link
  // mode), points from lineofset on; on return lineofset is the last point
  // number used (one less than the next). Outside link mode the read ends by
  // setting the KenEndsno of the set's last group to the last item taken and
  // calling SetKs for that group.
  void JFilereadsubHTML(int32_t shsofset, int32_t& lineofset, runtime::ustring_view hrem,
                        placestore::CShsData& sx);

 private:
  struct Read;

  void z_Html1Htc(Read& r, size_t tagStart, runtime::ustring_view tag);
  void z_HtmlItemNew(Read& r, size_t start);
  void z_Htmlmapcode(Read& r);
  void z_HtmlItemEnd(Read& r, size_t end);
  void PointComment(Read& r);
  void ApplyLaterCarrier(Read& r);
  void ReadName(Read& r);
  void ReadPosition(Read& r);
  void AppendPoint(Read& r, int32_t x, int32_t y);
  bool AcceptVisible(Read& r, runtime::ustring_view stretch);
  void Accept(Read& r);
  void GiveBackPoints(Read& r);
  void GrowItems(Read& r);
  uint8_t KindOfWord(const runtime::ustring& type);
  void ReserveItems(Read& r, int32_t need);
  void Untaken(Read& r, runtime::ustring_view stretch);
  void StoreUntaken(Read& r);
  void GrowPoints(Read& r);
  void Report(int number, const char16_t* routine);
  template <class Step>
  void Try(const char16_t* routine, Step step);

  Events* events_;
  int16_t layer_ = 0;
  bool linkMode_ = false;
  std::unique_ptr<CShsFHtmS> pos_;
  placestore::CShsItemk kinds_;
  std::unordered_map<runtime::ustring, uint8_t> kindOfWord_;  // kinds_ of the words met
  ListTag tag_;
};

}  // namespace placefiles
