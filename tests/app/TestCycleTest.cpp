// The main window's test cycle on a small course: commands, keys, countdown, listening limit,
// journal, reading window, printing and the hand-over to the calling program.
#include <QDate>
#include <QDir>
#include <QFile>
#include <QLocale>
#include <QScrollBar>
#include <QTest>

#include "SmallCourse.h"
#include "structure/skPopMenu.h"
#include "structure/uFORM.h"
#include "windows/uProgress.h"

namespace {

// Opens the window on the one-minute course as SmallCourse writes it. Tests that need other window
// or start page files write them, reset the window and open it again.
class TestCycle : public SmallCourse {
 protected:
  void SetUp() override {
    SmallCourse::SetUp();
    OpenWindow();
  }
  // The page's controls as the check reads them: kind, checked state and value.
  QStringList ControlStates() {
    // One string per control, such as "radio:1:" followed by the value for a ticked radio button,
    // so two readings of a page can be compared as lists.
    QStringList states;
    for (const RPageControl& c : Controls()) states << c.kind + ':' + (c.checked ? "1" : "0") + ':' + c.value;
    return states;
  }
  // Counts the opening tag that a journal row is written with. The template's own table has no
  // such tag, so an empty journal gives 0.
  int JournalRows() { return JournalText().count(QStringLiteral("<tr align=\"center\">")); }
  // Sends the button's event straight to the sound window's structure, with no mouse involved.
  // Nothing here closes the window: callers count on the play action to end it, as WithModal
  // requires.
  void ClickPlay(QWidget& modal) {
    auto* sound = dynamic_cast<TfrmSound*>(&modal);
    ASSERT_NE(sound, nullptr);
    sound->Structure().ControlEvent(sound->Structure().Get<TSkSpeedButton>("but_play"));
  }
};

// ---- commands

TEST_F(TestCycle, EachCommandOfTheTableFromAnOpenTest) {
  struct Case {
    const char* action;
    const char* page;  // shown afterwards
    bool testOpen;
    // Null means that the command must produce no message.
    const char* message;
  };
  // The rows also show the finer rules: Test_Examen works in spite of its capitals, goto*2 leads
  // to the start page while goto*1 is reported, and an unknown command is reported by its name
  // without the parameters.
  const Case cases[] = {
      {"go_examen", "test", true, nullptr},
      {"test_rep", "test", true, nullptr},
      {"act_instruction", "start", false, nullptr},
      {"test_go", "start", false, nullptr},
      {"show_test", "start", false, nullptr},
      {"goto*2", "start", false, nullptr},
      {"goto*1", "test", true, "goto"},
      {"Test_Examen", "report", false, nullptr},
      {"go_diary", "journal", false, nullptr},
      {"no_such_command*1*2", "test", true, "no_such_command"},
      // Only the first command runs: the click would start a new test.
      {"test_go//click_spbut*but_test_go", "start", false, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.action);
    // Opens a test before each command, so that a row does not depend on the one before it.
    // Messages are cleared after this step, so those compared below come from the command alone.
    RunAndWait("go_examen");
    messages.Clear();
    RunAndWait(QString::fromLatin1(c.action));
    EXPECT_EQ(PageShown(), c.page);
    EXPECT_EQ(window->TestOpen(), c.testOpen);
    EXPECT_EQ(messages.Texts(), c.message ? QStringList{QString::fromLatin1(c.message)} : QStringList());
  }
}

TEST_F(TestCycle, ACommandLinkOfAPageStartsTheTestWithoutWaitingOnThePage) {
  WriteCourseFile("test/before.htm",
                  "<html><head><title>start</title></head><body><a id=\"go\" href=\"$go_examen\">Тест</a>"
                  "</body></html>\n");
  // The first window has already loaded the old start page, so a new one is built to pick up the
  // page with the link.
  window.reset();
  OpenWindow();
  QElapsedTimer took;
  took.start();
  // click() itself has no value; the trailing "true" gives the script a result that shows it ran
  // to its end.
  ASSERT_TRUE(Js("document.getElementById('go').click(); true").toBool());
  while (!Button("but_test_examen").isVisible() && took.elapsed() < 15000) RunEvents(20);
  // Each wait on the page would otherwise run to its time limit.
  EXPECT_LT(took.elapsed(), THtmlEx::kScriptTimeoutMs);
  EXPECT_EQ(PageShown(), "test");
  EXPECT_TRUE(window->TestOpen());
}

TEST_F(TestCycle, ShowTestBringsTheMainPageBackToTheFront) {
  // A cover page before the main one; the test objects are on the second page.
  WriteCourseFile("struct_main.txt", "[frmCover]\ntype=form\n" + QString::fromUtf8(kMainStructure));
  // Reopened because the structure now has two pages: the cover has index 0 and the page with the
  // test objects index 1.
  window.reset();
  OpenWindow();
  ASSERT_EQ(Stract().PageIndex(), 1);
  // Puts the cover in front by hand, so that show_test has something to undo. Without this the
  // active page would be 1 already and the check would prove nothing.
  Stract().Window()->SetActivePage(0);
  RunAndWait("show_test");
  EXPECT_EQ(Stract().Window()->ActivePageIndex(), 1);
  EXPECT_EQ(PageShown(), "start");
}

TEST_F(TestCycle, ApplicationCommandsOfTheFormActionAreDropped) {
  // "height=600" occurs once in the structure, in the form's own section, so the action ends up on
  // the form and not on a control.
  WriteCourseFile("struct_main.txt", QString::fromUtf8(kMainStructure)
                                         .replace("height=600\n", "height=600\naction=go_examen\n"));
  window.reset();
  OpenWindow();
  EXPECT_EQ(PageShown(), "start");
  EXPECT_FALSE(window->TestOpen());
  EXPECT_TRUE(messages.Texts().isEmpty()) << messages.Texts().join('|').toStdString();
}

TEST_F(TestCycle, ParametersAreResolvedLikeTheEnginesOwn) {
  // Replaces the file dialog for the length of this test. The parameter .WAV must reach it as the
  // filter *.wav, in lower case and with the star added.
  const TSkStract::OpenFileDialogSeam::Override dialog(TSkStract::OpenFileDialog, [](const QString& filter) {
    EXPECT_EQ(filter, QStringLiteral("*.wav"));
    return QStringLiteral("test\\sound.wav");
  });
  // open_file(...) is replaced by the chosen name before play runs. The backslash path then
  // resolves to a file in the program folder, with forward slashes.
  WithModal([&] { Run("play*open_file(.WAV)"); },
            [&](QWidget& modal) {
              EXPECT_EQ(window->SoundWindow().FileName(), Prog() + "test/sound.wav");
              modal.close();
            });
}

TEST_F(TestCycle, ShowMainStartsTheCallingProgramWithThePlacementAndCloses) {
  struct Case {
    const char* program;
  };
  // The second case has no calling program: the call is still expected, with an empty file name in
  // front of the same parameters.
  for (const Case& c : {Case{"/opt/caller/run"}, Case{""}}) {
    SCOPED_TRACE(c.program);
    // OpenWindow hands returnProgram to the window's constructor, so it has to be set before the
    // window is rebuilt.
    returnProgram = QString::fromLatin1(c.program);
    window.reset();
    OpenWindow();
    // The numbers come back in the expected parameters: left 30, top 40, width 700 and height 500
    // give "30#40#700#500" after the leading "0#".
    window->setGeometry(30, 40, 700, 500);
    QStringList calls;
    const auto record = [&calls](const QString& file, const QString& parameters, const QString& verb) {
      calls << file + '|' + parameters + '|' + verb;
      // The recorder starts nothing and returns false; the window is expected to close all the
      // same.
      return false;
    };
    const TSkForm::ShellOpenSeam::Override shellRecorder(TSkForm::ShellOpen, record);
    Run("show_main");
    EXPECT_EQ(calls, QStringList{QString::fromLatin1(c.program) + "|0#30#40#700#500|open"});
    EXPECT_FALSE(window->isVisible());
  }
}

TEST_F(TestCycle, PrintOpensThePreviewOnlyOnTheStartPageAndTheJournal) {
  const ScopedEnv printer("PUPILBENCH_PDF_PRINTER", (dir.Path() + "print.pdf").toUtf8());
  WriteCourseFile(
      "struct_print.txt",
      "[frmPreview]\ntype=form\nwidth=600\nheight=400\n\n[ScrollBox]\ntype=scroll_box\nalign=client\n\n"
      "[label_number]\ntype=label\n\n[label_zoom]\ntype=label\n\n[label_zoom_print]\ntype=label\n");
  struct Case {
    const char* state;
    bool preview;
  };
  // The order matters, because a test keeps the print mode of the state before it. The first
  // go_examen follows the start state with mode 2 and gets a preview; the second follows the
  // report with mode 0 and gets none. The journal sets the mode back to 2.
  const Case cases[] = {{"test_go", true},
                        {"go_examen", true},
                        {"test_examen", false},
                        {"go_examen", false},
                        {"go_diary", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.state);
    RunAndWait(QString::fromLatin1(c.state));
    bool opened = false;
    // WithModal would fail where no window opens, which is the right outcome for two of these
    // cases, so the polling is done here and just notes what it saw.
    QTimer poll;
    poll.setInterval(10);
    QObject::connect(&poll, &QTimer::timeout, [&] {
      if (QWidget* modal = QApplication::activeModalWidget()) {
        opened = modal != window.get();
        modal->close();
      }
    });
    poll.start();
    // Blocks while a preview is open; the timer closes it from within. Without a preview it
    // returns straight away and opened stays false.
    Run("print");
    poll.stop();
    EXPECT_EQ(opened, c.preview);
  }
  EXPECT_TRUE(messages.Texts().isEmpty()) << messages.Texts().join('|').toStdString();
}

// ---- keys

TEST_F(TestCycle, CtrlDigitBuildsThatVariantOnceAndCtrlOFillsTheRightAnswers) {
  // Key presses reach the shortcuts of the active window, so activation has to be complete before
  // the first one is sent.
  window->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
  QTest::keyClick(window.get(), Qt::Key_2, Qt::ControlModifier);
  ASSERT_TRUE(Html().WaitUntilLoaded());
  EXPECT_EQ(PageShown(), "test");
  // The choice of a variant holds for the one build: by now the mode is off again.
  EXPECT_FALSE(window->VariantMode());
  const QString text = PageText();
  // The questions must come in file order. indexOf gives -1 for missing text, which would pass
  // this comparison, hence the separate check that the first position is at least 0.
  EXPECT_LT(text.indexOf(QStringLiteral("Третий вопрос")), text.indexOf(QStringLiteral("Четвёртый вопрос")));
  EXPECT_GE(text.indexOf(QStringLiteral("Третий вопрос")), 0);
  EXPECT_FALSE(text.contains(QStringLiteral("Первый вопрос")));
  EXPECT_TRUE(text.contains(QStringLiteral("Шестой вопрос")));

  // Building the test brought up the progress window, which can take the activation. Ctrl+O would
  // be lost if it were sent before the main window is active again.
  ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()))
      << "the keys come back to the window after the progress window";
  QTest::keyClick(window.get(), Qt::Key_O, Qt::ControlModifier);
  QStringList checkedNeeds;
  QString typed;
  for (const RPageControl& c : Controls()) {
    if (c.kind == "radio" && c.checked) checkedNeeds << c.need;
    if (c.kind == "text") typed = c.value;
  }
  // Two radio questions, so two ticked buttons, both with need 1. A wrong or additional tick would
  // change the list.
  EXPECT_EQ(checkedNeeds, (QStringList{"1", "1"}));
  // The right answer is written "$1а,б" in the course; what is typed is the text after the
  // notation's prefix.
  EXPECT_EQ(typed, QStringLiteral("а,б"));
  RunAndWait("test_examen");
  // Two radio questions and one typed-in answer: the filled values must also pass the real check,
  // not just look right in the page.
  EXPECT_EQ(window->RightCount(), 3);
  EXPECT_TRUE(messages.Texts().isEmpty()) << messages.Texts().join('|').toStdString();
}

TEST_F(TestCycle, TheKeyboardActionsAreCtrlOneToNineAndCtrlO) {
  // Indexes 0 to 8 stand for Ctrl+1 to Ctrl+9 and index 9 for Ctrl+O. Other tests use these
  // indexes to pick a variant.
  for (int i = 0; i < 9; ++i)
    EXPECT_EQ(window->KeyboardAction(i)->shortcut(), QKeySequence(QStringLiteral("Ctrl+%1").arg(i + 1)));
  EXPECT_EQ(window->KeyboardAction(9)->shortcut(), QKeySequence(QStringLiteral("Ctrl+O")));
  // trigger() runs the action directly, so unlike a key press it needs no active window. Index 0
  // builds variant1, with the first and the fifth question.
  window->KeyboardAction(0)->trigger();
  ASSERT_TRUE(Html().WaitUntilLoaded());
  EXPECT_TRUE(PageText().contains(QStringLiteral("Первый вопрос")));
  EXPECT_TRUE(PageText().contains(QStringLiteral("Пятый вопрос")));
}

TEST_F(TestCycle, CtrlOChangesNothingOutsideAnOpenTest) {
  // Every page here holds inputs that Ctrl+O would fill if it acted.
  WriteCourseFile("test/before.htm",
                  "<html><head><title>start</title></head><body><input type=\"radio\" need=\"1\"><input "
                  "type=\"text\" id=\"1\" "
                  "need=\"x\"></body></html>\n");
  WriteCourseFile("test/a_rtitle.htm", "<h2 id=\"report\">Итоги</h2><input type=\"radio\" need=\"1\">\n");
  WriteCourseFile("content/Journal.htm",
                  "<html><head><title>journal</title></head><body><input type=\"radio\" "
                  "need=\"1\"><insert></body></html>\n");
  for (const char* state : {"test_go", "test_examen", "go_diary"}) {
    SCOPED_TRACE(state);
    // Each state is entered from an open test, so this also shows that leaving the test is enough
    // to switch Ctrl+O off.
    RunAndWait("go_examen");
    RunAndWait(QString::fromLatin1(state));
    const QStringList before = ControlStates();
    // Guards the comparison below: two empty lists would be equal even if the inputs had not made
    // it into the page.
    EXPECT_FALSE(before.isEmpty());
    window->KeyboardAction(9)->trigger();
    EXPECT_EQ(ControlStates(), before);
  }
}

// ---- countdown

TEST_F(TestCycle, TheCountdownShowsTheTimeLeftAndChecksAtZero) {
  // The ticks are called directly, so a full minute passes without waiting. From 00:01:00, one
  // tick gives 59 seconds left, 58 more give 1, and the 60th reaches zero and checks the test.
  RunAndWait("go_examen");
  EXPECT_TRUE(window->Timer().isActive());
  EXPECT_EQ(window->Timer().interval(), 1000);
  EXPECT_FALSE(Label("label_timer").isHidden());
  EXPECT_EQ(Label("label_timer").FullCaption(), "00:01:00");
  window->TimerTimer();
  EXPECT_EQ(Label("label_timer").FullCaption(), "00:00:59");
  for (int tick = 0; tick < 58; ++tick) window->TimerTimer();
  EXPECT_EQ(Label("label_timer").FullCaption(), "00:00:01");
  EXPECT_EQ(PageShown(), "test");
  window->TimerTimer();
  EXPECT_EQ(PageShown(), "report");
  EXPECT_FALSE(window->Timer().isActive());
  // The journal holds the time used, not the time left: the whole minute.
  EXPECT_TRUE(JournalText().contains(QStringLiteral("<td>00:01:00</td>")));
  // A tick that comes after the check must not check again, so there is still one row.
  window->TimerTimer();
  EXPECT_EQ(JournalRows(), 1);
}

TEST_F(TestCycle, CheckingStopsTheCountdownForGood) {
  RunAndWait("go_examen");
  // Ten ticks leave 50 seconds. The 60 ticks after the check would be enough to bring the
  // countdown to zero if it were still live, and a second row would appear.
  for (int tick = 0; tick < 10; ++tick) window->TimerTimer();
  RunAndWait("test_examen");
  EXPECT_FALSE(window->Timer().isActive());
  for (int tick = 0; tick < 60; ++tick) window->TimerTimer();
  EXPECT_EQ(JournalRows(), 1);
  // 60 seconds less the 50 left gives the 10 seconds used.
  EXPECT_TRUE(JournalText().contains(QStringLiteral("<td>00:00:10</td>")));
}

TEST_F(TestCycle, TheRealTimerTicksEverySecond) {
  RunAndWait("go_examen");
  // Long enough for the ticks at 1 and 2 seconds, with 300 ms to spare for a late one, and short
  // of the third. 60 - 2 = 58.
  RunEvents(2300);
  EXPECT_EQ(Label("label_timer").FullCaption(), "00:00:58");
}

// ---- listening limit

TEST_F(TestCycle, ASoundPlaysTwiceThenTheLimitIsShown) {
  // The second name differs in capitals and has blanks around it, yet it has to count as the same
  // sound. If it had a limit of its own, the third call would open the window again.
  for (const char* name : {"test\\sound.wav", " TEST\\Sound.WAV "})
    WithModal([&] { Run(QStringLiteral("play*") + QString::fromLatin1(name)); },
              [&](QWidget& modal) { ClickPlay(modal); });
  // Runs without WithModal because no window is expected: the limit is used up and the message is
  // captured, so the call returns.
  Run("play*test\\sound.wav");
  // Both entries have the same spelling, that of the file on disk, whichever way the name was
  // written in the command.
  EXPECT_EQ(played, (QStringList{Prog() + "test/sound.wav", Prog() + "test/sound.wav"}));
  EXPECT_EQ(messages.Texts(), QStringList{QStringLiteral("Количество прослушиваний закончилось")});
  EXPECT_EQ(messages.Messages().front().kind, platform::MessageKind::Warning);
}

TEST_F(TestCycle, TheSoundWindowOffersThePlaysLeft) {
  // Covers the count and the Russian word form that goes with it: "2 раза" at first, "1 раз" after
  // one play.
  WithModal([&] { Run("play*test\\sound.wav"); },
            [&](QWidget& modal) {
              EXPECT_EQ(window->SoundWindow().Structure().Get<TSkLabel>("label_sound")->FullCaption(),
                        QStringLiteral("Ещё 2 раза"));
              modal.close();  // closed without playing: nothing is used up
            });
  // This play is the one that uses up a listening; the closed window before it left the count at
  // two.
  WithModal([&] { Run("play*test\\sound.wav"); }, [&](QWidget& modal) { ClickPlay(modal); });
  WithModal([&] { Run("play*test\\sound.wav"); },
            [&](QWidget& modal) {
              EXPECT_EQ(window->SoundWindow().Structure().Get<TSkLabel>("label_sound")->FullCaption(),
                        QStringLiteral("Ещё 1 раз"));
              modal.close();
            });
  EXPECT_EQ(played.size(), 1);
}

TEST_F(TestCycle, AMissingSoundFileIsReportedAndCostsNoPlay) {
  Run("play*test\\missing.wav");
  // The path in the message is the program folder in native form followed by the name as the
  // command gave it, with its backslash.
  EXPECT_EQ(messages.Texts(),
            QStringList{QStringLiteral("Звуковой файл не найден: ") + QDir::toNativeSeparators(Prog()) +
                        QStringLiteral("test\\missing.wav")});
  EXPECT_TRUE(played.isEmpty());
}

TEST_F(TestCycle, TheSoundLinkOfAQuestionPlaysIt) {
  window->KeyboardAction(0)->trigger();  // variant 1 holds the question with the sound
  ASSERT_TRUE(Html().WaitUntilLoaded());
  // Takes the href that the build put into the page and hands it to the link handler, which covers
  // the sound link template from the options as well as the command.
  WithModal(
      [&] { Html().HandleLinkClick(Js("document.getElementById('sound').getAttribute('href')").toString()); },
      [&](QWidget& modal) { ClickPlay(modal); });
  EXPECT_EQ(played, QStringList{Prog() + "test/sound.wav"});
}

// ---- journal

TEST_F(TestCycle, TheJournalGainsARowPerCheckAndClearingEmptiesIt) {
  // The default locale belongs to the whole process, so it is put back at the end for the tests
  // that follow.
  QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
  EXPECT_FALSE(Button("but_diary").isEnabled());
  // The first check creates the journal and the second adds to it, so both ways of writing a row
  // are covered.
  for (int check = 0; check < 2; ++check) {
    RunAndWait("go_examen");
    RunAndWait("test_examen");
  }
  EXPECT_TRUE(Button("but_diary").isEnabled());
  EXPECT_EQ(JournalRows(), 2);
  // Nothing is answered, so 0 of the 3 questions are right, and the check comes before a first
  // tick, so the time used is zero.
  const QString row =
      QStringLiteral("<tr align=\"center\"> <td>0/3</td> <td>2</td> <td>%1</td> <td>00:00:00</td> </tr>")
          .arg(QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy")));
  // Both rows stand in front of <insert> in the order they were written, with CR LF line ends as
  // in the template.
  EXPECT_TRUE(JournalText().contains(row + "\r\n" + row + "\r\n<insert>")) << JournalText().toStdString();
  RunAndWait("go_diary");
  EXPECT_EQ(PageShown(), "journal");
  EXPECT_EQ(PageHtml().count(QStringLiteral("<td>0/3</td>")), 2);
  Stract().Get<TSkPopMenu>("menu_html")->ItemAt(0)->trigger();  // clear_diary
  ASSERT_TRUE(Html().WaitUntilLoaded());
  EXPECT_EQ(PageShown(), "journal");
  // The page has to be shown anew after clearing; the file is checked separately below.
  EXPECT_EQ(PageHtml().count(QStringLiteral("<td>0/3</td>")), 0);
  EXPECT_EQ(JournalRows(), 0);
  // Clearing leaves a journal file without rows, and the button goes by the file's existence, not
  // by its content.
  EXPECT_TRUE(Button("but_diary").isEnabled());
  QLocale::setDefault(QLocale::system());
  EXPECT_TRUE(messages.Texts().isEmpty()) << messages.Texts().join('|').toStdString();
}

TEST_F(TestCycle, AJournalThatCannotBeWrittenIsReportedAndTheReportStillShows) {
  // A file where the journal folder should be.
  dir.Write("data/Results", "not a folder");
  RunAndWait("go_examen");
  // Waits past the save delay with half a second to spare, so that the save fails before the check
  // does. This fixes the order of the two messages compared below.
  RunEvents(TfrmMain::kChangeDelayMs + 500);  // the first save of the test
  RunAndWait("test_examen");
  EXPECT_EQ(PageShown(), "report");
  // The test in progress could not be kept either; that is said once, as the test opens.
  ASSERT_EQ(messages.Texts().size(), 2);
  EXPECT_TRUE(messages.Texts()[0].endsWith(QStringLiteral("незаконченный тест не сохраняется")));
  EXPECT_TRUE(messages.Texts()[1].startsWith(QStringLiteral("Не удалось создать папку журнала")));
  // No journal file could be made, so the button stays disabled although a test was checked. The
  // rest of the report state is in place, as but_rep_test shows.
  EXPECT_FALSE(Button("but_diary").isEnabled());
  EXPECT_FALSE(Button("but_rep_test").isHidden());
}

// ---- the report

TEST_F(TestCycle, TheReportShowsThePicturesOfTheAnswers) {
  // Variant 2 has two questions with two choices each, and the picture counts below build on that.
  window->KeyboardAction(1)->trigger();
  ASSERT_TRUE(Html().WaitUntilLoaded());
  // The first question answered right, the second wrong, the typed-in answer wrong.
  QList<RPageControl> page = Controls();
  // Becomes false at the first radio button. If the page had none, the loop would change nothing
  // and the check after it fails.
  bool first = true;
  for (RPageControl& c : page) {
    if (c.kind != "radio") continue;
    // Part A comes first in the page, so its first control belongs to the first question. The
    // buttons of a question share a name, so a different name means the second one.
    const bool secondQuestion = c.name != page.first().name;
    // Ticks the right choice (need 1) in the first question and the wrong one (need 0) in the
    // second. The text input is skipped and stays empty.
    c.checked = secondQuestion ? c.need == "0" : c.need == "1";
    first = false;
  }
  EXPECT_FALSE(first);
  // Until here just the local copy was changed; this puts the ticks into the page, where the check
  // reads them.
  ASSERT_TRUE(Html().WriteFormControls(page));
  RunAndWait("test_examen");
  EXPECT_EQ(window->RightCount(), 1);
  const QString shown = PageHtml();
  // Counts pictures by the start of the tag in cAnsverTemplate, so that option and this text must
  // agree. The counts 3 + 2 + 1 make six: four choices, the given answer and the right typed-in
  // answer.
  const auto count = [&shown](const QString& picture) {
    return shown.count(QStringLiteral("<img src=\"") + picture);
  };
  EXPECT_EQ(count(window->Options().trueAnsv), 3) << "two right choices and the right typed-in answer";
  EXPECT_EQ(count(window->Options().falseAnsv), 2) << "the wrong choice and the empty input";
  EXPECT_EQ(count(window->Options().defAnsv), 1) << "the other choice of the question answered right";
  // The empty input is shown in the report as the text set by defTextAnsver.
  EXPECT_TRUE(PageText().contains(QStringLiteral("(пусто)")));
  // The pictures are found through the program folder.
  EXPECT_TRUE(Js("Array.from(document.images).every(i => i.complete && i.naturalWidth === 1)").toBool());
}

TEST_F(TestCycle, TheProgressWindowShowsWhileThePageLoadsAndHidesAfterwards) {
  QList<bool> shownWhileLoading;
  // Notes the progress window's visibility at each loading step, as it is hidden again by the time
  // RunAndWait returns.
  QObject::connect(&Html(), &THtmlEx::loadProgress,
                   [&] { shownWhileLoading << window->ProgressWindow()->isVisible(); });
  window->ProgressWindow()->show();
  window->ProgressWindow()->close();  // by hand: the next build shows it all the same
  RunAndWait("go_examen");
  ASSERT_FALSE(shownWhileLoading.isEmpty());
  // One visible step is enough; the test does not demand that the window is up at each of them.
  EXPECT_TRUE(shownWhileLoading.contains(true));
  EXPECT_FALSE(window->ProgressWindow()->isVisible());
  EXPECT_EQ(window->ProgressWindow()->Position(), 100);
  // Emptied so that the report has to show the progress window itself and cannot pass on what the
  // test page left in the list.
  shownWhileLoading.clear();
  RunAndWait("test_examen");
  EXPECT_TRUE(shownWhileLoading.contains(true));
  EXPECT_FALSE(window->ProgressWindow()->isVisible());
}

// ---- reading window

TEST_F(TestCycle, TheReadingWindowWidensUntilTheTextFits) {
  // The readiness condition for WithModal: the page is loaded, its width is known, and the visible
  // width is within 20 pixels of it. Without the test for a width above 0, a page not yet measured
  // would count as fitting.
  const auto fits = [](QWidget& modal) {
    auto* view = modal.findChild<TSkHtml*>();
    return view && !view->IsLoading() && view->ScrollState().width > 0 &&
           view->ScrollState().clientWidth >= view->ScrollState().width - 20;
  };
  WithModal([&] { Run("read*test\\text.htm"); },
            [&](QWidget& modal) {
              auto* view = modal.findChild<TSkHtml*>();
              ASSERT_NE(view, nullptr);
              EXPECT_TRUE(dynamic_cast<TfrmFORM*>(&modal));
              EXPECT_EQ(view->DocumentTitle(), "text");
              const RScrollState& state = view->ScrollState();
              EXPECT_GE(state.clientWidth, state.width - 20);
              // Shows that the widening stopped at the first width that fits. For a page 560 wide
              // the visible width must reach 540, while 5 pixels less must fall short of it.
              EXPECT_LT(state.clientWidth - 5, state.width - 20) << "one step less would not have fitted";
              EXPECT_GT(modal.width(), 400);
              // 400 is the width in struct_read.txt and 5 the step, so the growth has to be a
              // multiple of 5.
              EXPECT_EQ((modal.width() - 400) % 5, 0);
              modal.close();
            },
            fits);
  EXPECT_EQ(window->findChildren<TfrmFORM*>().size(), 0) << "the window is freed when it closes";
  EXPECT_TRUE(messages.Texts().isEmpty()) << messages.Texts().join('|').toStdString();
}

// ---- the window itself

TEST_F(TestCycle, TheFirstActivationMovesTheWindowUpOnce) {
  // The fixture's window has been shown already, so a new one is built without OpenWindow, which
  // leaves room to place it before its first activation.
  window.reset();
  window = std::make_unique<TfrmMain>(QString());
  window->move(100, 200);
  window->show();
  window->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
  // The first activation moves the window up by 11 pixels, from 200 to 189.
  EXPECT_EQ(window->y(), 189);
  // A second window takes the activation away, so that the main window can be activated once more.
  // Another move would put it at 178; it has to stay at 189.
  QWidget other;
  other.show();
  other.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
  window->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
  EXPECT_EQ(window->y(), 189);
}

}  // namespace
