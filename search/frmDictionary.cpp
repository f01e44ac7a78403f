// The dictionary of terms (see frmDictionary.h). Lists are filled with their signals blocked and
// the Click handler is then called where choosing a row by code raises it. Every value goes into
// its literal with apostrophes doubled.
#include "frmDictionary.h"

#include <QComboBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QSignalBlocker>

#include "FormDesign.h"
#include "ModStaticOptions.h"
#include "cDBMul.h"
#include "cLookupSql.h"
#include "clsFontDialog.h"
#include "clsOptions.h"
#include "modCommon.h"

namespace {
constexpr int kDesignPlace = 100;
const char* const kColumn = "mrvColumn";

QString pleaseChoose() { return FormDesign::text(QStringLiteral("TXT_DICTIONARY_PLEASE_CHOOSE")); }
}  // namespace

frmDictionary::frmDictionary(QWidget* parent)
    : cLookupTool(QStringLiteral("OPT_Dictionary_TOP"), QStringLiteral("OPT_Dictionary_LEFT"),
                  parent) {
  setObjectName(QStringLiteral("frmDictionary"));
  FormDesign::setClientSize(this, 9315, 3585);
  m_name = FormDesign::add<QComboBox>(this, "cboName", 120, 120, 8235, 345);
  m_spored = FormDesign::add<QLabel>(this, "Label2", 8400, 180, 735, 255, QStringLiteral("според"));
  m_law = FormDesign::add<QComboBox>(this, "cboLaw", 120, 540, 9075, 345);
  m_text = FormDesign::add<QPlainTextEdit>(this, "Text1", 120, 960, 9135, 2535);
  m_text->setReadOnly(true);
  m_text->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  // The focus given to the window goes to the term list, so that the keys choose a term.
  setFocusProxy(m_name);
  connect(m_name, &QComboBox::activated, this, &frmDictionary::cboName_Click);
  connect(m_law, &QComboBox::activated, this, &frmDictionary::cboLaw_Click);

  // Loading.
  if (gFontDialog) gFontDialog->SetToForm(this);
  // No picture of its own: the frame shows the program's icon, not the desktop's blank one.
  setWindowTitle(FormDesign::text(QStringLiteral("TXT_DICTIONARY_TITLE")));
  m_spored->setText(FormDesign::text(QStringLiteral("TXT_DICTIONARY_SPORED")));
  placeAt(kDesignPlace, kDesignPlace);
  m_text->clear();
  m_name->setProperty(kColumn, QStringLiteral("wd"));
  m_law->setProperty(kColumn, QStringLiteral("dt"));
  bFilling = true;
  fillList(m_name, QString(), QString(), QString());
  fillList(m_law, QString(), QString(), QString());
  bFilling = false;
}

void frmDictionary::fillList(QComboBox* list, const QString& termPrefix, const QString& actPrefix,
                             const QString& keep) {
  const QString p = pleaseChoose();
  const QString term = termPrefix.isEmpty() ? p : termPrefix;
  const QString act = actPrefix.isEmpty() ? p : actPrefix;
  QString condition = QStringLiteral(" WHERE wd<>'' AND dt<>'' ");
  if (term != p) condition += QStringLiteral(" AND  wd LIKE ") + sqlText(term + QLatin1Char('%'));
  if (act != p) condition += QStringLiteral(" AND  dt LIKE ") + sqlText(act + QLatin1Char('%'));
  const QString column = list->property(kColumn).toString();
  const auto rs =
      cLookupSql::query(QStringLiteral("SELECT DISTINCT ") + column + QStringLiteral(" FROM dy ") +
                        condition + QStringLiteral(" ORDER BY ") + column);
  int chosen = -1;
  {
    const QSignalBlocker block(list);
    list->clear();
    if (!rs) return;
    list->addItem(p);
    for (const cDBRow& row : rs->Rows()) {
      const QString value = cLookupSql::cell(row, 1);
      list->addItem(value);
      if (chosen < 0 && value == keep) chosen = list->count() - 1;
    }
    if (keep.isEmpty() || keep == p || rs->Rows().Count() == 0) chosen = 0;
    list->setCurrentIndex(chosen);
  }
  // Choosing the row raises the list's Click, as it does when the user picks it.
  if (chosen >= 0) {
    if (list == m_name)
      cboName_Click();
    else
      cboLaw_Click();
  }
}

void frmDictionary::showDefinition() {
  const QString sql = QStringLiteral("SELECT dn FROM dy WHERE wd=") +
                      sqlText(m_name->currentText()) + QStringLiteral(" AND dt=") +
                      sqlText(m_law->currentText());
  m_text->setPlainText(getOptions().DB().GetSingleValue(sql, QString(), true, 0).toString());
}

void frmDictionary::listClicked(QComboBox* own, QComboBox* other) {
  showDefinition();
  if (!bFilling && own->currentIndex() >= 1) {
    bFilling = true;
    if (own == m_name)
      fillList(m_law, m_name->currentText(), QString(), m_law->currentText());
    else
      fillList(m_name, QString(), m_law->currentText(), m_name->currentText());
  } else if (!bFilling && own->currentIndex() == 0 && other->currentIndex() >= 1) {
    bFilling = true;
    fillList(m_law, QString(), QString(), QString());
    fillList(m_name, QString(), QString(), QString());
  }
  bFilling = false;
}

void frmDictionary::cboName_Click() { listClicked(m_name, m_law); }

void frmDictionary::cboLaw_Click() { listClicked(m_law, m_name); }
