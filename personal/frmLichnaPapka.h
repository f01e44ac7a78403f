// The personal folders window: the tree of folders (fv) with the documents of the chosen folder
// (dfv), folders made, renamed, dragged and deleted, documents dragged, opened and removed, and
// cases made of open documents.
#pragma once

#include <QList>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <QWidget>

#include "IPersonalFolderForm.h"
#include "modListView.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;
class cKeyedTree;
class frmDocSelect;

class frmLichnaPapka : public QWidget, public IPersonalFolderForm {
  Q_OBJECT

 public:
  explicit frmLichnaPapka(QWidget* parent = nullptr);
  ~frmLichnaPapka() override;

  void AddCase(const QString& sTags) override;
  // True when a document window is open.
  static bool areod();
  qint32 countSelectedItems(const QTreeWidget* list = nullptr) const;

  // Commands, as the buttons run them.
  void newFolder();
  void deleteFolder();
  void addDocuments();
  void openDocuments();
  void removeDocuments();
  // Lists the folder of the node (the tree's node click).
  void listFolder(QTreeWidgetItem* node);
  void Form_Resize() {}

  cKeyedTree* tvwCategories = nullptr;
  cKeyedTree* ListView1 = nullptr;
  QLabel* lbl = nullptr;
  QLineEdit* txtFolderName = nullptr;
  QList<QPushButton*> cmd;
  QPushButton* cmdOpen = nullptr;

  bool dialogUp() const { return bDialogUp; }
  bool dragging() const { return bDragging; }
  QString listedKey() const { return sListedKey; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void changeEvent(QEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  struct Entry {
    qint32 dvi = 0;
    QString tp;
    QString key;
  };

  void Form_Load();
  void setTexts();
  void closeIfDeactivated();
  bool holdsActivation() const;
  // Returns false when a folder id met twice was left out.
  bool rebuildTree();
  bool fillFolders(qint32 pid, QTreeWidgetItem* parent, QSet<qint32>& seen);
  bool walk_tree(QTreeWidgetItem* node);
  void afterLabelEdit(QTreeWidgetItem* item, const QString& text, bool& cancel);
  bool isRoot(const QTreeWidgetItem* node) const;
  static bool isBelow(const QTreeWidgetItem* node, const QString& key);
  static qint32 folderId(const QTreeWidgetItem* node);
  void collectDragIds();
  void treeDragDrop(bool fromTree, QTreeWidgetItem* target);
  void completeDrag(QTreeWidgetItem* target);
  // The pairs (dvi, tp) of the entries as an SQL condition.
  static QString entriesCondition(const QList<Entry>& entries);
  QList<Entry> selectedEntries() const;
  void insertChosenDocuments(frmDocSelect* dlg);
  bool isListed(const QString& key) const;
  bool nameFits(const QString& name);
  int ask(const QString& text, int flags, const QString& title);

  bool bDialogUp = false;
  bool bDeleting = false;
  bool bDragging = false;
  bool m_dragFromTree = false;
  bool m_mouseDown = false;
  bool m_inListing = false;
  bool m_closed = false;
  bool m_hadActivation = false;
  QString sListedKey;
  QString sDragIds;
  QList<Entry> m_dragEntries;
  // The key, not the node: the tree is rebuilt under it.
  QString nodeAtMouseDown;
  QTimer m_renameTimer;
  QTimer m_deactivated;
  QString m_renameKey;
};
