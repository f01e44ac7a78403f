// The message box over the system's message window (see modMessage.h).
#include "modMessage.h"

#include <QApplication>
#include <QLoggingCategory>
#include <QPointer>
#include <QPushButton>

#include "FormDesign.h"
#include "ProgramInfo.h"
#include "frmMessage.h"

namespace {

// Every message shown, with its title, for whoever must tell what the user was told.
Q_LOGGING_CATEGORY(lcMessages, "marovinta.messages", QtWarningMsg)

struct Caption {
  const char* key;  // interface text, or null for a caption the user database does not have
  const char16_t* builtIn;
  int result;
};

// In the order in which a returned caption is matched. A caption whose text is missing falls
// back to its built-in one, so that the buttons stay apart and closing the window is no answer.
const Caption kOk{"TXT_OK", u"OK", vbOK};
const Caption kCancel{"TXT_CANCEL", u"Отказ", vbCancel};
const Caption kYes{"TXT_YES", u"Да", vbYes};
const Caption kNo{"TXT_NO", u"Не", vbNo};
const Caption kAbort{nullptr, u"Прекрати", vbAbort};
const Caption kRetry{nullptr, u"Опитай пак", vbRetry};
const Caption kIgnore{nullptr, u"Пропусни", vbIgnore};
const Caption* const kAll[] = {&kOk, &kCancel, &kYes, &kNo, &kAbort, &kRetry, &kIgnore};

QString captionText(const Caption& c) {
  const QString text = c.key ? FormDesign::text(QLatin1String(c.key)) : QString();
  return text.isEmpty() ? QString::fromUtf16(c.builtIn) : text;
}

int pictureIndex(qint32 flags) {
  int index = -1;
  if ((flags & 0x10) == 0x10) index = 0;
  if ((flags & 0x20) == 0x20) index = 1;
  if ((flags & 0x30) == 0x30) index = 2;
  if ((flags & 0x40) == 0x40) index = 3;
  return index;
}

// Buttons from the right; the cancel button is always the rightmost when there is one.
struct Buttons {
  const Caption* button[3];
  int cancelIndex;
};

Buttons buttonsOf(qint32 flags) {
  const qint32 kind = flags & 0xF;
  if (kind == vbAbortRetryIgnore) return {{&kIgnore, &kRetry, &kAbort}, -1};
  if (kind == vbRetryCancel) return {{&kCancel, &kRetry, nullptr}, 0};
  if ((flags & 3) == 3) return {{&kCancel, &kNo, &kYes}, 0};
  if ((flags & 4) == 4) return {{&kNo, &kYes, nullptr}, 0};
  if ((flags & 1) == 1) return {{&kCancel, &kOk, nullptr}, 0};
  return {{&kOk, nullptr, nullptr}, -1};
}

int defaultIndex(qint32 flags) {
  if (flags & 0x100) return 1;
  if (flags & 0x200) return 2;
  return 0;
}

}  // namespace

int showMsgBox(const QString& text, qint32 flags, QString& title) {
  if (title == kProgramTitleMarker) title = ProgramInfo::title();
  QString captions[7];
  for (int i = 0; i < 7; ++i) captions[i] = captionText(*kAll[i]);
  const auto captionOf = [&](const Caption* c) {
    for (int i = 0; i < 7; ++i)
      if (kAll[i] == c) return captions[i];
    return QString();
  };

  const Buttons b = buttonsOf(flags);
  const QString answer = showMessage(
      text, pictureIndex(flags), title, captionOf(b.button[0]), true, captionOf(b.button[1]),
      b.button[1] != nullptr, captionOf(b.button[2]), b.button[2] != nullptr,
      static_cast<qint16>(defaultIndex(flags)), static_cast<qint16>(b.cancelIndex));
  for (int i = 0; i < 7; ++i)
    if (answer == captions[i]) return kAll[i]->result;
  return vbCancel;
}

int showMsgBox(const QString& text, qint32 flags, const QString& title) {
  QString copy = title;
  return showMsgBox(text, flags, copy);
}

QString showMessage(const QString& text, const QVariant& picture, const QString& title,
                    const QString& caption0, bool show0, const QString& caption1, bool show1,
                    const QString& caption2, bool show2, qint16 defaultIndex, qint16 cancelIndex) {
  // A window that is closing (an earlier message, for one) stays active for a moment: it must
  // not own this one.
  QWidget* owner = QApplication::activeWindow();
  if (owner && !owner->isVisible()) owner = nullptr;
  QPointer<frmMessage> form = new frmMessage(owner);
  form->setWindowTitle(title);
  form->setText(text);
  form->setPicture(picture);
  const QString captions[3] = {caption0, caption1, caption2};
  const bool shown[3] = {show0, show1, show2};
  for (int i = 0; i < 3; ++i) {
    form->cmdBtn(i)->setVisible(shown[i]);
    if (shown[i]) form->cmdBtn(i)->setText(captions[i]);
  }
  form->setDefaultButton(defaultIndex);
  form->setCancelButton(cancelIndex);
  FormDesign::centerOn(form, owner);
  qCInfo(lcMessages).noquote() << "message:" << title << "|"
                               << QString(text)
                                      .replace(QLatin1String("\r\n"), QLatin1String(" / "))
                                      .replace(u'\n', QLatin1String(" / "));
  form->exec();
  // The owner may have gone while the message was open, and the window with it.
  if (!form) return QString();
  const QString result = form->DialogResult;
  form->deleteLater();
  return result;
}
