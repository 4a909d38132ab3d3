// The demo's Flash window, opened from the main menu of the program's own main window on the packed
// demo course of this build: the clip the build made plays with its bar spanning its frames, and the
// clip's own buttons, clicked where the learner sees them, load a chapter into the main window and
// open the gallery.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCoreApplication>
#include <QTest>
#include <QWebEngineView>
#include <memory>

#include "EventWait.h"
#include "ModalVisit.h"
#include "app/ProgramKinds.h"
#include "app/uMain.h"
#include "controls/skTrackBar.h"
#include "html/PackUrl.h"
#include "html/PlayerScheme.h"
#include "html/skFlash.h"
#include "html/skHTML.h"
#include "html/skListImg.h"
#include "platform/LogicalNames.h"
#include "platform/Messages.h"
#include "platform/Registry.h"
#include "structure/skPopMenu.h"
#include "structure/skUseStract.h"
#include "structure/uFORM.h"
#include "util/uUtils.h"

namespace {

const QString kDemoRegistryKey = QStringLiteral("\\Software\\Ordal\\Pupilbench\\Demo");
const QString kFlashCaption = QStringLiteral("Солнце за день (Flash)");
// The player compiles its WebAssembly the first time: seconds on a slow machine.
constexpr int kMovieWaitMs = 30000;
constexpr int kClipFrames = 12;  // content/make_demo_clip
// The clip's stage and the middles of its buttons, in its pixels (content/make_demo_clip).
constexpr QSizeF kStage(400, 300);
constexpr QPointF kChapterButton(115, 258), kGalleryButton(285, 258);

QString BinFolder() { return qEnvironmentVariable("PUPILBENCH_BIN", QCoreApplication::applicationDirPath()); }

// The player shows the whole stage in its view, centred.
QPoint ViewPoint(const QWidget& view, QPointF stagePoint) {
  const double scale = std::min(view.width() / kStage.width(), view.height() / kStage.height());
  const QPointF margin((view.width() - kStage.width() * scale) / 2,
                       (view.height() - kStage.height() * scale) / 2);
  return (margin + stagePoint * scale).toPoint();
}

// A learner's click: the mouse comes over the button, is pressed and released there.
void ClickClip(TSkFlash& clip, QPointF stagePoint) {
  QWidget* input = clip.Viewer()->focusProxy();
  ASSERT_NE(input, nullptr);
  const QPoint at = ViewPoint(*clip.Viewer(), stagePoint);
  QTest::mouseMove(input, at);
  QTest::mousePress(input, Qt::LeftButton, {}, at);
  QTest::mouseRelease(input, Qt::LeftButton, {}, at);
}

TSkFlash* ClipOf(QWidget& window) { return window.findChild<TSkFlash*>(QStringLiteral("clip")); }

// The Flash window once its clip plays under the frame control.
bool ClipPlays(TfrmFORM& window) {
  const TSkFlash* clip = ClipOf(window);
  return clip && clip->MovieState().frameControl && clip->MovieState().totalFrames == kClipFrames;
}

class DemoFlash : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { RegisterProgramKinds(); }
  void SetUp() override {
    SetProgramFolder(BinFolder() + '/');
    ASSERT_TRUE(FlashPlayerInstalled()) << FlashDriverFolder().toStdString();
    platform::RegistryStore::User().DeleteKey(kDemoRegistryKey);
    window = std::make_unique<TfrmMain>(QString());
    window->show();
    ASSERT_TRUE(Html().WaitUntilLoaded());
  }
  void TearDown() override {
    EXPECT_TRUE(messages.Texts().isEmpty()) << messages.Texts().join('\n').toStdString();
    window.reset();
    SetProgramFolder({});
  }

  TSkHtml& Html() { return *window->Structure().Get<TSkHtml>(QStringLiteral("html")); }
  QString ShownPage() { return StripProgramFolder(Html().CurrentFile()); }

  // Chooses the clip's item of the main menu; the window is modal, so `visit` sees it while it is open.
  QAction* FlashItem() {
    const auto* menu = window->Structure().Get<TSkPopMenu>(QStringLiteral("menu_main"));
    for (int i = 0; menu && i < menu->ItemCount(); ++i)
      if (menu->ItemAt(i)->text() == kFlashCaption) return menu->ItemAt(i);
    ADD_FAILURE() << "no item " << kFlashCaption.toStdString();
    return nullptr;
  }
  void OpenFlashWindow(std::function<void(TfrmFORM&)> visit) {
    QAction* item = FlashItem();
    ASSERT_NE(item, nullptr);
    const ModalVisit<TfrmFORM> visitor{[](TfrmFORM& flash) { return ClipPlays(flash); }, std::move(visit)};
    item->trigger();
  }

  platform::MessageCapture messages;
  std::unique_ptr<TfrmMain> window;
};

TEST_F(DemoFlash, TheMenuOpensTheClipWithItsBarSpanningItsFramesAndTheBarFollowsIt) {
  EXPECT_EQ(FlashItem()->shortcut(), QKeySequence(QStringLiteral("Ctrl+L")));
  bool plays = false;
  int barMaximum = -1;
  bool barMoved = false;
  OpenFlashWindow([&](TfrmFORM& flash) {
    plays = ClipPlays(flash);
    const auto* bar = flash.findChild<TSkTrackBar*>(QStringLiteral("clip_bar"));
    ASSERT_NE(bar, nullptr);
    barMaximum = bar->maximum();
    barMoved = WaitForCondition([&] { return bar->value() > 0; }, kMovieWaitMs);
  });
  EXPECT_TRUE(plays);
  EXPECT_EQ(barMaximum, kClipFrames);
  EXPECT_TRUE(barMoved) << "the bar follows the looping clip";
}

TEST_F(DemoFlash, TheClipsChapterButtonLoadsTheChapterIntoTheMainViewAndClosesTheClip) {
  bool closedByClip = false;
  OpenFlashWindow([&](TfrmFORM& flash) {
    ClickClip(*ClipOf(flash), kChapterButton);
    closedByClip = WaitForCondition([&] { return !flash.isVisible(); }, kMovieWaitMs);
  });
  EXPECT_TRUE(closedByClip);
  EXPECT_TRUE(WaitForCondition([&] { return !Html().IsLoading() && ShownPage() == u"content\\ch8.htm"; },
                               kMovieWaitMs))
      << ShownPage().toStdString();
}

// After the gallery the clip is still the learner's: its chapter button works.
TEST_F(DemoFlash, TheClipsGalleryButtonOpensTheGalleryOverTheClipAndTheClipGoesOnAfterIt) {
  const QString before = ShownPage();
  bool galleryShown = false;
  QString pageWhileGallery;
  bool closedByClip = false;
  OpenFlashWindow([&](TfrmFORM& flash) {
    {
      // The gallery is modal over the clip's window: a visit of its own sees it.
      const ModalVisit<TfrmFORM> gallery{[](TfrmFORM& shown) { return shown.findChild<TListImg*>("strip"); },
                                         [&](TfrmFORM& shown) {
                                           galleryShown = shown.findChild<TListImg*>("strip");
                                           pageWhileGallery = ShownPage();
                                         }};
      ClickClip(*ClipOf(flash), kGalleryButton);
      WaitForCondition([&] { return galleryShown && QApplication::activeModalWidget() == &flash; },
                       kMovieWaitMs);
    }
    ClickClip(*ClipOf(flash), kChapterButton);
    closedByClip = WaitForCondition([&] { return !flash.isVisible(); }, kMovieWaitMs);
  });
  EXPECT_TRUE(galleryShown);
  EXPECT_EQ(pageWhileGallery, before) << "the gallery leaves the main view as it was";
  EXPECT_TRUE(closedByClip);
  EXPECT_TRUE(WaitForCondition([&] { return !Html().IsLoading() && ShownPage() == u"content\\ch8.htm"; },
                               kMovieWaitMs))
      << ShownPage().toStdString();
}

}  // namespace
