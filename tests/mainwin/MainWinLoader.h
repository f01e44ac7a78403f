// Loading the real main window in a test under a single-instance guard of its own, and deleting
// it afterwards with every window it left behind.
#pragma once

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QPointer>
#include <QString>
#include <QTest>

#include "TestWindows.h"
#include "cSingleInstance.h"
#include "frmMDIForm.h"

class MainWinLoader {
 public:
  // The guard name of the latest load under `prefix`: a second copy started under it finds
  // the first running.
  static QString guardName(const QString& prefix) {
    return QStringLiteral("%1-%2-%3")
        .arg(prefix)
        .arg(QCoreApplication::applicationPid())
        .arg(loads());
  }
  // A new main window in `main`, loaded under a guard name no earlier load of the program used.
  static frmMDIForm::LoadResult load(QPointer<frmMDIForm>& main, const QString& prefix,
                                     cSingleInstance** guard = nullptr) {
    main = new frmMDIForm;
    ++loads();
    auto* g = new cSingleInstance(guardName(prefix), main);
    if (guard) *guard = g;
    return main->Form_Load(g);
  }
  // The same, then shown and waited for until it is the active window, as at a user's start.
  static void loadActive(QPointer<frmMDIForm>& main, const QString& prefix) {
    ASSERT_EQ(load(main, prefix), frmMDIForm::Loaded);
    main->show();
    main->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(main.data()));
  }
  // Deletes every registered window, then whatever waits for deletion.
  static void deleteAll() { TestWindows::deleteAll(); }
  // Deletes the main window and every window left.
  static void unload(QPointer<frmMDIForm>& main) {
    delete main.data();
    deleteAll();
  }

 private:
  static int& loads() {
    static int n = 0;
    return n;
  }
};
