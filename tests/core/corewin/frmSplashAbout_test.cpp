// The splash and About windows: their lines from a fixture database, an empty issue table, a
// database that is not open, a stored date that cannot be read (Error 111), the About window's
// revision and its three ways of closing.
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include "CorewinFixture.h"
#include "IMainForm.h"
#include "NullMainForm.h"
#include "ProgramInfo.h"
#include "cWindows.h"
#include "frmAbout.h"
#include "frmSplash.h"
#include "modDateCode.h"

namespace {

class SplashAboutTest : public CorewinFixture {
 protected:
  // Two issues, four documents of which two have content: lvi 0 and no lvi at all count as none.
  void buildIssues() {
    // Both dates go into one arg() call, which replaces %1 and %2 in a single pass; with chained
    // calls a percent sign inside the first encoded date could be taken for a placeholder.
    buildDocDb(QStringLiteral("INSERT INTO dv (id, dti, dv, vtd) VALUES (1, 1, 12, '%1');"
                              "INSERT INTO dv (id, dti, dv, vtd) VALUES (2, 2, 35, '%2');"
                              "INSERT INTO dt (id, tp, tt, lvi) VALUES (1, 1, 'Закон', 1);"
                              "INSERT INTO dt (id, tp, tt, lvi) VALUES (2, 1, 'Наредба', 2);"
                              "INSERT INTO dt (id, tp, tt, lvi) VALUES (3, 2, 'Решение', 0);"
                              "INSERT INTO dt (id, tp, tt, lvi) VALUES (4, 7, 'Файл', NULL);")
                   .arg(encodeDate(QStringLiteral("2023-02-10")),
                        encodeDate(QStringLiteral("2024-04-19"))));
  }
  // Composed from the running program's revision, so the expected caption follows the build and
  // needs no edit when the revision changes.
  const QString revisionCaption =
      QStringLiteral("Маровинта – версия 6 (") + ProgramInfo::revision() + QLatin1Char(')');
};

TEST_F(SplashAboutTest, SplashLinesFromTheDatabase) {
  buildUserDb();
  buildIssues();
  frmSplash* splash = frmSplash::showSplash();
  ASSERT_NE(splash, nullptr);
  EXPECT_TRUE(splash->isVisible());
  EXPECT_EQ(splash->lblAct()->text(),
            QStringLiteral("Актуална към ДВ, бр. 35 от 19 април 2024 г."));
  EXPECT_EQ(splash->lblDocCount()->text(), QStringLiteral("Брой документи в базата: 2"));
  EXPECT_EQ(cWindows::find(QStringLiteral("frmSplash")), splash);
  shot(splash, QStringLiteral("frmSplash"));
  frmSplash::unloadSplash();
  // The splash can still be read here because unloading only hides it and puts off the deletion.
  EXPECT_FALSE(splash->isVisible());
  // No event loop runs in the test, so the deferred delete has to be delivered by hand. After this
  // line splash is a dangling pointer and may only be compared with, as the lookup below does.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(cWindows::find(QStringLiteral("frmSplash")), nullptr);
}

TEST_F(SplashAboutTest, EmptyIssueTableShowsIssueZeroAndDoesNotStopTheProgram) {
  buildUserDb();
  buildDocDb(QString());
  frmSplash* splash = frmSplash::showSplash();
  ASSERT_NE(splash, nullptr);
  // The expected date comes from the same conversion of the zero date, so the test ties the splash
  // to decodeDate and not to one fixed wording.
  const QString date = decodeDate(QStringLiteral("0000-00-00"), true);
  EXPECT_EQ(splash->lblAct()->text(),
            QStringLiteral("Актуална към ДВ, бр. 0 от ") + date + QStringLiteral(" г."));
  EXPECT_EQ(splash->lblDocCount()->text(), QStringLiteral("Брой документи в базата: 0"));
  frmSplash::unloadSplash();
}

TEST_F(SplashAboutTest, DatabaseNotOpenGivesEmptyValues) {
  buildUserDb();
  // File 0 of the document database gets 4096 bytes of 'x', which is no SQLite header, so the
  // database cannot be opened.
  QFile notADatabase(gDBPath + QStringLiteral("0"));
  ASSERT_TRUE(notADatabase.open(QIODevice::WriteOnly));
  notADatabase.write(QByteArray(4096, 'x'));
  notADatabase.close();
  frmSplash* splash = frmSplash::showSplash();
  ASSERT_NE(splash, nullptr);
  // The two double spaces are intended: the issue number and the date are both empty, and the
  // fixed words around them stay.
  EXPECT_EQ(splash->lblAct()->text(), QStringLiteral("Актуална към ДВ, бр.  от  г."));
  EXPECT_EQ(splash->lblDocCount()->text(), QStringLiteral("Брой документи в базата: "));
  frmSplash::unloadSplash();
}

// A stand-in main window that the failing splash must close.
class MainStandIn : public NullMainForm {
 public:
  QWidget w;
  QList<int> pointers;
  QWidget* window() override { return &w; }
  // Keeps the values in call order, so a test can check that a pointer set at the start is also
  // put back.
  void setMousePointer(int pointer) override { pointers << pointer; }
};

TEST_F(SplashAboutTest, UnreadableDateFailsWithError111AndClosesTheMainWindow) {
  buildUserDb();
  buildDocDb(QStringLiteral("INSERT INTO dv (id, dti, dv, vtd) VALUES (1, 1, 5, '#?');"));
  MainStandIn main;
  main.w.show();
  setMainForm(&main);
  QString text, title;
  // The callback runs while showSplash is blocked in the message box. Its ASSERT_NE leaves only
  // the lambda, and the click on OK is what lets showSplash return.
  onModal([&](QWidget* w) {
    auto* box = qobject_cast<QMessageBox*>(w);
    ASSERT_NE(box, nullptr);
    text = box->text();
    title = box->windowTitle();
    box->button(QMessageBox::Ok)->click();
  });
  EXPECT_EQ(frmSplash::showSplash(), nullptr);
  // The form is withdrawn before main is destroyed at the end of the test; otherwise a pointer to
  // a dead object would stay behind for the next one.
  setMainForm(nullptr);
  EXPECT_EQ(text, QStringLiteral("Error 111: Грешка при зареждането на програмата!"));
  EXPECT_EQ(title, ProgramInfo::title());
  EXPECT_FALSE(main.w.isVisible());
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(cWindows::find(QStringLiteral("frmSplash")), nullptr);
}

TEST_F(SplashAboutTest, AboutTextsAreTheSameAtEveryOpening) {
  buildUserDb();
  buildIssues();
  MainStandIn main;
  setMainForm(&main);
  // The second pass shows that filling in the texts does not use up or alter what they are made
  // from. That window is never shown, so its labels must be ready after construction alone.
  for (int opening = 0; opening < 2; ++opening) {
    frmAbout about;
    EXPECT_EQ(about.windowTitle(), QStringLiteral("За Маровинта 6.0"));
    EXPECT_EQ(about.lblAct()->text(),
              QStringLiteral("Актуална към ДВ, бр. 35 от 19 април 2024 г."));
    EXPECT_TRUE(about.lblAct()->font().bold());
    EXPECT_EQ(about.lblDocCount()->text(), QStringLiteral("Брой документи в базата: 2"));
    EXPECT_EQ(about.Label1()->text(), revisionCaption);
    if (opening == 0) {
      about.show();
      shot(&about, QStringLiteral("frmAbout"));
    }
  }
  setMainForm(nullptr);
  // Each opening records 11 and then 0, hence two pairs. The second pair appears without show(),
  // so it does not depend on the window being displayed.
  EXPECT_EQ(main.pointers, (QList<int>{11, 0, 11, 0}));
}

TEST_F(SplashAboutTest, AboutIssueLineWithoutDateAndWithoutUserDatabase) {
  // This text has a place for the issue number but none for the date, so 35 is filled in and no
  // date may be added.
  buildUserDb(
      QStringLiteral("UPDATE Settings SET Value='Последен брой: %DV' "
                     "WHERE Key='TXT_ABOUT_UPDATED';"));
  buildIssues();
  {
    frmAbout about;
    EXPECT_EQ(about.lblAct()->text(), QStringLiteral("Последен брой: 35"));
  }
  // The options are reset and the file is removed, so the next window finds no stored texts. Its
  // title and both database lines are then empty, while the revision caption stays because it
  // comes from the program.
  resetOptionsForTesting();
  QFile::remove(home.path() + QStringLiteral("/DB/UserDb.db"));
  frmAbout about;
  EXPECT_EQ(about.windowTitle(), QString());
  EXPECT_EQ(about.lblAct()->text(), QString());
  EXPECT_EQ(about.lblDocCount()->text(), QString());
  EXPECT_EQ(about.Label1()->text(), revisionCaption);
}

TEST_F(SplashAboutTest, AboutClosesOnceByOkEscOrAnotherWindow) {
  buildUserDb();
  buildIssues();
  // A key click sends a press and a release, while the third closer sends the release alone.
  // Either must close the window, and the full click must still give one finished signal, not two.
  const std::function<void(frmAbout*)> closers[] = {
      [](frmAbout* a) { QTest::mouseClick(a->cmdOK(), Qt::LeftButton); },
      [](frmAbout* a) { QTest::keyClick(a, Qt::Key_Escape); },
      [](frmAbout* a) { QTest::keyRelease(a, Qt::Key_Escape); },
      [](frmAbout* a) { QTest::keyClick(a, Qt::Key_Return); },
  };
  for (const auto& close : closers) {
    frmAbout about;
    QSignalSpy finished(&about, &QDialog::finished);
    onModal([&close](QWidget* w) { close(qobject_cast<frmAbout*>(w)); });
    about.exec();
    EXPECT_EQ(finished.count(), 1);
    EXPECT_FALSE(about.isVisible());
  }

  frmAbout about;
  QSignalSpy finished(&about, &QDialog::finished);
  about.show();
  // The window has to be active first, since only then can activating the other one take the
  // activation away and close it.
  ASSERT_TRUE(QTest::qWaitForWindowActive(&about));
  QWidget other;
  other.show();
  other.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
  EXPECT_FALSE(about.isVisible());
  EXPECT_EQ(finished.count(), 1);
}

}  // namespace
