// The common ground of the two transient document lists (new documents, opened documents): a
// tree of keyed nodes with Open and Cancel, built when the window becomes active and unloaded as
// soon as another window of the program takes the activation.
#pragma once

#include <QDialog>
#include <QHash>
#include <QString>

class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

class cTransientDocList : public QDialog {
  Q_OBJECT

 public:
  QTreeWidget* TreeView1 = nullptr;
  QPushButton* cmdOpen = nullptr;
  QPushButton* Command1 = nullptr;

  // True while the tree holds only the empty-list node.
  bool isEmptyList() const { return m_empty; }
  // The node of the key, or null.
  QTreeWidgetItem* node(const QString& key) const { return m_nodes.value(key); }
  static QString keyOf(const QTreeWidgetItem* item);
  static QString tagOf(const QTreeWidgetItem* item);

  void cmdOpen_Click();
  void Command1_Click();

 protected:
  explicit cTransientDocList(QWidget* parent);

  // The build that runs at each activation.
  virtual void buildTree() = 0;
  virtual void setTexts() = 0;
  // Whether the node is an entry that Open can take.
  virtual bool isEntryKey(const QString& key) const = 0;
  // Opens the selected entry; false when nothing was opened.
  virtual bool openEntry(const QTreeWidgetItem* item) = 0;

  // Font, texts, an empty hidden tree.
  void startBuild();
  // The empty-list node when nothing was added; then the tree is shown and takes the focus.
  void finishBuild(const QString& emptyText);
  // A node under the parent's key (the root for an empty key); null when the key is taken or
  // the parent is missing, so that the caller skips it.
  QTreeWidgetItem* addNode(const QString& parentKey, const QString& key, const QString& text,
                           const QString& tag = QString());
  void setOpenAvailability();
  // Hides the window and lets it go once the events on the stack are done with it.
  void unload();

  bool event(QEvent* e) override;
  void showEvent(QShowEvent* e) override;
  void reject() override;

 private:
  void onFocusWindowChanged();
  QTreeWidgetItem* selectedNode() const;

  QHash<QString, QTreeWidgetItem*> m_nodes;
  bool m_empty = false;
  bool m_centred = false;
  bool m_unloading = false;
  bool m_activated = false;
};
