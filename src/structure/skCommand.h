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

struct RCommand {
  QString name;            // lower case
  QString parameterText;   // everything after the name's "*"
  QStringList parameters;  // the non-empty parameters
  QString rest;            // the action string after this command's "//"
};

class TSkCommand {
 public:
  explicit TSkCommand(const QString& actionString);
  int Count() const { return static_cast<int>(commands_.size()); }
  const RCommand& Command(int i) const { return commands_[static_cast<size_t>(i)]; }
  // The command rebuilt as its name followed by "*" and each stored parameter.
  QString CommandText(int i) const;

 private:
  std::vector<RCommand> commands_;
};

// Puts an event's value into an action template at every "insert"; with append and no "insert",
// the value becomes the last parameter.
QString SubstituteValue(const QString& actionTemplate, const QString& value, bool append);
