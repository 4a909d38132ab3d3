#pragma once
// Key tables: the keys a kind or the engine knows, by lower-case name, each with what it does.
#include <QHash>
#include <QString>

class TSkStract;

template <class T>
using KeyHandler = void (*)(T& target, TSkStract& stract, const QString& value);
template <class T>
using KeyTable = QHash<QString, KeyHandler<T>>;

// Applies the key when the table lists it; other keys are ignored.
template <class T>
void RunKey(const KeyTable<T>& table, T& target, TSkStract& stract, const QString& key,
            const QString& value) {
  if (const auto handler = table.value(key)) handler(target, stract, value);
}
