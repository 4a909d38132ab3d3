// The picture kinds image, gif and pic: the fit arithmetic, loading, refitting on resizes, the
// commands that save, show and make wallpaper, and bad picture files.
#include <QBuffer>
#include <QContextMenuEvent>
#include <QDir>
#include <QFile>
#include <QImageReader>

#include "ControlsFixture.h"
#include "ScopedEnv.h"
#include "controls/PictureFit.h"
#include "controls/skGif.h"
#include "controls/skImage.h"
#include "controls/skPic.h"
#include "platform/Registry.h"
#include "structure/skPopMenu.h"

namespace {

TEST(PictureFit, TheFactorFollowsTheWidthThenTheHeightWithinTheLimits) {
  struct Case {
    const char* what;
    QSize picture;
    QSize parent;
    // Smallest factor, then largest, as fractions: max_scale 50 is 0.5. A 0 means no limit.
    RFitLimits limits;
    std::optional<QSize> fitted;
  };
  // The parent gives up 2 pixels each way, so 602 leaves 600 and a width of 1000 gets the factor
  // 0.6. If the height is then too large, it decides: 200 / 500 = 0.4 gives 400 by 200. A minimum
  // lifts the width's factor only, so in the low parent the height still brings it to 0.5. Heights
  // round up: 200 / 3 becomes 67. Where nothing is left after the 2 pixels, there is no fit.
  const Case cases[] = {
      {"width rule", {1000, 500}, {602, 402}, {}, QSize(600, 300)},
      {"max_scale 50", {1000, 500}, {602, 402}, {0, 0.5}, QSize(500, 250)},
      {"height rule", {1000, 500}, {602, 202}, {}, QSize(400, 200)},
      {"min_scale 100 keeps the width", {1000, 500}, {602, 802}, {1, 0}, QSize(1000, 500)},
      {"min_scale 100, the height still shrinks", {1000, 500}, {602, 252}, {1, 0}, QSize(500, 250)},
      {"small pictures grow to the width", {100, 50}, {602, 402}, {}, QSize(600, 300)},
      {"a fraction rounds up", {300, 200}, {102, 402}, {}, QSize(100, 67)},
      {"empty parent", {1000, 500}, {0, 402}, {}, std::nullopt},
      {"parent of two pixels", {1000, 500}, {602, 2}, {}, std::nullopt},
      {"empty picture", {0, 0}, {602, 402}, {}, std::nullopt},
      {"picture without width", {0, 40}, {602, 402}, {}, std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(FittedSize(c.picture, c.parent, c.limits), c.fitted) << c.what;
}

TEST(PictureFit, ARefitIsNeededOnlyWhenTheFitChangesWhatIsShown) {
  struct Case {
    const char* what;
    QSize loaded;
    QSize shown;
    QSize parent;
    bool needed;
  };
  // The first case would grow to 600 by 400 if fitted, yet needs no refit: a picture shown at its
  // loaded size that fits its parent is left alone. One that was shrunk before, as in the fourth
  // case, is fitted again once there is room.
  const Case cases[] = {
      {"shown unscaled and fits", {300, 200}, {300, 200}, {602, 402}, false},
      {"fit gives what is shown", {1000, 500}, {600, 300}, {602, 402}, false},
      {"the parent shrank", {1000, 500}, {600, 300}, {402, 402}, true},
      {"shrunk, then the parent grew past the picture", {1000, 500}, {400, 200}, {1202, 802}, true},
      {"nothing loaded", {0, 0}, {0, 0}, {602, 402}, false},
  };
  for (const Case& c : cases) EXPECT_EQ(NeedsRefit(c.loaded, c.shown, c.parent, {}), c.needed) << c.what;
}

// A failed save is recorded but does not stop the test, since a function with a return value
// cannot use ASSERT; the caller then gets whatever bytes were written.
QByteArray Encoded(QSize size, const char* format, Qt::GlobalColor colour = Qt::darkGreen) {
  QImage image(size, QImage::Format_RGB32);
  image.fill(colour);
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  EXPECT_TRUE(image.save(&buffer, format));
  return bytes;
}

// A looping GIF of two 1 × 1 frames, black and white.
const QByteArray kAnimatedGif = QByteArray::fromHex(
    "47494638396101000100800000000000ffffff21ff0b4e45545343415045322e300301000000"
    "21f904000a0000002c0000000001000100000202440100"
    "21f904000a0000002c00000000010001000002024c01003b");

class PicturesTest : public ControlsFixture {
 protected:
  // An image in a panel of the given size; the window is shown, so resizes reach the image.
  TSkImage& BuildImage(QSize pane, const QStringList& imageKeys) {
    // The caller's keys follow in the order given. The tests put scale and the limits ahead of
    // load, so that they are known when the picture arrives.
    Build(QStringList{"[pane]", "type=panel", "left=0", "top=0", QString("width=%1").arg(pane.width()),
                      QString("height=%1").arg(pane.height()), "[img]", "type=image", "master=pane"} +
          imageKeys);
    form_->show();
    // Delivers the pending show and resize events, so that callers can read the geometry at once.
    QApplication::processEvents();
    return *Get<TSkImage>("img");
  }
  // Looked up on each call, because a test that builds again gets a new pane.
  QWidget& Pane() { return *stract_->GetControl("pane"); }
  // Joins without a separator, so dir_.Path() has to end with one.
  QString Path(const QString& name) const { return dir_.Path() + name; }
};

TEST_F(PicturesTest, AScaledPictureIsFittedAndCentredInItsParent) {
  dir_.Write("pic.jpg", Encoded({1000, 500}, "JPG"));
  TSkImage& image = BuildImage({602, 402}, {"scale=1", "load=pic.jpg"});
  EXPECT_EQ(image.LoadedSize(), QSize(1000, 500));
  EXPECT_EQ(image.Picture().size(), QSize(600, 300));
  // Centred in the pane: (602 - 600) / 2 = 1 and (402 - 300) / 2 = 51.
  EXPECT_EQ(image.geometry(), QRect(1, 51, 600, 300));

  // Now the height decides: 200 / 500 = 0.4 gives 400 by 200, placed at (602 - 400) / 2 = 101 and
  // (202 - 200) / 2 = 1.
  Pane().resize(602, 202);
  QApplication::processEvents();
  EXPECT_EQ(image.Picture().size(), QSize(400, 200));
  EXPECT_EQ(image.geometry(), QRect(101, 1, 400, 200));
  EXPECT_FALSE(image.Busy());
  EXPECT_TRUE(messages_.Texts().isEmpty());
}

TEST_F(PicturesTest, MaxScaleLimitsTheZoomAndScaleOffShowsThePictureAsItIs) {
  dir_.Write("pic.png", Encoded({1000, 500}, "PNG"));
  TSkImage& limited = BuildImage({602, 402}, {"scale=1", "max_scale=50", "load=pic.png"});
  // The pane would allow 0.6, that is 600 by 300; the limit holds it at one half.
  EXPECT_EQ(limited.Picture().size(), QSize(500, 250));

  TSkImage& plain = BuildImage({602, 402}, {"width=200", "height=100", "load=pic.png"});
  // Without scale the picture keeps its full size even though the control showing it is only 200
  // by 100.
  EXPECT_EQ(plain.Picture().size(), QSize(1000, 500));
  EXPECT_EQ(plain.size(), QSize(200, 100));
}

TEST_F(PicturesTest, ThePictureIsDrawnAtTheTopLeftOrInTheMiddle) {
  dir_.Write("small.png", Encoded({20, 10}, "PNG", Qt::red));
  for (const bool centred : {false, true}) {
    TSkImage& image =
        BuildImage({602, 402}, {"width=200", "height=100", "load=small.png", QString("center=%1").arg(centred)});
    const QImage drawn = image.grab().toImage();
    // Centred, the 20 by 10 picture covers x 90 to 109 and y 45 to 54; otherwise it covers the top
    // left corner. Each probe point therefore lies inside it in just one of the two cases.
    EXPECT_EQ(drawn.pixelColor(5, 5) == QColor(Qt::red), !centred);
    EXPECT_EQ(drawn.pixelColor(100, 50) == QColor(Qt::red), centred);
  }
}

TEST_F(PicturesTest, AnImageResizedBeforeItsPictureStillCentresAndFitsIt) {
  TSkImage& image = BuildImage({602, 402}, {"scale=1", "width=40", "height=40"});
  Pane().resize(802, 402);
  QApplication::processEvents();
  // Centring works on the control's own 40 by 40 while it has no picture: (802 - 40) / 2 = 381 and
  // (402 - 40) / 2 = 181.
  EXPECT_EQ(image.pos(), QPoint(381, 181));

  dir_.Write("pic.bmp", Encoded({1000, 500}, "BMP"));
  stract_->RunAction("img_load*img*pic.bmp");
  // The factor comes from the pane as resized, 800 / 1000 = 0.8, not from its size when the image
  // was built.
  EXPECT_EQ(image.Picture().size(), QSize(800, 400));
  EXPECT_EQ(image.geometry(), QRect(1, 1, 800, 400));
}

TEST_F(PicturesTest, TheSameNameIsNotLoadedTwice) {
  dir_.Write("pic.jpg", Encoded({300, 200}, "JPG"));
  TSkImage& image = BuildImage({602, 402}, {"load=pic.jpg"});
  // The file changes under the same name, so the size shown tells whether it was read again.
  dir_.Write("pic.jpg", Encoded({30, 20}, "JPG"));
  stract_->RunAction("img_load*img*pic.jpg");
  EXPECT_EQ(image.Picture().size(), QSize(300, 200));
  // The check for a repeated name minds case, while finding the file does not; that is why this
  // spelling loads the new contents.
  stract_->RunAction("img_load*img*PIC.JPG");
  EXPECT_EQ(image.Picture().size(), QSize(30, 20)) << "another name, though the same file";
}

TEST_F(PicturesTest, ABadOrMissingPictureIsReportedAndTheImageKeepsWhatItShowed) {
  const QByteArray png = Encoded({300, 200}, "PNG");
  dir_.Write("good.png", png);
  // Half a PNG still begins as a PNG, so it is reported as unreadable, whereas text.jpg is judged
  // by its contents and reported as no picture at all.
  dir_.Write("cut.png", png.left(png.size() / 2));
  dir_.Write("text.jpg", "<html>no picture</html>");
  TSkImage& image = BuildImage({602, 402}, {"load=good.png"});
  struct Case {
    const char* name;
    QString message;
  };
  const Case cases[] = {{"none.jpg", "Не найден файл \r\nnone.jpg"},
                        {"cut.png", "Не удалось прочитать рисунок cut.png"},
                        {"text.jpg", "Файл text.jpg — не рисунок BMP, JPEG, PNG или GIF"}};
  for (const Case& c : cases) {
    messages_.Clear();
    stract_->RunAction(QString("img_load*img*") + c.name);
    EXPECT_EQ(messages_.Texts(), QStringList{c.message});
    // The name moves on to the file that failed while the picture stays, so after an error the two
    // no longer belong together.
    EXPECT_EQ(image.FileName(), c.name);
    EXPECT_EQ(image.Picture().size(), QSize(300, 200)) << c.name;
  }
}

TEST_F(PicturesTest, AScaleLimitThatIsNoNumberEndsTheLoadWithTheConversionError) {
  BuildImage({602, 402}, {"min_scale=half"});
  EXPECT_EQ(messages_.Texts(),
            QStringList{StructureError("Ошибка в разделе [img], ключ min_scale: \"half\" — не целое число")});
}

TEST_F(PicturesTest, MaximizingSuspendsTheFitAndClosingLeavesItSuspended) {
  dir_.Write("pic.jpg", Encoded({1000, 500}, "JPG"));
  TSkImage& image = BuildImage({602, 402}, {"scale=1", "load=pic.jpg"});
  stract_->RunAction("form_maxi");
  // After the command has run, the fit is in force again; no suspension is left over from
  // maximizing.
  EXPECT_TRUE(image.ScaleToFit());
  EXPECT_FALSE(image.ScalingSuspended());

  image.SuspendScaling();
  // ScaleToFit answers for the present state: false while suspended, although scale=1 still stands
  // and takes effect again on resuming.
  EXPECT_FALSE(image.ScaleToFit());
  image.ResumeScaling();
  EXPECT_TRUE(image.ScaleToFit());
  image.ResumeScaling();
  EXPECT_TRUE(image.ScaleToFit()) << "resuming without a suspension changes nothing";

  stract_->RunAction("form_close*1");
  EXPECT_TRUE(image.ScalingSuspended());
  EXPECT_FALSE(image.ScaleToFit());
}

TEST_F(PicturesTest, SaveAsWritesTheUnscaledPictureAsJpegOnlyWhenConfirmed) {
  dir_.Write("pic.png", Encoded({1000, 500}, "PNG"));
  TSkImage& image = BuildImage({602, 402}, {"scale=1", "load=pic.png"});
  QString filterAsked;
  QString answer;
  // Stands in for the save dialog while this object lives. The lambda holds answer by reference,
  // so assigning it between the runs changes what the next dialog returns; left unset in the first
  // run, it counts as a cancel.
  const TSkImage::SaveDialogSeam::Override dialog(TSkImage::SavePictureDialog,
                                                  [&](QWidget*, const QString& filter) {
                                                    filterAsked = filter;
                                                    return answer;
                                                  });
  stract_->RunAction("img_save_as*img");
  EXPECT_EQ(filterAsked, TSkImage::kSaveFilter);
  EXPECT_TRUE(QDir(dir_.Path()).entryList({"*.jpg"}).isEmpty()) << "cancelled";

  answer = Path("saved.jpg");
  stract_->RunAction("img_save_as*img");
  QImageReader saved(answer);
  EXPECT_EQ(saved.format(), "jpeg");
  // The size of the loaded picture, not of the 600 by 300 one on show, and the saving leaves that
  // one as it was.
  EXPECT_EQ(saved.size(), QSize(1000, 500));
  EXPECT_EQ(image.Picture().size(), QSize(600, 300));

  // The folder does not exist; the save has to report this and not create it.
  answer = Path("no/such/folder/saved.jpg");
  stract_->RunAction("img_save_as*img");
  EXPECT_EQ(messages_.Texts(), QStringList{"Не удалось записать файл " + answer + ": нет такой папки"});
}

TEST_F(PicturesTest, WallpaperIsTheUnscaledBitmapInTheWallpaperFolder) {
  // Set before the command runs, so that the bitmap lands in the test's own folder and not in the
  // user's data; the startsWith check below confirms it.
  const ScopedEnv data("XDG_DATA_HOME", (dir_.Path() + "data").toUtf8());
  const ScopedEnv desktop("XDG_CURRENT_DESKTOP", "KDE");
  dir_.Write("pic.jpg", Encoded({1000, 500}, "JPG"));
  BuildImage({602, 402}, {"scale=1", "load=pic.jpg"});
  stract_->RunAction("img_wallpaper*img");
  const QString bitmap = WindowsFolder() + "wallp.bmp";
  EXPECT_TRUE(bitmap.startsWith(dir_.Path() + "data"));
  QImageReader written(bitmap);
  EXPECT_EQ(written.format(), "bmp");
  EXPECT_EQ(written.size(), QSize(1000, 500));
  // Both settings are stored even though the desktop then refuses the change, as the message at
  // the end shows.
  EXPECT_EQ(platform::RegistryStore::User().ReadString("Control Panel\\Desktop", "Wallpaper"), bitmap);
  EXPECT_EQ(platform::RegistryStore::User().ReadString("Control Panel\\Desktop", "TileWallpaper"), "0");
  EXPECT_EQ(messages_.Texts(), QStringList{"Рисунок рабочего стола этой системы нельзя изменить из программы"});
}

TEST_F(PicturesTest, ImgVisibleShowsAndHidesAndAClickRunsTheAction) {
  TSkImage& image = BuildImage({602, 402}, {"width=50", "height=50", "action=picked*1"});
  stract_->RunAction("img_visible*img*0");
  EXPECT_FALSE(image.isVisible());
  // Without a second argument the command shows the image. isVisible is also false when a parent
  // is hidden, so this relies on BuildImage having shown the form.
  stract_->RunAction("img_visible*img");
  EXPECT_TRUE(image.isVisible());
  // Emitted directly, so this covers the link from the signal to the action and not the handling
  // of the mouse.
  emit image.clicked();
  EXPECT_EQ(OwnerActions(), QStringList{"picked*1"});
}

TEST_F(PicturesTest, TheMenuKeyGivesTheImageItsContextMenu) {
  Build({"[m]", "type=pop_menu", "caption=Сохранить", "action=img_save_as*img", "[img]", "type=image", "width=50",
         "height=50", "menu=m"});
  form_->show();
  TSkImage* image = Get<TSkImage>("img");
  auto* menu = stract_->Get<TSkPopMenu>("m");
  QContextMenuEvent request(QContextMenuEvent::Mouse, QPoint(10, 10), image->mapToGlobal(QPoint(10, 10)));
  // Sent straight to the image with matching local and global points, so no real mouse or focus is
  // needed.
  QApplication::sendEvent(image, &request);
  EXPECT_TRUE(menu->isVisible());
  // Closes the popup again so that it does not stay open after the test.
  menu->hide();
}

TEST_F(PicturesTest, AGifPlaysFromItsLoadAndABadOneIsReported) {
  dir_.Write("anim.gif", kAnimatedGif);
  dir_.Write("still.jpg", Encoded({10, 10}, "JPG"));
  // The two bad files come after a good one: each is reported in turn, and neither stops the build
  // or the first movie. The JPEG is a valid picture, but the gif kind does not accept it.
  Build({"[gif]", "type=gif", "load=anim.gif", "[other]", "type=gif", "load=missing.gif", "[jpeg]", "type=gif",
         "load=still.jpg"});
  TSkGif* gif = Get<TSkGif>("gif");
  ASSERT_NE(gif->Movie(), nullptr);
  // No command was sent; the load key by itself starts the movie.
  EXPECT_EQ(gif->Movie()->state(), QMovie::Running);
  EXPECT_EQ(gif->Movie()->frameCount(), 2);
  EXPECT_EQ(Get<TSkGif>("other")->Movie(), nullptr);
  EXPECT_EQ(messages_.Texts(),
            (QStringList{"Не найден файл \r\nmissing.gif", "Не удалось прочитать рисунок still.jpg"}));
}

TEST_F(PicturesTest, APicShowsTheSkinObjectItNames) {
  Build({"[pic]", "type=pic", "skin=logo*main.skn", "width=30", "height=20"});
  // The part before the asterisk in the skin key becomes the theme object's name.
  EXPECT_EQ(ThemeObjectOf(Get<TSkPic>("pic")), "logo");
}

}  // namespace
