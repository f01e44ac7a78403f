// Operating-system helpers that several windows share: starting a program and waiting for it,
// whether the program runs from a CD-ROM, and the user's documents folder.
#pragma once

#include <QProcess>
#include <QString>
#include <memory>

// The upper bound of every wait: a time-out of 0 or less waits this long, never for ever.
inline constexpr int kMaxProcessWaitMs = 60000;

// Starts the command line (its first token names the program, the rest are its arguments; no
// shell). Answers the running process, or null when it did not start.
std::unique_ptr<QProcess> startProcess(const QString& commandLine, bool hidden);
// Starts the command line and waits until it is ready (waitForInputIdle) or has ended, at most
// the time-out. False only when the program did not start; a program still running after the
// wait goes on running.
bool SyncShell(const QString& commandLine, int timeoutMs, bool waitForInputIdle, bool hidden);

bool isNetworkPath(const QString& path);
// True when the program folder lies on a CD or DVD file system (iso9660, udf).
bool isAppOnCDROM();

// The user's documents folder of the desktop (the XDG one) with a closing "/"; the home folder
// when the desktop names none or it does not exist. Never the root: `missing` tells that not
// even the home folder exists, and the answer is then the temporary folder.
QString documentsFolder(bool* missing = nullptr);
