#pragma once
// ShsSlotEvents: the two questions every search, list and menu class of
// the browsing asks its owner about the data sets, which the place-name
// manager answers from its slot table: the record store of a slot
// (GetShs; left null for an empty slot) and whether a slot holds an open
// data set (Getshon). Unanswered, there is no store and no open set.
#include <cstdint>

namespace placestore {
class CShsData;
}

namespace placeui {

class ShsSlotEvents {
 public:
  virtual ~ShsSlotEvents() = default;
  virtual void GetShs(int16_t sxno, placestore::CShsData*& msx) {}
  virtual void Getshon(int16_t sxno, bool& ret) {}

  // The answers as values.
  placestore::CShsData* Store(int16_t sxno) {
    placestore::CShsData* msx = nullptr;
    GetShs(sxno, msx);
    return msx;
  }
  bool InUse(int16_t sxno) {
    bool on = false;
    Getshon(sxno, on);
    return on;
  }
};

}  // namespace placeui
