// The browser customizer: switches the context menu and single accelerator keys of one
// WebBrowser on or off and reports accelerator keys, context-menu requests and dialog controls.
#pragma once

#include <QObject>
#include <QPointer>
#include <QSet>

class QWidget;
#include "WebBrowser.h"

class WBCustomizer : public QObject {
  Q_OBJECT

 public:
  explicit WBCustomizer(QObject* parent = nullptr);
  ~WBCustomizer() override;

  // The browser served; nullptr lets go of it.
  WebBrowser* HostBrowser() const { return m_browser; }
  void setHostBrowser(WebBrowser* browser);

  bool ContextMenusOn() const { return m_contextMenusOn; }
  void setContextMenusOn(bool on) { m_contextMenusOn = on; }

  // keyCode a virtual-key number, modifierCode 17 (Ctrl), 16 (Shift), 18 (Alt) or 0 (none).
  void SetAccelerator(int keyCode, int modifierCode, bool enabled);
  // Asks the window for its page-setup dialog.
  void ShowPageSetup();
  // The window that holds the browser.
  QWidget* HostWindow() const;

  // Raises EnumDlgWindows for the dialog itself and then for each of its controls.
  void enumDialogControls(QWidget* dialog);

 signals:
  // Direct connections only: bCancel is a reference. Setting it keeps the key or menu away.
  void OnAcceleratorDown(int nKeyCode, int nVirtExtKey, bool& bCancel);
  void OnContextMenu(bool& bCancel);
  void EnumDlgWindows(QWidget* dialog, const QString& className, QWidget* control,
                      const QString& text);
  void PageSetupRequested();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void detach();
  static int key(int keyCode, int modifierCode) { return keyCode << 8 | (modifierCode & 0xff); }

  QPointer<WebBrowser> m_browser;
  // Kept apart: the filter never asks the browser for it.
  QPointer<QWidget> m_viewport;
  bool m_contextMenusOn = true;
  QSet<int> m_disabled;
  QSet<int> m_enabled;  // switched on explicitly: these win over the window's own shortcuts
};
