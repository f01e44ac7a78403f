// A program folder of its own for the info tests: a small document database (categories, acts,
// links, a stored file), the shipped user database, the page files, and stand-in windows that
// record what the code under test asks of them.
#pragma once

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QHash>
#include <ostream>

#include "ModStaticOptions.h"
#include "NullMainForm.h"
#include "OpeningInfoForm.h"
#include "QStringPrinter.h"
#include "QtTestApp.h"
#include "TestHome.h"
#include "WebBrowser.h"
#include "clsOptions.h"

// Made before any fixture, whose members are widgets.
inline const auto* const gInfoTestApp =
    ::testing::AddGlobalTestEnvironment(new QtTestApp("info2_test"));

class RecordingMainForm : public NullMainForm {
 public:
  QString getRightDate(QString& sDate, const QString&) override {
    sDate = sDate.trimmed();
    return sDate;
  }
  void setNavigation(bool b) override { navigation.append(b); }
  void mnuFile_Click(int i) override { calls << QStringLiteral("mnuFile_Click %1").arg(i); }
  void InternetUpdates() override { calls << QStringLiteral("InternetUpdates"); }
  QWidget* window() override { return &mainWindow; }
  QWidget* loadWindow(const QString& type) override {
    calls << QStringLiteral("loadWindow ") + type;
    return nullptr;
  }
  QList<bool> navigation;
  QStringList calls;
  QWidget mainWindow;
};

class RecordingInfoForm : public OpeningInfoForm {
 public:
  QString getOutOfDB(qint32 id) override { return storedPaths.value(id); }
  QHash<qint32, QString> storedPaths;
};

// File 0: two tabs (roots 1 and 40); category 2 is a child of 20 with a lower id; 30 hangs
// under a root that is no tab here. Category 3 lists five documents, category 5 has 95.
inline QString infoDoc0() {
  QString sql = QStringLiteral(R"(
INSERT INTO cs VALUES (1, 'Законодателство', 0, 0);
INSERT INTO cs VALUES (3, 'Счетоводство', 1, 0);
INSERT INTO cs VALUES (20, 'Данъци', 1, 1);
INSERT INTO cs VALUES (2, 'Местни такси', 20, 0);
INSERT INTO cs VALUES (5, 'Много документи', 1, 2);
INSERT INTO cs VALUES (30, 'Чужда', 99, 0);
INSERT INTO cs VALUES (40, 'По тематика', 0, 1);
INSERT INTO cs VALUES (41, 'Заплати', 40, 0);
INSERT INTO cts VALUES (40, 'N');
INSERT INTO cts VALUES (1, 'Y');
INSERT INTO dt VALUES (1, 1, 'Закон за счетоводството', '', 'ЗС', 'bxqx6', 11, 1);
INSERT INTO dt VALUES (2, 1, 'Закон за данъците', '', 'ЗД', 'bxqx6', 21, 2);
INSERT INTO dt VALUES (3, 4, 'Указание <за> касите', '', '', 'bxqx6', 301, 1);
INSERT INTO dt VALUES (4, 7, 'Образец на декларация', '9', '', 'bxqx6', 1, 1);
INSERT INTO dt VALUES (5, 1, 'Отменен закон', '', 'ОЗ', 'bxqx6', 51, 1);
INSERT INTO dv VALUES (11, 1, 23, 'bxqx6', 'New');
INSERT INTO dv VALUES (21, 2, 40, 'bxzc6', 'New');
INSERT INTO dv VALUES (51, 5, 12, 'bxqx6', '5');
INSERT INTO dc VALUES (3, 1);
INSERT INTO dc VALUES (3, 3);
INSERT INTO dc VALUES (3, 4);
INSERT INTO dc VALUES (3, 5);
INSERT INTO bf VALUES (9, 4, 'obrazec.pdf', '', 'f');
INSERT INTO el VALUES (1, 1, 101, 'чл. 1', 2, 'чл. 5', '');
INSERT INTO el VALUES (2, 1, 101, 'чл. 1', 2, 'чл. O''Brien', '');
INSERT INTO el VALUES (3, 1, 100, 'top', 3, 'top', '');
INSERT INTO el VALUES (4, 1, 301, '', 2, 'top', '');
INSERT INTO el VALUES (5, 2, 202, '', 2, 'top', '');
)");
  for (int i = 0; i < 95; ++i) {
    const int id = 1000 + i;
    sql += QStringLiteral("INSERT INTO dt VALUES (%1, 4, 'Документ %2', '', '', 'bxqx6', %1, 1);\n")
               .arg(id)
               .arg(i, 3, 10, QLatin1Char('0'));
    sql += QStringLiteral("INSERT INTO dc VALUES (5, %1);\n").arg(id);
  }
  return sql;
}

// Version 11 of act 1 places elements 100 (top) and 101; version 21 of act 2 places the two
// labels that act 1 links to, one with an apostrophe. Element 202 of file 2 claims act 1 too.
inline QStringList infoDocFiles() {
  return {infoDoc0(), QStringLiteral(R"(
INSERT INTO de1 VALUES (100, 1, 'top', 'ЗАКОН', '', '1');
INSERT INTO de1 VALUES (101, 1, 'чл. 1', 'Предмет', '', '5');
INSERT INTO de1 VALUES (301, 3, 'top', 'Указание', '', '1');
INSERT INTO ds1 VALUES (1000, 11, 100, 0);
INSERT INTO ds1 VALUES (1001, 11, 101, 1000);
)"),
          QStringLiteral(R"(
INSERT INTO de2 VALUES (200, 2, 'чл. 5', 'Заглавие 5', '', '5');
INSERT INTO de2 VALUES (201, 2, 'чл. O''Brien', 'Особен', '', '5');
INSERT INTO de2 VALUES (202, 1, 'чл. 9', 'Странен', '', '5');
INSERT INTO ds2 VALUES (2000, 21, 200, 0);
INSERT INTO ds2 VALUES (2001, 21, 201, 0);
)")};
}

class InfoEnv : public TestHome {
 protected:
  void SetUp() override {
    TestHome::SetUp();
    if (HasFatalFailure()) return;
    QDir root(home.path());
    for (const char* d : {"HTML", "dataf", "temp"}) root.mkpath(QLatin1String(d));
    for (const QString& page :
         {QStringLiteral("info.htm"), QStringLiteral("blanklist.htm"), QStringLiteral("help.htm")})
      QFile::copy(QStringLiteral(MRV_SOURCE_DIR "/info/HTML/") + page,
                  home.filePath(QStringLiteral("HTML/") + page));
    // The program folder, as at start: its pages are under HTML.
    WebBrowser::setRootFolder(home.path());
    openDatabases(docFiles(), userSql());
    if (HasFatalFailure()) return;
    setMainForm(&main);
    setInfoForm(&info);
  }
  void TearDown() override {
    setInfoForm(nullptr);
    setMainForm(nullptr);
    TestHome::TearDown();
  }
  virtual QStringList docFiles() const { return infoDocFiles(); }
  virtual QString userSql() const { return QString(); }

  RecordingMainForm main;
  RecordingInfoForm info;
};
