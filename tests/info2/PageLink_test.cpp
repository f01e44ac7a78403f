// The page-link reader: keys, ids, types and anchors as both routers read them.
#include <gtest/gtest.h>

#include "cPageLink.h"

namespace {

// One address and what the reader should make of it. The id field counts just where idValid is
// true; elsewhere its 0 is a filler.
struct DocCase {
  const char* address;
  cPageLink::Key key;
  bool idValid;
  qint32 id;
  const char* type;
  const char* anchor;
};

TEST(PageLink, ReadsVersionAndTitleLinks) {
  // The type marker follows the id with no separator, so "?loadver=123tp=1#top" must split into id
  // 123, type 1 and anchor "top". Key and marker match in any letter case. 99999999999 is all
  // digits but exceeds 2147483647, so it is refused like text, while type and anchor are still
  // read.
  const DocCase cases[] = {
      {"file:///p/HTML/blanklist.htm?loadver=123tp=1#top", cPageLink::Version, true, 123, "1",
       "top"},
      {"?loadver=45tp=4#top", cPageLink::Version, true, 45, "4", "top"},
      {"?LoadTit=88TP=1#top", cPageLink::Title, true, 88, "1", "top"},
      {"?loadver=9tp=7", cPageLink::Version, true, 9, "7", ""},
      {"?loadver=9", cPageLink::Version, true, 9, "", ""},
      // last key, last "tp="; a version key wins over a title key
      {"?loadver=1tp=2#x?loadver=77tp=1#top", cPageLink::Version, true, 77, "1", "top"},
      {"?loadtit=5tp=1#top&loadver=6tp=2#17", cPageLink::Version, true, 6, "2", "17"},
      // ids that are not 32-bit whole numbers
      {"?loadver=12abctp=1#top", cPageLink::Version, false, 0, "1", "top"},
      {"?loadver=tp=1#top", cPageLink::Version, false, 0, "1", "top"},
      {"?loadver=99999999999tp=1#top", cPageLink::Version, false, 0, "1", "top"},
      {"?loadver=1 OR 1=1tp=1#top", cPageLink::Version, false, 0, "1", "top"},
      {"info.htm", cPageLink::NoKey, false, 0, "", ""},
  };
  for (const DocCase& c : cases) {
    SCOPED_TRACE(c.address);
    const cPageLink::DocLink link = cPageLink::readDocLink(QString::fromUtf8(c.address));
    EXPECT_EQ(link.key, c.key);
    EXPECT_EQ(link.idValid, c.idValid);
    if (c.idValid) {
      EXPECT_EQ(link.id, c.id);
    }
    EXPECT_EQ(link.type, QString::fromUtf8(c.type));
    EXPECT_EQ(link.anchor, QString::fromUtf8(c.anchor));
  }
  // The two addresses differ in the anchor alone: without one, a link with a valid id and type
  // still does not open.
  EXPECT_FALSE(cPageLink::readDocLink(QStringLiteral("?loadver=9tp=1")).opens());
  EXPECT_TRUE(cPageLink::readDocLink(QStringLiteral("?loadver=9tp=1#top")).opens());
}

// The letter case rule differs by address: info.htm and UpdateInet must match exactly, while
// HELP.htm and LDRKS are accepted in capitals. A query after newwin rules it out.
TEST(PageLink, ClassifiesOtherAddresses) {
  EXPECT_TRUE(cPageLink::isPage(QStringLiteral("file:///a/HTML/info.htm")));
  EXPECT_FALSE(cPageLink::isPage(QStringLiteral("file:///a/HTML/INFO.HTM")));
  EXPECT_TRUE(cPageLink::isHelp(QStringLiteral("file:///a/HTML/HELP.htm#manual")));
  EXPECT_TRUE(cPageLink::isNewDocs(QStringLiteral("file:///a/HTML/newwin")));
  EXPECT_FALSE(cPageLink::isNewDocs(QStringLiteral("newwin?x")));
  EXPECT_TRUE(cPageLink::isUpdateInet(QStringLiteral("file:///a/UpdateInet")));
  EXPECT_FALSE(cPageLink::isUpdateInet(QStringLiteral("file:///a/updateinet")));
  EXPECT_TRUE(cPageLink::isUpdateFile(QStringLiteral("UpdateFile")));
  EXPECT_TRUE(cPageLink::isHowToUpdate(QStringLiteral("HowToUpdate")));
  EXPECT_TRUE(cPageLink::isNotes(QStringLiteral("?LDRKS=1")));
  // Type 1 gives a version tag and type 4 a document tag, the same forms the link windows pass on
  // when opening, such as V21 and D3.
  EXPECT_EQ(cPageLink::tagFor(5, QStringLiteral("1")), QStringLiteral("V5"));
  EXPECT_EQ(cPageLink::tagFor(5, QStringLiteral("4")), QStringLiteral("D5"));
}

// The last key wins, in any letter case, so "old|1|2" is dropped. The rest is percent-decoded and
// split at the bars into label, element id and document id.
TEST(PageLink, ReadsArticleLinks) {
  const cPageLink::Article a =
      cPageLink::readArticle(QStringLiteral("?x?chlendts=old|1|2?CHLENDTS=чл.%2012|345|67"));
  EXPECT_TRUE(a.valid);
  EXPECT_EQ(a.params, QStringLiteral("чл. 12|345|67"));
  EXPECT_EQ(a.label, QStringLiteral("чл. 12"));
  EXPECT_EQ(a.elementId, 345);
  EXPECT_EQ(a.documentId, 67);
  // An element id that is not a number and a missing third part both make the link invalid.
  EXPECT_FALSE(cPageLink::readArticle(QStringLiteral("?chlendts=чл. 1|x|2")).valid);
  EXPECT_FALSE(cPageLink::readArticle(QStringLiteral("?chlendts=чл. 1|2")).valid);
}

}  // namespace
