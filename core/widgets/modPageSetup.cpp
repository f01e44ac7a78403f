// The page-setup dialog's translation (see modPageSetup.h).
#include "modPageSetup.h"

#include <QPointer>
#include <QWidget>

#include "clsFontDialog.h"
#include "modWindowSystem.h"

namespace {

// Captions go through the interface font object, so the dialog shows the user's font.
void setCaption(QWidget* window, const QString& text) {
  // The text goes first and also brings the application font; the font object, when there is one,
  // then has the last word on the font.
  setToWindow(window, text);
  if (gFontDialog) gFontDialog->SetToWindow(window);
}

// The control of the previous call: the edit boxes are told apart by the label before them.
QPointer<QWidget>& previousControl() {
  // Guarded, because the dialog may be closed between two calls; a vanished control reads as null
  // and matches no label.
  static QPointer<QWidget> previous;
  return previous;
}

}  // namespace

// Expects one call per control, in the dialog's order. A caption is matched whole, with its
// ampersand, and an unknown one stays as it is. An edit box is recognised by the control of the
// call before: after a call for the label "&Header", a call for an "Edit" translates both.
void translatePageSetup(QWidget* dialog, const QString& className, QWidget* control,
                        const QString& controlText) {
  static const struct {
    const char16_t* english;
    const char16_t* bulgarian;
  } kCaptions[] = {
      {u"Paper", u"Хартия"},
      {u"Si&ze:", u"Големина"},
      {u"&Source:", u"Табла"},
      {u"Headers and Footers", u"Начало и Край"},
      {u"Orientation", u"Ориентация"},
      {u"P&ortrait", u"Портрет"},
      {u"L&andscape", u"Пейзаж"},
      {u"Margins (inches)", u"Отместване (инч)"},
      {u"&Left:", u"Ляво"},
      {u"&Right:", u"Дясно"},
      {u"&Top:", u"Горе"},
      {u"&Bottom:", u"Долу"},
      {u"OK", u"Потвърди"},
      {u"Cancel", u"Отказ"},
      {u"&Printer...", u"Принтер..."},
  };
  // The title belongs to the dialog, so this case sets the dialog's text and not the control's.
  if (controlText == QLatin1String("Page Setup")) {
    setCaption(dialog, QStringLiteral("Форматиране на страница"));
  } else {
    bool translated = false;
    for (const auto& c : kCaptions) {
      if (controlText == QString::fromUtf16(c.english)) {
        setCaption(control, QString::fromUtf16(c.bulgarian));
        translated = true;
        break;
      }
    }
    if (!translated && className == QLatin1String("Edit") && control) {
      QWidget* label = previousControl();
      // This compares the label's English text, so "&Header" and "&Footer" must stay out of the
      // table above: translated in their own call, they would no longer be recognised here.
      const QString before = getWindowText(label).toString();
      if (before == QLatin1String("&Header")) {
        setCaption(label, QStringLiteral("Начало"));
        setCaption(control, QStringLiteral("Маровинта"));
        control->setEnabled(false);
      } else if (before == QLatin1String("&Footer")) {
        setCaption(label, QStringLiteral("Край"));
        setCaption(control, QString(""));
        control->setEnabled(false);
      }
    }
  }
  // Remembered on every call, translated or not, so only the control directly before an edit box
  // counts.
  previousControl() = control;
}
