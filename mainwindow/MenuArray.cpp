/*
 * Makes, copies, removes and finds the entries of one menu array, which it owns in a map sorted by
 * index; the map's first entry is therefore both the lower bound and the pattern Load copies.
 */
#include "mainwindow/MenuArray.h"

#include "runtime/Error.h"

namespace {
constexpr int kNoElement = 340;    // control array element does not exist
constexpr int kCannotUnload = 365;
}  // namespace

platform::Menu& MenuArray::Add(platform::Control& parent, int index, runtime::ustring_view caption) {
  if (Has(index)) throw runtime::Error(360);
  auto m = std::make_unique<platform::Menu>(parent, name_, index);
  m->setCaption(caption.empty() ? runtime::ustring_view(u"") : caption);
  platform::Menu& ref = *m;
  items_[index] = std::move(m);
  return ref;
}

platform::Menu& MenuArray::Load(int index) {
  if (items_.empty()) throw runtime::Error(kNoElement);
  std::unique_ptr<platform::Control> c = items_.begin()->second->LoadElement(index);
  auto* m = dynamic_cast<platform::Menu*>(c.get());
  if (!m) throw runtime::Error(runtime::ErrInvalidCall);
  // Ownership passes only after the cast succeeded; on a failed cast c still holds the element and
  // frees it as the error leaves.
  c.release();
  m->setEvents(items_.begin()->second->Events());
  items_[index].reset(m);
  return *m;
}

void MenuArray::Unload(int index) {
  if (!Has(index)) throw runtime::Error(kNoElement);
  if (index == LBound()) throw runtime::Error(kCannotUnload);
  items_.erase(index);
}

platform::Menu& MenuArray::operator()(int index) const {
  auto it = items_.find(index);
  if (it == items_.end()) throw runtime::Error(kNoElement);
  return *it->second;
}

// An equal index alone proves nothing, as arrays share index numbers, so the address decides.
bool MenuArray::Holds(const platform::Control& c) const {
  auto it = items_.find(c.Index());
  return it != items_.end() && it->second.get() == &c;
}
