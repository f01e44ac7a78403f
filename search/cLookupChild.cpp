// The work-area look-up window (see cLookupChild.h).
#include "cLookupChild.h"

#include <QCloseEvent>
#include <QKeyEvent>

#include "IInfoForm.h"
#include "Twips.h"
#include "cStoredPlace.h"
#include "cWindows.h"

cLookupChild::cLookupChild(const char* name, Keys keys, QPoint designPlace, bool sizeFromSettings,
                           QWidget* parent)
    : QWidget(parent),
      m_keys(std::move(keys)),
      m_designPlace(designPlace),
      m_sizeFromSettings(sizeFromSettings) {
  setObjectName(QLatin1String(name));
  setAttribute(Qt::WA_DeleteOnClose);
  cWindows::add(this);
}

QSize cLookupChild::designSize() const { return Twips::fromPx(size()); }

void cLookupChild::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  if (m_placed) return;
  m_placed = true;
  // The frame in the work area exists only now: place and size it from the settings.
  QWidget* frame = cStoredPlace::frameOf(this);
  frame->setMinimumSize(Twips::toPx(QSize(kMinWidth, kMinHeight)));
  if (m_sizeFromSettings) {
    const QSize design = designSize();
    frame->resize(
        Twips::toPx(QSize(qMax(kMinWidth, cStoredPlace::read(m_keys.width, design.width())),
                          qMax(kMinHeight, cStoredPlace::read(m_keys.height, design.height())))));
  }
  frame->move(Twips::toPx(QPoint(cStoredPlace::read(m_keys.left, m_designPlace.x()),
                                 cStoredPlace::read(m_keys.top, m_designPlace.y()))));
  cStoredPlace::keepOnScreen(frame);
  arrange();
}

void cLookupChild::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  if (m_resizing) return;
  m_resizing = true;
  QWidget* frame = cStoredPlace::frameOf(this);
  if (frame->isMinimized())
    frame->raise();
  else
    arrange();
  m_resizing = false;
}

bool cLookupChild::handleKey(const QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape) {
    closeWindow();
    return true;
  }
  const QString text = event->text();
  if (text.isEmpty() || text.at(0).unicode() < 32 || text.at(0).unicode() == 127) return false;
  // Arrows, Esc and shortcuts stay with the window; only typed characters go on.
  if (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) return false;
  if (IInfoForm* info = gInfoForm()) info->getSearch(qint16(text.at(0).unicode() & 0x7fff));
  return true;
}

void cLookupChild::closeWindow() { cStoredPlace::frameOf(this)->close(); }

void cLookupChild::closeEvent(QCloseEvent* event) {
  if (!m_unloaded) {
    m_unloaded = true;
    // The main window looks for open windows of a type: this one is gone for it from now on.
    cWindows::setUnloaded(this);
    beforeUnload();
    cStoredPlace::save(this, m_keys.width, m_keys.height, m_keys.top, m_keys.left);
  }
  event->accept();
}
