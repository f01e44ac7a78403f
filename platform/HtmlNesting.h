// Bounds how deeply the elements of a page nest before Qt parses it: Qt's style matching and its
// table layout take time that grows with the depth, so that a deeply nested page would freeze.
#pragma once

#include <QString>

class HtmlNesting {
 public:
  // Elements nest at most this deep, tables inside tables at most this deep. Qt matches styles
  // along every element's ancestors and lays out a table's text about twice for each table
  // around it. The program's pages nest a few levels, hostile ones by thousands.
  static constexpr int kMaxDepth = 48;
  static constexpr int kMaxTableDepth = 4;

  // The page with every element below the bounds flattened: its tags are taken out (a block's
  // start gives a space, its end a line break) and its text stays where it stood. Elements are
  // read as Qt's parser reads them, so that Qt sees no deeper page than the bounds. A page within
  // the bounds comes back as it is. Linear in the page's length.
  static QString bounded(const QString& html);
};
