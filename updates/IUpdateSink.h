// What the script applier reports to and asks of the window that runs it: progress, status text,
// the statement counter and the stop button.
#pragma once

#include <QString>

class IUpdateSink {
 public:
  virtual ~IUpdateSink() = default;
  // The progress bar and its percent label.
  virtual void setProgress(int percent) = 0;
  virtual void setStatus(const QString& text) = 0;
  virtual bool stopRequested() const = 0;
  // Statements of committed scripts plus one per committed script; 0 after a rolled-back one.
  virtual qint32& statementCounter() = 0;
};
