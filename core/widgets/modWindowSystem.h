// The system helpers that need widgets: the text of a window or control, setting it with the
// interface font, and the user's documents folder with its message.
#pragma once

#include <QString>
#include <QVariant>

class QWidget;

// The caption of a control or the title of a window, at most 1024 characters; an invalid
// variant (the empty variant) when it is empty or the widget is gone.
QVariant getWindowText(const QWidget* window);
// Gives the window the interface font and, when `text` is not null, that text. False without a
// window.
bool setToWindow(QWidget* window, const QString& text = QString());
// The documents folder ending in "/"; "The folder does not exist" is shown when it is missing.
QString getMyDocumentsFolder();
// Unloads a window: hidden at once, and deleted with its frame in the work area once the events
// under way are through (code of the window may still be on the stack).
void unloadChildWindow(QWidget* window);
// The control of the window that should have the keys when it comes forward: the one that had
// them last, else the first one the Tab order reaches; null when it has none.
QWidget* controlForKeys(QWidget* window);
