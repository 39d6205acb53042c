#pragma once
// Sorting a list of texts in place.
#include "runtime/Array.h"
#include "runtime/Strings.h"

namespace geo::WinSort {

// Sorts the texts ascending by their UTF-16 code units, one by one: no
// locale rules, so "B" comes before "a" and "10" before "9". The sort is a
// Shell sort with the increments 1, 4, 13, 40, ... and is not stable (equal
// texts are indistinguishable anyway). Lists are indexed from 0; a list with
// another lower bound is sorted over its own bounds alike. Never-dimensioned,
// empty and one-element lists are left as they are.
void SortStr(runtime::Array<runtime::ustring>& list);

}  // namespace geo::WinSort
