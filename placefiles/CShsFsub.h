#pragma once
// CShsFsub: the texts of one item of a native list page - its anchor, its
// position texts and point comments - and the two fixed content comments.
//
// Position texts (FormPos), for x = longitude and y = latitude in map units:
//  - style 1, and a position beyond the globe (a latitude past a pole, a
//    longitude past 180 degrees) in every style, which no other form
//    carries as it is: SCPS="<hex y>,<hex x>";
//  - style 2: dLAT=<y / 10000> dLON=<x / 10000>;
//  - any other style: POS="<lat>,<lon>" in D.MMSS. A position that whole
//    seconds hold exactly (it reads back as the same map unit) is written
//    "00.0000" / "000.0000" as pages always had it; any other gets two more
//    decimals, hundredths of a second ("35.401236"), which the reader takes
//    exactly. So every style reads back to the very unit it was written from.
//
// The anchor (HtmlTag) writes, each value escaped so it reads back as it was
// (see ListText):
//   <A HREF="l1"[ HREF2="l2"][ HREF3="l3"] ALT="name(reading)" <position>
//      TYPE="word" VL="level"[ CODE="00000" | VAL="size"][ COLOR="#RRGGBB"]>
//   name</a> jstr [point comments]
// CODE for kinds 21..27 and for every other kind but the colour kinds that
// holds a code; VAL for 101, 102, 120 and 160..168 and every kind that holds
// a size (the size read through vsize); COLOR (six hexadecimal digits) for
// 160..169, 206, 207, 210 and 211. So whatever the reader took is written
// again. TYPE is the
// kind word; kind 0, which has none, is written "点0" so that it reads back
// as 0 rather than as the default kind 130; other kinds without a word are
// written empty. The position is the one the set holds (StoredPxy), written
// in the position form of the style: a municipality (kinds 24..27) is never
// rounded into a list, so it does not move when saved. A line item's further
// points follow as
// "<!-- ZARVO <position> -->", the first directly after jstr and each later
// one on a line of its own, so that no line break of the page is taken into
// the item's information text when it is read back.
#include <cstdint>

#include "placestore/CShsData.h"
#include "placestore/CShsItemk.h"
#include "runtime/Strings.h"

namespace placefiles {

class CShsFsub {
 public:
  runtime::ustring FormPos(int16_t mode, int32_t idatx, int32_t idaty) const;
  // The D.MMSS value "lat,lon" of a POS text, whatever the position.
  static runtime::ustring PosValue(int32_t idatx, int32_t idaty);
  // <!-- ZARVOCONT JOHOHEIGHT="0" -->
  runtime::ustring Html_JohoH0() const;
  // <!-- ZARVOCONT JOHOHEIGHT="0" LISTFIT="1" -->
  runtime::ustring Html_JH0_FIT() const;
  // The anchor of item sno of sx, its name, "</a>", jstr (already in page
  // form) and, for a line item, its point comments. Moves the item cursor.
  runtime::ustring HtmlTag(int32_t sno, int16_t pxysc, placestore::CShsData& sx,
                           runtime::ustring_view jstr) const;
  // The same appended to out.
  void AppendHtmlTag(runtime::ustring& out, int32_t sno, int16_t pxysc, placestore::CShsData& sx,
                     runtime::ustring_view jstr) const;

  // The information text of item n as plain text: its markup removed and
  // the references the writer made turned back into characters.
  static runtime::ustring PlainInfo(const placestore::CShsData& sx, int32_t n);
  // Plain text in page form: escaped, every CR LF as "<BR>" CR LF.
  static runtime::ustring InfoForPage(runtime::ustring_view plain);
  static void AppendInfoForPage(runtime::ustring& out, runtime::ustring_view plain);

 private:
  placestore::CShsItemk kinds_;
};

}  // namespace placefiles
