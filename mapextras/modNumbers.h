#pragma once
// modNumbers: numbers the map extras read from what people type and what
// documents and settings hold, and the halves-to-even roundings of their
// arithmetic, none of which can throw or overflow.
#include <cstdint>

#include "runtime/Strings.h"

namespace mapextras::modNumbers {

// The number at the start of a text (runtime::Val); no number, or one
// beyond the doubles, is 0.
double LeadingNumber(runtime::ustring_view text);
// The same as a single; beyond the singles is 0.
float LeadingSingle(runtime::ustring_view text);
// To the nearest integer, halves to even, held inside the 32-bit range; a
// value that is no number is 0.
int32_t Nearest32(double v);

}  // namespace mapextras::modNumbers
