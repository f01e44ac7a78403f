// The About window (see frmAbout.h).
#include "frmAbout.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPointer>
#include <QPushButton>

#include "FormDesign.h"
#include "IMainForm.h"
#include "ProgramCard.h"
#include "ProgramInfo.h"

// Builds the fixed-size window in design units, then fills in its texts from the string table and
// the program information. The OK button, Esc and the activation of another window of the program
// all end in unload(), which closes the dialog once however many of them arrive.
frmAbout::frmAbout(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint |
                          Qt::WindowTitleHint) {
  setObjectName(QStringLiteral("frmAbout"));
  setWindowTitle(QStringLiteral("За Маровинта 5"));
  FormDesign::setBackground(this, Qt::white);
  FormDesign::setClientSize(this, 6060, 4170);
  FormDesign::moveTo(this, 2340, 1935);
  setFont(FormDesign::font(QStringLiteral("Arial"), 11.25));

  const ProgramCard::Labels labels =
      ProgramCard::build(this, 960, 540, 240, QStringLiteral("Маровинта – версия 6"));
  m_label1 = labels.label1;
  m_lblAct = labels.lblAct;
  m_lblDocCount = labels.lblDocCount;

  m_cmdOK =
      FormDesign::add<QPushButton>(this, "cmdOK", 4920, 3660, 1020, 405, QStringLiteral("OK"));
  m_cmdOK->setDefault(true);
  connect(m_cmdOK, &QPushButton::clicked, this, &frmAbout::unload);

  // Comes last: it writes to the labels made above and lets pending events run.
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
  // Appends to the text the label was built with, so a second run would add the revision twice.
  m_label1->setText(m_label1->text() + QStringLiteral(" (") + ProgramInfo::revision() +
                    QLatin1Char(')'));
  // The events run below may delete this window, for instance along with its parent; the guard is
  // checked before anything else is touched.
  QPointer<frmAbout> self(this);
  QCoreApplication::processEvents();
  // The main form is fetched again because it may have gone while events ran.
  if (self && (main = gMainForm())) main->setMousePointer(0);
}

void frmAbout::unload() {
  // Closing can lead back here: done() hides the window, which may change the activation, and the
  // release of Esc follows its press.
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
  // After a press handled above this does nothing more; an Esc pressed elsewhere but released here
  // still closes the window.
  if (event->key() == Qt::Key_Escape) {
    event->accept();
    unload();
    return;
  }
  QDialog::keyReleaseEvent(event);
}

void frmAbout::changeEvent(QEvent* event) {
  QDialog::changeEvent(event);
  // The event also comes when this window gains activation, which must not close it.
  if (event->type() != QEvent::ActivationChange || isActiveWindow()) return;
  // Only another window of this program coming to the front closes it, not another program.
  QWidget* active = QApplication::activeWindow();
  // The active window is null when another program is in front.
  if (active && active != this && isVisible()) unload();
}
