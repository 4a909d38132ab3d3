// The demo course's test, from options.txt to the journal, read from the source tree.
#include <QFileInfo>
#include <QImage>
#include <QLocale>
#include <QRandomGenerator>

#include "PageFormControls.h"
#include "TestEngineFixture.h"
#include "platform/DiskNames.h"
#include "testengine/Journal.h"
#include "testengine/Options.h"
#include "testengine/TestBuild.h"
#include "testengine/TestCheck.h"
#include "util/uArrayInt.h"

namespace {

// Builds tests from the demo course in the source tree, answers them as a learner would and checks
// the pages, grades and journal that come out. SetUp fills options and config, which Build and
// Check then use. Data runs from Build to FormControlsOf, which reads the controls out of the
// page's HTML, then to Answered, which fills them in, and to Check, whose result holds the report
// page and the journal row. The last test also saves that row and reads it back.
class DemoTest : public TestEngineFixture {
 protected:
  void SetUp() override {
    TestEngineFixture::SetUp();
    // The folder is set before ReadOptions, which looks for options.txt there and puts the folder
    // in front of the picture names.
    SetProgramFolder(QStringLiteral(PUPILBENCH_SOURCE_DIR "/content/demo/"));
    ReadOptions(options, config);
    // QLocale() gives the current default, so it has to be read before setDefault. The default is
    // shared by the whole process, and TearDown puts it back for later tests.
    previousLocale = QLocale();
    QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
  }
  void TearDown() override {
    QLocale::setDefault(previousLocale);
    TestEngineFixture::TearDown();
  }
  RBuiltTest Build(int variant, quint32 seed = 1) {
    // A new generator for each call: the same variant and seed draw the same test.
    QRandomGenerator random(seed);
    return BuildTest(options, config, variant, random);
  }
  RCheckResult Check(const RBuiltTest& test, const QList<RFormControl>& controls) {
    // 5 * 60 + 7 is 307 seconds, which the journal row shows as 00:05:07.
    return CheckAnswers(test, controls, options, {QDate(2025, 9, 1), 5 * 60 + 7});
  }
  // A learner who knows every answer; typed-in answers are given in the order of the page.
  static QList<RFormControl> Answered(QList<RFormControl> controls, const QStringList& typed) {
    // Counts text fields only, so the first typed answer goes to the first text field however many
    // other controls stand before it. Past the end of typed, value() gives an empty string.
    qsizetype next = 0;
    for (RFormControl& c : controls) {
      // At a radio button need is a mark, "1" for the right choice; at a select it is the right
      // value itself.
      if (c.kind == TFormControlKind::Radio) c.checked = c.need == QLatin1String("1");
      if (c.kind == TFormControlKind::Select) c.value = c.need;
      if (c.kind == TFormControlKind::Text) c.value = typed.value(next++);
    }
    return controls;
  }

  ROptions options;
  TArrayInt config;
  QLocale previousLocale;
};

TEST_F(DemoTest, OptionsNameTheTestFiles) {
  EXPECT_TRUE(messages.Texts().isEmpty()) << messages.Texts().join('|').toStdString();
  EXPECT_EQ(options.dirTest, QStringLiteral("content\\test\\"));
  EXPECT_EQ(options.timer, 20);
  EXPECT_EQ(options.defTextAnsver, QStringLiteral("(нет ответа)"));
  ASSERT_EQ(config.Count(), 4);
  // The four entries ask for eight questions between them, the questionCount that a built test
  // must reach.
  EXPECT_EQ(config.TotalCount(), 8);
  for (int i = 0; i < config.Count(); ++i)
    EXPECT_TRUE(PackFileExists(config.FileName(i))) << config.FileName(i).toStdString();
  for (const QString& picture : {options.trueAnsv, options.falseAnsv, options.defAnsv})
    EXPECT_FALSE(QImage(platform::FindOnDisk(picture)).isNull()) << picture.toStdString();
}

TEST_F(DemoTest, EveryVariantAndRandomDrawFillsEveryPlaceholder) {
  for (int variant = 0; variant <= 3; ++variant) {
    SCOPED_TRACE(variant);
    const RBuiltTest built = Build(variant, 100 + variant);
    EXPECT_EQ(built.questionCount, 8);
    EXPECT_EQ(built.partACount, 5);
    EXPECT_EQ(built.partBCount, 3);
    // Names without the closing bracket also catch numbered placeholders, such as answer1 and id1.
    for (const char* left : {"<answer", "<id", "<need", "<quest>", "<num>", "<ansver", "id_textfield",
                             "inputparam1", "<separ>", "<rightanswer>", "<!-- -->"}) {
      EXPECT_FALSE(built.testPage.contains(QLatin1String(left))) << left;
      EXPECT_FALSE(built.reportPage.contains(QLatin1String(left))) << left;
    }
    EXPECT_EQ(built.textAnswers.size(), 2);
    const QList<RFormControl> controls = FormControlsOf(built.testPage);
    // One right choice for each of the five part A questions.
    EXPECT_EQ(std::count_if(controls.cbegin(), controls.cend(),
                            [](const RFormControl& c) { return c.need == "1"; }),
              5);
  }
  EXPECT_TRUE(messages.Texts().isEmpty()) << messages.Texts().join('|').toStdString();
}

TEST_F(DemoTest, LinksOfTheFirstVariantReachTheTextAndTheSound) {
  const RBuiltTest built = Build(1);
  EXPECT_TRUE(built.testPage.contains(
      QStringLiteral("<a href=\"$play*content\\test\\sound1.wav\">Прослушать запись</a>")));
  EXPECT_TRUE(built.testPage.contains(
      QStringLiteral("<a href=\"$read*content\\test\\text1.htm\">Прочитать текст</a>")));
  // The links are only text in the page, so the files they lead to are looked up separately.
  EXPECT_TRUE(PackFileExists(QStringLiteral("content\\test\\sound1.wav")));
  EXPECT_TRUE(PackFileExists(QStringLiteral("content\\test\\text1.htm")));
  EXPECT_TRUE(PackFileExists(options.beforeTest));
}

TEST_F(DemoTest, RightAnswersGiveFiveAndTheReportShowsOnlyRightPictures) {
  const RBuiltTest built = Build(1);
  const RCheckResult result = Check(built, Answered(FormControlsOf(built.testPage), {"144", "6, 2"}));
  EXPECT_EQ(result.rightCount, 8);
  EXPECT_EQ(result.gradeA, QStringLiteral("5"));
  EXPECT_EQ(result.gradeB, QStringLiteral("5"));
  EXPECT_EQ(result.finalGrade, 5);
  EXPECT_EQ(result.journalRow, QStringLiteral("<tr align=\"center\"> <td>8/8</td> <td>5</td> "
                                              "<td>01.09.2025</td> <td>00:05:07</td> </tr>\r\n<insert>"));
  EXPECT_FALSE(result.reportPage.contains(QStringLiteral("<input")));
  EXPECT_FALSE(result.reportPage.contains(QStringLiteral("<select")));
  EXPECT_FALSE(result.reportPage.contains(options.falseAnsv));
  // These are the three part B answers. The alt attribute sets them apart from the radio pictures,
  // whose tag ends right after the file name.
  EXPECT_EQ(result.reportPage.count(QStringLiteral("<img src=\"") + options.trueAnsv +
                                    QStringLiteral("\" alt=\"\"> ")),
            3);
  EXPECT_TRUE(result.reportPage.contains(QStringLiteral("<img src=\"") + options.trueAnsv +
                                         QStringLiteral("\" alt=\"\"> Париж")));
}

TEST_F(DemoTest, UnansweredTestGivesTwoAndShowsTheRightAnswers) {
  const RBuiltTest built = Build(2);
  // FormControlsOf sets neither checked nor value, so its controls go to Check unanswered.
  const RCheckResult result = Check(built, FormControlsOf(built.testPage));
  EXPECT_EQ(result.rightCount, 0);
  EXPECT_EQ(result.finalGrade, 2);
  const QString wrong = QStringLiteral("<img src=\"") + options.falseAnsv + QStringLiteral("\" alt=\"\"> ");
  const QString right = QStringLiteral("<img src=\"") + options.trueAnsv + QStringLiteral("\" alt=\"\"> ");
  // The two typed answers show the default text. The third part B answer has none, so before
  // "бежать" below the wrong picture is followed straight by the line break.
  EXPECT_EQ(result.reportPage.count(wrong + QStringLiteral("(нет ответа)")), 2);
  EXPECT_TRUE(result.reportPage.contains(right + QStringLiteral("Москва")));
  // The right answer "$23#-3" as the learner reads it.
  EXPECT_TRUE(result.reportPage.contains(right + QStringLiteral("3 # -3")));
  EXPECT_FALSE(result.reportPage.contains(QStringLiteral("$23#-3")));
  EXPECT_TRUE(result.reportPage.contains(wrong + QStringLiteral("<br><img src=\"") + options.trueAnsv +
                                         QStringLiteral("\" alt=\"\"> бежать")));
  // Each radio question shows the right choice and the neutral picture at the others.
  EXPECT_EQ(result.reportPage.count(QStringLiteral("<img src=\"") + options.trueAnsv + QStringLiteral("\">")),
            5);
  EXPECT_FALSE(result.reportPage.contains(QStringLiteral("<input")));
}

TEST_F(DemoTest, CheckedTestGoesIntoTheDemoJournal) {
  const RBuiltTest built = Build(3);
  const RCheckResult result = Check(built, Answered(FormControlsOf(built.testPage), {"Котенок", "толстой"}));
  EXPECT_EQ(result.rightCount, 8);
  ASSERT_EQ(AddJournalRow(options.dirJournal, result.journalRow), QString());
  const QString journal = JournalPageText(options.dirJournal).text;
  EXPECT_TRUE(journal.contains(
      QStringLiteral("<td>8/8</td> <td>5</td> <td>01.09.2025</td> <td>00:05:07</td> </tr>\r\n<insert>")));
  EXPECT_TRUE(journal.contains(QStringLiteral("Журнал результатов")));
  EXPECT_TRUE(journal.contains(QStringLiteral("<img src=\"") + ProgramFolder() +
                               QStringLiteral("Content\\img\\arrow-read.gif\"")));
  // JournalPageText returns decoded text with the picture path filled in, so the encoding is
  // checked on the file's own bytes.
  QFile file(JournalFile(options.dirJournal));
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const QByteArray bytes = file.readAll();
  EXPECT_EQ(platform::DetectEncoding(bytes), platform::TextEncoding::Cp1251);
  EXPECT_TRUE(platform::DecodeCp1251(bytes).contains(QStringLiteral("<td>8/8</td>")));
}

}  // namespace
