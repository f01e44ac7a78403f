// The About window (see frmAbout.h).
#include "frmAbout.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPointer>
#include <QPushButton>

#include "CorePictures.h"
#include "FormDesign.h"
#include "IMainForm.h"
#include "ProgramInfo.h"

frmAbout::frmAbout(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint |
                          Qt::WindowTitleHint) {
  setObjectName(QStringLiteral("frmAbout"));
  setWindowTitle(QStringLiteral("За Маровинта 5"));
  FormDesign::setBackground(this, Qt::white);
  FormDesign::setClientSize(this, 6060, 4170);
  FormDesign::moveTo(this, 2340, 1935);
  setFont(FormDesign::font(QStringLiteral("Arial"), 11.25));

  auto* picIcon = FormDesign::add<QLabel>(this, "picIcon", 960, 120, 4080, 750);
  picIcon->setPixmap(CorePictures::banner(picIcon->width(), picIcon->height()));
  auto* image1 = FormDesign::add<QLabel>(picIcon, "Image1", 0, 0, 720, 720);
  image1->setPixmap(CorePictures::logo(image1->width()));

  const QFont plain = FormDesign::font(QStringLiteral("Georgia"), 8.25);
  const QFont bold = FormDesign::font(QStringLiteral("Georgia"), 8.25, true);
  m_label1 = FormDesign::add<QLabel>(this, "Label1", 960, 900, 2895, 255,
                                     QStringLiteral("Маровинта – версия 6"));
  m_label1->setFont(bold);
  auto* description = FormDesign::add<QLabel>(
      this, "lblDescription", 540, 1140, 5055, 915,
      QStringLiteral("Счетоводно-правна информационна система\n\nИздател: Маровинта\n"
                     "Въпроси и поддръжка: през менюто „Помощ“"));
  description->setFont(plain);
  description->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  m_lblAct = FormDesign::add<QLabel>(this, "lblAct", 540, 2100, 5055, 255);
  m_lblAct->setFont(bold);
  m_lblDocCount = FormDesign::add<QLabel>(this, "lblDocCount", 540, 2340, 5055, 315);
  m_lblDocCount->setFont(plain);
  m_lblDocCount->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  FormDesign::addLine(this, "Line1(1)", 180, 3000, 5744, 3000, QColor(0x80, 0x80, 0x80));
  auto* tavor = FormDesign::add<QLabel>(
      this, "lblTavor", 240, 3060, 5595, 495,
      QStringLiteral("© Маровинта. Текстовете в базата данни се подготвят и обновяват от "
                     "редакционния екип на издателя."));
  tavor->setFont(plain);
  tavor->setWordWrap(true);
  tavor->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  for (QLabel* l : findChildren<QLabel*>()) l->setTextFormat(Qt::PlainText);

  m_cmdOK =
      FormDesign::add<QPushButton>(this, "cmdOK", 4920, 3660, 1020, 405, QStringLiteral("OK"));
  m_cmdOK->setDefault(true);
  connect(m_cmdOK, &QPushButton::clicked, this, &frmAbout::unload);

  Form_Load();
}

void frmAbout::Form_Load() {
  IMainForm* main = gMainForm();
  if (main) main->setMousePointer(11);
  setWindowTitle(FormDesign::text(QStringLiteral("TXT_ABOUT_TITLE")));
  QFont bold = m_lblAct->font();
  bold.setBold(true);
  m_lblAct->setFont(bold);
  m_lblAct->setText(ProgramInfo::issueLine(FormDesign::text(QStringLiteral("TXT_ABOUT_UPDATED"))));
  m_lblDocCount->setText(
      ProgramInfo::countLine(FormDesign::text(QStringLiteral("TXT_ABOUT_CNTDOCS"))));
  m_label1->setText(m_label1->text() + QStringLiteral(" (") + ProgramInfo::revision() +
                    QLatin1Char(')'));
  QPointer<frmAbout> self(this);
  QCoreApplication::processEvents();
  if (self && (main = gMainForm())) main->setMousePointer(0);
}

void frmAbout::unload() {
  if (m_unloaded) return;
  m_unloaded = true;
  done(QDialog::Accepted);
}

void frmAbout::keyPressEvent(QKeyEvent* event) {
  // Esc presses the cancel button, OK.
  if (event->key() == Qt::Key_Escape) {
    event->accept();
    m_cmdOK->click();
    return;
  }
  QDialog::keyPressEvent(event);
}

void frmAbout::keyReleaseEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape) {
    event->accept();
    unload();
    return;
  }
  QDialog::keyReleaseEvent(event);
}

void frmAbout::changeEvent(QEvent* event) {
  QDialog::changeEvent(event);
  if (event->type() != QEvent::ActivationChange || isActiveWindow()) return;
  // Only another window of this program coming to the front closes it, not another program.
  QWidget* active = QApplication::activeWindow();
  if (active && active != this && isVisible()) unload();
}
