// Test generation: drawing, page assembly and the filling of each question.
#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <limits>
#include <optional>
#include <set>

#include "LiteralSteps.h"
#include "TestEngineFixture.h"
#include "testengine/Options.h"
#include "testengine/PageFragment.h"
#include "testengine/QuestionFile.h"
#include "testengine/TestBuild.h"
#include "util/uArrayInt.h"

namespace {

// ---- One question -------------------------------------------------------------------------

class FillQuestionTest : public ::testing::Test {
 protected:
  // The outcome of one fill: both page texts as FillQuestion left them, the last answer id it gave
  // out, and the id and text pairs it recorded for typed answers.
  struct RFilled {
    QString test;
    QString report;
    int lastAnswerId = 0;
    RTextAnswers textAnswers;
  };

  // Wraps the question in a LISTDATA root so that it can be parsed like a whole question file,
  // then fills copies of both texts in place. A failed parse leaves no first child, which the
  // check reports. Pass answerIdBefore to imitate earlier questions on the page: with 10, the
  // first answer gets id 11.
  RFilled Fill(const char* questionXml, const QString& test, const QString& report, int entryType = 0,
               quint32 seed = 1, int answerIdBefore = 0) {
    const TQuestionFile file(QByteArray("<LISTDATA>") + questionXml + "</LISTDATA>");
    EXPECT_TRUE(file.Root().first_child());
    QRandomGenerator random(seed);
    // The braces fill the state by position: options, generator, entry type, last id used, and an
    // empty table of typed answers. A new or moved member of RFillState has to be matched here and
    // in the comparison test below.
    RFillState state{options, random, entryType, answerIdBefore, {}};
    RFilled filled{test, report, 0, {}};
    FillQuestion(file, file.Root().first_child(), filled.test, filled.report, state);
    filled.lastAnswerId = state.answerId;
    filled.textAnswers = state.textAnswers;
    return filled;
  }

  // Fill hands these options to every question, so a test that needs links or a folder sets them
  // before it calls Fill.
  ROptions options;
  platform::MessageCapture messages;
};

// The first answer of a block is the right one, here 4. The mixed spelling of text and TEXT makes
// the tests depend on element names being matched without regard to case, and the spaces around
// the question have to be trimmed.
constexpr const char* kThreeAnswers =
    "<q><QUESTBLOCK1><TEXT> Сколько будет 2+2? </TEXT></QUESTBLOCK1>"
    "<QUESTBLOCK2><text>4</text><TEXT>5</TEXT><text>3</text></QUESTBLOCK2></q>";

// Builds numbered slots by putting the slot number in place of each capital K, so the body may
// hold no other capital K. With 2 and "[<answerK>]" it gives
// "<ans1>[<answer1>]</ANS1><ans2>[<answer2>]</ANS2>". The closing tag is in capitals on purpose of
// the tests: an unused slot is only cut if case is ignored.
QString SlotTemplate(int slotCount, const QString& body) {
  QString text;
  for (int k = 1; k <= slotCount; ++k) {
    QString slot = body;
    slot.replace(QStringLiteral("K"), QString::number(k));
    text += QStringLiteral("<ansK>").replace(QLatin1Char('K'), QString::number(k)) + slot +
            QStringLiteral("</ANSK>").replace(QLatin1Char('K'), QString::number(k));
  }
  return text;
}

// With three answers and four slots, the fourth slot has to vanish from both pages, whatever the
// shuffle. The loop runs over 30 seeds because one seed shows only one order; together they must
// put the right answer into each of the slots 1 to 3.
TEST_F(FillQuestionTest, ThreeAnswersFillThreeOfFourSlotsAndTheRightOneCarriesNeedOne) {
  const QString test =
      QStringLiteral("<quest>") + SlotTemplate(4, QStringLiteral("[<answerK>|<idK>|<needK>]"));
  const QString report =
      QStringLiteral("<quest>") + SlotTemplate(4, QStringLiteral("<td tdparamK><answerK>"));
  const QStringList answers = {QStringLiteral("4"), QStringLiteral("5"), QStringLiteral("3")};
  std::set<int> rightSlots;
  for (quint32 seed = 1; seed <= 30; ++seed) {
    const RFilled filled = Fill(kThreeAnswers, test, report, 0, seed);
    SCOPED_TRACE(filled.test.toStdString());
    EXPECT_FALSE(filled.test.contains(QStringLiteral("ans4"), Qt::CaseInsensitive));
    EXPECT_FALSE(filled.report.contains(QStringLiteral("ans4"), Qt::CaseInsensitive));
    EXPECT_TRUE(filled.test.startsWith(QStringLiteral("Сколько будет 2+2?<ans1>")));
    EXPECT_EQ(filled.lastAnswerId, 3);
    // Answer i has the id i + 1 wherever it lands; only the right one has need 1.
    static const QRegularExpression slot(QStringLiteral("<ans(\\d)>\\[([^|]*)\\|(\\d+)\\|(\\d)\\]"));
    // Counting the matches keeps the loop from passing with nothing checked when the pattern fits
    // no slot.
    int found = 0;
    for (const QRegularExpressionMatch& m : slot.globalMatch(filled.test)) {
      ++found;
      const qsizetype answer = answers.indexOf(m.captured(2));
      ASSERT_GE(answer, 0);
      EXPECT_EQ(m.captured(3).toInt(), answer + 1);
      EXPECT_EQ(m.captured(4), answer == 0 ? QStringLiteral("1") : QStringLiteral("0"));
      // The report marks a cell by answer id and not by slot number. If answer 5, which has id 2,
      // lands in slot 1, the report must hold "<ans1><td tdparam2id>5</ANS1>".
      const QString reportSlot = QStringLiteral("<ans%1><td tdparam%2id>%3</ANS%1>")
                                     .arg(m.captured(1), m.captured(3), m.captured(2));
      EXPECT_TRUE(filled.report.contains(reportSlot)) << reportSlot.toStdString();
      if (answer == 0) rightSlots.insert(m.captured(1).toInt());
    }
    EXPECT_EQ(found, 3);
  }
  // The right answer has to reach every slot over the seeds, which a filling that always kept file
  // order would fail.
  EXPECT_EQ(rightSlots, (std::set<int>{1, 2, 3}));
  EXPECT_TRUE(messages.Texts().isEmpty());
}

// Two things switch the shuffle off: entry type 5, and a RIGHTANSWER element, even an empty one.
// The expected text is the same for all ten seeds, so a single random draw that reached the slots
// would show up.
TEST_F(FillQuestionTest, TypeFiveAndARightAnswerElementKeepFileOrder) {
  const QString test = SlotTemplate(3, QStringLiteral("[<answerK>|<needK>]"));
  const QString expected = QStringLiteral("<ans1>[4|1]</ANS1><ans2>[5|0]</ANS2><ans3>[3|0]</ANS3>");
  constexpr const char* withRightAnswer =
      "<q><QUESTBLOCK1><TEXT>?</TEXT></QUESTBLOCK1><QUESTBLOCK2><text>4</text><text>5</text><text>3</text>"
      "</QUESTBLOCK2><RIGHTANSWER separ=\";\"/></q>";
  for (quint32 seed = 1; seed <= 10; ++seed) {
    EXPECT_EQ(Fill(kThreeAnswers, test, QString(), 5, seed).test, expected);
    // Type 0 would normally shuffle, so the fixed order here comes from the element alone. Its
    // separ attribute also fills the report's separator.
    const RFilled filled = Fill(withRightAnswer, test, QStringLiteral("(<separ>)"), 0, seed);
    EXPECT_EQ(filled.test, expected);
    EXPECT_EQ(filled.report, QStringLiteral("(;)"));
  }
}

TEST_F(FillQuestionTest, LaterPlaceholdersMatchTextThatEarlierStepsInserted) {
  // The question text brings "<answer2>", the first answer "<need2>": both are filled by the steps
  // that come after the ones that inserted them.
  constexpr const char* cascading =
      "<q><QUESTBLOCK1><TEXT><![CDATA[Выберите <answer2>]]></TEXT></QUESTBLOCK1>"
      "<QUESTBLOCK2><text><![CDATA[A<need2>]]></text><text>B</text></QUESTBLOCK2></q>";
  // Type 5 keeps file order, so the trace is fixed. Answer 1 puts "A<need2>" into slot 1, then
  // answer 2 replaces every <answer2>, the one in the question text included, and every <need2>,
  // which turns the first slot into "A0,1".
  const RFilled filled =
      Fill(cascading, QStringLiteral("<quest>|<ans1><answer1>,<need1></ans1>|<ans2><answer2>,<need2></ans2>"),
           QStringLiteral("<quest>|<td tdparam1><answer1>|<td tdparam2><answer2>"), 5);
  EXPECT_EQ(filled.test, QStringLiteral("Выберите B|<ans1>A0,1</ans1>|<ans2>B,0</ans2>"));
  // The numbered need placeholders are filled on the test page only, so the one that answer 1
  // brought stays in the report.
  EXPECT_EQ(filled.report, QStringLiteral("Выберите B|<td tdparam1id>A<need2>|<td tdparam2id>B"));
}

// A template with an <ansver> block has no numbered slots. The block is lifted out together with
// the eight characters after its closing tag, and one filled copy per answer, each led by a line
// break, goes to <ansver_place>. That is why the digits and the letters A to H are missing from
// the results while "tail" survives.
TEST_F(FillQuestionTest, AnswerBlockGivesEachAnswerItsOwnBlockAndIdInANewOrder) {
  const QString test = QStringLiteral(
      "<table><ansver><tr id=\"<id1>\" "
      "need=\"<need1>\"><answer1></tr></ansver>12345678<ansver_place></table>");
  const QString report = QStringLiteral("<ansver><td tdparam1><answer1></ansver>ABCDEFGHtail<ansver_place>");
  std::set<QString> orders;
  for (quint32 seed = 1; seed <= 20; ++seed) {
    const RFilled filled = Fill(kThreeAnswers, test, report, 0, seed, 10);
    SCOPED_TRACE(filled.test.toStdString());
    static const QRegularExpression block(
        QStringLiteral("\r\n<tr id=\"(\\d+)\" need=\"(\\d)\">([^<]*)</tr>"));
    QString order;
    QString expectedReport = QStringLiteral("tail");
    // Ids go on from the 10 passed to Fill, so the three blocks must carry 11, 12 and 13. The
    // final check against 13 also proves that exactly three blocks matched.
    int expectedId = 10;
    for (const QRegularExpressionMatch& m : block.globalMatch(filled.test)) {
      EXPECT_EQ(m.captured(1).toInt(), ++expectedId);  // ids run in page order
      EXPECT_EQ(m.captured(2),
                m.captured(3) == QStringLiteral("4") ? QStringLiteral("1") : QStringLiteral("0"));
      // The expected report is put together from what the test page shows, so both pages must list
      // the answers in the same order with the same ids.
      expectedReport += QStringLiteral("\r\n<td tdparam%1id>%2").arg(m.captured(1), m.captured(3));
      order += m.captured(3);
    }
    EXPECT_EQ(expectedId, 13);
    EXPECT_TRUE(filled.test.startsWith(QStringLiteral("<table>\r\n<tr id=\"11\"")));
    EXPECT_TRUE(filled.test.endsWith(QStringLiteral("</tr></table>")));
    EXPECT_EQ(filled.report, expectedReport);
    orders.insert(order);
  }
  // Three answers have six orders; seeing at least three of them over 20 seeds shows a real
  // shuffle without depending on particular draws.
  EXPECT_GE(orders.size(), 3u);
}

// Both blocks share the <id1>, <id2> placeholders, and the first block is filled first. Its only
// answer gets id 1 and uses up both <id1> places. The second block's answers get 2, 3 and 4, but
// the 2 finds no place left, so the options end up with 1, 3 and 4. The title keeps the second
// block in file order, and the unused fourth option is cut.
TEST_F(FillQuestionTest, SecondBlockFillsItsOwnSlotsAndTheIdsTheFirstLeft) {
  constexpr const char* withSecondBlock =
      "<q><QUESTBLOCK1><TEXT>Столица?</TEXT></QUESTBLOCK1><QUESTBLOCK2><text>Москва</text></QUESTBLOCK2>"
      "<QUESTBLOCK3><title>Города</title><text>Москва</text><text>Париж</text><text>Лондон</text></"
      "QUESTBLOCK3></q>";
  const QString test = QStringLiteral(
      "<title2>: <select id=\"<id1>\" need=\"<answer1>\">"
      "<ans2_1><option id=\"<id1>\"><answer2_1></option></ans2_1>"
      "<ans2_2><option id=\"<id2>\"><answer2_2></option></ans2_2>"
      "<ans2_3><option id=\"<id3>\"><answer2_3></option></ans2_3>"
      "<ans2_4><option id=\"<id4>\"><answer2_4></option></ans2_4></select>");
  const RFilled filled = Fill(withSecondBlock, test, QString());
  EXPECT_EQ(filled.test, QStringLiteral("Города: <select id=\"1\" need=\"Москва\">"
                                        "<ans2_1><option id=\"1\">Москва</option></ans2_1>"
                                        "<ans2_2><option id=\"3\">Париж</option></ans2_2>"
                                        "<ans2_3><option id=\"4\">Лондон</option></ans2_3></select>"));
  EXPECT_EQ(filled.lastAnswerId, 4);
}

// Only a title keeps the second block in file order; without one its answers are shuffled and
// <title2> stays in the page. QUESTBLOCK2 is empty but has to be there, since a question without
// it stops being filled before the second block.
TEST_F(FillQuestionTest, SecondBlockWithoutTitleIsShuffled) {
  constexpr const char* untitled =
      "<q><QUESTBLOCK1><TEXT>?</TEXT></QUESTBLOCK1><QUESTBLOCK2/>"
      "<QUESTBLOCK3><text>a</text><text>b</text><text>c</text></QUESTBLOCK3></q>";
  std::set<QString> orders;
  for (quint32 seed = 1; seed <= 20; ++seed) {
    const RFilled filled =
        Fill(untitled, QStringLiteral("<title2>:<answer2_1><answer2_2><answer2_3>"), QString(), 0, seed);
    EXPECT_TRUE(filled.test.startsWith(QStringLiteral("<title2>:")));
    // The prefix "<title2>:" is nine characters long, so what remains is just the order of the
    // three letters.
    orders.insert(filled.test.mid(9));
  }
  EXPECT_GE(orders.size(), 3u);
  for (const QString& order : orders) EXPECT_EQ(order.size(), 3) << order.toStdString();
}

// Every case starts after id 7. A text input takes the next id, 8, and a typed right answer is
// recorded under the latest id given out, so it shares the input's id when there is one and falls
// back to 7 when there is none.
TEST_F(FillQuestionTest, TextInputAndTypedRightAnswer) {
  struct Case {
    const char* name;
    const char* rightAnswer;  // the RIGHTANSWER element, or ""
    QString test, report;
    QString filledTest, filledReport;
    int lastId;
    RTextAnswers table;
  };
  const QString test = QStringLiteral("<quest> <input type=\"text\" id=\"<id_textfield>\">");
  const QString report = QStringLiteral(
      "(<separ>) <input inputparam1>[<need>]<rans> <input value=\"<need>\"> <rightanswer></rans>");
  // An empty RIGHTANSWER still fills the separator, while a missing one leaves it; in both cases
  // the <rans> part is cut and <need> becomes empty text. An "id=" already in the report means
  // that inputparam1 is left alone and no id is used up.
  const Case cases[] = {
      {"right answer",
       "<RIGHTANSWER separ=\";\"> 42 </RIGHTANSWER>",
       test,
       report,
       "Сколько? <input type=\"text\" id=\"8\">",
       "(;) <input id=\"8\">[42]<rans> <input value=\"42\" id=\"8\" testtype=\"B\"> 42</rans>",
       8,
       {{"8", "42"}}},
      {"empty right answer",
       "<RIGHTANSWER separ=\",\"/>",
       test,
       report,
       "Сколько? <input type=\"text\" id=\"8\">",
       "(,) <input id=\"8\">[]",
       8,
       {}},
      {"no right answer",
       "",
       test,
       report,
       "Сколько? <input type=\"text\" id=\"8\">",
       "(<separ>) <input id=\"8\">[]",
       8,
       {}},
      {"input on the report only",
       "",
       "<quest>",
       "<input inputparam1>",
       "Сколько?",
       "<input id=\"8\">",
       8,
       {}},
      {"report that has an id already",
       "",
       "<quest>",
       "<b id=\"x\"></b><input inputparam1>",
       "Сколько?",
       "<b id=\"x\"></b><input inputparam1>",
       7,
       {}},
      {"right answer without an input",
       "<RIGHTANSWER>да</RIGHTANSWER>",
       "<quest>",
       "<input value=\"<need>\">",
       "Сколько?",
       "<input value=\"да\" id=\"7\" testtype=\"B\">",
       7,
       {{"7", "да"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string xml = std::string("<q><QUESTBLOCK1><TEXT>Сколько?</TEXT></QUESTBLOCK1><QUESTBLOCK2/>") +
                            c.rightAnswer + "</q>";
    const RFilled filled = Fill(xml.c_str(), c.test, c.report, 0, 1, 7);
    EXPECT_EQ(filled.test, c.filledTest);
    EXPECT_EQ(filled.report, c.filledReport);
    EXPECT_EQ(filled.lastAnswerId, c.lastId);
    EXPECT_EQ(filled.textAnswers, c.table);
  }
}

// The file name is trimmed, put after options.dirTest and set into the link format, so " t1.htm "
// becomes content\test\t1.htm. A question without the element keeps the placeholder, as the two
// halves of the test show for text and sound in turn.
TEST_F(FillQuestionTest, LinksToTheTextAndTheSoundOfAQuestion) {
  options.dirTest = QStringLiteral("content\\test\\");
  options.cReadLink = QStringLiteral("<a href=\"$read*%s\">Текст</a>");
  options.cSoundLink = QStringLiteral("<a href=\"$play*%s\">Звук</a>");
  constexpr const char* linked =
      "<q><TEXTFN> t1.htm </TEXTFN><QUESTBLOCK1><TEXT>?</TEXT></QUESTBLOCK1><QUESTBLOCK2/></q>";
  const RFilled filled = Fill(linked, QStringLiteral("<hrefText>|<hrefSound>"), QStringLiteral("<hrefText>"));
  EXPECT_EQ(filled.test, QStringLiteral("<a href=\"$read*content\\test\\t1.htm\">Текст</a>|<hrefSound>"));
  EXPECT_EQ(filled.report, QStringLiteral("<a href=\"$read*content\\test\\t1.htm\">Текст</a>"));
  constexpr const char* sound =
      "<q><SOUNDFN>s.wav</SOUNDFN><QUESTBLOCK1><TEXT>?</TEXT></QUESTBLOCK1><QUESTBLOCK2/></q>";
  EXPECT_EQ(Fill(sound, QStringLiteral("<hrefText>|<hrefSound>"), QString()).test,
            QStringLiteral("<hrefText>|<a href=\"$play*content\\test\\s.wav\">Звук</a>"));
}

// The answer block is taken out before the question's parts are looked up, so it is gone even when
// QUESTBLOCK1 is missing. Everything after the stop is left undone: <answer1> stays, and the
// unused slot ans2 isn't cut.
TEST_F(FillQuestionTest, MissingQuestionBlocksStopTheFillingWithTheirMessage) {
  const QString test = QStringLiteral("<quest>|<answer1>|<ansver>x</ansver>12345678|<ans2>y</ans2>");
  const RFilled noFirst =
      Fill("<q><QUESTBLOCK2><text>a</text></QUESTBLOCK2></q>", test, QStringLiteral("<quest>"));
  EXPECT_EQ(noFirst.test, QStringLiteral("<quest>|<answer1>||<ans2>y</ans2>"));
  EXPECT_EQ(noFirst.report, QStringLiteral("<quest>"));
  EXPECT_EQ(messages.Texts(), QStringList{QStringLiteral("Не найдена нода QUESTBLOCK1")});
  // Without this the second comparison would also find the message of the first question.
  messages.Clear();
  const RFilled noSecond = Fill("<q><QUESTBLOCK1><TEXT>Вопрос</TEXT></QUESTBLOCK1></q>", test, QString());
  // The question text is filled before QUESTBLOCK2 is looked for, so it appears although the
  // filling stops there.
  EXPECT_EQ(noSecond.test, QStringLiteral("Вопрос|<answer1>||<ans2>y</ans2>"));
  EXPECT_EQ(noSecond.lastAnswerId, 0);
  EXPECT_EQ(messages.Texts(), QStringList{QStringLiteral("Не найдена нода QUESTBLOCK2")});
}

// ---- The steps done literally --------------------------------------------------------------
// Every step a replace-all over the whole text, in the order the test engine's rules give them; the
// engine's own filling must give the same texts.

QString LiteralText(const TQuestionFile& file, const pugi::xml_node& element) { return file.Text(element); }

// Cuts the first opening tag, the first closing tag after it and all between, ignoring case. If
// either is missing the text stays untouched and the result is false. From "a<ANS4>x</Ans4>b" it
// leaves "ab"; in "</ans4>a<ans4>" the closing tag comes first, so nothing is cut.
bool LiteralCut(QString& text, const QString& open, const QString& close) {
  const qsizetype from = text.indexOf(open, 0, Qt::CaseInsensitive);
  const qsizetype to = from < 0 ? -1 : text.indexOf(close, from + open.size(), Qt::CaseInsensitive);
  if (to < 0) return false;
  text.remove(from, to + close.size() - from);
  return true;
}

// A plain model of FillQuestion to compare against. It has to take random numbers in the same
// order as the engine, because both runs start from the same seed; one draw more or less shifts
// all later ones. The order of the replacements matters as much, since inserted text may itself
// hold placeholders of later steps.
void LiteralFillQuestion(const TQuestionFile& file, const pugi::xml_node& q, QString& test, QString& report,
                         RFillState& state) {
  auto both = [&](const QString& placeholder, const QString& text) {
    test.replace(placeholder, text);
    report.replace(placeholder, text);
  };
  // Collects the answers in file order and skips nodes that aren't elements. Names are lowered
  // first, so TEXT and text both count; of several titles the last one wins.
  auto readBlock = [&](const pugi::xml_node& block, QStringList& answers, QString& title) {
    for (const pugi::xml_node& child : block.children()) {
      if (child.type() != pugi::node_element) continue;
      const QString name = QString::fromUtf8(child.name()).toLower();
      if (name == QLatin1String("text")) answers.append(LiteralText(file, child));
      if (name == QLatin1String("title")) title = LiteralText(file, child);
    }
  };
  // Ids follow file order, while order.Value(i) gives the zero-based slot of answer i. With an
  // order of 2, 0, 1 the first answer gets id 1 and goes into slot 3. The answer text goes in
  // before its id and need are replaced, so placeholders it brings for that slot are filled in the
  // same round.
  auto fillSlots = [&](const QStringList& answers, const TArrayInt& order, const QString& answerTag) {
    for (int i = 0; i < answers.size(); ++i) {
      const QString id = QString::number(++state.answerId);
      const QString k = QString::number(order.Value(i) + 1);
      both(QStringLiteral("<%1%2>").arg(answerTag, k), answers[i]);
      both(QStringLiteral("<id%1>").arg(k), id);
      report.replace(QStringLiteral("<td tdparam%1>").arg(k), QStringLiteral("<td tdparam%1id>").arg(id));
      test.replace(QStringLiteral("<need%1>").arg(k), i == 0 ? QStringLiteral("1") : QStringLiteral("0"));
    }
  };
  // Cuts slots upward from the given number until a number has no pair on either page. A gap
  // therefore ends the cutting: with slots 4 and 6 left over, 6 stays. The two cuts are kept in
  // separate variables so that the report is cut even when the test page already had a match.
  auto cutLeft = [&](const QString& tag, int from) {
    for (int k = from;; ++k) {
      const bool a = LiteralCut(test, QStringLiteral("<%1%2>").arg(tag).arg(k),
                                QStringLiteral("</%1%2>").arg(tag).arg(k));
      const bool b = LiteralCut(report, QStringLiteral("<%1%2>").arg(tag).arg(k),
                                QStringLiteral("</%1%2>").arg(tag).arg(k));
      if (!a && !b) return;
    }
  };
  // File order takes nothing from the generator; a random order draws from the generator in the
  // state, which later steps go on using.
  auto order = [&](int n, bool fileOrder) {
    TArrayInt o;
    if (fileOrder)
      for (int i = 0; i < n; ++i) o.Add(i);
    else
      o.FillRandomOrder(n, &state.random);
    return o;
  };

  // The blocks come out first, so that the replacements on the page don't reach inside them.
  // Whether answers go into copied blocks or into slots depends on the test page alone; a report
  // without a block just gets an empty one.
  const std::optional<QString> testBlock = LiteralTakeAnswerBlock(test);
  const QString reportBlock = LiteralTakeAnswerBlock(report).value_or(QString());
  const pugi::xml_node block1 = q.child("QUESTBLOCK1");
  if (!block1) return;
  both(QStringLiteral("<quest>"), LiteralText(file, block1.child("TEXT")));
  const QString textFile = LiteralText(file, q.child("TEXTFN"));
  // A question with no text file keeps its <hrefText>; filling it anyway would make a link to the
  // bare folder.
  if (!textFile.isEmpty())
    both(QStringLiteral("<hrefText>"),
         FormatOptionText(state.options.cReadLink, {state.options.dirTest + textFile}));
  const QString soundFile = LiteralText(file, q.child("SOUNDFN"));
  if (!soundFile.isEmpty())
    both(QStringLiteral("<hrefSound>"),
         FormatOptionText(state.options.cSoundLink, {state.options.dirTest + soundFile}));
  const pugi::xml_node block2 = q.child("QUESTBLOCK2");
  if (!block2) return;
  QStringList answers;
  QString title;
  readBlock(block2, answers, title);
  const pugi::xml_node right = q.child("RIGHTANSWER");
  // The order is drawn here even when an answer block is used and the slots are not, so the
  // generator stands where the engine's does when the block's own shuffle begins. A present but
  // empty RIGHTANSWER counts, because the node is tested and not its text.
  const TArrayInt slots1 = order(static_cast<int>(answers.size()), right || state.entryType == 5);
  if (right) report.replace(QStringLiteral("<separ>"), file.Attribute(right, "separ"));
  if (!title.isEmpty()) both(QStringLiteral("<title1>"), title);
  if (testBlock) {
    QList<int> shuffled;
    for (int i = 0; i < answers.size(); ++i) shuffled.append(i);
    // The shuffle is 51 to 150 random swaps, since the upper bound is exclusive. Without answers
    // it is skipped, because there is no index to draw.
    if (!answers.isEmpty())
      for (int s = state.random.bounded(51, 151); s > 0; --s) {
        const int a = state.random.bounded(static_cast<int>(answers.size()));
        const int b = state.random.bounded(static_cast<int>(answers.size()));
        shuffled.swapItemsAt(a, b);
      }
    QString testList, reportList;
    // Here ids follow the shuffled order, so they rise down the page, unlike in the slots, where
    // they follow file order. Index 0 is still the first answer of the file and the only one with
    // need 1.
    for (const int index : shuffled) {
      const QString id = QString::number(++state.answerId);
      QString t = *testBlock, r = reportBlock;
      t.replace(QStringLiteral("<answer1>"), answers[index])
          .replace(QStringLiteral("<id1>"), id)
          .replace(QStringLiteral("<need1>"), index == 0 ? "1" : "0");
      r.replace(QStringLiteral("<answer1>"), answers[index])
          .replace(QStringLiteral("<id1>"), id)
          .replace(QStringLiteral("<td tdparam1>"), QStringLiteral("<td tdparam%1id>").arg(id));
      testList += "\r\n" + t;
      reportList += "\r\n" + r;
    }
    // The lists go in after the question text and the first title were replaced, so those
    // placeholders inside a block stay as they are. The steps below do see the inserted blocks.
    test.replace(QStringLiteral("<ansver_place>"), testList);
    report.replace(QStringLiteral("<ansver_place>"), reportList);
  } else {
    fillSlots(answers, slots1, QStringLiteral("answer"));
  }
  // Slots are numbered from 1, so with three answers the first unused one is 4. This also runs
  // after an answer block was filled.
  cutLeft(QStringLiteral("ans"), static_cast<int>(answers.size()) + 1);
  const pugi::xml_node block3 = q.child("QUESTBLOCK3");
  QStringList second;
  if (block3) {
    QString title2;
    readBlock(block3, second, title2);
    // A title decides between file order and shuffle for this block; RIGHTANSWER and the entry
    // type play no part here.
    const TArrayInt slots2 = order(static_cast<int>(second.size()), !title2.isEmpty());
    if (!title2.isEmpty()) both(QStringLiteral("<title2>"), title2);
    fillSlots(second, slots2, QStringLiteral("answer2_"));
  }
  // Without a second block the list is empty, and all its slots are cut from number 1 on.
  cutLeft(QStringLiteral("ans2_"), static_cast<int>(second.size()) + 1);
  // The test page is searched for the bare word, without angle brackets, so it counts inside a tag
  // too. The report asks for an input only if no "id=" is found in it by now, which includes text
  // that earlier steps inserted.
  if (test.contains(QLatin1String("id_textfield")) ||
      (report.contains(QLatin1String("inputparam1")) && !report.contains(QLatin1String("id=")))) {
    const QString id = QString::number(++state.answerId);
    both(QStringLiteral("<id_textfield>"), id);
    report.replace(QStringLiteral("inputparam1"), QStringLiteral("id=\"%1\"").arg(id));
  }
  // A missing RIGHTANSWER gives an empty text, so it is handled like an empty one.
  const QString typed = LiteralText(file, right);
  if (typed.isEmpty()) {
    LiteralCut(report, QStringLiteral("<rans>"), QStringLiteral("</rans>"));
    report.replace(QStringLiteral("<need>"), QString());
  } else {
    const QString id = QString::number(state.answerId);
    // This must come before <need> is replaced, since it finds the input by its unfilled value.
    report.replace(QStringLiteral("value=\"<need>\""),
                   QStringLiteral("value=\"<need>\" id=\"%1\" testtype=\"B\"").arg(id));
    report.replace(QStringLiteral("<rightanswer>"), typed);
    // Comes after <rightanswer>, so a typed text that holds the placeholder is filled once more.
    // With "<need>x" as the text, <rightanswer> first becomes "<need>x" and then "<need>xx";
    // replaced text isn't searched again, so it ends there.
    report.replace(QStringLiteral("<need>"), typed);
    state.textAnswers.append({id, typed});
  }
}

// Runs every question with both template pairs, both entry types and 12 seeds, which makes 192
// comparisons. Both pages, the last id and the typed answers have to agree, so a shortcut in the
// engine that treats inserted text differently from a plain replace-all fails here.
TEST(FillQuestion, GivesWhatTheStepsDoneLiterallyGiveOnFixturesMadeToCascade) {
  platform::MessageCapture messages;
  ROptions options;
  options.dirTest = QStringLiteral("t\\");
  options.cReadLink =
      QStringLiteral("<a href=\"$read*%s\"><answer1></a>");  // a link that brings a placeholder
  // With these templates the link's "id=" gets into the test page only, while the check for it
  // reads the report.
  options.cSoundLink = QStringLiteral("<a href=\"$play*%s\">id=</a>");
  // Texts that hold placeholders of later steps, tags that form around inserted texts, mixed case.
  const char* questions[] = {
      "<q><QUESTBLOCK1><TEXT><![CDATA[Q <answer2> <id_textfield> <ANS3>]]></TEXT></QUESTBLOCK1>"
      "<QUESTBLOCK2><title>T&lt;need&gt;</title><text><![CDATA[A<need2>]]></text><text>B&lt;id1&gt;</"
      "text><text><![CDATA[<td tdparam1>]]></text></QUESTBLOCK2></q>",
      "<q><TEXTFN>x.htm</TEXTFN><SOUNDFN>s.wav</SOUNDFN><QUESTBLOCK1><TEXT>inputparam1</TEXT></QUESTBLOCK1>"
      "<QUESTBLOCK2><text><![CDATA[value=\"<need>\"]]></text><text>2</text></QUESTBLOCK2>"
      "<RIGHTANSWER separ=\"&lt;sep&gt;\"><![CDATA[<need>x]]></RIGHTANSWER></q>",
      "<q><QUESTBLOCK1><TEXT>x</TEXT></QUESTBLOCK1><QUESTBLOCK2><text>a</text><text>b</text><text>c</text></"
      "QUESTBLOCK2>"
      "<QUESTBLOCK3><text><![CDATA[<answer2_2>]]></text><text>y</text></QUESTBLOCK3><RIGHTANSWER>r</"
      "RIGHTANSWER></q>",
      "<q><QUESTBLOCK1><TEXT><![CDATA[<rans>]]></TEXT></QUESTBLOCK1><QUESTBLOCK2><text>1</"
      "text><text><![CDATA[</rans>]]></text></QUESTBLOCK2></q>",
  };
  // Each pair is a test page and its report; the first uses numbered slots, the second an answer
  // block and a second set of slots. Some placeholders only form during the filling: when slot 1
  // gets id 1, "<need<id1>>" turns into "<need1>" and "<td tdparam<id1>>" into "<td tdparam1>",
  // and the next replacements of the same round pick them up.
  const char* templates[][2] = {
      {"<p><num>. <quest> <hrefText><hrefSound></p><ans1><input id=\"<id1>\" "
       "need=\"<need1>\"><answer1></ans1>"
       "<ANS2><input id=\"<id2>\" "
       "need=\"<need2>\"><answer2></ans2><ans3><b<answer3>></Ans3><ans4>4</ans4><title1><need<id1>>",
       "<p><quest> (<separ>)</p><ans1><td tdparam1><answer1></ans1><ans2><td "
       "tdparam2><answer2></ans2><ans3><answer3></ans3>"
       "<i inputparam1><rans><input value=\"<need>\"> <rightanswer></rans>[<need>]<td tdparam<id1>>"},
      {"<quest><ansver><input id=\"<id1>\" "
       "need=\"<need1>\"><answer1></ansver>12345678<ansver_place><ans2_1><answer2_1></ans2_1>"
       "<ans2_2><answer2_2></ans2_2><ans2_3>c</ans2_3><input id_textfield=\"<id_textfield>\"><title2>",
       "<quest><ansver><td tdparam1><answer1></ansver>ABCDEFGH<ansver_place><answer2_1>|<answer2_2><input "
       "inputparam1>"
       "value=\"<need>\"<rans>x</rans>"},
  };
  // Type 0 shuffles unless the question has a RIGHTANSWER, type 5 never does. They are strings
  // because they also go into the failure text.
  const char* types[] = {"0", "5"};
  for (const char* question : questions) {
    const TQuestionFile file(QByteArray("<LISTDATA>") + question + "</LISTDATA>");
    ASSERT_TRUE(file.Root().first_child()) << question;
    for (const auto& pair : templates)
      for (const char* type : types)
        for (quint32 seed = 1; seed <= 12; ++seed) {
          QString fastTest = QString::fromUtf8(pair[0]).replace(QStringLiteral("<num>"), QStringLiteral("3"));
          QString fastReport =
              QString::fromUtf8(pair[1]).replace(QStringLiteral("<num>"), QStringLiteral("3"));
          QString literalTest = fastTest, literalReport = fastReport;
          // Two generators with one seed give both fillings the same numbers. A shared one would
          // hand the second filling the draws that follow the first.
          QRandomGenerator fastRandom(seed), literalRandom(seed);
          RFillState fast{options, fastRandom, QByteArray(type).toInt(), 0, {}};
          RFillState literal{options, literalRandom, QByteArray(type).toInt(), 0, {}};
          FillQuestion(file, file.Root().first_child(), fastTest, fastReport, fast);
          LiteralFillQuestion(file, file.Root().first_child(), literalTest, literalReport, literal);
          const std::string what =
              std::string(question) + " / " + pair[0] + " / type " + type + " / seed " + std::to_string(seed);
          ASSERT_EQ(fastTest, literalTest) << what;
          ASSERT_EQ(fastReport, literalReport) << what;
          ASSERT_EQ(fast.answerId, literal.answerId) << what;
          ASSERT_EQ(fast.textAnswers, literal.textAnswers) << what;
        }
  }
}

// Pins the rules for the cut on a fragment: case is ignored, only the first pair goes, the closing
// tag has to follow the opening one, and "</ans10>" doesn't close "<ans1>". When it returns false
// the text is unchanged.
TEST(CutTaggedBlock, Cases) {
  struct Case {
    QString text, open, close, result;
    bool cut;
  };
  const Case cases[] = {
      {"a<ans4>x</ans4>b", "<ans4>", "</ans4>", "ab", true},
      {"a<ANS4>x</Ans4>b<ans4>y</ans4>", "<ans4>", "</ans4>", "ab<ans4>y</ans4>", true},
      {"a<ans4>x", "<ans4>", "</ans4>", "a<ans4>x", false},
      {"</ans4>a<ans4>", "<ans4>", "</ans4>", "</ans4>a<ans4>", false},
      {"<ans1>x</ans10>", "<ans1>", "</ans1>", "<ans1>x</ans10>", false},
      {"<b<ans2>x</ans2>>", "<ans2>", "</ans2>", "<b>", true},  // the sides meet as a tag
  };
  for (const Case& c : cases) {
    const TPageTemplate from(c.text);
    TPageFragment fragment(from);
    EXPECT_EQ(fragment.CutTaggedBlock(c.open, c.close), c.cut) << c.text.toStdString();
    EXPECT_EQ(fragment.Text(), c.result) << c.text.toStdString();
  }
}

TEST(KindLetterOf, IsTheFifthCharacterOfTheNameWithoutItsFolder) {
  EXPECT_EQ(KindLetterOf(QStringLiteral("content\\test\\testa1.xml")), QLatin1Char('a'));
  EXPECT_EQ(KindLetterOf(QStringLiteral("dir/testB2.xml")), QLatin1Char('B'));
  EXPECT_EQ(KindLetterOf(QStringLiteral("ab.x")), QChar());
}

// A, b and c are accepted in either case. In q_radio.xml the fifth character is d, as it is in
// testd1.xml, and ab.x is too short to have one; all three get a message with the file name in it.
TEST(PartLetterProblem, NamesTheFileAndTheRuleUnlessTheFifthLetterIsAPart) {
  for (const char* name : {"testa1.xml", "d\\testB2.xml", "testc.xml"})
    EXPECT_TRUE(PartLetterProblem(QString::fromLatin1(name)).isEmpty()) << name;
  for (const char* name : {"q_radio.xml", "ab.x", "testd1.xml"}) {
    const QString problem = PartLetterProblem(QString::fromLatin1(name));
    EXPECT_TRUE(problem.contains(QString::fromLatin1(name)) && problem.contains(QStringLiteral("пятая буква")))
        << problem.toStdString();
  }
}

// ---- Question files -----------------------------------------------------------------------

TEST(QuestionFile, TextsAreDecodedByTheDeclarationAndTheBytes) {
  platform::MessageCapture messages;
  // One text with each kind of content: &#1081; and &#x439; are the same letter, once in decimal
  // and once in hexadecimal, &nbsp; isn't an XML entity and stays as written, and inside CDATA
  // even &lt; isn't decoded.
  const QString text = QStringLiteral(
      "<LISTDATA><g a=\"б&amp;в\">Привет &lt;&#1081;&#x439;&nbsp;<![CDATA[&lt;]]></g></LISTDATA>");
  const QString decoded = QStringLiteral("Привет <йй&nbsp;&lt;");
  const QByteArray utf8 = text.toUtf8();
  const QByteArray cp1251 = platform::EncodeCp1251(text);
  const QByteArray declared1251 = "<?xml version=\"1.0\" encoding=\"Windows-1251\"?>";
  const QByteArray declaredUtf8 = "<?xml version='1.0' encoding='utf-8'?>";
  struct Case {
    const char* name;
    QByteArray bytes;
    QString text;
  };
  // Taken together the cases give the rule: a windows-1251 declaration is followed whatever the
  // bytes are; otherwise bytes that read as UTF-8 are taken as such, and the rest as windows-1251,
  // even under a utf-8 declaration. In the last case only the raw letters are misread, while the
  // character references still give the right letter.
  const Case cases[] = {
      {"windows-1251 declared", declared1251 + cp1251, decoded},
      {"utf-8 undeclared", utf8, decoded},
      {"utf-8 with a byte-order mark", "\xEF\xBB\xBF" + utf8, decoded},
      {"windows-1251 undeclared", cp1251, decoded},
      {"utf-8 declared but windows-1251 bytes", declaredUtf8 + cp1251, decoded},
      {"the declaration wins over bytes that read as utf-8", declared1251 + utf8,
       platform::DecodeCp1251(QStringLiteral("Привет").toUtf8()) + QStringLiteral(" <йй&nbsp;&lt;")},
  };
  for (const Case& c : cases) {
    const TQuestionFile file(c.bytes);
    const pugi::xml_node group = file.Root().first_child();
    EXPECT_EQ(file.Text(group), c.text) << c.name;
    EXPECT_EQ(file.Name(group), QStringLiteral("g")) << c.name;
  }
  const TQuestionFile file(cp1251);
  EXPECT_EQ(file.Attribute(file.Root().first_child(), "a"), QStringLiteral("б&в"));
  // An attribute that isn't there reads as empty text, with no message.
  EXPECT_EQ(file.Attribute(file.Root().first_child(), "none"), QString());
  EXPECT_TRUE(messages.Texts().isEmpty());
}

// Text of nested elements and CDATA is joined in document order, and only the two ends are
// trimmed, so the blanks between a, b and <c> remain. A missing node reads as empty text; callers
// use that for optional elements.
TEST(QuestionFile, TextJoinsEverythingInsideAndTrimsIt) {
  const TQuestionFile file(QByteArray("<LISTDATA><T>  a <b>b</b><![CDATA[ <c> ]]>\n</T></LISTDATA>"));
  EXPECT_EQ(file.Text(file.Root().child("T")), QStringLiteral("a b <c>"));
  EXPECT_EQ(file.Text(file.Root().child("none")), QString());
}

// ---- Whole tests --------------------------------------------------------------------------

// A question file from groups: each group a name and its questions' texts; each question has the
// answers "+<text>" (right) and "-<text>".
QString QuestionFile(
    const QList<std::pair<QString, QStringList>>& groups,
    const QString& attributes = QStringLiteral(
        "title=\"title.htm\" template=\"q.htm\" rep_title=\"rtitle.htm\" rep_body=\"r.htm\"")) {
  // The default attributes name the pieces that SetUp of the fixture below writes: title and
  // question template for the test page, and their counterparts for the report.
  QString xml = QStringLiteral("<?xml version=\"1.0\" encoding=\"windows-1251\"?>\n<LISTDATA ") + attributes +
                QStringLiteral(">\n");
  for (const auto& [name, questions] : groups) {
    xml += QStringLiteral("  <%1>\n").arg(name);
    for (const QString& q : questions)
      xml += QStringLiteral(
                 "    "
                 "<q><QUESTBLOCK1><TEXT>%1</TEXT></QUESTBLOCK1><QUESTBLOCK2><text>+%1</text><text>-%1</"
                 "text></QUESTBLOCK2></q>\n")
                 .arg(q);
    xml += QStringLiteral("  </%1>\n").arg(name);
  }
  return xml + QStringLiteral("</LISTDATA>\n");
}

class BuildTestTest : public TestEngineFixture {
 protected:
  // The pieces are written with forward slashes, but options and entries name them with
  // backslashes, as course files do, so each build also relies on such paths being resolved.
  void SetUp() override {
    TestEngineFixture::SetUp();
    options.dirTest = QStringLiteral("tests\\");
    WriteCourseFile(QStringLiteral("tests/header.htm"), QStringLiteral("<html>"));
    WriteCourseFile(QStringLiteral("tests/footer.htm"), QStringLiteral("</html>"));
    WriteCourseFile(QStringLiteral("tests/title.htm"), QStringLiteral("<h1>Тест</h1>"));
    WriteCourseFile(QStringLiteral("tests/rtitle.htm"), QStringLiteral("<h1>Отчёт</h1>"));
    WriteCourseFile(QStringLiteral("tests/q.htm"), QStringLiteral("<p><num>:<quest></p>"));
    // The R before the number tells the report's questions from those of the test page, and it
    // keeps them from matching the pattern in Numbered.
    WriteCourseFile(QStringLiteral("tests/r.htm"), QStringLiteral("<p>R<num>:<quest></p>"));
  }
  // Add returns the new number of entries, so one less is the index of the entry just added. Its
  // value is the number of questions to draw; file name, type, range and title flag hang on the
  // same index.
  void AddEntry(const QString& file, int count, int type = 0) {
    const int i = config.Add(count) - 1;
    config.SetFileName(i, file);
    config.SetType(i, type);
  }
  // Makes a new generator for each call, so two builds with the same arguments start from the same
  // random numbers, no matter how many builds came before.
  RBuiltTest Build(int variant = 0, quint32 seed = 7) {
    QRandomGenerator random(seed);
    return BuildTest(options, config, variant, random);
  }
  // The "<num>:<quest>" pairs of the test page, in order.
  static QStringList Numbered(const QString& page) {
    QStringList found;
    static const QRegularExpression question(QStringLiteral("<p>(\\d+:[^<]*)</p>"));
    for (const QRegularExpressionMatch& m : question.globalMatch(page)) found.append(m.captured(1));
    return found;
  }

  ROptions options;
  TArrayInt config;
};

// Every piece is followed by two line breaks, the footer included, and the order is header, title,
// question, footer on both pages.
TEST_F(BuildTestTest, PagesAreHeaderTitlesQuestionsAndFooter) {
  WriteCourseFile(QStringLiteral("tests/testa1.xml"), QuestionFile({{"g", {"Вопрос"}}}));
  AddEntry(QStringLiteral("tests\\testa1.xml"), 1);
  const RBuiltTest built = Build();
  EXPECT_EQ(built.testPage,
            QStringLiteral("<html>\r\n\r\n<h1>Тест</h1>\r\n\r\n<p>1:Вопрос</p>\r\n\r\n</html>\r\n\r\n"));
  EXPECT_EQ(built.reportPage,
            QStringLiteral("<html>\r\n\r\n<h1>Отчёт</h1>\r\n\r\n<p>R1:Вопрос</p>\r\n\r\n</html>\r\n\r\n"));
  EXPECT_EQ(built.partACount, 1);
  EXPECT_EQ(built.questionCount, 1);
  EXPECT_TRUE(messages.Texts().isEmpty()) << messages.Texts().join('|').toStdString();

  // The title is on unless an entry turns it off; the page then goes straight from the header to
  // the question, with no blank piece in between.
  config.SetNeedTitle(0, false);
  EXPECT_EQ(Build().testPage, QStringLiteral("<html>\r\n\r\n<p>1:Вопрос</p>\r\n\r\n</html>\r\n\r\n"));
}

TEST_F(BuildTestTest, KindLettersNumberTheirQuestionsContinuously) {
  for (const char* name : {"testa1", "testa2", "testb1", "x"}) {
    const QString file = QString::fromLatin1(name);
    WriteCourseFile(QStringLiteral("tests/%1.xml").arg(file),
                    QuestionFile({{"variant1", {file + "_1", file + "_2"}}}));
    AddEntry(QStringLiteral("tests\\%1.xml").arg(file), 2);
  }
  const RBuiltTest built = Build(1);
  // Each part letter has its own counter that runs on from file to file, so testa2 starts at 3 and
  // testb1 at 1. The file x has no part letter: its questions are all numbered 0 and it gives a
  // message, yet they still count in the total.
  EXPECT_EQ(Numbered(built.testPage), (QStringList{"1:testa1_1", "2:testa1_2", "3:testa2_1", "4:testa2_2",
                                                   "1:testb1_1", "2:testb1_2", "0:x_1", "0:x_2"}));
  EXPECT_EQ(built.partACount, 4);
  EXPECT_EQ(built.partBCount, 2);
  EXPECT_EQ(built.questionCount, 8);
  // Eight questions with two answers each, and ids that don't start anew for each question.
  EXPECT_EQ(built.lastAnswerId, 16);
  EXPECT_EQ(messages.Texts(), QStringList{PartLetterProblem(QStringLiteral("tests\\x.xml"))});
}

TEST_F(BuildTestTest, FromAndToChooseTheRangeOfDrawnQuestions) {
  WriteCourseFile(QStringLiteral("tests/testa1.xml"),
                  QuestionFile({{"variant1", {"q1", "q2", "q3", "q4", "q5", "q6"}}}));
  AddEntry(QStringLiteral("tests\\testa1.xml"), 6);
  struct Case {
    int from, to;
    QStringList texts;
  };
  const QStringList all = {"1:q1", "2:q2", "3:q3", "4:q4", "5:q5", "6:q6"};
  // The range counts from 1 and includes both ends. An end of 0 or one past the last question
  // means up to the last, and a start of 0 works like 1. With six questions a start of 7 selects
  // none while 8 selects all six, and an end before the start selects none.
  const Case cases[] = {
      {3, 4, {"1:q3", "2:q4"}},
      {1, 0, all},
      {1, 99, all},
      {0, 2, {"1:q1", "2:q2"}},
      {8, 0, all},
      {7, 0, {}},
      {5, 3, {}},
  };
  for (const Case& c : cases) {
    config.SetFrom(0, c.from);
    config.SetTo(0, c.to);
    EXPECT_EQ(Numbered(Build(1).testPage), c.texts) << c.from << ".." << c.to;
  }
}

// A variant overrides the count of the entry, which is 1 here while three questions come out. The
// group name is matched whole and without regard to case: variant 2 finds Variant2 but not
// variant22.
TEST_F(BuildTestTest, VariantTakesItsWholeGroupInFileOrder) {
  WriteCourseFile(QStringLiteral("tests/testa1.xml"),
                  QuestionFile(
                      {{"variant1", {"a1", "a2"}}, {"Variant2", {"b1", "b2", "b3"}}, {"variant22", {"c1"}}}));
  AddEntry(QStringLiteral("tests\\testa1.xml"), 1);
  EXPECT_EQ(Numbered(Build(2).testPage), (QStringList{"1:b1", "2:b2", "3:b3"}));
  // A variant the file doesn't have isn't an error: the entry adds nothing to the page, its title
  // included, and there is no message.
  const RBuiltTest missing = Build(3);
  EXPECT_EQ(missing.testPage, QStringLiteral("<html>\r\n\r\n</html>\r\n\r\n"));  // no title either
  EXPECT_EQ(missing.questionCount, 0);
  // Without a variant: one question drawn from a random group.
  EXPECT_EQ(Build(0).questionCount, 1);
  EXPECT_TRUE(messages.Texts().isEmpty());
}

TEST_F(BuildTestTest, RandomDrawNeverRepeatsAQuestionAndStopsWhenAGroupRunsOut) {
  WriteCourseFile(QStringLiteral("tests/testa1.xml"), QuestionFile({{"g", {"q1", "q2", "q3", "q4", "q5"}}}));
  AddEntry(QStringLiteral("tests\\testa1.xml"), 5);
  std::set<QStringList> orders;
  for (quint32 seed = 1; seed <= 10; ++seed) {
    QStringList texts;
    // Drops the number before the colon, since it follows the page order and would hide which
    // questions were drawn.
    for (const QString& numbered : Numbered(Build(0, seed).testPage)) texts.append(numbered.section(':', 1));
    orders.insert(texts);
    texts.sort();
    // Sorted, the drawn texts must be the full list, which rules out both a repeat and a gap.
    EXPECT_EQ(texts, (QStringList{"q1", "q2", "q3", "q4", "q5"}));
  }
  EXPECT_GT(orders.size(), 1u);
  config.Clear();
  AddEntry(QStringLiteral("tests\\testa1.xml"), 8);
  EXPECT_EQ(Build(0).questionCount, 5);
  // The largest count of options.txt ends the draw once the questions have run out.
  config.Clear();
  AddEntry(QStringLiteral("tests\\testa1.xml"), std::numeric_limits<int>::max());
  QElapsedTimer timer;
  timer.start();
  EXPECT_EQ(Build(0).questionCount, 5);
  // A draw that went on trying until it had counted to the maximum would run far past this limit,
  // even if it ended with the right five questions.
  EXPECT_LT(timer.elapsed(), 2000);
}

// All random choices of a build have to come from the generator passed in; any other source would
// make the two pages differ.
TEST_F(BuildTestTest, SameSeedSamePages) {
  WriteCourseFile(QStringLiteral("tests/testa1.xml"),
                  QuestionFile({{"g1", {"a", "b", "c", "d"}}, {"g2", {"e", "f", "g", "h"}}}));
  AddEntry(QStringLiteral("tests\\testa1.xml"), 3);
  const RBuiltTest first = Build(0, 42);
  const RBuiltTest second = Build(0, 42);
  EXPECT_EQ(first.testPage, second.testPage);
  EXPECT_EQ(first.reportPage, second.reportPage);
}

TEST_F(BuildTestTest, BadEntriesSayWhichFileAndTheRestOfTheTestIsBuilt) {
  WriteCourseFile(QStringLiteral("tests/bad.xml"), QStringLiteral("<LISTDATA>\n<g>\n</LISTDATA>"));
  WriteCourseFile(QStringLiteral("tests/other.xml"), QStringLiteral("<ROOT/>"));
  WriteCourseFile(QStringLiteral("tests/empty.xml"), QuestionFile({{"g1", {}}, {"g2", {"ok"}}}));
  WriteCourseFile(QStringLiteral("tests/testa1.xml"), QuestionFile({{"g", {"good"}}}));
  for (const char* file :
       {"tests\\none.xml", "tests\\bad.xml", "tests\\other.xml", "", "tests\\empty.xml", "tests\\testa1.xml"})
    AddEntry(QString::fromLatin1(file), 1);
  const RBuiltTest built = Build();
  EXPECT_EQ(messages.Texts(), (QStringList{
                                  "Не найден файл \r\ntests\\none.xml",
                                  "Файл вопросов tests\\bad.xml не читается как XML: ошибка в строке 3",
                                  "В файле вопросов tests\\other.xml нет корневого элемента LISTDATA",
                                  "Для теста №4 в options.txt не указан файл вопросов (file_test)",
                                  "В файле вопросов tests\\empty.xml группа вопросов «g1» пуста",
                                  PartLetterProblem("tests\\empty.xml"),
                              }));
  // The question from empty.xml comes from its second group and gets 0 for want of a part letter,
  // so the one from testa1.xml is still number 1.
  EXPECT_EQ(Numbered(built.testPage), (QStringList{"0:ok", "1:good"}));
  EXPECT_TRUE(built.testPage.endsWith(QStringLiteral("</html>\r\n\r\n")));
}

// A template without placeholders is copied as it stands. A missing one gives a single message and
// an empty piece whose line breaks remain, so the report has four breaks between title and footer.
TEST_F(BuildTestTest, MissingTemplatesGiveThePackMessageAndEmptyFragments) {
  WriteCourseFile(
      QStringLiteral("tests/testa1.xml"),
      QuestionFile(
          {{"g", {"q"}}},
          QStringLiteral(
              "template=\"plain.htm\" rep_body=\"gone.htm\" rep_title=\"rtitle.htm\" title=\"title.htm\"")));
  WriteCourseFile(QStringLiteral("tests/plain.htm"), QStringLiteral("Без меток"));
  AddEntry(QStringLiteral("tests\\testa1.xml"), 1);
  const RBuiltTest built = Build();
  EXPECT_EQ(messages.Texts(), QStringList{QStringLiteral("Не найден файл \r\ntests\\gone.htm")});
  EXPECT_EQ(built.testPage,
            QStringLiteral("<html>\r\n\r\n<h1>Тест</h1>\r\n\r\nБез меток\r\n\r\n</html>\r\n\r\n"));
  EXPECT_EQ(built.reportPage, QStringLiteral("<html>\r\n\r\n<h1>Отчёт</h1>\r\n\r\n\r\n</html>\r\n\r\n"));
}

TEST_F(BuildTestTest, TypedRightAnswersOfEveryQuestionGoIntoTheTable) {
  // Replaces the question template from SetUp with one that is nothing but a text input, so each
  // question uses an id for its input.
  WriteCourseFile(QStringLiteral("tests/q.htm"), QStringLiteral("<input id=\"<id_textfield>\">"));
  WriteCourseFile(
      QStringLiteral("tests/testb1.xml"),
      QStringLiteral(
          "<LISTDATA title=\"title.htm\" template=\"q.htm\" rep_title=\"rtitle.htm\" "
          "rep_body=\"r.htm\"><variant1>"
          "<q><QUESTBLOCK1><TEXT>a</TEXT></QUESTBLOCK1><QUESTBLOCK2/><RIGHTANSWER "
          "separ=\",\">один</RIGHTANSWER></q>"
          "<q><QUESTBLOCK1><TEXT>b</TEXT></QUESTBLOCK1><QUESTBLOCK2><text>x</text></QUESTBLOCK2></q>"
          "<q><QUESTBLOCK1><TEXT>c</TEXT></QUESTBLOCK1><QUESTBLOCK2/><RIGHTANSWER>$1два,три</RIGHTANSWER></q>"
          "</variant1></LISTDATA>"));
  AddEntry(QStringLiteral("tests\\testb1.xml"), 3);
  const RBuiltTest built = Build(1);
  // The first input gets id 1. In the second question the answer x takes 2 and the input 3, but
  // with no right answer nothing is recorded. The third input gets 4. The text "$1два,три" has to
  // come through as typed, with $1 not taken for a pattern reference.
  EXPECT_EQ(built.textAnswers, (RTextAnswers{{"1", "один"}, {"4", "$1два,три"}}));
  EXPECT_TRUE(built.testPage.contains(
      QStringLiteral("<input id=\"1\">\r\n\r\n<input id=\"3\">\r\n\r\n<input id=\"4\">")));
  EXPECT_EQ(built.partBCount, 3);
}

}  // namespace
