// The walk's last steps, after every other file of steps: closing all windows and leaving the
// program through its menu.
#include <gtest/gtest.h>

#include <QPointer>

#include "Desktop.h"
#include "ModStaticOptions.h"
#include "MsgAnswerer.h"
#include "clsOptions.h"
#include "frmMDIForm.h"

namespace {

TEST(LastSteps, CloseAllLeavesTheInfoWindow) {
  Desktop::clickMenu(QStringLiteral("mnuWindows"), 3);
  ASSERT_TRUE(
      Desktop::waitFor([] { return Desktop::windows(QStringLiteral("frmDocument")).isEmpty(); }));
  Desktop::expectAlive();
  Desktop::expectInfoFillsAndStaysBehind();
  Desktop::shot("all-closed");
}

TEST(LastSteps, ExitEndsTheProgram) {
  MsgAnswerer yes(getOptions().DBProperty(QStringLiteral("TXT_YES")));
  QPointer<frmMDIForm> m(Desktop::main());
  Desktop::clickMenu(QStringLiteral("mnuFile"), 15);
  EXPECT_TRUE(Desktop::waitFor([m] { return !m || !m->isVisible(); })) << "the program stayed";
  EXPECT_EQ(yes.texts.size(), 1);
}

}  // namespace
