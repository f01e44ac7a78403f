// Conversion between the program's text and the windows-1251 bytes of the databases, the SQL and
// the export files. Our own table: Qt 6 has no such codec without ICU.
#pragma once

#include <QByteArray>
#include <QString>

namespace mrv {

// Characters that windows-1251 lacks become '?'.
QByteArray toAnsi(QStringView text);
QString fromAnsi(QByteArrayView bytes);
// True when every character of the text has a windows-1251 byte.
bool fitsAnsi(QStringView text);

}  // namespace mrv
