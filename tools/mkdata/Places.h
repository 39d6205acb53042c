#pragma once
// Places: the built-in gazetteer of the sample data folder and the contents
// tree that points into it, joined from public place lists.
//
//  japan1.dat  one group per prefecture (tree folder: its region): the
//              prefecture (kind 21) and its municipalities (24 市, 25 町,
//              26 村, 27 区 for the special wards) and the wards of the
//              designated cities (27), with readings and local-government
//              codes (5 digits: 13101 千代田区, 13000 東京都).
//  world1.dat  the countries (52) and the cities with a Japanese name
//              (56..59 by population), one group per continent.
//  map1.dat    a short list of oceans, seas and famous features.
// Positions come from the first source that has the place; a place no
// source places takes the position of the place it belongs to (a ward its
// city, a municipality its prefecture), is counted in the log and gets
// level 20: it is drawn only while it is the current item, so that the
// names of such places never pile up on their city's point.
#include <filesystem>
#include <iosfwd>
#include <vector>

#include "tools/mkdata/DataTexts.h"
#include "tools/mkdata/Gazetteer.h"

namespace mkdata {

class TopoJson;

struct PlaceSources {
  std::filesystem::path localGov;     // codes.json of the local-government code list
  std::filesystem::path osmPoints;    // folder with japan_states.json, japan_cities.json; optional
  std::filesystem::path cities;       // GeoNames cities15000.txt
  std::filesystem::path countryInfo;  // GeoNames countryInfo.txt
  std::filesystem::path namesJa;      // GeoNames Japanese names (.mo)
  std::filesystem::path readings;     // dictionary of place readings (EUC-JP CSV); optional
  const TopoJson* countries = nullptr;  // country shapes for label points; optional
};

struct PlaceFiles {
  GazetteerFile japan{u"日本"};
  GazetteerFile world{u"世界"};
  GazetteerFile map{u"海と自然"};
  std::vector<TreeLine> tree;
};

PlaceFiles BuildPlaces(const PlaceSources& src, std::ostream& log);

}  // namespace mkdata
