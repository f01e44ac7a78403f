// The article details window on a fixture of its own: the forms of an article across versions,
// the links tree with its paging and lazy expansion, opening a node, and bad parameters.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>
#include <ostream>

#include "ModStaticOptions.h"
#include "NullMainForm.h"
#include "OpeningInfoForm.h"
#include "QStringPrinter.h"
#include "QtTestApp.h"
#include "TestHome.h"
#include "TestWindows.h"
#include "cWindows.h"
#include "clsOptions.h"
#include "frmChenDetails.h"
#include "frmDocVersions.h"
#include "modDateCode.h"

namespace {

// Registered while globals are initialised, before the tests run. GoogleTest owns the environment
// and deletes it.
const auto* const kApp =
    ::testing::AddGlobalTestEnvironment(new QtTestApp("versions_details_test"));

// Returns the date as it came, apart from outer blanks, so the tests can expect exact labels such
// as "ДВ бр. 5 от 2005-02-02".
class PlainDates : public NullMainForm {
 public:
  QString getRightDate(QString& sDate, const QString&) override { return sDate.trimmed(); }
};

// Act 1 (file 1): "Чл. 1" is element 10, then 11, then 10 again; "Чл. 2" has an empty heading
// and a stored CR LF. 25 acts in file 2 and three other documents in file 3 link to "Чл. 1";
// element 200 also sits in file 4 under another act.
QStringList fixture() {
  QString f0 = QStringLiteral(
                   "INSERT INTO dt VALUES (1, 1, 'Закон за пробите', '', '', 'bxqx6', 13, 1);\n"
                   "INSERT INTO dv VALUES (11, 1, 10, '%1', 'New');\n"
                   "INSERT INTO dv VALUES (12, 1, 20, '%2', 'Chg');\n"
                   "INSERT INTO dv VALUES (13, 1, 30, '%3', 'Xyz');\n"
                   "INSERT INTO dv VALUES (14, 1, 0, '%4', 'Chg');\n")
                   .arg(encodeDate("2005-01-01"), encodeDate("2006-01-01"),
                        encodeDate("2007-01-01"), encodeDate("2008-01-01"));
  QString f2, f3, f4;
  for (int i = 0; i < 25; ++i) {
    // The ids of one act run in step: for i = 0 it is title 100, version 1000, element 200 and
    // structure row 5000. The tree keys T100, V1000 and E5000|1000 checked below come from these.
    const int act = 100 + i;
    f0 += QStringLiteral("INSERT INTO dt VALUES (%1, 1, 'Акт %2', '', '', '2005-01-01', %3, 2);\n")
              .arg(act)
              .arg(i, 2, 10, QLatin1Char('0'))
              .arg(1000 + i);
    f0 += QStringLiteral("INSERT INTO dv VALUES (%1, %2, 5, '%3', 'New');\n")
              .arg(1000 + i)
              .arg(act)
              .arg(encodeDate("2005-02-02"));
    // This row is the link itself: element 200 + i of file 2 points to "Чл. 1" of title 1.
    f0 += QStringLiteral("INSERT INTO el VALUES (NULL, 2, %1, '', 1, 'Чл. 1', '');\n").arg(200 + i);
    f2 += QStringLiteral("INSERT INTO de2 VALUES (%1, %2, 'Чл. 9', 'Свързан', 'x', '5');\n")
              .arg(200 + i)
              .arg(act);
    f2 += QStringLiteral("INSERT INTO ds2 VALUES (%1, %2, %3, 0);\n")
              .arg(5000 + i)
              .arg(1000 + i)
              .arg(200 + i);
  }
  for (int j = 0; j < 3; ++j) {
    // The first document has no date, which is why its label ends in empty brackets; the other two
    // get 2010-05-01 and 2010-05-02.
    f0 += QStringLiteral("INSERT INTO dt VALUES (%1, 4, 'Указание %1', '', '', '%2', %3, 3);\n")
              .arg(300 + j)
              .arg(j == 0 ? QString() : encodeDate(QStringLiteral("2010-05-0%1").arg(j)))
              .arg(400 + j);
    f0 += QStringLiteral("INSERT INTO el VALUES (NULL, 3, %1, '', 1, 'Чл. 1', '');\n").arg(400 + j);
    f3 += QStringLiteral("INSERT INTO de3 VALUES (%1, %2, '', '', 'y', '7');\n")
              .arg(400 + j)
              .arg(300 + j);
  }
  // Element ids are unique only within a file: 200 in file 2 belongs to act 100, but in file 4 to
  // act 124. A lookup by id without the file would find the wrong act.
  f0 += QStringLiteral("INSERT INTO el VALUES (NULL, 4, 200, '', 1, 'Чл. 1', '');\n");
  f4 += QStringLiteral("INSERT INTO de4 VALUES (200, 124, 'Чл. 3', '', 'z', '5');\n");
  // The ds1 rows tie versions to forms: version 11 has element 10, version 12 has 11, versions 13
  // and 14 have 10 again. That gives the A, B, A sequence for the history.
  const QString f1 = QStringLiteral(
      "INSERT INTO de1 VALUES (10, 1, 'Чл. 1', ' Предмет ', ' Текст А ', '5');\n"
      "INSERT INTO de1 VALUES (11, 1, 'Чл. 1', 'Предмет', 'Текст Б', '5');\n"
      "INSERT INTO de1 VALUES (20, 1, 'Чл. 2', '', 'ред 1' || char(13) || char(10) || 'ред 2', "
      "'5');\n"
      "INSERT INTO ds1 VALUES (1, 11, 10, 0);\n"
      "INSERT INTO ds1 VALUES (2, 12, 11, 0);\n"
      "INSERT INTO ds1 VALUES (3, 13, 10, 0);\n"
      "INSERT INTO ds1 VALUES (4, 14, 10, 0);\n"
      "INSERT INTO ds1 VALUES (5, 13, 20, 0);\n");
  return {f0, f1, f2, f3, f4};
}

class ArticleDetailsTest : public TestHome {
 protected:
  // An ASSERT that fails in a called function leaves just that function, so the failure is checked
  // after each step before going on.
  void SetUp() override {
    TestHome::SetUp();
    if (HasFatalFailure()) return;
    openDatabases(fixture());
    if (HasFatalFailure()) return;
    setMainForm(&main);
    setInfoForm(&info);
  }
  // The order matters: the global form pointers are cleared before the members they point to die,
  // and windows waiting for deletion are destroyed while the test home still exists.
  void TearDown() override {
    setInfoForm(nullptr);
    setMainForm(nullptr);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    TestHome::TearDown();
  }
  // The caller deletes the window or lets it close itself. 42 is the opener's id, which comes back
  // as the last field of info.opened.
  frmChenDetails* open(const QString& params) {
    auto* w = new frmChenDetails;
    w->setArticle(42, params);
    w->show();
    return w;
  }
  // Lists the top-level nodes as key and number of children, for example "OTHER(3)", so one
  // comparison checks both the grouping and the counts.
  static QStringList keys(QTreeWidget* tree) {
    QStringList out;
    for (int i = 0; i < tree->topLevelItemCount(); ++i) {
      QTreeWidgetItem* root = tree->topLevelItem(i);
      out << root->data(0, frmChenDetails::kKeyRole).toString() +
                 QStringLiteral("(%1)").arg(root->childCount());
    }
    return out;
  }
  // Walks the whole tree, children of collapsed nodes included, and returns null for an unknown
  // key. Children not yet loaded are not found.
  static QTreeWidgetItem* node(QTreeWidget* tree, const QString& key) {
    for (QTreeWidgetItemIterator it(tree); *it; ++it)
      if ((*it)->data(0, frmChenDetails::kKeyRole).toString() == key) return *it;
    return nullptr;
  }

  // Plain members, so they outlive TearDown, which still needs them registered until it clears the
  // pointers.
  PlainDates main;
  OpeningInfoForm info;
};

TEST_F(ArticleDetailsTest, HistoryGroupsTheFormsOfTheArticle) {
  QPointer<frmChenDetails> w = open(QStringLiteral("Чл. 1|10|1"));
  // Issue 0 is left out; A, B, A again: three entries, both A marked, the older one chosen.
  QComboBox* history = w->cboHistory();
  ASSERT_EQ(history->count(), 3);
  // The newest version comes first: issue 30 at index 0, issue 20 at 1, issue 10 at 2. The star
  // marks entries whose form is element 10, the one the window was opened with.
  EXPECT_EQ(history->itemText(0).left(6), QStringLiteral("*  30 "));
  EXPECT_TRUE(history->itemText(1).startsWith(QStringLiteral("Изменен")));
  EXPECT_TRUE(history->itemText(2).startsWith(QStringLiteral("* ")));
  EXPECT_EQ(history->currentIndex(), 2);
  // The fixture stores the heading and the text with blanks around them; matching at the very
  // start and end shows that they are trimmed.
  EXPECT_TRUE(w->Text1()->toPlainText().startsWith(QStringLiteral("Предмет")));
  EXPECT_TRUE(w->Text1()->toPlainText().endsWith(QStringLiteral("Текст А")));
  EXPECT_EQ(w->windowTitle(), QStringLiteral("Чл. 1 от Закон за пробите"));
  history->setFocus();
  // One step up from index 2 lands on issue 20, whose form is element 11 with "Текст Б".
  QTest::keyClick(history, Qt::Key_Up);
  EXPECT_TRUE(w->Text1()->toPlainText().endsWith(QStringLiteral("Текст Б")));
  delete w;

  // No heading: the text alone; a stored CR LF gains a CR.
  EXPECT_EQ(frmChenDetails::lineBreaksToCrLf("a\r\nb\nc"), QStringLiteral("a\r\r\nb\r\nc"));
  // The first window is deleted above because assigning to a QPointer does not free the old
  // object.
  w = open(QStringLiteral("Чл. 2|20|1"));
  EXPECT_TRUE(w->Text1()->toPlainText().startsWith(QStringLiteral("ред 1")));
  delete w;
}

TEST_F(ArticleDetailsTest, LinksTreePagesExpandsAndOpens) {
  QPointer<frmChenDetails> w = open(QStringLiteral("Чл. 1|10|1"));
  QTreeWidget* tree = w->tvwPrepratki();
  EXPECT_EQ(keys(tree), (QStringList{"LAWS(21)", "empty(0)", "OTHER(3)"}));
  // The title already holds the number 300; the empty brackets are the missing date.
  EXPECT_EQ(node(tree, "D300")->text(0), QStringLiteral("Указание 300 ()"));
  EXPECT_TRUE(w->cmdRight()->isEnabled());
  EXPECT_FALSE(w->cmdLeft()->isEnabled());
  EXPECT_FALSE(w->cmdOpen()->isEnabled());

  // Collapse the documents, then page: acts 21 to 25, no documents; the collapse is kept.
  node(tree, "OTHER")->setExpanded(false);
  QTest::mouseClick(w->cmdRight(), Qt::LeftButton);
  // The offset counts entries, not pages: the second page starts at 20, so its first act is "Акт
  // 20", the 21st counting from zero.
  EXPECT_EQ(w->pageOffset(), 20);
  EXPECT_EQ(keys(tree), QStringList{"LAWS(5)"});
  EXPECT_EQ(tree->topLevelItem(0)->child(0)->text(0), QStringLiteral("Акт 20"));
  EXPECT_FALSE(w->cmdRight()->isEnabled());
  EXPECT_TRUE(w->cmdLeft()->isEnabled());
  QTest::mouseClick(w->cmdLeft(), Qt::LeftButton);
  EXPECT_FALSE(node(tree, "OTHER")->isExpanded());
  EXPECT_FALSE(w->cmdLeft()->isEnabled());

  // A title unfolds into its versions and a version into its elements, by keys.
  QTreeWidgetItem* act = node(tree, "T100");
  ASSERT_TRUE(act);
  tree->setFocus();
  tree->setCurrentItem(act);
  // Right on a collapsed node expands it. The child count is read straight afterwards, so the
  // children must be in place by the time the key press returns.
  QTest::keyClick(tree->viewport(), Qt::Key_Right);
  ASSERT_EQ(act->childCount(), 1);
  QTreeWidgetItem* version = act->child(0);
  EXPECT_EQ(version->data(0, frmChenDetails::kKeyRole).toString(), "V1000");
  EXPECT_EQ(version->text(0), QStringLiteral("ДВ бр. 5 от 2005-02-02"));
  tree->setCurrentItem(version);
  QTest::keyClick(tree->viewport(), Qt::Key_Right);
  ASSERT_EQ(version->childCount(), 1);
  QTreeWidgetItem* element = version->child(0);
  // The key joins the structure row and the version, since opening an element needs both: the
  // version to show and the place in it.
  EXPECT_EQ(element->data(0, frmChenDetails::kKeyRole).toString(), "E5000|1000");
  EXPECT_EQ(element->text(0), QStringLiteral("Чл. 9 Свързан"));

  // Roots open nothing; an element opens its version at its place, with the opener's id.
  QTest::mouseClick(tree->viewport(), Qt::LeftButton, {},
                    tree->visualItemRect(node(tree, "LAWS")).center());
  EXPECT_FALSE(w->cmdOpen()->isEnabled());
  QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(element).center());
  EXPECT_TRUE(w->cmdOpen()->isEnabled());
  QTest::mouseClick(w->cmdOpen(), Qt::LeftButton);
  // The tree has grown by now. A node outside the view has a rectangle outside the viewport, and a
  // click there would miss it.
  QTreeWidgetItem* doc = node(tree, "D301");
  tree->scrollToItem(doc);
  // The single click comes first because an item view treats a double click as a plain press
  // unless the same item was pressed before.
  QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(doc).center());
  QTest::mouseDClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(doc).center());
  // An element opens version 1000 at row 5000; a document has no such place and opens at "top".
  // The third field matches the second column of dt, 1 for the acts and 4 for the documents.
  EXPECT_EQ(info.opened, (QStringList{"1000|V1000|1|5000||42", "301|D301|4|top||42"}));

  // After a page change nothing is selected: Open does nothing.
  QTest::mouseClick(w->cmdRight(), Qt::LeftButton);
  // Makes the current item null for certain, so the call below tests openLinkNode with a null
  // node.
  tree->setCurrentItem(nullptr);
  w->openLinkNode(tree->currentItem());
  EXPECT_EQ(info.opened.size(), 2);

  // Closing only schedules the deletion, and no event loop runs here to carry it out. Delivering
  // the deferred delete lets the QPointer show that the window is gone.
  QTest::keyClick(w, Qt::Key_Escape);
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(w.isNull());
}

TEST_F(ArticleDetailsTest, ItsOwnPopUpsKeepItOpenAndAnotherWindowClosesIt) {
  QWidget other;
  other.setWindowTitle(QStringLiteral("other"));
  QPointer<frmChenDetails> w = open(QStringLiteral("Чл. 1|10|1"));
  // Activation arrives from the window system some time after show(). The window must really be
  // active first, or the later checks on losing activation would prove nothing.
  ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == w; }));
  // It opens with its first control focused, every control inside it.
  EXPECT_EQ(QApplication::focusWidget(), w->cboHistory());
  EXPECT_EQ(TestWindows::controlsOutside(w), QStringList());

  // A click on the history, Alt+Down from the keyboard and a right click on the text open the
  // window's own pop-ups (the history's list, the text's menu); the window stays.
  QComboBox* history = w->cboHistory();
  // The lambdas hold references to locals and run one after another in the loop below, each
  // starting from an active window with no pop-up.
  const std::function<void()> opens[] = {
      [&] { QTest::mouseClick(history, Qt::LeftButton); },
      [&] { QTest::keyClick(history, Qt::Key_Down, Qt::AltModifier); },
      [&] {
        QWidget* text = w->Text1()->viewport();
        // Sent straight to the viewport, which is the widget that receives mouse input in a scroll
        // area.
        QContextMenuEvent menu(QContextMenuEvent::Mouse, text->rect().center(),
                               text->mapToGlobal(text->rect().center()));
        QApplication::sendEvent(text, &menu);
      }};
  for (const auto& openPopup : opens) {
    openPopup();
    QWidget* popup = nullptr;
    // Waits until the pop-up holds the focus, not just until it is visible: the move of focus away
    // from the window is the moment at which it could wrongly close.
    ASSERT_TRUE(QTest::qWaitFor([&] {
      popup = QApplication::activePopupWidget();
      return popup && popup->isVisible() && QGuiApplication::focusWindow() == popup->windowHandle();
    }));
    QTest::keyClick(popup, Qt::Key_Escape);
    // The pop-up must be gone and the window active again before the next round, otherwise that
    // round could find the old pop-up.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !QApplication::activePopupWidget(); }));
    ASSERT_TRUE(w) << "closed by its own pop-up";
    ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == w; }));
    EXPECT_TRUE(w->isVisible());
  }

  // The links tree shows a long entry whole, scrolling if need be.
  node(w->tvwPrepratki(), QStringLiteral("T100"))
      ->setText(0, QStringLiteral("Закон за изменение и допълнение на Закона за данъците върху "
                                  "доходите на физическите лица, обн. ДВ бр. 118 от 2005 г."));
  EXPECT_EQ(TestWindows::cutEntries(w->tvwPrepratki()), QStringList());

  // Another window of the program taking the activation closes it.
  other.show();
  // show() alone need not activate a window, and the details window closes on the change of
  // activation.
  other.activateWindow();
  ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == &other; }));
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(w.isNull());
}

TEST_F(ArticleDetailsTest, TheHistoryWindowHoldsItsControls) {
  frmDocVersions h;
  // Version 11 belongs to act 1 of the fixture. It is set before show(), so the list can be filled
  // by the time the window is exposed.
  h.dvi = 11;
  h.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&h));
  EXPECT_GT(h.ListView1()->count(), 0);
  EXPECT_EQ(TestWindows::controlsOutside(&h), QStringList());
}

TEST_F(ArticleDetailsTest, BadParametersAndArticlesWithoutLinks) {
  struct Case {
    QString params;
    QStringList tree;
  };
  // The first three cases cannot be read: a word for a number, a missing field, and a number above
  // the 32-bit maximum of 2147483647. They leave the tree empty. The last three are well formed
  // but have no links, which shows as the single node NONE. The quote and the tag in one label
  // must pass as ordinary text in the query and on screen.
  const Case cases[] = {
      {QStringLiteral("Чл. 1|x|1"), {}},
      {QStringLiteral("Чл. 1|10"), {}},
      {QStringLiteral("Чл. 1|10|99999999999"), {}},
      {QStringLiteral("Чл. 2|20|1"), {"NONE(0)"}},
      {QStringLiteral("Чл. 'а' <b>|20|1"), {"NONE(0)"}},
      {QStringLiteral("Чл. 1|10|777"), {"NONE(0)"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.params.toStdString());
    frmChenDetails* w = open(c.params);
    EXPECT_EQ(keys(w->tvwPrepratki()), c.tree);
    // Neither an empty tree nor the NONE node may offer paging.
    EXPECT_FALSE(w->cmdRight()->isEnabled());
    EXPECT_FALSE(w->cmdLeft()->isEnabled());
    delete w;
  }
}

}  // namespace
