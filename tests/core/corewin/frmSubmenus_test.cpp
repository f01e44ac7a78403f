// The browser panes' pop-up menu: its items for an act and for other documents, the hidden
// page-setup item, clicks handed to the document window, clicks with no window or a closed one,
// and the pop-up through the browser customizer's context-menu event.
#include "frmSubmenus.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QMenu>

#include "CorewinFixture.h"
#include "IDocumentForm.h"
#include "WBCustomizer.h"
#include "WebBrowser.h"

namespace {

class DocumentStandIn : public QWidget, public IDocumentForm {
 public:
  explicit DocumentStandIn(const QString& type) : type(type) {}
  void HTMLMenu_Click(qint16& Index) override {
    clicks << Index;
    // Withdrawing the document from inside its own handler also checks that the menu copes with
    // losing its receiver in the middle of a click.
    frmSubmenus::instance().setDocumentForm(nullptr);
  }
  QString documentType() const override { return type; }
  QWidget* documentWindow() override { return this; }
  QString type;
  QList<int> clicks;
};

class SubmenusTest : public CorewinFixture {
 protected:
  void TearDown() override {
    menus().mnuHTML()->hide();
    menus().setDocumentForm(nullptr);
    CorewinFixture::TearDown();
  }
  static frmSubmenus& menus() { return frmSubmenus::instance(); }
};

TEST_F(SubmenusTest, ItemsForActsAndOtherDocuments) {
  EXPECT_EQ(&menus(), &frmSubmenus::instance());
  EXPECT_FALSE(menus().isVisible());
  const QStringList captions = {
      "Копирай",       "Запиши като...", "Форматиране на страница", "Предпечатен изглед", "Печат",
      "Въведи случай", "Бележки",        "Наблюдавай документ"};
  // The captions are matched by index, so kItems must not exceed the eight entries of the list.
  for (int i = 0; i < frmSubmenus::kItems; ++i)
    EXPECT_EQ(menus().mnuHTMLelem(i)->text(), captions[i]);
  // Item 7 is enabled for type "1" alone; an empty type counts as another document.
  const struct {
    QString type;
    bool watch;
  } cases[] = {{"1", true}, {"2", false}, {"5", false}, {"", false}};
  for (const auto& c : cases) {
    DocumentStandIn doc(c.type);
    // Item 5 is switched off first, so the later check proves that showing the menu enables it
    // again.
    menus().mnuHTMLelem(5)->setEnabled(false);
    menus().showHTMLMenu(&doc, QPoint(10, 10));
    EXPECT_TRUE(menus().mnuHTML()->isVisible());
    EXPECT_EQ(menus().DocumentForm(), &doc);
    EXPECT_FALSE(menus().mnuHTMLelem(2)->isVisible());
    EXPECT_TRUE(menus().mnuHTMLelem(5)->isEnabled());
    EXPECT_TRUE(menus().mnuHTMLelem(6)->isEnabled());
    EXPECT_EQ(menus().mnuHTMLelem(7)->isEnabled(), c.watch) << c.type.toStdString();
    if (c.watch) shot(menus().mnuHTML(), QStringLiteral("mnuHTML"));
    menus().mnuHTML()->hide();
  }
}

TEST_F(SubmenusTest, ClickGoesToTheWindowThatPoppedTheMenuUp) {
  DocumentStandIn doc(QStringLiteral("1"));
  menus().showHTMLMenu(&doc, QPoint(10, 10));
  menus().mnuHTMLelem(4)->trigger();
  EXPECT_EQ(doc.clicks, QList<int>{4});
  EXPECT_EQ(menus().DocumentForm(), nullptr);
  // Cleared by the window's handler: a later click has no receiver.
  menus().mnuHTMLelem(0)->trigger();
  EXPECT_EQ(doc.clicks, QList<int>{4});
}

TEST_F(SubmenusTest, ClickWithoutOrAfterTheWindowDoesNothing) {
  menus().mnuHTMLelem(1)->trigger();
  auto* doc = new DocumentStandIn(QStringLiteral("1"));
  menus().setDocumentForm(doc);
  // The window goes away without telling the menu, so DocumentForm() must turn null by itself; a
  // kept raw pointer would make the next click use freed memory.
  delete doc;
  EXPECT_EQ(menus().DocumentForm(), nullptr);
  menus().mnuHTMLelem(1)->trigger();
}

TEST_F(SubmenusTest, BrowserContextMenuGivesWayToOurs) {
  DocumentStandIn doc(QStringLiteral("2"));
  // The browser is a child of doc and is deleted with it.
  auto* browser = new WebBrowser(&doc);
  WBCustomizer customizer;
  customizer.setHostBrowser(browser);
  frmSubmenus::attach(&customizer, &doc);
  doc.show();
  // The event is sent to the viewport, and its global position is worked out from the browser's
  // own coordinates.
  QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(5, 5),
                          browser->mapToGlobal(QPoint(5, 5)));
  QCoreApplication::sendEvent(browser->viewport(), &event);
  EXPECT_TRUE(menus().mnuHTML()->isVisible());
  EXPECT_EQ(menus().DocumentForm(), &doc);
  EXPECT_FALSE(menus().mnuHTMLelem(7)->isEnabled());
  // The browser's own menu would have been a second pop-up.
  EXPECT_EQ(QApplication::activePopupWidget(), menus().mnuHTML());
  menus().mnuHTMLelem(3)->trigger();
  EXPECT_EQ(doc.clicks, QList<int>{3});
}

}  // namespace
