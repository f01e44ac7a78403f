// The look-up by abbreviation: finds documents by the beginning of their abbreviation while the
// user types, shows the full title of a row and opens the chosen act at its version in force.
#pragma once

#include <QHash>
#include <QString>

#include "cLookupTool.h"

class QGroupBox;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class cSimpleCombo;

class frmAbrev : public cLookupTool {
  Q_OBJECT

 public:
  explicit frmAbrev(QWidget* parent = nullptr);

  // Refills both lists for a LIKE pattern on the abbreviation.
  void fillCombo(const QString& pattern);

  cSimpleCombo* Combo1() const { return m_combo; }
  QListWidget* List1() const { return m_list; }
  QPushButton* cmdOpen() const { return m_open; }
  QPushButton* cmdCancel() const { return m_cancel; }
  QPlainTextEdit* txtTitle() const { return m_title; }
  bool limited() const { return !sLimitClause.isEmpty(); }

  // The extra last row that asks for every match.
  static QString moreRow();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void setTexts();
  void Combo1_Change(const QString& typed);
  void Combo1_Click();
  void List1_Click(int row);
  void List1_DblClick();

  cSimpleCombo* m_combo;
  QListWidget* m_list;
  QPushButton* m_open;
  QPushButton* m_cancel;
  QGroupBox* m_frame;
  QPlainTextEdit* m_title;

  QString sLimitClause;
  QHash<qint32, QString> colTitles;
};
