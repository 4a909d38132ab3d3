// Files the engine reads, served through the pack scheme to a real view.
#include "HtmlFixture.h"

namespace {

using SchemeViewTest = HtmlFixture;

TEST_F(SchemeViewTest, PagesInWindows1251AndUtf8ReadRightSideBySide) {
  MakePack({{"content\\cp.htm", Cp1251("<html><head><title>Глава</title></head><body>Привет, мир</body></html>")},
            {"content\\utf.htm", QByteArray("<html><head><title>Глава</title></head><body>Привет, мир</body></html>")}});
  THtmlEx& view = MakeView();
  for (const char* name : {"content\\cp.htm", "content\\utf.htm"}) {
    Load(view, QString::fromLatin1(name));
    EXPECT_EQ(Js(view, "document.body.innerText").toString(), QStringLiteral("Привет, мир")) << name;
    EXPECT_EQ(view.DocumentTitle(), QStringLiteral("Глава")) << name;
  }
}

}  // namespace
