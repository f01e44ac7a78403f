// What a screen reader or a test tool reads of a browser pane: its text as the user reads it.
// Qt's own text interface hands out the document's structure markers (the starts and ends of
// tables and frames, U+FDD0 and U+FDD1) with the text; this one leaves them out, as the pane's
// selection and copy do, and maps its offsets to the document's positions.
#pragma once

#include <QAccessibleWidget>
#include <QList>

class QTextBrowser;

class WebBrowserAccessible : public QAccessibleWidget, public QAccessibleTextInterface {
 public:
  explicit WebBrowserAccessible(QTextBrowser* browser);

  // Makes the interface the one for every browser pane (once per program).
  static void install();
  // Whether the character is one of the document's markers that no reader sees.
  static bool isMarker(QChar c);

  void* interface_cast(QAccessible::InterfaceType t) override;
  QString text(QAccessible::Text t) const override;

  void selection(int selectionIndex, int* startOffset, int* endOffset) const override;
  int selectionCount() const override;
  void addSelection(int startOffset, int endOffset) override;
  void removeSelection(int selectionIndex) override;
  void setSelection(int selectionIndex, int startOffset, int endOffset) override;
  int cursorPosition() const override;
  void setCursorPosition(int position) override;
  QString text(int startOffset, int endOffset) const override;
  int characterCount() const override;
  QRect characterRect(int offset) const override;
  int offsetAtPoint(const QPoint& point) const override;
  void scrollToSubstring(int startIndex, int endIndex) override;
  QString attributes(int offset, int* startOffset, int* endOffset) const override;

 private:
  QTextBrowser* browser() const;
  // The read text and, for each of its characters, its position in the document.
  void refresh() const;
  int toOffset(int position) const;
  int toPosition(int offset) const;
  // The document position just after the offset's last character.
  int toEndPosition(int offset) const;

  mutable QString m_text;
  mutable QList<int> m_positions;
  mutable int m_revision = -1;
  mutable const void* m_document = nullptr;
};
