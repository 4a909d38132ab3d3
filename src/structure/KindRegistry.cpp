#include "structure/KindRegistry.h"

#include <map>

namespace {

// Node-based maps: a pointer handed out by a look-up stays valid when more names are registered.
std::map<QString, RKindInfo>& Kinds() {
  static std::map<QString, RKindInfo> kinds;
  return kinds;
}

std::map<QString, CommandHandler>& Commands() {
  static std::map<QString, CommandHandler> commands;
  return commands;
}

template <class Map>
const typename Map::mapped_type* Find(const Map& map, const QString& key) {
  const auto it = map.find(key);
  return it == map.end() ? nullptr : &it->second;
}

}  // namespace

void RegisterKind(RKindInfo info) {
  QString key = info.name.toLower();
  Kinds().insert_or_assign(std::move(key), std::move(info));
}

const RKindInfo* FindKind(const QString& lowerCaseName) { return Find(Kinds(), lowerCaseName); }

void RegisterCommand(const QString& lowerCaseName, CommandHandler handler) {
  Commands().insert_or_assign(lowerCaseName.toLower(), std::move(handler));
}

const CommandHandler* FindCommand(const QString& lowerCaseName) { return Find(Commands(), lowerCaseName); }
