// The find-in-page entry (see modLocalFind.h).
#include "modLocalFind.h"

#include <QApplication>
#include <QPointer>
#include <QVariant>
#include <QWidget>
#include <exception>

#include "ISearchForm.h"
#include "IWBFind.h"

namespace {

std::function<IWBFind*()>& factory() {
  static std::function<IWBFind*()> f;
  return f;
}

QWidget* firstOpen(const char* typeName) {
  for (QWidget* w : QApplication::allWidgets()) {
    if (qstrcmp(w->metaObject()->className(), typeName) == 0) return w;
  }
  return nullptr;
}

}  // namespace

void setWBFindFactory(std::function<IWBFind*()> f) { factory() = std::move(f); }

void showLocalFind(QObject* document, QWidget* hParent) {
  try {
    IWBFind* find = dynamic_cast<IWBFind*>(firstOpen("frmWBFind"));
    if (!find && factory()) find = factory()();
    if (!find) return;
    // The search window keeps the last searched term in its public text `keyword`.
    QString keyword;
    if (auto* search = dynamic_cast<ISearchForm*>(firstOpen("frmSearch")))
      keyword = search->searchKeyword();
    find->ShowMe(document, hParent, keyword);
  } catch (const std::exception&) {
    // The find window is a convenience: any failure leaves the page as it was.
  }
}
