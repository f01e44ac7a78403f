// The results window (see frmResult.h).
#include "frmResult.h"

#include <QHash>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>
#include <QSet>
#include <QTreeWidget>

#include "AppError.h"
#include "FormDesign.h"
#include "IInfoForm.h"
#include "IMainForm.h"
#include "IPersonalFolderForm.h"
#include "Twips.h"
#include "cRecordSet.h"
#include "cStoredPlace.h"
#include "cWindows.h"
#include "clsFontDialog.h"
#include "frmDocument.h"
#include "frmSearch.h"
#include "modDateCode.h"
#include "modListView.h"
#include "modMessage.h"

namespace {

// Lists what one search found and passes the chosen rows on to document windows or to the personal
// folder. The window is built first, then filled by fillList, then placed by showInWorkArea.
// fillList packs each row it keeps into the data roles of a list item, and opening and folder keys
// are later worked out from those roles, not from the record set. The layout is reckoned in twips
// and turned into pixels for the widgets. Opening a document or filling the folder can run code
// that closes windows, so those paths work on copies or guarded pointers.
const QString kNotAvailable = QStringLiteral("Функцията все още не е налична.");

// The term the document window finds at once: the search window's last single term.
QString keyword() {
  // Read when a document is opened, not when the list was filled, so it follows the last query the
  // search window accepted. Without a search window the term is empty.
  auto* search = cWindows::find<frmSearch>();
  return search ? search->keyword : QString();
}

// A code that decodeDate refuses with an AppError gives an empty text, so the row stays in the
// list with a blank date. Without a main window the decoded date is shown as it is.
QString dateText(const QString& code) {
  QString date;
  try {
    date = decodeDate(code);
  } catch (const AppError&) {
    return QString();
  }
  if (IMainForm* main = gMainForm()) return main->getRightDate(date);
  return date;
}

// The frame whose outer size the layout reads: the work area's sub-window, else the window.
QWidget* frameOf(QWidget* w) {
  // qobject_cast gives null for a missing parent too, so a window that stands alone is its own
  // frame.
  auto* sub = qobject_cast<QMdiSubWindow*>(w->parentWidget());
  return sub ? static_cast<QWidget*>(sub) : w;
}

}  // namespace

frmResult::frmResult(const QString& query, QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("frmResult"));
  resize(Twips::toPx(QSize(8655, 3840)));
  ListView1 = FormDesign::add<QTreeWidget>(this, "ListView1", 120, 120, 8415, 3015);
  ListView1->setColumnCount(1);
  ListView1->setHeaderLabels({QStringLiteral("Резултати")});
  ListView1->setRootIsDecorated(false);
  // Every row is one line of the same font: the list need not measure each of thousands.
  ListView1->setUniformRowHeights(true);
  // Several rows can be selected, which is why opening and the folder keys walk the whole list
  // instead of taking the current item.
  ListView1->setSelectionMode(QAbstractItemView::ExtendedSelection);
  // Stretching the last section would override the fixed column width that fillList sets.
  ListView1->header()->setStretchLastSection(false);
  Command1 = FormDesign::add<QPushButton>(this, "Command1", 120, 3360, 2415, 375);
  cmdAddCase = FormDesign::add<QPushButton>(this, "cmdAddCase", 3060, 3360, 1875, 375,
                                            QStringLiteral("Избраните в ЛП"));
  cmdOpen = FormDesign::add<QPushButton>(this, "cmdOpen", 5340, 3360, 1575, 375,
                                         QStringLiteral("Отвори"));
  cmdExit = FormDesign::add<QPushButton>(this, "cmdExit", 7140, 3360, 1395, 375,
                                         QStringLiteral("Затвори"));

  connect(cmdOpen, &QPushButton::clicked, this, [this] { cmdOpen_Click(); });
  connect(cmdAddCase, &QPushButton::clicked, this, [this] { cmdAddCase_Click(); });
  connect(cmdExit, &QPushButton::clicked, this, [this] { unload(); });
  connect(Command1, &QPushButton::clicked, this, [] {
    if (IInfoForm* info = gInfoForm()) info->getSearch(0);
  });
  connect(ListView1, &QTreeWidget::itemDoubleClicked, this, [](QTreeWidgetItem* item) {
    if (item) open(entryOf(item));
  });

  if (gFontDialog) gFontDialog->SetToForm(this, QString(), false);
  setTexts(query);
  cWindows::add(this);
}

void frmResult::setTexts(const QString& query) {
  QString caption = FormDesign::text(QStringLiteral("TXT_SEARCH_RESULT_TITLE"));
  // The query goes in by plain replacement rather than by arg(), as the stored text marks its
  // place with %s.
  caption.replace(QLatin1String("%s"), query, Qt::CaseInsensitive);
  setWindowTitle(caption);
  Command1->setText(FormDesign::text(QStringLiteral("TXT_SEARCH_RESULT_SHOWSRCH")));
  cmdExit->setText(FormDesign::text(QStringLiteral("TXT_SEARCH_RESULT_CLOSE")));
  cmdOpen->setText(FormDesign::text(QStringLiteral("TXT_OPEN")));
}

// Rebuilds the list from nothing. Rows are read by column position, reduced to one item for each
// key, and collected in a plain list that goes into the tree in one call. The tree is hidden
// meanwhile, so every way out has to show it again.
void frmResult::fillList(const cRecordSet& rs) {
  ListView1->hide();
  ListView1->clear();
  // Cells by position: the columns are looked up once, not in every row.
  QHash<QString, int> at;
  // Positions count from 1, so the 0 that value() gives for an unknown name can only mean a
  // missing column.
  for (int i = 1; i <= rs.Columns().Count(); ++i)
    at.insert(rs.Columns().Item(i).ColumnName().toLower(), i);
  const int tpAt = at.value(QStringLiteral("tp")), dtAt = at.value(QStringLiteral("dt")),
            ttAt = at.value(QStringLiteral("tt")), dvAt = at.value(QStringLiteral("dv")),
            titidAt = at.value(QStringLiteral("titid")),
            docidAt = at.value(QStringLiteral("docid"));
  // Without all six columns no row can be read, so the list is left empty but visible.
  if (!tpAt || !dtAt || !ttAt || !dvAt || !titidAt || !docidAt) {
    ListView1->show();
    return;
  }
  QHash<QString, QString> dates;  // many hits share a date code
  QSet<QString> keys;
  keys.reserve(rs.Rows().Count());
  QList<QTreeWidgetItem*> items;
  items.reserve(rs.Rows().Count());
  for (const cDBRow& row : rs.Rows()) {
    const Items& c = row.Items();
    const QString tp = c.Item(tpAt).text();
    const bool act = tp == QLatin1String("1");
    const QString dv = c.Item(dvAt).text();
    const QString titid = c.Item(titidAt).text();
    // The type picks both the letter and the column behind it: "1" with docid 1203 gives "V1203",
    // "7" with dv 15 gives "F15", and another type with titid 77 gives "T77". The letter keeps
    // equal numbers of different kinds apart.
    QString key =
        act ? QLatin1Char('V') + c.Item(docidAt).text()
            : (tp == QLatin1String("7") ? QLatin1Char('F') + dv : QLatin1Char('T') + titid);
    // A hit already listed costs no more: its title and date are not read.
    const qsizetype before = keys.size();
    // An insert that leaves the size unchanged means the key was there already. This holds for all
    // three kinds, and the first row wins, so the order of the rows decides which text is shown.
    keys.insert(key);
    if (keys.size() == before) continue;
    const QString code = c.Item(dtAt).text();
    auto known = dates.constFind(code);
    if (known == dates.cend()) known = dates.insert(code, dateText(code));
    // The reference points into the hash and holds until the next insert, which can come only with
    // the next row.
    const QString& date = *known;
    const QString tt = c.Item(ttAt).text();
    QString text;
    // The fixed parts take at most 8 + 4 + 2 = 14 characters, so 16 spare ones avoid a second
    // allocation.
    text.reserve(tt.size() + dv.size() + date.size() + 16);
    text += tt;
    if (act)
      text.append(QStringLiteral("  ( ДВ. ")).append(dv).append(QStringLiteral(" от "));
    else
      text.append(QStringLiteral("  ( "));
    text.append(date).append(QStringLiteral(" )"));
    auto* item = new QTreeWidgetItem;
    item->setText(0, text);
    item->setData(0, KeyRole, key);
    item->setData(0, TagRole, tp);
    // Kept apart from the key because an "F" key carries dv, while selectedKeys needs the titid of
    // such a row.
    item->setData(0, TitidRole, titid);
    items.append(item);
  }
  // Until this call the items belong to nobody; from here the tree owns them, and clear() deletes
  // them.
  ListView1->addTopLevelItems(items);
  ListView1->setColumnWidth(0, Twips::toPx(30000));
  ListView1->show();
}

// ------------------------------------------------------------------------------------ Layout

void frmResult::showInWorkArea() {
  frmDocument::showWindow(this);
  QWidget* frame = frameOf(this);
  // Shown maximised, as every child is while one of them is: the work area gives its place.
  if (frame->isMaximized()) {
    Form_Resize();
    return;
  }
  // This is the outer size, title bar and borders included, so the list itself gets somewhat less.
  frame->resize(Twips::toPx(QSize(8655, 3840)));
  // The work area placed the frame before it had its size: it must not reach past the edge.
  cStoredPlace::keepOnScreen(frame);
  // The buttons must have their final places before their rectangles are joined below.
  Form_Resize();
  // The search window stays up over the work area: the list opens where it leaves the buttons
  // seen, and wholly seen where there is room.
  QRect buttons;
  for (QPushButton* b : {Command1, cmdAddCase, cmdOpen, cmdExit})
    buttons |= QRect(b->mapTo(frame, QPoint(0, 0)), b->size());
  cStoredPlace::keepUncovered(frame, buttons);
  // The new list comes in front of the other child windows.
  if (auto* sub = qobject_cast<QMdiSubWindow*>(frame); sub && sub->mdiArea())
    sub->mdiArea()->setActiveSubWindow(sub);
}

void frmResult::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  Form_Resize();
}

// Places the buttons along the lower edge and gives the list the room above them. Horizontal
// places come from the outer frame width W, while heights and the list's width come from the
// window's own size. It is called for each resize and directly by showInWorkArea.
void frmResult::Form_Resize() {
  // Resizing the frame below can send a resize event back to this window, which would enter here
  // again.
  if (m_inResize) return;
  m_inResize = true;
  QWidget* frame = frameOf(this);
  // A minimised or maximised frame keeps the size its state gives it; only a normal one is held to
  // at least 2000 twips each way.
  if (!frame->isMinimized() && !frame->isMaximized()) {
    const int minPx = Twips::toPx(2000);
    if (frame->width() < minPx) frame->resize(minPx, frame->height());
    if (frame->height() < minPx) frame->resize(frame->width(), minPx);
  }
  const int W = Twips::fromPx(frame->width());
  const int SW = Twips::fromPx(width());
  const int SH = Twips::fromPx(height());
  const int openW = Twips::fromPx(cmdOpen->width());
  const int exitW = Twips::fromPx(cmdExit->width());
  const int addW = Twips::fromPx(cmdAddCase->width());
  Command1->move(Twips::toPx(120), Command1->y());
  // With W = 8655 and the design widths, cmdOpen starts at 8655 - 1575 - 1395 - 480 = 5205 and
  // ends at 6780, which is 240 twips before cmdExit at 7020.
  cmdOpen->move(Twips::toPx(W - openW - exitW - 480), cmdOpen->y());
  cmdExit->move(Twips::toPx(W - exitW - 240), cmdExit->y());
  cmdAddCase->move(Twips::toPx(W - openW - exitW - addW - 1200), cmdAddCase->y());
  for (QPushButton* b : {Command1, cmdOpen, cmdExit, cmdAddCase})
    b->move(b->x(), Twips::toPx(SH - Twips::fromPx(b->height()) - 120));
  // With SH = 3840 and a button height of 375 the list is 2965 high and ends at 3085, 260 twips
  // above the buttons at 3345.
  FormDesign::place(ListView1, 120, 120, SW - 240, SH - Twips::fromPx(cmdOpen->height()) - 500);
  m_inResize = false;
}

// ----------------------------------------------------------------------------------- Opening

frmResult::Entry frmResult::entryOf(const QTreeWidgetItem* item) {
  // Undoes the packing of fillList. "T77" gives id 77 and tag "D77", while "V1203" and "F15" stay
  // their own tags. The V and D forms match the tags that frmSearch::NavigateDoc builds. An id
  // that is not a number becomes 0.
  const QString key = item->data(0, KeyRole).toString();
  Entry e;
  e.id = key.mid(1).toInt();
  e.type = item->data(0, TagRole).toString();
  e.tag = key.startsWith(QLatin1Char('T')) ? QStringLiteral("D%1").arg(e.id) : key;
  return e;
}

// Static on purpose of use: it touches no member, so cmdOpen_Click can go on calling it after the
// window is gone. The tag is copied, which leaves the entry unchanged whatever the call does with
// it.
void frmResult::open(const Entry& e) {
  IInfoForm* info = gInfoForm();
  if (!info) return;
  QString tag = e.tag;
  info->docNavigate(e.id, tag, e.type, QStringLiteral("top"), keyword(), 0);
}

void frmResult::cmdOpen_Click() {
  const qint32 n = countSelectedItems(ListView1);
  if (n == 0) return;
  // Up to three documents open without a question. With 4 or 5 this is the only one; from 6 on a
  // second follows after the third document.
  if (n > 3) {
    QString text = FormDesign::text(QStringLiteral("TXT_FAVORITES_RUSURE_TOOMANY"));
    text.replace(QLatin1String("%s"), QString::number(n), Qt::CaseInsensitive);
    if (showMsgBox(text, vbOKCancel,
                   FormDesign::text(QStringLiteral("TXT_FAVORITES_OPENMULTDOCS"))) == vbCancel)
      return;
  }
  // Opening lets events through, which may close this window: the walk works on a copy.
  QList<Entry> chosen;
  for (int i = 0; i < ListView1->topLevelItemCount(); ++i)
    if (ListView1->topLevelItem(i)->isSelected())
      chosen.append(entryOf(ListView1->topLevelItem(i)));
  int k = 0;
  for (const Entry& e : chosen) {
    ++k;
    open(e);
    // With n = 8 the text names the 5 still to come. Cancelling leaves the three opened documents
    // as they are. From the first open() on, only local variables may be used here.
    if (k == 3 && n > 5) {
      QString text = FormDesign::text(QStringLiteral("TXT_FAVORITES_RUSURE_MORETOLOAD"));
      text.replace(QLatin1String("%s"), QString::number(n - 3), Qt::CaseInsensitive);
      if (showMsgBox(text, vbOKCancel, FormDesign::text(QStringLiteral("TXT_QUESTION"))) ==
          vbCancel)
        return;
    }
  }
}

QString frmResult::selectedKeys() const {
  // Commas stand before and after each key, so one can be found whole: ",T7," does not match
  // inside ",T77,". With nothing selected the result is a single comma.
  QString keys = QStringLiteral(",");
  for (int i = 0; i < ListView1->topLevelItemCount(); ++i) {
    const QTreeWidgetItem* item = ListView1->topLevelItem(i);
    if (!item->isSelected()) continue;
    QString key = item->data(0, KeyRole).toString();
    // A folder holds a stored file as its document.
    if (key.startsWith(QLatin1Char('F')))
      key = QLatin1Char('T') + item->data(0, TitidRole).toString();
    keys += key + QLatin1Char(',');
  }
  return keys;
}

void frmResult::cmdAddCase_Click() {
  if (countSelectedItems(ListView1) == 0) return;
  IMainForm* main = gMainForm();
  QWidget* folders = main ? main->loadWindow(QStringLiteral("frmLichnaPapka")) : nullptr;
  // The cast gives null for a null window as well as for one of another type, so both cases end in
  // the same message.
  auto* folderForm = dynamic_cast<IPersonalFolderForm*>(folders);
  if (!folderForm) {
    showMsgBox(kNotAvailable, vbInformation, kProgramTitleMarker);
    return;
  }
  // AddCase may destroy the folder window; the guarded pointer tells whether the frame can still
  // be asked for.
  QPointer<QWidget> shown(folders);
  folderForm->AddCase(selectedKeys());
  if (!shown) return;
  QWidget* frame = frameOf(folders);
  if (frame->isMinimized()) frame->showNormal();
  frame->show();
  folders->show();
}

// ----------------------------------------------------------------------------------- Closing

void frmResult::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape) {
    unload();
    return;
  }
  QWidget::keyPressEvent(event);
}

void frmResult::unload() {
  // The sub-window holds this one as its child, so closing it with the delete attribute frees
  // both; without the attribute it would only be hidden. Standing alone, the window is freed by
  // deleteLater, once the click or key handler that led here has returned.
  if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget())) {
    sub->setAttribute(Qt::WA_DeleteOnClose);
    sub->close();
  } else {
    close();
    deleteLater();
  }
}
