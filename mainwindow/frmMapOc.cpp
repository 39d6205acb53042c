/*
 * Supplies one shared form, built on first request, and makes its map control only when someone
 * asks for it.
 */
#include "mainwindow/frmMapOc.h"

#include "hostkit/ControlMaker.h"

frmMapOc::frmMapOc() : platform::Form(u"frmMapOc") {}

frmMapOc& frmMapOc::Instance() {
  static frmMapOc* form = new frmMapOc();  // lives until the program ends
  return *form;
}

hostapi::ZarvoBoxControl& frmMapOc::msX() {
  if (msX_.IsNothing())
    msX_ = hostapi::ZarvoBoxControl(hostkit::MakeControl(hostapi::ZarvoBoxNames::Class));
  return msX_;
}
