/*
 * Fills a set through its cursors: setSno picks the item and setLineno the point that the setters
 * after them write to. nextPoint_ and lineItem_ carry the numbering from call to call, so Finish
 * belongs after the last point.
 */
#include "placefiles/ImportSet.h"

#include <algorithm>
#include <limits>

namespace placefiles {
namespace {

using placestore::CShsData;
using placestore::ShsItem;

constexpr int32_t kGrowStep = 100;
// Keeps kGrowStep numbers free at the top, so the rounding up in Open and the sum in AddLinePoint
// cannot overflow.
constexpr int32_t kLastNumber = std::numeric_limits<int32_t>::max() - kGrowStep;

}  // namespace

ImportSet::ImportSet(CShsData& sx, int32_t firstPoint)
    : sx_(sx), firstPoint_(std::max(firstPoint, 0)), nextPoint_(firstPoint_) {}

void ImportSet::Open(int32_t k) {
  if (k < 0 || k > kLastNumber) return;
  // Rounds up to the next multiple above k: 100 gives 200, 250 gives 300.
  if (k > sx_.ShsUbound()) sx_.RedimPreserve_Shs((k / kGrowStep + 1) * kGrowStep);
  sx_.setSno(k);
  if (ShsItem* it = sx_.Item(k)) *it = ShsItem{};
  for (int16_t j = 0; j <= 3; ++j) {
    if (!sx_.Get_flink(k, j).empty()) sx_.Set_flink(k, j, u"");
  }
  if (lineItem_ == k) lineItem_ = -1;
}

void ImportSet::StartLine(int32_t k, int32_t x, int32_t y) {
  if (sx_.Item(k) == nullptr) return;
  sx_.setSno(k);
  sx_.setPx(nextPoint_);
  // Last before first marks a line without points until AddLinePoint moves the end.
  sx_.setPy(nextPoint_ - 1);
  lineItem_ = k;
  AddLinePoint(k, x, y);
}

bool ImportSet::AddLinePoint(int32_t k, int32_t x, int32_t y) {
  if (k != lineItem_ || nextPoint_ > kLastNumber) return false;
  if (nextPoint_ > sx_.TotalLineEnd()) sx_.RedimPreserve_Line(nextPoint_ + kGrowStep);
  sx_.setLineno(nextPoint_);
  sx_.setLineX(x);
  sx_.setLineY(y);
  sx_.setSno(k);
  sx_.setPy(nextPoint_);
  ++nextPoint_;
  return true;
}

void ImportSet::Finish(int32_t last) {
  sx_.Let_KenEndsno(0, last);
  sx_.SetKs(0, 0, std::max(LastPoint(), sx_.RegLineEnd()));
}

}  // namespace placefiles
