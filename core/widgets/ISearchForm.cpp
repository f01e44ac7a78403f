// Finds the search window through the main window's makers.
#include "ISearchForm.h"

#include <QWidget>

#include "IMainForm.h"
#include "cWindows.h"

ISearchForm* gSearchForm() {
  IMainForm* main = gMainForm();
  if (!main) return nullptr;
  return dynamic_cast<ISearchForm*>(main->loadWindow(QStringLiteral("frmSearch")));
}

ISearchForm* openSearchForm() {
  return dynamic_cast<ISearchForm*>(cWindows::find(QStringLiteral("frmSearch")));
}
