// The html object of structure files: its keys, commands, history, title label and trees.
#include <QClipboard>
#include <QGuiApplication>
#include <QScrollBar>
#include <QWebEnginePage>
#include <QWebEngineSettings>

#include "controls/TreeContent.h"
#include "controls/skLabel.h"
#include "platform/Drives.h"
#include "platform/Registry.h"
#include "skHTMLFixture.h"
#include "structure/skPopMenu.h"

namespace {

using SkHtmlTest = SkHtmlFixture;

// The title and body go into the markup unescaped, so a test can pass tags such as a link in the
// body. The text passes through UTF-8 on its way to Cp1251, which makes the bytes of the file;
// titles that come back in Cyrillic therefore also check the decoding.
QByteArray TitledPage(const QString& title, const char* body = "<p>text</p>") {
  return Cp1251(("<html><head><title>" + title + "</title></head><body>" + body + "</body></html>")
                    .toUtf8()
                    .constData());
}

// Two blocks of 3000 pixels make the page far taller than the 400 pixel view, so scroll positions
// such as 500 or 700 can be reached and are not cut back to the end of the page.
const char kTallBody[] =
    "<div style=\"height:3000px\">top</div><a name=\"sec2\">Section 2</a><div style=\"height:3000px\"></div>";

// One section sets every key this test looks at, with the label and the menu it names in sections
// before it and the load key last.
TEST_F(SkHtmlTest, KeysConfigureTheView) {
  Write("content/start.htm", TitledPage("Начало"));
  TSkHtml& view = Build(
      QStringList{"[title]", "type=label", "[popup]", "type=pop_menu", "caption=Копировать",
                  "action=html_copy*html"} +
      HtmlSection({"action=tree_go*tree1", "move_cursor=1", "color=#102030", "font_name=Liberation Serif",
                   "font_size=15", "label_title=title", "menu=popup", "move=1", "load=content\\start.htm"}));
  ASSERT_TRUE(view.WaitUntilLoaded());
  EXPECT_EQ(view.ActionPrefix, "tree_go*tree1");
  EXPECT_TRUE(view.DragScroll());
  // No key is named after this. Selecting goes away together with drag scrolling, as the
  // select-all test shows by calling SetDragScroll alone.
  EXPECT_TRUE(view.NoSelect());
  EXPECT_EQ(view.Page()->backgroundColor(), QColor(0x10, 0x20, 0x30));
  EXPECT_EQ(view.Page()->settings()->fontFamily(QWebEngineSettings::StandardFont), "Liberation Serif");
  // The key counts in points and the engine in pixels: 15 points at 96 dots per inch are 15 * 96 /
  // 72 = 20 pixels.
  EXPECT_EQ(view.Page()->settings()->fontSize(QWebEngineSettings::DefaultFontSize), 20);
  EXPECT_EQ(view.TitleLabel(), stract_->Get<TSkLabel>("title"));
  EXPECT_EQ(view.ContextMenu(), stract_->Get<TSkPopMenu>("popup"));
  EXPECT_TRUE(view.MovesWindow());
  // The file was written with a forward slash, but the view keeps the backslash of the load key
  // behind the program folder. Comparisons with CurrentFile need that form.
  EXPECT_EQ(view.CurrentFile(), ProgramFolder() + "content\\start.htm");
  EXPECT_EQ(stract_->Get<TSkLabel>("title")->text(), QStringLiteral("Начало"));
  EXPECT_EQ(view.DisplayText(), QStringLiteral("Начало"));
  EXPECT_EQ(view.DumpFacts(), (QVariantMap{{"file", ProgramFolder() + "content\\start.htm"},
                                           {"title", QStringLiteral("Начало")}}));
  EXPECT_TRUE(messages_.Texts().isEmpty()) << messages_.Texts().join('\n').toStdString();
}

// The newest page has index 0. After three loads the entries are p3, p2, p1, so going back raises
// the index and going forward lowers it.
TEST_F(SkHtmlTest, HistoryCommandsWalkThePagesAndTheTitleLabelFollows) {
  const char* titles[] = {"Первая", "Вторая", "Третья"};
  for (int i = 0; i < 3; ++i)
    Write(QStringLiteral("content/p%1.htm").arg(i + 1), TitledPage(QString::fromUtf8(titles[i]), kTallBody));
  TSkHtml& view = Build(QStringList{"[title]", "type=label", "[toc]", "type=tree_ex"} +
                        HtmlSection({"label_title=title", "link_tree_ex=toc"}));
  QLabel* label = stract_->Get<TSkLabel>("title");
  for (int i = 1; i <= 3; ++i) RunAndWait(QStringLiteral("html_load*html*content\\p%1.htm").arg(i));
  EXPECT_EQ(label->text(), QStringLiteral("Третья"));
  // Scrolls p3 before it is left. The check of 700 at the end of the test depends on this position
  // being kept with the entry through all the steps.
  view.SetDocPosition(700);

  struct Step {
    const char* action;
    int index;
    const char* title;
  };
  // The steps build on each other, so their order matters. The third back finds no older page and
  // stays at 2, the forward at 0 stays at 0, and index 7, beyond the three entries, also leaves
  // the view at 0.
  const Step steps[] = {{"html_back*html", 1, "Вторая"},         {"html_back*html", 2, "Первая"},
                        {"html_back*html", 2, "Первая"},         {"html_forward*html", 1, "Вторая"},
                        {"html_go_history*html*0", 0, "Третья"}, {"html_forward*html", 0, "Третья"},
                        {"html_go_history*html*7", 0, "Третья"}, {"html_go_history*html*2", 2, "Первая"}};
  for (const Step& step : steps) {
    Tree("toc").selected.clear();
    // A tree that already stands on the page is not asked to select it again, so it is moved away
    // before each step. Otherwise a step that stays on its page would record nothing.
    Tree("toc").current = "elsewhere";
    RunAndWait(QString::fromLatin1(step.action));
    SCOPED_TRACE(step.action);
    // Pages were loaded in rising order, so index 0 is p3, index 1 is p2 and index 2 is p1.
    const QString shown = QStringLiteral("content\\p%1.htm").arg(3 - step.index);
    EXPECT_EQ(view.HistoryIndex(), step.index);
    EXPECT_EQ(label->text(), QString::fromUtf8(step.title));
    EXPECT_EQ(view.CurrentFile(), ProgramFolder() + shown);
    // Back and forward bring the tree to the page shown, even when they change nothing.
    const bool backOrForward = !QByteArray(step.action).startsWith("html_go_history");
    EXPECT_EQ(Tree("toc").selected, backOrForward ? QStringList{shown} : QStringList{});
  }
  // The last step ended on p1, so this is a real return to p3.
  RunAndWait("html_go_history*html*0");
  EXPECT_EQ(view.DocPosition(), 700);  // the page comes back where it was left
  // Walking through the history adds no entries: there are still just the three loads.
  EXPECT_EQ(view.History().Count(), 3);
}

TEST_F(SkHtmlTest, AHistoryEntryComesBackAfterABuiltPageAtItsOwnIndex) {
  Write("p1.htm", TitledPage("Первая"));
  Write("p2.htm", TitledPage("Вторая"));
  TSkHtml& view = Build(QStringList{"[title]", "type=label"} + HtmlSection({"label_title=title"}));
  RunAndWait("html_load*html*p1.htm");
  RunAndWait("html_load*html*p2.htm");
  // The built page has a title of its own, which must not reach the label or the history.
  view.LoadText("<title>Тест</title>");
  ASSERT_TRUE(view.WaitUntilLoaded());
  EXPECT_EQ(stract_->Get<TSkLabel>("title")->text(),
            QStringLiteral("Вторая"));  // a built page is no history change
  // The index is still 0 while the built page is shown, so the command has to load the entry again
  // even though the index does not change.
  RunAndWait("html_go_history*html*0");
  EXPECT_EQ(view.CurrentFile(), ProgramFolder() + "p2.htm");
  EXPECT_EQ(view.DocumentTitle(), QStringLiteral("Вторая"));
  EXPECT_EQ(view.History().Count(), 2);
}

// The two pictures differ in width, 21 and 12 pixels, so the width the engine reports tells which
// file was really loaded.
TEST_F(SkHtmlTest, ShowPictureResolvesThePictureBesideTheDocument) {
  Write("content/img/a.png", PictureBytes("PNG", 21, 4));
  Write("img/b.png", PictureBytes("PNG", 12, 4));
  TSkHtml& view = Build(HtmlSection());
  // ch1.htm is never written: only the folder in its name counts for finding the picture. With an
  // empty document name, as below, the program folder is used.
  EXPECT_EQ(view.ShowPicture(ProgramFolder() + "content\\ch1.htm", "img/a.png"),
            ProgramFolder() + "content\\img\\a.png");
  ASSERT_TRUE(view.WaitUntilLoaded());
  EXPECT_EQ(Js(view, "document.images[0].naturalWidth").toInt(), 21);
  EXPECT_EQ(view.ShowPicture("", "img/b.png"), ProgramFolder() + "img\\b.png");
  ASSERT_TRUE(view.WaitUntilLoaded());
  EXPECT_EQ(Js(view, "document.images[0].naturalWidth").toInt(), 12);
  EXPECT_EQ(view.History().Count(), 0);
}

// The history holds 20 entries. After 21 loads entry i is page 21 - i: entry 0 is p21, entry 19 is
// p2, and p1 has dropped out.
TEST_F(SkHtmlTest, TheTwentyFirstPageDropsTheOldestEntry) {
  TSkHtml& view = Build(HtmlSection());
  for (int i = 1; i <= 21; ++i) {
    Write(QStringLiteral("p%1.htm").arg(i), TitledPage(QStringLiteral("Стр %1").arg(i)));
    RunAndWait(QStringLiteral("html_load*html*p%1.htm").arg(i));
  }
  ASSERT_EQ(view.History().Count(), 20);
  EXPECT_EQ(view.History().Entry(0).file, ProgramFolder() + "p21.htm");
  EXPECT_EQ(view.History().Entry(19).file, ProgramFolder() + "p2.htm");
  EXPECT_EQ(view.History().Entry(19).title, QStringLiteral("Стр 2"));
}

TEST_F(SkHtmlTest, SyncTreesServesOneTreeAndFindsRelativeNamesByThePageShown) {
  Write("content/ch1.htm", TitledPage("1", "<a href=\"ch2.htm\">next</a>"));
  Write("content/ch2.htm", TitledPage("2"));
  TSkHtml& view =
      Build(QStringList{"[plain]", "type=tree", "[toc]", "type=tree_ex"} + HtmlSection({"link_tree=plain"}));
  // Loading a page synchronises the tree by itself, and the tree gets the name relative to the
  // program folder, not the full path.
  RunAndWait("html_load*html*content\\ch1.htm");
  EXPECT_EQ(Tree("plain").selected, QStringList{"content\\ch1.htm"});
  view.SyncTrees("ch2.htm");  // not in the program folder: taken beside the page shown
  EXPECT_EQ(Tree("plain").selected.last(), "content\\ch2.htm");
  // Names are compared without regard to case, so this one equals the current link and the count
  // stays at 2.
  view.SyncTrees("CONTENT\\CH2.HTM");  // the tree is there already
  EXPECT_EQ(Tree("plain").selected.size(), 2);

  // From here both trees are linked, and the extended one takes precedence over the plain one.
  view.SetLinkTreeEx(&Tree("toc"));
  view.SyncTrees(view.CurrentFile());
  EXPECT_EQ(Tree("toc").selected, QStringList{"content\\ch1.htm"});
  EXPECT_EQ(Tree("plain").selected.size(), 2);  // only the extended tree is served
}

// The real trees and labels, which name the view in their own keys.
class LinkedControlsTest : public SkHtmlFixture {
 protected:
  // The base setup registers the fake trees, so the real ones have to be put back after it. The
  // kinds are registered for the whole program; a suite that uses the base setup replaces them
  // with fakes again.
  static void SetUpTestSuite() {
    SkHtmlFixture::SetUpTestSuite();
    UseTrees(TreeKinds::Real);
  }
};

// Here the link is named from the other side: the tree and the label point at the view. They spell
// its name HTML and Html, so the lookup must ignore case.
TEST_F(LinkedControlsTest, ATreeAndALabelThatNameTheViewFollowThePageShown) {
  Write("content/p1.htm", TitledPage("First"));
  Write("content/p2.htm", TitledPage("Second"));
  Write("toc.txt", "One;content\\p1.htm\r\nTwo;content\\p2.htm\r\n");
  for (const char* kind : {"tree_ex", "tree"}) {
    SCOPED_TRACE(kind);
    Build(HtmlSection() + QStringList{"[toc]", QStringLiteral("type=") + kind, "load=toc.txt",
                                      "link_html=HTML", "[title]", "type=label", "html_title=Html"});
    // The fake tree is not a TSkTreeWidget, so this cast also proves that the real kinds are
    // registered.
    const auto* tree = dynamic_cast<TSkTreeWidget*>(stract_->GetControl("toc"));
    ASSERT_NE(tree, nullptr);
    const QLabel* label = stract_->Get<TSkLabel>("title");
    // The second page comes first, so that both captions are reached by a change and neither can
    // be just the tree's first line.
    RunAndWait("html_load*html*content\\p2.htm");
    EXPECT_EQ(tree->CurrentCaption(), "Two");
    EXPECT_EQ(label->text(), "Second");
    RunAndWait("html_load*html*content\\p1.htm");
    EXPECT_EQ(tree->CurrentCaption(), "One");
    EXPECT_EQ(label->text(), "First");
  }
  EXPECT_TRUE(messages_.Texts().isEmpty()) << messages_.Texts().join('\n').toStdString();
}

// An object of the wrong kind gives the same message as a name that does not exist. The four
// messages come in the order of the sections, one for each bad key, and the links of the view stay
// empty.
TEST_F(LinkedControlsTest, NamingAnObjectThatIsNoViewOrNoObjectGivesTheLookUpsMessage) {
  Write("toc.txt", "One;p1.htm\r\n");
  const QStringList others{"[title]",        "type=label",        "[toc]",      "type=tree_ex",
                           "load=toc.txt",   "link_html=title",   "[plain]",    "type=tree",
                           "load=toc.txt",   "link_html=nowhere", "[caption]",  "type=label",
                           "html_title=toc", "[heading]",         "type=label", "html_title=nowhere"};
  TSkHtml& view = Build(HtmlSection() + others);
  const QString miss = QStringLiteral("s.txt\r\nGetComponent. Не найден контрол: ");
  EXPECT_EQ(messages_.Texts(),
            (QStringList{miss + "title", miss + "nowhere", miss + "toc", miss + "nowhere"}));
  EXPECT_EQ(view.LinkTreeEx(), nullptr);
  EXPECT_EQ(view.LinkTree(), nullptr);
  EXPECT_EQ(view.TitleLabel(), nullptr);
}

TEST_F(SkHtmlTest, AMissingDocumentOfHtmlLoadIsReportedAfterTheTreeIsSynchronised) {
  Build(QStringList{"[toc]", "type=tree_ex"} + HtmlSection({"link_tree_ex=toc"}));
  // Run is used without waiting, since no page load is to begin. Both the tree and the message get
  // the name as the command wrote it, without the program folder.
  Run("html_load*html*content\\missing.htm");
  EXPECT_EQ(Tree("toc").selected, QStringList{"content\\missing.htm"});
  EXPECT_EQ(messages_.Texts(),
            QStringList{QStringLiteral("Не найден файл (HtmlView): content\\missing.htm")});
  EXPECT_FALSE(View().IsLoading());
}

TEST_F(SkHtmlTest, SelectAllAndCopyWorkUnlessTheMouseDragsThePage) {
  Write("page.htm", TitledPage("Копия", "<p>Выделяемый текст</p>"));
  TSkHtml& view = Build(HtmlSection({"load=page.htm"}));
  ASSERT_TRUE(view.WaitUntilLoaded());
  const QString selection = "window.__pupilbench.selectionText()";
  Run("html_sel_all*html");
  // The command returns before the page has made its selection, so the result is polled.
  ASSERT_TRUE(WaitFor([&] { return !Js(view, selection).toString().isEmpty(); }));
  EXPECT_TRUE(Js(view, selection).toString().contains(QStringLiteral("Выделяемый текст")));
  // Emptied first, so that text left from earlier cannot satisfy the check.
  QGuiApplication::clipboard()->clear();
  Run("html_copy*html");
  EXPECT_TRUE(
      WaitFor([] { return QGuiApplication::clipboard()->text().contains(QStringLiteral("Выделяемый")); }));

  view.SetDragScroll(true);
  // The selection made before dragging was switched on would otherwise still be there and hide the
  // result. The trailing 0 gives the script a plain value to end on.
  Js(view, "window.getSelection().removeAllRanges(), 0");
  Run("html_sel_all*html");
  // That nothing happens cannot be waited for as a condition, so the page gets a fixed time to
  // react.
  RunEvents(200);
  EXPECT_EQ(Js(view, selection).toString(), "");
  Js(view,
     "document.execCommand('selectAll'), 0");  // even the engine's own select-all finds nothing to select
  EXPECT_EQ(Js(view, selection).toString().trimmed(), "");
}

TEST_F(SkHtmlTest, CommandsOnAHiddenViewDoNothingButLoadAndGoTop) {
  for (int i = 1; i <= 2; ++i) Write(QStringLiteral("p%1.htm").arg(i), TitledPage("p", kTallBody));
  TSkHtml& view = Build(HtmlSection());
  RunAndWait("html_load*html*p1.htm");
  RunAndWait("html_load*html*p2.htm");
  view.hide();
  // There is an older page to go back to, so only the hidden state keeps the index at 0.
  Run("html_back*html");
  EXPECT_EQ(view.HistoryIndex(), 0);
  EXPECT_FALSE(view.IsLoading());
  // Setting the position directly works on a hidden view too, and gives html_go_top a distance to
  // cover.
  view.SetDocPosition(500);
  EXPECT_EQ(view.DocPosition(), 500);
  Run("html_go_top*html");
  EXPECT_EQ(view.DocPosition(), 0);
  RunAndWait("html_load*html*p1.htm");
  EXPECT_EQ(view.CurrentFile(), ProgramFolder() + "p1.htm");
}

TEST_F(SkHtmlTest, AltEOpensTheCurrentFileForEditingOnPressAndRelease) {
  Write("content/page.htm", TitledPage("p"));
  Build(HtmlSection({"load=content\\page.htm"}));
  ASSERT_TRUE(View().WaitUntilLoaded());
  // The shell gets the path on disk with forward slashes, unlike CurrentFile, and the verb edit
  // when no editor is registered.
  const RShellCall edit{dir_.Path() + "content/page.htm", "", "edit"};
  struct KeyCase {
    QEvent::Type type;
    int key;
    Qt::KeyboardModifiers modifiers;
    size_t calls;  // shell calls after it
  };
  // The counts are running totals. The press and the release of Alt+E each make a call, giving 1
  // and 2; another modifier, an additional Shift, no modifier or another key leaves the total at
  // 2.
  const KeyCase keys[] = {{QEvent::KeyPress, Qt::Key_E, Qt::AltModifier, 1},
                          {QEvent::KeyRelease, Qt::Key_E, Qt::AltModifier, 2},
                          {QEvent::KeyPress, Qt::Key_E, Qt::ControlModifier, 2},
                          {QEvent::KeyPress, Qt::Key_E, Qt::AltModifier | Qt::ShiftModifier, 2},
                          {QEvent::KeyRelease, Qt::Key_E, Qt::NoModifier, 2},
                          {QEvent::KeyPress, Qt::Key_R, Qt::AltModifier, 2}};
  for (const KeyCase& k : keys) {
    SendKey(k.type, k.key, k.modifiers);
    EXPECT_EQ(shell_.size(), k.calls);
  }
  EXPECT_EQ(shell_, (std::vector<RShellCall>{edit, edit}));

  const QString key = "\\Software\\Ordal\\Pupilbench";
  // With a registered editor the editor becomes the file to open, and the document moves into the
  // parameters, in quotes.
  ASSERT_TRUE(platform::RegistryStore::User().WriteString(key, "EditHtml", "/opt/editor/bin/htmledit"));
  shell_.clear();
  SendKey(QEvent::KeyPress, Qt::Key_E, Qt::AltModifier);
  EXPECT_EQ(shell_, (std::vector<RShellCall>{{"/opt/editor/bin/htmledit", "\"" + edit.file + "\"", "open"}}));
  // Removed again so that the value does not reach later tests, and so that the CD-ROM case below
  // runs without a registered editor.
  platform::RegistryStore::User().DeleteValue(key, "EditHtml");

  const THtmlEx::DriveKindSeam::Override onCdRom(THtmlEx::DriveKind,
                                                 [](const QString&) { return int(platform::kDriveCdRom); });
  shell_.clear();
  SendKey(QEvent::KeyPress, Qt::Key_E, Qt::AltModifier);
  EXPECT_TRUE(shell_.empty());
}

// Both keys are set, and move wins over move_cursor: the press goes to the form and no drag
// scrolling starts.
TEST_F(SkHtmlTest, TheMoveKeyHandsPressesToTheWindowInsteadOfDragging) {
  Write("page.htm", TitledPage("p", kTallBody));
  TSkHtml& view = Build(HtmlSection({"load=page.htm", "move=1", "move_cursor=1"}));
  ASSERT_TRUE(view.WaitUntilLoaded());
  QTest::mousePress(EngineInput(), Qt::LeftButton, {}, QPoint(100, 100));
  EXPECT_EQ(form_->drags, std::vector<Qt::MouseButton>{Qt::LeftButton});
  EXPECT_FALSE(view.Dragging());
  QTest::mouseRelease(EngineInput(), Qt::LeftButton, {}, QPoint(100, 100));
}

// Each move adds a tenth of the distance between the press and the pointer to the current
// position, in whole pixels. The distance is measured from the press, not from the previous move.
// Moving to (100, 51) after a press at (300, 300) adds 200 / 10 = 20 across and 249 / 10 = 24
// down.
TEST_F(SkHtmlTest, DragScrollMovesTheViewByATenthOfTheDistanceFromThePress) {
  Write("page.htm", TitledPage("p", "<div style=\"width:4000px;height:4000px\"></div>"));
  TSkHtml& view = Build(HtmlSection({"load=page.htm", "move_cursor=1"}));
  ASSERT_TRUE(view.WaitUntilLoaded());
  view.SetHorzPosition(1000);
  view.SetDocPosition(1000);
  QWidget* input = EngineInput();
  QTest::mousePress(input, Qt::LeftButton, {}, QPoint(300, 300));
  EXPECT_TRUE(view.Dragging());
  QTest::mouseMove(input, QPoint(100, 51));
  EXPECT_EQ(view.HorzPosition(), 1020);
  EXPECT_EQ(view.DocPosition(), 1024);  // 249 / 10 truncates
  QTest::mouseMove(input, QPoint(305, 309));
  EXPECT_EQ(view.HorzPosition(), 1020);  // -5 / 10 truncates toward zero
  EXPECT_EQ(view.DocPosition(), 1024);
  // Now the pointer is 100 past the press both ways, so 10 is taken from each of the positions
  // reached before: 1020 becomes 1010 and 1024 becomes 1014.
  QTest::mouseMove(input, QPoint(400, 400));
  EXPECT_EQ(view.HorzPosition(), 1010);
  EXPECT_EQ(view.DocPosition(), 1014);
  QTest::mouseRelease(input, Qt::LeftButton, {}, QPoint(400, 400));
  EXPECT_FALSE(view.Dragging());
  // The button is up, so this move must not scroll. If the drag were still on, it would add 300 /
  // 10 = 30 each way.
  QTest::mouseMove(input, QPoint(0, 0));
  // The page reports its scroll position back a moment later: wait for it rather than read at once.
  ASSERT_TRUE(WaitFor(
      [&] { return view.UpdateScrollState() && view.DocPosition() == 1014 && view.HorzPosition() == 1010; }));
}

TEST_F(SkHtmlTest, TheMenuKeyGivesTheViewItsContextMenu) {
  Write("page.htm", TitledPage("p"));
  TSkHtml& view =
      Build(QStringList{"[popup]", "type=pop_menu", "caption=Копировать", "action=html_copy*html"} +
            HtmlSection({"load=page.htm", "menu=popup"}));
  ASSERT_TRUE(view.WaitUntilLoaded());
  auto* menu = stract_->Get<TSkPopMenu>("popup");
  // The menu does not have to be open when the click returns, so its visibility is polled.
  QTest::mouseClick(EngineInput(), Qt::RightButton, {}, QPoint(50, 50));
  EXPECT_TRUE(WaitFor([&] { return menu->isVisible(); }));
  // An open popup holds on to mouse input, so it is closed before the test ends.
  menu->hide();
}

}  // namespace
