/*
 * Parse and narrowing errors end here as 0, so a caller gets a number for any text.
 */
#include "mapextras/modNumbers.h"

#include <algorithm>
#include <cmath>

#include "runtime/Error.h"
#include "runtime/Number.h"

namespace mapextras::modNumbers {

double LeadingNumber(runtime::ustring_view text) {
  try {
    return runtime::Val(text);
  } catch (const runtime::Error&) {
    return 0;
  }
}

float LeadingSingle(runtime::ustring_view text) {
  try {
    return runtime::CSng(runtime::Val(text));
  } catch (const runtime::Error&) {
    return 0;
  }
}

int32_t Nearest32(double v) {
  // clamp would let a NaN through to an undefined cast; infinities also give 0.
  if (!std::isfinite(v)) return 0;
  return static_cast<int32_t>(std::clamp(std::nearbyint(v), -2147483648.0, 2147483647.0));
}

}  // namespace mapextras::modNumbers
