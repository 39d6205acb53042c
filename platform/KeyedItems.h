#pragma once
// KeyedItem and KeyedItems: the elements and collections of the common
// controls (a tree's nodes, a list view's items and column headers, an
// image list's images, a toolbar's buttons, a status bar's panels).
//
// An element has an Index, its position in the collection counted from 1,
// which moves when elements before it are added or removed; a Key, fixed
// when it is added, by which the collection finds it (keys are compared
// exactly, letter case included; an empty key is no key, and any number of
// elements may have none); and a Tag of the program's own.
//
// Errors are the common controls' own numbers: an index that is not there
// is 35600 (index out of bounds), a key that is not there 35601 (element
// not found), adding a key already used 35602 (key is not unique in
// collection). A reference to an element stays good until it is removed
// or the collection cleared.
#include <algorithm>
#include <map>
#include <memory>
#include <vector>

#include "runtime/Error.h"
#include "runtime/Strings.h"
#include "runtime/Variant.h"

namespace platform {

class KeyedItem : public runtime::Object {
 public:
  int Index() const { return index_; }
  const runtime::ustring& Key() const { return key_; }
  const runtime::ustring& Tag() const { return tag_; }
  void setTag(runtime::ustring_view tag) { tag_ = runtime::ustring(tag); }

 protected:
  explicit KeyedItem(runtime::ustring_view key) : key_(key) {}

 private:
  template <class>
  friend class KeyedItems;
  runtime::ustring key_;
  runtime::ustring tag_;
  int index_ = 0;
};

// The storage of one collection: T derives from KeyedItem.
template <class T>
class KeyedItems {
 public:
  int Count() const { return static_cast<int>(items_.size()); }

  // Checks that an element could go at index (1..Count+1; 0 or below: at
  // the end) with key, before the caller builds it.
  int CheckInsert(int index, runtime::ustring_view key) const {
    if (index <= 0) index = Count() + 1;
    if (index > Count() + 1) throw runtime::Error(runtime::ErrIndexOutOfBounds);
    if (!key.empty() && byKey_.count(runtime::ustring(key))) throw runtime::Error(runtime::ErrKeyNotUnique);
    return index;
  }

  // Puts item at index (as CheckInsert) and answers it.
  T& Insert(int index, std::unique_ptr<T> item) {
    index = CheckInsert(index, item->Key());
    T& added = *item;
    if (!added.Key().empty()) byKey_[added.Key()] = &added;
    items_.insert(items_.begin() + (index - 1), std::move(item));
    Renumber(index - 1);
    return added;
  }

  T& At(int index) const {
    if (index < 1 || index > Count()) throw runtime::Error(runtime::ErrIndexOutOfBounds);
    return *items_[static_cast<size_t>(index - 1)];
  }
  T& At(runtime::ustring_view key) const {
    T* found = Find(key);
    if (!found) throw runtime::Error(runtime::ErrElementNotFound);
    return *found;
  }
  // Null when no element has the key.
  T* Find(runtime::ustring_view key) const {
    if (key.empty()) return nullptr;
    auto it = byKey_.find(runtime::ustring(key));
    return it == byKey_.end() ? nullptr : it->second;
  }
  bool Holds(const T* item) const { return item && item->index_ >= 1 && item->index_ <= Count() && &At(item->index_) == item; }

  // Takes the element at index out (35600 when there is none).
  std::unique_ptr<T> Take(int index) {
    At(index);
    auto it = items_.begin() + (index - 1);
    std::unique_ptr<T> out = std::move(*it);
    items_.erase(it);
    if (!out->Key().empty()) byKey_.erase(out->Key());
    Renumber(index - 1);
    return out;
  }

  void Clear() {
    byKey_.clear();
    // Moved out first: an element's destructor may look at the collection.
    auto gone = std::move(items_);
    items_.clear();
  }

  using Storage = std::vector<std::unique_ptr<T>>;
  typename Storage::const_iterator begin() const { return items_.begin(); }
  typename Storage::const_iterator end() const { return items_.end(); }

  // Puts the elements in a new order (a permutation of the same elements).
  template <class Less>
  void StableSort(Less less) {
    std::stable_sort(items_.begin(), items_.end(),
                     [&](const std::unique_ptr<T>& a, const std::unique_ptr<T>& b) { return less(*a, *b); });
    Renumber(0);
  }

 private:
  void Renumber(size_t from) {
    for (size_t i = from; i < items_.size(); ++i) items_[i]->index_ = static_cast<int>(i + 1);
  }
  Storage items_;
  std::map<runtime::ustring, T*> byKey_;
};

}  // namespace platform
