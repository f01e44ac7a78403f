// The ground of the look-up windows that live in the main window's work area (State Gazette,
// court decisions): their stored place and size, a minimum size, the guarded resize, Esc and
// typed characters for the search window, and the settings written once when they close.
#pragma once

#include <QPoint>
#include <QSize>
#include <QString>
#include <QWidget>

class QKeyEvent;

class cLookupChild : public QWidget {
  Q_OBJECT

 public:
  // The settings keys of the window's width, height, top and left (twips).
  struct Keys {
    QString width, height, top, left;
  };
  // designPlace in twips; sizeFromSettings: the frame takes its stored width and height, else
  // its size follows the window's own.
  cLookupChild(const char* name, Keys keys, QPoint designPlace, bool sizeFromSettings,
               QWidget* parent = nullptr);

  static constexpr int kMinWidth = 7000;
  static constexpr int kMinHeight = 5000;
  bool unloaded() const { return m_unloaded; }

 protected:
  // The frame's outer size at its design: the window's own size unless stated.
  virtual QSize designSize() const;
  // Places the controls for the frame's size; nothing by default.
  virtual void arrange() {}
  // Runs once, before the settings are written.
  virtual void beforeUnload() {}
  // Esc closes the window; a typed character goes to the search window. True when handled.
  bool handleKey(const QKeyEvent* event);
  void closeWindow();

  void showEvent(QShowEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  Keys m_keys;
  QPoint m_designPlace;
  bool m_sizeFromSettings;
  bool m_placed = false;
  bool m_resizing = false;
  bool m_unloaded = false;
};
