// The article details window: the forms of one article across the versions of its act, the
// text of the chosen form, and the tree of the acts and documents that link to the article.
#pragma once

#include <QDialog>
#include <QString>
#include <functional>

#include "IArticleDetailsForm.h"

class QComboBox;
class cDBRow;
class cRecordSet;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;
class QWindow;

class frmChenDetails : public QDialog, public IArticleDetailsForm {
  Q_OBJECT

 public:
  static constexpr int kPageSize = 20;
  static constexpr int kKeyRole = Qt::UserRole;
  static constexpr int kTagRole = Qt::UserRole + 1;

  explicit frmChenDetails(QWidget* parent = nullptr);

  qint32 lmyId = 0;
  QString sParams;  // label | element id | document id
  QString params() const { return sParams; }
  // A window already loaded shows the new article at once.
  void setParams(const QString& params);
  void setArticle(qint32 openedId, const QString& params) override {
    lmyId = openedId;
    setParams(params);
  }

  void Form_Load();
  bool isLoaded() const { return m_loaded; }
  void fillHistory();
  void showElement(qint32 elementId);
  void fillLinks();
  void expandTitleNode(QTreeWidgetItem* node);
  void expandVersionNode(QTreeWidgetItem* node);
  void openLinkNode(QTreeWidgetItem* node);
  void cmdLeft_Click();
  void cmdRight_Click();
  // Hides the window and deletes it once control is back in the event loop.
  void unloadWindow();

  static QString changeKindText(const QString& changeCode);
  static QString lineBreaksToCrLf(const QString& text);

  qint32 pageOffset() const { return m_offset; }
  QComboBox* cboHistory() const { return m_history; }
  QPlainTextEdit* Text1() const { return m_text; }
  QTreeWidget* tvwPrepratki() const { return m_tree; }
  QPushButton* cmdOpen() const { return m_open; }
  QPushButton* cmdLeft() const { return m_leftPage; }
  QPushButton* cmdRight() const { return m_rightPage; }
  QPushButton* cmdExit() const { return m_exit; }

 protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void reject() override;

 private:
  void onFocusWindowChanged(QWindow* now);
  // The window is one of this window's own pop-ups (combo list, menu, tool tip).
  bool ownsWindow(const QWindow* window) const;
  void setTexts();
  // Splits sParams; false when its ids are not whole 32-bit numbers.
  bool readParams();
  void rememberGroups();
  void page(int delta);
  // The linking elements of source file s, for IN (...).
  QString linkingElements(int s) const;
  // The placeholder's id, which is then removed; false when the node was expanded before.
  static bool takePlaceholder(QTreeWidgetItem* node, qint32& id);
  QTreeWidgetItem* addNode(QTreeWidgetItem* parent, const QString& key, const QString& text,
                           const QString& tag = QString());
  static void addPlaceholder(QTreeWidgetItem* parent, const QString& id);
  // A node with a placeholder for each row, named by kind and the row's first cell; a row whose
  // id repeats the previous row's is skipped.
  void addFoldedNodes(QTreeWidgetItem* parent, const cRecordSet& rows, QChar kind,
                      const std::function<QString(const cDBRow&)>& textOf);

  QLabel* m_label2;
  QLabel* m_label1;
  QComboBox* m_history;
  QPlainTextEdit* m_text;
  QTreeWidget* m_tree;
  QPushButton* m_open;
  QPushButton* m_leftPage;
  QPushButton* m_rightPage;
  QPushButton* m_exit;

  bool m_loaded = false;
  bool m_unloaded = false;
  bool m_armed = false;  // deactivation unloads the window

  bool m_valid = false;
  QString m_label;
  qint32 m_elementId = 0;
  qint32 m_docId = 0;
  int m_file = 0;  // the act's element file, 1 to 5; 0 when unknown
  qint32 m_offset = 0;
  bool m_lawsExpanded = true;
  bool m_otherExpanded = true;
};
