// The splash window (see frmSplash.h).
#include "frmSplash.h"

#include <QLabel>
#include <QMessageBox>
#include <exception>

#include "CorePictures.h"
#include "FormDesign.h"
#include "IMainForm.h"
#include "ProgramInfo.h"
#include "Twips.h"
#include "cWindows.h"

namespace {

const char16_t kIssueLine[] = u"Актуална към ДВ, бр. %dv от %date г.";

}  // namespace

frmSplash::frmSplash(QWidget* parent) : QFrame(parent, Qt::SplashScreen | Qt::FramelessWindowHint) {
  setObjectName(QStringLiteral("frmSplash"));
  setFrameStyle(QFrame::Box | QFrame::Plain);
  setLineWidth(1);
  FormDesign::setBackground(this, Qt::white);
  FormDesign::setClientSize(this, 5925, 3660);
  setFont(FormDesign::font(QStringLiteral("Arial"), 9));

  auto* picIcon = FormDesign::add<QLabel>(this, "picIcon", 900, 120, 4080, 750);
  picIcon->setPixmap(CorePictures::banner(picIcon->width(), picIcon->height()));
  auto* image1 = FormDesign::add<QLabel>(picIcon, "Image1", 0, 0, 720, 720);
  image1->setPixmap(CorePictures::logo(image1->width()));

  const QFont plain = FormDesign::font(QStringLiteral("Georgia"), 8.25);
  const QFont bold = FormDesign::font(QStringLiteral("Georgia"), 8.25, true);
  auto* label1 = FormDesign::add<QLabel>(this, "Label1", 900, 900, 2895, 255,
                                         QStringLiteral("Маровинта – версия 6.0"));
  label1->setFont(bold);
  auto* description = FormDesign::add<QLabel>(
      this, "lblDescription", 420, 1140, 5055, 915,
      QStringLiteral("Счетоводно-правна информационна система\n\nИздател: Маровинта\n"
                     "Въпроси и поддръжка: през менюто „Помощ“"));
  description->setFont(plain);
  description->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  m_lblAct = FormDesign::add<QLabel>(this, "lblAct", 420, 2100, 5055, 255);
  m_lblAct->setFont(bold);
  m_lblDocCount = FormDesign::add<QLabel>(this, "lblDocCount", 420, 2340, 5055, 315);
  m_lblDocCount->setFont(plain);
  m_lblDocCount->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  FormDesign::addLine(this, "Line1(1)", 180, 3000, 5744, 3000, QColor(0x80, 0x80, 0x80));
  auto* tavor = FormDesign::add<QLabel>(
      this, "lblTavor", 180, 3060, 5595, 495,
      QStringLiteral("© Маровинта. Текстовете в базата данни се подготвят и обновяват от "
                     "редакционния екип на издателя."));
  tavor->setFont(plain);
  tavor->setWordWrap(true);
  tavor->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  for (QLabel* l : findChildren<QLabel*>()) l->setTextFormat(Qt::PlainText);
  cWindows::add(this);
}

void frmSplash::Form_Load() {
  m_lblAct->setText(ProgramInfo::issueLine(QString::fromUtf16(kIssueLine)));
  m_lblDocCount->setText(
      ProgramInfo::countLine(FormDesign::text(QStringLiteral("TXT_ABOUT_CNTDOCS"))));
}

frmSplash* frmSplash::showSplash() {
  auto* splash = new frmSplash;
  try {
    splash->Form_Load();
  } catch (const std::exception&) {
    delete splash;
    QMessageBox box(QMessageBox::NoIcon, ProgramInfo::title(),
                    QStringLiteral("Error 111: Грешка при зареждането на програмата!"),
                    QMessageBox::Ok);
    box.exec();
    if (IMainForm* main = gMainForm())
      if (QWidget* window = main->window()) window->close();
    return nullptr;
  }
  FormDesign::centerOn(splash, nullptr);
  splash->show();
  return splash;
}

void frmSplash::unloadSplash() {
  for (QWidget* w : cWindows::findAll(QStringLiteral("frmSplash"))) {
    w->hide();
    w->deleteLater();
  }
}
