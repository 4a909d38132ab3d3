/*
 * Keeps string values under backslash-separated key paths in memory and mirrors them to one JSON
 * file. The file is read once, when the store is constructed, and from then on reads are answered
 * from the map keys_. A change is made in the map first, then Save writes the whole map out, and
 * success is reported only after that. Keys and value names are looked up in lower case, while the
 * spelling first used is kept beside them for the file and for listing.
 */
#include "platform/Registry.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>

#include "platform/AtomicFile.h"
#include "platform/Messages.h"

// The file:
//   {"format": "pupilbench-registry", "version": 1,
//    "keys": [{"path": "Software\\Ordal\\Pupilbench",
//              "values": [{"name": "EditHtml", "value": "1"}, ...]}, ...]}
// Keys are written sorted by their normalised path, values in the order they were created.

namespace platform {
namespace {

// Save writes this marker and Load demands it, so changing it makes existing files count as
// damaged.
constexpr char kFormat[] = "pupilbench-registry";

// The lookup form of a key path: "\Software\Ordal\" gives "software\ordal". Only the ends are
// trimmed, so doubled backslashes inside a path stay and name a different key. A path of nothing
// but backslashes gives an empty string, which stands for the root.
QString NormalisedKey(const QString& key) {
  qsizetype begin = 0;
  qsizetype end = key.size();
  while (begin < end && key[begin] == QLatin1Char('\\')) ++begin;
  while (end > begin && key[end - 1] == QLatin1Char('\\')) --end;
  return key.mid(begin, end - begin).toLower();
}

// Trims as NormalisedKey does but keeps the letter case, for the path that is written to the file.
QString TrimmedKey(const QString& key) {
  qsizetype begin = 0;
  qsizetype end = key.size();
  while (begin < end && key[begin] == QLatin1Char('\\')) ++begin;
  while (end > begin && key[end - 1] == QLatin1Char('\\')) --end;
  return key.mid(begin, end - begin);
}

QString ConfigHome() {
  const QString folder = qEnvironmentVariable("XDG_CONFIG_HOME");
  // A relative XDG_CONFIG_HOME is ignored like an unset one, so the file's place never depends on
  // the working folder.
  if (!folder.isEmpty() && QDir::isAbsolutePath(folder)) return QDir::cleanPath(folder);
  return QDir::homePath() + QStringLiteral("/.config");
}

}  // namespace

RegistryStore& RegistryStore::User() {
  // Built on the first call, so that call reads the file and may show Load's warning.
  static RegistryStore store(DefaultFilePath());
  return store;
}

QString RegistryStore::DefaultFilePath() {
  return ConfigHome() + QStringLiteral("/pupilbench/registry.json");
}

RegistryStore::RegistryStore(QString filePath) : filePath_(std::move(filePath)) { Load(); }

bool RegistryStore::KeyExists(const QString& key) const {
  const QString path = NormalisedKey(key);
  // The root always exists, even in an empty store.
  if (path.isEmpty() || keys_.contains(path)) return true;
  // A key that holds a sub-key exists, as in the registry.
  const QString prefix = path + QLatin1Char('\\');
  // The prefix ends in a backslash, so "software\ordal" is not taken to exist just because
  // "software\ordalx" does.
  return std::any_of(keys_.keyBegin(), keys_.keyEnd(),
                     [&](const QString& k) { return k.startsWith(prefix); });
}

// Returns true without writing the file when the key is already there. A parent such as "software"
// gets no entry of its own; KeyExists finds it through its sub-keys.
bool RegistryStore::CreateKey(const QString& key) {
  const QString path = NormalisedKey(key);
  if (path.isEmpty() || keys_.contains(path)) return true;
  // QHash shares its data until one side changes, so this copy is cheap, and putting it back
  // undoes the insert when the file cannot be written.
  const auto saved = keys_;
  Key entry;
  entry.path = TrimmedKey(key);
  keys_.insert(path, entry);
  if (Save()) return true;
  keys_ = saved;
  return false;
}

// Removes the key and everything below it in one save. The root cannot be deleted, and false also
// means that nothing matched.
bool RegistryStore::DeleteKey(const QString& key) {
  const QString path = NormalisedKey(key);
  if (path.isEmpty()) return false;
  const auto saved = keys_;
  const QString prefix = path + QLatin1Char('\\');
  bool removed = keys_.remove(path);
  // Sub-keys are looked for even when the key has no entry itself, as a parent may exist only
  // through them. erase returns the next position, so the iterator moves on only in the other
  // branch.
  for (auto it = keys_.begin(); it != keys_.end();) {
    if (it.key().startsWith(prefix)) {
      it = keys_.erase(it);
      removed = true;
    } else {
      ++it;
    }
  }
  if (!removed) return false;
  if (Save()) return true;
  keys_ = saved;
  return false;
}

// A missing key or value gives nullopt, which callers can tell from a stored empty string.
std::optional<QString> RegistryStore::ReadString(const QString& key, const QString& name) const {
  const auto it = keys_.constFind(NormalisedKey(key));
  if (it == keys_.cend()) return std::nullopt;
  const auto value = it->values.constFind(name.toLower());
  if (value == it->values.cend()) return std::nullopt;
  return *value;
}

// Creates the key when needed. An empty path is accepted here, so values can be stored at the root
// itself.
bool RegistryStore::WriteString(const QString& key, const QString& name, const QString& value) {
  const QString path = NormalisedKey(key);
  const auto saved = keys_;
  auto it = keys_.find(path);
  if (it == keys_.end()) {
    Key entry;
    entry.path = TrimmedKey(key);
    it = keys_.insert(path, entry);
  }
  const QString lower = name.toLower();
  // Only a new name is added to the order. Writing "EditHtml" and then "EDITHTML" changes the
  // value but keeps the first spelling and its position.
  if (!it->values.contains(lower)) {
    it->order.append(name);
    it->names.insert(lower, name);
  }
  it->values.insert(lower, value);
  if (Save()) return true;
  keys_ = saved;
  return false;
}

bool RegistryStore::DeleteValue(const QString& key, const QString& name) {
  const auto it = keys_.find(NormalisedKey(key));
  if (it == keys_.end()) return false;
  const QString lower = name.toLower();
  if (!it->values.contains(lower)) return false;
  const auto saved = keys_;
  it->values.remove(lower);
  // The order list holds names as first written, so the spelling is taken from names before it can
  // be removed there.
  it->order.removeAll(it->names.take(lower));
  if (Save()) return true;
  keys_ = saved;
  return false;
}

QStringList RegistryStore::ValueNames(const QString& key) const {
  const auto it = keys_.constFind(NormalisedKey(key));
  return it == keys_.cend() ? QStringList() : it->order;
}

// A missing file is the normal first start and gives an empty store without a message.
void RegistryStore::Load() {
  keys_.clear();
  QFile file(filePath_);
  if (!file.exists()) return;
  const QString shownPath = QDir::toNativeSeparators(filePath_);
  if (QFileInfo(filePath_).isDir() || !file.open(QIODevice::ReadOnly)) {
    const QString reason = QFileInfo(filePath_).isDir() ? QStringLiteral("это папка") : file.errorString();
    ShowMessage(MessageKind::Warning,
                QStringLiteral("Файл настроек %1 не читается: %2. Настройки начинаются заново.")
                    .arg(shownPath, reason));
    return;
  }
  QString problem;
  const QByteArray bytes = file.readAll();
  file.close();
  if (bytes.trimmed().isEmpty()) return;  // an empty file holds nothing to lose

  // Parsed into a separate map, so that a fault halfway through leaves keys_ empty rather than
  // half filled.
  QHash<QString, Key> loaded;
  {
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
    const QJsonObject root = document.object();
    if (error.error != QJsonParseError::NoError) {
      problem = QStringLiteral("ошибка разбора в позиции %1").arg(error.offset);
    } else if (!document.isObject() ||
               root.value(QLatin1String("format")).toString() != QLatin1String(kFormat) ||
               !root.value(QLatin1String("keys")).isArray()) {
      problem = QStringLiteral("неизвестный формат");
    } else {
      for (const QJsonValue& keyValue : root.value(QLatin1String("keys")).toArray()) {
        const QJsonObject keyObject = keyValue.toObject();
        if (!keyValue.isObject() || !keyObject.value(QLatin1String("path")).isString() ||
            !keyObject.value(QLatin1String("values")).isArray()) {
          problem = QStringLiteral("неизвестный формат");
          break;
        }
        const QString written = keyObject.value(QLatin1String("path")).toString();
        // Paths that differ only in case or outer backslashes meet in one entry; the first
        // spelling is kept and their values are merged.
        Key& entry = loaded[NormalisedKey(written)];
        if (entry.path.isEmpty()) entry.path = TrimmedKey(written);
        for (const QJsonValue& v : keyObject.value(QLatin1String("values")).toArray()) {
          const QJsonObject valueObject = v.toObject();
          if (!v.isObject() || !valueObject.value(QLatin1String("name")).isString() ||
              !valueObject.value(QLatin1String("value")).isString()) {
            problem = QStringLiteral("неизвестный формат");
            break;
          }
          const QString name = valueObject.value(QLatin1String("name")).toString();
          const QString lower = name.toLower();
          if (entry.values.contains(lower)) continue;  // the first one counts
          entry.order.append(name);
          entry.names.insert(lower, name);
          entry.values.insert(lower, valueObject.value(QLatin1String("value")).toString());
        }
        // The break above leaves only the loop over values; this one stops the loop over keys as
        // well.
        if (!problem.isEmpty()) break;
      }
    }
  }
  if (problem.isEmpty()) {
    keys_ = std::move(loaded);
    return;
  }

  // Never lose the file silently: keep a copy beside it, say so once, start empty.
  const QString copy = filePath_ + QStringLiteral(".corrupt");
  // QFile::copy does not overwrite, so an earlier copy has to go first; only the latest damaged
  // file is kept.
  QFile::remove(copy);
  const bool copied = QFile::copy(filePath_, copy);
  QString text = QStringLiteral("Файл настроек %1 повреждён (%2).").arg(shownPath, problem);
  if (copied) text += QStringLiteral(" Его копия сохранена как %1.").arg(QDir::toNativeSeparators(copy));
  text += QStringLiteral(" Настройки начинаются заново.");
  ShowMessage(MessageKind::Warning, text);
}

// Writes the complete map, not just the change, and leaves the reason in lastError_ when it
// returns false. The callers rely on that result to decide whether their change stands.
bool RegistryStore::Save() {
  lastError_.clear();
  const QString folder = QFileInfo(filePath_).absolutePath();
  if (!QDir().mkpath(folder)) {
    lastError_ = QStringLiteral("Не удалось создать папку %1").arg(QDir::toNativeSeparators(folder));
    return false;
  }

  QStringList paths = keys_.keys();
  // QHash has no fixed order; sorting gives the same content the same sequence of keys each time.
  std::sort(paths.begin(), paths.end());
  QJsonArray keyArray;
  for (const QString& path : paths) {
    const Key& entry = keys_[path];
    QJsonArray valueArray;
    for (const QString& name : entry.order) {
      QJsonObject valueObject;
      valueObject.insert(QLatin1String("name"), name);
      // The order list has the written spelling while values is keyed in lower case, hence the
      // conversion.
      valueObject.insert(QLatin1String("value"), entry.values.value(name.toLower()));
      valueArray.append(valueObject);
    }
    QJsonObject keyObject;
    keyObject.insert(QLatin1String("path"), entry.path);
    keyObject.insert(QLatin1String("values"), valueArray);
    keyArray.append(keyObject);
  }
  QJsonObject root;
  root.insert(QLatin1String("format"), QLatin1String(kFormat));
  root.insert(QLatin1String("version"), 1);
  root.insert(QLatin1String("keys"), keyArray);
  const QByteArray bytes = QJsonDocument(root).toJson(QJsonDocument::Indented);

  // An empty string means the file was written; otherwise the text is the reason and ends up in
  // LastError.
  const QString error = WriteFileAtomically(filePath_, bytes);
  if (!error.isEmpty()) lastError_ = QStringLiteral("Не удалось записать файл ") + error;
  return error.isEmpty();
}

}  // namespace platform
