// The interface font object and its dialog (see clsFontDialog.h).
#include "clsFontDialog.h"

#include <QCheckBox>
#include <QFontDatabase>
#include <QFontDialog>
#include <QGroupBox>
#include <QHash>
#include <QTabBar>
#include <QTabWidget>
#include <QWidget>
#include <climits>
#include <cmath>

#include "modWindowSystem.h"

std::unique_ptr<clsFontDialog> gFontDialog;

namespace {

qint16 wholePoints(double size) { return static_cast<qint16>(std::nearbyint(size)); }

bool isTabStrip(const QWidget* w) {
  return qobject_cast<const QTabBar*>(w) || qobject_cast<const QTabWidget*>(w);
}

// Makes every attribute of the control's present font its own, so that a font set on its window
// afterwards does not reach it.
void pinFont(QWidget* w) {
  QFont f = w->font();
  f.setFamily(f.family());
  if (f.pointSizeF() > 0) f.setPointSizeF(f.pointSizeF());
  f.setWeight(f.weight());
  f.setItalic(f.italic());
  f.setUnderline(f.underline());
  f.setStrikeOut(f.strikeOut());
  w->setFont(f);
}

// The controls of a window: its child widgets, not those of other windows inside it.
QList<QWidget*> controlsOf(QWidget* frm) {
  QList<QWidget*> controls;
  for (QWidget* w : frm->findChildren<QWidget*>())
    if (!w->isWindow() && w->window() == frm) controls.append(w);
  return controls;
}

}  // namespace

qint16 clsFontDialog::FontSize() const { return wholePoints(m_font.Size); }

void clsFontDialog::setFontBold(bool bold) {
  m_font.Bold = bold;
  m_font.Weight = bold ? 700 : 400;
}

void clsFontDialog::setFontWeight(qint16 weight) {
  m_font.Weight = weight;
  m_font.Bold = weight > 400;
}

void clsFontDialog::setFont(const StdFont& objNewFont) {
  m_font.Name = objNewFont.Name;
  m_font.Size = wholePoints(objNewFont.Size);
  m_font.Bold = objNewFont.Bold;
  m_font.Italic = objNewFont.Italic;
  m_font.Underline = objNewFont.Underline;
  m_font.Strikethrough = objNewFont.Strikethrough;
  m_font.Charset = objNewFont.Charset;
  m_font.Weight = objNewFont.Weight;
}

void clsFontDialog::CreateLogFont(bool /*bSaveOrigin*/) {
  QFont f(resolveFace(m_font.Name));
  f.setPixelSize(12);
  f.setWeight(m_font.Bold ? QFont::Bold : QFont::Normal);
  f.setItalic(m_font.Italic);
  f.setUnderline(m_font.Underline);
  f.setStrikeOut(m_font.Strikethrough);
  m_logFont = f;
}

bool clsFontDialog::Show(QWidget* hOwnerWnd) {
  QFont initial(resolveFace(m_font.Name));
  initial.setPointSizeF(m_font.Size > 0 ? m_font.Size : 10);
  initial.setWeight(static_cast<QFont::Weight>(qBound(1, int(m_font.Weight), 1000)));
  initial.setItalic(m_font.Italic);
  initial.setUnderline(m_font.Underline);
  initial.setStrikeOut(m_font.Strikethrough);
  // The dialog finds the style by its name; a family names its upright style in its own way
  // ("Book", "Regular"), and without the name the dialog falls on a slanted one.
  const QString family = initial.family();
  QString style;
  int bestDistance = INT_MAX;
  for (const QString& s : QFontDatabase::styles(family)) {
    const QFont candidate = QFontDatabase::font(family, s, 10);
    if ((candidate.style() != QFont::StyleNormal) != initial.italic()) continue;
    const int stretch = candidate.stretch() == QFont::AnyStretch ? 100 : candidate.stretch();
    const int distance =
        qAbs(QFontDatabase::weight(family, s) - int(initial.weight())) * 10 + qAbs(stretch - 100);
    if (distance < bestDistance) {
      bestDistance = distance;
      style = s;
    }
  }
  if (!style.isEmpty()) initial.setStyleName(style);

  QFontDialog dialog(initial, hOwnerWnd);
  dialog.setOption(QFontDialog::DontUseNativeDialog);
  // The dialog offers no effects: underline and strike-through come back as they went in.
  for (QGroupBox* box : dialog.findChildren<QGroupBox*>())
    if (!box->findChildren<QCheckBox*>().isEmpty()) box->hide();
  if (dialog.exec() != QDialog::Accepted) return false;

  const QFont chosen = dialog.selectedFont();
  m_font.Name = chosen.family();
  m_font.Size = std::round(chosen.pointSizeF() * 10) / 10;
  m_font.Weight = static_cast<qint16>(chosen.weight());
  m_font.Bold = m_font.Weight > 400;
  m_font.Italic = chosen.italic();
  m_font.Underline = chosen.underline();
  m_font.Strikethrough = chosen.strikeOut();
  // The dialog was opened on the Cyrillic set, and Qt fonts carry no other.
  m_font.Charset = kCyrillicCharset;
  CreateLogFont(true);
  return true;
}

void clsFontDialog::SetToForm(QWidget* frm, const QString& sFontName, bool bMDI) {
  if (!frm) return;
  if (frm->inherits("frmMDIForm") && !bMDI) return;
  const QString face = resolveFace(sFontName.isEmpty() ? m_font.Name : sFontName);
  const QList<QWidget*> controls = controlsOf(frm);
  for (QWidget* w : controls)
    if (isTabStrip(w)) pinFont(w);
  QFont windowFont = frm->font();
  windowFont.setFamily(face);
  frm->setFont(windowFont);
  frm->update();
  for (QWidget* w : controls) SetToControl(w, sFontName);
}

bool clsFontDialog::SetToControl(QWidget* ctrl, const QString& sFontName) {
  if (!ctrl || isTabStrip(ctrl)) return false;
  QFont f = ctrl->font();
  f.setFamily(resolveFace(sFontName.isEmpty() ? m_font.Name : sFontName));
  const QWidget* window = ctrl->window();
  const double size = window && window->inherits("frmMessage") ? 10.0 : m_font.Size;
  if (size > 0) f.setPointSizeF(size);
  f.setBold(m_font.Bold);
  f.setItalic(m_font.Italic);
  ctrl->setFont(f);
  return true;
}

bool clsFontDialog::SetToWindow(QWidget* hWnd, const QString& strNewText) {
  if (!hWnd) return false;
  if (!m_logFont) CreateLogFont(true);
  // The text first: setting it through the window helper also resets the font.
  if (!strNewText.isEmpty() && !setToWindow(hWnd, strNewText)) return false;
  hWnd->setFont(*m_logFont);
  for (QWidget* w : hWnd->findChildren<QWidget*>()) w->setFont(*m_logFont);
  hWnd->update();
  return true;
}

QString clsFontDialog::resolveFace(const QString& face) {
  // Asking the font database costs a font-configuration pass each time, and every control of
  // every window asks: the program adds no fonts while it runs, so an answer holds.
  static QHash<QString, bool> known;
  auto it = known.constFind(face);
  if (it == known.cend())
    it = known.insert(face, !face.isEmpty() && QFontDatabase::hasFamily(face));
  if (*it) return face;
  static const QString fallback = [] {
    for (const char* candidate : {"DejaVu Sans", "Liberation Sans", "Noto Sans", "FreeSans"}) {
      const QString family = QString::fromLatin1(candidate);
      if (QFontDatabase::hasFamily(family) &&
          QFontDatabase::writingSystems(family).contains(QFontDatabase::Cyrillic))
        return family;
    }
    return QFontDatabase::systemFont(QFontDatabase::GeneralFont).family();
  }();
  return fallback;
}
