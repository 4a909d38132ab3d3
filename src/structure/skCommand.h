#pragma once
// Action strings: commands separated by "//", parameters introduced by "*".
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <vector>

struct RHelpAction {
  QString action;
  int height = 0;  // of the control that fired
  int left = 0;    // screen position of its client origin
  int top = 0;
  QPointer<QObject> sender;
};

// One parsed command. The views look into the action string its TSkCommand keeps, so a command
// lives no longer than the TSkCommand it came from.
struct RCommand {
  QString name;                // lower case
  QStringView parameterText;   // everything after the name's "*"
  QStringList parameters;      // the non-empty parameters
  QStringView rest;            // the action string after this command's "//"
};

// The commands of an action string, parsed in one pass: what a command keeps of its own is its
// name and parameters, so a long string costs memory in proportion to its length.
class TSkCommand {
 public:
  explicit TSkCommand(const QString& actionString);
  TSkCommand(const TSkCommand&) = delete;
  TSkCommand& operator=(const TSkCommand&) = delete;

  int Count() const { return static_cast<int>(commands_.size()); }
  const RCommand& Command(int i) const { return commands_[static_cast<size_t>(i)]; }
  // The command rebuilt as its name followed by "*" and each stored parameter.
  QString CommandText(int i) const;
  // The characters the commands hold in strings of their own (names and parameters); the action
  // string itself is shared with the caller.
  qsizetype StoredCharacters() const;

 private:
  QString text_;
  std::vector<RCommand> commands_;
};

// Puts an event's value into an action template at every "insert"; with append and no "insert",
// the value becomes the last parameter.
QString SubstituteValue(const QString& actionTemplate, const QString& value, bool append);
