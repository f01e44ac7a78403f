// The rows of a version comparison: the elements of two versions of an act, each in its own
// structure order, paired into table rows one turn at a time, changed texts marked word by word,
// inserts and page images filled in. It knows no window: the caller appends each row.
#pragma once

#include <QList>
#include <QString>
#include <functional>
#include <optional>

class cDBMul;

class cVersionAlignment {
 public:
  struct Element {
    QString elid;
    QString tt;
    QString ct;
    QString tid;
    QString tp;
  };
  struct Insert {
    QString host;  // the element id of the host
    QString name;  // the placeholder's name
    QString ct;
  };
  struct Image {
    QString id;
    QString nm;
  };
  struct Side {
    QList<Element> rows;
    QList<Insert> inserts;
  };
  // What the comparison reads of the database for two versions.
  struct Input {
    bool failed = false;  // a statement failed or the element file is not 1 to 5
    Side left;
    Side right;
    QList<Image> images;
  };
  // The path of a stored file, "" when there is none.
  using PathOf = std::function<QString(qint32 id)>;

  // Reads both versions of the act dti; every text and id goes into SQL as a number.
  static Input read(cDBMul& db, qint32 dti, qint32 leftVersion, qint32 rightVersion);
  // The page image's src: a file URL when the path lies inside the program's dataf folder.
  static std::optional<QString> imageSource(const QString& path);
  static QString lineFeedsToBr(const QString& text);

  cVersionAlignment(Input input, PathOf pathOf);

  // The next table row (without its closing "</TABLE>"), or nothing when the rows are done.
  std::optional<QString> next();

 private:
  struct Turn {
    const Element* row = nullptr;
    bool wait = false;
    qsizetype nextRow = 0;
    qsizetype nextInsert = 0;
  };
  // Marks the removed and added words of two texts of one label.
  static void markWords(QString& left, QString& right);
  void fillInserts(Turn& side, const QList<Insert>& inserts, QString& ct);
  static QString cell(const Turn& side, const QString& ct);
  void replaceImages(QString& row);
  // Rules for one numbered kind; false when neither row is of that kind.
  bool numberedRule(const QString& kind);

  Input m_in;
  QList<std::pair<QString, QString>> m_images;  // placeholder, image tag
  Turn m_left;
  Turn m_right;
};
