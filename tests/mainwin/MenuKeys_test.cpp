// Menu shortcuts typed on the shown, active main window reach their menu commands.
#include <QAction>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QSignalSpy>
#include <QTest>

#include "MainWinFixture.h"
#include "MainWinLoader.h"
#include "SearchStandIn.h"
#include "WebBrowser.h"
#include "cSingleInstance.h"
#include "cWindowTypes.h"
#include "cWindows.h"
#include "frmCalculatori.h"
#include "frmMDIForm.h"
#include "frmMain.h"
#include "modMain.h"

namespace {

class MenuKeysTest : public MainWinFixture {
 protected:
  void SetUp() override {
    MainWinFixture::SetUp();
    gMDIClosed = false;
    cWindowTypes::add("frmMain", [] { return new frmMain; });
    cWindowTypes::add("frmSearch", [] { return new frmSearch; });
    WebBrowser::setRootFolder(home.path());
    buildDocs();
    buildUser();
    MainWinLoader::loadActive(main, QStringLiteral("mrv-keys-test"));
  }
  void TearDown() override {
    MainWinLoader::unload(main);
    MainWinFixture::TearDown();
  }
  // The key goes where the user's typing would go: the focused widget of the active window.
  void type(Qt::Key key, Qt::KeyboardModifiers mods = Qt::ControlModifier) {
    QWidget* target = QApplication::focusWidget();
    QTest::keyClick(target ? target : main.data(), key, mods);
  }
  QPointer<frmMDIForm> main;
};

}  // namespace

TEST_F(MenuKeysTest, CtrlGShowsTheSearchWindow) {
  ASSERT_FALSE(cWindows::find("frmSearch"));
  type(Qt::Key_G);
  QWidget* search = cWindows::find("frmSearch");
  ASSERT_TRUE(search);
  EXPECT_TRUE(search->isVisible());
}

TEST_F(MenuKeysTest, CtrlQAsksBeforeQuitting) {
  QSignalSpy unloaded(main.data(), &frmMDIForm::unloaded);
  MsgAnswerer no(text("TXT_NO"));
  type(Qt::Key_Q);
  EXPECT_EQ(no.texts, QStringList{text("TXT_MDI_RUSUREQUIT")});
  EXPECT_EQ(unloaded.count(), 0);
  EXPECT_TRUE(main->isVisible());
}

TEST_F(MenuKeysTest, ClipboardKeysStillReachATextBox) {
  // The menu's own Ctrl+A must not swallow the key that the item hands to the focused control.
  type(Qt::Key_G);
  auto* search = qobject_cast<frmSearch*>(cWindows::find("frmSearch"));
  ASSERT_TRUE(search);
  search->txtSearch->setText("закон");
  search->txtSearch->setFocus();
  search->txtSearch->deselect();
  ASSERT_EQ(QApplication::focusWidget(), search->txtSearch);
  type(Qt::Key_A);
  EXPECT_EQ(search->txtSearch->selectedText(), "закон");
}

// The Extras menu's "Калкулатори" opens the one calculator window, and a second choice brings the
// same window forward.
TEST_F(MenuKeysTest, ExtrasCalculatorsOpensTheCalculatorWindow) {
  cWindowTypes::add("frmCalculatori", [] { return new frmCalculatori; });
  QAction* item = nullptr;
  for (QAction* a : main->findChildren<QAction*>()) {
    if (a->text().remove(QLatin1Char('&')) == QStringLiteral("Калкулатори")) item = a;
  }
  ASSERT_TRUE(item);
  item->trigger();
  QWidget* calc = cWindows::find("frmCalculatori");
  ASSERT_TRUE(calc);
  EXPECT_TRUE(calc->isVisible());
  item->trigger();
  EXPECT_EQ(cWindows::findAll("frmCalculatori").size(), 1);
}
