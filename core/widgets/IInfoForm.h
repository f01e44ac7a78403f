// What the other windows use of the info window: opening documents, loading its pane, the page
// position of its title lists and its building timer. The info window implements it and
// registers itself; tests may register a stand-in.
#pragma once

#include <QString>

class QWidget;
class WebBrowser;

class IInfoForm {
 public:
  virtual ~IInfoForm() = default;

  qint32 iNavPos = 0;  // offset of the first title on the shown list page
  qint32 iCount = 0;   // documents of the shown category

  // The one way to open a document; 1 when it was opened or brought forward, else 0.
  virtual qint16 docNavigate(qint32 lid, QString& sTag, const QString& sType, const QString& hash,
                             const QString& sKeyword, qint32 pId) = 0;
  // Loads HTML/<sFile> into the pane and returns when its completion handling has run.
  virtual void webGO(const QString& sFile, const QString& sTag) = 0;
  // Brings the search window forward; nKey only matters against 0.
  virtual void getSearch(qint16 nKey) = 0;
  virtual qint16 openInWord(WebBrowser* wb) = 0;
  // The full path of the stored file, or "" when there is no such row.
  virtual QString getOutOfDB(qint32 id) = 0;
  // Timer1: animates the caption of the document window being built.
  virtual void setTimer1(bool on) = 0;
  virtual bool timer1() const = 0;
  // The pane's link router, for other panes whose links open documents as the pane's do;
  // Cancel is set when the router handled the address itself.
  virtual void wbInfo_BeforeNavigate2(WebBrowser* pDisp, const QString& URL, bool& Cancel) {
    (void)pDisp;
    (void)URL;
    Cancel = false;
  }

  virtual QWidget* window() = 0;
};

namespace mrv::detail {
inline IInfoForm*& infoFormSlot() {
  static IInfoForm* form = nullptr;
  return form;
}
}  // namespace mrv::detail

// The registered info window, or null before it exists.
inline IInfoForm* gInfoForm() { return mrv::detail::infoFormSlot(); }
inline void setInfoForm(IInfoForm* form) { mrv::detail::infoFormSlot() = form; }
