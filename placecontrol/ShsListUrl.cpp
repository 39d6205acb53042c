#include "placecontrol/ShsListUrl.h"

#include <vector>

#include "geo/CZahyo.h"
#include "hostapi/Codes.h"
#include "placecontrol/CShsA.h"
#include "placeui/CShSeA.h"
#include "runtime/Error.h"
#include "runtime/Number.h"

namespace placecontrol {

using runtime::ustring;

namespace {

constexpr int16_t kNearCount = 50;

void Redraw(CShsA& m, int16_t code) { m.HostEvents().SetMapremake(code); }

// A request over all shown sets: its hits fill the list under the request's
// own text.
template <class Search>
void ListOverSets(CShsA& m, const ustring& text, Search search) {
  std::vector<int16_t> sets;
  std::vector<int32_t> items;
  const int32_t n = search(sets, items);
  m.Lview_AllSet(n, sets, items, m.Itemno(), text);
  Redraw(m, hostapi::kRemakeListOpened);
}

}  // namespace

void ShsListUrl(CShsA& m, const ustring& text) {
  placeui::CShSeA& search = m.Search();
  if (const long at = runtime::InStr(text, u"+kno="); at > 0) {
    // The whole run of digits: the tree and the popups write four and more
    // for groups from 1000 on. A request without digits reads as it always
    // did (three characters as a number: "+kno=ab" is an error).
    const ustring tail = runtime::Mid(text, at + 5);
    size_t digits = 0;
    while (digits < tail.size() && tail[digits] >= u'0' && tail[digits] <= u'9') ++digits;
    const int16_t k = runtime::CInt(digits > 0 ? tail.substr(0, digits) : runtime::Left(tail, 3));
    std::vector<int32_t> items;
    const int32_t n = search.GetListNow(0, k, items);
    const placestore::CShsData* builtIn = m.Slot(0);
    m.Lview_OneSet(n, items, m.Itemno(), 0, builtIn ? builtIn->Get_GrpName(k) : ustring());
    Redraw(m, hostapi::kRemakeListFit);
    return;
  }
  if (runtime::Left(text, 11) == u"zar://+sea=") {
    const long marker = runtime::InStr(text, u"#FIF#");
    if (marker > 0 && marker < 13) throw runtime::Error(runtime::ErrInvalidCall, "ShsListUrl");
    const ustring word = marker > 0 ? runtime::Mid(text, 12, marker - 13) : runtime::Mid(text, 12);
    ListOverSets(m, text, [&](auto& sets, auto& items) { return search.GetList_SeaWord(word, sets, items); });
    return;
  }
  if (runtime::Left(text, 12) == u"zar://+near=") {
    const ustring rest = runtime::Mid(text, 13);
    const long comma = runtime::InStr(rest, u",");
    if (comma == 0) throw runtime::Error(runtime::ErrInvalidCall, "ShsListUrl");
    const auto lat = static_cast<float>(runtime::Val(runtime::Left(rest, comma - 1)));
    const auto lon = static_cast<float>(runtime::Val(runtime::Mid(rest, comma + 1)));
    int32_t x = 0, y = 0;
    geo::CZahyo::HTtoLHTA(lat, lon, x, y);
    m.InMap_Refresh();
    ListOverSets(m, text, [&](auto& sets, auto& items) {
      bool inJapan = false;
      return search.NearItemList(x, y, kNearCount, sets, items, inJapan, 0, CShsA::kMaxSlot);
    });
    return;
  }
  if (runtime::UCase(runtime::Left(text, 13)) == u"ZAR://+INDEX=") {
    const ustring key = runtime::Trim(runtime::Mid(text, 14));
    ListOverSets(m, text, [&](auto& sets, auto& items) { return search.GetListIndex(key, sets, items); });
  }
}

}  // namespace placecontrol
