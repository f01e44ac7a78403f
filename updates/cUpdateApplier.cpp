// The script applier (see cUpdateApplier.h). Statements stay windows-1251 bytes from the file to
// the engine. While the script's own statements run, the connection is confined (no ATTACH,
// DETACH, transaction statements, writing PRAGMAs, extensions), so they reach the six files only
// and cannot end the transaction that makes the script all or nothing.
#include "cUpdateApplier.h"

#include <QDate>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <array>

#include "Cp1251.h"
#include "FormDesign.h"
#include "IMainForm.h"
#include "IUpdateSink.h"
#include "cDBMul.h"
#include "cKavuzet.h"
#include "cStoredFileJournal.h"
#include "cTransaction.h"
#include "cUpdateScriptReader.h"
#include "modCommon.h"
#include "modDateCode.h"
#include "modUpdates.h"

Q_DECLARE_LOGGING_CATEGORY(lcJournal)

namespace {

constexpr qint64 kBatchLimit = 11000;

bool isWordChar(char c) {
  const uint8_t u = uint8_t(c);
  // Latin letters and digits, and the windows-1251 letters.
  return (u >= '0' && u <= '9') || (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || u >= 0xC0 ||
         u == 0xA8 || u == 0xB8;
}

// The confinement is lifted on every way out, before our own COMMIT or ROLLBACK.
class Confinement {
 public:
  explicit Confinement(cDBMul& db) : m_db(db) { m_on = cKavuzet::confine(m_db.DB_Handle0, true); }
  ~Confinement() { lift(); }
  bool on() const { return m_on; }
  void lift() {
    if (m_on) cKavuzet::confine(m_db.DB_Handle0, false);
    m_on = false;
  }

 private:
  cDBMul& m_db;
  bool m_on = false;
};

// windows-1251 lower case, one byte to one byte.
const std::array<char, 256>& lowerTable() {
  static const std::array<char, 256> table = [] {
    std::array<char, 256> t{};
    for (int c = 0; c < 256; ++c) {
      const QByteArray lower = mrv::toAnsi(mrv::fromAnsi(QByteArray(1, char(c))).toLower());
      t[size_t(c)] = lower.size() == 1 ? lower[0] : char(c);
    }
    return t;
  }();
  return table;
}

// Looks for the id as a whole word in a line fed in pieces, holding no more of it than the id's
// length: the chain line of a script may be as long as the script.
class ChainScan {
 public:
  explicit ChainScan(const QByteArray& id) : m_id(lowered(id)) {}
  void feed(const char* p, qint64 n) {
    for (qint64 i = 0; i < n && !m_found; ++i) take(lowerTable()[uint8_t(p[i])]);
  }
  bool found() const {
    if (m_id.isEmpty()) return m_seen > 0;
    return m_found || m_pending;
  }

 private:
  static QByteArray lowered(QByteArray text) {
    for (char& c : text) c = lowerTable()[uint8_t(c)];
    return text;
  }
  void take(char c) {
    if (m_pending && !isWordChar(c)) m_found = true;
    m_pending = false;
    if (m_id.isEmpty()) {
      ++m_seen;
      return;
    }
    // The last id.size() + 1 bytes: the id and the byte before it.
    if (m_tail.size() >= 4 * (m_id.size() + 1)) m_tail.remove(0, m_tail.size() - m_id.size());
    m_tail += c;
    ++m_seen;
    if (c != m_id.back() || !m_tail.endsWith(m_id)) return;
    const qsizetype before = m_tail.size() - m_id.size() - 1;
    if (m_seen == m_id.size() || (before >= 0 && !isWordChar(m_tail[before]))) m_pending = true;
  }

  const QByteArray m_id;
  QByteArray m_tail;
  qint64 m_seen = 0;
  bool m_pending = false;  // the id ended at the last byte; the next one decides
  bool m_found = false;
};

}  // namespace

cUpdateApplier::cUpdateApplier(cDBMul& db, IUpdateSink& sink) : m_db(db), m_sink(sink) {}

bool cUpdateApplier::chainContains(const QByteArray& line, const QByteArray& id) {
  ChainScan scan(id);
  scan.feed(line.constData(), line.size());
  return scan.found();
}

void cUpdateApplier::fail(const QString& why) {
  qCWarning(lcJournal) << "update script rolled back:" << why;
  if (!m_failed) {
    m_failed = true;
    m_sink.setStatus(FormDesign::text(QStringLiteral("TXT_UPDATE_FILE_FAILED"))
                         .replace(QStringLiteral("%s"), why));
  }
}

qint64 cUpdateApplier::readScrambledText(QFile& file, qint64 fileSize, qint64 position,
                                         qint64 count, int key, QByteArray& text) {
  return cUpdateScriptReader::readScrambled(file, fileSize, position, count, key, text,
                                            [&](qint64 last) { progressAt(last, fileSize); });
}

void cUpdateApplier::progressAt(qint64 position, qint64 size) {
  // Before every record: at most 50 times a second, which keeps the window as responsive and
  // leaves the time to the statements.
  const int percent = percentHalfEven(position, size);
  if (percent == m_lastPercent && m_sinceEvents.isValid() && m_sinceEvents.elapsed() < 20) return;
  m_lastPercent = percent;
  m_sink.setProgress(percent);
  letEventsThrough();
  m_sinceEvents.start();
}

bool cUpdateApplier::runBatch(QByteArray& batch, int file, bool raise) {
  if (batch.isEmpty()) return true;
  bool ok = false;
  // Files 6 to 9 do not exist: such a batch is refused, and with it the script.
  if (file >= 0 && file <= 5) ok = m_db.ExecNonQuery(QVariant(batch), raise, qint16(file));
  batch.clear();
  if (!ok) {
    const QString error = file > 5 ? QStringLiteral("файл %1 не съществува").arg(file)
                                   : m_db.LastDBError().section(QStringLiteral("\r\n\r\n"), -1);
    fail(error);
  }
  return ok;
}

bool cUpdateApplier::installStoredFile(char type, QByteArray& body, cStoredFileJournal& journal) {
  m_db.ExecNonQuery(QStringLiteral("DELETE FROM bft"), true, 0);
  if (type != 'q') {
    // The body itself becomes the staging statement and then the body again: a stored file of
    // some MB is not copied for it.
    static const QByteArray kStage = "REPLACE INTO bft";
    body.replace(0, 2, kStage);
    m_db.ExecNonQuery(QVariant(body), false, 0);
    body.replace(0, kStage.size(), "bf");
  }
  // bd comes back as the engine's bytes: no byte goes through the text conversion.
  auto row =
      m_db.GetSingleRow(QStringLiteral("SELECT id,nm,fn,bd,tp FROM bft"), std::nullopt, false, 0);
  if (!row) return true;
  bool idOk = false;
  const qint64 id = row->Items().Item(1).text().trimmed().toLongLong(&idOk);
  const QString kind = row->Items().Item(5).text();
  const QString name =
      QString::number(id) +
      (kind == QLatin1String("f") ? row->Items().Item(2).text() : row->Items().Item(3).text());
  const QString target = idOk ? confinedPath(storedFilesFolder(), name) : QString();
  if (target.isEmpty() || QFileInfo(target).fileName() != name) {
    fail(QStringLiteral("името на файла %1 е недопустимо").arg(name));
    return false;
  }
  letEventsThrough();
  if (type == 'q') return true;
  QByteArray content = row->Items().Item(4).bytes();
  row.reset();  // the result's own copy of the content goes at once
  content.replace(QByteArray("%0^"), QByteArray(1, '\0'));
  content.replace(QByteArray("%%"), QByteArray("%"));
  const bool staged = journal.stage(target, content);
  content = QByteArray();
  if (!staged) {
    fail(QStringLiteral("файлът %1 не може да бъде записан").arg(name));
    return false;
  }
  m_db.ExecNonQuery(QStringLiteral("DELETE FROM bft"), true, 0);
  letEventsThrough();
  if (!cUpdateScriptReader::cutStoredContent(body)) {
    fail(QStringLiteral("записът за файла %1 е непълен").arg(name));
    return false;
  }
  return true;
}

bool cUpdateApplier::applyUpdateFile(const QString& path) {
  m_failed = false;
  m_lastPercent = -1;
  m_sinceEvents.invalidate();
  cStoredFileJournal::recover(m_db);
  cTransaction& transaction = m_db.Transaction();
  const QByteArray lastId = mrv::toAnsi(
      m_db.GetSingleValue(QStringLiteral("SELECT uti FROM us ORDER BY cdt DESC, id DESC"),
                          QString(), true, 0)
          .toString());
  QFile file(path);
  const qint64 size = QFileInfo(path).size();
  m_sink.setProgress(0);
  m_sink.setStatus(FormDesign::text(QStringLiteral("TXT_UPDATE_FILE_APPLY")));

  cStoredFileJournal journal;
  const bool begun = transaction.Begin();
  if (!begun) fail(m_db.LastDBError().section(QStringLiteral("\r\n\r\n"), -1));
  Confinement confinement(m_db);
  if (begun && !confinement.on()) fail(QStringLiteral("базата данни не може да бъде ограничена"));
  QByteArray line2;
  if (!m_failed && !file.open(QIODevice::ReadOnly))
    fail(QStringLiteral("файлът не може да бъде прочетен"));
  if (!m_failed) {
    cUpdateScriptReader reader(file, size);
    if (!reader.readKey()) fail(QStringLiteral("файлът е празен"));
    ChainScan chain(lastId);
    if (!m_failed) reader.scanLine([&](const char* p, qint64 n) { chain.feed(p, n); });
    letEventsThrough();
    if (!m_failed && !chain.found()) {
      m_sink.setStatus(FormDesign::text(QStringLiteral("TXT_UPDATE_FILE_CANTAPPLY")));
      m_failed = true;
    }
    bool cut = false;
    if (!m_failed) line2 = reader.readLine(cUpdateScriptReader::kLineKeep, &cut);
    // Only the id and the date are used: they must lie within what is kept of the line.
    if (!m_failed && cut && line2.count('|') < 2)
      fail(QStringLiteral("редът на актуализацията е по-дълъг от %1 знака")
               .arg(cUpdateScriptReader::kLineKeep));
    letEventsThrough();

    QByteArray batch;
    qint64 batchSize = 0;
    int current = 0;
    const auto step = [&](qint64 last) { progressAt(last, size); };
    while (!m_failed && !reader.atEnd() && !m_sink.stopRequested()) {
      progressAt(reader.position(), size);
      qint32 length = 0;
      char type = 0;
      if (!reader.readHead(length, type)) {
        fail(QStringLiteral("записът в края на файла е непълен"));
        break;
      }
      if (length < 1) {
        fail(QStringLiteral("повреден запис"));
        break;
      }
      if (qint64(length) - 1 > cUpdateScriptReader::kRecordLimit) {
        fail(QStringLiteral("запис, по-дълъг от допустимите %1 MB")
                 .arg(cUpdateScriptReader::kRecordLimit >> 20));
        break;
      }
      batchSize += length;
      QByteArray body;
      reader.readText(qint64(length) - 1, body, step);
      QByteArray table;
      int target = 0;
      if (!cUpdateScriptReader::tableOf(body, table, target)) {
        fail(QStringLiteral("запис без име на таблица"));
        break;
      }
      if (target != current) {
        if (!runBatch(batch, current, true)) break;
        batchSize = length;
        current = target;
      }
      if (table == "bf" && !installStoredFile(type, body, journal)) break;
      switch (type) {
        case 'c':
          batch += "REPLACE INTO ";
          break;
        case 'q':
          batch += "DELETE FROM ";
          break;
        case 'o':
          batch += "UPDATE ";
          break;
        default:
          break;
      }
      batch += body;
      batch += ';';
      m_sink.statementCounter() += 1;
      if (batchSize > kBatchLimit || reader.atEnd()) {
        if (!runBatch(batch, current, false)) break;
        batchSize = 0;
      }
    }
    if (!m_failed && !m_sink.stopRequested() && !batch.isEmpty()) runBatch(batch, current, false);
  }
  file.close();
  // The script's own name, never a pattern: an entry named "*" or ".x" is removed like any other.
  QFile::remove(path);

  // The last look at the stop button: a stop pressed while the last statements ran rolls the
  // script back here; none is seen between this and the commit.
  letEventsThrough();
  const bool stopped = m_sink.stopRequested();
  bool ok = begun && !m_failed && !stopped;
  if (ok) {
    confinement.lift();
    ok = registerAppliedUpdate(line2);
    if (!ok) fail(QStringLiteral("актуализацията не може да бъде записана"));
    if (ok && !journal.writeList(m_usId, mrv::fromAnsi(line2.split('|').value(0)))) {
      ok = false;
      fail(QStringLiteral("списъкът на файловете не може да бъде записан"));
    }
    if (ok && !transaction.Commit()) {
      ok = false;
      fail(m_db.LastDBError().section(QStringLiteral("\r\n\r\n"), -1));
    }
  }
  confinement.lift();
  if (!ok) {
    if (transaction.isStarted()) transaction.Rollback();
    journal.discard();
    m_sink.statementCounter() = 0;
    return false;
  }
  journal.commit();
  m_sink.statementCounter() += 1;
  return true;
}

bool cUpdateApplier::registerAppliedUpdate(const QByteArray& line2) {
  const QList<QByteArray> fields = line2.split('|');
  if (fields.size() < 2) return false;
  const QVariant max =
      m_db.GetSingleValue(QStringLiteral("SELECT MAX(id) FROM us"), QVariant(), false, 0);
  m_usId = max.toString().toLongLong() + 1;
  QString today;
  if (IMainForm* main = gMainForm()) today = main->realDate;
  if (today.isEmpty()) today = QDate::currentDate().toString(QStringLiteral("yyyy.MM.dd"));
  QByteArray sql = "INSERT INTO us (id,uti,cdt,adt,tp) VALUES($id$,$uti$,$cdt$,'$adt$','$tp$')";
  const auto literal = [](const QByteArray& v) {
    return '\'' + QByteArray(v).replace('\'', "''") + '\'';
  };
  // Each placeholder once, in one pass, so a value that holds "$cdt$" stays as it is.
  const QByteArray id = QByteArray::number(m_usId);
  const QByteArray adt = mrv::toAnsi(encodeDate(today));
  QByteArray out;
  for (qsizetype i = 0; i < sql.size();) {
    const auto take = [&](const char* key, const QByteArray& value) {
      const qsizetype n = qsizetype(qstrlen(key));
      if (sql.mid(i, n) != key) return false;
      out += value;
      i += n;
      return true;
    };
    if (take("$id$", id) || take("$uti$", literal(fields[0])) ||
        take("$cdt$", literal(fields[1])) || take("$adt$", adt) || take("$tp$", "upd"))
      continue;
    out += sql[i++];
  }
  return m_db.ExecNonQuery(QVariant(out), false, 0);
}
