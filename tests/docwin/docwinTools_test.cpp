// The tools around the document window: find in page, notes, printing, save-as in the three
// formats (read back as windows-1251 bytes, the RTF through a real reader) and stored files.
#include <sys/inotify.h>
#include <unistd.h>

#include <QCheckBox>
#include <QClipboard>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QImage>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QProcess>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTest>

#include "Cp1251.h"
#include "DocWinFixture.h"
#include "cRtfWriter.h"
#include "frmCheckDialog.h"
#include "frmSaveAs.h"
#include "frmWBFind.h"
#include "modRegistry.h"

namespace {

// Handles pending events but does not carry out deleteLater; tests that check whether a window is
// gone send those events themselves.
void settle() {
  for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
}

// A file that cannot be opened gives the same empty result as an empty one, so the tests check the
// content and not merely the call.
QByteArray readAll(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

const QString kPageSetup = QStringLiteral("Software\\Microsoft\\Internet Explorer\\PageSetup");

using FindInPage = DocWinTest;

TEST_F(FindInPage, FindsForwardBackwardByWordAndCaseAndNeverWraps) {
  auto* b = new WebBrowser;
  b->Navigate(home.path() + "/HTML/template.htm");
  b->setBodyHtml("<P>Данък и данъкът. Данък върху дохода.</P>");
  auto* f = new frmWBFind;
  QList<int> starts;
  QStringList messages;
  // The steps run while ShowMe is still busy with the find window, so they must be registered
  // before it is called. In the text, matches start at 0, 8 (inside "данъкът") and 17.
  whenShown<frmWBFind>([&](frmWBFind* w) {
    const auto sel = [b] { return b->textCursor().selectionStart(); };
    starts << sel();  // the keyword was searched at once, from the very start of the page
    EXPECT_EQ(w->cmdFind->text(), "Следващ");
    w->cmdFind->click();
    starts << sel();
    w->cmdFind->click();
    starts << sel();
    // emplaceBack returns a reference into the list, which stays valid until the list grows. The
    // first message is therefore answered before the second entry is added.
    answerMessage(0, &messages.emplaceBack());
    w->cmdFind->click();  // past the last one: the completion message, no wrap
    settle();
    // The failed forward search leaves the last match within reach: the first step backwards finds
    // 17 again and the second goes to 8.
    w->optDirection[0]->setChecked(true);
    w->cmdFind->click();
    starts << sel();
    w->cmdFind->click();  // the occurrence before the current match
    starts << sel();
    w->optDirection[1]->setChecked(true);
    w->chkWholeWord->setChecked(true);
    w->chkMatchCase->setChecked(true);
    w->txtFind->setText("данък");
    // New search text turns "next" back into "find", because the following click starts another
    // search.
    EXPECT_EQ(w->cmdFind->text(), "Търси");
    answerMessage(0, &messages.emplaceBack());
    w->cmdFind->click();  // "данъкът" is a longer word, "Данък" has a capital
    settle();
    w->txtFind->clear();
    EXPECT_FALSE(w->cmdFind->isEnabled());
    QTest::keyClick(w, Qt::Key_Escape);
  });
  f->ShowMe(b, nullptr, "Данък");
  EXPECT_EQ(starts, (QList<int>{0, 8, 17, 17, 8}));
  ASSERT_EQ(messages.size(), 2);
  EXPECT_TRUE(messages[0].contains("Няма повече съвпадения"));
  EXPECT_TRUE(messages[1].contains("Няма повече съвпадения"));
  // The remembered text is the last one searched for; clearing the field afterwards did not
  // overwrite it.
  EXPECT_EQ(frmWBFind::gLastFindText(), "данък");
  delete b;
}

using Notes = DocWinTest;

TEST_F(Notes, SavedNoteIsReadBackAndMarksTheWindow) {
  frmDocument* w = open(3, "1");
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->iNotesExist, 0);
  EXPECT_TRUE(w->Frame2->isHidden());
  // A note of a document with the same id is another note.
  userExec("INSERT INTO dn VALUES (NULL, 3, 'чужда', 5)");

  frmRemarks* r = frmRemarks::openFor(w);
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(r->txt->toPlainText(), "");
  EXPECT_TRUE(r->windowTitle().startsWith("Забележки към (отменен)") ||
              r->windowTitle().startsWith("Забележки към Закон"));
  // Both kinds of quotes and a line break, which a note must survive on its way through SQL.
  const QString note = "Да се провери чл. 5 'за' \"малките\"\nвтори ред";
  r->txt->setPlainText(note);
  // The guard turns null once the window is destroyed, whereas the plain pointer would be left
  // dangling.
  QPointer<frmRemarks> guard(r);
  QTest::mouseClick(r->Command1, Qt::LeftButton);
  settle();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(guard.isNull());
  EXPECT_EQ(userValue("SELECT nt FROM dn WHERE dvi=3 AND tp=1"), note);
  // iNotesExist is 100 when a note is stored and 0 when there is none, and Frame2 is shown or
  // hidden to match.
  EXPECT_EQ(w->iNotesExist, 100);
  EXPECT_FALSE(w->Frame2->isHidden());

  frmRemarks* again = frmRemarks::openFor(w);
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(again->txt->toPlainText(), note);
  answerMessage(1);  // Yes to the clear question (buttons count from the right)
  QTest::mouseClick(again->Command2, Qt::LeftButton);
  settle();
  // Clearing removes the row instead of storing an empty note, and the note with the same id but
  // type 5 is left alone.
  EXPECT_EQ(userValue("SELECT count(*) FROM dn WHERE dvi=3 AND tp=1"), "0");
  EXPECT_EQ(userValue("SELECT nt FROM dn WHERE dvi=3 AND tp=5"), "чужда");
  EXPECT_EQ(w->iNotesExist, 0);
  EXPECT_EQ(w->checkForNotes("1", 3), 0);
}

TEST_F(Notes, BlankNoteIsNoNoteAndAFailedSaveKeepsTheOldOne) {
  frmDocument* w = open(5, "5");
  ASSERT_NE(w, nullptr);
  // A note of blanks alone counts as no note.
  userExec("INSERT INTO dn VALUES (NULL, 5, '   ', 5)");
  EXPECT_EQ(w->checkForNotes("5", 5), 0);
  userExec("UPDATE dn SET nt='стара' WHERE dvi=5");
  EXPECT_EQ(w->checkForNotes("5", 5), 100);
  // The trigger makes the insert fail while other statements still work. A save that had removed
  // the old row for good before inserting would lose the note, which the check for 'стара' would
  // show.
  userExec("CREATE TRIGGER no_insert BEFORE INSERT ON dn BEGIN SELECT RAISE(ABORT, 'full'); END");

  frmRemarks* r = frmRemarks::openFor(w);
  ASSERT_NE(r, nullptr);
  r->txt->setPlainText("нова");
  QString shown;
  answerMessage(0, &shown);
  QPointer<frmRemarks> guard(r);
  QTest::mouseClick(r->Command1, Qt::LeftButton);
  settle();
  EXPECT_TRUE(shown.contains("Предишната забележка е запазена")) << shown.toStdString();
  // The window has to stay open after the failed save, as it holds the only copy of the new text.
  ASSERT_FALSE(guard.isNull());
  EXPECT_TRUE(r->isVisible());
  EXPECT_EQ(userValue("SELECT nt FROM dn WHERE dvi=5 AND tp=5"), "стара");

  // Closing with the changed text asks; No leaves without saving.
  answerMessage(1);  // No
  r->close();
  settle();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(guard.isNull());
  // The stored note is still there, so the mark on the window must not have changed.
  EXPECT_EQ(w->iNotesExist, 100);
}

using Printing = DocWinTest;

TEST_F(Printing, PrintsToPdfAndPutsTheUsersHeaderAndFooterBack) {
  frmDocument* w = open(3, "1");
  ASSERT_NE(w, nullptr);
  // Printing puts the window's own header and footer into the user's settings for a while. The
  // first pass starts with none, which must read back as empty; the second starts with the user's
  // values, which must return unchanged.
  for (const bool userValues : {false, true}) {
    if (userValues) {
      ASSERT_TRUE(setRegString(HKEY_CURRENT_USER, kPageSetup, "header", "&wмой"));
      ASSERT_TRUE(setRegString(HKEY_CURRENT_USER, kPageSetup, "footer", "&p"));
    }
    // The flag becomes 0 or 1 in the name, so the second pass cannot succeed on the first pass's
    // file.
    const QString pdf = home.path() + QString("/page%1.pdf").arg(userValues);
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(pdf);
    w->printDocument(&printer);
    EXPECT_TRUE(readAll(pdf).startsWith("%PDF")) << userValues;
    EXPECT_EQ(getRegString(HKEY_CURRENT_USER, kPageSetup, "header"), userValues ? "&wмой" : "");
    EXPECT_EQ(getRegString(HKEY_CURRENT_USER, kPageSetup, "footer"), userValues ? "&p" : "");
  }
  EXPECT_EQ(w->printFooter(), "Маровинта &bСтраница &p от &P");
}

// The printed page's header and footer are read back from the PDF as a reader shows them: whole,
// in letters of the page's own size.
TEST_F(Printing, HeaderAndFooterComeOutWholeOnEveryPage) {
  frmDocument* w = open(3, "1");
  ASSERT_NE(w, nullptr);
  const QString pdf = home.path() + "/whole.pdf";
  QPrinter printer(QPrinter::HighResolution);
  printer.setOutputFormat(QPrinter::PdfFormat);
  printer.setOutputFileName(pdf);
  w->printDocument(&printer);
  QProcess reader;
  // pdftotext must be installed; "-" sends the text to standard output, where a form feed ends
  // each page.
  reader.start("pdftotext", {"-layout", pdf, "-"});
  ASSERT_TRUE(reader.waitForFinished(20000));
  ASSERT_EQ(reader.exitCode(), 0);
  // Runs of spaces and line breaks become one space, so a title wrapped over two lines still
  // matches.
  const auto oneLine = [](QString s) { return s.simplified(); };
  const QStringList pages = QString::fromUtf8(reader.readAllStandardOutput()).split(u'\f');
  int checked = 0;
  for (const QString& page : pages) {
    // The piece after the last form feed is empty and is not a page.
    if (page.trimmed().isEmpty()) continue;
    ++checked;
    const QString text = oneLine(page);
    EXPECT_TRUE(text.contains(oneLine(w->Title))) << text.left(300).toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Маровинта"))) << text.right(300).toStdString();
    // The counter doubles as the expected page number, as it goes up by one for each page that has
    // text.
    EXPECT_TRUE(text.contains(QStringLiteral("Страница %1 от ").arg(checked)))
        << text.right(300).toStdString();
  }
  EXPECT_GE(checked, 1);
}

TEST_F(Printing, AWindowWithoutAPageSaysPrintingIsNotPossible) {
  // The template lies outside the browser's folder: the window never gets a page.
  WebBrowser::setRootFolder(home.path() + "/nowhere");
  auto* w = new frmDocument;
  // Put back at once: the constructor has already failed to load the template, and later loads
  // should work again.
  WebBrowser::setRootFolder(home.path());
  ASSERT_FALSE(w->WebBrowser1->canPrint());
  QString shown;
  answerMessage(0, &shown);
  w->printDocument();
  settle();
  EXPECT_TRUE(shown.contains("не може да бъде отпечатан")) << shown.toStdString();
  // The refusal must come without leaving the window's header in the user's settings.
  EXPECT_EQ(getRegString(HKEY_CURRENT_USER, kPageSetup, "header"), "");
  w->close();
}

using SaveAs = DocWinTest;

TEST_F(SaveAs, SavesTheThreeFormatsInWindows1251) {
  frmDocument* w = open(3, "1");
  ASSERT_NE(w, nullptr);
  const QString before = w->Title;
  const QString dir = home.path() + "/out";
  QDir().mkpath(dir);
  QString proposed;
  // Something the user had copied before saving; it must still be there at the end.
  QApplication::clipboard()->setText("в буфера");
  for (const char* ext : {"doc", "htm", "txt"}) {
    const QString path = dir + "/zakon." + ext;
    whenShown<QFileDialog>([&, path](QFileDialog* d) {
      // Taken from the first dialog alone, before any save has stored a folder of its own in
      // SaveAsDir.
      if (proposed.isEmpty()) proposed = d->selectedFiles().value(0);
      WhenShown::acceptFile(d, path);
    });
    // HTMLMenu_Click takes its index by reference, hence a variable. The same entry is used in all
    // three passes, and just the ending of the chosen path differs.
    qint16 index = 1;
    w->HTMLMenu_Click(index);
    settle();
    const QByteArray bytes = readAll(path);
    ASSERT_FALSE(bytes.isEmpty()) << ext;
    EXPECT_TRUE(bytes.endsWith("\r\n")) << ext;
    if (QString(ext) == "htm") {
      EXPECT_TRUE(bytes.contains("charset=windows-1251"));
      // fromLatin1 maps each byte to one character, so the pattern can run over windows-1251 bytes
      // without decoding them. The space after the name keeps ADDRESS from matching.
      EXPECT_FALSE(QString::fromLatin1(bytes).contains(
          QRegularExpression("<(A|IMG) ", QRegularExpression::CaseInsensitiveOption)));
      EXPECT_TRUE(bytes.contains(mrv::toAnsi(u"счетоводството на малките предприятия")));
    } else if (QString(ext) == "txt") {
      EXPECT_TRUE(bytes.contains(mrv::toAnsi(u"ЗАКОН")) || bytes.contains(mrv::toAnsi(u"Закон")));
      EXPECT_TRUE(mrv::fitsAnsi(mrv::fromAnsi(bytes)));
    } else {
      EXPECT_TRUE(bytes.startsWith("{\\rtf1\\ansi\\ansicpg1251"));
      QProcess unrtf;
      // unrtf must be installed. It can write Cyrillic letters as numeric entities, which are
      // decoded below before searching: "&#1089;" becomes "с". The text between entities is copied
      // as it is, and so is the rest after the last one.
      unrtf.start("unrtf", {"--html", path});
      ASSERT_TRUE(unrtf.waitForFinished(20000));
      QString html = QString::fromUtf8(unrtf.readAllStandardOutput());
      QString decoded;
      static const QRegularExpression entity("&#(\\d+);");
      qsizetype last = 0;
      for (auto it = entity.globalMatch(html); it.hasNext();) {
        const auto m = it.next();
        decoded += html.mid(last, m.capturedStart() - last) + QChar(m.captured(1).toInt());
        last = m.capturedEnd();
      }
      decoded += html.mid(last);
      EXPECT_TRUE(decoded.contains("счетоводството")) << decoded.left(400).toStdString();
    }
  }
  // Building the copy for the file must not alter the title of the open window.
  EXPECT_EQ(w->Title, before);
  EXPECT_TRUE(proposed.endsWith(" - DV 101 ot " + w->sDate + ".doc")) << proposed.toStdString();
  EXPECT_EQ(getOptions().DBProperty("SaveAsDir"), dir + "/");
  EXPECT_TRUE(proposed.startsWith(home.path() + "/docs/Marovinta/")) << proposed.toStdString();
  EXPECT_EQ(QApplication::clipboard()->text(), "в буфера");
}

TEST_F(SaveAs, AnsweringNoKeepsTheOldFileAndAskAgain) {
  frmDocument* w = open(5, "5");
  ASSERT_NE(w, nullptr);
  const QString path = home.path() + "/old.txt";
  {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("old");
  }
  int dialogs = 0;
  // The function is held by name and captured by reference because it has to register itself again
  // for the second dialog. On the first it picks an existing file, on the second it gives up.
  std::function<void(QFileDialog*)> answer = [&](QFileDialog* d) {
    ++dialogs;
    if (dialogs == 1) {
      // Registered before the file is accepted, as accepting it brings up the question about
      // overwriting.
      answerMessage(0);  // No (buttons count from the right): the dialog comes again
      WhenShown::acceptFile(d, path);
      whenShown<QFileDialog>(answer);
    } else {
      d->reject();
    }
  };
  whenShown<QFileDialog>(answer);
  qint16 index = 1;
  w->HTMLMenu_Click(index);
  settle();
  // One dialog would mean that the answer No had ended the save; the file's content proves that
  // nothing was written in between.
  EXPECT_EQ(dialogs, 2);
  EXPECT_EQ(readAll(path), "old");
}

TEST(HtmlPage, DropsLinksAndPicturesButKeepsTheirTextAndAddress) {
  // ADDRESS begins with the same letter as the link tag, so the tag's whole name must be compared.
  // Upper and lower case are mixed within the pairs on purpose.
  const QString page = frmSaveAs::htmlPage(
      "<a href=\"?x\">едно</A> <IMG src=\"a.gif\"><ADDRESS>адрес</ADDRESS> <A href=\"?x\">две</a>",
      "Закон <за> & \"нещо\"", "Маровинта");
  EXPECT_TRUE(page.contains("едно <ADDRESS>адрес</ADDRESS> две")) << page.toStdString();
  EXPECT_TRUE(page.contains("<TITLE>Закон &lt;за&gt; &amp; &quot;нещо&quot;</TITLE>"));
  EXPECT_TRUE(page.contains("charset=windows-1251"));
}

TEST(RtfWriter, EscapesAndCodesCyrillic) {
  // Braces and backslashes have a meaning in RTF and get a backslash. Cyrillic letters are written
  // as the hex value of their windows-1251 byte: Ж is c6 and ж is e6.
  EXPECT_EQ(cRtfWriter::escape(QStringLiteral("a{b}\\ Жж")), "a\\{b\\}\\\\ \\'c6\\'e6");
  const QString rtf = cRtfWriter::fromHtml("<p align=center><b>Глава</b> текст</p>");
  EXPECT_TRUE(rtf.contains("\\qc"));
  EXPECT_TRUE(rtf.contains("{\\b"));
  // Plain 7-bit output reads the same in any code page.
  for (const QChar c : rtf) EXPECT_LT(c.unicode(), 0x80);
}

// The word-processor copy reads no file that its page names, and a deeply nested page is
// written about as fast as a flat one, with its text.
TEST(RtfWriter, ReadsNoFileAndWritesDeepPagesAsFastAsFlatOnes) {
  QTemporaryDir dir;
  const QString png = dir.filePath("x.png"), css = dir.filePath("x.css");
  // A real picture and a real style sheet, so that a reader that followed the links would find and
  // open them.
  QImage red(4, 4, QImage::Format_RGB32);
  red.fill(Qt::red);
  ASSERT_TRUE(red.save(png, "PNG"));
  {
    QFile f(css);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("p { font-weight: bold; }");
  }
  // The watch starts after both files are written, so the test's own opens are not counted.
  // Without blocking, read gives -1 when there is no event, where it would otherwise wait for
  // ever.
  const int watch = inotify_init1(IN_NONBLOCK);
  for (const QString& f : {png, css})
    ASSERT_GE(inotify_add_watch(watch, QFile::encodeName(f).constData(), IN_OPEN), 0);
  // The page names the files in five places: the style sheet link, the backgrounds of body and
  // table, a background in a style attribute and an image.
  const QString rtf = cRtfWriter::fromHtml(
      QStringLiteral("<html><head><link rel=stylesheet type=text/css href=\"%1\"></head>"
                     "<body background=\"%2\"><table background=\"%2\"><tr><td>cell</td></tr>"
                     "</table><p style=\"background-image: url(%2)\">text</p><img src=\"%2\">"
                     "</body></html>")
          .arg(css, png));
  // Shows that the page was really converted; with no output, the absence of file access would
  // prove nothing.
  EXPECT_TRUE(rtf.contains("cell"));
  alignas(inotify_event) char events[1024];
  EXPECT_LE(read(watch, events, sizeof events), 0);
  close(watch);

  QString nested, flat;
  for (int i = 0; i < 2000; ++i) {
    // Each table opens inside the cell of the one before, giving 2000 levels, while the flat page
    // holds the same words in tables side by side. The time can then differ through depth alone.
    nested += QStringLiteral("<table><tr><td>w%1 ").arg(i);
    flat += QStringLiteral("<table><tr><td>w%1 </td></tr></table>").arg(i);
  }
  nested += QStringLiteral("</td></tr></table>").repeated(2000);
  QElapsedTimer clock;
  clock.start();
  cRtfWriter::fromHtml(flat);
  const qint64 flatMs = clock.restart();
  const QString deep = cRtfWriter::fromHtml(nested);
  // The bound grows with the machine's own speed: if the flat page takes 50 ms, the deep one may
  // take up to 1500 ms. The fixed second keeps a very short flat time from making the test fail by
  // chance.
  EXPECT_LT(clock.elapsed(), 10 * flatMs + 1000) << "flat page: " << flatMs << " ms";
  // The outermost and the innermost word are both there, so the speed was not gained by cutting
  // the page short.
  EXPECT_TRUE(deep.contains("w0 ") && deep.contains("w1999 "));
}

// A stored PDF in dataf/ and, registered as its viewer, a script that writes its arguments.
class StoredFile : public DocWinTest {
 protected:
  // `argsTail` follows the file's "%1" in the registered command.
  void installViewer(const QString& argsTail) {
    {
      QFile f(file);
      ASSERT_TRUE(f.open(QIODevice::WriteOnly));
      f.write("%PDF-1.4 sample");
    }
    {
      QFile f(script);
      ASSERT_TRUE(f.open(QIODevice::WriteOnly));
      // Written aside and moved, so the test never reads a file the script is still writing.
      f.write(("#!/bin/sh\nprintf '%s\\n' \"$@\" > '" + argsOut + ".part' && mv '" + argsOut +
               ".part' '" + argsOut + "'\n")
                  .toUtf8());
    }
    // Without the execute permission the script could not be started as a viewer.
    QFile::setPermissions(script, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // The stored command has the form "script" "%1" followed by the tail, with both paths quoted
    // so that blanks do not split them.
    QJsonObject cmd{{"type", "sz"}, {"data", "\"" + script + "\" \"%1\"" + argsTail}};
    QJsonObject keys{
        {"HKEY_LOCAL_MACHINE\\SOFTWARE\\Classes\\AcroExch.Document\\Shell\\open\\command",
         QJsonObject{{"", cmd}}}};
    // Written straight into the store's file: a key holds its values by name, and the empty name
    // is the key's default value, where the open command is looked up.
    QFile f(registryStorePath());
    QDir().mkpath(QFileInfo(f).absolutePath());
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QJsonDocument(QJsonObject{{"keys", keys}}).toJson());
  }

  // The leading 1 is the file's id, followed by its stored name. The home folder belongs to the
  // base fixture, so it exists by the time these paths are built.
  const QString file = home.path() + "/dataf/1deklaracia-2026.pdf";
  const QString script = home.path() + "/viewer.sh";
  const QString argsOut = home.path() + "/viewer-args.txt";
};

TEST_F(StoredFile, OpensInTheViewerWithTheWarningAnsweredAndAnArgumentList) {
  installViewer(" --view");
  if (HasFatalFailure()) return;
  // The command is split into separate arguments and the path replaces "%1" inside one of them, so
  // characters in a file name cannot add arguments.
  EXPECT_EQ(viewerCommand(file), (QStringList{script, file, "--view"}));

  // Cancelled warning: nothing opens, the request still counts as handled.
  whenShown<frmCheckDialog>([](frmCheckDialog* d) { d->CancelButton()->click(); });
  QString tag = "D7";
  QString hash = "top";
  EXPECT_EQ(docNavigate(1, tag, "7", hash, QString(), 0), 1);
  // docNavigate writes into its arguments: the tag becomes the file's path and the anchor is
  // emptied. The tag is therefore set again before each further call.
  EXPECT_EQ(tag, file);
  EXPECT_EQ(hash, "");
  EXPECT_FALSE(QFile::exists(argsOut));

  whenShown<frmCheckDialog>([](frmCheckDialog* d) { d->OKButton()->click(); });
  tag = "D7";
  EXPECT_EQ(docNavigate(1, tag, "7", hash, QString(), 0), 1);
  // The viewer runs as a process of its own, so its output is awaited for up to about 3 seconds
  // (300 times 10 ms).
  for (int i = 0; i < 300 && !QFile::exists(argsOut); ++i) QTest::qWait(10);
  // The script prints one argument per line, so the two lines prove that exactly the path and
  // "--view" arrived.
  EXPECT_EQ(readAll(argsOut), (file + "\n--view\n").toUtf8());
  EXPECT_EQ(documentWindows(), 0);

  // A missing row is reported and answers 0.
  QString shown;
  answerMessage(0, &shown);
  tag = "D7";
  EXPECT_EQ(docNavigate(42, tag, "7", hash, QString(), 0), 0);
  EXPECT_TRUE(shown.contains("Не мога да отворя файла."));
}

// The stored name stays inside dataf/, but the file there is a link to one outside it.
TEST_F(StoredFile, ALinkOutOfDatafIsNotOpened) {
  installViewer("");
  if (HasFatalFailure()) return;
  // With the warning off, the one window to expect is the error message.
  userExec("UPDATE Settings SET Value='0' WHERE Key='OPT_ARWARNING'");
  const QString outside = home.path() + "/outside.pdf";
  // The real file moves outside and a link takes its name, so a check of the name alone would
  // pass; the link's target has to be looked at too.
  ASSERT_TRUE(QFile::rename(file, outside));
  ASSERT_TRUE(QFile::link(outside, file));
  EXPECT_EQ(getOutOfDB(1), QString());
  QString shown;
  answerMessage(0, &shown);
  QString tag = "D7";
  QString hash = "top";
  // 0 means not handled, unlike the cancelled warning, which counts as handled and gives 1.
  EXPECT_EQ(docNavigate(1, tag, "7", hash, QString(), 0), 0);
  EXPECT_TRUE(shown.contains("Не мога да отворя файла."));
  // The route ends before any viewer is started.
  EXPECT_FALSE(QFile::exists(argsOut));
}

TEST_F(StoredFile, WithTheWarningSwitchedOffOpensWithoutAsking) {
  installViewer("");
  if (HasFatalFailure()) return;
  userExec("UPDATE Settings SET Value='0' WHERE Key='OPT_ARWARNING'");
  bool warned = false;
  // Registered although no warning is expected: should one appear, it is cancelled and noted, and
  // the test fails instead of hanging on a modal window.
  whenShown<frmCheckDialog>([&warned](frmCheckDialog* d) {
    warned = true;
    d->CancelButton()->click();
  });
  QString tag = "D7";
  QString hash = "top";
  EXPECT_EQ(docNavigate(1, tag, "7", hash, QString(), 0), 1);
  for (int i = 0; i < 300 && !QFile::exists(argsOut); ++i) QTest::qWait(10);
  EXPECT_FALSE(warned);
  // With nothing after "%1" in the command, the path is the single argument.
  EXPECT_EQ(readAll(argsOut), (file + "\n").toUtf8());
  EXPECT_EQ(documentWindows(), 0);
}

}  // namespace
