/*
 * Builds a test page and its matching report page entry by entry: takes the entry's parsed
 * question file, draws questions from it, fills two template fragments per question and appends
 * them to the two pages. BuildTest drives this through AddEntry, which hands each drawn question
 * to FillQuestionFragments; FillQuestion runs the same filling on two strings. RFillState travels
 * through all entries, so answer ids keep rising over the whole test and both pages carry the same
 * id for the same answer. The order of the filling steps matters, because they share that counter
 * and the random generator. Meanwhile the next entry's file may be parsed on a second thread.
 */
#include "testengine/TestBuild.h"

#include <QRandomGenerator>
#include <QStringBuilder>
#include <QThreadPool>
#include <algorithm>
#include <array>
#include <future>
#include <memory>
#include <optional>
#include <vector>

#include "pack/gPack.h"
#include "pack/gPackUtils.h"
#include "platform/LogicalNames.h"
#include "platform/Messages.h"
#include "testengine/Options.h"
#include "testengine/PageFragment.h"
#include "testengine/QuestionFile.h"
#include "util/uArrayInt.h"
#include "util/uArrayStr.h"

namespace {

const QString kCrLf = QStringLiteral("\r\n");

// Answers stand in file order, so index 0 is the right one for FillSlots and FillAnswerBlocks.
struct RAnswerBlock {
  QStringList answers;
  QString title;  // the last one counts
};

RAnswerBlock ReadAnswerBlock(const TQuestionFile& file, const pugi::xml_node& block) {
  RAnswerBlock result;
  for (const pugi::xml_node& child : block.children()) {
    // Comments and processing instructions are children too, and must not be read as answers.
    if (child.type() != pugi::node_element) continue;
    // An empty text is still appended: it takes a slot and an id like any other answer.
    if (NameIs(child, "text"))
      result.answers.append(file.Text(child));
    else if (NameIs(child, "title"))
      result.title = file.Text(child);
  }
  return result;
}

// The two fragments of the question being filled, with the file its texts are read from.
struct RQuestion {
  const TQuestionFile& file;
  const pugi::xml_node& node;
  TPageFragment& test;
  TPageFragment& report;
};

void ReplaceInBoth(TPageFragment& test, TPageFragment& report, const QString& placeholder,
                   const QString& text) {
  test.Replace(placeholder, text);
  report.Replace(placeholder, text);
}

// For id 1 this gives "<td tdparam1id>". The check looks for "tdparam1id" on the report page, and
// the closing "id" keeps it from stopping at the cell of answer 12.
QString TdParamMarker(const QString& id) { return QLatin1String("<td tdparam") % id % QLatin1String("id>"); }

// The placeholders of one kind for each slot number ("<answer1>", "<answer2>" ...), each made once:
// every question asks for the same few.
class TSlotTags {
 public:
  TSlotTags(const char* before, const char* after) : before_(before), after_(after) {}
  QString operator()(int k) const {
    // Numbers outside 0 ... 31 are made anew on each call, so a template may have more slots than
    // the table holds.
    if (k < 0 || k >= static_cast<int>(made_.size())) return Make(k);
    QString& tag = made_[static_cast<size_t>(k)];
    // A null string means "not made yet"; a made tag is never null, as it holds at least the
    // number.
    if (tag.isNull()) tag = Make(k);
    return tag;
  }

 private:
  QString Make(int k) const { return QLatin1String(before_) % QString::number(k) % QLatin1String(after_); }
  const char* before_;
  const char* after_;
  // Filled from a const call and without a lock, so the tag objects below must stay with the
  // thread that fills the pages; the parsing thread has no business with them.
  mutable std::array<QString, 32> made_;
};

const TSlotTags kAnswerTags("<answer", ">");
// The underscore keeps the blocks apart: slot 1 of the second block is "<answer2_1>", while
// "<answer21>" is slot 21 of the first.
const TSlotTags kSecondAnswerTags("<answer2_", ">");
const TSlotTags kIdTags("<id", ">");
const TSlotTags kNeedTags("<need", ">");
const TSlotTags kTdParamTags("<td tdparam", ">");
const TSlotTags kSlotOpenTags("<ans", ">");
const TSlotTags kSlotCloseTags("</ans", ">");
const TSlotTags kSecondSlotOpenTags("<ans2_", ">");
const TSlotTags kSecondSlotCloseTags("</ans2_", ">");

// Answer i stays in slot i + 1, and no random number is spent.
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
void FillSlots(const QStringList& answers, const TArrayInt& order, const TSlotTags& answerTags,
               TPageFragment& test, TPageFragment& report, int& answerId) {
  for (int i = 0; i < answers.size(); ++i) {
    // Raised before use, so the counter holds the last id handed out; FillTypedRightAnswer relies
    // on that.
    const QString id = QString::number(++answerId);
    // With the order 2, 0, 1 the first answer goes to slot 3, the second to slot 1 and the third
    // to slot 2. The order must hold each of 0 ... n - 1 once, since the slots cut afterwards
    // begin at n + 1.
    const int k = order.Value(i) + 1;
    ReplaceInBoth(test, report, answerTags(k), answers[i]);
    ReplaceInBoth(test, report, kIdTags(k), id);
    // Only the report gets the cell marker, and only the test page gets the right-or-wrong flag
    // below; the id joins the two.
    report.Replace(kTdParamTags(k), TdParamMarker(id));
    test.Replace(kNeedTags(k), i == 0 ? QStringLiteral("1") : QStringLiteral("0"));
  }
}

QList<int> ShuffledIndexes(int n, QRandomGenerator& random) {
  QList<int> order;
  for (int i = 0; i < n; ++i) order.append(i);
  // With nothing to shuffle, no random number is drawn; bounded(n) needs a range that is not
  // empty.
  if (n == 0) return order;
  // The upper bound is left out, so this makes 51 to 150 swaps.
  const int swaps = random.bounded(51, 151);
  for (int s = 0; s < swaps; ++s) {
    // Both draws may give the same place, and that swap then changes nothing.
    const int a = random.bounded(n);
    const int b = random.bounded(n);
    order.swapItemsAt(a, b);
  }
  return order;
}

// Repeats one answer's markup for as many answers as there are, instead of filling numbered slots.
// Every copy starts from the same block, so its placeholders always carry the number 1.
void FillAnswerBlocks(const QStringList& answers, const QString& testBlock, const QString& reportBlock,
                      TPageFragment& test, TPageFragment& report, RFillState& state) {
  QString testList;
  QString reportList;
  // The index is the answer's place in the file, so index 0 marks the right one wherever the
  // shuffle puts it. Ids follow the shuffled order here, while FillSlots gives them in file order.
  for (const int index : ShuffledIndexes(static_cast<int>(answers.size()), state.random)) {
    const QString id = QString::number(++state.answerId);
    QString testCopy = testBlock;
    testCopy.replace(QStringLiteral("<answer1>"), answers[index]);
    testCopy.replace(QStringLiteral("<id1>"), id);
    testCopy.replace(QStringLiteral("<need1>"), index == 0 ? QStringLiteral("1") : QStringLiteral("0"));
    QString reportCopy = reportBlock;
    reportCopy.replace(QStringLiteral("<answer1>"), answers[index]);
    reportCopy.replace(QStringLiteral("<id1>"), id);
    reportCopy.replace(QStringLiteral("<td tdparam1>"), TdParamMarker(id));
    testList += kCrLf + testCopy;
    reportList += kCrLf + reportCopy;
  }
  // The copies go in as one text. Without answers the list is empty and the placeholder just
  // disappears.
  test.Replace(QStringLiteral("<ansver_place>"), testList);
  report.Replace(QStringLiteral("<ansver_place>"), reportList);
}

// Removes the slots a template has beyond the answers given. It stops at the first number found on
// neither page, so a template's slots must be numbered without gaps: with 3 answers and 5 slots, 4
// and 5 are cut and 6 ends the loop.
void CutLeftoverSlots(TPageFragment& test, TPageFragment& report, const TSlotTags& openTags,
                      const TSlotTags& closeTags, int firstUnused) {
  for (int k = firstUnused;; ++k) {
    // Both cuts are made before the results are tested; joined in one condition, a hit on the test
    // page would skip the report.
    const bool inTest = test.CutTaggedBlock(openTags(k), closeTags(k));
    const bool inReport = report.CutTaggedBlock(openTags(k), closeTags(k));
    if (!inTest && !inReport) return;
  }
}

void FillLinks(RQuestion& q, const ROptions& options) {
  const QString textFile = q.file.Text(q.node.child("TEXTFN"));
  // Without a file name the placeholder is left in the fragments as it stands.
  if (!textFile.isEmpty())
    ReplaceInBoth(q.test, q.report, QStringLiteral("<hrefText>"),
                  FormatOptionText(options.cReadLink, {options.dirTest + textFile}));
  const QString soundFile = q.file.Text(q.node.child("SOUNDFN"));
  if (!soundFile.isEmpty())
    ReplaceInBoth(q.test, q.report, QStringLiteral("<hrefSound>"),
                  FormatOptionText(options.cSoundLink, {options.dirTest + soundFile}));
}

void FillFirstBlock(RQuestion& q, const pugi::xml_node& block, RFillState& state,
                    const std::optional<QString>& testBlock, const QString& reportBlock) {
  const RAnswerBlock first = ReadAnswerBlock(q.file, block);
  const int n = static_cast<int>(first.answers.size());
  const pugi::xml_node rightAnswer = q.node.child("RIGHTANSWER");
  // The mere presence of RIGHTANSWER keeps the file order, even when the element is empty; so does
  // entry type 5.
  const bool fileOrder = rightAnswer || state.entryType == 5;
  // Drawn before the layout is looked at. FillAnswerBlocks does not use this order and shuffles
  // for itself, but the draw is made all the same, so moving it would change every later draw from
  // the same generator.
  const TArrayInt order = fileOrder ? FileOrder(n) : RandomOrder(n, state.random);
  if (rightAnswer) q.report.Replace(QStringLiteral("<separ>"), q.file.Attribute(rightAnswer, "separ"));
  if (!first.title.isEmpty()) ReplaceInBoth(q.test, q.report, QStringLiteral("<title1>"), first.title);
  // The test template alone decides the layout; an answer block found only in the report does not
  // switch it.
  if (testBlock)
    FillAnswerBlocks(first.answers, *testBlock, reportBlock, q.test, q.report, state);
  else
    FillSlots(first.answers, order, kAnswerTags, q.test, q.report, state.answerId);
  CutLeftoverSlots(q.test, q.report, kSlotOpenTags, kSlotCloseTags, n + 1);
}

void FillSecondBlock(RQuestion& q, RFillState& state) {
  const pugi::xml_node block = q.node.child("QUESTBLOCK3");
  // Stays 0 when the question has no second block, so the cut at the end starts at slot 1 and
  // removes all the second slots.
  int n = 0;
  if (block) {
    const RAnswerBlock second = ReadAnswerBlock(q.file, block);
    n = static_cast<int>(second.answers.size());
    // A title is what keeps the file order here; an untitled block is shuffled.
    const TArrayInt order = second.title.isEmpty() ? RandomOrder(n, state.random) : FileOrder(n);
    if (!second.title.isEmpty()) ReplaceInBoth(q.test, q.report, QStringLiteral("<title2>"), second.title);
    // Ids go on from the first block: after three answers with ids 1 ... 3 the second block starts
    // at 4.
    FillSlots(second.answers, order, kSecondAnswerTags, q.test, q.report, state.answerId);
  }
  CutLeftoverSlots(q.test, q.report, kSecondSlotOpenTags, kSecondSlotCloseTags, n + 1);
}

// Gives a typed-in answer's input its id. A question without such an input returns early and uses
// up no id.
void FillTextInput(RQuestion& q, RFillState& state) {
  // The report alone can ask for an input too, but only while it has no "id=" anywhere, that is,
  // no id was written there yet.
  const bool hasInput =
      q.test.Contains(QStringLiteral("id_textfield")) ||
      (q.report.Contains(QStringLiteral("inputparam1")) && !q.report.Contains(QStringLiteral("id=")));
  if (!hasInput) return;
  const QString id = QString::number(++state.answerId);
  ReplaceInBoth(q.test, q.report, QStringLiteral("<id_textfield>"), id);
  // The check finds the learner's input on the report page by exactly this text, such as id="7".
  q.report.Replace(QStringLiteral("inputparam1"), QStringLiteral("id=\"") + id + QLatin1Char('"'));
}

// Must run right after FillTextInput: it raises no counter but takes the last id, which is then
// the one the text input received.
void FillTypedRightAnswer(RQuestion& q, RFillState& state) {
  const QString right = q.file.Text(q.node.child("RIGHTANSWER"));
  if (right.isEmpty()) {
    // With no typed-in answer the report loses its right-answer part, and the leftover flag is
    // blanked.
    q.report.CutTaggedBlock(QStringLiteral("<rans>"), QStringLiteral("</rans>"));
    q.report.Replace(QStringLiteral("<need>"), QString());
    return;
  }
  const QString id = QString::number(state.answerId);
  // Has to come before the bare "<need>" is replaced, or this longer pattern would no longer be
  // found. With id 7 and the answer 12, value="<need>" first gains id="7" testtype="B" and then
  // becomes value="12".
  q.report.Replace(QStringLiteral("value=\"<need>\""),
                   QStringLiteral("value=\"<need>\" id=\"") + id + QStringLiteral("\" testtype=\"B\""));
  q.report.Replace(QStringLiteral("<rightanswer>"), right);
  q.report.Replace(QStringLiteral("<need>"), right);
  // The check looks the right answer up by this id, and falls back on the control's own text only
  // when the id is not in the list.
  state.textAnswers.append({id, right});
}

void FillQuestionFragments(RQuestion& q, RFillState& state) {
  // Both blocks are taken before the question's texts go in, so that each copy starts from
  // placeholders and not from filled values.
  const std::optional<QString> testBlock = q.test.TakeAnswerBlock();
  const QString reportBlock = q.report.TakeAnswerBlock().value_or(QString());
  const pugi::xml_node block1 = q.node.child("QUESTBLOCK1");
  // Returning early only leaves the fragments unfilled: AddEntry still puts them on the pages and
  // counts the question.
  if (!block1) {
    platform::ShowMessage(platform::MessageKind::Plain, QStringLiteral("Не найдена нода QUESTBLOCK1"));
    return;
  }
  ReplaceInBoth(q.test, q.report, QStringLiteral("<quest>"), q.file.Text(block1.child("TEXT")));
  FillLinks(q, state.options);
  const pugi::xml_node block2 = q.node.child("QUESTBLOCK2");
  if (!block2) {
    platform::ShowMessage(platform::MessageKind::Plain, QStringLiteral("Не найдена нода QUESTBLOCK2"));
    return;
  }
  // These four steps share the answer id counter and must keep this order: choices first, then the
  // text input, then the right answer that reuses the input's id.
  FillFirstBlock(q, block2, state, testBlock, reportBlock);
  FillSecondBlock(q, state);
  FillTextInput(q, state);
  FillTypedRightAnswer(q, state);
}

// ---- Drawing ------------------------------------------------------------------------------

QString GroupLabel(const TQuestionFile& file, const pugi::xml_node& group, int position) {
  const QString name = file.Name(group);
  // Nodes without a name, such as comments, are shown by their place, as in "№3"; named ones as in
  // "«variant2»".
  return name.isEmpty() ? QStringLiteral("№%1").arg(position) : QStringLiteral("«%1»").arg(name);
}

void ReportEmptyGroup(const QString& fileName, const TQuestionFile& file, const pugi::xml_node& group,
                      int position) {
  platform::ShowMessage(platform::MessageKind::Error,
                        QStringLiteral("В файле вопросов %1 группа вопросов %2 пуста")
                            .arg(fileName, GroupLabel(file, group, position)));
}

// One pass over the children: they lie far apart in memory.
std::vector<pugi::xml_node> ChildrenOf(const pugi::xml_node& node) {
  // The nodes are light handles into the parsed document, so the list is valid only while its
  // TQuestionFile lives.
  std::vector<pugi::xml_node> children;
  for (const pugi::xml_node& child : node.children()) children.push_back(child);
  return children;
}

std::vector<pugi::xml_node> DrawVariant(const TQuestionFile& file, int variant, const QString& fileName) {
  // Lower case, as NameIs expects of its second argument.
  const QByteArray wanted = "variant" + QByteArray::number(variant);
  int position = 0;
  for (const pugi::xml_node& group : file.Root().children()) {
    // Counts every child of the root, comments included, so the number in a message is the place
    // among all nodes.
    ++position;
    if (!NameIs(group, wanted.constData())) continue;
    if (!group.first_child()) ReportEmptyGroup(fileName, file, group, position);
    // The first group of that name ends the search, even when it is empty. Without one the result
    // is empty too, and the entry adds nothing to the pages.
    return ChildrenOf(group);
  }
  return {};
}

// A group the draw has opened: its questions and which of them are taken.
struct RDrawGroup {
  pugi::xml_node node;
  std::vector<pugi::xml_node> questions;  // filled on the first pick
  // Runs parallel to questions: taken[i] belongs to questions[i].
  std::vector<bool> taken;
  int left = -1;  // -1: not opened yet
};

// Picks a group first, each with the same chance whatever its size, and then a question in it not
// yet taken. A pick that falls on a used-up group is spent, so fewer than count may come back:
// with groups of 1 and 10 questions, four picks that fall twice on each give 3 questions.
std::vector<pugi::xml_node> DrawAtRandom(const TQuestionFile& file, int count, QRandomGenerator& random,
                                         const QString& fileName) {
  std::vector<RDrawGroup> groups;
  int position = 0;
  for (const pugi::xml_node& group : file.Root().children()) {
    ++position;
    if (group.first_child())
      groups.push_back({group, {}, {}, -1});
    else
      ReportEmptyGroup(fileName, file, group, position);
  }
  std::vector<pugi::xml_node> drawn;
  // A count far beyond the questions ends when every group has run out.
  size_t runOut = 0;
  // With no groups at all the second condition fails at once, so bounded is never called with an
  // empty range.
  for (int pick = 0; pick < count && runOut < groups.size(); ++pick) {
    RDrawGroup& group = groups[random.bounded(static_cast<quint32>(groups.size()))];
    if (group.left < 0) {
      group.questions = ChildrenOf(group.node);
      group.taken.assign(group.questions.size(), false);
      group.left = static_cast<int>(group.questions.size());
    }
    // A group asked for more than it holds gives what it has.
    if (group.left == 0) continue;
    quint32 q = 0;
    // Draws again until it hits a free question. This ends because left is above 0 here, so at
    // least one is free.
    do q = random.bounded(static_cast<quint32>(group.questions.size()));
    while (group.taken[q]);
    group.taken[q] = true;
    // Reaches 0 once per group, so runOut counts each used-up group a single time.
    if (--group.left == 0) ++runOut;
    drawn.push_back(group.questions[q]);
  }
  return drawn;
}

// ---- Pages --------------------------------------------------------------------------------

struct RKindCounters {
  int a = 0;
  int b = 0;
  int c = 0;
  // Gives the question its number within its part. The counters run on over all entries, so two
  // files of part A are numbered through; any other letter, or none, gives 0 and counts nowhere.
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

// One thread kept for the parses ahead: starting a thread for each test costs more than it saves.
class TParsingThread : public QThreadPool {
 public:
  // With one thread the parses run one after another, in the order they were started.
  TParsingThread() { setMaxThreadCount(1); }
};

QThreadPool& ParsingThread() {
  // Made on first use and shared by all builds; its destructor waits for a parse still running.
  static TParsingThread thread;
  return thread;
}

// The question file of the next test entry is found here, and unscrambled and parsed on the parsing
// thread while the questions of this entry are drawn and filled. Only a file the pack holds undamaged is
// read ahead, so every message comes when and as the file is taken, in the order of the entries.
class TQuestionFilesAhead {
 public:
  // Only a reference is kept, so the configuration must outlive this object.
  explicit TQuestionFilesAhead(const TArrayInt& config) : config_(config) {}
  TQuestionFilesAhead(const TQuestionFilesAhead&) = delete;
  TQuestionFilesAhead& operator=(const TQuestionFilesAhead&) = delete;

  std::unique_ptr<TQuestionFile> Take(int entry) {
    // The future is moved out first, because ReadAhead clears next_. An entry that was not read
    // ahead leaves it invalid. Entries may be skipped: if entry 1 names no file, entry 2 does not
    // match nextEntry_ and is loaded directly.
    std::future<std::unique_ptr<TQuestionFile>> parsed =
        entry == nextEntry_ ? std::move(next_) : std::future<std::unique_ptr<TQuestionFile>>();
    // Started before waiting for this entry's own file, so the thread can go straight on to the
    // next one.
    ReadAhead(entry + 1);
    const QString fileName = config_.FileName(entry);
    // get() waits until the parse is done. Either way the messages are shown on the calling
    // thread.
    return parsed.valid() ? TakeQuestionFile(fileName, parsed.get()) : LoadQuestionFile(fileName);
  }

 private:
  void ReadAhead(int entry) {
    // Cleared first, so that each early return below leaves "nothing read ahead".
    nextEntry_ = -1;
    next_ = {};
    if (entry >= config_.Count()) return;
    std::optional<RStoredEntry> stored = PackEntryStoredQuietly(config_.FileName(entry));
    if (!stored) return;
    // The parsing thread copies and unscrambles the entry too.
    auto parse = std::make_shared<std::packaged_task<std::unique_ptr<TQuestionFile>()>>(
        [stored = std::move(*stored)] { return ParseQuestionFile(CopyOfStored(stored)); });
    next_ = parse->get_future();
    // A packaged task cannot be copied, which a std::function asks of what it holds, hence the
    // shared pointer. It also keeps the task alive until it has run, even if its future is
    // dropped.
    ParsingThread().start([parse] { (*parse)(); });
    nextEntry_ = entry;
  }

  const TArrayInt& config_;
  std::future<std::unique_ptr<TQuestionFile>> next_;
  int nextEntry_ = -1;
};

// A question's fragment goes on the page without being joined first.
void AddFragment(TArrayStr& page, const TPageFragment& fragment) {
  page.AddWritten([&fragment](QString& text) { fragment.AppendTo(text); });
}

// Room for that many more fragments a quarter larger than the last one, so that the page grows once
// for an entry instead of step by step, copying what it holds each time. One large question does not
// make room for thousands like it: beyond 16M characters the page grows as it needs.
void ReserveForMore(TArrayStr& page, int count) {
  constexpr qsizetype kMostReserved = qsizetype(16) << 20;
  const qsizetype last = page.ItemSize(page.Count() - 1) + 2;
  page.Reserve(std::min(count * (last + last / 4), kMostReserved));
}

struct RPageBuild {
  const ROptions& options;
  TArrayStr testPage;  // the page builders
  TArrayStr reportPage;
  RKindCounters kinds;
  // One state for the whole test, which keeps the answer ids unique across entries.
  RFillState fill;
  TQuestionFilesAhead& files;
  int questionCount = 0;

  // The root element's attributes name the template files, relative to the test folder.
  QString LoadTemplate(const char* attribute, const TQuestionFile& file) const {
    return LoadPackText(options.dirTest + file.Attribute(file.Root(), attribute));
  }
};

void AddEntry(RPageBuild& build, const TArrayInt& config, int entry, int variant) {
  const QString fileName = config.FileName(entry);
  if (fileName.isEmpty()) {
    platform::ShowMessage(
        platform::MessageKind::Error,
        QStringLiteral("Для теста №%1 в options.txt не указан файл вопросов (file_test)").arg(entry + 1));
    return;
  }
  const auto file = build.files.Take(entry);
  // Whatever went wrong was already shown when the file was taken.
  if (!file->Root()) return;
  // A variant takes its whole group and ignores the entry's question count; that count serves only
  // the random draw.
  const std::vector<pugi::xml_node> drawn =
      variant > 0 ? DrawVariant(*file, variant, fileName)
                  : DrawAtRandom(*file, config.Value(entry), build.fill.random, fileName);
  // Left before any title is added, so an entry without questions leaves no trace on either page.
  if (drawn.empty()) return;
  // The setting governs the test page only; the report gets its title every time.
  if (config.NeedTitle(entry)) build.testPage.Add(build.LoadTemplate("title", *file));
  const TPageTemplate testTemplate(build.LoadTemplate("template", *file));
  build.reportPage.Add(build.LoadTemplate("rep_title", *file));
  const TPageTemplate reportTemplate(build.LoadTemplate("rep_body", *file));

  const int count = static_cast<int>(drawn.size());
  // From and To count from 1 and include both ends: 3 and 5 out of 10 give start 2 and end 5, that
  // is, the drawn questions at 2, 3 and 4. A value out of range falls back to the first or the
  // last question.
  int start = config.From(entry) - 1;
  if (start < 0 || start > count) start = 0;
  int end = config.To(entry);
  if (end < 1 || end > count) end = count;
  const QChar kind = KindLetterOf(fileName);
  // Only a warning: the questions are still added, each with the number 0.
  if (const QString problem = PartLetterProblem(fileName); !problem.isEmpty())
    platform::ShowMessage(platform::MessageKind::Error, problem);
  build.fill.entryType = config.Type(entry);
  TPageFragment test(testTemplate);
  TPageFragment report(reportTemplate);
  for (int i = start; i < end; ++i) {
    const QString number = QString::number(build.kinds.Next(kind));
    // The same two fragments serve every question, so they must go back to the template before
    // anything is replaced.
    test.Reset();
    report.Reset();
    RQuestion q{*file, drawn[static_cast<size_t>(i)], test, report};
    ReplaceInBoth(q.test, q.report, QStringLiteral("<num>"), number);
    FillQuestionFragments(q, build.fill);
    AddFragment(build.testPage, q.test);
    AddFragment(build.reportPage, q.report);
    // Only now is the size of a filled question known, and only the remaining ones need room.
    if (i == start) {
      ReserveForMore(build.testPage, end - start - 1);
      ReserveForMore(build.reportPage, end - start - 1);
    }
    ++build.questionCount;
  }
}

}  // namespace

QChar KindLetterOf(const QString& fileName) {
  const QString name = platform::FileNameOfName(fileName);
  // The name "testa1.xml" gives 'a'; one shorter than five characters gives a null letter, which
  // belongs to no part.
  return name.size() >= 5 ? name[4] : QChar();
}

QString PartLetterProblem(const QString& fileName) {
  const char16_t letter = KindLetterOf(fileName).toLower().unicode();
  if (letter == u'a' || letter == u'b' || letter == u'c') return {};
  return QStringLiteral(
             "Файл вопросов %1 не относится ни к одной части теста: часть (A, B или C) — "
             "пятая буква имени файла, например testa1.xml — часть A")
      .arg(fileName);
}

// The two strings come in as templates and go out filled. The caller's state moves on as in a full
// build, so several calls with one state continue the ids.
void FillQuestion(const TQuestionFile& file, const pugi::xml_node& question, QString& test, QString& report,
                  RFillState& state) {
  const TPageTemplate testTemplate(test);
  const TPageTemplate reportTemplate(report);
  TPageFragment testFragment(testTemplate);
  TPageFragment reportFragment(reportTemplate);
  RQuestion q{file, question, testFragment, reportFragment};
  FillQuestionFragments(q, state);
  test = testFragment.Text();
  report = reportFragment.Text();
}

RBuiltTest BuildTest(const ROptions& options, const TArrayInt& testConfig, int variant,
                     QRandomGenerator& random,
                     const std::function<void(int entry, int entries)>& beforeEachEntry) {
  // Declared before the build, which keeps a reference to it.
  TQuestionFilesAhead files(testConfig);
  // The id counter starts at 0, so the first answer gets id 1; the entry type is set anew by each
  // entry.
  RPageBuild build{options, {}, {}, {}, RFillState{options, random, 0, 0, {}}, files};
  const QString header = LoadPackText(options.dirTest + QStringLiteral("header.htm"));
  build.testPage.Add(header);
  build.reportPage.Add(header);
  for (int entry = 0; entry < testConfig.Count(); ++entry) {
    // Runs also for entries that then add nothing, so its count always reaches the last entry.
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
  // The last number given in a part is also its count. Part C and files of no part show up only in
  // questionCount.
  built.partACount = build.kinds.a;
  built.partBCount = build.kinds.b;
  built.questionCount = build.questionCount;
  built.lastAnswerId = build.fill.answerId;
  return built;
}
