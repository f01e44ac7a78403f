// Read and write access to the values the program keeps outside its databases: our own small
// key/value store in the user's configuration folder, and the desktop's handlers for web pages,
// RTF and PDF files answered in the places where the program looks for them.
#pragma once

#include <QString>

inline constexpr quint32 HKEY_CLASSES_ROOT = 0x80000000u;
inline constexpr quint32 HKEY_CURRENT_USER = 0x80000001u;
inline constexpr quint32 HKEY_LOCAL_MACHINE = 0x80000002u;
inline constexpr quint32 HKEY_USERS = 0x80000003u;

// The longest value data that a read takes, terminating NUL included.
inline constexpr int kRegReadLimit = 1024;

// True when the value was read; a string value is put into `text`, a number value as its
// decimal text, any other type leaves `text` as it was. A failed read sets `text` to "".
bool readRegValue(quint32 root, const QString& keyPath, const QString& valueName, QString& text);
QString getRegString(quint32 root, const QString& keyPath, const QString& valueName,
                     const QString& defaultText = QString());
// Writes a string value under a key that exists (the key is not created).
bool setRegString(quint32 root, const QString& keyPath, const QString& valueName,
                  const QString& data);

// Where the store lives: <config folder>/marovinta/registry.json.
QString registryStorePath();
