#pragma once
// CfmTview: fills the host's contents tree, in two passes, and gives the
// tree its click and expansion behaviour.
//
// First pass (Init_tvw, at the control's Init0): one "J" root per built-in
// data file (from the store's data-file lines "name,title"), then the tree
// file, "sysdata\tree.csv" by default, relative to the program folder.
// Second pass (Init_tvw2, at Init1, once the gazetteer is loaded): the groups
// under the data-file roots arranged by their folder texts, the reading
// index under "RAI", the postal index under "RAY", and the files and
// sub-folders of each folder root ("H"). Make_Child puts the items of one
// group under its node on a click.
//
// Tree file: code page 932 text lines; a line beginning with "'" is a
// comment, every other line (an empty one too) a node line of six fields
// taken off at commas, no quoting and no trimming: kind, key, text, image,
// selected image, tag; missing fields are empty, text after a sixth comma
// is dropped. Kinds (any case): P, J, H roots (the key becomes the file's
// current parent; J is a data-file root, H a folder root whose tag is a
// folder relative to the program folder); M a child of the last level-1
// node; N a child of the last M node; anything else a level-1 node under
// the current parent. Root keys "RAI" and "RAY" (any case) ask for the
// reading and the postal index (PostNof). A tag "CHILD=" + name (any case)
// reads that tree file at once, relative to the program folder, with the
// node's key as its current parent (empty when the node was not added); the
// last level-1 and M keys carry across files. Otherwise a key beginning
// with "S"/"s" puts the program folder before a tag not beginning with
// "http:" (exact case). Image names YELCLOSE 1, YELOPEN 2, SHSJ 3, TOPIC 7,
// LINK 9, INTERNET 17, SYANCLOSE 18, SYANOPEN 19, WINDOW 20, DO 21, QBL 22
// (any case); any other name 0.
//
// Failures are silent and lose nothing already added: a missing or
// unreadable file adds nothing from there on and its nesting file goes on;
// a node whose parent key is missing or whose key is taken is not added. A
// nested file that is already being read (a file nesting itself, directly
// or through others), one already read for this tree under the same parent
// key (each file is read once per tree and parent), one nested deeper than
// kMaxNesting, and one outside the program folder are refused the same way;
// so is a folder root whose tag names a folder outside the program folder
// ("..\\"): its node stays, with nothing listed under it. The folder listing does not
// follow symbolic links and goes at most kMaxFolderDepth folders deep, so a
// link loop cannot make it endless.
//
// Clicks: tvwNodeClick selects the node and opens it when it has children,
// unless the host set the tree view's Tag to "1" (a right-button press),
// which it then clears. NodeClick highlights and selects the node and
// answers its tag when longer than five characters, else the empty text.
// Expand selects the node and closes its open siblings (walking from the
// first to the one whose text is the last sibling's) and its open children.
#include <cstdint>
#include <set>
#include <utility>
#include <vector>

#include "runtime/Array.h"
#include "runtime/Strings.h"

namespace placestore {
class CShsData;
class CShsFSys;
}  // namespace placestore
namespace platform {
class ImageList;
class Node;
class TreeView;
}  // namespace platform

namespace placeui {

class CfmTview {
 public:
  static constexpr int kMaxNesting = 16;
  static constexpr int kMaxFolderDepth = 16;
  // The 126 cells of the reading index: 50 hiragana and 50 katakana in
  // gojūon order (U+3000 where a row has no kana), then A to Z.
  static const runtime::ustring& IndexCells();
  static int ImageNo(runtime::ustring_view name);

  CfmTview();
  ~CfmTview();

  void setTview(platform::TreeView* tree) { tview_ = tree; }
  bool PostNof() const { return postNof_; }

  void tvwNodeClick(platform::Node* node);
  runtime::ustring NodeClick(platform::Node* node);
  void Expand(platform::Node* node);

  void Init_tvw(runtime::ustring_view zarvodir, runtime::ustring_view treefile,
                const runtime::Array<runtime::ustring>& seadatf, platform::ImageList* imagelist);
  void Init_tvw1(runtime::ustring_view zarvodir, runtime::ustring_view treefile,
                 const runtime::Array<runtime::ustring>& seadatf);
  void Init_tvw2(runtime::ustring_view zarvodir, const placestore::CShsFSys& sfsX);
  // Adds one node line as if read from a tree file whose current parent is
  // pkey (a root line changes pkey).
  void Tvw_TopSet(runtime::ustring_view itxt, runtime::ustring& pkey);
  void Make_Child(platform::Node* oyaNode, const placestore::CShsData& store, int16_t grpno);

 private:
  platform::Node* AddNode(runtime::ustring_view parentKey, runtime::ustring_view key, runtime::ustring_view text,
                          int image, int selectedImage);
  void AddTreeLine(runtime::ustring_view line, runtime::ustring& parent);
  void ReadTreeFile(runtime::ustring_view name, runtime::ustring parent);
  void DataFileGroups(platform::Node& root, const placestore::CShsFSys& sfs);
  void ReadingIndex();
  void PostalIndex();
  void FolderListing(runtime::ustring_view rootKey, runtime::ustring_view rootTag);
  void FileListing(runtime::ustring_view folder, runtime::ustring_view rootTag, runtime::ustring_view sub,
                   runtime::ustring_view parentKey);

  platform::TreeView* tview_ = nullptr;
  std::vector<platform::Node*> dataRoots_;
  std::vector<runtime::ustring> folderKeys_, folderTags_;
  runtime::ustring zarvodir_;
  bool readingIndex_ = false;
  bool postNof_ = false;
  runtime::ustring lastLevel1Key_, lastMKey_;
  int16_t folderNo_ = 0, fileNo_ = 0;
  std::vector<runtime::ustring> childKeys_;
  // The tree files being read, outermost first; every file read for this
  // tree, with the parent key it was read under.
  std::vector<runtime::ustring> reading_;
  std::set<std::pair<runtime::ustring, runtime::ustring>> treeFilesRead_;
};

}  // namespace placeui
