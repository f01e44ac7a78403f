// The message box: which buttons each style flag shows and with what captions, the default and
// cancel buttons, the answer of every button, Enter and Esc, the picture, the title marker, the
// layout by text length, the fallback captions and the message font.
#include "frmMessage.h"

#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QTest>

#include "CorewinFixture.h"
#include "ProgramInfo.h"
#include "clsOptions.h"
#include "modMessage.h"

namespace {

// Drives the message box through showMsgBox and showMessage, and in some tests builds frmMessage
// directly to read its pictures, layout and fonts without a modal loop. For the modal cases,
// answer registers a handler, which records what the box shows in a Seen and then acts on it; the
// returned code is compared with the expected one. The environment is registered here during
// static initialisation, before any test runs, and the test framework takes ownership of it.
const auto* const kEnv = ::testing::AddGlobalTestEnvironment(new QtEnvironment);

// The base SetUp leaves gFontDialog empty, so the box runs without an interface font except in the
// test that creates one.
class MessageTest : public CorewinFixture {};

// The captions of the visible buttons from left to right.
QStringList visibleCaptions(frmMessage* m) {
  QStringList captions;
  // Counts down because button 0 is the rightmost. With flags 1, button 2 is hidden, and buttons 1
  // and 0 give "ОК", "Отказ".
  for (int i = 2; i >= 0; --i)
    if (m->cmdBtn(i)->isVisible()) captions << m->cmdBtn(i)->text();
  return captions;
}

struct Seen {
  QStringList captions;
  // Stays -1 when no button is the default.
  int defaultIndex = -1;
  QImage picture;
  QString title;
};

// Shows the box and answers it with `act` on the message window; `seen` tells what it showed.
int answer(qint32 flags, const std::function<void(frmMessage*)>& act, Seen* seen = nullptr,
           QString title = QStringLiteral("Заглавие")) {
  // `act` is copied into the handler, while `seen` is a plain pointer to the caller's object,
  // valid because showMsgBox returns only after the handler has run.
  CorewinFixture::onModal([act, seen](QWidget* w) {
    auto* m = qobject_cast<frmMessage*>(w);
    ASSERT_NE(m, nullptr);
    if (seen) {
      // Everything is recorded before `act` runs, since that closes the box and its buttons stop
      // being visible.
      seen->captions = visibleCaptions(m);
      for (int i = 0; i < 3; ++i)
        if (m->cmdBtn(i)->isDefault()) seen->defaultIndex = i;
      seen->picture = m->pic()->pixmap().toImage();
      seen->title = m->windowTitle();
    }
    act(m);
  });
  // showMsgBox may rewrite the title it is given. Here it gets answer's own copy, so a caller of
  // answer does not see the change.
  return showMsgBox(QStringLiteral("Съобщение"), flags, title);
}

std::function<void(frmMessage*)> clickCaption(const QString& caption) {
  return [caption](frmMessage* m) {
    // Hidden buttons are passed over even if their caption matches, and the search ends at the
    // first click.
    for (int i = 0; i < 3; ++i)
      if (m->cmdBtn(i)->isVisible() && m->cmdBtn(i)->text() == caption)
        return QTest::mouseClick(m->cmdBtn(i), Qt::LeftButton);
    ADD_FAILURE() << "no button " << caption.toStdString();
  };
}

void pressKey(frmMessage* m, Qt::Key key) {
  // Keys go to the focused control, as typed ones would, because Enter depends on which button has
  // the focus. The window itself gets them when nothing is focused.
  QWidget* target = m->focusWidget() ? m->focusWidget() : m;
  QTest::keyClick(target, key);
}

TEST_F(MessageTest, FlagsGiveButtonsDefaultsAndAnswers) {
  buildUserDb();
  // The low digit picks the button set, and 0x100 or 0x200 moves the default one or two places
  // left from the rightmost. So 3 | 0x200 makes "Да", button 2, the default: Enter gives 6 while
  // Esc still gives 2. With only "Да" and "Не", Esc answers 7, the same as "Не".
  const struct Case {
    qint32 flags;
    QStringList captions;     // left to right
    QList<int> clickResults;  // per caption
    int defaultIndex;         // 0 = rightmost
    int enterResult, escResult;
  } cases[] = {
      {0, {"ОК"}, {1}, 0, 1, 2},
      {10, {"ОК"}, {1}, 0, 1, 2},
      {1, {"ОК", "Отказ"}, {1, 2}, 0, 2, 2},
      {1 | 0x100, {"ОК", "Отказ"}, {1, 2}, 1, 1, 2},
      {2, {"Прекрати", "Опитай пак", "Пропусни"}, {3, 4, 5}, 0, 5, 2},
      {3 | 0x20, {"Да", "Не", "Отказ"}, {6, 7, 2}, 0, 2, 2},
      {3 | 0x200, {"Да", "Не", "Отказ"}, {6, 7, 2}, 2, 6, 2},
      {7, {"Да", "Не", "Отказ"}, {6, 7, 2}, 0, 2, 2},
      {4, {"Да", "Не"}, {6, 7}, 0, 7, 7},
      {4 | 0x100, {"Да", "Не"}, {6, 7}, 1, 6, 7},
      {0x24, {"Да", "Не"}, {6, 7}, 0, 7, 7},
      {6, {"Да", "Не"}, {6, 7}, 0, 7, 7},
      {5, {"Опитай пак", "Отказ"}, {4, 2}, 0, 2, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("flags " + std::to_string(c.flags));
    Seen seen;
    // Every answer closes the box, so each key and each caption needs a box of its own. The Esc
    // round also records the captions and the default.
    EXPECT_EQ(answer(
                  c.flags, [](frmMessage* m) { pressKey(m, Qt::Key_Escape); }, &seen),
              c.escResult);
    EXPECT_EQ(seen.captions, c.captions);
    EXPECT_EQ(seen.defaultIndex, c.defaultIndex);
    EXPECT_EQ(answer(c.flags, [](frmMessage* m) { pressKey(m, Qt::Key_Return); }), c.enterResult);
    for (int i = 0; i < c.captions.size(); ++i)
      EXPECT_EQ(answer(c.flags, clickCaption(c.captions[i])), c.clickResults[i])
          << c.captions[i].toStdString();
  }
}

TEST_F(MessageTest, CloseBoxAnswersCancelEvenWithACancelButton) {
  buildUserDb();
  // Flags 4 shows the difference from Esc: Esc answers 7 there, but closing the window gives
  // vbCancel although no such button is shown.
  for (qint32 flags : {0, 4, 3}) {
    EXPECT_EQ(answer(flags, [](frmMessage* m) { m->close(); }), vbCancel) << flags;
  }
}

TEST_F(MessageTest, StyleFlagsPickThePicture) {
  buildUserDb();
  // Never shown; it supplies the logo a new box starts with and the four stored pictures to
  // compare against.
  frmMessage stored;
  const QImage logo = stored.pic()->pixmap().toImage();
  // The picture is chosen apart from the buttons: 0x74 has the button set of 4 and picture 3.
  // Values above 0x40, such as 0x50, also give picture 3.
  const struct {
    qint32 flags;
    int picture;  // -1 the logo
  } cases[] = {{0, -1}, {10, -1}, {0x10, 0}, {0x20, 1}, {0x30, 2}, {0x40, 3}, {0x50, 3}, {0x74, 3}};
  for (const auto& c : cases) {
    Seen seen;
    answer(
        c.flags, [](frmMessage* m) { m->cmdBtn(0)->click(); }, &seen);
    const QImage expected = c.picture < 0 ? logo : stored.picStored(c.picture).toImage();
    EXPECT_EQ(seen.picture, expected) << "flags " << c.flags;
  }
  // Guards the comparisons above, which would prove little if the logo and the first picture were
  // the same image.
  EXPECT_NE(logo, stored.picStored(0).toImage());
  QLabel pictures;
  QPixmap row(4 * 40, 40);
  row.fill(Qt::white);
  QPainter p(&row);
  // Each picture sits 4 pixels inside its own 40-pixel cell; the third, i = 2, starts at x = 84.
  for (int i = 0; i < 4; ++i) p.drawPixmap(i * 40 + 4, 4, stored.picStored(i));
  // Painting has to end before the pixmap is copied into the label.
  p.end();
  pictures.setPixmap(row);
  pictures.resize(row.size());
  shot(&pictures, QStringLiteral("message_pictures"));
}

TEST_F(MessageTest, TitleMarkerIsReplacedInTheCallersVariable) {
  buildUserDb();
  Seen seen;
  QString title = kProgramTitleMarker;
  // Uses onModal directly rather than answer, whose copy of the title would hide the change made
  // to the caller's variable.
  onModal([&seen](QWidget* w) {
    seen.title = w->windowTitle();
    static_cast<frmMessage*>(w)->cmdBtn(0)->click();
  });
  showMsgBox(QStringLiteral("Текст"), 0, title);
  EXPECT_EQ(title, ProgramInfo::title());
  // The program's name as every other title of it reads, in Cyrillic letters.
  EXPECT_EQ(seen.title, QStringLiteral("Маровинта"));
  EXPECT_EQ(seen.title, getOptions().DBProperty(QStringLiteral("TXT_NAME")));

  // Other titles come through unchanged, a trailing space included.
  for (const QString& other : {QStringLiteral("$$$### "), QStringLiteral("Внимание")}) {
    Seen s;
    answer(
        0, [](frmMessage* m) { m->cmdBtn(0)->click(); }, &s, other);
    EXPECT_EQ(s.title, other);
  }
}

TEST_F(MessageTest, MissingCaptionsFallBackToBuiltInOnes) {
  // No TXT_ rows at all, then no user database at all.
  for (bool withDb : {true, false}) {
    SCOPED_TRACE(withDb ? "empty Settings" : "no user database");
    // Both passes start without the previous options object and database file, so the second pass
    // really has no database and the first gets a new one without captions.
    resetOptionsForTesting();
    QFile::remove(home.path() + QStringLiteral("/DB/UserDb.db"));
    if (withDb) buildUserDb(QString(), false);
    Seen seen;
    EXPECT_EQ(answer(
                  3, [](frmMessage* m) { pressKey(m, Qt::Key_Escape); }, &seen),
              vbCancel);
    EXPECT_EQ(seen.captions, (QStringList{"Да", "Не", "Отказ"}));
    EXPECT_EQ(answer(3, clickCaption("Да")), vbYes);
    EXPECT_EQ(answer(3, clickCaption("Не")), vbNo);
    EXPECT_EQ(answer(3, [](frmMessage* m) { m->close(); }), vbCancel);
    // The built-in caption is in Latin letters, while the one from the database is in Cyrillic.
    // The two look alike but do not compare equal.
    EXPECT_EQ(answer(1, clickCaption("OK"), &seen), vbOK);
    EXPECT_EQ(seen.captions, (QStringList{"OK", "Отказ"}));
    EXPECT_EQ(answer(0, [](frmMessage* m) { pressKey(m, Qt::Key_Escape); }), vbCancel);
  }
}

TEST_F(MessageTest, OnlySomeCaptionsMissing) {
  // The fallback works per caption: with only this row gone, "Не" still comes from the database
  // and "Да" from the built-in text.
  buildUserDb(QStringLiteral("DELETE FROM Settings WHERE Key='TXT_YES';"));
  Seen seen;
  EXPECT_EQ(answer(
                4, [](frmMessage* m) { m->close(); }, &seen),
            vbCancel);
  EXPECT_EQ(seen.captions, (QStringList{"Да", "Не"}));
  EXPECT_EQ(answer(4, clickCaption("Да")), vbYes);
}

TEST_F(MessageTest, HeightFitsEveryLineOfTheText) {
  // The fatal start-up message: its last lines were cut off when the height followed the length.
  const QString fatal = QStringLiteral(
      "Проблем при стартирането на Маровинтра 6\r\nВъзможно е програмата да е била затворена "
      "неправилно. \r\nМоля рестартирайте компютъра си.\r\nГрешка # 9\r\nDatabaseOpen0\r\n\r\n"
      "unable to open database file");
  const struct {
    QString text;
    bool shortText;  // fits in the smallest window
  } cases[] = {{QString(), true},
               {QString(30, QChar(u'ж')), true},
               {QString(200, QChar(u'ж')), false},
               {QStringLiteral("ред\n").repeated(12), false},
               {fatal, false}};
  for (const auto& c : cases) {
    // Not shown: the layout is already complete after setText, so sizes can be read at once.
    frmMessage m;
    m.setText(c.text);
    const QLabel* label = m.lblText();
    // What the text takes at the label's width and font, measured apart from the window.
    const int needPx = label->fontMetrics()
                           .boundingRect(QRect(0, 0, label->width(), 100000),
                                         Qt::TextWordWrap | Qt::AlignLeft, c.text)
                           .height();
    EXPECT_GE(label->height(), needPx) << c.text.toStdString();
    if (c.shortText) {
      EXPECT_EQ(m.heightTw(), 1800) << c.text.toStdString();
    }
    // Heights in heightTw are 15 units to the pixel. The smallest window, 1800, puts the buttons
    // at (1800 - 975) / 15 = 55 pixels and makes the label about 46.7 high, hence the tolerance of
    // one pixel.
    const int buttonTopPx = qRound((m.heightTw() - 975) / 15.0);
    for (int i = 0; i < 3; ++i) {
      EXPECT_NEAR(m.cmdBtn(i)->y(), buttonTopPx, 1) << c.text.toStdString();
      EXPECT_EQ(m.cmdBtn(i)->size(), QSize(81, 25));
    }
    EXPECT_NEAR(label->height(), (m.heightTw() - 1100) / 15.0, 1) << c.text.toStdString();
    EXPECT_EQ(m.width(), 5235 / 15);
    // The buttons lie below the label, and both inside the window.
    EXPECT_LT(label->geometry().bottom(), m.cmdBtn(0)->y());
    EXPECT_LE(m.cmdBtn(0)->geometry().bottom(), m.height());
    EXPECT_LE(label->geometry().right(), m.width());
  }
}

TEST_F(MessageTest, ShowMessageTakesAPictureObjectAndKeepsOrderOfButtons) {
  QImage red(32, 32, QImage::Format_ARGB32_Premultiplied);
  red.fill(Qt::red);
  QImage seen;
  QStringList captions;
  onModal([&](QWidget* w) {
    auto* m = static_cast<frmMessage*>(w);
    // Converted to the format of `red`, so that the comparison below is about the pixels and not
    // about the format the pixmap chose.
    seen = m->pic()->pixmap().toImage().convertToFormat(red.format());
    captions = visibleCaptions(m);
    shot(m, QStringLiteral("frmMessage"));
    QTest::mouseClick(m->cmdBtn(2), Qt::LeftButton);
  });
  // Captions are given from right to left, each with its visibility: "Дясно" is button 0, the
  // hidden "Скрит" button 1 and "Ляво" button 2. The result is the caption of the clicked button,
  // not a number.
  const QString result =
      showMessage(QStringLiteral("Избор"), QPixmap::fromImage(red), QStringLiteral("T"),
                  QStringLiteral("Дясно"), true, QStringLiteral("Скрит"), false,
                  QStringLiteral("Ляво"), true, 0, -1);
  EXPECT_EQ(result, QStringLiteral("Ляво"));
  EXPECT_EQ(seen, red);
  EXPECT_EQ(captions, (QStringList{"Ляво", "Дясно"}));
}

TEST_F(MessageTest, ControlsTakeTheMessageFaceAtTenPoints) {
  buildUserDb();
  // Neither size is 10, so the 10 points found below cannot come from the interface font. Bold
  // does come from it; underline is dropped.
  for (int size : {8, 12}) {
    // Replaced on each pass and filled before the box is built, so the box finds the complete
    // interface font.
    gFontDialog = std::make_unique<clsFontDialog>();
    gFontDialog->setFontName(QStringLiteral("DejaVu Serif"));
    gFontDialog->setFontSize(size);
    gFontDialog->setFontBold(true);
    gFontDialog->setFontUnderline(true);
    frmMessage m;
    QString text;
    while (text.size() < 200) text += QStringLiteral("Дълъг текст на съобщението. ");
    m.setText(text);
    for (QWidget* control :
         {static_cast<QWidget*>(m.lblText()), static_cast<QWidget*>(m.cmdBtn(0))}) {
      // "VUDiv" is not installed: the Cyrillic sans face stands in, never the interface face.
      EXPECT_EQ(control->font().family(), QStringLiteral("DejaVu Sans"));
      EXPECT_EQ(control->font().pointSizeF(), 10.0) << size;
      EXPECT_TRUE(control->font().bold());
      EXPECT_FALSE(control->font().underline());
    }
    // Leaves a single captioned button, so the saved picture looks like a plain one-button
    // message.
    m.cmdBtn(0)->setText(QStringLiteral("ОК"));
    m.cmdBtn(1)->hide();
    m.cmdBtn(2)->hide();
    if (size == 12) shot(&m, QStringLiteral("frmMessage_long"));
  }
}

}  // namespace
