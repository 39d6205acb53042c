#include "mainwindow/frmMapOc.h"

frmMapOc::frmMapOc() : platform::Form(u"frmMapOc") {}

frmMapOc& frmMapOc::Instance() {
  static frmMapOc* form = new frmMapOc();  // lives until the program ends
  return *form;
}

hostapi::ZarvoBoxControl& frmMapOc::msX() {
  if (msX_.IsNothing()) msX_ = hostapi::ZarvoBoxControl::Create();
  return msX_;
}
