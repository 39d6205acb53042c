#include "placefiles/CShsFa.h"

#include <algorithm>
#include <filesystem>
#include <string_view>

#include "geo/WinHtml.h"
#include "hostapi/Codes.h"
#include "placefiles/CShsFCsv.h"
#include "placefiles/CShsFEx.h"
#include "placefiles/CShsFHtm.h"
#include "placefiles/CShsFZar.h"
#include "placefiles/CshsFMake.h"
#include "placefiles/ListText.h"
#include "placestore/ShsText.h"
#include "placestore/modFile.h"
#include "platform/MsgBox.h"
#include "runtime/Error.h"
#include "runtime/File.h"

namespace placefiles {

using placestore::CShsData;
using runtime::ustring;
using runtime::ustring_view;

namespace {

constexpr std::u16string_view kNativeExts[] = {u"HTM", u"TML", u"LML", u"ZML", u"TMP", u"NON"};
constexpr std::u16string_view kWrittenNative[] = {u"HTM", u"TML", u"ZML"};

template <size_t N>
bool OneOf(ustring_view v, const std::u16string_view (&set)[N]) {
  return std::find(std::begin(set), std::end(set), v) != std::end(set);
}

bool IsSeparator(char16_t c) { return c == u'\\' || c == u'/'; }

}  // namespace

// The readers' and writers' events, passed on to the owner.
struct CShsFa::Relay : CShsFHtm::Events, CshsFMake::Events, CShsFCsv::Events, CShsFEx::Events, CShsFZar::Events {
  explicit Relay(CShsFa::Events& e) : e(e) {}
  CShsFa::Events& e;
  void Command(int16_t cmd, int32_t pval, const ustring& pstr) override { e.Command(cmd, pval, pstr); }
  void SeaName(const ustring& sname, int32_t& sno) override { e.SeaName(sname, sno); }
  void MsgBox(const ustring& prompt, const ustring& title) override {
    platform::MsgBox(prompt, platform::vbOKOnly | platform::vbExclamation, title);
  }
};

namespace {

// One importer: the endings it reads and how. Text importers get the whole
// file as text; the legacy binary lists their bytes.
struct Importer {
  std::u16string_view exts[2];
  bool binary;
  void (*read)(CShsFa::Relay& relay, const ustring& path, const ustring& text, CShsData& set,
               const CShsData& syssx);
};

const Importer kImporters[] = {
    {{u"ZAR", u"ZRW"}, true,
     [](CShsFa::Relay& r, const ustring& path, const ustring&, CShsData& set, const CShsData&) {
       CShsFZar(&r).ReadBytes(0, runtime::ReadAllBytes(path), set);
     }},
    {{u"YMD", u"NDB"}, false,
     [](CShsFa::Relay& r, const ustring&, const ustring& text, CShsData& set, const CShsData&) {
       CShsFEx(&r).JFilereadsubYAMA(1, text, set);
     }},
    {{u"CSV", u"POT"}, false,
     [](CShsFa::Relay& r, const ustring&, const ustring& text, CShsData& set, const CShsData&) {
       int32_t line = set.RegLineEnd() + 1;
       CShsFCsv(&r).JFilereadsubCSV(1, line, text, set);
     }},
};

// Every other ending is a plain name list.
const Importer kPlainList = {
    {}, false, [](CShsFa::Relay& r, const ustring&, const ustring& text, CShsData& set, const CShsData& syssx) {
      int32_t line = set.RegLineEnd() + 1;
      CShsFEx(&r).JFilereadsubTXT(1, line, text, set, syssx);
    }};

const Importer* ImporterFor(ustring_view ext) {
  for (const Importer& i : kImporters)
    if (OneOf(ext, i.exts)) return &i;
  return &kPlainList;
}

}  // namespace

CShsFa::CShsFa(Events& events) : events_(events), relay_(std::make_unique<Relay>(events)) {}
CShsFa::~CShsFa() = default;

void CShsFa::Report(int32_t number, const char16_t* routine) { events_.Command(hostapi::kEvError, number, routine); }

template <class Step>
bool CShsFa::Try(const char16_t* routine, bool quietMissing, Step step) {
  return runtime::ResumeNext(step, [&](const runtime::Error& e) {
    if (!(quietMissing && (e.number == runtime::ErrBadFileName || e.number == runtime::ErrFileNotFound)))
      Report(e.number, routine);
  });
}

// ---- Names ------------------------------------------------------------------------------------

ustring CShsFa::Ext3(ustring_view name) { return runtime::UCase(runtime::Right(name, 3)); }

ustring CShsFa::FileNamePart(ustring_view name) {
  const auto i = std::find_if(name.rbegin(), name.rend(), IsSeparator);
  return ustring(name.substr(name.size() - static_cast<size_t>(i - name.rbegin())));
}

ustring CShsFa::FolderPart(ustring_view name) {
  const auto i = std::find_if(name.rbegin(), name.rend(), IsSeparator);
  return ustring(name.substr(0, name.size() - static_cast<size_t>(i - name.rbegin())));
}

bool CShsFa::Writable(ustring_view fname) {
  const ustring ext = Ext3(fname);
  return ext == u"CSV" || OneOf(ext, kWrittenNative);
}

bool CShsFa::MayWriteOver(ustring_view fname) {
  if (!Writable(fname)) return false;
  if (Ext3(fname) != u"CSV") return true;
  // A CSV is the system's own only when it begins with the system's header;
  // a GPS waypoint list or a spreadsheet's sheet would lose its layout (and
  // its first row) to the twelve columns.
  std::error_code ec;
  try {
    if (!std::filesystem::exists(runtime::ResolvePath(fname), ec) && !ec) return true;  // nothing to lose
  } catch (const runtime::Error&) {
    return false;
  }
  ustring text;
  if (geo::WinHtml::ReadAllText(fname, text) == geo::WinHtml::ReadFailed) return false;
  const ustring header = CShsFCsv::HeaderLine();
  if (text.compare(0, header.size(), header) != 0) return false;
  return text.size() == header.size() || text[header.size()] == u'\r' || text[header.size()] == u'\n';
}

bool CShsFa::ListPath(ustring_view text, ustring_view folder, ustring& path) {
  const ustring name = placestore::ShsText::FileUrlCut(ustring(text));
  if (name.empty()) return false;
  if (name.size() >= 2 && name[0] == u'\\' && name[1] == u'\\') return false;  // a network name
  if (IsSeparator(name[0])) {
    path = name;
    return true;
  }
  if (name.size() >= 2 && name[1] == u':') return false;  // a drive
  std::vector<ustring> parts;
  size_t start = 0;
  for (size_t i = 0; i <= name.size(); ++i) {
    if (i < name.size() && !IsSeparator(name[i])) continue;
    const ustring part = name.substr(start, i - start);
    start = i + 1;
    if (part.empty() || part == u".") continue;
    if (part == u"..") {
      if (parts.empty()) return false;  // out of the folder
      parts.pop_back();
      continue;
    }
    parts.push_back(part);
  }
  if (parts.empty()) return false;
  path = ustring(folder);
  for (size_t i = 0; i < parts.size(); ++i) path += (i ? u"/" : u"") + parts[i];
  return true;
}

ustring CShsFa::SamePathKey(ustring_view path) {
  if (path.empty()) return {};
  try {
    std::error_code ec;
    const std::filesystem::path p = std::filesystem::weakly_canonical(runtime::ResolvePath(path), ec);
    return ec ? ustring() : p.u16string();
  } catch (...) {  // an unresolvable name, or one the file system cannot spell
    return {};
  }
}

// ---- Reading ----------------------------------------------------------------------------------

bool CShsFa::MFileRead(const ustring& nfname, CShsData& msx, const ustring& mZarvodir, const CShsData& syssx) {
  if (nfname.empty()) return false;
  msx.setTempfname(placestore::modFile::TempFileName());
  if (msx.Tempfname().empty()) Report(runtime::ErrPathFileAccess, u"JOpensubfile");
  broken_ = false;
  if (JOpensubfile(nfname, mZarvodir, msx, syssx)) return true;
  // A list that does not parse has been reported under its own name.
  if (!broken_) platform::MsgBox(nfname + u" が見つかりません。", platform::vbOKOnly, u"FileOpen Error");
  return false;
}

bool CShsFa::JOpensubfile(const ustring& text, const ustring& mZarvodir, CShsData& msx, const CShsData& syssx) {
  ustring full;
  const bool named = ListPath(text, mZarvodir, full);
  int64_t len = 0;
  if (named) Try(u"JOpensubfile", true, [&] { len = runtime::FileLen(full); });
  if (!linkMode_) {
    msx.setfFileName(text);
    msx.setsFileName(named ? full : placestore::ShsText::FileUrlCut(text));
  }
  if (len <= 0 || msx.Tempfname().empty()) return false;
  if (len > runtime::kMaxWholeFileBytes) {  // no list is this long: neither copied nor read
    Report(runtime::ErrOutOfMemory, u"JOpensubfile");
    return false;
  }
  partRead_ = false;
  const ustring ext = Ext3(full);
  // A copy that could not be made would read as an empty list.
  const bool copied = OneOf(ext, kNativeExts)
                          ? Try(u"JOpensubfile", true, [&] { runtime::FileCopy(full, msx.Tempfname()); })
                          : ImportToCopy(ext, full, msx.Tempfname(), syssx);
  if (!copied) return false;
  int16_t r = 0;
  Try(u"JOpensubfile", true, [&] { r = Jfileopen_zml(msx.Tempfname(), msx, full); });
  // What could not be read would be lost by a save over the file: a save
  // asks for a name instead.
  if (partRead_ && !linkMode_) msx.setsFileName(u"");
  return r == -1;
}

bool CShsFa::ReadText(const ustring& path, ustring& text, const char16_t* section) {
  geo::WinHtml::ReadNote note;
  if (geo::WinHtml::ReadAllText(path, text, &note) == geo::WinHtml::ReadFailed) {
    if (note.error == runtime::ErrOutOfMemory) Report(note.error, section);
    return false;
  }
  if (note.cut) {
    // A NUL byte: only what stands before it was read.
    Report(runtime::ErrBadFileFormat, section);
    partRead_ = true;
  }
  return true;
}

bool CShsFa::ImportToCopy(const ustring& ext, const ustring& path, const ustring& copy, const CShsData& syssx) {
  CShsData conversion;
  if (z_readtosx(ext, path, conversion, syssx) != -1) return false;
  std::vector<int32_t> items;
  const int32_t last = conversion.Get_KenEndsno(0);
  for (int32_t n = conversion.Get_KenStasno(0); n <= last; ++n)
    if (conversion.Get_Shskubun(n) != 1) items.push_back(n);
  try {
    CshsFMake(relay_.get())
        .MakeHtml2(copy, conversion.STitle(), static_cast<int32_t>(items.size()), items, conversion, 0,
                   conversion.Htmlcontstr());
  } catch (const runtime::Error&) {  // the writer has reported it
    return false;
  }
  return true;
}

int16_t CShsFa::z_readtosx(const ustring& ext, const ustring& path, CShsData& set, const CShsData& syssx) {
  const Importer* imp = ImporterFor(ext);
  ustring text;
  if (!imp->binary) {
    if (!ReadText(path, text, u"z_readtosx")) return -2;
  }
  // Titled by the file's own name, a legacy binary list as a text import.
  set.setSTitle(FileNamePart(path));
  set.Let_GrpName(0, set.STitle());
  if (!Try(u"z_readtosx", false, [&] { imp->read(*relay_, path, text, set, syssx); })) return -2;
  return -1;
}

int16_t CShsFa::Jfileopen_zml(const ustring& file, CShsData& msx, const ustring& source) {
  ustring text;
  // The working copy is never a name the person knows: the list is named
  // by the file it came from, in its title and in what is reported of it.
  const ustring own = FileNamePart(source.empty() ? file : source);
  if (!ReadText(file, text, own.c_str())) return -2;
  if (!IsListPage(text)) {
    if (!partRead_) Report(runtime::ErrBadFileFormat, own.c_str());  // one report a file
    broken_ = true;
    return -3;
  }
  Try(u"Jfileopen_zml", false, [&] {
    ustring title = ListText::Decode(geo::WinHtml::MidBetween(text, u"<TITLE>", u"</TITLE>", u"IN"));
    if (title.empty()) title = own;
    msx.setSTitle(title);
    msx.Let_GrpName(0, title);
  });
  Try(u"Jfileopen_zml", false, [&] {
    CShsFHtm parser(relay_.get());
    parser.setLinkMode(linkMode_);
    int32_t line = 0;
    parser.JFilereadsubHTML(linkMode_ ? 0 : msx.Shsmin(), line, text, msx);
  });
  return -1;
}

void CShsFa::TempFileReRead(CShsData& msx) {
  msx.setHtmlcontstr(u"");
  Jfileopen_zml(msx.Tempfname(), msx, msx.sFileName());
}

bool CShsFa::IsListPage(ustring_view text) {
  if (FindUnit(text, u'\0') != ustring_view::npos) return false;  // bytes, not a text page
  // Looked for in any case of the ASCII letters without a capitalised copy
  // of the whole page: no other letter's capital is an ASCII one.
  for (std::u16string_view mark : {u"<HTML", u"<BODY", u"<TITLE", u"<TABLE", u"<A ", u"<!-- ZARVO"})
    if (FindUpper(text, mark) != ustring_view::npos) return true;
  return false;
}

// ---- Writing and closing ------------------------------------------------------------------------

std::vector<int32_t> CShsFa::ListAll(const CShsData& sx) {
  std::vector<int32_t> items;
  for (int32_t n = sx.Shsmin(); n <= sx.Shsmax(); ++n)
    if (sx.Get_Shskubun(n) != 1) items.push_back(n);
  return items;
}

bool CShsFa::WriteList(const ustring& fname, const ustring& title, const std::vector<int32_t>& llsh, CShsData& sx,
                       const ustring& kencontstr) {
  // The set's own working copy is always written, in the native form it is
  // read back in, whatever its name ends with.
  if (!Writable(fname) && (fname.empty() || fname != sx.Tempfname())) return false;
  const int32_t n = static_cast<int32_t>(llsh.size());
  try {
    if (Ext3(fname) == u"CSV")
      CShsFCsv(relay_.get()).Make_Csv(fname, title, n, llsh, sx, 0, kencontstr);
    else
      CshsFMake(relay_.get()).MakeHtml2(fname, title, n, llsh, sx, 0, kencontstr);
  } catch (const runtime::Error&) {  // the writer has reported it; the file is as it was
    return false;
  }
  return true;
}

bool CShsFa::MakeNewList(const ustring& fname, const ustring& title) {
  try {
    CshsFMake(relay_.get()).MakeHtmlNew(fname, title);
  } catch (const runtime::Error&) {
    return false;
  }
  return true;
}

bool CShsFa::WriteSysLink(const ustring& fname, const ustring& title, CShsData& sx) {
  // The writer keeps file errors to itself (NoErr); the failure is still
  // the user's to know - the texts and links of built-in places would be
  // gone at the next start - so it is reported here, once.
  struct Counted : CshsFMake::Events {
    explicit Counted(Relay& r) : r(r) {}
    Relay& r;
    int reported = 0;
    void Command(int16_t cmd, int32_t pval, const ustring& pstr) override {
      if (cmd == hostapi::kEvError) ++reported;
      r.Command(cmd, pval, pstr);
    }
  } counted(*relay_);
  try {
    CshsFMake w(&counted);
    w.setNoErr(true);
    w.MakeSysLink(fname, title, sx);
  } catch (const runtime::Error& e) {
    if (counted.reported == 0) Report(e.number, u"SysLinkSave");
    return false;
  }
  return true;
}

ustring CShsFa::WritableName(ustring_view chosen) {
  return Writable(chosen) ? ustring(chosen) : ustring(chosen) + u".zml";
}

bool CShsFa::SaveOnClose(CShsData& msx) {
  ustring name = msx.sFileName();
  if (!MayWriteOver(name)) {
    ustring chosen;
    int16_t ret = 0;
    events_.ChooseFile(1, chosen, u"新規ファイル", kSaveFilter, 1, u"ZML", FolderPart(name), ret);
    if (ret == 0 || chosen.empty()) return false;
    name = WritableName(chosen);
  }
  if (!WriteList(name, msx.STitle(), ListAll(msx), msx, msx.Htmlcontstr())) return false;
  msx.setsFileName(name);
  return true;
}

int16_t CShsFa::MFileClose(CShsData& msx, int32_t) {
  if (msx.DataChange()) {
    const int answer = platform::MsgBox(FileNamePart(msx.sFileName()) + u"は変更されています。保存しますか？",
                                        platform::vbYesNoCancel);
    if (answer == platform::vbCancel) return -1;
    if (answer == platform::vbYes && !SaveOnClose(msx)) return -1;
    msx.setDataChange(false);
  }
  msx.setSTitle(u"");
  msx.setsFileName(u"");
  msx.setHtmlcontstr(u"");
  DropWorkingCopy(msx);
  return 0;
}

void CShsFa::DropWorkingCopy(CShsData& msx) {
  if (msx.Tempfname().empty()) return;
  try {
    runtime::Kill(msx.Tempfname());
  } catch (const runtime::Error&) {  // already gone
  }
  placestore::modFile::Release(msx.Tempfname());
  msx.setTempfname(u"");
}

}  // namespace placefiles
