#pragma once
// Printer: the printer object, a Surface that is a page of paper.
//
// Units: twips by default (ScaleMode 1), origin at the page's top-left
// corner; Width/Height are the page in twips and ScaleWidth/ScaleHeight the
// printable area (the whole page). The page is drawn at Resolution() dots an
// inch (300 unless set), so DrawWidth counts printer dots, as on a real
// printer, and text and pixels come out exactly as drawn.
//
// A job starts with the first drawing on the page (or NewPage); NewPage ends
// the page and starts the next with the current point at the page's top-left
// corner (ScaleLeft, ScaleTop); EndDoc
// ends the last page and delivers the job; KillDoc drops the job and what was
// written of it. EndDoc or KillDoc without a job do nothing. The drawing
// state (colours, pen, font, scale) stays from job to job.
//
// Where a job goes:
//  1. the file set with setOutputFile, as a PDF;
//  2. else the PDF file named by the environment variable
//     ZARVO_PRINTER_FILE;
//  3. else the system printer chosen with setPrinterName, or the system's
//     default printer, when one is configured;
//  4. else "print.pdf" in the settings folder (runtime::SettingsFolder(),
//     made when missing).
// A job that cannot be started or delivered (a folder that is missing or not
// writable, a printer that refuses) is runtime::Error 482, the printer
// error; the job is then dropped.
//
// A job still open when its printer object goes is delivered then. The
// program's printer (Default) lives to the end of the process, and a job
// of it still open when the program ends (a return from main, std::exit)
// is delivered at that point, safely after Qt's own end-of-program clean-up
// has begun. A printer object of static storage of its own would be
// destroyed in the middle of that clean-up: end its jobs before the program
// ends.
#include <memory>

#include "platform/Surface.h"
#include "runtime/Strings.h"

namespace platform {

class Printer : public Surface {
 public:
  enum OrientationConstants : int { vbPRORPortrait = 1, vbPRORLandscape = 2 };

  Printer();
  ~Printer() override;

  // The program's printer (made on first use, never destroyed).
  static Printer& Default();

  void setOutputFile(runtime::ustring_view path);  // "" returns to the default
  runtime::ustring OutputFile() const;              // as set
  // The destination the next job goes to: "PDF:" and the file, or the name
  // of the system printer.
  runtime::ustring DeviceName() const;

  // The system printer a job goes to when no file is named; "" (the start)
  // is the system's default one. A name the system does not know is error
  // 380.
  void setPrinterName(runtime::ustring_view name);
  runtime::ustring PrinterName() const;  // as set
  // Copies of each job a system printer makes (1..9999, else error 380); a
  // PDF file holds one.
  int Copies() const;
  void setCopies(int copies);

  // Page set-up; changing it during a job is error 396 (not within a page).
  int Orientation() const;
  void setOrientation(int orientation);
  int Resolution() const;  // dots an inch
  void setResolution(int dpi);  // 72..1200

  double Width() const;   // page width in twips
  double Height() const;  // page height in twips
  int Page() const;       // number of the current page, from 1

  void NewPage();
  void EndDoc();
  void KillDoc();

  // Clears the current page to white; it starts no job.
  void Cls() override;

 protected:
  void BeforeDraw() override;

 private:
  struct Job;
  void StartJob();
  // Readies the delivery of the program's printer's open job at the end of
  // the program (once a process).
  void ArmExitDelivery();
  void EmitPage();
  void ResetPage();
  void DropJob();
  void LayOut();
  runtime::ustring outputFile_;
  runtime::ustring printerName_;
  int copies_ = 1;
  int orientation_ = vbPRORPortrait;
  int dpi_ = 300;
  int page_ = 1;
  std::unique_ptr<Job> job_;
};

}  // namespace platform
