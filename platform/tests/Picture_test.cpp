// Picture values: loading the picture formats, saving exact 24-bit BMPs.
#include "platform/Picture.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/Surface.h"
#include "runtime/Cp932.h"
#include "runtime/Error.h"

namespace fs = std::filesystem;
using platform::Picture;

namespace {

// Treats the bytes of the path as UTF-8, to get the string type that the platform calls take.
runtime::ustring U(const fs::path& p) { return runtime::FromUtf8(p.string()); }

// Reads the whole file unchanged. A file that cannot be opened gives an empty string, which the
// size check in the test then catches.
std::string Slurp(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Replaces the file with exactly these bytes. The stream closes on return, so the file is complete
// before it is loaded.
void Spit(const fs::path& p, const std::string& bytes) {
  std::ofstream out(p, std::ios::binary);
  out << bytes;
}

// Reads four bytes, lowest first: 46 00 00 00 in hexadecimal gives 70. Each char is made unsigned
// first, or a byte of 0x80 and above could spread its sign bit over the rest, and the top byte is
// widened so that the shift by 24 cannot overflow an int.
uint32_t Le32(const std::string& b, size_t at) {
  return static_cast<uint8_t>(b[at]) | static_cast<uint8_t>(b[at + 1]) << 8 | static_cast<uint8_t>(b[at + 2]) << 16 |
         static_cast<uint32_t>(static_cast<uint8_t>(b[at + 3])) << 24;
}
uint16_t Le16(const std::string& b, size_t at) {
  return static_cast<uint16_t>(static_cast<uint8_t>(b[at]) | static_cast<uint8_t>(b[at + 1]) << 8);
}

// The reverse of Le32: the lowest byte is written first, so 54 becomes 36 00 00 00 in hexadecimal.
void Add32(std::string& b, uint32_t v) {
  for (int i = 0; i < 4; ++i) b.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}
void Add16(std::string& b, uint16_t v) {
  b.push_back(static_cast<char>(v & 0xFF));
  b.push_back(static_cast<char>(v >> 8));
}

// A 24-bit BMP of 2 x 2 pixels written top row first (negative height).
std::string TopDownBmp() {
  std::string b = "BM";
  // The total size: 54 bytes of headers, then two rows of 2 * 3 = 6 bytes, each padded to 8.
  Add32(b, 54 + 16);
  Add32(b, 0);
  Add32(b, 54);
  Add32(b, 40);
  Add32(b, 2);
  // A negative height says that the top row comes first. Stored in 32 bits, -2 is 0xFFFFFFFE.
  Add32(b, static_cast<uint32_t>(-2));
  Add16(b, 1);
  Add16(b, 24);
  // Six zero fields fill up the 40-byte header, after the 16 bytes written since its size field
  // began.
  for (int i = 0; i < 6; ++i) Add32(b, 0);
  // The length is given because the data contains zero bytes, where a plain literal would end. A
  // pixel is stored blue, green, red, so 00 00 FF is red.
  b += std::string("\x00\x00\xFF" "\xFF\x00\x00" "\x00\x00", 8);  // top: red, blue
  b += std::string("\x00\xFF\x00" "\xFF\xFF\xFF" "\x00\x00", 8);  // bottom: green, white
  return b;
}

class PictureFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process number keeps test runs at the same time out of each other's folder.
    dir_ = fs::temp_directory_path() / ("pdraw-picture-" + std::to_string(::getpid()));
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }
  fs::path dir_;
};

const fs::path kData = ZARVO_TEST_DATA;

}  // namespace

TEST_F(PictureFiles, SavesExactTwentyFourBitBitmaps) {
  // 3 pixels wide, so every row is padded to 12 bytes.
  const int32_t px[] = {0x0000FF, 0x00FF00, 0xFF0000, 0x123456, 0xFEDCBA, 0x000000};
  const Picture pic = Picture::FromPixels(3, 2, px);
  const fs::path file = dir_ / "map";  // no extension added
  platform::SavePicture(pic, U(file));
  const std::string b = Slurp(file);
  // The headers plus two rows of 12 bytes make 78.
  ASSERT_EQ(b.size(), 54u + 2 * 12);
  EXPECT_EQ(b.substr(0, 2), "BM");
  EXPECT_EQ(Le32(b, 2), b.size());
  EXPECT_EQ(Le32(b, 10), 54u);
  EXPECT_EQ(Le32(b, 18), 3u);
  EXPECT_EQ(Le32(b, 22), 2u);  // positive: bottom row first
  EXPECT_EQ(Le16(b, 28), 24);
  EXPECT_EQ(Le32(b, 30), 0u);
  // Bottom row (0x123456, 0xFEDCBA, black) comes first, each pixel as blue,
  // green, red: the bytes of the 0x00BBGGRR number from the top.
  EXPECT_EQ(b.substr(54, 12), std::string("\x12\x34\x56" "\xFE\xDC\xBA" "\x00\x00\x00" "\x00\x00\x00", 12));
  EXPECT_EQ(b.substr(66, 9), std::string("\x00\x00\xFF" "\x00\xFF\x00" "\xFF\x00\x00", 9));

  // The file has no extension, so the loader cannot depend on one to know the format.
  const Picture back = platform::LoadPicture(U(file));
  ASSERT_EQ(back.PixelWidth(), 3);
  ASSERT_EQ(back.PixelHeight(), 2);
  // The source array runs from the top left, row by row: index 4 is column 1 of row 1.
  for (int i = 0; i < 6; ++i) EXPECT_EQ(back.PixelColor(i % 3, i / 3), px[i]) << i;

  // A surface's image round-trips pixel for pixel.
  platform::Surface s(37, 11);
  s.setScaleMode(platform::vbPixels);
  // Each column gets its own colour. At the last one, x = 36, the largest channel is 36 * 7 = 252,
  // so no channel spills into the next.
  for (int x = 0; x < 37; ++x) s.Line(x, 0, x, 11, x * 0x070503);
  platform::SavePicture(s.Image(), U(dir_ / "s.bmp"));
  const Picture img = platform::LoadPicture(U(dir_ / "s.bmp"));
  for (int y = 0; y < 11; ++y)
    for (int x = 0; x < 37; ++x) ASSERT_EQ(img.PixelColor(x, y), s.GetPixel(x, y)) << x << "," << y;

  try {
    // An empty picture cannot be saved, and the failure must not leave a file behind.
    platform::SavePicture(Picture(), U(dir_ / "empty.bmp"));
    ADD_FAILURE();
  } catch (const runtime::Error& e) {
    EXPECT_EQ(e.number, 380);
  }
  EXPECT_FALSE(fs::exists(dir_ / "empty.bmp"));
}

TEST_F(PictureFiles, LoadsTheFormatsAndReportsBadFiles) {
  Spit(dir_ / "topdown.bmp", TopDownBmp());
  const Picture td = platform::LoadPicture(U(dir_ / "topdown.bmp"));
  // A loader that ignored the sign of the height would swap the rows and find green here.
  EXPECT_EQ(td.PixelColor(0, 0), 0x0000FF);
  EXPECT_EQ(td.PixelColor(1, 0), 0xFF0000);
  EXPECT_EQ(td.PixelColor(0, 1), 0x00FF00);
  EXPECT_EQ(td.PixelColor(1, 1), 0xFFFFFF);

  const Picture png = platform::LoadPicture(U(kData / "two.png"));
  EXPECT_EQ(png.Type(), Picture::Bitmap);
  EXPECT_EQ(png.PixelColor(0, 0), 0x0000FF);
  EXPECT_EQ(png.PixelColor(1, 0), 0xFF0000);
  EXPECT_EQ(png.PixelColor(0, 1), 0x000000);
  EXPECT_EQ(png.PixelColor(1, 1), 0xFFFFFF);
  // Column 2 is outside this picture of two columns. -1 cannot be confused with black, which is 0.
  EXPECT_EQ(png.PixelColor(2, 0), -1);

  // Icons keep their transparency; pictures are measured in HiMetric.
  const Picture ico = platform::LoadPicture(U(kData / "mark.ico"));
  EXPECT_EQ(ico.Type(), Picture::Icon);
  // A transparent pixel also reads as -1.
  EXPECT_EQ(ico.PixelColor(0, 0), -1);
  EXPECT_EQ(ico.PixelColor(8, 8), 0x00FF00);
  // HiMetric units are hundredths of a millimetre. At 96 dots per inch, 16 pixels are 16 * 2540 /
  // 96 = 423.3, held as 423.
  EXPECT_EQ(ico.Width(), 423);
  EXPECT_EQ(ico.Height(), 423);
  platform::Surface s(16, 16);
  s.setScaleMode(platform::vbPixels);
  // The red background has to show through the transparent corner once the icon is drawn over it.
  s.setBackColor(0x0000FF);
  s.PaintPicture(ico, 0, 0);
  EXPECT_EQ(s.GetPixel(0, 0), 0x0000FF);
  EXPECT_EQ(s.GetPixel(8, 8), 0x00FF00);

  const Picture jpg = platform::LoadPicture(U(kData / "photo.jpg"));
  // JPEG does not keep colours exactly, so the size is what gets compared.
  EXPECT_EQ(jpg.PixelWidth(), 20);
  EXPECT_EQ(jpg.PixelHeight(), 10);

  // Paths with "\" and another letter case, as the callers write them.
  fs::create_directories(dir_ / "Palette");
  // Saved as Palette/Two.PNG and asked for as \palette\two.png. On a file system that tells case
  // apart, the loader has to find the real names itself.
  fs::copy_file(kData / "two.png", dir_ / "Palette" / "Two.PNG");
  EXPECT_EQ(platform::LoadPicture(U(dir_) + u"\\palette\\two.png").PixelWidth(), 2);

  // An empty path gives an empty picture and is not an error.
  EXPECT_TRUE(platform::LoadPicture(u"").IsEmpty());
  EXPECT_EQ(Picture().Type(), Picture::None);

  // Starts with the BMP signature, so recognising those two letters is not enough to accept a
  // file.
  Spit(dir_ / "junk.bmp", "BM this is not a picture");
  Spit(dir_ / "zero.bmp", "");
  struct Bad {
    fs::path path;
    int error;
  };
  // The errors tell the causes apart: 53 for a file missing from a folder that exists, 76 for a
  // missing folder, 75 for a folder in place of a file, and 481 for content that is not a picture.
  const Bad bad[] = {{dir_ / "missing.bmp", 53},
                     {dir_ / "nofolder" / "x.bmp", 76},
                     {dir_ / "Palette", 75},
                     {dir_ / "junk.bmp", 481},
                     {dir_ / "zero.bmp", 481}};
  for (const Bad& b : bad) {
    try {
      platform::LoadPicture(U(b.path));
      ADD_FAILURE() << b.path;
    } catch (const runtime::Error& e) {
      EXPECT_EQ(e.number, b.error) << b.path;
    }
  }
}

TEST(PictureValue, BlankAndPixelsAndSharing) {
  const Picture blank = Picture::Blank(4, 3, 0x102030);
  EXPECT_EQ(blank.PixelColor(3, 2), 0x102030);
  EXPECT_EQ(blank.PixelColor(4, 2), -1);
  Picture copy = blank;
  EXPECT_EQ(copy.PixelWidth(), 4);
  // Giving the copy a new value must leave the picture it was copied from as it was.
  copy = Picture();
  EXPECT_TRUE(copy.IsEmpty());
  EXPECT_EQ(blank.PixelHeight(), 3);
  // A picture without width is refused, so Blank cannot be used to make an empty one.
  EXPECT_THROW(Picture::Blank(0, 3, 0), runtime::Error);
}
