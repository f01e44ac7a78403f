// The search, results and date-picker windows as the user reaches them: from the real main
// window's menu, toolbar, Ctrl+G and typing, with real keys and clicks, on the small files.
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QAbstractItemView>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTest>
#include <QToolBar>
#include <QTreeWidget>

#include "FormDesign.h"
#include "ISearchForm.h"
#include "InfoTestEnv.h"
#include "MainWinLoader.h"
#include "MsgAnswerer.h"
#include "SearchFixture.h"
#include "TestWindows.h"
#include "Twips.h"
#include "WebBrowser.h"
#include "cDB.h"
#include "cDBMul.h"
#include "cWindowTypes.h"
#include "cWindows.h"
#include "frmDateChooser.h"
#include "frmDocument.h"
#include "frmMDIForm.h"
#include "frmMain.h"
#include "frmResult.h"
#include "frmSearch.h"
#include "modListView.h"
#include "modMain.h"
#include "registerPersonalWindowTypes.h"
#include "registerSearchWindowTypes.h"
#include "stCalendar.h"

namespace {

// The button captions that OpeningManyAsksFirst hands to MsgAnswerer as the user's answers.
const QString kOK = QStringLiteral("ОК");
const QString kCancel = QStringLiteral("Отказ");

// Expected messages are looked up by the same keys as in the form texts, so a new wording there
// needs no change in the tests.
QString text(const char* key) { return FormDesign::text(QLatin1String(key)); }

// Typed characters, Cyrillic too: each key carries the letter's code, as a keyboard sends it.
void typeText(QWidget* w, const QString& text) {
  // The key code is that of the capital letter, while the text keeps the letter as given: "д" goes
  // out as the key of "Д" with the text "д". Capitals are sent without Shift too.
  for (QChar c : text)
    QTest::sendKeyEvent(QTest::Click, w, Qt::Key(c.toUpper().unicode()), QString(c),
                        Qt::NoModifier);
}

// Each test starts with the real main window loaded and active and no search window yet. The
// helpers act as the user does, through keys and clicks. Most of the effects come through the
// event loop, so the tests wait for a state before they check it.
class SearchWindowsTest : public InfoEnv {
 protected:
  void SetUp() override {
    InfoEnv::SetUp();
    // A failed ASSERT in the base class just leaves that function. Without this check the set-up
    // would go on with half an environment.
    if (HasFatalFailure()) return;
    // The page template and its pictures, so that document windows build.
    for (const QString& name :
         QDir(QStringLiteral(MRV_SOURCE_DIR "/data/html")).entryList(QDir::Files))
      QFile::copy(QStringLiteral(MRV_SOURCE_DIR "/data/html/") + name,
                  home.filePath(QStringLiteral("HTML/") + name));
    // These globals outlive a test, so they are cleared before a new main window is loaded.
    setMainForm(nullptr);
    setInfoForm(nullptr);
    gMDIClosed = false;
    // The window types have to be known before load(), since the info window is expected to be a
    // frmMain right after it.
    cWindowTypes::add(QStringLiteral("frmMain"), [] { return new frmMain; });
    registerSearchWindowTypes();
    ASSERT_EQ(MainWinLoader::load(mdi, QStringLiteral("mrv-search")), frmMDIForm::Loaded);
    info = dynamic_cast<frmMain*>(gInfoForm());
    ASSERT_TRUE(info);
    mdi->resize(1000, 750);
    mdi->show();
    mdi->sizeInfoWindow();
    mdi->activateWindow();
    // Keys go to the widget with the focus, and a window has that only while it is active, so no
    // test may start before this.
    ASSERT_TRUE(QTest::qWaitForWindowActive(mdi));
  }
  void TearDown() override {
    // Without this mark the search window answers a close request by hiding itself. It is set
    // before the main window is unloaded so that the search window can really close.
    if (ISearchForm* s = openSearchForm()) s->setGoClose(true);
    MainWinLoader::unload(mdi);
    InfoEnv::TearDown();
  }
  // Eight guidelines beside the fixture's documents, for lists of many hits.
  QStringList docFiles() const override {
    QStringList files = searchDocFiles();
    // Each guideline needs an element row in file 3 and a title row in file 0 under the same id,
    // 700 to 707. All have one date, so the list falls back to sorting by title, from "Наредба 0"
    // to "Наредба 7".
    for (int i = 0; i < 8; ++i) {
      files[3] += QStringLiteral("INSERT INTO de3 VALUES (%1, %1, 'top', '', 'Текст.', '1');\n")
                      .arg(700 + i);
      files[0] +=
          QStringLiteral("INSERT INTO dt VALUES (%1, 4, 'Наредба %2', '', '', '%3', %1, 3);\n")
              .arg(700 + i)
              .arg(i)
              .arg(searchDate("2011-01-01"));
    }
    return files;
  }

  // Null until the window is first opened. After that it is the same window whether shown or
  // hidden, so callers check isVisible() themselves.
  frmSearch* search() const { return cWindows::find<frmSearch>(); }
  // Ctrl+G where the user's typing goes.
  frmSearch* ctrlG() {
    // With no focus widget the key goes to the main window itself.
    QWidget* target = QApplication::focusWidget();
    QTest::keyClick(target ? target : mdi.data(), Qt::Key_G, Qt::ControlModifier);
    frmSearch* s = search();
    // Null means that the window did not come up or did not become active in time, so one ASSERT
    // in the test covers both.
    return s && waitActive(s) ? s : nullptr;
  }
  // Esc hides the search window and the main window is active again.
  bool escape(frmSearch* s) {
    QTest::keyClick(s->txtSearch, Qt::Key_Escape);
    // Waiting for the main window as well matters, because the next ctrlG() sends its key to
    // whatever has the focus then.
    return QTest::qWaitFor([&] { return !s->isVisible() && QApplication::activeWindow() == mdi; });
  }
  static bool waitActive(QWidget* w) {
    return QTest::qWaitFor([w] { return w->isVisible() && QApplication::activeWindow() == w; });
  }
  // Types the query over the selected text and presses Enter.
  void run(frmSearch* s, const QString& text, bool titlesOnly) {
    // The box is clicked just when its state differs, as a click would otherwise turn the wanted
    // state off.
    if (s->chkTitlesOnly->isChecked() != titlesOnly)
      QTest::mouseClick(s->chkTitlesOnly, Qt::LeftButton);
    s->txtSearch->setFocus();
    s->txtSearch->selectAll();
    // The first typed letter replaces the selected text. An empty query types nothing, so the old
    // text has to be deleted by a key of its own.
    if (text.isEmpty()) QTest::keyClick(s->txtSearch, Qt::Key_Delete);
    typeText(s->txtSearch, text);
    QTest::keyClick(s->txtSearch, Qt::Key_Return);
  }
  // Counts on findAll() listing the newest window last. Null when no search has left a list yet,
  // which the tests for refused queries rely on.
  frmResult* lastResult() const {
    const QList<QWidget*> all = cWindows::findAll(QStringLiteral("frmResult"));
    return all.isEmpty() ? nullptr : qobject_cast<frmResult*>(all.last());
  }
  static QStringList keysOf(const frmResult* r) {
    QStringList out;
    for (int i = 0; i < r->ListView1->topLevelItemCount(); ++i)
      out << r->ListView1->topLevelItem(i)->data(0, frmResult::KeyRole).toString();
    return out;
  }
  // The tags are expected in the order in which the windows were opened, so a test can tell which
  // document came second.
  static QStringList documentTags() {
    QStringList out;
    for (QWidget* w : cWindows::findAll(QStringLiteral("frmDocument"))) out << cWindows::tag(w);
    return out;
  }
  static void select(frmResult* r, const QList<int>& rows) {
    QTreeWidget* list = r->ListView1;
    list->clearSelection();
    for (int row : rows) {
      QTreeWidgetItem* item = list->topLevelItem(row);
      // visualItemRect() is relative to the viewport, so a row scrolled out of view would give a
      // point that the click cannot hit.
      list->scrollToItem(item);
      // Ctrl adds each row to the selection; a plain click would leave just the last row selected.
      // With no rows given, the cleared selection stays empty.
      QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::ControlModifier,
                        QPoint(20, list->visualItemRect(item).center().y()));
    }
  }
  // The user clicks the results window's caption: it comes in front of the other child windows.
  static void front(frmResult* r) {
    auto* sub = qobject_cast<QMdiSubWindow*>(r->parentWidget());
    // A failed ASSERT leaves this helper but not the test that called it, so the test goes on and
    // fails at its next check.
    ASSERT_TRUE(sub && sub->mdiArea());
    sub->mdiArea()->setActiveSubWindow(sub);
    sub->raise();
  }
  // Walks the whole tree, nested categories too, and gives the first node with this exact text, or
  // null.
  static QTreeWidgetItem* node(QTreeWidget* tree, const QString& text) {
    for (QTreeWidgetItemIterator it(tree); *it; ++it)
      if ((*it)->text(0) == text) return *it;
    return nullptr;
  }
  // Uses the Space key on the current item and not setCheckState(), so that the change takes the
  // user's path. The item stays current afterwards.
  static void toggle(QTreeWidget* tree, QTreeWidgetItem* item) {
    tree->setFocus();
    tree->setCurrentItem(item);
    QTest::keyClick(tree, Qt::Key_Space);
  }

  // Becomes null by itself when the main window is deleted, so it cannot be left pointing at a
  // window that is gone.
  QPointer<frmMDIForm> mdi;
  frmMain* info = nullptr;
};

// Closing hides the window and does not delete it, so every way back has to give the same object
// with the user's input intact.
TEST_F(SearchWindowsTest, ReachedFromTheMainWindowAndHiddenOnClose) {
  ASSERT_FALSE(search());
  frmSearch* s = ctrlG();
  ASSERT_TRUE(s);
  EXPECT_EQ(s->windowTitle(), QStringLiteral("Търсене в цялата база"));
  EXPECT_EQ(s->TreeView1->topLevelItemCount(), 1);
  EXPECT_EQ(s->txtSearch->maxLength(), 60);
  TestWindows::shot(s, QStringLiteral("search-window"));

  // What the user left stays while the window is only hidden.
  typeText(s->txtSearch, QStringLiteral("данък"));
  // Together with the text and the unchecked category this makes three things that must survive
  // each round below. They are set once, before the loop.
  QTest::mouseClick(s->chkCanceled, Qt::LeftButton);
  toggle(s->TreeView1, node(s->TreeView1, QStringLiteral("Труд")));

  struct Way {
    const char* name;
    std::function<void()> hide;
    std::function<void()> open;
  };
  // Each row pairs one way of hiding with one way of opening.
  const Way ways[] = {
      {"Esc, then the Document menu", [&] { QTest::keyClick(s->txtSearch, Qt::Key_Escape); },
       [&] { mdi->menuItem(QStringLiteral("mnuDocument"), 0)->trigger(); }},
      {"the close request, then the toolbar button", [&] { s->close(); },
       [&] {
         auto* button =
             mdi->Toolbar1()->widgetForAction(mdi->toolbarButton(QStringLiteral("GlobalSearch")));
         // Inside a lambda the ASSERT leaves just the lambda. The search window then does not
         // appear, and the wait after w.open() ends the test.
         ASSERT_TRUE(button);
         QTest::mouseClick(button, Qt::LeftButton);
       }},
      {"Esc, then a letter typed in the info window's tree",
       [&] { QTest::keyClick(s->txtSearch, Qt::Key_Escape); },
       [&] {
         info->tvCats()->setFocus();
         typeText(info->tvCats(), QStringLiteral("п"));
       }},
  };
  for (const Way& w : ways) {
    SCOPED_TRACE(w.name);
    w.hide();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !s->isVisible(); }));
    // The ways back start in the main window, so it has to be active again before one of them is
    // tried.
    ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == mdi; }));
    ASSERT_EQ(search(), s);
    w.open();
    ASSERT_TRUE(waitActive(s));
    EXPECT_EQ(search(), s);
    // The key that brought it forward is not in the box; the whole text is selected.
    EXPECT_EQ(s->txtSearch->text(), QStringLiteral("данък"));
    EXPECT_EQ(s->txtSearch->selectedText(), QStringLiteral("данък"));
    EXPECT_TRUE(s->chkCanceled->isChecked());
    EXPECT_EQ(node(s->TreeView1, QStringLiteral("Труд"))->checkState(0), Qt::Unchecked);
  }
  // At the end of the program a close request unloads it.
  s->bGoClose = true;
  QPointer<frmSearch> guard(s);
  s->close();
  EXPECT_FALSE(s->isVisible());
}

// Covers what the box lets in and where a logic button may put its element. The box is filled by
// real keys except where the starting text does not matter.
TEST_F(SearchWindowsTest, TypingIntoTheBoxAndTheLogicButtons) {
  frmSearch* s = ctrlG();
  ASSERT_TRUE(s);
  // The apostrophe and the double quotes are dropped, while the square brackets stay, as the query
  // language needs them.
  typeText(s->txtSearch, QStringLiteral("O'Нийл \"спор\" [x]"));
  EXPECT_EQ(s->txtSearch->text(), QStringLiteral("OНийл спор [x]"));
  // Pasted quotes go too.
  s->txtSearch->setText(QString());
  // insert() puts the text in at once, without a key for each character, as pasting does. The box
  // is checked after one more typed letter: "а'б" and then "в" leave "абв".
  s->txtSearch->insert(QStringLiteral("а'б"));
  typeText(s->txtSearch, QStringLiteral("в"));
  EXPECT_EQ(s->txtSearch->text(), QStringLiteral("абв"));
  // A 61st character is refused.
  s->txtSearch->clear();
  typeText(s->txtSearch, QString(61, QLatin1Char('x')));
  EXPECT_EQ(s->txtSearch->text(), QString(60, QLatin1Char('x')));

  s->txtSearch->clear();
  typeText(s->txtSearch, QStringLiteral("д"));
  // One character before the cursor is too little for a term, so the button leaves "д" as it is.
  s->txtSearch->setCursorPosition(1);
  QTest::mouseClick(s->cmdAND, Qt::LeftButton);
  EXPECT_EQ(s->txtSearch->text(), QStringLiteral("д"));
  s->txtSearch->setText(QStringLiteral("данък"));
  // The element goes in at the cursor, so the cursor is put after the word first.
  s->txtSearch->end(false);
  QTest::mouseClick(s->cmdAND, Qt::LeftButton);
  EXPECT_EQ(s->txtSearch->text(), QStringLiteral("данък [И] "));
  // The text already ends with an element. A second one would leave no term between them, which
  // the query check refuses, so the button adds nothing.
  QTest::mouseClick(s->cmdOR, Qt::LeftButton);
  EXPECT_EQ(s->txtSearch->text(), QStringLiteral("данък [И] "));
  // The focus goes back to the box after a click, so the user can type the next term straight
  // away.
  EXPECT_EQ(QApplication::focusWidget(), s->txtSearch);
  typeText(s->txtSearch, QStringLiteral("печалба"));
  QTest::mouseClick(s->cmdBEZ, Qt::LeftButton);
  EXPECT_EQ(s->txtSearch->text(), QStringLiteral("данък [И] печалба [БЕЗ] "));
}

TEST_F(SearchWindowsTest, ALogicButtonTakesThePlaceOfTheSelectionAndTabReachesTheSearch) {
  frmSearch* s = ctrlG();
  ASSERT_TRUE(s);
  EXPECT_EQ(TestWindows::controlsOutside(s), QStringList());
  s->txtSearch->clear();
  typeText(s->txtSearch, QStringLiteral("данък"));
  // Two steps to the left with Shift select the last two letters of "данък". The button then
  // replaces "ък", which gives "дан [И] ".
  QTest::keyClick(s->txtSearch, Qt::Key_Left, Qt::ShiftModifier);
  QTest::keyClick(s->txtSearch, Qt::Key_Left, Qt::ShiftModifier);
  ASSERT_EQ(s->txtSearch->selectedText(), QStringLiteral("ък"));
  QTest::mouseClick(s->cmdAND, Qt::LeftButton);
  EXPECT_EQ(s->txtSearch->text(), QStringLiteral("дан [И] "));
  EXPECT_EQ(QApplication::focusWidget(), s->txtSearch);
  // A selection that starts at the second character leaves no room for an element.
  s->txtSearch->setText(QStringLiteral("данък"));
  // The selection starts at index 1, so just "д" would stand before the element. That is the case
  // of the single letter in the test above, and the text stays.
  s->txtSearch->setSelection(1, 2);
  QTest::mouseClick(s->cmdOR, Qt::LeftButton);
  EXPECT_EQ(s->txtSearch->text(), QStringLiteral("данък"));

  // Tab from the box goes round every control, the search button too, and back to the box.
  s->txtSearch->setFocus();
  QStringList walked;
  // The limit of 40 ends the walk if the focus does not come back to the box.
  for (int i = 0; i < 40; ++i) {
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QWidget* now = QApplication::focusWidget();
    // The next round sends its key to the focus widget, so there has to be one.
    ASSERT_TRUE(now);
    if (now == s->txtSearch) break;
    walked << now->objectName();
  }
  EXPECT_TRUE(walked.contains(QStringLiteral("Command1"))) << walked.join(u',').toStdString();
  EXPECT_TRUE(walked.contains(QStringLiteral("TreeView1"))) << walked.join(u',').toStdString();
}

// A check or uncheck is passed down to the categories below, but not up to the parent or across to
// its neighbours.
TEST_F(SearchWindowsTest, CategoryChecksGoDownTheTree) {
  frmSearch* s = ctrlG();
  ASSERT_TRUE(s);
  QTreeWidget* tree = s->TreeView1;
  QTreeWidgetItem* taxes = node(tree, QStringLiteral("Данъци"));
  ASSERT_TRUE(taxes);
  // Unchecking "Данъци" takes "Местни" with it. The root "Всички" stays checked although not
  // everything under it is.
  toggle(tree, taxes);
  EXPECT_EQ(node(tree, QStringLiteral("Местни"))->checkState(0), Qt::Unchecked);
  EXPECT_EQ(node(tree, QStringLiteral("Всички"))->checkState(0), Qt::Checked);
  EXPECT_EQ(node(tree, QStringLiteral("Труд"))->checkState(0), Qt::Checked);
  QList<qint32> ids;
  // The return value tells whether everything is checked; the list gets the ids that are. With the
  // two tax categories off, the result is false and the list holds just 3.
  EXPECT_FALSE(s->getCheckedCategories(ids));
  EXPECT_EQ(ids, QList<qint32>{3});
  toggle(tree, taxes);
  EXPECT_EQ(node(tree, QStringLiteral("Местни"))->checkState(0), Qt::Checked);
  EXPECT_TRUE(s->getCheckedCategories(ids));
  EXPECT_EQ(tree->currentItem(), taxes);
}

// Each run here ends in a message and leaves no results window. The search window has to be ready
// for the next query every time.
TEST_F(SearchWindowsTest, RefusedQueriesAndRunsWithoutResults) {
  frmSearch* s = ctrlG();
  ASSERT_TRUE(s);
  const QString shortText =
      QStringLiteral("Въведете текст за търсене. Всяка дума трябва да е поне 4 символа.");
  const QString invalid = text("TXT_SEARCH_INVALidQUERY");
  struct Case {
    QString typed;
    bool titlesOnly;
    QString message;
    QString boxAfter;
  };
  // An invalid query is put back into the box in its normalised form: "[и]   данък" becomes "[И]
  // данък". Blanks alone leave the box empty. The last row is a valid query that finds nothing, so
  // its message comes from the search and not from the check.
  const Case cases[] = {
      {"", true, shortText, ""},
      {"   ", true, shortText, ""},
      {"[и]   данък", true, invalid, "[И] данък"},
      {"данък [или]", true, invalid, "данък [ИЛИ]"},
      {"ДДС", true, shortText, "ДДС"},
      {"данък [И] [ИЛИ] печалба", true, invalid, "данък [И] [ИЛИ] печалба"},
      {"несъществуващо", false, text("TXT_SEARCH_NORESULTS"), "несъществуващо"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed.toStdString());
    // A new one for each row, made before Enter is pressed, so its texts hold the messages of this
    // run and no others.
    MsgAnswerer ok;
    run(s, c.typed, c.titlesOnly);
    EXPECT_TRUE(QTest::qWaitFor([&] { return ok.texts == QStringList{c.message}; }));
    // The wait above reports no more than a failure. This comparison prints the messages that
    // really came, including one too many.
    EXPECT_EQ(ok.texts, QStringList{c.message});
    EXPECT_EQ(s->txtSearch->text(), c.boxAfter);
    EXPECT_TRUE(s->Command1->isEnabled());
    EXPECT_FALSE(lastResult());
  }
  // The last row passed the check and was run on all texts, so its keyword is kept although there
  // were no hits.
  EXPECT_EQ(s->keyword, QStringLiteral("несъществуващо"));
  // The user clicks the search window again after the message.
  ASSERT_TRUE(TestWindows::showActive(s));
  EXPECT_EQ(mdi->sbPanel(1)->text(), QStringLiteral("Намерени документи: 0"));

  // Every category unchecked: nothing to search in.
  toggle(s->TreeView1, node(s->TreeView1, QStringLiteral("Всички")));
  {
    MsgAnswerer ok;
    run(s, QStringLiteral("данък"), true);
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return ok.texts == QStringList{text("TXT_SEARCH_NOSELCATS")}; }));
    EXPECT_EQ(ok.texts, QStringList{text("TXT_SEARCH_NOSELCATS")});
  }
  // Checked again, or the next run would stop at the missing categories and not get as far as the
  // dropped table.
  toggle(s->TreeView1, node(s->TreeView1, QStringLiteral("Всички")));

  // An element file that cannot be read fails the run instead of giving fewer hits.
  ASSERT_TRUE(getOptions().DB().ExecNonQuery(QStringLiteral("DROP TABLE de3"), false, 3));
  MsgAnswerer ok;
  // All texts are searched here, because a search in titles only does not read de3 and would
  // succeed.
  run(s, QStringLiteral("данък"), false);
  EXPECT_TRUE(QTest::qWaitFor(
      [&] { return ok.texts == QStringList{QStringLiteral("Грешка при опита за търсене")}; }));
  EXPECT_EQ(ok.texts, QStringList{QStringLiteral("Грешка при опита за търсене")});
  EXPECT_TRUE(s->Command1->isEnabled());
  EXPECT_FALSE(lastResult());
}

// Follows one session: three searches leave three lists, and the first list is then used to open
// documents, go back to the search window and fill a personal folder. The steps build on each
// other, so their order matters.
TEST_F(SearchWindowsTest, EachSearchLeavesAResultsWindowWhoseHitsOpen) {
  frmSearch* s = ctrlG();
  ASSERT_TRUE(s);
  run(s, QStringLiteral("печалба"), false);
  ASSERT_TRUE(QTest::qWaitFor([&] { return lastResult(); }));
  frmResult* r = lastResult();
  EXPECT_EQ(r->windowTitle(), QStringLiteral("Резултати от търсене: печалба"));
  EXPECT_EQ(keysOf(r), QStringList({"V102", "T30"}));
  // An act shows the ДВ issue and the date of its version; another document shows just its own
  // date in the brackets.
  EXPECT_EQ(
      r->ListView1->topLevelItem(0)->text(0),
      QStringLiteral("Закон за корпоративното подоходно облагане  ( ДВ. 40 от 01 януари 2010 )"));
  EXPECT_EQ(r->ListView1->topLevelItem(1)->text(0),
            QStringLiteral("Указание за данъчна печалба  ( 05 март 2009 )"));
  EXPECT_EQ(s->keyword, QStringLiteral("печалба"));
  EXPECT_EQ(mdi->sbPanel(1)->text(), QStringLiteral("Намерени документи: 2"));
  EXPECT_TRUE(r->isVisible());
  TestWindows::shot(r, QStringLiteral("results-window"));
  // The search window stays up; the list opened where it covers none of its buttons.
  ASSERT_TRUE(s->isVisible());
  for (QPushButton* b : {r->Command1, r->cmdAddCase, r->cmdOpen, r->cmdExit}) {
    // The two windows have different parents, so the button is taken to screen coordinates before
    // it is compared with the search window. frameGeometry() includes the title bar and borders,
    // which can cover a button too.
    const QRect onScreen(b->mapToGlobal(QPoint(0, 0)), b->size());
    EXPECT_FALSE(s->frameGeometry().intersects(onScreen)) << b->objectName().toStdString();
    EXPECT_TRUE(
        mdi->mdiArea()->rect().contains(QRect(b->mapTo(mdi->mdiArea(), QPoint(0, 0)), b->size())))
        << b->objectName().toStdString();
  }

  // Further searches leave the first list as it was.
  ASSERT_TRUE(TestWindows::showActive(s));
  run(s, QStringLiteral("данък"), true);
  // A results window already exists, so the wait is for one other than the last known. Waiting for
  // any window would end at once.
  ASSERT_TRUE(QTest::qWaitFor([&] { return lastResult() != r; }));
  frmResult* undated = lastResult();
  EXPECT_EQ(keysOf(undated), QStringList{"T50"});
  // Two blanks before the closing bracket; the "<" stays a character.
  EXPECT_EQ(undated->ListView1->topLevelItem(0)->text(0),
            QStringLiteral("Решение по данък на O'Нийл <спор>  (  )"));
  // A search in titles has no word to mark in the documents, so the keyword of the search before
  // it is cleared.
  EXPECT_EQ(s->keyword, QString());
  ASSERT_TRUE(TestWindows::showActive(s));
  run(s, QStringLiteral("Образец"), true);
  ASSERT_TRUE(QTest::qWaitFor([&] { return lastResult() != undated; }));
  frmResult* stored = lastResult();
  EXPECT_EQ(keysOf(stored), QStringList{"F9"});
  stored->ListView1->topLevelItem(0)->setSelected(true);
  // A stored file goes to a folder as its document.
  EXPECT_EQ(stored->selectedKeys(), QStringLiteral(",T41,"));
  EXPECT_EQ(cWindows::findAll(QStringLiteral("frmResult")).size(), 3);
  EXPECT_EQ(keysOf(r), QStringList({"V102", "T30"}));

  // The Open button on the act version; a double-click on it only brings its window forward,
  // and so does opening it again.
  front(r);
  select(r, {0});
  QTest::mouseClick(r->cmdOpen, Qt::LeftButton);
  EXPECT_TRUE(QTest::qWaitFor([&] { return documentTags() == QStringList{"V102"}; }));
  EXPECT_EQ(documentTags(), QStringList{"V102"});
  QTreeWidget* list = r->ListView1;
  const QPoint first(20, list->visualItemRect(list->topLevelItem(0)).center().y());
  front(r);
  QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, first);
  QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, first);
  // Lets a second document window that is opened with a delay appear before the tags are counted.
  QCoreApplication::processEvents();
  EXPECT_EQ(documentTags(), QStringList{"V102"});
  QWidget* doc = cWindows::find(QStringLiteral("frmDocument"));
  auto* resultsSub = qobject_cast<QMdiSubWindow*>(r->parentWidget());
  // front() had put the list on top, so the document being the active child window shows that the
  // double-click brought it forward.
  EXPECT_EQ(resultsSub->mdiArea()->activeSubWindow(), doc->parentWidget());
  // The other document through the Open button.
  front(r);
  select(r, {1});
  QTest::mouseClick(r->cmdOpen, Qt::LeftButton);
  // The hit T30 opens under the tag D30, while an act version keeps its key V102 as its tag.
  EXPECT_TRUE(QTest::qWaitFor([&] { return documentTags() == QStringList({"V102", "D30"}); }));
  EXPECT_EQ(documentTags(), QStringList({"V102", "D30"}));

  // Back to the search window.
  front(r);
  QTest::mouseClick(r->Command1, Qt::LeftButton);
  ASSERT_TRUE(waitActive(s));

  // Without the personal folders in the program the button says so.
  cWindowTypes::remove(QStringLiteral("frmLichnaPapka"));
  {
    MsgAnswerer ok;
    front(r);
    // With nothing selected the button does nothing at all, so there is no message even though the
    // folders are missing.
    select(r, {});
    QTest::mouseClick(r->cmdAddCase, Qt::LeftButton);
    QCoreApplication::processEvents();
    EXPECT_TRUE(ok.texts.isEmpty());
    select(r, {0, 1});
    EXPECT_EQ(r->selectedKeys(), QStringLiteral(",V102,T30,"));
    QTest::mouseClick(r->cmdAddCase, Qt::LeftButton);
    EXPECT_EQ(ok.texts, QStringList{QStringLiteral("Функцията все още не е налична.")});
  }
  // With them, the selected hits become a new folder's documents.
  registerPersonalWindowTypes();
  front(r);
  select(r, {0, 1});
  QTest::mouseClick(r->cmdAddCase, Qt::LeftButton);
  QWidget* folders = cWindows::find(QStringLiteral("frmLichnaPapka"));
  ASSERT_TRUE(folders);
  EXPECT_TRUE(QTest::qWaitFor([&] { return folders->isVisible(); }));
  QStringList rows;
  // If the query fails, the list of rows stays empty and the comparison below fails, so no
  // separate check is needed.
  if (auto rs =
          getOptions().UserDB()->ExecQuery(QStringLiteral("SELECT dvi, tp FROM dfv ORDER BY dvi")))
    for (const cDBRow& row : rs->Rows())
      rows << row.Items().Item(1).text() + QLatin1Char('|') + row.Items().Item(2).text();
  // The folder stores the id without its letter and the document's type beside it: T30 becomes
  // "30|4" and V102 becomes "102|1".
  EXPECT_EQ(rows, QStringList({"30|4", "102|1"}));

  // Esc closes a results window.
  QPointer<frmResult> gone(r);
  front(r);
  r->ListView1->setFocus();
  QTest::keyClick(r->ListView1, Qt::Key_Escape);
  // Unlike the search window, a results window is deleted when it is closed, so the wait is for
  // the guarded pointer to become null.
  ASSERT_TRUE(QTest::qWaitFor([&] { return !gone; }));
}

TEST_F(SearchWindowsTest, OpeningManyAsksFirst) {
  frmSearch* s = ctrlG();
  ASSERT_TRUE(s);
  // The word is in the titles of the eight added guidelines, which gives a list long enough for
  // every row below.
  run(s, QStringLiteral("Наредба"), true);
  ASSERT_TRUE(QTest::qWaitFor([&] { return lastResult(); }));
  frmResult* r = lastResult();
  ASSERT_EQ(r->ListView1->topLevelItemCount(), 8);
  const QString tooMany = QStringLiteral("Избрали сте %1 документа. Да бъдат ли отворени всички?");
  const QString more =
      QStringLiteral("Остават още %1 документа за отваряне. Да продължи ли отварянето?");
  struct Case {
    const char* name;
    QList<int> rows;
    QStringList answers;
    QStringList questions;
    int opened;
  };
  // A question comes when more than three documents are left to open. Of five, three open after
  // the first question and the last two without another. Of seven, four are left after the first
  // three, so a second question names 4. Cancelling there keeps the three already open.
  const Case cases[] = {
      {"three open without a question", {0, 2, 4}, {}, {}, 3},
      {"five: one question", {0, 1, 2, 3, 4}, {kOK}, {tooMany.arg(5)}, 5},
      {"cancel at the first question opens nothing", {0, 1, 2, 3}, {kCancel}, {tooMany.arg(4)}, 0},
      {"seven: two questions", {0, 1, 2, 3, 4, 5, 6}, {kOK, kOK}, {tooMany.arg(7), more.arg(4)}, 7},
      {"cancel at the second stops after three",
       {0, 1, 2, 4, 5, 6, 7},
       {kOK, kCancel},
       {tooMany.arg(7), more.arg(4)},
       3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The rows select the same documents again, and one that is still open would just be brought
    // forward. Deleting the child window takes the document inside it along.
    for (QWidget* w : cWindows::findAll(QStringLiteral("frmDocument"))) delete w->parentWidget();
    // Windows waiting for deferred deletion have to go now, or they would still be counted in this
    // row.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_TRUE(documentTags().isEmpty());
    front(r);
    select(r, c.rows);
    MsgAnswerer answers;
    answers.answerInTurn(c.answers);
    QTest::mouseClick(r->cmdOpen, Qt::LeftButton);
    EXPECT_TRUE(QTest::qWaitFor([&] { return documentTags().size() == c.opened; }));
    EXPECT_EQ(documentTags().size(), c.opened);
    // Checks the number, the order and the counts in the questions, so a missing or extra question
    // fails as well.
    EXPECT_EQ(answers.texts, c.questions);
  }
}

// Each date goes from its button through the picker to a check box caption for the user and a
// yyyy-MM-dd text for the search.
TEST_F(SearchWindowsTest, TheDatePickerWritesTheFromAndToDates) {
  frmSearch* s = ctrlG();
  ASSERT_TRUE(s);
  // Starts unchecked, so the check found after the picking can come from the picker alone.
  s->chkFrom->setChecked(false);
  struct Case {
    QPushButton* button;
    QCheckBox* box;
    int month, year, day;
    QString caption, date;
  };
  const Case cases[] = {
      {s->cmdFrom, s->chkFrom, 3, 2006, 5, "5. 3. 2006", "2006-03-05"},
      {s->cmdTo, s->chkTo, 11, 2007, 15, "15. 11. 2007", "2007-11-15"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.caption.toStdString());
    QTest::mouseClick(c.button, Qt::LeftButton);
    auto* picker = cWindows::find<frmDateChooser>();
    ASSERT_TRUE(picker);
    ASSERT_TRUE(waitActive(picker));
    // The years run downwards from eleven after the main window's year to 1899. Positions in the
    // list therefore shift with that year, and the test looks a year up by its text.
    EXPECT_EQ(picker->cboYear->itemText(0), QString::number(mdi->year + 11));
    EXPECT_EQ(picker->cboYear->itemText(picker->cboYear->count() - 1), QStringLiteral("1899"));
    EXPECT_EQ(picker->cboMonth->currentIndex(), QDate::currentDate().month() - 1);
    // The month is chosen in its list as a user does: the picker stays while its list is open.
    picker->cboMonth->setFocus();
    // Alt+Down opens the list of a combo box from the keyboard.
    QTest::keyClick(picker->cboMonth, Qt::Key_Down, Qt::AltModifier);
    QAbstractItemView* months = picker->cboMonth->view();
    ASSERT_TRUE(QTest::qWaitFor([&] { return months->isVisible(); }));
    QTest::mouseClick(months->viewport(), Qt::LeftButton, {},
                      months->visualRect(months->model()->index(c.month - 1, 0)).center());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !months->isVisible(); }));
    // The picker closes when the user leaves it for another window. Its own drop-down list is a
    // window too and must not count as leaving.
    ASSERT_TRUE(picker->isVisible()) << "the picker closed with its own list";
    EXPECT_EQ(picker->cboMonth->currentIndex(), c.month - 1);
    const int y = picker->cboYear->findText(QString::number(c.year));
    picker->cboYear->setCurrentIndex(y);
    // setCurrentIndex() does not send activated(), which Qt keeps for a choice made by the user,
    // so the test sends it by hand.
    emit picker->cboYear->activated(y);
    stCalendar* grid = picker->stCalendar1;
    int cell = -1;
    for (int i = 0; i < stCalendar::kCells; ++i)
      if (grid->cellKind(i) >= stCalendar::KindDay && grid->cellText(i) == QString::number(c.day))
        cell = i;
    ASSERT_GE(cell, 0);
    QTest::mouseClick(grid, Qt::LeftButton, {}, grid->cellRect(cell).center());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !picker->isVisible(); }));
    // The search window is active again for the next date.
    ASSERT_TRUE(waitActive(s));
    EXPECT_EQ(c.box->text(), c.caption);
    EXPECT_TRUE(c.box->isChecked());
    // Red marks a date that is in use; the end of the test checks the grey of one that is switched
    // off.
    EXPECT_EQ(c.box->palette().color(QPalette::WindowText), QColor(255, 0, 0));
    // Each picker writes to the field of the button that opened it, so the second row must not end
    // up in sFromDate.
    EXPECT_EQ(c.box == s->chkFrom ? s->sFromDate : s->sToDate, c.date);
  }
  // Opened again on the picked date; leaving it for the search window writes nothing.
  QTest::mouseClick(s->cmdFrom, Qt::LeftButton);
  auto* picker = cWindows::find<frmDateChooser>();
  ASSERT_TRUE(waitActive(picker));
  // Index 2 is March: the picker starts from the stored From date, not from today and not from the
  // To date picked last.
  EXPECT_EQ(picker->cboMonth->currentIndex(), 2);
  EXPECT_EQ(picker->cboYear->currentText(), QStringLiteral("2006"));
  EXPECT_EQ(picker->stCalendar1->cDay(), 5);
  s->activateWindow();
  ASSERT_TRUE(QTest::qWaitFor([&] { return !picker->isVisible(); }));
  EXPECT_EQ(s->sFromDate, QStringLiteral("2006-03-05"));
  // Unchecked, the caption turns grey.
  QTest::mouseClick(s->chkFrom, Qt::LeftButton);
  EXPECT_EQ(s->chkFrom->palette().color(QPalette::WindowText), QColor(128, 128, 128));
}

// A past date picks the versions itself, so the option is switched off and locked while one is
// set. The window looks at bIsSetDate on each opening, which is why the test hides it and opens it
// again after every change.
TEST_F(SearchWindowsTest, PastDateTakesTheLatestVersionsOption) {
  mdi->bIsSetDate = true;
  frmSearch* s = ctrlG();
  ASSERT_TRUE(s);
  EXPECT_FALSE(s->chkLastVer->isEnabled());
  EXPECT_FALSE(s->chkLastVer->isChecked());
  ASSERT_TRUE(escape(s));
  mdi->bIsSetDate = false;
  ASSERT_EQ(ctrlG(), s);
  EXPECT_TRUE(s->chkLastVer->isEnabled());
  // Leaving the past date turns the option on again by itself, not just the lock off.
  EXPECT_TRUE(s->chkLastVer->isChecked());
  QTest::mouseClick(s->chkLastVer, Qt::LeftButton);
  ASSERT_TRUE(escape(s));
  ASSERT_EQ(ctrlG(), s);
  // With no change of date in between, the user's own choice survives the hiding.
  EXPECT_FALSE(s->chkLastVer->isChecked());
}

TEST_F(SearchWindowsTest, OtherWindowsOpenDocumentsAndReadTitlesThroughIt) {
  // Nothing has opened the search window yet, so this also shows that other windows can reach it
  // without Ctrl+G.
  ISearchForm* form = gSearchForm();
  ASSERT_TRUE(form);
  EXPECT_EQ(form->GetDocTitleByid(QStringLiteral("102")),
            QStringLiteral("Закон за корпоративното подоходно облагане"));
  // An id that is not found gives a text with the id in it instead of an empty title.
  EXPECT_EQ(form->GetDocTitleByid(QStringLiteral("123")), QStringLiteral("id = 123"));
  // As part of a condition this text would be true for every row and give some document's title.
  // It is handled like an unknown id instead.
  EXPECT_EQ(form->GetDocTitleByid(QStringLiteral("1 OR 1=1")), QStringLiteral("id = 1 OR 1=1"));
  form->NavigateDoc(QString(), QString(), QStringLiteral("1"));
  // An empty id and one that is not a plain number open no window.
  form->NavigateDoc(QStringLiteral("102 OR 1"), QString(), QStringLiteral("1"));
  EXPECT_TRUE(documentTags().isEmpty());
  form->NavigateDoc(QStringLiteral("102"), QString(), QStringLiteral("1"));
  // The same document at another place uses the window already open, so one tag is left for both
  // calls.
  form->NavigateDoc(QStringLiteral("102"), QStringLiteral("top"), QStringLiteral("1"));
  EXPECT_EQ(documentTags(), QStringList{"V102"});
  // A typed letter in a document window brings the search window forward.
  auto* doc = qobject_cast<frmDocument*>(
      cWindows::find(QStringLiteral("frmDocument"), QStringLiteral("V102")));
  ASSERT_TRUE(doc);
  doc->WebBrowser1->setFocus();
  QTest::keyClick(doc->WebBrowser1, Qt::Key_Z);
  ASSERT_TRUE(search());
  ASSERT_TRUE(waitActive(search()));
  // The letter served to call the window and is not typed into the box.
  EXPECT_EQ(search()->txtSearch->text(), QString());
}

TEST_F(SearchWindowsTest, TheResultsLayoutKeepsItsMinimum) {
  frmSearch* s = ctrlG();
  ASSERT_TRUE(s);
  run(s, QStringLiteral("данък"), false);
  ASSERT_TRUE(QTest::qWaitFor([&] { return lastResult(); }));
  frmResult* r = lastResult();
  auto* sub = qobject_cast<QMdiSubWindow*>(r->parentWidget());
  ASSERT_TRUE(sub);
  // The width of 1000 twips is below the minimum and comes out as 2000. The height of 3000 is
  // allowed and stays, so each side is limited on its own.
  sub->resize(Twips::toPx(1000), Twips::toPx(3000));
  QCoreApplication::processEvents();
  EXPECT_EQ(sub->width(), Twips::toPx(2000));
  EXPECT_EQ(sub->height(), Twips::toPx(3000));
  sub->resize(Twips::toPx(9000), Twips::toPx(5000));
  QCoreApplication::processEvents();
  // Twips are turned into whole pixels, so the width is read back from the window and not taken as
  // 9000. If it does come back as 9000, cmdExit is at 7365 twips and cmdOpen at 5550.
  const int W = Twips::fromPx(sub->width());
  EXPECT_EQ(r->cmdExit->x(), Twips::toPx(W - 1395 - 240));
  EXPECT_EQ(r->cmdOpen->x(), Twips::toPx(W - 1575 - 1395 - 480));
  // QRect::bottom() is one pixel less than y plus height, hence the added 1.
  EXPECT_EQ(r->cmdExit->geometry().bottom() + 1, r->height() - Twips::toPx(120));
  EXPECT_EQ(r->ListView1->width(), r->width() - Twips::toPx(240));
  sub->showMaximized();
  QCoreApplication::processEvents();
  // The minimum size must not push a maximised window back to its normal state.
  EXPECT_TRUE(sub->isMaximized());
}

}  // namespace
