// Export of the active document to a word processor: the selection as text or the whole document
// as RTF, written into temp/ and opened with the desktop's RTF program.
#pragma once

#include <QString>
#include <QStringList>
#include <functional>

class WebBrowser;
class frmDocument;

class cWordExport {
 public:
  // What to export, read from the document window (or given by a test).
  struct Source {
    QString sType;
    QString Title;
    QString Abr;
    QString selection;                  // the page's selected text, "" when none
    std::function<QString()> wholeRtf;  // the whole document as RTF
  };

  // The program and its arguments; true when it started.
  std::function<bool(const QString& program, const QStringList& args)> launch;
  std::function<int(const QString& text, qint32 flags, const QString& title)> msgBox;

  cWordExport();

  // Writes the file and starts the RTF program; the path written, or "" after a failure (the
  // message has been shown then).
  QString run(const Source& source);
  // The source of the document window that holds the browser; false when there is none.
  static bool sourceOf(WebBrowser* wb, Source& source);

  // Base name from the title or abbreviation: punctuation to blanks, Latin letters, and nothing
  // that a file name cannot hold.
  static QString baseName(const Source& source);
  // A name in the folder that no file has yet; "" when none was found in a bounded number of tries.
  static QString freeName(const QString& folder, const QString& base);
  // The RTF program's argument list for the file: the desktop's open command with "%1" replaced
  // inside its arguments (never through a shell).
  static QStringList commandFor(const QString& file);
};
