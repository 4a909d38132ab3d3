#pragma once
// An owner's own commands by name. The dispatcher hands a window's owner callback the first command
// it does not know, with the rest of the string after it; a table runs that first command only.
#include <QHash>
#include <QString>
#include <QStringList>
#include <functional>
#include <initializer_list>
#include <optional>
#include <type_traits>
#include <utility>

#include "structure/skCommand.h"

// The command an owner runs: its name and its first two parameters.
struct ROwnerCommand {
  QString name;
  QString p1;
  QString p2;
};

// What a table does with a command it does not hold.
enum class UnknownCommand {
  Ignore,
  ShowName,    // a plain message with the command's name
  ShowAction,  // a plain message with the whole text handed over
};

// Whether p1 and p2 are evaluated (an open_file parameter asks for its file) before the command is
// looked up, or handed on as written.
enum class OwnerParameters { AsWritten, Evaluated };

// The first command of the text handed over; none when the text holds no command.
std::optional<ROwnerCommand> FirstOwnerCommand(const RHelpAction& action, OwnerParameters parameters);
void ReportUnknownCommand(UnknownCommand rule, const ROwnerCommand& command, const RHelpAction& action);

template <class Owner>
class TCommandTable {
 public:
  using Handler = std::function<void(Owner& owner, const ROwnerCommand& command)>;

  // A command name with what it does: a handler of the owner and the command, or of the owner alone.
  struct REntry {
    template <class Run>
    REntry(QString commandName, Run run) : name(std::move(commandName)), handler(Adapt(std::move(run))) {}
    QString name;
    Handler handler;
  };

  TCommandTable(UnknownCommand unknown, std::initializer_list<REntry> entries,
                OwnerParameters parameters = OwnerParameters::AsWritten)
      : unknown_(unknown), parameters_(parameters) {
    for (const REntry& entry : entries) handlers_.insert(entry.name, entry.handler);
  }

  // The commands the table holds, for the course checker.
  QStringList Names() const { return handlers_.keys(); }

  // Runs the first command of the text handed over; the rest of the string never runs.
  void Run(Owner& owner, const RHelpAction& action) const {
    const std::optional<ROwnerCommand> command = FirstOwnerCommand(action, parameters_);
    if (!command) return;
    const auto found = handlers_.constFind(command->name);
    if (found != handlers_.constEnd())
      (*found)(owner, *command);
    else
      ReportUnknownCommand(unknown_, *command, action);
  }

 private:
  template <class Run>
  static Handler Adapt(Run run) {
    if constexpr (std::is_invocable_v<Run&, Owner&, const ROwnerCommand&>)
      return run;
    else
      return [run](Owner& owner, const ROwnerCommand&) { run(owner); };
  }

  UnknownCommand unknown_;
  OwnerParameters parameters_;
  QHash<QString, Handler> handlers_;
};
