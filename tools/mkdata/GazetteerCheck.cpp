/*
 * Loads a data folder through the place-name store's reader and compares the result with the
 * GazetteerFile objects it should match. CheckGazetteer runs ReadBack first and goes on to Compare
 * when the reader answers -1. Compare walks files, groups and items in step with the set, carrying
 * a group number and a line-point offset from file to file, so the files must come in the order of
 * ReadBack's patterns. The first difference ends the walk.
 */
#include "tools/mkdata/GazetteerCheck.h"

#include "placestore/CShsFSys.h"
#include "runtime/Cp932.h"

namespace mkdata {

namespace {

// A text as the reader gives it back after the writer cut it to a field.
std::u16string AsField(const std::u16string& text) {
  std::string f = CpField(text);
  while (!f.empty() && f.back() == ' ') f.pop_back();
  std::u16string t = runtime::FromCp932(f);
  return runtime::Trim(t);
}

std::string Where(const GazetteerFile& f, const GazGroup& g, size_t i) {
  return runtime::ToUtf8(f.Title() + u" / " + g.name) + " item " + std::to_string(i);
}

// The first difference of one item, or the empty text.
std::string CompareItem(const GazItem& w, const placestore::CShsData& set, int32_t n, int32_t lineBase,
                        const std::vector<Point>& points, size_t firstPoint) {
  const placestore::ShsItem* r = set.Item(n);
  if (!r) return "missing";
  if (set.Get_Shsname(n) != AsField(w.name)) return "name";
  if (set.Get_Shssyomi(n) != AsField(w.reading)) return "reading";
  if (r->kubun != w.kubun || r->plevel != w.plevel || r->vsize != w.vsize || r->code != w.code)
    return "kind, level, size or code";
  if (!set.IsLine(n)) return r->px == w.px && r->py == w.py ? "" : "position";
  // The set numbers line points across all files, while w.px and w.py count from 0 within one
  // file. With lineBase 200, a line written as 5 to 9 must read back as 205 to 209.
  if (r->px != w.px + lineBase || r->py != w.py + lineBase) return "point numbers";
  for (int32_t j = 0; j <= w.py - w.px; ++j) {
    const Point& p = points[firstPoint + static_cast<size_t>(j)];
    if (set.Get_LineX(n, j) != p.x || set.Get_LineY(n, j) != p.y) return "line point " + std::to_string(j);
  }
  return "";
}

}  // namespace

GazetteerCounts ReadBack(const std::filesystem::path& dataFolder, placestore::CShsData& set) {
  const std::u16string root = runtime::FromUtf8(dataFolder.string()) + u"/";
  const runtime::Array<std::u16string> patterns = runtime::Array<std::u16string>::Of(
      {root + u"pname/map*.dat", root + u"pname/japan*.dat", root + u"pname/world*.dat"});
  placestore::CShsFSys fsys;
  GazetteerCounts c;
  c.answer = fsys.Init_Data(patterns, false, set);
  for (int32_t k = set.GrpSta(); k <= set.Grpend(); ++k) {
    const placestore::ShsGroup* g = set.Group(static_cast<int16_t>(k));
    if (!g) continue;
    ++c.groups;
    // The end number is inclusive, so a group running from 10 to 14 counts 5 items.
    c.items += g->KenEndsno - g->KenStasno + 1;
  }
  c.linePoints = fsys.LineTotal();
  return c;
}

std::string Compare(const std::vector<const GazetteerFile*>& files, const placestore::CShsData& set) {
  int16_t k = set.GrpSta();
  int32_t lineBase = 0;
  for (const GazetteerFile* f : files) {
    for (const GazGroup& g : f->Groups()) {
      // The writer leaves empty groups out, so k must not advance here, or every later group would
      // be compared with the wrong one.
      if (g.items.empty()) continue;
      const placestore::ShsGroup* rg = set.Group(k);
      if (!rg) return runtime::ToUtf8(f->Title() + u" / " + g.name) + ": group missing";
      if (set.Get_GrpName(k) != AsField(g.name))
        return runtime::ToUtf8(f->Title() + u" / " + g.name) + ": group name";
      if (rg->KenEndsno - rg->KenStasno + 1 != static_cast<int32_t>(g.items.size()))
        return runtime::ToUtf8(f->Title() + u" / " + g.name) + ": item count";
      for (size_t i = 0; i < g.items.size(); ++i) {
        const GazItem& w = g.items[i];
        const int32_t n = rg->KenStasno + static_cast<int32_t>(i);
        // For a line item px is its first index in LinePoints. For other kinds it is a longitude,
        // and CompareItem returns before using it as an index.
        const std::string d = CompareItem(w, set, n, lineBase, f->LinePoints(), static_cast<size_t>(w.px));
        if (!d.empty()) return Where(*f, g, i) + ": " + d;
      }
      ++k;
    }
    lineBase += static_cast<int32_t>(f->LinePointCount());
  }
  // k stands one past the last group matched: with GrpSta 1 and three groups written it is 4, so
  // Grpend must be 3.
  if (k - 1 != set.Grpend()) return "more groups read than written";
  return "";
}

std::string CheckGazetteer(const std::filesystem::path& dataFolder, const std::vector<const GazetteerFile*>& files,
                           GazetteerCounts& counts) {
  placestore::CShsData set;
  counts = ReadBack(dataFolder, set);
  if (counts.answer != -1) return "the reader answered " + std::to_string(counts.answer);
  return Compare(files, set);
}

}  // namespace mkdata
