// A program folder for a bench: a temporary home the program is pointed at, with a generated
// document database in its DB folder, and the one application object the bench's world needs.
#pragma once

#include <QApplication>
#include <QTemporaryDir>

#include "SyntheticGenerator.h"

class GeneratedHome {
 public:
  // Points the program at the folder and generates the database there; stops the bench if
  // that fails, since no figure would mean anything.
  explicit GeneratedHome(const mrv::fixture::GenOptions& options);

  QString path() const { return m_dir.path(); }
  QString filePath(const QString& name) const { return m_dir.filePath(name); }

  // The bench's world, made once after the application object it needs for its widgets.
  template <class World>
  static World& world(const char* program) {
    static int argc = 1;
    static QByteArray name(program);
    static char* argv[] = {name.data(), nullptr};
    static QApplication app(argc, argv);
    static World w;
    return w;
  }

 private:
  QTemporaryDir m_dir;
};
