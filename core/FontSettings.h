// What readFontOptions needs of the interface-font object: its five stored attributes and the
// build of its font. The font object of the program implements it.
#pragma once

#include <QString>

class FontSettings {
 public:
  virtual ~FontSettings() = default;
  virtual QString FontName() const = 0;
  virtual void setFontName(const QString& name) = 0;
  virtual qint16 FontSize() const = 0;
  virtual void setFontSize(qint16 points) = 0;
  virtual qint16 FontCharset() const = 0;
  virtual void setFontCharset(qint16 charset) = 0;
  virtual bool FontBold() const = 0;
  virtual void setFontBold(bool bold) = 0;
  virtual bool FontItalic() const = 0;
  virtual void setFontItalic(bool italic) = 0;
  virtual void CreateLogFont(bool saveOrigin) = 0;
};
