// The notes window: shows, saves and clears the user's one note on a document or act version,
// and keeps the note marker of its document window up to date when it closes.
#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>

class QLabel;
class QPlainTextEdit;
class QPushButton;
class frmDocument;

class frmRemarks : public QWidget {
  Q_OBJECT

 public:
  explicit frmRemarks(QWidget* parent = nullptr);
  ~frmRemarks() override;

  // What the opener sets before showing the window.
  qint32 dvi = 0;
  QString sType;
  QString sTitle;
  QString sDate;
  qint16 iDV = 0;

  QString sStartText;
  bool bMessage = false;

  QLabel* lblCaption;
  QPlainTextEdit* txt;
  QPushButton* Command1;  // save
  QPushButton* Command2;  // clear
  QPushButton* Command3;  // cancel

  // The notes of the document window, as the Document menu opens them: members set from the
  // window, shown without waiting. Null when the window shows no document.
  static frmRemarks* openFor(frmDocument* document);

  // Runs the load steps for the given document window (the active one when null).
  void load(frmDocument* document = nullptr);
  void Command1_Click();
  void Command2_Click();
  // The unload question and steps; false when the unload was refused.
  bool unloadWindow();

 protected:
  void closeEvent(QCloseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  void setTexts(const QString& title);
  // Deletes the note of the pair and, for a text, inserts it, in one transaction.
  bool storeNote(const QString& text);
  void finishUnload();

  QPointer<frmDocument> m_document;
  bool m_loaded = false;
  bool m_closing = false;
  bool m_closed = false;
};
