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
#include <functional>
#include <memory>

#include "Fixture.h"
#include "ModStaticOptions.h"
#include "NullInfoForm.h"
#include "NullMainForm.h"
#include "QtTestApp.h"
#include "TestHome.h"
#include "WebBrowser.h"
#include "WhenShown.h"
#include "cDB.h"
#include "cWindows.h"
#include "clsOptions.h"
#include "frmDocument.h"
#include "frmMessage.h"
#include "frmRemarks.h"
#include "modDocNavigate.h"

// The one application object of the document window's test program.
inline const auto* const kDocWinApp =
    ::testing::AddGlobalTestEnvironment(new QtTestApp("docwin_test"));

// Records the menu commands it receives so that a test can check them, and carries out just those
// that the document window depends on.
class StandInMain : public NullMainForm {
 public:
  QString getRightDate(QString& sDate, const QString&) override { return sDate.trimmed(); }
  // Windows that belong together share a tag, so closing a document also closes, for example, its
  // notes; the form itself is left to its caller.
  void killChildrenOf(QWidget* form) override {
    const QString tag = cWindows::tag(form);
    for (QWidget* w : cWindows::all())
      if (w != form && cWindows::tag(w) == tag) w->close();
  }
  void mnuDocument_Click(int index) override {
    documentCommands << index;
    // Index 9 opens the notes of the active window. If that is not a document window, the cast
    // passes null to openFor.
    if (index == 9)
      lastNotes = frmRemarks::openFor(qobject_cast<frmDocument*>(QApplication::activeWindow()));
  }
  void mnuExtras_Click(int index) override { extrasCommands << index; }

  QList<int> documentCommands;
  QList<int> extrasCommands;
  QPointer<frmRemarks> lastNotes;
};

class StandInInfo : public NullInfoForm {
 public:
  qint16 docNavigate(qint32 lid, QString& sTag, const QString& sType, const QString& hash,
                     const QString& sKeyword, qint32 pId) override {
    // The leading :: is needed: without it the call would find this member again and recurse
    // without end.
    return ::docNavigate(lid, sTag, sType, hash, sKeyword, pId);
  }
  void getSearch(qint16 nKey) override { searchKeys << nKey; }
  QString getOutOfDB(qint32 id) override { return ::getOutOfDB(id); }
  void setTimer1(bool on) override { timer = on; }
  bool timer1() const override { return timer; }

  QList<qint16> searchKeys;
  bool timer = false;
};

class DocWinTest : public TestHome {
 protected:
  void SetUp() override {
    TestHome::SetUp();
    // A failed ASSERT in a called function leaves that function only, so it has to be checked here
    // before going on.
    if (HasFatalFailure()) return;
    const QString h = home.path();
    // Set before any window is built, so that the documents folder resolves to docs/ under the
    // test's own home and a save dialog proposes nothing in the real user's folders.
    qputenv("XDG_CONFIG_HOME", (h + "/config").toUtf8());
    for (const char* d : {"HTML", "dataf", "config", "docs"}) QDir(h).mkpath(d);
    {
      QFile dirs(h + "/config/user-dirs.dirs");
      if (dirs.open(QIODevice::WriteOnly))
        dirs.write(("XDG_DOCUMENTS_DIR=\"" + h + "/docs\"\n").toUtf8());
    }
    for (const char* f : {"template.htm", "arrows.gif"})
      QFile::copy(QStringLiteral(MRV_SOURCE_DIR "/data/html/") + f, h + "/HTML/" + f);
    QStringList extra;
    // One sample script for each of the six database files, in file order.
    for (int k = 0; k < 6; ++k) {
      QFile src(QStringLiteral(MRV_SOURCE_DIR "/data/sample/doc%1.sql").arg(k));
      ASSERT_TRUE(src.open(QIODevice::ReadOnly));
      extra << QString::fromUtf8(src.readAll());
    }
    buildDocDb(extra);
    if (HasFatalFailure()) return;
    buildUserDb();
    if (HasFatalFailure()) return;
    gDBPath = docDbBase();
    WebBrowser::setRootFolder(h);
    setMainForm(&main);
    setInfoForm(&info);
  }
  void TearDown() override {
    for (QWidget* w : QApplication::topLevelWidgets()) w->close();
    for (int i = 0; i < 5; ++i) {
      // processEvents does not carry out deleteLater calls made outside an event loop, so they are
      // sent by hand. Several rounds are run since one deletion can post further events.
      QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
      QCoreApplication::processEvents();
    }
    setMainForm(nullptr);
    setInfoForm(nullptr);
    TestHome::TearDown();
  }

  // A new document window, shown and built as docNavigate does it.
  frmDocument* open(qint32 id, const QString& type) {
    // Versions of acts (type 1) are tagged "V3", other documents "D5". docNavigate takes the tag
    // by reference, and the search uses whatever it left there. The result is null if no window
    // was opened, so callers check it.
    QString tag = (type == "1" ? "V" : "D") + QString::number(id);
    ::docNavigate(id, tag, type, QStringLiteral("top"), QString(), 0);
    return qobject_cast<frmDocument*>(cWindows::find("frmDocument", tag));
  }
  int documentWindows() const { return int(cWindows::findAll("frmDocument").size()); }

  QString userValue(const QString& sql) {
    cDB db;
    db.OpenDB(userDbFile());
    return db.GetSingleValue(sql, QStringLiteral("<none>")).toString();
  }
  void userExec(const QString& sql) {
    cDB db;
    db.OpenDB(userDbFile());
    ASSERT_TRUE(db.ExecNonQuery(sql)) << db.LastDBError().toStdString();
  }

  // Runs `act` on the first top-level widget of type T once it has shown.
  template <class T>
  static void whenShown(std::function<void(T*)> act) {
    WhenShown::run<T>(std::move(act));
  }
  // Answers the next message box with button `index`; its text goes into *text.
  static void answerMessage(int index, QString* text = nullptr) {
    // Call this before the action that opens the box, since a modal box blocks the test until it
    // is answered. The label texts are appended to *text, so the string should start empty, and it
    // must live until the box has been shown.
    whenShown<frmMessage>([index, text](frmMessage* m) {
      if (text)
        for (QLabel* l : m->findChildren<QLabel*>()) *text += l->text();
      m->cmdBtn(index)->click();
    });
  }

  StandInMain main;
  StandInInfo info;
};
