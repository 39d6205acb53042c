// The printer: pages in twips, delivered as a PDF that is rasterised back.
#include "platform/Printer.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/Picture.h"
#include "runtime/Cp932.h"
#include "runtime/Error.h"

namespace fs = std::filesystem;
using platform::Printer;

namespace {

runtime::ustring U(const fs::path& p) { return runtime::FromUtf8(p.string()); }

std::string Slurp(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A page of a PDF rasterised at dpi, as rows of 0x00BBGGRR.
struct Raster {
  int w = 0, h = 0;
  std::string rgb;
  int32_t At(int x, int y) const {
    const size_t i = (static_cast<size_t>(y) * w + x) * 3;
    return static_cast<uint8_t>(rgb[i]) | static_cast<uint8_t>(rgb[i + 1]) << 8 | static_cast<uint8_t>(rgb[i + 2]) << 16;
  }
};

// Reads a binary PPM (P6) into rows of 0x00BBGGRR.
bool ReadPpm(const fs::path& file, Raster& out) {
  const std::string ppm = Slurp(file);
  size_t pos = 0;
  auto token = [&] {
    while (pos < ppm.size() && isspace(static_cast<unsigned char>(ppm[pos]))) ++pos;
    const size_t start = pos;
    while (pos < ppm.size() && !isspace(static_cast<unsigned char>(ppm[pos]))) ++pos;
    return ppm.substr(start, pos - start);
  };
  if (token() != "P6") return false;
  out.w = std::stoi(token());
  out.h = std::stoi(token());
  token();
  out.rgb = ppm.substr(pos + 1);
  return out.rgb.size() == static_cast<size_t>(out.w) * out.h * 3;
}

// Page `page` of a PDF rendered at dpi (pdftoppm), or the picture embedded in
// that page as it is stored (pdfimages).
bool Render(const fs::path& pdf, int page, int dpi, Raster& out) {
  const fs::path stem = pdf.parent_path() / "page";
  const std::string cmd = "pdftoppm -r " + std::to_string(dpi) + " -f " + std::to_string(page) + " -l " +
                          std::to_string(page) + " -singlefile '" + pdf.string() + "' '" + stem.string() + "'";
  return std::system(cmd.c_str()) == 0 && ReadPpm(stem.string() + ".ppm", out);
}
bool Embedded(const fs::path& pdf, int page, Raster& out) {
  const fs::path stem = pdf.parent_path() / "img";
  const std::string cmd = "pdfimages -f " + std::to_string(page) + " -l " + std::to_string(page) + " '" +
                          pdf.string() + "' '" + stem.string() + "'";
  return std::system(cmd.c_str()) == 0 && ReadPpm(stem.string() + "-000.ppm", out);
}

int PdfPages(const fs::path& pdf) {
  const std::string s = Slurp(pdf);
  int n = 0;
  for (size_t at = s.find("/Type /Page"); at != std::string::npos; at = s.find("/Type /Page", at + 1))
    if (s.compare(at, 12, "/Type /Pages") != 0) ++n;
  return n;
}

class PrinterJob : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("pdraw-printer-" + std::to_string(::getpid()));
    fs::create_directories(dir_);
    printer_.setResolution(100);
    printer_.setOutputFile(U(dir_ / "job.pdf"));
  }
  void TearDown() override { fs::remove_all(dir_); }
  fs::path dir_;
  Printer printer_;
};

}  // namespace

TEST_F(PrinterJob, PagesInTwipsComeOutExactly) {
  Printer& p = printer_;
  // A4 at 100 dots an inch: 827 x 1169 dots of 14.4 twips.
  EXPECT_EQ(p.ScaleMode(), platform::vbTwips);
  EXPECT_EQ(p.PixelWidth(), 827);
  EXPECT_EQ(p.PixelHeight(), 1169);
  EXPECT_DOUBLE_EQ(p.Width(), 827 * 14.4);
  EXPECT_DOUBLE_EQ(p.ScaleWidth(), p.Width());
  EXPECT_EQ(p.Page(), 1);
  EXPECT_FALSE(fs::exists(dir_ / "job.pdf"));  // nothing drawn, no job

  // Margins as the callers set them: origin moved in by 10 mm.
  p.setScaleLeft(-567);
  p.setScaleTop(-567);
  p.Line(0, 0, 1440, 720, 0x0000FF, platform::LineBox::BoxFill);  // 1 x 0.5 inch
  p.setCurrentX(0);
  p.setCurrentY(1440);
  p.Print(u"地図 1:25,000");
  const platform::Picture page1 = p.Image();
  p.NewPage();
  EXPECT_EQ(p.Page(), 2);
  EXPECT_EQ(p.CurrentX(), -567);
  EXPECT_EQ(p.CurrentY(), -567);
  p.Circle(2000, 2000, 500, 0xFF0000);
  p.EndDoc();
  EXPECT_EQ(p.Page(), 1);

  const fs::path pdf = dir_ / "job.pdf";
  ASSERT_TRUE(fs::exists(pdf));
  EXPECT_EQ(Slurp(pdf).substr(0, 5), "%PDF-");
  EXPECT_EQ(PdfPages(pdf), 2);

  // The page travels as a lossless picture of exactly what was drawn.
  Raster img;
  if (!Embedded(pdf, 1, img)) GTEST_SKIP() << "poppler-utils are not available";
  ASSERT_EQ(img.w, page1.PixelWidth());
  ASSERT_EQ(img.h, page1.PixelHeight());
  size_t ink = 0;
  for (int y = 0; y < img.h; ++y)
    for (int x = 0; x < img.w; ++x) {
      ASSERT_EQ(img.At(x, y), page1.PixelColor(x, y)) << x << "," << y;
      ink += img.At(x, y) == 0;
    }
  EXPECT_GT(ink, 30u);  // the text

  // Rendered, the box covers the page where its twips say: 567..2007 twips
  // across are dots 39..139 (567 / 14.4 = 39.4), 567..1287 down 39..89.
  Raster r;
  ASSERT_TRUE(Render(pdf, 1, 100, r));
  ASSERT_EQ(r.w, 827);
  EXPECT_EQ(r.At(45, 45), 0x0000FF);
  EXPECT_EQ(r.At(135, 85), 0x0000FF);
  EXPECT_EQ(r.At(30, 45), 0xFFFFFF);
  EXPECT_EQ(r.At(150, 45), 0xFFFFFF);
  EXPECT_EQ(r.At(45, 95), 0xFFFFFF);
}

TEST_F(PrinterJob, KillDocDropsTheJobAndSetupIsFixedWithinIt) {
  Printer& p = printer_;
  p.EndDoc();  // nothing to end
  EXPECT_FALSE(fs::exists(dir_ / "job.pdf"));
  p.PSet(100, 100);
  try {
    p.setOrientation(Printer::vbPRORLandscape);
    ADD_FAILURE();
  } catch (const runtime::Error& e) {
    EXPECT_EQ(e.number, 396);
  }
  p.KillDoc();
  EXPECT_FALSE(fs::exists(dir_ / "job.pdf"));
  p.setOrientation(Printer::vbPRORLandscape);
  EXPECT_EQ(p.PixelWidth(), 1169);
  EXPECT_GT(p.Width(), p.Height());
  p.PSet(100, 100);
  p.EndDoc();
  EXPECT_TRUE(fs::exists(dir_ / "job.pdf"));
}

TEST_F(PrinterJob, UnwritableDestinationsAreThePrinterError) {
  Printer& p = printer_;
  fs::create_directories(dir_ / "ro");
  std::ofstream(dir_ / "plain") << "x";
  const fs::path bad[] = {dir_ / "missing" / "job.pdf", dir_ / "plain" / "job.pdf"};
  for (const fs::path& b : bad) {
    p.setOutputFile(U(b));
    try {
      p.Line(0, 0, 100, 100);
      ADD_FAILURE() << b;
    } catch (const runtime::Error& e) {
      EXPECT_EQ(e.number, 482) << b;
    }
    p.EndDoc();  // no job was started
  }
  // The environment names the file when the program does not.
  p.setOutputFile(u"");
  ::setenv("ZARVO_PRINTER_FILE", (dir_ / "env.pdf").c_str(), 1);
  EXPECT_EQ(p.DeviceName(), u"PDF:" + U(dir_ / "env.pdf"));
  p.PSet(10, 10);
  p.EndDoc();
  ::unsetenv("ZARVO_PRINTER_FILE");
  EXPECT_TRUE(fs::exists(dir_ / "env.pdf"));
}

TEST(ProgramsPrinter, AJobStillOpenWhenTheProgramEndsIsDelivered) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // The child that runs the program to its end is this test started again:
  // it takes the folder its parent chose.
  const char* given = std::getenv("ZARVO_EXIT_PRINT_DIR");
  const fs::path dir = given ? fs::path(given) : fs::temp_directory_path() / ("pdraw-exit-" + std::to_string(::getpid()));
  if (!given) ::setenv("ZARVO_EXIT_PRINT_DIR", dir.c_str(), 1);
  fs::create_directories(dir);
  const fs::path pdf = dir / "atexit.pdf";
  EXPECT_EXIT(
      {
        Printer& p = Printer::Default();
        p.setResolution(100);
        // A job delivered as usual first: what Qt makes for it then, and
        // what it makes for the text and the image file below, is cleaned
        // up at the end of the program, and must not be gone before the
        // open job is delivered.
        p.setOutputFile(U(dir / "first.pdf"));
        p.PSet(100, 100);
        p.EndDoc();
        p.setOutputFile(U(pdf));
        p.Line(1440, 1440, 2880, 2880, 0x0000FF, platform::LineBox::BoxFill);
        p.setCurrentX(1440);
        p.setCurrentY(4320);
        p.Print(u"地図 A4");
        platform::SavePicture(p.Image(), U(dir / "page.bmp"));
        std::exit(0);
      },
      ::testing::ExitedWithCode(0), "");
  ::unsetenv("ZARVO_EXIT_PRINT_DIR");
  ASSERT_TRUE(fs::exists(pdf));
  EXPECT_EQ(PdfPages(pdf), 1);
  Raster r;
  ASSERT_TRUE(Render(pdf, 1, 100, r));
  EXPECT_EQ(r.At(150, 150), 0x0000FF);  // 1 inch in: the box
  EXPECT_EQ(r.At(50, 50), 0xFFFFFF);
  fs::remove_all(dir);
}
