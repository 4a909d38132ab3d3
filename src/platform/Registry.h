#pragma once
// The per-user registry hive (HKEY_CURRENT_USER): key paths such as "\Software\Ordal\Pupilbench"
// holding string values. Kept in one file, rewritten atomically on every change.
#include <QHash>
#include <QString>
#include <QStringList>
#include <optional>

namespace platform {

class RegistryStore {
 public:
  // The store of this user: $XDG_CONFIG_HOME/pupilbench/registry.json (default ~/.config).
  static RegistryStore& User();
  static QString DefaultFilePath();

  explicit RegistryStore(QString filePath);

  // Key paths are case-insensitive; leading and trailing backslashes do not matter.
  bool KeyExists(const QString& key) const;
  bool CreateKey(const QString& key);
  bool DeleteKey(const QString& key);
  std::optional<QString> ReadString(const QString& key, const QString& name) const;
  bool WriteString(const QString& key, const QString& name, const QString& value);
  bool DeleteValue(const QString& key, const QString& name);
  QStringList ValueNames(const QString& key) const;

  const QString& FilePath() const { return filePath_; }
  // Why the last write failed, for a message.
  const QString& LastError() const { return lastError_; }

 private:
  struct Key {
    QString path;                    // as first written
    QStringList order;               // value names in creation order
    QHash<QString, QString> values;  // lower-cased name -> value
    QHash<QString, QString> names;   // lower-cased name -> name as written
  };
  void Load();
  bool Save();

  QString filePath_;
  QHash<QString, Key> keys_;  // normalised path -> key
  QString lastError_;
};

}  // namespace platform
