// The pieces of a page fragment against the same operations on a plain string.
#include <gtest/gtest.h>

#include <QRandomGenerator>
#include <optional>

#include "LiteralSteps.h"
#include "QtPrinters.h"
#include "testengine/PageFragment.h"

namespace {

bool LiteralCutTaggedBlock(QString& text, const QString& open, const QString& close) {
  const qsizetype from = text.indexOf(open, 0, Qt::CaseInsensitive);
  const qsizetype to = from < 0 ? -1 : text.indexOf(close, from + open.size(), Qt::CaseInsensitive);
  if (to < 0) return false;
  text.remove(from, to + close.size() - from);
  return true;
}

struct ROperation {
  enum Kind { Replace, Cut, TakeBlock } kind;
  QString first, second;
};

// Runs the operations on both and compares the text (and every answer) after each one; the fragment holds
// the start text.
void ExpectSameAsPlainString(TPageFragment& fragment, const QString& start,
                             const std::vector<ROperation>& operations) {
  QString plain = start;
  for (const ROperation& op : operations) {
    const std::string what =
        "start " + start.toStdString() + ", op " + op.first.toStdString() + " / " + op.second.toStdString();
    switch (op.kind) {
      case ROperation::Replace:
        fragment.Replace(op.first, op.second);
        plain.replace(op.first, op.second);
        break;
      case ROperation::Cut:
        ASSERT_EQ(fragment.CutTaggedBlock(op.first, op.second),
                  LiteralCutTaggedBlock(plain, op.first, op.second))
            << what;
        break;
      case ROperation::TakeBlock: {
        const std::optional<QString> block = fragment.TakeAnswerBlock();
        ASSERT_EQ(block, LiteralTakeAnswerBlock(plain)) << what;
        break;
      }
    }
    ASSERT_EQ(fragment.Text(), plain) << what;
    for (const char* part : {"id=", "<need>", "inputparam1", "ab", "<a1>"})
      ASSERT_EQ(fragment.Contains(QLatin1String(part)), plain.contains(QLatin1String(part)))
          << what << " contains " << part;
  }
}

void ExpectSameAsPlainString(const QString& start, const std::vector<ROperation>& operations) {
  const TPageTemplate from(start);
  TPageFragment fragment(from);
  ExpectSameAsPlainString(fragment, start, operations);
}

// Random texts and operations from small sets of strings, each string one object, as the fill's
// placeholders are.
class TRandomSteps {
 public:
  explicit TRandomSteps(quint32 seed) : random_(seed) {}

  QString Start() {
    QString start;
    for (int i = random_.bounded(1, 16); i > 0; --i) start += Pick(bits_);
    return start;
  }

  std::vector<ROperation> Operations() {
    std::vector<ROperation> operations;
    for (int i = random_.bounded(1, 8); i > 0; --i) {
      const int kind = random_.bounded(10);
      if (kind == 0)
        operations.push_back({ROperation::TakeBlock, {}, {}});
      else if (kind <= 2)
        operations.push_back({ROperation::Cut, Pick(patterns_), Pick(patterns_)});
      else
        operations.push_back({ROperation::Replace, Pick(patterns_), Pick(texts_)});
    }
    return operations;
  }

 private:
  static std::vector<QString> Strings(std::initializer_list<const char*> texts) {
    std::vector<QString> strings;
    for (const char* text : texts) strings.push_back(QString::fromUtf8(text));
    return strings;
  }
  const QString& Pick(const std::vector<QString>& list) {
    return list[random_.bounded(static_cast<int>(list.size()))];
  }

  QRandomGenerator random_;
  const std::vector<QString> bits_ =
      Strings({"<", ">", "a", "1", "b", "=", "\"", " ", "<a1>", "<A1>", "</a1>", "<need>", "value=\"", "<x>",
               "<ab>", "id=", "<ansver>", "</ansver>"});
  const std::vector<QString> patterns_ =
      Strings({"<a1>", "</a1>", "<x>", "<need>", "<ab>", "a", "ab", "id=", "1", "value=\"<need>\"", "<", "<a",
               "\"<x>\"", "<bb>", "<b1b>"});
  const std::vector<QString> texts_ = Strings({"", "a", "b1", "<", ">", "<x>", "x>", "<a", "1>", "<need>",
                                               "\"", "b", "<ab>", "\"<x>\"!", "value=\"<need>\" q"});
};

TEST(PageFragment, CascadesAndTagsThatFormAcrossPieces) {
  using Op = ROperation;
  struct Case {
    const char* start;
    std::vector<Op> operations;
  };
  const Case cases[] = {
      // An input tag becomes one piece when its last placeholder goes; later placeholders match text
      // that earlier ones inserted.
      {"<input id=\"<id1>\" need=\"<need1>\"><answer1>",
       {{Op::Replace, "<id1>", "7"},
        {Op::Replace, "<need1>", "<answer1>"},
        {Op::Replace, "<answer1>", "x"},
        {Op::Replace, "<input id=\"7\" need=\"x\">", "[input]"}}},
      {"<<quest>>", {{Op::Replace, "<quest>", "a1"}, {Op::Replace, "<a1>", "b"}}},
      {"<b<x>>", {{Op::Replace, "<x>", ""}, {Op::Replace, "<b>", "B"}}},
      {"<a<x>b>", {{Op::Replace, "<x>", "<y>"}, {Op::Replace, "<y>", "1"}, {Op::Replace, "<a1b>", "z"}}},
      {"<x><x>", {{Op::Replace, "<x>", "<"}, {Op::Replace, "<<", "x"}}},
      {"<x>y<x>", {{Op::Replace, "<x>", "<x>"}, {Op::Replace, "<x>", "1"}}},
      {"<i<x>d=>", {{Op::Replace, "<x>", ""}, {Op::Replace, "id=", "d"}}},
      // Cuts join the text on both sides, which may then hold a tag.
      {"<b<ans4>x</ANS4>>tail", {{Op::Cut, "<ans4>", "</ans4>"}, {Op::Replace, "<b>", "[b]"}}},
      {"</ans4>a<ans4>b</ans4>", {{Op::Cut, "<ans4>", "</ans4>"}, {Op::Cut, "<ans4>", "</ans4>"}}},
      {"<Ans1>a</ans1><ans1>b</ans1>",
       {{Op::Cut, "<ans1>", "</ans1>"}, {Op::Cut, "<ans1>", "</ans1>"}, {Op::Cut, "<ans1>", "</ans1>"}}},
      {"<ans1><x></ans1>", {{Op::Replace, "<x>", "</ans1>"}, {Op::Cut, "<ans1>", "</ans1>"}}},
      {"<p><ans1>x</ans1>", {{Op::Cut, "ans1>", "</ans1>"}}},  // not a tag: done on the string
      // Texts without brackets, also across pieces.
      {"<a>inputpa<x>m1<b>", {{Op::Replace, "<x>", "ra"}, {Op::Replace, "inputparam1", "id=\"5\""}}},
      {"a<x>b",
       {{Op::Replace, "<x>", ""},
        {Op::Replace, "ab", "c"},
        {Op::Replace, "c", "<d>"},
        {Op::Replace, "<d>", "e"}}},
      // A tag with text around it where only the text after it changes.
      {"<input value=\"<need>\"> <input value=\"<need>\">",
       {{Op::Replace, "value=\"<need>\"", "value=\"<need>\" id=\"4\""}, {Op::Replace, "<need>", "42"}}},
      {"value=\"<need>\"<need>\"", {{Op::Replace, "value=\"<need>\"", "value=\"<need>\"!"}}},
      {"<need>\"", {{Op::Replace, "value=\"<need>\"", "value=\"<need>\"!"}}},
      {"<input value=\"<need>\">",
       {{Op::Replace, "value=\"<need>\"", "value=\"<need>\" id=\"4\""}, {Op::Replace, "id=", "name="}}},
      {"a<x>=\"<need>\"",
       {{Op::Replace, "<x>", "value"}, {Op::Replace, "value=\"<need>\"", "value=\"<need>\"!"}}},
      {"\"<t>\"<t>\"", {{Op::Replace, "\"<t>\"", "\"<t>\"!"}}},  // the second overlaps the first
      {"<x>\"", {{Op::Replace, "<x>", "<y>"}, {Op::Replace, "<y>", "<y>"}, {Op::Replace, "<y>\"", "<y>\"!"}}},
      {"<ab>", {{Op::Replace, "a", "c"}, {Op::Replace, "<cb>", "x"}}},
      {"a<x><y>", {{Op::Replace, "a<x>", "a<x>!"}, {Op::Replace, "<y>", "z"}}},
      {"a<x>", {{Op::Replace, "a<x>", "a<x>!"}}},
      // The answer block and the characters after it.
      {"<ansver><answer1></ansver>12345678<ansver_place>",
       {{Op::TakeBlock, {}, {}}, {Op::Replace, "<ansver_place>", "\r\nx"}}},
      {"<ansver>a</ansver>1", {{Op::TakeBlock, {}, {}}, {Op::TakeBlock, {}, {}}}},
      {"</ansver><ansver>", {{Op::TakeBlock, {}, {}}}},
      // Replacements with markup turn the fragment into a plain string.
      {"<quest><id1>",
       {{Op::Replace, "<quest>", "<b>Q</b><id1>"}, {Op::Replace, "<id1>", "1"}, {Op::Cut, "<b>", "</b>"}}},
  };
  for (const Case& c : cases) ExpectSameAsPlainString(QString::fromUtf8(c.start), c.operations);
}

TEST(PageFragment, RandomTextsAndOperations) {
  TRandomSteps steps(2024);
  for (int round = 0; round < 3000; ++round) {
    ExpectSameAsPlainString(steps.Start(), steps.Operations());
    if (HasFailure()) return;
  }
}

// A fragment filled again after Reset gives what a fresh one gives, whatever the fills before it changed.
TEST(PageFragment, ResetFragmentsFillAsFreshOnes) {
  TRandomSteps steps(77);
  for (int round = 0; round < 500; ++round) {
    const QString start = steps.Start();
    const TPageTemplate from(start);
    TPageFragment fragment(from);
    for (int fill = 0; fill < 4; ++fill) {
      fragment.Reset();
      ExpectSameAsPlainString(fragment, start, steps.Operations());
      if (HasFailure()) return;
    }
  }
}

}  // namespace
