// Shared by the document tests: a document database built from small SQL per file, and a
// stand-in main window whose past-date state a test sets.
#pragma once

#include <gtest/gtest.h>

#include <QStringList>
#include <QTemporaryDir>
#include <memory>
#include <ostream>

#include "Fixture.h"
#include "NullMainForm.h"
#include "QStringPrinter.h"
#include "cDBMul.h"

// The main window as the pages see it: only its past-date text is asked for.
class FakeMainForm : public NullMainForm {
 public:
  QString getRightDate(QString& sDate, const QString&) override {
    sDate = sDate.trimmed();
    return QStringLiteral("<") + sDate + QStringLiteral(">");
  }
};

// Registers a stand-in main window for the life of the object.
class MainFormScope {
 public:
  MainFormScope() { setMainForm(&form); }
  ~MainFormScope() { setMainForm(nullptr); }
  FakeMainForm form;
};

// The six files of a document database in a temporary folder, opened.
class DocDb {
 public:
  explicit DocDb(const QStringList& sqlPerFile) {
    QString error;
    ok = dir.isValid() && mrv::fixture::buildDocumentDatabase(
                              dir.filePath(QStringLiteral("MrvDb.db")), sqlPerFile, &error);
    EXPECT_TRUE(ok) << error.toStdString();
    if (ok) db.OpenDB(dir.filePath(QStringLiteral("MrvDb.db")));
  }
  QTemporaryDir dir;
  cDBMul db;
  bool ok = false;
};
