// The add dialog of the personal folders (see frmDocSelect.h).
#include "frmDocSelect.h"

#include <QCloseEvent>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>

#include "FormDesign.h"
#include "IDocumentForm.h"
#include "ModStaticOptions.h"
#include "Twips.h"
#include "cKeyedTree.h"
#include "cStoredPlace.h"
#include "cWindows.h"
#include "clsFontDialog.h"
#include "clsOptions.h"
#include "modPersonal.h"

// Offers the open document windows in a modal list and leaves the choice there for the opener to
// read. The constructor builds the controls and fillList() adds an item for each window that is a
// loaded IDocumentForm, with the window's tag as key and the document type as the item's tag. The
// opener takes the selected items after exec() without looking at its result, so leaving without a
// choice has to work through the list: Cancel empties it, and the close box deselects items.
frmDocSelect::frmDocSelect(const QString& addTo, const QString& select, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint),
      sAddTo(addTo),
      preSelect(select) {
  setObjectName(QStringLiteral("frmDocSelect"));
  setModal(true);
  setWindowTitle(QStringLiteral("Добави документ"));
  FormDesign::setClientSize(this, 7050, 3915);
  ListView1 = new cKeyedTree(this, true);
  ListView1->setObjectName(QStringLiteral("ListView1"));
  FormDesign::place(ListView1, 120, 120, 6855, 3255);
  ListView1->setHeaderHidden(true);
  // In this mode a plain click toggles an item, so several documents can be chosen without holding
  // a key.
  ListView1->setSelectionMode(QAbstractItemView::MultiSelection);
  Label1 = FormDesign::add<QLabel>(this, "Label1", 240, 3540, 4200, 285,
                                   QStringLiteral("Изберете желаните от Вас документи."));
  OKButton =
      FormDesign::add<QPushButton>(this, "OKButton", 4560, 3480, 1215, 375, QStringLiteral("ОК"));
  CancelButton = FormDesign::add<QPushButton>(this, "CancelButton", 5820, 3480, 1215, 375,
                                              QStringLiteral("Отказ"));
  OKButton->setDefault(true);
  connect(OKButton, &QPushButton::clicked, this, &QDialog::accept);
  connect(CancelButton, &QPushButton::clicked, this, [this] {
    ListView1->clearItems();
    reject();
  });
  personal::step([&] {
    if (gFontDialog) gFontDialog->SetToForm(this, QString(), false);
  });
  clsOptions& options = getOptions();
  setWindowIcon(QIcon());
  QString title = options.DBProperty(QStringLiteral("TXT_FAVORITES_ADDDOC_DOCSELECT_TITLE"));
  // A title text without "%s" is used as it is.
  setWindowTitle(title.replace(QStringLiteral("%s"), sAddTo, Qt::CaseInsensitive));
  const QString ok = options.DBProperty(QStringLiteral("TXT_OK"));
  const QString cancel = options.DBProperty(QStringLiteral("TXT_CANCEL"));
  // An empty text keeps the caption given above.
  if (!ok.isEmpty()) OKButton->setText(ok);
  if (!cancel.isEmpty()) CancelButton->setText(cancel);
  fillList();
}

void frmDocSelect::fillList() {
  ListView1->hide();
  const QStringList texts = personal::versionTexts();
  for (QWidget* w : cWindows::all()) {
    auto* doc = dynamic_cast<IDocumentForm*>(w);
    // Passes over windows that are no documents, and documents that are closed but not yet
    // deleted.
    if (!doc || cWindows::isUnloaded(w)) continue;
    const QString tag = cWindows::tag(w);
    QString text = doc->documentTitle();
    // In a tag such as "V345" the digits from position 1 on are the id that versionCaption()
    // needs; other tags keep the plain document title.
    if (tag.startsWith(QLatin1Char('V')))
      // As the folder lists it: the title and the issue apart, not run together.
      text =
          personal::versionCaption(text, personal::idInKey(tag, 1), QStringLiteral(" - "), texts);
    QTreeWidgetItem* item = ListView1->addItem(nullptr, tag, text, doc->documentType());
    // addItem() may give no item. With an empty preSelect nothing starts out selected.
    if (item && !preSelect.isEmpty() && tag == preSelect) item->setSelected(true);
  }
  ListView1->header()->setSectionResizeMode(QHeaderView::Fixed);
  // The column is far wider than the list, so long titles can be scrolled sideways instead of
  // being cut off.
  ListView1->setColumnWidth(0, Twips::toPx(30000));
  ListView1->show();
}

void frmDocSelect::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // Centred on the folders window, it may reach past the edge of the work area.
  cStoredPlace::keepOnScreen(this);
}

void frmDocSelect::closeEvent(QCloseEvent* event) {
  // The close box: nothing is chosen.
  for (QTreeWidgetItem* item : ListView1->itemsInOrder())
    if (cKeyedTree::key(item) != preSelect) item->setSelected(false);
  QDialog::closeEvent(event);
}
