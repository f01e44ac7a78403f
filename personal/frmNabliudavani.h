// The watch list window: the acts with watched articles, the watched articles of the chosen act
// ("! " and bold when changed), the article's watched text beside its latest text, and the
// stopping of watches. Its two list fillings also serve the watch picker.
#pragma once

#include <QPointer>
#include <QWidget>

#include "IWatchListForm.h"

class QLabel;
class QPlainTextEdit;
class QPushButton;
class QTreeWidget;
class cKeyedTree;
class cTypeAhead;

class frmNabliudavani : public QWidget, public IWatchListForm {
  Q_OBJECT

 public:
  explicit frmNabliudavani(QWidget* parent = nullptr);

  void setTDVerId(qint32 versionId) override { tDVerId = versionId; }
  qint32 tDVerId = 0;

  // The watched acts (bWatched) or the acts that can be watched, into lstL.
  void fillDocs(bool bWatched, cKeyedTree* lstL);
  // The watched articles of version lvi (bWatched) or all its articles that can be watched.
  void fillChlens(bool bWatched, qint32 lvi, cKeyedTree* lstL);

  void cmdAdd_Click();
  void cmdSpriNabl_Click();
  void lstNDocuments_Click();
  void lstChlens_Click();

  QLabel* Label4 = nullptr;
  cKeyedTree* lstNDocuments = nullptr;
  cKeyedTree* lstChlens = nullptr;
  QPushButton* cmdAdd = nullptr;
  QPushButton* cmdSpriNabl = nullptr;
  QPushButton* cmdExit = nullptr;
  QLabel* Label1 = nullptr;
  QLabel* Label2 = nullptr;
  QPlainTextEdit* txtOld = nullptr;
  QPlainTextEdit* txtNew = nullptr;
  cTypeAhead* typeAhead = nullptr;

 signals:
  // The picker is up (for tests and the main window's walk).
  void pickerShown(QWidget* picker);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  // A filling that another filling of the same list replaced stops.
  static int beginFilling(QTreeWidget* list);
  static bool stillFilling(QTreeWidget* list, int generation);

  bool m_articleChosen = false;
  bool m_inAdd = false;
};
