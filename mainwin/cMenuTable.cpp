// The seven menus with their item indexes, captions and shortcuts.
#include "cMenuTable.h"

namespace {

// Builds the whole table by value, one entry per menu with its items in list order. An item's
// index is written out and need not equal its position: in mnuFile the indexes jump from 12 to 15,
// so the last item is at position 13 but has index 15. Look items up by the index field, never by
// subscript. Separators use up indexes too, so removing one must not lead to renumbering the items
// after it.
QList<MenuDef> build() {
  // An empty sequence stands for an item without a shortcut; the field comes before checkable, so
  // it must be filled even where only the check mark matters.
  const QKeySequence none;
  // Joins Ctrl with one key, so ctrl(Qt::Key_P) gives Ctrl+P. Each letter is used once across all
  // the menus; a repeated one would make the shortcut ambiguous in Qt.
  auto ctrl = [](Qt::Key k) { return QKeySequence(Qt::CTRL | k); };
  // Items that leave out the fourth value take the default false for checkable. Only three items
  // set it, all in mnuPreferences: 0, 2 and 3.
  return {
      {QStringLiteral("mnuFile"),
       QStringLiteral("Файл"),
       {{0, QStringLiteral("Актуализация от файл ..."), none},
        {1, QStringLiteral("Актуализация от Интернет"), none},
        {2, QStringLiteral("Маровинта в Интернет"), none},
        {3, QStringLiteral("-"), none},
        {4, QStringLiteral("Запиши като..."), none},
        {5, QStringLiteral("Отовори в Word"), none},
        {6, QStringLiteral("-"), none},
        {7, QStringLiteral("Настройки на принтера"), none},
        {8, QStringLiteral("Преглед за печат"), none},
        {9, QStringLiteral("Печат"), ctrl(Qt::Key_P)},
        {10, QStringLiteral("-"), none},
        {11, QStringLiteral("Отваряни документи"), none},
        {12, QStringLiteral("-"), none},
        {15, QStringLiteral("Изход"), ctrl(Qt::Key_Q)}}},
      {QStringLiteral("mnuDocument"),
       QStringLiteral("Документ"),
       {{0, QStringLiteral("Търсене в цялата база"), ctrl(Qt::Key_G)},
        {1, QStringLiteral("Търсене в текущия документ"), ctrl(Qt::Key_F)},
        {2, QStringLiteral("Търсене по абревиатура"), ctrl(Qt::Key_B)},
        {3, QStringLiteral("-"), none},
        {4, QStringLiteral("Отрежи"), ctrl(Qt::Key_X)},
        {5, QStringLiteral("Копирай"), ctrl(Qt::Key_C)},
        {6, QStringLiteral("Вмъкни"), ctrl(Qt::Key_V)},
        {7, QStringLiteral("Маркирай всичко"), ctrl(Qt::Key_A)},
        {8, QStringLiteral("-"), none},
        {9, QStringLiteral("Бележки към документа"), none}}},
      {QStringLiteral("mnuLinks"),
       QStringLiteral("Препратки"),
       {{0, QStringLiteral("Сравняване на редакции"), none},
        {1, QStringLiteral("От други документи към текущия"), none},
        {2, QStringLiteral("От текущия документ към други"), none},
        {3, QStringLiteral("История на документ"), none}}},
      {QStringLiteral("mnuExtras"),
       QStringLiteral("Помагала"),
       {{0, QStringLiteral("Ново"), none},
        {1, QStringLiteral("-"), none},
        {2, QStringLiteral("Държавен вестник"), none},
        {3, QStringLiteral("-"), none},
        {4, QStringLiteral("Лична папка"), none},
        {5, QStringLiteral("Въведи случай"), none},
        {6, QStringLiteral("-"), none},
        {7, QStringLiteral("Как е било"), none},
        {8, QStringLiteral("-"), none},
        {9, QStringLiteral("Срокове"), none},
        {10, QStringLiteral("-"), none},
        {11, QStringLiteral("Речник"), none},
        {12, QStringLiteral("-"), none},
        {13, QStringLiteral("Калкулатори"), none},
        {14, QStringLiteral("-"), none},
        {15, QStringLiteral("Търсене в Съдебни решения"), none},
        {16, QStringLiteral("-"), none},
        {17, QStringLiteral("Следене на документи и членове"), none}}},
      {QStringLiteral("mnuWindows"),
       QStringLiteral("Прозорци"),
       {{0, QStringLiteral("Подреди каскадно"), none},
        {1, QStringLiteral("Един до друг - хоризонтално"), none},
        {2, QStringLiteral("Един до друг - вертикално"), none},
        {3, QStringLiteral("Затвори всички"), none},
        {4, QStringLiteral("Затвори текущия"), none}}},
      {QStringLiteral("mnuPreferences"),
       QStringLiteral("Настройки"),
       {{0, QStringLiteral("Автоматично актуализиране от Интернет"), none, true},
        {1, QStringLiteral("Промяна на &шрифта"), none},
        {2, QStringLiteral("Предстоящи събития при стартиране"), none, true},
        {3, QStringLiteral("Именни дни и празници при бутоните"), none, true}}},
      {QStringLiteral("mnuHelp"),
       QStringLiteral("Помощ"),
       {{0, QStringLiteral("Помощ"), none},
        {1, QStringLiteral("Инсталирай Acrobat Reader 5CE"), none},
        {2, QStringLiteral("За програмата ..."), none}}},
  };
}

}  // namespace

// The table is built on the first call and shared by all later ones. It is const and never
// rebuilt, so references and pointers into it stay valid between calls, which menu() relies on.
const QList<MenuDef>& cMenuTable::menus() {
  static const QList<MenuDef> table = build();
  return table;
}

// Searches by the internal name, not the caption, with an exact, case-sensitive match: "mnuHelp"
// is found as the seventh entry, while "mnuhelp" gives null. The result points into the shared
// table, so the caller must not delete it.
const MenuDef* cMenuTable::menu(const QString& name) {
  // The loop variable must remain a reference: with a copy, the address returned below would point
  // to an object that ends with the loop.
  for (const MenuDef& m : menus()) {
    if (m.name == name) return &m;
  }
  // No menu has this name; callers must test for null before they read the items.
  return nullptr;
}
