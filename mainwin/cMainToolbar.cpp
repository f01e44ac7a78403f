// The toolbar table and its pictures (see cMainToolbar.h). The pictures come from the icon
// theme the build found (compiled in as resources); a missing one is drawn, so that a button
// never goes blank. A "Gray" picture is its button's picture in grey, paler.
#include "cMainToolbar.h"

#include <QFile>
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QPixmap>

// The pictures are compiled into this static library, whose resources must be registered by hand
// (Q_INIT_RESOURCE must stand outside any namespace).
static void initToolbarPictures() { Q_INIT_RESOURCE(toolbar); }

namespace {

// Side in pixels of the square each picture must fit. Drawn pictures fill it exactly; loaded ones
// keep their proportions, so one side may come out shorter.
constexpr int kSize = 24;

QImage drawn(const QString& key) {
  QImage img(kSize, kSize, QImage::Format_ARGB32);
  img.fill(Qt::transparent);
  QPainter p(&img);
  p.setRenderHint(QPainter::Antialiasing);
  // The remainder is taken before the cast, so the hue stays within 0 to 359, the range fromHsv
  // accepts.
  const QColor c = QColor::fromHsv(int(qHash(key) % 360), 160, 200);
  p.setBrush(c);
  p.setPen(c.darker(150));
  // The half-pixel inset puts the one-pixel outline on whole pixels: the frame runs from 1.5 to
  // 22.5, leaving a clear pixel on each side.
  p.drawRoundedRect(QRectF(1.5, 1.5, kSize - 3, kSize - 3), 4, 4);
  QFont f;
  f.setPixelSize(12);
  f.setBold(true);
  p.setFont(f);
  p.setPen(Qt::white);
  p.drawText(QRect(0, 0, kSize, kSize), Qt::AlignCenter, key.left(2));
  return img;
}

QImage greyed(const QImage& source) {
  // The loop reads each pixel as a QRgb, which holds only for a 32-bit format with colour not
  // premultiplied by alpha.
  QImage img = source.convertToFormat(QImage::Format_ARGB32);
  for (int y = 0; y < img.height(); ++y) {
    auto* line = reinterpret_cast<QRgb*>(img.scanLine(y));
    for (int x = 0; x < img.width(); ++x) {
      // Maps grey 0..255 onto 128..255, so no clamping is needed: black becomes 128, 100 becomes
      // 178, white stays 255. Opacity falls to three quarters, 255 to 191, and clear pixels stay
      // clear.
      const int g = 128 + qGray(line[x]) / 2;
      line[x] = qRgba(g, g, g, qAlpha(line[x]) * 3 / 4);
    }
  }
  return img;
}

QImage base(const QString& key) {
  // The static runs the registration once, before the first lookup; without it the resource paths
  // below might not be found.
  static const bool registered = (initToolbarPictures(), true);
  Q_UNUSED(registered);
  const QString file = QStringLiteral(":/mainwin/toolbar/%1.png").arg(key);
  QImage img;
  // A file that exists but cannot be decoded also falls through to the drawn tile.
  if (QFile::exists(file) && img.load(file)) {
    return img.scaled(kSize, kSize, Qt::KeepAspectRatio, Qt::SmoothTransformation);
  }
  return drawn(key);
}

QHash<QString, QIcon> build() {
  static const QStringList keys = {
      "Save",          "Abrev",       "Sluchaj",     "Rechnik",      "UpdateFromFile",
      "UpdateFromInet", "LocalSearch", "OpenInWord",  "InetPage",     "PrintPreview",
      "PrepratkiDO",   "PrepratkiOT", "Print",       "GlobalSearch", "DVView",
      "Calendar",      "Compare",     "Favorites",   "KakEBilo",     "Calculatori",
      "SydebniResh",   "lt"};
  // The design's grey pictures; every one stands beside its button's picture.
  static const QStringList greys = {
      "Save",        "Abrev",       "Rechnik",     "LocalSearch",  "OpenInWord", "InetPage",
      "PrintPreview", "PrepratkiDO", "PrepratkiOT", "Print",        "GlobalSearch", "DVView",
      "Calendar",    "Compare",     "Favorites"};
  QHash<QString, QIcon> list;
  for (const QString& key : keys) {
    const QImage img = base(key);
    list.insert(key, QIcon(QPixmap::fromImage(img)));
    // The grey copy is made from the picture already scaled, so both have the same size. A key
    // absent from greys, such as "Calculatori", gets no "Gray" entry.
    if (greys.contains(key)) {
      list.insert(key + QStringLiteral("Gray"), QIcon(QPixmap::fromImage(greyed(img))));
    }
  }
  return list;
}

}  // namespace

const QList<ToolbarButtonDef>& cMainToolbar::buttons() {
  static const QList<ToolbarButtonDef> table = {
      {"InetPage", "Интернет версия"},
      {"", ""},
      {"Save", "Запис на диск"},
      {"OpenInWord", "Отваряне в Word"},
      {"PrintPreview", "Преглед за печат"},
      {"Print", "Печат"},
      {"", ""},
      {"GlobalSearch", "Глобално търсене"},
      {"LocalSearch", "Търсене в текущия документ"},
      {"Abrev", "Търсене по абревиатура"},
      {"SydebniResh", "Търсене в съдебни решения"},
      {"", ""},
      {"Compare", "Сравняване на редакции"},
      {"PrepratkiDO", "Препратки КЪМ текущият документ"},
      {"PrepratkiOT", "Препратки ОТ текущият документ"},
      {"", ""},
      {"Favorites", "Лична папка"},
      {"", ""},
      {"DVView", "Преглед по държавен вестник"},
      {"Calendar", "Срокове и важни събития"},
      {"Rechnik", "Речник на някои понятия"},
      {"Calculatori", "Калкулатори"},
      {"", ""},
  };
  return table;
}

// Every key here must also stand in the greys list of build(), or its "Gray" picture would be
// missing.
const QStringList& cMainToolbar::switchable() {
  static const QStringList keys = {"Save",        "Print",       "Compare",    "LocalSearch",
                                   "PrepratkiDO", "PrepratkiOT", "OpenInWord", "PrintPreview"};
  return keys;
}

// Built on the first call, which must come after the application object exists, because QPixmap
// needs it.
const QHash<QString, QIcon>& cMainToolbar::imageList() {
  static const QHash<QString, QIcon> list = build();
  return list;
}

// An unknown key, or a separator's empty one, gives a null icon and adds nothing to the list.
QIcon cMainToolbar::picture(const QString& key) { return imageList().value(key); }
