#include "placeui/CShSeName.h"

#include <algorithm>

#include "placestore/CShsData.h"
#include "placestore/CShsItemk.h"
#include "placestore/ShsText.h"
#include "placeui/CShsNameIndex.h"
#include "runtime/Error.h"
#include "runtime/Number.h"

namespace placeui {

using placestore::CShsData;
using placestore::ShsItem;
using placestore::ShsNameField;
namespace ShsKind = placestore::ShsKind;
using runtime::ustring;
using runtime::ustring_view;

namespace {

bool IsLatin(char16_t c) { return c >= u'a' && c <= u'z'; }

// The first character of a blank-padded field once trimmed; 0 for none.
char16_t FirstChar(const ShsNameField& f) {
  for (char16_t c : f)
    if (c != u' ') return c;
  return 0;
}

char16_t Lower(char16_t c) { return c ? runtime::LCase(ustring_view(&c, 1))[0] : 0; }

// The last item number a walk up to `wanted` may visit: never beyond the
// store's item array.
int32_t LastItem(const CShsData& store, int32_t wanted) { return std::min(wanted, store.ShsUbound()); }

bool Deleted(const CShsData& store, int32_t n) { return store.Get_Shskubun(n) == ShsKind::Deleted; }

// The word rule on one item, item by item.
bool PlainMatch(const CShsData& store, int32_t n, const ShsSeaWord& word) {
  if (word.latin) return CShsNameIndex::Begins(CShsNameIndex::LatinKey(store, n), word.w);
  const ShsItem* item = store.Item(n);
  if (!item) return false;
  // Most items fall at their first characters, before any text is built.
  const char16_t h = word.w.front();
  if (Lower(FirstChar(item->Name)) != h && Lower(FirstChar(item->Yomi)) != h) return false;
  return CShsNameIndex::Begins(CShsNameIndex::ReadingKey(store, n), word.w) ||
         CShsNameIndex::Begins(CShsNameIndex::NameKey(store, n), word.w);
}

// The index character of a name or reading: its first character, upper-cased
// and folded (が -> か, っ -> つ, ...).
ustring IndexChar(const ustring& text) {
  return placestore::ShsText::KanaPlainChar(runtime::UCase(runtime::Left(text, 1)));
}

// A word search by code: the code a word beginning with a number other than
// 0 names, or 0 for a word searched by name. The number is decimal.
int32_t WordCode(ustring_view word) {
  const ustring t = runtime::LTrim(word);
  if (t.empty() || t.front() == u'&') return 0;
  const double v = runtime::Val(t);
  if (v == 0) return 0;
  try {
    return runtime::CLng(v);
  } catch (const runtime::Error&) {
    return 0;  // beyond 32 bits: no item carries it
  }
}

bool Contains(ustring_view text, ustring_view part) { return runtime::InStr(text, part) > 0; }

// Hit arrays replaced only when there are hits.
template <class T>
int32_t Hand(std::vector<T>& to, std::vector<T>& hits) {
  const auto count = static_cast<int32_t>(hits.size());
  if (count > 0) to = std::move(hits);
  return count;
}

}  // namespace

CShSeName::CShSeName(Events& events, CShsNameIndex* index) : events_(events), index_(index) {}

template <class F>
void CShSeName::ForEachWordSlot(F&& f) {
  for (int16_t slot = kFirstWordSlot; slot <= kLastWordSlot; ++slot)
    if (events_.InUse(slot))
      if (const CShsData* store = events_.Store(slot)) f(*store);
}

const CShsNameIndex* CShSeName::IndexFor(const CShsData& store) {
  if (!index_ || !store.SysFile()) return nullptr;
  if (!index_->Covers(store)) index_->Build(store);
  return index_;
}

int32_t CShSeName::FirstMatch(const CShsData& store, const ShsSeaWord& word, int32_t from) {
  if (!word.valid) return 0;
  from = std::max(from, store.Shsmin());
  if (const CShsNameIndex* index = IndexFor(store)) {
    const int32_t n = index->FirstMatch(word, from);
    return n <= store.Shsmax() ? n : 0;
  }
  const int32_t last = LastItem(store, store.Shsmax());
  for (int32_t n = from; n <= last; ++n)
    if (PlainMatch(store, n, word)) return n;
  return 0;
}

void CShSeName::AllMatches(const CShsData& store, const ShsSeaWord& word, std::vector<int32_t>& out) {
  if (!word.valid) return;
  if (const CShsNameIndex* index = IndexFor(store)) {
    index->Matches(word, store.Shsmin(), out);
    return;
  }
  const int32_t last = LastItem(store, store.Shsmax());
  for (int32_t n = store.Shsmin(); n <= last; ++n)
    if (PlainMatch(store, n, word)) out.push_back(n);
}

int32_t CShSeName::GetList_All(int16_t sxno, std::vector<int32_t>& llsh) {
  std::vector<int32_t> hits;
  if (const CShsData* store = events_.Store(sxno)) {
    const int32_t last = LastItem(*store, store->Shsmax());
    for (int32_t n = store->Shsmin(); n <= last; ++n)
      if (!Deleted(*store, n)) hits.push_back(n);
  }
  return Hand(llsh, hits);
}

int32_t CShSeName::GetList_Now(int16_t sxno, int16_t kenno, std::vector<int32_t>& llsh) {
  std::vector<int32_t> hits;
  const CShsData* store = events_.Store(sxno);
  if (store && store->Group(kenno)) {
    const int32_t last = LastItem(*store, store->Get_KenEndsno(kenno));
    for (int32_t n = std::max(store->Get_KenStasno(kenno), store->Shsmin()); n <= last; ++n)
      if (!Deleted(*store, n)) hits.push_back(n);
  }
  return Hand(llsh, hits);
}

int32_t CShSeName::GetList_Index(ustring_view IndexStr, std::vector<int16_t>& llsx,
                                 std::vector<int32_t>& llsh) {
  std::vector<int16_t> sx;
  std::vector<int32_t> sh;
  ForEachWordSlot([&](const CShsData& store) {
    const int32_t last = LastItem(store, store.Shsmax());
    for (int32_t n = 1; n <= last; ++n) {
      const bool hit = IndexChar(store.Get_Shssyomi(n)) == IndexStr || IndexChar(store.Get_Shsname(n)) == IndexStr;
      if (!hit || Deleted(store, n)) continue;
      sx.push_back(store.Tagno());
      sh.push_back(n);
    }
  });
  Hand(llsx, sx);
  return Hand(llsh, sh);
}

int32_t CShSeName::GetList_SeaWord(ustring_view SeaWord, std::vector<int16_t>& llsx,
                                   std::vector<int32_t>& llsh) {
  const ustring lower = runtime::LCase(runtime::Left(SeaWord, 1));
  const long shortest = !lower.empty() && IsLatin(lower.front()) ? 2 : 1;
  if (runtime::Len(runtime::Trim(SeaWord)) < shortest) return 0;
  const int32_t code = WordCode(SeaWord);
  const ShsSeaWord word = ShsSeaWord::From(SeaWord);

  std::vector<int16_t> sx;
  std::vector<int32_t> sh;
  std::vector<int32_t> found;
  ForEachWordSlot([&](const CShsData& store) {
    found.clear();
    if (code != 0) {
      if (const int32_t n = store.Codeshsno(code); n > 0) found.push_back(n);
    } else {
      AllMatches(store, word, found);
    }
    for (int32_t n : found) {
      if (Deleted(store, n)) continue;
      sx.push_back(store.Tagno());
      sh.push_back(n);
    }
  });
  Hand(llsx, sx);
  return Hand(llsh, sh);
}

int32_t CShSeName::Search_Name1(int16_t sxno, ustring_view SeaWord, int32_t stasno) {
  const CShsData* store = events_.Store(sxno);
  return store ? FirstMatch(*store, ShsSeaWord::From(SeaWord), stasno) : 0;
}

namespace {

// Kinds the address lookup passes over: prefectures, subprefectures,
// counties and lines; and items without a name.
bool PassedOver(const CShsData& store, int32_t n) {
  const uint8_t kind = store.Get_Shskubun(n);
  return (kind >= 21 && kind <= 23) || ShsKind::IsLineKind(kind) || store.Get_Shsname(n).empty();
}

// Whether ward mode has the wards open at item n, as the walk in item order
// would find them: back from n over wards and cities (and items passed
// over) to the ward with code 13101 or a city the text names; any other
// item closes them.
bool WardsOpenAt(const CShsData& store, ustring_view t, int32_t n) {
  for (int32_t m = n; m >= store.Shsmin(); --m) {
    if (PassedOver(store, m)) continue;
    const uint8_t kind = store.Get_Shskubun(m);
    if (kind == ShsKind::Ward) {
      if (store.Get_Shscode(m) == 13101) return true;
    } else if (kind == ShsKind::City) {
      if (Contains(t, store.Get_Shsname(m))) return true;
    } else {
      return false;
    }
  }
  return false;
}

// The items up to last not passed over whose whole name the text holds,
// ascending, from the index: every piece of the text is looked up as a
// whole name.
std::vector<int32_t> NamedInText(const CShsNameIndex& index, const CShsData& store, ustring_view t,
                                 int32_t last) {
  std::vector<int32_t> named, hits;
  // The index starts at item 1; the built-in set may hold an item 0.
  for (int32_t n = store.Shsmin(); n < 1 && n <= last; ++n)
    if (!PassedOver(store, n) && Contains(t, store.Get_Shsname(n))) named.push_back(n);
  ShsSeaWord word;
  word.valid = true;
  for (size_t i = 0; i < t.size(); ++i) {
    for (size_t len = 1; len <= static_cast<size_t>(placestore::kShsNameChars) && i + len <= t.size(); ++len) {
      const ustring_view piece = t.substr(i, len);
      word.w = runtime::LCase(piece) + u" ";
      word.latin = false;
      hits.clear();
      index.Matches(word, store.Shsmin(), hits);
      for (int32_t n : hits)
        if (n <= last && !PassedOver(store, n) && store.Get_Shsname(n) == piece) named.push_back(n);
    }
  }
  std::sort(named.begin(), named.end());
  named.erase(std::unique(named.begin(), named.end()), named.end());
  return named;
}

}  // namespace

int32_t CShSeName::Search_Nameshs(ustring_view nstr) {
  static constexpr char16_t kAdministrative[] = u"道都府県区村町市";
  const bool administrative = std::any_of(std::begin(kAdministrative), std::end(kAdministrative) - 1,
                                          [&](char16_t c) { return nstr.find(c) != ustring_view::npos; });
  if (!administrative) return 0;
  const CShsData* store = events_.Store(0);
  if (!store) return 0;
  const ustring t = runtime::Trim(nstr);
  if (t.empty()) return 0;
  const bool wardMode = Contains(t, u"区") && (Contains(t, u"市") || Contains(t, u"都"));

  bool inside = false;
  const int32_t last = LastItem(*store, store->Shsmax());
  if (const CShsNameIndex* index = IndexFor(*store)) {
    // A plain name list asks once per line: the index answers without a
    // walk over the whole gazetteer, the same item the walk would.
    for (int32_t n : NamedInText(*index, *store, t, last)) {
      if (!wardMode) return n;
      if (store->Get_Shskubun(n) == ShsKind::Ward && WardsOpenAt(*store, t, n)) return n;
    }
  } else {
    for (int32_t n = store->Shsmin(); n <= last; ++n) {
      const uint8_t kind = store->Get_Shskubun(n);
      if ((kind >= 21 && kind <= 23) || ShsKind::IsLineKind(kind)) continue;
      const ustring name = store->Get_Shsname(n);
      if (name.empty()) continue;
      if (!wardMode) {
        if (Contains(t, name)) return n;
        continue;
      }
      if (kind == ShsKind::City) {
        if (Contains(t, name)) inside = true;
      } else if (kind == ShsKind::Ward) {
        if (store->Get_Shscode(n) == 13101) inside = true;
        if (inside && Contains(t, name)) return n;
      } else {
        inside = false;
      }
    }
  }
  for (int g = store->GrpSta(); g <= store->Grpend(); ++g) {
    const ustring group = runtime::Trim(store->Get_GrpName(static_cast<int16_t>(g)));
    if (group.empty() || !Contains(t, group)) continue;
    const int32_t first = store->Get_KenStasno(static_cast<int16_t>(g));
    if (!ShsKind::IsLineKind(store->Get_Shskubun(first))) return first;
  }
  return 0;
}

}  // namespace placeui
