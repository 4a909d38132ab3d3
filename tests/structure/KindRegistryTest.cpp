// A name registered twice keeps what it has unless the new registration says it replaces it.
#include "StructureFixture.h"
#include "WarningCapture.h"

namespace {

RKindInfo ProbeKind(const QString& name, const QString& tag) {
  return {name, Kind::Label, false, [tag](TSkStract&, QWidget* master, const QString&) -> QWidget* {
            FakeCreationLog().append(tag);
            return new FakeControl(master);
          }};
}

CommandHandler ProbeCommand(const QString& tag) {
  return [tag](RCommandCall&) { FakeCreationLog().append(tag); };
}

using Registrations = StructureFixture;

// The first registration replaces, so that the test also holds when it runs again in one process.
TEST_F(Registrations, ASecondKindIsRefusedAndAReplacementTakesTheName) {
  const QByteArray file = "[main]\ntype=form\n[probe]\ntype=registry_probe\n";
  ASSERT_TRUE(RegisterKind(ProbeKind("registry_probe", "first"), Registration::Replace));
  {
    const WarningCapture log;
    EXPECT_FALSE(RegisterKind(ProbeKind("Registry_Probe", "refused")));
    EXPECT_EQ(log.Warnings(),
              QStringList({"The kind \"registry_probe\" is registered already; the new one is refused"}));
  }
  Build(file);
  EXPECT_EQ(FakeCreationLog(), QStringList({"first"}));
  EXPECT_TRUE(RegisterKind(ProbeKind("registry_probe", "replacing"), Registration::Replace));
  Build(file);
  EXPECT_EQ(FakeCreationLog(), QStringList({"first", "replacing"}));
}

TEST_F(Registrations, ASecondCommandIsRefusedAndAReplacementTakesTheName) {
  Build("[main]\ntype=form\n");
  ASSERT_TRUE(RegisterCommand("registry_probe", ProbeCommand("first"), Registration::Replace));
  {
    const WarningCapture log;
    EXPECT_FALSE(RegisterCommand("REGISTRY_PROBE", ProbeCommand("refused")));
    EXPECT_EQ(log.Warnings().size(), 1);
  }
  stract->RunAction("registry_probe");
  EXPECT_TRUE(RegisterCommand("registry_probe", ProbeCommand("replacing"), Registration::Replace));
  stract->RunAction("registry_probe");
  EXPECT_EQ(FakeCreationLog(), QStringList({"first", "replacing"}));
}

TEST_F(Registrations, TheEnginesCommandsRegisterOnceHoweverOftenTheyAreAskedFor) {
  ASSERT_NE(FindCommand("form_close"), nullptr) << "the fixture registered them";
  const WarningCapture log;
  RegisterEngineCommands();
  EXPECT_TRUE(log.Warnings().isEmpty()) << log.Warnings().join('\n').toStdString();
}

// The course checker looks the first parameter up as an object only where the registration says so;
// a refused registration leaves the flag of the first.
TEST_F(Registrations, ACommandSaysWhetherItsFirstParameterNamesAnObject) {
  ASSERT_TRUE(RegisterCommand("registry_target", ProbeCommand("first"), Registration::Replace,
                              FirstParameter::ObjectName));
  EXPECT_TRUE(CommandNamesObject("registry_target"));
  {
    const WarningCapture log;
    EXPECT_FALSE(RegisterCommand("registry_target", ProbeCommand("refused")));
  }
  EXPECT_TRUE(CommandNamesObject("registry_target"));
  ASSERT_TRUE(RegisterCommand("registry_target", ProbeCommand("value"), Registration::Replace));
  EXPECT_FALSE(CommandNamesObject("registry_target"));
  EXPECT_TRUE(CommandNamesObject("visible"));
  EXPECT_FALSE(CommandNamesObject("form_show"));
  EXPECT_TRUE(CommandNames().contains("registry_target"));
}

}  // namespace
