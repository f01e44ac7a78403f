// The pop-up date picker of the search window: month and year lists over a month grid; a day
// click writes the date into the search window's from- or to-date and hides the picker.
#pragma once

#include <QPoint>
#include <QWidget>

class QComboBox;
class stCalendar;

class frmDateChooser : public QWidget {
  Q_OBJECT

 public:
  explicit frmDateChooser(QWidget* parent = nullptr);

  // The date shown at the next activation; after a pick, the picked date.
  qint16 iDay = 0;
  qint16 iMonth = 0;
  qint16 iYear = 0;
  // 1 writes the search window's from-date, 2 its to-date; anything else writes nothing.
  qint16 iStatus = 0;

  QComboBox* cboMonth = nullptr;
  QComboBox* cboYear = nullptr;
  stCalendar* stCalendar1 = nullptr;

  void fillLists();

 protected:
  void changeEvent(QEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  void Form_Load();
  void cboMonth_Click();
  void cboYear_Click();
  void dayClicked(qint16 day);

  bool bDragging = false;
  QPoint m_dragStart;   // global pointer position where the drag began
  QPoint m_dragOrigin;  // window position then
};
