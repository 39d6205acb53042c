#pragma once
// CMapMake: the map files and elevation tiles in memory, and the drawing of
// their layers.
//
// Files. The owner names three map files relative to the data folder, in
// the order first ("mapdata\ZARVO1.MAP": land, borders, prefectures), second
// ("mapdata\ZARVO2.MAP": relief) and third ("mapdata\ZARVO3.MAP": municipal
// borders). The folder text is joined to a name without a separator, so it
// ends with "\" (or "/"). Loading policy:
//  - the first file is read by Read_Mapfile at start-up and by
//    ReRead_Mapfile; while it is not available no chapter of any file is
//    drawn;
//  - the second and third are read on their first use (Mapfile_Load 1 and
//    2) and by ReRead_Mapfile; one attempt only, so a file that failed once
//    is not tried again until ReRead_Mapfile;
//  - elevation tiles (Tiles_Load) are the pairs under the four picture
//    corners while SpMapMode > 0 and the projection's scale is below it.
// A file is replaced as a whole: a re-read that fails leaves the file not
// loaded, never a mixture of old and new records.
//
// Damaged files. A missing or unreadable file (errors 52..76) is quiet: the
// read answers False. Every other failure is reported through the command
// event 102 with the error number and the routine "mapfileread". A file
// whose structure is damaged (part block at the end, an index leading
// outside, an entry list that ends before it starts, a negative item start)
// is reported the same way with error 321 once when it is read and then
// drawn as far as it is sound: MapFile only hands out entries whose whole
// item lies inside the file. A file over kMaxMapFileBytes is error 7.
//
// Events (the owner implements them; the default bodies leave the by-
// reference answers as they were put in):
//   InmapUsgs, Inmapdatmode, Inmap4  coverage questions of the layer drawer
//   command(cmd, pval, pstr)         notices 114, 115, 116 and reports 102
//   MsgBox(prompt)                   a message box with an OK button for the
//                                    owner to show (this class has no
//                                    windows of its own)
#include <array>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "mapengine/MapFile.h"
#include "mapengine/MapRecord.h"
#include "runtime/Strings.h"

namespace geo {
class CLhtPic;
}

namespace mapengine {

class CMapComm;

class CMapMake {
 public:
  class Events {
   public:
    virtual ~Events() = default;
    virtual void InmapUsgs(int16_t uno, bool mode, bool& ret) {}
    virtual void Inmapdatmode(int16_t& ret) {}
    virtual void Inmap4(int32_t px, int32_t py, int32_t px2, int32_t py2, int32_t& newari,
                        int16_t& mW123, bool& ret) {}
    virtual void command(int16_t cmd, int32_t pval, const runtime::ustring& pstr) {}
    virtual void MsgBox(const runtime::ustring& prompt) {}
  };

  // The message of Read_Mapfile when the first map file cannot be read.
  static constexpr const char16_t* kMapfileMissing = u"地図データファイルが見つかりません";

  // events may be null: nothing is then reported.
  explicit CMapMake(Events* events = nullptr);
  ~CMapMake();
  CMapMake(const CMapMake&) = delete;
  CMapMake& operator=(const CMapMake&) = delete;

  // ---- Settings --------------------------------------------------------

  // Elevation tiles are used while the projection's scale is below this
  // value; 0 or less: never.
  void SpMapMode(int32_t v) { spMapMode_ = v; }
  int32_t SpMapMode() const { return spMapMode_; }
  // The drawing context (borrowed).
  void mcomX(CMapComm* c) { mcom_ = c; }
  CMapComm* mcomX() const { return mcom_; }
  // The projection engine whose picture corners choose the elevation tiles
  // (borrowed; the owner passes the engine of its drawing context). Without
  // one, tiles are never used.
  void SetProjection(geo::CLhtPic* lpx) { lpx_ = lpx; }

  // ---- Files -------------------------------------------------------------

  // Start-up: stores the data folder dd and the three names and reads the
  // first file. True when it was read; then the first file is available.
  // Otherwise the first file is not available, the answer is False and,
  // when mf is not empty, the owner is asked to show kMapfileMissing.
  bool Read_Mapfile(const runtime::ustring& dd, const runtime::ustring& mf,
                    const runtime::ustring& hf, const runtime::ustring& sf);
  // Stores the folder and names, reads all three files again and reloads
  // the elevation tiles. Answers whether the first file was read, and makes
  // the first file available exactly then. No message is shown.
  bool ReRead_Mapfile(const runtime::ustring& dd, const runtime::ustring& mf,
                      const runtime::ustring& hf, const runtime::ustring& sf);

  // File n (0, 1, 2) in memory: file 0 is read on every call, files 1 and 2
  // on their first call after start-up or ReRead_Mapfile only. True when
  // that file's records are in memory; False for an empty name, a failed
  // read (also on later calls) or another n.
  bool Mapfile_Load(int n);

  // Reads one file (path as the runtime resolves it) into out, replacing
  // what it held. True on success; on failure out is left as it was.
  bool mapfileread(const runtime::ustring& path, MapFile& out);

  // ---- Elevation tiles ---------------------------------------------------

  // Whether tiles are in use for this drawing. On: names the tiles under
  // the picture corners 0 (top left), 1 (bottom left), 2 (top right) and 3
  // (bottom right); when one of them is not among the four names held (or
  // force is set) drops all tiles and loads the four pairs afresh; answers
  // True. A view whose corners all lie in tiles already held keeps them.
  // Off: forgets the corner names and loaded flags (records stay in memory,
  // undrawn) and answers False.
  bool Tiles_Load(bool force);
  // Reads the pair of tile name into corner's two files; answers whether
  // the "a" and the "b" file were read.
  std::pair<bool, bool> Tile_Read(int corner, const runtime::ustring& name);

  // ---- What the drawer reads -------------------------------------------

  // The first file is available (False until Read_Mapfile succeeds).
  bool MapAvailable() const { return mapAvailable_; }
  // The records of file n (0..2); empty when not loaded.
  const MapFile& File(int n) const;
  bool FileLoaded(int n) const { return n >= 0 && n < 3 && fileLoaded_[n]; }
  // Corner c (0..3): loaded only when both of its files were read.
  bool TileLoaded(int c) const { return c >= 0 && c < 4 && corners_[c].loaded; }
  const MapFile& TileA(int c) const;
  const MapFile& TileB(int c) const;
  const runtime::ustring& TileName(int c) const;

  // ---- Layer drawing -----------------------------------------------------
  // The drawing members (Maphyoji_PicA1, Maphyoji_PicA2 and their helpers
  // and state) are declared here and defined in CMapMake_draw.cpp.
  //
  // Maphyoji_PicA1 sets the sampling of the next drawing: the contour flag
  // (palette "toko.pal", or land part 0m- hidden: areas become outlines,
  // sea, land and second-series areas are left out), the nine class flags
  // (class n drawn while part 9+n is shown), the tiles in use, and the line
  // and area steps (strides through an item's points; 1..100). With p the
  // projection's picbai and N the nearest integer, halves to even:
  //   printer            line N(0.5/p), area N(1/p)
  //   picture, style 0   line N(0.05/p/d), area N(0.1/p/d)
  //   picture, other     line N(0.1/p/d),  area N(0.2/p/d)
  // with d = 2.5 when tiles are in use, else 1, and on the picture each
  // step then N(step x 4, 1 or 0.25) for precision 0, 1 or 2 (0 for any
  // other precision, which the clamp makes 1).
  //
  // Maphyoji_PicA2 draws every layer onto the drawing context's target, in
  // this order: the graticule under the land (notice 115, when LOS is
  // shown); the land of every tile in view (with the shadow pass when SHA
  // is shown), or with a prefecture k only the pale land and prefecture k;
  // then, without a prefecture, the relief (second file) with the coast
  // lines drawn again over it, and chapters 49, 96 and (picture only) 97;
  // then for display styles 0 and 3: the graticule over the land (unless
  // LOS), national borders (NBD), state borders below scale 2500 (SUB),
  // prefecture borders below 1000 (KBD, no prefecture), municipal borders
  // below 100 (SBD, third file); finally the globe shading (notice 114, on
  // the picture for styles 0, 1, 3) and a progress notice 116. The shadows
  // of all the land chapters of a pass are drawn before any of their land,
  // so that no chapter's shadow falls on land drawn before it (a tile's
  // land meets its neighbour's along the tiles' common side). The ring
  // pieces of the sea, land, polar and municipal area styles close a ring
  // along a tile's side rather than follow a coast; they are handed to the
  // drawing context as closing points: filled, never outlined, in the land
  // and in its shadow alike. The drawing
  // leaves SHA as it found it, C_tune 0 and the picture's pen width 1.
  // Errors are reported as command 102 ("maphyojipica1", "maphyojiA2",
  // "Maphyojisub", "z_Maphyojisub2_dset1", "z_Maphyojisub2_dset2") and the
  // drawing goes on.
  // A chapter pass takes at most kPointsPerRecord points for each record of
  // its file: entries may name one item any number of times, and a file
  // whose ring pieces all name one long item would otherwise make the
  // drawing grow with the square of the file. A pass that reaches the
  // bound reports error 7 under "z_Maphyojisub2_dset2" once, drops the ring
  // it was collecting and ends its chapter.
  static constexpr int64_t kPointsPerRecord = 4;
  void Maphyoji_PicA1(int16_t iMapseido, int16_t iHyojiStyle, const runtime::ustring& palfname);
  void Maphyoji_PicA2(float bai, int16_t iHyojiStyle, int16_t mKenonly);

  // The sampling the last Maphyoji_PicA1 chose.
  int16_t LineStep() const { return lineStep_; }
  int16_t AreaStep() const { return areaStep_; }
  bool ContourMode() const { return contour_; }
  bool TilesInUse() const { return tilesInUse_; }

 private:
  void Report(int number, const char16_t* routine);

  Events* events_;
  CMapComm* mcom_ = nullptr;
  geo::CLhtPic* lpx_ = nullptr;

  // Files.
  runtime::ustring dd_;
  std::array<runtime::ustring, 3> names_;
  std::array<MapFile, 3> files_;
  std::array<bool, 3> fileLoaded_{};
  std::array<bool, 3> readOnce_{};  // used for files 1 and 2
  bool mapAvailable_ = false;

  // Elevation tiles. Corners under the same tile share one copy of its
  // records; each corner still counts (and is drawn) on its own.
  struct Corner {
    bool loaded = false;
    std::shared_ptr<const MapFile> a, b;
    runtime::ustring name;
  };
  int32_t spMapMode_ = 0;
  std::array<Corner, 4> corners_;

  // ---- Drawing state (layer drawing) -------------------------------------
  // A chapter of a record array as the drawer addresses it.
  enum class Source { First, TilesA, TileA0, Second, TilesB, TileB0, Third };
  void DrawChapter(Source source, int c);
  void LandLayers(bool sha, int16_t style);
  void ReliefLayers(bool sha, int16_t style);
  void PrefectureLayers(int16_t k);
  void ShadowPass(int c);
  void BorderChapter(int c);
  void Chapter_Draw(const MapFile& file, int c);
  void Maphyojisub(const MapFile& file, int c);
  // Chooses the points of an item: answers false when none, else the
  // first and last index and the stride for z_Maphyojisub2_dset2.
  bool z_Maphyojisub2_dset1(const MapFile& file, const MapEntry& e, const MapItem& item,
                            int32_t stride, int16_t kind, int32_t style, int16_t coarse,
                            int32_t& u, int32_t& v, int32_t& t);
  // Appends the points u..v (stride t) to the pending outline; closing
  // marks them as points of a piece that only closes the ring.
  // False when the chapter pass has used up its points (reported).
  bool z_Maphyojisub2_dset2(const MapFile& file, int32_t u, int32_t v, int32_t t, bool closing);
  void Notice(int16_t cmd);
  void SetPenWidth(int w);
  bool PartShown(int16_t part) const;
  int16_t Picprn() const;

  int16_t lineStep_ = 1;
  int16_t areaStep_ = 1;
  int16_t wrap_ = 0;  // -1, 0, +1 turns
  bool contour_ = false;
  bool linePass_ = false;
  bool tilesInUse_ = false;
  std::array<bool, 10> classFlag_{};  // 1..9
  std::array<bool, 28> tileFlag_{};
  // The pending outline: longitudes and latitudes, whether each point is
  // on a closing piece, and how many.
  std::vector<int32_t> bufX_, bufY_;
  std::vector<uint8_t> bufClosing_;
  int32_t pending_ = 0;
  int32_t pendingFlag_ = 0;  // the coverage's newari: 0 nothing seen yet, -1 draw
  // Points one chapter pass may still take. Entries may name one item many
  // times; without a bound a file of n records could make a drawing of n^2
  // points (see Maphyojisub).
  int64_t budget_ = 0;
};

}  // namespace mapengine
