// Picture sizes from BMP headers, without loading the pictures.
#include "geo/modGraphics.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/Application.h"
#include "platform/Picture.h"
#include "runtime/Cp932.h"

namespace fs = std::filesystem;
using geo::modGraphics::GetBmpSize;

namespace {

// The first bytes of a BMP: file header and information header up to the
// height, cut to size bytes.
std::string Header(int32_t width, int32_t height, size_t size = 54) {
  std::string h(54, '\0');
  h[0] = 'B';
  h[1] = 'M';
  auto put = [&](size_t at, int32_t v) {
    // Low byte first, as BMP stores its numbers; the cast to unsigned keeps the shift well defined
    // for a negative height, so -48 becomes D0 FF FF FF.
    for (int i = 0; i < 4; ++i) h[at + i] = static_cast<char>((static_cast<uint32_t>(v) >> (8 * i)) & 0xFF);
  };
  put(14, 40);
  put(18, width);
  put(22, height);
  // A cut at 20 keeps only bytes 18 and 19 of the width, 34 12 for 0x1234, and nothing of the
  // height.
  return h.substr(0, size);
}

// The process id in the folder name keeps test processes running at the same time apart; tests
// within one process reuse the name, each after the previous fixture has removed the folder.
struct BmpFiles : ::testing::Test {
  BmpFiles() : dir(fs::temp_directory_path() / ("geopic-bmp-" + std::to_string(::getpid()))) {
    fs::create_directories(dir);
  }
  ~BmpFiles() override {
    std::error_code ec;
    // The error_code overload reports a failed removal without throwing, which would end the
    // program from a destructor.
    fs::remove_all(dir, ec);
  }
  runtime::ustring Write(const std::string& name, const std::string& bytes) const {
    // The temporary stream is closed at the end of this statement, so the bytes are in the file
    // before its path is handed out.
    std::ofstream(dir / name, std::ios::binary) << bytes;
    return In(name);
  }
  runtime::ustring In(const std::string& name) const { return runtime::FromUtf8((dir / name).string()); }
  fs::path dir;
};

}  // namespace

TEST_F(BmpFiles, SizesFromTheHeader) {
  platform::EnsureApplication();
  platform::SavePicture(platform::Picture::Blank(33, 17, 0x123456), In("saved.bmp"));
  struct Case {
    const char* what;
    runtime::ustring path;
    int32_t width, height;
  };
  const Case cases[] = {
      {"a picture this program saved", In("saved.bmp"), 33, 17},
      {"letter case of the name does not matter", In("SAVED.BMP"), 33, 17},
      {"top-down rows: a negative height", Write("topdown.bmp", Header(64, -48)), 64, -48},
      {"wider than 16 bits hold", Write("wide.bmp", Header(40000, 70000)), 40000, 70000},
      {"cut after the width: height 0", Write("short.bmp", Header(0x1234, 99, 20)), 0x1234, 0},
      {"hardly a header: both 0", Write("tiny.bmp", Header(5, 5, 10)), 0, 0},
      {"empty file: both 0", Write("empty.bmp", ""), 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Starting from -1 shows that an expected 0 was really written by the call.
    int32_t w = -1, h = -1;
    EXPECT_TRUE(GetBmpSize(c.path, w, h));
    EXPECT_EQ(w, c.width);
    EXPECT_EQ(h, c.height);
  }
}

TEST_F(BmpFiles, AMissingFileLeavesTheSizesAlone) {
  for (const runtime::ustring& path : {In("none.bmp"), In("no/folder/x.bmp"), runtime::ustring()}) {
    int32_t w = 7, h = 8;
    EXPECT_FALSE(GetBmpSize(path, w, h));
    EXPECT_EQ(w, 7);
    EXPECT_EQ(h, 8);
  }
}
