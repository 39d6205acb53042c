/*
 * Builds the contents tree from text lines and from the loaded data, and answers clicks on it. The
 * first pass turns each line into a node and only notes what is to be filled later: data-file
 * roots, folder roots and the two index requests. The second pass works from those notes, so it
 * has to run after the first, on the same tree. Nodes are made through AddNode, which answers null
 * when one is refused; callers then skip the tag and go on. Make_Child works apart from the passes
 * and keeps its own list of keys, so that each call can replace the items of the last.
 */
#include "placeui/CfmTview.h"

#include <algorithm>
#include <deque>
#include <filesystem>
#include <system_error>

#include "geo/WinDir.h"
#include "geo/WinHtml.h"
#include "placestore/CShsData.h"
#include "placestore/CShsFSys.h"
#include "platform/ImageList.h"
#include "platform/TreeView.h"
#include "runtime/Cp932.h"
#include "runtime/Error.h"
#include "runtime/File.h"
#include "runtime/Number.h"

namespace placeui {

namespace fs = std::filesystem;
using runtime::ustring;
using runtime::ustring_view;

namespace {

struct ImageName {
  ustring_view name;
  int number;
};
// The names must stand here in capitals, because ImageNo raises only the name it is given before
// comparing.
constexpr ImageName kImageNames[] = {
    {u"YELCLOSE", 1}, {u"YELOPEN", 2},    {u"SHSJ", 3},       {u"TOPIC", 7},  {u"LINK", 9},  {u"INTERNET", 17},
    {u"SYANCLOSE", 18}, {u"SYANOPEN", 19}, {u"WINDOW", 20}, {u"DO", 21},   {u"QBL", 22},
};

// These number the same image list as the table above. Number 6 has no name there, so a tree file
// cannot ask for it.
constexpr int kClosedCyan = 18, kOpenCyan = 19, kPage = 3, kYellowClosed = 1, kYellowOpen = 2, kSmallBall = 6;

// The letter ranges of the reading index: key, caption, first and last cell.
struct LetterRange {
  ustring_view key, caption;
  int first, last;
};
// Cells count from 1 and the two kana blocks fill 1 to 100, so A is 101 and Z is 126. The ranges
// must follow IndexCells if its layout changes.
constexpr LetterRange kLetterRanges[] = {
    {u"RAB0", u"A-G", 101, 107}, {u"RAB1", u"H-N", 108, 114}, {u"RAB2", u"O-U", 115, 121}, {u"RAB3", u"V-Z", 122, 126}};

// Files a folder root lists by what their lower-cased names hold; HTML
// pages get their titles.
constexpr ustring_view kPages[] = {u".htm", u".zml"};
// These are looked for anywhere in the name, not just at its end, so "a.txt.bak" is listed too.
constexpr ustring_view kListed[] = {u".txt", u".dat", u".lml", u".ymd", u".ndb", u".csv"};

constexpr ustring_view kBorderPalette = u" mappalfile=\"s_border.pal\"+shsb";

bool Holds(ustring_view text, ustring_view part) { return text.find(part) != ustring_view::npos; }

template <std::size_t N>
bool HoldsAny(ustring_view text, const ustring_view (&parts)[N]) {
  return std::any_of(std::begin(parts), std::end(parts), [&](ustring_view p) { return Holds(text, p); });
}

ustring Cell(const ustring& cells, int b) { return runtime::Mid(cells, b, 1); }

// The path a file or folder name stands for, made absolute and normal; empty
// when it cannot be made.
fs::path Normal(ustring_view name) {
  try {
    std::error_code ec;
    // weakly_canonical accepts a path whose last parts do not exist and resolves links in the part
    // that does, so Inside compares real locations.
    fs::path p = fs::weakly_canonical(fs::absolute(runtime::ResolvePath(name)), ec);
    return ec ? fs::path() : p;
  } catch (const runtime::Error&) {
    return fs::path();
  }
}

// Compares whole path parts, so "/app/data2" is not inside "/app/data", while a folder counts as
// inside itself. Both paths must come from Normal, or ".." and links would mislead the comparison.
bool Inside(const fs::path& p, const fs::path& folder) {
  auto pi = p.begin();
  for (auto fi = folder.begin(); fi != folder.end(); ++fi, ++pi) {
    if (fi->empty()) continue;  // a trailing separator
    if (pi == p.end() || *pi != *fi) return false;
  }
  return true;
}

}  // namespace

const ustring& CfmTview::IndexCells() {
  // The position of a character is its cell number: あ is 1, ア is 51. The U+3000 fillers keep each
  // row five cells long, which the row arithmetic in ReadingIndex depends on.
  static const ustring cells =
      u"あいうえおかきくけこさしすせそたちつてとなにぬねのはひふへほまみむめもや\u3000ゆ\u3000よらりるれろわ\u3000\u3000\u3000を"
      u"アイウエオカキクケコサシスセソタチツテトナニヌネノハヒフヘホマミムメモヤ\u3000ユ\u3000ヨラリルレロワ\u3000\u3000\u3000ヲ"
      u"ABCDEFGHIJKLMNOPQRSTUVWXYZ";
  return cells;
}

int CfmTview::ImageNo(ustring_view name) {
  const ustring upper = runtime::UCase(name);
  for (const ImageName& i : kImageNames)
    if (i.name == upper) return i.number;
  return 0;
}

CfmTview::CfmTview() = default;
CfmTview::~CfmTview() = default;

platform::Node* CfmTview::AddNode(ustring_view parentKey, ustring_view key, ustring_view text, int image,
                                  int selectedImage) {
  if (!tview_) return nullptr;
  try {
    platform::Nodes& nodes = tview_->Nodes();
    // Only a default-made view, whose data pointer is null, asks for a root. An empty key held in
    // a ustring has a pointer and is looked up as a parent, so a line without a valid parent does
    // not turn into a root.
    if (parentKey.data() == nullptr) return &nodes.Add(nullptr, platform::tvwLast, key, text, image, selectedImage);
    return &nodes.Add(parentKey, platform::tvwChild, key, text, image, selectedImage);
  } catch (const runtime::Error&) {
    return nullptr;  // a missing parent or a key already used
  }
}

// --- clicks and expansion ---------------------------------------------------

void CfmTview::tvwNodeClick(platform::Node* node) {
  if (!tview_ || !node) return;
  if (tview_->Tag() == u"1") {
    tview_->setTag(u"");
    return;
  }
  node->setSelected(true);
  if (node->Children() > 0) node->setExpanded(true);
}

ustring CfmTview::NodeClick(platform::Node* node) {
  if (!tview_ || !node) return ustring();
  tview_->setDropHighlight(node);
  node->setSelected(true);
  return node->Tag().size() > 5 ? node->Tag() : ustring();
}

void CfmTview::Expand(platform::Node* node) {
  if (!node) return;
  node->setSelected(true);
  // Closes the open ones of a row of siblings; the row ends at the first
  // node whose text is the last one's.
  auto closeRow = [node](platform::Node* first) {
    if (!first) return;
    const ustring lastText = first->LastSibling() ? first->LastSibling()->Text() : ustring();
    for (platform::Node* n = first; n; n = n->Next()) {
      // The node itself is passed over, so the branch being opened stays open while its siblings
      // close.
      if (n != node && n->Expanded()) n->setExpanded(false);
      if (n->Text() == lastText) break;
    }
  };
  closeRow(node->FirstSibling());
  if (node->Children() > 0) closeRow(node->Child());
}

// --- first pass -------------------------------------------------------------

void CfmTview::Init_tvw(ustring_view zarvodir, ustring_view treefile, const runtime::Array<ustring>& seadatf,
                        platform::ImageList* imagelist) {
  if (tview_) {
    tview_->setImageList(imagelist);
    tview_->setLineStyle(platform::tvwRootLines);
    tview_->setIndentation(0);
    tview_->Nodes().Clear();
  }
  Init_tvw1(zarvodir, treefile, seadatf);
}

void CfmTview::Init_tvw1(ustring_view zarvodir, ustring_view treefile, const runtime::Array<ustring>& seadatf) {
  zarvodir_ = ustring(zarvodir);
  dataRoots_.clear();
  treeFilesRead_.clear();
  if (seadatf.Count() > 0 && !seadatf[seadatf.LBound()].empty()) {
    for (long i = seadatf.LBound(); i <= seadatf.UBound(); ++i) {
      ustring parent;
      // The entry already holds "name,title", which supplies the key and text fields:
      // "a.dat,Towns" gives "j,a.dat,Towns,SYANCLOSE,SYANOPEN", with an empty tag. The parent is
      // thrown away, since each root line sets its own.
      AddTreeLine(u"j," + seadatf[i] + u",SYANCLOSE,SYANOPEN", parent);
    }
  }
  ReadTreeFile(treefile, ustring());
}

// The parent is taken by value: a root line in a nested file moves the current parent for the rest
// of that file only, and the nesting file goes on with its own.
void CfmTview::ReadTreeFile(ustring_view name, ustring parent) {
  const ustring path = zarvodir_ + ustring(name);
  const fs::path file = Normal(path);
  const fs::path folder = Normal(zarvodir_.empty() ? u"." : zarvodir_);
  // A file already being read, one nested too deep and one outside the
  // program folder add nothing, like a missing file.
  if (file.empty() || reading_.size() >= static_cast<std::size_t>(kMaxNesting) || !Inside(file, folder)) return;
  // The normalised path serves as identity, so two spellings of one file count as the same file in
  // both checks below.
  const ustring id = runtime::FromUtf8(file.string());
  if (std::find(reading_.begin(), reading_.end(), id) != reading_.end()) return;
  // Once per tree and parent: files naming each other many times would be
  // read an exponential number of times, and reading one again under the
  // same parent adds nothing new there.
  if (!treeFilesRead_.emplace(id, parent).second) return;
  reading_.push_back(id);
  try {
    runtime::TextReader in(path);
    while (!in.Eof()) {
      const ustring line = in.LineInput();
      if (runtime::Left(line, 1) != u"'") AddTreeLine(line, parent);
    }
  } catch (const runtime::Error&) {
    // The nodes added up to here stay; the nesting file goes on.
  }
  // Reached after a read error too, since the catch ends it. A name left behind would bar that
  // file from being read again and count towards the nesting limit.
  reading_.pop_back();
}

void CfmTview::Tvw_TopSet(ustring_view itxt, ustring& pkey) { AddTreeLine(itxt, pkey); }

void CfmTview::AddTreeLine(ustring_view line, ustring& parent) {
  ustring rest(line);
  ustring field[6];
  for (ustring& f : field) {
    f = geo::WinHtml::CommaHead(rest);
    rest = geo::WinHtml::CommaTail(rest);
  }
  const ustring& kind = field[0];
  const ustring& key = field[1];
  const ustring& text = field[2];
  const ustring& tag = field[5];
  const int image = ImageNo(field[3]), selected = ImageNo(field[4]);
  const ustring K = runtime::UCase(kind);

  // The kinds build on keys left by earlier lines. With the kinds and keys "P,A", "x,B", "M,C" and
  // "N,D" in turn, B hangs from A, C from B and D from C.
  platform::Node* added = nullptr;
  if (K == u"P" || K == u"J" || K == u"H") {
    added = AddNode(ustring_view(), key, text, image, selected);
    // Set even when the root was refused, so if its key was already taken, the lines that follow
    // hang from the node that has it.
    parent = key;
    const ustring upper = runtime::UCase(key);
    if (upper == u"RAI") readingIndex_ = true;
    if (upper == u"RAY") postNof_ = true;
  } else if (K == u"M") {
    added = AddNode(lastLevel1Key_, key, text, image, selected);
    lastMKey_ = key;
  } else if (K == u"N") {
    added = AddNode(lastMKey_, key, text, image, selected);
  } else {
    added = AddNode(parent, key, text, image, selected);
    lastLevel1Key_ = key;
  }
  if (added) added->setTag(tag);
  if (added && K == u"J") dataRoots_.push_back(added);
  if (added && K == u"H") {
    // Key and tag are added together, because Init_tvw2 pairs the two lists by index.
    folderKeys_.push_back(key);
    folderTags_.push_back(tag);
  }
  // "CHILD=" is six characters, so the name starts at the seventh. The nested file is read before
  // the next line of this one, so its nodes come first.
  if (runtime::UCase(runtime::Left(tag, 6)) == u"CHILD=") {
    ReadTreeFile(runtime::Mid(tag, 7), added ? key : ustring());
  } else if (added && (runtime::Left(key, 1) == u"S" || runtime::Left(key, 1) == u"s") &&
             runtime::Left(tag, 5) != u"http:") {
    added->setTag(zarvodir_ + tag);
  }
}

// --- second pass ------------------------------------------------------------

void CfmTview::Init_tvw2(ustring_view zarvodir, const placestore::CShsFSys& sfsX) {
  if (!tview_) return;
  zarvodir_ = ustring(zarvodir);
  for (platform::Node* root : dataRoots_) DataFileGroups(*root, sfsX);
  tview_->Refresh();
  if (readingIndex_) ReadingIndex();
  if (postNof_) PostalIndex();
  // Folder numbers run on across the folder roots, so that the "RD" keys of one root do not clash
  // with those of the next.
  folderNo_ = 0;
  for (std::size_t i = 0; i < folderKeys_.size(); ++i) FolderListing(folderKeys_[i], folderTags_[i]);
  tview_->Refresh();
}

void CfmTview::DataFileGroups(platform::Node& root, const placestore::CShsFSys& sfs) {
  const ustring key = runtime::UCase(root.Key());
  int16_t file = -1;
  // The first data file whose name contains the root's key wins, whatever the case. With no match
  // the root gets "*" before its text and no groups.
  for (int16_t i = 0; i <= sfs.Cmdfmax(); ++i)
    if (Holds(runtime::UCase(sfs.Cmdfname(i)), key)) {
      file = i;
      break;
    }
  if (file < 0) {
    root.setText(u"*" + root.Text());
    return;
  }
  const ustring rootKey = root.Key();
  // A folder text without a backslash makes a folder under the root; one with a backslash makes a
  // folder under the latest of those, captioned with what follows the backslash. If group 5 has
  // "East" and group 6 "East\North", "RDD 5" hangs from the root and "RDD 6", captioned "North",
  // from "RDD 5".
  ustring firstFolder = rootKey, parent = rootKey, previous;
  for (int g = sfs.s1px(file); g <= sfs.s1py(file); ++g) {
    const auto group = static_cast<int16_t>(g);
    const ustring folder = sfs.s1syomi(group);
    const ustring name = sfs.s1sname(group);
    const bool hidden = runtime::Left(name, 1) == u"!";
    // The key uses the group number, not the folder text, so a text that comes back after another
    // one makes a second folder without a key clash.
    const ustring folderKey = u"RDD " + runtime::CStr(g);
    if (folder.empty()) {
      parent = rootKey;
    } else if (folder != previous && !hidden) {
      const long cut = runtime::InStr(folder, u"\\");
      if (cut == 0) {
        AddNode(rootKey, folderKey, folder, kClosedCyan, kOpenCyan);
        firstFolder = parent = folderKey;
      } else {
        AddNode(firstFolder, folderKey, runtime::Mid(folder, cut + 1), kClosedCyan, kOpenCyan);
        parent = folderKey;
      }
    }
    previous = folder;
    if (hidden) continue;
    ustring tag = u"zar://" + name + u"+kno=" + runtime::Format(g, u"000");
    if (Holds(tag, u"市町村境界") || Holds(tag, u"Ken Map")) tag += kBorderPalette;
    if (platform::Node* n = AddNode(parent, u"TD " + runtime::CStr(g), name, kPage, kPage)) n->setTag(tag);
  }
}

void CfmTview::ReadingIndex() {
  const ustring& cells = IndexCells();
  // The steps 1, 6, up to 96 give rows 0 to 19 by whole division. The leaves below find their row
  // by (b - 1) / 5, so cell 5 belongs to row 0 and cell 6 to row 1.
  for (int a = 1; a <= 96; a += 5)
    AddNode(u"RAI", u"RAI" + runtime::CStr(a / 5), Cell(cells, a) + u"行", kClosedCyan, kOpenCyan);
  for (int b = 1; b <= 100; ++b) {
    const ustring c = Cell(cells, b);
    // A filler cell gets no leaf but keeps its number, so leaf keys stay tied to cell positions.
    if (c == u" " || c == u"\u3000") continue;
    if (platform::Node* n = AddNode(u"RAI" + runtime::CStr((b - 1) / 5), u"TI" + runtime::Format(b, u"00"), c, kPage, kPage))
      n->setTag(u"zar://+index=" + c);
  }
  for (const LetterRange& r : kLetterRanges) {
    AddNode(u"RAI", r.key, r.caption, kClosedCyan, kOpenCyan);
    for (int b = r.first; b <= r.last; ++b) {
      const ustring c = Cell(cells, b);
      if (platform::Node* n = AddNode(r.key, u"TI" + runtime::CStr(b), c, kPage, kPage)) n->setTag(u"zar://+index=" + c);
    }
  }
}

void CfmTview::PostalIndex() {
  for (int i = 0; i <= 9; ++i) {
    const ustring hundreds = u"RAY" + runtime::CStr(i);
    AddNode(u"RAY", hundreds, u"〒" + runtime::CStr(i) + u"00", kClosedCyan, kOpenCyan);
    for (int j = 0; j <= 99; ++j) {
      // Three digits with leading zeros: i = 0 and j = 7 give "007", under "RAY0".
      const ustring c = runtime::Format(i * 100 + j, u"000");
      if (platform::Node* n = AddNode(hundreds, u"RAYC" + c, c, kPage, kPage)) n->setTag(u"postno=" + c);
    }
  }
}

void CfmTview::FolderListing(ustring_view rootKey, ustring_view rootTag) {
  // Paths are joined as plain text with no separator put between, so the program folder and a tag
  // that is not empty must each end in one.
  const ustring folder = zarvodir_ + ustring(rootTag);
  // A folder root lists only inside the program folder, as nested tree
  // files are read only from there: a tag that climbs out lists nothing.
  const fs::path root = Normal(folder), program = Normal(zarvodir_.empty() ? u"." : zarvodir_);
  // An empty program path has to be refused first, since Inside has no parts to compare for it and
  // would answer true.
  if (root.empty() || program.empty() || !Inside(root, program)) return;
  // The root's own files are added before its folder nodes.
  FileListing(folder, rootTag, u"", rootKey);
  struct Sub {
    ustring key, path;
    int depth;
  };
  std::vector<Sub> made;
  auto listFolders = [&](const ustring& parentKey, const ustring& path, int depth) {
    // The root's direct sub-folders have depth 1, so a call for depth 17 returns at once.
    if (depth > kMaxFolderDepth) return;
    runtime::Array<ustring> names;
    int32_t count = 0;
    geo::WinDir::DirTree(folder + path, names, u"", 1, count);
    for (int32_t i = 0; i < count; ++i) {
      const ustring name = names[i];
      std::error_code ec;
      if (fs::is_symlink(runtime::ResolvePath(folder + path + name), ec)) continue;  // never out of the folder
      const ustring key = u"RD" + runtime::CStr(folderNo_);
      AddNode(parentKey, key, runtime::Trim(name), kYellowClosed, kYellowOpen);
      // Each stored path ends in a backslash, so the next name can follow it directly: "docs\" and
      // "maps" give "docs\maps\".
      made.push_back({key, path + name + u"\\", depth});
      ++folderNo_;
    }
  };
  listFolders(ustring(rootKey), u"", 1);
  for (std::size_t i = 0; i < made.size(); ++i) listFolders(made[i].key, made[i].path, made[i].depth + 1);
  for (const Sub& s : made) FileListing(folder, rootTag, s.path, s.key);
}

void CfmTview::FileListing(ustring_view folder, ustring_view rootTag, ustring_view sub, ustring_view parentKey) {
  runtime::Array<ustring> names;
  const int16_t count = geo::WinDir::GetFileList(ustring(folder) + ustring(sub) + u"*", names, true);
  for (int16_t i = 0; i < count; ++i) {
    const ustring name = names[i];
    const ustring lower = runtime::LCase(name);
    ustring caption;
    // Pages are tested first, so a name that fits both lists is treated as a page. "a.htm" titled
    // "Map" shows as "Map(a.htm)".
    if (HoldsAny(lower, kPages)) {
      const ustring title = geo::WinHtml::GetHtmlTitle(0, ustring(folder) + ustring(sub) + name);
      caption = title.empty() ? name : title + u"(" + name + u")";
    } else if (HoldsAny(lower, kListed)) {
      caption = name;
    } else {
      continue;
    }
    if (platform::Node* n = AddNode(parentKey, u"TL " + runtime::CStr(fileNo_), runtime::Trim(caption), kPage, kPage))
      n->setTag(u"file://" + ustring(rootTag) + ustring(sub) + name);
    ++fileNo_;
  }
}

// --- items of a group -------------------------------------------------------

void CfmTview::Make_Child(platform::Node* oyaNode, const placestore::CShsData& store, int16_t grpno) {
  if (!tview_) return;
  // Newest first, so items hanging from a town are removed before the town, whose removal would
  // take them along.
  for (auto k = childKeys_.rbegin(); k != childKeys_.rend(); ++k) {
    try {
      tview_->Nodes().Remove(*k);
    } catch (const runtime::Error&) {
      // gone already
    }
  }
  // Done before the check below, so a null node or an unknown group just clears the previous
  // items.
  childKeys_.clear();
  if (!oyaNode || !store.Group(grpno)) return;
  // The group's range is cut to the items the store holds; if nothing is left, the loop does not
  // run.
  const int32_t first = std::max(store.Get_KenStasno(grpno), store.Shsmin());
  const int32_t last = std::min(store.Get_KenEndsno(grpno), store.ShsUbound());
  ustring town;  // the node towns, villages and wards hang from
  for (int32_t i = first; i <= last; ++i) {
    const ustring key = u"RDDC" + runtime::Format(i, u"00000");
    childKeys_.push_back(key);
    const uint8_t kind = store.Get_Shskubun(i);
    const ustring text = store.Get_Shsname(i);
    const ustring tag = u"scode=" + runtime::Format(store.Get_Shscode(i), u"00000");
    platform::Node* n = nullptr;
    // Kinds 25 to 27 hang from the latest item of another kind. Kinds 20, 25, 26, 21 put the
    // second and third under the first, and the fourth on the group node. With no such item before
    // them they get no node.
    if (kind >= 25 && kind <= 27) {
      if (!town.empty()) n = AddNode(town, key, text, kSmallBall, kSmallBall);
    } else {
      n = AddNode(oyaNode->Key(), key, text, kSmallBall, kSmallBall);
      // Emptied when the node was refused, so the items that follow are left out instead of
      // landing under an earlier town.
      town = n ? key : ustring();
    }
    if (n) n->setTag(tag);
  }
}

}  // namespace placeui
