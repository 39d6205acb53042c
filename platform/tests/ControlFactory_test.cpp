// Creating controls by class name: where libraries are loaded from (and
// where never), the entry points a library exports, its own registration,
// and unloading.
#include "platform/tests/LibraryExports.h"
#include "platform/ControlFactory.h"

#include <dlfcn.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <fstream>
#include <functional>
#include <iterator>
#include <set>

#include "platform/ControlRegistry.h"
#include "platform/Dispatch.h"
#include "runtime/Cp932.h"
#include "runtime/Error.h"

namespace fs = std::filesystem;
using platform::ClassId;
using platform::ControlProxy;
namespace ControlFactory = platform::ControlFactory;
namespace ControlRegistry = platform::ControlRegistry;
using runtime::ustring;

namespace {

const ustring kPlain = u"ZarvoRegistered.PlainControl";
constexpr platform::DispId kLive = 0x60030000;

int ErrorOf(const std::function<void()>& f) {
  try {
    f();
  } catch (const runtime::Error& e) {
    return e.number;
  }
  return 0;
}


struct Factory : ::testing::Test {
  void SetUp() override {
    char tmpl[] = "/tmp/factory-test-XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    dir_ = tmpl;
    fs::create_directories(dir_ / "settings");
    setenv("ZARVO_WINDIR", (dir_ / "settings").c_str(), 1);
    auto folder = ControlFactory::ProgramFolder();
    ASSERT_TRUE(folder);
    probeLib_ = *folder / "libZarvoProbe.so";
    ASSERT_TRUE(fs::exists(probeLib_));
  }
  void TearDown() override {
    if (!cwd_.empty()) fs::current_path(cwd_);
    fs::remove_all(dir_);
  }
  // A copy of the probe library at path (a file of its own, so the loader
  // treats it as another library).
  fs::path CopyProbe(const fs::path& path) {
    fs::create_directories(path.parent_path());
    fs::copy_file(probeLib_, path, fs::copy_options::overwrite_existing);
    return path;
  }
  void Register(const ustring& name, const fs::path& lib, ClassId id) {
    ControlRegistry::Register({name, id, lib, u"_PlainControl",
                               ClassId::FromName(u"_PlainControl"), u"", {}});
  }
  fs::path dir_, probeLib_, cwd_;
};

}  // namespace

TEST_F(Factory, FindsLibrariesBesideTheProgram) {
  ControlProxy a(u"ZarvoProbe.ProbeControl");
  ControlProxy b(u"zarvoprobe.PROBECONTROL");  // class names ignore letter case
  a.Let(0x68030000, 1);
  b.Let(0x68030000, 2);
  EXPECT_EQ(a.Get<int32_t>(0x68030000), 1);  // two objects
  EXPECT_EQ(b.Get<int32_t>(0x68030000), 2);
}

TEST_F(Factory, LoadsOnlyFromTheProgramFolderOrTheRegisteredPath) {
  // A library that would serve the class lies in the current folder: it
  // is never taken.
  CopyProbe(dir_ / "cwd" / "libZarvoRegistered.so");
  cwd_ = fs::current_path();
  fs::current_path(dir_ / "cwd");
  EXPECT_EQ(ErrorOf([] { ControlProxy p(kPlain); }), runtime::ErrCannotCreateObject);

  // Registered with a relative path, it is still not taken.
  std::ofstream(dir_ / "settings" / "controls.ini")
      << "[ZarvoRegistered.PlainControl]\r\nCLSID="
      << runtime::ToUtf8(ClassId::FromName(kPlain).ToString())
      << "\r\nLibrary=libZarvoRegistered.so\r\n";
  EXPECT_EQ(ErrorOf([] { ControlProxy p(kPlain); }), runtime::ErrCannotCreateObject);

  // Registered at its absolute place, it is. It is a copy of its own: it
  // does not see the probes of the copy beside the program.
  const fs::path elsewhere = CopyProbe(dir_ / "installed" / "libAnyName.so");
  Register(kPlain, elsewhere, ClassId::FromName(kPlain));
  ControlProxy probe(u"ZarvoProbe.ProbeControl");
  ControlProxy plain(kPlain);
  EXPECT_EQ(plain.Call<int32_t>(kLive), 0);
}

TEST_F(Factory, RefusesWhatNoPlaceProvides) {
  const fs::path zrt = ControlFactory::ProgramFolder().value() / "libzrt.so";
  ASSERT_TRUE(fs::exists(zrt));
  struct Case {
    const char* what;
    ustring name;
    std::function<void()> prepare;
  };
  const Case cases[] = {
      {"empty", u"", [] {}},
      {"no library part", u"ZarvoProbe", [] {}},
      {"a path", u"../tmp/x.y", [] {}},
      {"a path in the class", u"ZarvoProbe.x/../y", [] {}},
      {"three parts", u"ZarvoProbe.ProbeControl.x", [] {}},
      {"a class the library lacks", u"ZarvoProbe.Nothing", [] {}},
      {"registered at a missing file",
       kPlain, [&] { Register(kPlain, dir_ / "gone.so", ClassId::FromName(kPlain)); }},
      {"registered at a library without entry points",
       kPlain, [&] { Register(kPlain, zrt, ClassId::FromName(kPlain)); }},
      {"registered under another identifier",
       kPlain, [&] { Register(kPlain, probeLib_, ClassId::FromName(u"Other.Class")); }},
  };
  for (const Case& c : cases) {
    c.prepare();
    EXPECT_EQ(ErrorOf([&] { ControlFactory::Create(c.name); }), runtime::ErrCannotCreateObject)
        << c.what;
  }
}

TEST_F(Factory, LibrariesExportOnlyTheirEntryPoints) {
  EXPECT_EQ(testhelp::LibraryExports(probeLib_), (std::set<std::string>{"DllCanUnloadNow", "DllGetClassObject",
                                                       "DllRegisterServer",
                                                       "DllUnregisterServer"}));
}

TEST_F(Factory, EntryPointsRegisterAndHandOutFactories) {
  void* h = dlopen(probeLib_.c_str(), RTLD_NOW | RTLD_LOCAL);
  ASSERT_NE(h, nullptr);
  auto reg = reinterpret_cast<platform::DllRegisterServerFn>(dlsym(h, "DllRegisterServer"));
  auto unreg = reinterpret_cast<platform::DllUnregisterServerFn>(dlsym(h, "DllUnregisterServer"));
  auto get = reinterpret_cast<platform::DllGetClassObjectFn>(dlsym(h, "DllGetClassObject"));
  auto canUnload = reinterpret_cast<platform::DllCanUnloadNowFn>(dlsym(h, "DllCanUnloadNow"));
  ASSERT_TRUE(reg && unreg && get && canUnload);

  // Another copy's registration of one class must survive this one's
  // unregistration.
  ControlRegistry::Register({u"ZarvoProbe.ProbeControl", ClassId::FromName(u"ZarvoProbe.ProbeControl"),
                             "/opt/other/libZarvoProbe.so", u"_ProbeControl", {}, u"", {}});
  ASSERT_EQ(reg(), 0);
  const auto probe = ControlRegistry::Find(u"ZarvoProbe.ProbeControl");
  ASSERT_TRUE(probe);
  EXPECT_EQ(probe->library, fs::canonical(probeLib_));
  EXPECT_EQ(probe->classId, ClassId::FromName(u"ZarvoProbe.ProbeControl"));
  EXPECT_EQ(probe->interfaceName, u"_ProbeControl");
  EXPECT_EQ(probe->interfaceId, ClassId::FromName(u"_ProbeControl"));
  EXPECT_EQ(probe->eventsName, u"__ProbeControl");
  EXPECT_EQ(probe->eventsId, ClassId::FromName(u"__ProbeControl"));
  ASSERT_TRUE(ControlRegistry::Find(kPlain));
  EXPECT_EQ(ControlRegistry::Find(kPlain)->library, fs::canonical(probeLib_));

  ControlRegistry::Register({kPlain, ClassId::FromName(kPlain), "/opt/other/libZarvoProbe.so",
                             u"_PlainControl", {}, u"", {}});
  ASSERT_EQ(unreg(), 0);
  EXPECT_FALSE(ControlRegistry::Find(u"ZarvoProbe.ProbeControl"));
  EXPECT_EQ(ControlRegistry::Find(kPlain)->library, "/opt/other/libZarvoProbe.so");

  const ClassId clsid = ClassId::FromName(u"ZarvoProbe.ProbeControl");
  const ClassId iid = platform::ClassFactoryInterfaceId();
  const ClassId other = ClassId::FromName(u"Some.Interface");
  void* out = &out;
  EXPECT_EQ(get(&clsid, &other, &out), runtime::ErrNoInterface);
  EXPECT_EQ(out, nullptr);
  EXPECT_EQ(get(&other, &iid, &out), runtime::ErrCannotCreateObject);
  EXPECT_EQ(get(&clsid, &iid, nullptr), runtime::ErrInvalidCall);

  // A factory, and then an object, keep the library from unloading.
  EXPECT_EQ(canUnload(), 0);
  ASSERT_EQ(get(&clsid, &iid, &out), 0);
  auto* factory = static_cast<platform::ClassFactoryObject*>(out);
  EXPECT_EQ(canUnload(), 1);
  platform::DispatchObject* object = nullptr;
  std::string detail;
  ASSERT_EQ(factory->CreateInstance(object, detail), 0);
  factory->Release();
  EXPECT_EQ(canUnload(), 1);
  object->Release();
  EXPECT_EQ(canUnload(), 0);
  dlclose(h);
}

TEST_F(Factory, UnusedLibrariesUnload) {
  const fs::path copy = CopyProbe(dir_ / "installed" / "libZarvoProbe.so");
  Register(kPlain, copy, ClassId::FromName(kPlain));
  {
    ControlProxy plain(kPlain);
    ControlFactory::FreeUnusedLibraries();  // must keep the library in use
    EXPECT_EQ(plain.Call<int32_t>(kLive), 0);
    // Loaded once: a second object comes from the same copy.
    ControlProxy again(kPlain);
    EXPECT_EQ(again.Call<int32_t>(kLive), 0);
  }
  EXPECT_GE(ControlFactory::FreeUnusedLibraries(), 1);
  // Once unloaded, the copy can go and nothing of it is used any more; a
  // new object loads the library again.
  fs::remove(copy);
  EXPECT_EQ(ErrorOf([] { ControlProxy p(kPlain); }), runtime::ErrCannotCreateObject);
  CopyProbe(copy);
  ControlProxy plain(kPlain);
  EXPECT_EQ(plain.Call<int32_t>(kLive), 0);
}
