// The window of links to an act version's document: the referring acts (expandable into their
// versions and elements on demand) and the referring other documents, 20 to a page each.
#pragma once

#include <QString>

#include "cLinkWindow.h"

class QLabel;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

class frmToPrepratki : public cLinkWindow {
  Q_OBJECT

 public:
  static constexpr int kPageSize = 20;

  explicit frmToPrepratki(QWidget* parent = nullptr);

  QString sDocTitle;
  qint32 lLawOffset = 0;
  qint32 lDocOffset = 0;

  // 0 both trees, 1 the acts tree, 2 the documents tree.
  void fillLinks(int mode);
  void expandTitleNode(QTreeWidgetItem* node);
  void expandVersionNode(QTreeWidgetItem* node);
  void openLinkNode(QTreeWidgetItem* node);
  // Twips; the size has a floor and the top a ceiling so the window is always reachable.
  void setGeometryTw(qint32 width, qint32 height, qint32 top, qint32 left);
  void Form_Resize();

  QTreeWidget* tvwLawPrepratki() const { return m_lawTree; }
  QTreeWidget* tvwDocPrepratki() const { return m_docTree; }
  QPushButton* cmdLawLeft() const { return m_lawLeft; }
  QPushButton* cmdLawRight() const { return m_lawRight; }
  QPushButton* cmdLawOpen() const { return m_lawOpen; }
  QPushButton* cmdDocLeft() const { return m_docLeft; }
  QPushButton* cmdDocRight() const { return m_docRight; }
  QPushButton* cmdDocOpen() const { return m_docOpen; }
  QPushButton* cmdExit() const { return m_exit; }

 protected:
  void build() override;
  // The geometry is stored as the window unloads.
  void beforeUnload() override;
  void resizeEvent(QResizeEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void fillLaws();
  void fillDocs();
  void expand(QTreeWidgetItem* node);
  // The elements of element file k that link to this window's document, for IN (...).
  QString linkingElements(const QString& ks, const QString& order) const;
  QString versionText(const QString& issue, const QString& vtd) const;

  QLabel* m_lblFromLaw;
  QLabel* m_lblFromDoc;
  QTreeWidget* m_lawTree;
  QTreeWidget* m_docTree;
  QPushButton* m_lawLeft;
  QPushButton* m_lawOpen;
  QPushButton* m_lawRight;
  QPushButton* m_docLeft;
  QPushButton* m_docOpen;
  QPushButton* m_docRight;
  QPushButton* m_exit;
};
