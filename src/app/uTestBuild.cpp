/*
 * Builds the test page and its matching report page from question files and HTML templates.
 * BuildTest puts the header on both pages, runs AddEntry for each entry of the test configuration,
 * then adds the footer. AddEntry loads a question file, draws questions by variant or at random,
 * and hands fresh copies of both templates to FillQuestion for each one used. The Fill functions
 * replace placeholders in the two copies in step, so ids and slots agree between the pages. One
 * RFillState runs through the whole build: its answer counter keeps ids unique across entries, and
 * later steps of a question read the id an earlier step left there.
 */
#include "uTestBuild.h"

#include <QRandomGenerator>
#include <optional>
#include <vector>

#include "Messages.h"
#include "gPackUtils.h"
#include "uArrayInt.h"
#include "uArrayStr.h"
#include "uOptions.h"
#include "uQuestionFile.h"

namespace {

const QString kCrLf = QStringLiteral("\r\n");

struct RAnswerBlock {
  QStringList answers;
  QString title;  // the last one counts
};

// Collects the texts in file order, which matters because callers treat index 0 as the right
// answer. An empty text element still takes an index; comments and other non-element nodes do not.
RAnswerBlock ReadAnswerBlock(const pugi::xml_node& block) {
  RAnswerBlock result;
  for (const pugi::xml_node& child : block.children()) {
    if (child.type() != pugi::node_element) continue;
    if (NameIs(child, "text"))
      result.answers.append(ElementText(child));
    else if (NameIs(child, "title"))
      result.title = ElementText(child);
  }
  return result;
}

void ReplaceInBoth(QString& test, QString& report, const QString& placeholder, const QString& text) {
  test.replace(placeholder, text);
  report.replace(placeholder, text);
}

// The number sits right before the closing bracket, so a search for answer1 does not match
// answer10.
QString Tag(const char* name, const QString& k) { return QLatin1Char('<') + QLatin1String(name) + k + QLatin1Char('>'); }
QString EndTag(const char* name, const QString& k) { return QLatin1String("</") + QLatin1String(name) + k + QLatin1Char('>'); }

// The text between "<ansver>" and "</ansver>"; the block leaves the fragment together with the 8
// characters after it.
std::optional<QString> TakeAnswerBlock(QString& fragment) {
  static const QString open = QStringLiteral("<ansver>");
  static const QString close = QStringLiteral("</ansver>");
  const qsizetype from = fragment.indexOf(open);
  if (from < 0) return std::nullopt;
  const qsizetype to = fragment.indexOf(close, from + open.size());
  if (to < 0) return std::nullopt;
  QString block = fragment.mid(from + open.size(), to - from - open.size());
  // The removed length covers both tags, the text between them and the 8 characters: with from =
  // 10, to = 50 and the 9-character closing tag, 57 characters go. QString::remove stops at the
  // end of the string when fewer follow.
  fragment.remove(from, to + close.size() + 8 - from);
  return block;
}

TArrayInt FileOrder(int n) {
  TArrayInt order;
  for (int i = 0; i < n; ++i) order.Add(i);
  return order;
}

TArrayInt RandomOrder(int n, QRandomGenerator& random) {
  TArrayInt order;
  order.FillRandomOrder(n, &random);
  return order;
}

// Answer i goes to slot order[i] + 1; the first answer is the right one.
void FillSlots(const QStringList& answers, const TArrayInt& order, const char* answerTag, QString& test,
               QString& report, int& answerId) {
  // Needs order to hold a distinct value from 0 to n - 1 for each answer. With order 2, 0, 1 and
  // answerId at 10, answer 0 fills slot 3 with id 11 and need 1, and answer 1 fills slot 1 with id
  // 12 and need 0.
  for (int i = 0; i < answers.size(); ++i) {
    const QString id = QString::number(++answerId);
    const QString k = QString::number(order.Value(i) + 1);
    ReplaceInBoth(test, report, Tag(answerTag, k), answers[i]);
    ReplaceInBoth(test, report, Tag("id", k), id);
    // The report's cell marker swaps its slot number for the answer id: tdparam3 becomes
    // tdparam11id for id 11.
    report.replace(Tag("td tdparam", k), QStringLiteral("<td tdparam") + id + QStringLiteral("id>"));
    test.replace(Tag("need", k), i == 0 ? QStringLiteral("1") : QStringLiteral("0"));
  }
}

QList<int> ShuffledIndexes(int n, QRandomGenerator& random) {
  QList<int> order;
  for (int i = 0; i < n; ++i) order.append(i);
  // An empty list has no index to swap, so it leaves before the draws.
  if (n == 0) return order;
  // Gives 51 to 150 swaps, since the upper bound is exclusive. The two indexes may coincide, which
  // changes nothing, and swapping keeps each index in the list exactly once.
  const int swaps = random.bounded(51, 151);
  for (int s = 0; s < swaps; ++s) {
    const int a = random.bounded(n);
    const int b = random.bounded(n);
    order.swapItemsAt(a, b);
  }
  return order;
}

// Serves templates that give one repeatable block instead of numbered slots. For each answer, in
// shuffled order, both blocks are copied and their slot 1 placeholders filled with the same id;
// the joined copies then replace ansver_place. Index 0 keeps need 1 wherever the shuffle puts it.
void FillAnswerBlocks(const QStringList& answers, const QString& testBlock, const QString& reportBlock, QString& test,
                      QString& report, RFillState& state) {
  QString testList;
  QString reportList;
  for (const int index : ShuffledIndexes(static_cast<int>(answers.size()), state.random)) {
    const QString id = QString::number(++state.answerId);
    QString testCopy = testBlock;
    testCopy.replace(QStringLiteral("<answer1>"), answers[index]);
    testCopy.replace(QStringLiteral("<id1>"), id);
    testCopy.replace(QStringLiteral("<need1>"), index == 0 ? QStringLiteral("1") : QStringLiteral("0"));
    QString reportCopy = reportBlock;
    reportCopy.replace(QStringLiteral("<answer1>"), answers[index]);
    reportCopy.replace(QStringLiteral("<id1>"), id);
    reportCopy.replace(QStringLiteral("<td tdparam1>"), QStringLiteral("<td tdparam") + id + QStringLiteral("id>"));
    testList += kCrLf + testCopy;
    reportList += kCrLf + reportCopy;
  }
  test.replace(QStringLiteral("<ansver_place>"), testList);
  report.replace(QStringLiteral("<ansver_place>"), reportList);
}

// Removes numbered blocks that got no answer, counting up until a number is cut from neither page.
// With 3 answers and blocks 1 to 5 in the template, 4 and 5 go and 6 ends the loop. The numbers
// must run without gaps, because the first one absent from both pages stops the search.
void CutLeftoverSlots(QString& test, QString& report, const char* tag, int firstUnused) {
  for (int k = firstUnused;; ++k) {
    const QString number = QString::number(k);
    const bool inTest = CutTaggedBlock(test, Tag(tag, number), EndTag(tag, number));
    const bool inReport = CutTaggedBlock(report, Tag(tag, number), EndTag(tag, number));
    if (!inTest && !inReport) return;
  }
}

// An empty file name leaves its placeholder in the pages. A given one is joined to dirTest, and
// the link text from the options is formatted with that path.
void FillLinks(const pugi::xml_node& question, QString& test, QString& report, const ROptions& options) {
  const QString textFile = ElementText(question.child("TEXTFN"));
  if (!textFile.isEmpty())
    ReplaceInBoth(test, report, QStringLiteral("<hrefText>"), FormatOptionText(options.cReadLink, {options.dirTest + textFile}));
  const QString soundFile = ElementText(question.child("SOUNDFN"));
  if (!soundFile.isEmpty())
    ReplaceInBoth(test, report, QStringLiteral("<hrefSound>"),
                  FormatOptionText(options.cSoundLink, {options.dirTest + soundFile}));
}

void FillFirstBlock(const pugi::xml_node& question, const pugi::xml_node& block, QString& test, QString& report,
                    RFillState& state, const std::optional<QString>& testBlock, const QString& reportBlock) {
  const RAnswerBlock first = ReadAnswerBlock(block);
  const int n = static_cast<int>(first.answers.size());
  const pugi::xml_node rightAnswer = question.child("RIGHTANSWER");
  // A RIGHTANSWER element or entry type 5 keeps numbered slots in the file's order; otherwise they
  // are shuffled.
  const bool fileOrder = rightAnswer || state.entryType == 5;
  const TArrayInt order = fileOrder ? FileOrder(n) : RandomOrder(n, state.random);
  if (rightAnswer) report.replace(QStringLiteral("<separ>"), QString::fromUtf8(rightAnswer.attribute("separ").value()));
  if (!first.title.isEmpty()) ReplaceInBoth(test, report, QStringLiteral("<title1>"), first.title);
  // The test template decides for both pages: when it has a repeatable block, the report is filled
  // from copies of its own block too.
  if (testBlock)
    FillAnswerBlocks(first.answers, *testBlock, reportBlock, test, report, state);
  else
    FillSlots(first.answers, order, "answer", test, report, state.answerId);
  CutLeftoverSlots(test, report, "ans", n + 1);
}

void FillSecondBlock(const pugi::xml_node& question, QString& test, QString& report, RFillState& state) {
  const pugi::xml_node block = question.child("QUESTBLOCK3");
  int n = 0;
  if (block) {
    const RAnswerBlock second = ReadAnswerBlock(block);
    n = static_cast<int>(second.answers.size());
    // A title on the second block keeps its answers in file order; without one they are shuffled.
    const TArrayInt order = second.title.isEmpty() ? RandomOrder(n, state.random) : FileOrder(n);
    if (!second.title.isEmpty()) ReplaceInBoth(test, report, QStringLiteral("<title2>"), second.title);
    FillSlots(second.answers, order, "answer2_", test, report, state.answerId);
  }
  // Runs without a second block too: n is then 0, so cutting starts at slot 1.
  CutLeftoverSlots(test, report, "ans2_", n + 1);
}

// Takes one id for the typed answer, shared by both pages. It must run after the answer blocks,
// which advance the same counter, and before FillTypedRightAnswer, which reads the id from
// state.answerId. A question without an input field takes no id.
void FillTextInput(QString& test, QString& report, RFillState& state) {
  const bool hasInput = test.contains(QLatin1String("id_textfield")) ||
                        (report.contains(QLatin1String("inputparam1")) && !report.contains(QLatin1String("id=")));
  if (!hasInput) return;
  const QString id = QString::number(++state.answerId);
  ReplaceInBoth(test, report, QStringLiteral("<id_textfield>"), id);
  report.replace(QStringLiteral("inputparam1"), QStringLiteral("id=\"") + id + QLatin1Char('"'));
}

void FillTypedRightAnswer(const pugi::xml_node& question, QString& report, RFillState& state) {
  const QString right = ElementText(question.child("RIGHTANSWER"));
  // Without a right answer the report loses its rans block, the remaining need placeholders are
  // blanked, and nothing is added to textAnswers.
  if (right.isEmpty()) {
    CutTaggedBlock(report, QStringLiteral("<rans>"), QStringLiteral("</rans>"));
    report.replace(QStringLiteral("<need>"), QString());
    return;
  }
  const QString id = QString::number(state.answerId);
  // Has to come before the plain replacement of the need placeholder, which would destroy the
  // pattern matched here. With id 7 and the answer 42 the two steps give value="42" id="7"
  // testtype="B".
  report.replace(QStringLiteral("value=\"<need>\""),
                 QStringLiteral("value=\"<need>\" id=\"") + id + QStringLiteral("\" testtype=\"B\""));
  report.replace(QStringLiteral("<rightanswer>"), right);
  report.replace(QStringLiteral("<need>"), right);
  state.textAnswers.append({id, right});
}

// ---- Drawing ------------------------------------------------------------------------------

QString GroupLabel(const pugi::xml_node& group, int position) {
  // Comments and text nodes have no name, so such a group is labelled by its position, counted
  // from 1 over all children of the root.
  const QString name = QString::fromUtf8(group.name());
  return name.isEmpty() ? QStringLiteral("№%1").arg(position) : QStringLiteral("«%1»").arg(name);
}

void ReportEmptyGroup(const QString& fileName, const pugi::xml_node& group, int position) {
  platform::ShowMessage(platform::MessageKind::Error,
                        QStringLiteral("В файле вопросов %1 группа вопросов %2 пуста").arg(fileName, GroupLabel(group, position)));
}

std::vector<pugi::xml_node> ChildrenOf(const pugi::xml_node& node) {
  std::vector<pugi::xml_node> children;
  for (const pugi::xml_node& child : node.children()) children.push_back(child);
  return children;
}

// Takes the first group named variant plus the number, such as variant3, in any letter case, and
// returns its whole content in file order. No such group, or an empty one, gives an empty list,
// which makes AddEntry drop the entry; only the empty group is reported here.
std::vector<pugi::xml_node> DrawVariant(const pugi::xml_node& root, int variant, const QString& fileName) {
  const QByteArray wanted = "variant" + QByteArray::number(variant);
  int position = 0;
  for (const pugi::xml_node& group : root.children()) {
    ++position;
    if (!NameIs(group, wanted.constData())) continue;
    if (!group.first_child()) ReportEmptyGroup(fileName, group, position);
    return ChildrenOf(group);
  }
  return {};
}

// A group the draw has opened: its questions and which of them are taken.
struct RDrawGroup {
  pugi::xml_node node;
  std::vector<pugi::xml_node> questions;  // filled on the first pick
  std::vector<bool> taken;
  int left = -1;                          // -1: not opened yet
};

// Makes count picks, each choosing a group with equal chance whatever its size, then an untaken
// question in it. A pick that lands on a used-up group is not repeated, so fewer may come back:
// with groups of 1 and 9 and count 4, hitting the first group twice gives 3 questions.
std::vector<pugi::xml_node> DrawAtRandom(const pugi::xml_node& root, int count, QRandomGenerator& random,
                                         const QString& fileName) {
  std::vector<RDrawGroup> groups;
  int position = 0;
  for (const pugi::xml_node& group : root.children()) {
    ++position;
    if (group.first_child())
      groups.push_back({group, {}, {}, -1});
    else
      ReportEmptyGroup(fileName, group, position);
  }
  std::vector<pugi::xml_node> drawn;
  if (groups.empty()) return drawn;
  for (int pick = 0; pick < count; ++pick) {
    RDrawGroup& group = groups[random.bounded(static_cast<quint32>(groups.size()))];
    if (group.left < 0) {
      group.questions = ChildrenOf(group.node);
      group.taken.assign(group.questions.size(), false);
      group.left = static_cast<int>(group.questions.size());
    }
    // A group asked for more than it holds gives what it has.
    if (group.left == 0) continue;
    quint32 q = 0;
    // Ends because left is above 0 here, so at least one question is untaken; taken and left must
    // change together.
    do q = random.bounded(static_cast<quint32>(group.questions.size()));
    while (group.taken[q]);
    group.taken[q] = true;
    --group.left;
    drawn.push_back(group.questions[q]);
  }
  return drawn;
}

// ---- Pages --------------------------------------------------------------------------------

struct RKindCounters {
  int a = 0;
  int b = 0;
  int c = 0;
  // Counting goes on across entries, so a second file of the same kind continues the numbering of
  // the first. Another letter, or the null one a short file name gives, yields 0 each time.
  int Next(QChar kind) {
    switch (kind.toLower().unicode()) {
      case 'a':
        return ++a;
      case 'b':
        return ++b;
      case 'c':
        return ++c;
      default:
        return 0;
    }
  }
};

struct RPageBuild {
  const ROptions& options;
  TArrayStr testPage;
  TArrayStr reportPage;
  RKindCounters kinds;
  RFillState fill;
  int questionCount = 0;

  QString LoadTemplate(const char* attribute, const pugi::xml_node& root) const {
    return LoadPackText(options.dirTest + QString::fromUtf8(root.attribute(attribute).value()));
  }
};

void AddEntry(RPageBuild& build, const TArrayInt& config, int entry, int variant) {
  const QString fileName = config.FileName(entry);
  if (fileName.isEmpty()) {
    platform::ShowMessage(platform::MessageKind::Error,
                          QStringLiteral("Для теста №%1 в options.txt не указан файл вопросов (file_test)").arg(entry + 1));
    return;
  }
  // The drawn nodes are handles into this file's document, so it has to stay alive until the loop
  // below is done.
  const auto file = LoadQuestionFile(fileName);
  if (!file->root) return;
  const std::vector<pugi::xml_node> drawn = variant > 0 ? DrawVariant(file->root, variant, fileName)
                                                        : DrawAtRandom(file->root, config.Value(entry), build.fill.random, fileName);
  // Checked before a title is added, so an entry that draws nothing leaves both pages as they
  // were.
  if (drawn.empty()) return;
  if (config.NeedTitle(entry)) build.testPage.Add(build.LoadTemplate("title", file->root));
  const QString testTemplate = build.LoadTemplate("template", file->root);
  build.reportPage.Add(build.LoadTemplate("rep_title", file->root));
  const QString reportTemplate = build.LoadTemplate("rep_body", file->root);

  const int count = static_cast<int>(drawn.size());
  // From and To are 1-based and inclusive: with 10 drawn, From 3 and To 5 give indexes 2 to 4. A
  // From below 1 starts at the first drawn question, and a To outside 1 to count ends at the last.
  int start = config.From(entry) - 1;
  if (start < 0 || start > count) start = 0;
  int end = config.To(entry);
  if (end < 1 || end > count) end = count;
  const QChar kind = KindLetterOf(fileName);
  build.fill.entryType = config.Type(entry);
  for (int i = start; i < end; ++i) {
    const QString number = QString::number(build.kinds.Next(kind));
    QString test = testTemplate;
    QString report = reportTemplate;
    ReplaceInBoth(test, report, QStringLiteral("<num>"), number);
    FillQuestion(drawn[static_cast<size_t>(i)], test, report, build.fill);
    build.testPage.Add(test);
    build.reportPage.Add(report);
    ++build.questionCount;
  }
}

}  // namespace

// Cuts the first opening tag, the closing tag after it and the text between, ignoring case.
// Without a complete pair the fragment is unchanged and the result is false, which is what ends
// CutLeftoverSlots.
bool CutTaggedBlock(QString& fragment, const QString& openTag, const QString& closeTag) {
  const qsizetype from = fragment.indexOf(openTag, 0, Qt::CaseInsensitive);
  if (from < 0) return false;
  const qsizetype to = fragment.indexOf(closeTag, from + openTag.size(), Qt::CaseInsensitive);
  if (to < 0) return false;
  fragment.remove(from, to + closeTag.size() - from);
  return true;
}

// Takes the fifth character after the last slash of either kind: bank/testb1.xml gives b. Without
// a slash lastIndexOf returns -1, so the whole name is used; a name under five characters gives a
// null character.
QChar KindLetterOf(const QString& fileName) {
  const qsizetype slash = std::max(fileName.lastIndexOf(QLatin1Char('\\')), fileName.lastIndexOf(QLatin1Char('/')));
  const QString name = fileName.mid(slash + 1);
  return name.size() >= 5 ? name[4] : QChar();
}

void FillQuestion(const pugi::xml_node& question, QString& test, QString& report, RFillState& state) {
  // Both blocks come out first, so the replacements made on the whole fragment do not reach into
  // them.
  const std::optional<QString> testBlock = TakeAnswerBlock(test);
  const QString reportBlock = TakeAnswerBlock(report).value_or(QString());
  const pugi::xml_node block1 = question.child("QUESTBLOCK1");
  if (!block1) {
    platform::ShowMessage(platform::MessageKind::Plain, QStringLiteral("Не найдена нода QUESTBLOCK1"));
    return;
  }
  ReplaceInBoth(test, report, QStringLiteral("<quest>"), ElementText(block1.child("TEXT")));
  FillLinks(question, test, report, state.options);
  const pugi::xml_node block2 = question.child("QUESTBLOCK2");
  // Returning here leaves the remaining placeholders unfilled; the caller still adds the fragments
  // to the pages and counts the question.
  if (!block2) {
    platform::ShowMessage(platform::MessageKind::Plain, QStringLiteral("Не найдена нода QUESTBLOCK2"));
    return;
  }
  FillFirstBlock(question, block2, test, report, state, testBlock, reportBlock);
  FillSecondBlock(question, test, report, state);
  FillTextInput(test, report, state);
  FillTypedRightAnswer(question, report, state);
}

RBuiltTest BuildTest(const ROptions& options, const TArrayInt& testConfig, int variant, QRandomGenerator& random,
                     const std::function<void(int entry, int entries)>& beforeEachEntry) {
  // The counters start at 0 and are raised before use, so the first answer id and the first
  // question number are 1.
  RPageBuild build{options, {}, {}, {}, RFillState{options, random, 0, 0, {}}};
  const QString header = LoadPackText(options.dirTest + QStringLiteral("header.htm"));
  build.testPage.Add(header);
  build.reportPage.Add(header);
  for (int entry = 0; entry < testConfig.Count(); ++entry) {
    // The callback may be empty. It gets the zero-based entry and the total before that entry's
    // question file is loaded.
    if (beforeEachEntry) beforeEachEntry(entry, testConfig.Count());
    AddEntry(build, testConfig, entry, variant);
  }
  const QString footer = LoadPackText(options.dirTest + QStringLiteral("footer.htm"));
  build.testPage.Add(footer);
  build.reportPage.Add(footer);

  RBuiltTest built;
  built.testPage = build.testPage.Text();
  built.reportPage = build.reportPage.Text();
  built.textAnswers = build.fill.textAnswers;
  built.partACount = build.kinds.a;
  built.partBCount = build.kinds.b;
  built.questionCount = build.questionCount;
  built.lastAnswerId = build.fill.answerId;
  return built;
}
