// The document window's less travelled paths: print preview, the page-setup window, the text-only
// copy built twice and Esc in the notes window.
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPrintPreviewDialog>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include "DocWinFixture.h"
#include "WhenShown.h"
#include "frmPageSetup.h"
#include "modDocLookups.h"
#include "modRegistry.h"

namespace {

const QString kPageSetup = QStringLiteral("Software\\Microsoft\\Internet Explorer\\PageSetup");

void settle() {
  for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// An answerer that found nothing to answer must not answer a later question.
void dropAnswerers() { WhenShown::dropAll(); }

using DocumentPaths = DocWinTest;

TEST_F(DocumentPaths, PrintPreviewOpensWithPagesClosesAndPutsTheUserValuesBack) {
  frmDocument* w = open(3, "1");
  ASSERT_NE(w, nullptr);
  ASSERT_TRUE(setRegString(HKEY_CURRENT_USER, kPageSetup, "header", "мой"));
  bool shown = false;
  QString headerWhileShown;
  whenShown<QPrintPreviewDialog>([&](QPrintPreviewDialog* d) {
    shown = true;
    headerWhileShown = getRegString(HKEY_CURRENT_USER, kPageSetup, "header");
    d->reject();
  });
  QString message;
  answerMessage(0, &message);
  w->previewDocument();
  settle();
  EXPECT_TRUE(shown);
  // The preview paints with the window's header, not the user's.
  EXPECT_EQ(headerWhileShown, w->printHeader());
  dropAnswerers();
  EXPECT_EQ(message, "");  // no error shown
  EXPECT_EQ(getRegString(HKEY_CURRENT_USER, kPageSetup, "header"), "мой");
  EXPECT_EQ(getRegString(HKEY_CURRENT_USER, kPageSetup, "footer"), "");
}

TEST_F(DocumentPaths, PageSetupStoresWhatIsConfirmedAndShowsItAgain) {
  frmDocument* w = open(3, "1");
  ASSERT_NE(w, nullptr);
  {
    frmPageSetup fresh;  // an empty store: A4, portrait, 19.05 mm shown to one decimal
    EXPECT_EQ(fresh.cboPaper->currentText(), "A4");
    EXPECT_TRUE(fresh.optPortrait->isChecked());
    EXPECT_NEAR(fresh.txtMargin[0]->value(), 19.05, 0.1);
  }
  for (const bool confirm : {true, false}) {
    whenShown<frmPageSetup>([confirm](frmPageSetup* d) {
      d->cboPaper->setCurrentText(confirm ? "A5" : "Legal");
      d->optLandscape->setChecked(confirm);
      d->optPortrait->setChecked(!confirm);
      for (int i = 0; i < 4; ++i) d->txtMargin[i]->setValue(confirm ? 10 + i : 50);
      d->txtHeader->setText(confirm ? "&w горен" : "друг");
      d->txtFooter->setText(confirm ? "&p" : "друг");
      if (confirm)
        d->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
      else
        QTest::keyClick(d, Qt::Key_Escape);
    });
    w->showPageSetup();
    settle();
  }
  EXPECT_EQ(getRegString(HKEY_CURRENT_USER, kPageSetup, "paper_size"), "A5");
  EXPECT_EQ(getRegString(HKEY_CURRENT_USER, kPageSetup, "orientation"), "landscape");
  EXPECT_EQ(getRegString(HKEY_CURRENT_USER, kPageSetup, "header"), "&w горен");
  const QPageLayout layout = frmPageSetup::currentLayout();
  EXPECT_EQ(layout.pageSize().id(), QPageSize::A5);
  EXPECT_EQ(layout.orientation(), QPageLayout::Landscape);
  const QMarginsF m = layout.margins(QPageLayout::Millimeter);
  EXPECT_NEAR(m.left(), 10, 0.01);
  EXPECT_NEAR(m.top(), 11, 0.01);
  EXPECT_NEAR(m.right(), 12, 0.01);
  EXPECT_NEAR(m.bottom(), 13, 0.01);

  frmPageSetup again;
  EXPECT_EQ(again.cboPaper->currentText(), "A5");
  EXPECT_TRUE(again.optLandscape->isChecked());
  EXPECT_NEAR(again.txtMargin[3]->value(), 13, 0.05);
  EXPECT_EQ(again.txtHeader->text(), "&w горен");
  EXPECT_EQ(again.txtFooter->text(), "&p");

  // Unreadable stored values fall back to the defaults instead of odd pages.
  ASSERT_TRUE(setRegString(HKEY_CURRENT_USER, kPageSetup, "margin_left", "много"));
  ASSERT_TRUE(setRegString(HKEY_CURRENT_USER, kPageSetup, "paper_size", "B9"));
  const QPageLayout fallback = frmPageSetup::currentLayout();
  EXPECT_EQ(fallback.pageSize().id(), QPageSize::A4);
  EXPECT_NEAR(fallback.margins(QPageLayout::Millimeter).left(), 19.05, 0.01);
}

TEST_F(DocumentPaths, TextOnlyCopyBuiltTwiceIsTheSamePage) {
  for (const auto& [id, type] : {std::pair{3, "1"}, std::pair{5, "5"}}) {
    frmDocument* w = open(id, type);
    ASSERT_NE(w, nullptr) << type;
    ASSERT_TRUE(w->QuickBuild()) << type;
    const QString first = w->WebBrowser2->bodyHtml();
    ASSERT_FALSE(first.isEmpty());
    ASSERT_TRUE(w->QuickBuild()) << type;
    EXPECT_EQ(w->WebBrowser2->bodyHtml(), first) << type;
    EXPECT_EQ(w->WebBrowser2->documentTitle(), w->Title);
    EXPECT_FALSE(first.contains("loadver=")) << type;  // no links in the text-only copy
  }
}

TEST_F(DocumentPaths, EscInTheNotesClosesAndAsksOnlyAboutChanges) {
  frmDocument* w = open(3, "1");
  ASSERT_NE(w, nullptr);
  userExec("INSERT INTO dn VALUES (NULL, 3, 'стара', 1)");

  // Unchanged: Esc closes at once, without a question.
  QPointer<frmRemarks> r = frmRemarks::openFor(w);
  ASSERT_FALSE(r.isNull());
  QString asked;
  answerMessage(0, &asked);
  QTest::keyClick(r->txt, Qt::Key_Escape);
  settle();
  dropAnswerers();
  EXPECT_TRUE(r.isNull());
  EXPECT_EQ(asked, "");

  // Changed: Cancel keeps the window and the text, No closes and keeps the stored note.
  r = frmRemarks::openFor(w);
  ASSERT_FALSE(r.isNull());
  r->txt->setPlainText("нова");
  asked.clear();
  answerMessage(0, &asked);  // Cancel (buttons count from the right)
  QTest::keyClick(r->txt, Qt::Key_Escape);
  settle();
  ASSERT_FALSE(r.isNull());
  EXPECT_FALSE(asked.isEmpty());
  EXPECT_EQ(r->txt->toPlainText(), "нова");
  answerMessage(1);  // No
  QTest::keyClick(r->txt, Qt::Key_Escape);
  settle();
  EXPECT_TRUE(r.isNull());
  EXPECT_EQ(userValue("SELECT nt FROM dn WHERE dvi=3 AND tp=1"), "стара");

  // Yes saves before closing.
  r = frmRemarks::openFor(w);
  ASSERT_FALSE(r.isNull());
  r->txt->setPlainText("записана с Esc");
  answerMessage(2);  // Yes
  QTest::keyClick(r->txt, Qt::Key_Escape);
  settle();
  EXPECT_TRUE(r.isNull());
  EXPECT_EQ(userValue("SELECT nt FROM dn WHERE dvi=3 AND tp=1"), "записана с Esc");
  EXPECT_EQ(w->iNotesExist, 100);
}

}  // namespace

namespace {

// The main window reaches the document window through its interfaces.
TEST_F(DocumentPaths, MainWindowCommandsReachTheWindowThroughItsInterfaces) {
  frmDocument* w = open(3, "1");
  ASSERT_NE(w, nullptr);
  QWidget* asWidget = w;
  auto* form = dynamic_cast<IDocumentForm*>(asWidget);
  ASSERT_NE(form, nullptr);
  ASSERT_NE(dynamic_cast<ILocalFind*>(asWidget), nullptr);
  const int act = form->GetDocTitidByVerid(3);
  EXPECT_EQ(QString::number(act), GetDocTitidByVerid(3));
  EXPECT_GT(act, 0);
  form->openNotes();
  auto* notes = qobject_cast<frmRemarks*>(cWindows::find("frmRemarks", w->tag()));
  ASSERT_NE(notes, nullptr);
  EXPECT_EQ(notes->dvi, 3);
  EXPECT_TRUE(notes->isVisible());
  notes->close();
  settle();
}

}  // namespace
