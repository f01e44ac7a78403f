// The deadline reminder (see frmPripomniane.h). Entry texts stay HTML in a pane that runs no
// scripts and loads only the program's files.
#include "frmPripomniane.h"

#include <QCheckBox>
#include <QDate>
#include <QGroupBox>
#include <QPushButton>
#include <algorithm>

#include "FormDesign.h"
#include "IMainForm.h"
#include "ModStaticOptions.h"
#include "WBCustomizer.h"
#include "WebBrowser.h"
#include "cDBItem.h"
#include "cDBMul.h"
#include "cDBRow.h"
#include "clsOptions.h"
#include "modCommon.h"
#include "modDateCode.h"
#include "modPersonal.h"

namespace {
// Builds a modal box listing the texts of the tc rows that fall due soon, and stores whether its
// check box stays ticked. The constructor lays out the controls and then runs Form_Load, so the
// list is filled before showReminder starts the dialog loop. Both buttons and reject() end in
// closing(), which saves the tick and leaves the loop. The calendar button first sets
// bPripomnianeToShowCalendar, and showReminder returns it. The stored setting is inverted: an
// empty ShowEvents means ticked.
const QString kShowEvents = QStringLiteral("ShowEvents");
}

// Without a given parent the main window, if there is one, becomes the owner. The hints leave a
// title bar without a close button.
frmPripomniane::frmPripomniane(QWidget* parent)
    : QDialog(parent ? parent : (gMainForm() ? gMainForm()->window() : nullptr),
              Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
  setObjectName(QStringLiteral("frmPripomniane"));
  setModal(true);
  setWindowTitle(QStringLiteral("Изтичащи срокове"));
  FormDesign::setClientSize(this, 9060, 5280);
  FormDesign::moveTo(this, 2760, 3750);
  Frame1 = FormDesign::add<QGroupBox>(this, "Frame1", 60, 60, 8955, 3975,
                                      QStringLiteral("Изтичащи срокове през следващите 4 дни"));
  wbDeadlines = FormDesign::add<WebBrowser>(Frame1, "wbDeadlines", 60, 240, 8835, 3675);
  wbDeadlines->hide();
  Check1 = FormDesign::add<QCheckBox>(
      this, "Check1", 120, 4140, 5055, 435,
      QStringLiteral("Покажи следващият път когато стартирам програмата"));
  cmdClose = FormDesign::add<QPushButton>(this, "cmdClose", 5520, 4140, 1395, 375,
                                          QStringLiteral("Затвори"));
  cmdCalendar = FormDesign::add<QPushButton>(this, "cmdCalendar", 7260, 4140, 1635, 375,
                                             QStringLiteral("Отвори календара"));
  // The buttons grow to their captions where the font needs it, from the right edge leftwards,
  // keeping the gap between them.
  const int gap = cmdCalendar->x() - cmdClose->geometry().right();
  int right = cmdCalendar->geometry().right();
  for (QPushButton* b : {cmdCalendar, cmdClose}) {
    right = std::min(right, b->geometry().right());
    b->setFixedWidth(std::max(b->width(), b->sizeHint().width()));
    // right() is x + width - 1, hence the + 1. With a gap of 24, a calendar button that grows from
    // x 484 to x 474 puts the right edge of cmdClose at 450 instead of 460.
    b->move(right + 1 - b->width(), b->y());
    right = b->x() - gap;
  }
  cmdClose->setDefault(true);
  cmdCalendar->setAutoDefault(false);
  connect(cmdClose, &QPushButton::clicked, this, &frmPripomniane::closing);
  connect(cmdCalendar, &QPushButton::clicked, this, [this] {
    bPripomnianeToShowCalendar = true;
    closing();
  });
  Form_Load();
}

frmPripomniane::~frmPripomniane() {
  // The child widgets are deleted only after this body, so the browser is detached while it still
  // exists.
  if (customizer) customizer->setHostBrowser(nullptr);
}

void frmPripomniane::Form_Load() {
  bPripomnianeToShowCalendar = false;
  customizer = new WBCustomizer(this);
  customizer->setHostBrowser(wbDeadlines);
  customizer->setContextMenusOn(false);
  customizer->SetAccelerator(70, 17, false);
  customizer->SetAccelerator(78, 17, false);
  customizer->SetAccelerator(79, 17, false);
  customizer->SetAccelerator(116, 0, false);
  wbDeadlines->Navigate(getAppPath(QStringLiteral("HTML/empty.htm")));
  wbDeadlines->setMouseSelectionAllowed(false);
  // The box is two lines high: the note goes on the second line.
  Check1->setText(Check1->text() +
                  QStringLiteral("\n(можете да включите функцията от меню настройки)"));
  // The box keeps its designed width and its caption shows whole.
  personal::shrinkFontToFit(Check1,
                            [this] { return Check1->sizeHint().width() <= Check1->width(); });
  clsOptions& options = getOptions();
  Check1->setChecked(options.DBProperty(kShowEvents).isEmpty());
  const QDate today = QDate::currentDate();
  // Both bounds are inclusive: opened on the 10th, the box takes entries of the 10th to the 14th.
  // The column is compared with encoded dates, so the bounds must go through encodeDate too.
  const auto rs = options.DB().ExecQuery(
      QStringLiteral("SELECT nt, dt FROM tc WHERE  dt >='") +
      encodeDate(today.toString(QStringLiteral("yyyy-MM-dd"))) + QStringLiteral("' AND dt <= '") +
      encodeDate(today.addDays(4).toString(QStringLiteral("yyyy-MM-dd"))) +
      QStringLiteral("'  AND tp IN (1,4)  ORDER BY dt ASC"));
  // After a failed query the browser stays hidden, as the constructor left it; a result without
  // rows still shows an empty grey page.
  if (!rs) return;
  QString page;
  for (const cDBRow& row : rs->Rows())
    page += textToHtml(row.Items().Item(1).text(), false, true) + QStringLiteral("<BR>");
  personal::letMessagesThrough();
  wbDeadlines->setBodyHtml(page);
  wbDeadlines->setBodyBgColor(QStringLiteral("#CCCCCC"));
  wbDeadlines->show();
}

bool frmPripomniane::showReminder() {
  exec();
  return bPripomnianeToShowCalendar;
}

void frmPripomniane::closing() {
  clsOptions& options = getOptions();
  // The setting is written only when the tick differs from it, so closing an unchanged box stores
  // nothing.
  const bool empty = options.DBProperty(kShowEvents).isEmpty();
  if (!empty && Check1->isChecked())
    options.setDBProperty(kShowEvents, QString());
  else if (empty && !Check1->isChecked())
    options.setDBProperty(kShowEvents, QStringLiteral("1"));
  hide();
  done(0);
}
