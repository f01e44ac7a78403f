// Helpers the personal tools share: letting window messages through, reading a stored position,
// the caption of an act version with its issue and year, and the log of skipped steps.
#pragma once

#include <QLoggingCategory>
#include <QString>
#include <QStringList>
#include <functional>

Q_DECLARE_LOGGING_CATEGORY(lcPersonal)

class QWidget;
class clsOptions;

namespace personal {

void letMessagesThrough(int times = 1);
// Runs one step of a sequence whose failing steps are skipped; the failure goes to the log.
void step(const std::function<void()>& f);
// The setting read as a number of twips; false (value untouched) when it is empty, not a
// number or far out.
bool readTwips(const QString& key, double& value);
// The texts of a version's caption ("ДВ бр. ", "от", " г."), read once per listing.
QStringList versionTexts();
// "<title> - ДВ бр. 12 от 2005 г.": the issue and year of version `verId` after the title;
// the title alone when the version's row cannot be read.
QString versionCaption(const QString& title, qint32 verId, const QString& separator,
                       const QStringList& texts);
// A whole number from the text (a key without its letter, a cell); false for anything else.
bool toId(const QString& text, qint32& id);
// The id in a key: the number that starts at character `from` (0-based) and runs to its end.
qint32 idInKey(const QString& key, int from);
// Steps the widget's font down by half points, to 6 at the least, until fits() holds: the faces
// found here are wider than the design's, and the designed layout stays.
void shrinkFontToFit(QWidget* w, const std::function<bool()>& fits);

}  // namespace personal
