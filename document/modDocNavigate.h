// Opening a document: the body of the info window's docNavigate (bring forward the window of the
// tag, or build a new one; a stored file opens in the desktop's PDF viewer after the warning).
#pragma once

#include <QString>
#include <QStringList>

// 1 when handled (window brought forward or created, file opened, warning declined), else 0.
// For type "7" sTag gets the stored file's path and hash is emptied.
qint16 docNavigate(qint32 lid, QString& sTag, const QString& sType, QString& hash,
                   const QString& sKeyword, qint32 pId);
qint16 docNavigate(qint32 lid, QString& sTag, const QString& sType, const QString& hash,
                   const QString& sKeyword, qint32 pId);

// The full path of stored file lid inside dataf/, or "" when there is no row or the name
// would leave the folder.
QString getOutOfDB(qint32 lid);
// Starts the PDF viewer on the file (program and arguments, no shell); false when the file is
// missing or empty or the viewer does not start.
bool openInAR(const QString& sFile);
// The viewer's program and arguments for the file, from the open command the store answers.
QStringList viewerCommand(const QString& sFile);
