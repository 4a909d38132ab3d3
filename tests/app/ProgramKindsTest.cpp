// The program's registration, the engine's own commands included, asked for more than once.
#include <gtest/gtest.h>

#include <QFile>

#include "WarningCapture.h"
#include "app/AuthorReference.h"
#include "app/ProgramKinds.h"
#include "html/HtmlKinds.h"
#include "pack/uIniFiles.h"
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

// The start-up starts the web engine early for the kinds drawn by it, and for no other kind.
TEST(ProgramKinds, TheKindsOfWebViewsAreTheWebKinds) {
  RegisterProgramKinds();
  const QList<Kind> webViews = {Kind::Html, Kind::HtmlGrid, Kind::ListImg, Kind::Flash};
  for (const QString& name : KindNames()) {
    const TPakIniFile structure(QStringLiteral("struct_main.txt"), {"[object]", "type=" + name});
    EXPECT_EQ(HoldsWebKind(structure), webViews.contains(FindKind(name)->kind)) << name.toStdString();
  }
}

}  // namespace

namespace {

// The authors' reference in the source tree is what the program makes of its own tables: a kind, key
// or command added without it fails here.
TEST(AuthorReference, TheCommittedPageIsWhatTheProgramsTablesGive) {
  RegisterProgramKinds();
  QFile page(QStringLiteral(PUPILBENCH_SOURCE_DIR "/docs/authoring-reference.md"));
  ASSERT_TRUE(page.open(QIODevice::ReadOnly)) << page.fileName().toStdString();
  EXPECT_EQ(QString::fromUtf8(page.readAll()), AuthorReference())
      << "make it again: build/bin/pupilbench --reference > docs/authoring-reference.md";
  for (const char* part : {"`tree_ex`", "`html_load`", "`go_examen`", "`load`"})
    EXPECT_TRUE(AuthorReference().contains(QLatin1String(part))) << part;
}

}  // namespace
