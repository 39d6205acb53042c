#include "placestore/CShsItemk.h"

#include <algorithm>
#include <cmath>

#include "runtime/Error.h"
#include "runtime/Number.h"

namespace placestore {

namespace {

using runtime::ustring;
using runtime::ustring_view;

// One kind: the words read as it (upper case, compared exactly) and the word
// written for it (empty: none).
struct KindWords {
  uint8_t kind;
  ustring_view written;
  std::initializer_list<ustring_view> accepted;
};

// The user point kinds 130..159 are read and written by the point rule;
// 130 also takes the words below.
const KindWords kKinds[] = {
    {21, u"県", {u"県", u"KEN"}},
    {22, u"支庁", {u"支庁", u"SHICHO"}},
    {23, u"郡", {u"郡", u"GUN"}},
    {24, u"市", {u"市", u"SHI"}},
    {25, u"町", {u"町", u"CHO"}},
    {26, u"村", {u"村", u"SON"}},
    {27, u"区", {u"区", u"KU"}},
    {28, u"地名", {u"地名", u"OTHER"}},
    {29, u"", {u"居住地名"}},
    {51, u"地域", {u"地域", u"ZONE", u"Z1"}},
    {52, u"国", {u"国", u"NATION", u"N1", u"N2", u"N3", u"N4"}},
    {56, u"巨大都市", {u"巨大都市", u"CITY1", u"C1"}},
    {57, u"大都市", {u"大都市", u"CITY2", u"C2"}},
    {58, u"都市", {u"都市", u"CITY3", u"C3"}},
    {59, u"小都市", {u"小都市", u"CITY4", u"C4"}},
    {60, u"州", {u"州"}},
    {101, u"湖", {u"湖", u"LAKE"}},
    {102, u"島", {u"島", u"ISLAND"}},
    {103, u"自然地名", {u"自然", u"自然地名", u"NATURE"}},
    {104, u"広域", {u"広域", u"AREA"}},
    {105, u"海", {u"海", u"SEA"}},
    {110, u"空港", {u"空港", u"AIRPORT"}},
    {111, u"駅", {u"駅", u"STATION"}},
    {120, u"山", {u"山", u"MOUNTAIN"}},
    {130, u"", {u"その他", u"POINT1", u"リンク", u"LINK"}},
    {160, u"円", {u"円", u"CIRCLE"}},
    {161, u"円(点線)", {u"円(点線)", u"CIRCLE(D)"}},
    {162, u"円(透)", {u"円(透)", u"CIRCLE(C)"}},
    {163, u"円(塗)", {u"円(塗)", u"CIRCLE(P)"}},
    {164, u"四角", {u"四角", u"SQUARE"}},
    {165, u"四角(点線)", {u"四角(点線)", u"SQUARE(D)"}},
    {166, u"四角(透)", {u"四角(透)", u"SQUARE(C)"}},
    {167, u"四角(塗)", {u"四角(塗)", u"SQUARE(P)"}},
    {168, u"DOT", {u"DOT"}},
    {169, u"塗りつぶし", {u"塗りつぶし", u"PAINT"}},
    {201, u"川", {u"川", u"RIVER", u"LR"}},
    {202, u"新幹線", {u"新幹線", u"SHINKANSEN", u"LK"}},
    {203, u"ＪＲ", {u"ＪＲ", u"鉄道", u"J RAIL", u"LJ"}},
    {204, u"私鉄", {u"私鉄", u"P RAIL", u"LS"}},
    {205, u"高速道", {u"高速道", u"HIGHWAY"}},
    {206, u"線", {u"線", u"LU", u"LINE"}},
    {207, u"点線", {u"点線", u"LINE_D"}},
    {209, u"陸地", {u"陸地", u"ARTIIS"}},
    {210, u"面", {u"面", u"MASK"}},
    {211, u"面(透)", {u"面(透)", u"MASK(C)"}},
    {212, u"ポイント群", {u"ポイント群"}},
    {213, u"一般道", {u"一般道"}},
    {214, u"行政界", {u"行政界"}},
    {250, u"MAP", {u"地図", u"MAP"}},
};

constexpr char16_t kPointMark = u'点';
constexpr int kUserPointKinds = ShsKind::UserPointLast - ShsKind::UserPointFirst + 1;  // 30

}  // namespace

uint8_t CShsItemk::Get_Itemkubun(ustring_view word) const {
  if (!word.empty() && word.front() == kPointMark) {
    // The leading number after the mark, full-width digits read as ASCII.
    double n = 0;
    try {
      n = runtime::Val(runtime::StrConv(word.substr(1), runtime::vbNarrow));
    } catch (const runtime::Error&) {
      n = 0;  // a number beyond any range is no point number
    }
    if (n > 0) {
      // Halves to even, then held to the thirty user kinds however large.
      const double k = std::nearbyint(std::min(n - 1, double{kUserPointKinds}));
      return static_cast<uint8_t>(ShsKind::UserPointFirst + std::clamp(k, 0.0, kUserPointKinds - 1.0));
    }
  }
  const ustring up = runtime::UCase(word);
  for (const KindWords& k : kKinds)
    if (std::find(k.accepted.begin(), k.accepted.end(), up) != k.accepted.end()) return k.kind;
  return ShsKind::None;
}

ustring CShsItemk::Get_Itemtype(uint8_t kind) const {
  if (kind >= ShsKind::UserPointFirst && kind <= ShsKind::UserPointLast)
    return ustring(1, kPointMark) + runtime::CStr(kind - 129);
  for (const KindWords& k : kKinds)
    if (k.kind == kind) return ustring(k.written);
  return {};
}

}  // namespace placestore
