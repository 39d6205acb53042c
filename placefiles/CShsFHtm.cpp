#include "placefiles/CShsFHtm.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <iterator>
#include <new>
#include <stdexcept>

#include "hostapi/Codes.h"
#include "placefiles/ListText.h"
#include "placestore/CShsItemk.h"
#include "placestore/ShsText.h"
#include "runtime/Error.h"
#include "runtime/Number.h"

namespace placefiles {
namespace {

using placestore::CShsData;
using placestore::ShsItem;
using runtime::ustring;
using runtime::ustring_view;
namespace ShsKind = placestore::ShsKind;

constexpr int32_t kGrowStep = 100;
constexpr int32_t kDefaultX = 1395000;  // 139.5 E
constexpr int32_t kDefaultY = 350000;   // 35 N
constexpr uint8_t kDefaultKind = 130;
constexpr uint8_t kDefaultLevel = 7;
constexpr uint8_t kSelectLevel = 20;
constexpr uint8_t kResetKind = 1;

enum class TagKind { SystemComment, Anchor, Carrier, Ending, Other };

struct TagPrefix {
  ustring_view prefix;  // upper case
  TagKind kind;
};

// By first characters, the first match counts ("<!-- ZAR" before "<!-").
constexpr TagPrefix kTagPrefixes[] = {
    {u"<!-- ZAR", TagKind::SystemComment},
    {u"<A ", TagKind::Anchor},
    {u"<IM", TagKind::Carrier},
    {u"<ZA", TagKind::Carrier},
    {u"<LI", TagKind::Ending},  {u"<LH", TagKind::Ending},  {u"<DT", TagKind::Ending},
    {u"<TR", TagKind::Ending},  {u"<TH", TagKind::Ending},  {u"<HT", TagKind::Ending},
    {u"<BO", TagKind::Ending},  {u"<HE", TagKind::Ending},  {u"<UL", TagKind::Ending},
    {u"<OL", TagKind::Ending},  {u"<DL", TagKind::Ending},  {u"<TA", TagKind::Ending},
    {u"<CE", TagKind::Ending},  {u"<HR", TagKind::Ending},  {u"<!-", TagKind::Ending},
    {u"</HT", TagKind::Ending}, {u"</BO", TagKind::Ending}, {u"</HE", TagKind::Ending},
    {u"</UL", TagKind::Ending}, {u"</OL", TagKind::Ending}, {u"</DL", TagKind::Ending},
    {u"</TA", TagKind::Ending}, {u"</CE", TagKind::Ending},
};

constexpr size_t kPrefixCount = std::size(kTagPrefixes);

// The prefixes by their second character, each group in the order above:
// prefixes with other second characters never match the same tag.
struct PrefixGroups {
  uint8_t first[129] = {};         // group of character c: order[first[c]..first[c + 1])
  uint8_t order[kPrefixCount] = {};
};

constexpr PrefixGroups MakePrefixGroups() {
  PrefixGroups g;
  size_t n = 0;
  for (size_t c = 0; c < 128; ++c) {
    g.first[c] = static_cast<uint8_t>(n);
    for (size_t i = 0; i < kPrefixCount; ++i) {
      if (kTagPrefixes[i].prefix[1] == c) g.order[n++] = static_cast<uint8_t>(i);
    }
  }
  g.first[128] = static_cast<uint8_t>(n);
  return g;
}

constexpr PrefixGroups kPrefixGroups = MakePrefixGroups();

TagKind KindOf(ustring_view tag) {
  // Most tags of a page (<BR>, <TD>, </A>) match no prefix: the second and
  // third characters rule nearly all of them out before any comparison.
  if (tag.size() < 3) return TagKind::Other;
  const auto upper = [](char16_t c) -> char16_t { return c >= u'a' && c <= u'z' ? c - (u'a' - u'A') : c; };
  const char16_t second = upper(tag[1]), third = upper(tag[2]);
  if (second >= 128) return TagKind::Other;
  for (size_t k = kPrefixGroups.first[second]; k < kPrefixGroups.first[second + 1]; ++k) {
    const TagPrefix& p = kTagPrefixes[kPrefixGroups.order[k]];
    if (p.prefix[2] == third && StartsWithUpper(tag, p.prefix)) return p.kind;
  }
  return TagKind::Other;
}

// A single's value as the decimal text CodeStr reads back whole
// (16777217 -> 16777216, never an exponent for the whole numbers a code holds).
ustring SingleText(float v) {
  char buf[64];
  const double d = v;
  if (d == std::floor(d) && std::fabs(d) < 1e18) {
    std::snprintf(buf, sizeof buf, "%.0f", d);
  } else {
    std::snprintf(buf, sizeof buf, "%.9g", d);
  }
  ustring out;
  for (const char* p = buf; *p != 0; ++p) out.push_back(static_cast<char16_t>(*p));
  return out;
}

float ReadSingle(ustring_view t) { return static_cast<float>(runtime::Val(t)); }

// Whether the stretch is tags only, one after the other, none of them a
// "</A>", "<BR>" or "<P>" and none holding another "<": its visible text is
// empty, as HtmlToText would find at length ("<TR><TD>" before each anchor
// of a page).
bool OnlyTags(ustring_view stretch) {
  if (stretch.empty()) return false;
  for (size_t i = 0; i < stretch.size();) {
    if (stretch[i] != u'<') return false;
    const size_t gt = FindUnit(stretch, u'>', i + 1);
    if (gt == ustring_view::npos) return false;
    const ustring_view tag = stretch.substr(i, gt - i + 1);
    if (tag.find(u'<', 1) != ustring_view::npos) return false;
    if ((tag.size() == 4 && (StartsWithUpper(tag, u"</A>") || StartsWithUpper(tag, u"<BR>"))) ||
        (tag.size() == 3 && StartsWithUpper(tag, u"<P>"))) {
      return false;
    }
    i = gt + 1;
  }
  return true;
}

// Whether the name of item sno is empty (as Name() reads it), without
// making the text.
bool NameBlank(const CShsData& sx) {
  const ShsItem* it = sx.Item(sx.sno());
  if (it == nullptr) return true;
  for (const char16_t c : it->Name) {
    if (c != u' ') return false;
  }
  return true;
}

constexpr int64_t kMaxColour = 0xFFFFFF;

// The attributes of links 1, 2 and 3.
constexpr std::array<ustring_view, 3> kLinks{u"HREF", u"HREF2", u"HREF3"};

}  // namespace

struct CShsFHtm::Read {
  CShsData& sx;
  ustring_view text;
  int32_t next = 0;        // slot of the open item
  int32_t nextPoint = 0;   // number the next point receives
  int32_t firstPoint = 0;  // nextPoint when the open item opened
  size_t textStart = 0;    // "<" of the tag that opened the open item
  bool nameFlag = false;   // an ALT name was read
  bool posFlag = false;    // a position was read (point items)
  bool attributed = false; // a tag's attributes were applied
  ustring contents;        // the content comments, given to the set at the end
  bool hasContents = false;
  // The information text of a stretch that was not taken: it stays in the
  // open slot until the next item clears it, so it is stored only when
  // nothing does (the last stretch of the page) - most are "<TR><TD>".
  ustring_view untaken;
  bool hasUntaken = false;
  size_t scanStart = 0;    // where reading began
  int32_t reserved = 0;    // items the set has room for, as far as known

  bool IsLine() const { return sx.IsLine(next); }
  // A line item's points are its own when it has any.
  bool LinePositioned() const { return sx.Py_Real() >= sx.Px_Real(); }
};

CShsFHtm::CShsFHtm(Events* events) : events_(events) {}
CShsFHtm::~CShsFHtm() = default;

void CShsFHtm::Report(int number, const char16_t* routine) {
  if (events_ != nullptr) events_->Command(hostapi::kEvError, number, routine);
}

template <class Step>
void CShsFHtm::Try(const char16_t* routine, Step step) {
  try {
    runtime::ResumeNext(step, [&](const runtime::Error& e) { Report(e.number, routine); });
  } catch (const std::bad_alloc&) {
    Report(runtime::ErrOutOfMemory, routine);
  } catch (const std::length_error&) {
    Report(runtime::ErrOutOfMemory, routine);
  }
}

void CShsFHtm::JFilereadsubHTML(int32_t shsofset, int32_t& lineofset, ustring_view hrem,
                                CShsData& sx) {
  Read r{sx, hrem};
  r.next = shsofset < 0 ? 0 : shsofset;
  r.nextPoint = lineofset < 0 ? 0 : lineofset;
  if (!pos_) pos_ = std::make_unique<CShsFHtmS>();

  size_t start = FindUpper(hrem, u"<BODY>");
  if (start == ustring_view::npos) start = FindUpper(hrem, u"</TITLE>");
  if (start == ustring_view::npos) start = 0;
  r.scanStart = start;

  Try(u"JfilereadsubHTML", [&] {
    if (linkMode_) return;
    sx.RedimPreserve_Shs(r.next + kGrowStep);
    sx.RedimPreserve_Line(r.nextPoint + kGrowStep);
    sx.RedimPreserve_Ken(static_cast<int16_t>(sx.Grpend() + 1));
  });
  Try(u"JfilereadsubHTML", [&] { z_HtmlItemNew(r, start); });

  // Tags from "<" to the first ">" after it. Text after the last tag
  // belongs to no item; an unclosed "<" ends the open item where it stands.
  size_t end = start;
  for (size_t from = start;;) {
    const size_t lt = FindUnit(hrem, u'<', from);
    if (lt == ustring_view::npos) break;
    const size_t gt = FindUnit(hrem, u'>', lt + 1);
    if (gt == ustring_view::npos) {
      end = lt;
      break;
    }
    z_Html1Htc(r, lt, hrem.substr(lt, gt - lt + 1));
    end = gt + 1;
    from = gt + 1;
  }
  Try(u"JfilereadsubHTML", [&] { z_HtmlItemEnd(r, end); });
  if (r.hasUntaken) Try(u"JfilereadsubHTML", [&] { StoreUntaken(r); });
  if (r.hasContents) Try(u"z_Html1Htc", [&] { sx.setHtmlcontstr(r.contents); });

  lineofset = r.nextPoint - 1;
  if (linkMode_) return;
  Try(u"JfilereadsubHTML", [&] {
    const int16_t group = static_cast<int16_t>(sx.Grpend() - 1);
    sx.Let_KenEndsno(group, r.next - 1);
    sx.SetKs(0, group, r.nextPoint - 1);
  });
}

void CShsFHtm::z_Html1Htc(Read& r, size_t tagStart, ustring_view tag) {
  Try(u"z_Html1Htc", [&] {
    r.sx.setSno(r.next);
    switch (KindOf(tag)) {
      case TagKind::SystemComment:
        if (FindUpper(tag, u"ZARVOCONT") != ustring_view::npos) {
          // One that holds another "<" shows as text where the page's text
          // is shown ("<!-- ZARVOCONT<BR>": the break is taken out first),
          // so it is no content comment: written back at the head of the
          // list, it would read as an item of its own.
          if (tag.find(u'<', 1) != ustring_view::npos) break;
          // Gathered here and stored once: a page may hold very many.
          if (!r.hasContents) r.contents = r.sx.Htmlcontstr();
          r.hasContents = true;
          r.contents += tag;
        } else {
          tag_.Parse(tag);
          PointComment(r);
        }
        break;
      case TagKind::Anchor:
        z_HtmlItemEnd(r, tagStart);
        z_HtmlItemNew(r, tagStart);
        tag_.Parse(tag);
        z_Htmlmapcode(r);
        break;
      case TagKind::Carrier:
        tag_.Parse(tag);
        if (r.attributed) {
          ApplyLaterCarrier(r);
        } else {
          z_Htmlmapcode(r);
        }
        break;
      case TagKind::Ending:
        z_HtmlItemEnd(r, tagStart);
        z_HtmlItemNew(r, tagStart);
        break;
      case TagKind::Other: break;
    }
  });
}

void CShsFHtm::GrowItems(Read& r) {
  if (linkMode_) return;
  if (r.next % kGrowStep == 0 || r.next >= r.sx.ShsUbound()) {
    ReserveItems(r, r.next + kGrowStep);
    r.sx.RedimPreserve_Shs(r.next + kGrowStep);
  }
}

// Room for as many items as the page seems to hold, judged by the items
// read so far and the text still to read, so that a long page does not move
// its items again and again as they grow. Never more than the text itself
// would take as items: a guess wrong by far costs no memory.
void CShsFHtm::ReserveItems(Read& r, int32_t need) {
  if (need <= r.reserved) return;
  const size_t done = r.textStart > r.scanStart ? r.textStart - r.scanStart : 0;
  if (r.next <= 1 || done == 0) return;
  const size_t total = r.text.size() - r.scanStart;
  constexpr size_t kCharsPerItemAtLeast = 64;
  const double guess = static_cast<double>(r.next) * static_cast<double>(total) / static_cast<double>(done) * 1.1;
  const double most = static_cast<double>(total / kCharsPerItemAtLeast);
  const double room = std::min(guess, most) + kGrowStep;
  if (room <= need || room > INT32_MAX) return;
  r.reserved = static_cast<int32_t>(room);
  try {
    r.sx.Reserve_Shs(r.reserved);
  } catch (const runtime::Error&) {
    // No room for the guess: the items grow as they come.
  }
}

void CShsFHtm::GrowPoints(Read& r) {
  if (r.nextPoint % kGrowStep == 0 || r.nextPoint > r.sx.TotalLineEnd()) {
    r.sx.RedimPreserve_Line(r.nextPoint + kGrowStep);
  }
}

void CShsFHtm::z_HtmlItemNew(Read& r, size_t start) {
  GrowItems(r);
  r.sx.setSno(r.next);
  if (ShsItem* it = r.sx.Item(r.next)) {
    *it = ShsItem{};
    it->kubun = kResetKind;
  }
  for (int16_t j = 0; j <= 3; ++j) r.sx.Set_flink(r.next, j, u"");
  r.hasUntaken = false;
  r.textStart = start;
  r.nameFlag = false;
  r.posFlag = false;
  r.attributed = false;
  r.firstPoint = r.nextPoint;
}

void CShsFHtm::z_Htmlmapcode(Read& r) {
  CShsData& sx = r.sx;
  const ListTag& tag = tag_;
  r.attributed = true;
  sx.setSno(r.next);
  ustring_view v;
  Try(u"z_Htmlmapcode", [&] { ReadName(r); });
  Try(u"z_Htmlmapcode", [&] {
    if (!tag.Find(u"CODE", v)) return;
    const float code = ReadSingle(v);
    if (code != 0.0f) sx.setCodeStr(SingleText(code));
  });
  Try(u"z_Htmlmapcode", [&] {
    const ustring type = tag.Value(u"TYPE");
    if (type.empty()) {
      if (!linkMode_) sx.setKubun(kDefaultKind);
      return;
    }
    sx.setKubun(KindOfWord(type));
    const ustring colour = tag.Value(u"COLOR");
    if (!colour.empty()) {
      if (ShsKind::IsColourKind(sx.kubun()) && placestore::ShsText::ColorDigits(colour, kMaxColour) > uint64_t{kMaxColour}) {
        throw runtime::Error(runtime::ErrOverflow);  // no colour: the code stays as it is
      }
      sx.setCodeStr(colour);
    }
    if (tag.Find(u"VAL", v) && !v.empty()) sx.setVsize(ReadSingle(v));
  });
  Try(u"z_Htmlmapcode", [&] {
    // A colour is 24 bits; a wider one would be written back as another.
    const int32_t code = sx.code();
    if (ShsKind::IsColourKind(sx.kubun()) && (code < 0 || code > kMaxColour)) {
      sx.setCode(0);
      throw runtime::Error(runtime::ErrOverflow);
    }
  });
  Try(u"z_Htmlmapcode", [&] {
    if (!tag.Find(u"VL", v) || v.empty()) {
      if (!linkMode_) sx.setPlevel(kDefaultLevel);
      return;
    }
    sx.setPlevel(StartsWithUpper(v, u"SELECT") && v.size() == 6 ? kSelectLevel
                                                                 : runtime::CByte(runtime::Val(v)));
  });
  Try(u"z_Htmlmapcode", [&] {
    for (int16_t j = 1; j <= 3; ++j) {
      const ustring link = tag.Value(kLinks[j - 1]);
      if (!link.empty()) sx.Set_flink(r.next, j, link);
    }
  });
  if (linkMode_) return;
  Try(u"z_Htmlmapcode", [&] { ReadPosition(r); });
}

uint8_t CShsFHtm::KindOfWord(const ustring& type) {
  // A page names few kinds, each over and over: each word is looked up once.
  constexpr size_t kMostWords = 256;
  if (const auto it = kindOfWord_.find(type); it != kindOfWord_.end()) return it->second;
  const uint8_t kind = kinds_.Get_Itemkubun(type);
  if (kindOfWord_.size() < kMostWords) kindOfWord_.emplace(type, kind);
  return kind;
}

void CShsFHtm::ReadName(Read& r) {
  ustring_view v;
  if (!tag_.Find(u"ALT", v) || v.empty()) return;
  ustring name, yomi;
  ListText::SplitNameYomi(v, name, yomi);
  r.sx.setSno(r.next);
  r.sx.setName(name);
  r.sx.setYomi(yomi);
  r.nameFlag = true;
}

void CShsFHtm::ReadPosition(Read& r) {
  CShsData& sx = r.sx;
  int32_t x = 0, y = 0;
  const bool found = pos_->HtmlPosSub(tag_, x, y);
  sx.setSno(r.next);
  if (!r.IsLine()) {
    r.posFlag = found;
    sx.setPx(found ? x : 0);
    sx.setPy(found ? y : 0);
    return;
  }
  // A line's anchor gives its first point; without a position it has none
  // yet, and the point comments bring them.
  sx.setPx(r.nextPoint);
  sx.setPy(r.nextPoint - 1);
  if (found) AppendPoint(r, x, y);
}

void CShsFHtm::AppendPoint(Read& r, int32_t x, int32_t y) {
  CShsData& sx = r.sx;
  if (r.nextPoint > sx.TotalLineEnd()) sx.RedimPreserve_Line(r.nextPoint + kGrowStep);
  sx.setLineno(r.nextPoint);
  sx.setLineX(x);
  sx.setLineY(y);
  sx.setSno(r.next);
  sx.setPy(r.nextPoint);
  ++r.nextPoint;
  GrowPoints(r);
}

void CShsFHtm::PointComment(Read& r) {
  if (linkMode_ || !r.IsLine()) return;  // only a line item takes points
  int32_t x = 0, y = 0;
  if (pos_->HtmlPosSub(tag_, x, y)) AppendPoint(r, x, y);
}

void CShsFHtm::ApplyLaterCarrier(Read& r) {
  CShsData& sx = r.sx;
  const ListTag& tag = tag_;
  sx.setSno(r.next);
  Try(u"z_Htmlmapcode", [&] {
    if (!r.nameFlag) ReadName(r);
  });
  Try(u"z_Htmlmapcode", [&] {
    for (int16_t j = 1; j <= 3; ++j) {
      const ustring link = tag.Value(kLinks[j - 1]);
      if (!link.empty() && sx.Get_flink(r.next, j).empty()) sx.Set_flink(r.next, j, link);
    }
  });
  if (linkMode_ || r.posFlag || r.IsLine()) return;
  Try(u"z_Htmlmapcode", [&] {
    int32_t x = 0, y = 0;
    if (!pos_->HtmlPosSub(tag, x, y)) return;
    sx.setPx(x);
    sx.setPy(y);
    r.posFlag = true;
  });
}

void CShsFHtm::z_HtmlItemEnd(Read& r, size_t end) {
  if (end <= r.textStart) return;
  CShsData& sx = r.sx;
  const ustring_view stretch = r.text.substr(r.textStart, end - r.textStart);
  sx.setSno(r.next);
  if (linkMode_) {
    sx.Set_Johostr(r.next, stretch);
    const int32_t target = sx.Codeshsno(sx.code());
    if (target > 0 && target != r.next) {
      for (int16_t j = 0; j <= 3; ++j) sx.Set_flink(target, j, sx.Get_flink(r.next, j));
    }
    return;
  }
  // A stretch ending in this slot takes the place of an earlier one.
  r.hasUntaken = false;
  const int32_t slot = r.next;
  const bool positioned = r.IsLine() ? r.LinePositioned() : r.posFlag;
  if (sx.kubun() != kResetKind && positioned && r.nameFlag) {
    if (layer_ > 0 && sx.plevel() > layer_) {
      Untaken(r, stretch);
      GiveBackPoints(r);
    } else {
      sx.Set_Johostr(slot, stretch);
      Accept(r);
    }
    return;
  }
  bool taken = false;
  try {
    taken = AcceptVisible(r, stretch);
  } catch (...) {
    // A step that failed leaves the text where it always was.
    sx.Set_Johostr(slot, stretch);
    throw;
  }
  if (taken) {
    sx.Set_Johostr(slot, stretch);
  } else {
    Untaken(r, stretch);
    GiveBackPoints(r);
  }
}

void CShsFHtm::Untaken(Read& r, ustring_view stretch) {
  r.untaken = stretch;
  r.hasUntaken = true;
}

void CShsFHtm::StoreUntaken(Read& r) {
  r.hasUntaken = false;
  r.sx.Set_Johostr(r.next, r.untaken);
}

bool CShsFHtm::AcceptVisible(Read& r, ustring_view stretch) {
  CShsData& sx = r.sx;
  ustring visible;
  if (!OnlyTags(stretch)) {
    visible = placestore::ShsText::HtmlToText(stretch);
    if (!visible.empty() && (visible[0] == u'\r' || visible[0] == u'\n')) visible.clear();
    placestore::ShsText::CrlfDel(visible);
    visible = ustring(ListText::TrimView(visible));
  }
  if (!r.nameFlag) {
    ustring name, yomi;
    if (!visible.empty()) {
      ListText::SplitNameYomi(visible, name, yomi);
      sx.setYomi(yomi);
    }
    sx.setName(name);
  }
  const bool positioned = r.IsLine() ? r.LinePositioned() : r.posFlag;
  if (NameBlank(sx) && (visible.empty() || !positioned)) return false;
  if (!positioned) {
    if (r.IsLine()) {
      // One point at the default position, so the line keeps point numbers
      // of its own.
      sx.setPx(r.nextPoint);
      AppendPoint(r, kDefaultX, kDefaultY);
    } else {
      sx.setPx(kDefaultX);
      sx.setPy(kDefaultY);
    }
  }
  if (sx.kubun() == kResetKind) sx.setKubun(kDefaultKind);
  Accept(r);
  return true;
}

void CShsFHtm::Accept(Read& r) { ++r.next; }

void CShsFHtm::GiveBackPoints(Read& r) {
  for (int32_t p = r.firstPoint; p < r.nextPoint; ++p) {
    r.sx.setLineno(p);
    r.sx.setLineX(0);
    r.sx.setLineY(0);
  }
  r.nextPoint = r.firstPoint;
}

}  // namespace placefiles
