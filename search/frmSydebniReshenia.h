// The court-decision search: the decisions that cite a chosen article of a chosen act, narrowed
// by words of their titles, at most 200 and newest first, opened in document windows.
#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

#include "cClickList.h"
#include "cLookupChild.h"

class QGroupBox;
class QLabel;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class cSimpleCombo;

class frmSydebniReshenia : public cLookupChild {
  Q_OBJECT

 public:
  explicit frmSydebniReshenia(QWidget* parent = nullptr);

  // Refills the act list for a LIKE pattern on the abbreviation ("%" for all).
  void fillLaws(const QString& pattern);
  // Refills the article list for a LIKE pattern on the label; dti 0 for all acts.
  void fillChlens(const QString& pattern, qint32 dti);
  // The first activation fills the act list and enables the controls; later ones do nothing.
  void Form_Activate();
  bool firstActivationDone() const { return !bFirstActivate; }

  // What a decision's row shows: the title's first letter and the title from the last blank at
  // or before its 12th character; the whole title when there is no such blank.
  static QString displayText(const QString& title);

  cSimpleCombo* Combo1() const { return m_combo; }
  cClickList* List1() const { return m_list; }
  cSimpleCombo* cboChlen() const { return m_chlen; }
  cClickList* lstChlen() const { return m_lstChlen; }
  cSimpleCombo* cboReshenie() const { return m_reshenie; }
  QListWidget* lstReshenie() const { return m_lstReshenie; }
  QPlainTextEdit* txtTitle() const { return m_title; }
  QPushButton* cmdSearch() const { return m_search; }
  QPushButton* cmdClose() const { return m_close; }
  QLabel* Label5() const { return m_label5; }

 protected:
  void showEvent(QShowEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void beforeUnload() override;

 private:
  void Combo1_Change(const QString& typed);
  void List1_Click(int row);
  void List1_DblClick();
  void cboChlen_Change(const QString& text);
  void lstChlen_Click();
  void cmdSearch_Click();
  void cboReshenie_Click();
  void filterList(const QString& text, QListWidget* list, const QStringList& entries);
  // The link conditions and the title condition of the search.
  void buildCriteria(QString& linkConditions, QString& titleCondition) const;
  void searchDecisions();
  void toggleControls();
  qint32 chosenAct() const;

  QLabel* m_label4;
  cSimpleCombo* m_combo;
  cClickList* m_list;
  cSimpleCombo* m_chlen;
  cClickList* m_lstChlen;
  cSimpleCombo* m_reshenie;
  QListWidget* m_lstReshenie;
  QPlainTextEdit* m_title;
  QPushButton* m_search;
  QPushButton* m_close;
  QGroupBox* m_frame1;
  QLabel* m_label5;

  QHash<qint32, QString> colActTitles;
  QStringList colArticles;
  QHash<qint32, QString> colDecisionTitles;
  bool bListsBusy = false;
  QString sDecisionText;
  bool bFirstActivate = true;
};
