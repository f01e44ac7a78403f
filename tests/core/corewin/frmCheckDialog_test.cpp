// The stored-file warning: its answer for each button with and without the box ticked, the
// setting it leaves, the close box, Esc and Enter, and a missing user database.
#include "frmCheckDialog.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include "CorewinFixture.h"
#include "clsOptions.h"

namespace {

// Opens the warning modally, answers it from a handler and checks two outcomes: the number left in
// iResult and the OPT_ARWARNING setting. The tests pass run a function that clicks or types on the
// open dialog; run registers it, blocks in exec and returns the answer. The setting is then read
// through getOptions, after the dialog is gone. Tests that expect a stored value call buildUserDb
// first.
class CheckDialogTest : public CorewinFixture {
 protected:
  // Shows the warning as its callers do and answers it with `act`; returns iResult.
  static int run(const std::function<void(frmCheckDialog*)>& act) {
    frmCheckDialog dialog;
    EXPECT_EQ(dialog.iResult, -1);
    // Has to be registered before exec, which blocks until the dialog closes. The function is
    // copied into the handler.
    onModal([act](QWidget* w) {
      auto* d = qobject_cast<frmCheckDialog*>(w);
      ASSERT_NE(d, nullptr);
      act(d);
    });
    dialog.exec();
    return dialog.iResult;
  }
  // Gives an empty string when there is no user database.
  static QString setting() { return getOptions().DBProperty(QStringLiteral("OPT_ARWARNING")); }
};

TEST_F(CheckDialogTest, ButtonsAnswerAndTheTickedBoxTurnsTheWarningOff) {
  // A ticked box counts with either button: ticked and cancelled gives answer 2 and setting "0",
  // just as ticked and confirmed gives 1 and "0".
  const struct {
    bool tick;
    bool ok;
    int result;
    const char* setting;
  } cases[] = {
      {true, true, 1, "0"}, {true, false, 2, "0"}, {false, true, 1, "1"}, {false, false, 2, "1"}};
  for (const auto& c : cases) {
    // Each row needs a new start: the first two leave "0", and the assertion below expects "1"
    // before the dialog opens.
    resetOptionsForTesting();
    buildUserDb();
    ASSERT_EQ(setting(), QStringLiteral("1"));
    const int result = run([&c](frmCheckDialog* d) {
      if (c.tick) QTest::mouseClick(d->chkDontShow(), Qt::LeftButton);
      QTest::mouseClick(c.ok ? d->OKButton() : d->CancelButton(), Qt::LeftButton);
    });
    EXPECT_EQ(result, c.result) << c.tick << c.ok;
    EXPECT_EQ(setting(), QLatin1String(c.setting)) << c.tick << c.ok;
  }
}

TEST_F(CheckDialogTest, CloseBoxLeavesMinusOneAndStoresNothing) {
  buildUserDb();
  EXPECT_EQ(run([](frmCheckDialog* d) {
              // Ticking alone stores nothing. The setting is written when a button answers, so
              // closing afterwards leaves it at "1".
              QTest::mouseClick(d->chkDontShow(), Qt::LeftButton);
              d->close();
            }),
            -1);
  EXPECT_EQ(setting(), QStringLiteral("1"));
}

TEST_F(CheckDialogTest, EscDoesNothingAndEnterActsOnTheFocusedButtonOnly) {
  buildUserDb();
  // Starts false so that the test fails if the handler never runs.
  bool stillOpen = false;
  bool noDefault = true;
  EXPECT_EQ(run([&](frmCheckDialog* d) {
              shot(d, QStringLiteral("frmCheckDialog"));
              QTest::keyClick(d, Qt::Key_Escape);
              stillOpen = d->isVisible();
              // Enter on the check box presses no button.
              d->chkDontShow()->setFocus();
              QTest::keyClick(d->chkDontShow(), Qt::Key_Return);
              // Combined with the earlier value, so the dialog must have survived both Esc and
              // Enter on the check box.
              stillOpen = stillOpen && d->isVisible();
              // A QDialog hands Enter to its default button. With none, the key does something
              // only on a button that has the focus, as Cancel has next.
              noDefault = !d->OKButton()->isDefault() && !d->CancelButton()->isDefault();
              d->CancelButton()->setFocus();
              QTest::keyClick(d->CancelButton(), Qt::Key_Return);
            }),
            2);
  EXPECT_TRUE(stillOpen);
  EXPECT_TRUE(noDefault);
}

TEST_F(CheckDialogTest, TextsAsDesignedAndNoUserDatabaseStoresNothing) {
  EXPECT_EQ(run([](frmCheckDialog* d) {
              // These are expectations rather than assertions, so a wrong text still lets the
              // handler reach the click that closes the dialog.
              EXPECT_EQ(d->windowTitle(), QStringLiteral("Внимание"));
              EXPECT_TRUE(d->lblContent()->text().startsWith(
                  QStringLiteral("За да можете да попълвате формулярите")));
              EXPECT_TRUE(d->lblContent()->text().endsWith(QStringLiteral("деинсталирайте нея.")));
              QTest::mouseClick(d->chkDontShow(), Qt::LeftButton);
              QTest::mouseClick(d->OKButton(), Qt::LeftButton);
            }),
            1);
  // The button's answer does not depend on storage: it is 1 although the ticked box had no
  // database to be written to.
  EXPECT_EQ(setting(), QString());
}

}  // namespace
