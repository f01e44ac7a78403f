// The page-setup window (see frmPageSetup.h). Margins are stored in inches, as the page-setup
// store has always held them.
#include "frmPageSetup.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPageSize>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "clsFontDialog.h"
#include "modMessage.h"
#include "modRegistry.h"

namespace {

// Values are kept as strings under this one per-user key. stored() reads them and put() in save()
// writes them, so a value name has to be spelled the same on both sides.
const QString kKey = QStringLiteral("Software\\Microsoft\\Internet Explorer\\PageSetup");
// The order left, top, right, bottom is that of the QMarginsF arguments, of txtMargin and of the
// labels in the constructor. Index i must mean the same side in each of them.
const char* const kMarginNames[4] = {"margin_left", "margin_top", "margin_right", "margin_bottom"};
constexpr double kMmPerInch = 25.4;
constexpr double kDefaultInches = 0.75;

// The name is both the text in the combo box and the value written to the store. A renamed entry
// would no longer match values saved earlier, and those would then read as A4.
const struct {
  QPageSize::PageSizeId id;
  const char* name;
} kPapers[] = {{QPageSize::A4, "A4"},
               {QPageSize::A5, "A5"},
               {QPageSize::A3, "A3"},
               {QPageSize::Letter, "Letter"},
               {QPageSize::Legal, "Legal"}};

QString stored(const char* name) {
  return getRegString(HKEY_CURRENT_USER, kKey, QString::fromLatin1(name));
}

// Reads inches and returns millimetres: "0.5" gives 12.7. A missing, unreadable or negative value,
// or one of 10 inches or more, falls back to 0.75 inches, which is 19.05 mm.
double marginMm(int i) {
  bool ok = false;
  const double inches = stored(kMarginNames[i]).toDouble(&ok);
  return (ok && inches >= 0 && inches < 10 ? inches : kDefaultInches) * kMmPerInch;
}

// The comparison is exact and case-sensitive, and an empty or unknown name gives A4. The result is
// therefore an id from kPapers in every case.
QPageSize::PageSizeId storedPaper() {
  const QString name = stored("paper_size");
  for (const auto& p : kPapers)
    if (name == QLatin1String(p.name)) return p.id;
  return QPageSize::A4;
}

}  // namespace

QPageLayout frmPageSetup::currentLayout() {
  // Only the exact word "landscape" turns the page; an empty or unknown value means portrait.
  const QPageLayout::Orientation o = stored("orientation") == QLatin1String("landscape")
                                         ? QPageLayout::Landscape
                                         : QPageLayout::Portrait;
  return QPageLayout(QPageSize(storedPaper()), o,
                     QMarginsF(marginMm(0), marginMm(1), marginMm(2), marginMm(3)),
                     QPageLayout::Millimeter);
}

frmPageSetup::frmPageSetup(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("frmPageSetup"));
  setWindowTitle(QStringLiteral("Настройка на страницата"));
  auto* layout = new QVBoxLayout(this);

  auto* paperBox = new QGroupBox(QStringLiteral("Хартия"), this);
  auto* paperForm = new QFormLayout(paperBox);
  cboPaper = new QComboBox(paperBox);
  cboPaper->setObjectName(QStringLiteral("cboPaper"));
  for (const auto& p : kPapers) cboPaper->addItem(QString::fromLatin1(p.name), int(p.id));
  // findData() cannot miss here, because storedPaper() returns only ids that the loop above has
  // just added.
  cboPaper->setCurrentIndex(cboPaper->findData(int(storedPaper())));
  paperForm->addRow(QStringLiteral("Размер:"), cboPaper);
  auto* orientation = new QHBoxLayout;
  // Both buttons have paperBox as parent, which makes them exclusive: checking one unchecks the
  // other. save() can therefore ask optLandscape alone.
  optPortrait = new QRadioButton(QStringLiteral("Портрет"), paperBox);
  optLandscape = new QRadioButton(QStringLiteral("Пейзаж"), paperBox);
  orientation->addWidget(optPortrait);
  orientation->addWidget(optLandscape);
  (stored("orientation") == QLatin1String("landscape") ? optLandscape : optPortrait)
      ->setChecked(true);
  paperForm->addRow(QStringLiteral("Ориентация:"), orientation);
  layout->addWidget(paperBox);

  auto* marginBox = new QGroupBox(QStringLiteral("Полета (мм)"), this);
  auto* marginForm = new QFormLayout(marginBox);
  const QString labels[4] = {QStringLiteral("Ляво:"), QStringLiteral("Горе:"),
                             QStringLiteral("Дясно:"), QStringLiteral("Долу:")};
  for (int i = 0; i < 4; ++i) {
    txtMargin[i] = new QDoubleSpinBox(marginBox);
    txtMargin[i]->setObjectName(QString::fromLatin1(kMarginNames[i]));
    // Range and decimals come before setValue(), which clamps and rounds by the limits in force at
    // that moment.
    txtMargin[i]->setRange(0, 100);
    txtMargin[i]->setDecimals(1);
    txtMargin[i]->setValue(marginMm(i));
    marginForm->addRow(labels[i], txtMargin[i]);
  }
  layout->addWidget(marginBox);

  auto* textBox = new QGroupBox(QStringLiteral("Горен и долен колонтитул"), this);
  auto* textForm = new QFormLayout(textBox);
  txtHeader = new QLineEdit(stored("header"), textBox);
  txtHeader->setObjectName(QStringLiteral("txtHeader"));
  txtFooter = new QLineEdit(stored("footer"), textBox);
  txtFooter->setObjectName(QStringLiteral("txtFooter"));
  textForm->addRow(QStringLiteral("Горен:"), txtHeader);
  textForm->addRow(QStringLiteral("Долен:"), txtFooter);
  layout->addWidget(textBox);

  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("Потвърди"));
  buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Отказ"));
  layout->addWidget(buttons);
  // OK goes to this class's accepted() and not straight to QDialog::accept(), so that a failed
  // write can keep the window open.
  connect(buttons, &QDialogButtonBox::accepted, this, &frmPageSetup::accepted);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

  if (gFontDialog) gFontDialog->SetToForm(this);
}

bool frmPageSetup::save() {
  bool ok = true;
  auto put = [&ok](const char* name, const QString& value) {
    // setRegString() stands left of && so that each value is still written after an earlier one
    // has failed; ok stays false once a write has failed.
    ok = setRegString(HKEY_CURRENT_USER, kKey, QString::fromLatin1(name), value) && ok;
  };
  put("paper_size", cboPaper->currentText());
  put("orientation",
      optLandscape->isChecked() ? QStringLiteral("landscape") : QStringLiteral("portrait"));
  for (int i = 0; i < 4; ++i)
    put(kMarginNames[i], QString::number(txtMargin[i]->value() / kMmPerInch, 'f', 6));
  put("header", txtHeader->text());
  put("footer", txtFooter->text());
  return ok;
}

// Runs on the OK button. Values written before a failure stay in the store, and the window stays
// open with the user's input for another try.
void frmPageSetup::accepted() {
  if (!save()) {
    showMsgBox(QStringLiteral("Настройките на страницата не могат да бъдат записани."),
               vbExclamation, kProgramTitleMarker);
    return;
  }
  accept();
}
