// stCalendar: the month calendar control (7 x 7 drawn cells, Monday first) that the past-date
// window, the deadlines calendar and the date picker host. It paints into an image of its own.
#pragma once

#include <QColor>
#include <QImage>
#include <QList>
#include <QString>
#include <QVariantMap>
#include <QWidget>
#include <array>

class QPainter;

class stCalendar : public QWidget {
  Q_OBJECT
  Q_PROPERTY(int BorderStyle READ BorderStyle WRITE setBorderStyle)
  Q_PROPERTY(int ViewHeaderCell READ ViewHeaderCell WRITE setViewHeaderCell)
  Q_PROPERTY(int ViewDayCell READ ViewDayCell WRITE setViewDayCell)
  Q_PROPERTY(int ViewSelCell READ ViewSelCell WRITE setViewSelCell)
  Q_PROPERTY(int ViewHeaderChar READ ViewHeaderChar WRITE setViewHeaderChar)
  Q_PROPERTY(int ViewHeaderLang READ ViewHeaderLang WRITE setViewHeaderLang)
  Q_PROPERTY(int ViewEmptyCell READ ViewEmptyCell WRITE setViewEmptyCell)
  Q_PROPERTY(int SelectionType READ SelectionType WRITE setSelectionType)
  Q_PROPERTY(int DayCount READ DayCount)
  Q_PROPERTY(int cYear READ cYear WRITE setCYear)
  Q_PROPERTY(int cMonth READ cMonth WRITE setCMonth)
  Q_PROPERTY(int cDay READ cDay WRITE setCDay)

 public:
  static constexpr int kCells = 49;
  enum CellKind { KindHeader = 0, KindEmpty = 1, KindDay = 2, KindSelected = 3 };

  explicit stCalendar(QWidget* parent = nullptr);

  // Public members.
  void DayMarking(int iDay, int MarkTpe, bool OnOff);
  void DaySelect(int iDay, bool OnOff);
  bool IsDaySel(int iDay) const;
  void CalendarRedraw();
  void SetMarkColors(const QColor& m1, const QColor& m2, const QColor& m3, const QColor& m4);
  void WeekSelectAll(int WeekInMonth);
  void getSelectedDays(QList<qint16>& vDays) const;

  int BorderStyle() const { return m_borderStyle; }
  void setBorderStyle(int value);
  int ViewHeaderCell() const { return m_viewHeaderCell; }
  void setViewHeaderCell(int value);
  int ViewDayCell() const { return m_viewDayCell; }
  void setViewDayCell(int value);
  int ViewSelCell() const { return m_viewSelCell; }
  void setViewSelCell(int value);
  int ViewHeaderChar() const { return m_viewHeaderChar; }
  void setViewHeaderChar(int value);
  int ViewHeaderLang() const { return m_viewHeaderLang; }
  void setViewHeaderLang(int value);
  int ViewEmptyCell() const { return m_viewEmptyCell; }
  void setViewEmptyCell(int value);
  int SelectionType() const { return m_selectionType; }
  void setSelectionType(int value);
  int DayCount() const { return m_dayCount; }
  int cYear() const { return m_year; }
  void setCYear(int value);
  int cMonth() const { return m_month; }
  void setCMonth(int value);
  int cDay() const { return m_day; }
  void setCDay(int value);

  // The stored properties: only values that differ from their defaults are written.
  QVariantMap saveProperties() const;
  // Stored values go straight into the state; the month is then built once and the font applied.
  void loadProperties(const QVariantMap& stored);

  // The cell tables, for hosts that inspect the grid and for tests.
  QString cellText(int cell) const;
  int cellKind(int cell) const;
  int cellMarks(int cell) const;
  int selectedCell() const { return m_selCell; }
  QColor markColor(int index) const;
  // A cell's rectangle in widget pixels; empty for an index outside the grid.
  QRect cellRect(int cell) const;
  const QImage& surface() const { return m_image; }

  QSize sizeHint() const override;

 signals:
  void SelChanged();
  // A host that sets Cancel to true stops the click. Connect directly (same thread).
  void DayClicked(qint16 Button, qint16 Shift, qint16 iDay, bool& Cancel);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  void buildMonth();
  void buildHeaderNames();
  void computeCellSize();
  void selectOnlyCurrentDay();
  bool dayInMonth(int iDay) const { return iDay >= 1 && iDay <= m_dayCount; }
  double surfaceWidth() const;
  double surfaceHeight() const;
  void drawCellOfKind(QPainter& p, int cell);
  void drawCell(QPainter& p, double x, double y, double w, double h, const QString& text,
                int style);
  void drawMarks(QPainter& p, double x, double y, int marks);
  double cellX(int cell) const;
  double cellY(int cell) const;

  std::array<QString, kCells> m_text;
  std::array<qint32, kCells> m_kind{};
  std::array<quint16, kCells> m_marks{};
  std::array<QColor, 4> m_markColor;
  double m_cellW = 0;
  double m_cellH = 0;
  qint16 m_offset = 0;
  qint16 m_selCell = -1;  // -1: no day is the single selection
  qint16 m_year = 0;
  qint16 m_month = 0;
  qint16 m_day = 0;
  qint32 m_dayCount = 31;

  int m_borderStyle = 0;
  int m_viewHeaderCell = 2;
  int m_viewDayCell = 0;
  int m_viewSelCell = 1;
  int m_viewHeaderChar = 3;
  int m_viewHeaderLang = 2;
  int m_viewEmptyCell = 3;
  int m_selectionType = 0;

  QImage m_image;
};
