// The update-from-Internet window (see frmUpdatesFromInet.h). Requests and downloads wait in
// loops that let events through, so cmdCancel (and Esc) can stop them; a package is applied only
// when it arrived whole: an HTTP 200 reply whose bytes match its Content-length and the listed
// size. Every reply is bounded: the list by kListMaxBytes, a package by its listed size and its
// Content-length, and both by the transfer's time (InetTransfer).
#include "frmUpdatesFromInet.h"

#include <QCloseEvent>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLoggingCategory>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QTreeWidget>
#include <QUrl>
#include <cmath>

#include "AppError.h"
#include "Cp1251.h"
#include "FormDesign.h"
#include "InetTransfer.h"
#include "ModStaticOptions.h"
#include "Twips.h"
#include "cDBMul.h"
#include "cUpdateList.h"
#include "clsFontDialog.h"
#include "clsOptions.h"
#include "frmUpdatesFromFile.h"
#include "modDateCode.h"
#include "modMessage.h"
#include "modUpdates.h"

// Runs two jobs over one InetTransfer. Showing the window starts onActivate, which fetches the
// list and fills the tree; a click on cmdUpdate then walks the rows, fetches each package into a
// file and hands it to frmUpdatesFromFile. Both jobs go through requestUrl, where the transfer's
// state signal sets m_answered, and then read the body in pieces. m_working is set while a job
// runs and keeps cmdUpdate from starting another. m_stop ends the loops and, once set, lets the
// next press of cmdCancel close the window if no job is running.
Q_LOGGING_CATEGORY(lcInet, "marovinta.updates.inet")

namespace {

// The window opens 2625 twips high while fraUpdate starts at 2640, so the frame lies below the
// visible edge until cmdUpdate_Click adds kFrameTw + 50: 2625 + 1730 = 4355, which clears the
// frame's bottom at 2640 + 1680 = 4320.
constexpr int kHeightTw = 2625;
constexpr int kFrameTw = 1680;
// The icon's number is kept under its own role because a QIcon cannot be asked which state it
// shows.
constexpr int kIconRole = Qt::UserRole + 1;
// Holds the update's uid. A row without one is a message, not an update, and the cmdUpdate run
// passes over it.
constexpr int kTagRole = Qt::UserRole;
const char kDefaultServer[] = "https://update.marovinta.example";
// A list names a few updates in some 30 bytes a line; 256 KB hold thousands of lines.
constexpr qint64 kListMaxBytes = 256 * 1024;

QString txt(const char* key) { return FormDesign::text(QLatin1String(key)); }

// Draws the dot in code, so no image file is needed: green for 2, red for 3 and blue for any other
// number.
QIcon stateIcon(int icon) {
  QPixmap pm(16, 16);
  pm.fill(Qt::transparent);
  QPainter p(&pm);
  p.setRenderHint(QPainter::Antialiasing);
  const QColor color = icon == 2   ? QColor(0, 150, 0)
                       : icon == 3 ? QColor(200, 0, 0)
                                   : QColor(0, 90, 180);
  p.setBrush(color);
  p.setPen(Qt::NoPen);
  p.drawEllipse(2, 2, 12, 12);
  return QIcon(pm);
}

// The size in bytes that the list gave for an item (column 3 after "|").
qint64 listedSize(const QTreeWidgetItem* item) {
  // The hidden column holds "day|size": "45000|2048" gives 2048. A row with no such text, like the
  // one saying there are no updates, gives 0.
  return item->text(2).section(QLatin1Char('|'), 1).toLongLong();
}

// The number at the start of a text, 0 when it does not begin with one.
qint64 leadingNumber(const QString& text) {
  // Stops at the first character that is not a digit: "2048 bytes" gives 2048, "-5" gives 0. A
  // sign is not accepted, so the result cannot be negative, and a number too long for 64 bits
  // gives 0.
  qsizetype n = 0;
  while (n < text.size() && text.at(n).isDigit()) ++n;
  return n ? text.left(n).toLongLong() : 0;
}

}  // namespace

// Lays out the controls in twips, wires the signals and loads the texts from the database. Nothing
// is requested here; that waits until the window is shown.
frmUpdatesFromInet::frmUpdatesFromInet(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint |
                          Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      m_inet(std::make_unique<InetTransfer>()) {
  setObjectName(QStringLiteral("frmUpdatesFromInet"));
  FormDesign::setClientSize(this, 6555, kHeightTw);
  m_lblStatus =
      FormDesign::add<QLabel>(this, "lblStatus", 0, 120, 6495, 375, QStringLiteral("Свързване..."));
  m_lblStatus->setTextFormat(Qt::PlainText);
  m_lblStatus->setWordWrap(true);
  m_lvUpdates = FormDesign::add<QTreeWidget>(this, "lvUpdates", 0, 600, 6495, 1455);
  m_lvUpdates->setColumnCount(3);
  m_lvUpdates->setHeaderLabels(
      {QStringLiteral("Актуализация от"), QStringLiteral("Големина"), QStringLiteral("id")});
  m_lvUpdates->setRootIsDecorated(false);
  m_lvUpdates->setColumnWidth(0, Twips::toPx(5000));
  m_lvUpdates->setColumnWidth(1, Twips::toPx(1100));
  // The third column is storage for listedSize and is not meant for the user.
  m_lvUpdates->setColumnHidden(2, true);
  m_cmdUpdate = FormDesign::add<QPushButton>(this, "cmdUpdate", 3240, 2160, 1575, 375,
                                             QStringLiteral("Актуализиране"));
  m_cmdUpdate->setEnabled(false);
  m_cmdCancel = FormDesign::add<QPushButton>(this, "cmdCancel", 4920, 2160, 1575, 375,
                                             QStringLiteral("Отказ"));
  m_fraUpdate = FormDesign::add<QGroupBox>(this, "fraUpdate", 60, 2640, 6420, kFrameTw,
                                           QStringLiteral("В процес на обновяване..."));
  FormDesign::add<QLabel>(m_fraUpdate, "Label1", 120, 285, 3000, 255,
                          QStringLiteral("Общо приложени обновявания..."));
  FormDesign::add<QLabel>(m_fraUpdate, "Label2", 120, 990, 3000, 255,
                          QStringLiteral("Текущо обновяване..."));
  m_pb[0] = FormDesign::add<QProgressBar>(m_fraUpdate, "pbUpdates0", 120, 540, 6225, 300);
  m_pb[1] = FormDesign::add<QProgressBar>(m_fraUpdate, "pbUpdates1", 120, 1245, 6195, 300);
  m_lb[0] =
      FormDesign::add<QLabel>(m_fraUpdate, "lbUpdates0", 5280, 285, 975, 285, QStringLiteral("0%"));
  m_lb[1] = FormDesign::add<QLabel>(m_fraUpdate, "lbUpdates1", 5280, 1020, 975, 285,
                                    QStringLiteral("0%"));
  for (int i = 0; i < 2; ++i) {
    m_pb[i]->setTextVisible(false);
    m_lb[i]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  }
  // Push buttons in a QDialog are auto-default, so without this Enter could press one of them.
  for (QPushButton* b : {m_cmdUpdate, m_cmdCancel}) b->setAutoDefault(false);
  connect(m_cmdUpdate, &QPushButton::clicked, this, &frmUpdatesFromInet::cmdUpdate_Click);
  connect(m_cmdCancel, &QPushButton::clicked, this, &frmUpdatesFromInet::cmdCancel_Click);
  connect(m_inet.get(), &InetTransfer::StateChanged, this, &frmUpdatesFromInet::onStateChanged);
  // Hands m_stop to the transfer, so a cancel can also end a wait inside it and not just the loops
  // of this window.
  m_inet->setStopCheck([this] { return m_stop; });

  // Loading; a failure leaves the rest undone without a message.
  try {
    if (gFontDialog) gFontDialog->SetToForm(this);
    m_activated = false;
    m_inet->RequestTimeout = 10;
    for (QProgressBar* bar : m_pb) bar->setRange(0, 100);
    cDBMul& db = getOptions().DB();
    // Takes the uti of the newest row by cdt, the higher id winning a tie. onActivate sends it to
    // the server in place of [LUID].
    m_luid = db.GetSingleValue(QStringLiteral("SELECT uti FROM us ORDER BY cdt DESC, id DESC"),
                               QString(), true, 0)
                 .toString();
    setWindowIcon(QIcon());
    const auto row = db.GetSingleRow(
        QStringLiteral("SELECT dv, vtd FROM dv ORDER BY vtd DESC, dv DESC"), std::nullopt, true, 0);
    m_cmdUpdate->setText(txt("TXT_UPDATE_INET_UPDATING"));
    m_cmdCancel->setText(txt("TXT_CANCEL"));
    m_lblStatus->setText(txt("TXT_UPDATE_INET_CONNECTING"));
    // Items count from 1, so Item(1) is dv and Item(2) is vtd. With an empty dv table the title
    // stays unset.
    if (row)
      setWindowTitle(txt("TXT_AKTUALNA_DO") + QLatin1Char(' ') + txt("TXT_DVBR") +
                     row->Items().Item(1).text() + QLatin1Char(' ') + txt("TXT_OT") +
                     QLatin1Char(' ') + decodeDate(row->Items().Item(2).text(), true));
  } catch (const AppError&) {
  }
}

// Defined here because the header only forward-declares InetTransfer, and unique_ptr needs the
// complete type to delete it.
frmUpdatesFromInet::~frmUpdatesFromInet() = default;

void frmUpdatesFromInet::ShowMe(QWidget* parent) {
  // The flags are passed again because setParent with a parent alone would drop the window flag
  // and embed the dialog in its parent.
  if (parent) setParent(parent, windowFlags());
  FormDesign::centerOn(this, parent);
  setWindowModality(Qt::ApplicationModal);
  // Blocks until the dialog is hidden; cmdCancel_Click does that with hide().
  exec();
}

void frmUpdatesFromInet::Form_Resize() {
  if (gFontDialog) gFontDialog->SetToForm(this);
  update();
}

void frmUpdatesFromInet::resizeEvent(QResizeEvent* event) {
  QDialog::resizeEvent(event);
  // The font's own layout changes may resize again: once at a time.
  if (m_inResize) return;
  m_inResize = true;
  Form_Resize();
  m_inResize = false;
}

int frmUpdatesFromInet::itemIcon(const QTreeWidgetItem* item) {
  return item->data(0, kIconRole).toInt();
}

// Sets the number and the picture together, so that itemIcon agrees with what the row shows.
void frmUpdatesFromInet::setItemIcon(QTreeWidgetItem* item, int icon) {
  item->setData(0, kIconRole, icon);
  item->setIcon(0, stateIcon(icon));
}

void frmUpdatesFromInet::setStatus(const QString& text) {
  setStatusLabel(text);
  // Only the caption changes here. What a press does depends on m_stop and m_working.
  m_cmdCancel->setText(txt("TXT_UPDATE_INET_CLOSE"));
}

void frmUpdatesFromInet::setStatusLabel(const QString& text) {
  m_lblStatus->setText(text);
  // Paints at once, since the caller may be in the middle of a transfer and not return to the
  // event loop soon.
  m_lblStatus->repaint();
}

void frmUpdatesFromInet::setUpdateProgress(int bar, int value) {
  // QProgressBar ignores a value above its maximum. A body longer than expected gives more than
  // 100 percent, so the range is widened first.
  if (value > m_pb[bar]->maximum()) m_pb[bar]->setMaximum(value);
  const bool moved = m_pb[bar]->value() != value;
  m_pb[bar]->setValue(value);
  // The percent label overlaps the bar's top: each repaint of the label paints that strip of
  // the bar, which tells the bar it is painted at its value, so it skips its own repaint. The
  // whole bar is painted again whenever its value moves.
  if (moved) m_pb[bar]->update();
  m_lb[bar]->setText(QString::number(value) + QStringLiteral(" %"));
}

void frmUpdatesFromInet::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // The zero timer lets the show finish and the event loop start before the request begins.
  // m_activated keeps a later show from asking for the list again.
  if (!m_activated) QTimer::singleShot(0, this, &frmUpdatesFromInet::onActivate);
}

// An address template set in the options wins. Otherwise the fallback path is appended to the
// UpdateServer option, or to the default server if that is blank too. The placeholder stays in the
// result for the caller to fill in.
QString frmUpdatesFromInet::pageTemplate(const char* key, const char* fallbackPath) const {
  clsOptions& o = getOptions();
  QString page = o.DBProperty(QLatin1String(key));
  if (page.trimmed().isEmpty()) {
    QString server = o.DBProperty(QStringLiteral("UpdateServer")).trimmed();
    if (server.isEmpty()) server = QLatin1String(kDefaultServer);
    page = server + QLatin1String(fallbackPath);
  }
  return page.trimmed();
}

void frmUpdatesFromInet::onActivate() {
  if (m_activated) return;
  m_activated = true;
  m_stop = false;
  // Zero makes onStateChanged report a check for updates instead of a download.
  m_current = 0;
  m_working = true;
  try {
    QString address = pageTemplate("ListUpdatesPage", "/start/listupdates.php?luid=[LUID]");
    // Percent-encoding keeps a character such as & from splitting the query: "a&b" is sent as
    // "a%26b".
    address.replace(QStringLiteral("[LUID]"), QString::fromLatin1(QUrl::toPercentEncoding(m_luid)));
    const bool answered = requestUrl(address, kListMaxBytes);
    const QString type = m_inet->GetHeader(QStringLiteral("Content-Type"));
    // After a cancel nothing is done, so the text that cmdCancel_Click has put in the label stays.
    if (m_stop) {
    } else if (!answered || m_inet->statusCode() != 200 ||
               !type.contains(QLatin1String("text/"), Qt::CaseInsensitive)) {
      // A reply that is not a whole 200 text is never read as a list.
      m_stop = true;
      // A status code or an answer means that the server spoke but not as expected. Without
      // either, a time-out is told apart from a connection that failed.
      setStatus(m_inet->statusCode() || answered ? txt("TXT_UPDATE_INET_UNKNOWNRESPONSE")
                : m_inet->timedOut()             ? txt("TXT_UPDATE_INET_NORESPONSE")
                                                 : txt("TXT_UPDATE_INET_ERRCONNECTING"));
    } else {
      // The body is read before completed() is asked, because the headers alone do not show
      // whether the rest arrived.
      const QString text = readTextResponse();
      if (m_stop) {
      } else if (!m_inet->completed()) {
        m_stop = true;
        setStatus(m_inet->timedOut()  ? txt("TXT_UPDATE_INET_NORESPONSE")
                  : m_inet->tooLong() ? txt("TXT_UPDATE_INET_UNKNOWNRESPONSE")
                                      : txt("TXT_UPDATE_INET_CONNECTIONDROPPED"));
      } else {
        fillUpdatesList(text);
      }
    }
  } catch (const AppError&) {
    setStatus(txt("TXT_UPDATE_INET_ERRCONNECTING"));
    m_stop = true;
  }
  // Cleared before the signal, so that a slot of listReady that clicks cmdUpdate is not turned
  // away.
  m_working = false;
  emit listReady();
}

void frmUpdatesFromInet::fillUpdatesList(const QString& reply) {
  m_cmdCancel->setEnabled(true);
  const cUpdateList list = cUpdateList::parse(reply);
  // Without sizes to show, the first column takes the list's width less 80 twips.
  const auto hideSize = [this] {
    m_lvUpdates->setColumnHidden(1, true);
    m_lvUpdates->setColumnWidth(0, m_lvUpdates->width() - Twips::toPx(80));
  };
  if (list.oneLine) hideSize();
  if (list.none) {
    hideSize();
    // This row carries no uid, and the early return leaves cmdUpdate disabled as the constructor
    // set it.
    auto* item = new QTreeWidgetItem(m_lvUpdates, QStringList{txt("TXT_UPDATE_INET_NOUPDATES")});
    setItemIcon(item, 1);
    setStatusLabel(QStringLiteral("Готово."));
    return;
  }
  for (const cUpdateList::Entry& e : list.entries) {
    // Day number counted from 30 December 1899, so 1 January 1900 is 2. It goes in front of the
    // "|" in the hidden column.
    const qint64 day = QDate(1899, 12, 30).daysTo(e.date);
    const QString text = QStringLiteral("ДВ. ") + e.issue + QStringLiteral(" от ") +
                         decodeDate(e.dateCode.trimmed(), true);
    // Rounded for display only, halves to even: 1536 bytes show as 2 KB, and so do 2560. The exact
    // size stays in the hidden column for the download check.
    const QString kb =
        QString::number(qint64(std::nearbyint(double(e.size) / 1024.0))) + QStringLiteral(" KB");
    auto* item = new QTreeWidgetItem(
        m_lvUpdates,
        QStringList{text, kb, QString::number(day) + QLatin1Char('|') + QString::number(e.size)});
    item->setData(0, kTagRole, e.uid);
    setItemIcon(item, 1);
  }
  // Entries that were parsed stay usable even when the list is marked malformed; only the status
  // text tells the difference.
  m_cmdUpdate->setEnabled(m_lvUpdates->topLevelItemCount() > 0);
  setStatusLabel(list.malformed ? txt("TXT_UPDATE_INET_UNKNOWNRESPONSE")
                                : QStringLiteral("Готово."));
}

// Sends the request and waits for the headers. True means just that an answer came: the status
// code, the type and the body are left for the caller to check.
bool frmUpdatesFromInet::requestUrl(const QString& address, qint64 maxBody) {
  try {
    m_lastState = 0;
    // Must be cleared before Execute, since onStateChanged sets it while the request runs and an
    // old true would pass for a new answer.
    m_answered = false;
    m_inet->Execute(address, maxBody);
    m_inet->waitForResponse();
    if (!m_answered) qCWarning(lcInet) << "no answer from" << address << m_inet->failure();
    // A drop right after the headers may come in the same breath: the answer still came, and
    // its body is checked when it is read.
    return m_answered;
  } catch (const AppError& e) {
    // The error is shown here, so callers treat it like any request without an answer.
    showMsgBox(QStringLiteral("Error: ") + e.message(), vbExclamation, kProgramTitleMarker);
    return false;
  }
}

QString frmUpdatesFromInet::readTextResponse() {
  QByteArray bytes;
  while (!m_stop) {
    const QByteArray chunk = m_inet->GetChunk(1024);
    // An empty chunk means the end of the body or a broken transfer alike. The caller tells them
    // apart with completed().
    if (chunk.isEmpty()) break;
    bytes += chunk;
    // Lets a press of cmdCancel arrive, which sets m_stop and ends the loop.
    letEventsThrough();
  }
  // Decoded in one go after the loop. After a cancel the text may be partial, so onActivate looks
  // at m_stop before using it.
  return cUpdateList::withoutLeadingComment(mrv::fromAnsi(bytes));
}

// Returns the path of the written file, or an empty string when no file is left behind. `expected`
// only scales the second bar, while `limit` is what cuts the body off. A path does not prove a
// whole file, because the loop also ends on a cancel or a broken transfer.
QString frmUpdatesFromInet::downloadToFile(qint64 expected, qint64 limit) {
  const QString folder = updatesFolder();
  if (!QFileInfo(folder).isDir() && !QDir().mkpath(folder)) return QString();
  // A reply without a usable Content-length arrives here as 0 and is refused before a file is
  // created.
  if (expected <= 0 || m_sumSizes <= 0) return QString();
  QElapsedTimer clock;
  clock.start();
  // The clock only gives a starting number. If the name is taken, the next number is tried, so an
  // existing file is not overwritten.
  quint32 tick = quint32(clock.msecsSinceReference());
  QString path;
  do {
    path = folder + QStringLiteral("/u") + QString::number(tick++, 16).toUpper() +
           QStringLiteral(".upd");
  } while (QFileInfo::exists(path) || QFileInfo(path).isSymLink());
  QFile file(path);
  // NewOnly makes the open fail if the name was taken after the loop looked.
  if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly)) return QString();
  qint64 mine = 0;
  bool written = true;
  while (!m_stop) {
    const QByteArray chunk = m_inet->GetChunk(1024);
    if (chunk.isEmpty()) break;
    letEventsThrough();
    mine += chunk.size();
    m_received += chunk.size();
    // The first bar measures against all listed packages, the second against this one. With
    // packages of 3000 and 1000 bytes, the first 1024 bytes give 26 and 34 percent.
    setUpdateProgress(0, percentHalfEven(m_received, m_sumSizes));
    setUpdateProgress(1, percentHalfEven(mine, expected));
    // The limit is tested before the write, so bytes past it never reach the file: with a limit of
    // 2048, a third chunk of 1024 makes 3072 and ends the loop.
    if (mine > limit || file.write(chunk) != chunk.size()) {
      written = false;
      break;
    }
  }
  // QFile buffers its writes, so a full disk may show only at the flush.
  written = written && file.flush();
  // Closed before a removal, since Windows does not delete a file that is open.
  file.close();
  if (!written) {
    QFile::remove(path);
    return QString();
  }
  return path;
}

// Expects the headers to be in and the body unread, as requestUrl leaves them. Applied and Failed
// are also marked on the row; NoResponse leaves the row as it was.
frmUpdatesFromInet::Outcome frmUpdatesFromInet::downloadAndApplyUpdate(QTreeWidgetItem* item) {
  m_lvUpdates->setCurrentItem(item);
  QString file;
  const QString type = m_inet->GetHeader(QStringLiteral("Content-Type"));
  const QString disposition = m_inet->GetHeader(QStringLiteral("Content-Disposition")).trimmed();
  bool silent = false;
  // The reply must announce itself as an attached application file. An error page sent as text
  // fails here and its body is not read.
  if (m_inet->statusCode() == 200 &&
      type.contains(QLatin1String("application/"), Qt::CaseInsensitive) &&
      disposition.contains(QLatin1String("attachment"), Qt::CaseInsensitive)) {
    const qint64 length =
        leadingNumber(m_inet->GetHeader(QStringLiteral("Content-length")).trimmed());
    const qint64 listed = listedSize(item);
    // The smaller size is the cap. With a length of 5000 and 4000 listed, the download ends after
    // passing 4000; with 3000 against 4000 it runs to the end, but the unequal sizes still get it
    // deleted.
    file = downloadToFile(length, qMin(length, listed));
    // Only a package that arrived whole is applied; anything else is deleted.
    const bool whole = m_inet->completed() && QFileInfo(file).size() == length && length == listed;
    // Headers and then not a byte within the time-out: the server does not answer.
    silent = m_inet->timedOut() && m_inet->bodyRead() == 0;
    // Comes after completed(), timedOut() and bodyRead() have been read, as those describe the
    // transfer being dropped.
    m_inet->Cancel();
    if (!file.isEmpty() && (!whole || m_stop)) {
      QFile::remove(file);
      file.clear();
    }
  } else {
    m_inet->Cancel();
  }
  if (silent && !m_stop) return Outcome::NoResponse;
  // A failed download marks this row only; the run goes on with the next one unless m_stop is set.
  if (file.isEmpty() || m_stop) {
    setItemIcon(item, 3);
    item->setText(0, item->text(0) + QLatin1Char(' ') + txt("TXT_UPDATE_INET_ERRDLING"));
    return Outcome::Failed;
  }
  auto* window = new frmUpdatesFromFile(this);
  // The window may be gone when ShowMeEx returns, so it is deleted only if the guard still points
  // to it.
  QPointer<frmUpdatesFromFile> guard(window);
  const qint32 result = window->ShowMeEx(this, file, true);
  if (guard) guard->deleteLater();
  if (result > 0) {
    setItemIcon(item, 2);
    return Outcome::Applied;
  }
  // Zero is reported as an error while applying, a negative result as a refusal.
  setItemIcon(item, 3);
  item->setText(0, item->text(0) + (result == 0 ? txt("TXT_UPDATE_INET_ERRAPPLYING")
                                                : QStringLiteral(" Отказ!")));
  // Unlike a failed download, a package that was not applied ends the whole run, and the later
  // updates are not tried.
  m_stop = true;
  return Outcome::Failed;
}

void frmUpdatesFromInet::cmdUpdate_Click() {
  // Events run during the work, so another click could otherwise enter here in the middle of a
  // run.
  if (m_working) return;
  m_working = true;
  // The nested event loops could see the form deleted. This pointer then turns null, and the end
  // of the method is left without touching members.
  QPointer<frmUpdatesFromInet> self(this);
  try {
    // The total is formed before the first download because the overall bar divides by it.
    m_sumSizes = 0;
    for (int i = 0; i < m_lvUpdates->topLevelItemCount(); ++i) {
      QTreeWidgetItem* item = m_lvUpdates->topLevelItem(i);
      if (!item->data(0, kTagRole).toString().isEmpty()) m_sumSizes += listedSize(item);
    }
    m_cmdUpdate->setEnabled(false);
    // Kept in a variable so that the same number of pixels is taken off again after the run.
    const int grow = Twips::toPx(kFrameTw + 50);
    setFixedHeight(height() + grow);
    m_current = 0;
    m_received = 0;
    setUpdateProgress(0, 0);
    setUpdateProgress(1, 0);
    bool all = true;
    while (self && m_current < m_lvUpdates->topLevelItemCount() && !m_stop) {
      QTreeWidgetItem* item = m_lvUpdates->topLevelItem(m_current);
      // Counted up before the request, so even the first row has m_current at 1 and onStateChanged
      // speaks of a download.
      ++m_current;
      const QString tag = item->data(0, kTagRole).toString();
      if (tag.isEmpty()) continue;
      QString address = pageTemplate("GetUpdatePage", "/start/getupdate.php?uid=[UID]");
      address.replace(QStringLiteral("[UID]"), QString::fromLatin1(QUrl::toPercentEncoding(tag)));
      // The listed size also bounds the body in the transfer itself, before downloadToFile counts
      // it.
      const Outcome outcome = requestUrl(address, listedSize(item)) ? downloadAndApplyUpdate(item)
                                                                    : Outcome::NoResponse;
      if (outcome == Outcome::NoResponse) {
        // Drops the silent request so that the next row starts with a free transfer.
        m_inet->Cancel();
        setStatus(txt("TXT_UPDATE_INET_NORESPONSE"));
      }
      if (outcome != Outcome::Applied) all = false;
    }
    if (!self) return;
    if (m_stop) {
      // Keeps the text that told why the run stopped and changes only the button's caption.
      setStatus(m_lblStatus->text());
    } else {
      setStatus(all ? txt("TXT_UPDATE_INET_ALLSUCCESS") : txt("TXT_UPDATE_INET_DONE"));
      // The work is over, so the next press of cmdCancel closes the window instead of cancelling.
      m_stop = true;
    }
    setFixedHeight(height() - grow);
  } catch (const AppError& e) {
    showMsgBox(QStringLiteral("Error: ") + e.message(), vbOKOnly, kProgramTitleMarker);
  }
  if (!self) return;
  m_working = false;
  emit updatesDone();
}

// The first press asks the running work to stop, a later one hides the window. While m_working is
// still set, a further press does nothing, so the window does not vanish under a running job.
void frmUpdatesFromInet::cmdCancel_Click() {
  if (m_stop) {
    if (!m_working) hide();
    return;
  }
  m_stop = true;
  setStatus(txt("TXT_UPDATE_INET_CANCEL"));
  letEventsThrough();
  // Waits 200 ms in a loop of its own, so the window keeps painting. Work that was interrupted by
  // this press goes on, and sees m_stop, only after this method returns.
  QEventLoop wait;
  QTimer::singleShot(200, &wait, &QEventLoop::quit);
  wait.exec();
}

void frmUpdatesFromInet::reject() {
  // Esc is cmdCancel: it stops the work first and closes on the next press.
  cmdCancel_Click();
}

void frmUpdatesFromInet::closeEvent(QCloseEvent* event) {
  // The close is refused because hiding is left to cmdCancel_Click, which first makes sure that no
  // work is running.
  event->ignore();
  cmdCancel_Click();
}

void frmUpdatesFromInet::onStateChanged(int state) {
  m_lastState = state;
  // This is how requestUrl learns of an answer. Later states do not clear the flag, so a drop
  // right after the headers still counts as answered.
  if (state == InetTransfer::icResponseCompleted) m_answered = true;
  QString text;
  switch (state) {
    case 0:
    case 1:
    case 2:
    case 3:
    case 6:
      text = txt("TXT_UPDATE_INET_CONNECTING");
      break;
    case 4:
      text = txt("TXT_UPDATE_INET_CONNSUCCESS");
      break;
    case 5:
    case 7:
    case 8:
    case 12:
      text =
          txt("TXT_UPDATE_INET_CONNSUCCESS") +
          (m_current == 0 ? txt("TXT_UPDATE_INET_CHECKUPDATES") : txt("TXT_UPDATE_INET_DLUPDATE"));
      break;
    case 9:
    case 10:
      text = txt("TXT_UPDATE_INET_CONNECTIONDROPPED");
      break;
    // Any state not listed above, such as 11, is reported as an error.
    default:
      text = txt("TXT_UPDATE_INET_ERRTALKINGTOSERVER");
  }
  setStatusLabel(text);
}
