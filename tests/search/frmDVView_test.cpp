// The State Gazette browser on real widgets in a work area: the newest year's highest issue at
// opening, year and issue choices, the issue page with escaped titles and pictures, the past
// date, an empty issue table, keys for the search window, Ctrl+F on the focused pane, links to
// the info window's router and the stored size.
#include "frmDVView.h"

#include <QGroupBox>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>

#include "IWBFind.h"
#include "LookupTestEnv.h"
#include "Twips.h"
#include "modLocalFind.h"

namespace {

const QString P = QStringLiteral("< Изберете >");

class RecordingFind : public IWBFind {
 public:
  void ShowMe(QObject* document, QWidget*, const QString&) override { documents << document; }
  QList<QObject*> documents;
};

class DVViewTest : public LookupEnv {
 protected:
  void SetUp() override {
    LookupEnv::SetUp();
    if (HasFatalFailure()) return;
    setWBFindFactory([this] { return &find; });
  }
  void TearDown() override {
    setWBFindFactory(nullptr);
    LookupEnv::TearDown();
  }
  frmDVView* open() {
    auto* w = openChild<frmDVView>();
    window = w;
    return w;
  }
  static QString page(frmDVView* w) { return w->wbOfic()->bodyHtml(); }
  static QString pageText(frmDVView* w) { return w->wbOfic()->toPlainText(); }

  RecordingFind find;
  QPointer<frmDVView> window;
};

TEST_F(DVViewTest, OpensOnTheNewestYearWithItsHighestIssueShown) {
  frmDVView* w = open();
  EXPECT_EQ(w->windowTitle(), QStringLiteral("Разглеждане по Държавен вестник"));
  EXPECT_EQ(w->findChild<QGroupBox*>(QStringLiteral("fmYear"))->title(),
            QStringLiteral("Изберете Година"));
  EXPECT_EQ(w->findChild<QLabel*>(QStringLiteral("lblNeof"))->text(),
            QStringLiteral("Неофициален раздел"));
  EXPECT_EQ(rows(w->cboYear()), (QStringList{P, QStringLiteral("2024"), QStringLiteral("2015"),
                                             QStringLiteral("2005")}));
  EXPECT_EQ(w->cboYear()->currentIndex(), 1);
  EXPECT_EQ(rows(w->cboDV()), (QStringList{P, QStringLiteral("ДВ. 40 от 01 май")}));
  EXPECT_EQ(w->cboDV()->currentIndex(), 1);
  EXPECT_EQ(w->cboDV()->itemData(1).toInt(), 20240501);
  EXPECT_TRUE(page(w).contains(
      QStringLiteral("<A href=\"?loadtit=7tp=1#top\" class=\"dvofic\">Нов закон</A>")));
  EXPECT_TRUE(page(w).contains(QStringLiteral("docs-frm.gif WidTH=11 HEIGHT=12")));
  // The unofficial pane keeps the empty page.
  EXPECT_TRUE(w->wbNeof()->toPlainText().trimmed().isEmpty());
  EXPECT_TRUE(w->wbNeof()->locationUrl().endsWith(QLatin1String("HTML/empty.htm")));
  TestWindows::shot(mdi, QStringLiteral("frmDVView"));
}

TEST_F(DVViewTest, YearsIssuesAndTheIssuePage) {
  frmDVView* w = open();
  // Another year: its issues, highest number first, the placeholder chosen, the pane empty.
  pick(w->cboYear(), QStringLiteral("2005"));
  EXPECT_EQ(
      rows(w->cboDV()),
      (QStringList{P, QStringLiteral("ДВ. 24 от 14 март"), QStringLiteral("ДВ. 23 от 14 март"),
                   QStringLiteral("ДВ. 2 от 14 март"), QStringLiteral("ДВ. 1 от 14 март")}));
  EXPECT_EQ(w->cboDV()->currentIndex(), 0);
  EXPECT_TRUE(pageText(w).trimmed().isEmpty());

  pick(w->cboDV(), QStringLiteral("ДВ. 23 от 14 март"));
  const QString issue23 = page(w);
  // Titles are text: "<" shows as written; a repealed version has its own picture.
  EXPECT_TRUE(pageText(w).contains(QStringLiteral("Закон за данъците <върху> печалбата")));
  EXPECT_TRUE(issue23.contains(QStringLiteral("данъците &lt;върху&gt; печалбата")));
  EXPECT_TRUE(issue23.contains(
      QStringLiteral("<IMG SRC=docs-can.gif WidTH=16 HEIGHT=14 BORDER=0> </TD><TD><A "
                     "href=\"?loadtit=2tp=1#top\"")));
  // An act with two versions of that day is listed twice.
  EXPECT_EQ(issue23.count(QStringLiteral("?loadtit=201tp=1#top")), 2);
  // Two issues of one date show one and the same page.
  pick(w->cboDV(), QStringLiteral("ДВ. 24 от 14 март"));
  EXPECT_EQ(page(w), issue23);
  // The issue list's placeholder leaves the page shown.
  pick(w->cboDV(), P);
  EXPECT_EQ(page(w), issue23);
  // The year list's placeholder empties the issue list completely and the pane.
  pick(w->cboYear(), P);
  EXPECT_EQ(w->cboDV()->count(), 0);
  EXPECT_TRUE(pageText(w).trimmed().isEmpty());
}

TEST_F(DVViewTest, UnderAPastDateOnlyIssuesUpToItAreListed) {
  main.setPastDate(QStringLiteral("2010-01-01"));
  frmDVView* w = open();
  EXPECT_EQ(rows(w->cboYear()), (QStringList{P, QStringLiteral("2005")}));
  EXPECT_EQ(w->cboDV()->currentText(), QStringLiteral("ДВ. 24 от 14 март"));
  EXPECT_TRUE(pageText(w).contains(QStringLiteral("Закон за счетоводството")));
}

TEST_F(DVViewTest, KeysGoToTheSearchWindowArrowsStayAndCtrlFFindsInTheFocusedPane) {
  frmDVView* w = open();
  w->cboYear()->setFocus();
  QTest::keyClick(w->cboYear(), Qt::Key_Z);
  type(w->cboYear(), QStringLiteral("д"));
  EXPECT_EQ(info.keys, (QList<qint16>{'z', qint16(QStringLiteral("д").at(0).unicode())}));
  EXPECT_EQ(w->cboYear()->currentIndex(), 1);
  // Arrows still move in the lists, and choosing a year by key shows its issues.
  QTest::keyClick(w->cboYear(), Qt::Key_Down);
  EXPECT_EQ(w->cboYear()->currentText(), QStringLiteral("2015"));
  EXPECT_EQ(rows(w->cboDV()), (QStringList{P, QStringLiteral("ДВ. 45 от 02 юни"),
                                           QStringLiteral("ДВ. 3 от 10 януари")}));
  QTest::keyClick(w->cboDV(), Qt::Key_Down);
  EXPECT_TRUE(pageText(w).contains(QStringLiteral("Закон за O'Brien")));
  EXPECT_EQ(info.keys.size(), 2);

  // Ctrl+F opens the find window on the pane with the focus; F5 and Ctrl+N do nothing.
  w->wbNeof()->setFocus();
  QTest::keyClick(w->wbNeof(), Qt::Key_F, Qt::ControlModifier);
  w->wbOfic()->setFocus();
  QTest::keyClick(w->wbOfic(), Qt::Key_F, Qt::ControlModifier);
  EXPECT_EQ(find.documents, (QList<QObject*>{w->wbNeof(), w->wbOfic()}));
  const QString before = page(w);
  QTest::keyClick(w->wbOfic(), Qt::Key_F5);
  QTest::keyClick(w->wbOfic(), Qt::Key_N, Qt::ControlModifier);
  EXPECT_EQ(page(w), before);
  EXPECT_EQ(
      w->wbOfic()->contextMenuPolicy() == Qt::NoContextMenu || !w->wbCustOfic()->ContextMenusOn(),
      true);

  // Esc closes the window.
  QTest::keyClick(w->cboDV(), Qt::Key_Escape);
  ASSERT_TRUE(waitFor([this] { return window.isNull(); }));
}

TEST_F(DVViewTest, LinksGoToTheInfoWindowsRouter) {
  frmDVView* w = open();
  info.routed.clear();
  TestWindows::clickLink(w->wbOfic(), QStringLiteral("Нов закон"));
  ASSERT_TRUE(waitFor([this] { return !info.routed.isEmpty(); }));
  QCoreApplication::processEvents();
  ASSERT_EQ(info.routed.size(), 1);
  EXPECT_TRUE(info.routed.at(0).endsWith(QLatin1String("empty.htm?loadtit=7tp=1#top")));
  // The router cancelled it: the page stays.
  EXPECT_TRUE(pageText(w).contains(QStringLiteral("Нов закон")));
}

TEST_F(DVViewTest, StoredSizesAndPlacesThatAreNoNumbersGiveTheDesignOnes) {
  struct Case {
    QString width, height, top, left;
    QPoint place;  // twips
    QSize size;
  };
  const Case cases[] = {
      {QStringLiteral("wide"), QString(), QStringLiteral("x"), QStringLiteral("-"), QPoint(0, 0),
       QSize(9945, 7485)},
      {QStringLiteral("3000"), QStringLiteral("2000"), QStringLiteral("300"), QStringLiteral("450"),
       QPoint(450, 300), QSize(7000, 5000)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.width.toStdString());
    getOptions().setDBProperty(QStringLiteral("OPT_DVView_WidTH"), c.width);
    getOptions().setDBProperty(QStringLiteral("OPT_DVView_HEIGHT"), c.height);
    getOptions().setDBProperty(QStringLiteral("OPT_DVView_TOP"), c.top);
    getOptions().setDBProperty(QStringLiteral("OPT_DVView_LEFT"), c.left);
    main.form.resize(1400, 1000);
    frmDVView* w = open();
    QWidget* frame = w->parentWidget();
    EXPECT_EQ(frame->pos(), Twips::toPx(c.place));
    EXPECT_EQ(frame->size(), Twips::toPx(c.size));
    EXPECT_TRUE(mdi->viewport()->rect().contains(frame->geometry()));
    frame->close();
    ASSERT_TRUE(waitFor([this] { return window.isNull(); }));
  }
  EXPECT_EQ(setting(QStringLiteral("OPT_DVView_LEFT")), QStringLiteral("450"));
}

class EmptyIssuesTest : public DVViewTest {
 protected:
  QString doc0() const override { return QStringLiteral("DELETE FROM dv;"); }
};

TEST_F(EmptyIssuesTest, AnEmptyIssueTableGivesEmptyListsAndAnEmptyPane) {
  frmDVView* w = open();
  EXPECT_EQ(rows(w->cboYear()), QStringList{P});
  EXPECT_EQ(w->cboDV()->count(), 0);
  EXPECT_TRUE(pageText(w).trimmed().isEmpty());
  pick(w->cboYear(), P);
  EXPECT_EQ(w->cboDV()->count(), 0);
}

}  // namespace
