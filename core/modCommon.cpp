// Small helpers shared by many windows (see modCommon.h).
#include "modCommon.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>
#include <QStandardPaths>
#include <cmath>

#include "Cp1251.h"
#include "FontSettings.h"
#include "ModStaticOptions.h"
#include "cStorageInfo.h"
#include "clsOptions.h"
#include "db/cRecordSet.h"

namespace {

QString executableFolder() {
  if (QCoreApplication::instance()) return QCoreApplication::applicationDirPath();
  QFileInfo self(QStringLiteral("/proc/self/exe"));
  return QFileInfo(self.symLinkTarget()).absolutePath();
}

QString slashes(const QString& path) {
  QString p = path;
  p.replace(QLatin1Char('\\'), QLatin1Char('/'));
  return p;
}

// Entries of the folder that match the path's last part, where only "*" and "?" are wildcards
// (as the old directory search had it) and names starting with "." count as hidden.
QFileInfoList matchEntries(const QString& path, bool withFolders) {
  QString p = slashes(path);
  while (p.size() > 1 && p.endsWith(QLatin1Char('/'))) p.chop(1);
  if (p.isEmpty()) return {};
  const QFileInfo fi(p);
  const QString pattern = fi.fileName();
  // The root folder has no last part, so it matches nothing here.
  if (pattern.isEmpty() || pattern.startsWith(QLatin1Char('.'))) return {};
  const QDir dir = fi.dir();
  QDir::Filters filters = QDir::Files | QDir::NoDotAndDotDot;
  if (withFolders) filters |= QDir::Dirs;
  QFileInfoList found;
  // Without wildcards the one name is asked for directly, which spares listing the folder.
  if (!pattern.contains(QLatin1Char('*')) && !pattern.contains(QLatin1Char('?'))) {
    const QFileInfo one(dir.filePath(pattern));
    if (one.exists() && (one.isFile() || (withFolders && one.isDir()))) found.append(one);
    return found;
  }
  QString rx;
  for (const QChar c : pattern) {
    if (c == QLatin1Char('*'))
      rx += QStringLiteral(".*");
    else if (c == QLatin1Char('?'))
      rx += QLatin1Char('.');
    else
      rx += QRegularExpression::escape(QString(c));
  }
  // Anchored, so the whole name must match: "a?.txt" finds "ab.txt" but not "abc.txt".
  const QRegularExpression re(QRegularExpression::anchoredPattern(rx));
  for (const QFileInfo& e : dir.entryInfoList(filters, QDir::Name)) {
    if (re.match(e.fileName()).hasMatch()) found.append(e);
  }
  return found;
}

}  // namespace

// Exactly one slash joins the parts: "/a/" and "\b" give "/a/b". An empty second part gives the
// folder without its trailing slash.
QString joinPath(const QString& folder, const QString& relativePath) {
  QString f = slashes(folder);
  while (f.endsWith(QLatin1Char('/'))) f.chop(1);
  QString r = slashes(relativePath);
  if (r.isEmpty()) return f;
  while (r.startsWith(QLatin1Char('/'))) r.remove(0, 1);
  return f + QLatin1Char('/') + r;
}

QString getAppPath(const QString& relativePath) {
  const QString home = qEnvironmentVariable("MAROVINTA_HOME");
  const QString folder = home.isEmpty() ? executableFolder() : home;
  return joinPath(folder, relativePath);
}

// Answers an empty text for a name it refuses: an empty or absolute one, one with a drive letter,
// or one with "..", even where that would stay inside, as in "a/../b". "a/./b" is accepted and
// loses its dot.
QString confinedPath(const QString& folder, const QString& name) {
  const QString n = slashes(name);
  if (n.isEmpty() || n.startsWith(QLatin1Char('/'))) return QString();
  if (n.size() >= 2 && n.at(1) == QLatin1Char(':')) return QString();
  QStringList kept;
  for (const QString& part : n.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
    if (part == QLatin1String("..")) return QString();
    if (part != QLatin1String(".")) kept.append(part);
  }
  if (kept.isEmpty()) return QString();
  const QString path = joinPath(folder, kept.join(QLatin1Char('/')));
  // The names may stay inside while a link on the way leads out: what exists of the path is
  // judged where it resolves to.
  const QString realFolder = QFileInfo(folder).canonicalFilePath();
  // A folder that cannot be resolved, such as one not created yet, has nothing to compare links
  // against, so the check by names has to do.
  if (realFolder.isEmpty()) return path;
  // Climbs to the deepest part that exists: for a/b/c below the folder with only a present, a is
  // what gets resolved.
  QString existing = path;
  // A link that leads nowhere counts as existing: it resolves to nothing inside.
  while (!QFileInfo::exists(existing) && !QFileInfo(existing).isSymLink() &&
         existing.size() > folder.size())
    existing = QFileInfo(existing).path();
  const QString real = QFileInfo(existing).canonicalFilePath();
  // The added slash keeps a sibling out: "/data/docs" starts with "/data/doc" but is not in it. A
  // link that leads nowhere resolves to an empty text and fails both tests.
  if (real != realFolder && !real.startsWith(realFolder + QLatin1Char('/'))) return QString();
  return path;
}

// Makes an SQL literal, quotes included: it's becomes 'it''s'. Callers must not add quotes of
// their own.
QString sqlText(const QString& text) {
  QString t = text;
  t.replace(QLatin1Char('\''), QStringLiteral("''"));
  return QLatin1Char('\'') + t + QLatin1Char('\'');
}

// Folders may be separated by ";" or ":". When none are given, the PATH of the environment is
// searched; either way only executable files are found.
QString SearchFileOnPath(const QString& fileName, const QString& searchPath) {
  if (fileName.isEmpty()) return QString();
  QStringList dirs;
  if (!searchPath.isEmpty()) {
    for (const QString& d : searchPath.split(QLatin1Char(';'), Qt::SkipEmptyParts))
      dirs += d.split(QLatin1Char(':'), Qt::SkipEmptyParts);
  }
  const QString found = dirs.isEmpty() ? QStandardPaths::findExecutable(fileName)
                                       : QStandardPaths::findExecutable(fileName, dirs);
  return found;
}

bool saveToFile(const QString& filePath, const QString& text) {
  // Written through a temporary file, so a full disk leaves the old file as it was.
  QSaveFile file(slashes(filePath));
  if (!file.open(QIODevice::WriteOnly)) return false;
  // The line end is added even when the text already closes with one.
  const QByteArray bytes = mrv::toAnsi(text) + QByteArrayLiteral("\r\n");
  if (file.write(bytes) != bytes.size()) {
    file.cancelWriting();
    return false;
  }
  if (!file.commit()) return false;
  // Pending events run before the caller gets control back, so handlers may have changed the
  // program's state by then.
  if (QCoreApplication::instance()) QCoreApplication::processEvents();
  return true;
}

bool fileExists(const QString& path) {
  for (const QFileInfo& e : matchEntries(path, false)) {
    if (e.isFile() && !e.isHidden()) return true;
  }
  return false;
}

// A matching plain file counts too, so true does not prove that a folder is there.
bool dirExists(const QString& path) {
  for (const QFileInfo& e : matchEntries(path, true)) {
    if ((e.isFile() || e.isDir()) && !e.isHidden()) return true;
  }
  return false;
}

// Creates one level only: the parent must exist. False also when something of that name is already
// there.
bool makeDir(const QString& path) {
  const QString p = slashes(path);
  if (p.isEmpty() || QFileInfo::exists(p)) return false;
  return QDir().mkdir(p);
}

// Works through the matches in name order and stops at the first refusal; files deleted before it
// stay deleted. No match at all is false as well.
bool deleteFiles(const QString& path) {
  const QFileInfoList files = matchEntries(path, false);
  if (files.isEmpty()) return false;
  for (const QFileInfo& f : files) {
    // A read-only file is refused, as it was where the program came from.
    if (cStorageInfo::hasReadOnlyAttribute(f.filePath())) return false;
    if (!QFile::remove(f.filePath())) return false;
  }
  return true;
}

// Both cases of a letter get the same Latin text, so "Жаба" becomes "jaba". It cannot be turned
// back, since "ж" and "й" both give "j". Characters outside the table stay as they are.
QString transliterate(const QString& text) {
  static const struct {
    char16_t small;
    char16_t capital;
    const char* latin;
  } kTable[] = {
      {u'а', u'А', "a"},  {u'б', u'Б', "b"},   {u'в', u'В', "v"},  {u'г', u'Г', "g"},
      {u'д', u'Д', "d"},  {u'е', u'Е', "e"},   {u'ж', u'Ж', "j"},  {u'з', u'З', "z"},
      {u'и', u'И', "i"},  {u'й', u'Й', "j"},   {u'к', u'К', "k"},  {u'л', u'Л', "l"},
      {u'м', u'М', "m"},  {u'н', u'Н', "n"},   {u'о', u'О', "o"},  {u'п', u'П', "p"},
      {u'р', u'Р', "r"},  {u'с', u'С', "s"},   {u'т', u'Т', "t"},  {u'у', u'У', "u"},
      {u'ф', u'Ф', "f"},  {u'х', u'Х', "h"},   {u'ц', u'Ц', "Tc"}, {u'ч', u'Ч', "Ch"},
      {u'ш', u'Ш', "Sh"}, {u'щ', u'Щ', "Sht"}, {u'ъ', u'Ъ', "y"},  {u'ь', u'Ь', "y"},
      {u'ю', u'Ю', "Iu"}, {u'я', u'Я', "q"},
  };
  QString out = text;
  for (const auto& t : kTable) {
    const QString latin = QString::fromLatin1(t.latin);
    out.replace(QChar(t.small), latin);
    out.replace(QChar(t.capital), latin);
  }
  return out;
}

QString cleanTitle(const QString& text) {
  QString t = text;
  for (const QChar c : {QChar(u'№'), QChar(u'.'), QChar(u','), QChar(u';'), QChar(u'/')})
    t.replace(c, QLatin1Char(' '));
  t.replace(QLatin1Char('"'), QLatin1Char('\''));
  // A single pass: two spaces become one, but four become two.
  t.replace(QStringLiteral("  "), QStringLiteral(" "));
  qsizetype from = 0;
  qsizetype to = t.size();
  while (from < to && t.at(from) == QLatin1Char(' ')) ++from;
  while (to > from && t.at(to - 1) == QLatin1Char(' ')) --to;
  return t.mid(from, to - from);
}

QString textToHtml(const QString& text, bool indent, bool doubleBreak) {
  QString repl = doubleBreak ? QStringLiteral("<BR><BR>") : QStringLiteral("<BR>");
  if (indent) repl += QStringLiteral("&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;");
  QString out = text;
  // Only line feeds are replaced; the rest of the text, markup included, goes through as it is.
  out.replace(QLatin1Char('\n'), repl);
  return out;
}

// Builds a list such as 'a','b', as an SQL IN clause takes it. Without rows the text is empty, so
// the caller has to handle that case before building a statement.
QString joinColumnValues(const Rows* rows, qint16 column) {
  if (!rows || rows->Count() == 0) return QString();
  QStringList parts;
  for (const cDBRow& row : *rows) parts.append(sqlText(row.Items().Item(int(column)).text()));
  return parts.join(QLatin1Char(','));
}

// The position counts from 1, and 0 means not found. Cells are compared as numbers, so "12 abc"
// matches 12, and a cell without a number matches 0.
int findRowIndex(const Rows* rows, int value, int column) {
  if (!rows || rows->Count() == 0) return 0;
  // Only the width of the first row is checked, so the rows are expected to be equally wide.
  if (column < 1 || rows->Item(1).Items().Count() < column) return 0;
  int position = 0;
  for (const cDBRow& row : *rows) {
    ++position;
    if (toDouble(row.Items().Item(column).text()) == double(value)) return position;
  }
  return 0;
}

// Reads the longest number at the start and ignores what follows: "1 234.5kg" gives 1234.5 and
// "1,5" gives 1.
double toDouble(const QString& text) {
  // The rules of the old Val(): white space anywhere is skipped, "." is the only decimal point.
  QString clean;
  for (const QChar c : text) {
    if (c != QLatin1Char(' ') && c != QLatin1Char('\t') && c != QLatin1Char('\n')) clean += c;
  }
  QString number;
  qsizetype i = 0;
  const qsizetype n = clean.size();
  auto isDigit = [&](qsizetype k) {
    return k < n && clean.at(k).unicode() >= '0' && clean.at(k).unicode() <= '9';
  };
  if (i < n && (clean.at(i) == QLatin1Char('+') || clean.at(i) == QLatin1Char('-')))
    number += clean.at(i++);
  bool digits = false;
  while (isDigit(i)) {
    number += clean.at(i++);
    digits = true;
  }
  if (i < n && clean.at(i) == QLatin1Char('.')) {
    number += clean.at(i++);
    while (isDigit(i)) {
      number += clean.at(i++);
      digits = true;
    }
  }
  // A sign or a point alone is no number: "-." gives 0.
  if (!digits) return 0.0;
  // The exponent letter may also be D, so "1D3" is 1000. It counts only with a digit after it or
  // after its sign: "5 eggs" stays 5.
  if (i < n && QStringLiteral("EeDd").contains(clean.at(i))) {
    qsizetype k = i + 1;
    QString exponent = QStringLiteral("e");
    if (k < n && (clean.at(k) == QLatin1Char('+') || clean.at(k) == QLatin1Char('-')))
      exponent += clean.at(k++);
    if (isDigit(k)) {
      while (isDigit(k)) exponent += clean.at(k++);
      number += exponent;
    }
  }
  bool ok = false;
  const double value = number.toDouble(&ok);
  // A number too large for a double, such as "1e999", gives 0 and not infinity.
  return (ok && std::isfinite(value)) ? value : 0.0;
}

int getIEVer() {
  // Our browser layer offers what the version-6 browser control offered the program.
  return 6;
}

namespace {

// The leading number of a setting, rounded halves-to-even, or false when it does not fit 16 bits.
bool settingToInt16(const QString& value, qint16& out) {
  // Under the default rounding mode 2.5 gives 2 and 3.5 gives 4.
  const double rounded = std::nearbyint(toDouble(value));
  // The range is tested before the cast, and `out` keeps its value on failure.
  if (rounded < -32768.0 || rounded > 32767.0) return false;
  out = qint16(rounded);
  return true;
}

}  // namespace

// Works in both directions: a stored setting changes the font, while a missing one is stored with
// the font's present value. A number that does not fit 16 bits changes neither.
void readFontOptions(FontSettings& font) {
  clsOptions& options = getOptions();
  qint16 number = 0;
  QString v = options.DBProperty(QStringLiteral("FontName"));
  if (!v.isEmpty())
    font.setFontName(v);
  else
    options.setDBProperty(QStringLiteral("FontName"), font.FontName());
  v = options.DBProperty(QStringLiteral("FontSize"));
  if (!v.isEmpty()) {
    if (settingToInt16(v, number)) font.setFontSize(number);
  } else {
    options.setDBProperty(QStringLiteral("FontSize"), QString::number(font.FontSize()));
  }
  v = options.DBProperty(QStringLiteral("FontCharset"));
  if (!v.isEmpty()) {
    if (settingToInt16(v, number)) font.setFontCharset(number);
  } else {
    options.setDBProperty(QStringLiteral("FontCharset"), QString::number(font.FontCharset()));
  }
  v = options.DBProperty(QStringLiteral("FontBold"));
  if (!v.isEmpty()) {
    // Only a number above 0 turns bold on; "-1" or a word such as "True", which reads as 0, turns
    // it off. Italic follows the same rule.
    if (settingToInt16(v, number)) font.setFontBold(number > 0);
  } else {
    options.setDBProperty(QStringLiteral("FontBold"),
                          font.FontBold() ? QStringLiteral("1") : QStringLiteral("0"));
  }
  v = options.DBProperty(QStringLiteral("FontItalic"));
  if (!v.isEmpty()) {
    if (settingToInt16(v, number)) font.setFontItalic(number > 0);
  } else {
    options.setDBProperty(QStringLiteral("FontItalic"),
                          font.FontItalic() ? QStringLiteral("1") : QStringLiteral("0"));
  }
  // Comes last so that it works from all five settings.
  font.CreateLogFont(true);
}
