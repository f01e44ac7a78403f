// What the two link windows share: the version they are opened for, their tree nodes, the
// queries behind them and the way they unload and step aside for another window.
#pragma once

#include <QDialog>
#include <QString>

#include "IVersionWindowForm.h"

class cDBMul;
class cDBRow;
class cRecordSet;
class QTreeWidget;
class QTreeWidgetItem;

class cLinkWindow : public QDialog, public IVersionWindowForm {
  Q_OBJECT

 public:
  static constexpr int KeyRole = Qt::UserRole;
  static constexpr int TagRole = Qt::UserRole + 1;

  explicit cLinkWindow(QWidget* parent = nullptr);

  qint32 dvi = 0;
  qint32 myId = 0;
  qint32 openedVersion() const override { return dvi; }
  void setOpenedVersion(qint32 version, qint32 openedId) override {
    dvi = version;
    myId = openedId;
  }
  qint32 dti = 0;
  QString sDV;  // "ДВ бр. " of the issue lines
  QString sOT;  // "от" of the issue lines

  // Builds the window for dvi; on any failure the window unloads itself and false comes back.
  bool Form_Load();
  // Hides, then deletes the window once control is back in the event loop.
  void unloadWindow();

 protected:
  // The first show builds the window when no caller has run Form_Load before.
  void showEvent(QShowEvent* event) override;
  void changeEvent(QEvent* event) override;
  void reject() override;

  virtual void build() = 0;
  // Reads the issue-line texts, finds the act of dvi (into dti) and answers its row (tt, tid);
  // raises AppError when the version or the act is missing.
  cDBRow readAct(cDBMul& db);
  // Runs once, before the window hides on unloading.
  virtual void beforeUnload() {}

  static QString cell(const cDBRow& row, int position);
  static QString lawDateWhere();
  static QString docDateWhere();
  // A number read from the database or a node, before it goes back into SQL.
  static qint32 toId(const QString& text);
  // The values of the first column as a list of numbers for IN (...); empty when there are none.
  static QString idList(const cRecordSet& rs);
  static cRecordSet query(cDBMul& db, const QString& sql, int file);
  static QString formatDate(const QString& code);
  static QTreeWidgetItem* addNode(QTreeWidget* tree, QTreeWidgetItem* parent, const QString& key,
                                  const QString& text, const QString& tag);

 private:
  bool m_unloaded = false;
  bool m_loaded = false;
};
