#pragma once
// Sets (or, with a null value, removes) an environment variable for the lifetime of the object.
#include <QByteArray>
#include <QtGlobal>

class ScopedEnv {
 public:
  ScopedEnv(const char* name, const QByteArray& value, bool unset = false)
      : name_(name), had_(qEnvironmentVariableIsSet(name)), old_(qgetenv(name)) {
    if (unset)
      qunsetenv(name);
    else
      qputenv(name, value);
  }
  static ScopedEnv Unset(const char* name) { return ScopedEnv(name, {}, true); }
  ~ScopedEnv() {
    if (had_)
      qputenv(name_, old_);
    else
      qunsetenv(name_);
  }
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;

 private:
  const char* name_;
  bool had_;
  QByteArray old_;
};
