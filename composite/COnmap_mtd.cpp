// Map-tool files: a page of the map tools written as text and read back.
#include <limits>
#include <optional>

#include "composite/COnmap.h"
#include "geo/WinHtml.h"
#include "geo/WinPath.h"
#include "runtime/Error.h"
#include "runtime/File.h"
#include "runtime/Number.h"

namespace composite {

using runtime::ustring;

namespace {

constexpr int16_t kCircles = 1;
constexpr const char16_t* kFilter = u"地図ツールデータ(*.MTD)|*.mtd|All Files(*.*)|*.*";
constexpr const char16_t* kSaveTitle = u"地図ツールデータ保存";
constexpr const char16_t* kReadTitle = u"地図ツールデータ読込";
// The save dialog adds it to a name typed without one, so that the file
// shows under the read dialog's filter.
constexpr const char16_t* kExtension = u"MTD";

int16_t FirstStored(int16_t page) { return page == kCircles ? 1 : 0; }

// A name stays on its line.
ustring OneLine(const ustring& s) {
  ustring t = s;
  for (char16_t& c : t)
    if (c == u'\r' || c == u'\n') c = u' ';
  return t;
}

// A whole number field: fractions to the nearest (halves to even); empty,
// not a number or out of range gives nothing.
template <class T>
std::optional<T> Field(const ustring& text) {
  try {
    const int32_t v = runtime::CLng(text);
    if (v < std::numeric_limits<T>::min() || v > std::numeric_limits<T>::max()) return {};
    return T(v);
  } catch (const runtime::Error&) {
    return {};
  }
}

bool IsAbsolute(const ustring& p) {
  return (!p.empty() && (p[0] == u'/' || p[0] == u'\\')) || (p.size() >= 2 && p[1] == u':');
}

}  // namespace

ustring COnmap::MtdText(const Page& rows, int16_t first) {
  int16_t last = int16_t(first - 1);
  for (int16_t i = first; i < kRows; ++i)
    if (!rows[std::size_t(i)].Empty()) last = i;
  ustring text = u"\r\n";
  for (int16_t i = first; i <= last; ++i) {
    const OnmapRow& r = rows[std::size_t(i)];
    text += runtime::CStr(r.x) + u"," + runtime::CStr(r.y) + u"," + OneLine(r.name) + u"," +
            runtime::CStr(r.shown) + u"\r\n";
  }
  return text;
}

bool COnmap::MtdLine(const ustring& line, OnmapRow& row) {
  bool whole = true;
  auto take = [&](const ustring& field, auto& into) {
    using T = std::remove_reference_t<decltype(into)>;
    if (auto v = Field<T>(field)) into = *v;
    else whole = false;
  };
  take(geo::WinHtml::CommaHead(line), row.x);
  ustring rest = geo::WinHtml::CommaTail(line);
  take(geo::WinHtml::CommaHead(rest), row.y);
  rest = geo::WinHtml::CommaTail(rest);
  // The name runs to the last comma; the shown flag stands behind it.
  const long last = runtime::InStrRev(rest, u",");
  row.name = last > 0 ? runtime::Left(rest, last - 1) : rest;
  if (last > 0) take(runtime::Mid(rest, last + 1), row.shown);
  row.text.clear();
  return whole;
}

bool COnmap::MtdPath(const ustring& chosen, const ustring& folder, ustring& path) {
  if (chosen.empty()) return false;
  if (IsAbsolute(chosen)) {
    path = chosen;
    return true;
  }
  // A relative name lies in the folder and never above it.
  ustring part;
  for (std::size_t i = 0; i <= chosen.size(); ++i) {
    if (i == chosen.size() || chosen[i] == u'/' || chosen[i] == u'\\') {
      if (part == u"..") return false;
      part.clear();
    } else {
      part += chosen[i];
    }
  }
  path = folder;
  if (!path.empty() && path.back() != u'/' && path.back() != u'\\') path += u'/';
  path += chosen;
  return true;
}

bool COnmap::ChooseMtd(int16_t mode, ustring& path) {
  ustring fname;
  int16_t ret = 0;
  owner_.ChooseFile(mode, fname, mode == 1 ? kSaveTitle : kReadTitle, kFilter, 0, kExtension,
                    datadir_, ret);
  if (ret == 0) return false;
  if (!MtdPath(fname, datadir_, path)) {
    owner_.ReportError(runtime::ErrBadFileName, mode == 1 ? u"WriteMtd" : u"ReadMtd");
    return false;
  }
  datadir_ = geo::WinPath::GetDirPart(path);
  return true;
}

void COnmap::WriteMtd(int16_t page) {
  ustring path;
  if (!ChooseMtd(1, path)) return;
  try {
    // One write of the whole text: a failure leaves the old file as it was.
    runtime::WriteAllText(path, MtdText(pages_[std::size_t(page)], FirstStored(page)));
  } catch (const runtime::Error& e) {
    owner_.ReportError(e.number, u"WriteMtd");
  }
}

void COnmap::ReadMtd(int16_t page) {
  ustring path;
  if (!ChooseMtd(0, path)) {
    Redraw();
    return;
  }
  Page& rows = pages_[std::size_t(page)];
  // Lines beyond the page's last row are not read, and a field that does
  // not convert leaves its field as it was: neither is worth a message. A
  // file whose text cannot be read at all is.
  try {
    runtime::TextReader in(path);
    if (!in.Eof()) in.LineInput();  // the first line says nothing
    for (int16_t i = FirstStored(page); i < kRows && !in.Eof(); ++i)
      MtdLine(in.LineInput(), rows[std::size_t(i)]);
  } catch (const runtime::Error& e) {
    if (runtime::IsFileError(e.number)) {
      owner_.ReportError(e.number, u"ReadMtd");
      return;
    }
    owner_.ReportError(runtime::ErrBadFileFormat, u"ReadMtd");
  }
  Redraw();
}

}  // namespace composite
