// Binding to libkavuzet.so with dlopen/dlsym. A missing library or function is an AppError for the
// caller of the database operation; the arrays and strings the library hands over are freed here.
#include "cKavuzet.h"

#include <dlfcn.h>
#include <unistd.h>

#include <QFileInfo>
#include <cstdio>
#include <memory>

#include "AppError.h"
#include "Cp1251.h"
#include "kavuzet.h"

namespace {

// Functions are bound as they are needed: bound() fills an empty slot of the one shared Binding
// with a look-up in the library that library() loads. getTable then runs a statement and has
// toRecordSet turn the array into rows, with the column names taken from the array's row 0.
// Failures take two ways out: a library or function that cannot be found throws AppError, while a
// refusal by the engine comes back as error text with nullptr or false.
const char kLibraryName[] = "libkavuzet.so";

// The slot types come from the declarations in kavuzet.h, so a changed signature there reaches the
// calls here at compile time. A null slot means the function has not been looked up yet.
struct Binding {
  void* library = nullptr;
  bool testMode = false;
  QString testFolder;
  decltype(&::kvz_sqlite_open) open = nullptr;
  decltype(&::sqlite_close) close = nullptr;
  decltype(&::sqlite_freemem) freemem = nullptr;
  decltype(&::kvz_sqlite_get_table) getTable = nullptr;
  decltype(&::kvz_number_of_rows_from_last_call) rowCount = nullptr;
  decltype(&::kvz_sqlite_attach) attach = nullptr;
  decltype(&::kvz_array_free) arrayFree = nullptr;
  decltype(&::kvz_bstr_free) bstrFree = nullptr;
  decltype(&::kvz_bstr_bytelen) bstrLen = nullptr;
};

Binding& binding() {
  static Binding b;
  return b;
}

QString executableFolder() {
  char buf[4096];
  const ssize_t n = ::readlink("/proc/self/exe", buf, sizeof buf - 1);
  if (n <= 0) return QString();
  return QFileInfo(QString::fromLocal8Bit(buf, n)).absolutePath();
}

// A failed load is not remembered: library stays null, so the next call tries again and throws
// again. Only the line on standard error is limited to once per process.
void* library() {
  Binding& b = binding();
  if (b.library) return b.library;
  QString tried;
  if (b.testMode) {
    tried = b.testFolder + QLatin1Char('/') + QLatin1String(kLibraryName);
    // RTLD_NOW makes a library with unresolved functions fail here, where it can be reported, and
    // not at some later call.
    b.library = ::dlopen(QFile::encodeName(tried).constData(), RTLD_NOW | RTLD_LOCAL);
  } else {
    const QString folder = executableFolder();
    if (!folder.isEmpty()) {
      tried = folder + QLatin1Char('/') + QLatin1String(kLibraryName);
      b.library = ::dlopen(QFile::encodeName(tried).constData(), RTLD_NOW | RTLD_LOCAL);
    }
    if (!b.library) {
      tried = QLatin1String(kLibraryName);
      b.library = ::dlopen(kLibraryName, RTLD_NOW | RTLD_LOCAL);
    }
  }
  if (!b.library) {
    // dlerror describes the latest failure only, so when both the program's folder and the normal
    // search fail, the message tells of the second.
    const char* why = ::dlerror();
    const QString message =
        QStringLiteral("Библиотеката %1 не може да бъде заредена (%2): %3")
            .arg(QLatin1String(kLibraryName), tried, why ? QString::fromLocal8Bit(why) : QString());
    // Start-up ends on this without a window: the one word the user gets is on standard error.
    static bool told = false;
    if (!told) {
      told = true;
      std::fprintf(stderr, "%s\n", QString(message).replace(u'\n', u' ').toUtf8().constData());
    }
    throw AppError(message);
  }
  return b.library;
}

template <typename F>
F bound(F& slot, const char* name) {
  if (!slot) {
    void* p = ::dlsym(library(), name);
    if (!p)
      throw AppError(QStringLiteral("В библиотеката %1 липсва функцията %2.")
                         .arg(QLatin1String(kLibraryName), QLatin1String(name)));
    // The slot is filled only after the name was found, so a failed look-up leaves it null and is
    // repeated on the next call.
    slot = reinterpret_cast<F>(p);
  }
  return slot;
}

// The library's error and version strings hold windows-1251 bytes.
QString ansiText(kvz_bstr s) {
  auto len = bound(binding().bstrLen, "kvz_bstr_bytelen");
  return mrv::fromAnsi(QByteArrayView(s, qsizetype(len(s))));
}

// A negative length gives a null QString and a zero length an empty but non-null one, so readers
// can tell SQL NULL from an empty text.
QString cellText(const kvz_array& a, const kvz_cell& c) {
  if (c.length < 0) return QString();
  if (c.length == 0) return QStringLiteral("");
  return QString(reinterpret_cast<const QChar*>(a.text + c.offset), c.length);
}

// One QString per cell straight from the UTF-16 text; the rows share one key index.
cRecordSet toRecordSet(const kvz_array& a, int rowCount) {
  const int nCol = a.cols;
  // Row 0 of the array holds the names, so 4 array rows carry at most 3 data rows. The smaller of
  // the two counts keeps the loop inside the array.
  const int nRow = qMin(rowCount, a.rows - 1);
  // A result without data rows loses its column names as well: the caller gets a record set with
  // no columns.
  if (nRow <= 0 || nCol <= 0) return cRecordSet();

  QList<cDBColumn> columns;
  columns.reserve(nCol);
  auto index = std::make_shared<cKeyIndex>();
  for (int j = 0; j < nCol; ++j) {
    QString name = cellText(a, a.cells[j]);
    // An unnamed column is reachable by position only. setKey throws when two names differ in
    // nothing but letter case, so a query must give its columns distinct names.
    if (!name.isEmpty()) index->setKey(j, name);
    columns.append(cDBColumn(std::move(name)));
  }

  QList<cDBRow> rows;
  rows.reserve(nRow);
  for (int i = 1; i <= nRow; ++i) {
    // The cells lie row after row: with 3 columns, row 2 starts at cell 6. Widening before the
    // multiplication keeps a large result from overflowing int.
    const kvz_cell* row = a.cells + qsizetype(i) * nCol;
    QList<cDBItem> cells;
    cells.reserve(nCol);
    for (int j = 0; j < nCol; ++j) cells.emplace_back(cellText(a, row[j]));
    rows.emplace_back(Items(std::move(cells), index));
  }
  return cRecordSet(Rows(std::move(rows), nullptr), Columns(std::move(columns), nullptr));
}

}  // namespace

// `error` must arrive empty: text left in it from an earlier call would be taken for a failure,
// and the new handle would be closed.
sqlite* cKavuzet::open(const QString& fileName, QString& error, bool create) {
  Binding& b = binding();
  auto openFn = bound(b.open, "kvz_sqlite_open");
  auto freeFn = bound(b.freemem, "sqlite_freemem");
  char* message = nullptr;
  sqlite* db = openFn(QFile::encodeName(fileName).constData(), create ? 1 : 0, &message);
  if (message) {
    error = mrv::fromAnsi(QByteArrayView(message));
    freeFn(message);
  }
  // A handle that comes together with a message counts as a failed open. It is closed here because
  // the caller, given nullptr, could not do it.
  if (db && !error.isEmpty()) {
    close(db);
    db = nullptr;
  }
  if (!db && error.isEmpty()) error = QStringLiteral("Файлът не може да бъде отворен.");
  return db;
}

void cKavuzet::close(sqlite* db) {
  if (db) bound(binding().close, "sqlite_close")(db);
}

bool cKavuzet::getTable(sqlite* db, const QString& sql, QString& error,
                        std::optional<cRecordSet>* result) {
  Binding& b = binding();
  // Everything that frees must be bound before the library hands anything over.
  auto getFn = bound(b.getTable, "kvz_sqlite_get_table");
  auto rowsFn = bound(b.rowCount, "kvz_number_of_rows_from_last_call");
  auto arrayFree = bound(b.arrayFree, "kvz_array_free");
  auto bstrFree = bound(b.bstrFree, "kvz_bstr_free");
  // Bound for its slot alone: ansiText uses it later, and by then the look-up can no longer throw.
  bound(b.bstrLen, "kvz_bstr_bytelen");

  kvz_bstr err = nullptr;
  std::unique_ptr<kvz_array, decltype(arrayFree)> array(
      getFn(db, mrv::toAnsi(sql).constData(), &err), arrayFree);
  std::unique_ptr<char, decltype(bstrFree)> errHolder(err, bstrFree);
  // The count belongs to the library's last call, so it must be read before any other query runs.
  const int rowCount = rowsFn();

  if (err) {
    error = ansiText(err);
    if (error.isEmpty()) error = QStringLiteral("Базата данни отказа заявката без обяснение.");
    return false;
  }
  // `result` is written on success only; after a refusal the caller's variable keeps what it held.
  if (result) *result = array ? toRecordSet(*array, rowCount) : cRecordSet();
  return true;
}

bool cKavuzet::attach(sqlite* db, const QString& path, const QString& schema, QString& error) {
  Binding& b = binding();
  auto attachFn = bound(b.attach, "kvz_sqlite_attach");
  auto bstrFree = bound(b.bstrFree, "kvz_bstr_free");
  bound(b.bstrLen, "kvz_bstr_bytelen");
  kvz_bstr err = nullptr;
  const int rc =
      attachFn(db, QFile::encodeName(path).constData(), mrv::toAnsi(schema).constData(), &err);
  // Held even when the attach succeeded, so that a text handed over in either case is freed.
  std::unique_ptr<char, decltype(bstrFree)> errHolder(err, bstrFree);
  if (rc == 0) return true;
  error = err ? ansiText(err) : QString();
  if (error.isEmpty()) error = QStringLiteral("Файлът %1 не може да бъде присъединен.").arg(path);
  return false;
}

void cKavuzet::setLibraryPathForTesting(const QString& folder) {
  // The old library stays loaded: handles opened through it may still be in use.
  Binding& b = binding();
  b = Binding();
  b.testMode = !folder.isEmpty();
  b.testFolder = folder;
}
