// The dictionary of terms: a term and an act picked from two lists, each choice narrowing the
// other list, and the act's definition of the term shown below them.
#pragma once

#include <QString>

#include "cLookupTool.h"

class QComboBox;
class QLabel;
class QPlainTextEdit;

class frmDictionary : public cLookupTool {
  Q_OBJECT

 public:
  explicit frmDictionary(QWidget* parent = nullptr);

  // Set while a Click handler refills a list, so that the refill refills nothing more.
  bool bFilling = false;

  QComboBox* cboName() const { return m_name; }
  QComboBox* cboLaw() const { return m_law; }
  QPlainTextEdit* Text1() const { return m_text; }

  // The Click handlers, also run where a list's row is chosen by code.
  void cboName_Click();
  void cboLaw_Click();

 protected:
  void escape() override { hide(); }

 private:
  void fillList(QComboBox* list, const QString& termPrefix, const QString& actPrefix,
                const QString& keep);
  void showDefinition();
  // Step 2 or 3 of a Click on `own` (the other list being `other`).
  void listClicked(QComboBox* own, QComboBox* other);

  QComboBox* m_name;
  QLabel* m_spored;
  QComboBox* m_law;
  QPlainTextEdit* m_text;
};
