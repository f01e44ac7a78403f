// Writes large synthetic document databases, shaped like the sample, for benchmarks.
#pragma once

#include <QString>

namespace mrv::fixture {

struct GenOptions {
  int docs = 100;       // documents in dt; one in five is not an act
  int versions = 150;   // act versions in dv, at least one per act
  int articles = 20;    // articles in every act version
  int paragraphs = 3;   // paragraphs in every article
  int links = 1;        // links from every paragraph and every single-text document
  int categories = 30;  // rows of cs
  unsigned seed = 1;
  // 0: every version rewords a seventh of the articles with new texts. Above 0: every version
  // changes a tenth of the articles by that many words, adds a few and repeals a few.
  int edits = 0;
};

// The six files base0 .. base5 with the shipped schema and generated rows, one transaction per
// file. The first link of every paragraph leads to document 1, which so collects the incoming
// links; the other links lead to random acts.
bool generateDocumentDatabase(const QString& base, const GenOptions& options, QString* error);

}  // namespace mrv::fixture
