// The helpers that need widgets, on real offscreen widgets: the page-setup captions, the
// find-in-page entry and the text of a window.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "ISearchForm.h"
#include "IWBFind.h"
#include "modLocalFind.h"
#include "modPageSetup.h"
#include "modWindowSystem.h"

// Tries the page-setup captions, the window text reader and the find entry on widgets that the
// tests build themselves. Two small window classes fill the interfaces used by the find entry: one
// records the arguments of its latest call, the other hands out a keyword. The fixture makes the
// QApplication that must exist before the first widget. In the page-setup test the calls follow a
// fixed order, because a label decides what happens to the edit box handed over after it.
class frmWBFind : public QWidget, public IWBFind {
  Q_OBJECT
 public:
  void ShowMe(QObject* document, QWidget* hParent, const QString& sKeyword) override {
    ++shown;
    lastDocument = document;
    lastParent = hParent;
    lastKeyword = sKeyword;
  }
  int shown = 0;
  QObject* lastDocument = nullptr;
  QWidget* lastParent = nullptr;
  QString lastKeyword;
};

// No test passes this window to showLocalFind, yet its keyword has to arrive there, so it must be
// found merely because it exists. It is never shown.
class frmSearch : public QWidget, public ISearchForm {
  Q_OBJECT
 public:
  void NavigateDoc(const QString&, const QString&, const QString&) override {}
  QString GetDocTitleByid(const QString&) override { return QString(); }
  QString searchKeyword() const override { return keyword; }
  QString keyword;
};

namespace {

// QApplication keeps a reference to argc and uses argv for as long as it lives, so both stand at
// namespace scope and not inside the set-up function.
int argc = 1;
char arg0[] = "helperwidgets_test";
char* argv[] = {arg0, nullptr};

class HelperWidgetsTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // A process may hold one application object, hence the test for an existing one. It is not
    // deleted, so it outlasts every widget here.
    if (!QApplication::instance()) new QApplication(argc, argv);
  }
};

TEST_F(HelperWidgetsTest, PageSetupDialogGetsBulgarianCaptions) {
  QDialog dialog;
  auto* layout = new QVBoxLayout(&dialog);
  auto* paper = new QGroupBox("Paper");
  auto* ok = new QPushButton("OK");
  auto* portrait = new QLabel("P&ortrait");
  auto* headerLabel = new QLabel("&Header");
  auto* header = new QLineEdit("&w&bPage &p of &P");
  auto* footerLabel = new QLabel("&Footer");
  auto* footer = new QLineEdit("&u&b&d");
  auto* otherLabel = new QLabel("Other");
  auto* other = new QLineEdit("keep");
  // A caption without a translation has to come through unchanged.
  auto* german = new QPushButton("Abbrechen");
  // The cast gives the list one element type. Adding a widget to the layout makes the dialog its
  // parent, so the dialog deletes these heap objects when it goes out of scope.
  for (QWidget* w : {static_cast<QWidget*>(paper), static_cast<QWidget*>(ok),
                     static_cast<QWidget*>(portrait), static_cast<QWidget*>(headerLabel),
                     static_cast<QWidget*>(header), static_cast<QWidget*>(footerLabel),
                     static_cast<QWidget*>(footer), static_cast<QWidget*>(otherLabel),
                     static_cast<QWidget*>(other), static_cast<QWidget*>(german)})
    layout->addWidget(w);
  dialog.show();

  translatePageSetup(&dialog, "#32770", &dialog, "Page Setup");
  translatePageSetup(&dialog, "Button", paper, "Paper");
  translatePageSetup(&dialog, "Button", ok, "OK");
  translatePageSetup(&dialog, "Static", portrait, "P&ortrait");
  // The label must come directly before its edit box: after &Header the next box gets the program
  // name and is disabled, after &Footer it is emptied and disabled, and after any other label,
  // such as Other, it stays as it was.
  translatePageSetup(&dialog, "Static", headerLabel, "&Header");
  translatePageSetup(&dialog, "Edit", header, header->text());
  translatePageSetup(&dialog, "Static", footerLabel, "&Footer");
  translatePageSetup(&dialog, "Edit", footer, footer->text());
  translatePageSetup(&dialog, "Static", otherLabel, "Other");
  translatePageSetup(&dialog, "Edit", other, other->text());
  translatePageSetup(&dialog, "Button", german, "Abbrechen");

  EXPECT_EQ(dialog.windowTitle(), "Форматиране на страница");
  EXPECT_EQ(paper->title(), "Хартия");
  EXPECT_EQ(ok->text(), "Потвърди");
  EXPECT_EQ(portrait->text(), "Портрет");
  EXPECT_EQ(headerLabel->text(), "Начало");
  EXPECT_EQ(header->text(), "Маровинта");
  EXPECT_FALSE(header->isEnabled());
  EXPECT_EQ(footerLabel->text(), "Край");
  EXPECT_EQ(footer->text(), "");
  EXPECT_FALSE(footer->isEnabled());
  EXPECT_EQ(other->text(), "keep");
  EXPECT_TRUE(other->isEnabled());
  EXPECT_EQ(german->text(), "Abbrechen");

  // The remembered control may be gone before the next dialog's first edit box.
  auto* gone = new QLabel("&Footer");
  translatePageSetup(&dialog, "Static", gone, "&Footer");
  // This label has no parent, so it is deleted by hand. The next edit box must then stay
  // untouched, which means that whatever was remembered has to notice the deletion.
  delete gone;
  QLineEdit next("stays");
  translatePageSetup(&dialog, "Edit", &next, "stays");
  EXPECT_EQ(next.text(), "stays");
}

TEST_F(HelperWidgetsTest, WindowTextIsEmptyVariantWhenEmpty) {
  QLabel label("Текст");
  EXPECT_EQ(getWindowText(&label).toString(), "Текст");
  QLabel empty;
  // An empty text answers an invalid variant, not a valid empty string, so callers can test
  // isValid alone.
  EXPECT_FALSE(getWindowText(&empty).isValid());
  QWidget window;
  EXPECT_FALSE(getWindowText(&window).isValid());
  window.setWindowTitle("Заглавие");
  EXPECT_EQ(getWindowText(&window).toString(), "Заглавие");
  EXPECT_EQ(getWindowText(nullptr), QVariant());
  QLineEdit longText(QString(2000, 'a'));
  longText.setMaxLength(5000);
  longText.setText(QString(2000, 'a'));
  // A long text is cut and not refused: 2000 characters go in, 1024 come out.
  EXPECT_EQ(getWindowText(&longText).toString().size(), 1024);
}

TEST_F(HelperWidgetsTest, LocalFindReusesTheOpenWindowWithTheSearchKeyword) {
  QObject document;
  QWidget host;
  int made = 0;
  frmWBFind* created = nullptr;
  // The factory captures locals by reference, so it must be taken out again before this test
  // returns.
  setWBFindFactory([&]() -> IWBFind* {
    ++made;
    created = new frmWBFind;
    return created;
  });
  showLocalFind(&document, &host);
  ASSERT_EQ(made, 1);
  EXPECT_EQ(created->lastDocument, &document);
  EXPECT_EQ(created->lastParent, &host);
  EXPECT_EQ(created->lastKeyword, "");

  // Created after the first call, which is why that call had an empty keyword and the next one has
  // this window's.
  frmSearch search;
  search.keyword = "данък";
  showLocalFind(&document, &host);
  EXPECT_EQ(made, 1);
  // One window made but shown twice proves that the second call reused it.
  EXPECT_EQ(created->shown, 2);
  EXPECT_EQ(created->lastKeyword, "данък");
  // The test owns the window. Once it is deleted, the last call must not reach it again.
  delete created;

  setWBFindFactory(nullptr);
  showLocalFind(&document, &host);  // no window, no way to make one: nothing happens
}

}  // namespace

#include "helperWidgets_test.moc"
