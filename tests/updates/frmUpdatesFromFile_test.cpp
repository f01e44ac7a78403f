// The update-from-file window offscreen: a package picked in the open dialog applied while the
// window shows the reader's status, the stop and close button, Esc during the work, automatic
// closing for downloads, and packages that are not packages.
#include "frmUpdatesFromFile.h"

#include <QDir>
#include <QFileDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include "FormDesign.h"
#include "MsgAnswerer.h"
#include "QtTestApp.h"
#include "UpdateDbFixture.h"
#include "WhenShown.h"

namespace {

// The initializer runs before main, so googletest has the environment before it starts any test.
// It also takes ownership of the pointer, which is why nothing here deletes it.
const auto* const kEnv = ::testing::AddGlobalTestEnvironment(new QtTestApp("updates_file_test"));

// Expected texts are looked up by key instead of being written out, so rewording the design does
// not break the comparisons below.
QString txt(const char* key) { return FormDesign::text(QLatin1String(key)); }

// The window's ShowMe and ShowMeEx return only when the window is done, so whatever a test wants
// to do to a shown window has to be arranged beforehand with whenShown.
class FileWindowTest : public UpdateDbTest {
 protected:
  void TearDown() override {
    // The chooser is static and a test's lambda may hold references to its locals. Left in place,
    // it would be called by a later test after those locals are gone.
    frmUpdatesFromFile::setFileChooserForTesting(nullptr);
    UpdateDbTest::TearDown();
  }

  // A package of scripts (name, script) written beside the program folder.
  QString package(const QList<QPair<QString, mrv::packer::Script>>& scripts) {
    // The entries keep the order of the list. Every call writes to the same p.mvu, so a test that
    // needs a package elsewhere has to move it, as the one with a downloaded package does.
    QList<QPair<QString, QByteArray>> entries;
    QString error;
    for (const auto& s : scripts)
      entries.append({s.first, mrv::packer::buildScript(s.second, 9, 99, &error)});
    const QString path = home.filePath(QStringLiteral("p.mvu"));
    EXPECT_TRUE(writeAll(path, mrv::packer::storedZip(entries)));
    return path;
  }

  // Runs `step` on the window once `ready` holds, while the window's modal display runs.
  void whenShown(frmUpdatesFromFile& w, std::function<bool()> ready, std::function<void()> step) {
    // The timer is a child of the window, so it cannot fire after the window is destroyed, even
    // when `ready` never held.
    auto* poll = new QTimer(&w);
    // `ready` and `step` are copied because this function returns before the first tick. Only the
    // window is held by reference, and it outlives its child timer.
    QObject::connect(poll, &QTimer::timeout, [poll, &w, ready, step] {
      if (!w.isVisible() || !ready()) return;
      // Stopping comes first so that the step runs once, even if it spins the event loop itself or
      // closes the window.
      poll->stop();
      step();
    });
    poll->start(10);
  }
};

}  // namespace

TEST_F(FileWindowTest, AnEmptyNameReturnsZeroWithoutShowing) {
  frmUpdatesFromFile w;
  EXPECT_EQ(w.ShowMeEx(nullptr, QString(), false), 0);
  EXPECT_FALSE(w.isVisible());
}

TEST_F(FileWindowTest, APickedPackageIsAppliedAndTheWindowWaitsForClose) {
  const QString path = package({{QStringLiteral("u1.upd"),
                                 script("B2", "C3|c2b00", {"UPDATE dt SET tt='нов' WHERE id=1"})}});
  // The chooser takes the place of the open dialog and also checks the title that the dialog would
  // have carried.
  frmUpdatesFromFile::setFileChooserForTesting([&](QWidget*, const QString& title) {
    EXPECT_EQ(title, txt("TXT_UPDATE_FILE_CHOOSEFILE"));
    return path;
  });
  frmUpdatesFromFile w;
  QString shownStatus, shownButton;
  // The button's caption turning to "Затвори" is the sign that the work is over. The texts are
  // copied at that moment, while the window is still up, and the click is what lets ShowMe return.
  whenShown(
      w, [&] { return w.cmdStop()->text() == QStringLiteral("Затвори"); },
      [&] {
        shownStatus = w.lblStatus()->text();
        shownButton = w.cmdStop()->text();
        QTest::mouseClick(w.cmdStop(), Qt::LeftButton);
      });
  w.ShowMe(nullptr);
  EXPECT_EQ(shownStatus, txt("TXT_UPDATE_FILE_DONE"));
  EXPECT_EQ(w.windowTitle(), txt("TXT_UPDATE_FILE_TITLE"));
  EXPECT_FALSE(w.isVisible());
  EXPECT_EQ(value("SELECT tt FROM dt WHERE id=1"), QStringLiteral("нов"));
  EXPECT_TRUE(QFileInfo::exists(path));  // a package picked by the user stays
  // The unpacked script must be gone from the work folder although the package itself stays.
  EXPECT_FALSE(QFileInfo::exists(home.filePath(QStringLiteral("Updates/u1.upd"))));
}

TEST_F(FileWindowTest, TheOpenDialogStartsInTheUsersDocumentsFolder) {
  QTemporaryDir user;
  ASSERT_TRUE(user.isValid());
  ASSERT_TRUE(QDir(user.path()).mkdir(QStringLiteral("Documents")));
  // The variable belongs to the whole process, so it is saved here and put back as soon as the
  // window returns.
  const QByteArray savedHome = qgetenv("HOME");
  qputenv("HOME", user.path().toUtf8());
  QString shownIn;
  // No chooser is set in this test, so the real dialog opens. The handler has to be registered
  // before ShowMe, which blocks until the dialog is rejected.
  WhenShown::run<QFileDialog>([&](QFileDialog* d) {
    shownIn = d->directory().absolutePath();
    d->reject();
  });
  // Rejecting the dialog makes the window show a message, so the answerer must already be there to
  // take it.
  MsgAnswerer answerer;
  frmUpdatesFromFile w;
  w.ShowMe(nullptr);
  qputenv("HOME", savedHome);
  WhenShown::dropAll();
  EXPECT_EQ(shownIn, user.path() + QStringLiteral("/Documents"));
}

TEST_F(FileWindowTest, ACancelledDialogOrANonPackageTellsTheUser) {
  MsgAnswerer answerer;
  // An empty path from the chooser stands for a cancelled dialog.
  frmUpdatesFromFile::setFileChooserForTesting([](QWidget*, const QString&) { return QString(); });
  frmUpdatesFromFile w;
  w.ShowMe(nullptr);
  EXPECT_EQ(answerer.texts, QStringList{txt("TXT_UPDATE_FILE_CANCEL")});

  const QString bad = home.filePath(QStringLiteral("bad.mvu"));
  ASSERT_TRUE(writeAll(bad, "not a zip at all"));
  // The answerer collects texts across windows. Without clearing, the first window's message would
  // still be in the list compared below.
  answerer.texts.clear();
  frmUpdatesFromFile w2;
  // A file that cannot be read as a package gives 0, not the -1 that a stop by the user gives.
  EXPECT_EQ(w2.ShowMeEx(nullptr, bad, false), 0);
  EXPECT_EQ(answerer.texts,
            QStringList{QString(txt("TXT_UPDATE_FILE_CANCEL"))
                            .replace(QStringLiteral("%s"), QStringLiteral("mvu update"))});
  EXPECT_TRUE(w2.lblStatus()->text().contains(QStringLiteral("не е Маровинта актуализация")));
}

TEST_F(FileWindowTest, AutoCloseHidesAfterTheScriptAndDeletesThePackage) {
  const QString path =
      package({{QStringLiteral("u1.upd"),
                script("B2", "C3|c2b00",
                       {"UPDATE dt SET tt='x' WHERE id=1", "UPDATE dt SET tt='y' WHERE id=1"})}});
  frmUpdatesFromFile w;
  // The result counts one more than the statements of each applied script: two statements in one
  // script give 2 + 1 = 3. One statement gives 2 in the next test, and two scripts of one
  // statement each give 4 in the counters test.
  EXPECT_EQ(w.ShowMeEx(nullptr, path, true), 3);
  // With automatic closing the package counts as a download and is deleted, unlike one picked by
  // the user.
  EXPECT_FALSE(QFileInfo::exists(path));
  EXPECT_EQ(w.lblStatus()->text(), txt("TXT_UPDATE_FILE_DONE"));
  EXPECT_EQ(w.pb()->value(), 100);
}

TEST_F(FileWindowTest, WhatAKilledUpdateUnpackedGoesBeforeTheNextOne) {
  // The leftovers lie both in the folder and in a subfolder, so a cleanup that looks only at the
  // top level fails the last check.
  QDir(home.path()).mkpath(QStringLiteral("Updates/a"));
  ASSERT_TRUE(writeAll(home.filePath(QStringLiteral("Updates/big.upd")), QByteArray(1 << 20, 'x')));
  ASSERT_TRUE(writeAll(home.filePath(QStringLiteral("Updates/a/u2.upd")), "script"));
  // A downloaded package lies in "Updates" itself: it is the one being read and stays until then.
  const QString downloaded = home.filePath(QStringLiteral("Updates/u1F.upd"));
  // The rename needs the folder made above. The package is called u1F.upd and its script u1.upd,
  // so unpacking does not write over the file being read.
  ASSERT_TRUE(
      QFile::rename(package({{QStringLiteral("u1.upd"),
                              script("B2", "C3|c2b00", {"UPDATE dt SET tt='x' WHERE id=1"})}}),
                    downloaded));
  frmUpdatesFromFile w;
  EXPECT_EQ(w.ShowMeEx(nullptr, downloaded, true), 2);
  EXPECT_EQ(value("SELECT tt FROM dt WHERE id=1"), QStringLiteral("x"));
  // AllEntries takes in folders and Hidden adds dot files, so an empty list means that the
  // subfolder "a" went too, along with the downloaded package.
  EXPECT_EQ(QDir(home.filePath(QStringLiteral("Updates")))
                .entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
            QStringList());
}

TEST_F(FileWindowTest, CountersOverTheScriptsOfOnePackage) {
  // The cases share one database and depend on their order. The last id starts at B2 and stays
  // there after the refused A1. The second case moves it to C3 before its second script fails, the
  // third goes from C3 through D4 to E5, and the fourth is refused because D4 is no longer the
  // last id.
  const struct {
    const char* label;
    QList<QPair<QString, mrv::packer::Script>> scripts;
    qint32 result;
    QString status;
    QString uti;
  } cases[] = {
      {"chain fails",
       {{"u1.upd", script("A1", "C3|c2b00", {"UPDATE dt SET tt='x'"})}},
       0,
       txt("TXT_UPDATE_FILE_CANTAPPLY"),
       "B2"},
      {"second fails",
       {{"u1.upd", script("B2", "C3|c2b00", {"UPDATE dt SET tt='x'"})},
        {"u2.upd", script("C3", "D4|c2b01", {"UPDATE nosuch SET a=1"})}},
       0,
       QString(),
       "C3"},
      {"both in folders",
       {{"a/u1.upd", script("C3", "D4|c2b01", {"UPDATE dt SET tt='x'"})},
        {"a/b/u2.upd", script("D4", "E5|c2b02", {"UPDATE dt SET tt='y'"})}},
       4,
       txt("TXT_UPDATE_FILE_DONE"),
       "E5"},
      {"applied twice",
       {{"u1.upd", script("D4", "E5|c2b02", {"UPDATE dt SET tt='x'"})}},
       0,
       txt("TXT_UPDATE_FILE_CANTAPPLY"),
       "E5"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    frmUpdatesFromFile w;
    EXPECT_EQ(w.ShowMeEx(nullptr, package(c.scripts), true), c.result);
    // An empty status means that the text is not compared, only the result and the last id.
    if (!c.status.isEmpty()) {
      EXPECT_EQ(w.lblStatus()->text(), c.status);
    }
    // In "second fails" the result is 0 although the first script stays applied, so the id is what
    // tells how far the package got. Ordering by id as well settles rows with an equal cdt.
    EXPECT_EQ(value("SELECT uti FROM us ORDER BY cdt DESC, id DESC"), c.uti);
  }
}

// The status line is one line of the design: a longer text wraps and the window grows under it,
// so that the text shows whole and nothing lies over anything else; a short one keeps the design.
TEST_F(FileWindowTest, TheStatusShowsWholeHoweverLongItIs) {
  // A script that continues A1 is refused both from B2 and from C3, so the second case does not
  // depend on the first having moved the chain.
  const struct {
    const char* label;
    QByteArray chain;
    QString status;
    bool grows;
  } cases[] = {
      {"applied", "B2", txt("TXT_UPDATE_FILE_DONE"), false},
      {"refused", "A1", txt("TXT_UPDATE_FILE_CANTAPPLY"), true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    const QString path = package(
        {{QStringLiteral("u1.upd"), script(c.chain, "C3|c2b00", {"UPDATE dt SET tt='x'"})}});
    frmUpdatesFromFile w;
    // The size is taken before the status gets its text, so it is the measure for any growth.
    const QSize designed = w.size();
    whenShown(
        w, [&] { return w.cmdStop()->text() == QStringLiteral("Затвори"); },
        [&] {
          QLabel* l = w.lblStatus();
          EXPECT_EQ(l->text(), c.status);
          // A label one line high holds one line, even a pixel short of its font's height.
          EXPECT_LE(l->heightForWidth(l->width()), qMax(l->height(), l->fontMetrics().height()))
              << "the status is cut";
          // The comparison works both ways: the long text must make the window higher, and the
          // short one must not.
          EXPECT_EQ(w.height() > designed.height(), c.grows) << w.height();
          EXPECT_EQ(w.width(), designed.width());
          // Each control must lie inside the window and clear of the other three. A window that
          // grew without moving what is under the label would fail here.
          QList<QWidget*> controls{l, w.pb(), w.lbUpdates(), w.cmdStop()};
          for (QWidget* a : controls) {
            EXPECT_TRUE(w.rect().contains(a->geometry())) << a->objectName().toStdString();
            for (QWidget* b : controls)
              EXPECT_TRUE(a == b || !a->geometry().intersects(b->geometry()))
                  << a->objectName().toStdString() << " over " << b->objectName().toStdString();
          }
          // Without automatic closing the display ends only by this click.
          w.cmdStop()->click();
        });
    w.ShowMeEx(nullptr, path, false);
  }
}

TEST_F(FileWindowTest, EscDuringTheWorkStopsItAndRollsTheScriptBack) {
  // The big script continues C3, the id that the first script leaves, so it is reached only after
  // the first one is applied.
  mrv::packer::Script big = script("C3", "D4|c2b01", {});
  // 400 rows of about 2000 bytes give the bar enough steps for the key to land in the middle of
  // the script.
  for (int i = 0; i < 400; ++i)
    big.statements.append("REPLACE INTO de3 VALUES (" + QByteArray::number(1000 + i) +
                          ", 1, 'x', '', '" + QByteArray(2000, 'z') + "', '1')");
  const QString path = package({{QStringLiteral("u1.upd"),
                                 script("B2", "C3|c2b00", {"UPDATE dt SET tt='first' WHERE id=1"})},
                                {QStringLiteral("u2.upd"), big}});
  frmUpdatesFromFile w;
  // Esc from the progress itself, once the second script is well under way: however fast the
  // machine, the key comes while the script runs.
  bool pressed = false;
  bool second = false;  // the bar starts again from below for the second script
  int last = -1;
  QObject::connect(w.pb(), &QProgressBar::valueChanged, &w, [&](int percent) {
    // A fall of the percentage, for example from 100 to 0, marks the start of the second script.
    // `last` begins at -1, so the first value reported is never taken for a fall.
    second = second || percent < last;
    last = percent;
    if (pressed || !second || percent <= 10 ||
        w.lblStatus()->text() != txt("TXT_UPDATE_FILE_APPLY"))
      return;
    // Set before the key is sent, so that a value change raised while the key is handled cannot
    // press it again.
    pressed = true;
    QTest::keyClick(&w, Qt::Key_Escape);
  });
  // The stop gives -1 for the whole package although its first script was applied. The checks
  // below tell the two apart: C3 and 'first' remain, and none of the 400 rows do.
  EXPECT_EQ(w.ShowMeEx(nullptr, path, false), -1);
  EXPECT_TRUE(pressed);
  EXPECT_FALSE(w.isVisible());
  EXPECT_EQ(value("SELECT uti FROM us ORDER BY cdt DESC, id DESC"), QStringLiteral("C3"));
  EXPECT_EQ(value("SELECT count(*) FROM de3", 3), QStringLiteral("1"));
  EXPECT_EQ(value("SELECT tt FROM dt WHERE id=1"), QStringLiteral("first"));
}

TEST_F(FileWindowTest, APackageWhoseEveryEntryIsPassedOverSaysNothingWasApplied) {
  QString error;
  const QByteArray good = mrv::packer::buildScript(
      script("B2", "C3|c2b00", {"UPDATE dt SET tt='x' WHERE id=1"}), 9, 99, &error);
  const QString path = home.filePath(QStringLiteral("p.mvu"));
  const QString expected =
      QString(txt("TXT_UPDATE_FILE_FAILED"))
          .replace(QStringLiteral("%s"), QStringLiteral("в пакета няма актуализация"));
  const QString before = snapshot();
  for (const bool autoClose : {true, false}) {
    SCOPED_TRACE(autoClose ? "downloaded" : "picked");
    // The entries hold a script that would apply, so only their names, or the lack of content,
    // keep them out. The package is written again in each round, so the second does not rely on
    // what the first left behind.
    ASSERT_TRUE(writeAll(path, mrv::packer::storedZip({{QStringLiteral("../u1.upd"), good},
                                                       {QStringLiteral("/tmp/u2.upd"), good},
                                                       {QStringLiteral("empty.upd"), {}}})));
    frmUpdatesFromFile w;
    QString shown;
    // Only the picked package waits for a click; the downloaded one has to close by itself.
    if (!autoClose)
      whenShown(
          w, [&] { return w.cmdStop()->text() == QStringLiteral("Затвори"); },
          [&] {
            shown = w.lblStatus()->text();
            QTest::mouseClick(w.cmdStop(), Qt::LeftButton);
          });
    // Only a bound for the fault: a window that never ends its work is closed here.
    bool hung = false;
    // The window is the timer's context, so the call is dropped when the window goes out of scope
    // before the 20 seconds are over.
    QTimer::singleShot(20000, &w, [&] {
      if (!w.isVisible()) return;
      hung = true;
      shown = w.lblStatus()->text();
      w.hide();
    });
    const qint32 result = w.ShowMeEx(nullptr, path, autoClose);
    EXPECT_FALSE(hung) << "the window kept waiting on " << shown.toStdString();
    EXPECT_EQ(w.lblStatus()->text(), expected);
    if (autoClose) {
      EXPECT_EQ(result, 0);
    } else {
      EXPECT_EQ(shown, expected);
    }
    EXPECT_EQ(w.cmdStop()->text(), QStringLiteral("Затвори"));
    EXPECT_EQ(snapshot(), before);
    EXPECT_TRUE(QDir(home.filePath(QStringLiteral("Updates"))).entryList(QDir::Files).isEmpty());
  }
}

namespace {

// The window with an Esc that comes while the script's last statement is in hand: the applier
// counts each statement before it runs, and no event is let through after that until the end.
class EscAtTheLastStatement : public frmUpdatesFromFile {
 public:
  explicit EscAtTheLastStatement(int statements) : m_last(statements) {}
  qint32& statementCounter() override {
    qint32& counter = frmUpdatesFromFile::statementCounter();
    // For a script of two statements the key is posted when the counter stands at 1, just before
    // the second is counted. The flag keeps it to one key, since the hook may be called again with
    // the same value.
    if (!posted && counter == m_last - 1) {
      posted = true;
      // Posting only queues the key, and the event queue owns the event from then on. A direct key
      // click would be handled at once, inside the applier's own call.
      QCoreApplication::postEvent(this,
                                  new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier));
    }
    return counter;
  }
  bool posted = false;

 private:
  int m_last;
};

}  // namespace

TEST_F(FileWindowTest, EscAtTheLastStatementEitherRollsBackOrReportsTheUpdateApplied) {
  const QString path = package(
      {{QStringLiteral("u1.upd"),
        script("B2", "C3|c2b00",
               {"UPDATE dt SET tt='x' WHERE id=1", "UPDATE dt SET tt='last' WHERE id=1"})}});
  const QString before = snapshot();
  // The number has to match the statements in the script above; otherwise the key would come at
  // another moment or not at all.
  EscAtTheLastStatement w(2);
  const qint32 result = w.ShowMeEx(nullptr, path, true);
  EXPECT_TRUE(w.posted);
  // -1 tells the Internet window "stopped, not applied": then nothing may have changed.
  if (result == -1) {
    // The snapshot covers the case that matters most: a stop reported to the caller while the
    // changes were kept.
    EXPECT_EQ(snapshot(), before) << "stopped, yet the update was committed";
  } else {
    EXPECT_GT(result, 0);
    EXPECT_EQ(value("SELECT tt FROM dt WHERE id=1"), QStringLiteral("last"));
  }
  // The key came before the commit: the stop rolls the script back.
  EXPECT_EQ(result, -1);
  EXPECT_EQ(value("SELECT uti FROM us ORDER BY cdt DESC, id DESC"), QStringLiteral("B2"));
}
