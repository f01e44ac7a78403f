// The update-from-Internet window offscreen against the test's own update server: the list, the
// downloads and their faults, the stop and close button, Esc, and https with a certificate made by
// openssl for the test (trusted through Qt's CA list, and refused when not trusted).
#include "frmUpdatesFromInet.h"

#include <QApplication>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QTcpServer>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include "FormDesign.h"
#include "InetTransfer.h"
#include "MsgAnswerer.h"
#include "QtTestApp.h"
#include "UpdateDbFixture.h"
#include "UpdateServer.h"
#include "clsFontDialog.h"
#include "frmUpdatesFromFile.h"
#include "modDateCode.h"

namespace {

// The pointer is kept only so that the registration can run as an initializer; googletest deletes
// the environment itself.
const auto* const kEnv = ::testing::AddGlobalTestEnvironment(new QtTestApp("updates_inet_test"));

QString txt(const char* key) { return FormDesign::text(QLatin1String(key)); }

// The fixture owns the window under test and leads every test the same way: a server is filled,
// the addresses are pointed at it, the window is opened until its list is in, and a click on the
// update button then runs the whole work before it returns.
class InetWindowTest : public UpdateDbTest {
 protected:
  void SetUp() override {
    UpdateDbTest::SetUp();
    // A fatal failure in the base only leaves the base's SetUp, so it has to be checked here
    // before going on.
    if (HasFatalFailure()) return;
    // With 1.5 s of silence allowed, the stalling replies end quickly.
    InetTransfer::setIdleTimeoutForTesting(1500);
  }
  void TearDown() override {
    // The window goes before the base takes down the database it works with. Deleting a null
    // pointer does nothing, so tests may clear the member after deleting the window themselves.
    delete window;
    // Both times are static and would carry over into the next test, so both are reset, even
    // though most tests never touch the second.
    InetTransfer::setIdleTimeoutForTesting(0);
    InetTransfer::setTransferTimeForTesting(0);
    UpdateDbTest::TearDown();
  }

  // The placeholders stay in the stored addresses, and the window fills them in: the server sees
  // luid=B2 and uid=12. This has to be called before the window opens, because opening it sends
  // the list request.
  void pointAt(const QString& base) {
    getOptions().setDBProperty(QStringLiteral("ListUpdatesPage"),
                               base + QStringLiteral("/start/listupdates.php?luid=[LUID]"));
    getOptions().setDBProperty(QStringLiteral("GetUpdatePage"),
                               base + QStringLiteral("/start/getupdate.php?uid=[UID]"));
  }

  // Opens the window and waits until the list request is answered.
  void openAndList() {
    // The previous pointer is overwritten, so a test that opens several windows must delete each
    // one first.
    window = new frmUpdatesFromInet;
    // The spy is attached before the window is shown, so that it is already listening when the
    // request goes out.
    QSignalSpy ready(window, &frmUpdatesFromInet::listReady);
    window->show();
    // A failed assertion leaves only this helper; the test that called it goes on.
    ASSERT_TRUE(ready.wait(20000));
  }

  // A package of one script that continues `chain`; `bad` makes its statement fail.
  QByteArray package(const QByteArray& chain, const QByteArray& uti, bool bad = false) {
    // The row ids fall between 10 and 1009, clear of the row with id 1 that other scripts change.
    // The failing variant names a table that does not exist, so the package is sound and only its
    // application fails.
    mrv::packer::Script s =
        script(chain, uti + "|c2b00",
               {bad ? QByteArray("UPDATE nosuch SET x=1")
                    : "REPLACE INTO dt VALUES (" + QByteArray::number(qHash(uti) % 1000 + 10) +
                          ", 1, '" + uti + "', '', '', '', 1, 3)"});
    QString error;
    return mrv::packer::storedZip(
        {{QStringLiteral("s.upd"), mrv::packer::buildScript(s, 3, 4, &error)}});
  }

  // Puts the packages on the server under the uids 11, 12, ... and lists them, `between`
  // between the lines.
  void serve(UpdateServer& server, const QList<QByteArray>& packages,
             const QByteArray& between = "\r\n") {
    // Two packages give "11|c28sz|27|size" and "12|c28vw|28|size", where each size is the real
    // length of the package. A fourth package would get the first date again.
    QByteArray list;
    const char* dates[] = {"c28sz", "c28vw", "c28yi"};
    for (int i = 0; i < packages.size(); ++i) {
      const QByteArray uid = QByteArray::number(11 + i);
      server.setPackage(QString::fromLatin1(uid), packages[i]);
      // The separator goes only between lines. A trailing one would matter, as the "NO and a line
      // break" case shows.
      list += (i ? between : QByteArray()) + uid + '|' + dates[i % 3] + '|' +
              QByteArray::number(27 + i) + '|' + QByteArray::number(packages[i].size());
    }
    server.setList(list);
  }

  QStringList itemTexts() const {
    QStringList t;
    for (int i = 0; i < window->lvUpdates()->topLevelItemCount(); ++i)
      t << window->lvUpdates()->topLevelItem(i)->text(0);
    return t;
  }
  // As the tests below use it, 1 is an update not applied and without an error mark, 2 an applied
  // one and 3 a failed or stopped one.
  int icon(int i) const {
    return frmUpdatesFromInet::itemIcon(window->lvUpdates()->topLevelItem(i));
  }
  // Only files count here; an empty folder left behind is not reported.
  QStringList leftInUpdates() const {
    return QDir(home.filePath(QStringLiteral("Updates"))).entryList(QDir::Files);
  }
  // The bytes of the document files and the stored files.
  QByteArray fileBytes() const {
    QByteArray all;
    for (const QString& folder : {QStringLiteral("DB"), QStringLiteral("dataf")}) {
      const QDir dir(home.filePath(folder));
      // Sorting by name makes two calls comparable, and hidden files are included so that they
      // cannot change unnoticed.
      for (const QString& f : dir.entryList(QDir::Files | QDir::Hidden, QDir::Name)) {
        // In "DB" only files that start with the document database's base name are taken, which
        // includes side files such as a journal. Changes to other databases there do not disturb
        // the comparison.
        if (folder == QLatin1String("DB") && !f.startsWith(QFileInfo(docDbBase()).baseName()))
          continue;
        // Hex keeps arbitrary bytes from being mistaken for the separators and leaves a failed
        // comparison printable.
        all += f.toUtf8() + '=' + readAll(dir.filePath(f)).toHex() + '\n';
      }
    }
    return all;
  }

  frmUpdatesFromInet* window = nullptr;
};

}  // namespace

TEST_F(InetWindowTest, ListsDownloadsAndAppliesEachUpdateThenClosesOnTheSecondClick) {
  UpdateServer server;
  ASSERT_TRUE(server.ok());
  pointAt(server.base());
  // The "MORE" line between the two entries must not become an item of its own.
  serve(server, {package("B2", "C3"), package("C3", "D4")}, "\r\nMORE\r\n");
  openAndList();
  EXPECT_EQ(window->lblStatus()->text(), QStringLiteral("Готово."));
  // The list is asked for with the last applied id, here the B2 that the database starts with.
  EXPECT_EQ(server.requests().value(0), QStringLiteral("/start/listupdates.php?luid=B2"));
  ASSERT_EQ(itemTexts().size(), 2);
  EXPECT_EQ(itemTexts()[0],
            QStringLiteral("ДВ. 27 от ") + decodeDate(QStringLiteral("c28sz"), true));
  EXPECT_FALSE(window->lvUpdates()->isColumnHidden(1));
  EXPECT_TRUE(window->cmdUpdate()->isEnabled());

  const int height = window->height();
  // The click returns only after both updates are downloaded and applied, so the checks can follow
  // at once without waiting.
  QTest::mouseClick(window->cmdUpdate(), Qt::LeftButton);
  EXPECT_EQ(window->height(), height);
  EXPECT_EQ(icon(0), 2);
  EXPECT_EQ(icon(1), 2);
  EXPECT_EQ(window->lblStatus()->text(), txt("TXT_UPDATE_INET_ALLSUCCESS"));
  EXPECT_EQ(window->cmdCancel()->text(), txt("TXT_UPDATE_INET_CLOSE"));
  EXPECT_EQ(window->pbUpdates(0)->value(), 100);
  // The order comes from the inner query, because group_concat alone promises none. C3 before D4
  // shows that the updates went in as listed.
  EXPECT_EQ(value("SELECT group_concat(uti) FROM (SELECT uti FROM us ORDER BY id)"),
            QStringLiteral("B2,C3,D4"));
  EXPECT_TRUE(leftInUpdates().isEmpty());
  EXPECT_TRUE(server.requests().contains(QStringLiteral("/start/getupdate.php?uid=12")));
  QTest::mouseClick(window->cmdCancel(), Qt::LeftButton);
  EXPECT_FALSE(window->isVisible());
}

TEST_F(InetWindowTest, ListRepliesAndTheirFaults) {
  // The replies differ in small ways. A bare "NO" gives the no-updates item, while "NO" with a
  // line break gives an empty list. A leading "MORE=5" gives the no-updates item even though an
  // entry follows. A line with an unreadable date is left out and changes the status, but the next
  // line is still listed.
  const struct {
    const char* label;
    QByteArray list;
    const char* mode;
    QString status;
    QStringList items;
    bool sizeHidden;
  } cases[] = {
      {"no updates", "NO", "", QStringLiteral("Готово."), {txt("TXT_UPDATE_INET_NOUPDATES")}, true},
      {"NO and a line break", "NO\r\n", "", QStringLiteral("Готово."), {}, false},
      {"comment first",
       "<!-- server 1.0 -->\r\nNO",
       "",
       QStringLiteral("Готово."),
       {txt("TXT_UPDATE_INET_NOUPDATES")},
       true},
      {"MORE= first",
       "MORE=5\r\n12|c28sz|27|10240",
       "",
       QStringLiteral("Готово."),
       {txt("TXT_UPDATE_INET_NOUPDATES")},
       true},
      {"one line",
       "12|c28yi|27|10240",
       "",
       QStringLiteral("Готово."),
       {QStringLiteral("ДВ. 27 от ") + decodeDate(QStringLiteral("c28yi"), true)},
       true},
      {"undecodable date",
       "12|!!|27|10240\r\n13|c28sz|28|2560",
       "",
       txt("TXT_UPDATE_INET_UNKNOWNRESPONSE"),
       {QStringLiteral("ДВ. 28 от ") + decodeDate(QStringLiteral("c28sz"), true)},
       false},
      {"server error",
       "12|c28sz|27|10240",
       "500",
       txt("TXT_UPDATE_INET_UNKNOWNRESPONSE"),
       {},
       false},
      {"looping redirects",
       "12|c28sz|27|10240",
       "loop",
       txt("TXT_UPDATE_INET_UNKNOWNRESPONSE"),
       {},
       false},
      {"dropped mid-body",
       "12|c28sz|27|10240\r\n" + QByteArray(5000, 'x'),
       "drop",
       txt("TXT_UPDATE_INET_CONNECTIONDROPPED"),
       {},
       false},
      {"stalled", "NO", "stall", txt("TXT_UPDATE_INET_NORESPONSE"), {}, false},
  };
  UpdateServer server;
  ASSERT_TRUE(server.ok());
  pointAt(server.base());
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    server.setList(c.list);
    // An empty mode makes the server answer normally, so each case replaces the fault of the one
    // before.
    server.setMode(QStringLiteral("list"), QLatin1String(c.mode));
    openAndList();
    EXPECT_EQ(window->lblStatus()->text(), c.status);
    EXPECT_EQ(itemTexts(), c.items);
    // The size column is hidden for the no-updates item and for a single entry. It stays visible
    // for an empty list and also when one of two lines was dropped.
    EXPECT_EQ(window->lvUpdates()->isColumnHidden(1), c.sizeHidden);
    // This forbids only one combination: the no-updates item together with an enabled update
    // button. For an empty list value(0) is an empty string, so those cases pass whatever the
    // button's state.
    EXPECT_FALSE(window->cmdUpdate()->isEnabled() &&
                 c.items.value(0) == txt("TXT_UPDATE_INET_NOUPDATES"));
    delete window;
    window = nullptr;
  }
  // Sizes in KB round halves to even.
  server.setMode(QStringLiteral("list"), QString());
  // 1536 bytes are 1.5 KB and go up to 2, while 2560 bytes are 2.5 KB and go down to 2. Rounding
  // halves up would show 3 for the second.
  server.setList("1|c28sz|1|1536\r\n2|c28sz|2|2560");
  openAndList();
  EXPECT_EQ(window->lvUpdates()->topLevelItem(0)->text(1), QStringLiteral("2 KB"));
  EXPECT_EQ(window->lvUpdates()->topLevelItem(1)->text(1), QStringLiteral("2 KB"));
  // The third column keeps the exact byte count after its first "|", so the rounded text is not
  // the only record of the size.
  EXPECT_EQ(window->lvUpdates()->topLevelItem(1)->text(2).section(QLatin1Char('|'), 1),
            QStringLiteral("2560"));
}

TEST_F(InetWindowTest, AServerThatIsDownGivesTheConnectionError) {
  // Listening for a moment yields a port that was free, and closing it again leaves nobody to
  // answer there. The number must be read before the close, which resets it.
  QTcpServer probe;
  ASSERT_TRUE(probe.listen(QHostAddress::LocalHost));
  const quint16 port = probe.serverPort();
  probe.close();
  pointAt(QStringLiteral("http://127.0.0.1:%1").arg(port));
  openAndList();
  EXPECT_EQ(window->lblStatus()->text(), txt("TXT_UPDATE_INET_ERRCONNECTING"));
  EXPECT_EQ(window->cmdCancel()->text(), txt("TXT_UPDATE_INET_CLOSE"));
  // After a failed connection nothing is running, so the first click already closes the window.
  QTest::mouseClick(window->cmdCancel(), Qt::LeftButton);
  EXPECT_FALSE(window->isVisible());
}

TEST_F(InetWindowTest, APackageThatDoesNotArriveWholeIsNotAppliedAndTheNextIsTried) {
  // Only whether the mark is empty is used. An empty one stands for a package that got no usable
  // answer: its icon stays 1 and its text is unchanged. The others get icon 3 and the download
  // error at the end of the text.
  const struct {
    const char* mode;
    const char* mark;  // the item's end
  } cases[] = {{"500", "ERRDLING"},     {"404", "ERRDLING"},        {"stall-head", ""},
               {"html", "ERRDLING"},    {"drop", "ERRDLING"},       {"longer", "ERRDLING"},
               {"shorter", "ERRDLING"}, {"stall-body", "ERRDLING"}, {"loop", ""}};
  UpdateServer server;
  ASSERT_TRUE(server.ok());
  pointAt(server.base());
  // The second update continues the chain also without the first.
  serve(server, {package("B2", "C3"), package("B2 C3", "D4")});
  for (const auto& c : cases) {
    SCOPED_TRACE(c.mode);
    // The second package is applied in every case. Removing its record puts the last id back to
    // B2, so that the next case starts from the same chain.
    db().ExecNonQuery(QStringLiteral("DELETE FROM us WHERE id>1"));
    // The fault is tied to uid 11 alone; the list and package 12 are served normally.
    server.setMode(QStringLiteral("11"), QLatin1String(c.mode));
    openAndList();
    QTest::mouseClick(window->cmdUpdate(), Qt::LeftButton);
    EXPECT_EQ(icon(0), QLatin1String(c.mark).isEmpty() ? 1 : 3);
    if (!QLatin1String(c.mark).isEmpty()) {
      EXPECT_TRUE(itemTexts()[0].endsWith(QStringLiteral(" ") + txt("TXT_UPDATE_INET_ERRDLING")))
          << itemTexts()[0].toStdString();
    } else {
      // No answer: the item keeps its text.
      EXPECT_EQ(itemTexts()[0],
                QStringLiteral("ДВ. 27 от ") + decodeDate(QStringLiteral("c28sz"), true));
    }
    EXPECT_EQ(icon(1), 2);
    // One of the two updates failed, so the status is the plain "done" text and not the one for
    // complete success.
    EXPECT_EQ(window->lblStatus()->text(), txt("TXT_UPDATE_INET_DONE"));
    // The second package accepts either B2 or C3 before it, which is how D4 can follow B2
    // directly.
    EXPECT_EQ(value("SELECT group_concat(uti) FROM (SELECT uti FROM us ORDER BY id)"),
              QStringLiteral("B2,D4"));
    EXPECT_TRUE(leftInUpdates().isEmpty()) << leftInUpdates().join(QLatin1Char(',')).toStdString();
    delete window;
    window = nullptr;
  }
}

TEST_F(InetWindowTest, EndlessRepliesEndWithinTheirBounds) {
  // A bound of 1.5 s stands in for the transfer's time (RequestTimeout + 1 s plus the size
  // at the slowest link); the server's replies go on for 20 s unless the client hangs up.
  InetTransfer::setTransferTimeForTesting(1500);
  // Two of the package cases are listed at 10 << 20 bytes, that is 10485760, far more than the
  // real package, while the huge one is listed at its small true size. An endless reply is thus
  // tried against both a generous and a tight expectation.
  const struct {
    const char* label;
    const char* what;  // "list" or the package's uid
    const char* mode;
    qint64 listed;  // the size the list gives; 0 for the package's own
    QString status;
  } cases[] = {
      {"slow list", "list", "slow", 0, txt("TXT_UPDATE_INET_NORESPONSE")},
      {"endless chunked list", "list", "chunked", 0, txt("TXT_UPDATE_INET_UNKNOWNRESPONSE")},
      {"huge list", "list", "huge", 0, txt("TXT_UPDATE_INET_UNKNOWNRESPONSE")},
      {"slow package listed at 10 MB", "11", "slow", 10 << 20, txt("TXT_UPDATE_INET_DONE")},
      {"huge package listed small", "11", "huge", 0, txt("TXT_UPDATE_INET_DONE")},
      {"endless chunked package", "11", "chunked", 10 << 20, txt("TXT_UPDATE_INET_DONE")},
  };
  UpdateServer server;
  ASSERT_TRUE(server.ok());
  pointAt(server.base());
  const QByteArray good = package("B2", "C3");
  server.setPackage(QStringLiteral("11"), good);
  const QByteArray before = fileBytes();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    // The count is taken before the window opens, so that the record looked up at the end belongs
    // to this case and not to an earlier one.
    const int ended = server.sent().size();
    server.setList("11|c28sz|27|" + QByteArray::number(c.listed ? c.listed : good.size()));
    // Both faults are cleared first and then the one under test is set. In the other order the
    // clearing would wipe it out again.
    server.setMode(QStringLiteral("list"), QString());
    server.setMode(QStringLiteral("11"), QString());
    server.setMode(QLatin1String(c.what), QLatin1String(c.mode));
    openAndList();
    if (QLatin1String(c.what) == QLatin1String("list")) {
      EXPECT_EQ(window->lblStatus()->text(), c.status);
      EXPECT_TRUE(itemTexts().isEmpty());
    } else {
      ASSERT_EQ(itemTexts().size(), 1);
      // Exactly one signal must have come by the time the click returns, which shows that the run
      // ended by itself and ended once.
      QSignalSpy done(window, &frmUpdatesFromInet::updatesDone);
      QTest::mouseClick(window->cmdUpdate(), Qt::LeftButton);
      ASSERT_EQ(done.size(), 1);
      EXPECT_EQ(icon(0), 3);
      EXPECT_TRUE(itemTexts()[0].endsWith(QStringLiteral(" ") + txt("TXT_UPDATE_INET_ERRDLING")));
      EXPECT_EQ(window->lblStatus()->text(), c.status);
    }
    EXPECT_TRUE(leftInUpdates().isEmpty()) << leftInUpdates().join(QLatin1Char(',')).toStdString();
    // A download that was cut off must leave the document's files the same byte for byte, not
    // merely the same in content.
    EXPECT_EQ(fileBytes(), before);
    // The server sees the client hang up: what it managed to send stays near what the client
    // read (the socket's buffers and Qt's read buffer), far below what it would have sent.
    ASSERT_TRUE(QTest::qWaitFor([&] { return server.sent().size() > ended; }, 20000));
    // The last word of the server's record is read as the number of bytes sent. A missing record
    // would give 0, which is why the wait above is an assertion.
    const qint64 sent = server.sent().value(ended).section(QLatin1Char(' '), -1).toLongLong();
    // The limit is 32 << 20, or 33554432 bytes. The cast makes the shift a 64-bit one, matching
    // the type of the count.
    EXPECT_LT(sent, qint64(32) << 20);
    delete window;
    window = nullptr;
  }
}

TEST_F(InetWindowTest, AFailedApplicationEndsTheRun) {
  UpdateServer server;
  ASSERT_TRUE(server.ok());
  pointAt(server.base());
  // The second package also continues B2 and could be applied by itself, so if it stays untouched,
  // that is because the run ended and not because of its chain.
  serve(server, {package("B2", "C3", true), package("B2", "D4")});
  openAndList();
  const QString before = snapshot();
  QTest::mouseClick(window->cmdUpdate(), Qt::LeftButton);
  EXPECT_EQ(icon(0), 3);
  EXPECT_TRUE(itemTexts()[0].endsWith(txt("TXT_UPDATE_INET_ERRAPPLYING")));
  // Icon 1 and the absence of a request for uid 12 show together that the second package was not
  // even downloaded.
  EXPECT_EQ(icon(1), 1);
  EXPECT_FALSE(server.requests().contains(QStringLiteral("/start/getupdate.php?uid=12")));
  // The status is the update-from-file window's last text: why the script was rolled back.
  EXPECT_TRUE(window->lblStatus()->text().startsWith(txt("TXT_UPDATE_FILE_FAILED").left(20)))
      << window->lblStatus()->text().toStdString();
  EXPECT_EQ(snapshot(), before);
  EXPECT_EQ(window->cmdCancel()->text(), txt("TXT_UPDATE_INET_CLOSE"));
}

TEST_F(InetWindowTest, APackageWithNoScriptIsMarkedAndEndsTheRun) {
  UpdateServer server;
  ASSERT_TRUE(server.ok());
  pointAt(server.base());
  QString error;
  // The local variable hides the fixture's method of the same name, hence the qualified call.
  const QByteArray script = mrv::packer::buildScript(
      UpdateDbTest::script("B2", "C3|c2b00", {"UPDATE dt SET tt='x' WHERE id=1"}), 3, 4, &error);
  // Every entry is passed over: a name that leaves the folder, and an empty one.
  serve(server, {mrv::packer::storedZip({{QStringLiteral("../s.upd"), script},
                                         {QStringLiteral("e.upd"), QByteArray()}}),
                 package("B2", "D4")});
  openAndList();
  const QByteArray before = fileBytes();
  // Only a bound for the fault: an applying window that never closes by itself is closed here.
  bool hung = false;
  // The applying window is created inside the update window, so the test has no pointer to it and
  // searches the top-level widgets. Hiding it ends its wait and lets the click below return, so
  // the fault shows as a failure and not as a hang.
  QTimer::singleShot(20000, window, [&] {
    for (QWidget* w : QApplication::topLevelWidgets())
      if (w->isVisible() && qobject_cast<frmUpdatesFromFile*>(w)) {
        hung = true;
        w->hide();
      }
  });
  QTest::mouseClick(window->cmdUpdate(), Qt::LeftButton);
  EXPECT_FALSE(hung) << "the applying window kept waiting";
  // A package that applies nothing counts as a failed application, which ends the run, unlike a
  // failed download, after which the next update is tried.
  EXPECT_EQ(icon(0), 3);
  EXPECT_TRUE(itemTexts()[0].endsWith(txt("TXT_UPDATE_INET_ERRAPPLYING")));
  EXPECT_EQ(icon(1), 1);
  EXPECT_FALSE(server.requests().contains(QStringLiteral("/start/getupdate.php?uid=12")));
  EXPECT_EQ(window->lblStatus()->text(),
            QString(txt("TXT_UPDATE_FILE_FAILED"))
                .replace(QStringLiteral("%s"), QStringLiteral("в пакета няма актуализация")));
  EXPECT_EQ(fileBytes(), before);
  EXPECT_TRUE(leftInUpdates().isEmpty()) << leftInUpdates().join(QLatin1Char(',')).toStdString();
}

TEST_F(InetWindowTest, EscStopsADownloadAndASecondEscCloses) {
  UpdateServer server;
  ASSERT_TRUE(server.ok());
  pointAt(server.base());
  serve(server, {package("B2", "C3")});
  server.setMode(QStringLiteral("11"), QStringLiteral("stall-body"));
  // The 1.5 s from SetUp could end the stalled download before the key comes. With 20 s allowed,
  // the end of the wait can be put down to Esc.
  InetTransfer::setIdleTimeoutForTesting(20000);
  openAndList();
  // Esc goes in once the download is under way; it must end the wait at once.
  QTimer poll;
  bool pressed = false;
  // The poll has to run inside the click, which blocks until the run ends. It fires every 20 ms
  // and may refer to locals because it is stopped before they go.
  QObject::connect(&poll, &QTimer::timeout, [&] {
    // The half that the server sends has been read: the download now waits for more.
    if (!pressed && window->lblStatus()->text().endsWith(txt("TXT_UPDATE_INET_DLUPDATE")) &&
        window->pbUpdates(1)->value() >= 45) {
      pressed = true;
      QTest::keyClick(window, Qt::Key_Escape);
    }
  });
  poll.start(20);
  QTest::mouseClick(window->cmdUpdate(), Qt::LeftButton);
  poll.stop();
  EXPECT_TRUE(pressed);
  // The stopped item is marked like a failed one, but the window's status says that the user
  // cancelled.
  EXPECT_EQ(icon(0), 3);
  EXPECT_EQ(window->lblStatus()->text(), txt("TXT_UPDATE_INET_CANCEL"));
  EXPECT_TRUE(window->isVisible());
  EXPECT_TRUE(leftInUpdates().isEmpty());
  EXPECT_EQ(value("SELECT count(*) FROM us"), QStringLiteral("1"));
  // The first Esc only ended the download and left the window open. With nothing running, the same
  // key now closes it.
  QTest::keyClick(window, Qt::Key_Escape);
  EXPECT_FALSE(window->isVisible());
}

TEST_F(InetWindowTest, HttpsWithATrustedCertificateAndRefusalsOfUntrustedOnesAndOfHttp) {
  QTemporaryDir certs;
  const QString cert = certs.filePath(QStringLiteral("cert.pem")),
                key = certs.filePath(QStringLiteral("key.pem"));
  ASSERT_EQ(run(QStringLiteral("openssl"),
                {"req", "-x509", "-newkey", "rsa:2048", "-nodes", "-keyout", key, "-out", cert,
                 "-days", "2", "-subj", "/CN=127.0.0.1", "-addext", "subjectAltName=IP:127.0.0.1"},
                certs.path()),
            0);
  // The plain server is the target of the redirect tried at the end, so it has to exist before the
  // https server, which takes its address.
  UpdateServer plain;
  ASSERT_TRUE(plain.ok());
  UpdateServer server(cert, key, plain.base());
  ASSERT_TRUE(server.ok());
  pointAt(server.base());
  serve(server, {package("B2", "C3")});

  // Not trusted: refused before anything is read.
  openAndList();
  EXPECT_EQ(window->lblStatus()->text(), txt("TXT_UPDATE_INET_ERRCONNECTING"));
  EXPECT_TRUE(itemTexts().isEmpty());
  delete window;
  window = nullptr;

  // The default configuration holds for the whole process. It is kept aside so that the test
  // certificate does not stay trusted in later tests.
  const QSslConfiguration saved = QSslConfiguration::defaultConfiguration();
  QSslConfiguration trusted = saved;
  trusted.addCaCertificates(QSslCertificate::fromPath(cert));
  // This is set before the next window is opened, so that its connections start out with the added
  // certificate.
  QSslConfiguration::setDefaultConfiguration(trusted);
  openAndList();
  ASSERT_EQ(itemTexts().size(), 1);
  QTest::mouseClick(window->cmdUpdate(), Qt::LeftButton);
  EXPECT_EQ(icon(0), 2);
  EXPECT_EQ(value("SELECT max(uti) FROM us"), QStringLiteral("C3"));
  delete window;
  window = nullptr;

  // A redirect from https to http is never followed.
  plain.setList("NO");
  // The certificate is still trusted here, so the refusal can only come from the redirect. The
  // plain server would have answered "NO", and its empty request list proves that it was never
  // asked.
  server.setMode(QStringLiteral("list"), QStringLiteral("to-http"));
  openAndList();
  EXPECT_EQ(window->lblStatus()->text(), txt("TXT_UPDATE_INET_UNKNOWNRESPONSE"));
  EXPECT_TRUE(plain.requests().isEmpty());
  QSslConfiguration::setDefaultConfiguration(saved);
}

TEST_F(InetWindowTest, TheLastIdGoesIntoTheAddressPercentEncoded) {
  // The new row has the higher id and becomes the last update. Its uti holds a space, "&" and "=",
  // which have a meaning of their own in an address.
  db().ExecNonQuery(
      QStringLiteral("INSERT INTO us VALUES (2, 'Z 9&x=1', 'c2z00', 'c2z00', 'upd')"));
  UpdateServer server;
  ASSERT_TRUE(server.ok());
  pointAt(server.base());
  openAndList();
  // The space becomes %20, "&" becomes %26 and "=" becomes %3D. Left as it was, "&" would end the
  // value at "Z 9" and start a second parameter named x.
  EXPECT_EQ(server.requests().value(0),
            QStringLiteral("/start/listupdates.php?luid=Z%209%26x%3D1"));
  // Opening the window and receiving the list must leave its size at 437 by 175.
  EXPECT_EQ(window->size(), QSize(437, 175));
}
