#pragma once
// GazetteerCheck: reads the gazetteer of a data folder back through the
// place-name store's own reader (placestore::CShsFSys), with the patterns
// the main program passes, so that the writer and the reader cannot drift
// apart unnoticed.
//
// ReadBack loads "pname/map*.dat", "pname/japan*.dat", "pname/world*.dat"
// and counts what arrived: groups, items inside groups, line points.
// Compare then walks the files that were written (in the same order) group
// by group and item by item - name and reading as the 32-byte fields keep
// them, kind, level, size, code and position (a line item's points through
// the set's shared point array) - and answers the first difference, or the
// empty text when everything read back.
#include <filesystem>
#include <string>
#include <vector>

#include "placestore/CShsData.h"
#include "tools/mkdata/Gazetteer.h"

namespace mkdata {

struct GazetteerCounts {
  int groups = 0;
  long long items = 0;
  long long linePoints = 0;
  int answer = 0;  // Init_Data's answer: -1 all read, 0 a file failed, -2 none found
};

GazetteerCounts ReadBack(const std::filesystem::path& dataFolder, placestore::CShsData& set);

// Files in the order the reader meets them: map, Japan, world.
std::string Compare(const std::vector<const GazetteerFile*>& files, const placestore::CShsData& set);

// Both: reads the folder back and compares it with the files; the empty
// text when all is well, else what differs. counts receives what was read.
std::string CheckGazetteer(const std::filesystem::path& dataFolder,
                           const std::vector<const GazetteerFile*>& files, GazetteerCounts& counts);

}  // namespace mkdata
