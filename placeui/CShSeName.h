#pragma once
// CShSeName: finding place items by text - word searches (by name, reading,
// romanised reading or code), index-character lists, the items of one group
// or of a whole data set, the next match in one set, and the municipality
// that an address text names.
//
// It keeps no state between calls and holds no data set: it asks its owner
// for a slot's record store (GetShs) and whether a slot holds an open set
// (Getshon). Created for one call and released afterwards.
//
// Hit lists. llsx (slot, the store's Tagno) and llsh (item number) are
// parallel and indexed from 0. A list call counts its hits from 0 and, when
// there is at least one, replaces the caller's arrays by exactly the hits;
// with none it leaves them as they were, so a caller reads them only for a
// count above 0. An item of kind 1 (deleted) is never a hit of a list.
// Counts are 32-bit: a list of more than 32,767 hits stays whole.
//
// Texts are compared by their UTF-16 units (binary comparison).
//
// Word rule (Search_Name1 and the word search), for a store, a word and a
// start item; see ShsSeaWord for how the word is prepared:
//  - a word that is empty after trimming blanks, or that begins with a
//    blank, matches nothing;
//  - a Latin word (first letter a..z) is matched against readings only:
//    the reading in lower case, romanised first when it does not begin with
//    a..z, followed by one blank, must begin with the word;
//  - any other word matches when the reading or the name, in lower case and
//    followed by one blank, begins with it.
// So a word ending in a blank or in U+3000 asks for the whole name or reading
// (とうきょう + U+3000 finds とうきょう, not とうきょうと).
//
// Word search (GetList_SeaWord) over the open sets of slots 0..10, in slot
// order and within a set in item order. A Latin word needs at least 2
// characters, any other at least 1 (after trimming). A word that begins with
// a number other than 0 (blanks before it skipped, anything after it
// ignored) is a code search instead: at most one hit per set, the first item
// carrying that municipality code.
//
// Index list (GetList_Index): items of slots 0..10 whose name or reading
// begins, after upper-casing and folding of voiced and small kana
// (KanaPlainChar), with the index character.
//
// Address lookup (Search_Nameshs): the municipality of the built-in set whose
// name the address holds. Without one of 道都府県区村町市 in the text the
// answer is 0 at once. With 区 and also 市 or 都 in it (ward mode) only a ward
// can answer, and only one that follows, in item order, a city named in the
// text or the ward with code 13101 (the first special ward of the capital)
// with nothing of another kind in between. Otherwise the first item (not a
// prefecture, subprefecture, county or line) whose whole name the text holds
// answers; failing that, the first item of the first group whose name the
// text holds (unless that item is a line). The answer is a 32-bit item
// number, so a gazetteer of more than 32,767 items gives the right item.
//
// Speed. The sets are scanned item by item, except the built-in gazetteer
// when the owner gives an index (CShsNameIndex): its word matches then come
// from the sorted keys, with the same answers in the same order, and the
// address lookup looks every piece of the text up as a whole name (then
// walks back from a ward to see whether the wards are open there) rather
// than walking the gazetteer, with the same answer.
#include <cstdint>
#include <vector>

#include "placeui/ShsSlotEvents.h"
#include "runtime/Strings.h"

namespace placestore {
class CShsData;
}

namespace placeui {

class CShsNameIndex;
struct ShsSeaWord;

class CShSeName {
 public:
  using Events = ShsSlotEvents;

  // The slots the word search and the index list look at.
  static constexpr int16_t kFirstWordSlot = 0;
  static constexpr int16_t kLastWordSlot = 10;

  // index (borrowed, may be null) serves the built-in gazetteer's word
  // matches; it is built or rebuilt here when it does not cover that store.
  explicit CShSeName(Events& events, CShsNameIndex* index = nullptr);

  // Every item Shsmin..Shsmax of set sxno, in item order.
  int32_t GetList_All(int16_t sxno, std::vector<int32_t>& llsh);
  // The items of group kenno of set sxno, in item order.
  int32_t GetList_Now(int16_t sxno, int16_t kenno, std::vector<int32_t>& llsh);
  int32_t GetList_Index(runtime::ustring_view IndexStr, std::vector<int16_t>& llsx,
                        std::vector<int32_t>& llsh);
  int32_t GetList_SeaWord(runtime::ustring_view SeaWord, std::vector<int16_t>& llsx,
                          std::vector<int32_t>& llsh);
  // The first item of set sxno from item stasno on (0 and 1 both start at
  // the first item) that the word rule matches, whatever its kind and
  // whether the slot is in use; 0 for none or for an empty slot.
  int32_t Search_Name1(int16_t sxno, runtime::ustring_view SeaWord, int32_t stasno);
  int32_t Search_Nameshs(runtime::ustring_view nstr);

 private:
  // Calls each of slots 0..10 that holds an open set with its store.
  template <class F>
  void ForEachWordSlot(F&& f);
  // The built-in gazetteer's index, made ready for store; null when store
  // is scanned plainly.
  const CShsNameIndex* IndexFor(const placestore::CShsData& store);
  int32_t FirstMatch(const placestore::CShsData& store, const ShsSeaWord& word, int32_t from);
  void AllMatches(const placestore::CShsData& store, const ShsSeaWord& word, std::vector<int32_t>& out);

  Events& events_;
  CShsNameIndex* index_;
};

}  // namespace placeui
