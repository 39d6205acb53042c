#pragma once
// CKubMp: which place-name palette part draws each place kind, and the 60
// parts the main program defines (30 fixed layers, 30 user point layers).
//
// KubtoMp(kind) is the part number 1..60 of a kind: the fixed kinds map to
// their layers (22 and 23 to part 2, 51 and 52 to part 10 ...), the user
// point kinds 130..159 to parts 31..60 (kind - 99), every other kind to
// part 31. KubMpSet fills a table of 251 entries, kinds 0..250.
//
// The texts handed to the composite control at start-up: the 60 part codes
// (PartCodes), and the titles - the 30 fixed ones, each with its comma
// (FixedTitles), followed by the user point titles line: the first line of
// "Palette\palu.txt" in the data folder, or DefaultUserTitles when that
// file is missing, empty or starts with an empty line (UserTitles).
#include <cstdint>

#include "runtime/Array.h"
#include "runtime/Strings.h"

class CKubMp {
 public:
  static constexpr int16_t PartCount = 60;
  static constexpr int16_t KindCount = 251;

  int16_t KubtoMp(uint8_t kind) const;
  // Re-dimensions mpshu to 0..250 and fills it.
  void KubMpSet(runtime::Array<int16_t>& mpshu) const;

  static runtime::ustring PartCodes();
  static runtime::ustring FixedTitles();
  static runtime::ustring DefaultUserTitles();
  // The user point titles line of the data folder (a folder ending in a
  // separator, or empty for none).
  static runtime::ustring UserTitles(runtime::ustring_view dataFolder);
};
