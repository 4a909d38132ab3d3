// libFuzzer target: any bytes as an action string, parsed into its commands, and the same string as
// the template an event's value goes into. Each command rebuilt from its name and parameters parses
// back to itself, and the rest after a command holds the commands that follow it.
#include <cstdlib>

#include "FuzzCourse.h"
#include "platform/CodePage.h"
#include "structure/skCommand.h"

namespace {

bool SameCommand(const RCommand& a, const RCommand& b) { return a.name == b.name && a.parameters == b.parameters; }

void CheckCommands(const TSkCommand& commands) {
  for (int i = 0; i < commands.Count(); ++i) {
    const RCommand& command = commands.Command(i);
    if (command.name.isEmpty() || command.name != command.name.toLower()) std::abort();
    const TSkCommand rebuilt(commands.CommandText(i));
    if (rebuilt.Count() != 1 || !SameCommand(rebuilt.Command(0), command)) std::abort();
    const TSkCommand following(command.rest.toString());
    if (following.Count() != commands.Count() - i - 1) std::abort();
    for (int k = 0; k < following.Count(); ++k)
      if (!SameCommand(following.Command(k), commands.Command(i + 1 + k))) std::abort();
  }
}

void CheckSubstitution(const QString& actionTemplate) {
  const QString value = QStringLiteral("Value");
  const QString appended = SubstituteValue(actionTemplate, value, true);
  if (actionTemplate.isEmpty() != appended.isEmpty()) std::abort();
  if (!actionTemplate.contains(u"insert") && !actionTemplate.isEmpty() && !appended.endsWith(u'*' + value))
    std::abort();
  if (!actionTemplate.contains(u"insert") && SubstituteValue(actionTemplate, value, false) != actionTemplate)
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const QString action = platform::DecodeContentText(InputBytes(data, size));
  CheckCommands(TSkCommand(action));
  CheckSubstitution(action);
  return 0;
}
