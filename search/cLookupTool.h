// The ground of the free-standing look-up windows (abbreviations, dictionary): a tool window
// outside the work area that unloads itself as soon as another window of the program becomes
// active and keeps its top and left in two settings.
#pragma once

#include <QString>
#include <QWidget>

class cLookupTool : public QWidget {
  Q_OBJECT

 public:
  cLookupTool(const QString& topKey, const QString& leftKey, QWidget* parent = nullptr);

  // Stores the place, hides and deletes the window once control is back in the event loop.
  void unloadWindow();
  bool unloaded() const { return m_unloaded; }

 protected:
  // Top and left in twips; a setting that is no number gives the design value.
  void placeAt(int designTop, int designLeft);
  int storedTop(int designTop) const;
  int storedLeft(int designLeft) const;
  void moveToTwips(int top, int left);
  // Esc in the window or any of its controls.
  virtual void escape() { unloadWindow(); }

  void changeEvent(QEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  QString m_topKey;
  QString m_leftKey;
  bool m_unloaded = false;
  bool m_wasActive = false;
};
