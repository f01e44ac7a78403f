// The one-value document look-ups; every id goes into SQL as a number.
#include "modDocLookups.h"

#include "IMainForm.h"

namespace {

// Answers each question with a one-value SELECT on dt, the documents, or dv, the versions, whose
// dti holds the document's id. byId appends the number to a fixed SELECT and turns the answer into
// text, an invalid value becoming a null string. GetDocLastVeridByTitid builds on this: it asks
// for the type first and then takes either the stored version or the newest one that meets the
// main form's date condition.
QString text(const QVariant& v) { return v.isValid() ? v.toString() : QString(); }

QString byId(cDBMul& db, const char* select, qint32 id, const QVariant& def, bool raise) {
  return text(db.GetSingleValue(QLatin1String(select) + QString::number(id), def, raise, 0));
}

}  // namespace

QString GetDocTitleByid(qint32 id, cDBMul& db) {
  return byId(db, "SELECT tt FROM dt WHERE id=", id, QString(), true);
}

QString GetDocSubTitleByid(qint32 id, cDBMul& db) {
  return byId(db, "SELECT st FROM dt WHERE id=", id, QString(), true);
}

QString GetDocAbrByid(qint32 id, cDBMul& db) {
  return byId(db, "SELECT ar FROM dt WHERE id=", id, QString(), true);
}

QString GetDocType(const QString& tti, cDBMul& db) {
  bool ok = false;
  const qint32 id = tti.trimmed().toInt(&ok);
  // Text such as "12a" or "" ends here without a query; " 12 " is trimmed and asked as 12.
  if (!ok) return QString();
  return text(db.GetSingleValue(QStringLiteral("SELECT tp FROM dt WHERE id = ") +
                                    QString::number(id) + QStringLiteral(" ORDER BY id DESC"),
                                QString(), true, 0));
}

QString getDocDateByTitleid(qint32 id, cDBMul& db) {
  return byId(db, "SELECT dt FROM dt WHERE id = ", id, QStringLiteral("0000-00-00"), false);
}

QString GetDocTitidByVerid(qint32 id, cDBMul& db) {
  return byId(db, "SELECT dt.id FROM dv LEFT JOIN dt ON dti=dt.id WHERE dv.id=", id, -1, false);
}

QString GetDocTitleByVerid(qint32 id, cDBMul& db) {
  return byId(db, "SELECT dt.tt FROM dv LEFT JOIN dt ON dti=dt.id WHERE dv.id=", id, QString(),
              false);
}

qint32 GetDocLastVeridByTitid(qint32 id, cDBMul& db) {
  const bool pastDate = gMainForm() && gMainForm()->bIsSetDate;
  const QString type = GetDocType(QString::number(id), db);
  const bool act = type == QLatin1String("1");
  // A missing document has the type "" and so counts as a non-act: without a past date its id
  // comes back unchecked. With a past date non-acts go on to the version query too.
  if (!act && !pastDate) return id;
  QString value;
  if (!pastDate) {
    value = byId(db, "SELECT lvi FROM dt WHERE id=", id, -1, false);
  } else {
    // sLawDateWhere is pasted between the id and the next AND, so it must bring its own leading
    // space and AND. Sorting by vtd downwards puts the newest remaining version first.
    value = text(db.GetSingleValue(
        QStringLiteral("SELECT dv.id AS id FROM dt LEFT JOIN dv ON dti=dt.id WHERE dt.id=") +
            QString::number(id) + gMainForm()->sLawDateWhere +
            QStringLiteral(" AND vtd IS NOT NULL AND vtd<>'' ORDER BY vtd DESC"),
        -1, false, 0));
  }
  bool ok = false;
  const qint32 n = value.toInt(&ok);
  // An empty answer is no number and ends as -1 as well.
  return ok ? n : -1;
}
