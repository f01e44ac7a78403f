// The options object (see clsOptions.h).
#include "clsOptions.h"

#include <QDate>
#include <utility>

#include "AppError.h"
#include "ModStaticOptions.h"
#include "cDB.h"
#include "cDBMul.h"
#include "modCommon.h"
#include "modDateCode.h"

namespace {

// Installation values: the support site and the update server (no real host is built in).
const char kSupportSite[] = "https://www.marovinta.example/";
const char kUpdateServer[] = "https://update.marovinta.example";

}  // namespace

clsOptions::clsOptions(QObject* parent) : QObject(parent) {}

// Defined here, where cDB and cDBMul are complete types; the header only forward-declares them,
// and unique_ptr needs the full type to delete its object.
clsOptions::~clsOptions() = default;

// OpenDB reports a file that will not open through DBError and LastDBError, not through the return
// value here, so callers get an object in either case.
cDBMul& clsOptions::DB() {
  if (!mvarDB) {
    // Kept also when opening raises, so later reads answer the same unopened object.
    mvarDB = std::make_unique<cDBMul>();
    mvarDB->OpenDB(gDBPath);
  }
  return *mvarDB;
}

// The integrity test and the default settings run once, on the call that creates the object; later
// calls return the stored pointer. A null result means only that the file is missing, while an
// unreadable file gives an object whose DB_Handle is null.
cDB* clsOptions::UserDB() {
  if (!mvarUserDB) {
    const QString file = getAppPath(QStringLiteral("DB\\UserDb.db"));
    // Tested before the object is made, so mvarUserDB stays null and the next call looks for the
    // file again.
    if (!fileExists(file)) return nullptr;
    mvarUserDB = std::make_unique<cDB>();
    mvarUserDB->OpenDB(file);
    // A file cut short or overwritten may still open; nothing is written into it then.
    const auto check = mvarUserDB->DB_Handle
                           ? mvarUserDB->ExecQuery(QStringLiteral("PRAGMA quick_check"), false)
                           : std::nullopt;
    // quick_check answers a single row "ok" for an intact file and rows describing the damage
    // otherwise, so both the row count and the text are compared. A failed query gives no record
    // set and counts as not sound.
    const bool sound = check && check->Rows().Count() == 1 &&
                       check->Rows().Item(1).Items().Item(1).text() == QLatin1String("ok");
    // An emptied file passes the check, yet holds none of the user's tables.
    const auto holdsTables = [this] {
      const QVariant count = mvarUserDB->GetSingleValue(
          QStringLiteral("SELECT Count(*) FROM sqlite_master WHERE type='table'"), QVariant(),
          false);
      return count.toString().toLongLong() > 0;
    };
    if (!sound || !holdsTables()) {
      // The object is kept with its handle closed: queries on it then answer nothing and
      // ExecNonQuery returns false, so the damaged file is not written to.
      mvarUserDB->CloseDB();
      m_userDBUnreadable = true;
    } else {
      ensureDefaultSettings();
    }
  }
  return mvarUserDB.get();
}

// Writes each held key once, with its last value, in the order in which the keys were first set.
// Setting FontSize=8, FontName=Arial, FontSize=10 writes FontSize=10 and then FontName=Arial.
void clsOptions::releaseSettings() {
  // Cleared before the loop, because setDBProperty would otherwise put the values back into the
  // waiting list instead of the database.
  m_held = false;
  const QStringList order = std::exchange(m_heldOrder, {});
  const QHash<QString, QString> held = std::exchange(m_heldSettings, {});
  for (const QString& key : order) setDBProperty(key, held.value(key));
}

// A held value wins over the stored one, even when it is empty.
QString clsOptions::DBProperty(const QString& strKey) {
  if (m_held) {
    const auto it = m_heldSettings.constFind(strKey);
    if (it != m_heldSettings.constEnd()) return *it;
  }
  cDB* db = UserDB();
  if (!db) return QString();
  const QVariant value = db->GetSingleValue(
      QStringLiteral("SELECT Value FROM Settings WHERE Key=") + sqlText(strKey), QString());
  return value.isValid() ? value.toString() : QString();
}

void clsOptions::setDBProperty(const QString& strKey, const QString& strValue) {
  if (m_held) {
    // A key set again keeps its first place in the order; only its value is replaced below.
    if (!m_heldSettings.contains(strKey)) m_heldOrder.append(strKey);
    m_heldSettings.insert(strKey, strValue);
    return;
  }
  cDB* db = UserDB();
  if (!db) return;
  // Counted rather than read: a row holding NULL exists all the same and is updated, not doubled.
  const QVariant count = db->GetSingleValue(
      QStringLiteral("SELECT Count(*) FROM Settings WHERE Key=") + sqlText(strKey), QVariant());
  QString sql;
  if (count.toString().toLongLong() > 0) {
    sql = QStringLiteral("UPDATE Settings SET Value=") + sqlText(strValue) +
          QStringLiteral(" WHERE Key=") + sqlText(strKey);
  } else {
    sql = QStringLiteral("INSERT INTO Settings(Key,Value) VALUES(") + sqlText(strKey) +
          QLatin1Char(',') + sqlText(strValue) + QLatin1Char(')');
  }
  db->ExecNonQuery(sql);
}

// The same document, type and opener on the same day share one row, so a second opening returns
// the id of the first. The insert names no columns, so its values must follow the table's own
// column order.
qint32 clsOptions::InsertOpenedDocumentInDB(qint32 dvi, const QString& sType, qint32 pId) {
  cDB* db = UserDB();
  if (!db)
    throw AppError(
        QStringLiteral("Няма потребителска база данни: отвореният документ не е записан."));
  // Built once and used in both the lookup and the insert, so the two always compare the same
  // encoded day.
  const QString today =
      sqlText(encodeDate(QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"))));
  const QVariant found = db->GetSingleValue(
      QStringLiteral("SELECT ID FROM od WHERE dvi=%1 AND tp=%2 AND pid=%3 AND dt=%4")
          .arg(dvi)
          .arg(sqlText(sType))
          .arg(pId)
          .arg(today),
      QVariant());
  if (!found.toString().isEmpty()) return found.toString().toInt();

  // Only a row that was really added may answer with the greatest id.
  if (!db->ExecNonQuery(QStringLiteral("INSERT INTO od VALUES(NULL,%1,%2,%3,%4)")
                            .arg(pId)
                            .arg(dvi)
                            .arg(sqlText(sType))
                            .arg(today)))
    throw AppError(QStringLiteral("Отвореният документ не беше записан в историята:\r\n\r\n") +
                   db->LastDBError());
  const QVariant id =
      db->GetSingleValue(QStringLiteral("SELECT ID FROM od ORDER BY id DESC"), QVariant());
  // The flag tells a real id from an empty or invalid answer, which toInt would also turn into 0.
  bool ok = false;
  const qint32 value = id.toString().toInt(&ok);
  if (!ok)
    throw AppError(QStringLiteral("Отвореният документ не беше записан в историята:\r\n\r\n") +
                   db->LastDBError());
  return value;
}

// Adds only the keys that are absent, so values the user has changed survive. It works on
// mvarUserDB directly, as it is called from inside UserDB.
void clsOptions::ensureDefaultSettings() {
  const QString server = QLatin1String(kUpdateServer);
  const struct {
    QString key;
    QString value;
  } defaults[] = {
      {QStringLiteral("InternetPage"), QLatin1String(kSupportSite)},
      {QStringLiteral("FontName"), QStringLiteral("MS Sans Serif")},
      {QStringLiteral("FontSize"), QStringLiteral("8")},
      {QStringLiteral("FontBold"), QStringLiteral("0")},
      {QStringLiteral("FontCharset"), QStringLiteral("204")},
      {QStringLiteral("FontItalic"), QStringLiteral("0")},
      {QStringLiteral("AutomaticUpdates"), QStringLiteral("0")},
      {QStringLiteral("ListUpdatesPage"),
       server + QStringLiteral("/start/listupdates.php?luid=[LUID]")},
      {QStringLiteral("GetUpdatePage"), server + QStringLiteral("/start/getupdate.php?uid=[UID]")},
  };
  for (const auto& d : defaults) {
    const QVariant count = mvarUserDB->GetSingleValue(
        QStringLiteral("SELECT Count(*) FROM Settings WHERE Key=") + sqlText(d.key));
    // An unreadable count (no table, a closed file) is not 0: nothing is added then.
    if (count.isValid() && count.toString() == QLatin1String("0")) {
      mvarUserDB->ExecNonQuery(QStringLiteral("INSERT INTO Settings(Key,Value) VALUES(") +
                               sqlText(d.key) + QStringLiteral(", ") + sqlText(d.value) +
                               QLatin1Char(')'));
    }
  }
}
