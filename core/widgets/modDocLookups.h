// One-value questions about documents and act versions, asked of document file 0 without any
// document window: title, subtitle, abbreviation, type, date, a version's document and title,
// and the version to open for a document.
#pragma once

#include <QString>

#include "ModStaticOptions.h"
#include "cDBMul.h"
#include "clsOptions.h"

QString GetDocTitleByid(qint32 id, cDBMul& db = getOptions().DB());
QString GetDocSubTitleByid(qint32 id, cDBMul& db = getOptions().DB());
QString GetDocAbrByid(qint32 id, cDBMul& db = getOptions().DB());
// The type text ("1" act, ...); "" for a missing document or a tti that is not a whole number.
QString GetDocType(const QString& tti, cDBMul& db = getOptions().DB());
// The stored date code, not decoded, or "0000-00-00".
QString getDocDateByTitleid(qint32 id, cDBMul& db = getOptions().DB());
// The document id as text; "-1" when the version does not exist, "" when its document is missing.
QString GetDocTitidByVerid(qint32 id, cDBMul& db = getOptions().DB());
QString GetDocTitleByVerid(qint32 id, cDBMul& db = getOptions().DB());
// The version to open for a document (its latest, or the one in force on the past date), the id
// itself for a non-act without a past date, or -1.
qint32 GetDocLastVeridByTitid(qint32 id, cDBMul& db = getOptions().DB());
