// The interface font: the one font the user chose for the whole interface, the font dialog that
// changes it, and its application to windows and controls (and to platform dialogs).
#pragma once

#include <QFont>
#include <QString>
#include <memory>
#include <optional>

#include "FontSettings.h"

class QWidget;

class clsFontDialog : public FontSettings {
 public:
  // A standard font object: Bold and Weight follow each other as they do there.
  struct StdFont {
    QString Name;
    double Size = 10;
    bool Bold = false;
    bool Italic = false;
    bool Underline = false;
    bool Strikethrough = false;
    qint16 Weight = 400;
    qint16 Charset = 1;
  };

  static constexpr qint16 kCyrillicCharset = 204;

  clsFontDialog() = default;

  QString FontName() const override { return m_font.Name; }
  void setFontName(const QString& vNewValue) override { m_font.Name = vNewValue; }
  qint16 FontSize() const override;
  void setFontSize(qint16 points) override { m_font.Size = points; }
  bool FontBold() const override { return m_font.Bold; }
  void setFontBold(bool bold) override;
  bool FontItalic() const override { return m_font.Italic; }
  void setFontItalic(bool italic) override { m_font.Italic = italic; }
  bool FontUnderline() const { return m_font.Underline; }
  void setFontUnderline(bool underline) { m_font.Underline = underline; }
  bool FontStrikeThrough() const { return m_font.Strikethrough; }
  void setFontStrikeThrough(bool strike) { m_font.Strikethrough = strike; }
  qint16 FontCharset() const override { return m_font.Charset; }
  void setFontCharset(qint16 charset) override { m_font.Charset = charset; }
  qint16 FontWeight() const { return m_font.Weight; }
  void setFontWeight(qint16 weight);
  const StdFont& Font() const { return m_font; }
  void setFont(const StdFont& objNewFont);

  // The font for platform dialogs: 12 px high whatever the interface size.
  void CreateLogFont(bool bSaveOrigin) override;
  const std::optional<QFont>& LogFont() const { return m_logFont; }

  // The font dialog over the owner; true when the user confirmed a font, which is then held.
  bool Show(QWidget* hOwnerWnd = nullptr);
  // The font on a window and all its controls; the main window only with bMDI.
  void SetToForm(QWidget* frm, const QString& sFontName = QString(), bool bMDI = false);
  // False for a tab strip, which keeps its own font.
  bool SetToControl(QWidget* ctrl, const QString& sFontName = QString());
  // The platform-dialog font on a widget and its children, and the new text when given.
  bool SetToWindow(QWidget* hWnd, const QString& strNewText = QString());

  // The face itself when this machine has it, else a sans face with Cyrillic letters.
  static QString resolveFace(const QString& face);

 private:
  StdFont m_font;
  std::optional<QFont> m_logFont;
};

// The one interface-font object: made by start-up, released when the main window unloads.
extern std::unique_ptr<clsFontDialog> gFontDialog;
