#pragma once
// Inside the interpreter: a key whose value cannot be used ends the load, saying where it stood.
#include <QString>
#include <exception>

struct KeyError {
  QString section;
  QString key;
  QString what;
};

// Runs apply; what it throws becomes the KeyError of this section and key.
template <class Apply>
void Guarded(const QString& section, const QString& key, Apply&& apply) {
  try {
    apply();
  } catch (const std::exception& error) {
    throw KeyError{section, key, QString::fromUtf8(error.what())};
  }
}
