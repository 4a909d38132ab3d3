// An owner's command table: the first command of the text handed over runs, with its parameters as
// written or evaluated, and a command the table does not hold follows the table's rule.
#include <gtest/gtest.h>

#include "platform/Messages.h"
#include "structure/CommandTable.h"
#include "structure/skUseStract.h"

namespace {

struct FakeOwner {
  QStringList calls;
};

// "plain" runs on the owner alone, "args" records its parameters.
TCommandTable<FakeOwner> TableOf(UnknownCommand unknown, OwnerParameters parameters) {
  return {unknown,
          {{"plain", [](FakeOwner& owner) { owner.calls.append("plain"); }},
           {"args", [](FakeOwner& owner, const ROwnerCommand& c) { owner.calls.append(c.p1 + '|' + c.p2); }}},
          parameters};
}

struct TableCase {
  UnknownCommand unknown;
  OwnerParameters parameters;
  const char* action;
  QStringList calls;
  QStringList messages;
  QStringList dialogs;  // the filters the file dialog was asked with
};

class OwnerCommands : public testing::TestWithParam<TableCase> {};

TEST_P(OwnerCommands, RunTheFirstCommandOnly) {
  const TableCase& c = GetParam();
  QStringList dialogs;
  const TSkStract::OpenFileDialogSeam::Override dialog(TSkStract::OpenFileDialog, [&](const QString& filter) {
    dialogs.append(filter);
    return QStringLiteral("chosen.txt");
  });
  const platform::MessageCapture messages;
  FakeOwner owner;
  RHelpAction action;
  action.action = QString::fromUtf8(c.action);
  TableOf(c.unknown, c.parameters).Run(owner, action);
  EXPECT_EQ(owner.calls, c.calls);
  EXPECT_EQ(messages.Texts(), c.messages);
  EXPECT_EQ(dialogs, c.dialogs);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, OwnerCommands,
    testing::Values(
        TableCase{UnknownCommand::Ignore, OwnerParameters::AsWritten, "", {}, {}, {}},
        TableCase{UnknownCommand::Ignore, OwnerParameters::AsWritten, "PLAIN//args*a*b", {"plain"}, {}, {}},
        TableCase{UnknownCommand::Ignore,
                  OwnerParameters::AsWritten,
                  "args*open_file(.txt)**b//plain",
                  {"open_file(.txt)|b"},
                  {},
                  {}},
        TableCase{UnknownCommand::Ignore, OwnerParameters::AsWritten, "other*x//plain", {}, {}, {}},
        TableCase{UnknownCommand::ShowName,
                  OwnerParameters::Evaluated,
                  "args*open_file(.TXT)*b",
                  {"chosen.txt|b"},
                  {},
                  {"*.txt"}},
        // the parameters are answered before the command is looked up
        TableCase{UnknownCommand::ShowName,
                  OwnerParameters::Evaluated,
                  "other*open_file(.htm)//plain",
                  {},
                  {"other"},
                  {"*.htm"}},
        TableCase{UnknownCommand::ShowAction,
                  OwnerParameters::AsWritten,
                  "other*x//plain",
                  {},
                  {"other*x//plain"},
                  {}}));

}  // namespace
