// stCalendar: builds the month into 49 cells and draws them into its own image; lengths are
// twips, the control's own scale, converted to pixels only where something is painted.
#include "stCalendar.h"

#include <qdrawutil.h>

#include <QApplication>
#include <QDate>
#include <QFontMetricsF>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <cmath>

#include "Twips.h"

namespace {

// Keeps a month as 7 rows of 7 cells, the day names in cells 0 to 6 and the days from cell 7 on.
// buildMonth fills the text, kind and marks of the cells, CalendarRedraw draws them into m_image,
// and paintEvent only copies that image. Clicks and the selection methods change the kinds and
// redraw. A day and its cell are tied by cell = day + m_offset, which buildMonth sets;
// computeCellSize must run before drawing, as it makes both the image and the cell sizes.
constexpr double kTw = Twips::kPerPixel;  // one pixel in twips
const QColor kLightGrey(192, 192, 192);
const QColor kDarkGrey(128, 128, 128);
const QColor kBlue(0, 0, 255);
const QColor kWhite(255, 255, 255);
const QColor kBlack(0, 0, 0);
const QString kBlank = QStringLiteral("   ");

const QString kDayNames[4][7] = {
    {"Maa", "Din", "Woe", "Don", "Vri", "Zat", "Zon"},
    {"Lun", "Mar", "Mer", "Jeu", "Ven", "Sam", "Dim"},
    {"Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun"},
    {QStringLiteral("Понеделник"), QStringLiteral("Вторник"), QStringLiteral("Сряда"),
     QStringLiteral("Четвъртък"), QStringLiteral("Петък"), QStringLiteral("Събота"),
     QStringLiteral("Неделя")}};

// Edges are converted one by one, so neighbouring boxes meet without gaps or overlaps.
QRect pxBox(double x, double y, double w, double h) {
  const int l = Twips::toPx(x), t = Twips::toPx(y);
  const int r = Twips::toPx(x + w), b = Twips::toPx(y + h);
  // A box that rounds to no pixels becomes a null rectangle, and filling that paints nothing.
  if (r <= l || b <= t) return {};
  return {l, t, r - l, b - t};
}

// A one-pixel line from (x1, y) up to, not including, x2: the last point is left out, so that
// adjoining lines meet without overlapping.
void hLine(QPainter& p, double x1, double x2, double y, const QColor& c) {
  const int l = Twips::toPx(x1), r = Twips::toPx(x2);
  if (r > l) p.fillRect(QRect(l, Twips::toPx(y), r - l, 1), c);
}

void vLine(QPainter& p, double x, double y1, double y2, const QColor& c) {
  const int t = Twips::toPx(y1), b = Twips::toPx(y2);
  if (b > t) p.fillRect(QRect(Twips::toPx(x), t, 1, b - t), c);
}

qint16 buttonCode(Qt::MouseButton b) {
  switch (b) {
    case Qt::LeftButton:
      return 1;
    case Qt::RightButton:
      return 2;
    case Qt::MiddleButton:
      return 4;
    default:
      return 0;
  }
}

// The codes are bits and add up: Shift with Alt gives 1 + 4 = 5.
qint16 shiftCode(Qt::KeyboardModifiers m) {
  qint16 code = 0;
  if (m & Qt::ShiftModifier) code |= 1;
  if (m & Qt::ControlModifier) code |= 2;
  if (m & Qt::AltModifier) code |= 4;
  return code;
}

}  // namespace

stCalendar::stCalendar(QWidget* parent) : QWidget(parent) {
  // Qt no longer clears the background, so paintEvent has to cover the whole widget: the image
  // fills the contents and the panel fills the border around them.
  setAttribute(Qt::WA_OpaquePaintEvent);
  m_markColor = {QColor(255, 0, 255), QColor(255, 0, 0), QColor(0, 255, 255), QColor(0, 255, 0)};
  const QDate today = QDate::currentDate();
  m_year = static_cast<qint16>(today.year());
  m_month = static_cast<qint16>(today.month());
  m_day = static_cast<qint16>(today.day());
  // Sizes come first, because buildMonth ends with a redraw that uses them.
  computeCellSize();
  buildMonth();
}

QSize stCalendar::sizeHint() const { return Twips::toPx(QSize(4800, 3600)); }

// ---- building ----

void stCalendar::buildMonth() {
  m_text.fill(QString());
  m_kind.fill(KindEmpty);
  // Marks belong to cells, not dates, so each rebuild drops them; the host has to set them again
  // after changing the month or year.
  m_marks.fill(0);

  // Stored values skip the setters' clamps; a month or year no date can have would leave the grid
  // undefined, so it is brought into range here.
  if (!QDate(m_year, m_month, 1).isValid()) {
    // A stored month of 13 in 2024 becomes December 2024, and month 0 becomes January.
    m_year = static_cast<qint16>(qBound(1500, int(m_year), 3000));
    m_month = static_cast<qint16>(qBound(1, int(m_month), 12));
  }
  const QDate first(m_year, m_month, 1);
  const QDate next = first.addMonths(1);
  const int w = first.dayOfWeek();

  buildHeaderNames();
  m_selCell = -1;
  QDate date = first;
  bool started = false;
  for (int i = 1; i <= 42; ++i) {
    const int cell = i + 6;
    if (!started && i == w) {
      started = true;
      // dayOfWeek counts Monday as 1. A month that starts on Wednesday has w = 3: day 1 lands in
      // cell 9, the offset is 8, and 1 + 8 = 9. The latest start, Sunday, gives 12 and puts day 31
      // in cell 43, so 42 day cells are enough.
      m_offset = static_cast<qint16>(w + 5);
    }
    if (started && date < next) {
      const int d = date.day();
      m_text[cell] = QString::number(d);
      // Only m_day is selected after a rebuild, so a multiple selection is lost. When the month is
      // too short for m_day, no cell matches and m_selCell stays -1.
      if (d == m_day) {
        m_kind[cell] = KindSelected;
        m_selCell = static_cast<qint16>(cell);
      } else {
        m_kind[cell] = KindDay;
      }
      date = date.addDays(1);
    } else {
      m_kind[cell] = KindEmpty;
      m_text[cell] = kBlank;
    }
  }
  // Replaces whatever day count was loaded from stored properties.
  m_dayCount = first.daysInMonth();
  CalendarRedraw();
}

void stCalendar::buildHeaderNames() {
  const bool known = m_viewHeaderLang >= 0 && m_viewHeaderLang <= 3;
  for (int c = 0; c < 7; ++c) {
    m_kind[c] = KindHeader;
    // The names are cut to the set length: with 3 characters the first Bulgarian name shows as
    // "Пон". An unknown language leaves the header cells without text.
    m_text[c] = known ? kDayNames[m_viewHeaderLang][c].left(qMax(0, m_viewHeaderChar)) : QString();
  }
}

// Brings the cells back to the single-selection rule: at most one selected cell, that of m_day,
// with m_selCell pointing at it.
void stCalendar::selectOnlyCurrentDay() {
  for (int c = 7; c < kCells; ++c)
    if (m_kind[c] == KindSelected) m_kind[c] = KindDay;
  m_selCell = -1;
  if (dayInMonth(m_day)) {
    m_selCell = static_cast<qint16>(m_day + m_offset);
    m_kind[m_selCell] = KindSelected;
  }
}

// ---- geometry ----

double stCalendar::surfaceWidth() const { return Twips::fromPx(double(contentsRect().width())); }

double stCalendar::surfaceHeight() const { return Twips::fromPx(double(contentsRect().height())); }

void stCalendar::computeCellSize() {
  // One pixel is held back at the right and bottom edges. A surface 701 pixels wide gives (701 -
  // 1) / 7 = 100 pixels per cell.
  m_cellW = (surfaceWidth() - kTw) / 7.0;
  m_cellH = (surfaceHeight() - kTw) / 7.0;
  const QSize size = contentsRect().size();
  if (size.isEmpty()) {
    // With no area there is no image. The drawing code tests for that, while building and
    // selecting go on without it.
    m_image = QImage();
    return;
  }
  const qreal dpr = devicePixelRatioF();
  // The image has device pixels but is drawn in logical ones: at a ratio of 2, a width of 100 is
  // stored as 200, which keeps the text sharp.
  m_image = QImage(size * dpr, QImage::Format_RGB32);
  m_image.setDevicePixelRatio(dpr);
}

// Cells run row by row: cell 16 is column 16 % 7 = 2 and row 16 / 7 = 2.
double stCalendar::cellX(int cell) const { return std::round(m_cellW * (cell % 7)); }

double stCalendar::cellY(int cell) const { return std::round(m_cellH * (cell / 7)); }

QRect stCalendar::cellRect(int cell) const {
  if (cell < 0 || cell >= kCells) return {};
  // Shifted by the border margin, so the result is in widget coordinates; the drawing methods work
  // in image coordinates, without that shift.
  return pxBox(cellX(cell), cellY(cell), m_cellW, m_cellH).translated(contentsRect().topLeft());
}

// ---- drawing ----

void stCalendar::CalendarRedraw() {
  if (!m_image.isNull()) {
    QPainter p(&m_image);
    p.fillRect(QRect(QPoint(0, 0), m_image.deviceIndependentSize().toSize()),
               palette().color(QPalette::Active, QPalette::Window));
    // Bound to the image, so that the font is resolved for the device it is drawn on.
    p.setFont(QFont(font(), &m_image));
    for (int c = 0; c < kCells; ++c) {
      drawCellOfKind(p, c);
      // Drawn after the cell, whose fill would otherwise cover the marks.
      if (m_marks[c]) drawMarks(p, cellX(c), cellY(c), m_marks[c]);
    }
  }
  update();
}

void stCalendar::drawCellOfKind(QPainter& p, int cell) {
  const double x = cellX(cell), y = cellY(cell);
  switch (m_kind[cell]) {
    case KindHeader:
      drawCell(p, x, y, m_cellW, m_cellH, m_text[cell], m_viewHeaderCell);
      break;
    case KindEmpty:
      drawCell(p, x, y, m_cellW, m_cellH, m_text[cell], m_viewEmptyCell);
      break;
    case KindDay:
      drawCell(p, x, y, m_cellW, m_cellH, m_text[cell], m_viewDayCell);
      break;
    case KindSelected:
      // One pixel smaller on each side, which is the inner box a day cell fills, so drawing the
      // cell as a day again covers the selection.
      drawCell(p, x + kTw, y + kTw, m_cellW - 2 * kTw, m_cellH - 2 * kTw, m_text[cell],
               m_viewSelCell);
      break;
    default:
      break;
  }
}

// Styles 0 and 3 fill only the inner box and leave the outer pixel ring as it was; 1 and 2 draw
// that ring as a frame; 4 looks sunken and 5 raised, by swapping the two edge colours. Any other
// style draws nothing, not even the text.
void stCalendar::drawCell(QPainter& p, double x, double y, double w, double h, const QString& text,
                          int style) {
  const QRect full = pxBox(x, y, w, h);
  const QRect inner = pxBox(x + kTw, y + kTw, w - 2 * kTw, h - 2 * kTw);
  QColor textColour;
  switch (style) {
    case 0:
      p.fillRect(inner, kWhite);
      textColour = kBlack;
      break;
    case 1:
      p.fillRect(inner, kBlue);
      if (!full.isEmpty()) {
        // The edges are taken from the converted pixel box, so the frame stays one pixel wide
        // inside it whatever the rounding.
        p.fillRect(QRect(full.left(), full.top(), full.width(), 1), kWhite);
        p.fillRect(QRect(full.left(), full.bottom(), full.width(), 1), kWhite);
        p.fillRect(QRect(full.left(), full.top(), 1, full.height()), kWhite);
        p.fillRect(QRect(full.right(), full.top(), 1, full.height()), kWhite);
      }
      textColour = kWhite;
      break;
    case 2:
      p.fillRect(full, kLightGrey);
      p.fillRect(inner, kDarkGrey);
      textColour = kWhite;
      break;
    case 3:
      p.fillRect(inner, kLightGrey);
      textColour = kWhite;
      break;
    case 4:
    case 5: {
      p.fillRect(full, kLightGrey);
      const QColor topLeft = style == 4 ? kDarkGrey : kWhite;
      const QColor bottomRight = style == 4 ? kWhite : kDarkGrey;
      hLine(p, x + kTw, x + w - kTw, y + kTw, topLeft);
      vLine(p, x + kTw, y + kTw, y + h - kTw, topLeft);
      vLine(p, x + w - kTw, y + kTw, y + h - kTw, bottomRight);
      hLine(p, x + kTw, x + w - kTw, y + h - kTw, bottomRight);
      textColour = kBlack;
      break;
    }
    default:
      return;
  }
  const QString shown = text.trimmed();
  // The blanks of an empty cell end here, with the background already drawn.
  if (shown.isEmpty()) return;
  const QFontMetricsF fm(p.font());
  const double textW = fm.horizontalAdvance(shown);
  const double textH = fm.height();
  // Font metrics are in pixels, so the twips are converted before centring. A cell at pixel 100
  // that is 100 wide puts a text of 20 at 100 + (100 - 20) / 2 = 140. Text wider than its cell
  // sticks out equally on both sides, as nothing clips it.
  const double left = x / kTw + (w / kTw - textW) / 2.0;
  const double top = y / kTw + (h / kTw - textH) / 2.0;
  p.setPen(textColour);
  // drawText takes the baseline, not the top, hence the added ascent.
  p.drawText(QPointF(left, top + fm.ascent()), shown);
}

// The bits go clockwise from the upper left corner: 1, 2, 4, 8. Each mark takes 15 percent of the
// cell and keeps three pixels from its edges: in a cell 100 pixels wide it is 15 wide, and the
// right ones start at 100 - 15 - 3 = 82.
void stCalendar::drawMarks(QPainter& p, double x, double y, int marks) {
  const double mw = std::round(0.15 * m_cellW);
  const double mh = std::round(0.15 * m_cellH);
  const double gap = 3 * kTw;
  const double rightX = x + m_cellW - mw - gap;
  const double bottomY = y + m_cellH - mh - gap;
  if (marks & 1) p.fillRect(pxBox(x + gap, y + gap, mw, mh), m_markColor[0]);
  if (marks & 2) p.fillRect(pxBox(rightX, y + gap, mw, mh), m_markColor[1]);
  if (marks & 4) p.fillRect(pxBox(rightX, bottomY, mw, mh), m_markColor[2]);
  if (marks & 8) p.fillRect(pxBox(x + gap, bottomY, mw, mh), m_markColor[3]);
}

void stCalendar::paintEvent(QPaintEvent*) {
  QPainter p(this);
  if (m_borderStyle == 1) qDrawWinPanel(&p, rect(), palette(), true);
  if (!m_image.isNull()) p.drawImage(contentsRect().topLeft(), m_image);
}

void stCalendar::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  // The image must have the new size before anything is drawn into it.
  computeCellSize();
  CalendarRedraw();
}

void stCalendar::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  // Font and colours are baked into the image, so a repaint alone would show the old ones.
  if (event->type() == QEvent::FontChange || event->type() == QEvent::PaletteChange)
    CalendarRedraw();
}

// ---- mouse ----

void stCalendar::mousePressEvent(QMouseEvent* event) {
  // Taken relative to the image, so a press on the border gives a negative value or one beyond the
  // last cell.
  const QPointF pos = event->position() - QPointF(contentsRect().topLeft());
  const long x = std::lround(pos.x() * kTw);
  const long y = std::lround(pos.y() * kTw);
  const long cw = std::lround(m_cellW);
  const long ch = std::lround(m_cellH);
  // A control too small for a cell of one twip has no cells to press.
  if (x < 0 || y < 0 || cw <= 0 || ch <= 0) return;
  // With cells of 1500 by 1000 twips, a press at (3200, 1600) gives column 2 and row 1, thus cell
  // 9.
  const long column = x / cw;
  const long row = y / ch;
  // The pixel held back at the right and bottom edges can give a column or row of 7.
  if (column > 6 || row > 6) return;
  const int cell = int(7 * row + column);

  if (m_kind[cell] == KindEmpty) return;
  if (m_kind[cell] == KindHeader) {
    // A press on a day name reports a selection change although nothing changed, and raises no
    // DayClicked.
    emit SelChanged();
    return;
  }

  // The reverse of day + m_offset: cell 9 with an offset of 8 is day 1.
  const qint16 iDay = static_cast<qint16>(cell - m_offset);
  bool cancel = false;
  // The host's handler may delete the calendar; the guarded pointer shows that before any member
  // is touched again.
  QPointer<stCalendar> self(this);
  emit DayClicked(buttonCode(event->button()), shiftCode(event->modifiers()), iDay, cancel);
  if (!self || cancel) return;
  // The host may have changed the month while handling the click.
  if (m_kind[cell] != KindDay && m_kind[cell] != KindSelected) return;

  if (m_selectionType == 0) {
    // Pressing the selected day again keeps it selected and raises no SelChanged.
    if (cell == m_selCell) return;
    if (!m_image.isNull()) {
      QPainter p(&m_image);
      p.setFont(QFont(font(), &m_image));
      // Only the two cells concerned are redrawn, the old one first, instead of the whole month.
      if (m_selCell >= 0) {
        m_kind[m_selCell] = KindDay;
        drawCellOfKind(p, m_selCell);
        if (m_marks[m_selCell])
          drawMarks(p, cellX(m_selCell), cellY(m_selCell), m_marks[m_selCell]);
      }
      m_kind[cell] = KindSelected;
      drawCellOfKind(p, cell);
      if (m_marks[cell]) drawMarks(p, cellX(cell), cellY(cell), m_marks[cell]);
    } else {
      // The same change of state for a calendar that has no area to draw on.
      if (m_selCell >= 0) m_kind[m_selCell] = KindDay;
      m_kind[cell] = KindSelected;
    }
    m_selCell = static_cast<qint16>(cell);
    m_day = iDay;
    update();
    emit SelChanged();
  } else if (m_selectionType == 1) {
    // In multiple selection a press toggles its own cell only. m_day follows even a press that
    // deselects, and m_selCell is left alone until single selection returns.
    m_kind[cell] = m_kind[cell] == KindSelected ? KindDay : KindSelected;
    m_day = iDay;
    if (!m_image.isNull()) {
      QPainter p(&m_image);
      p.setFont(QFont(font(), &m_image));
      drawCellOfKind(p, cell);
      if (m_marks[cell]) drawMarks(p, cellX(cell), cellY(cell), m_marks[cell]);
    }
    update();
    emit SelChanged();
  } else {
    emit SelChanged();
  }
}

// ---- public members ----

void stCalendar::DayMarking(int iDay, int MarkTpe, bool OnOff) {
  if (!dayInMonth(iDay)) return;
  // MarkTpe 2 sets bit 4, the lower right mark; values outside 0 to 3 take the nearest one. The
  // mark shows from the next redraw on, so several can be set before one drawing.
  const quint16 bit = quint16(1u << qBound(0, MarkTpe, 3));
  quint16& marks = m_marks[iDay + m_offset];
  marks = OnOff ? (marks | bit) : (marks & ~bit);
}

void stCalendar::DaySelect(int iDay, bool OnOff) {
  if (!dayInMonth(iDay)) return;
  const int cell = iDay + m_offset;
  // Other selected cells and m_day stay as they are; a caller that wants a single selection
  // deselects the old day first, as setCDay does.
  m_kind[cell] = OnOff ? KindSelected : KindDay;
  // Keep the single selection's cell in step, so that the next click deselects the right one.
  if (OnOff)
    m_selCell = static_cast<qint16>(cell);
  else if (m_selCell == cell)
    m_selCell = -1;
  CalendarRedraw();
  emit SelChanged();
}

bool stCalendar::IsDaySel(int iDay) const {
  return dayInMonth(iDay) && m_kind[iDay + m_offset] == KindSelected;
}

void stCalendar::SetMarkColors(const QColor& m1, const QColor& m2, const QColor& m3,
                               const QColor& m4) {
  m_markColor = {m1, m2, m3, m4};
}

void stCalendar::WeekSelectAll(int WeekInMonth) {
  if (WeekInMonth < 1 || WeekInMonth > 6) return;
  // The calendar stays in multiple selection afterwards. Week 1 is the row of cells 7 to 13, and a
  // week that is partly outside the month gets only its own days.
  m_selectionType = 1;
  for (int c = 7; c < kCells; ++c) {
    if (m_kind[c] != KindDay && m_kind[c] != KindSelected) continue;
    m_kind[c] = (c / 7 == WeekInMonth) ? KindSelected : KindDay;
  }
  CalendarRedraw();
  emit SelChanged();
}

void stCalendar::getSelectedDays(QList<qint16>& vDays) const {
  QList<qint16> days;
  for (int d = 1; d <= m_dayCount; ++d)
    if (m_kind[d + m_offset] == KindSelected) days.append(static_cast<qint16>(d));
  // With nothing selected the caller's list keeps its old content, so it has to be empty
  // beforehand if that matters. The days come in ascending order.
  if (!days.isEmpty()) vDays = days;
}

QString stCalendar::cellText(int cell) const {
  return cell >= 0 && cell < kCells ? m_text[cell] : QString();
}

int stCalendar::cellKind(int cell) const { return cell >= 0 && cell < kCells ? m_kind[cell] : -1; }

int stCalendar::cellMarks(int cell) const { return cell >= 0 && cell < kCells ? m_marks[cell] : 0; }

QColor stCalendar::markColor(int index) const {
  return index >= 0 && index < 4 ? m_markColor[index] : QColor();
}

// ---- properties ----

void stCalendar::setBorderStyle(int value) {
  m_borderStyle = value;
  const int m = value == 1 ? 2 : 0;
  setContentsMargins(m, m, m, m);
  // The margins decide the contents area, so the cells are measured after they are set.
  computeCellSize();
  CalendarRedraw();
}

void stCalendar::setViewHeaderCell(int value) {
  m_viewHeaderCell = value;
  CalendarRedraw();
}

void stCalendar::setViewDayCell(int value) {
  m_viewDayCell = value;
  CalendarRedraw();
}

void stCalendar::setViewSelCell(int value) {
  m_viewSelCell = value;
  CalendarRedraw();
}

void stCalendar::setViewHeaderChar(int value) {
  m_viewHeaderChar = qBound(1, value, 15);
  buildHeaderNames();
  CalendarRedraw();
}

void stCalendar::setViewHeaderLang(int value) {
  m_viewHeaderLang = value;
  buildHeaderNames();
  CalendarRedraw();
}

void stCalendar::setViewEmptyCell(int value) {
  m_viewEmptyCell = value;
  CalendarRedraw();
}

void stCalendar::setSelectionType(int value) {
  m_selectionType = value;
  // Only the change to single selection reduces what is selected; the other types keep the cells
  // as they stand.
  if (value == 0) {
    selectOnlyCurrentDay();
    CalendarRedraw();
  }
}

void stCalendar::setCYear(int value) {
  m_year = static_cast<qint16>(qBound(1500, value, 3000));
  buildMonth();
}

void stCalendar::setCMonth(int value) {
  const int month = qBound(1, value, 12);
  // Days 29 to 31 may not exist in the new month, so day 1 is taken first, while the old grid
  // still stands. From day 30, a change to February shows day 1 selected.
  if (m_day > 28) setCDay(1);
  m_month = static_cast<qint16>(month);
  buildMonth();
}

void stCalendar::setCDay(int value) {
  if (!dayInMonth(value)) return;
  if (m_selectionType == 1) {
    DaySelect(value, !IsDaySel(value));
  } else {
    // Each DaySelect redraws and raises SelChanged, so a single selection reports twice: once with
    // the old day cleared and once with the new day set.
    DaySelect(m_day, false);
    DaySelect(value, true);
  }
  m_day = static_cast<qint16>(value);
  CalendarRedraw();
}

// ---- persistence ----

namespace {
// These names, the defaults below, the values in saveProperties and the targets in loadProperties
// are joined by index, so all four must keep the same order and length. Index 4 is ViewHeaderChar,
// with the default 3.
const char* const kIntNames[] = {"BorderStyle",   "ViewHeaderCell", "ViewDayCell",
                                 "ViewSelCell",   "ViewHeaderChar", "ViewHeaderLang",
                                 "ViewEmptyCell", "SelectionType",  "DayCount"};
const int kIntDefaults[] = {0, 2, 0, 1, 3, 2, 3, 0, 31};
}  // namespace

QVariantMap stCalendar::saveProperties() const {
  const int values[] = {m_borderStyle,   m_viewHeaderCell, m_viewDayCell,
                        m_viewSelCell,   m_viewHeaderChar, m_viewHeaderLang,
                        m_viewEmptyCell, m_selectionType,  m_dayCount};
  QVariantMap map;
  for (int i = 0; i < 9; ++i)
    if (values[i] != kIntDefaults[i]) map.insert(kIntNames[i], values[i]);
  if (!isEnabled()) map.insert("Enabled", false);
  const QDate today = QDate::currentDate();
  // The date parts are stored only where they differ from today's. A calendar saved on today's
  // date therefore opens on the current date whenever it is loaded.
  if (m_year != today.year()) map.insert("cYear", int(m_year));
  if (m_month != today.month()) map.insert("cMonth", int(m_month));
  if (m_day != today.day()) map.insert("cDay", int(m_day));
  // Only a font that differs from the host's is stored, so the calendar otherwise keeps following
  // its host.
  const QFont hostFont = parentWidget() ? parentWidget()->font() : QApplication::font();
  if (font() != hostFont) map.insert("Font", font());
  return map;
}

void stCalendar::loadProperties(const QVariantMap& stored) {
  int* const targets[] = {&m_borderStyle,   &m_viewHeaderCell, &m_viewDayCell,
                          &m_viewSelCell,   &m_viewHeaderChar, &m_viewHeaderLang,
                          &m_viewEmptyCell, &m_selectionType,  &m_dayCount};
  // Written straight into the fields, so no setter redraws or raises SelChanged on half-loaded
  // values.
  for (int i = 0; i < 9; ++i) *targets[i] = stored.value(kIntNames[i], kIntDefaults[i]).toInt();
  const QDate today = QDate::currentDate();
  m_year = static_cast<qint16>(stored.value("cYear", today.year()).toInt());
  m_month = static_cast<qint16>(stored.value("cMonth", today.month()).toInt());
  m_day = static_cast<qint16>(stored.value("cDay", today.day()).toInt());
  setEnabled(stored.value("Enabled", true).toBool());
  const int margin = m_borderStyle == 1 ? 2 : 0;
  setContentsMargins(margin, margin, margin, margin);
  // Margins, cell sizes and month follow in this order, as each step uses the one before.
  computeCellSize();
  buildMonth();
  // An empty font inherits every attribute from the host window again.
  setFont(stored.contains("Font") ? stored.value("Font").value<QFont>() : QFont());
}
