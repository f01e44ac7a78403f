// The document window's tests: a program folder of their own with the sample databases and the
// page template, stand-ins for the main and info windows, and helpers that answer modal windows.
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <functional>
#include <memory>

#include "Fixture.h"
#include "IInfoForm.h"
#include "IMainForm.h"
#include "ModStaticOptions.h"
#include "WebBrowser.h"
#include "cDB.h"
#include "cWindows.h"
#include "clsOptions.h"
#include "frmDocument.h"
#include "frmMessage.h"
#include "frmRemarks.h"
#include "modDocNavigate.h"

inline QApplication* docwinApp() {
  static int argc = 1;
  static char name[] = "docwin_test";
  static char* argv[] = {name, nullptr};
  static QApplication* app = new QApplication(argc, argv);
  return app;
}

class StandInMain : public IMainForm {
 public:
  QString getRightDate(QString& sDate, const QString&) override { return sDate.trimmed(); }
  void setNavigation(bool) override {}
  void setProfile(bool) override {}
  void setMainToBottom(bool) override {}
  void killChildrenOf(QWidget* form) override {
    const QString tag = cWindows::tag(form);
    for (QWidget* w : cWindows::all())
      if (w != form && cWindows::tag(w) == tag) w->close();
  }
  void hideChildrenOf(QWidget*) override {}
  void restoreChildrenOf(QWidget*) override {}
  void mnuFile_Click(int) override {}
  void mnuDocument_Click(int index) override {
    documentCommands << index;
    if (index == 9)
      lastNotes = frmRemarks::openFor(qobject_cast<frmDocument*>(QApplication::activeWindow()));
  }
  void mnuLinks_Click(int) override {}
  void mnuExtras_Click(int index) override { extrasCommands << index; }
  void InternetUpdates() override {}
  void UpdatesFromFile() override {}
  void AutomaticInternetUpdates() override {}
  QWidget* window() override { return nullptr; }
  QStatusBar* sb() override { return nullptr; }
  void setMousePointer(int) override {}

  QList<int> documentCommands;
  QList<int> extrasCommands;
  QPointer<frmRemarks> lastNotes;
};

class StandInInfo : public IInfoForm {
 public:
  qint16 docNavigate(qint32 lid, QString& sTag, const QString& sType, const QString& hash,
                     const QString& sKeyword, qint32 pId) override {
    return ::docNavigate(lid, sTag, sType, hash, sKeyword, pId);
  }
  void webGO(const QString&, const QString&) override {}
  void getSearch(qint16 nKey) override { searchKeys << nKey; }
  qint16 openInWord(WebBrowser*) override { return 0; }
  QString getOutOfDB(qint32 id) override { return ::getOutOfDB(id); }
  void setTimer1(bool on) override { timer = on; }
  bool timer1() const override { return timer; }
  QWidget* window() override { return nullptr; }

  QList<qint16> searchKeys;
  bool timer = false;
};

class DocWinTest : public ::testing::Test {
 protected:
  void SetUp() override {
    docwinApp();
    ASSERT_TRUE(home.isValid());
    const QString h = home.path();
    qputenv("MAROVINTA_HOME", h.toUtf8());
    qputenv("XDG_CONFIG_HOME", (h + "/config").toUtf8());
    for (const char* d : {"DB", "HTML", "dataf", "config", "docs"}) QDir(h).mkpath(d);
    {
      QFile dirs(h + "/config/user-dirs.dirs");
      if (dirs.open(QIODevice::WriteOnly))
        dirs.write(("XDG_DOCUMENTS_DIR=\"" + h + "/docs\"\n").toUtf8());
    }
    for (const char* f : {"template.htm", "arrows.gif"})
      QFile::copy(QStringLiteral(MRV_SOURCE_DIR "/data/html/") + f, h + "/HTML/" + f);
    QStringList extra;
    for (int k = 0; k < 6; ++k) {
      QFile src(QStringLiteral(MRV_SOURCE_DIR "/data/sample/doc%1.sql").arg(k));
      ASSERT_TRUE(src.open(QIODevice::ReadOnly));
      extra << QString::fromUtf8(src.readAll());
    }
    QString error;
    ASSERT_TRUE(mrv::fixture::buildDocumentDatabase(h + "/DB/MrvDb.db", extra, &error))
        << error.toStdString();
    ASSERT_TRUE(mrv::fixture::buildUserDatabase(h + "/DB/UserDb.db", QString(), true, &error))
        << error.toStdString();
    gDBPath = h + "/DB/MrvDb.db";
    resetOptionsForTesting();
    WebBrowser::setRootFolder(h);
    setMainForm(&main);
    setInfoForm(&info);
  }
  void TearDown() override {
    for (QWidget* w : QApplication::topLevelWidgets()) w->close();
    for (int i = 0; i < 5; ++i) {
      QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
      QCoreApplication::processEvents();
    }
    setMainForm(nullptr);
    setInfoForm(nullptr);
    resetOptionsForTesting();
    qunsetenv("MAROVINTA_HOME");
  }

  // A new document window, shown and built as docNavigate does it.
  frmDocument* open(qint32 id, const QString& type) {
    QString tag = (type == "1" ? "V" : "D") + QString::number(id);
    ::docNavigate(id, tag, type, QStringLiteral("top"), QString(), 0);
    return qobject_cast<frmDocument*>(cWindows::find("frmDocument", tag));
  }
  int documentWindows() const { return int(cWindows::findAll("frmDocument").size()); }

  QString userValue(const QString& sql) {
    cDB db;
    db.OpenDB(home.path() + "/DB/UserDb.db");
    return db.GetSingleValue(sql, QStringLiteral("<none>")).toString();
  }
  void userExec(const QString& sql) {
    cDB db;
    db.OpenDB(home.path() + "/DB/UserDb.db");
    ASSERT_TRUE(db.ExecNonQuery(sql)) << db.LastDBError().toStdString();
  }

  // Runs `act` on the first visible top-level widget of type T once it shows (from the loop).
  template <class T>
  static void whenShown(std::function<void(T*)> act) {
    auto* timer = new QTimer(docwinApp());
    auto tries = std::make_shared<int>(1000);
    QObject::connect(timer, &QTimer::timeout, [timer, act, tries] {
      for (QWidget* w : QApplication::topLevelWidgets()) {
        if (auto* t = qobject_cast<T*>(w); t && t->isVisible()) {
          timer->stop();
          timer->deleteLater();
          act(t);
          return;
        }
      }
      if (--*tries <= 0) {
        timer->stop();
        timer->deleteLater();
      }
    });
    timer->start(10);
  }
  // Answers the next message box with button `index`; its text goes into *text.
  static void answerMessage(int index, QString* text = nullptr) {
    whenShown<frmMessage>([index, text](frmMessage* m) {
      if (text)
        for (QLabel* l : m->findChildren<QLabel*>()) *text += l->text();
      m->cmdBtn(index)->click();
    });
  }

  QTemporaryDir home;
  StandInMain main;
  StandInInfo info;
};
