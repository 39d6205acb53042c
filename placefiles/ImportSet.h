#pragma once
// ImportSet: the steps every importer takes on the set it fills - one item
// slot after the other in group 0, line points appended behind each other,
// and the end of the read registered in the set.
//
//  - Open(k) makes item slot k exist (the item array grows in steps of 100)
//    and blank: empty name and reading, kind 0, position, level, size and
//    code 0, empty information text and links. So a slot that a row or a
//    record fills again after an earlier one was dropped holds nothing of
//    it, and a field that fails to convert keeps 0.
//  - StartLine(k, x, y) makes item k a line whose first point is (x, y);
//    AddLinePoint(k, x, y) appends a point to it. Points are numbered on from
//    the first point number given, the point array grows in steps of 100,
//    and a point is added only to the line whose last point is the last one
//    numbered, so a line's points px..py always lie together and inside the
//    array.
//  - Finish(last) sets the KenEndsno of group 0 to last (the first item
//    number less one when nothing was read) and ends the load with
//    SetKs(0, 0, last point), so Shsmax is the last item read.
//
// PassOver runs one step and swallows the runtime's errors, an allocation
// that fails included: the importers pass over a failing step and go on.
#include <cstdint>
#include <new>
#include <stdexcept>

#include "placestore/CShsData.h"
#include "runtime/Error.h"

namespace placefiles {

class ImportSet {
 public:
  ImportSet(placestore::CShsData& sx, int32_t firstPoint);

  placestore::CShsData& Set() { return sx_; }
  void Open(int32_t k);
  void StartLine(int32_t k, int32_t x, int32_t y);
  // False (nothing added) when item k is not the line of the last points.
  bool AddLinePoint(int32_t k, int32_t x, int32_t y);
  void Finish(int32_t last);

  int32_t FirstPoint() const { return firstPoint_; }
  // The last point number used: one less than the next.
  int32_t LastPoint() const { return nextPoint_ - 1; }

 private:
  placestore::CShsData& sx_;
  int32_t firstPoint_;
  int32_t nextPoint_;
  int32_t lineItem_ = -1;  // the item the last points belong to
};

template <class Step>
bool PassOver(Step step) {
  try {
    return runtime::ResumeNext(step);
  } catch (const std::bad_alloc&) {
  } catch (const std::length_error&) {
  }
  return false;
}

}  // namespace placefiles
