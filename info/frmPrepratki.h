// The window of links from an act version: the acts and other documents that its elements link
// to, as one tree, each opened through the info window's docNavigate.
#pragma once

#include <QString>

#include "cLinkWindow.h"

class QLabel;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

class frmPrepratki : public cLinkWindow {
  Q_OBJECT

 public:
  explicit frmPrepratki(QWidget* parent = nullptr);

  void setTexts(const QString& title, qint16 issue, const QString& date);
  void openLinkNode(QTreeWidgetItem* node);

  QTreeWidget* tvwPrepratki() const { return m_tree; }
  QLabel* lbl() const { return m_lbl; }
  QPushButton* cmdOpen() const { return m_open; }
  QPushButton* cmdExit() const { return m_exit; }

 protected:
  void build() override;

 private:
  QTreeWidgetItem* addNode(QTreeWidgetItem* parent, const QString& key, const QString& text,
                           const QString& tag);

  QLabel* m_lbl;
  QTreeWidget* m_tree;
  QPushButton* m_open;
  QPushButton* m_exit;
};
