// The printer object: pages drawn on a Surface at printer resolution and
// delivered as images, so that every pixel rule and raster operation of the
// screen holds on paper too.
#include "platform/Printer.h"

#include <QBuffer>
#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QPrinterInfo>

#include <cmath>
#include <cstdlib>
#include <filesystem>

#include "platform/Application.h"
#include "platform/Surface_p.h"
#include "runtime/Cp932.h"
#include "runtime/Error.h"
#include "runtime/File.h"
#include "runtime/Profile.h"

namespace platform {

namespace {

constexpr double kPaperWidthMm = 210.0, kPaperHeightMm = 297.0;  // A4

// The file a job goes to when nothing else names one.
runtime::ustring FallbackFile(const runtime::ustring& set) {
  if (!set.empty()) return set;
  if (const char* env = std::getenv("ZARVO_PRINTER_FILE"); env && *env) return runtime::FromUtf8(env);
  return u"";
}

// The system printer of that name, or the default one for "".
QPrinterInfo SystemPrinter(const runtime::ustring& name) {
  EnsureApplication();
  return name.empty() ? QPrinterInfo::defaultPrinter()
                      : QPrinterInfo::printerInfo(QString::fromStdU16String(name));
}

bool HaveSystemPrinter(const runtime::ustring& name) { return !SystemPrinter(name).isNull(); }

}  // namespace

struct Printer::Job {
  std::unique_ptr<QPdfWriter> pdf;
  std::unique_ptr<QPrinter> printer;
  QPainter painter;
  std::filesystem::path file;
};

Printer::Printer() : Surface(1, 1) { LayOut(); }

Printer::~Printer() {
  // A job still open when the object goes is delivered, not lost.
  runtime::ResumeNext([&] { EndDoc(); });
}

namespace {

// The program's printer, once made.
Printer* programPrinter = nullptr;

// A job of the program's printer still open at the end of the program is
// sent, not lost.
void DeliverAtExit() {
  if (programPrinter) runtime::ResumeNext([] { programPrinter->EndDoc(); });
}

}  // namespace

Printer& Printer::Default() {
  // Made once and kept to the end of the process (never destroyed, so that
  // nothing of it goes before the delivery at the end, see ArmExitDelivery).
  if (!programPrinter) programPrinter = new Printer();
  return *programPrinter;
}

void Printer::ArmExitDelivery() {
  // Qt makes its own shared objects (the plug-in loaders, the image writers
  // the PDF engine asks about, the application's data) on first use and
  // destroys them at the end of the program in the reverse order of their
  // making, interleaved with the handlers of std::atexit. The handler that
  // delivers an open job is therefore registered only after one delivery
  // has been rehearsed on a throw-away document: everything a delivery
  // touches then exists before the handler does, and is still there when
  // the handler runs, whatever the program makes or uses later.
  static bool armed = false;
  if (armed) return;
  armed = true;
  EnsureApplication();
  (void)QPrinterInfo::defaultPrinter();  // loads the printing plug-in
  {
    QBuffer sink;
    sink.open(QIODevice::WriteOnly);
    QPdfWriter pdf(&sink);
    pdf.setResolution(dpi_);
    pdf.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(0, 0, 0, 0)));
    QPainter painter;
    if (painter.begin(&pdf)) {
      painter.setRenderHint(QPainter::LosslessImageRendering, true);
      painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
      QImage page(8, 8, impl().image.format());
      page.fill(0xFFFFFFFFu);
      page.setPixel(1, 1, 0xFF000000u);
      painter.drawImage(QRect(0, 0, page.width(), page.height()), page);
      painter.end();
    }
  }
  std::atexit(DeliverAtExit);
}

void Printer::LayOut() {
  double wmm = kPaperWidthMm, hmm = kPaperHeightMm;
  if (orientation_ == vbPRORLandscape) std::swap(wmm, hmm);
  const int w = static_cast<int>(std::lround(wmm / 25.4 * dpi_));
  const int h = static_cast<int>(std::lround(hmm / 25.4 * dpi_));
  setTwipsPerPixel(1440.0 / dpi_, 1440.0 / dpi_);
  ResizePixels(w, h);
  ResetPage();
}

void Printer::setOutputFile(runtime::ustring_view path) { outputFile_ = runtime::ustring(path); }
runtime::ustring Printer::OutputFile() const { return outputFile_; }

runtime::ustring Printer::DeviceName() const {
  const runtime::ustring file = FallbackFile(outputFile_);
  if (!file.empty()) return u"PDF:" + file;
  if (HaveSystemPrinter(printerName_)) return SystemPrinter(printerName_).printerName().toStdU16String();
  return u"PDF:" + runtime::FromUtf8((runtime::SettingsFolder() / "print.pdf").string());
}

void Printer::setPrinterName(runtime::ustring_view name) {
  const runtime::ustring n(name);
  if (!n.empty() && !HaveSystemPrinter(n)) throw runtime::Error(runtime::ErrInvalidPropertyValue);
  printerName_ = n;
}
runtime::ustring Printer::PrinterName() const { return printerName_; }

int Printer::Copies() const { return copies_; }
void Printer::setCopies(int copies) {
  if (copies < 1 || copies > 9999) throw runtime::Error(runtime::ErrInvalidPropertyValue);
  copies_ = copies;
}

int Printer::Orientation() const { return orientation_; }
void Printer::setOrientation(int orientation) {
  if (orientation != vbPRORPortrait && orientation != vbPRORLandscape)
    throw runtime::Error(runtime::ErrInvalidPropertyValue);
  if (job_) throw runtime::Error(runtime::ErrNotWithinPage);
  if (orientation == orientation_) return;
  orientation_ = orientation;
  LayOut();
}

int Printer::Resolution() const { return dpi_; }
void Printer::setResolution(int dpi) {
  if (dpi < 72 || dpi > 1200) throw runtime::Error(runtime::ErrInvalidPropertyValue);
  if (job_) throw runtime::Error(runtime::ErrNotWithinPage);
  if (dpi == dpi_) return;
  dpi_ = dpi;
  LayOut();
}

double Printer::Width() const { return PixelWidth() * TwipsPerPixelX(); }
double Printer::Height() const { return PixelHeight() * TwipsPerPixelY(); }
int Printer::Page() const { return page_; }

void Printer::Cls() {
  Impl& s = impl();
  s.image.fill(0xFFFFFFFFu);
  s.currentX = 0;
  s.currentY = 0;
}

void Printer::ResetPage() {
  Impl& s = impl();
  s.image.fill(0xFFFFFFFFu);
  s.currentX = s.scaleLeft;
  s.currentY = s.scaleTop;
}

void Printer::BeforeDraw() {
  if (!job_) StartJob();
}

void Printer::StartJob() {
  EnsureApplication();
  if (this == programPrinter) ArmExitDelivery();
  auto job = std::make_unique<Job>();
  runtime::ustring file = FallbackFile(outputFile_);
  bool inSettings = false;
  if (file.empty() && !HaveSystemPrinter(printerName_)) {
    file = runtime::FromUtf8((runtime::SettingsFolder() / "print.pdf").string());
    inSettings = true;
  }
  const QPageSize paper(QPageSize::A4);
  const QPageLayout::Orientation orient =
      orientation_ == vbPRORLandscape ? QPageLayout::Landscape : QPageLayout::Portrait;
  bool ok = false;
  if (!file.empty()) {
    try {
      job->file = runtime::ResolvePath(file);
    } catch (const runtime::Error&) {
      throw runtime::Error(runtime::ErrPrinter, "no such folder for the print file");
    }
    if (inSettings) {
      std::error_code ec;
      std::filesystem::create_directories(job->file.parent_path(), ec);
    }
    job->pdf = std::make_unique<QPdfWriter>(QString::fromStdString(job->file.string()));
    job->pdf->setResolution(dpi_);
    job->pdf->setPageLayout(QPageLayout(paper, orient, QMarginsF(0, 0, 0, 0)));
    job->pdf->setCreator(QStringLiteral("Zarvo"));
    ok = job->painter.begin(job->pdf.get());
  } else {
    job->printer = std::make_unique<QPrinter>(SystemPrinter(printerName_), QPrinter::HighResolution);
    job->printer->setResolution(dpi_);
    job->printer->setCopyCount(copies_);
    job->printer->setFullPage(true);
    job->printer->setPageLayout(QPageLayout(paper, orient, QMarginsF(0, 0, 0, 0)));
    ok = job->printer->isValid() && job->painter.begin(job->printer.get());
  }
  if (!ok) throw runtime::Error(runtime::ErrPrinter, "the print job could not be started");
  // Pages are images: keep their pixels exact.
  job->painter.setRenderHint(QPainter::LosslessImageRendering, true);
  job->painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
  job_ = std::move(job);
}

void Printer::EmitPage() {
  const QImage& img = impl().image;
  job_->painter.drawImage(QRect(0, 0, img.width(), img.height()), img);
}

void Printer::DropJob() {
  if (!job_) return;
  if (job_->painter.isActive()) job_->painter.end();
  if (job_->pdf) {
    job_->pdf.reset();
    std::error_code ec;
    std::filesystem::remove(job_->file, ec);
  }
  job_.reset();
  ResetPage();
  page_ = 1;
}

void Printer::NewPage() {
  if (!job_) StartJob();
  EmitPage();
  const bool ok = job_->pdf ? job_->pdf->newPage() : job_->printer->newPage();
  if (!ok) {
    DropJob();
    throw runtime::Error(runtime::ErrPrinter, "no new page");
  }
  ++page_;
  ResetPage();
}

void Printer::EndDoc() {
  if (!job_) return;
  EmitPage();
  bool ok = job_->painter.end();
  if (job_->pdf) {
    job_->pdf.reset();  // closes the file
    std::error_code ec;
    ok = ok && std::filesystem::file_size(job_->file, ec) > 0 && !ec;
  }
  job_.reset();
  ResetPage();
  page_ = 1;
  if (!ok) throw runtime::Error(runtime::ErrPrinter, "the print job could not be delivered");
}

void Printer::KillDoc() { DropJob(); }

}  // namespace platform
