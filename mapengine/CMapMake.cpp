// CMapMake: reading of the map files and elevation tiles. The layer drawing
// lives in CMapMake_draw.cpp.
#include "mapengine/CMapMake.h"

#include <algorithm>
#include <new>
#include <vector>

#include "geo/CLhtPic.h"
#include "hostapi/Codes.h"
#include "mapengine/CMapinUS.h"
#include "runtime/Error.h"
#include "runtime/File.h"

namespace mapengine {

namespace {

// Returned by reference from File, TileA and TileB when they have no records to give, so callers
// get an empty file and need no null test.
const MapFile kNoFile;

}  // namespace

CMapMake::CMapMake(Events* events) : events_(events) {}

CMapMake::~CMapMake() = default;

void CMapMake::Report(int number, const char16_t* routine) {
  if (events_) events_->command(hostapi::kEvError, number, routine);
}

// ---- Files ---------------------------------------------------------------

bool CMapMake::Read_Mapfile(const runtime::ustring& dd, const runtime::ustring& mf,
                            const runtime::ustring& hf, const runtime::ustring& sf) {
  dd_ = dd;
  names_ = {mf, hf, sf};
  mapAvailable_ = Mapfile_Load(0);
  if (!mapAvailable_ && !mf.empty() && events_) events_->MsgBox(kMapfileMissing);
  return mapAvailable_;
}

bool CMapMake::ReRead_Mapfile(const runtime::ustring& dd, const runtime::ustring& mf,
                              const runtime::ustring& hf, const runtime::ustring& sf) {
  dd_ = dd;
  names_ = {mf, hf, sf};
  // Without this reset the two loads below would only return the results of the earlier attempt.
  readOnce_ = {};
  mapAvailable_ = Mapfile_Load(0);
  Mapfile_Load(1);
  Mapfile_Load(2);
  // Forced, because held tiles are compared by name only: after a change of dd_ the same names
  // would otherwise keep records read from the old folder.
  Tiles_Load(true);
  return mapAvailable_;
}

bool CMapMake::Mapfile_Load(int n) {
  if (n < 0 || n > 2) return false;
  if (n > 0) {
    if (readOnce_[n]) return fileLoaded_[n];
    // Set before the name check and the read, so an empty name or a failed read also uses up the
    // attempt.
    readOnce_[n] = true;
  }
  // Whatever happens now, the old records are gone: a file that cannot be
  // read again is not drawn from what it held before.
  fileLoaded_[n] = false;
  if (names_[n].empty()) {
    files_[n] = MapFile();
    return false;
  }
  // Read into a local, so files_[n] only ever receives the result of a completed read.
  MapFile fresh;
  if (!mapfileread(dd_ + names_[n], fresh)) {
    files_[n] = MapFile();
    return false;
  }
  files_[n] = std::move(fresh);
  fileLoaded_[n] = true;
  return true;
}

bool CMapMake::mapfileread(const runtime::ustring& path, MapFile& out) {
  try {
    out = MapFile::Read(path);
  } catch (const runtime::Error& e) {
    if (!runtime::IsFileError(e.number)) Report(e.number, u"mapfileread");
    return false;
  } catch (const std::bad_alloc&) {
    Report(runtime::ErrOutOfMemory, u"mapfileread");
    return false;
  }
  if (out.Check() != MapFile::Fault::None) Report(runtime::ErrBadFileFormat, u"mapfileread");
  return true;
}

const MapFile& CMapMake::File(int n) const {
  return (n >= 0 && n < 3) ? files_[n] : kNoFile;
}

// ---- Elevation tiles -------------------------------------------------------

bool CMapMake::Tiles_Load(bool force) {
  // The comparison is strict: with spMapMode_ 100, a scale of 99.5 turns tiles on and exactly 100
  // turns them off.
  if (!(spMapMode_ > 0 && lpx_ && static_cast<double>(spMapMode_) > lpx_->bai())) {
    for (Corner& c : corners_) {
      c.loaded = false;
      c.name.clear();
    }
    return false;
  }
  geo::CLhtPic& lpx = *lpx_;
  const int32_t w = 2 * lpx.psmx();
  const int32_t h = 2 * lpx.psmy();
  const std::array<std::pair<int32_t, int32_t>, 4> pixels{{{0, 0}, {0, h}, {w, 0}, {w, h}}};
  const CMapinUS us;
  std::array<runtime::ustring, 4> names;
  bool changed = false;
  for (int i = 0; i < 4; ++i) {
    int32_t x = pixels[i].first, y = pixels[i].second;
    try {
      lpx.PicXYtoLht(x, y);
    } catch (const runtime::Error& e) {
      Report(e.number, u"maphyojipica1");
    }
    names[i] = us.GetUsgsMapName(x, y);
    // Each name is looked for in all four corners, not just its own. Holding A, A, B, B, a view
    // lying wholly in B changes nothing, so corner 0 still holds A. Cleared names never match, so
    // the first call after tiles were off loads again.
    const bool known = std::any_of(corners_.begin(), corners_.end(), [&](const Corner& c) {
      return !c.name.empty() && c.name == names[i];
    });
    if (!known) changed = true;
  }
  if (force || changed) {
    for (Corner& c : corners_) c = Corner();
    for (int i = 0; i < 4; ++i) {
      // A corner under the same tile as an earlier one shares its records.
      int same = -1;
      // For names A, A, B, B only corners 0 and 2 read files; corner 1 copies 0 and corner 3
      // copies 2, including the loaded flag.
      for (int j = 0; j < i && same < 0; ++j)
        if (names[j] == names[i]) same = j;
      if (same >= 0) {
        corners_[i] = corners_[same];
      } else {
        const auto [okA, okB] = Tile_Read(i, names[i]);
        corners_[i].loaded = okA && okB;
      }
      // Stored even when the read failed, so a missing tile counts as known and is not read again
      // on every drawing.
      corners_[i].name = names[i];
    }
  }
  return true;
}

// Sets only the records; the corner's name and loaded flag are left to Tiles_Load.
std::pair<bool, bool> CMapMake::Tile_Read(int corner, const runtime::ustring& name) {
  if (corner < 0 || corner > 3) return {false, false};
  Corner& c = corners_[corner];
  // New objects rather than reuse of the old ones, which other corners may share.
  auto fileA = std::make_shared<MapFile>();
  auto fileB = std::make_shared<MapFile>();
  const bool okA = mapfileread(dd_ + TileFileName(name, u'a'), *fileA);
  const bool okB = mapfileread(dd_ + TileFileName(name, u'b'), *fileB);
  c.a = std::move(fileA);
  c.b = std::move(fileB);
  return {okA, okB};
}

// The loaded flag is not consulted: after tiles go off the old records still come back, so callers
// test TileLoaded first.
const MapFile& CMapMake::TileA(int c) const {
  return (c >= 0 && c < 4 && corners_[c].a) ? *corners_[c].a : kNoFile;
}

const MapFile& CMapMake::TileB(int c) const {
  return (c >= 0 && c < 4 && corners_[c].b) ? *corners_[c].b : kNoFile;
}

const runtime::ustring& CMapMake::TileName(int c) const {
  static const runtime::ustring kNone;
  return (c >= 0 && c < 4) ? corners_[c].name : kNone;
}

}  // namespace mapengine
