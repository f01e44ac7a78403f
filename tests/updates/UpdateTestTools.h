// What the update tests share: running the archivers and Python, reading files whole, and a
// recorder of the zip reader's events.
#pragma once

#include <gtest/gtest.h>

#include <QByteArray>
#include <QFile>
#include <QList>
#include <QPair>
#include <QProcess>
#include <QString>
#include <QStringList>

#include "QStringPrinter.h"
#include "TestHome.h"
#include "clsZip.h"

// Runs a program with arguments in a folder; the exit code, -1 when it could not run.
inline int run(const QString& program, const QStringList& args, const QString& folder,
               const QByteArray& input = QByteArray()) {
  QProcess p;
  p.setWorkingDirectory(folder);
  p.start(program, args);
  if (!p.waitForStarted(10000)) return -1;
  if (!input.isEmpty()) p.write(input);
  p.closeWriteChannel();
  if (!p.waitForFinished(120000)) return -1;
  if (p.exitCode() != 0)
    ADD_FAILURE() << program.toStdString() << ": " << p.readAllStandardError().toStdString();
  return p.exitCode();
}

inline int python(const QString& script, const QString& folder) {
  return run(QStringLiteral("python3"), {QStringLiteral("-c"), script}, folder);
}

inline QByteArray readAll(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

inline bool writeAll(const QString& path, const QByteArray& bytes) {
  QFile f(path);
  return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

// Every event of a reader, as "status N text", "error N text" and "progress N".
struct ZipEvents {
  explicit ZipEvents(clsZip& zip) {
    QObject::connect(&zip, &clsZip::status, [this](qint32 n, const QString& s) {
      log.append(QStringLiteral("status %1 %2").arg(n).arg(s));
    });
    QObject::connect(&zip, &clsZip::ZipError, [this](qint32 n, const QString& s) {
      log.append(QStringLiteral("error %1 %2").arg(n).arg(s));
      errors.append(n);
    });
    QObject::connect(&zip, &clsZip::Progress, [this](qint32 p, bool&) { percents.append(p); });
  }
  QStringList log;
  QList<int> errors;
  QList<int> percents;
};

// A program folder whose document file 0 holds one act, its update chain at B2, and the user
// database; the update children start from it.
class OneActHome : public TestHome {
 protected:
  void SetUp() override {
    TestHome::SetUp();
    if (HasFatalFailure()) return;
    buildUserDb();
    buildDocDb(
        QStringList{QStringLiteral("INSERT INTO dt VALUES (1, 1, 'Закон', '', '', '', 1, 3);\n"
                                   "INSERT INTO us VALUES (1, 'B2', 'c29nj', 'c29nk', 'upd');")});
  }
};
