// The browser customizer on a real offscreen browser: accelerators switched off never reach it,
// enabled ones raise OnAcceleratorDown, the context menu can be cancelled or switched off.
#include "WBCustomizer.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QContextMenuEvent>
#include <QDialog>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

#include "PlatformTestApp.h"
#include "WebBrowser.h"

namespace {

// Records the keys that reach the browser itself.
class ProbeBrowser : public WebBrowser {
 public:
  using WebBrowser::WebBrowser;
  // In order of arrival and with their modifiers; a key the customizer keeps back leaves no entry.
  QList<QKeyCombination> keys;

 protected:
  void keyPressEvent(QKeyEvent* e) override {
    const int k = e->key();
    // QTest::keyClick with a modifier also sends the modifier's own key press. Counted, Ctrl+A
    // would give two entries instead of one.
    if (k != Qt::Key_Control && k != Qt::Key_Shift && k != Qt::Key_Alt) keys << e->keyCombination();
    WebBrowser::keyPressEvent(e);
  }
};

// The numbers of one OnAcceleratorDown signal. Ctrl+F is stored as key 70, ext 16.
struct Accelerator {
  int key, ext;
};

// Gives each test a shown window with a browser in it and a customizer attached. The handlers
// record every signal and answer with cancelKeys or cancelMenu as they stand at that moment, so a
// test can change the answer between two keys.
class WBCustomizerTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { platformTestApp(); }
  void SetUp() override {
    window.resize(400, 300);
    // The window owns the browser as its Qt parent, so no test deletes it.
    browser = new ProbeBrowser(&window);
    auto* layout = new QVBoxLayout(&window);
    layout->addWidget(browser);
    browser->setBodyHtml(QStringLiteral("<p>Текст</p>"));
    customizer.setHostBrowser(browser);
    customizer.setContextMenusOn(true);
    // The second number is the plain modifier code, 17 for Ctrl, although the signal later reports
    // Ctrl as 16. The four calls set Ctrl+F on, and Ctrl+N, Ctrl+O and F5 without a modifier off.
    customizer.SetAccelerator(70, 17, true);
    customizer.SetAccelerator(78, 17, false);
    customizer.SetAccelerator(79, 17, false);
    customizer.SetAccelerator(116, 0, false);
    QObject::connect(&customizer, &WBCustomizer::OnAcceleratorDown,
                     [this](int key, int ext, bool& cancel) {
                       raised.push_back({key, ext});
                       // The handler runs inside the emit, so the answer is in place when the
                       // customizer goes on.
                       cancel = cancelKeys;
                     });
    QObject::connect(&customizer, &WBCustomizer::OnContextMenu, [this](bool& cancel) {
      ++menuRequests;
      cancel = cancelMenu;
    });
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    browser->setFocus();
  }

  // Declared before the customizer and so destroyed after it: the customizer goes while its host
  // browser still exists.
  QWidget window;
  ProbeBrowser* browser = nullptr;
  WBCustomizer customizer;
  std::vector<Accelerator> raised;
  bool cancelKeys = true;
  bool cancelMenu = true;
  int menuRequests = 0;
};

TEST_F(WBCustomizerTest, SwitchedOffAcceleratorsNeverReachTheBrowserNorTheWindow) {
  int shortcutFired = 0;
  // The window has a Ctrl+O of its own. Keeping the key from the browser alone would not be
  // enough, since the shortcut could still fire.
  auto* action = new QAction(&window);
  action->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_O));
  window.addAction(action);
  QObject::connect(action, &QAction::triggered, [&] { ++shortcutFired; });

  QTest::keyClick(browser, Qt::Key_N, Qt::ControlModifier);
  QTest::keyClick(browser, Qt::Key_O, Qt::ControlModifier);
  QTest::keyClick(browser, Qt::Key_F5);
  EXPECT_TRUE(browser->keys.isEmpty());
  EXPECT_TRUE(raised.empty());
  EXPECT_EQ(shortcutFired, 0);

  // Only the combination that was switched off: Shift+F5 and a plain N still arrive.
  QTest::keyClick(browser, Qt::Key_N);
  QTest::keyClick(browser, Qt::Key_F5, Qt::ShiftModifier);
  EXPECT_EQ(browser->keys.size(), 1);  // Shift+F5 is an accelerator and was cancelled
  ASSERT_EQ(raised.size(), 1u);
  EXPECT_EQ(raised[0].key, 116);

  // Once switched on again, the key reaches the browser.
  customizer.SetAccelerator(78, 17, true);
  // Without this the handler would cancel Ctrl+N as an accelerator, and the count below would stay
  // at 1.
  cancelKeys = false;
  QTest::keyClick(browser, Qt::Key_N, Qt::ControlModifier);
  EXPECT_EQ(browser->keys.size(), 2);
}

TEST_F(WBCustomizerTest, CtrlFRaisesOnAcceleratorDownWith70And16) {
  QTest::keyClick(browser, Qt::Key_F, Qt::ControlModifier);
  ASSERT_EQ(raised.size(), 1u);
  EXPECT_EQ(raised[0].key, 70);
  EXPECT_EQ(raised[0].ext, 16);
  EXPECT_TRUE(browser->keys.isEmpty());  // cancelled: kept from the browser

  cancelKeys = false;
  // Ctrl+A was never given to SetAccelerator and still raises the signal: a combination that is
  // not set counts as enabled.
  QTest::keyClick(browser, Qt::Key_A, Qt::ControlModifier);
  ASSERT_EQ(raised.size(), 2u);
  EXPECT_EQ(raised[1].key, 65);
  ASSERT_EQ(browser->keys.size(), 1);
  EXPECT_EQ(browser->keys[0], QKeyCombination(Qt::ControlModifier, Qt::Key_A));

  // Plain typing is no accelerator.
  QTest::keyClick(browser, Qt::Key_F);
  EXPECT_EQ(raised.size(), 2u);
  EXPECT_EQ(browser->keys.size(), 2);
  EXPECT_EQ(customizer.HostWindow(), &window);
}

TEST_F(WBCustomizerTest, ContextMenuCanBeCancelledOrSwitchedOff) {
  // The browser's own menu pops up without blocking; close it again at once.
  auto requestMenu = [&] {
    const QPoint at(10, 10);
    // Sent to the viewport, where a scroll area gets its mouse input. sendEvent returns after the
    // handling, so the popup is either open by then or was never shown.
    QContextMenuEvent e(QContextMenuEvent::Mouse, at, browser->viewport()->mapToGlobal(at));
    QApplication::sendEvent(browser->viewport(), &e);
    QWidget* popup = QApplication::activePopupWidget();
    if (popup) popup->close();
    return popup != nullptr;
  };

  EXPECT_FALSE(requestMenu());
  EXPECT_EQ(menuRequests, 1);

  cancelMenu = false;
  EXPECT_TRUE(requestMenu());
  EXPECT_EQ(menuRequests, 2);

  // cancelMenu is still false, so the setting alone holds the menu back. The signal isn't raised
  // either: the count stays at 2.
  customizer.setContextMenusOn(false);
  EXPECT_FALSE(requestMenu());
  EXPECT_EQ(menuRequests, 2);
}

TEST_F(WBCustomizerTest, LetsGoOfTheBrowserAndReportsDialogControls) {
  customizer.setHostBrowser(nullptr);
  EXPECT_EQ(customizer.HostWindow(), nullptr);
  // SetUp switched Ctrl+N off, so its arrival shows that the released browser is no longer
  // filtered.
  QTest::keyClick(browser, Qt::Key_N, Qt::ControlModifier);
  EXPECT_EQ(browser->keys.size(), 1);
  EXPECT_TRUE(raised.empty());

  customizer.setHostBrowser(browser);
  int pageSetups = 0;
  QObject::connect(&customizer, &WBCustomizer::PageSetupRequested, [&] { ++pageSetups; });
  customizer.ShowPageSetup();
  EXPECT_EQ(pageSetups, 1);

  QDialog dialog;
  dialog.setWindowTitle(QStringLiteral("Page Setup"));
  auto* label = new QLabel(QStringLiteral("Paper"), &dialog);
  auto* button = new QPushButton(QStringLiteral("Headers and Footers"), &dialog);
  QStringList seen;
  QObject::connect(&customizer, &WBCustomizer::EnumDlgWindows,
                   [&](QWidget* dlg, const QString& cls, QWidget* control, const QString& text) {
                     EXPECT_EQ(dlg, &dialog);
                     seen << cls + u':' + text;
                     // The cast relies on the text: of the controls here, the label alone reads
                     // "Paper".
                     if (text == QStringLiteral("Paper"))
                       static_cast<QLabel*>(control)->setText(QStringLiteral("Хартия"));
                   });
  // The test raises the browser's signal itself, with the dialog never shown. The dialog is
  // reported first, then its controls in the order they were made, and a handler may change a
  // control on the way.
  emit browser->dialogOpening(&dialog);
  EXPECT_EQ(seen, (QStringList{QStringLiteral("QDialog:Page Setup"), QStringLiteral("QLabel:Paper"),
                               QStringLiteral("QPushButton:Headers and Footers")}));
  EXPECT_EQ(label->text(), QStringLiteral("Хартия"));
  Q_UNUSED(button);
}

}  // namespace
