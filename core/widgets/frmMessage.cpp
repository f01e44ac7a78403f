// The message window (see frmMessage.h).
#include "frmMessage.h"

#include <QIcon>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <cmath>

#include "CorePictures.h"
#include "FormDesign.h"
#include "Twips.h"
#include "clsFontDialog.h"

namespace {

constexpr int kWidthTw = 5235;
constexpr int kMinHeightTw = 1800;
constexpr int kButtonWidthTw = 1215;
constexpr int kButtonHeightTw = 375;
constexpr int kButtonLeftTw[3] = {3960, 2700, 1440};
// The window's height less the label's: the label's top, the buttons, the frame and caption.
constexpr int kLabelMarginTw = 1100;

}  // namespace

frmMessage::frmMessage(QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint |
                         Qt::WindowTitleHint | Qt::WindowCloseButtonHint) {
  setObjectName(QStringLiteral("frmMessage"));
  setWindowIcon(QIcon());
  m_pic = FormDesign::add<QLabel>(this, "pic", 240, 120, 480, 480);
  m_pic->setPixmap(CorePictures::logo(32));
  for (int i = 0; i < 4; ++i)
    m_picStored[i] = CorePictures::message(static_cast<CorePictures::Message>(i), 32);
  m_lblText = FormDesign::add<QLabel>(this, "lblText", 960, 60, 4200, 700);
  m_lblText->setWordWrap(true);
  m_lblText->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  m_lblText->setTextFormat(Qt::PlainText);
  for (int i = 0; i < 3; ++i) {
    const QByteArray name = "cmdBtn(" + QByteArray::number(i) + ")";
    m_cmdBtn[i] = FormDesign::add<QPushButton>(this, name.constData(), kButtonLeftTw[i], 0,
                                               kButtonWidthTw, kButtonHeightTw);
    connect(m_cmdBtn[i], &QPushButton::clicked, this, [this, i] { cmdBtn_Click(i); });
  }
  FormDesign::setClientSize(this, kWidthTw, m_heightTw);

  // The message face wins over the interface face; controls here always get 10 points.
  if (gFontDialog) {
    gFontDialog->SetToControl(m_lblText);
    gFontDialog->SetToForm(this);
    gFontDialog->SetToForm(this, QStringLiteral("VUDiv"));
  }
}

void frmMessage::setText(const QString& text) {
  m_lblText->setText(text);
  arrangeMessage();
}

void frmMessage::setPicture(const QVariant& picture) {
  switch (picture.typeId()) {
    case QMetaType::QPixmap:
      m_pic->setPixmap(picture.value<QPixmap>());
      return;
    case QMetaType::QImage:
      m_pic->setPixmap(QPixmap::fromImage(picture.value<QImage>()));
      return;
    case QMetaType::QIcon:
      m_pic->setPixmap(picture.value<QIcon>().pixmap(32, 32));
      return;
    default:
      break;
  }
  bool isNumber = false;
  const int index = picture.toInt(&isNumber);
  if (isNumber && index >= 0 && index < 4) m_pic->setPixmap(m_picStored[index]);
}

void frmMessage::setDefaultButton(int index) {
  if (index < 0 || index > 2) return;
  m_cmdBtn[index]->setDefault(true);
  // A hidden default button cannot take Enter; the rightmost button then has the focus.
  QPushButton* focus = m_cmdBtn[index]->isVisibleTo(this) ? m_cmdBtn[index] : m_cmdBtn[0];
  focus->setFocus(Qt::OtherFocusReason);
}

void frmMessage::setCancelButton(int index) {
  m_cancelIndex = index >= 0 && index <= 2 ? index : -1;
}

void frmMessage::arrangeMessage() {
  const double t = Twips::kPerPixel;
  // Measured at the label's width and font: every line of the text shows, however it wraps.
  const int labelPx = qMax(0, m_lblText->heightForWidth(m_lblText->width()));
  m_heightTw = qMax(kMinHeightTw, static_cast<int>(std::ceil(labelPx * t)) + kLabelMarginTw);
  // The layout's height is the outer one, frame and title bar included.
  FormDesign::setClientSize(this, kWidthTw, FormDesign::clientHeight(m_heightTw));
  const int buttonTop = m_heightTw - kButtonHeightTw - 600;
  for (int i = 0; i < 3; ++i)
    FormDesign::place(m_cmdBtn[i], kButtonLeftTw[i], buttonTop, kButtonWidthTw, kButtonHeightTw);
  FormDesign::place(m_lblText, 960, 60, 4200, m_heightTw - kLabelMarginTw);
}

void frmMessage::cmdBtn_Click(int index) {
  DialogResult = m_cmdBtn[index]->text();
  done(QDialog::Accepted);
}

void frmMessage::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
    event->accept();
    if (m_cancelIndex >= 0)
      m_cmdBtn[m_cancelIndex]->click();
    else
      reject();
    return;
  }
  QDialog::keyPressEvent(event);
}

void frmMessage::changeEvent(QEvent* event) {
  QDialog::changeEvent(event);
  if (event->type() == QEvent::WindowStateChange && (windowState() & Qt::WindowMinimized)) {
    // Queued: the window system is still minimizing when this arrives.
    QTimer::singleShot(0, this, [this] {
      setWindowState(windowState() & ~Qt::WindowMinimized);
      show();
    });
  }
}
