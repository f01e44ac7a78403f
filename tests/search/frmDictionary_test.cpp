// The dictionary on real widgets: both lists with the please-choose row, each choice narrowing
// the other list by prefix, the definition of the pair, the reset, apostrophes and an empty table.
#include "frmDictionary.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>

#include "LookupTestEnv.h"

namespace {

const QString P = QStringLiteral("< Моля, изберете >");
const QString kZS = QStringLiteral("Закон за счетоводството");
const QString kZD = QStringLiteral("Закон за данъците");
const QString kZO = QStringLiteral("Закон за O'Brien");

class DictionaryTest : public LookupEnv {
 protected:
  frmDictionary* open() {
    auto* w = openTool<frmDictionary>();
    window = w;
    return w;
  }
  QPointer<frmDictionary> window;
};

TEST_F(DictionaryTest, ChoicesNarrowTheOtherListAndShowTheDefinition) {
  frmDictionary* w = open();
  EXPECT_EQ(w->windowTitle(), QStringLiteral("Речник"));
  EXPECT_EQ(w->findChild<QLabel*>(QStringLiteral("Label2"))->text(), QStringLiteral("според"));
  EXPECT_EQ(rows(w->cboName()), (QStringList{P, QStringLiteral("O'Brien"), QStringLiteral("Акт"),
                                             QStringLiteral("Актив"), QStringLiteral("Пасив")}));
  EXPECT_EQ(rows(w->cboLaw()), (QStringList{P, kZO, kZD, kZS}));
  EXPECT_EQ(w->cboName()->currentIndex(), 0);
  EXPECT_EQ(w->cboLaw()->currentIndex(), 0);
  EXPECT_TRUE(w->Text1()->toPlainText().isEmpty());
  TestWindows::shot(w, QStringLiteral("frmDictionary"));

  // A term keeps the acts of every term that begins with it (Акт keeps those of Актив).
  pick(w->cboName(), QStringLiteral("Акт"));
  EXPECT_TRUE(w->Text1()->toPlainText().isEmpty());
  EXPECT_EQ(rows(w->cboLaw()), (QStringList{P, kZD, kZS}));
  EXPECT_EQ(w->cboLaw()->currentText(), P);

  // Such an act shows no definition of the shorter term and narrows the terms to its own.
  pick(w->cboLaw(), kZD);
  EXPECT_TRUE(w->Text1()->toPlainText().isEmpty());
  EXPECT_EQ(rows(w->cboName()), (QStringList{P, QStringLiteral("Актив")}));
  EXPECT_EQ(w->cboName()->currentIndex(), -1);

  pick(w->cboName(), QStringLiteral("Актив"));
  EXPECT_EQ(w->Text1()->toPlainText(), QStringLiteral("Актив по ЗД"));
  EXPECT_EQ(w->cboLaw()->currentText(), kZD);

  // Back to the please-choose row: both lists full again, nothing defined.
  pick(w->cboName(), P);
  EXPECT_EQ(rows(w->cboName()).size(), 5);
  EXPECT_EQ(rows(w->cboLaw()).size(), 4);
  EXPECT_EQ(w->cboName()->currentIndex(), 0);
  EXPECT_EQ(w->cboLaw()->currentIndex(), 0);
  EXPECT_TRUE(w->Text1()->toPlainText().isEmpty());

  // An act first, then a term of it keeps the act chosen.
  pick(w->cboLaw(), kZS);
  EXPECT_EQ(rows(w->cboName()), (QStringList{P, QStringLiteral("Акт"), QStringLiteral("Актив"),
                                             QStringLiteral("Пасив")}));
  pick(w->cboName(), QStringLiteral("Акт"));
  EXPECT_EQ(w->cboLaw()->currentText(), kZS);
  EXPECT_EQ(w->Text1()->toPlainText(), QStringLiteral("Определение на акт по ЗСч"));
}

TEST_F(DictionaryTest, ValuesWithApostrophesAreFoundAndDefined) {
  frmDictionary* w = open();
  pick(w->cboName(), QStringLiteral("O'Brien"));
  EXPECT_EQ(rows(w->cboLaw()), (QStringList{P, kZO}));
  pick(w->cboLaw(), kZO);
  EXPECT_EQ(w->Text1()->toPlainText(), QStringLiteral("Дефиниция с апостроф"));
}

TEST_F(DictionaryTest, EscHidesAnotherWindowUnloadsAndThePlaceIsStored) {
  frmDictionary* w = open();
  QTest::keyClick(w->cboName(), Qt::Key_Escape);
  EXPECT_FALSE(w->isVisible());
  EXPECT_FALSE(w->unloaded());
  // Shown again from the menu, as the main window does.
  main.form.activateWindow();
  ASSERT_TRUE(QTest::qWaitFor([this] { return QApplication::activeWindow() == &main.form; }));
  ASSERT_TRUE(TestWindows::showActive(w));
  w->move(150, 90);
  main.form.activateWindow();
  ASSERT_TRUE(waitFor([&] { return !window || window->unloaded(); }));
  EXPECT_EQ(setting(QStringLiteral("OPT_Dictionary_LEFT")), QStringLiteral("2250"));
  EXPECT_EQ(setting(QStringLiteral("OPT_Dictionary_TOP")), QStringLiteral("1350"));
}

class EmptyDictionaryTest : public DictionaryTest {
 protected:
  QString doc0() const override { return QStringLiteral("DELETE FROM dy;"); }
};

TEST_F(EmptyDictionaryTest, AnEmptyTableGivesTwoListsWithThePleaseChooseRowOnly) {
  frmDictionary* w = open();
  EXPECT_EQ(rows(w->cboName()), QStringList{P});
  EXPECT_EQ(rows(w->cboLaw()), QStringList{P});
  pick(w->cboName(), P);
  EXPECT_TRUE(w->Text1()->toPlainText().isEmpty());
}

}  // namespace
