#pragma once
// CShsData: the store of one data set of place items - its groups, its items
// with their information texts and links, the shared points of its line
// items, and the set's title, file names and change flags.
//
// Slot 0 of the place-name manager holds the built-in gazetteer (filled by
// CShsFSys), slots 1..100 the opened list files (filled by the list readers).
// One store is shared by reference by every class of the place-name control.
//
// The store is passive: it raises no events, touches no file and reports no
// error of its own. Whoever fills it sizes its arrays (RedimPreserve_*); only
// lineadd grows an array by itself. Numbers are not validated for meaning
// (a group range may be reversed, an item may point at the wrong points),
// but no call ever reads or writes outside an array: a read through an item,
// group, point or text number outside its array answers 0, False or the
// empty text, and a write through one changes nothing.
//
// Cursors. The item-field properties (Name, Yomi, px, py, kubun, plevel,
// code, vsize, CodeStr, ...) act on item sno(); LineX/LineY act on point
// Lineno(). Several classes share one store, so a caller sets the cursor
// right before it uses them and assumes nothing about it afterwards.
//
// Numbering and layout:
//  - four arrays indexed from 0: groups (16-bit numbers), items (32-bit),
//    four texts per item (0 the information text, 1..3 the links; always the
//    same item numbers as the items), points (32-bit numbers);
//  - the items of group g are KenStasno(g)..KenEndsno(g); the groups follow
//    each other in item order; the set's items are those of GrpSta..Grpend,
//    and after a load Shsmax is the KenEndsno of group Grpend;
//  - a list set has the one group 0; the built-in set numbers its groups
//    from 1 and loads its first file's entry 0 into item 0; numbers between
//    groups hold empty items of kind 0;
//  - a line item (kind 201..214, unless Lanex is on) uses points px..py of
//    the shared point array: py - px + 1 points, none when py = px - 1; its
//    "position" is its first point;
//  - point entries that belong to no line hold (0, 0) when growth makes
//    them, and lineadd takes an entry holding (0, 0) as free;
//  - kind 1 marks a deleted item (empty name); the store answers it like
//    any other item, the searching, listing and writing classes skip it.
//
// Limits. Group numbers are 16-bit. Point counts of a line are 32-bit here
// (LinePointmax, Get_LineX/Get_LineY), so a line of more than 32,768 points
// (a long GPS track) keeps all of them; answers for lines up to that size
// are the same as with 16-bit numbers.
//
// Errors: writing vsize whose scaled value leaves -32,768..32,767, and
// writing CodeStr with a number outside the signed 32-bit range, throw
// runtime::Error(6) (overflow) to the caller and store nothing.
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "runtime/Strings.h"

namespace placestore {

using runtime::ustring;
using runtime::ustring_view;

// Width in characters of the fixed name and reading fields.
constexpr int kShsNameChars = 32;

// A fixed 32-character field, padded with blanks.
using ShsNameField = std::array<char16_t, kShsNameChars>;

// One group of items (a prefecture, a country, a list's single group).
struct ShsGroup {
  int32_t KenStasno = 0;    // first item number of the group
  int32_t KenEndsno = 0;    // last item number of the group
  ustring GrpName;          // group name
  uint8_t KenTopLayer = 0;  // smallest display level of its items (CShsInMap)
  int32_t KenUsgsMap1 = 0;  // bit k: an item lies on map sheet k, k = 0..27
  int16_t KenUsgsMap2 = 0;  // bit k: an item lies on map sheet 30 + k, k = 0..15
  bool KenDisable = false;  // left out of searches (nothing sets it)
  bool GrpInmap = false;    // the group lies on a shown map sheet
  ustring KenDatFname;      // gazetteer file (no folder) the group came from
};

// One place item. Name and reading are fixed fields of 32 characters padded
// with blanks; every other field is as the files carry it.
struct ShsItem {
  ShsNameField Name = BlankField();
  ShsNameField Yomi = BlankField();
  int32_t px = 0;       // longitude (LHT); first point number of a line item
  int32_t py = 0;       // latitude (LHT); last point number of a line item
  uint8_t kubun = 0;    // kind (ShsKind)
  uint8_t plevel = 0;   // display level
  int16_t vsize = 0;    // size; kinds 101 and 102 store it times 100
  int32_t code = 0;     // municipality code (kinds 21..27), colour or free number

  static constexpr ShsNameField BlankField() {
    ShsNameField f{};
    f.fill(u' ');
    return f;
  }
};

// One point of the shared line-point array, in LHT units.
struct ShsLinePoint {
  int32_t x = 0;
  int32_t y = 0;
};

// Stores text into a fixed field: cut after 32 characters, padded with
// blanks. FieldText answers the field with blanks trimmed on both sides.
void SetField(ShsNameField& field, ustring_view text);
ustring FieldText(const ShsNameField& field);

class CShsData {
 public:
  // An empty store: one group, one item, one point (all index 0), Shsmin 1,
  // group 0 covering items 1..0 (none), everything else 0, off or empty.
  CShsData();
  ~CShsData();
  CShsData(const CShsData&) = delete;
  CShsData& operator=(const CShsData&) = delete;

  // ---- The set ------------------------------------------------------------
  int16_t Tagno() const { return tagno_; }  // slot number (0 built-in)
  void setTagno(int16_t v) { tagno_ = v; }

  // Resize the group array to 0..count (Grpend rises to count when smaller),
  // the items with their text rows to 0..count (Shsmax rises likewise), or
  // the points to 0..count (new points are (0, 0)). Contents are kept. A
  // negative count would leave no index 0 and is ignored.
  void RedimPreserve_Ken(int16_t count);
  void RedimPreserve_Shs(int32_t count);
  void RedimPreserve_Line(int32_t count);
  // Room for items 0..count without moving them: sizes and contents stay as
  // they are (a reader that knows about how many items a file holds). A
  // count the machine cannot hold is error 7; a negative one is ignored.
  void Reserve_Shs(int32_t count);

  // Ends a load: GrpSta, Grpend and RegLineEnd as given, Shsmax the
  // KenEndsno of group last (unchanged when that group does not exist).
  void SetKs(int16_t first, int16_t last, int32_t regLineEnd);

  const ustring& STitle() const { return sTitle_; }
  void setSTitle(ustring_view v) { sTitle_ = ustring(v); }
  int16_t GrpSta() const { return grpSta_; }
  int16_t Grpend() const { return grpEnd_; }
  int32_t Shsmin() const { return 1; }
  int32_t Shsmax() const { return shsMax_; }
  // KenStasno of group GrpSta and KenEndsno of group Grpend.
  int32_t GrpStasno() const;
  int32_t GrpEndsno() const;

  bool ReadOnly() const { return readOnly_; }
  void setReadOnly(bool v) { readOnly_ = v; }
  bool SysFile() const { return sysFile_; }
  void setSysFile(bool v) { sysFile_ = v; }
  bool DataChange() const { return dataChange_; }
  void setDataChange(bool v) { dataChange_ = v; }
  bool SysDataChange() const { return sysDataChange_; }
  void setSysDataChange(bool v) { sysDataChange_ = v; }
  const ustring& Tempfname() const { return tempfname_; }
  void setTempfname(ustring_view v) { tempfname_ = ustring(v); }
  const ustring& Htmlcontstr() const { return htmlcontstr_; }
  void setHtmlcontstr(ustring_view v) { htmlcontstr_ = ustring(v); }
  const ustring& fFileName() const { return fFileName_; }
  void setfFileName(ustring_view v) { fFileName_ = ustring(v); }
  const ustring& sFileName() const { return sFileName_; }
  void setsFileName(ustring_view v) { sFileName_ = ustring(v); }

  // Upper bounds of the arrays (each at least 0), for callers that keep
  // their numbers inside them.
  int16_t KenUbound() const { return static_cast<int16_t>(groups_.size() - 1); }
  int32_t ShsUbound() const { return static_cast<int32_t>(items_.size() - 1); }
  int32_t TotalLineEnd() const { return static_cast<int32_t>(points_.size() - 1); }
  int32_t RegLineEnd() const { return regLineEnd_; }

  // ---- Groups (k a group number) ------------------------------------------
  void Let_GrpName(int16_t k, ustring_view v);
  ustring Get_GrpName(int16_t k) const;
  void Let_KenStasno(int16_t k, int32_t v);
  int32_t Get_KenStasno(int16_t k) const;
  void Let_KenEndsno(int16_t k, int32_t v);
  int32_t Get_KenEndsno(int16_t k) const;
  void Let_KenTopLayer(int16_t k, uint8_t v);
  uint8_t Get_KenToplayer(int16_t k) const;
  void Let_KenUsgsMap1(int16_t k, int32_t v);
  int32_t Get_KenUsgsMap1(int16_t k) const;
  void Let_KenUsgsMap2(int16_t k, int16_t v);
  int16_t Get_KenUsgsMap2(int16_t k) const;
  void Let_KenDisable(int16_t k, bool v);
  bool Get_KenDisable(int16_t k) const;
  void Let_KenDatFname(int16_t k, ustring_view v);
  ustring Get_KenDatFname(int16_t k) const;
  // GrpInmap of every group GrpSta..Grpend, or of group k.
  void Let_GrpInmapAll(bool v);
  void Let_GrpInmap(int16_t k, bool v);
  bool Get_GrpInmap(int16_t k) const;
  // The whole group record, or null outside the array.
  const ShsGroup* Group(int16_t k) const;
  ShsGroup* Group(int16_t k);

  // ---- Items by number (n an item number) ---------------------------------
  // Position: the first point of a line item (IsLine), else the stored px/py.
  int32_t Get_Shspx(int32_t n) const;
  int32_t Get_Shspy(int32_t n) const;
  uint8_t Get_Shskubun(int32_t n) const;
  int32_t Get_Shscode(int32_t n) const;
  uint8_t Get_Shspl(int32_t n) const;
  int16_t Get_Shsvsize(int32_t n) const;  // stored, unscaled
  // Name and reading with blanks trimmed on both sides.
  ustring Get_Shsname(int32_t n) const;
  ustring Get_Shssyomi(int32_t n) const;
  // Search form: a name holding any spelling of 塩釜/塩竈/塩竃 answers
  // "塩釜塩竈塩竃" so that all three spellings find it; else the trimmed name.
  ustring Get_Shsname_All(int32_t n) const;
  // Short name: the trimmed name, without its last character for kind 21
  // with a code other than 1000 and for kinds 24, 25 and 26 (横浜市 -> 横浜).
  ustring Get_Shsname_s(int32_t n) const { return z_Shsname_s(n); }
  ustring z_Shsname_s(int32_t n) const;
  // Style 0 the name, 1 the romaji of the reading, 2 the reading, any other
  // the empty text; trimmed.
  ustring Get_Labelstr(int32_t n, int16_t style) const;
  // Kind 201..214 with Lanex off.
  bool IsLine(int32_t n) const;
  // Code in 1000..47999 (a Japanese municipality).
  bool Japanshs(int32_t n) const;
  // Points of line item n: point px + j, j from 0 (0 outside the points);
  // LinePointmax is py - px, the point count less one.
  int32_t Get_LineX(int32_t n, int32_t j) const;
  int32_t Get_LineY(int32_t n, int32_t j) const;
  int32_t LinePointmax(int32_t n) const;
  // The whole item record, or null outside the array.
  const ShsItem* Item(int32_t n) const;
  ShsItem* Item(int32_t n);

  // Group number of item n: the first group from 1 up whose KenEndsno is at
  // least n; 0 for n <= 0, when none qualifies, and for every item of a list
  // set (whose one group is group 0). Get_GrpName_Sno is that group's name.
  int16_t Get_GrpNo_Sno(int32_t n) const;
  ustring Get_GrpName_Sno(int32_t n) const;

  // The first item of GrpStasno..GrpEndsno carrying a municipality code in
  // 1000..47999 (deleted items included); 0 for another code or no match.
  int32_t Codeshsno(int32_t code) const;

  // ---- Texts of items -----------------------------------------------------
  // Entry 0 the information text (may carry HTML), 1..3 the links.
  void Set_Johostr(int32_t n, ustring_view text);
  void Set_flink(int32_t n, int16_t j, ustring_view text);  // j outside 0..3: ignored
  ustring Get_Joho(int32_t n) const;
  ustring Get_flink(int32_t n, int16_t j) const;  // j outside 0..3: empty
  bool Get_flinkari(int32_t n) const;             // any of the links 1..3 not empty
  // Entry 0 as plain text: markup removed (ShsText::HtmlToText), then the
  // character references that list pages write turned back into characters.
  ustring Get_Johoonly(int32_t n) const;
  ustring SeekImg(int32_t n) const;               // first "IMG SRC=" value of entry 0
  // Any item 1..ShsUbound whose entry 0 has a non-empty plain text.
  bool Get_Johoari() const;

  // ---- The item cursor sno and the fields of item sno ---------------------
  int32_t sno() const { return sno_; }
  void setSno(int32_t n) { sno_ = n; }
  // Writing cuts after 32 characters and pads with blanks; reading trims.
  ustring Name() const { return Get_Shsname(sno_); }
  void setName(ustring_view v);
  ustring Yomi() const { return Get_Shssyomi(sno_); }
  void setYomi(ustring_view v);
  ustring Name_s() const { return z_Shsname_s(sno_); }
  // Name and reading from "name(reading)": "富士山(ふじさん)" sets both,
  // "富士山()" and a text without a closing bracket set the name (the text
  // before "(" or the whole text, trimmed) and an empty reading.
  void Set_NameYomi(ustring_view text);
  // px/py read as Get_Shspx/Get_Shspy (the first point of a line item);
  // Px_Real/Py_Real answer the stored fields; writing stores the field.
  int32_t px() const { return Get_Shspx(sno_); }
  void setPx(int32_t v);
  int32_t Px_Real() const;
  int32_t py() const { return Get_Shspy(sno_); }
  void setPy(int32_t v);
  int32_t Py_Real() const;
  int32_t z_Py() const { return py(); }
  int32_t code() const { return Get_Shscode(sno_); }
  void setCode(int32_t v);
  uint8_t kubun() const { return Get_Shskubun(sno_); }
  void setKubun(uint8_t v);
  uint8_t plevel() const { return Get_Shspl(sno_); }
  void setPlevel(uint8_t v);
  // The size scaled by the kind of item sno at the time of the call (set
  // kubun first): kinds 101 and 102 store it times 100. Writing rounds
  // halves to even; a result outside 16 bits is error 6.
  float vsize() const;
  void setVsize(float v);
  int16_t Vsize_Real() const { return Get_Shsvsize(sno_); }
  void setVsize_Real(int16_t v);
  // Code as text. Kinds 21..27 read "00000" (at least five digits), the
  // colour kinds (160..169, 206, 207, 210, 211) read and write a colour
  // text "#RRGGBB", other kinds a plain number; writing takes the leading
  // number of the text ("&H" hexadecimal, none gives 0), halves to even.
  ustring CodeStr() const;
  void setCodeStr(ustring_view text);
  // Position of item sno as shown for a text. Kinds 24..27 with style 0 and
  // sno below the KenEndsno of group Grpend round each value to a multiple
  // of 100 (truncate toward zero, +100 when the remainder is 50 or more, so
  // negative values only truncate); otherwise the position StoredPxy gives.
  // The rounding is for showing only: the list writers store StoredPxy, so a
  // municipality never moves when its list is saved.
  void OpenPxy(int32_t& x, int32_t& y, int16_t style) const;
  // Position of item sno as the set holds it: the stored fields (for a line
  // item its first point, as px/py read it).
  void StoredPxy(int32_t& x, int32_t& y) const;
  // When on, line kinds count as point items (nothing in the system sets it).
  void setLanex(bool on) { lanex_ = on; }
  bool Lanex() const { return lanex_; }

  // ---- Editing items ------------------------------------------------------
  // Add: the last group grows by one item; answers the new end. Insert: a
  // new item after sno (a copy of it with empty name, reading and texts),
  // later items move up; answers sno + 1. Delete: removes item sno, later
  // items move down, the last slot keeps its old contents; answers sno - 1.
  // The caller normally keeps room for the new end; when the arrays have
  // none, Add and Insert grow them by what the new end needs.
  int32_t Add();
  int32_t Insert();
  int32_t Delete();

  // ---- The point cursor Lineno and line editing ---------------------------
  // Lineno is a number in the whole point array, not counted from a line's
  // first point. LineX/LineY read and write point Lineno.
  int32_t Lineno() const { return lineno_; }
  void setLineno(int32_t v) { lineno_ = v; }
  int32_t LineX() const;
  void setLineX(int32_t v);
  int32_t LineY() const;
  void setLineY(int32_t v);
  // Inserts (x, y) after point Lineno into line item sno; Lineno then names
  // the new point. When the entry after the line's last point is not a free
  // (0, 0) entry inside the array, the line first moves behind the array's
  // end, which grows by the line's point count plus 100 spare entries.
  // Always answers 0. An item or a point cursor outside the arrays, or a
  // cursor outside the line, changes nothing.
  int16_t lineadd(int32_t x, int32_t y);
  // Removes point Lineno from line item sno; Lineno stays. The entry behind
  // the new last point keeps its contents (it is not free for lineadd).
  void LineDel();

  // Point p of the array, or null outside it.
  const ShsLinePoint* Point(int32_t p) const;
  ShsLinePoint* Point(int32_t p);

 private:
  // The four texts of one item. Most items carry an information text and
  // no link: the information text lies in the set's text pool (below), the
  // links have a row of their own, made by the first one. A row is moved,
  // never copied (a copy takes room of its own in the pool: CopyTexts).
  struct Texts {
    using Links = std::array<ustring, 3>;
    char16_t* info = nullptr;  // entry 0: size units in the pool, with room for room
    uint32_t size = 0;
    uint32_t room = 0;
    std::unique_ptr<Links> links;  // entries 1..3

    Texts() = default;
    Texts(const Texts&) = delete;
    Texts& operator=(const Texts&) = delete;
    Texts(Texts&& o) noexcept;
    Texts& operator=(Texts&& o) noexcept;
    ustring_view Info() const { return {info, size}; }
  };
  const Texts* TextsOf(int32_t n) const;  // null outside the array
  Texts* TextsFor(int32_t n);
  void SetInfo(Texts& t, ustring_view text);
  void CopyTexts(int32_t to, int32_t from);
  char16_t* PoolTake(size_t units);
  void PoolCompact();
  bool LineRange(int32_t n, int32_t& first, int32_t& last) const;
  void MoveItem(int32_t to, int32_t from);
  void EnsureItems(int32_t ubound);

  int16_t tagno_ = 0;
  ustring sTitle_;
  int16_t grpSta_ = 0;
  int16_t grpEnd_ = 0;
  int32_t shsMax_ = 0;
  int32_t regLineEnd_ = 0;
  ustring sFileName_, fFileName_, htmlcontstr_, tempfname_;
  int32_t sno_ = 0;
  int32_t lineno_ = 0;
  bool readOnly_ = false, sysFile_ = false, dataChange_ = false, sysDataChange_ = false;
  bool lanex_ = false;

  std::vector<ShsGroup> groups_;
  std::vector<ShsItem> items_;
  // Text rows parallel to items_, held in place (24 bytes each).
  std::vector<Texts> texts_;
  // The information texts, one after the other in large blocks: a list of a
  // million items costs a few dozen allocations for them, not a million. A
  // longer text replacing one takes new room; the old room is counted as
  // waste, and the pool is packed again when waste outweighs what is used.
  std::vector<std::unique_ptr<char16_t[]>> pool_;
  char16_t* poolFree_ = nullptr;  // the unused end of the last block
  size_t poolLeft_ = 0;
  size_t poolNextBlock_ = 0;      // units of the next block (0: the first size)
  size_t poolUsed_ = 0;           // units handed out, waste included
  size_t poolWaste_ = 0;
  std::vector<ShsLinePoint> points_;
};

}  // namespace placestore
