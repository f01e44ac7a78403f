// The interface font: which controls of a window take it and which attributes, the main window
// left alone, a face this machine lacks, the whole-point size, the platform-dialog font and the
// font dialog's confirm and cancel.
#include <QFontDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>

#include "CorewinFixture.h"

// Applies the font held in gFontDialog to real widgets and reads the outcome back from them. Most
// tests set a face, size or style on the held object, pass a window to SetToForm or SetToWindow,
// then compare the fonts of its controls. The object is rebuilt for each test, so no setting
// carries over. The dialog test works the other way round: a handler registered before Show
// answers the modal dialog, and the held values are read afterwards. The window class here adds
// nothing to QMainWindow; it plays the main window that SetToForm skips unless told otherwise.
class frmMDIForm : public QMainWindow {
  Q_OBJECT
};

namespace {

class FontTest : public CorewinFixture {
 protected:
  // The base SetUp clears gFontDialog, so it has to run before the new object is made; in the
  // reverse order font() would dereference null.
  void SetUp() override {
    CorewinFixture::SetUp();
    gFontDialog = std::make_unique<clsFontDialog>();
  }
  clsFontDialog& font() { return *gFontDialog; }
};

// A window with a label, a button, a tab widget holding an edit box, and a tab bar.
struct Window {
  // Declared first because members are initialised in this order and the controls below take &form
  // as parent. The form then deletes them, so the raw pointers need no delete.
  QWidget form;
  QLabel* label = new QLabel(QStringLiteral("Етикет"), &form);
  QPushButton* button = new QPushButton(QStringLiteral("Бутон"), &form);
  QTabWidget* tabs = new QTabWidget(&form);
  // Has no parent until addTab moves it into the tab widget, which owns it from then on.
  QLineEdit* edit = new QLineEdit;
  QTabBar* tabBar = new QTabBar(&form);
  QFont design;
  Window() {
    tabs->addTab(edit, QStringLiteral("Първа"));
    tabBar->addTab(QStringLiteral("Лента"));
    design = QFont(QStringLiteral("DejaVu Sans Mono"));
    design.setPointSizeF(7);
    // The edit box inside the tabs inherits this font. As the tabs keep it, the edit box can show
    // the interface face only if SetToForm reaches it directly.
    tabs->setFont(design);
    tabBar->setFont(design);
  }
};

TEST_F(FontTest, ControlsTakeFaceSizeBoldItalicButNeverUnderlineAndTabsKeepTheirFont) {
  font().setFontName(QStringLiteral("DejaVu Serif"));
  font().setFontSize(12);
  font().setFontBold(true);
  font().setFontItalic(true);
  font().setFontUnderline(true);
  font().setFontStrikeThrough(true);
  Window w;
  w.form.resize(300, 200);
  font().SetToForm(&w.form);
  EXPECT_EQ(w.form.font().family(), QStringLiteral("DejaVu Serif"));
  // The casts give the braced list a single element type, which the loop needs to deduce it.
  for (QWidget* c : {static_cast<QWidget*>(w.label), static_cast<QWidget*>(w.button),
                     static_cast<QWidget*>(w.edit)}) {
    SCOPED_TRACE(c->metaObject()->className());
    EXPECT_EQ(c->font().family(), QStringLiteral("DejaVu Serif"));
    EXPECT_EQ(c->font().pointSizeF(), 12.0);
    EXPECT_TRUE(c->font().bold());
    EXPECT_TRUE(c->font().italic());
    EXPECT_FALSE(c->font().underline());
    EXPECT_FALSE(c->font().strikeOut());
  }
  for (QWidget* tab : {static_cast<QWidget*>(w.tabs), static_cast<QWidget*>(w.tabBar)}) {
    // Compares the whole font, so the 7 points and the plain weight must survive along with the
    // face.
    EXPECT_EQ(tab->font(), w.design) << tab->metaObject()->className();
    EXPECT_FALSE(font().SetToControl(tab));
  }
  EXPECT_EQ(w.tabs->tabBar()->font().family(), w.design.family());
  // A face given by the caller wins over the held one.
  font().SetToForm(&w.form, QStringLiteral("DejaVu Sans Mono"));
  EXPECT_EQ(w.label->font().family(), QStringLiteral("DejaVu Sans Mono"));
  shot(&w.form, QStringLiteral("SetToForm"));
}

TEST_F(FontTest, TabStripWithoutFontOfItsOwnKeepsTheOneItHad) {
  font().setFontName(QStringLiteral("DejaVu Serif"));
  QWidget form;
  auto* tabs = new QTabWidget(&form);
  // Taken before SetToForm. With no font set on the tab widget, Qt would normally pass the form's
  // new face down to it, so keeping the old family takes a deliberate step.
  const QFont before = tabs->font();
  font().SetToForm(&form);
  EXPECT_EQ(tabs->font().family(), before.family());
  EXPECT_EQ(form.font().family(), QStringLiteral("DejaVu Serif"));
}

TEST_F(FontTest, MissingFaceFallsBackToACyrillicSansFace) {
  const struct {
    QString held, expected;
  } cases[] = {
      {"MS Sans Serif", "DejaVu Sans"},
      {"", "DejaVu Sans"},
      {"VUDiv", "DejaVu Sans"},
      {"DejaVu Serif", "DejaVu Serif"},
  };
  // The replacement is chosen when the font is applied and is not written back: with "VUDiv" held,
  // the label gets DejaVu Sans while FontName still answers "VUDiv".
  for (const auto& c : cases) {
    font().setFontName(c.held);
    QWidget form;
    auto* label = new QLabel(&form);
    font().SetToForm(&form);
    EXPECT_EQ(label->font().family(), c.expected) << c.held.toStdString();
    EXPECT_EQ(font().FontName(), c.held);
  }
}

TEST_F(FontTest, MainWindowOnlyWhenAskedAsTheMainWindow) {
  font().setFontName(QStringLiteral("DejaVu Serif"));
  frmMDIForm main;
  auto* label = new QLabel(&main);
  const QFont before = label->font();
  font().SetToForm(&main);
  EXPECT_EQ(label->font(), before);
  // The third argument is what admits a main window. The missing face named here falls back to the
  // sans face, not to the held DejaVu Serif.
  font().SetToForm(&main, QStringLiteral("VUdiv"), true);
  EXPECT_EQ(label->font().family(), QStringLiteral("DejaVu Sans"));
}

TEST_F(FontTest, SizesAreWholePointsAndBoldFollowsWeight) {
  clsFontDialog::StdFont f;
  f.Name = QStringLiteral("X");
  // The fraction is dropped on the way in: 8.25 reads back as 8 from FontSize and from the
  // structure alike.
  f.Size = 8.25;
  f.Charset = 204;
  font().setFont(f);
  EXPECT_EQ(font().FontSize(), 8);
  EXPECT_EQ(font().Font().Size, 8.0);
  EXPECT_EQ(font().FontCharset(), 204);
  font().setFontSize(11);
  EXPECT_EQ(font().Font().Size, 11.0);
  // Bold and weight are two views of one state: setting bold gives weight 700, and setting weight
  // 400 clears bold.
  font().setFontBold(true);
  EXPECT_EQ(font().FontWeight(), 700);
  font().setFontWeight(400);
  EXPECT_FALSE(font().FontBold());
}

TEST_F(FontTest, PlatformDialogFontIsTwelvePixelsForEverySize) {
  for (const auto& [size, italic] : {std::pair{8, false}, {12, true}, {24, false}}) {
    font().setFontSize(qint16(size));
    font().setFontItalic(italic);
    font().setFontBold(true);
    // Called after the setters, because the result carries the italic and bold held at that
    // moment; the held size has no effect on its 12 pixels.
    font().CreateLogFont(true);
    // Stops the test here when no font was made, since the lines below dereference the optional.
    ASSERT_TRUE(font().LogFont().has_value());
    EXPECT_EQ(font().LogFont()->pixelSize(), 12);
    EXPECT_EQ(font().LogFont()->italic(), italic);
    EXPECT_EQ(font().LogFont()->weight(), QFont::Bold);
  }
  EXPECT_FALSE(font().SetToWindow(nullptr));
  QWidget dialog;
  auto* caption = new QLabel(QStringLiteral("Paper"), &dialog);
  // The second argument replaces the widget's text; the call without it, further down, sets the
  // font only.
  EXPECT_TRUE(font().SetToWindow(caption, QStringLiteral("Хартия")));
  EXPECT_EQ(caption->text(), QStringLiteral("Хартия"));
  EXPECT_EQ(caption->font().pixelSize(), 12);
  EXPECT_TRUE(font().SetToWindow(&dialog));
  EXPECT_EQ(caption->font().pixelSize(), 12);
}

TEST_F(FontTest, DialogConfirmHoldsTheChosenFontCancelChangesNothing) {
  font().setFontName(QStringLiteral("DejaVu Sans"));
  font().setFontSize(9);
  font().setFontCharset(1);
  QFont started;
  // Registered before Show, which does not return until the dialog is closed. Capturing by
  // reference works because the handler runs inside that call.
  onModal([&started](QWidget* w) {
    auto* d = qobject_cast<QFontDialog*>(w);
    ASSERT_NE(d, nullptr);
    started = d->currentFont();
    d->reject();
  });
  EXPECT_FALSE(font().Show());
  EXPECT_EQ(started.family(), QStringLiteral("DejaVu Sans"));
  EXPECT_EQ(started.pointSizeF(), 9.0);
  // Cancel keeps even the charset of 1 and builds no platform font, whereas confirming below does
  // both: it switches the charset to the Cyrillic one and fills LogFont.
  EXPECT_EQ(font().FontCharset(), 1);
  EXPECT_FALSE(font().LogFont().has_value());

  onModal([](QWidget* w) {
    auto* d = qobject_cast<QFontDialog*>(w);
    ASSERT_NE(d, nullptr);
    shot(d, QStringLiteral("clsFontDialog"));
    QFont chosen(QStringLiteral("DejaVu Serif"));
    chosen.setPointSizeF(11);
    chosen.setBold(true);
    d->setCurrentFont(chosen);
    d->accept();
  });
  EXPECT_TRUE(font().Show());
  EXPECT_EQ(font().FontName(), QStringLiteral("DejaVu Serif"));
  EXPECT_EQ(font().FontSize(), 11);
  EXPECT_TRUE(font().FontBold());
  EXPECT_EQ(font().FontCharset(), clsFontDialog::kCyrillicCharset);
  EXPECT_TRUE(font().LogFont().has_value());
}

}  // namespace

#include "clsFontDialog_test.moc"
