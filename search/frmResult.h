// A results window: the documents that one search found, opened one or several at a time,
// handed to a new personal folder, or left for the search window again.
#pragma once

#include <QString>
#include <QWidget>

class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;
class cRecordSet;

class frmResult : public QWidget {
  Q_OBJECT

 public:
  // Item data: the key ("V", "T" or "F" and an id), the type text, the document id.
  static constexpr int KeyRole = Qt::UserRole;
  static constexpr int TagRole = Qt::UserRole + 1;
  static constexpr int TitidRole = Qt::UserRole + 2;

  // query: the search text, which the caption shows.
  explicit frmResult(const QString& query, QWidget* parent = nullptr);

  QTreeWidget* ListView1 = nullptr;
  QPushButton* Command1 = nullptr;
  QPushButton* cmdAddCase = nullptr;
  QPushButton* cmdOpen = nullptr;
  QPushButton* cmdExit = nullptr;

  // One item per row of the search statement, in row order; a second stored-file row with the
  // same key is dropped.
  void fillList(const cRecordSet& rows);
  void Form_Resize();
  // Shown as a child window of the main window at its design size.
  void showInWorkArea();
  void cmdOpen_Click();
  void cmdAddCase_Click();
  // The personal-folder keys of the selected items: ",V1203,T77,".
  QString selectedKeys() const;

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  struct Entry {
    qint32 id;
    QString tag;
    QString type;
  };
  static Entry entryOf(const QTreeWidgetItem* item);
  static void open(const Entry& e);
  void setTexts(const QString& query);
  void unload();

  bool m_inResize = false;
};
