// The program folder of a window test: its own $MAROVINTA_HOME with a user database and a
// document database made from SQL text, a fresh options object, and help for modal windows.
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QWidget>
#include <functional>

#include "ModStaticOptions.h"
#include "QtTestApp.h"
#include "TestHome.h"
#include "TestWindows.h"
#include "clsFontDialog.h"

class CorewinFixture : public TestHome {
 public:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(TestHome::SetUp());
    gDBPath = docDbBase();
    gFontDialog.reset();
  }
  void TearDown() override {
    gFontDialog.reset();
    TestHome::TearDown();
  }

  static void onModal(std::function<void(QWidget*)> act) { TestWindows::onModal(std::move(act)); }
  static void shot(QWidget* w, const QString& name) { TestWindows::shot(w, name); }
};

// One QApplication for the whole test program.
class QtEnvironment : public QtTestApp {
 public:
  QtEnvironment() : QtTestApp("corewin_test") {}
};
