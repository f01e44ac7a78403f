// Small helpers the update windows and the script applier share: percentages as the progress
// bars show them, the folders of the program folder they work in, and letting events through.
#pragma once

#include <QString>
#include <QtGlobal>
#include <cmath>

// part / whole * 100 rounded to the nearest integer, halves to even; 0 for a whole of 0.
inline int percentHalfEven(qint64 part, qint64 whole) {
  return whole == 0 ? 0 : int(std::nearbyint(double(part) * 100.0 / double(whole)));
}
// The program folder's "Updates" and "dataf".
QString updatesFolder();
QString storedFilesFolder();
// Removes what earlier updates left in "Updates" (scripts unpacked before a kill, their folders),
// all but `keep` (the package about to be read, when it lies there). Links are neither followed
// nor removed.
void removeUpdateLeftovers(const QString& keep = QString());
// Lets window messages through, as the long update steps do between their pieces.
void letEventsThrough();
