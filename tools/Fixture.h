// Builds SQLite databases from UTF-8 SQL text through the bridge library, the way the shipped
// sample and every test fixture are made.
#pragma once

#include <QString>
#include <QStringList>

namespace mrv::fixture {

// Deletes outFile, then runs each SQL source file (UTF-8) in order, converted to windows-1251,
// in one transaction. A character that the code page lacks, or a failing statement, is an
// error naming the source (and the line for a character); the half-built file is removed.
bool buildDatabase(const QString& outFile, const QStringList& sources, QString* error);

// One file of a document database: the shipped schema of document file k (0..5), then the
// sources.
bool buildDocumentFile(const QString& outFile, int k, const QStringList& sources, QString* error);

// The same for one SQL text; no schema is added.
bool buildFromText(const QString& outFile, const QString& utf8Sql, QString* error);

// The six files basePath0 .. basePath5 of a document database: the shipped schema of each
// file, then extraSqlPerFile[k] for file k (missing or empty entries add nothing).
bool buildDocumentDatabase(const QString& basePath, const QStringList& extraSqlPerFile,
                           QString* error);

// A user database: the shipped schema, the shipped Settings rows when asked, then extraSql.
bool buildUserDatabase(const QString& file, const QString& extraSql, bool withShippedSettings,
                       QString* error);

// The shipped schema file of document file k (0..5) or, for k < 0, of the user database.
// Files 1 to 5 share one file in which {k} stands for the file number.
QString schemaFile(int k);
// The shipped Settings sources, in name order.
QStringList shippedSettingsSources();

}  // namespace mrv::fixture
