// The skinned scroll bars and the form controls of a page.
#include <QScrollBar>
#include <QWheelEvent>

#include "HtmlFixture.h"

namespace {

using ViewStateTest = HtmlFixture;

// Larger than the view in both directions, so both bars are needed, and without a margin, so the
// scroll ranges follow from the plain sizes.
const QByteArray kBigPage =
    "<html><body style=\"margin:0\"><div style=\"width:2000px;height:5000px\"></div></body></html>";

TEST_F(ViewStateTest, TheSkinnedBarsFollowThePageAndMoveIt) {
  Write("big.htm", kBigPage);
  Write("small.htm", "<p>short</p>");
  THtmlEx& view = MakeView(600, 400);
  Load(view, "big.htm");
  QScrollBar* vert = view.VertBar();
  QScrollBar* horz = view.HorzBar();
  // Visible bars are not enough to go on: the client width must also have dropped below 600, which
  // shows that the page was measured again with the bars in place.
  ASSERT_TRUE(WaitFor(
      [&] { return vert->isVisible() && horz->isVisible() && view.ScrollState().clientWidth < 600; }));
  const RScrollState& state = view.ScrollState();
  EXPECT_EQ(state.clientWidth, 600 - vert->width());
  EXPECT_EQ(state.clientHeight, 400 - horz->height());
  // The range is the page's height less the visible part. With a bar 16 thick, for example, 384
  // would be visible and the maximum would be 4616.
  EXPECT_EQ(vert->maximum(), 5000 - state.clientHeight);
  EXPECT_EQ(vert->pageStep(), state.clientHeight);
  EXPECT_EQ(horz->maximum(), 2000 - state.clientWidth);
  // The horizontal bar takes the full width and the vertical one ends above it, so the corner
  // belongs to the horizontal bar.
  EXPECT_EQ(horz->geometry(), QRect(0, 400 - horz->height(), 600, horz->height()));
  EXPECT_EQ(vert->geometry(), QRect(600 - vert->width(), 0, vert->width(), 400 - horz->height()));
  EXPECT_EQ(vert->property("themeObject").toString(), "default");

  view.SetDocPosition(300);
  EXPECT_EQ(vert->value(), 300);
  vert->setValue(1200);  // as a drag of the thumb does
  horz->setValue(150);
  // Moving a bar reaches the page asynchronously, so the state is asked for again on each try
  // until both positions have arrived.
  ASSERT_TRUE(WaitFor(
      [&] { return view.UpdateScrollState() && view.DocPosition() == 1200 && view.HorzPosition() == 150; }));

  // Two notches towards the user, without Ctrl, so the page scrolls. The event goes to the
  // viewer's focus proxy, the engine's own input widget; the viewer itself would not pass it to
  // the page.
  QWheelEvent wheel(QPointF(100, 100), view.mapToGlobal(QPointF(100, 100)), QPoint(), QPoint(0, -240),
                    Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
  QApplication::sendEvent(view.Viewer()->focusProxy(), &wheel);
  ASSERT_TRUE(WaitFor([&] { return view.DocPosition() > 1200; }));  // reported by the page itself
  EXPECT_EQ(vert->value(), view.DocPosition());

  view.SetShowVertBar(false);
  EXPECT_FALSE(vert->isVisible());
  Load(view, "small.htm");
  ASSERT_TRUE(WaitFor([&] { return !horz->isVisible(); }));
  // With the vertical bar switched off and the horizontal one not needed, the viewer gets back the
  // whole 600 by 400.
  EXPECT_EQ(view.Viewer()->geometry(), QRect(0, 0, 600, 400));
}

TEST_F(ViewStateTest, AResizeKeepsTheBarsInStep) {
  Write("wide.htm",
        "<html><body style=\"margin:0\"><div style=\"width:900px;height:10px\"></div></body></html>");
  THtmlEx& view = MakeView(600, 300);
  Load(view, "wide.htm");
  ASSERT_TRUE(WaitFor([&] { return view.HorzBar()->isVisible(); }));
  // The page is 900 wide: too wide for 600, but it fits in 1000. At 10 high it needs no vertical
  // bar, so the viewer's width must equal the view's.
  view.resize(1000, 300);
  ASSERT_TRUE(WaitFor([&] { return !view.HorzBar()->isVisible(); }));
  EXPECT_EQ(view.Viewer()->width(), 1000);
}

// The gaps are deliberate: a type in capitals, a checkbox without a value, a text box without a
// type and controls lacking need, testtype or separ.
const QByteArray kForm =
    "<html><body><form>"
    "<input type=radio id=a1 name=q1 need=1 testtype=2 separ=\";\" value=\"v1\">"
    "<input type=RADIO id=a2 name=q1 value=\"v2\" checked>"
    "<input type=checkbox id=c1 name=q2 need=0>"
    "<select id=s1 name=q3><option value=\"a\">Альфа</option><option value=\"b\" "
    "selected>Бета</option></select>"
    "<input id=t1 name=q4 value=\"x\">"
    "<textarea id=ta name=q5>long</textarea>"
    "</form></body></html>";

TEST_F(ViewStateTest, FormControlsAreReadInDocumentOrderAndWrittenBack) {
  Write("test.htm", kForm);
  THtmlEx& view = MakeView();
  Load(view, "test.htm");
  QList<RPageControl> controls = view.ReadFormControls().value_or(QList<RPageControl>());
  // Kinds come back in lower case and missing attributes as empty strings. The checkbox without a
  // value reads "on", HTML's default, and the input without a type is "text". For the select, the
  // value is "b" while the shown text is the label of that option.
  const QList<RPageControl> expected = {{"radio", "a1", "q1", "1", "2", ";", false, "v1", "v1", {}},
                                        {"radio", "a2", "q1", "", "", "", true, "v2", "v2", {}},
                                        {"checkbox", "c1", "q2", "0", "", "", false, "on", "on", {}},
                                        {"select",
                                         "s1",
                                         "q3",
                                         "",
                                         "",
                                         "",
                                         false,
                                         "b",
                                         QStringLiteral("Бета"),
                                         {{"a", QStringLiteral("Альфа")}, {"b", QStringLiteral("Бета")}}},
                                        {"text", "t1", "q4", "", "", "", false, "x", "x", {}},
                                        {"textarea", "ta", "q5", "", "", "", false, "long", "long", {}}};
  ASSERT_EQ(controls.size(), expected.size());
  for (qsizetype i = 0; i < controls.size(); ++i) EXPECT_TRUE(controls[i] == expected[i]) << "control " << i;

  // Both radio buttons share the name q1, so checking one and clearing the other is the only
  // consistent pair.
  controls[0].checked = true;
  controls[1].checked = false;
  controls[2].checked = true;
  // Only the value is set; the shown text must follow from the page's own options when the
  // controls are read again.
  controls[3].value = "a";
  controls[4].value = QStringLiteral("ответ");
  controls[5].value = "";
  ASSERT_TRUE(view.WriteFormControls(controls));
  const QList<RPageControl> written = view.ReadFormControls().value_or(QList<RPageControl>());
  ASSERT_EQ(written.size(), 6);
  EXPECT_TRUE(written[0].checked);
  EXPECT_FALSE(written[1].checked);
  EXPECT_TRUE(written[2].checked);
  EXPECT_EQ(written[3].shownText, QStringLiteral("Альфа"));
  EXPECT_EQ(written[4].value, QStringLiteral("ответ"));
  EXPECT_EQ(written[5].value, "");

  // Five controls against the page's six are refused.
  EXPECT_FALSE(view.WriteFormControls(controls.mid(1)));  // not the page's controls
  // Here the count is right but one kind differs from the page's, which is refused too. The text
  // box still holds its earlier answer afterwards.
  controls[4].kind = "checkbox";
  EXPECT_FALSE(view.WriteFormControls(controls));
  EXPECT_EQ(view.ReadFormControls().value_or(QList<RPageControl>()).value(4).value, QStringLiteral("ответ"));
}

// The view asks the page for its scroll state when the engine has loaded it; the engine answers what is
// still pending as the page is destroyed, and a view going away must not take that for its load.
TEST_F(ViewStateTest, AViewDestroyedBeforeThePageAnswersReportsNoLoad) {
  Write("page.htm", "<p>text</p>");
  // Held by a pointer because the window has to die in the middle of the load, not at the end of
  // the test.
  auto window = std::make_unique<QWidget>();
  auto* view = new THtmlEx(window.get());
  window->show();
  QObject receiver;
  int loadsReported = 0;
  QObject::connect(view, &THtmlEx::loadFinished, &receiver, [&] { ++loadsReported; });
  bool askedThePage = false;
  QObject::connect(view->Page(), &QWebEnginePage::loadFinished, &receiver, [&] {
    // Records that the view still counted as loading when the engine was done. Without this the
    // test could pass although no answer was pending.
    askedThePage = view->IsLoading();
    // deleteLater rather than delete, since this runs inside a signal of the page that goes away
    // with the window. release() also empties the pointer, which the wait below looks for.
    window.release()->deleteLater();
  });
  ASSERT_TRUE(view->LoadFile("page.htm"));
  ASSERT_TRUE(WaitFor([&] { return window == nullptr; }));
  // Gives the deletion and any late answers time to run before the reports are counted.
  RunEvents(100);
  EXPECT_TRUE(askedThePage);
  EXPECT_EQ(loadsReported, 0);
}

}  // namespace
