// The save-as window: asks for a file and saves the shown document as ".doc" (RTF from our own
// writer), ".htm" (a plain page without links and pictures) or ".txt", keeping the old file
// until the new one is written.
#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>

class QLabel;
class WebBrowser;
class frmDocument;

class frmSaveAs : public QWidget {
  Q_OBJECT

 public:
  explicit frmSaveAs(QWidget* parent = nullptr);
  ~frmSaveAs() override;

  QLabel* lblCaption;

  // Saves the document of the window through its text-only page in the target browser, then
  // unloads this window. The caller's title is not changed.
  void Run(WebBrowser* target, const QString& title, frmDocument* document);

  // The page of the ".htm" format around the body: links and pictures removed, the character set
  // declared, name and title escaped.
  static QString htmlPage(QString body, const QString& pageTitle, const QString& generator);

 private:
  QString chooseSaveFile(const QString& title);
  bool saveRtf(WebBrowser* target);
  bool saveText(WebBrowser* target);
  bool saveHtml(const QString& body);
  void unload();

  QString m_path;
  QString m_pageTitle;
};
