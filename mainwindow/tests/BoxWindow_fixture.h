#pragma once
// The main window started without a screen on the stand-in composite
// control (FakeBox.h): a settings folder and a search folder of the test's
// own, the window up and the box's and the dialogs' records cleared. A test
// puts its own files in place in Prepare, before the window starts.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "FakeBox.h"
#include "Settings_fixture.h"
#include "hostkit/ControlMaker.h"
#include "hostkit/WinIni.h"
#include "mainwindow/ErrorMes.h"
#include "mainwindow/frmMap.h"
#include "mainwindow/frmMapOc.h"
#include "platform/Application.h"
#include "platform/Menu.h"
#include "platform/MsgBox.h"
#include "runtime/Cp932.h"

struct BoxWindow : ::testing::Test {
  void SetUp() override {
    FreshStart();
    root = std::filesystem::temp_directory_path() / ("frmmap-box-" + std::to_string(::getpid()));
    std::filesystem::remove_all(root);
    std::filesystem::create_directories(root);
    std::ofstream(root / "zarvo.url") << "x";
    Prepare();
    box = new boxfake::FakeBox();
    hostkit::SetControlMaker(
        [this](runtime::ustring_view) { return platform::RefPtr<platform::DispatchObject>(box); });
    f = std::make_unique<frmMap>(u"quick");
    f->setSearchFolder(runtime::FromUtf8(root.string()) + u"/");
    ASSERT_TRUE(f->Start());
    box->Clear();
    platform::TakePopupMenuRecords();
    platform::TakeDialogRecords();
  }
  void TearDown() override {
    if (f && !f->ShutDown()) f->Unload();
    f.reset();
    hostkit::SetControlMaker(nullptr);
    platform::ClearPopupMenuChoices();
    platform::ClearScriptedAnswers();
    Restore();
    std::filesystem::remove_all(root);
  }
  // The test's own set-up before the window starts, and its undoing.
  virtual void Prepare() {}
  virtual void Restore() {}

  // The box tells of the current item (0: none).
  void Item(int32_t itemno, const runtime::ustring& name = u"東京", const runtime::ustring& reading = u"とうきょう") {
    using runtime::Variant;
    box->Raise(hostapi::ZarvoBoxEventId::ItemChange,
               {Variant(int16_t(1)), Variant(itemno), Variant(name), Variant(reading), Variant(int32_t(0)),
                Variant(int32_t(0)), Variant(uint8_t(0)), Variant(uint8_t(0)), Variant(int16_t(0)),
                Variant(int32_t(0))});
  }

  std::filesystem::path root;
  boxfake::FakeBox* box = nullptr;
  std::unique_ptr<frmMap> f;
};
