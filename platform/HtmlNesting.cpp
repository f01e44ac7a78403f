// The nesting bound of pages (see HtmlNesting.h). It follows the open elements as Qt's HTML
// parser does: which text starts a tag, which elements hold no children, and which start tags
// close open ones (a paragraph or list item another of its kind, a cell up to its row).
#include "HtmlNesting.h"

#include <QHash>
#include <QList>
#include <initializer_list>

namespace {

// Elements whose place Qt's parser decides by what is open.
enum Tag : int {
  kOther = 0,
  kTable,
  kTr,
  kTd,
  kTh,
  kThead,
  kTbody,
  kTfoot,
  kCaption,
  kP,
  kLi,
  kDl,
  kDt,
  kDd,
  kFirstFree
};

struct Open {
  int tag;
  bool dropped;
};

bool isSpace(QChar c) { return c.isSpace() && c != QChar::ParagraphSeparator; }

class Bounder {
 public:
  explicit Bounder(const QString& html) : m_html(html), m_n(int(html.size())) {
    const char* known[] = {"table",   "tr", "td", "th", "thead", "tbody", "tfoot",
                           "caption", "p",  "li", "dl", "dt",    "dd"};
    int id = kTable;
    for (const char* name : known) m_ids.insert(QString::fromLatin1(name), id++);
    m_byTag.resize(kFirstFree);
  }

  QString run() {
    int pos = 0;
    while (pos < m_n) {
      const int lt = int(m_html.indexOf(u'<', pos));
      if (lt < 0) break;
      noteText(pos, lt);
      pos = tag(lt);
    }
    if (!m_changed) return m_html;
    m_out += QStringView(m_html).mid(m_copied);
    return m_out;
  }

 private:
  // Qt's word: a quoted text, or up to a blank, '<', '=', '>' or a "/>".
  QStringView word(int& at) const {
    if (at < m_n && (m_html.at(at) == u'"' || m_html.at(at) == u'\'')) {
      const QChar quote = m_html.at(at);
      const int close = int(m_html.indexOf(quote, at + 1));
      const int end = close < 0 ? m_n : close;
      const QStringView w = QStringView(m_html).mid(at + 1, end - at - 1);
      at = close < 0 ? m_n : close + 1;
      return w;
    }
    const int from = at;
    while (at < m_n) {
      const QChar c = m_html.at(at);
      if (c == u'>' || (c == u'/' && at + 1 < m_n && m_html.at(at + 1) == u'>') || c == u'<' ||
          c == u'=' || c.isSpace())
        break;
      ++at;
    }
    return QStringView(m_html).mid(from, at - from);
  }

  void skipSpace(int& at) const {
    while (at < m_n && isSpace(m_html.at(at))) ++at;
  }

  // Reads the tag at `lt`; answers where the text after it begins.
  int tag(int lt) {
    int at = lt + 1;
    skipSpace(at);
    if (at < m_n && m_html.at(at) == u'!') {
      if (m_html.mid(at + 1, 2) == QLatin1String("--")) {
        const int close = int(m_html.indexOf(QLatin1String("-->"), at + 3));
        return close < 0 ? m_n : close + 3;
      }
      const int gt = int(m_html.indexOf(u'>', at + 1));
      return gt < 0 ? m_n : gt + 1;
    }
    if (at < m_n && m_html.at(at) == u'/') {
      ++at;
      const QString name = word(at).toString().toLower().trimmed();
      const int gt = int(m_html.indexOf(u'>', at));
      const int end = gt < 0 ? m_n : gt + 1;
      endTag(name, lt, end);
      return end;
    }
    const QString name = word(at).toString().toLower();
    // Attributes only after a blank, as Qt reads them; a '/' after them closes the element.
    if (at < m_n && m_html.at(at).isSpace()) {
      while (at < m_n) {
        skipSpace(at);
        if (at >= m_n || m_html.at(at) == u'>' || m_html.at(at) == u'/') break;
        if (word(at).isEmpty()) break;
        skipSpace(at);
        if (at < m_n && m_html.at(at) == u'=') {
          ++at;
          skipSpace(at);
          word(at);
        }
      }
    }
    bool closed = false;
    while (at < m_n && m_html.at(at) != u'>') {
      if (m_html.at(at) == u'/') closed = true;
      ++at;
    }
    const int end = qMin(at + 1, m_n);
    startTag(name, closed, lt, end);
    return end;
  }

  int idOf(const QString& name) {
    const auto it = m_ids.constFind(name);
    if (it != m_ids.constEnd()) return *it;
    const int id = int(m_byTag.size());
    m_ids.insert(name, id);
    m_byTag.append(QList<int>());
    return id;
  }

  static bool holdsNoChildren(const QString& name) {
    return name == QLatin1String("br") || name == QLatin1String("img") ||
           name == QLatin1String("hr") || name == QLatin1String("meta");
  }

  static bool isBlock(const QString& name) {
    static const QStringList blocks{
        QStringLiteral("p"),      QStringLiteral("div"),     QStringLiteral("ul"),
        QStringLiteral("ol"),     QStringLiteral("li"),      QStringLiteral("dl"),
        QStringLiteral("dt"),     QStringLiteral("dd"),      QStringLiteral("table"),
        QStringLiteral("tr"),     QStringLiteral("thead"),   QStringLiteral("tbody"),
        QStringLiteral("tfoot"),  QStringLiteral("caption"), QStringLiteral("h1"),
        QStringLiteral("h2"),     QStringLiteral("h3"),      QStringLiteral("h4"),
        QStringLiteral("h5"),     QStringLiteral("h6"),      QStringLiteral("blockquote"),
        QStringLiteral("center"), QStringLiteral("pre"),     QStringLiteral("address"),
        QStringLiteral("body"),   QStringLiteral("html")};
    return blocks.contains(name);
  }

  // The innermost open element of these kinds, -1 for none.
  int innermost(std::initializer_list<int> tags) const {
    int found = -1;
    for (int t : tags)
      if (!m_byTag[t].isEmpty()) found = qMax(found, m_byTag[t].last());
    return found;
  }

  void push(int tag, bool dropped) {
    m_byTag[tag].append(int(m_open.size()));
    m_open.append(Open{tag, dropped});
    if (!dropped) {
      ++m_depth;
      if (tag == kTable) ++m_tables;
    }
  }

  // Closes the open elements from `index` on.
  void closeFrom(int index) {
    while (m_open.size() > index) {
      const Open o = m_open.takeLast();
      m_byTag[o.tag].removeLast();
      if (!o.dropped) {
        --m_depth;
        if (o.tag == kTable) --m_tables;
      }
    }
  }

  void startTag(const QString& name, bool closed, int lt, int end) {
    if (name.isEmpty() || holdsNoChildren(name)) return;
    const int id = idOf(name);
    // What the start tag closes, as Qt's parser places it; the elements that Qt adds around a
    // cell or row outside a table are counted as Qt adds them.
    int added = 0;
    switch (id) {
      case kP:
      case kLi:
        if (!m_open.isEmpty() && m_open.last().tag == id) closeFrom(int(m_open.size()) - 1);
        break;
      case kTd:
      case kTh:
        if (const int row = innermost({kTr}); row >= 0)
          closeFrom(row + 1);
        else
          added = 2;
        break;
      case kTr:
        if (const int group = innermost({kTable, kThead, kTbody, kTfoot}); group >= 0)
          closeFrom(group + 1);
        else
          added = 1;
        break;
      case kThead:
      case kTbody:
      case kTfoot:
      case kCaption:
        if (const int table = innermost({kTable}); table >= 0) closeFrom(table + 1);
        break;
      case kDd:
        if (const int list = innermost({kDl, kDt}); list >= 0) closeFrom(list + 1);
        break;
      case kDt:
        if (const int list = innermost({kDl}); list >= 0) closeFrom(list + 1);
        break;
      default:
        break;
    }
    const int addedTables = added > 0 || id == kTable ? 1 : 0;
    // Below a flattened element everything is flattened, so Qt sees the kept elements alone.
    const bool drop = (!m_open.isEmpty() && m_open.last().dropped) ||
                      m_depth + added + 1 > HtmlNesting::kMaxDepth ||
                      m_tables + addedTables > HtmlNesting::kMaxTableDepth;
    if (!drop) {
      if (added > 0) push(kTable, false);
      if (added > 1) push(kTr, false);
      if (!closed) push(id, false);
      m_breakLast = false;
      return;
    }
    if (!closed) push(id, true);
    replace(lt, end, isBlock(name) || id == kTd || id == kTh ? QStringLiteral(" ") : QString());
  }

  void endTag(const QString& name, int lt, int end) {
    const auto it = m_ids.constFind(name);
    if (it == m_ids.constEnd() || m_byTag[*it].isEmpty()) {
      m_breakLast = false;
      return;  // Qt passes over an end tag of nothing open
    }
    const int index = m_byTag[*it].last();
    const bool dropped = m_open[index].dropped;
    closeFrom(index);
    if (!dropped) {
      m_breakLast = false;
      return;
    }
    // One line break for a run of flattened blocks that end together.
    const bool breaks = isBlock(name) && !m_breakLast;
    replace(lt, end, breaks ? QStringLiteral("<br>") : QString());
    if (breaks) m_breakLast = true;
  }

  void noteText(int from, int to) {
    if (!m_breakLast) return;
    for (int i = from; i < to; ++i)
      if (!m_html.at(i).isSpace()) {
        m_breakLast = false;
        return;
      }
  }

  void replace(int from, int to, const QString& with) {
    if (!m_changed) m_out.reserve(m_html.size());
    m_changed = true;
    m_out += QStringView(m_html).mid(m_copied, from - m_copied);
    m_out += with;
    m_copied = to;
  }

  const QString& m_html;
  const int m_n;
  QHash<QString, int> m_ids;
  QList<QList<int>> m_byTag;  // per tag, the indexes of its open elements in m_open
  QList<Open> m_open;         // kept elements first, then the flattened ones inside them
  int m_depth = 0;            // kept elements open
  int m_tables = 0;           // kept tables open
  bool m_breakLast = false;   // the last thing written was a flattened block's line break
  bool m_changed = false;
  QString m_out;
  int m_copied = 0;
};

}  // namespace

QString HtmlNesting::bounded(const QString& html) {
  if (!html.contains(u'<')) return html;
  return Bounder(html).run();
}
