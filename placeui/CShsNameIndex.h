#pragma once
// CShsNameIndex: the word-rule keys of one large data set that does not
// change (the built-in gazetteer), sorted, so that the word search answers in
// logarithmic time what the plain scan answers item by item.
//
// The word rule of the name search is a prefix rule. A word w (prepared by
// ShsSeaWord) matches item n when one of the item's keys begins with w:
//  - a Latin word (first character a..z) has one key per item: the reading
//    in lower case followed by one blank, or, when the reading does not begin
//    with a..z (a kana reading, or none), its romaji in lower case followed
//    by one blank;
//  - any other word has two: the name in lower case followed by one blank,
//    and the reading likewise.
// LatinKey, NameKey and ReadingKey make these keys from the store; the plain
// scan of CShSeName tests the same keys item by item.
//
// The index keeps both kinds of key sorted by UTF-16 units with their item
// numbers. Matches gives the items of the range that begins with w, put in
// ascending item order without repeats: exactly the plain scan's hits, in
// its order (a test compares the two over random words). Kinds play no part
// here; the caller drops deleted items as the plain scan does.
//
// Validity. The index describes the store as it was when built. It is only
// meant for the built-in gazetteer (SysFile), which is loaded once and never
// edited; Covers tells whether it still describes the given store (the same
// object with the same item and group bounds), Forget drops it. The store
// has no change counter, so an edit of a name or reading in place is not
// seen: the sets that can be edited are always scanned plainly.
#include <cstdint>
#include <vector>

#include "runtime/Strings.h"

namespace placestore {
class CShsData;
}

namespace placeui {

// A search word prepared by the first steps of the word rule: empty after
// trimming blanks gives no word (valid false); a final ideographic space
// U+3000 becomes one plain blank (so the word asks for the whole name or
// reading); then the word is put in lower case. Nothing else is trimmed, so
// a word that begins with a blank matches nothing.
struct ShsSeaWord {
  static ShsSeaWord From(runtime::ustring_view word);
  bool valid = false;
  bool latin = false;  // first character a..z
  runtime::ustring w;
};

class CShsNameIndex {
 public:
  // The keys of item n (see above), each with its blank at the end.
  static runtime::ustring LatinKey(const placestore::CShsData& store, int32_t n);
  static runtime::ustring NameKey(const placestore::CShsData& store, int32_t n);
  static runtime::ustring ReadingKey(const placestore::CShsData& store, int32_t n);
  // Whether key begins with w.
  static bool Begins(runtime::ustring_view key, runtime::ustring_view w);

  // Indexes items 1 .. Shsmax of store.
  void Build(const placestore::CShsData& store);
  void Forget();
  // True when built on this very store and its bounds are still those.
  bool Covers(const placestore::CShsData& store) const;

  // The matching items from item `from` on, ascending, appended to out.
  void Matches(const ShsSeaWord& word, int32_t from, std::vector<int32_t>& out) const;
  // The first matching item from `from` on; 0 when there is none.
  int32_t FirstMatch(const ShsSeaWord& word, int32_t from) const;

 private:
  struct Key {
    uint32_t offset;  // into pool_
    uint32_t length;
    int32_t item;
  };
  struct Shape {
    const placestore::CShsData* store = nullptr;
    int32_t shsmax = -1;
    int32_t shsUbound = -1;
    int16_t grpSta = 0, grpEnd = 0, kenUbound = -1;
    bool operator==(const Shape&) const = default;
  };
  static Shape ShapeOf(const placestore::CShsData& store);
  void Add(std::vector<Key>& keys, const runtime::ustring& text, int32_t item);
  void Sort(std::vector<Key>& keys);
  runtime::ustring_view View(const Key& k) const;
  void Range(const std::vector<Key>& keys, runtime::ustring_view w, int32_t from,
             std::vector<int32_t>& out) const;

  Shape shape_;
  std::vector<char16_t> pool_;
  std::vector<Key> latin_;   // LatinKey of every item
  std::vector<Key> names_;   // NameKey and ReadingKey of every item
};

}  // namespace placeui
