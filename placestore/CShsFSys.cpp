/*
 * Turns file patterns into one ordered list of gazetteer files and loads them one after another
 * into a single data set. Running group and item offsets pass from one item file to the next, and
 * a line total ties line items to their points, so list order decides the numbering. An item file
 * must stand before the line file that holds its points. The tables filled on the way stay in the
 * reader for the number-based queries.
 */
#include "placestore/CShsFSys.h"

#include <string>

#include "geo/WinDir.h"
#include "geo/WinPath.h"
#include "hostapi/Codes.h"
#include "platform/Application.h"
#include "platform/MsgBox.h"
#include "runtime/Error.h"
#include "runtime/File.h"

namespace placestore {

namespace {

constexpr char16_t kLoadRoutine[] = u"Cmdfileread2";
constexpr char16_t kTreeRoutine[] = u"z_tvw_Tipset1";

// Errors of reading an item file that only mean the file is not there.
bool IsMissing(int number) { return number == runtime::ErrInvalidCall || number == runtime::ErrFileNotFound; }

// The whole file, or the empty text for one that is missing (errors 5 and
// 53 are passed over as a missing file); other errors reach the caller.
std::string ReadBytes(const ustring& path) {
  try {
    if (runtime::FileLen(path) == 0) return {};
    return runtime::ReadAllBytes(path);
  } catch (const runtime::Error& e) {
    if (IsMissing(e.number)) return {};
    throw;
  }
}

// The name without its folder: paths here separate with "\" or "/".
ustring BaseName(ustring_view path) {
  const size_t p = path.find_last_of(u"\\/");
  return ustring(p == ustring_view::npos ? path : path.substr(p + 1));
}

}  // namespace

bool CShsFSys::IsLineFile(ustring_view name) {
  // The first dot counts, not the last: japan1L.dat has it at index 7, so name[6], an L, decides.
  // A dot at index 0 has no character before it, hence the early false.
  const size_t dot = name.find(u'.');
  if (dot == ustring_view::npos || dot == 0) return false;
  const char16_t c = name[dot - 1];
  return c == u'L' || c == u'l';
}

void CShsFSys::Raise(int16_t cmd, int32_t pval, const ustring& pstr) {
  if (events_) events_->Command(cmd, pval, pstr);
}

void CShsFSys::BuildFileList(const runtime::Array<ustring>& patterns) {
  files_.clear();
  for (const ustring& pattern : patterns) {
    if (BaseName(pattern).empty()) continue;
    runtime::Array<ustring> names;
    const int16_t n = geo::WinDir::GetFileList(pattern, names, true);
    const ustring folder = geo::WinPath::GetDirPart(pattern);
    // Nothing removes duplicates: an item file that two patterns match is listed twice and loaded
    // twice, into separate groups.
    for (int16_t i = 0; i < n; ++i) files_.push_back(folder + names(i));
  }
  // The tables are numbered by 16-bit file numbers.
  if (files_.size() > static_cast<size_t>(INT16_MAX)) files_.resize(INT16_MAX);
}

ustring CShsFSys::Cmdfname(int16_t i) const {
  return i >= 0 && static_cast<size_t>(i) < files_.size() ? files_[static_cast<size_t>(i)] : ustring();
}

ustring CShsFSys::s1sname(int16_t k) const {
  return k >= 0 && static_cast<size_t>(k) < groupTexts_.name.size() ? groupTexts_.name[static_cast<size_t>(k)]
                                                                     : ustring();
}

ustring CShsFSys::s1syomi(int16_t k) const {
  return k >= 0 && static_cast<size_t>(k) < groupTexts_.category.size()
             ? groupTexts_.category[static_cast<size_t>(k)]
             : ustring();
}

int16_t CShsFSys::s1px(int16_t i) const {
  return i >= 0 && static_cast<size_t>(i) < firstGroup_.size() ? firstGroup_[static_cast<size_t>(i)] : 0;
}

int16_t CShsFSys::s1py(int16_t i) const {
  return i >= 0 && static_cast<size_t>(i) < lastGroup_.size() ? lastGroup_[static_cast<size_t>(i)] : 0;
}

int16_t CShsFSys::Init_Data(const runtime::Array<ustring>& patterns, bool doeve, CShsData& set) {
  return Init_Data_Sp(patterns, doeve, 0, 0, set);
}

int16_t CShsFSys::Init_Data_Sp(const runtime::Array<ustring>& patterns, bool doeve, int16_t groupOffset,
                               int32_t itemOffset, CShsData& set) {
  int16_t G = std::max<int16_t>(groupOffset, 0);
  int32_t S = std::max<int32_t>(itemOffset, 0);
  // Both arrays are resized to end at the offsets, so entries above them from an earlier load are
  // dropped.
  set.RedimPreserve_Ken(G);
  set.RedimPreserve_Shs(S);
  ShsGroup& first = *set.Group(G);
  first.KenStasno = 0;
  first.KenEndsno = 0;
  first.GrpName.clear();

  BuildFileList(patterns);
  if (files_.empty()) {
    set.SetKs(1, G, lineTotal_);
    return -2;
  }
  firstGroup_.assign(files_.size(), 0);
  lastGroup_.assign(files_.size(), 0);
  for (size_t i = 0; i < files_.size(); ++i) {
    const ustring name = BaseName(files_[i]);
    if (IsLineFile(name)) {
      ReadLineFile(i, set);
    } else if (!ReadItemFile(i, doeve, G, S, set)) {
      return 0;
    }
    // Also raised for a line file whose read failed, since ReadLineFile swallows runtime errors; a
    // failed item file has already returned.
    Raise(hostapi::kEvGazetteerFile, static_cast<int32_t>(i), name);
  }
  set.setReadOnly(true);
  set.setSysFile(true);
  // GrpSta is 1 even with a group offset, so the set's range also takes in the groups from 1 up to
  // the offset.
  set.SetKs(1, G, lineTotal_);
  return -1;
}

bool CShsFSys::ReadItemFile(size_t i, bool doeve, int16_t& G, int32_t& S, CShsData& set) {
  const ustring& path = files_[i];
  try {
    const std::string bytes = ReadBytes(path);
    if (bytes.empty()) return false;  // missing or empty: fails quietly
    const ShsItemFile f(bytes);
    if (f.HasBlock1() && !f.VersionOk()) {
      platform::MsgBox(f.VersionText() + u" Not Match", platform::vbOKOnly, ustring(u"Error"));
      return false;
    }
    const std::function<void()> pump = doeve ? std::function<void()>(platform::DoEvents) : nullptr;
    const ShsItemLoad r =
        LoadItemFile(f, G, S, lineTotal_, BaseName(path), set, &groupTexts_, pump);
    // With these two faults the file's entries keep the 0 that Init_Data_Sp gave them; after other
    // faults they still name the groups reported by the load.
    if (r.fault != ShsItemLoad::Fault::BadHeader && r.fault != ShsItemLoad::Fault::Overflow) {
      firstGroup_[i] = r.firstGroup;
      lastGroup_[i] = r.lastGroup;
    }
    if (!r.ok()) {
      Raise(hostapi::kEvError, r.errorNumber, kLoadRoutine);
      return false;
    }
    // The offsets move only after full success. With G at 0 and a last record of 47, record 1 of
    // the next item file becomes group 48.
    G = static_cast<int16_t>(G + r.lastRecord);
    S = NextItemOffset(r.endItem);
    return true;
  } catch (const runtime::Error& e) {
    Raise(hostapi::kEvError, e.number, kLoadRoutine);
    return false;
  }
}

void CShsFSys::ReadLineFile(size_t i, CShsData& set) {
  try {
    const std::string bytes = ReadBytes(files_[i]);
    // The old total is the start point for the copy, and a throw skips the addition, so the next
    // line file starts at the same place. After 500 points on a total of 0, point number p in the
    // next item file becomes p + 500.
    lineTotal_ += LoadLineFile(ShsLineFile(bytes), lineTotal_, set);
  } catch (const runtime::Error&) {
    // A line file never ends the load: its points are simply not there.
  }
}

void CShsFSys::GetDatafileforTVW(const runtime::Array<ustring>& patterns, runtime::Array<ustring>& entries) {
  // This replaces the list behind Cmdfname and Cmdfmax, while the group tables stay as the last
  // load left them.
  BuildFileList(patterns);
  for (const ustring& path : files_) {
    const ustring name = BaseName(path);
    if (IsLineFile(name)) continue;
    try {
      if (runtime::FileLen(path) == 0) continue;
      std::string block(static_cast<size_t>(kShsBlockBytes), '\0');
      runtime::BinaryFile file(path, runtime::Access::Read);
      file.Get(1, std::span<uint8_t>(reinterpret_cast<uint8_t*>(block.data()), block.size()));
      const long n = entries.Count();
      // An empty array starts at 0, otherwise its own lower bound is kept: with bounds 1..3, n is
      // 3 and the new entry is number 4.
      const long lb = n > 0 ? entries.LBound() : 0;
      entries.ReDimPreserve(lb + n);
      entries(lb + n) = name + u"," + ShsItemFile(block).Title();
    } catch (const runtime::Error& e) {
      Raise(hostapi::kEvError, e.number, kTreeRoutine);
    }
  }
}

}  // namespace placestore
