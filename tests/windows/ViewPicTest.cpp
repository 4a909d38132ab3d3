// The picture window on a program folder of its own: the picture of a link resolved against its
// document, the caption from its caption file, the window's size, its commands and bad input.
#include <gtest/gtest.h>

#include <QApplication>
#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QKeyEvent>
#include <QScreen>
#include <QTimer>
#include <QWebEngineView>
#include <functional>

#include "ModalVisit.h"
#include "ScopedEnv.h"
#include "WindowsFixture.h"
#include "html/HtmlKinds.h"
#include "html/PackUrl.h"
#include "html/skHTML.h"
#include "platform/CodePage.h"
#include "platform/Folders.h"
#include "platform/Registry.h"
#include "structure/skUseStract.h"
#include "windows/uViewPic.h"

namespace {

const QString kResourceCaption = QStringLiteral("Увеличенное изображение");

// Encodes a one-colour PNG in memory, so that a test knows the exact pixel size the window has to
// fit.
QByteArray PngOfSize(int width, int height) {
  QImage image(width, height, QImage::Format_RGB32);
  image.fill(Qt::darkGreen);
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "PNG");
  return bytes;
}

// A file that cannot be opened gives empty bytes, the same as an empty file.
QByteArray ReadDiskFile(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Gives each test a folder with a structure file and a picture of 300 by 200. Tests change those
// files first and then call Open, which makes the window and keeps the result in shown.
class ViewPic : public WindowsFixture {
 protected:
  static void SetUpTestSuite() {
    // This static method hides the one of the base, so the base must be called by name or the
    // engine commands and standard controls would not be registered.
    WindowsFixture::SetUpTestSuite();
    RegisterHtmlControls();
  }
  void SetUp() override {
    WindowsFixture::SetUp();
    // The window's structure: the html view and a button whose command the window does not know.
    WriteCourseFile("struct_viewpic.txt",
                    "[frmViewPic]\ntype=form\nwidth=300\nheight=200\n\n"
                    "[panel_bottom]\ntype=panel\nalign=bottom\nheight=30\n\n"
                    "[but_hello]\ntype=button\nmaster=panel_bottom\nleft=0\ntop=0\nwidth=80\nheight=24\n"
                    "action=hello*world\n\n"
                    "[html]\ntype=html\nalign=client\n");
    dir.Write("book/img/p1.png", PngOfSize(300, 200));
  }
  // Only the path is used, to resolve the picture's link; no test writes the document itself.
  QString Document() const { return dir.Path() + "book/ch1.htm"; }

  // A shown window with the picture of the link "img/p1.png" of book/ch1.htm.
  TfrmViewPic& Open(const QString& picture = QStringLiteral("img/p1.png")) {
    // A test may call Open repeatedly: the new window is built first, and the assignment then
    // destroys the one before it.
    window = std::make_unique<TfrmViewPic>();
    window->show();
    // An ASSERT would need a function returning void, so this check records a failure and goes on.
    EXPECT_NE(window->PictureView, nullptr);
    shown = window->ShowPictureFile(Document(), picture);
    return *window;
  }

  std::unique_ptr<TfrmViewPic> window;
  bool shown = false;
};

TEST_F(ViewPic, ShowsThePictureOfTheDocumentsFolderUnderTheCaptionOfItsCapFile) {
  // Two lines are written, and only the first may reach the window title.
  dir.Write("book/img/p1.cap", platform::EncodeCp1251(u"Лес летом\r\nне эта строка\r\n"));
  Open();
  ASSERT_TRUE(shown);
  // The separators are made uniform first, so the comparison does not depend on which kind the
  // path uses.
  EXPECT_EQ(StripProgramFolder(window->ShownPicturePath()).replace('/', '\\'), "book\\img\\p1.png");
  EXPECT_EQ(window->PictureView->CurrentFile(), QString()) << "the picture is a page of the program";
  EXPECT_EQ(window->windowTitle(), "Лес летом");
  EXPECT_TRUE(window->PictureView->DragScroll());
  EXPECT_TRUE(messages.Texts().isEmpty()) << messages.Texts().join('\n').toStdString();
}

TEST_F(ViewPic, KeepsItsOwnCaptionWithoutAUsableCapFile) {
  // An unset cap means no file at all, which differs from the empty file of the second case. The
  // last one passes its length, 5, because the literal has a NUL inside.
  const struct {
    const char* name;
    std::optional<QByteArray> cap;
  } cases[] = {
      {"no caption file", std::nullopt},
      {"an empty one", QByteArray()},
      {"a picture named .cap", PngOfSize(8, 8)},
      {"bytes with a NUL", QByteArray("ab\0cd", 5)},
  };
  for (const auto& c : cases) {
    // Removes what the previous case wrote, so that no caption file carries over.
    QFile::remove(dir.Path() + "book/img/p1.cap");
    if (c.cap) dir.Write("book/img/p1.cap", *c.cap);
    Open();
    EXPECT_TRUE(shown) << c.name;
    EXPECT_EQ(window->windowTitle(), kResourceCaption) << c.name;
  }
  EXPECT_TRUE(messages.Texts().isEmpty()) << messages.Texts().join('\n').toStdString();
}

TEST_F(ViewPic, GrowsToAPictureThatFitsTheWorkArea) {
  Open();
  // The structure asks for a form 200 high with a bottom panel of 30, which leaves the view at
  // most 170. A view of 200 or more therefore proves that the window grew.
  const QSize view = window->PictureView->Viewer()->size();
  EXPECT_GE(view.width(), 300);
  EXPECT_GE(view.height(), 200);
  EXPECT_FALSE(window->IsFrameMaximized());
  EXPECT_FALSE(window->Frame()->IsCaptionHidden());
  EXPECT_FALSE(window->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
}

TEST_F(ViewPic, ThePictureKeepsItsOwnSizeWhateverTextSizeIsKept) {
  platform::RegistryStore& store = platform::RegistryStore::User();
  const QString programKey = QStringLiteral("\\Software\\Ordal\\Pupilbench");
  // Stored before the window exists, so a window that took over the kept text size would show it
  // here.
  ASSERT_TRUE(store.CreateKey(programKey) && store.WriteString(programKey, "TextSize", "200"));
  Open();
  // Deleted before the first check that can end the test, so a failure does not leave the value to
  // later tests.
  store.DeleteValue(programKey, "TextSize");
  ASSERT_TRUE(shown);
  EXPECT_EQ(window->PictureView->TextSize(), 100);
  // At 200 percent the picture would be 600 wide, so a width from 300 up to 599 means it was not
  // scaled.
  const QSize view = window->PictureView->Viewer()->size();
  EXPECT_GE(view.width(), 300) << "the window grew to the picture at its own size";
  EXPECT_LT(view.width(), 600);
  QKeyEvent press(QEvent::KeyPress, Qt::Key_Plus, Qt::ControlModifier);
  // QWebEngineView takes its keyboard input in an inner widget, its focus proxy, so the key goes
  // there and not to the view.
  QApplication::sendEvent(window->PictureView->Viewer()->focusProxy(), &press);
  EXPECT_EQ(window->PictureView->TextSize(), 100) << "nor do the keys size it";
}

TEST_F(ViewPic, FillsTheScreenBorderlessAndOnTopForALargerPicture) {
  // The sizes follow the screen the test runs on. With a work area of 1920 by 1040 the cases are
  // 1970 by 100 and 100 by 1090, so one side that is too large is enough to fill the screen.
  const QSize workArea = QApplication::primaryScreen()->availableGeometry().size();
  const struct {
    const char* name;
    QSize picture;
  } cases[] = {
      {"too wide", {workArea.width() + 50, 100}},
      {"too high", {100, workArea.height() + 50}},
  };
  for (const auto& c : cases) {
    dir.Write("book/img/big.png", PngOfSize(c.picture.width(), c.picture.height()));
    Open("img/big.png");
    EXPECT_TRUE(window->IsFrameMaximized()) << c.name;
    EXPECT_TRUE(window->Frame()->IsCaptionHidden()) << c.name;
    EXPECT_TRUE(window->windowFlags().testFlag(Qt::WindowStaysOnTopHint)) << c.name;
    // Qt hides a widget when setWindowFlags changes its flags, so visibility is checked apart from
    // the flag itself.
    EXPECT_TRUE(window->isVisible()) << c.name;
  }
}

TEST_F(ViewPic, SaveAsWritesThePicturesBytesUnchanged) {
  const QString target = dir.Path() + "saved/copy.png";
  // The empty file is there for the sake of its folder, which has to exist before the copy is
  // saved into it.
  dir.Write("saved/.keep", {});
  QString suggested;
  // Answers in place of the save dialog, with target as the chosen name, and notes what the window
  // proposed.
  const TfrmViewPic::SaveDialogSeam::Override dialog(
      TfrmViewPic::AskSaveFileName, [&](QWidget*, const QString& file, const QString& filter) {
        suggested = file + " | " + filter;
        return target;
      });
  Open().Structure()->RunAction("save_as");
  EXPECT_EQ(suggested, "p1.png | Рисунок (*.png)");
  // Equal bytes mean the file was copied and not decoded and encoded again.
  EXPECT_EQ(ReadDiskFile(target), ReadDiskFile(dir.Path() + "book/img/p1.png"));
  EXPECT_TRUE(messages.Texts().isEmpty()) << messages.Texts().join('\n').toStdString();
}

TEST_F(ViewPic, SaveAsCancelledWritesNothing) {
  const TfrmViewPic::SaveDialogSeam::Override dialog(
      TfrmViewPic::AskSaveFileName, [](QWidget*, const QString&, const QString&) { return QString(); });
  Open().Structure()->RunAction("save_as");
  // The listing covers only the top of the folder, where the structure file from SetUp must still
  // be alone.
  EXPECT_EQ(QDir(dir.Path()).entryList(QDir::Files), QStringList{"struct_viewpic.txt"});
  EXPECT_TRUE(messages.Texts().isEmpty());
}

TEST_F(ViewPic, WallpaperIsTheWindowsFoldersSailboatBitmapUntiled) {
  // Points the data folder into the test's own folder, which keeps whatever is stored under it out
  // of the user's.
  const ScopedEnv data("XDG_DATA_HOME", (dir.Path() + "data").toUtf8());
  QString file;
  // Starts as true, so that false afterwards can only come from the call.
  bool tiled = true;
  const TfrmViewPic::WallpaperSeam::Override desktop(TfrmViewPic::SetWallpaper,
                                                     [&](const QString& bitmap, bool tile, QString*) {
                                                       file = bitmap;
                                                       tiled = tile;
                                                       return true;
                                                     });
  Open().Structure()->RunAction("wallpaper");
  EXPECT_EQ(file, platform::WindowsFolder() + "Sailboat.bmp");
  EXPECT_FALSE(tiled);
  const QByteArray bitmap = ReadDiskFile(file);
  // A BMP file starts with the letters BM, so the picture was converted and not just copied under
  // a new name.
  EXPECT_TRUE(bitmap.startsWith("BM"));
  EXPECT_EQ(QImage::fromData(bitmap).size(), QSize(300, 200)) << "the PNG picture decoded by its content";
  EXPECT_TRUE(messages.Texts().isEmpty()) << messages.Texts().join('\n').toStdString();
}

TEST_F(ViewPic, ADesktopThatCannotBeChangedSaysWhy) {
  const ScopedEnv data("XDG_DATA_HOME", (dir.Path() + "data").toUtf8());
  // Returns false with a reason in the last parameter; the window has to show exactly that text.
  const TfrmViewPic::WallpaperSeam::Override desktop(TfrmViewPic::SetWallpaper,
                                                     [](const QString&, bool, QString* why) {
                                                       *why = "no desktop here";
                                                       return false;
                                                     });
  Open().Structure()->RunAction("wallpaper");
  EXPECT_EQ(messages.Texts(), QStringList{"no desktop here"});
}

TEST_F(ViewPic, AnyOtherCommandShowsItsName) {
  // Only the part before the asterisk is shown as the command's name.
  Open().Structure()->RunAction("hello*world");
  EXPECT_EQ(messages.Texts(), QStringList{"hello"});
}

TEST_F(ViewPic, AMissingPictureGivesThePacksMessageAndIsNotShown) {
  Open("img/none.png");
  EXPECT_FALSE(shown);
  // ShownPicturePath names the requested file even though showing it failed.
  EXPECT_EQ(messages.Texts(), QStringList{"Не найден файл \r\n" + window->ShownPicturePath()});
}

// Notes the caption of the picture window once its picture is shown, and closes it.
class ModalPictureWatch {
 public:
  QStringList captions;

 private:
  // Declared after captions, which its callback fills, so the list is built before it and
  // destroyed after it.
  ModalVisit<TfrmViewPic> visit_{[](TfrmViewPic& window) { return !window.PictureView->IsLoading(); },
                                 [this](TfrmViewPic& window) { captions << window.windowTitle(); }};
};

// Counts hidden windows too, since topLevelWidgets lists them as well; zero means the window was
// destroyed and not merely closed.
int OpenPictureWindows() {
  int count = 0;
  for (QWidget* widget : QApplication::topLevelWidgets()) count += qobject_cast<TfrmViewPic*>(widget) != nullptr;
  return count;
}

TEST_F(ViewPic, ShowPictureWindowShowsItModallyAndDestroysIt) {
  dir.Write("book/img/p1.cap", platform::EncodeCp1251(u"Лес летом"));
  // Must exist before the call below, which blocks until the watch closes the window.
  ModalPictureWatch watch;
  EXPECT_TRUE(ShowPictureWindow(Document(), "img/p1.png"));
  EXPECT_EQ(watch.captions, QStringList{"Лес летом"});
  EXPECT_EQ(OpenPictureWindows(), 0);
}

TEST_F(ViewPic, WithoutItsStructureFileTheProgramsOwnWindowShowsThePicture) {
  QFile::remove(dir.Path() + "struct_viewpic.txt");
  ModalPictureWatch watch;
  EXPECT_TRUE(ShowPictureWindow(Document(), "img/p1.png"));
  // This test writes no caption file, so the window falls back on its own caption.
  EXPECT_EQ(watch.captions, QStringList{"Увеличенное изображение"});
  EXPECT_TRUE(messages.Texts().isEmpty()) << messages.Texts().join('|').toStdString();
  EXPECT_EQ(OpenPictureWindows(), 0);
}

TEST_F(ViewPic, AStructureWithoutAViewIsReportedAndOpensNoWindow) {
  // Replaces the structure from SetUp with one that has a form but no html control.
  WriteCourseFile("struct_viewpic.txt", "[frmViewPic]\ntype=form\nwidth=300\nheight=200\n");
  ModalPictureWatch watch;
  // The result is true although no window opens, so it does not tell whether a picture was shown.
  EXPECT_TRUE(ShowPictureWindow(Document(), "img/p1.png"));
  EXPECT_TRUE(watch.captions.isEmpty());
  ASSERT_EQ(messages.Texts().size(), 1);
  EXPECT_TRUE(messages.Texts().first().startsWith("struct_viewpic.txt")) << "the structure engine's report";
  EXPECT_TRUE(messages.Texts().first().contains("html")) << messages.Texts().first().toStdString();
  EXPECT_EQ(OpenPictureWindows(), 0);
}

TEST_F(ViewPic, AMissingPictureOpensNoWindow) {
  ModalPictureWatch watch;
  // True again for a picture that is not there; the empty captions and the single message show the
  // failure.
  EXPECT_TRUE(ShowPictureWindow(Document(), "img/none.png"));
  EXPECT_TRUE(watch.captions.isEmpty());
  EXPECT_EQ(messages.Texts().size(), 1);
}

}  // namespace
