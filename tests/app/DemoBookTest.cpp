// Reading the demo book as a learner does: the program's own main window, built from the packed
// demo course of this build, driven with clicks on the table of contents, on the links of the
// pages and on the toolbar.
#include <gtest/gtest.h>

#include <QApplication>
#include <QBuffer>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QKeyEvent>
#include <QMovie>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWebEngineFindTextResult>
#include <QWebEnginePage>
#include <QWebEngineView>
#include <functional>
#include <memory>

#include "EventWait.h"
#include "ModalVisit.h"
#include "QtPrinters.h"
#include "Typing.h"
#include "app/ProgramKinds.h"
#include "app/uMain.h"
#include "controls/skButton.h"
#include "controls/skEditBox.h"
#include "controls/skGif.h"
#include "controls/skImage.h"
#include "controls/skLabel.h"
#include "controls/skSpeedButton.h"
#include "controls/skTreeView.h"
#include "controls/skTreeViewEx.h"
#include "html/FindBar.h"
#include "html/PackUrl.h"
#include "html/PageBridge.h"
#include "html/skHTML.h"
#include "html/skListImg.h"
#include "pack/gPack.h"
#include "platform/LogicalNames.h"
#include "platform/Messages.h"
#include "platform/Registry.h"
#include "structure/skPopMenu.h"
#include "structure/skUseStract.h"
#include "structure/uFORM.h"
#include "util/uUtils.h"
#include "windows/SearchWindow.h"
#include "windows/uViewPic.h"

namespace {

// SetUp deletes this key, so it has to be the one under which the demo course keeps its state;
// with another, the favourites of one test would show up in the next.
const QString kDemoRegistryKey = QStringLiteral("\\Software\\Ordal\\Pupilbench\\Demo");
constexpr int kWaitMs = 10000;

// The environment variable wins when it is set; otherwise the course is looked for beside the test
// program.
QString BinFolder() { return qEnvironmentVariable("PUPILBENCH_BIN", QCoreApplication::applicationDirPath()); }

bool WaitFor(const std::function<bool()>& condition, int timeoutMs = kWaitMs) {
  return WaitForCondition(condition, timeoutMs);
}

QVariant Js(THtmlEx& view, const QString& script) {
  // A script that gives no answer in time is recorded as a failure, but the caller goes on with an
  // empty value, which reads as 0 or as an empty list.
  const std::optional<QVariant> answer = RunScriptAndWait(*view.Page(), script, THtmlEx::kScriptTimeoutMs);
  EXPECT_TRUE(answer.has_value()) << script.toStdString();
  return answer.value_or(QVariant());
}

// The page a view shows, as the table of contents names it ("content\ch1.htm").
QString ShownPage(const THtmlEx& view) { return StripProgramFolder(view.CurrentFile()); }

QTreeWidgetItem* FindItem(const QTreeWidget& tree, const QString& caption) {
  // Searches at any depth for the whole caption. Of several items with the same caption the first
  // is taken, and null means there is none.
  const QList<QTreeWidgetItem*> found = tree.findItems(caption, Qt::MatchExactly | Qt::MatchRecursive);
  return found.isEmpty() ? nullptr : found.first();
}

// A learner's click on an item: its branch is opened first by clicking the items above it.
void ClickItem(QTreeWidget& tree, QTreeWidgetItem* item) {
  // Climbs until it meets an open parent or the top, then clicks on the way back down, so the
  // outermost closed branch opens first. An item in a closed branch has no rectangle to click on.
  if (QTreeWidgetItem* parent = item->parent(); parent && !parent->isExpanded()) ClickItem(tree, parent);
  // Scrolled before the rectangle is taken, because visualItemRect answers in viewport
  // coordinates, which scrolling changes.
  tree.scrollToItem(item);
  QTest::mouseClick(tree.viewport(), Qt::LeftButton, {}, tree.visualItemRect(item).center());
}

// A learner's click on the first link of the page whose href is written so, on its first line.
void ClickLink(THtmlEx& view, const QString& href) {
  // A link broken over two lines has two rectangles, and the middle of the box around both may lie
  // outside the link, hence the first rectangle. Backslashes are doubled because the href goes
  // into a JavaScript string, where a single one would start an escape. The point comes in CSS
  // pixels, which match the widget's own at text size 100.
  const QVariantList centre =
      Js(view, QStringLiteral("(a => { a.scrollIntoView({block: 'center'}); const r = a.getClientRects()[0];"
                              " return [r.left + r.width / 2, r.top + r.height / 2]; })"
                              "(Array.from(document.links).find(a => a.getAttribute('href') === %1))")
                   .arg(QStringLiteral("'%1'").arg(QString(href).replace(u'\\', QStringLiteral("\\\\")))))
          .toList();
  // With no such link the script throws and the list comes back empty, so the size tells a found
  // link from a missing one.
  ASSERT_EQ(centre.size(), 2) << "no link " << href.toStdString() << " on "
                              << view.CurrentFile().toStdString();
  // The web view hands input to a child widget, its focus proxy; a click sent to the view itself
  // would not reach the page.
  QWidget* input = view.Viewer()->focusProxy();
  ASSERT_NE(input, nullptr);
  QTest::mouseClick(input, Qt::LeftButton, {}, QPoint(centre[0].toInt(), centre[1].toInt()));
}

class DemoBook : public ::testing::Test {
 protected:
  // Runs before the first window of a suite is built. DemoSearch inherits it, so a run of both
  // suites registers the kinds twice.
  static void SetUpTestSuite() { RegisterProgramKinds(); }
  void SetUp() override {
    // Set before the window is built, since the window looks for its course there; TearDown clears
    // it after the window is gone.
    SetProgramFolder(BinFolder() + '/');
    // Favourites and window positions of earlier tests are gone.
    platform::RegistryStore::User().DeleteKey(kDemoRegistryKey);
    OpenWindow();
  }
  void TearDown() override {
    // Makes an unexpected message a failure in each test of this fixture: a test that passes its
    // own checks still fails if the program complained meanwhile.
    EXPECT_TRUE(messages.Texts().isEmpty()) << messages.Texts().join('\n').toStdString();
    window.reset();
    SetProgramFolder({});
  }

  void OpenWindow() {
    window = std::make_unique<TfrmMain>(QString());
    window->show();
    ASSERT_TRUE(Html().WaitUntilLoaded());
  }
  // Closes the window, which keeps its favourites, and starts the book again.
  void Restart() {
    // The old window has to go first. The assignment in OpenWindow builds the new window before it
    // destroys the old one, so without this the new one would read its favourites before the old
    // one had kept them.
    window.reset();
    OpenWindow();
  }

  TSkStract& Stract() { return window->Structure(); }
  template <class T>
  T& Get(const QString& name) {
    T* object = Stract().Get<T>(name);
    EXPECT_NE(object, nullptr) << name.toStdString();
    return *object;
  }
  TSkHtml& Html() { return Get<TSkHtml>("html"); }
  TSkTreeEx& Contents() { return Get<TSkTreeEx>("contents"); }
  QString PageTitle() { return Get<TSkLabel>("label_page").text(); }

  // Waits until the view shows that page and has finished loading it.
  ::testing::AssertionResult Shows(const QString& page) {
    // Both conditions are needed: a view that has not yet begun to follow a click is idle too, but
    // on the page before.
    if (WaitFor([&] { return !Html().IsLoading() && ShownPage(Html()) == page; }))
      return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "shows " << ShownPage(Html()).toStdString() << " instead of " << page.toStdString();
  }

  void ClickContents(const QString& caption) {
    QTreeWidgetItem* item = FindItem(Contents(), caption);
    ASSERT_NE(item, nullptr) << caption.toStdString();
    ClickItem(Contents(), item);
  }
  // Hands the button straight to the engine with no mouse event, so the outcome does not depend on
  // where the button lies.
  void Click(const QString& button) { Stract().ControlEvent(&Get<TSkSpeedButton>(button)); }
  void PressOnFocus(int key, Qt::KeyboardModifiers modifiers) {
    // Without an active window the application has no focus widget, and the key then goes to the
    // main window.
    QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : window.get();
    QKeyEvent press(QEvent::KeyPress, key, modifiers);
    QApplication::sendEvent(target, &press);
  }

  static QStringList Captions(const TSkPopMenu& menu) {
    QStringList captions;
    for (int i = 0; i < menu.ItemCount(); ++i) captions << menu.ItemAt(i)->text();
    return captions;
  }
  // The items the menu shows when its button opens it.
  QStringList OpenMenu(const QString& button, const QString& menuName) {
    // The captions are read after the click, while the menu is still open, so they are the ones a
    // learner would see at that moment. The menu is then closed so that it does not hold the input
    // for the steps that follow.
    Click(button);
    auto& menu = Get<TSkPopMenu>(menuName);
    const QStringList captions = Captions(menu);
    menu.close();
    return captions;
  }
  void Choose(const QString& menuName, const QString& caption) {
    const auto& menu = Get<TSkPopMenu>(menuName);
    // Chooses among the items the menu holds now and does not open it. Where the items depend on
    // the page or on the favourites, OpenMenu has to come first.
    const int index = static_cast<int>(Captions(menu).indexOf(caption));
    ASSERT_GE(index, 0) << caption.toStdString();
    menu.ItemAt(index)->trigger();
  }

  // Declared before the window and so destroyed after it, which keeps the capture in place for as
  // long as a window exists.
  platform::MessageCapture messages;
  std::unique_ptr<TfrmMain> window;
};

// ---- the contents and the pages follow each other

struct RReadingStep {
  const char* what;
  std::function<void()> act;
  const char* page;          // the file shown
  const char* contentsLink;  // the item of the contents selected
  const char* title;         // the page title over the page
  bool scrolledDown;         // the view went to an anchor below the top
};

TEST_F(DemoBook, TheContentsAndThePagesFollowEachOther) {
  // The steps form one walk and cannot be reordered: the link "ch4.htm" is clicked on chapter 3,
  // "ch3.htm#source" on chapter 4, and "ch1.htm#layers" in the glossary. The selected item need
  // not carry the anchor of the link: "#life" is selected as a section of the contents, while
  // "#source" leaves the chapter itself selected.
  const RReadingStep steps[] = {
      {"a chapter of the contents", [this] { ClickContents("Глава 3. Река"); }, "content\\ch3.htm",
       "content\\ch3.htm", "Глава 3. Река", false},
      {"a section of the contents", [this] { ClickContents("Жизнь в реке"); }, "content\\ch3.htm",
       "content\\ch3.htm#life", "Глава 3. Река", true},
      {"a link to another chapter", [this] { ClickLink(Html(), "ch4.htm"); }, "content\\ch4.htm",
       "content\\ch4.htm", "Глава 4. Болото", false},
      {"a link to an anchor of another chapter", [this] { ClickLink(Html(), "ch3.htm#source"); },
       "content\\ch3.htm", "content\\ch3.htm", "Глава 3. Река", true},
      {"a link into the glossary, a page in UTF-8", [this] { ClickLink(Html(), "glossary.htm#ustye"); },
       "content\\glossary.htm", "content\\glossary.htm", "Словарь", true},
      {"a link of the glossary back to a chapter", [this] { ClickLink(Html(), "ch1.htm#layers"); },
       "content\\ch1.htm", "content\\ch1.htm", "Глава 1. Лес", true},
      {"a command link walking the contents", [this] { ClickLink(Html(), "$treeex_next*contents"); },
       "content\\ch1.htm", "content\\ch1.htm#trees", "Глава 1. Лес", true},
      {"the title page of the contents", [this] { ClickContents("Титульная страница"); },
       "content\\start.htm", "content\\start.htm", "Природа родного края", false},
  };
  for (const RReadingStep& step : steps) {
    SCOPED_TRACE(step.what);
    step.act();
    // Fatal, because the next step clicks on the page this one should have opened.
    ASSERT_TRUE(Shows(step.page));
    // Waited for separately, as the selection may follow the page a moment later.
    EXPECT_TRUE(WaitFor([&] { return Contents().SelectedLink() == step.contentsLink; }))
        << "selected " << Contents().SelectedLink().toStdString();
    EXPECT_EQ(PageTitle(), step.title);
    // Compares two truths: a position above 0 is expected exactly where the step leads to a place
    // further down.
    EXPECT_EQ(Html().DocPosition() > 0, step.scrolledDown) << Html().DocPosition();
  }
}

TEST_F(DemoBook, ChaptersCanBeTickedButSectionsCannot) {
  const QTreeWidgetItem* chapter = FindItem(Contents(), "Глава 5. Поле");
  const QTreeWidgetItem* section = FindItem(Contents(), "Раздел 3. Земля и люди");
  ASSERT_TRUE(chapter && section);
  // The raw role is read because checkState() returns Unchecked both for an empty box and for an
  // item with no box. An item without a box has no value under this role.
  EXPECT_EQ(chapter->data(0, Qt::CheckStateRole), QVariant(Qt::Unchecked));
  EXPECT_FALSE(section->data(0, Qt::CheckStateRole).isValid());
  Stract().RunAction("treeex_check_all*contents");
  EXPECT_EQ(chapter->checkState(0), Qt::Checked);
}

TEST_F(DemoBook, ACommandLinkOfAPageRunsItsAction) {
  ClickContents("Глава 1. Лес");
  ASSERT_TRUE(Shows("content\\ch1.htm"));
  // The text after the second "*" is what the label must show. The link is found by its whole
  // href, so this has to match the page letter for letter.
  ClickLink(Html(), "$label*label_status*Ель теневынослива: молодые ёлочки растут даже в густой тени");
  EXPECT_TRUE(WaitFor([&] {
    return Get<TSkLabel>("label_status").FullCaption() ==
           "Ель теневынослива: молодые ёлочки растут даже в густой тени";
  }));
  // The link ran as a command and did not navigate.
  EXPECT_EQ(ShownPage(Html()), "content\\ch1.htm");
}

// ---- enlarged pictures

// What the picture window showed while it was open, and the file its save_as wrote.
struct RPictureWindowVisit {
  QString caption;
  QByteArray saved;
};

// Runs save_as in the picture window once its picture is shown, then closes it.
class PictureWindowVisitor {
 public:
  QList<RPictureWindowVisit> visits;

 private:
  void Visit(TfrmViewPic& picture) {
    RPictureWindowVisit visit{picture.windowTitle(), {}};
    // Goes through the structure, as a click on the window's own control would, and so covers the
    // path from the command's name to the saving as well.
    picture.Structure()->RunAction("save_as");
    QFile saved(target_);
    if (saved.open(QIODevice::ReadOnly)) visit.saved = saved.readAll();
    // Removed after reading, so that a later save that writes nothing is not taken for this one.
    saved.remove();
    visits.append(visit);
  }

  // The order of these members matters: the target is built from the folder, the dialog's answer
  // uses the target, and the visit, which needs them all, starts last and is destroyed first.
  QTemporaryDir folder_;
  const QString target_ = folder_.filePath("saved");
  const TfrmViewPic::SaveDialogSeam::Override dialog_{TfrmViewPic::AskSaveFileName,
                                                      [this](QWidget*, const QString&, const QString&) {
                                                        return target_;
                                                      }};
  // The first function tells when the window is ready, the second does the work in it; saving
  // waits until the picture has loaded.
  ModalVisit<TfrmViewPic> visit_{[](TfrmViewPic& picture) { return !picture.PictureView->IsLoading(); },
                                 [this](TfrmViewPic& picture) { Visit(picture); }};
};

QByteArray PackBytes(const QString& name) {
  QBuffer stream;
  ReadPackFile(stream, name);
  return stream.data();
}

TEST_F(DemoBook, AClickOnAFigureOpensItEnlargedUnderTheCaptionOfItsCapFile) {
  const struct {
    const char* chapter;
    const char* page;
    const char* link;
    const char* caption;
  } cases[] = {
      {"Глава 1. Лес", "content\\ch1.htm", "pic/forest_big.jpg", "Смешанный лес летом: ели, берёзы и сосны"},
      {"Глава 3. Река", "content\\ch3.htm", "pic/river_big.png", "Равнинная река летом"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.link);
    ClickContents(c.chapter);
    ASSERT_TRUE(Shows(c.page));
    // Has to be in place before the click: the picture window is modal and runs a loop of its own
    // until the visitor closes it.
    PictureWindowVisitor visitor;
    ClickLink(Html(), c.link);
    ASSERT_TRUE(WaitFor([&] { return !visitor.visits.isEmpty(); }));
    EXPECT_EQ(visitor.visits.first().caption, c.caption);
    // Links are written with "/", names in the pack with "\", so "pic/forest_big.jpg" on a page of
    // the content folder is "content\pic\forest_big.jpg".
    const QString picture = QStringLiteral("content\\") + QString(c.link).replace(u'/', u'\\');
    EXPECT_EQ(visitor.visits.first().saved, PackBytes(picture)) << "save_as writes the picture's bytes";
    // Without this a picture missing from the pack would give empty bytes on both sides of the
    // comparison above, and the test would pass.
    EXPECT_FALSE(PackBytes(picture).isEmpty());
    // The main window takes no clicks while a modal one is open, so the next chapter has to wait
    // for it to close.
    EXPECT_TRUE(WaitFor([] { return QApplication::activeModalWidget() == nullptr; }));
    EXPECT_EQ(ShownPage(Html()), c.page) << "the chapter stays; the engine does not show the picture";
  }
}

// ---- the gallery

// What the gallery showed: the big picture at the start and after each "next", and the strip's place.
struct RGalleryWalk {
  QStringList shown;
  QList<int> selected;
  // Starts at the value the test rejects, as animated does, so a visit that did not run cannot
  // pass for a good one.
  bool nextEnabledAtTheEnd = true;
  bool animated = false;
};

TEST_F(DemoBook, TheGallerysStripWalksItsPicturesAndTheBigPictureFollows) {
  RGalleryWalk walk;
  // The readiness check may run before the gallery is complete, so it tests each object for null
  // before asking whether the strip has loaded and the big picture is there.
  const ModalVisit<TfrmFORM> visit{[](TfrmFORM& gallery) {
                                     const auto* strip = gallery.findChild<TListImg*>("strip");
                                     const auto* big = gallery.findChild<TSkImage*>("big");
                                     return strip && big && !strip->StripView()->IsLoading() &&
                                            !big->Picture().isNull();
                                   },
                                   [&walk](TfrmFORM& gallery) {
                                     auto* strip = gallery.findChild<TListImg*>("strip");
                                     const auto* big = gallery.findChild<TSkImage*>("big");
                                     auto* next = gallery.findChild<TSkButton*>("but_next");
                                     const auto* sun = gallery.findChild<TSkGif*>("sun");
                                     // A failure here leaves just this function. The walk then
                                     // stays empty, and the size check after the window has closed
                                     // stops the test.
                                     ASSERT_TRUE(strip && big && next && sun);
                                     walk.animated = sun->Movie() && sun->Movie()->state() == QMovie::Running;
                                     walk.shown << big->FileName();
                                     // One click fewer than there are pictures: with eight, the
                                     // start and seven clicks give eight names and the places 1 to
                                     // 7.
                                     for (int step = 0; step < strip->StripItems.size() - 1; ++step) {
                                       next->click();
                                       walk.shown << big->FileName();
                                       walk.selected << strip->CurrentIndex;
                                     }
                                     walk.nextEnabledAtTheEnd = next->isEnabled();
                                   }};
  // Returns when the modal gallery has closed, so the walk is complete on the next line.
  Stract().RunAction("form_show*struct_gallery.txt");
  ASSERT_EQ(walk.shown.size(), 8) << walk.shown.join('\n').toStdString();
  EXPECT_EQ(walk.shown.first(), "content\\pic\\forest_big.jpg");
  // The first picture is named relative to the program folder; those the strip loads carry the
  // whole path, with the folder in lower case.
  const QString pictures = ProgramFolder().toLower() + "content\\pic\\";
  EXPECT_EQ(walk.shown[1], pictures + "meadow_big.png") << "the strip's action loads the big picture";
  EXPECT_EQ(walk.shown.last(), pictures + "seasons_big.png");
  EXPECT_EQ(walk.selected, (QList<int>{1, 2, 3, 4, 5, 6, 7}));
  EXPECT_FALSE(walk.nextEnabledAtTheEnd) << "no next after the last picture";
  EXPECT_TRUE(walk.animated) << "the sun turns from the moment it is loaded";
}

// ---- history

TEST_F(DemoBook, BackForwardAndTheHistoryMenuAgree) {
  for (const char* chapter : {"ch2", "ch5", "ch7"}) {
    const QString page = QStringLiteral("content\\%1.htm").arg(chapter);
    // Found by link and not by caption, so the same string serves for the click and for the check
    // of the page.
    ClickItem(Contents(), Contents().FindByLink(page));
    ASSERT_TRUE(Shows(page));
  }

  Click("but_back");
  ASSERT_TRUE(Shows("content\\ch5.htm"));
  EXPECT_EQ(Contents().SelectedLink(), "content\\ch5.htm");
  EXPECT_EQ(PageTitle(), "Глава 5. Поле");

  // The menu lists the pages read before the one shown, the latest first.
  const QStringList older = OpenMenu("but_history", "menu_history");
  // Index 0 is the newest page, so what lies behind the shown one is the count less the index less
  // one. With four entries and one step back, 4 - 1 - 1 = 2 pages are listed.
  ASSERT_EQ(older.size(), Html().History().Count() - Html().HistoryIndex() - 1);
  EXPECT_EQ(older.first(), "Глава 2. Луг");
  EXPECT_FALSE(older.contains("Глава 7. Город")) << "a newer page is no older page";

  Choose("menu_history", "Глава 2. Луг");
  ASSERT_TRUE(Shows("content\\ch2.htm"));
  EXPECT_EQ(Contents().SelectedLink(), "content\\ch2.htm");
  EXPECT_EQ(PageTitle(), "Глава 2. Луг");
  // The page just opened is now the one shown, and so it has left the list of older pages.
  EXPECT_FALSE(OpenMenu("but_history", "menu_history").contains("Глава 2. Луг"));

  // Choosing from the menu moved the place in the history and did not cut off the newer pages: two
  // steps forward still lead through chapter 5 to chapter 7.
  Click("but_forward");
  ASSERT_TRUE(Shows("content\\ch5.htm"));
  Click("but_forward");
  ASSERT_TRUE(Shows("content\\ch7.htm"));
  EXPECT_EQ(Contents().SelectedLink(), "content\\ch7.htm");
  Click("but_forward");  // the newest page: nothing newer
  ASSERT_TRUE(Shows("content\\ch7.htm"));
  // Just the two latest are compared, since pages opened before chapter 2 may follow them.
  EXPECT_EQ(OpenMenu("but_history", "menu_history").mid(0, 2),
            (QStringList{"Глава 5. Поле", "Глава 2. Луг"}));
}

// ---- favourites

TEST_F(DemoBook, FavouritesSurviveARestart) {
  ClickContents("Глава 5. Поле");
  ASSERT_TRUE(Shows("content\\ch5.htm"));
  Stract().ControlEvent(&Get<TSkButton>("but_favorite_add"));
  ClickContents("Глава 2. Луг");
  ASSERT_TRUE(Shows("content\\ch2.htm"));
  PressOnFocus(Qt::Key_D, Qt::ControlModifier);                // the menu's hot key
  Stract().ControlEvent(&Get<TSkButton>("but_favorite_add"));  // the same chapter again
  // The first entry is the command itself. Chapter 2 was added by key and by button yet stands
  // once, above chapter 5, which was added earlier; the title page is there without this test
  // adding it.
  const QStringList favourites{"Добавить главу в избранное", "Глава 2. Луг", "Глава 5. Поле",
                               "Титульная страница"};
  EXPECT_EQ(OpenMenu("but_favorites", "menu_favorites"), favourites);

  Restart();
  // The whole list is compared, so the order has to survive as well as the entries.
  EXPECT_EQ(OpenMenu("but_favorites", "menu_favorites"), favourites);
  Choose("menu_favorites", "Глава 5. Поле");
  ASSERT_TRUE(Shows("content\\ch5.htm"));
  EXPECT_EQ(Contents().SelectedLink(), "content\\ch5.htm");
  EXPECT_EQ(PageTitle(), "Глава 5. Поле");
}

// ---- find in page and text size

TEST_F(DemoBook, CtrlFInAChapterCountsTheWordsOccurrences) {
  ClickContents("Глава 5. Поле");
  ASSERT_TRUE(Shows("content\\ch5.htm"));
  // Splitting at the word gives one piece more than it has occurrences, hence the -1. The text is
  // put in lower case because the search is expected to ignore case: the word is typed with a
  // capital letter below.
  const int inText = Js(Html(), "document.body.innerText.toLowerCase().split('хлеб').length - 1").toInt();
  ASSERT_GE(inText, 4) << "the chapter speaks of bread";
  QWidget* input = Html().Viewer()->focusProxy();
  ASSERT_NE(input, nullptr);
  QTest::keyClick(input, Qt::Key_F, Qt::ControlModifier);
  ASSERT_TRUE(Html().FindBarShown());
  // Ctrl+F must have moved the focus into the find bar, since the text goes to whatever has it.
  TypeText(QApplication::focusWidget(), "Хлеб");
  // The page searches asynchronously, so the count is read once no search is running and a match
  // has been found.
  ASSERT_TRUE(WaitFor([&] { return !Html().IsFinding() && Html().FindMatches() > 0; }));
  EXPECT_EQ(Html().FindMatches(), inText);
  EXPECT_EQ(Html().FindBar()->CountText(), QStringLiteral("1 из %1").arg(inText));
}

TEST_F(DemoBook, CtrlPlusTwiceSurvivesARestart) {
  ClickContents("Глава 5. Поле");
  ASSERT_TRUE(Shows("content\\ch5.htm"));
  for (int press = 0; press < 2; ++press)
    QTest::keyClick(Html().Viewer()->focusProxy(), Qt::Key_Plus, Qt::ControlModifier);
  EXPECT_EQ(Html().TextSize(), 125);

  Restart();
  EXPECT_EQ(Html().TextSize(), 125);
  // innerWidth is in CSS pixels, which grow with the text size: a view 1000 pixels wide at 125
  // percent reports 800, and 1000 / 800 = 1.25. The tolerance takes up the rounding to whole
  // pixels.
  const double cssWidth = Js(Html(), "window.innerWidth").toDouble();
  EXPECT_NEAR(Html().Viewer()->width() / cssWidth, 1.25, 0.02) << "the page is laid out larger";
}

// ---- the pages themselves

// What a page says of itself: its title, its first heading, whether its pictures decoded and its
// style sheet applies, its links and its anchors.
struct RPageFacts {
  QString title;
  QString heading;
  bool picturesShown = false;
  bool styled = false;
  QStringList links;
  QStringList anchors;
};

RPageFacts FactsOf(THtmlEx& view) {
  // A picture that failed to load is also "complete", so its natural width is asked for too; a
  // page without pictures counts as shown. The background colour stands for the style sheet: it
  // differs when the sheet is not applied. A page without an h1 makes the script throw, and the
  // facts come back empty.
  const QVariantMap facts =
      Js(view,
         QStringLiteral(
             "({title: document.title, heading: document.querySelector('h1').textContent,"
             " picturesShown: Array.from(document.images).every(i => i.complete && i.naturalWidth > 0),"
             " styled: getComputedStyle(document.body).backgroundColor === 'rgb(251, 248, 240)',"
             " links: Array.from(document.links).map(a => a.getAttribute('href')),"
             " anchors: Array.from(document.querySelectorAll('[id], a[name]')).map(e => e.id || e.name)})"))
          .toMap();
  // The values are given in the order the fields of RPageFacts are declared; a change of that
  // order has to be made here too.
  return {facts["title"].toString(), facts["heading"].toString(),   facts["picturesShown"].toBool(),
          facts["styled"].toBool(),  facts["links"].toStringList(), facts["anchors"].toStringList()};
}

TEST_F(DemoBook, EveryPageOfTheContentsReadsWholeAndItsLinksLead) {
  // The title of a page is the caption of its item, in whatever encoding the page is written.
  const QHash<QString, QString> titleBesideCaption{{"content\\start.htm", "Природа родного края"}};
  // Anchors and links are gathered first and compared after the loop, because a link may lead to a
  // page that is loaded later.
  QHash<QString, QStringList> anchorsOfPage;
  QList<std::pair<QString, QString>> links;  // page, link as written
  for (const TSkTreeEx::TData& record : Contents().LinkList()) {
    // Sections share the page of their chapter: "content\ch3.htm#life" becomes "content\ch3.htm",
    // which is loaded once.
    const QString page = record.link.section(u'#', 0, 0);
    if (anchorsOfPage.contains(page)) continue;
    SCOPED_TRACE(page.toStdString());
    Stract().RunAction("html_load*html*" + page);
    ASSERT_TRUE(Shows(page));
    const RPageFacts facts = FactsOf(Html());
    // The page is checked against the first item that names it, so a chapter has to stand before
    // its sections in the contents.
    EXPECT_EQ(facts.title, titleBesideCaption.value(page, record.item->text(0)));
    EXPECT_EQ(facts.heading, facts.title);
    EXPECT_TRUE(facts.picturesShown);
    EXPECT_TRUE(facts.styled);
    anchorsOfPage.insert(page, facts.anchors);
    for (const QString& link : facts.links) links.append({page, link});
  }
  for (const TSkTreeEx::TData& record : Contents().LinkList()) {
    // The items' own anchors are checked here; the loop above dropped them to load each page once.
    if (const QString anchor = record.link.section(u'#', 1); !anchor.isEmpty()) {
      EXPECT_TRUE(anchorsOfPage.value(record.link.section(u'#', 0, 0)).contains(anchor))
          << record.link.toStdString();
    }
  }
  for (const auto& [page, link] : links) {
    if (link.startsWith(u'$')) continue;  // commands, followed by other tests
    const QString folder = platform::FolderOfName(page);
    // A link is relative to the folder of its page: "ch4.htm" on "content\ch3.htm" resolves to a
    // path on the disk, and without the program folder that is the pack's name "content\ch4.htm".
    const QString target = StripProgramFolder(ResolveDiskPath(link.section(u'#', 0, 0), folder));
    EXPECT_TRUE(PackFileExists(target)) << page.toStdString() << " -> " << link.toStdString();
    const QString anchor = link.section(u'#', 1);
    // Anchors are known just for the pages loaded above; for other targets, such as pictures, it
    // is enough that the file exists.
    if (!anchor.isEmpty() && anchorsOfPage.contains(target)) {
      EXPECT_TRUE(anchorsOfPage[target].contains(anchor))
          << page.toStdString() << " -> " << link.toStdString();
    }
  }
}

// ---- the index window

// The index window is modal: what the learner does in it runs while it is open.
void ReadTheIndex(TfrmFORM& index, THtmlEx& mainView) {
  auto* tree = index.findChild<TSkTree*>("index");
  auto* page = index.findChild<TSkHtml*>("page");
  ASSERT_TRUE(tree && page);
  // Works as Shows does for the main window, but on the index window's own view.
  const auto shows = [page](const QString& file) {
    return WaitFor([&] { return !page->IsLoading() && ShownPage(*page) == file; });
  };
  const auto press = [&index](const char* button) { index.findChild<TSkSpeedButton*>(button)->click(); };
  // Remembered before the first click, to be compared once the walk is over.
  const QString mainPage = ShownPage(mainView);
  ASSERT_TRUE(page->WaitUntilLoaded());
  QTreeWidgetItem* term = FindItem(*tree, "Бобр");
  ASSERT_NE(term, nullptr);
  ClickItem(*tree, term);
  EXPECT_TRUE(shows("content\\ch3.htm"));
  // Above 0 means the page was scrolled to the term and not merely opened.
  EXPECT_GT(page->DocPosition(), 0) << "the term's section is in view";
  EXPECT_EQ(index.findChild<TSkLabel*>("label_ititle")->text(), "Глава 3. Река");
  press("but_inext");
  EXPECT_TRUE(shows("content\\ch4.htm"));
  EXPECT_EQ(tree->SelectedLink(), "content\\ch4.htm");
  press("but_iback");
  EXPECT_TRUE(shows("content\\ch3.htm"));
  // Going back has to restore the term and not just its page, which the contents of another term
  // may share.
  EXPECT_EQ(tree->currentItem()->text(0), "Бобр");
  EXPECT_EQ(ShownPage(mainView), mainPage) << "the main window's view is left alone";
}

TEST_F(DemoBook, TheIndexWindowOpensTermsInItsOwnView) {
  QString caption;
  // Set up before the button is pressed, because the click does not return until the modal window
  // closes; the timer then fires inside that window's loop.
  QTimer::singleShot(0, [&] {
    auto* index = qobject_cast<TfrmFORM*>(QApplication::activeModalWidget());
    if (!index) {
      ADD_FAILURE() << "the index window is not open";
      return;
    }
    caption = index->windowTitle();
    ReadTheIndex(*index, Html());
    index->findChild<TSkSpeedButton*>("but_iclose")->click();
    if (index->isVisible()) index->close();  // after a failure above
  });
  Click("but_index");
  // The caption is still empty if the index window was not found.
  EXPECT_EQ(caption, "Предметный указатель");
}

// ---- searching the book

class DemoSearch : public DemoBook {
 protected:
  // Ctrl+Shift+F in the main window, then the text typed into the search box.
  TfrmSearch& OpenSearch(const QString& text) {
    // Sent to the main window itself, so the hot key has to work without the focus being in the
    // page.
    QTest::keyClick(window.get(), Qt::Key_F, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_TRUE(WaitFor([&] { return window->SearchWindow() && window->SearchWindow()->isVisible(); }));
    TfrmSearch& search = *window->SearchWindow();
    EXPECT_NE(search.Edit, nullptr);
    // Key by key, as typed: QTest knows no Cyrillic keys.
    for (const QChar letter : text) {
      QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(letter));
      QApplication::sendEvent(search.Edit, &press);
    }
    return search;
  }
};

TEST_F(DemoSearch, AWordOfChapterFiveOpensItWithTheTreeSyncedAndTheHitMarked) {
  TfrmSearch& search = OpenSearch(QStringLiteral("комбайн"));  // the text says "комбайнами"
  QTest::keyClick(search.Edit, Qt::Key_Return);
  // Read straight after the key press, so the search has to be finished by the time the key has
  // been handled; just the page that lists the results loads later.
  ASSERT_FALSE(search.Hits().empty());
  EXPECT_EQ(search.Hits()[0].page, QStringLiteral("content\\ch5.htm"));
  EXPECT_EQ(search.Hits()[0].place, QStringLiteral("Раздел 3. Земля и люди › Глава 5. Поле"));
  ASSERT_TRUE(WaitFor([&] { return !search.Results->IsLoading(); }));

  // -1 means that no search in the page has ended yet, which differs from 0, a search that found
  // nothing. The signal is connected before the click so that its result cannot be missed.
  int matches = -1;
  QObject::connect(Html().Page(), &QWebEnginePage::findTextFinished,
                   [&](const QWebEngineFindTextResult& result) { matches = result.numberOfMatches(); });
  // The number in the link is the place in Hits(), so this opens the hit checked above.
  ClickLink(*search.Results, QStringLiteral("$search_open*0"));
  EXPECT_TRUE(Shows(QStringLiteral("content\\ch5.htm")));
  EXPECT_EQ(Contents().SelectedLink(), QStringLiteral("content\\ch5.htm"));
  // Waiting for any result and judging it afterwards tells a search that did not run from one that
  // marked nothing.
  EXPECT_TRUE(WaitFor([&] { return matches >= 0; }));
  EXPECT_GE(matches, 1);
}

TEST_F(DemoSearch, ThreeLettersSuggestTheTitlesThatHaveSuchAWord) {
  TfrmSearch& search = OpenSearch(QStringLiteral("пол"));
  // Three small letters have to find a title whose word is longer and begins with a capital.
  EXPECT_TRUE(search.Suggestions().contains(QStringLiteral("Глава 5. Поле"))) << search.Suggestions().join(';').toStdString();
}

TEST_F(DemoSearch, WordsOfTheQuestionBanksAreNotFound) {
  // The box is left empty and each query is run directly, so what is typed plays no part.
  TfrmSearch& search = OpenSearch(QString());
  // The last query has an unclosed quote and bracket around an operator: it has to give no hits
  // and, through the check in TearDown, no message either. "forest" is also part of a picture's
  // file name in chapter 1, so the targets of links must not count as text.
  for (const char* query : {"сантиметров", "треугольника", "forest", "\"(сантиметров AND"}) {
    search.RunSearch(QString::fromUtf8(query));
    EXPECT_TRUE(search.Hits().empty()) << query;
  }
}

}  // namespace
