#include "mainwindow/frmMapOc.h"

frmMapOc::frmMapOc() : platform::Form(u"frmMapOc") {}

frmMapOc& frmMapOc::Instance() {
  static frmMapOc* form = new frmMapOc();  // lives until the program ends
  return *form;
}

namespace {
std::function<hostapi::ZarvoBoxControl()>& Maker() {
  static std::function<hostapi::ZarvoBoxControl()> maker;
  return maker;
}
}  // namespace

void frmMapOc::SetControlMaker(std::function<hostapi::ZarvoBoxControl()> maker) { Maker() = std::move(maker); }

hostapi::ZarvoBoxControl& frmMapOc::msX() {
  if (msX_.IsNothing()) msX_ = Maker() ? Maker()() : hostapi::ZarvoBoxControl::Create();
  return msX_;
}
