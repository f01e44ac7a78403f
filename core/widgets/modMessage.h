// Questions, warnings and notices of every window: showMsgBox takes the platform message box's
// text, style flags and title and answers its result codes, shown in the system's own window.
#pragma once

#include <QString>
#include <QVariant>

// Style flags and results, with the platform message box's values.
enum MsgBoxStyle : qint32 {
  vbOKOnly = 0,
  vbOKCancel = 1,
  vbAbortRetryIgnore = 2,
  vbYesNoCancel = 3,
  vbYesNo = 4,
  vbRetryCancel = 5,
  vbCritical = 0x10,
  vbQuestion = 0x20,
  vbExclamation = 0x30,
  vbInformation = 0x40,
  vbDefaultButton2 = 0x100,
  vbDefaultButton3 = 0x200,
};
enum MsgBoxResult : int { vbOK = 1, vbCancel, vbAbort, vbRetry, vbIgnore, vbYes, vbNo };

// The title marker that stands for the program's title.
inline const QString kProgramTitleMarker = QStringLiteral("$$$###");

// A title of exactly "$$$###" is replaced, in the caller's variable, by the program's title.
int showMsgBox(const QString& text, qint32 flags, QString& title);
int showMsgBox(const QString& text, qint32 flags, const QString& title);

// One message window, shown modal over the active window; answers the caption of the button
// that closed it, or "" when it was closed otherwise. `picture`: see frmMessage::setPicture.
QString showMessage(const QString& text, const QVariant& picture, const QString& title,
                    const QString& caption0, bool show0, const QString& caption1, bool show1,
                    const QString& caption2, bool show2, qint16 defaultIndex, qint16 cancelIndex);
