#pragma once
// CMapShsNames: the coordinator's names pass - after every base map it
// chooses the place names of the shown data sets for the view, turns them
// into drawing records, places them on the picture and has the renderer
// (CMapShsMk) draw them, between the notices 105 and 106.
//
// The coordinator owns one and hands it the base map's notice
// (MapHyojiSubBaseMaked); it reaches the place-name control and the map
// control only through the two narrow interfaces below, and projects with
// the coordinator's mirror of the map's projection (geo::CLhtPic).
//
// Choice. The view's display level (ShsLevel, LevelFromBai) comes from the
// scale in 13 bands (12 at a scale up to 2.5, 0 above 12,500 or below 0),
// one more on any tilt, then the density setting chimlevel (1..3 more, 4..6
// fewer, 7 list only: 50, 8 none: -50). Items up to ShsLevelMax (ShsLevel,
// 2 more on a tilt above 10 degrees) are drawn; groups above it, out of the
// map, switched off, or whose first item is a hidden line kind are passed
// over. Wide areas (prefectures, nations, seas ...) show only in a band of
// koikihani levels below ShsLevelMax, so that they vanish when the view is
// much more detailed than they are - except in list-only mode, where every
// listed item shows. Lakes and islands show at any level, mountains while
// their layer is shown, the current item of level 20 always. Names are not
// tested against each other: the level and the kind thin them out.
//
// Data sets are drawn one after another, slot 0 first and slot 100 last,
// each with its own call to the renderer. A view drawn three times round
// the globe (the mirror's Get_w123mode) gets a second pass shifted by a
// whole turn towards its centre, so names near the date line appear on the
// repeated copy of the map as well.
//
// Errors never stop a pass: a failing step is reported as the Command event
// 102 with the error and the routine's name and the pass goes on (a test
// that fails counts as passed, an item whose record fails is skipped).
#include <array>
#include <cstdint>
#include <vector>

#include "hostapi/HostServices.h"
#include "composite/CMapShsMk.h"
#include "composite/CMapShsMp.h"
#include "geo/CLhtPic.h"
#include "platform/PictureBox.h"
#include "runtime/Error.h"
#include "runtime/Strings.h"

namespace composite {

class CMapShsNames {
 public:
  using ustring = runtime::ustring;

  // The place-name control's members the pass uses. The sd_ members,
  // SHS_Getllsh2 and SHS_GetLineXY act on the data set chosen with
  // setsd_Xno (the access set), never on the current selection.
  class PlaceNames {
   public:
    virtual ~PlaceNames() = default;
    virtual int16_t maxsu() = 0;                 // the highest data-set slot
    virtual bool Shon(int16_t slot) = 0;         // open and shown
    virtual int16_t sxno() = 0;                  // the current slot
    virtual int32_t Itemno() = 0;                // the current item
    // The item numbers of the current result list (0-based); its count.
    virtual int32_t Getllsh(std::vector<int32_t>& llsh) = 0;
    // 51: recompute which groups of the shown data sets lie in the map.
    virtual int16_t Command(int16_t cmd, int32_t pval, const ustring& pstr) = 0;
    virtual void setsd_Xno(int32_t slot) = 0;
    virtual int16_t sd_GrpSta() = 0;
    virtual int16_t sd_GrpEnd() = 0;
    virtual bool sd_GrpInMap(int16_t kno) = 0;
    virtual bool sd_KenDisable(int16_t kno) = 0;
    virtual int32_t sd_KenStaSno(int16_t kno) = 0;
    virtual int32_t sd_KenEndSno(int16_t kno) = 0;
    virtual uint8_t sd_KenTopLayer(int16_t kno) = 0;
    virtual uint8_t sd_ShsKubun(int32_t sno) = 0;
    virtual void setsd_Sno(int32_t sno) = 0;  // the item sd_Name and sd_Yomi read
    virtual ustring sd_Name() = 0;
    virtual ustring sd_Yomi() = 0;
    // For the items llsh(0..lsu-1): kind, position (a line item: its first
    // and last point), level, code and size, each array sized 0..lsu-1.
    virtual void SHS_Getllsh2(int32_t lsu, const std::vector<int32_t>& llsh,
                              std::vector<uint8_t>& kub, std::vector<int32_t>& pxr,
                              std::vector<int32_t>& pyr, std::vector<uint8_t>& plv,
                              std::vector<int32_t>& code, std::vector<float>& vsize) = 0;
    // The points lsta..lend, both arrays sized 0..lend-lsta.
    virtual void SHS_GetLineXY(int32_t lsta, int32_t lend, std::vector<int32_t>& lipx,
                               std::vector<int32_t>& lipy) = 0;
  };

  // The map control's members the pass uses. w123 is the pass's shift of
  // -1, 0 or +1 turns of longitude.
  class MapControl {
   public:
    virtual ~MapControl() = default;
    // inm(0..lsu-1) non-zero where the point lies in the part of the map shown.
    virtual void Inmaps(int32_t lsu, const std::vector<int32_t>& px,
                        const std::vector<int32_t>& py, int16_t w123,
                        std::vector<int16_t>& inm) = 0;
    virtual bool InmapAny(int32_t lsu, const std::vector<int32_t>& px,
                          const std::vector<int32_t>& py, int16_t w123) = 0;
    virtual void setMapremake(int16_t code) = 0;
  };

  // The owner's side: the notices 105 and 106 around every names pass, and
  // 102 with the error and the routine's name.
  using Events = hostapi::HostServices;

  CMapShsNames(PlaceNames& shs, MapControl& map, geo::CLhtPic& mirror, CMapShsMk& mk);

  void setEvents(Events* events) { events_ = events; }
  // The picture the map was drawn into (the owner's choice of the main or
  // the sub picture), and the printer of a printed map (null: the
  // program's printer).
  void setMappic(platform::PictureBox* pic) { mappic_ = pic; }
  void setPrinter(platform::Surface* printer) { printer_ = printer; }
  // Names are drawn only once the host has started up.
  void setStartUp(bool on) { startUp_ = on; }
  // The palette part of every place kind 0..250.
  void setMpshu(const std::array<int16_t, 251>& mpshu) { mpshu_ = mpshu; }
  int16_t Mpshu(uint8_t kind) const { return kind <= 250 ? mpshu_[kind] : 0; }
  int16_t chimlevel() const { return chimlevel_; }
  void setChimlevel(int16_t v) { chimlevel_ = v; }
  int16_t koikihani() const { return koikihani_; }
  void setKoikihani(int16_t v) { koikihani_ = v; }

  // The display level of a view of scale bai and tilt fukaku (degrees) for
  // the density chimlevel (not yet rounded; see the top). A density outside
  // 0..8 leaves the level of the scale and tilt.
  static float LevelFromBai(float bai, float fukaku, int16_t chimlevel);
  // The same for the density set here.
  float LevelFromBai(float bai, float fukaku) const { return LevelFromBai(bai, fukaku, chimlevel_); }
  // The density number 0..8 of a density word ("NORMAL", "+1" .. "-3",
  // "LISTONLY", "NON" or their Japanese words), upper-cased, not trimmed;
  // 0 for a word it does not know.
  static int16_t ChimlevelFromWord(runtime::ustring_view word);

  // The base map's notice: mode 0 draws every shown data set, 1 the current
  // one, any other nothing; 105 and 106 are raised in any case.
  void MapHyojiSubBaseMaked(int16_t mode, int16_t pp, float bai, int16_t hstyle, int32_t skycol,
                            int32_t seakcol, int32_t map0col, int32_t seacol);
  // Hands the renderer the pictures, colours and view, and computes the
  // view's levels; pp 0 the picture, 1 the printer; hstyle 2 thins every
  // group to about 200 items (live motion).
  void PsetshsPrepare(int16_t pp, float bai, int16_t hstyle, int32_t skycol, int32_t seakcol,
                      int32_t map0col, int32_t seacol);
  // One data set: all its groups, or (list-only mode) the listed items.
  void PsetshsSet(int16_t sxno, int32_t Itemno);
  void PsetshsList(int16_t sxno, int32_t Itemno, const std::vector<int32_t>& list);
  // One data set with the groups groups(0..count-1) drawn again on top,
  // the last one first.
  void Pset_SHZo(int16_t sxno, int32_t Itemno, int16_t count, const std::vector<int16_t>& groups);
  // The star settings for the renderer; each asks the map for redraw 113.
  void SetStarPat(int16_t value);
  void SetStarVol(int16_t value);

  // What the last preparation and pass computed.
  int16_t ShsLevel() const { return shsLevel_; }
  int16_t ShsLevelMax() const { return shsLevelMax_; }
  int16_t WrapShift() const { return wrapShift_; }
  // The item numbers chosen since the last preparation (every pass of
  // every data set, in drawing order).
  const std::vector<int32_t>& Chosen() const { return chosen_; }
  // The name an item is drawn with at the current view (see ShsLabelText).
  bool FullNameWanted() const;
  CMapShsMp& KindTable() { return kinds_; }

  // The drawing record being built, kept from item to item.
  struct Record {
    uint8_t slot = 0, kaku2 = 0, level = 0;
    int16_t style = 0;
    double offxd = 0;
    int32_t col = 0;
    ustring name;
  };
  // The mark step of a point item of a kind, size and level, the kind's
  // palette part given: fills r's mark slot, shape kind, size value
  // (offxd) and style by the kind, leaving offxd as it was for the kinds
  // that have none; true when the item is to be drawn, and then the slot
  // takes the part's font and colours. The coordinator runs it for the
  // points a host hands over as well; it uses the view of the last
  // preparation.
  bool ShsMarkStyle(Record& r, uint8_t kind, float vsize, uint8_t plevel, int16_t part);

 private:
  // One pass's items and what the place-name control gave for them.
  struct Items {
    std::vector<int32_t> no;
    std::vector<uint8_t> kub, plv;
    std::vector<int32_t> x, y, code;
    std::vector<float> vsize;
    std::vector<int16_t> inmap;
  };

  void PsetshsPasses(const std::vector<int32_t>* list, int32_t Itemno, int16_t group);
  void PsetshsOnce(const std::vector<int32_t>* list, int32_t Itemno, int16_t group);
  void z_Psetshs1(int16_t first, int16_t last);
  void z_Psetshs1k(int16_t group);
  void z_Psetshs2(int32_t Itemno);
  bool Chosen(uint8_t kind, int level, bool inMap) const;
  int32_t Psetshskaku();
  void PsetshskakuPoint(int32_t& c, const Record& r, int32_t x, int32_t y);
  void z_Psetshskaku_subl(int32_t& c, Record& r, int16_t part, int32_t first, int32_t last,
                          uint8_t kind, int32_t code);
  ustring ShsLabelText(int16_t alfa, int32_t item, bool fullname, uint8_t kind, int32_t code);
  int32_t PsetshsPlace(int32_t last, int16_t level, bool tilted, float mpmpicbai, int16_t pp);
  int32_t Shifted(int32_t x) const;
  void Grow(int32_t c);
  void Report(int error, const char16_t* routine);
  // Runs one step; an error is reported and the pass goes on. True when
  // the step ran through.
  template <class F>
  bool Step(const char16_t* routine, F&& step) {
    return runtime::ResumeNext(step, [&](const runtime::Error& e) { Report(e.number, routine); });
  }

  PlaceNames& shs_;
  MapControl& map_;
  geo::CLhtPic& mirror_;
  CMapShsMk& mk_;
  CMapShsMp kinds_;
  Events* events_ = nullptr;
  platform::PictureBox* mappic_ = nullptr;
  platform::Surface* printer_ = nullptr;
  bool startUp_ = false;
  std::array<int16_t, 251> mpshu_{};
  int16_t chimlevel_ = 0;
  int16_t koikihani_ = 3;

  // Kept from the preparation for the pass.
  float bai_ = 0;
  int16_t pp_ = 0, hstyle_ = 0;
  float mpmpicbai_ = 0;
  int16_t shsLevel_ = 0, shsLevelMax_ = 0;
  bool yamaSel_ = false, yama3dSel_ = false;
  int16_t wrapShift_ = 0;

  // Working lists, kept to spare allocations from pass to pass.
  std::array<bool, 14> lineOn_{};
  std::vector<int32_t> listed_;
  Items items_;
  Items chosenItems_;
  std::vector<int32_t> chosen_;
  std::vector<int32_t> lineX_, lineY_;
};

}  // namespace composite
