// Finds the search window through the main window's makers.
#include "ISearchForm.h"

#include <QWidget>

#include "IMainForm.h"

ISearchForm* gSearchForm() {
  IMainForm* main = gMainForm();
  if (!main) return nullptr;
  return dynamic_cast<ISearchForm*>(main->loadWindow(QStringLiteral("frmSearch")));
}
