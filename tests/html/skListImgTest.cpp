// The thumbnail strip in a window: its walk by buttons, arrows and keys, the action it runs, the
// paths it writes, the hints over its thumbnails and a list file found nowhere.
#include <QWebEnginePage>

#include "controls/skButton.h"
#include "html/skListImg.h"
#include "platform/LogicalNames.h"
#include "skHTMLFixture.h"
#include "structure/Cursors.h"

namespace {

class StripTest : public SkHtmlFixture {
 protected:
  // The link cursor is static and outlives the window, so a test that leaves it on the zoom shape
  // would change what the next test sees.
  ~StripTest() override { THtmlEx::SetLinkCursor(kCursorHtmlLink); }

  // Three thumbnails named by paths above the program folder; their pictures lie under it.
  TListImg& BuildStrip(const QStringList& keys) {
    // The files lie under lower-case names while the list spells them in mixed case, so a picture
    // shows only if its path is lower-cased. The width of 40 is checked again in the page.
    for (const char* name : {"thumbs/t1.png", "thumbs/t2.png", "thumbs/t3.png", "img/next.png"})
      Write(name, PictureBytes("PNG", 40, 30));
    Write("content/strip.txt",
          "Thumbs/T1.png=..\\Big\\One.PNG;First hint\r\n"
          "thumbs\\T2.PNG=..\\big\\Two.png;Second\r\n"
          "Thumbs/t3.png=..\\Big\\Three.png;Third\r\n");
    // The keys come straight after the strip's own lines and before the html section, so they
    // belong to [strip].
    Build(QStringList{"[but_next]", "type=button", "action=own_next", "[but_prev]", "type=button",
                      "action=own_prev", "[strip]", "type=list_img", "left=0", "top=400", "width=600",
                      "height=90", "action=probe*s", "load=content\\strip.txt"} +
          keys + HtmlSection({"top=0", "height=300"}));
    TListImg* strip = stract_->Get<TListImg>("strip");
    if (!strip) ADD_FAILURE() << "no list_img object";
    EXPECT_TRUE(strip->StripView()->WaitUntilLoaded());
    return *strip;
  }

  static QString BigName(const QString& file) {
    // The list's ..\Big\One.PNG is expected as the parent of the program folder followed by
    // big\one.png, all in lower case.
    return (platform::ParentFolderOf(ProgramFolder()) + QStringLiteral("big\\") + file).toLower();
  }

  static QString RedFramedSource(TListImg& strip) {
    // A selection loads a new page, so the frame may be looked for only after that load. With no
    // item framed in red the script returns an empty string.
    EXPECT_TRUE(strip.StripView()->WaitUntilLoaded());
    return Js(*strip.StripView(),
              "(i => i ? i.getAttribute('src') : '')"
              "(document.querySelector('table[bordercolor=\"#FF0000\"] img'))")
        .toString();
  }

  TSkButton& Button(const QString& name) { return *stract_->Get<TSkButton>(name); }
};

TEST_F(StripTest, ButtonsAndArrowsWalkTheStripAndTheLastStepRunsTheActionAgain) {
  TListImg& strip = BuildStrip({"next_button=but_next", "prev_button=but_prev", "next_gif=img\\next.png"});
  EXPECT_EQ(RedFramedSource(strip), "") << "nothing is selected at load";
  // Selecting by index does not run the action: the three entries expected in owner_ below come
  // from two button clicks and one arrow click.
  strip.SelectIndex(0);
  EXPECT_FALSE(Button("but_prev").isEnabled());
  EXPECT_TRUE(Button("but_next").isEnabled());

  // Two steps from index 0 lead to 2, the last item, where the next button goes grey. Each step
  // also runs the action with the big picture's name.
  QTest::mouseClick(&Button("but_next"), Qt::LeftButton);
  QTest::mouseClick(&Button("but_next"), Qt::LeftButton);
  EXPECT_EQ(strip.CurrentIndex, 2);
  EXPECT_EQ(strip.CurrentName, BigName("three.png"));
  EXPECT_TRUE(Button("but_prev").isEnabled());
  EXPECT_FALSE(Button("but_next").isEnabled());
  EXPECT_EQ(RedFramedSource(strip), PictureSource((ProgramFolder() + "thumbs\\t3.png").toLower()));

  // One part only: the active arrow stays at the last item.
  Click(*strip.StripView(), "a[href=\"$next\"]");
  // The third entry repeats three.png: at the last item the arrow moves nothing, yet the action
  // runs again with the current name.
  ASSERT_TRUE(WaitFor([&] { return owner_.size() == 3; }));
  EXPECT_EQ(owner_, QStringList({"probe*s*" + BigName("two.png"), "probe*s*" + BigName("three.png"),
                                 "probe*s*" + BigName("three.png")}));
  EXPECT_EQ(strip.CurrentIndex, 2);
  EXPECT_TRUE(strip.StripView()->isEnabled());
}

TEST_F(StripTest, ArrowKeysMoveTheSelectionAndRunTheAction) {
  TListImg& strip = BuildStrip({});
  strip.SelectIndex(1);
  ASSERT_TRUE(strip.StripView()->WaitUntilLoaded());
  // From index 1 the first Left goes to 0, the second stays at 0 and the Right returns to 1, which
  // gives one, one, two. A step against the edge still runs the action.
  for (int key : {Qt::Key_Left, Qt::Key_Left, Qt::Key_Right}) {
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    // The key goes straight to the widget that takes the engine's input, so the test does not
    // depend on focus. sendEvent returns after the handling, hence owner_ is read without waiting.
    QApplication::sendEvent(EngineInput(*strip.StripView()), &press);
  }
  EXPECT_EQ(owner_, QStringList({"probe*s*" + BigName("one.png"), "probe*s*" + BigName("one.png"),
                                 "probe*s*" + BigName("two.png")}));
}

TEST_F(StripTest, TheStripNeitherFindsNorSizesItsText) {
  TListImg& strip = BuildStrip({});
  for (int key : {Qt::Key_F, Qt::Key_Plus, Qt::Key_0}) {
    QKeyEvent press(QEvent::KeyPress, key, Qt::ControlModifier);
    QApplication::sendEvent(EngineInput(*strip.StripView()), &press);
  }
  // The command names the html view, whose size of 150 below proves that it was carried out while
  // the strip stayed at 100.
  Run("html_zoom*html*150");
  EXPECT_FALSE(strip.StripView()->FindBarShown());
  EXPECT_EQ(strip.StripView()->TextSize(), 100) << "the window's views do not include the strip";
  EXPECT_EQ(View().TextSize(), 150);
}

TEST_F(StripTest, AThumbnailClickSelectsItWithTheLowerCaseAbsoluteNameAndShowsItsPicture) {
  TListImg& strip = BuildStrip({});
  // Without arrow pictures the links are the thumbnails alone, so index 1 is the second one.
  // getAttribute returns the text as written, where the href property would give a resolved URL.
  const QString href =
      Js(*strip.StripView(), "document.querySelectorAll('a')[1].getAttribute('href')").toString();
  EXPECT_EQ(href, BigName("two.png"));
  // Each backslash of the name becomes four in the selector, because it is unescaped twice, once
  // in the script's string and once in the CSS string, and must arrive as one.
  Click(*strip.StripView(), "a[href=\"" + QString(href).replace("\\", "\\\\\\\\") + "\"]");
  ASSERT_TRUE(WaitFor([&] { return !owner_.isEmpty(); }));
  EXPECT_EQ(owner_, QStringList{"probe*s*" + BigName("two.png")});
  EXPECT_EQ(strip.CurrentIndex, 1);
  EXPECT_EQ(RedFramedSource(strip), PictureSource((ProgramFolder() + "thumbs\\t2.png").toLower()));
  // The lower-cased paths still find the pictures on a case-sensitive disk.
  EXPECT_TRUE(WaitFor([&] {
    // A picture that failed to load also counts as complete but has a natural width of 0, so the
    // width shows that it was really found and decoded.
    return Js(*strip.StripView(),
              "Array.from(document.images).every(i => i.complete && i.naturalWidth == 40)")
        .toBool();
  }));
}

TEST_F(StripTest, HoverOverAThumbnailShowsItsHintWithTheZoomCursorAndLeavingClearsThem) {
  TListImg& strip = BuildStrip({});
  QTest::mouseMove(EngineInput(*strip.StripView()), CentreOf(*strip.StripView(), "a img"));
  // The hover is reported by the page some time after the mouse event, so the hint has to be
  // waited for; the cursor checks rely on that.
  ASSERT_TRUE(WaitFor([&] { return !strip.StripView()->toolTip().isEmpty(); }));
  EXPECT_EQ(strip.StripView()->toolTip(), "First hint");
  EXPECT_EQ(THtmlEx::LinkCursor(), kCursorZoomIn);
  EXPECT_EQ(EngineInput(*strip.StripView())->cursor().shape(), SkCursor(kCursorZoomIn).shape());

  // This point is near the lower right corner of the 600 by 90 view, clear of the three thumbnails
  // at the left: the mouse leaves the link but not the view.
  QTest::mouseMove(EngineInput(*strip.StripView()), QPoint(590, 85));
  ASSERT_TRUE(WaitFor([&] { return strip.StripView()->toolTip().isEmpty(); }));
  EXPECT_EQ(THtmlEx::LinkCursor(), kCursorHtmlLink);
}

TEST_F(StripTest, KeysSetTheArrowsCentringScrollingAndBackground) {
  // The colour is written as blue, green, red, so $00FF0000 is pure blue. A star splits an arrow
  // key into the active picture and the one for the end of the strip; with no star the second
  // stays empty.
  TListImg& strip = BuildStrip({"center=1", "scroll=true", "color=$00FF0000",
                                "next_gif=img\\n.gif*img\\n_end.gif", "prev_gif=img\\p.gif"});
  EXPECT_TRUE(strip.Centered);
  EXPECT_TRUE(strip.ScrollBarOn);
  EXPECT_TRUE(strip.StripView()->ShowHorzBar());
  EXPECT_FALSE(strip.StripView()->ShowVertBar());
  EXPECT_EQ(strip.NextImage, "img\\n.gif");
  EXPECT_EQ(strip.NextImageEnd, "img\\n_end.gif");
  EXPECT_EQ(strip.PrevImage, "img\\p.gif");
  EXPECT_EQ(strip.PrevImageStart, "");
  // The keys stand after load, so the next page shows them.
  strip.SelectIndex(1);
  ASSERT_TRUE(strip.StripView()->WaitUntilLoaded());
  EXPECT_EQ(Js(*strip.StripView(), "document.querySelectorAll('center a[href=\"$prev\"]').length").toInt(),
            1);
  EXPECT_EQ(strip.StripView()->Page()->backgroundColor(), QColor(0, 0, 255));
}

TEST_F(StripTest, ASelectionKeepsTheStripScrolledWhereItWas) {
  QStringList lines;
  // Forty items of 40 pixels take at least 1600 in a view 300 wide, so position 500 can be
  // reached.
  for (int i = 0; i < 40; ++i) lines << QString("thumbs/t1.png=pic%1.png;hint").arg(i);
  Write("thumbs/t1.png", PictureBytes("PNG", 40, 30));
  Write("content/long.txt", lines.join("\r\n").toUtf8());
  Build(QStringList{"[strip]", "type=list_img", "left=0", "top=400", "width=300", "height=90",
                    "load=content\\long.txt"} +
        HtmlSection({"top=0", "height=300"}));
  TListImg& strip = *stract_->Get<TListImg>("strip");
  ASSERT_TRUE(strip.StripView()->WaitUntilLoaded());
  strip.StripView()->SetHorzPosition(500);
  ASSERT_TRUE(strip.StripView()->UpdateScrollState());
  // Confirms that the strip really stood at 500 before the selection; otherwise the same check
  // after it would prove nothing.
  ASSERT_EQ(strip.StripView()->HorzPosition(), 500);
  strip.SelectIndex(12);
  ASSERT_TRUE(strip.StripView()->WaitUntilLoaded());
  // The selection loaded a new page, which by itself would start at 0, so the position must have
  // been carried over.
  EXPECT_EQ(strip.StripView()->HorzPosition(), 500);
  EXPECT_EQ(strip.CurrentIndex, 12);
}

TEST_F(StripTest, AListFileFoundNowhereIsReportedAndBuildsNothing) {
  // The capture has to exist before the build, since the missing list is reported while the window
  // is being built.
  const platform::MessageCapture messages;
  Build(QStringList{"[strip]", "type=list_img", "load=content\\missing.txt"} + HtmlSection());
  TListImg& strip = *stract_->Get<TListImg>("strip");
  ASSERT_EQ(messages.Texts().size(), 1);
  EXPECT_TRUE(messages.Texts()[0].startsWith("Не найден файл")) << messages.Texts()[0].toStdString();
  EXPECT_TRUE(messages.Texts()[0].contains("missing.txt"));
  EXPECT_TRUE(strip.StripItems.isEmpty());
  // With no items there is no page to load, so the view must not be left waiting for one.
  EXPECT_FALSE(strip.StripView()->IsLoading());
}

}  // namespace
