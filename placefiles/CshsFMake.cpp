/*
 * Builds a list page in the byte buffer page_ and hands it to the file in one write. Each public
 * method runs the same sequence: make_Html empties the buffer, creates the sub_ helper and writes
 * the head, then rows are added, then make_HtmlFoot closes the page and writes it out. A row made
 * through make_HtmlRow needs sub_, which exists only between the first and the last step. Making
 * such rows also moves the item cursor of the set being written.
 */
#include "placefiles/CshsFMake.h"

#include "hostapi/Codes.h"
#include "placefiles/ListText.h"
#include "placestore/ShsText.h"
#include "runtime/Cp932.h"
#include "runtime/Error.h"
#include "runtime/File.h"
#include "runtime/Number.h"

namespace placefiles {
namespace {

using placestore::CShsData;
using runtime::ustring;
using runtime::ustring_view;
namespace ShsKind = placestore::ShsKind;

constexpr ustring_view kCrLf = u"\r\n";
constexpr std::string_view kCrLfBytes = "\r\n";

bool IsFileError(int n) { return n >= 53 && n <= 76; }

}  // namespace

CshsFMake::CshsFMake(Events* events) : events_(events) {}
CshsFMake::~CshsFMake() = default;

void CshsFMake::PrintLine(ustring_view text) {
  runtime::AppendCp932(page_, text);
  page_ += kCrLfBytes;
}

void CshsFMake::make_Html(ustring_view title, ustring_view content) {
  sub_ = std::make_unique<CShsFsub>();
  // A row that throws ends the call before make_HtmlFoot, so rows of an abandoned page may still
  // be here and must not reach the next one.
  page_.clear();
  PrintLine(placestore::ShsText::HtmlHead(ListText::EscapeText(title)));
  if (content == u"JOHOZERO") {
    PrintLine(sub_->Html_JohoH0());
  } else if (content == u"JOHOZERO_FIT") {
    PrintLine(sub_->Html_JH0_FIT());
  } else if (!content.empty()) {
    PrintLine(content);
  }
}

void CshsFMake::make_HtmlRow(CShsData& sx, int32_t n, int16_t pxysc) {
  if (sx.Item(n) == nullptr) return;
  const uint8_t kind = sx.Get_Shskubun(n);
  if (kind == ShsKind::Deleted || (kind == ShsKind::None && sx.Get_Shsname(n).empty())) return;
  // Each row goes into the page's bytes as it is made, so that the page is
  // never held as text and bytes at once.
  info_.clear();
  CShsFsub::AppendInfoForPage(info_, CShsFsub::PlainInfo(sx, n));
  // The assignment drops the previous row but lets the buffer be used again, so row_ and info_ are
  // members rather than locals.
  row_ = u"<TR><TD>";
  sub_->AppendHtmlTag(row_, n, pxysc, sx, info_);
  row_ += u"</TD>";
  row_ += kCrLf;
  runtime::AppendCp932(page_, row_);
}

void CshsFMake::make_HtmlFoot(ustring_view fname) {
  PrintLine(placestore::ShsText::HtmlFoot());
  sub_.reset();
  std::string page;
  // The bytes move to a local and the row buffers are replaced, not just cleared, before the
  // write. So the object holds no page data afterwards, even when the write throws.
  page.swap(page_);
  row_ = ustring();
  info_ = ustring();
  try {
    runtime::WriteAllBytes(fname, page);
  } catch (const runtime::Error& e) {
    if (events_ != nullptr && !(noErr_ && IsFileError(e.number))) {
      events_->Command(hostapi::kEvError, e.number, u"make_Html");
    }
    throw;
  }
}

void CshsFMake::MakeHtml2(ustring_view fname, ustring_view title, int32_t lsu,
                          const std::vector<int32_t>& llsh, CShsData& sx, int16_t pxysc,
                          ustring_view kencontstr) {
  make_Html(title, kencontstr);
  // lsu only switches the rows on; their number comes from llsh. With lsu 1 and five entries in
  // llsh, five rows are tried.
  if (lsu > 0) {
    // An estimate of 200 bytes a row, so 1000 entries reserve 200,000 bytes more. It only saves
    // regrowing; longer rows still fit.
    page_.reserve(page_.size() + llsh.size() * 200);
    for (int32_t n : llsh) make_HtmlRow(sx, n, pxysc);
  }
  make_HtmlFoot(fname);
}

void CshsFMake::MakeHtmlNew(ustring_view fname, ustring_view titstr) {
  make_Html(titstr, u"");
  make_HtmlFoot(fname);
}

void CshsFMake::MakeSysLink(ustring_view fname, ustring_view titstr, CShsData& sx) {
  make_Html(titstr, u"JOHOZERO");
  for (int32_t n = sx.Shsmin(); n <= sx.Shsmax(); ++n) {
    if (!ShsKind::IsMunicipality(sx.Get_Shskubun(n))) continue;
    const ustring info = CShsFsub::PlainInfo(sx, n);
    if (info.empty() && !sx.Get_flinkari(n)) continue;
    ustring row = u"<TR><TD><A HREF=\"" + ListText::EscapeValue(sx.Get_flink(n, 1));
    row += u"\" HREF2=\"" + ListText::EscapeValue(sx.Get_flink(n, 2));
    row += u"\" HREF3=\"" + ListText::EscapeValue(sx.Get_flink(n, 3));
    // The code is padded to five digits: 1234 is written "01234".
    row += u"\" CODE=\"" + runtime::Format(static_cast<long long>(sx.Get_Shscode(n)), u"00000");
    row += u"\">" + ListText::EscapeText(sx.Get_Shsname(n)) + u"</A>";
    row += CShsFsub::InfoForPage(info) + u"</TD>";
    PrintLine(row);
  }
  make_HtmlFoot(fname);
}

void CshsFMake::MakeHtmlSearch(ustring_view fname, ustring_view titstr, CShsData& sx,
                               int16_t pxysc) {
  make_Html(titstr, u"JOHOZERO");
  double number = 0;
  try {
    number = runtime::Val(titstr);
  } catch (const runtime::Error&) {
    number = 0;  // a number beyond every range is a word like any other
  }
  if (number != 0) {
    int32_t code = 0;
    try {
      code = runtime::CLng(number);
    } catch (const runtime::Error&) {
      code = 0;
    }
    // A number that overflows CLng is looked up as code 0; it does not fall back to the word
    // search.
    const int32_t n = sx.Codeshsno(code);
    if (n > 0) make_HtmlRow(sx, n, pxysc);
  } else {
    const ustring word = runtime::LCase(titstr);
    for (int32_t n = sx.Shsmin(); n <= sx.Shsmax(); ++n) {
      // Name and reading are joined with nothing between them, so a word can match across the
      // seam: "bc" is found in name "ab" with reading "cd". An empty word is found in every item.
      const ustring hay = runtime::LCase(sx.Get_Shsname_All(n) + sx.Get_Shssyomi(n));
      if (hay.find(word) != ustring::npos) make_HtmlRow(sx, n, pxysc);
    }
  }
  make_HtmlFoot(fname);
}

}  // namespace placefiles
