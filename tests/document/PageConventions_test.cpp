// The shared page vocabulary: escaping, text kinds, links (never inside tags or other links),
// inserts, the anchor look-up with an apostrophe in the label, stored-file paths, the font marker.
#include "DocTestDb.h"
#include "cPageConventions.h"

using Conv = cPageConventions;

TEST(PageConventions, EscapeAndKinds) {
  EXPECT_EQ(Conv::escapeHtml("a<b>&\"c\" 'd'"), "a&lt;b&gt;&amp;&quot;c&quot; 'd'");
  for (const char* k : {"5", "6", "7", "8"}) EXPECT_TRUE(Conv::isTextKind(k)) << k;
  // The match is on the whole text: neither the leading space in " 5" nor the first character of
  // "50" makes a text kind.
  for (const char* k : {"1", "2", "3", "10", "i", "", " 5", "50"})
    EXPECT_FALSE(Conv::isTextKind(k)) << k;
  // The list comparison also checks the order, and 8 comes before 7.
  EXPECT_EQ(Conv::textKinds(), QStringList({"5", "6", "8", "7"}));
}

TEST(PageConventions, ApplyLinks) {
  const Conv::Link art{"чл. 5", 7, "40"};
  const QString a = "<A HREF=\"?loadver=7tp=1#40\">чл. 5</A>";
  // A label is replaced wherever it stands in plain text, but not inside a tag or an existing
  // link. An empty label is skipped, as it would match at every position. The search goes on after
  // the replaced text, so "aa" in "aaa" gives one link and a plain "a".
  struct Case {
    QString html;
    QList<Conv::Link> links;
    QString expected;
  } cases[] = {
      {"чл. 5, чл. 5 и чл. 5", {art}, a + ", " + a + " и " + a},
      {"няма", {art}, "няма"},
      {"текст", {{"", 7, "40"}}, "текст"},
      {"чл. 5 от ЗЦ и чл. 5",
       {{"чл. 5 от ЗЦ", 7, "top"}, art},
       "<A HREF=\"?loadver=7tp=1#top\">чл. 5 от ЗЦ</A> и " + a},
      {"<a href=\"x\">чл. 5</a> чл. 5", {art}, "<a href=\"x\">чл. 5</a> " + a},
      {"<IMG alt=\"чл. 5\"> чл. 5", {art}, "<IMG alt=\"чл. 5\"> " + a},
      {"<B>чл. 5</B>", {art}, "<B>" + a + "</B>"},
      {"ала",
       {{"а", 1, ""}},
       "<A HREF=\"?loadver=1tp=1#\">а</A>л<A HREF=\"?loadver=1tp=1#\">а</A>"},
      {"aaa", {{"aa", 1, "top"}}, "<A HREF=\"?loadver=1tp=1#top\">aa</A>a"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Conv::applyLinks(c.html, c.links), c.expected) << c.html.toStdString();
}

TEST(PageConventions, InsertsIgnoreLetterCase) {
  QString html = "А [[Табл]] Б [[ТАБЛ]] В [[друго]]";
  // The mark's name is compared without regard to case, so one entry fills both marks. A mark
  // without an entry stays in the text, and an entry without a mark has no effect.
  Conv::applyInserts(html, {{"табл", "<TABLE></TABLE>"}, {"трето", "x"}});
  EXPECT_EQ(html, "А <TABLE></TABLE> Б <TABLE></TABLE> В [[друго]]");
}

TEST(PageConventions, AnchorLookupQuotesTheLabel) {
  // Two empty strings come first so that these rows land in file 2, the number passed to the
  // look-up. The label leads to a de2 row, and the ds2 row for version 5 and that element gives
  // the anchor: "Чл. 2" is element 2, hence 51.
  DocDb fx({QString(), QString(),
            "INSERT INTO de2 VALUES (1, 1, 'Чл. 1''а', '', '', '5');"
            "INSERT INTO de2 VALUES (2, 1, 'Чл. 2', '', '', '5');"
            "INSERT INTO ds2 VALUES (50, 5, 1, 0);"
            "INSERT INTO ds2 VALUES (51, 5, 2, 50);"});
  QHash<QString, QString> cache;
  EXPECT_EQ(Conv::anchorLookup(fx.db, 2, 5, "Чл. 1'а", &cache), "50");
  EXPECT_EQ(Conv::anchorLookup(fx.db, 2, 5, "Чл. 2", &cache), "51");
  EXPECT_EQ(Conv::anchorLookup(fx.db, 2, 5, "x' OR '1'='1", &cache), "");
  EXPECT_EQ(Conv::anchorLookup(fx.db, 2, 6, "Чл. 2", &cache), "");
  // "top" is an anchor in itself and needs no row.
  EXPECT_EQ(Conv::anchorLookup(fx.db, 2, 5, "top", &cache), "top");
  EXPECT_EQ(Conv::anchorLookup(fx.db, 0, 5, "Чл. 2", &cache), "");
  // The cache key joins file, version and label, so equal labels in other versions do not share an
  // answer.
  EXPECT_EQ(cache.value("2|5|Чл. 2"), "51");
}

TEST(PageConventions, StoredFilePathStaysInDataf) {
  QTemporaryDir home;
  qputenv("MAROVINTA_HOME", home.path().toUtf8());
  const QString dataf = home.path() + "/dataf/";
  // Kind "f" puts the id before the stored name, while kind "i" uses the id and the extension and
  // ignores the name. A result that would climb out of dataf/ becomes empty.
  EXPECT_EQ(Conv::storedFilePath(3, "a.pdf", "", "f"), dataf + "3a.pdf");
  EXPECT_EQ(Conv::storedFilePath(4, "pic", ".gif", "i"), dataf + "4.gif");
  EXPECT_EQ(Conv::storedFilePath(5, "", "/../../etc/passwd", "i"), "");
}

TEST(PageConventions, FontMarkerAndIds) {
  EXPECT_EQ(Conv::replaceFontMarker("a [myfont] b [MyFont]", "Arial"), "a Arial b Arial");
  EXPECT_EQ(Conv::parseId("42"), 42);
  // The whole text must be a number; "4x" is not read as 4 but gives the fallback passed by the
  // caller.
  for (const char* bad : {"", "4x", "1 OR 1=1", "1;DROP"})
    EXPECT_EQ(Conv::parseId(bad, -7), -7) << bad;
}
