// Our own registry store and the desktop's handlers (see modRegistry.h).
#include "modRegistry.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QSaveFile>
#include <QStandardPaths>
#include <optional>

#include "Cp1251.h"

namespace {

// Answers registry-style reads from a JSON file, with the desktop's default handlers as a fallback
// for a fixed set of open commands, and writes string values back to that file. A read joins root
// and path in fullKey, asks storedValue, and goes on to desktopTypeOf and desktopCommand only when
// nothing is stored and the value name is empty. The store is parsed anew for each lookup and each
// write, so no state is shared between calls and a write replaces the whole file. Key and value
// names match without regard to case, and the spelling already stored is kept.
constexpr int kXdgWaitMs = 3000;

QString rootName(quint32 root) {
  switch (root) {
    case HKEY_CLASSES_ROOT:
      return QStringLiteral("HKEY_CLASSES_ROOT");
    case HKEY_CURRENT_USER:
      return QStringLiteral("HKEY_CURRENT_USER");
    case HKEY_LOCAL_MACHINE:
      return QStringLiteral("HKEY_LOCAL_MACHINE");
    case HKEY_USERS:
      return QStringLiteral("HKEY_USERS");
    default:
      // The null name travels through fullKey, so readRegValue and setRegString fail on an unknown
      // root before they touch the store.
      return QString();
  }
}

// "ROOT\path" without outer backslashes; registry names compare without regard to case.
QString fullKey(quint32 root, const QString& keyPath) {
  const QString name = rootName(root);
  if (name.isEmpty()) return QString();
  // Only the outer backslashes go: HKEY_CURRENT_USER with "\Software\X\" gives
  // "HKEY_CURRENT_USER\Software\X", and a path of nothing but backslashes gives the root name
  // alone.
  QString path = keyPath;
  while (path.startsWith(QLatin1Char('\\'))) path.remove(0, 1);
  while (path.endsWith(QLatin1Char('\\'))) path.chop(1);
  return path.isEmpty() ? name : name + QLatin1Char('\\') + path;
}

// Keys that exist on every installation, so the program can write into them at once.
bool isStandingKey(const QString& key) {
  return key.compare(
             QStringLiteral("HKEY_CURRENT_USER\\Software\\Microsoft\\Internet Explorer\\PageSetup"),
             Qt::CaseInsensitive) == 0;
}

// The desktop's file type behind one of the open commands the program looks up.
QString desktopTypeOf(const QString& key) {
  static const struct {
    const char* key;
    const char* mime;
  } kHandlers[] = {
      {"HKEY_LOCAL_MACHINE\\SOFTWARE\\Classes\\HTTP\\shell\\open\\command",
       "x-scheme-handler/http"},
      {"HKEY_LOCAL_MACHINE\\SOFTWARE\\Classes\\rtffile\\shell\\open\\command", "application/rtf"},
      {"HKEY_LOCAL_MACHINE\\SOFTWARE\\Classes\\AcroExch.Document\\Shell\\open\\command",
       "application/pdf"},
      {"HKEY_LOCAL_MACHINE\\SOFTWARE\\Classes\\AcroExch.XDPDoc\\shell\\Open\\command",
       "application/pdf"},
      {"HKEY_LOCAL_MACHINE\\SOFTWARE\\Classes\\acrobat\\shell\\open\\command", "application/pdf"},
  };
  for (const auto& h : kHandlers) {
    if (key.compare(QLatin1String(h.key), Qt::CaseInsensitive) == 0) return QLatin1String(h.mime);
  }
  // A null text tells readRegValue that the key has no desktop counterpart, so no outside program
  // is started for it.
  return QString();
}

// The open command for the type when the desktop has a handler for it.
std::optional<QString> desktopCommand(const QString& mime) {
  const QString xdgMime = QStandardPaths::findExecutable(QStringLiteral("xdg-mime"));
  const QString xdgOpen = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
  // Both tools are needed: xdg-mime to ask whether a handler is set, xdg-open because the returned
  // command runs it.
  if (xdgMime.isEmpty() || xdgOpen.isEmpty()) return std::nullopt;
  QProcess query;
  query.setStandardInputFile(QProcess::nullDevice());
  query.start(xdgMime, {QStringLiteral("query"), QStringLiteral("default"), mime});
  // Start and end are waited for separately, up to 3000 ms each, and the caller is blocked
  // meanwhile. After a time-out the child is killed and given time to end, so that query is not
  // destroyed with it still running.
  if (!query.waitForStarted(kXdgWaitMs) || !query.waitForFinished(kXdgWaitMs)) {
    query.kill();
    query.waitForFinished(kXdgWaitMs);
    return std::nullopt;
  }
  if (query.exitStatus() != QProcess::NormalExit || query.exitCode() != 0) return std::nullopt;
  if (QString::fromLocal8Bit(query.readAllStandardOutput()).trimmed().isEmpty())
    return std::nullopt;
  // The handler's own name is not used, only the fact that there is one. The "%1" stays in the
  // text as a literal placeholder, as in a registry open command.
  return QLatin1Char('"') + xdgOpen + QStringLiteral("\" \"%1\"");
}

// A missing file gives a valid store without keys. So valid is false only when a file is there but
// could not be opened or does not have the expected form.
struct Store {
  bool exists = false;
  bool valid = false;
  QJsonObject keys;
};

Store loadStore() {
  Store store;
  QFile file(registryStorePath());
  if (!file.exists()) {
    store.valid = true;
    return store;
  }
  store.exists = true;
  if (!file.open(QIODevice::ReadOnly)) return store;
  QJsonParseError error{};
  const QJsonDocument doc = QJsonDocument::fromJson(file.readAll(), &error);
  // An empty file is a parse error and ends here as invalid, unlike a missing one.
  if (error.error != QJsonParseError::NoError || !doc.isObject()) return store;
  const QJsonValue keys = doc.object().value(QStringLiteral("keys"));
  if (!keys.isObject()) return store;
  store.keys = keys.toObject();
  store.valid = true;
  return store;
}

// The stored name under which `name` is kept, compared without regard to case.
QString findName(const QJsonObject& object, const QString& name) {
  // QJsonObject finds names by exact case only, so callers first get the stored spelling here and
  // then use it for value() or insert(). The first match in the object's order wins.
  for (auto it = object.begin(); it != object.end(); ++it) {
    if (it.key().compare(name, Qt::CaseInsensitive) == 0) return it.key();
  }
  return QString();
}

struct RegValue {
  QString type;
  QByteArray data;  // the value's bytes as the old registry held them
  QString text;     // its text, for the string types
};

std::optional<RegValue> storedValue(const QString& key, const QString& valueName) {
  const Store store = loadStore();
  if (!store.valid) return std::nullopt;
  const QString k = findName(store.keys, key);
  if (k.isNull()) return std::nullopt;
  const QJsonObject values = store.keys.value(k).toObject();
  const QString n = findName(values, valueName);
  if (n.isNull()) return std::nullopt;
  const QJsonObject v = values.value(n).toObject();
  RegValue value;
  value.type = v.value(QStringLiteral("type")).toString();
  const QJsonValue data = v.value(QStringLiteral("data"));
  if (value.type == QLatin1String("sz") || value.type == QLatin1String("expand_sz")) {
    // The closing NUL counts towards the size that readRegValue checks: "abc" makes 4 bytes.
    value.data = mrv::toAnsi(data.toString()) + '\0';
    value.text = data.toString();
  } else if (value.type == QLatin1String("dword")) {
    // The four bytes stand only for the length; the number itself goes into text. The cast keeps
    // the low 32 bits, so a stored -1 reads as 4294967295.
    value.data = QByteArray(4, '\0');
    value.text = QString::number(quint32(data.toInteger()));
  } else if (value.type == QLatin1String("binary")) {
    value.data = QByteArray::fromHex(data.toString().toLatin1());
  } else if (value.type == QLatin1String("multi_sz")) {
    // Each string ends in a NUL and one more closes the list: "a" and "b" make 5 bytes, an empty
    // list makes 1.
    for (const QJsonValue& s : data.toArray()) value.data += mrv::toAnsi(s.toString()) + '\0';
    value.data += '\0';
  } else {
    // An unknown type counts as no value at all, so readRegValue may still try the desktop.
    return std::nullopt;
  }
  return value;
}

}  // namespace

QString registryStorePath() {
  return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
         QStringLiteral("/marovinta/registry.json");
}

bool readRegValue(quint32 root, const QString& keyPath, const QString& valueName, QString& text) {
  const QString key = fullKey(root, keyPath);
  if (key.isEmpty()) {
    text.clear();
    return false;
  }
  if (const std::optional<RegValue> value = storedValue(key, valueName)) {
    // With the NUL included, a string of 1023 ANSI bytes passes and one of 1024 fails. A value
    // that is too long ends the read here, without trying the desktop.
    if (value->data.size() > kRegReadLimit) {
      text.clear();
      return false;
    }
    if (value->type == QLatin1String("sz")) {
      // What the old registry gave back: the ANSI bytes read again, without the closing NUL.
      QByteArray bytes = value->data;
      if (bytes.endsWith('\0')) bytes.chop(1);
      text = mrv::fromAnsi(bytes);
    } else if (value->type == QLatin1String("dword")) {
      text = value->text;
    }
    return true;
  }
  // Only the default value of a key, the one with an empty name, holds an open command. A stored
  // value has already been returned above and so wins over the desktop.
  if (valueName.isEmpty()) {
    const QString mime = desktopTypeOf(key);
    if (!mime.isEmpty()) {
      if (const std::optional<QString> command = desktopCommand(mime)) {
        text = *command;
        return true;
      }
    }
  }
  text.clear();
  return false;
}

QString getRegString(quint32 root, const QString& keyPath, const QString& valueName,
                     const QString& defaultText) {
  QString text;
  // A value whose type leaves text untouched, such as "binary", still counts as read and comes
  // back as a null text, not as defaultText.
  return readRegValue(root, keyPath, valueName, text) ? text : defaultText;
}

bool setRegString(quint32 root, const QString& keyPath, const QString& valueName,
                  const QString& data) {
  const QString key = fullKey(root, keyPath);
  if (key.isEmpty()) return false;
  Store store = loadStore();
  // A store we cannot read is left as it is rather than written over.
  if (!store.valid) return false;
  QString k = findName(store.keys, key);
  if (k.isNull()) {
    // The standing key may be absent from the file until the first write adds it; any other absent
    // key fails with nothing written.
    if (!isStandingKey(key)) return false;
    k = key;
  }
  QJsonObject values = store.keys.value(k).toObject();
  QString n = findName(values, valueName);
  if (n.isNull()) n = valueName;
  // A fresh object replaces the old entry whole, so a former "dword" becomes "sz". The key's other
  // values stay.
  QJsonObject value;
  value.insert(QStringLiteral("type"), QStringLiteral("sz"));
  // The trip through ANSI stores the text as a later read will return it, so a character without
  // an ANSI form is already changed here.
  value.insert(QStringLiteral("data"), mrv::fromAnsi(mrv::toAnsi(data)));
  values.insert(n, value);
  store.keys.insert(k, values);

  const QString path = registryStorePath();
  if (!QDir().mkpath(QFileInfo(path).absolutePath())) return false;
  // QSaveFile writes to a temporary file and puts it in place at commit(), so a failure before
  // that leaves the old store whole.
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly)) return false;
  QJsonObject top;
  top.insert(QStringLiteral("keys"), store.keys);
  const QByteArray bytes = QJsonDocument(top).toJson(QJsonDocument::Indented);
  if (file.write(bytes) != bytes.size()) {
    file.cancelWriting();
    return false;
  }
  return file.commit();
}
