/*
 * Keeps the program-wide tables of object kinds and commands, plus a set of the commands whose
 * first parameter names an object. Registration goes through Install, which refuses or replaces a
 * taken name; look-ups go through Find, which gives a pointer into the table or null. Names are
 * lower-cased when registered but not when looked up, so callers must ask in lower case.
 */
#include "structure/KindRegistry.h"

#include <QSet>
#include <QtGlobal>
#include <map>

namespace {

// Node-based maps: a pointer handed out by a look-up stays valid when more names are registered.
std::map<QString, RKindInfo>& Kinds() {
  // Created on first use, so registering works even while other units' static objects are still
  // being set up.
  static std::map<QString, RKindInfo> kinds;
  return kinds;
}

std::map<QString, CommandHandler>& Commands() {
  static std::map<QString, CommandHandler> commands;
  return commands;
}

QSet<QString>& ObjectCommands() {
  static QSet<QString> names;
  return names;
}

template <class Map>
const typename Map::mapped_type* Find(const Map& map, const QString& key) {
  const auto it = map.find(key);
  return it == map.end() ? nullptr : &it->second;
}

// Two units claiming one name is a fault of the program: the log names it.
template <class Map>
bool Install(Map& map, const char* what, const QString& key, typename Map::mapped_type value,
             Registration registration) {
  if (registration == Registration::Replace) {
    // Assigns into the existing entry, so pointers handed out earlier now show the new value.
    map.insert_or_assign(key, std::move(value));
    return true;
  }
  if (map.try_emplace(key, std::move(value)).second) return true;
  qWarning("The %s \"%s\" is registered already; the new one is refused", what, qUtf8Printable(key));
  return false;
}

}  // namespace

bool RegisterKind(RKindInfo info, Registration registration) {
  // Taken before info is moved from.
  const QString key = info.name.toLower();
  return Install(Kinds(), "kind", key, std::move(info), registration);
}

const RKindInfo* FindKind(const QString& lowerCaseName) { return Find(Kinds(), lowerCaseName); }

bool RegisterCommand(const QString& lowerCaseName, CommandHandler handler, Registration registration,
                     FirstParameter firstParameter) {
  const QString key = lowerCaseName.toLower();
  // A refused command leaves the object mark of the registered one untouched; a replacement sets
  // or clears it.
  if (!Install(Commands(), "command", key, std::move(handler), registration)) return false;
  if (firstParameter == FirstParameter::ObjectName)
    ObjectCommands().insert(key);
  else
    ObjectCommands().remove(key);
  return true;
}

const CommandHandler* FindCommand(const QString& lowerCaseName) { return Find(Commands(), lowerCaseName); }

bool CommandNamesObject(const QString& lowerCaseName) { return ObjectCommands().contains(lowerCaseName); }

QStringList KindNames() {
  QStringList names;
  for (const auto& [name, kind] : Kinds()) names.append(name);
  return names;
}

QStringList CommandNames() {
  QStringList names;
  for (const auto& [name, handler] : Commands()) names.append(name);
  return names;
}
