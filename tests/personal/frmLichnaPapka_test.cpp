// The personal folders window on a real offscreen window: folders made, renamed, dragged and
// deleted, documents dragged, removed and opened, cases made, and bad input.
#include "frmLichnaPapka.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "PersonalFixture.h"
#include "QtTestApp.h"
#include "TestWindows.h"
#include "cKeyedTree.h"
#include "frmDocSelect.h"
#include "frmNabliuda.h"
#include "frmNabliudavani.h"
#include "frmPripomniane.h"

namespace {

// Works frmLichnaPapka with clicks, keys, drags and label edits and reads most results back by
// SQL: folders are rows of fv, each with its parent in pid, and their documents are rows of dfv,
// with the folder in fid, the number in dvi and the type in tp. open() builds both databases,
// loads the window into win and activates it, so it comes before the helpers that use win. Message
// boxes and modal dialogs block their caller, so their answers are set up before the click. The
// window closes when another of ours is activated, so tests that outlive it hold a QPointer.
const auto* const kEnv = ::testing::AddGlobalTestEnvironment(new QtTestApp("personal_test"));

// An act (versions 10 and 11, issue 12 of 2005 and 30 of 2006), a decision 20 and a note 12
// whose id equals the act version's.
const QString kDocs = QStringLiteral(
    "INSERT INTO dt VALUES (1, 1, 'ЗАКОН ЗА ДАНЪЦИТЕ', '', '', '', 11, 1);"
    "INSERT INTO dt VALUES (20, 5, 'Решение № 5', '', '', '', 20, 2);"
    "INSERT INTO dt VALUES (12, 3, 'Указание 12', '', '', '', 12, 2);"
    "INSERT INTO dv VALUES (10, 1, 12, 'bxqx6', '');"
    "INSERT INTO dv VALUES (11, 1, 30, 'bxyux', '');"
    "INSERT INTO dv VALUES (12, 1, 31, 'bxyux', '');");

class FoldersWindow : public PersonalTest {
 protected:
  frmLichnaPapka* open(const QString& userSql) {
    // The script runs on tables that exist already, so a test can fill them, drop them or put
    // triggers on them.
    buildUserDb(userSql);
    buildDocDb(kDocs);
    win = dynamic_cast<frmLichnaPapka*>(main->loadWindow(QStringLiteral("frmLichnaPapka")));
    EXPECT_TRUE(win && TestWindows::showActive(win));
    return win;
  }
  // The item is looked up by its key on each call, so a test keeps no pointer to it over a change
  // of the tree.
  QTreeWidgetItem* node(int id) {
    return win->tvwCategories->find(QStringLiteral("key") + QString::number(id));
  }
  // The point is in viewport coordinates, so mouse events built from it must go to viewport() and
  // not to the view. The item has to be on view.
  QPoint at(cKeyedTree* view, QTreeWidgetItem* item) { return view->visualItemRect(item).center(); }
  void click(cKeyedTree* view, QTreeWidgetItem* item, Qt::KeyboardModifiers mods = {}) {
    QTest::mouseClick(view->viewport(), Qt::LeftButton, mods, at(view, item));
  }
  // Presses on the item of one view, moves in steps onto the folder and lets go there.
  void drag(cKeyedTree* from, QTreeWidgetItem* item, QTreeWidgetItem* folder) {
    const QPoint start = at(from, item);
    QTest::mousePress(from->viewport(), Qt::LeftButton, {}, start);
    // The first move covers 8 + 4 = 12 pixels, more than Qt's default start distance of 10 for a
    // drag, and stays on the view where the press was made.
    QTest::mouseMove(from->viewport(), start + QPoint(8, 4));
    QWidget* tree = win->tvwCategories->viewport();
    const QPoint end = at(win->tvwCategories, folder);
    // The move and the release go straight to the folder tree, also when the press was in the
    // document list, so the point is measured there.
    QTest::mouseMove(tree, end);
    QTest::mouseRelease(tree, Qt::LeftButton, {}, end);
  }
  QStringList listed() {
    QStringList out;
    // Each entry reads key=title, so an entry without a title still shows, as "D99=".
    for (QTreeWidgetItem* i : win->ListView1->itemsInOrder())
      out << cKeyedTree::key(i) + QLatin1Char('=') + i->text(0);
    return out;
  }
  // The box in which a folder's label is being edited.
  QLineEdit* editor() {
    for (auto* e : win->tvwCategories->viewport()->findChildren<QLineEdit*>())
      if (e->isVisible()) return e;
    return nullptr;
  }
  // Types the text over the label being edited and ends the edit with Enter.
  void typeLabel(const QString& text) {
    // An edit has to be open already; this helper starts none. Selecting the whole text first
    // makes the typed one replace the old name.
    QLineEdit* e = editor();
    ASSERT_NE(e, nullptr);
    e->selectAll();
    typeText(e, text);
    QTest::keyClick(e, Qt::Key_Return);
    // The view writes the edit back once the key has been handled.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !win->tvwCategories->isEditingLabel(); }));
  }
  void cancelLabel() {
    // With no label being edited this passes at once, so it can also follow a command that made no
    // folder.
    if (QLineEdit* e = editor()) QTest::keyClick(e, Qt::Key_Escape);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !win->tvwCategories->isEditingLabel(); }));
  }
  frmLichnaPapka* win = nullptr;
};

TEST_F(FoldersWindow, EmptyTableGivesTheSelectedRootWithAnEmptyList) {
  open(QString());
  // Opening the window on an empty table writes the root itself, as folder 1 with parent 0.
  EXPECT_EQ(userRows(QStringLiteral("SELECT id, pid, nm FROM fv")), QStringList{"1|0|Papka"});
  ASSERT_EQ(win->tvwCategories->topLevelItemCount(), 1);
  EXPECT_EQ(win->tvwCategories->currentItem(), node(1));
  EXPECT_EQ(win->ListView1->topLevelItemCount(), 0);
  EXPECT_FALSE(win->cmdOpen->isEnabled());
  EXPECT_EQ(win->lbl->text(), QStringLiteral("Документи към избраната папка: `Papka`"));
}

TEST_F(FoldersWindow, FoldersAreMadeRenamedAndDeletedThreeLevelsDeep) {
  open(QStringLiteral("INSERT INTO fv VALUES (1, 0, 'Papka');"));
  // New folder from the name box with Enter, renamed at once in the tree.
  win->txtFolderName->setFocus();
  win->txtFolderName->setText(QStringLiteral("Данъци"));
  QTest::keyClick(win->txtFolderName, Qt::Key_Return);
  ASSERT_TRUE(win->tvwCategories->isEditingLabel());
  // The apostrophe and the double quotes must reach the table unchanged, so the name may not break
  // the SQL that stores it.
  typeLabel(QStringLiteral("Д'О \"ДДС\""));
  EXPECT_EQ(userRows(QStringLiteral("SELECT id, pid, nm FROM fv ORDER BY id")),
            (QStringList{"1|0|Papka", "2|1|Д'О \"ДДС\""}));
  EXPECT_TRUE(win->txtFolderName->text().isEmpty());
  // With the box emptied a second click makes nothing.
  win->cmd[0]->click();
  EXPECT_EQ(userRows(QStringLiteral("SELECT id FROM fv")).size(), 2);
  // Each new folder goes below the selected one and is selected itself, so the parents run 1, 2, 3
  // for folders 2, 3 and 4. Esc in the label keeps the name from the box.
  for (const char* name : {"Второ ниво", "Трето ниво"}) {
    win->txtFolderName->setText(QString::fromUtf8(name));
    win->cmd[0]->click();
    cancelLabel();
  }
  EXPECT_EQ(userRows(QStringLiteral("SELECT id, pid, nm FROM fv ORDER BY id")),
            (QStringList{"1|0|Papka", "2|1|Д'О \"ДДС\"", "3|2|Второ ниво", "4|3|Трето ниво"}));
  // F2 on the tree renames; the root refuses it.
  click(win->tvwCategories, node(3));
  win->tvwCategories->setFocus();
  QTest::keyClick(win->tvwCategories, Qt::Key_F2);
  typeLabel(QStringLiteral("Ниво 2"));
  click(win->tvwCategories, node(1));
  QTest::keyClick(win->tvwCategories, Qt::Key_F2);
  // typeLabel() needs an open box, so the root's label can be edited; the new name is turned down
  // when the edit ends.
  typeLabel(QStringLiteral("Корен"));
  EXPECT_EQ(userRows(QStringLiteral("SELECT nm FROM fv WHERE id IN (1, 3) ORDER BY id")),
            (QStringList{"Papka", "Ниво 2"}));
  EXPECT_EQ(node(1)->text(0), QStringLiteral("Papka"));

  // One document goes into each of the folders 2, 3 and 4, and one into the root with the same
  // number and type as that of folder 4, so that deleting by document alone would show.
  getOptions().UserDB()->ExecNonQuery(QStringLiteral(
      "INSERT INTO dfv VALUES (NULL, 2, 10, 1); INSERT INTO dfv VALUES (NULL, 3, 20, 5);"
      "INSERT INTO dfv VALUES (NULL, 4, 12, 3); INSERT INTO dfv VALUES (NULL, 1, 12, 3);"));
  click(win->tvwCategories, node(2));
  MsgAnswerer ok(QStringLiteral("ОК"));
  win->cmd[1]->click();
  // Deleting folder 2 takes 3 and 4 below it and the documents of all three; only the root and its
  // own entry are left, and the root is selected.
  EXPECT_EQ(userRows(QStringLiteral("SELECT id FROM fv")), QStringList{"1"});
  EXPECT_EQ(userRows(QStringLiteral("SELECT fid, dvi FROM dfv")), QStringList{"1|12"});
  EXPECT_EQ(win->tvwCategories->currentItem(), node(1));
  EXPECT_FALSE(win->dialogUp());
  // The root cannot be deleted and is not even asked about.
  win->cmd[1]->click();
  // The same answerer is still at work, so a count of 1 shows that the second click asked nothing.
  EXPECT_EQ(ok.texts.size(), 1);
  EXPECT_EQ(userRows(QStringLiteral("SELECT id FROM fv")), QStringList{"1"});
}

TEST_F(FoldersWindow, FailedWritesKeepWhatIsStored) {
  // The triggers stand last in the script: the one on INSERT would otherwise stop the folder rows
  // above it.
  open(
      QStringLiteral("INSERT INTO fv VALUES (1, 0, 'Papka'); INSERT INTO fv VALUES (2, 1, 'А');"
                     "INSERT INTO fv VALUES (3, 2, 'Б'); INSERT INTO dfv VALUES (NULL, 3, 10, 1);"
                     // The documents of the deepest folder cannot be deleted, no folder can be
                     // renamed or made.
                     "CREATE TRIGGER keep BEFORE DELETE ON dfv BEGIN "
                     "SELECT RAISE(ABORT, 'заключено'); END;"
                     "CREATE TRIGGER name BEFORE UPDATE ON fv BEGIN "
                     "SELECT RAISE(ABORT, 'без преименуване'); END;"
                     "CREATE TRIGGER make BEFORE INSERT ON fv BEGIN "
                     "SELECT RAISE(ABORT, 'без нови'); END;"));
  {
    // The inner block ends this answerer before the delete below gets its own, which keeps the two
    // sets of texts apart.
    MsgAnswerer told;
    win->tvwCategories->setCurrentItem(node(3));
    win->tvwCategories->setFocus();
    QTest::keyClick(win->tvwCategories, Qt::Key_F2);
    typeLabel(QStringLiteral("Ново име"));
    // A rename the database refuses puts the old name back in the tree, so the tree shows what is
    // stored.
    EXPECT_EQ(node(3)->text(0), QStringLiteral("Б"));
    win->txtFolderName->setText(QStringLiteral("Нова"));
    win->cmd[0]->click();
    // The name stays in the box when the folder could not be made, and no item is added to the
    // tree.
    EXPECT_EQ(win->txtFolderName->text(), QStringLiteral("Нова"));
    EXPECT_EQ(node(3)->childCount(), 0);
    // The failed rename tells the database's own message, the failed new folder the fixed text
    // from the options.
    ASSERT_EQ(told.texts.size(), 2);
    EXPECT_TRUE(told.texts[0].contains(QStringLiteral("без преименуване")));
    EXPECT_EQ(told.texts[1], getOptions().DBProperty(QStringLiteral("TXT_FAVORITES_DBERR")));
    EXPECT_EQ(told.titles[1], QStringLiteral("Error"));
  }
  click(win->tvwCategories, node(2));
  MsgAnswerer ok(QStringLiteral("ОК"));
  win->cmd[1]->click();
  // Folder 2 is deleted with its subfolder 3, whose document cannot go. Since that one step fails,
  // no folder row is removed, not even the chosen one.
  EXPECT_EQ(userRows(QStringLiteral("SELECT id FROM fv ORDER BY id")),
            (QStringList{"1", "2", "3"}));
  // The first text is the question, the second the error.
  ASSERT_EQ(ok.texts.size(), 2);
  EXPECT_TRUE(ok.texts[1].contains(QStringLiteral("заключено")));
  EXPECT_NE(node(3), nullptr);
}

TEST_F(FoldersWindow, BadFolderNamesAreRefusedOrKeptWhole) {
  open(QStringLiteral("INSERT INTO fv VALUES (1, 0, 'Papka');"));
  MsgAnswerer answer;
  struct Case {
    QString name;
    bool stored;
  };
  // Blanks alone are refused without a word, and a name outside windows-1251 with a message. The
  // euro sign and the low quotes are in that code page and are stored, and so is a name of 10000
  // letters.
  const Case cases[] = {{QStringLiteral("   "), false},
                        {QStringLiteral("Папка 中文"), false},
                        {QStringLiteral("€ и „кавички“"), true},
                        {QString(10000, QChar(0x0416)), true}};
  for (const Case& c : cases) {
    // Back to the root each time, since a folder just made is selected and the next would go below
    // it.
    win->tvwCategories->setCurrentItem(node(1));
    win->txtFolderName->setText(c.name);
    win->cmd[0]->click();
    cancelLabel();
    // The whole name is compared, so one that was cut or changed on its way would not be found.
    const QStringList stored =
        userRows(QStringLiteral("SELECT nm FROM fv WHERE nm=") + sqlText(c.name));
    EXPECT_EQ(stored.size(), c.stored ? 1 : 0) << c.name.left(20).toStdString();
  }
  // Only the name windows-1251 cannot hold is told, in Bulgarian, and stays in the box.
  ASSERT_EQ(answer.texts.size(), 1);
  EXPECT_TRUE(answer.texts[0].startsWith(QStringLiteral("Името на папката")));
}

TEST_F(FoldersWindow, FoldersAreDraggedButNeverBelowThemselves) {
  open(
      QStringLiteral("INSERT INTO fv VALUES (1, 0, 'Papka'); INSERT INTO fv VALUES (2, 1, 'А');"
                     "INSERT INTO fv VALUES (3, 2, 'Б'); INSERT INTO fv VALUES (4, 1, 'В');"));
  // Onto its own child, onto itself, the root away: nothing moves.
  drag(win->tvwCategories, node(2), node(3));
  drag(win->tvwCategories, node(2), node(2));
  drag(win->tvwCategories, node(1), node(4));
  EXPECT_EQ(userRows(QStringLiteral("SELECT id, pid FROM fv ORDER BY id")),
            (QStringList{"1|0", "2|1", "3|2", "4|1"}));
  // Only the parent of folder 2 changes, from 1 to 4. Folder 3 keeps 2 as its parent and so moves
  // along with it, and the target folder ends up selected.
  drag(win->tvwCategories, node(2), node(4));
  EXPECT_EQ(userRows(QStringLiteral("SELECT id, pid FROM fv ORDER BY id")),
            (QStringList{"1|0", "2|4", "3|2", "4|1"}));
  EXPECT_EQ(node(2)->parent(), node(4));
  EXPECT_EQ(win->tvwCategories->currentItem(), node(4));
  EXPECT_FALSE(win->dragging());
}

TEST_F(FoldersWindow, DraggedAndRemovedDocumentsAreMatchedByIdAndType) {
  // Number 12 stands twice in folder 1, as type 1 and as type 3, so the number alone does not name
  // an entry. Type 1 gives the key V12, the other type D12. Document 20 is also in folder 3, and
  // 99 has no row among the documents.
  open(QStringLiteral(
      "INSERT INTO fv VALUES (1, 0, 'Papka'); INSERT INTO fv VALUES (2, 1, 'Цел');"
      "INSERT INTO fv VALUES (3, 1, 'Друга');"
      "INSERT INTO dfv VALUES (NULL, 1, 12, 1); INSERT INTO dfv VALUES (NULL, 1, 12, 3);"
      "INSERT INTO dfv VALUES (NULL, 1, 20, 5); INSERT INTO dfv VALUES (NULL, 3, 20, 5);"
      "INSERT INTO dfv VALUES (NULL, 1, 99, 5);"));
  // The entry of document 99 is listed with an empty title, not dropped, so it can still be
  // selected and removed.
  EXPECT_EQ(listed(), (QStringList{"V12=ЗАКОН ЗА ДАНЪЦИТЕ - ДВ бр. 31 от 2006 г.",
                                   "D12=Указание 12", "D20=Решение № 5", "D99="}));
  QTreeWidgetItem* version = win->ListView1->find(QStringLiteral("V12"));
  click(win->ListView1, version);
  EXPECT_TRUE(win->cmd[2]->isEnabled());
  drag(win->ListView1, version, node(2));
  // Only the row 1|12|1 became 2|12|1; the row of type 3 with the same number stayed in folder 1.
  EXPECT_EQ(userRows(QStringLiteral("SELECT fid, dvi, tp FROM dfv ORDER BY fid, dvi, tp")),
            (QStringList{"1|12|3", "1|20|5", "1|99|5", "2|12|1", "3|20|5"}));
  // The drop selects the target folder, so the list now shows that folder's documents.
  EXPECT_EQ(win->tvwCategories->currentItem(), node(2));
  EXPECT_EQ(listed(), QStringList{"V12=ЗАКОН ЗА ДАНЪЦИТЕ - ДВ бр. 31 от 2006 г."});

  // Remove takes the entries from the listed folder only.
  click(win->tvwCategories, node(1));
  click(win->ListView1, win->ListView1->find(QStringLiteral("D20")));
  MsgAnswerer ok(QStringLiteral("ОК"));
  win->cmd[2]->click();
  // The row 1|20|5 is gone, while 3|20|5, the same document in another folder, is kept.
  EXPECT_EQ(userRows(QStringLiteral("SELECT fid, dvi, tp FROM dfv ORDER BY fid, dvi, tp")),
            (QStringList{"1|12|3", "1|99|5", "2|12|1", "3|20|5"}));
  EXPECT_EQ(listed(), (QStringList{"D12=Указание 12", "D99="}));
}

TEST_F(FoldersWindow, OpeningManyEntriesAsksFirstAndAgainAfterTheThird) {
  struct Case {
    int entries;
    QStringList questions;
  };
  // Three entries open without a question. Five ask once at the start, and with two left after the
  // third nothing more is asked. Six ask again after the third, when 6 - 3 = 3 are left.
  const Case cases[] = {{3, {}},
                        {5, {"Избрали сте 5 документа. Да бъдат ли отворени всички?"}},
                        {6,
                         {"Избрали сте 6 документа. Да бъдат ли отворени всички?",
                          "Остават още 3 документа за отваряне. Да продължи ли отварянето?"}}};
  for (const Case& c : cases) {
    QString sql = QStringLiteral("INSERT INTO fv VALUES (1, 0, 'Papka');");
    for (int i = 0; i < c.entries; ++i)
      sql += QStringLiteral("INSERT INTO dfv VALUES (NULL, 1, %1, 5);").arg(100 + i);
    open(sql);
    // The recorder lives for the whole test, so it is emptied before each case is counted.
    info.opened.clear();
    MsgAnswerer ok(QStringLiteral("ОК"));
    win->ListView1->selectAll();
    QTest::mouseClick(win->cmdOpen, Qt::LeftButton);
    EXPECT_EQ(ok.texts, c.questions) << c.entries;
    EXPECT_EQ(info.opened.size(), c.entries);
    EXPECT_EQ(info.opened.value(0), QStringLiteral("100|D100|5"));
    // loadWindow hands back a registered window of the same class, so the old one has to go before
    // open() is called again. The options are reset too, so that the next case starts on its own
    // database.
    delete win;
    resetOptionsForTesting();
  }
}

TEST_F(FoldersWindow, CasesAreMadeFromKeysAndFromOpenDocumentWindows) {
  open(QStringLiteral("INSERT INTO fv VALUES (1, 0, 'Papka');"));
  // The list mixes usable keys with empty parts, a letter without a number and an unknown letter;
  // those are passed over, and the three good ones are stored in their order. A V key gets type 1,
  // while a D key takes the type of its document, 5 for number 20 and 3 for number 12.
  win->AddCase(QStringLiteral(",V12,D20,Xabc,V,,D12,"));
  EXPECT_EQ(userRows(QStringLiteral("SELECT id, pid, nm FROM fv ORDER BY id")),
            (QStringList{"1|0|Papka", "2|1|Нов Случай"}));
  EXPECT_EQ(userRows(QStringLiteral("SELECT fid, dvi, tp FROM dfv ORDER BY id")),
            (QStringList{"2|12|1", "2|20|5", "2|12|3"}));
  // The new case is left with its label being edited, and that edit is ended before the next case
  // is made.
  cancelLabel();

  // Three open document windows; the window closes when another of ours is activated.
  StandInDoc act(QStringLiteral("V11"), QStringLiteral("1"), QStringLiteral("ЗАКОН ЗА ДАНЪЦИТЕ"));
  StandInDoc decision(QStringLiteral("D20"), QStringLiteral("5"), QStringLiteral("Решение № 5"));
  StandInDoc note(QStringLiteral("D12"), QStringLiteral("3"), QStringLiteral("Указание 12"));
  // An empty key list means the open document windows are taken instead; their tags give the same
  // kind of keys.
  win->AddCase(QString());
  EXPECT_EQ(userRows(QStringLiteral("SELECT fid, dvi, tp FROM dfv WHERE fid=3 ORDER BY id")),
            (QStringList{"3|11|1", "3|20|5", "3|12|3"}));
  // The box was emptied by the first case: the second is named by the New folder text.
  EXPECT_EQ(userRows(QStringLiteral("SELECT nm FROM fv WHERE id=3")), QStringList{"Нова папка"});
}

TEST_F(FoldersWindow, AddPutsTheChosenOpenDocumentsIntoTheFolderOnce) {
  open(QStringLiteral("INSERT INTO fv VALUES (1, 0, 'Papka'); INSERT INTO fv VALUES (2, 1, 'А');"));
  MsgAnswerer none;
  // With no document open there is nothing to choose from, so a message comes up and no dialog.
  win->cmd[3]->click();
  ASSERT_EQ(none.texts.size(), 1);
  EXPECT_EQ(none.texts[0], getOptions().DBProperty(QStringLiteral("TXT_FAVORITES_FIRSTOPEN")));

  StandInDoc act(QStringLiteral("V11"), QStringLiteral("1"), QStringLiteral("ЗАКОН ЗА ДАНЪЦИТЕ"));
  StandInDoc decision(QStringLiteral("D20"), QStringLiteral("5"), QStringLiteral("Решение № 5"));
  // The chosen folder is not the root, so the documents go straight into it; on the root a new
  // folder would be made for them.
  click(win->tvwCategories, node(2));
  QStringList entries;
  // The second round adds the same document again, and the table must still hold a single row for
  // it.
  for (int round = 0; round < 2; ++round) {
    whenModal([&](QWidget* w) {
      auto* dlg = qobject_cast<frmDocSelect*>(w);
      ASSERT_NE(dlg, nullptr);
      // The lambda fills a list of the test, so it is emptied first or the second round would add
      // to the entries of the first.
      entries.clear();
      for (QTreeWidgetItem* i : dlg->ListView1->itemsInOrder()) entries << i->text(0);
      dlg->ListView1->find(QStringLiteral("V11"))->setSelected(true);
      QTest::mouseClick(dlg->OKButton, Qt::LeftButton);
    });
    win->cmd[3]->click();
  }
  // The title and the issue stand apart, as in the folder's list.
  EXPECT_EQ(entries, (QStringList{"ЗАКОН ЗА ДАНЪЦИТЕ - " + getOptions().DBProperty("TXT_DVBR") +
                                      "30 от 2006 г.",
                                  "Решение № 5"}));
  EXPECT_EQ(userRows(QStringLiteral("SELECT fid, dvi, tp FROM dfv")), QStringList{"2|11|1"});
  EXPECT_FALSE(win->dialogUp());
}

TEST_F(FoldersWindow, AddOnTheRootPutsTheChosenDocumentsIntoANewFolder) {
  open(QStringLiteral("INSERT INTO fv VALUES (1, 0, 'Papka');"));
  StandInDoc act(QStringLiteral("V11"), QStringLiteral("1"), QStringLiteral("ЗАКОН ЗА ДАНЪЦИТЕ"));
  // A click on the root, which is selected already, starts a pending rename of it; the add goes
  // on while that is due, as a quick user's does.
  click(win->tvwCategories, node(1));
  MsgAnswerer none;
  whenModal([&](QWidget* w) {
    auto* dlg = qobject_cast<frmDocSelect*>(w);
    ASSERT_NE(dlg, nullptr);
    // Qt holds back the edit after a click on a selected item for the double-click interval.
    // Waiting a little longer lets that moment pass while the dialog is up.
    QTest::qWait(QApplication::doubleClickInterval() + 100);
    dlg->ListView1->find(QStringLiteral("V11"))->setSelected(true);
    QTest::mouseClick(dlg->OKButton, Qt::LeftButton);
  });
  win->cmd[3]->click();
  EXPECT_EQ(userRows(QStringLiteral("SELECT id, pid, nm FROM fv ORDER BY id")),
            (QStringList{"1|0|Papka", "2|1|Нова папка"}));
  EXPECT_EQ(userRows(QStringLiteral("SELECT fid, dvi, tp FROM dfv")), QStringList{"2|11|1"});
  // The new folder is selected after the add, so the list shows its one document.
  EXPECT_EQ(win->ListView1->topLevelItemCount(), 1);
  EXPECT_TRUE(none.texts.isEmpty()) << none.texts.join(u'|').toStdString();
  // Neither the click on the root nor the making of the new folder may leave a label open for
  // editing.
  EXPECT_EQ(editor(), nullptr) << "a label edit is open";
}

TEST_F(FoldersWindow, WithoutTheFolderTablesEveryCommandDoesNothing) {
  // Both tables are dropped before the window is loaded, so its first reading of the folders fails
  // as well.
  open(QStringLiteral("DROP TABLE fv; DROP TABLE dfv;"));
  EXPECT_EQ(win->tvwCategories->topLevelItemCount(), 0);
  MsgAnswerer answer;
  win->cmd[0]->click();
  win->cmd[1]->click();
  win->AddCase(QStringLiteral(",V12,"));
  // These are called directly, because click() does nothing on a button that is disabled.
  win->openDocuments();
  win->removeDocuments();
  EXPECT_EQ(win->tvwCategories->topLevelItemCount(), 0);
  EXPECT_TRUE(info.opened.isEmpty());
  EXPECT_TRUE(answer.texts.isEmpty());
}

TEST_F(FoldersWindow, ARepeatedFolderIdDoesNotLoopTheTree) {
  // A table of an older file without a key: folder 1 stands again below folder 2.
  open(
      QStringLiteral("DROP TABLE fv; CREATE TABLE fv (id, pid, nm);"
                     "INSERT INTO fv VALUES (1, 0, 'Papka'); INSERT INTO fv VALUES (2, 1, 'А');"
                     "INSERT INTO fv VALUES (1, 2, 'Пак');"));
  // The second row with id 1 gives no item. Followed, it would lead from folder 1 to 2 and back to
  // 1 without end.
  EXPECT_EQ(win->tvwCategories->itemsInOrder().size(), 2);
  EXPECT_EQ(node(2)->parent(), node(1));
}

TEST_F(FoldersWindow, TheWindowClosesWhenAnotherOfOursIsActivatedAndKeepsItsPlace) {
  open(QStringLiteral("INSERT INTO fv VALUES (1, 0, 'Papka');"));
  // The place is given in twips and turned into pixels here; closing has to store the same 900 and
  // 600 again.
  win->move(Twips::toPx(QPoint(900, 600)));
  // win points at a deleted object once the window has closed, so only the guard may be asked
  // about it.
  QPointer<frmLichnaPapka> guard(win);
  main->form.activateWindow();
  ASSERT_TRUE(QTest::qWaitFor([&] { return guard.isNull(); }));
  EXPECT_EQ(getOptions().DBProperty(QStringLiteral("OPT_LPView_LEFT")), QStringLiteral("900"));
  EXPECT_EQ(getOptions().DBProperty(QStringLiteral("OPT_LPView_TOP")), QStringLiteral("600"));
  // A position that is not a number leaves the default place.
  getOptions().setDBProperty(QStringLiteral("OPT_LPView_TOP"), QStringLiteral("abc"));
  win = dynamic_cast<frmLichnaPapka*>(main->loadWindow(QStringLiteral("frmLichnaPapka")));
  // The two values are judged apart: the stored 900 for the left is used, and only the top falls
  // back to 400.
  EXPECT_EQ(win->pos(), Twips::toPx(QPoint(900, 400)));
}

TEST_F(FoldersWindow, ShownAsTheMainWindowShowsItItTakesKeysAndCutsNoEntry) {
  const QString longName = QStringLiteral(
      "Дела на фирмата за две хиляди и двадесета година, с приложенията и справките");
  buildUserDb(QStringLiteral("INSERT INTO fv VALUES (1, 0, 'Papka');"
                             "INSERT INTO fv VALUES (2, 1, '%1');"
                             "INSERT INTO dfv VALUES (NULL, 2, 11, '1');"
                             "INSERT INTO dfv VALUES (NULL, 2, 20, '5');")
                  .arg(longName));
  buildDocDb(kDocs);
  win = dynamic_cast<frmLichnaPapka*>(main->loadWindow(QStringLiteral("frmLichnaPapka")));
  // The window is loaded here without open(), since open() would show and activate it in its own
  // way.
  ASSERT_TRUE(win);
  QPointer<frmLichnaPapka> guard(win);
  // As the main window shows a tool window: shown, activated, the focus given to the window.
  win->show();
  win->activateWindow();
  win->setFocus();
  ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == win; }));
  // The focus was given to the window itself, and it has to reach the folder tree for keys to work
  // at once.
  EXPECT_EQ(QApplication::focusWidget(), win->tvwCategories);
  EXPECT_EQ(TestWindows::controlsOutside(win), QStringList());

  // A long folder name and the entries of its documents are seen whole, by scrolling if need be.
  const QRect folder = win->tvwCategories->visualItemRect(node(2));
  // The click lands near the left end of the name, because the middle of so long an item can lie
  // outside the visible part of the tree.
  QTest::mouseClick(win->tvwCategories->viewport(), Qt::LeftButton, {},
                    QPoint(folder.left() + 30, folder.center().y()));
  ASSERT_EQ(win->ListView1->topLevelItemCount(), 2);
  EXPECT_EQ(TestWindows::cutEntries(win->tvwCategories), QStringList());
  EXPECT_EQ(TestWindows::cutEntries(win->ListView1), QStringList());

  // Esc from the control that has the focus closes the window.
  win->tvwCategories->setFocus();
  // The key goes to the widget with the focus, as a real key press would, and has to find its way
  // from there to the window.
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
  EXPECT_TRUE(QTest::qWaitFor([&] { return guard.isNull() || !guard->isVisible(); }));
}

TEST_F(FoldersWindow, ThePersonalDialogsHoldTheirControls) {
  buildUserDb(QStringLiteral("INSERT INTO fv VALUES (1, 0, 'Papka');"));
  buildDocDb(kDocs);
  // Made before the add dialog, so that the dialog has an entry to list.
  StandInDoc act(QStringLiteral("V11"), QStringLiteral("1"), QStringLiteral("ЗАКОН ЗА ДАНЪЦИТЕ"));
  auto* list = dynamic_cast<frmNabliudavani*>(main->loadWindow(QStringLiteral("frmNabliudavani")));
  ASSERT_TRUE(list);
  frmDocSelect add(QStringLiteral("Papka"), QString());
  // The picker is given the list window, so that one has to be loaded first.
  frmNabliuda picker(list);
  frmPripomniane reminder;
  win = dynamic_cast<frmLichnaPapka*>(main->loadWindow(QStringLiteral("frmLichnaPapka")));
  ASSERT_TRUE(win);
  // The list type is spelled out because the pointers are of different classes and no common type
  // could be deduced from them.
  for (QWidget* w : std::initializer_list<QWidget*>{&add, &picker, &reminder, list, win}) {
    SCOPED_TRACE(w->objectName().toStdString());
    w->show();
    // Controls are compared with the window only once it is on screen, when its layout has been
    // applied.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
    EXPECT_EQ(TestWindows::controlsOutside(w), QStringList());
    w->hide();
  }
  // The add dialog's entries are seen whole.
  add.show();
  EXPECT_EQ(TestWindows::cutEntries(add.ListView1), QStringList());
}

}  // namespace
