// The registry of control classes: identifiers, the file in the settings
// folder, and entries that must not count.
#include "platform/ControlRegistry.h"

#include <gtest/gtest.h>
#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <fstream>
#include <functional>

#include "runtime/Cp932.h"
#include "runtime/Error.h"
#include "runtime/Profile.h"

using platform::ClassId;
using platform::ControlRegistration;
namespace ControlRegistry = platform::ControlRegistry;
using runtime::ustring;

namespace {

// Returns the number of the runtime::Error raised by f, or 0 if it ends without one; other
// exceptions go on to the test framework.
int ErrorOf(const std::function<void()>& f) {
  try {
    f();
  } catch (const runtime::Error& e) {
    return e.number;
  }
  return 0;
}

// Gives each test a registry of its own: ZARVO_WINDIR points at a fresh folder, and the registry
// keeps its controls.ini there. Tests either go through Register or write that file by hand.
struct Registry : ::testing::Test {
  void SetUp() override {
    // A writable array and not a pointer to a literal, because mkdtemp puts the real name in place
    // of the X's.
    char tmpl[] = "/tmp/registry-test-XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    dir_ = tmpl;
    // The 1 overwrites the value left by the test before, whose folder is already gone.
    setenv("ZARVO_WINDIR", dir_.c_str(), 1);
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }

  // Fills every field, with the identifiers derived from the names, so that a whole entry can be
  // compared with what Find gives back. It is static so that lambdas without a capture can call
  // it.
  static ControlRegistration Entry(const ustring& name, const std::filesystem::path& lib) {
    return {name,        ClassId::FromName(name), lib, u"_I", ClassId::FromName(u"_I"),
            u"__E",      ClassId::FromName(u"__E")};
  }
  std::filesystem::path dir_;
};

}  // namespace

TEST(ClassId, NamesGiveStableIdentifiers) {
  const ClassId a = ClassId::FromName(u"ZarvoMp.ZarvoMpControl");
  // The identifier depends on the name without regard to letter case, so any spelling of a class
  // leads to the same one.
  EXPECT_EQ(a, ClassId::FromName(u"zarvomp.ZARVOMPCONTROL"));
  EXPECT_NE(a, ClassId::FromName(u"ZarvoGn.ZarvoGnControl"));
  EXPECT_NE(a, ClassId::FromName(u"_ZarvoMpControl"));
  EXPECT_EQ(a.bytes[6] >> 4, 8);       // a custom identifier
  EXPECT_EQ(a.bytes[8] & 0xC0, 0x80);  // of the standard variant

  ustring text = a.ToString();
  // 32 hex digits, 4 hyphens and 2 braces make 38.
  ASSERT_EQ(text.size(), 38u);
  EXPECT_EQ(ClassId::Parse(text), a);
  for (auto& c : text)
    if (c >= u'A' && c <= u'F') c = static_cast<char16_t>(c - u'A' + u'a');
  EXPECT_EQ(ClassId::Parse(text), a);  // lower case reads too

  // Besides the empty forms these lack the braces, have one digit too few, hold a G, have the
  // hyphens in the wrong places or end in a blank. The ones with the G and the moved hyphens are
  // 38 long, so a check of the length alone would let them in.
  for (const ustring bad : {u"", u"{}", u"00112233-4455-6677-8899-AABBCCDDEEFF",
                            u"{00112233-4455-6677-8899-AABBCCDDEEF}",
                            u"{00112233-4455-6677-8899-AABBCCDDEEFG}",
                            u"{0011223344556677-8899-AABBCCDDEEFF--}",
                            u"{00112233-4455-6677-8899-AABBCCDDEEFF} "})
    EXPECT_FALSE(ClassId::Parse(bad)) << runtime::ToUtf8(bad);
}

TEST_F(Registry, EntriesRoundTripWithAnyPath) {
  // A path must come back byte for byte although the file is text in a code page. The percent sign
  // matters too, since it starts an escape in the file and so has to be escaped itself.
  const std::string paths[] = {
      "/opt/zarvo/libZarvoMp.so",
      "/tmp/a b/libZarvoMp.so",
      "/tmp/100%/lib.so",
      "/tmp/\"q'/lib.so",
      "/home/jos\xC3\xA9/lib.so",               // not in the settings file's code page
      "/home/\xE6\x97\xA5\xE6\x9C\xAC/lib.so",  // Japanese
      "/tmp/end /lib.so ",                      // blanks the reader would trim
      "/tmp/raw\xFF/lib.so",                    // not UTF-8 at all
      "/tmp/semi;colon=/[x]/lib.so",
  };
  for (const std::string& p : paths) {
    const auto e = Entry(u"ZarvoMp.ZarvoMpControl", p);
    ControlRegistry::Register(e);
    // Found under another spelling, the entry still carries the class name as it was registered.
    // Each round replaces the entry of the round before.
    EXPECT_EQ(ControlRegistry::Find(u"ZARVOMP.zarvompcontrol"), e) << p;
  }
  // Registering again replaces; other classes stay.
  ControlRegistry::Register(Entry(u"ZarvoGn.ZarvoGnControl", "/opt/gn.so"));
  ControlRegistry::Register(Entry(u"ZarvoMp.ZarvoMpControl", "/opt/mp.so"));
  EXPECT_EQ(ControlRegistry::All(), (std::vector{Entry(u"ZarvoGn.ZarvoGnControl", "/opt/gn.so"),
                                                 Entry(u"ZarvoMp.ZarvoMpControl", "/opt/mp.so")}));
}

TEST_F(Registry, RefusesWhatCouldNotBeAnEntry) {
  // The name is good here, so it is the relative library path that is refused.
  EXPECT_EQ(ErrorOf([] { ControlRegistry::Register(Entry(u"ZarvoMp.X", "lib/rel.so")); }),
            runtime::ErrInvalidCall);
  // A class name has exactly two parts, neither of them empty, and does not start with a digit. It
  // becomes a section header in controls.ini, so a bracket or line break in it could end that
  // header early or start another section.
  for (const ustring bad : {u"NoDot", u"a.b.c", u"[x].y", u"x.y]", u".y", u"x.", u"9a.b",
                            u"a/b.c", u"a.b\r\n[c"}) {
    EXPECT_FALSE(ControlRegistry::IsClassName(bad));
    EXPECT_EQ(ErrorOf([&] { ControlRegistry::Register(Entry(ustring(bad), "/opt/x.so")); }),
              runtime::ErrInvalidCall);
  }
  // The refusals come before anything is written, so no half entry stays behind.
  EXPECT_TRUE(ControlRegistry::All().empty());
}

TEST_F(Registry, BrokenEntriesDoNotCount) {
  const std::string good = runtime::ToUtf8(ClassId::FromName(u"A.Good").ToString());
  // Written by hand, because Register would refuse most of these. In the last two entries %G0 has
  // no hex digit after the sign and %4 has only one, so neither path can be decoded. The stray
  // line at the end must not disturb the entries before it.
  std::ofstream(dir_ / "controls.ini") << "[A.Good]\r\nCLSID=" << good
                                       << "\r\nLibrary=/opt/good.so\r\n"
                                          "[A.NoId]\r\nLibrary=/opt/x.so\r\n"
                                          "[A.BadId]\r\nCLSID={nope}\r\nLibrary=/opt/x.so\r\n"
                                          "[A.Relative]\r\nCLSID=" << good
                                       << "\r\nLibrary=x.so\r\n"
                                          "[A.BadEscape]\r\nCLSID=" << good
                                       << "\r\nLibrary=/opt/%G0.so\r\n"
                                          "[A.CutEscape]\r\nCLSID=" << good
                                       << "\r\nLibrary=/opt/x%4\r\n"
                                          "garbage line\r\n";
  for (const ustring name : {u"A.NoId", u"A.BadId", u"A.Relative", u"A.BadEscape", u"A.CutEscape",
                             u"A.Missing"})
    EXPECT_FALSE(ControlRegistry::Find(name)) << runtime::ToUtf8(name);
  const auto all = ControlRegistry::All();
  ASSERT_EQ(all.size(), 1u);
  EXPECT_EQ(all[0].library, "/opt/good.so");
  // Only the identifier and the library are required; an entry without interface names still
  // counts.
  EXPECT_TRUE(all[0].interfaceName.empty());
}

TEST_F(Registry, UnregisterRemovesOnlyTheNamedLibrarysEntry) {
  ControlRegistry::Register(Entry(u"ZarvoMp.ZarvoMpControl", "/opt/a/libZarvoMp.so"));
  EXPECT_FALSE(ControlRegistry::Unregister(u"ZarvoMp.ZarvoMpControl", "/opt/b/libZarvoMp.so"));
  EXPECT_TRUE(ControlRegistry::Find(u"ZarvoMp.ZarvoMpControl"));
  // The library is compared as a path and not as text, so /opt/a/./ matches /opt/a/, and the class
  // name may be in any letter case. The result tells whether an entry was removed, hence False for
  // the second try below.
  EXPECT_TRUE(ControlRegistry::Unregister(u"zarvomp.zarvompcontrol", "/opt/a/./libZarvoMp.so"));
  EXPECT_FALSE(ControlRegistry::Find(u"ZarvoMp.ZarvoMpControl"));
  EXPECT_FALSE(ControlRegistry::Unregister(u"ZarvoMp.ZarvoMpControl", "/opt/a/libZarvoMp.so"));
}

// A registry of thousands of classes lists in time linear in its length:
// each class's entries are read from the one parse of the file, and the
// class names are not searched again for every class.
TEST_F(Registry, ListingAManyClassRegistryReadsEachClassOnce) {
  // Large enough for the difference to matter: searching all names again for every class could
  // take up to 9 million comparisons instead of 3000 reads.
  constexpr int kClasses = 3000;
  {
    // The inner block closes the stream before the file's times are set; a later flush would make
    // the file new again.
    std::ofstream out(dir_ / "controls.ini", std::ios::binary);
    for (int i = 0; i < kClasses; ++i) {
      const ustring name = u"Lib" + runtime::FromUtf8(std::to_string(i)) + u".Control";
      out << "[" << runtime::ToUtf8(name) << "]\r\nCLSID="
          << runtime::ToUtf8(ClassId::FromName(name).ToString()) << "\r\nLibrary=/opt/lib" << i
          << ".so\r\n";
    }
    out << "[LIB7.CONTROL]\r\nCLSID={nope}\r\n";  // a second spelling: the first counts
  }
  // Settled on disk, so that its parse is kept.
  const timespec old[2] = {{1'000'000'000, 0}, {1'000'000'000, 0}};
  ASSERT_EQ(utimensat(AT_FDCWD, (dir_ / "controls.ini").c_str(), old, 0), 0);
  const auto all = ControlRegistry::All();
  // The second spelling of Lib7 adds no entry, or there would be 3001, and its broken identifier
  // does not spoil the first.
  ASSERT_EQ(all.size(), static_cast<size_t>(kClasses));
  // The list keeps the order of the file: sorted by name, Lib10 would come before Lib2 and index 7
  // would not be Lib7.
  EXPECT_EQ(all[7].className, u"Lib7.Control");
  EXPECT_EQ(all[7].library, "/opt/lib7.so");
  EXPECT_EQ(all.back().library, "/opt/lib2999.so");
  EXPECT_EQ(ControlRegistry::Find(u"lib7.control")->className, u"Lib7.Control");
}
