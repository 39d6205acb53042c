#pragma once
// MenuArray: one menu control array of the main window - the sibling
// entries that share a name and one click handler, addressed by index.
//
// Add makes an element of the window's design in parent (a top menu of
// the form, or an entry whose drop-down it joins); entries show in the
// order they are made. Load makes a further element at run time as a copy
// of the lowest element (caption, check mark; shown and enabled), placed
// right after the element with the next lower index. Unload removes one;
// the lowest element of the design is never removed (error 365, as an
// element that cannot be unloaded). Reaching an index that does not exist
// is error 340. Indices may have gaps (the map menu has no 7 to 18).
#include <map>
#include <memory>

#include "platform/Menu.h"
#include "runtime/Strings.h"

class MenuArray {
 public:
  explicit MenuArray(const char16_t* name) : name_(name) {}

  platform::Menu& Add(platform::Control& parent, int index, runtime::ustring_view caption = {});
  platform::Menu& Load(int index);
  void Unload(int index);

  platform::Menu& operator()(int index) const;
  bool Has(int index) const { return items_.count(index) != 0; }
  // The lowest and highest index there is (0 and -1 for an empty array).
  int LBound() const { return items_.empty() ? 0 : items_.begin()->first; }
  int UBound() const { return items_.empty() ? -1 : items_.rbegin()->first; }
  const runtime::ustring& Name() const { return name_; }
  // Whether c is one of this array's elements.
  bool Holds(const platform::Control& c) const;

  template <class F>
  void ForEach(F&& f) const {
    for (const auto& [i, m] : items_) f(i, *m);
  }

 private:
  runtime::ustring name_;
  std::map<int, std::unique_ptr<platform::Menu>> items_;
};
