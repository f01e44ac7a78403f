// The export to a word processor: the file in temp/, its name, its content as RTF that a real
// RTF reader accepts, and the program started with an argument list.
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTextDocument>

#include "Cp1251.h"
#include "InfoTestEnv.h"
#include "cRtfWriter.h"
#include "cWordExport.h"
#include "modCommon.h"

namespace {

class WordExportTest : public InfoEnv {
 protected:
  void SetUp() override {
    InfoEnv::SetUp();
    exporter.launch = [this](const QString& program, const QStringList& args) {
      launched << program + QLatin1Char('|') + args.join(QLatin1Char('|'));
      return true;
    };
    exporter.msgBox = [this](const QString& text, qint32, const QString&) {
      messages << text;
      return 1;
    };
  }
  cWordExport exporter;
  QStringList launched;
  QStringList messages;
};

TEST_F(WordExportTest, WholeDocumentAsRtfInANameOfItsOwn) {
  cWordExport::Source act;
  act.sType = QStringLiteral("1");
  act.Abr = QStringLiteral("ЗДДФЛ/2006 г.");
  act.Title = QStringLiteral("ignored");
  act.wholeRtf = [] {
    // A font entry of the Western set, as a copied page could bring, next to the writer's own.
    return cRtfWriter::fromHtml(QStringLiteral("<p>Чл. 1. Този закон урежда данъка.</p>"))
        .replace(QStringLiteral("{\\fonttbl"),
                 QStringLiteral("{\\fonttbl{\\f9\\FCharSet0 Arial;}"));
  };
  const QString first = exporter.run(act);
  ASSERT_FALSE(first.isEmpty()) << messages.join(QLatin1Char('\n')).toStdString();
  EXPECT_EQ(first, home.filePath(QStringLiteral("temp/")) + cWordExport::baseName(act) +
                       QStringLiteral(".doc"));
  EXPECT_FALSE(cWordExport::baseName(act).contains(u'/'));
  QFile file(first);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const QByteArray bytes = file.readAll();
  EXPECT_TRUE(bytes.contains("fcharset204"));
  EXPECT_FALSE(bytes.toLower().contains("fcharset0 "));

  const QString unrtf = QStandardPaths::findExecutable(QStringLiteral("unrtf"));
  if (!unrtf.isEmpty()) {
    QProcess p;
    p.start(unrtf, {QStringLiteral("--html"), first});
    ASSERT_TRUE(p.waitForFinished(20000));
    QTextDocument html;
    html.setHtml(QString::fromUtf8(p.readAllStandardOutput()));
    const QString text = html.toPlainText();
    EXPECT_TRUE(text.contains(QStringLiteral("Този закон урежда данъка"))) << text.toStdString();
  }

  ASSERT_EQ(launched.size(), 1);
  EXPECT_TRUE(launched[0].endsWith(QLatin1Char('|') + first)) << launched[0].toStdString();

  const QString second = exporter.run(act);
  EXPECT_NE(second, first);
  EXPECT_TRUE(second.endsWith(QStringLiteral(".doc")));
  EXPECT_EQ(second.size(), first.size() + 3);  // "_" and two characters
  file.seek(0);
  EXPECT_EQ(file.readAll(), bytes);  // the first file stays as it was
}

TEST_F(WordExportTest, SelectionAsTextAndFailures) {
  cWordExport::Source doc;
  doc.sType = QStringLiteral("4");
  doc.Title = QStringLiteral("Указание \"ново\"; 2024");
  doc.selection = QStringLiteral("избран текст");
  const QString path = exporter.run(doc);
  ASSERT_FALSE(path.isEmpty());
  EXPECT_FALSE(path.contains(u'"'));
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  EXPECT_EQ(mrv::fromAnsi(file.readAll()), QStringLiteral("избран текст\r\n"));

  // A temp folder that cannot be made: the message names the path, nothing is started.
  launched.clear();
  QDir(home.filePath(QStringLiteral("temp"))).removeRecursively();
  QFile blocker(home.filePath(QStringLiteral("temp")));
  ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
  blocker.close();
  EXPECT_TRUE(exporter.run(doc).isEmpty());
  ASSERT_EQ(messages.size(), 1);
  EXPECT_TRUE(messages[0].startsWith(QStringLiteral("Не мога да създам временен файл: ")));
  EXPECT_TRUE(launched.isEmpty());
}

TEST(WordExportCommand, FileBecomesOneArgument) {
  const QStringList args = cWordExport::commandFor(QStringLiteral("/tmp/a b\"; rm -rf ~.doc"));
  ASSERT_GE(args.size(), 2);
  EXPECT_EQ(args.last(), QStringLiteral("/tmp/a b\"; rm -rf ~.doc"));
}

}  // namespace
