/*
 * Feeds the modal map settings dialog and takes back its answers. GetFileProp hands over the
 * attribute text and parses its position into x_ and y_; IdoKdoSet may replace that pair,
 * GetFilePosStr writes it out as an attribute again, and OkFileProp sends the edited text to the
 * host.
 */
#include "mapextras/CMapItem.h"
#include "mapextras/modNumbers.h"

#include "geo/CZahyo.h"
#include "geo/WinHtml.h"
#include "platform/Application.h"
#include "platform/WinHelp.h"
#include "runtime/Error.h"
#include "runtime/Number.h"

namespace mapextras {

using runtime::ustring;
namespace WinHtml = geo::WinHtml;

namespace {

constexpr auto Single = modNumbers::LeadingSingle;

}  // namespace

CMapItem::CMapItem(mapengine::CMapItem::Events& events) : events_(events) {}
CMapItem::~CMapItem() = default;

void CMapItem::Show(int16_t, const ustring& fontName, float fontSize, int16_t charset,
                    const ustring& linktext, const ustring& choice) {
  fontName_ = fontName;
  fontSize_ = fontSize;
  charset_ = charset;
  text_ = linktext;
  choice_ = choice;
  // A page set before Show is overwritten here, and ok_ is cleared so that an earlier OK cannot
  // pass for this showing's.
  page_ = frmMapItem::kMapPage;
  ok_ = false;
  frmMapItem::Events& self = *this;
  form_ = std::make_unique<frmMapItem>(self, events_);
  form_->Show(platform::vbModal);
  form_.reset();
}

void CMapItem::GetFont(platform::Form& frm) {
  if (!fontName_.empty()) frm.setFontName(fontName_);
  if (fontSize_ > 0) frm.setFontSize(fontSize_);
  frm.setFontCharset(charset_);
}

void CMapItem::SetPalMname(platform::ComboBox& cbo) {
  // The list ends with a comma; an empty entry adds nothing.
  for (ustring rest = choice_; !rest.empty(); rest = WinHtml::CommaTail(rest)) {
    const ustring entry = WinHtml::CommaHead(rest);
    if (!entry.empty()) cbo.AddItem(entry);
  }
  if (cbo.ListCount() > 0) cbo.setListIndex(0);
}

void CMapItem::GetFileProp(ustring&, ustring&, ustring& attrs, ustring& lat, ustring& lon) {
  attrs = text_;
  const ustring pos = WinHtml::GetAttrValue(text_, u"POS=");
  // Without a comma there is no pair to split: lat and lon stay as passed in, and x_ and y_ keep
  // their values, 0 in a new controller.
  if (pos.find(u',') == ustring::npos) return;
  // The text gives latitude first, while the results come back as x, the longitude, and then y.
  geo::CZahyo::HTtoLHTA(Single(WinHtml::CommaHead(pos)), Single(WinHtml::CommaTail(pos)), x_, y_);
  lat = geo::CZahyo::FormIdoNS(y_, 1);
  lon = geo::CZahyo::FormKdoEW(x_, 1);
}

void CMapItem::GetFilePosStr(ustring& pos) {
  pos = u"POS=\"" + geo::CZahyo::LHtoHStr(y_) + u"," + geo::CZahyo::LTtoTStr(x_) + u"\"";
}

// The program's page, at the dialog's topic (its start without one).
void CMapItem::ShowHelp(platform::Form&) {
  platform::WinHelp(nullptr, platform::App::HelpFile(), platform::HELP_CONTEXT, static_cast<uint32_t>(helpCont_));
}

void CMapItem::OkFileProp(const ustring&, const ustring& attrs) { events_.MapSetRet(attrs); }

void CMapItem::IdoKdoSet(ustring& lat, ustring& lon, bool& found) {
  ustring name;
  // The host works on copies, so values it leaves behind without found do not reach x_ and y_.
  // Both texts are rewritten in either case.
  int32_t x = x_, y = y_;
  found = false;
  events_.Getpos(name, x, y, found);
  if (found) {
    x_ = x;
    y_ = y;
  }
  lat = geo::CZahyo::FormIdoNS(y_, 1);
  lon = geo::CZahyo::FormKdoEW(x_, 1);
}

}  // namespace mapextras
