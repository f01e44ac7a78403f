// The fixture tool's library: SQL sources in UTF-8 become windows-1251 statements run through
// the bridge, so fixtures hold exactly the bytes the program will read.
#include "Fixture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

#include "Cp1251.h"
#include "kavuzet.h"

#ifndef MRV_SOURCE_DIR
#error "MRV_SOURCE_DIR must name the source tree"
#endif

namespace mrv::fixture {
namespace {

// Builds SQLite database files from SQL texts. The public builders each gather a list of sources,
// with the schema first where they add one, and hand it to build, which converts the texts to
// windows-1251 and runs them in list order inside one transaction. Each source carries a name so
// that an error can say which text caused it. Functions report failure by returning false and
// writing a message through the optional error pointer, and build deletes the database file when
// opening it or running the SQL fails.
struct Source {
  QString name;
  QString text;
};

void setError(QString* error, const QString& text) {
  if (error) *error = text;
}

bool readSource(const QString& path, Source* out, QString* error) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) {
    setError(error, QStringLiteral("%1: cannot read: %2").arg(path, f.errorString()));
    return false;
  }
  const QByteArray bytes = f.readAll();
  // A decoder object is used because it reports invalid bytes; QString::fromUtf8 would quietly put
  // replacement characters in their place.
  QStringDecoder decoder(QStringDecoder::Utf8);
  QString text = decoder.decode(bytes);
  if (decoder.hasError()) {
    setError(error, QStringLiteral("%1: not valid UTF-8").arg(path));
    return false;
  }
  if (text.startsWith(QChar(0xFEFF))) text.remove(0, 1);
  *out = {path, text};
  return true;
}

// Refuses the text when a character has no windows-1251 byte: a silent '?' would corrupt
// the fixture instead of failing it.
bool toCodePage(const Source& s, QByteArray* out, QString* error) {
  // Counts from 1 for the message: a bad character after two line feeds is reported as name:3. An
  // é, for example, is shown as U+00e9.
  int line = 1;
  for (QChar c : s.text) {
    if (c == u'\n') ++line;
    if (!fitsAnsi(QStringView(&c, 1))) {
      setError(error, QStringLiteral("%1:%2: the character '%3' (U+%4) has no windows-1251 code")
                          .arg(s.name)
                          .arg(line)
                          .arg(c)
                          .arg(c.unicode(), 4, 16, QChar(u'0')));
      return false;
    }
  }
  *out = toAnsi(s.text);
  return true;
}

void removeDatabaseFile(const QString& file) {
  // The results are ignored, so a file that does not exist is no error.
  QFile::remove(file);
  QFile::remove(file + QStringLiteral("-journal"));
}

// Runs one text; false with the engine's message in *message when the engine reports an error.
bool run(sqlite* db, const QByteArray& sql, QString* message) {
  kvz_bstr err = nullptr;
  kvz_array* rows = kvz_sqlite_get_table(db, sql.constData(), &err);
  kvz_array_free(rows);
  // Failure needs both a null result and a message; a null result alone counts as success. After
  // the free above, rows may only be tested for null, not read.
  if (!rows && err) {
    *message = fromAnsi(QByteArrayView(err, kvz_bstr_bytelen(err)));
    kvz_bstr_free(err);
    return false;
  }
  kvz_bstr_free(err);
  return true;
}

bool build(const QString& outFile, const QList<Source>& sources, QString* error) {
  // The old file goes first, so that a failed build never leaves a stale database behind.
  if (QFileInfo::exists(outFile) && !QFile::remove(outFile)) {
    setError(error, QStringLiteral("%1: cannot delete the old file").arg(outFile));
    return false;
  }
  QFile::remove(outFile + QStringLiteral("-journal"));
  // All texts are converted before the database is opened, so a character that does not fit stops
  // the build before a new file is created. sql[i] belongs to sources[i], which the run loop
  // relies on to name the failing source.
  QList<QByteArray> sql;
  for (const Source& s : sources) {
    QByteArray bytes;
    if (!toCodePage(s, &bytes, error)) return false;
    sql.append(bytes);
  }
  const QString absolute = QFileInfo(outFile).absoluteFilePath();
  // SQLite creates the file but not its directories.
  QDir().mkpath(QFileInfo(absolute).absolutePath());

  char* openError = nullptr;
  sqlite* db = sqlite_open(QFile::encodeName(absolute).constData(), 0, &openError);
  if (!db) {
    setError(error, QStringLiteral("%1: cannot create: %2")
                        .arg(outFile, openError ? fromAnsi(openError) : QString()));
    // The message was allocated by SQLite and must go back through sqlite_freemem, after its text
    // has been converted.
    if (openError) sqlite_freemem(openError);
    removeDatabaseFile(absolute);
    return false;
  }
  if (openError) sqlite_freemem(openError);

  QString message;
  // One transaction spans all sources, so a COMMIT inside a source would end it early and make the
  // later COMMIT fail.
  bool ok = run(db, "BEGIN", &message);
  if (!ok) message = QStringLiteral("%1: %2").arg(outFile, message);
  for (qsizetype i = 0; ok && i < sources.size(); ++i) {
    if (!run(db, sql[i], &message)) {
      message = QStringLiteral("%1: %2").arg(sources[i].name, message);
      ok = false;
    }
  }
  if (ok && !run(db, "COMMIT", &message)) {
    message = QStringLiteral("%1: %2").arg(outFile, message);
    ok = false;
  }
  // Closing comes before the removal below, because Windows does not delete a file that is still
  // open; it also rolls back an unfinished transaction.
  sqlite_close(db);
  if (!ok) {
    removeDatabaseFile(absolute);
    setError(error, message);
  }
  return ok;
}

QString sourceDir() { return QStringLiteral(MRV_SOURCE_DIR); }

// The schema of document file k; files 1 to 5 share one text with {k} for the number.
bool readSchema(int k, Source* out, QString* error) {
  if (!readSource(schemaFile(k), out, error)) return false;
  // For k = 3 each {k} becomes 3; the texts for 0 and for the user database are taken as they are.
  if (k > 0) out->text.replace(QStringLiteral("{k}"), QString::number(k));
  return true;
}

// Appends to what the list already holds, so a schema placed there earlier still runs first.
bool readSources(const QStringList& paths, QList<Source>* list, QString* error) {
  for (const QString& path : paths) {
    Source s;
    if (!readSource(path, &s, error)) return false;
    list->append(s);
  }
  return true;
}

}  // namespace

// A negative k selects the user schema, 0 the first document file's own, and a higher number the
// shared one.
QString schemaFile(int k) {
  QString name = QStringLiteral("doc0.sql");
  if (k < 0) name = QStringLiteral("user.sql");
  if (k > 0) name = QStringLiteral("docN.sql");
  return sourceDir() + QStringLiteral("/data/schema/") + name;
}

QStringList shippedSettingsSources() {
  QDir dir(sourceDir() + QStringLiteral("/data/userdb"));
  QStringList files;
  // Sorted by name, which is also the order they run in: a file that needs another's tables or
  // rows must sort after it.
  for (const QString& name : dir.entryList({QStringLiteral("*.sql")}, QDir::Files, QDir::Name))
    files.append(dir.filePath(name));
  return files;
}

bool buildDatabase(const QString& outFile, const QStringList& sources, QString* error) {
  QList<Source> list;
  if (!readSources(sources, &list, error)) {
    // The build is not reached here, so an older database of this name is removed by hand and
    // cannot pass for the new one.
    removeDatabaseFile(outFile);
    return false;
  }
  return build(outFile, list, error);
}

bool buildDocumentFile(const QString& outFile, int k, const QStringList& sources, QString* error) {
  // Starts with one empty slot for the schema; readSources then adds the others behind it.
  QList<Source> list(1);
  if (!readSchema(k, &list[0], error) || !readSources(sources, &list, error)) {
    removeDatabaseFile(outFile);
    return false;
  }
  return build(outFile, list, error);
}

// The name "<text>" takes the place of a path in error messages.
bool buildFromText(const QString& outFile, const QString& utf8Sql, QString* error) {
  return build(outFile, {{QStringLiteral("<text>"), utf8Sql}}, error);
}

// Writes six files named basePath followed by 0 to 5. Entry k of the extra SQL runs after the
// schema of file k; with two entries, files 2 to 5 get their schema alone.
bool buildDocumentDatabase(const QString& basePath, const QStringList& extraSqlPerFile,
                           QString* error) {
  for (int k = 0; k < 6; ++k) {
    QList<Source> list;
    Source schema;
    if (!readSchema(k, &schema, error)) return false;
    list.append(schema);
    if (k < extraSqlPerFile.size() && !extraSqlPerFile[k].isEmpty())
      list.append({QStringLiteral("<file %1 text>").arg(k), extraSqlPerFile[k]});
    if (!build(basePath + QString::number(k), list, error)) {
      // A partial set of six files would open as a database with missing tables.
      for (int j = 0; j < k; ++j) removeDatabaseFile(basePath + QString::number(j));
      return false;
    }
  }
  return true;
}

// The extra SQL runs last, after the schema and any shipped settings, so it can update rows that
// those inserted.
bool buildUserDatabase(const QString& file, const QString& extraSql, bool withShippedSettings,
                       QString* error) {
  QStringList paths{schemaFile(-1)};
  if (withShippedSettings) paths += shippedSettingsSources();
  QList<Source> list;
  if (!readSources(paths, &list, error)) {
    removeDatabaseFile(file);
    return false;
  }
  if (!extraSql.isEmpty()) list.append({QStringLiteral("<text>"), extraSql});
  return build(file, list, error);
}

}  // namespace mrv::fixture
