// The update-from-file window offscreen: a package picked in the open dialog applied while the
// window shows the reader's status, the stop and close button, Esc during the work, automatic
// closing for downloads, and packages that are not packages.
#include "frmUpdatesFromFile.h"

#include <QDir>
#include <QFileDialog>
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

const auto* const kEnv = ::testing::AddGlobalTestEnvironment(new QtTestApp("updates_file_test"));

QString txt(const char* key) { return FormDesign::text(QLatin1String(key)); }

class FileWindowTest : public UpdateDbTest {
 protected:
  void TearDown() override {
    frmUpdatesFromFile::setFileChooserForTesting(nullptr);
    UpdateDbTest::TearDown();
  }

  // A package of scripts (name, script) written beside the program folder.
  QString package(const QList<QPair<QString, mrv::packer::Script>>& scripts) {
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
    auto* poll = new QTimer(&w);
    QObject::connect(poll, &QTimer::timeout, [poll, &w, ready, step] {
      if (!w.isVisible() || !ready()) return;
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
  frmUpdatesFromFile::setFileChooserForTesting([&](QWidget*, const QString& title) {
    EXPECT_EQ(title, txt("TXT_UPDATE_FILE_CHOOSEFILE"));
    return path;
  });
  frmUpdatesFromFile w;
  QString shownStatus, shownButton;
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
  EXPECT_FALSE(QFileInfo::exists(home.filePath(QStringLiteral("Updates/u1.upd"))));
}

TEST_F(FileWindowTest, TheOpenDialogStartsInTheUsersDocumentsFolder) {
  QTemporaryDir user;
  ASSERT_TRUE(user.isValid());
  ASSERT_TRUE(QDir(user.path()).mkdir(QStringLiteral("Documents")));
  const QByteArray savedHome = qgetenv("HOME");
  qputenv("HOME", user.path().toUtf8());
  QString shownIn;
  WhenShown::run<QFileDialog>([&](QFileDialog* d) {
    shownIn = d->directory().absolutePath();
    d->reject();
  });
  MsgAnswerer answerer;
  frmUpdatesFromFile w;
  w.ShowMe(nullptr);
  qputenv("HOME", savedHome);
  WhenShown::dropAll();
  EXPECT_EQ(shownIn, user.path() + QStringLiteral("/Documents"));
}

TEST_F(FileWindowTest, ACancelledDialogOrANonPackageTellsTheUser) {
  MsgAnswerer answerer;
  frmUpdatesFromFile::setFileChooserForTesting([](QWidget*, const QString&) { return QString(); });
  frmUpdatesFromFile w;
  w.ShowMe(nullptr);
  EXPECT_EQ(answerer.texts, QStringList{txt("TXT_UPDATE_FILE_CANCEL")});

  const QString bad = home.filePath(QStringLiteral("bad.mvu"));
  ASSERT_TRUE(writeAll(bad, "not a zip at all"));
  answerer.texts.clear();
  frmUpdatesFromFile w2;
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
  EXPECT_EQ(w.ShowMeEx(nullptr, path, true), 3);
  EXPECT_FALSE(QFileInfo::exists(path));
  EXPECT_EQ(w.lblStatus()->text(), txt("TXT_UPDATE_FILE_DONE"));
  EXPECT_EQ(w.pb()->value(), 100);
}

TEST_F(FileWindowTest, CountersOverTheScriptsOfOnePackage) {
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
    if (!c.status.isEmpty()) {
      EXPECT_EQ(w.lblStatus()->text(), c.status);
    }
    EXPECT_EQ(value("SELECT uti FROM us ORDER BY cdt DESC, id DESC"), c.uti);
  }
}

TEST_F(FileWindowTest, EscDuringTheWorkStopsItAndRollsTheScriptBack) {
  mrv::packer::Script big = script("C3", "D4|c2b01", {});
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
    second = second || percent < last;
    last = percent;
    if (pressed || !second || percent <= 10 ||
        w.lblStatus()->text() != txt("TXT_UPDATE_FILE_APPLY"))
      return;
    pressed = true;
    QTest::keyClick(&w, Qt::Key_Escape);
  });
  EXPECT_EQ(w.ShowMeEx(nullptr, path, false), -1);
  EXPECT_TRUE(pressed);
  EXPECT_FALSE(w.isVisible());
  EXPECT_EQ(value("SELECT uti FROM us ORDER BY cdt DESC, id DESC"), QStringLiteral("C3"));
  EXPECT_EQ(value("SELECT count(*) FROM de3", 3), QStringLiteral("1"));
  EXPECT_EQ(value("SELECT tt FROM dt WHERE id=1"), QStringLiteral("first"));
}
