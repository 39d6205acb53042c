// The contents tree built offscreen from a tree file with nesting, comments
// and every node kind (a file that nests itself among them), a small
// gazetteer and a folder with sub-folders and a link loop; then clicks,
// expansion and the items of a group.
#include "placeui/CfmTview.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "ShsFixture.h"
#include "placestore/CShsData.h"
#include "placestore/CShsFSys.h"
#include "placeui/modTitem.h"
#include "platform/Form.h"
#include "platform/ImageList.h"
#include "platform/TreeView.h"
#include "runtime/Cp932.h"

using fixture::GazGroup;
using fixture::It;
using placeui::CfmTview;
using runtime::ustring;
namespace fs = std::filesystem;

namespace {

// Makes the parent folders first, so callers may write in any order. The text goes out as CP932 in
// binary mode, which keeps the line ends as given, and the temporary stream closes the file before
// the function returns.
void Write(const fs::path& p, const ustring& text) {
  fs::create_directories(p.parent_path());
  std::ofstream(p, std::ios::binary) << runtime::ToCp932(text);
}

// Lays out a program folder in a temporary place: tree files, documents and a small gazetteer.
// SetUp does not build the tree, so a test can first write its own tree.csv and then call Build.
// Nodes are looked up by key, and keys differ by case: A1 and a1 are two nodes.
class ContentsTree : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process number and the test name keep tests that run at the same time out of each
    // other's folders.
    base = fs::temp_directory_path() / ("placeui_tree_" + std::to_string(::getpid()) + "_" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(base);
    dir = base / "zarvo";
    // The fields of a row are kind, key, text, closed image, open image and tag. An empty kind
    // makes a level-1 node under the last root, M goes under the last level-1 node and N under the
    // last M.
    Write(dir / "sysdata/tree.csv",
          u"' the contents\r\n"
          u"P,TOP,目次,YELCLOSE,yelopen,\r\n"
          u",A1,一,TOPIC,TOPIC,zar://+sea=東京\r\n"
          u"x,a1,Item\r\n"
          u",S1,doc,LINK,LINK,doc\\a.htm\r\n"
          u",S2,web,INTERNET,INTERNET,http://example.org/x\r\n"
          u",s3,WEB,INTERNET,INTERNET,HTTP://example.org/x\r\n"
          u",A7,seven,,,abcdefg,h\r\n"
          u",A5,five,,,abcde\r\n"
          u"M,M1,m,,,\r\n"
          u"N,N1,n,,,\r\n"
          u",C1,nest,,,CHILD=sysdata\\sub.csv\r\n"
          u"M,M2,after,,,\r\n"
          u",C2,self,,,child=sysdata\\self.csv\r\n"
          u",C3,out,,,CHILD=..\\outside.csv\r\n"
          u",A1,again,,,\r\n"
          u"P,RAI,読みの索引,YELCLOSE,YELOPEN,\r\n"
          u"P,ray,郵便番号,YELCLOSE,YELOPEN,\r\n"
          u"H,DOC,文書,YELCLOSE,YELOPEN,doc\\\r\n"
          u"J,nofile.dat,無い,SYANCLOSE,SYANOPEN,\r\n");
    Write(dir / "sysdata/sub.csv", u",SUB1,sub one,,,\r\n");
    Write(dir / "sysdata/self.csv", u",SELF1,s,,,CHILD=sysdata\\self.csv\r\n");
    Write(base / "outside.csv", u",OUT1,outside,,,\r\n");
    Write(dir / "doc/a.htm", u"<HTML><HEAD><TITLE>案内</TITLE></HEAD><BODY></BODY></HTML>\r\n");
    Write(dir / "doc/b.bmp", u"BM");
    Write(dir / "doc/x/y/c.txt", u"c");
    // A walk that followed this link would come back to doc without end.
    fs::create_directory_symlink(dir / "doc", dir / "doc/x/loop");
    fs::create_directories(dir / "pname");
    // Groups are numbered from 1 in this order, and the node keys TD n and RDD n rest on that. The
    // second field is the folder path of the group, with a backslash between levels.
    fixture::WriteGazetteer((dir / "pname/japan1.dat").string(), u"日本",
                            {GazGroup{u"北海道", u"",
                                      {It{u"石狩町", u"いしかりちょう", 25, 0, 0, 1, 1303},
                                       It{u"札幌市", u"さっぽろし", 24, 0, 0, 1, 1100},
                                       It{u"中央区", u"ちゅうおうく", 27, 0, 0, 1, 1101},
                                       It{u"函館市", u"はこだてし", 24, 0, 0, 1, 1202}}},
                             GazGroup{u"茨城県", u"関東", {It{u"水戸市", u"みとし", 24, 0, 0, 1, 8201}}},
                             GazGroup{u"栃木県", u"関東", {It{u"宇都宮市", u"うつのみやし", 24}}},
                             GazGroup{u"東京都", u"関東\\東京", {It{u"新宿区", u"しんじゅくく", 27}}},
                             GazGroup{u"市町村境界", u"", {It{u"境", u"さかい", 214}}},
                             GazGroup{u"!隠す", u"中部", {It{u"x", u"x", 24}}},
                             GazGroup{u"長野県", u"中部", {It{u"長野市", u"ながのし", 24}}}});
    zarvodir = runtime::FromUtf8(dir.string()) + u"/";
    tree.setTview(&tv);
  }
  // remove_all deletes the link inside doc/x itself and does not go through it.
  void TearDown() override { fs::remove_all(base); }

  // Item throws for an unknown key; turning that into a null pointer lets tests check that a node
  // is absent.
  platform::Node* N(const ustring& key) {
    try {
      return &tv.Nodes().Item(key);
    } catch (const runtime::Error&) {
      return nullptr;
    }
  }
  // Gives (none) both for a missing node and for one without a parent.
  ustring ParentKey(const ustring& key) {
    platform::Node* n = N(key);
    return n && n->Parent() ? n->Parent()->Key() : u"(none)";
  }
  // Builds in two passes with one reader. Init_tvw gets the tree file and the lines found for the
  // data files; Init_Data then loads the gazetteer into builtIn, and the reader goes on to
  // Init_tvw2, which adds what hangs below, such as the groups under japan1.dat.
  void Build() {
    runtime::Array<ustring> lines;
    placestore::CShsFSys reader;
    reader.GetDatafileforTVW(runtime::Array<ustring>::Of({zarvodir + u"pname\\japan*.dat"}), lines);
    tree.Init_tvw(zarvodir, u"sysdata\\tree.csv", lines, &images);
    reader.Init_Data(runtime::Array<ustring>::Of({zarvodir + u"pname\\japan*.dat"}), false, builtIn);
    tree.Init_tvw2(zarvodir, reader);
  }

  fs::path base, dir;
  ustring zarvodir;
  // The form comes before the controls placed on it, and the tree, which is given a pointer to tv,
  // is declared last so that it is destroyed first.
  platform::Form form{u"frmMain"};
  platform::TreeView tv{form, u"tvwItem"};
  platform::ImageList images{form, u"imlItem"};
  placestore::CShsData builtIn;
  CfmTview tree;
};

TEST_F(ContentsTree, TreeFileKindsTagsAndNesting) {
  Build();
  platform::Node* japan = N(u"japan1.dat");
  ASSERT_NE(japan, nullptr);
  EXPECT_EQ(japan->Text(), u"日本");
  EXPECT_EQ(japan->Image(), 18);
  EXPECT_EQ(japan->SelectedImage(), 19);
  EXPECT_EQ(N(u"TOP")->SelectedImage(), 2);  // image names in any case
  EXPECT_EQ(ParentKey(u"a1"), u"TOP");
  EXPECT_EQ(N(u"a1")->Image(), 0);
  EXPECT_EQ(N(u"a1")->Tag(), u"");
  // A plain path gets the program folder put in front, and its backslash stays.
  EXPECT_EQ(N(u"S1")->Tag(), zarvodir + u"doc\\a.htm");
  EXPECT_EQ(N(u"S2")->Tag(), u"http://example.org/x");
  EXPECT_EQ(N(u"s3")->Tag(), zarvodir + u"HTTP://example.org/x");  // "http:" has its exact case
  EXPECT_EQ(N(u"A7")->Tag(), u"abcdefg");                         // text after the sixth comma dropped
  // A5 is the last level-1 row before the M row, so M1 belongs to it and not to the root.
  EXPECT_EQ(ParentKey(u"M1"), u"A5");
  EXPECT_EQ(ParentKey(u"N1"), u"M1");
  EXPECT_EQ(ParentKey(u"SUB1"), u"C1");
  EXPECT_EQ(ParentKey(u"M2"), u"SUB1");  // the last level-1 node of the nested file
  EXPECT_EQ(ParentKey(u"SELF1"), u"C2");  // read once: the file does not nest itself again
  EXPECT_EQ(N(u"OUT1"), nullptr);         // outside the program folder
  EXPECT_EQ(N(u"A1")->Text(), u"一");      // a key already used adds nothing
  // A J row whose data file does not exist sets this flag, and its node's text gets a leading
  // star.
  EXPECT_TRUE(tree.PostNof());
  EXPECT_EQ(N(u"nofile.dat")->Text(), u"*無い");
}

TEST_F(ContentsTree, AFileNamedManyTimesGivesItsNodesOncePerParent) {
  Write(dir / "sysdata/tree.csv",
        u"P,TOP,t,,,\r\n"
        u",X1,x,,,CHILD=sysdata\\shared.csv\r\n"
        u",X2,y,,,CHILD=sysdata\\shared.csv\r\n"
        u",X3,z,,,CHILD=sysdata\\c1.csv\r\n");
  // This leaf has no key, so it can appear under both X1 and X2 without a clash.
  Write(dir / "sysdata/shared.csv", u"x,,leaf,,,\r\n");
  // Each file names the next twice: read under each parent once, the chain
  // is what it always was.
  for (int k = 1; k <= 6; ++k) {
    const ustring key = u"K" + runtime::FromUtf8(std::to_string(k));
    const ustring next = u"CHILD=sysdata\\c" + runtime::FromUtf8(std::to_string(k + 1)) + u".csv";
    Write(dir / ("sysdata/c" + std::to_string(k) + ".csv"),
          u"," + key + u",a,,," + next + u"\r\n," + key + u",b,,," + next + u"\r\n");
  }
  Build();
  ASSERT_NE(N(u"X1"), nullptr);
  EXPECT_EQ(N(u"X1")->Children(), 1);
  EXPECT_EQ(N(u"X2")->Children(), 1);
  EXPECT_EQ(ParentKey(u"K1"), u"X3");
  for (int k = 2; k <= 6; ++k)
    EXPECT_EQ(ParentKey(u"K" + runtime::FromUtf8(std::to_string(k))), u"K" + runtime::FromUtf8(std::to_string(k - 1)));
  // c6 names c7, which is never written; a missing nested file just adds nothing.
  EXPECT_EQ(N(u"K6")->Children(), 0);
}

TEST_F(ContentsTree, GroupsInFoldersAndTheirTags) {
  Build();
  EXPECT_EQ(ParentKey(u"TD 1"), u"japan1.dat");
  // The group number is padded to three digits.
  EXPECT_EQ(N(u"TD 1")->Tag(), u"zar://北海道+kno=001");
  EXPECT_EQ(N(u"TD 1")->Image(), 3);
  // A folder's key takes the number of the first group that needs it: group 2 makes 関東, group 3
  // reuses it, and group 4 adds 東京 inside it.
  EXPECT_EQ(ParentKey(u"RDD 2"), u"japan1.dat");
  EXPECT_EQ(N(u"RDD 2")->Text(), u"関東");
  EXPECT_EQ(ParentKey(u"TD 2"), u"RDD 2");
  EXPECT_EQ(ParentKey(u"TD 3"), u"RDD 2");
  EXPECT_EQ(ParentKey(u"RDD 4"), u"RDD 2");
  EXPECT_EQ(N(u"RDD 4")->Text(), u"東京");
  EXPECT_EQ(ParentKey(u"TD 4"), u"RDD 4");
  EXPECT_EQ(ParentKey(u"TD 5"), u"japan1.dat");
  // The boundary group gets extra settings after its number, so whoever reads the tag has to stop
  // at the end of the digits.
  EXPECT_EQ(N(u"TD 5")->Tag(), u"zar://市町村境界+kno=005 mappalfile=\"s_border.pal\"+shsb");
  EXPECT_EQ(N(u"TD 6"), nullptr);
  EXPECT_EQ(N(u"RDD 7"), nullptr);  // the hidden group's folder was never made
  // A hidden group still uses up its number, so 長野県 is 7. Its folder 中部 would have come from
  // hidden group 6, and so it hangs directly under the data file.
  EXPECT_EQ(ParentKey(u"TD 7"), u"japan1.dat");
}

TEST_F(ContentsTree, ReadingAndPostalIndexes) {
  Build();
  EXPECT_EQ(N(u"RAI0")->Text(), u"あ行");
  EXPECT_EQ(N(u"RAI19")->Text(), u"ワ行");
  EXPECT_EQ(N(u"TI37"), nullptr);
  // Five numbers belong to each kana row: 38 = 7 * 5 + 3 is the third place of row 7. 37 is the
  // gap between や and ゆ and gets no node.
  EXPECT_EQ(ParentKey(u"TI38"), u"RAI7");
  EXPECT_EQ(N(u"TI38")->Text(), u"ゆ");
  EXPECT_EQ(N(u"TI38")->Tag(), u"zar://+index=ゆ");
  EXPECT_EQ(ParentKey(u"TI101"), u"RAB0");
  EXPECT_EQ(ParentKey(u"TI126"), u"RAB3");
  // Letters count on from 100, so Z, the 26th, is 126.
  EXPECT_EQ(N(u"TI126")->Tag(), u"zar://+index=Z");
  EXPECT_EQ(N(u"RAY"), nullptr);  // the postal index hangs under "RAY" as spelled; this tree has "ray"
}

TEST_F(ContentsTree, FolderListingWithoutFollowingLinks) {
  Build();
  platform::Node* doc = N(u"DOC");
  ASSERT_NE(doc, nullptr);
  // Has to stop the test here, because Child() is used without a null check below.
  ASSERT_GE(doc->Children(), 2);
  EXPECT_EQ(doc->Child()->Text(), u"案内(a.htm)");  // the root's files come before its folders
  // The tag is relative to the program folder, unlike the full path of a link row.
  EXPECT_EQ(doc->Child()->Tag(), u"file://doc\\a.htm");
  EXPECT_EQ(doc->Children(), 2);  // b.bmp is not listed
  EXPECT_EQ(N(u"RD0")->Text(), u"x");
  EXPECT_EQ(ParentKey(u"RD1"), u"RD0");
  EXPECT_EQ(N(u"RD1")->Text(), u"y");
  EXPECT_EQ(N(u"RD2"), nullptr);  // the link back to doc is not followed
  EXPECT_EQ(N(u"RD1")->Child()->Tag(), u"file://doc\\x\\y\\c.txt");
}

// A folder root is confined to the program folder as nested tree files
// are: one whose tag climbs out keeps its node and lists nothing.
TEST_F(ContentsTree, AFolderRootOutsideTheProgramFolderListsNothing) {
  // These two files lie outside the program folder and would turn up as children if a root were
  // followed there.
  Write(base / "secret.htm", u"<HTML><HEAD><TITLE>外</TITLE></HEAD></HTML>\r\n");
  Write(base / "other/page.htm", u"<HTML></HTML>\r\n");
  // UP2 goes into doc and then up twice, which ends in base although it starts with a valid
  // folder. UP3 does the same with forward slashes. DOC is the ordinary case, which still has to
  // list its two entries.
  const struct {
    ustring key, tag;
    int children;
  } roots[] = {{u"UP", u"..\\", 0}, {u"UP2", u"doc\\..\\..\\", 0}, {u"UP3", u"../other/", 0},
               {u"DOC", u"doc\\", 2}};
  ustring lines;
  for (const auto& r : roots) lines += u"H," + r.key + u",root,YELCLOSE,YELOPEN," + r.tag + u"\r\n";
  Write(dir / "sysdata/tree.csv", lines);
  Build();
  for (const auto& r : roots) {
    SCOPED_TRACE(runtime::ToUtf8(r.key));
    platform::Node* n = N(r.key);
    ASSERT_NE(n, nullptr);
    EXPECT_EQ(n->Children(), r.children);
  }
  // rfind with position 0 looks only at the start of the tag, so npos means it does not begin with
  // a climbing path.
  for (int i = 1; i <= tv.Nodes().Count(); ++i)
    EXPECT_EQ(tv.Nodes().Item(i).Tag().rfind(u"file://..", 0), ustring::npos)
        << runtime::ToUtf8(tv.Nodes().Item(i).Tag());
}

TEST_F(ContentsTree, ClicksExpansionAndTheItemsOfAGroup) {
  // The postal index spelled as the generated nodes expect.
  Write(dir / "sysdata/tree.csv", u"P,RAY,郵便番号,,,\r\n");
  Build();
  EXPECT_EQ(N(u"RAYC045")->Text(), u"045");
  // The first digit of the code picks the parent: 045 goes under RAY0, and ten such nodes cover 0
  // to 9.
  EXPECT_EQ(ParentKey(u"RAYC045"), u"RAY0");
  EXPECT_EQ(N(u"RAY0")->Text(), u"〒000");
  EXPECT_EQ(N(u"RAYC045")->Tag(), u"postno=045");
  EXPECT_EQ(N(u"RAY")->Children(), 10);

  ustring pending = u"typed";
  // The click returns the node's tag and also writes it over the pending request. It fills the
  // group with item nodes from the store, so Build must have loaded builtIn before.
  EXPECT_EQ(placeui::modTitem::Titem_NodeClick(tree, N(u"TD 1"), &builtIn, pending), u"zar://北海道+kno=001");
  EXPECT_EQ(pending, u"zar://北海道+kno=001");
  EXPECT_EQ(N(u"RDDC00001"), nullptr);  // a town before any city has no parent
  EXPECT_EQ(ParentKey(u"RDDC00002"), u"TD 1");
  // The ward 中央区 goes under the city before it, not directly under the group.
  EXPECT_EQ(ParentKey(u"RDDC00003"), u"RDDC00002");
  // The code 1101 is padded to five digits.
  EXPECT_EQ(N(u"RDDC00003")->Tag(), u"scode=01101");
  // 札幌市 is the first item that got a node, and it is the one selected; the highlight stays on the
  // group that was clicked.
  EXPECT_TRUE(N(u"RDDC00002")->Selected());
  EXPECT_TRUE(N(u"TD 1")->Expanded());
  EXPECT_EQ(tv.DropHighlight(), N(u"TD 1"));
  // Another group's items replace them.
  placeui::modTitem::Titem_NodeClick(tree, N(u"TD 5"), &builtIn, pending);
  EXPECT_EQ(N(u"RDDC00002"), nullptr);
  // Reads 5 out of kno=005 even with the palette settings behind it.
  EXPECT_EQ(placeui::modTitem::GroupOfRequest(N(u"TD 5")->Tag()), 5);

  // The right-button flag: no selection or opening, the tag still handed on.
  N(u"RAY1")->setExpanded(false);
  // The flag lives in the tree view's own tag, and the click clears it, so it holds for one click
  // only.
  tv.setTag(u"1");
  EXPECT_EQ(placeui::modTitem::Titem_NodeClick(tree, N(u"RAY1"), &builtIn, pending), u"");
  EXPECT_EQ(tv.Tag(), u"");
  EXPECT_FALSE(N(u"RAY1")->Expanded());
  EXPECT_EQ(placeui::modTitem::Titem_NodeClick(tree, nullptr, &builtIn, pending), u"");

  // Expanding one branch closes its open siblings and children.
  N(u"japan1.dat")->setExpanded(true);
  N(u"RAY")->setExpanded(true);
  N(u"RAY2")->setExpanded(true);
  placeui::modTitem::Titem_Expand(tree, N(u"RAY"), pending);
  EXPECT_FALSE(N(u"japan1.dat")->Expanded());
  EXPECT_FALSE(N(u"RAY2")->Expanded());
  EXPECT_EQ(pending, u"");
}

// The sample data folder's contents tree, when a folder is named.
TEST(SampleContentsTree, LoadsWithoutError) {
  const char* folder = std::getenv("ZARVO_SAMPLE_DATA");
  if (!folder) GTEST_SKIP() << "ZARVO_SAMPLE_DATA not set";
  const ustring zarvodir = runtime::FromUtf8(folder) + u"/";
  platform::Form form(u"frmMain");
  platform::TreeView tv(form, u"tvwItem");
  CfmTview tree;
  tree.setTview(&tv);
  runtime::Array<ustring> lines;
  placestore::CShsFSys reader;
  const auto patterns = runtime::Array<ustring>::Of(
      {zarvodir + u"pname\\japan*.dat", zarvodir + u"pname\\world*.dat", zarvodir + u"pname\\map*.dat"});
  reader.GetDatafileforTVW(patterns, lines);
  // No image list is given here, so the tree has to build without one.
  tree.Init_tvw(zarvodir, u"sysdata\\tree.csv", lines, nullptr);
  placestore::CShsData set;
  // -1 is what Init_Data returns when the load succeeds.
  EXPECT_EQ(reader.Init_Data(patterns, false, set), -1);
  tree.Init_tvw2(zarvodir, reader);
  EXPECT_GT(tv.Nodes().Count(), 100);
  // A leading star marks a data file that was not found, so no node may carry one.
  for (int i = 1; i <= tv.Nodes().Count(); ++i) EXPECT_NE(tv.Nodes().Item(i).Text().substr(0, 1), u"*");
}

}  // namespace
