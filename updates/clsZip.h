// The reader of update packages: a single-volume zip archive whose entries it writes as files
// below a folder, reporting everything through its events while a member runs.
#pragma once

#include <QFile>
#include <QObject>
#include <QString>
#include <cstdint>

class clsZip : public QObject {
  Q_OBJECT

 public:
  // Error numbers of ZipError.
  enum : qint32 {
    ErrNoZlib = 1,
    ErrNotPackage = 2,
    ErrNoArchive = 3,
    ErrMethod = 4,
    ErrChecksum = 5,
    ErrMissing = 10,
    ErrExists = 11,
    ErrCannotDelete = 12,
    ErrFolder = 13,
    ErrDamaged = 14,  // sizes or offsets that do not fit the archive
    ErrNoSpace = 15,
    ErrCannotWrite = 16,
    ErrTooLarge = 17,  // the entries together exceed kPackageLimit
  };

  // What one package may unpack, all entries together: about ten times the largest packages
  // (some 55 MB), far below what fills a disk or takes long to read.
  static constexpr qint64 kPackageLimit = 512LL << 20;

  explicit clsZip(QObject* parent = nullptr);
  ~clsZip() override;

  bool OpenZip(const QString& ZipPath);
  void CloseZip();
  bool Extract(const QString& FolderPath, bool PreservePath, bool Overwrite);
  QString ZLibVersion();

  // Bytes read per step; the bench and the tests of block edges set it smaller.
  static void setBlockSizeForTesting(qint64 size);

 signals:
  void Progress(qint32 Percent, bool& Cancel);
  void status(qint32 nStatus, const QString& strFile);
  void Extracted();
  void ZipError(qint32 Number, const QString& Description);

 private:
  struct Central;
  qint64 findEndOfCentralDir();
  bool readAt(qint64 pos, char* data, qint64 size);
  // The entry's name below FolderPath, or "" when it must be passed over.
  QString targetName(const Central& c, bool PreservePath) const;
  bool makeFolders(const QString& folder, const QString& relative);
  // The declared sizes of the entries from the central directory at `pos`, summed; -1 when the
  // directory is damaged (the walk then reports it).
  qint64 declaredTotal(qint64 pos, int total);
  void extractEntry(const Central& c, const QString& target);
  bool copyData(const Central& c, qint64 dataPos, QFile& out, uint32_t& crc);

  QFile m_file;
  QString m_path;
  qint64 m_endPos = 0;        // 1-based position of the end record, 0 when none
  QStringList m_madeFolders;  // made by the running Extract
};
