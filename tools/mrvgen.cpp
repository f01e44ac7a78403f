// mrvgen OUTBASE --docs N ...: writes a large synthetic document database for benchmarks.
#include <QCoreApplication>
#include <QStringList>
#include <cstdio>

#include "SyntheticGenerator.h"

namespace {

// Command line front end of the synthetic generator. It takes the output base name, then reads
// option and value pairs over the defaults of GenOptions and starts the generation. The exit code
// is 2 for bad arguments, 1 when generating fails and 0 on success.
int usage() {
  std::fprintf(stderr,
               "usage: mrvgen OUTBASE [--docs N] [--versions N] [--articles N] [--paragraphs N]\n"
               "              [--links N] [--categories N] [--edits N] [--seed S]\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  const QStringList args = app.arguments().mid(1);
  if (args.isEmpty() || args[0].startsWith(u'-')) return usage();
  mrv::fixture::GenOptions o;
  // Steps by two, so a name without a value ends in the usage text; a repeated option takes its
  // last value.
  for (qsizetype i = 1; i < args.size(); i += 2) {
    if (i + 1 >= args.size()) return usage();
    bool ok = false;
    const long long n = args[i + 1].toLongLong(&ok);
    // The upper limit keeps the casts to int exact. Zero passes: "--links 0" gives texts without
    // links.
    if (!ok || n < 0 || n > 100000000) return usage();
    const QString& name = args[i];
    if (name == u"--docs")
      o.docs = int(n);
    else if (name == u"--versions")
      o.versions = int(n);
    else if (name == u"--articles")
      o.articles = int(n);
    else if (name == u"--paragraphs")
      o.paragraphs = int(n);
    else if (name == u"--links")
      o.links = int(n);
    else if (name == u"--categories")
      o.categories = int(n);
    else if (name == u"--edits")
      o.edits = int(n);
    else if (name == u"--seed")
      o.seed = unsigned(n);
    else
      return usage();
  }
  QString error;
  if (!mrv::fixture::generateDocumentDatabase(args[0], o, &error)) {
    std::fprintf(stderr, "mrvgen: %s\n", error.toLocal8Bit().constData());
    return 1;
  }
  return 0;
}
