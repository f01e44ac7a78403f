// Loading the real main window in a test under a single-instance guard of its own, and deleting
// it afterwards with every window it left behind.
#pragma once

#include <QCoreApplication>
#include <QList>
#include <QPointer>
#include <QString>

#include "cSingleInstance.h"
#include "cWindows.h"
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
  // Deletes every registered window, then whatever waits for deletion.
  static void deleteAll() {
    QList<QPointer<QWidget>> left;
    for (QWidget* w : cWindows::all()) left << w;
    for (const auto& w : left) delete w.data();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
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
