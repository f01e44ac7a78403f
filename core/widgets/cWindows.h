// The registry of open windows: each window of the system registers itself when it is created, and
// others find it by its type name and tag, as the system finds its windows.
#pragma once

#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

class cWindows {
 public:
  // Registers a window; it leaves the registry by itself when it is destroyed.
  static void add(QWidget* window);
  // Open windows in the order of their creation.
  static QList<QWidget*> all();
  // The first open window of that type name (the class name) and, when tag is given, that tag.
  static QWidget* find(const QString& typeName, const QString& tag = QString());
  static QList<QWidget*> findAll(const QString& typeName, const QString& tag = QString());
  template <class T>
  static T* find(const QString& tag = QString()) {
    return qobject_cast<T*>(find(QString::fromLatin1(T::staticMetaObject.className()), tag));
  }

  // A window's tag: "V" + version id or "D" + document id for a document and what belongs to it.
  static QString tag(const QWidget* window);
  static void setTag(QWidget* window, const QString& tag);

  // A window that has unloaded itself may stay registered until it is deleted: the others pass
  // it by.
  static void setUnloaded(QWidget* window);
  static bool isUnloaded(const QWidget* window);
};
