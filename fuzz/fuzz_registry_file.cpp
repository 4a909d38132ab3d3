// libFuzzer target: any bytes as the registry file, read by the store; a value written then saves
// the file. What the store read is what it reads back from the file it saved, and a file it could not
// take is kept beside it.
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <cstdlib>

#include "FuzzCourse.h"
#include "platform/Registry.h"

namespace {

const QString kKey = QStringLiteral("Software\\Ordal\\Pupilbench");

// The key paths the file names, whether or not the store took the file.
QStringList KeyPathsOf(QByteArrayView bytes) {
  QStringList paths{kKey};
  const QJsonArray keys = QJsonDocument::fromJson(bytes.toByteArray()).object().value(u"keys").toArray();
  for (const QJsonValue& key : keys) paths.append(key.toObject().value(u"path").toString());
  return paths;
}

void CheckSameValues(const platform::RegistryStore& read, const platform::RegistryStore& again,
                     const QStringList& paths) {
  for (const QString& path : paths) {
    const QStringList names = read.ValueNames(path);
    if (again.ValueNames(path) != names || again.KeyExists(path) != read.KeyExists(path)) std::abort();
    for (const QString& name : names)
      if (again.ReadString(path, name) != read.ReadString(path, name)) std::abort();
  }
}

QByteArray ReadFile(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) std::abort();
  return file.readAll();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const FuzzCourse& course = FuzzCourse::Instance();
  const QString file = course.Path(QStringLiteral("registry.json"));
  const QString kept = file + QStringLiteral(".corrupt");
  QFile::remove(kept);
  WriteFile(file, InputBytes(data, size));

  platform::RegistryStore store(file);
  const bool tookFile = !QFile::exists(kept);
  if (!tookFile && ReadFile(kept) != InputBytes(data, size)) std::abort();
  if (!store.WriteString(kKey, QStringLiteral("TextSize"), QStringLiteral("120"))) std::abort();
  const platform::RegistryStore again(file);
  if (again.ReadString(kKey, QStringLiteral("textsize")) != QStringLiteral("120")) std::abort();
  CheckSameValues(store, again, tookFile ? KeyPathsOf(InputBytes(data, size)) : QStringList{kKey});
  return 0;
}
