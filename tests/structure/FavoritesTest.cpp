// Favourites: bookmarks of tree nodes in the favourite menus, kept in the registry; history menus
// of html views and trees; the position of windows opened by form_show.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTimer>

#include "FavoritesFixture.h"
#include "FullDisk.h"
#include "structure/LinkedViews.h"
#include "structure/uFORM.h"

namespace {

using Favorites = FavoritesFixture;

// A favourite is one string "caption=value". The value is its identity, so the second add finds
// the first entry and the list stays at one. Each favourite menu shows the caption and makes its
// own action from the value: "bookmarks" puts its global action fake_open in front, while "own"
// has nil there and runs the value itself.
TEST_F(Favorites, ATreeNodeBookmarkedTwiceIsOneFavouriteAndGoesAgain) {
  BuildBook();
  auto* tree = Find<TSkTree>("toc");
  ASSERT_NE(tree, nullptr);
  tree->GoToLink("r12.htm");
  TSkItem* add = Menu("bookmarks")->ItemAt(0);
  add->trigger();
  add->trigger();

  EXPECT_EQ(stract->Favorites(), QStringList({"Раздел 1.2=html_load*html*2"}));
  ASSERT_EQ(FavoriteItems("bookmarks").size(), 1);
  EXPECT_EQ(FavoriteItems("bookmarks")[0]->text(), "Раздел 1.2");
  EXPECT_EQ(FavoriteItems("bookmarks")[0]->ActionText(), "fake_open*html_load*html*2");
  EXPECT_EQ(FavoriteItems("bookmarks")[0]->FavoriteKey, "html_load*html*2");
  // Two fixed items stand before the favourites (0 and 1) and one after them, so a single
  // favourite sits at 2 and pushes the closing item to 3.
  EXPECT_EQ(Menu("bookmarks")->ItemAt(3)->text(), "Закрыть") << "the last group stays at the bottom";
  ASSERT_EQ(FavoriteItems("own").size(), 1);
  EXPECT_EQ(FavoriteItems("own")[0]->ActionText(), "html_load*html*2") << "nil: the value is the action";

  // The command names only the tree, so what gets deleted follows from the node still selected by
  // GoToLink above. The click comes from one menu, yet the other must lose its item too.
  Menu("bookmarks")->ItemAt(1)->trigger();  // tree_del_favorite*toc
  EXPECT_TRUE(stract->Favorites().isEmpty());
  EXPECT_TRUE(FavoriteItems("bookmarks").isEmpty());
  EXPECT_TRUE(FavoriteItems("own").isEmpty());
  EXPECT_EQ(Menu("bookmarks")->ItemCount(), 3);
  EXPECT_TRUE(messages.Messages().empty()) << messages.Texts().join('\n').toStdString();
}

// For this tree the stored value is the link itself, not a command, so the global action of
// "bookmarks" is what turns it into something that opens a file.
TEST_F(Favorites, AnExtendedTreeBookmarksItsLinkAndTheFavouriteOpensIt) {
  BuildBook();
  // The two commands run in order, and the add takes the link the first one selected. The link is
  // found in any letter case, and the tree's own spelling r11.htm is stored, not the R11.htm asked
  // for.
  stract->RunAction("treeex_go*ex*R11.htm//treeex_add_favorite*ex");
  EXPECT_EQ(stract->Favorites(), QStringList({"Раздел 1.1=r11.htm"}));
  ASSERT_EQ(FavoriteItems("bookmarks").size(), 1);
  FavoriteItems("bookmarks")[0]->trigger();
  EXPECT_EQ(OpenedFiles(), QStringList({"r11.htm"}));

  stract->RunAction("treeex_go*ex*no_such.htm//treeex_add_favorite*ex");
  EXPECT_EQ(stract->Favorites().size(), 1) << "without a selected link nothing is added";
}

// New favourites go in front and the list holds 20, so adding F0 to F20 pushes out F0, the first
// one added. List and menus must agree on both the order and the loss.
TEST_F(Favorites, TheTwentyFirstDropsTheOldestFromTheListAndFromEveryMenu) {
  BuildBook();
  for (int i = 0; i <= 20; ++i) stract->AddFavorite(QStringLiteral("F%1=v%1").arg(i));
  QStringList newestFirst;
  for (int i = 20; i >= 1; --i) newestFirst.append(QStringLiteral("F%1").arg(i));

  ASSERT_EQ(stract->Favorites().size(), 20);
  EXPECT_EQ(stract->Favorites().first(), "F20=v20");
  EXPECT_EQ(stract->Favorites().last(), "F1=v1");
  for (const QString menu : {"bookmarks", "own"}) {
    EXPECT_EQ(FavoriteCaptions(menu), newestFirst) << menu.toStdString();
    // HeadCount and TailCount are the fixed items before and after the favourites. For "bookmarks"
    // that is 2 + 1 + 20 = 23 items, which puts the closing item at index 22 below.
    EXPECT_EQ(Menu(menu)->ItemCount(), Menu(menu)->HeadCount + Menu(menu)->TailCount + 20);
  }
  EXPECT_EQ(Menu("bookmarks")->ItemAt(0)->text(), "Добавить");
  EXPECT_EQ(Menu("bookmarks")->ItemAt(22)->text(), "Закрыть");
}

// One target, one favourite: a new caption for the same value replaces the entry in the list too.
TEST_F(Favorites, ABookmarkOfTheSameTargetReplacesTheOldOneInListAndMenus) {
  BuildBook();
  stract->AddFavorite("Старое имя=html_load*html*1");
  stract->AddFavorite("Другая=html_load*html*3");
  // HTML_LOAD*html*1 equals html_load*html*1 because values are compared without regard to letter
  // case. The old entry goes, and the new one takes the front place with its own caption and
  // spelling.
  stract->AddFavorite("Новое имя=HTML_LOAD*html*1");
  EXPECT_EQ(stract->Favorites(), QStringList({"Новое имя=HTML_LOAD*html*1", "Другая=html_load*html*3"}));
  for (const QString menu : {"bookmarks", "own"})
    EXPECT_EQ(FavoriteCaptions(menu), QStringList({"Новое имя", "Другая"})) << menu.toStdString();
  // Three fixed items and two favourites. A count of 4 would mean that a fixed item was removed
  // along with the replaced favourite.
  EXPECT_EQ(Menu("bookmarks")->ItemCount(), 5) << "fixed items are never taken for favourites";
}

// Nodes of the same caption in different places (index 1 and 12) are different favourites, and
// deleting one of them removes that one from the list and from the menus alike.
TEST_F(Favorites, AFavouriteIsFoundByItsWholeValueNotByAPartOfIt) {
  BuildBook();
  stract->AddFavorite("Упражнения=t*12");
  // "t*1" is the beginning of "t*12". A search by prefix or substring would take the older entry
  // for the same target and replace it.
  stract->AddFavorite("Упражнения=t*1");
  EXPECT_EQ(stract->Favorites(), QStringList({"Упражнения=t*1", "Упражнения=t*12"}));

  // The value contains a star itself, so the command must use its whole parameter text "T*1" and
  // not just the first parameter "T". Letter case does not matter here either.
  stract->RunAction("menu_del_favore*T*1");
  EXPECT_EQ(stract->Favorites(), QStringList({"Упражнения=t*12"}));
  for (const QString menu : {"bookmarks", "own"}) {
    ASSERT_EQ(FavoriteItems(menu).size(), 1) << menu.toStdString();
    EXPECT_EQ(FavoriteItems(menu)[0]->FavoriteKey, "t*12");
  }
  // Neither an unknown value nor a missing parameter may remove anything: one favourite stays, and
  // "bookmarks" keeps 3 + 1 = 4 items.
  stract->RunAction("menu_del_favore*t*99");
  stract->RunAction("menu_del_favore");
  EXPECT_EQ(stract->Favorites().size(), 1);
  EXPECT_EQ(Menu("bookmarks")->ItemCount(), 4);
}

// One faulty structure and the messages it must give. The errors are written without the file
// name, which ErrorText puts in front when the test compares them.
struct MisuseCase {
  const char* name;
  const char* sections;  // after the form section
  const char* action;    // run after loading; may be empty
  QStringList errors;
};

// Each case builds its structure anew, may run an action, and then adds a favourite. The messages
// are compared as a whole list, so an additional or repeated report fails as well.
TEST_F(Favorites, MisconfiguredFavouritesAreReported) {
  const MisuseCase cases[] = {
      {"no favourite menu",
       "[m]\ntype=pop_menu\nglob_action=fake_open\n",
       "menu_del_favore*x",
       {"AddFavorite. Укажите меню которое хранит избранное (favorite)"}},
      {"no glob_action",
       "[m1]\ntype=pop_menu\ncaption=a\naction=nil\nfavorite=1\n"
       "[m2]\ntype=pop_menu\nglob_action=nil\nfavorite=1\n",
       "",
       {"m1.AddFavorite. Пропишите в меню glob_action для работы избранного"}},
  };
  for (const MisuseCase& c : cases) {
    SCOPED_TRACE(c.name);
    messages.Clear();
    // The form gets a registry path so that its absence, which is an error of its own, does not
    // mix with the one under test. The line break ends that entry before the sections of the case
    // begin.
    Build(("[main]\ntype=form\nreg_dat=" + registryKey + '\n' + c.sections).toUtf8());
    // The first case runs a delete here and an add below, yet expects a single message for both.
    if (*c.action) stract->RunAction(c.action);
    stract->AddFavorite("Глава=g.htm");
    QStringList expected;
    for (const QString& error : c.errors) expected.append(ErrorText(error));
    EXPECT_EQ(messages.Texts(), expected);
    // Only the second case has an m2. That menu is set up correctly, but m1 before it fails, so
    // the favourite must not reach m2 either.
    if (TSkPopMenu* later = Menu("m2")) {
      EXPECT_EQ(later->ItemCount(), 0) << "the walk over menus stops";
    }
  }
}

// The favourites are read while the structure loads, so building alone gives the error. No
// favourite has to be added or deleted first.
TEST_F(Favorites, ReadingFavouritesWithoutARegistryPathIsReported) {
  Build("[main]\ntype=form\n[m]\ntype=pop_menu\nglob_action=nil\nfavorite=1\n");
  EXPECT_EQ(messages.Texts(),
            QStringList({ErrorText("ReadFavorite. Укажите путь в реестре (reg_dat для form)")}));
}

// Closing writes the list under the indexes 0, 1, 2 with the newest at 0, and the next start reads
// it in that order. A, B, C added one after the other are therefore stored as C, B, A.
TEST_F(Favorites, FavouritesSurviveARestartNewestFirst) {
  BuildBook();
  for (const char* entry : {"A=a.htm", "B=b.htm", "C=c.htm"}) stract->AddFavorite(entry);
  // Destroying the engine is what saves the favourites, so the file can be checked only after this
  // line.
  stract.reset();
  EXPECT_EQ(StoredOnDisk(0).value_or(""), "C=c.htm");
  EXPECT_EQ(StoredOnDisk(2).value_or(""), "A=a.htm");

  BuildBook();
  EXPECT_EQ(stract->Favorites(), QStringList({"C=c.htm", "B=b.htm", "A=a.htm"}));
  EXPECT_EQ(FavoriteCaptions("bookmarks"), QStringList({"C", "B", "A"}));
  FavoriteItems("bookmarks")[0]->trigger();
  EXPECT_EQ(OpenedFiles(), QStringList({"c.htm"}));
  EXPECT_TRUE(messages.Messages().empty()) << messages.Texts().join('\n').toStdString();
}

// Saving a shorter list must also remove the higher indexes of the longer one before it. Otherwise
// favourites the user deleted could come back at the next start.
TEST_F(Favorites, SavingThreeDeletesTheValuesLeftFromEarlier) {
  // The 20 values must be stored before BuildBook, which reads them while loading.
  for (int i = 0; i < 20; ++i) Store(i, QStringLiteral("E%1=v%1").arg(i));
  BuildBook();
  ASSERT_EQ(stract->Favorites().size(), 20);
  EXPECT_EQ(stract->Favorites().first(), "E0=v0") << "index 0 is the newest";
  // DeleteFavorite takes the value without its caption, "v3" for the entry "E3=v3". E0, E1 and E2
  // remain and keep their indexes.
  for (int i = 3; i < 20; ++i) stract->DeleteFavorite(QStringLiteral("v%1").arg(i));
  stract.reset();
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(Stored(i).value_or(""), QStringLiteral("E%1=v%1").arg(i)) << i;
    EXPECT_EQ(StoredOnDisk(i).value_or(""), QStringLiteral("E%1=v%1").arg(i)) << i;
  }
  for (int i = 3; i < 20; ++i) {
    EXPECT_FALSE(Stored(i).has_value()) << i;
    EXPECT_FALSE(StoredOnDisk(i).has_value()) << i;
  }
}

// The list is saved when the engine is destroyed, and there the write fails. The user must hear of
// it once, not once for each value, and the earlier favourites must still be readable.
TEST_F(Favorites, AFailedWriteIsReportedOnceAndTheStoredFavouritesStay) {
  Store(0, "Old=o.htm");
  BuildBook();
  stract->AddFavorite("New=n.htm");
  // A folder where the file must go makes every write fail, also for a privileged user.
  const QString file = platform::RegistryStore::DefaultFilePath();
  // The real file is moved aside, not deleted, so that its content can be put back and compared
  // afterwards.
  ASSERT_TRUE(QFile::rename(file, file + ".aside"));
  ASSERT_TRUE(QDir().mkdir(file));
  // Cleared right before closing, so that the count below covers only the messages of the save.
  messages.Clear();
  stract.reset();
  // The file is put back before the first check, because a failing ASSERT leaves the test at once
  // and would leave the folder in the file's place.
  QDir().rmdir(file);
  QFile::rename(file + ".aside", file);

  ASSERT_EQ(messages.Messages().size(), 1u) << messages.Texts().join('\n').toStdString();
  EXPECT_TRUE(messages.Texts()[0].startsWith(ErrorText("WriteReg. Не удалось записать файл")))
      << messages.Texts()[0].toStdString();
  // A save that worked would have stored New at 0 and Old at 1. Old at 0 and nothing at 1 show
  // that no part of the new list got through.
  EXPECT_EQ(Stored(0).value_or(""), "Old=o.htm");
  EXPECT_FALSE(Stored(1).has_value());
}

// Unlike the test before, the file itself stays in place and only the space runs out. A save that
// emptied or shortened the file before failing would lose the old favourites.
TEST_F(Favorites, AFullDiskAtCloseLeavesTheRegistryFileByteForByteAndSaysSo) {
  const QString file = platform::RegistryStore::DefaultFilePath();
  FullDisk disk(QFileInfo(file).absolutePath());
  Store(0, "Old=o.htm");
  // Reads the file afresh at each call. It gives an empty array when the file cannot be opened, so
  // the check of "before" is needed: without it, two failed reads would compare as equal.
  const auto bytes = [&file] {
    QFile stored(file);
    return stored.open(QIODevice::ReadOnly) ? stored.readAll() : QByteArray();
  };
  const QByteArray before = bytes();
  ASSERT_TRUE(before.contains("Old=o.htm"));
  BuildBook();
  stract->AddFavorite("New=n.htm");
  // The disk is filled only after the old favourite is stored and the book is loaded, so the write
  // at closing is the one that meets the full disk.
  disk.Fill();
  messages.Clear();
  stract.reset();

  EXPECT_EQ(bytes(), before);
  EXPECT_EQ(messages.Texts(),
            QStringList{ErrorText("WriteReg. Не удалось записать файл " + file + ": на диске нет места")});
  EXPECT_EQ(Stored(0).value_or(""), "Old=o.htm");
}

// ---- History menus ----------------------------------------------------------------------------

// An html view as history menus see it, without a web engine.
class FakeHtmlView : public QWidget, public ISkControl, public ISkHtmlHistory {
 public:
  // Find reads this constant to look an object up by kind before it casts to the class.
  static constexpr Kind kKind = Kind::Html;
  using QWidget::QWidget;
  struct RPage {
    QString title;
    QString file;
  };
  QList<RPage> pages;  // index 0 is the newest
  // The page shown now. Smaller indexes are newer pages, larger ones older.
  int index = 0;

  void ApplyKey(TSkStract&, const QString&, const QString&) override {}
  std::optional<RHelpAction> EventAction(TSkStract&) override { return std::nullopt; }
  int HistoryCount() const override { return static_cast<int>(pages.size()); }
  int HistoryIndex() const override { return index; }
  // QList::value gives an empty page for an index outside the list, so a wrong index shows up as
  // an empty caption and not as a crash.
  QString HistoryTitle(int i) const override { return pages.value(i).title; }
  QString HistoryFile(int i) const override { return pages.value(i).file; }
};

// What the replaced history command was called with, as "view*3". It lives outside the fixture
// because the handler is registered once for the suite and cannot capture a single test's object;
// SetUp clears it.
QStringList& HistoryJumps() {
  static QStringList jumps;
  return jumps;
}

// A window with menus for older, newer and all visits, aimed at a fake html view and a real tree.
// The view starts with four pages and shows page 1, so there is one newer page (0) and two older
// ones (2 and 3).
class HistoryMenus : public FavoritesFixture {
 protected:
  static void SetUpTestSuite() {
    FavoritesFixture::SetUpTestSuite();
    // Stand-ins for the html view and its history command.
    RegisterKind({"fake_html", Kind::Html, false,
                  [](TSkStract&, QWidget* master, const QString&) -> QWidget* {
                    return new FakeHtmlView(master);
                  }},
                 Registration::Replace);
    RegisterCommand(
        "html_go_history", [](RCommandCall& call) { HistoryJumps().append(call.p1 + '*' + call.p2); },
        Registration::Replace);
  }
  void SetUp() override {
    FavoritesFixture::SetUp();
    HistoryJumps().clear();
    // The menus stand before the view and the tree they name, so a target need not exist yet when
    // its menu is read. "nowhere" names an object that is not in the structure at all.
    Build(R"(
[main]
type=form
[older]
type=pop_menu
history_back=view
glob_action=fake_open
caption=Пусто
action=nil
[newer]
type=pop_menu
history_prev=view
glob_action=fake_open
[tree_older]
type=pop_menu
history_back=toc
glob_action=nil
[tree_newer]
type=pop_menu
history_prev=toc
glob_action=nil
[tree_all]
type=pop_menu
history_full=toc
glob_action=nil
[nowhere]
type=pop_menu
history_back=ghost
caption=Пусто
action=nil
[view]
type=fake_html
[toc]
type=tree
load=toc.txt
)");
    view = Find<FakeHtmlView>("view");
    for (int i = 0; i < 4; ++i)
      view->pages.append(FakeHtmlView::RPage{QStringLiteral("Страница %1").arg(i),
                                             QStringLiteral("C:\\book\\p%1.htm").arg(i)});
    view->index = 1;
  }
  // Captions leaves its menus open. They are hidden here while the engine still lists them, since
  // the base class destroys it.
  void TearDown() override {
    for (const QPointer<QObject>& menu : stract->Objects(Kind::PopMenu))
      static_cast<TSkPopMenu*>(menu.data())->hide();
    FavoritesFixture::TearDown();
  }

  // Opens the menu first, because a history menu is filled at that moment.
  QStringList Captions(const QString& name) {
    stract->RunAction("menu_show*" + name);
    QStringList captions;
    for (int i = 0; i < Menu(name)->ItemCount(); ++i) captions.append(Menu(name)->ItemAt(i)->text());
    return captions;
  }
  // Reads the items as they are without opening the menu, so Captions must have been called for it
  // before.
  QStringList Actions(const QString& name) {
    QStringList actions;
    for (int i = 0; i < Menu(name)->ItemCount(); ++i) actions.append(Menu(name)->ItemAt(i)->ActionText());
    return actions;
  }

  FakeHtmlView* view = nullptr;
};

TEST_F(HistoryMenus, AnHtmlViewOffersThePagesAfterAndBeforeTheOneShownInIndexOrder) {
  EXPECT_EQ(Captions("older"), QStringList({"Страница 2", "Страница 3"}));
  // Each item carries two commands: a jump to the page's index in the view's history, then the
  // menu's global action with the page's file.
  EXPECT_EQ(Actions("older"), QStringList({"html_go_history*view*2//fake_open*C:\\book\\p2.htm",
                                           "html_go_history*view*3//fake_open*C:\\book\\p3.htm"}));
  EXPECT_EQ(Captions("newer"), QStringList({"Страница 0"}));
  EXPECT_EQ(Actions("newer"), QStringList({"html_go_history*view*0//fake_open*C:\\book\\p0.htm"}));
  EXPECT_TRUE(messages.Messages().empty()) << messages.Texts().join('\n').toStdString();
}

TEST_F(HistoryMenus, ChoosingAPageGoesBackInTheViewAndThenOpensTheFile) {
  // Called only to fill the menu. Item 1 is then the second older page, which has history index 3.
  Captions("older");
  Menu("older")->ItemAt(1)->trigger();
  EXPECT_EQ(HistoryJumps(), QStringList({"view*3"}));
  EXPECT_EQ(OpenedFiles(), QStringList({"C:\\book\\p3.htm"}));
}

// Items must follow the view's state at each opening. At index 3, the oldest of four pages,
// nothing older is left. With a fifth page added and index 0 shown, the pages 1 to 4 are offered.
TEST_F(HistoryMenus, TheMenuIsEmptiedAndRefilledEveryTimeItOpens) {
  EXPECT_EQ(Captions("older"), QStringList({"Страница 2", "Страница 3"})) << "the caption item is gone";
  view->index = 3;
  EXPECT_TRUE(Captions("older").isEmpty());
  view->pages.append(FakeHtmlView::RPage{"Страница 4", "p4.htm"});
  view->index = 0;
  EXPECT_EQ(Captions("older"), QStringList({"Страница 1", "Страница 2", "Страница 3", "Страница 4"}));
}

// The menu starts with a fixed item of its own. Opening removes it even though no target is found
// to fill the menu again.
TEST_F(HistoryMenus, AMenuWhoseTargetIsNeitherAViewNorATreeOpensEmptyAndSilent) {
  EXPECT_TRUE(Captions("nowhere").isEmpty());
  EXPECT_TRUE(messages.Messages().empty()) << messages.Texts().join('\n').toStdString();
}

TEST_F(HistoryMenus, ATreeOffersItsVisitsAndChecksTheCurrentOneInTheFullList) {
  auto* tree = Find<TSkTree>("toc");
  // The newest visit has index 0, so the history is g2, r11, g1. Going back one step moves the
  // position from 0 to 1, which leaves one older and one newer visit.
  for (const char* link : {"g1.htm", "r11.htm", "g2.htm"}) tree->GoToLink(link);
  stract->RunAction("tree_back*toc");
  ASSERT_EQ(tree->HistoryPos(), 1);

  EXPECT_EQ(Captions("tree_older"), QStringList({"Глава 1"}));
  EXPECT_EQ(Actions("tree_older"), QStringList({"tree_go_history*toc*2"}));
  EXPECT_EQ(Captions("tree_newer"), QStringList({"Глава 2"}));
  EXPECT_EQ(Actions("tree_newer"), QStringList({"tree_go_history*toc*0"}));
  EXPECT_EQ(Captions("tree_all"), QStringList({"Глава 2", "Раздел 1.1", "Глава 1"}));
  EXPECT_EQ(Actions("tree_all"),
            QStringList({"tree_go_history*toc*0", "tree_go_history*toc*1", "tree_go_history*toc*2"}));
  // The full list marks where the tree stands now, which is r11.htm at position 1, and no other
  // item.
  for (int i = 0; i < 3; ++i) EXPECT_EQ(Menu("tree_all")->ItemAt(i)->isChecked(), i == 1) << i;

  Menu("tree_all")->ItemAt(0)->trigger();
  EXPECT_EQ(tree->HistoryPos(), 0);
  EXPECT_EQ(tree->SelectedLink(), "g2.htm");
  EXPECT_TRUE(messages.Messages().empty()) << messages.Texts().join('\n').toStdString();
}

// ---- Saved position ----------------------------------------------------------------------------

TEST_F(Favorites, AWindowOpenedByFormShowSavesItsPositionWhenItCloses) {
  dir.Write("struct_child.txt", ("[child]\ntype=form\nsave_pos=1\nreg_dat=" + registryKey + '\n').toUtf8());
  Build("[main]\ntype=form\n");
  QString valueName;
  QString expected;
  // The timer must be set before form_show, because that call returns only after the dialog has
  // closed. The zero delay makes the function run inside the dialog's event loop, once the dialog
  // exists.
  QTimer::singleShot(0, &window, [&] {
    const auto dialogs = window.findChildren<TfrmFORM*>();
    ASSERT_EQ(dialogs.size(), 1);
    TfrmFORM* dialog = dialogs[0];
    dialog->setGeometry(70, 60, 420, 310);
    valueName = "pos_" + dialog->objectName();
    EXPECT_EQ(valueName, "pos_frmFORM");
    // The order is top, left, width, height, then 0. The numbers are read back from the dialog,
    // since x() and y() include the window frame while setGeometry does not, and the window system
    // may move the window.
    expected = QStringLiteral("%1;%2;%3;%4;0")
                   .arg(dialog->y())
                   .arg(dialog->x())
                   .arg(dialog->width())
                   .arg(dialog->height());
    RHelpAction close;
    close.action = "form_close*1";
    // Closing through the dialog's own hook ends its event loop, so form_show returns and the
    // checks below can run.
    dialog->ActionHook(close);
  });
  stract->RunAction("form_show*struct_child.txt");
  // Still empty if the timer function did not get as far as the geometry; comparing the stored
  // value would then mean nothing.
  ASSERT_FALSE(expected.isEmpty());
  EXPECT_TRUE(window.findChildren<TfrmFORM*>().isEmpty());
  EXPECT_EQ(platform::RegistryStore::User().ReadString(registryKey, valueName).value_or(""), expected);
  EXPECT_TRUE(messages.Messages().empty()) << messages.Texts().join('\n').toStdString();
}

}  // namespace
