/*
 * Turns a place kind into a palette part number and supplies the code and title texts of the
 * parts. KubtoMp tries the fixed table, then the user point range, then the catch-all, and
 * KubMpSet runs it over every kind to build a lookup table. UserTitles prefers a line from a file
 * and falls back to the built-in titles.
 */
#include "mainwindow/CKubMp.h"

#include <utility>

#include "runtime/File.h"

using runtime::ustring;

namespace {

// The kinds of the 30 fixed layers, part by part (parts 1..30).
struct KindPart {
  uint8_t kind;
  int16_t part;
};
// Parts 2 and 10 have two kinds each, so 30 parts need 32 entries.
constexpr KindPart kFixed[] = {
    {21, 1},   {22, 2},   {23, 2},   {24, 3},   {25, 4},   {26, 5},   {27, 6},   {28, 7},
    {29, 8},   {214, 9},  {51, 10},  {52, 10},  {60, 11},  {56, 12},  {57, 13},  {58, 14},
    {59, 15},  {202, 16}, {203, 17}, {204, 18}, {111, 19}, {110, 20}, {205, 21}, {213, 22},
    {120, 23}, {121, 24}, {201, 25}, {102, 26}, {101, 27}, {104, 28}, {103, 29}, {105, 30},
};
// Also the part of kind 130, so a part does not lead back to one kind.
constexpr int16_t kOtherKinds = 31;

}  // namespace

int16_t CKubMp::KubtoMp(uint8_t kind) const {
  for (const auto& e : kFixed)
    if (e.kind == kind) return e.part;
  if (kind >= 130 && kind <= 159) return static_cast<int16_t>(kind - 99);
  return kOtherKinds;
}

void CKubMp::KubMpSet(runtime::Array<int16_t>& mpshu) const {
  mpshu.ReDim(0, KindCount - 1);
  for (int k = 0; k < KindCount; ++k) mpshu[k] = KubtoMp(static_cast<uint8_t>(k));
}

ustring CKubMp::PartCodes() {
  return u"KEN,GUN,SHI,CHO,SON,KUU,PNM,KJC,SHK,NNM,SNM,CT1,CT2,CT3,CT4,SKS,JRI,PRI,STA,AIP,HWA,ROD,"
         u"MUT,M3D,RIV,ILD,LAK,ARE,NTU,SEN,PO1,PO2,PO3,PO4,PO5,PO6,PO7,PO8,PO9,P10,P11,P12,P13,P14,"
         u"P15,P16,P17,P18,P19,P20,P21,P22,P23,P24,P25,P26,P27,P28,P29,P30";
}

ustring CKubMp::FixedTitles() {
  return u"-県名,-支庁郡,=市,=町,=村,=区,=地名,-居住地名,*行政界,-国名,-州,=巨大都市,=大都市,=都市,"
         u"=小都市,*新幹線,*ＪＲ,*私鉄,=駅,=空港,*高速道,*一般道,=山,\\山３Ｄ,*川,-島,-湖,-広域名,"
         u"=自然,-海名,";
}

ustring CKubMp::DefaultUserTitles() {
  return u"=点１,=点２,=点３,=点４,=点５,=点６,=点７,=点８,=点９,=点10,=点11,=点12,=点13,=点14,"
         u"=点15,=点16,=点17,=点18,=点19,=点20,=点21,=点22,=点23,=点24,=点25,=点26,=点27,=点28,"
         u"=点29,=点30";
}

ustring CKubMp::UserTitles(runtime::ustring_view dataFolder) {
  ustring line;
  try {
    const ustring path = ustring(dataFolder) + u"Palette\\palu.txt";
    if (runtime::FileLen(path) > 0) {
      const ustring text = runtime::ReadAllText(path);
      // Without a line break the search gives npos and the whole text is taken.
      line = text.substr(0, text.find_first_of(u"\r\n"));
    }
  } catch (...) {
    // A failed read ends like an empty line, in the default titles.
    line.clear();
  }
  return line.empty() ? DefaultUserTitles() : line;
}
