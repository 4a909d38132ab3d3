// Documents, style sheets and pictures read by a real view through the pack scheme.
#include "HtmlFixture.h"
#include "html/PackScheme.h"
#include "html/PackUrl.h"

namespace {

using SchemeViewTest = HtmlFixture;

// The text is put together in UTF-8 and converted as a whole, so title and body must be writable
// in Windows-1251. It is passed as a C string and would end at a zero byte.
QByteArray Page(const char* utf8Body, const char* title = "Глава") {
  return Cp1251(
      (std::string("<html><head><title>") + title + "</title></head><body>" + utf8Body + "</body></html>")
          .c_str());
}

TEST_F(SchemeViewTest, PagesInWindows1251AndUtf8ReadRightSideBySide) {
  const QByteArray body = "<html><head><title>Глава</title></head><body>Привет, мир</body></html>";
  // The first two pages hold the same text in different encodings and declare neither, so only
  // their bytes can tell them apart. The third declares koi8-r, in which its six bytes spell
  // Привет; read as Windows-1251 they would give рТЙЧЕФ, so the declaration has to win.
  MakePack({{"content\\cp.htm", Cp1251(body.constData())},
            {"content\\utf.htm", body},
            {"content\\declared.htm",
             "<html><head><meta charset=\"koi8-r\"></head><body>\xF0\xD2\xC9\xD7\xC5\xD4</body></html>"}});
  THtmlEx& view = MakeView();
  for (const char* name : {"content\\cp.htm", "content\\utf.htm"}) {
    Load(view, QString::fromLatin1(name));
    EXPECT_EQ(Js(view, "document.body.innerText").toString(), QStringLiteral("Привет, мир")) << name;
    EXPECT_EQ(view.DocumentTitle(), QStringLiteral("Глава")) << name;
  }
  Load(view, "content\\declared.htm");
  EXPECT_EQ(Js(view, "document.body.innerText").toString(), QStringLiteral("Привет"));
}

TEST_F(SchemeViewTest, AMissingChapterIsReportedAndTheViewKeepsItsPage) {
  MakePack({{"content\\ch1.htm", Page("Первая")}});
  THtmlEx& view = MakeView();
  Load(view, "content\\ch1.htm");
  // The failure is known before any loading starts, so there is nothing to wait for. The message
  // names the file without its anchor, and page, current file and history stay as they were.
  EXPECT_FALSE(view.LoadFile("content\\ch9.htm#part"));
  EXPECT_EQ(messages_.Texts(), QStringList{QStringLiteral("Не найден файл (HtmlView): content\\ch9.htm")});
  EXPECT_EQ(messages_.Messages().front().kind, platform::MessageKind::Error);
  EXPECT_FALSE(view.IsLoading());
  EXPECT_EQ(view.CurrentFile(), ProgramFolder() + "content\\ch1.htm");
  EXPECT_EQ(Js(view, "document.body.innerText").toString(), QStringLiteral("Первая"));
  EXPECT_EQ(view.History().Count(), 1);
}

TEST_F(SchemeViewTest, AMissingStyleSheetIsTakenByItsNameFromTheProgramFolder) {
  // The link css/main.css resolves to content\css\main.css, which the pack does not hold, so the
  // top-level main.css must answer. local.css is found at its own path, which shows that the
  // fallback does not disturb ordinary links.
  MakePack({{"content\\ch.htm",
             "<html><head><link rel=\"stylesheet\" href=\"css/main.css\"><link rel=\"stylesheet\" "
             "href=\"css/local.css\"></head><body><p>x</p></body></html>"},
            {"main.css", "body { color: rgb(255, 0, 0) }"},
            {"content\\css\\local.css", "p { margin-left: 17px }"}});
  THtmlEx& view = MakeView();
  Load(view, "content\\ch.htm");
  EXPECT_EQ(Js(view, "getComputedStyle(document.body).color").toString(), "rgb(255, 0, 0)");
  EXPECT_EQ(Js(view, "getComputedStyle(document.querySelector('p')).marginLeft").toString(), "17px");
}

TEST_F(SchemeViewTest, PicturesLoadByTheirBytesAndNamesAUrlCannotHoldAsWritten) {
  const QByteArray png = PictureBytes("PNG", 4, 3);
  // The page is in Windows-1251, so the Cyrillic name in it is converted too. In the links %23
  // stands for # and %25 for %, as the bare characters would cut the name or begin an escape.
  MakePack({{"content\\pics.htm",
             "<html><body><img id=plain src=\"img/a.png\"><img id=scrambled src=\"img/b.bmp\"><img id=gif "
             "src=\"img/c.gif\">"
             "<img id=text src=\"img/text.gif\"><img id=spaced src=\"img/" +
                 Cp1251("рис 1") +
                 ".png\">"
                 "<img id=hash src=\"img/a%23b.png\"><img id=percent src=\"img/100%25.png\"></body></html>"},
            {"content\\img\\a.png", png},
            {"content\\img\\b.bmp", PictureBytes("BMP", 4, 3), kPackFlagScrambled},
            {"content\\img\\c.gif", kOnePixelGif, kPackFlagScrambled},
            {"content\\img\\text.gif", "no picture in these bytes"},
            {Cp1251("content\\img\\рис 1.png"), png},
            {"content\\img\\a#b.png", png},
            {"content\\img\\100%.png", png}});
  THtmlEx& view = MakeView();
  Load(view, "content\\pics.htm");
  // The widths of all pictures come back in one call as a map from id to width. A picture that
  // could not be decoded has the width 0, which is what the text posing as a GIF must give.
  const QVariantMap widths =
      Js(view, "Object.fromEntries(Array.from(document.images).map(i => [i.id, i.naturalWidth]))").toMap();
  for (const char* id : {"plain", "scrambled", "spaced", "hash", "percent"})
    EXPECT_EQ(widths.value(QString::fromLatin1(id)).toInt(), 4) << id;
  EXPECT_EQ(widths.value("gif").toInt(), 1);
  EXPECT_EQ(widths.value("text").toInt(), 0);
}

TEST_F(SchemeViewTest, APictureLoadedAsADocumentIsShownAlone) {
  MakePack({{"content\\img\\big.png", PictureBytes("PNG", 30, 20)}});
  THtmlEx& view = MakeView();
  Load(view, "content\\img\\big.png");
  EXPECT_EQ(view.CurrentFile(), ProgramFolder() + "content\\img\\big.png");
  // The engine builds a document around a bare picture; exactly one image, 30 pixels wide, shows
  // that the file came as a picture and not as text.
  EXPECT_EQ(Js(view, "document.images.length + ':' + document.images[0].naturalWidth").toString(), "1:30");
  EXPECT_EQ(view.History().Entry(0).file, ProgramFolder() + "content\\img\\big.png");
}

TEST_F(SchemeViewTest, AnchorsScrollAfterLoadingAndANewDocumentStartsAtTheTop) {
  // With no margins sec2 lies at exactly 1500. sec3 comes after another 1500 and a line of text
  // whose height depends on the font, so it is only known to lie beyond 3000. The last block
  // leaves room to scroll sec3 to the top, and the width of 3000 allows sideways scrolling.
  const QByteArray tall =
      "<html><body style=\"margin:0\"><div style=\"height:1500px;width:3000px\"></div>"
      "<a name=\"sec2\">Section 2</a><div style=\"height:1500px\"></div>"
      "<h2 id=\"sec3\" style=\"margin:0\">Section 3</h2><div style=\"height:1500px\"></div></body></html>";
  MakePack({{"content\\long.htm", tall}, {"content\\other.htm", tall}});
  THtmlEx& view = MakeView();
  Load(view, "content\\long.htm#sec2");
  EXPECT_EQ(view.DocPosition(), 1500);
  Load(view, "content\\long.htm#sec3");  // the same document only scrolls
  EXPECT_EQ(view.History().Count(), 1);
  EXPECT_GT(view.DocPosition(), 3000);
  // The view is now away from the origin both ways, so the zeros expected of the next document
  // must come from a reset.
  view.SetHorzPosition(200);
  Load(view, "content\\other.htm");
  EXPECT_EQ(view.DocPosition(), 0);
  EXPECT_EQ(view.HorzPosition(), 0);
  // The position is checked again after the scroll state is brought up to date, so that the zero
  // is not only what was set when the load began.
  ASSERT_TRUE(view.UpdateScrollState());
  EXPECT_EQ(view.DocPosition(), 0);
}

TEST_F(SchemeViewTest, ADocumentWithAHashInItsNameLoadsWholeOrWithAnAnchor) {
  // Only a # after the real file name starts an anchor: a#b.htm is a whole name, while
  // a#b.htm#sec2 is that file and the anchor sec2, which lies under a block 900 high.
  MakePack({{"content\\a#b.htm",
             "<html><head><title>Hash</title></head><body style=\"margin:0\">"
             "<div style=\"height:900px\"></div><a name=\"sec2\">2</a>"
             "<div style=\"height:900px\"></div></body></html>"}});
  THtmlEx& view = MakeView();
  Load(view, "content\\a#b.htm");
  EXPECT_EQ(view.DocumentTitle(), "Hash");
  EXPECT_EQ(view.DocPosition(), 0);
  Load(view, "content\\a#b.htm#sec2");
  EXPECT_EQ(view.DocPosition(), 900);
  EXPECT_EQ(view.CurrentFile(), ProgramFolder() + "content\\a#b.htm");
}

TEST_F(SchemeViewTest, BuiltPagesResolveTheirLinksInTheirBaseFolder) {
  // The two pictures differ in width, so 7 or 9 tells which folder a link was resolved in.
  MakePack({{"content\\img\\a.png", PictureBytes("PNG", 7, 5)},
            {"content\\test\\img\\q.png", PictureBytes("PNG", 9, 5)}});
  THtmlEx& view = MakeView();
  const QString probe = "document.title + ':' + document.images[0].naturalWidth";
  view.LoadText("<title>Проверка</title><img src=\"content/img/a.png\">");
  ASSERT_TRUE(view.WaitUntilLoaded());
  EXPECT_EQ(Js(view, probe).toString(), QStringLiteral("Проверка:7"));
  EXPECT_TRUE(view.CurrentFile().isEmpty());
  // Without a base the links start at the program folder; with this one img/q.png means
  // content\test\img\q.png, the picture 9 wide.
  view.LoadText("<title>Тест</title><img src=\"img/q.png\">", ProgramFolder() + "content\\test");
  ASSERT_TRUE(view.WaitUntilLoaded());
  EXPECT_EQ(Js(view, probe).toString(), QStringLiteral("Тест:9"));
  view.LoadLines({"<title>Журнал</title>", "<img src=\"content/img/a.png\">"});
  ASSERT_TRUE(view.WaitUntilLoaded());
  EXPECT_EQ(Js(view, probe).toString(), QStringLiteral("Журнал:7"));
  // None of the three built pages has a file to return to, so none of them enters the history.
  EXPECT_EQ(view.History().Count(), 0);
}

TEST_F(SchemeViewTest, ShowCenteredPutsTheFragmentInTheMiddle) {
  THtmlEx& view = MakeView(600, 400);
  view.ShowCentered("<span id=f style=\"display:inline-block;width:100px;height:50px\"></span>", "");
  ASSERT_TRUE(view.WaitUntilLoaded());
  // The function is called at once with the fragment's rectangle and returns the middle of it. In
  // a view of 600 by 400 that is about 300 and 200, give or take 10.
  const QVariantList box = Js(view,
                              "(r => [r.left + r.width / 2, r.top + r.height / 2])"
                              "(document.getElementById('f').getBoundingClientRect())")
                               .toList();
  // A script that fails leaves the list short, so its size must be checked before the elements are
  // read.
  ASSERT_EQ(box.size(), 2);
  EXPECT_NEAR(box[0].toDouble(), 300, 10);
  EXPECT_NEAR(box[1].toDouble(), 200, 10);
  view.ShowCentered("<span id=f>x</span>", "left");
  ASSERT_TRUE(view.WaitUntilLoaded());
  // A centred x would start near 300, so a left edge below 20 can only come from the alignment
  // asked for.
  EXPECT_LT(Js(view, "document.getElementById('f').getBoundingClientRect().left").toDouble(), 20);
}

}  // namespace

namespace {

// The engine runs inside the program and may install signal handlers of its own: a pack cut short
// while pages are shown must still read without a fault, and a page then asked for is not served.
TEST_F(SchemeViewTest, APackCutShortWhilePagesAreShownEndsNothing) {
  // Each page is 20480 letters long, far more than the 100 bytes the pack is cut to, so at most a
  // scrap of one could still be read from the file.
  const QByteArray longPage = Page(QByteArray(5 * 4096, 'x').constData());
  MakePack({{"content\\ch1.htm", longPage}, {"content\\ch2.htm", longPage, kPackFlagScrambled}});
  THtmlEx& view = MakeView();
  Load(view, "content\\ch1.htm");
  // These bytes are taken before the cut and held across it, so reading them below touches a part
  // of the file that is gone.
  const TPackBytes shown = ReadPackBytes("content\\ch1.htm");
  ASSERT_TRUE(QFile::resize(dir_.Path() + QStringLiteral("interface.dat"), 100));

  // Only the size is compared: the read must finish, but what it gives past the end of the file is
  // not promised.
  EXPECT_EQ(shown.View().toByteArray().size(), longPage.size());
  // The load still starts, because the chapter is known to the open pack; the damage is noticed
  // only when its bytes are read. That is why the wait below may end in a failed load and its
  // result is not checked.
  EXPECT_TRUE(view.LoadFile("content\\ch2.htm"));
  view.WaitUntilLoaded();
  // Two reads meet the cut, the one above and the load, yet the learner must be told exactly once.
  EXPECT_EQ(messages_.Texts(), QStringList{QStringLiteral("Архив повреждён: ") + dir_.Path() +
                                           QStringLiteral("interface.dat\r\nфайл архива изменён или укорочен "
                                                          "во время работы программы")});
  // The engine's own page for a file it cannot read, not bytes of a pack that is no longer there.
  EXPECT_FALSE(Js(view, "document.body.innerText").toString().contains(QStringLiteral("xxx")));
}

TEST_F(SchemeViewTest, TheHandlersTimeIsCountedForEveryRequestOfAPage) {
  const QByteArray png = PictureBytes("PNG", 4, 3);
  MakePack({{"content\\pics.htm",
             "<html><body><img src=\"a.png\"><img src=\"b.png\"><img src=\"c.png\"></body></html>"},
            {"content\\a.png", png},
            {"content\\b.png", png},
            {"content\\c.png", png}});
  THtmlEx& view = MakeView();
  // The times are kept for the whole process, so the requests of earlier tests must be dropped
  // before this page is counted.
  ResetSchemeTimes();
  Load(view, "content\\pics.htm");
  for (SchemeTimePart part : {SchemeTimePart::Whole, SchemeTimePart::Answer}) {
    SCOPED_TRACE(static_cast<int>(part));
    const RSchemeTimes times = SchemeTimes(part);
    // The page and its three pictures make four requests; the engine may add some of its own, so
    // only the lower limit is fixed.
    EXPECT_GE(times.requests, 4);
    EXPECT_GT(times.minNanoseconds, 0);
    EXPECT_LE(times.minNanoseconds, times.medianNanoseconds);
    EXPECT_LE(times.medianNanoseconds, times.maxNanoseconds);
    // No request is shorter than the minimum, so four requests of at least 1000 ns must add up to
    // 4000 or more. The next line uses the same reasoning for slow requests and also holds when
    // there are none.
    EXPECT_GE(times.totalNanoseconds, times.requests * times.minNanoseconds);
    EXPECT_GE(times.slowNanoseconds, times.slowRequests * kSlowRequestNanoseconds);
    EXPECT_TRUE(IsPackUrl(times.slowestUrl)) << qPrintable(times.slowestUrl.toString());
  }
  // Each request is counted once in each part, wherever its answer was computed.
  EXPECT_EQ(SchemeTimes(SchemeTimePart::Answer).requests, SchemeTimes(SchemeTimePart::Whole).requests);
  ResetSchemeTimes();
  for (SchemeTimePart part : {SchemeTimePart::Whole, SchemeTimePart::Answer}) {
    EXPECT_EQ(SchemeTimes(part).requests, 0);
    // With no requests there is no middle value to pick, and the median must then be 0.
    EXPECT_EQ(SchemeTimes(part).medianNanoseconds, 0);
  }
}

}  // namespace
