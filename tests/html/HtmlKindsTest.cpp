// Which structure files have an object the web engine draws: the start-up starts the engine early
// only for a main window that has one.
#include <gtest/gtest.h>

#include "html/HtmlKinds.h"
#include "pack/uIniFiles.h"

namespace {

bool Holds(const char* text) {
  return HoldsWebKind(TPakIniFile(QStringLiteral("struct_main.txt"), QString::fromUtf8(text).split('\n')));
}

TEST(HoldsWebKind, AnyObjectOfAWebKindInAnyCase) {
  struct Case {
    const char* what;
    const char* structure;
    bool holds;
  };
  const Case cases[] = {
      {"html view", "[frmMain]\ntype=form\n[panel]\ntype=panel\n[html]\ntype=html\nmaster=panel", true},
      {"upper case", "[view]\ntype=HTML", true},
      {"grid", "[grid]\ntype=html_grid", true},
      {"thumbnail strip", "[strip]\ntype=list_img", true},
      {"Flash player", "[movie]\ntype=Flash", true},
      {"controls only", "[frmMain]\ntype=form\n[b]\ntype=button\n[t]\ntype=tree_ex\n[g]\ntype=grid", false},
      {"html named by another key", "[html]\ntype=label\ncaption=html\nkind=html", false},
      {"html as a key", "[b]\ntype=button\nhtml=type", false},
      {"no sections", "", false},
  };
  for (const Case& c : cases) EXPECT_EQ(Holds(c.structure), c.holds) << c.what;
}

}  // namespace
