/*
 * Carries out a user's edits on the record store behind sx_. The store works on a current item and
 * a current point row, so setSno or setLineno has to come before the setters that write there.
 * Item editing, appending and dropped files meet in ItemDialog, which prepares line rows through
 * KariLineSet, shows the dialog and writes back what was accepted. oX_ holds the dialog only while
 * one is open, and MapSetRet relies on that.
 */
#include "placeui/CMyData.h"

#include "hostapi/Codes.h"
#include "placestore/CShsItemk.h"
#include "platform/DataObject.h"
#include "platform/MsgBox.h"
#include "runtime/Error.h"

namespace placeui {

using placestore::CShsData;
using runtime::ustring;
namespace ShsKind = placestore::ShsKind;

namespace {

constexpr int16_t kFilePage = 1;
constexpr int16_t kItemPage = 2;
constexpr uint8_t kDroppedFileKind = 130;

// The file-name part of a path of either separator.
ustring FilePart(const ustring& path) {
  // For "C:\maps\a.txt" the last separator is at 7, so the result starts at 8: "a.txt". A path
  // ending in a separator gives an empty name.
  const std::size_t cut = path.find_last_of(u"\\/");
  return cut == ustring::npos ? path : path.substr(cut + 1);
}

}  // namespace

CMyData::CMyData(Events& events, hostapi::HostServices& host) : events_(events), host_(host) {}
CMyData::~CMyData() = default;

void CMyData::Set_HelpCont(int32_t& helpfileprop, int32_t& helpitemprop, int32_t& helpmapprop) {
  helpFile_ = helpfileprop;
  helpItem_ = helpitemprop;
  helpMap_ = helpmapprop;
}

void CMyData::MapSetRet(const ustring& text) {
  if (oX_) oX_->setMapSetRet(text);
}

// The members go in by reference, so an owner that does not override GetFont leaves the defaults
// in place.
void CMyData::AskFont() { events_.GetFont(fontName_, fontSize_, fontCharset_); }

bool CMyData::Ask(const ustring& prompt, int buttons, int yes) {
  return platform::MsgBox(prompt, buttons, ustring()) == yes;
}

void CMyData::Report(int number, const char16_t* routine) { host_.Command(hostapi::kEvError, number, routine); }

// The entry keeps its place, so other item numbers do not shift here. It also makes n the current
// item; callers that need another one must set it afterwards.
void CMyData::MarkDeleted(int32_t n) {
  sx_->setSno(n);
  sx_->setName(u"");
  sx_->setKubun(ShsKind::Deleted);
}

// ---- The file page ------------------------------------------------------------------------

void CMyData::File_Property(int16_t sxno) {
  if (!sx_) return;
  // CMyData is itself the dialog's event sink; the base is private, so this cast works only inside
  // the class.
  oX_ = std::make_unique<CItem>(static_cast<CItem::Events&>(*this), host_);
  oX_->setSx(sx_);
  oX_->setHelpCont(helpFile_);
  AskFont();
  oX_->Show(kFilePage, fontName_, fontSize_, fontCharset_);
  // The dialog opens for a read-only set too; its OK is then dropped here.
  if (oX_->ok() && Writable()) {
    events_.MakeHtml(*sx_, sxno, sx_->Tempfname(), sx_->STitle(), sx_->Htmlcontstr());
    sx_->setDataChange(true);
  }
  oX_.reset();
}

// ---- Moving and deleting ----------------------------------------------------------------

void CMyData::Poschn(int32_t& sno, int16_t& lno, int32_t px, int32_t py, int16_t& keycont) {
  if (!Writable()) return;
  CShsData& s = *sx_;
  s.setSno(sno);
  if (keycont == 0 && !Ask(u"[" + s.Name() + u"]を移動しますか？", platform::vbOKCancel, platform::vbOK)) return;
  if (s.IsLine(sno)) {
    // A line item's Px_Real is the row of its first point, and lno counts from 0: with Px_Real 40,
    // point 2 is row 42.
    s.setLineno(s.Px_Real() + lno);
    s.setLineX(px);
    s.setLineY(py);
  } else {
    s.setPx(px);
    s.setPy(py);
  }
  s.setDataChange(true);
}

bool CMyData::Itemdel(int16_t sxno, int32_t sno, int16_t lno) {
  if (!Writable()) return false;
  CShsData& s = *sx_;
  // The bounds are tested first, so the kind is read only for a number within the set.
  if (sno < s.Shsmin() || sno > s.Shsmax() || s.Get_Shskubun(sno) == ShsKind::Deleted) return false;
  s.setSno(sno);
  // On a line, lno 0 means the whole item, so it falls through to the item deletion below.
  if (s.IsLine(sno) && lno > 0) {
    if (lno > s.LinePointmax(sno)) return false;
    if (!Ask(u"削除します", platform::vbOKCancel, platform::vbOK)) return false;
    s.setDataChange(true);
    s.setLineno(s.Px_Real() + lno);
    s.LineDel();
    return true;
  }
  // The question needs the name, which MarkDeleted clears.
  if (!Ask(u"[" + s.Name() + u"]を削除します", platform::vbOKCancel, platform::vbOK)) return false;
  MarkDeleted(sno);
  events_.MakeHtml(s, sxno, s.Tempfname(), s.STitle(), s.Htmlcontstr());
  s.setDataChange(true);
  return true;
}

// ---- The item dialog ----------------------------------------------------------------------

bool CMyData::ItemProperty(int16_t sxno, int32_t sno, int16_t lno) {
  if (!sx_) return false;
  const ustring title = sx_->STitle(), fname = sx_->Tempfname();
  return ItemDialog(false, sxno, sno, lno, title, fname);
}

void CMyData::KariLineSet(bool isNew, int32_t sno) {
  CShsData& s = *sx_;
  s.setSno(sno);
  // A new entry may still carry the row numbers of the line it was copied from; using them would
  // change that other line.
  if (s.IsLine(sno) && !isNew) {
    kariLinos_ = s.Px_Real();
    kariLinoe_ = s.Py_Real();
    return;
  }
  kariLinos_ = s.TotalLineEnd() + 1;
  kariLinoe_ = s.TotalLineEnd() + 2;
  if (!s.IsLine(sno)) return;  // the dialog makes the two points if a line kind is chosen
  // A new line item (a copy of another line's record): points of its own.
  s.setPx(kariLinos_);
  s.setPy(kariLinoe_);
  // The table must grow before the new rows are written: with TotalLineEnd 120 the rows are 121
  // and 122, and the size asked for is 131.
  s.RedimPreserve_Line(kariLinos_ + 10);
  s.setLineno(kariLinos_);
  s.setLineX(px_);
  s.setLineY(py_);
  s.setLineno(kariLinoe_);
  s.setLineX(px2_);
  s.setLineY(py2_);
}

bool CMyData::ItemDialog(bool isNew, int16_t sxno, int32_t sno, int16_t lno, const ustring& title,
                         const ustring& fname) {
  CShsData& s = *sx_;
  KariLineSet(isNew, sno);
  s.setSno(sno);
  oX_ = std::make_unique<CItem>(static_cast<CItem::Events&>(*this), host_);
  oX_->setSx(sx_);
  oX_->SnoLno(sno, lno);
  oX_->setKari_linos(kariLinos_);
  oX_->setKari_linoe(kariLinoe_);
  if (appended_) oX_->setKari_pos2(px2_, py2_);
  AskFont();
  oX_->setHelpCont(helpItem_);
  oX_->Show(kItemPage, fontName_, fontSize_, fontCharset_);
  // An OK without a change counts as not accepted, so MydataAppend then marks its new entry
  // deleted.
  const bool accepted = oX_->ok() && oX_->Change();
  // Reads the texts from the open dialog, so it must run before oX_ is released, and before
  // MakeHtml so that the working copy includes them.
  auto keepTexts = [&] {
    const ustring info = oX_->GetOpt_otxt(0);
    if (info != s.Get_Johoonly(sno)) s.Set_Johostr(sno, info);
    for (int16_t n = 1; n <= 3; ++n) s.Set_flink(sno, n, oX_->GetOpt_otxt(n));
  };
  bool answer = false;
  // The answer stays false for a built-in set even when texts were stored.
  if (s.SysFile()) {
    if (accepted) {
      keepTexts();
      s.setSysDataChange(true);
    }
  } else if (!s.ReadOnly() && accepted) {
    keepTexts();
    events_.MakeHtml(s, sxno, fname, title, s.Htmlcontstr());
    s.setDataChange(true);
    answer = true;
  }
  oX_.reset();
  // The dialog or the MakeHtml handler may have moved the current item; MydataAppend reads it back
  // as mSno.
  s.setSno(sno);
  return answer;
}

// ---- Appending ------------------------------------------------------------------------------

bool CMyData::MydataAppend(int16_t sxno, int32_t px, int32_t py, int32_t px2, int32_t py2, uint8_t kubun,
                           int32_t& mSno, int16_t& mLno, int16_t lineadd, int16_t onmap) {
  if (!Writable()) return false;
  CShsData& s = *sx_;
  const int32_t start = mSno;
  int32_t fresh = 0;  // a new entry not yet accepted
  bool answer = false;
  try {
    s.setSno(mSno);
    px_ = px;
    py_ = py;
    px2_ = px2;
    py2_ = py2;
    appended_ = true;
    // Add a point to line mSno, or open a new item after it.
    bool point = false;
    if (!s.IsLine(mSno)) {
      point = false;
    } else if (lineadd == 2) {
      // For a line whose last point is 5, a map click at point 2 adds a point unasked; at 0 or 5
      // the user is asked, unless lineadd is -1.
      mLno = 0;
    } else if (mLno != 0 && onmap != 0 && mLno != s.LinePointmax(mSno)) {
      point = true;
    } else if (lineadd == -1) {
      point = true;
    } else {
      point = Ask(u"線分の追加ですか？", platform::vbYesNo, platform::vbYes);
      if (!point) mLno = 0;
    }
    if (point) {
      s.setLineno(s.Px_Real() + mLno);
      s.lineadd(px, py);
      mLno = static_cast<int16_t>(mLno + 1);
      s.setDataChange(true);
      answer = true;
    } else {
      fresh = s.Insert();
      // Turns a refused insert into an error, so the handler below reports it and restores the
      // selection.
      if (fresh <= 0) throw runtime::Error(runtime::ErrSubscript);
      s.setSno(fresh);
      s.setPx(px);
      s.setPy(py);
      s.setKubun(kubun);
      if (ItemDialog(true, sxno, fresh, mLno, s.STitle(), s.Tempfname())) {
        answer = true;
        fresh = 0;
      } else {
        MarkDeleted(fresh);
        fresh = 0;
        s.setSno(start);
      }
    }
  } catch (const runtime::Error& e) {
    Report(e.number, u"MydataAppend");
    // An error thrown inside ItemDialog skips its own release of the dialog.
    oX_.reset();
    // Must come before setSno(start), because MarkDeleted moves the current item.
    if (fresh > 0) MarkDeleted(fresh);
    s.setSno(start);
    answer = false;
  }
  mSno = s.sno();
  return answer;
}

void CMyData::MydataFileOle(const platform::DataObject& data, int16_t sxno, int32_t px, int32_t py) {
  if (!Writable()) return;
  try {
    if (!data.GetFormat(platform::vbCFFiles) || data.FilesCount() < 1) return;
    // Files counts from 1; only the first dropped file becomes an item.
    const ustring f = data.Files(1);
    CShsData& s = *sx_;
    const int32_t n = s.Add();
    if (n <= 0) return;
    s.setSno(n);
    s.setName(FilePart(f));
    s.setYomi(u"");
    s.setKubun(kDroppedFileKind);
    s.setPx(px);
    s.setPy(py);
    // The full path is kept as the information text, since the name holds only the file part.
    s.Set_Johostr(n, f);
    ItemDialog(true, sxno, n, 0, s.STitle(), s.Tempfname());
  } catch (const runtime::Error& e) {
    if (e.number != runtime::ErrFileNotFound) Report(e.number, u"FileOledd");
  }
}

}  // namespace placeui
