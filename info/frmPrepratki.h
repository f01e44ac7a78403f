// The window of links from an act version: the acts and other documents that its elements link
// to, as one tree, each opened through the info window's docNavigate.
#pragma once

#include <QDialog>
#include <QString>

class QLabel;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

class frmPrepratki : public QDialog {
  Q_OBJECT
  // The main window sets these by name before the first show.
  Q_PROPERTY(qint32 dvi MEMBER dvi)
  Q_PROPERTY(qint32 myId MEMBER myId)

 public:
  static constexpr int KeyRole = Qt::UserRole;
  static constexpr int TagRole = Qt::UserRole + 1;

  explicit frmPrepratki(QWidget* parent = nullptr);

  qint32 dvi = 0;
  qint32 myId = 0;
  qint32 dti = 0;
  QString sDV;
  QString sOT;

  // Builds the tree for dvi; on any failure the window unloads itself and false comes back.
  bool Form_Load();
  void setTexts(const QString& title, qint16 issue, const QString& date);
  void openLinkNode(QTreeWidgetItem* node);
  // Hides, then deletes the window once control is back in the event loop.
  void unloadWindow();

  QTreeWidget* tvwPrepratki() const { return m_tree; }
  QLabel* lbl() const { return m_lbl; }
  QPushButton* cmdOpen() const { return m_open; }
  QPushButton* cmdExit() const { return m_exit; }

 protected:
  // The first show builds the window when no caller has run Form_Load before.
  void showEvent(QShowEvent* event) override;
  void changeEvent(QEvent* event) override;
  void reject() override;

 private:
  void build();
  QTreeWidgetItem* addNode(QTreeWidgetItem* parent, const QString& key, const QString& text,
                           const QString& tag);

  QLabel* m_lbl;
  QTreeWidget* m_tree;
  QPushButton* m_open;
  QPushButton* m_exit;
  bool m_unloaded = false;
  bool m_loaded = false;
};
