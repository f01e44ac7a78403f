// The splash window (see frmSplash.h).
#include "frmSplash.h"

#include <QLabel>
#include <QMessageBox>
#include <exception>

#include "FormDesign.h"
#include "IMainForm.h"
#include "ProgramCard.h"
#include "ProgramInfo.h"
#include "Twips.h"
#include "cWindows.h"

namespace {

// Builds the start-up window from the shared program card, fills its issue and count lines and
// takes it down again. showSplash constructs the window, has Form_Load fill it and only then
// centres and shows it, so a window whose loading failed never appears. The constructor registers
// the window with cWindows, and unloadSplash finds it there by name, so callers need not keep the
// pointer.
const char16_t kIssueLine[] = u"Актуална към ДВ, бр. %dv от %date г.";

}  // namespace

frmSplash::frmSplash(QWidget* parent) : QFrame(parent, Qt::SplashScreen | Qt::FramelessWindowHint) {
  setObjectName(QStringLiteral("frmSplash"));
  setFrameStyle(QFrame::Box | QFrame::Plain);
  setLineWidth(1);
  FormDesign::setBackground(this, Qt::white);
  FormDesign::setClientSize(this, 5925, 3660);
  setFont(FormDesign::font(QStringLiteral("Arial"), 9));

  const ProgramCard::Labels labels =
      ProgramCard::build(this, 900, 420, 180, QStringLiteral("Маровинта – версия 6.0"));
  m_lblAct = labels.lblAct;
  m_lblDocCount = labels.lblDocCount;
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
    // Deleted before the box opens: exec runs its own event loop, and the half-filled window must
    // not live on into it.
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
    // Hiding takes effect at once, while the deletion waits for the event loop, so code of the
    // window that is still running can finish. With no splash window left the loop does nothing.
    w->hide();
    w->deleteLater();
  }
}
