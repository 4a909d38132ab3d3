// Find in page: the bar of an HTML view, its keys and commands, on the engine's own find.
#include <QLabel>
#include <QLineEdit>

#include "Typing.h"
#include "html/FindBar.h"
#include "skHTMLFixture.h"

namespace {

// Four "лес" in three spellings of case, text that looks like a pattern and like markup, and
// markup that is no text.
const char kForestPage[] =
    "<html><head><meta charset=\"utf-8\"></head><body>"
    "<p>Лес шумит. Весь лес в снегу.</p><p><b>ЛЕС</b> и лесник.</p>"
    "<p>Формула a.b*(c) и тег &lt;b&gt; в тексте.</p></body></html>";

// Runs searches in a real loaded page and checks the match count, the bar's count text and whether
// the bar is shown. A search starts from a call on the view, a key or a command, and the engine
// answers it later, so Counted has to come between a search or a step and the reading of its
// result. A cleared search is read at once, without that wait. The page, the window and the
// gathered messages belong to one test, since the fixture is made anew for each.
class FindInPage : public SkHtmlFixture {
 protected:
  TSkHtml& OpenForest() {
    Write("forest.htm", kForestPage);
    TSkHtml& view = Build(HtmlSection());
    Load(view, "forest.htm");
    return view;
  }

  // Waits for the engine's count; false when it does not come in time.
  static bool Counted(THtmlEx& view) { return WaitFor([&] { return !view.IsFinding(); }); }
  // The bar's text holds the current match and the total, as "1 из 4", and is empty once the
  // search is cleared or a new page is loaded.
  static QString Count(THtmlEx& view) { return view.FindBar()->CountText(); }

  // The key goes straight to the edit box, wherever the focus is, so a test needs no focus change
  // before it.
  void KeyToEdit(THtmlEx& view, int key, Qt::KeyboardModifiers modifiers = {}) {
    QTest::keyClick(view.FindBar()->Edit(), static_cast<Qt::Key>(key), modifiers);
  }
};

TEST_F(FindInPage, TheTextIsFoundLiterallyWithoutRegardToCase) {
  TSkHtml& view = OpenForest();
  const struct {
    const char* text;
    int matches;
  } cases[] = {
      {"лес", 4},       // "Лес", "лес", "ЛЕС", "лесник"
      {"ЛЕС ШУМИТ", 1},
      {"a.b*(c)", 1},   // no pattern: the dot, the star and the brackets are themselves
      {"a.b", 1},
      {".*", 0},
      {"(c", 1},        // an unbalanced bracket is a character
      {"<b>", 1},       // the page's text, not its markup
      {"</p>", 0},
      {"ёлка", 0},
  };
  // One view serves all cases in turn, so a count left from the case before shows up as a wrong
  // number: ".*" expects 0 right after a text found once.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    view.FindInPage(QString::fromUtf8(c.text));
    ASSERT_TRUE(Counted(view));
    EXPECT_EQ(view.FindMatches(), c.matches);
    // The first match becomes the current one by itself, so four matches read "1 из 4". None reads
    // "0 из 0" and not an empty text, which stands for no search at all.
    EXPECT_EQ(Count(view), QStringLiteral("%1 из %2").arg(c.matches > 0 ? 1 : 0).arg(c.matches));
  }
}

TEST_F(FindInPage, NextAndPreviousWalkTheMatchesRoundTheEnds) {
  TSkHtml& view = OpenForest();
  view.FindInPage("лес");
  ASSERT_TRUE(Counted(view));
  QStringList walked{Count(view)};
  // From 1 of 4, three steps forward reach 4 and the fourth goes round to 1; the first step back
  // goes round to 4 and the second gives 3.
  for (bool backward : {false, false, false, false, true, true}) {
    view.FindNext(backward);
    // Waiting after every step records each position before the next step moves on.
    ASSERT_TRUE(Counted(view));
    walked << Count(view);
  }
  EXPECT_EQ(walked, (QStringList{"1 из 4", "2 из 4", "3 из 4", "4 из 4", "1 из 4", "4 из 4", "3 из 4"}));
}

TEST_F(FindInPage, CtrlFOpensTheBarAndItsKeysFindCloseAndClear) {
  TSkHtml& view = OpenForest();
  // The page has the focus and not the bar, so this tries Ctrl+F as it comes from the page.
  view.Viewer()->setFocus();
  SendKey(QEvent::KeyPress, Qt::Key_F, Qt::ControlModifier);
  ASSERT_TRUE(view.FindBarShown());
  EXPECT_TRUE(WaitFor([&] { return view.FindBar()->Edit()->hasFocus(); })) << "the learner types at once";

  TypeText(view.FindBar()->Edit(), "лес");
  ASSERT_TRUE(Counted(view));
  EXPECT_EQ(Count(view), "1 из 4") << "typing finds";
  KeyToEdit(view, Qt::Key_Return);
  ASSERT_TRUE(Counted(view));
  EXPECT_EQ(Count(view), "2 из 4");
  KeyToEdit(view, Qt::Key_Return, Qt::ShiftModifier);
  ASSERT_TRUE(Counted(view));
  EXPECT_EQ(Count(view), "1 из 4");

  // The focus returns to the page, so F3 and Shift+F3 are tried from there, while Enter above was
  // given to the edit box.
  view.Viewer()->setFocus();
  SendKey(QEvent::KeyPress, Qt::Key_F3, {});
  ASSERT_TRUE(Counted(view));
  EXPECT_EQ(Count(view), "2 из 4");
  SendKey(QEvent::KeyPress, Qt::Key_F3, Qt::ShiftModifier);
  ASSERT_TRUE(Counted(view));
  EXPECT_EQ(Count(view), "1 из 4");

  KeyToEdit(view, Qt::Key_Escape);
  EXPECT_FALSE(view.FindBarShown());
  EXPECT_EQ(view.FindMatches(), 0) << "the marks are cleared";
  EXPECT_EQ(Count(view), "");

  SendKey(QEvent::KeyPress, Qt::Key_F, Qt::ControlModifier);
  EXPECT_TRUE(view.FindBarShown());
  EXPECT_EQ(view.FindBar()->Text(), "лес") << "the bar opens again on the last text";
  SendKey(QEvent::KeyPress, Qt::Key_Escape, {});
  EXPECT_FALSE(view.FindBarShown()) << "Esc in the page closes the bar too";
}

TEST_F(FindInPage, InAWindowThatEscClosesEscClosesTheBarFirst) {
  Write("forest.htm", kForestPage);
  // The page is loaded by the section's own load line, so the test waits for the view instead of
  // calling Load.
  TSkHtml& view = Build(QStringList{"esc_close=1"} + HtmlSection() + QStringList{"load=forest.htm"});
  ASSERT_TRUE(view.WaitUntilLoaded());
  view.FindInPage("лес");
  ASSERT_TRUE(Counted(view));
  KeyToEdit(view, Qt::Key_Escape);
  EXPECT_FALSE(view.FindBarShown());
  EXPECT_TRUE(form_->isVisible()) << "the bar took the Esc";
  view.FindInPage("лес");
  // Esc comes without a wait for the count, so the bar has to close even if the search is still
  // unanswered.
  SendKey(QEvent::KeyPress, Qt::Key_Escape, {});
  EXPECT_FALSE(view.FindBarShown()) << "Esc in the page closes the open bar";
  EXPECT_TRUE(form_->isVisible());
  SendKey(QEvent::KeyPress, Qt::Key_Escape, {});
  EXPECT_FALSE(form_->isVisible()) << "with the bar closed, Esc closes the window";
}

TEST_F(FindInPage, CommandsOpenTheBarWithTheirTextAndGoToTheNextMatch) {
  OpenForest();
  // Only the first two stars separate: the command, the view's name "html", and then the whole
  // rest as the text.
  Run("html_find*html*a.b*(c)");
  ASSERT_TRUE(Counted(View()));
  EXPECT_TRUE(View().FindBarShown());
  EXPECT_EQ(View().FindBar()->Text(), "a.b*(c)") << "a star in the text is the text's";
  EXPECT_EQ(Count(View()), "1 из 1");

  Run("html_find*html*лес");
  ASSERT_TRUE(Counted(View()));
  Run("html_find_next*html");
  ASSERT_TRUE(Counted(View()));
  EXPECT_EQ(Count(View()), "2 из 4");

  Run("html_find*html*");
  EXPECT_EQ(View().FindMatches(), 0) << "an empty text clears";
  EXPECT_EQ(Count(View()), "");
  EXPECT_TRUE(owner_.isEmpty()) << owner_.join('\n').toStdString();
}

TEST_F(FindInPage, ALongTextIsAnsweredInTime) {
  TSkHtml& view = OpenForest();
  // Both texts are 10000 characters long: one letter repeated, and the four characters of "лес "
  // 2500 times, whose single piece is on the page though the whole is not.
  for (const QString& text : {QString(10000, u'л'), QStringLiteral("лес ").repeated(2500)}) {
    Run("html_find*html*" + text);
    ASSERT_TRUE(Counted(view));
    EXPECT_EQ(view.FindMatches(), 0);
    EXPECT_EQ(Count(view), "0 из 0");
  }
  Run("html_find*html*лес");
  ASSERT_TRUE(Counted(view));
  EXPECT_EQ(Count(view), "1 из 4") << "the view finds on afterwards";
}

TEST_F(FindInPage, TheBarShowsTheWholeCountBesideTheEditBoxInsideTheView) {
  // 1200 matches make the count text longer than the small pages do, which is what the width check
  // needs.
  Write("many.htm", "<html><body><p>" + QByteArray("лес ").repeated(1200) + "</p></body></html>");
  TSkHtml& view = Build(HtmlSection());
  Load(view, "many.htm");
  view.FindInPage("лес");
  ASSERT_TRUE(Counted(view));
  ASSERT_EQ(Count(view), "1 из 1200");
  const auto* count = view.FindBar()->findChild<QLabel*>();
  ASSERT_NE(count, nullptr);
  // The layout takes in the new count text only when events run; the geometry read before that
  // could be the old one.
  QApplication::processEvents();
  EXPECT_GE(count->width(), count->sizeHint().width()) << "the count is not cut";
  EXPECT_LE(view.FindBar()->Edit()->geometry().right(), count->geometry().left()) << "nor under the edit box";
  EXPECT_TRUE(view.Viewer()->geometry().contains(view.FindBar()->geometry()));
}

TEST_F(FindInPage, ANewPageDropsTheOldCountAndIsSearchedOnEnter) {
  TSkHtml& view = OpenForest();
  Write("other.htm", "<html><body><p>Лес и ещё раз лес.</p></body></html>");
  view.FindInPage("лес");
  ASSERT_TRUE(Counted(view));
  Load(view, "other.htm");
  EXPECT_EQ(Count(view), "") << "the count of the page before is no count of this one";
  EXPECT_TRUE(view.FindBarShown());
  // The bar kept its text over the load, so Enter alone searches the new page, which has two
  // matches where the old one had four.
  KeyToEdit(view, Qt::Key_Return);
  ASSERT_TRUE(Counted(view));
  EXPECT_EQ(Count(view), "1 из 2");
}

}  // namespace
