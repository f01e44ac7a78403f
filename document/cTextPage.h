// The page of a single-text document (every type but "1"): a header by type, the header links of
// types "5" and "10", then the document's one element with its links, inserts and pictures.
#pragma once

#include <QString>

#include "cPageConventions.h"

class cDBMul;

class cTextPage {
 public:
  // The page HTML, or "" when the document is missing, has no element file or no element.
  // sDate gets the display date of the document; unchanged when the row is missing.
  static QString renderSingleDocument(cDBMul& db, qint32 docId, const QString& sType,
                                      bool bTextOnly, QString& sDate,
                                      const cPageConventions::Hooks& hooks = {});
};
