/*
 * Holds a numbered set of places in four arrays: groups, items, their texts and the points of
 * lines. Items and texts are parallel, so slot n of both belongs to item n, and a group marks a
 * range of item numbers that Add, Insert and Delete change at the end of the last group. An item
 * of a line kind stores the indexes of its first and last point in px and py, where other items
 * store a position. Main texts live in a shared block pool that is repacked when much of it is
 * abandoned. The editing methods and plain setters work on the current item sno_ and current point
 * lineno_, so those must be set first.
 */
#include "placestore/CShsData.h"

#include <sys/mman.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <new>
#include <stdexcept>

#include "geo/WinHtml.h"
#include "placestore/CShsItemk.h"
#include "placestore/ShsText.h"
#include "runtime/Error.h"
#include "runtime/Number.h"

namespace placestore {

// The info pointer does not own its characters; the pool does. The source is emptied so that two
// rows never share one room, where SetInfo on one row would overwrite the text of the other.
CShsData::Texts::Texts(Texts&& o) noexcept
    : info(o.info), size(o.size), room(o.room), links(std::move(o.links)) {
  o.info = nullptr;
  o.size = o.room = 0;
}

CShsData::Texts& CShsData::Texts::operator=(Texts&& o) noexcept {
  // Without this test a self-move would clear the row's own pointer. The target's old room is
  // simply dropped here, since its characters stay in a pool block until the next compaction.
  if (this != &o) {
    info = o.info;
    size = o.size;
    room = o.room;
    links = std::move(o.links);
    o.info = nullptr;
    o.size = o.room = 0;
  }
  return *this;
}

namespace {

constexpr int32_t kJapanCodeMin = 1000;
constexpr int32_t kJapanCodeMax = 47999;
constexpr int kTextEntries = 4;

// Both ends are included. Code 0, which Get_Shscode gives for a missing item, lies outside the
// range, so Japanshs is false for it.
bool IsJapanCode(int32_t code) { return code >= kJapanCodeMin && code <= kJapanCodeMax; }

// Resizes one of the arrays to 0..ubound; a size the machine cannot hold is
// the out-of-memory error, never a half-made array.
template <class V>
void ResizeTo(V& v, int64_t ubound) {
  // ubound is the last valid index, as the Redim methods pass it, so 5 makes six slots and -1
  // makes none. A smaller ubound drops the slots above it, and growth may move the array, which
  // ends the life of pointers taken from Item, Group or Point.
  try {
    v.resize(static_cast<size_t>(ubound + 1));
  } catch (const std::bad_alloc&) {
    throw runtime::Error(runtime::ErrOutOfMemory);
  } catch (const std::length_error&) {
    throw runtime::Error(runtime::ErrOutOfMemory);
  }
}

// The items of a long list are filled one after the other into room made
// at once: on large pages that costs a few hundred page faults instead of
// tens of thousands. A buffer of that size has a mapping of its own; advice
// the system does not take changes nothing.
void AdviseLargeBuffer(void* data, size_t bytes) {
#if defined(MADV_HUGEPAGE)
  constexpr size_t kLarge = 32u << 20;
  constexpr uintptr_t kPage = 2u << 20;
  if (bytes < kLarge) return;
  // Only whole 2 MiB pages inside the buffer are advised: the start is rounded up and the end
  // down. A 33 MiB buffer that begins 1 MiB past a page boundary gets advice for the 32 MiB from
  // the next boundary on.
  const auto from = (reinterpret_cast<uintptr_t>(data) + kPage - 1) & ~(kPage - 1);
  const auto to = (reinterpret_cast<uintptr_t>(data) + bytes) & ~(kPage - 1);
  if (to > from) ::madvise(reinterpret_cast<void*>(from), to - from, MADV_HUGEPAGE);
#else
  (void)data;
  (void)bytes;
#endif
}

// The index comes in as 64 bits so that callers can add offsets without overflow, and the negative
// test comes before any cast to size_t, where -1 would turn into a huge number.
template <class V>
bool Inside(const V& v, int64_t i) {
  return i >= 0 && i < static_cast<int64_t>(v.size());
}

// A value rounded to a multiple of 100 the way list files store municipal
// positions: truncated toward zero, plus 100 when the remainder is 50 or
// more (so negative values are only truncated).
int32_t Round100(int32_t v) {
  // C++ gives the remainder the sign of the value: 149 becomes 100 and 150 becomes 200, but -150
  // has remainder -50 and becomes -100.
  const int32_t r = v % 100;
  return v - r + (r >= 50 ? 100 : 0);
}

}  // namespace

// Text longer than the field is cut and shorter text is padded with blanks. The text must not be a
// view of the same field, because the field is blanked before the copy.
void SetField(ShsNameField& field, ustring_view text) {
  field.fill(u' ');
  std::copy_n(text.begin(), std::min<size_t>(text.size(), field.size()), field.begin());
}

ustring FieldText(const ShsNameField& field) {
  // Trimmed of blanks as runtime::Trim trims, in one copy.
  const ustring_view v(field.data(), field.size());
  // A field of blanks alone yields an empty string, so a name cleared by SetField reads back as
  // empty. Leading blanks are lost on the way back too.
  const size_t first = v.find_first_not_of(u' ');
  if (first == ustring_view::npos) return {};
  return ustring(v.substr(first, v.find_last_not_of(u' ') - first + 1));
}

// Each array starts with slot 0 alone. Group 0 starts at item 1, so a search over its range passes
// by item slot 0.
CShsData::CShsData() : groups_(1), items_(1), texts_(1), points_(1) {
  groups_[0].KenStasno = 1;
}

CShsData::~CShsData() = default;

// ---- The set --------------------------------------------------------------

void CShsData::RedimPreserve_Ken(int16_t count) {
  // count is the last index, not the number of groups. A smaller count shortens the array but
  // leaves grpEnd_ as it is; grpEnd_ only rises here.
  if (count < 0) return;
  ResizeTo(groups_, count);
  if (grpEnd_ < count) grpEnd_ = count;
}

void CShsData::RedimPreserve_Shs(int32_t count) {
  if (count < 0) return;
  // Both arrays are resized together, since the same number is used to index them.
  ResizeTo(items_, count);
  ResizeTo(texts_, count);
  if (shsMax_ < count) shsMax_ = count;
}

void CShsData::RedimPreserve_Line(int32_t count) {
  if (count < 0) return;
  ResizeTo(points_, count);
}

void CShsData::Reserve_Shs(int32_t count) {
  if (count < 0) return;
  try {
    // Advice is given only when the buffer was newly made, before the items are filled in. The
    // extra one is for slot 0, and the sizes of the arrays stay the same.
    const size_t before = items_.capacity();
    items_.reserve(static_cast<size_t>(count) + 1);
    texts_.reserve(static_cast<size_t>(count) + 1);
    if (items_.capacity() != before) {
      AdviseLargeBuffer(items_.data(), items_.capacity() * sizeof(ShsItem));
      AdviseLargeBuffer(texts_.data(), texts_.capacity() * sizeof(Texts));
    }
  } catch (const std::bad_alloc&) {
    throw runtime::Error(runtime::ErrOutOfMemory);
  } catch (const std::length_error&) {
    throw runtime::Error(runtime::ErrOutOfMemory);
  }
}

// Grows only, so it can be called before an edit without cutting off slots beyond the group's end.
void CShsData::EnsureItems(int32_t ubound) {
  if (ubound <= ShsUbound()) return;
  ResizeTo(items_, ubound);
  ResizeTo(texts_, ubound);
}

void CShsData::SetKs(int16_t first, int16_t last, int32_t regLineEnd) {
  grpSta_ = first;
  grpEnd_ = last;
  regLineEnd_ = regLineEnd;
  // The last group's KenEndsno must be set before this call, because shsMax_ is taken from it.
  // With no such group, shsMax_ keeps its value.
  if (const ShsGroup* g = Group(last)) shsMax_ = g->KenEndsno;
}

int32_t CShsData::GrpStasno() const { return Get_KenStasno(grpSta_); }
int32_t CShsData::GrpEndsno() const { return Get_KenEndsno(grpEnd_); }

// ---- Groups ---------------------------------------------------------------

const ShsGroup* CShsData::Group(int16_t k) const {
  return Inside(groups_, k) ? &groups_[static_cast<size_t>(k)] : nullptr;
}
ShsGroup* CShsData::Group(int16_t k) {
  return Inside(groups_, k) ? &groups_[static_cast<size_t>(k)] : nullptr;
}

// One group field: written through a member pointer, read back with a
// default outside the array.
#define ZARVO_GROUP_FIELD(LetName, GetName, Field, Type, ArgType)           \
  void CShsData::LetName(int16_t k, ArgType v) {                            \
    if (ShsGroup* g = Group(k)) g->Field = Type(v);                         \
  }                                                                         \
  Type CShsData::GetName(int16_t k) const {                                 \
    const ShsGroup* g = Group(k);                                           \
    return g ? g->Field : Type{};                                           \
  }
// Numbers are stored unchecked, so KenEndsno may point past the item array; Codeshsno and Delete
// cut it to the array's end. Text is taken as a view and returned as a copy.
ZARVO_GROUP_FIELD(Let_GrpName, Get_GrpName, GrpName, ustring, ustring_view)
ZARVO_GROUP_FIELD(Let_KenStasno, Get_KenStasno, KenStasno, int32_t, int32_t)
ZARVO_GROUP_FIELD(Let_KenEndsno, Get_KenEndsno, KenEndsno, int32_t, int32_t)
ZARVO_GROUP_FIELD(Let_KenTopLayer, Get_KenToplayer, KenTopLayer, uint8_t, uint8_t)
ZARVO_GROUP_FIELD(Let_KenUsgsMap1, Get_KenUsgsMap1, KenUsgsMap1, int32_t, int32_t)
ZARVO_GROUP_FIELD(Let_KenUsgsMap2, Get_KenUsgsMap2, KenUsgsMap2, int16_t, int16_t)
ZARVO_GROUP_FIELD(Let_KenDisable, Get_KenDisable, KenDisable, bool, bool)
ZARVO_GROUP_FIELD(Let_KenDatFname, Get_KenDatFname, KenDatFname, ustring, ustring_view)
ZARVO_GROUP_FIELD(Let_GrpInmap, Get_GrpInmap, GrpInmap, bool, bool)
#undef ZARVO_GROUP_FIELD

void CShsData::Let_GrpInmapAll(bool v) {
  // The counter is wider than a group number, so the loop still ends when grpEnd_ is 32767, where
  // a 16-bit counter could not pass it.
  for (int32_t k = grpSta_; k <= grpEnd_; ++k)
    if (ShsGroup* g = Group(static_cast<int16_t>(k))) g->GrpInmap = v;
}

// ---- Items by number ------------------------------------------------------

const ShsItem* CShsData::Item(int32_t n) const {
  return Inside(items_, n) ? &items_[static_cast<size_t>(n)] : nullptr;
}
ShsItem* CShsData::Item(int32_t n) {
  return Inside(items_, n) ? &items_[static_cast<size_t>(n)] : nullptr;
}

// While lanex_ is set no item counts as a line, and Get_Shspx and Get_Shspy return the stored px
// and py of a line instead of its first point.
bool CShsData::IsLine(int32_t n) const {
  const ShsItem* it = Item(n);
  return it && !lanex_ && ShsKind::IsLineKind(it->kubun);
}

int32_t CShsData::Get_LineX(int32_t n, int32_t j) const {
  const ShsItem* it = Item(n);
  // px is the index of the line's first point and j counts from there. A missing item gives -1,
  // which fails the range test. j is held to the whole point array, not to the item's own last
  // point.
  const int64_t p = it ? int64_t{it->px} + j : -1;
  return Inside(points_, p) ? points_[static_cast<size_t>(p)].x : 0;
}

int32_t CShsData::Get_LineY(int32_t n, int32_t j) const {
  const ShsItem* it = Item(n);
  const int64_t p = it ? int64_t{it->px} + j : -1;
  return Inside(points_, p) ? points_[static_cast<size_t>(p)].y : 0;
}

int32_t CShsData::LinePointmax(int32_t n) const {
  const ShsItem* it = Item(n);
  if (!it) return 0;
  // This is the highest j, not the number of points: a line over points 10 to 14 gives 4, and a
  // line without points gives -1. The clamp matters for other kinds, where px and py are positions
  // and can lie far apart.
  const int64_t d = int64_t{it->py} - it->px;
  return static_cast<int32_t>(std::clamp<int64_t>(d, INT32_MIN, INT32_MAX));
}

int32_t CShsData::Get_Shspx(int32_t n) const {
  if (IsLine(n)) return Get_LineX(n, 0);
  const ShsItem* it = Item(n);
  return it ? it->px : 0;
}

int32_t CShsData::Get_Shspy(int32_t n) const {
  if (IsLine(n)) return Get_LineY(n, 0);
  const ShsItem* it = Item(n);
  return it ? it->py : 0;
}

uint8_t CShsData::Get_Shskubun(int32_t n) const {
  const ShsItem* it = Item(n);
  return it ? it->kubun : 0;
}
int32_t CShsData::Get_Shscode(int32_t n) const {
  const ShsItem* it = Item(n);
  return it ? it->code : 0;
}
uint8_t CShsData::Get_Shspl(int32_t n) const {
  const ShsItem* it = Item(n);
  return it ? it->plevel : 0;
}
int16_t CShsData::Get_Shsvsize(int32_t n) const {
  const ShsItem* it = Item(n);
  return it ? it->vsize : 0;
}

ustring CShsData::Get_Shsname(int32_t n) const {
  const ShsItem* it = Item(n);
  return it ? FieldText(it->Name) : ustring();
}

ustring CShsData::Get_Shssyomi(int32_t n) const {
  const ShsItem* it = Item(n);
  return it ? FieldText(it->Yomi) : ustring();
}

ustring CShsData::Get_Shsname_All(int32_t n) const {
  // The three spellings of the town's name all find it.
  static constexpr ustring_view kSpellings[] = {u"塩竃", u"塩竈", u"塩釜"};
  // The whole name is replaced, not just the part that matched, so 塩釜市 comes back without its 市.
  ustring name = Get_Shsname(n);
  for (ustring_view s : kSpellings)
    if (name.find(s) != ustring::npos) return u"塩釜塩竈塩竃";
  return name;
}

ustring CShsData::z_Shsname_s(int32_t n) const {
  ustring name = Get_Shsname(n);
  const uint8_t k = Get_Shskubun(n);
  // A prefecture other than Hokkaido (code 1000), a city, town or village
  // loses its last character: 横浜市 -> 横浜, 東京都 -> 東京.
  const bool cut = (k == ShsKind::Prefecture && Get_Shscode(n) != 1000) || k == 24 || k == 25 || k == 26;
  // One UTF-16 unit is dropped whatever it is, with no check that it is a suffix. An empty name is
  // left alone because pop_back on an empty string is undefined.
  if (cut && !name.empty()) name.pop_back();
  return name;
}

ustring CShsData::Get_Labelstr(int32_t n, int16_t style) const {
  switch (style) {
    case 0: return Get_Shsname(n);
    case 1: return runtime::Trim(geo::WinHtml::YomiToRomaji(Get_Shssyomi(n)));
    case 2: return Get_Shssyomi(n);
    default: return {};
  }
}

bool CShsData::Japanshs(int32_t n) const { return IsJapanCode(Get_Shscode(n)); }

// Takes the first group whose end reaches n, so the ends must rise with the group number; the
// starts are not looked at. With ends 10 and 25, item 11 is in group 2 and item 26 gives 0.
int16_t CShsData::Get_GrpNo_Sno(int32_t n) const {
  if (n <= 0) return 0;
  for (size_t k = 1; k < groups_.size(); ++k)
    if (groups_[k].KenEndsno >= n) return static_cast<int16_t>(k);
  return 0;
}

ustring CShsData::Get_GrpName_Sno(int32_t n) const { return Get_GrpName(Get_GrpNo_Sno(n)); }

int32_t CShsData::Codeshsno(int32_t code) const {
  if (!IsJapanCode(code)) return 0;
  // The range runs from the start of the first group to the end of the last and is cut to the
  // array, which is why the loop can index directly. The lowest matching number wins, and 0 means
  // not found.
  const int64_t from = std::max<int64_t>(GrpStasno(), 0);
  const int64_t to = std::min<int64_t>(GrpEndsno(), ShsUbound());
  for (int64_t i = from; i <= to; ++i)
    if (items_[static_cast<size_t>(i)].code == code) return static_cast<int32_t>(i);
  return 0;
}

// ---- Texts ----------------------------------------------------------------

const CShsData::Texts* CShsData::TextsOf(int32_t n) const {
  return Inside(texts_, n) ? &texts_[static_cast<size_t>(n)] : nullptr;
}

CShsData::Texts* CShsData::TextsFor(int32_t n) {
  return Inside(texts_, n) ? &texts_[static_cast<size_t>(n)] : nullptr;
}

void CShsData::Set_Johostr(int32_t n, ustring_view text) { Set_flink(n, 0, text); }

// ---- The text pool ----------------------------------------------------------

namespace {
constexpr size_t kFirstBlockUnits = size_t{32} << 10;  // 64 KiB
constexpr size_t kMostBlockUnits = size_t{16} << 20;   // 32 MiB
// Counted in UTF-16 units, so about 2 MiB of abandoned text.
constexpr size_t kPackAfterWaste = size_t{1} << 20;
}  // namespace

char16_t* CShsData::PoolTake(size_t units) {
  if (units > poolLeft_) {
    // Blocks double in size: 32768 units first, then 65536, up to the limit. A larger request gets
    // a block of its own size, so 100000 units as the second block makes the next one 200000. What
    // was left of the previous block is not used again, but the block stays, so pointers into it
    // hold.
    const size_t block = std::max(units, poolNextBlock_ == 0 ? kFirstBlockUnits : poolNextBlock_);
    poolNextBlock_ = std::min(std::max(block, kFirstBlockUnits) * 2, kMostBlockUnits);
    pool_.push_back(std::unique_ptr<char16_t[]>(new char16_t[block]));
    AdviseLargeBuffer(pool_.back().get(), block * sizeof(char16_t));
    poolFree_ = pool_.back().get();
    poolLeft_ = block;
  }
  char16_t* p = poolFree_;
  poolFree_ += units;
  poolLeft_ -= units;
  poolUsed_ += units;
  return p;
}

// Stores a main text in the room the row already has, or takes new room from the pool when the
// text is longer. The row must be one of texts_, as compaction only updates the pointers found
// there.
void CShsData::SetInfo(Texts& t, ustring_view text) {
  if (text.size() > UINT32_MAX) throw runtime::Error(runtime::ErrOutOfMemory);
  if (text.size() <= t.room) {
    // memmove, because the text may be a view of this row's own characters. An empty text skips
    // it, since info can be null then. The room is kept for a later, longer text.
    if (!text.empty()) std::memmove(t.info, text.data(), text.size() * sizeof(char16_t));
    t.size = static_cast<uint32_t>(text.size());
    return;
  }
  char16_t* room = PoolTake(text.size());
  // The source may lie in the pool, as in CopyTexts; PoolTake frees no block, so it is still
  // readable here.
  std::memcpy(room, text.data(), text.size() * sizeof(char16_t));
  poolWaste_ += t.room;
  t.info = room;
  t.size = t.room = static_cast<uint32_t>(text.size());
  // This has to come last, when the row already points to its new room. Both limits must be
  // passed: more than 1048576 units abandoned, and more than half of all units handed out. Any
  // view of a pool text taken earlier is invalid after a compaction.
  if (poolWaste_ > kPackAfterWaste && poolWaste_ > poolUsed_ / 2) PoolCompact();
}

void CShsData::PoolCompact() {
  // The old blocks are held in a local until the function returns, because the loop still copies
  // from them. Resetting the counters makes the new pool start with small blocks again.
  std::vector<std::unique_ptr<char16_t[]>> old;
  old.swap(pool_);
  poolFree_ = nullptr;
  poolLeft_ = poolNextBlock_ = poolUsed_ = poolWaste_ = 0;
  for (Texts& t : texts_) {
    if (t.size == 0) {
      t.info = nullptr;
      t.room = 0;
      continue;
    }
    char16_t* room = PoolTake(t.size);
    std::memcpy(room, t.info, t.size * sizeof(char16_t));
    t.info = room;
    // Room shrinks to the exact size, so a text that grows after a compaction needs new room.
    t.room = t.size;
  }
}

void CShsData::CopyTexts(int32_t to, int32_t from) {
  Texts& dst = texts_[static_cast<size_t>(to)];
  const Texts& src = texts_[static_cast<size_t>(from)];
  // SetInfo may compact the pool, but that does not move the rows, so src stays valid for the
  // links below. The links are copied in full because each row owns its own set.
  SetInfo(dst, src.Info());
  dst.links = src.links ? std::make_unique<Texts::Links>(*src.links) : nullptr;
}

// Entry 0 is the main text in the pool; entries 1 to 3 are kept in links at j - 1. The links are
// created with the first non-empty one, so rows without any cost only a null pointer.
void CShsData::Set_flink(int32_t n, int16_t j, ustring_view text) {
  if (j < 0 || j >= kTextEntries) return;
  if (text.empty()) {
    // An empty text makes no row: where there is none, every entry is empty.
    Texts* t = TextsFor(n);
    if (t == nullptr) return;
    if (j == 0) {
      // Only the size is reset; the room stays with the row for the next text.
      t->size = 0;
    } else if (t->links) {
      (*t->links)[static_cast<size_t>(j) - 1].clear();
    }
    return;
  }
  // Assigned in place: a slot read again keeps the room of its last text.
  Texts* t = TextsFor(n);
  if (t == nullptr) return;
  if (j == 0) {
    SetInfo(*t, text);
    return;
  }
  if (!t->links) t->links = std::make_unique<Texts::Links>();
  (*t->links)[static_cast<size_t>(j) - 1].assign(text.data(), text.size());
}

ustring CShsData::Get_Joho(int32_t n) const { return Get_flink(n, 0); }

ustring CShsData::Get_flink(int32_t n, int16_t j) const {
  if (j < 0 || j >= kTextEntries) return {};
  const Texts* t = TextsOf(n);
  if (t == nullptr) return {};
  if (j == 0) return ustring(t->Info());
  return t->links ? (*t->links)[static_cast<size_t>(j) - 1] : ustring();
}

bool CShsData::Get_flinkari(int32_t n) const {
  const Texts* t = TextsOf(n);
  // Looks at entries 1 to 3 only; a main text alone gives false.
  if (!t || !t->links) return false;
  const Texts::Links& l = *t->links;
  return !l[0].empty() || !l[1].empty() || !l[2].empty();
}

ustring CShsData::Get_Johoonly(int32_t n) const {
  return ShsText::DecodeCharRefs(ShsText::HtmlToText(Get_Joho(n)));
}

ustring CShsData::SeekImg(int32_t n) const { return geo::WinHtml::GetAttrValue(Get_Joho(n), u"IMG SRC="); }

bool CShsData::Get_Johoari() const {
  // Slot 0 is left out, but slots past the last group's end are looked at as well. The size test
  // comes first to spare the conversion for empty rows.
  for (size_t i = 1; i < texts_.size(); ++i)
    if (texts_[i].size != 0 && !ShsText::HtmlToText(texts_[i].Info()).empty())
      return true;
  return false;
}

// ---- Fields of item sno ---------------------------------------------------

void CShsData::setName(ustring_view v) {
  if (ShsItem* it = Item(sno_)) SetField(it->Name, v);
}

void CShsData::setYomi(ustring_view v) {
  if (ShsItem* it = Item(sno_)) SetField(it->Yomi, v);
}

void CShsData::Set_NameYomi(ustring_view text) {
  const ustring yomi = geo::WinHtml::MidBetween(text, u"(", u")", u"IN");
  // When no parenthesis is found, open is npos and substr takes the whole text. A text such as
  // 横浜市() gives the name 横浜市 and clears the old reading.
  const size_t open = text.find(u'(');
  if (!yomi.empty()) {
    setName(runtime::Trim(text.substr(0, open)));
    setYomi(runtime::Trim(yomi));
  } else if (text.find(u"()") != ustring_view::npos) {
    setName(runtime::Trim(text.substr(0, open)));
    setYomi(u"");
  } else {
    setName(runtime::Trim(text));
    setYomi(u"");
  }
}

#define ZARVO_ITEM_SETTER(Setter, Field, Type) \
  void CShsData::Setter(Type v) {              \
    if (ShsItem* it = Item(sno_)) it->Field = v; \
  }
// These write the raw fields. For a line item, px and py are point indexes, so setting them
// changes which points belong to it.
ZARVO_ITEM_SETTER(setPx, px, int32_t)
ZARVO_ITEM_SETTER(setPy, py, int32_t)
ZARVO_ITEM_SETTER(setCode, code, int32_t)
ZARVO_ITEM_SETTER(setKubun, kubun, uint8_t)
ZARVO_ITEM_SETTER(setPlevel, plevel, uint8_t)
ZARVO_ITEM_SETTER(setVsize_Real, vsize, int16_t)
#undef ZARVO_ITEM_SETTER

int32_t CShsData::Px_Real() const {
  const ShsItem* it = Item(sno_);
  return it ? it->px : 0;
}

int32_t CShsData::Py_Real() const {
  const ShsItem* it = Item(sno_);
  return it ? it->py : 0;
}

// For the kinds scaled by 100, a stored 150 reads as 1.5; setVsize does the reverse.
float CShsData::vsize() const {
  const float stored = Get_Shsvsize(sno_);
  return ShsKind::IsSizeTimes100(kubun()) ? stored / 100.0f : stored;
}

void CShsData::setVsize(float v) {
  // Scaled in single precision, as the size always was.
  const float scaled = ShsKind::IsSizeTimes100(kubun()) ? v * 100.0f : v;
  const int16_t stored = runtime::CInt(static_cast<double>(scaled));  // error 6 outside 16 bits
  setVsize_Real(stored);
}

ustring CShsData::CodeStr() const {
  const uint8_t k = kubun();
  const int32_t c = code();
  // Padded to five digits, so 1000 is shown as 01000.
  if (ShsKind::IsMunicipality(k)) return runtime::Format(static_cast<long long>(c), u"00000");
  if (ShsKind::IsColourKind(k)) return ShsText::ColorLongToStr(c);
  return runtime::CStr(static_cast<long long>(c));
}

void CShsData::setCodeStr(ustring_view text) {
  // The kind decides how the text is read, so kubun must be set before this call.
  const int32_t c = ShsKind::IsColourKind(kubun()) ? ShsText::ColorStrToLong(ustring(text))
                                                   : runtime::CLng(runtime::Val(text));
  setCode(c);
}

void CShsData::OpenPxy(int32_t& x, int32_t& y, int16_t style) const {
  const uint8_t k = kubun();
  // Municipal positions are shown to 1/100 degree, except the set's last
  // item, which keeps its stored position.
  if (k >= 24 && k <= 27 && style == 0 && sno_ < Get_KenEndsno(grpEnd_)) {
    x = Round100(Px_Real());
    y = Round100(Py_Real());
    return;
  }
  StoredPxy(x, y);
}

void CShsData::StoredPxy(int32_t& x, int32_t& y) const {
  const uint8_t k = kubun();
  if (k >= 24 && k <= 27) {
    x = Px_Real();
    y = Py_Real();
    return;
  }
  x = px();
  y = py();
}

// ---- Editing items ----------------------------------------------------------

void CShsData::MoveItem(int32_t to, int32_t from) {
  items_[static_cast<size_t>(to)] = items_[static_cast<size_t>(from)];
  texts_[static_cast<size_t>(to)] = std::move(texts_[static_cast<size_t>(from)]);
}

int32_t CShsData::Add() {
  ShsGroup* g = Group(grpEnd_);
  if (!g || g->KenEndsno < 0 || g->KenEndsno == INT32_MAX) return 0;
  const int32_t e = g->KenEndsno + 1;
  // The array grows before KenEndsno is raised, so running out of memory leaves the group's range
  // as it was. A slot that already existed keeps its contents.
  EnsureItems(e);
  g->KenEndsno = e;
  if (shsMax_ < e) shsMax_ = e;
  return e;
}

int32_t CShsData::Insert() {
  ShsGroup* g = Group(grpEnd_);
  if (!g || g->KenEndsno < 0 || g->KenEndsno == INT32_MAX) return 0;
  const int32_t e = g->KenEndsno + 1;
  if (sno_ < 0 || sno_ >= e) return 0;  // no item sno to open a new one after
  EnsureItems(e);
  g->KenEndsno = e;
  if (ShsItem* next = Item(e + 1)) {
    SetField(next->Name, u"");
    SetField(next->Yomi, u"");
    next->kubun = 0;
    next->code = 0;
  }
  // Runs from the top down so that no row is overwritten before it has moved. With sno_ 2 and an
  // old end of 5, items 5, 4 and 3 go to 6, 5 and 4, slot 3 takes the new item, and 3 is returned.
  for (int32_t i = e; i >= sno_ + 2; --i) MoveItem(i, i - 1);
  // The new item: the fields of item sno, with no name, reading or texts.
  ShsItem& fresh = items_[static_cast<size_t>(sno_) + 1];
  fresh = items_[static_cast<size_t>(sno_)];
  SetField(fresh.Name, u"");
  SetField(fresh.Yomi, u"");
  texts_[static_cast<size_t>(sno_) + 1] = Texts{};
  if (shsMax_ < e) shsMax_ = e;
  return sno_ + 1;
}

int32_t CShsData::Delete() {
  ShsGroup* g = Group(grpEnd_);
  if (!g || sno_ < 0 || sno_ > ShsUbound()) return 0;
  const int32_t e = std::min(g->KenEndsno, ShsUbound());
  // Runs upward, each item filling the slot just vacated. With sno_ 2 and end 5, items 3 and 4
  // move to 2 and 3, then item 5 is copied to 4 and the end becomes 4.
  for (int32_t i = sno_ + 1; i < e; ++i) MoveItem(i - 1, i);
  // The former last slot keeps its contents, texts included.
  if (e > sno_) {
    items_[static_cast<size_t>(e) - 1] = items_[static_cast<size_t>(e)];
    // A copy, because a move would take the texts out of the last slot.
    CopyTexts(e - 1, e);
  }
  g->KenEndsno -= 1;
  shsMax_ -= 1;
  return sno_ - 1;
}

// ---- Points -----------------------------------------------------------------

const ShsLinePoint* CShsData::Point(int32_t p) const {
  return Inside(points_, p) ? &points_[static_cast<size_t>(p)] : nullptr;
}
ShsLinePoint* CShsData::Point(int32_t p) {
  return Inside(points_, p) ? &points_[static_cast<size_t>(p)] : nullptr;
}

// lineno_ is an index into the whole point array, not a position within the current line.
int32_t CShsData::LineX() const { return Inside(points_, lineno_) ? points_[static_cast<size_t>(lineno_)].x : 0; }
int32_t CShsData::LineY() const { return Inside(points_, lineno_) ? points_[static_cast<size_t>(lineno_)].y : 0; }
void CShsData::setLineX(int32_t v) {
  if (Inside(points_, lineno_)) points_[static_cast<size_t>(lineno_)].x = v;
}
void CShsData::setLineY(int32_t v) {
  if (Inside(points_, lineno_)) points_[static_cast<size_t>(lineno_)].y = v;
}

// The point range of item n when it lies inside the point array (a line
// without points, last = first - 1, included).
bool CShsData::LineRange(int32_t n, int32_t& first, int32_t& last) const {
  const ShsItem* it = Item(n);
  if (!it) return false;
  first = it->px;
  last = it->py;
  return first >= 0 && int64_t{last} >= int64_t{first} - 1 && last <= TotalLineEnd();
}

// Inserts a point after lineno_ and makes it the current one; with lineno_ at first - 1 it goes in
// front of the line. The result is 0 on success and on refusal alike, so only lineno_ or py shows
// whether a point was added.
int16_t CShsData::lineadd(int32_t x, int32_t y) {
  int32_t first = 0, last = 0;
  if (!LineRange(sno_, first, last)) return 0;
  if (int64_t{lineno_} < int64_t{first} - 1 || lineno_ > last) return 0;
  ShsItem& it = items_[static_cast<size_t>(sno_)];
  const int64_t after = int64_t{last} + 1;
  // A point at 0, 0 directly behind the line counts as unused and may be taken without moving the
  // line.
  const bool free = Inside(points_, after) && points_[static_cast<size_t>(after)].x == 0 &&
                    points_[static_cast<size_t>(after)].y == 0;
  if (!free) {
    // Move the line behind the end of the array, with room to grow.
    const int64_t u = TotalLineEnd();
    const int64_t count = int64_t{last} - first + 1;
    if (u + count + 100 > INT32_MAX) return 0;
    // Take a line at 10 to 12, lineno_ 11 and array end 50: the end becomes 153, the points are
    // copied to 51 to 53 and lineno_ becomes 52. The new point then lands at 53, the old last one
    // at 54. The 100 spare slots let later calls insert in place.
    ResizeTo(points_, u + count + 100);
    std::copy_n(points_.begin() + first, count, points_.begin() + (u + 1));
    lineno_ = static_cast<int32_t>(u + 1 + (int64_t{lineno_} - first));
    it.px = static_cast<int32_t>(u + 1);
    it.py = static_cast<int32_t>(u + count);
  }
  // Shifts from the end down, so each point is read before its slot is overwritten.
  for (int64_t p = it.py; p >= int64_t{lineno_} + 1; --p)
    points_[static_cast<size_t>(p) + 1] = points_[static_cast<size_t>(p)];
  ++lineno_;
  points_[static_cast<size_t>(lineno_)] = {x, y};
  ++it.py;
  return 0;
}

void CShsData::LineDel() {
  int32_t first = 0, last = 0;
  if (!LineRange(sno_, first, last)) return;
  if (lineno_ < first || lineno_ > last) return;
  // Later points of this line close the gap, and other lines keep their indexes because the array
  // does not shrink. lineno_ stays, so it now names the following point, or one past the line when
  // the last point was deleted.
  for (int32_t p = lineno_; p < last; ++p) points_[static_cast<size_t>(p)] = points_[static_cast<size_t>(p) + 1];
  --items_[static_cast<size_t>(sno_)].py;
}

}  // namespace placestore
