// The program's registration, the engine's own commands included, asked for more than once.
#include <gtest/gtest.h>

#include "WarningCapture.h"
#include "app/ProgramKinds.h"
#include "structure/KindRegistry.h"

namespace {

TEST(ProgramKinds, RegisteringAgainRefusesNothingAndKeepsEveryKindAndCommand) {
  RegisterProgramKinds();
  const WarningCapture log;
  RegisterProgramKinds();
  EXPECT_TRUE(log.Warnings().isEmpty()) << log.Warnings().join('\n').toStdString();
  for (const char* kind : {"button", "tree_ex", "html"}) EXPECT_NE(FindKind(kind), nullptr) << kind;
  for (const char* command : {"form_close", "click_but", "tree_go", "html_load", "html_print"})
    EXPECT_NE(FindCommand(command), nullptr) << command;
}

}  // namespace
