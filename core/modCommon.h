// Small helpers shared by many windows: the program folder and paths under it, file and folder
// tests, file-name cleaning, text-to-HTML, SQL text literals and a few helpers over query results.
#pragma once

#include <QString>

class Rows;
class FontSettings;

// The program folder ($MAROVINTA_HOME when set, else the executable's folder) joined with a
// relative path; "" gives the folder itself without a closing separator.
QString getAppPath(const QString& relativePath = QString());
// Joins a folder and a relative path with exactly one separator; "\" in the path counts as "/".
QString joinPath(const QString& folder, const QString& relativePath);
// The name (from a database or a package) as a path inside the folder, or a null text when it
// would leave the folder (a ".." part, an absolute path, a drive letter, or a symbolic link on
// the way that resolves outside it) or is empty.
QString confinedPath(const QString& folder, const QString& name);
// The text as an SQL string literal: in apostrophes, every apostrophe inside doubled.
QString sqlText(const QString& text);

QString SearchFileOnPath(const QString& fileName, const QString& searchPath);
bool saveToFile(const QString& filePath, const QString& text);
bool fileExists(const QString& path);
bool dirExists(const QString& path);
bool makeDir(const QString& path);
bool deleteFiles(const QString& path);

QString transliterate(const QString& text);
QString cleanTitle(const QString& text);
QString textToHtml(const QString& text, bool indent, bool doubleBreak);

QString joinColumnValues(const Rows* rows, qint16 column);
int findRowIndex(const Rows* rows, int value, int column);
double toDouble(const QString& text);

// The browser version that our own browser layer stands in for.
int getIEVer();
// Loads the interface font from the settings, storing the font's own attribute for each missing
// one.
void readFontOptions(FontSettings& font);
