#include "mapextras/CAutoMap.h"
#include "mapextras/modNumbers.h"

#include <array>
#include <cmath>

#include "geo/CMpmstr.h"
#include "geo/CZahyo.h"
#include "geo/WinHtml.h"
#include "hostapi/Codes.h"
#include "mapextras/frmAutoMap.h"
#include "runtime/Error.h"
#include "runtime/Number.h"

namespace mapextras {

using runtime::ustring;
namespace WinHtml = geo::WinHtml;

namespace {

constexpr auto Single = modNumbers::LeadingSingle;

bool StartsWith(const ustring& s, std::u16string_view p) { return s.compare(0, p.size(), p) == 0; }

bool StartsWithAny(const ustring& s, std::initializer_list<std::u16string_view> list) {
  for (std::u16string_view p : list)
    if (StartsWith(s, p)) return true;
  return false;
}

bool HoldsAnything(const AutoMapEntry& e) {
  return !e.title.empty() || !e.palfname.empty() || e.x != 0 || e.y != 0 || e.zuho != 0 ||
         e.bai != 0 || e.houi != 0 || e.fukaku != 0 || e.idoh != 0 || e.keiw != 0;
}

}  // namespace

CAutoMap::CAutoMap() : options_(std::make_unique<frmAutoMap>()) {}
CAutoMap::~CAutoMap() = default;

int32_t CAutoMap::Command(int32_t pval, const ustring& text) {
  if (pval == 1) options_->Show(platform::vbModal);
  if (pval == 2) ReadLinks(text);
  return 0;
}

void CAutoMap::ReadLinks(const ustring& path) {
  ustring text;
  WinHtml::ReadAllText(path, text);  // an unreadable file gives no text
  ReadText(text);
}

void CAutoMap::ReadText(const ustring& text) {
  entries_.clear();
  building_ = {};
  counting_ = false;
  next_ = 0;
  const ustring upper = runtime::UCase(text);
  size_t at = upper.find(u"<BODY>");
  if (at == ustring::npos) at = upper.find(u"</TITLE>");
  if (at == ustring::npos) at = 0;
  // Each tag from its "<" to the next ">"; the search goes on from that
  // ">", so every turn moves forward.
  for (;;) {
    const size_t open = text.find(u'<', at);
    if (open == ustring::npos) break;
    const size_t close = text.find(u'>', open);
    if (close == ustring::npos) break;
    TakeTag(text.substr(open, close - open + 1));
    at = close;
  }
}

void CAutoMap::TakeTag(const ustring& tag) {
  const ustring t = runtime::UCase(tag);
  if (StartsWith(t, u"<!-- ZAR")) return;
  if (t.size() > 1 && t[1] == u'/') {
    if (StartsWithAny(t, {u"</HT", u"</BO", u"</HE", u"</UL", u"</OL", u"</DL", u"</TA", u"</CE"}))
      CloseEntry();
    return;
  }
  if (StartsWith(t, u"<A ")) {
    CloseEntry();
    ReadEntryAttrs(tag);
  } else if (StartsWithAny(t, {u"<ZA", u"<IM"})) {
    ReadEntryAttrs(tag);
  } else if (StartsWithAny(t, {u"<LI", u"<LH", u"<DT", u"<TR", u"<TH", u"<HT", u"<BO", u"<HE",
                               u"<UL", u"<OL", u"<DL", u"<TA", u"<CE", u"<HR", u"<!-"})) {
    CloseEntry();
  }
}

void CAutoMap::CloseEntry() {
  if (!counting_) return;  // what was read stays for the tags to come
  counting_ = false;
  if (entries_.size() < static_cast<size_t>(kMaxEntries)) entries_.push_back(building_);
  building_ = {};
}

void CAutoMap::ReadEntryAttrs(const ustring& tag) {
  AutoMapEntry& e = building_;
  ustring title = WinHtml::MidBetween(tag, u"ALT=\"", u"\"", u"IN");
  if (title.empty()) title = WinHtml::GetAttrValue(tag, u"ALT=");
  if (!title.empty()) e.title = title;

  const ustring pal = WinHtml::GetAttrValue(tag, u"MAPPALFILE=");
  if (!pal.empty()) e.palfname = pal;

  const ustring pos = WinHtml::GetAttrValue(tag, u"POS=");
  if (pos.find(u',') != ustring::npos) {
    e.y = geo::CZahyo::HTtoLHT(Single(WinHtml::CommaHead(pos)));
    e.x = geo::CZahyo::HTtoLHT(Single(WinHtml::CommaTail(pos)));
    counting_ = true;
  }

  const float bai = Single(WinHtml::GetAttrValue(tag, u"BAI="));
  if (bai != 0) {
    e.bai = bai;
    counting_ = true;
  }

  // The spans are kept as written: a span of half a degree (0.30) is as
  // much a span as one of two.
  const float idoh = Single(WinHtml::GetAttrValue(tag, u"IDOH="));
  const float keiw = Single(WinHtml::GetAttrValue(tag, u"KEIW="));
  if (idoh != 0 && keiw != 0) {
    e.idoh = idoh;
    e.keiw = keiw;
    counting_ = true;
  }

  const ustring houi = WinHtml::GetAttrValue(tag, u"HOUI=");
  if (!houi.empty()) e.houi = Single(houi) + 1;

  const float fukaku = Single(WinHtml::GetAttrValue(tag, u"FUKAKU="));
  if (fukaku != 0) e.fukaku = 90 - fukaku;

  const ustring projection = WinHtml::GetAttrValue(tag, u"PROJECTION=");
  if (!projection.empty()) e.zuho = geo::CMpmstr().GetProj(projection);
}

int16_t CAutoMap::TimerWork(int32_t& x, int32_t& y, float& bai, float& idoh, float& keiw,
                            float& houi, float& fukaku, float& fukakubai, int16_t& zuho,
                            ustring& palfname) {
  // A text that ends inside a link it never closed leaves that link as the
  // only one to show: with no finished entry the tour steps to it.
  const bool pending = entries_.empty() && HoldsAnything(building_);
  if (entries_.empty() && !pending) return 0;
  if (pending || next_ < 0 || static_cast<size_t>(next_) >= entries_.size()) next_ = 0;
  const AutoMapEntry& e = pending ? building_ : entries_[static_cast<size_t>(next_)];
  houi = 0;
  if (!e.palfname.empty()) palfname = e.palfname;
  if (e.x != 0 || e.y != 0) {
    x = e.x;
    y = e.y;
  }
  if (e.idoh > 0) {
    idoh = e.idoh;
    keiw = e.keiw;
  } else if (e.bai > 0) {
    bai = e.bai;
  }
  if (e.houi != 0) houi = e.houi - 1;
  if (e.fukaku > 0) fukaku = e.fukaku;
  if (e.zuho > 0) zuho = static_cast<int16_t>(e.zuho - 1);
  (void)fukakubai;  // no attribute sets it
  if (!pending) next_ = static_cast<int16_t>((next_ + 1) % static_cast<int>(entries_.size()));
  return hostapi::kRemakeLive;
}

}  // namespace mapextras
