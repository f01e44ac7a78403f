// Starts the program: opens the document database of the program folder and tells what it holds.
#include <QCoreApplication>
#include <QDir>
#include <QTextStream>

#include "AppError.h"
#include "cDBMul.h"

int main(int argc, char* argv[]) {
  QCoreApplication app(argc, argv);
  QTextStream out(stdout);
  const QString home = qEnvironmentVariableIsSet("MAROVINTA_HOME")
                           ? qEnvironmentVariable("MAROVINTA_HOME")
                           : QCoreApplication::applicationDirPath();
  try {
    cDBMul db;
    db.OpenDB(QDir(home).filePath("DB/MrvDb.db"));
    if (!db.LastDBError().isEmpty()) {
      out << db.LastDBError() << Qt::endl;
      return 1;
    }
    const QString docs = db.GetSingleValue("SELECT count(*) FROM dt").toString();
    const QString versions = db.GetSingleValue("SELECT count(*) FROM dv").toString();
    const QString issue = db.GetSingleValue("SELECT dbr FROM dv ORDER BY vtd DESC").toString();
    out << "Документи: " << docs << ", версии: " << versions << ", последен брой: " << issue
        << Qt::endl;
  } catch (const AppError& e) {
    out << e.message() << Qt::endl;
    return 1;
  }
  return 0;
}
