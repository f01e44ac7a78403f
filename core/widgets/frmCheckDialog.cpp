// The stored-file warning window (see frmCheckDialog.h).
#include "frmCheckDialog.h"

#include <QCheckBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>

#include "CorePictures.h"
#include "FormDesign.h"
#include "ModStaticOptions.h"
#include "clsFontDialog.h"
#include "clsOptions.h"

// Builds a fixed-size warning with its text, a check box and two buttons, and leaves the answer in
// iResult. Both buttons go through closeWith(), which stores the check box's choice, records the
// result and hides the window. Esc is swallowed; closing by the title bar bypasses closeWith(), so
// iResult stays -1 and the option is not written.
frmCheckDialog::frmCheckDialog(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint |
                          Qt::WindowTitleHint | Qt::WindowCloseButtonHint) {
  setObjectName(QStringLiteral("frmCheckDialog"));
  setWindowTitle(QStringLiteral("Внимание"));
  FormDesign::setClientSize(this, 6030, 2760);
  FormDesign::moveTo(this, 2760, 3750);

  auto* image = FormDesign::add<QLabel>(this, "Image1", 300, 240, 525, 525);
  image->setPixmap(CorePictures::message(CorePictures::Exclamation, image->width()));
  m_lblContent = FormDesign::add<QLabel>(this, "lblContent", 1080, 180, 4695, 1515);
  m_lblContent->setWordWrap(true);
  m_lblContent->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  m_lblContent->setTextFormat(Qt::PlainText);
  m_chkDontShow = FormDesign::add<QCheckBox>(this, "chkDontShow", 1080, 1800, 4755, 255,
                                             QStringLiteral("Не показвай този прозорец повече"));
  m_cancelButton = FormDesign::add<QPushButton>(this, "CancelButton", 3120, 2220, 1215, 375,
                                                QStringLiteral("Отказ"));
  m_okButton =
      FormDesign::add<QPushButton>(this, "OKButton", 4680, 2220, 1215, 375, QStringLiteral("OK"));
  // Neither button is the default: Enter acts on the focused button only (keyPressEvent).
  for (QPushButton* b : {m_cancelButton, m_okButton}) {
    // A push button in a dialog is auto-default unless told otherwise, and would then take Enter
    // while another control has the focus.
    b->setAutoDefault(false);
    b->setDefault(false);
  }
  connect(m_okButton, &QPushButton::clicked, this, [this] { closeWith(1); });
  connect(m_cancelButton, &QPushButton::clicked, this, [this] { closeWith(2); });

  iResult = -1;
  m_lblContent->setText(
      QStringLiteral("За да можете да попълвате формулярите и образците на кирилица трябва да "
                     "инсталирате Acrobat Reader 5CE от менюто “помощ”.") +
      QStringLiteral("\n\n") +
      QStringLiteral("Ако на компютъра Ви е инсталирана друга версия на Acrobat Reader първо "
                     "деинсталирайте нея."));
  // Runs after all controls exist, since it sets the font on each child it finds; without the font
  // object the fonts stay as built.
  if (gFontDialog) gFontDialog->SetToForm(this);
}

void frmCheckDialog::closeWith(qint16 result) {
  // A ticked box counts with either button, Cancel included; an unticked one leaves the stored
  // option as it was.
  if (m_chkDontShow->isChecked())
    getOptions().setDBProperty(QStringLiteral("OPT_ARWARNING"), QStringLiteral("0"));
  // Set before hide(), which ends a running exec(). No dialog code is set, so exec() returns 0 for
  // both buttons and only iResult tells them apart.
  iResult = result;
  hide();
}

void frmCheckDialog::keyPressEvent(QKeyEvent* event) {
  switch (event->key()) {
    case Qt::Key_Escape:
      // Returning here keeps the key from the base class, which would reject the dialog.
      event->accept();
      return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
      event->accept();
      // With the focus on the check box, or on nothing, the cast gives null and Enter does
      // nothing.
      if (auto* button = qobject_cast<QPushButton*>(focusWidget())) button->click();
      return;
    default:
      QDialog::keyPressEvent(event);
  }
}
