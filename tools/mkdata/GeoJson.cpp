/*
 * Parses a GeoJSON text while a parser callback discards the features of other countries, then
 * turns the outer ring of each remaining polygon into map units. The ofCountry test serves both
 * the callback and the loop after parsing.
 */
#include "tools/mkdata/GeoJson.h"

#include <cmath>
#include <string>

#include "tools/mkdata/Json.h"

namespace mkdata {

namespace {

Ring RingOf(const Json& ring) {
  Ring r;
  for (const Json& pos : Array(ring)) {
    const auto& c = Array(pos);
    if (c.size() < 2) throw JsonError("GeoJSON: short position");
    const double lon = Number(c[0]), lat = Number(c[1]);
    // Longitudes up to 360 either way pass, so a ring may run on past the 180th meridian. The
    // negated test also refuses a NaN.
    if (!(std::fabs(lon) <= 360 && std::fabs(lat) <= 90)) throw JsonError("GeoJSON: position out of range");
    r.push_back({ToLht(lon), ToLht(lat)});
  }
  if (r.size() > 1 && r.front().x == r.back().x && r.front().y == r.back().y) r.pop_back();
  // Rounding can merge neighbours: 139.00001 and 139.00002 degrees both become 1390000.
  Dedup(r);
  return r;
}

}  // namespace

std::vector<Ring> CountryOutlines(std::string_view text, std::string_view a3) {
  auto ofCountry = [&](const Json& feature) {
    const Json* p = Member(feature, "properties");
    return p && Text(*p, "A3") == a3;
  };
  // Depth 2 is a feature in the collection's "features" array: the other
  // countries' are dropped as soon as they are read.
  const Json::parser_callback_t keep = [&](int depth, Json::parse_event_t event, Json& parsed) {
    return !(event == Json::parse_event_t::object_end && depth == 2 && !ofCountry(parsed));
  };
  Json doc;
  try {
    doc = Json::parse(text.begin(), text.end(), keep);
  } catch (const Json::exception& e) {
    // Callers have to catch JsonError alone, whatever the parser throws.
    throw JsonError(std::string("JSON: ") + e.what());
  }
  if (Text(doc, "type") != "FeatureCollection") throw JsonError("GeoJSON: not a FeatureCollection");
  std::vector<Ring> out;
  for (const Json& f : Array(Field(doc, "features"))) {
    if (!f.is_object() || !ofCountry(f)) continue;
    const Json& g = Field(f, "geometry");
    const std::string type = Text(g, "type");
    const Json& coords = Field(g, "coordinates");
    auto add = [&](const Json& polygon) {
      const auto& rings = Array(polygon);
      if (rings.empty()) return;
      // Ring 0 is the outline; later rings are holes. Fewer than three points enclose nothing, so
      // such a ring is dropped silently.
      Ring r = RingOf(rings[0]);
      if (r.size() >= 3) out.push_back(std::move(r));
    };
    if (type == "Polygon") {
      add(coords);
    } else if (type == "MultiPolygon") {
      for (const Json& polygon : Array(coords)) add(polygon);
    } else {
      throw JsonError("GeoJSON: " + type + " is no polygon");
    }
  }
  return out;
}

}  // namespace mkdata
