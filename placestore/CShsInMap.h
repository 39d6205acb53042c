#pragma once
// CShsInMap: the map-sheet masks and top display level of every group of a
// data set, and the in-map flags of its groups, from the host's answers
// about map sheets (the numbering is the map control's).
//
// Masks: bit s of KenUsgsMap1 for sheet s in 0..27, bit s - 30 of
// KenUsgsMap2 for sheet s in 30..45 (bit 15, sheet 45, is the sign bit of
// the 16-bit field). Sheets 28, 29, negative and above 45 are not recorded.
//
// Set_UsgsTopl, for each group GrpSta..Grpend: asks GetUsgsNo once per item
// (deleted ones included) at its position (the first point of a line
// item), sets the mask bits, and takes the smallest display level as
// KenTopLayer (start 100, so a group without items keeps 100; exactly 20
// becomes 0).
//
// Get_KenInMap(k): asks GetUsgsMinMax for a range of sheets, then for each
// sheet of the range in ascending order whose bit is set in the group's
// masks asks InmapUsgs (mode True); the first True answer is the answer.
// Every sheet the masks record is tested, 30..45 included. An empty range
// answers False without further questions. All_KenInMap sets GrpInmap of
// every group GrpSta..Grpend to that answer.
//
// Group numbers outside the set's group array are passed over.
#include <cstdint>

#include "placestore/CShsData.h"

namespace placestore {

class CShsInMap {
 public:
  // The host's answers; unanswered questions keep the values put in.
  class Events {
   public:
    virtual ~Events() = default;
    virtual void GetUsgsMinMax(int16_t& min, int16_t& max) {}
    virtual void GetUsgsNo(int32_t px, int32_t py, int16_t& ret) {}
    virtual void InmapUsgs(int16_t uno, bool mode, bool& ret) {}
  };
  explicit CShsInMap(Events& events) : events_(events) {}

  void All_KenInMap(CShsData& set);
  bool Get_KenInMap(int16_t k, const CShsData& set);
  void Set_UsgsTopl(CShsData& set);

  // Whether sheet s is marked in the masks (false for unrecorded sheets).
  static bool SheetMarked(int32_t mask1, int16_t mask2, int32_t s);

 private:
  Events& events_;
};

}  // namespace placestore
