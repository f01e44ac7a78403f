// Shared ground of the calculators window's tests: an offscreen application, a program folder of
// its own with both databases built from SQL text, a main window with a work area, and an
// answerer that records every message box.
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QDate>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <memory>

#include "ModStaticOptions.h"
#include "MsgAnswerer.h"
#include "NullMainForm.h"
#include "QStringPrinter.h"
#include "TestHome.h"
#include "cDB.h"
#include "clsFontDialog.h"
#include "clsOptions.h"
#include "frmMessage.h"

// The main window as the calculators see it: its today and a work area for child windows.
class StandInMain : public NullMainForm {
 public:
  StandInMain() {
    form.setObjectName(QStringLiteral("StandInMain"));
    mdi = new QMdiArea(&form);
    form.setCentralWidget(mdi);
    setToday(QDate::currentDate());
  }
  void setToday(const QDate& d) {
    realDate = d.toString(QStringLiteral("yyyy.MM.dd"));
    todDate = d.toString(QStringLiteral("yyyy-MM-dd"));
    month = d.month();
    year = d.year();
  }
  QString getRightDate(QString& sDate, const QString&) override { return sDate; }
  QWidget* window() override { return &form; }
  QMdiSubWindow* addChild(QWidget* w) override { return mdi->addSubWindow(w); }

  QMainWindow form;
  QMdiArea* mdi = nullptr;
};

class CalcWinTest : public TestHome {
 protected:
  void SetUp() override {
    TestHome::SetUp();
    if (HasFatalFailure()) return;
    gDBPath = docDbBase();
    gFontDialog = std::make_unique<clsFontDialog>();
    main = std::make_unique<StandInMain>();
    setMainForm(main.get());
    main->form.resize(800, 8000 / 15);
    main->form.show();
    main->form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&main->form));
    buildUserDb();
  }
  void TearDown() override {
    main->mdi->closeAllSubWindows();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    setMainForm(nullptr);
    main.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    gFontDialog.reset();
    TestHome::TearDown();
  }

  QString setting(const QString& key) { return getOptions().DBProperty(key); }
  void setSetting(const QString& key, const QString& value) {
    getOptions().setDBProperty(key, value);
  }

  std::unique_ptr<StandInMain> main;
};
