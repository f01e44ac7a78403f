// The page of one act version: title, publication line, headings and text elements in structure
// order with their links, article-details markers, inserts and pictures.
#pragma once

#include <QString>

#include "cPageConventions.h"

class cDBMul;

class cActPage {
 public:
  // What the page tells its window about the version; unchanged when the version row is missing.
  struct VersionInfo {
    qint16 dv = 0;   // State Gazette issue
    QString sDate;   // display date of the version
    qint16 tid = 0;  // element file of the act
    qint32 docId = 0;
  };

  // The page HTML, or "" when there is nothing to show (no element file, no such version, no
  // structure rows). Text-only leaves out anchors, links and markers.
  static QString renderVersion(cDBMul& db, qint32 verId, bool bTextOnly, VersionInfo& info,
                               const cPageConventions::Hooks& hooks = {});
};
