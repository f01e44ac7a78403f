// The window of links to an act version's document: the referring acts (expandable into their
// versions and elements on demand) and the referring other documents, 20 to a page each.
#pragma once

#include <QDialog>
#include <QString>

class QLabel;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

class frmToPrepratki : public QDialog {
  Q_OBJECT
  // The main window sets these by name before the first show.
  Q_PROPERTY(qint32 dvi MEMBER dvi)
  Q_PROPERTY(qint32 myId MEMBER myId)

 public:
  static constexpr int KeyRole = Qt::UserRole;
  static constexpr int TagRole = Qt::UserRole + 1;
  static constexpr int kPageSize = 20;

  explicit frmToPrepratki(QWidget* parent = nullptr);

  qint32 dvi = 0;
  qint32 myId = 0;
  qint32 dti = 0;
  QString sDocTitle;
  qint32 lLawOffset = 0;
  qint32 lDocOffset = 0;

  // Builds both trees for dvi; on any failure the window unloads itself and false comes back.
  bool Form_Load();
  // 0 both trees, 1 the acts tree, 2 the documents tree.
  void fillLinks(int mode);
  void expandTitleNode(QTreeWidgetItem* node);
  void expandVersionNode(QTreeWidgetItem* node);
  void openLinkNode(QTreeWidgetItem* node);
  // Twips; the size has a floor and the top a ceiling so the window is always reachable.
  void setGeometryTw(qint32 width, qint32 height, qint32 top, qint32 left);
  void Form_Resize();
  // Stores the geometry, hides, then deletes the window once control is back in the loop.
  void unloadWindow();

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
  // The first show builds the window when no caller has run Form_Load before.
  void showEvent(QShowEvent* event) override;
  void changeEvent(QEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  void reject() override;

 private:
  void build();
  void fillLaws();
  void fillDocs();
  void storeGeometry();
  void expand(QTreeWidgetItem* node);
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
  QString m_sDV;
  QString m_sOT;
  bool m_unloaded = false;
  bool m_loaded = false;
};
