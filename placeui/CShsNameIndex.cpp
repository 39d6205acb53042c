/*
 * Answers prefix searches over the names and readings of a store from sorted key lists. Build
 * writes the text of each key into one shared pool, files a small record of offset, length and
 * item for it, and then sorts the records. Matches and FirstMatch find the block of keys that
 * begins with the word and gather its items. The word must come from ShsSeaWord::From, which
 * lowers its case like that of the keys and settles which list is searched. The searches do not
 * check the store themselves; that is what Covers is for.
 */
#include "placeui/CShsNameIndex.h"

#include <algorithm>

#include "geo/WinHtml.h"
#include "placestore/CShsData.h"

namespace placeui {

using placestore::CShsData;
using runtime::ustring;
using runtime::ustring_view;

namespace {

bool IsLatin(char16_t c) { return c >= u'a' && c <= u'z'; }

// The closing blank lets a word that ends in a blank ask for the end of a word: "abc " begins the
// key "abc " but not "abcd ".
ustring WithBlank(ustring s) {
  s.push_back(u' ');
  return s;
}

}  // namespace

ShsSeaWord ShsSeaWord::From(ustring_view word) {
  ShsSeaWord out;
  if (runtime::Trim(word).empty()) return out;
  ustring w(word);
  // back() relies on the test for an empty word above. A lone U+3000 becomes a blank here and is
  // refused by the leading blank test below.
  if (w.back() == u'\u3000') w.back() = u' ';
  out.w = runtime::LCase(w);
  // Names and readings are kept trimmed, so nothing begins with a blank.
  if (out.w.front() == u' ') return out;
  out.valid = true;
  out.latin = IsLatin(out.w.front());
  return out;
}

ustring CShsNameIndex::LatinKey(const CShsData& store, int32_t n) {
  const ustring reading = store.Get_Shssyomi(n);
  // The case is lowered before the test, because IsLatin knows only a to z.
  ustring r = runtime::LCase(reading);
  if (r.empty() || !IsLatin(r.front())) r = runtime::LCase(geo::WinHtml::YomiToRomaji(reading));
  return WithBlank(std::move(r));
}

ustring CShsNameIndex::NameKey(const CShsData& store, int32_t n) {
  return WithBlank(runtime::LCase(store.Get_Shsname(n)));
}

ustring CShsNameIndex::ReadingKey(const CShsData& store, int32_t n) {
  return WithBlank(runtime::LCase(store.Get_Shssyomi(n)));
}

bool CShsNameIndex::Begins(ustring_view key, ustring_view w) { return key.starts_with(w); }

CShsNameIndex::Shape CShsNameIndex::ShapeOf(const CShsData& store) {
  Shape s;
  s.store = &store;
  s.shsmax = store.Shsmax();
  s.shsUbound = store.ShsUbound();
  s.grpSta = store.GrpSta();
  s.grpEnd = store.Grpend();
  s.kenUbound = store.KenUbound();
  return s;
}

// Offsets are kept instead of pointers because pool_ may move while it grows; the space reserved
// in Build is only an estimate.
void CShsNameIndex::Add(std::vector<Key>& keys, const ustring& text, int32_t item) {
  keys.push_back(Key{static_cast<uint32_t>(pool_.size()), static_cast<uint32_t>(text.size()), item});
  pool_.insert(pool_.end(), text.begin(), text.end());
}

ustring_view CShsNameIndex::View(const Key& k) const { return ustring_view(pool_.data() + k.offset, k.length); }

void CShsNameIndex::Sort(std::vector<Key>& keys) {
  // Equal keys stay in item order, so a range reads out nearly sorted.
  std::stable_sort(keys.begin(), keys.end(),
                   [this](const Key& a, const Key& b) { return View(a) < View(b); });
}

void CShsNameIndex::Build(const CShsData& store) {
  Forget();
  const int32_t last = std::min(store.Shsmax(), store.ShsUbound());
  const std::size_t count = last > 0 ? static_cast<std::size_t>(last) : 0;
  latin_.reserve(count);
  names_.reserve(2 * count);
  pool_.reserve(count * 24);
  for (int32_t n = 1; n <= last; ++n) {
    Add(latin_, LatinKey(store, n), n);
    Add(names_, NameKey(store, n), n);
    Add(names_, ReadingKey(store, n), n);
  }
  Sort(latin_);
  Sort(names_);
  // Set last, so that Covers stays false until both lists are filled and sorted.
  shape_ = ShapeOf(store);
}

void CShsNameIndex::Forget() {
  shape_ = Shape{};
  pool_.clear();
  latin_.clear();
  names_.clear();
}

bool CShsNameIndex::Covers(const CShsData& store) const { return shape_.store && shape_ == ShapeOf(store); }

void CShsNameIndex::Range(const std::vector<Key>& keys, ustring_view w, int32_t from,
                          std::vector<int32_t>& out) const {
  // Keys that begin with w stand together, starting at the first key not less than w. With w "ab"
  // and the keys "aa ", "ab ", "abc ", "b ", the loop takes the second and third and stops at the
  // fourth.
  auto it = std::lower_bound(keys.begin(), keys.end(), w,
                             [this](const Key& k, ustring_view v) { return View(k) < v; });
  for (; it != keys.end() && Begins(View(*it), w); ++it)
    if (it->item >= from) out.push_back(it->item);
}

void CShsNameIndex::Matches(const ShsSeaWord& word, int32_t from, std::vector<int32_t>& out) const {
  if (!word.valid) return;
  // An item whose name and reading both begin with the word is found twice in names_. Sorting and
  // removing repeats in a separate vector leaves alone what out already holds.
  std::vector<int32_t> hits;
  Range(word.latin ? latin_ : names_, word.w, from, hits);
  std::sort(hits.begin(), hits.end());
  hits.erase(std::unique(hits.begin(), hits.end()), hits.end());
  out.insert(out.end(), hits.begin(), hits.end());
}

int32_t CShsNameIndex::FirstMatch(const ShsSeaWord& word, int32_t from) const {
  std::vector<int32_t> hits;
  if (word.valid) Range(word.latin ? latin_ : names_, word.w, from, hits);
  // The range is in text order, so the lowest item number can be anywhere in it. 0 is free to mean
  // none because Build numbers items from 1.
  return hits.empty() ? 0 : *std::min_element(hits.begin(), hits.end());
}

}  // namespace placeui
