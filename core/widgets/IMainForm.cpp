// The one registered main window.
#include "IMainForm.h"

#include <QIcon>

namespace {
// Keeps an unowned pointer to the main window, null until one is registered.
IMainForm* g_mainForm = nullptr;
}

IMainForm* gMainForm() { return g_mainForm; }
void setMainForm(IMainForm* form) { g_mainForm = form; }

QIcon IMainForm::picture(const QString&) { return QIcon(); }
