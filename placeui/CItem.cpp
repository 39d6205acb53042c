/*
 * Runs one opening of the property dialog between the form and the data set. SnoLno reads the item
 * into loaded_ and edited_; Show then blocks while the form calls back here to be filled, to
 * report changes and to confirm. Edits of name, reading and position gather in edited_, and the
 * other fields are read from the form on OK. The set works on a current item and a current point,
 * so setSno and setLineno must come before the reads and writes that depend on them.
 */
#include "placeui/CItem.h"

#include <algorithm>
#include <string_view>

#include "geo/CZahyo.h"
#include "placestore/CShsItemk.h"
#include "platform/Application.h"
#include "platform/MsgBox.h"
#include "platform/WinHelp.h"
#include "runtime/Error.h"
#include "runtime/Number.h"

namespace placeui {

using placestore::CShsData;
using placestore::FieldText;
using placestore::SetField;
using runtime::ustring;
using runtime::ustring_view;
namespace ShsKind = placestore::ShsKind;

namespace {

constexpr int16_t kWithSeconds = 1;

// The attributes page 1 sets itself, and the map settings, which come from
// the map settings dialog when it was used.
constexpr std::u16string_view kListOptions[] = {u"SHS=", u"JOHOHEIGHT=", u"LISTWIDTH=", u"AUTORUN="};
// These names end in "=" and are upper case because Attributes returns them that way; an entry
// written otherwise would match nothing.
constexpr std::u16string_view kMapSettings[] = {u"POS=",    u"BAI=",        u"IDOH=",       u"KEIW=",   u"HOUI=",
                                                u"FUKAKU=", u"PROJECTION=", u"MAPPALFILE=", u"PALETTE="};

// Changes only a to z and keeps the length, so a position found in the result is valid in the
// original text too.
ustring Upper(ustring_view s) {
  ustring u(s);
  for (char16_t& c : u)
    if (c >= u'a' && c <= u'z') c = static_cast<char16_t>(c - u'a' + u'A');
  return u;
}

template <std::size_t N>
bool NamedIn(ustring_view name, const std::u16string_view (&names)[N]) {
  return std::find(std::begin(names), std::end(names), name) != std::end(names);
}

// The attributes of a content comment as they stand, one text each (a
// quoted value keeps its blanks), with the name (up to its "=", upper case).
struct Attribute {
  ustring name;
  ustring text;
};
// Splits on blanks outside quotes: from "<!-- ZARVOCONT Pos=1 T="a b" X -->" come POS= with the
// text Pos=1, T= with T="a b", and an empty name with the text X. A comment without the ZARVOCONT
// mark is split from its start.
std::vector<Attribute> Attributes(ustring_view comment) {
  ustring_view s = comment;
  const std::size_t head = Upper(s).find(u"ZARVOCONT");
  // 9 is the length of ZARVOCONT.
  if (head != ustring::npos) s = s.substr(head + 9);
  const std::size_t tail = s.rfind(u"-->");
  if (tail != ustring_view::npos) s = s.substr(0, tail);
  std::vector<Attribute> out;
  std::size_t i = 0;
  while (i < s.size()) {
    while (i < s.size() && (s[i] == u' ' || s[i] == u'\t' || s[i] == u'\r' || s[i] == u'\n')) ++i;
    if (i >= s.size()) break;
    const std::size_t start = i;
    while (i < s.size() && s[i] != u'=' && s[i] != u' ') ++i;
    ustring name;
    if (i < s.size() && s[i] == u'=') {
      name = Upper(s.substr(start, i - start + 1));
      ++i;
      if (i < s.size() && s[i] == u'"') {
        const std::size_t close = s.find(u'"', i + 1);
        // A value whose closing quote is missing runs to the end of the text.
        i = close == ustring_view::npos ? s.size() : close + 1;
      } else {
        while (i < s.size() && s[i] != u' ') ++i;
      }
    }
    // An attribute without "=" has an empty name, is in neither list, and so is carried over with
    // the other attributes.
    out.push_back({name, ustring(s.substr(start, i - start))});
  }
  return out;
}

}  // namespace

CItem::CItem(Events& events, hostapi::HostServices& host) : events_(events), host_(host) {}
CItem::~CItem() = default;

// Resets the outcome but not change_, which keeps what was set before.
void CItem::Show(int16_t pn, const ustring& fonn, float fons, uint8_t fonc) {
  ok_ = false;
  page_ = pn;
  fontName_ = fonn;
  fontSize_ = fons;
  fontCharset_ = fonc;
  // The events base is private, so the conversion has to happen here; inside make_unique it would
  // not be accessible.
  fof_ = std::make_unique<frmItem>(static_cast<frmItem::Events&>(*this), host_);
  fof_->Show(platform::vbModal);
  // Covers a form that is still loaded when the modal call returns. Form() gives null again after
  // the reset.
  if (fof_->Loaded()) fof_->Unload();
  fof_.reset();
}

void CItem::SetOpt_otxt(int16_t nn, const ustring& dd) {
  if (nn >= 0 && nn <= 3) otxt_[static_cast<std::size_t>(nn)] = dd;
}

ustring CItem::GetOpt_otxt(int16_t nn) const {
  return nn >= 0 && nn <= 3 ? otxt_[static_cast<std::size_t>(nn)] : ustring();
}

// The data set must be given first: without one ReadItem returns at once and the item stays blank.
void CItem::SnoLno(int32_t sno, int16_t lno) {
  sno_ = sno;
  lno_ = lno;
  ReadItem();
}

void CItem::ReadItem() {
  if (!sx_) return;
  CShsData& s = *sx_;
  s.setSno(sno_);
  loaded_ = placestore::ShsItem{};
  SetField(loaded_.Name, s.Name());
  SetField(loaded_.Yomi, s.Yomi());
  lineAtLoading_ = s.IsLine(sno_);
  if (lineAtLoading_) {
    // For a line item the record's position fields hold point indices, not coordinates. With a
    // first point 40 and lno 2, point 42 is the one edited, and okshsprop writes back to the same
    // index.
    editedPoint_ = s.Px_Real() + lno_;
    s.setLineno(editedPoint_);
    loaded_.px = s.LineX();
    loaded_.py = s.LineY();
  } else {
    loaded_.px = s.px();
    loaded_.py = s.py();
  }
  loaded_.kubun = s.kubun();
  // Both copies start equal; only edited_ changes, so an OK without edits writes the loaded values
  // back.
  edited_ = loaded_;
}

// ---- Page 1 ---------------------------------------------------------------------------

void CItem::GetFileProp(ustring& fname, ustring& tit, ustring& otxt) {
  if (!sx_) return;
  fname = sx_->sFileName();
  tit = sx_->STitle();
  otxt = sx_->Htmlcontstr();
}

// With options " SHS=1", an old comment holding SHS=2 POS=5 LISTFIT=1 and no new map settings, the
// result is "<!-- ZARVOCONT SHS=1 LISTFIT=1 POS=5 -->": map settings move behind the rest. Both
// options and mapSetRet must bring their own leading blank, as none is added here.
ustring CItem::RebuildComment(ustring_view options, ustring_view oldComment, ustring_view mapSetRet) {
  ustring others, map;
  for (const Attribute& a : Attributes(oldComment)) {
    if (NamedIn(a.name, kListOptions)) continue;
    (NamedIn(a.name, kMapSettings) ? map : others) += u" " + a.text;
  }
  if (!mapSetRet.empty()) map = ustring(mapSetRet);
  return u"<!-- ZARVOCONT" + ustring(options) + others + map + u" -->";
}

void CItem::OkFileProp(ustring tit, ustring otxt) {
  // A set that may not be edited (the built-in gazetteer) keeps its title
  // and content comment: nothing would save them, and they are not the
  // person's to change.
  if (!sx_ || !Writable()) return;
  sx_->setSTitle(tit);
  // The text from the page is only its options part, whereas GetFileProp hands out the whole
  // comment. The rest is taken from the stored comment, so that is read before it is replaced.
  sx_->setHtmlcontstr(RebuildComment(otxt, sx_->Htmlcontstr(), mapSetRet_));
}

// ---- Page 2 ---------------------------------------------------------------------------

void CItem::Getitemshs(ustring& nam, ustring& yom, ustring& ido, ustring& kdo, uint8_t& kub) {
  // Name, reading, position and kind go back through the references; the remaining fields are set
  // on the form directly. Each step that reads the set selects the item again or names it, so it
  // does not rely on an earlier step having worked.
  if (!sx_ || !fof_) return;
  CShsData& s = *sx_;
  frmItem& f = *fof_;
  // Each step on its own: one the store or the form refuses is skipped.
  runtime::ResumeNext([&] {
    nam = FieldText(loaded_.Name);
    yom = FieldText(loaded_.Yomi);
  });
  runtime::ResumeNext([&] {
    ido = geo::CZahyo::FormIdoNS(loaded_.py, kWithSeconds);
    kdo = geo::CZahyo::FormKdoEW(loaded_.px, kWithSeconds);
  });
  runtime::ResumeNext([&] {
    s.setSno(sno_);
    platform::ComboBox& kind = f.cboK(1);
    for (int i = 0; i < kind.ListCount(); ++i) {
      // The kind is matched by the entry's data value, not by its place in the list; without a
      // match the selection stays as it was.
      if (kind.ItemData(i) == s.kubun()) {
        kind.setListIndex(i);
        break;
      }
    }
  });
  runtime::ResumeNext([&] {
    s.setSno(sno_);
    // This writes to the store while the page is being filled, so the level stays 1 even if the
    // dialog is cancelled.
    if (s.plevel() == 0 && Writable()) s.setPlevel(1);
    platform::ComboBox& level = f.cboK(0);
    const int L = s.plevel();
    // Level 20 is the last entry of the list; the others sit at level - 1, so level 3 selects
    // index 2. A level outside the list leaves the selection alone.
    if (L == 20)
      level.setListIndex(level.ListCount() - 1);
    else if (L >= 1 && L - 1 < level.ListCount())
      level.setListIndex(L - 1);
  });
  runtime::ResumeNext([&] {
    s.setSno(sno_);
    f.txtJ(7).setText(runtime::CStr(s.vsize()));
  });
  runtime::ResumeNext([&] {
    s.setSno(sno_);
    if (ShsKind::IsColourKind(s.kubun())) {
      f.txtJ(6).setText(u"");
      // For a colour kind the box's background is the value itself, which okshsprop reads back
      // from there.
      f.txtJ(6).setBackColor(s.code());
    } else {
      f.txtJ(6).setText(s.CodeStr());
    }
  });
  runtime::ResumeNext([&] { f.txtM.setText(s.Get_Johoonly(sno_)); });
  // Links 1 to 3 sit in the text boxes 8 to 10.
  for (int16_t n = 1; n <= 3; ++n) runtime::ResumeNext([&] { f.txtJ(7 + n).setText(s.Get_flink(sno_, n)); });
  kub = loaded_.kubun;
}

// Only boxes 0 and 1 are kept here; for the others just the change is noted, and their text is
// read on OK.
void CItem::txtJchange(int16_t index, ustring text) {
  if (index == 0) SetField(edited_.Name, text);
  if (index == 1) SetField(edited_.Yomi, text);
  change_ = true;
}

void CItem::IdoKdoSet(ustring& ido, ustring& kdo, bool& ok) {
  ustring sname;
  // Working copies, so a request that is not confirmed leaves edited_ alone. Without a handler
  // they still hold the old position, which is then formatted again.
  int32_t px = edited_.px, py = edited_.py;
  ok = false;
  events_.Getpos(sname, px, py, ok);
  if (ok) {
    edited_.px = px;
    edited_.py = py;
  }
  ido = geo::CZahyo::FormIdoNS(py, kWithSeconds);
  kdo = geo::CZahyo::FormKdoEW(px, kWithSeconds);
}

void CItem::okshsprop(bool& ret) {
  ret = false;
  if (!sx_ || !fof_) return;
  frmItem& f = *fof_;
  // The checks: the first that fails is told and keeps the dialog open.
  struct Check {
    const char16_t* field;
    bool (*fails)(frmItem&);
  };
  static constexpr Check kChecks[] = {
      {u"地名", [](frmItem& d) { return d.txtJ(0).Text().empty(); }},
      {u"種別", [](frmItem& d) { return d.cboK(1).ListIndex() < 0; }},
  };
  for (const Check& c : kChecks) {
    if (c.fails(f)) {
      platform::MsgBox(ustring(c.field) + u" " + u" が見つかりません。", platform::vbOKOnly, ustring());
      return;
    }
  }
  // Set before the writes: once the checks pass, a write that is refused is skipped and does not
  // keep the dialog open.
  ret = true;
  CShsData& s = *sx_;
  if (Writable()) {
    // 0 means that no kind could be read, and the stored kind is then kept.
    uint8_t k = 0;
    runtime::ResumeNext([&] { s.setSno(sno_); });
    runtime::ResumeNext([&] {
      s.setName(FieldText(edited_.Name));
      s.setYomi(FieldText(edited_.Yomi));
    });
    runtime::ResumeNext([&] { k = static_cast<uint8_t>(f.cboK(1).ItemData(f.cboK(1).ListIndex())); });
    runtime::ResumeNext([&] {
      if (ShsKind::IsLineKind(k)) return;
      s.setPx(edited_.px);
      s.setPy(edited_.py);
    });
    runtime::ResumeNext([&] {
      if (!ShsKind::IsLineKind(k)) return;
      // Written for an existing line as well, so the owner must have set Kari_linos and Kari_linoe
      // to that line's own range, or the record would point at other points.
      s.setPx(kariLinos_);
      s.setPy(kariLinoe_);
      if (lineAtLoading_) {
        s.setLineno(editedPoint_);
        s.setLineX(edited_.px);
        s.setLineY(edited_.py);
      } else {
        MakeLineOf(edited_.px, edited_.py);
      }
    });
    runtime::ResumeNext([&] {
      // Has to come before the code is written below, since that step asks the set for the new
      // kind to choose between colour and text.
      if (k != 0) s.setKubun(k);
    });
    runtime::ResumeNext([&] {
      const int i = f.cboK(0).ListIndex();
      if (i >= 0) s.setPlevel(static_cast<uint8_t>(f.cboK(0).ItemData(i)));
    });
    runtime::ResumeNext([&] { s.setVsize(static_cast<float>(runtime::Val(f.txtJ(7).Text()))); });
    runtime::ResumeNext([&] {
      if (ShsKind::IsColourKind(s.kubun()))
        s.setCode(f.txtJ(6).BackColor());
      else
        s.setCodeStr(f.txtJ(6).Text());
    });
  }
  // Outside the Writable check, so the result texts are filled for a read-only set too.
  runtime::ResumeNext([&] { otxt_[0] = f.txtM.Text(); });
  for (int n = 1; n <= 3; ++n) runtime::ResumeNext([&] { otxt_[static_cast<std::size_t>(n)] = f.txtJ(7 + n).Text(); });
  ok_ = true;
}

// An item that becomes a line item: its provisional points, made only now
// and only behind the table's end.
void CItem::MakeLineOf(int32_t x, int32_t y) {
  CShsData& s = *sx_;
  // A start index within the table belongs to existing points, and a reversed range has no last
  // point; in both cases no point is touched.
  if (kariLinos_ <= s.TotalLineEnd() || kariLinoe_ < kariLinos_) return;  // prepared by the owner
  // From 200 to 201 the table grows to 210; from 200 to 230 it grows to 230, so the last index is
  // always covered.
  s.RedimPreserve_Line(std::max(kariLinos_ + 10, kariLinoe_));
  s.setLineno(kariLinos_);
  s.setLineX(x);
  s.setLineY(y);
  // Only the first and last points are written. If both indices are equal, this second write
  // decides the position.
  s.setLineno(kariLinoe_);
  s.setLineX(hasPos2_ ? kariX2_ : x);
  s.setLineY(hasPos2_ ? kariY2_ : y);
}

// Show stores these values before it creates the form, so they are ready whenever the form asks.
void CItem::Getfont(platform::Form& frm) {
  frm.setFontName(fontName_);
  frm.setFontSize(fontSize_);
  frm.setFontCharset(fontCharset_);
}

// The library has no help file of its own: the program's page is opened,
// at the page's topic (its start while no topic is given).
void CItem::ShowHelp(int32_t) {
  platform::WinHelp(nullptr, platform::App::HelpFile(), platform::HELP_CONTEXT, static_cast<uint32_t>(helpCont_));
}

}  // namespace placeui
