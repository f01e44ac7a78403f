// The entry box of the look-up windows: a combo box of which only the edit field shows, its item
// list (texts and item data) kept entry for entry in step with the list box under it, and the
// typing throttle that looks up at once and then at most once per interval, echoing capitals.
#pragma once

#include <QLineEdit>
#include <QList>
#include <QListWidget>
#include <QPointer>
#include <QStringList>
#include <QTimer>

class cSimpleCombo : public QLineEdit {
  Q_OBJECT

 public:
  explicit cSimpleCombo(QWidget* parent = nullptr);

  // The list box that shows the items; its rows are added and cleared with the items.
  void setList(QListWidget* list) { m_list = list; }
  QListWidget* list() const { return m_list.data(); }

  // Empties the item list and the list box (without raising the list's events).
  void clearItems();
  // Appends an item and its row in the list box: the row shows listText (the item text when
  // it is null) and tip as its tool tip.
  void addItem(const QString& text, qint32 data, const QString& tip = QString(),
               const QString& listText = QString());
  int count() const { return int(m_texts.size()); }
  QString itemText(int index) const;
  // The item data at index; -1 outside the list.
  qint32 itemData(int index) const;

  int listIndex() const { return m_index; }
  // Chooses an item: the field shows its text and, when raiseClick, Click follows.
  void setListIndex(int index, bool raiseClick = true);

  // Typed changes then raise lookUp throttled by this interval; 0 raises none.
  void setThrottle(int ms);
  bool waiting() const { return m_waiting; }
  // The typed text of the last look-up, in capitals.
  QString lastText() const { return m_lastText; }

 signals:
  void Click();
  // The text as typed; the field shows it in capitals when the handler returns.
  void lookUp(const QString& typed);

 private:
  void onEdited();
  void onTick();

  QPointer<QListWidget> m_list;
  QStringList m_texts;
  QList<qint32> m_data;
  int m_index = -1;
  QTimer m_timer;
  bool m_waiting = false;
  bool m_throttled = false;
  QString m_lastText;
};
