#pragma once
// CShsNearIndex: a grid of the coordinates of one large data set that does
// not change (the built-in gazetteer), so that the nearest-item search tests
// only the items around the point instead of every item of the set.
//
// Each item is filed in the grid cell of its point (px, py); a line item in
// the cell of every point of its line, so it is found through any of them.
// Around (x0, y0) the cells are visited ring by ring; after ring r every item
// not yet seen is farther than r cell sides (|dx| + |dy| in map units). The
// caller's Entry gives the distance an item enters the nearest table with, or
// nothing when it takes no part; once `want` entries are known and the
// farthest of the `want` nearest is no farther than r cell sides, every item
// that can be in the table of the `want` nearest has been seen. Near returns
// the items seen, ascending: testing just these, in this order, gives the
// table the test of every item gives (the table keeps the nearest, the first
// tested ahead among equal distances, and a farther candidate never decides
// which nearer ones stay).
//
// Validity, as for the word index: it describes the store as it was when
// built and is meant only for the built-in gazetteer (SysFile), which is
// loaded once and never edited. Covers tells whether it still describes the
// given store (the same object with the same item, group and point bounds).
// A set whose lines reach outside its point array is not indexed (Usable is
// false) and is scanned plainly.
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace placestore {
class CShsData;
}

namespace placeui {

class CShsNearIndex {
 public:
  void Build(const placestore::CShsData& store);
  void Forget();
  bool Covers(const placestore::CShsData& store) const;
  // False when the built store cannot be searched through the grid.
  bool Usable() const { return usable_; }
  // Whether any item of the built store is a shape (kinds 160..168).
  bool HasShapes() const { return shapes_; }

  using Entry = std::function<std::optional<int32_t>(int32_t item)>;
  // The items to test for the `want` nearest to (x0, y0), ascending (see
  // above); every item that can be among them is there.
  void Near(int32_t x0, int32_t y0, std::size_t want, const Entry& entry, std::vector<int32_t>& items);

 private:
  struct Shape {
    const placestore::CShsData* store = nullptr;
    int32_t shsmax = -1;
    int32_t shsUbound = -1;
    int32_t lineEnd = -1;
    int16_t grpSta = 0, grpEnd = 0, kenUbound = -1;
    bool operator==(const Shape&) const = default;
  };
  static Shape ShapeOf(const placestore::CShsData& store);
  int64_t CellX(int64_t x) const;
  int64_t CellY(int64_t y) const;

  Shape shape_;
  bool usable_ = false;
  bool shapes_ = false;
  int64_t minx_ = 0, miny_ = 0, cw_ = 1, ch_ = 1;
  int64_t cols_ = 0, rows_ = 0;
  std::vector<uint32_t> start_;  // cell c holds items_[start_[c] .. start_[c + 1])
  std::vector<int32_t> cells_;
  std::vector<uint32_t> seen_;  // per item: the query that last saw it
  uint32_t query_ = 0;
};

}  // namespace placeui
