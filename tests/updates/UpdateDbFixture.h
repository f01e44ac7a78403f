// A program folder with the user database and six small document files, an update sink that
// records what the applier reports, and helpers to write scripts and read the files back.
#pragma once

#include <QDir>
#include <QFile>
#include <functional>

#include "Cp1251.h"
#include "IUpdateSink.h"
#include "ModStaticOptions.h"
#include "TestHome.h"
#include "UpdatePackageBuilder.h"
#include "UpdateScrambler.h"
#include "UpdateTestTools.h"
#include "cDBMul.h"
#include "clsOptions.h"

// Stands in for the update window: it keeps every report in order and can ask the applier to stop,
// either when a test sets stop directly or at a chosen progress report.
struct RecordingSink : IUpdateSink {
  void setProgress(int percent) override {
    progress.append(percent);
    // With stopAfterProgress at 3, the third report sets stop, and it stays set because nothing
    // here clears it. At 0 progress never triggers a stop.
    if (stopAfterProgress > 0 && progress.size() >= stopAfterProgress) stop = true;
  }
  void setStatus(const QString& text) override { statuses.append(text); }
  bool stopRequested() const override { return stop; }
  // Handed out by reference, so whatever the applier counts lands in the field a test reads.
  qint32& statementCounter() override { return counter; }

  QList<int> progress;
  QStringList statuses;
  bool stop = false;
  int stopAfterProgress = 0;
  qint32 counter = 0;
};

class UpdateDbTest : public TestHome {
 protected:
  // An ASSERT inside a helper leaves only that helper, hence the check after each one. gDBPath is
  // set once the files exist, before a test reaches them through db().
  void SetUp() override {
    TestHome::SetUp();
    if (HasFatalFailure()) return;
    buildUserDb();
    if (HasFatalFailure()) return;
    buildDocDb(
        QStringList{QStringLiteral("INSERT INTO dt VALUES (1, 1, 'Закон', '', '', 'c29nj', 1, 3);\n"
                                   "INSERT INTO us VALUES (1, 'B2', 'c29nj', 'c29nk', 'upd');"),
                    QString(), QString(),
                    QStringLiteral("INSERT INTO de3 VALUES (10, 1, 'чл. 1', '', 'текст', '1');")});
    if (HasFatalFailure()) return;
    gDBPath = docDbBase();
    QDir(home.path()).mkpath(QStringLiteral("Updates"));
    QDir(home.path()).mkpath(QStringLiteral("dataf"));
  }

  cDBMul& db() { return getOptions().DB(); }

  QString value(const QString& sql, int file = 0) {
    return db().GetSingleValue(sql, QStringLiteral("<none>"), false, qint16(file)).toString();
  }

  // Writes the script into Updates and answers its path.
  QString writeScript(const mrv::packer::Script& s,
                      const QString& name = QStringLiteral("u1.upd")) {
    QString error;
    const QByteArray bytes = mrv::packer::buildScript(s, 17, 200, &error);
    EXPECT_FALSE(bytes.isEmpty()) << error.toStdString();
    const QString path = home.filePath(QStringLiteral("Updates/") + name);
    EXPECT_TRUE(writeAll(path, bytes));
    return path;
  }

  // Leaves the script's files list empty; a test that needs stored files appends them to the
  // result. The conversion matters for lengths: "Закон" is 10 bytes in UTF-8 and 5 in
  // windows-1251.
  static mrv::packer::Script script(const QByteArray& chain, const QByteArray& update,
                                    const QList<QByteArray>& statements) {
    mrv::packer::Script s;
    // The sources are UTF-8; scripts carry windows-1251.
    const auto ansi = [](const QByteArray& utf8) { return mrv::toAnsi(QString::fromUtf8(utf8)); };
    s.chain = ansi(chain);
    s.update = ansi(update);
    for (const QByteArray& st : statements) s.statements.append(ansi(st));
    return s;
  }

  // The content of the six files and of dataf, to tell "as it was" from "changed".
  QString snapshot() {
    // group_concat gives NULL for an empty table, and NULL joined with || would wipe out the whole
    // string, hence each ifnull. bft, el and the ds tables enter by row count only, the others by
    // content.
    QString all = value(QStringLiteral(
        "SELECT ifnull((SELECT group_concat(id||':'||hex(tt)) FROM dt),'')||'#'||"
        "ifnull((SELECT group_concat(id||':'||uti||':'||cdt) FROM us),'')||'#'||"
        "ifnull((SELECT group_concat(id||':'||nm||':'||fn||':'||tp) FROM bf),'')||'#'||"
        "(SELECT count(*) FROM bft)||'#'||(SELECT count(*) FROM el)"));
    for (int k = 1; k <= 5; ++k)
      all += QLatin1Char('\n') +
             value(QStringLiteral(
                       "SELECT ifnull((SELECT group_concat(id||':'||hex(ct)) FROM de%1),'')||'#'||"
                       "(SELECT count(*) FROM ds%1)")
                       .arg(k),
                   k);
    for (const QString& f :
         QDir(home.filePath(QStringLiteral("dataf"))).entryList(QDir::Files | QDir::Hidden))
      all += QLatin1Char('\n') + f + QLatin1Char('=') +
             QString::fromLatin1(readAll(home.filePath(QStringLiteral("dataf/") + f)).toHex());
    return all;
  }

  RecordingSink sink;
};
