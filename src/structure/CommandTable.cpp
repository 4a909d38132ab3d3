/*
 * Takes the first command out of an action's text for the command tables, and shows a message for
 * one they do not hold.
 */
#include "structure/CommandTable.h"

#include "platform/Messages.h"
#include "structure/skUseStract.h"

std::optional<ROwnerCommand> FirstOwnerCommand(const RHelpAction& action, OwnerParameters parameters) {
  const TSkCommand commands(action.action);
  if (commands.Count() == 0) return std::nullopt;
  const RCommand& command = commands.Command(0);
  // Missing parameters become empty strings through value(), so handlers can read both without
  // checking how many were written.
  ROwnerCommand first{command.name, command.parameters.value(0), command.parameters.value(1)};
  if (parameters == OwnerParameters::Evaluated) {
    first.p1 = TSkStract::EvaluateParameter(first.p1);
    first.p2 = TSkStract::EvaluateParameter(first.p2);
  }
  return first;
}

void ReportUnknownCommand(UnknownCommand rule, const ROwnerCommand& command, const RHelpAction& action) {
  if (rule == UnknownCommand::Ignore) return;
  const QString& text = rule == UnknownCommand::ShowName ? command.name : action.action;
  platform::ShowMessage(platform::MessageKind::Plain, text);
}
