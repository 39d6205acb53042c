#pragma once
// CshsFMake: writes native list pages and the system link file.
//
// A page is, line by line (CR LF): "<HTML>", "<HEAD>", the GENERATOR meta
// line, "<TITLE>title</TITLE>", "</HEAD>", "<BODY>", "<TABLE>", the content
// line (when there is one), one row per item, "</TABLE>", "</BODY>",
// "</HTML>". A row is "<TR><TD>", CShsFsub::HtmlTag with the item's plain
// information text in page form, "</TD>". The title is escaped like every
// other text (ListText), so any title reads back as it was.
//
// Content (kencontstr): "JOHOZERO" and "JOHOZERO_FIT" stand for the two
// fixed content comments of CShsFsub; an empty text writes no line; any
// other text (a set's Htmlcontstr) is written as it is.
//
// Rows are skipped for item numbers outside the set, items with an empty
// name and kind 0, and deleted items (kind 1), which would otherwise come
// back as nameless items.
//
// Writing. The whole page is made in memory, each row converted to code
// page 932 as it is made, and then replaces the file in one step
// (runtime::WriteAllBytes), so a failed write leaves the file as it
// was and never a part of a page. A failure is raised as Command 102 with
// the error number and "make_Html" - file errors 53..76 not when NoErr is
// True - and then thrown on to the caller (runtime::Error), which must not
// take the list as saved.
//
// A writer serves one call; between calls it holds nothing but NoErr.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "placefiles/CShsFsub.h"
#include "placestore/CShsData.h"
#include "runtime/Strings.h"

namespace placefiles {

class CshsFMake {
 public:
  class Events {
   public:
    virtual ~Events() = default;
    // cmd 102: pval the error number, pstr "make_Html".
    virtual void Command(int16_t cmd, int32_t pval, const runtime::ustring& pstr) {}
  };

  explicit CshsFMake(Events* events = nullptr);
  ~CshsFMake();

  void setNoErr(bool v) { noErr_ = v; }

  // The items of sx matching titstr: a number other than 0 (leading digits
  // count) is the municipality code of the one item written; any other word
  // is looked for in the search form of each name joined with its reading,
  // both in lower case. Content "JOHOZERO".
  void MakeHtmlSearch(runtime::ustring_view fname, runtime::ustring_view titstr,
                      placestore::CShsData& sx, int16_t pxysc);
  // The system link file of the built-in set: content "JOHOZERO", one row
  // "<TR><TD><A HREF=".." HREF2=".." HREF3=".." CODE="00000">name</A>info</TD>"
  // for every item of kinds 21..27 with an information text or a link.
  void MakeSysLink(runtime::ustring_view fname, runtime::ustring_view titstr,
                   placestore::CShsData& sx);
  // An empty page: head and foot.
  void MakeHtmlNew(runtime::ustring_view fname, runtime::ustring_view titstr);
  // A page titled title with kencontstr and a row for every entry of llsh,
  // in order, when lsu is above 0. The item count is 32-bit here, so lists
  // of any size can be saved.
  void MakeHtml2(runtime::ustring_view fname, runtime::ustring_view title, int32_t lsu,
                 const std::vector<int32_t>& llsh, placestore::CShsData& sx, int16_t pxysc,
                 runtime::ustring_view kencontstr);

 private:
  void make_Html(runtime::ustring_view title, runtime::ustring_view content);
  void make_HtmlRow(placestore::CShsData& sx, int32_t n, int16_t pxysc);
  void make_HtmlFoot(runtime::ustring_view fname);
  void PrintLine(runtime::ustring_view text);

  Events* events_;
  bool noErr_ = false;
  std::unique_ptr<CShsFsub> sub_;
  std::string page_;     // the page so far, in code page 932
  runtime::ustring row_;   // the row being made
  runtime::ustring info_;  // its information text in page form
};

}  // namespace placefiles
