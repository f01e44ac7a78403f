// The page-setup dialog's translation (see modPageSetup.h).
#include "modPageSetup.h"

#include <QPointer>
#include <QWidget>

#include "modWindowSystem.h"

namespace {

// The control of the previous call: the edit boxes are told apart by the label before them.
QPointer<QWidget>& previousControl() {
  static QPointer<QWidget> previous;
  return previous;
}

}  // namespace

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
  if (controlText == QLatin1String("Page Setup")) {
    setToWindow(dialog, QStringLiteral("Форматиране на страница"));
  } else {
    bool translated = false;
    for (const auto& c : kCaptions) {
      if (controlText == QString::fromUtf16(c.english)) {
        setToWindow(control, QString::fromUtf16(c.bulgarian));
        translated = true;
        break;
      }
    }
    if (!translated && className == QLatin1String("Edit") && control) {
      QWidget* label = previousControl();
      const QString before = getWindowText(label).toString();
      if (before == QLatin1String("&Header")) {
        setToWindow(label, QStringLiteral("Начало"));
        setToWindow(control, QStringLiteral("Маровинта"));
        control->setEnabled(false);
      } else if (before == QLatin1String("&Footer")) {
        setToWindow(label, QStringLiteral("Край"));
        setToWindow(control, QString(""));
        control->setEnabled(false);
      }
    }
  }
  previousControl() = control;
}
