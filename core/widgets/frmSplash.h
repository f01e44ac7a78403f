// The splash window, visible while the program starts: the program's name and version and how
// current the document database is. Its loading is the first use of the document database.
#pragma once

#include <QFrame>

class QLabel;

class frmSplash : public QFrame {
  Q_OBJECT

 public:
  // Loads and shows the splash window. When its loading fails it tells so in the platform's
  // message box, closes the main window and answers null: start-up then ends.
  static frmSplash* showSplash();
  // Unloads the splash window when it is still there; the main and info windows call it.
  static void unloadSplash();

  explicit frmSplash(QWidget* parent = nullptr);

  QLabel* lblAct() const { return m_lblAct; }
  QLabel* lblDocCount() const { return m_lblDocCount; }

  // Fills the issue and count lines; raises AppError when the database answers what cannot be
  // shown.
  void Form_Load();

 private:
  QLabel* m_lblAct;
  QLabel* m_lblDocCount;
};
