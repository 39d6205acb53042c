#pragma once
// A host that keeps window places as a settings file would, for the tests of
// the forms that store and restore their place: IniPutForm keeps the
// window's four values (twips, 32-bit) under its name, IniGetForm answers
// them through its by-reference values. Base is the events interface the
// forms' owner raises (its IniGetForm and IniPutForm have the control
// interfaces' parameters).
#include <array>
#include <cmath>
#include <cstdint>
#include <map>

#include "platform/Form.h"
#include "runtime/Strings.h"

namespace fixture {

template <class Base>
struct KeepsPlaces : Base {
  using Place = std::array<int32_t, 4>;  // left, top, width, height
  std::map<runtime::ustring, Place> places;
  std::map<runtime::ustring, int> asked;

  void IniGetForm(platform::Form*, runtime::ustring& Tname, int32_t& ll, int32_t& tt, int32_t& ww,
                  int32_t& hh) override {
    ++asked[Tname];
    auto it = places.find(Tname);
    if (it == places.end()) return;
    ll = it->second[0], tt = it->second[1], ww = it->second[2], hh = it->second[3];
  }
  void IniPutForm(platform::Form* frm, runtime::ustring& Tname) override {
    if (!frm) return;
    places[Tname] = {int32_t(std::lround(frm->Left())), int32_t(std::lround(frm->Top())),
                     int32_t(std::lround(frm->Width())), int32_t(std::lround(frm->Height()))};
  }
};

}  // namespace fixture
