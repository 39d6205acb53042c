#pragma once
// Small data sets for the browsing tests: a builder that fills a record
// store from a compact table of groups and items, and a slot table that
// answers the searches' GetShs and Getshon as the manager does.
#include <array>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <utility>
#include <vector>

#include "placestore/CShsData.h"
#include "placeui/CShSeName.h"
#include "placeui/CShSeNear.h"
#include "placeui/CShsList.h"
#include "runtime/Strings.h"

namespace fixture {

using runtime::ustring;

struct Pt {
  int32_t x, y;
};

// One item. Lines (kinds 201..214) give their points; the builder stores
// them in the set's shared point array.
struct It {
  ustring name;
  ustring yomi;
  uint8_t kind = 24;
  int32_t x = 0, y = 0;
  uint8_t level = 1;
  int32_t code = 0;
  int16_t size = 0;
  std::vector<Pt> points = {};
  std::array<ustring, 4> texts = {};  // information text and links 1..3
};

struct Grp {
  ustring name;
  std::vector<It> items;
  bool inmap = true;
  bool disabled = false;
};

// A store for slot `slot`: the built-in set (slot 0) numbers its groups from
// 1 and is read-only; a list set has the one group 0 holding every item
// (only the first group given is used).
std::unique_ptr<placestore::CShsData> MakeStore(int16_t slot, const std::vector<Grp>& groups);

// The manager's slot table for the searches, the list and the popups.
struct Slots : placeui::ShsSlotEvents {
  std::array<std::unique_ptr<placestore::CShsData>, 101> slot;
  int getShsCalls = 0;

  placestore::CShsData& Put(int16_t s, const std::vector<Grp>& groups) {
    slot[static_cast<std::size_t>(s)] = MakeStore(s, groups);
    return *slot[static_cast<std::size_t>(s)];
  }
  void GetShs(int16_t sxno, placestore::CShsData*& msx) override {
    ++getShsCalls;
    msx = sxno >= 0 && sxno <= 100 ? slot[static_cast<std::size_t>(sxno)].get() : nullptr;
  }
  void Getshon(int16_t sxno, bool& ret) override {
    ret = sxno >= 0 && sxno <= 100 && slot[static_cast<std::size_t>(sxno)] != nullptr;
  }
};

}  // namespace fixture

namespace fixture {

// A group of a gazetteer file: name, folder text (the reading field) and its
// items (name, reading, kind, code).
struct GazGroup {
  ustring name;
  ustring folder;
  std::vector<It> items;
};

// Writes a built-in gazetteer item file (the 80-byte record format) with the
// title in its header.
void WriteGazetteer(const std::string& path, const ustring& title, const std::vector<GazGroup>& groups);

}  // namespace fixture
