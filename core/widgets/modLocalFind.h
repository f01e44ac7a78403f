// The entry to the find-in-page window that the browser windows call on Ctrl+F.
#pragma once

#include <functional>

class IWBFind;
class QObject;
class QWidget;

// How a new find window is made when none is open; the find window's module sets it.
void setWBFindFactory(std::function<IWBFind*()> factory);
// Uses the open find window (a widget of type frmWBFind) or a new one, and shows it on the
// document with the search window's keyword. Every failure is ignored.
void showLocalFind(QObject* document, QWidget* hParent);
