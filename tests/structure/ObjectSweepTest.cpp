// The object pass's order on plain lists of sections: what is built inside what, in which order,
// and what is left unplaced. Each case names the entries whose objects hold children.
#include <gtest/gtest.h>

#include <QStringList>

#include "structure/ObjectSweep.h"

namespace {

// "name" or "name:master".
QList<RSectionEntry> EntriesOf(const QStringList& texts) {
  // "b:main" gives the name b and the master main. Without a colon the second section is empty,
  // which means an entry with no master.
  QList<RSectionEntry> entries;
  for (const QString& text : texts) entries.append({text.section(':', 0, 0), text.section(':', 1)});
  return entries;
}

// What one sweep did, in text that a test can compare: the order of creation with the container of
// each object, and the two groups of entries that were not built.
struct RSweepResult {
  QStringList built;  // "name@container", "name@page" on the page
  QStringList unplaced;
  QStringList tooDeep;
};

// Runs the real sweep with a callback that creates nothing. It notes each request and answers from
// the list of containers.
RSweepResult Sweep(const QStringList& texts, const QString& formName, const QStringList& containers) {
  const QList<RSectionEntry> entries = EntriesOf(texts);
  RSweepResult result;
  // Both arguments are indexes into the entries, except that kOnPage stands for the page. It must
  // be tested first, as it is no index to look up.
  const auto make = [&](int entry, int container) {
    const QString& name = entries[entry].name;
    const QString master = container == kOnPage ? QStringLiteral("page") : entries[container].name;
    result.built.append(name + '@' + master);
    // The answer tells the sweep whether children may be built inside this object. False leaves
    // them unplaced.
    return containers.contains(name);
  };
  const RSweepLeftovers leftovers = SweepObjects(entries, formName, make);
  for (const RSectionEntry& entry : leftovers.unplaced) result.unplaced.append(entry.name);
  for (const RSectionEntry& entry : leftovers.tooDeep) result.tooDeep.append(entry.name);
  return result;
}

struct SweepCase {
  const char* what;
  QStringList entries;
  QStringList containers;
  QStringList built;
  QStringList unplaced;
};

// GoogleTest calls this to show the parameter in its messages; without it the struct would appear
// as raw bytes.
void PrintTo(const SweepCase& c, std::ostream* out) { *out << c.what; }

class SweepOrder : public testing::TestWithParam<SweepCase> {};

TEST_P(SweepOrder, BuildsInsideTheContainersInSweepOrder) {
  const SweepCase& c = GetParam();
  const RSweepResult result = Sweep(c.entries, "main", c.containers);
  EXPECT_EQ(result.built, c.built);
  EXPECT_EQ(result.unplaced, c.unplaced);
}

// The order comes out as if built entries left the list while the position kept its number. In the
// third case t1 goes at position 2, then p with k1 and k2. That leaves t2, t3, q, t4, k3, and
// position 2 is now q. Next comes t4, and the second round finds t2 and t3.
INSTANTIATE_TEST_SUITE_P(
    Cases, SweepOrder,
    testing::Values(
        SweepCase{"no master, or the form's in any letter case: on the page, in file order",
                  {"a", "b:main", "c:MAIN"},
                  {},
                  {"a@page", "b@page", "c@page"},
                  {}},
        SweepCase{"a container takes its whole subtree at once, children in file order and depth first",
                  {"child_b:PANEL_A", "panel_a", "top_item", "inner:panel_a", "deep:inner", "child_c:panel_a",
                   "page_item:Main"},
                  {"panel_a", "inner"},
                  // child_b stood before the sweep's position: after the subtree it points past top_item
                  {"panel_a@page", "child_b@panel_a", "inner@panel_a", "deep@inner", "child_c@panel_a",
                   "page_item@page", "top_item@page"},
                  {}},
        SweepCase{"subtrees taken ahead of the position make the sweep skip ahead and come round again",
                  {"k1:p", "k2:p", "t1", "p", "t2", "t3", "q", "t4", "k3:q"},
                  {"p", "q"},
                  {"t1@page", "p@page", "k1@p", "k2@p", "q@page", "k3@q", "t4@page", "t2@page", "t3@page"},
                  {}},
        SweepCase{"children of an object that holds none stay unplaced, and so do their own children",
                  {"under_b:b", "b", "under_under:under_b", "after"},
                  {"under_b"},
                  {"b@page", "after@page"},
                  {"under_b", "under_under"}},
        SweepCase{"masters that name no entry, or that name each other, are never reached",
                  {"x:nowhere", "a:b", "b:a", "self:self", "y"},
                  {"a", "b", "self"},
                  {"y@page"},
                  {"x", "a", "b", "self"}}));

// With an empty form name "main" is a master like any other. No entry is called that, so a stays
// unplaced.
TEST(SweepWithoutForm, OnlyEntriesWithoutAMasterAreOnThePage) {
  const RSweepResult result = Sweep({"a:main", "b", "c:b"}, "", {"b"});
  EXPECT_EQ(result.built, QStringList({"b@page", "c@b"}));
  EXPECT_EQ(result.unplaced, QStringList({"a"}));
}

// Containers each inside the one before: "p0" on the page, "p<i>:p<i-1>", and beside the deepest
// a plain "leaf". Declared innermost first, so the sweep takes each subtree whole.
QStringList Chain(int levels, QStringList& containers) {
  // Four levels give p3:p2, p2:p1, p1:p0, p0 and leaf:p2. At least two levels are needed, or the
  // leaf's master would get a negative number.
  QStringList texts;
  for (int i = levels - 1; i > 0; --i) texts.append(QStringLiteral("p%1:p%2").arg(i).arg(i - 1));
  texts.append("p0");
  texts.append(QStringLiteral("leaf:p%1").arg(levels - 2));
  for (int i = 0; i < levels; ++i) containers.append(QStringLiteral("p%1").arg(i));
  return texts;
}

TEST(SweepDepth, ObjectsDownToTheLimitAreBuilt) {
  QStringList containers;
  // Chain fills the containers while the arguments are evaluated. This works because Sweep takes
  // the list by reference and reads it only afterwards.
  const RSweepResult result = Sweep(Chain(kMaxNesting, containers), "main", containers);
  // The containers p0 to p(kMaxNesting-1) and the leaf. The leaf lies beside the deepest
  // container, so it is still within the limit.
  EXPECT_EQ(result.built.size(), kMaxNesting + 1);
  EXPECT_EQ(result.built.last(), QStringLiteral("leaf@p%1").arg(kMaxNesting - 2));
  EXPECT_TRUE(result.unplaced.isEmpty());
  EXPECT_TRUE(result.tooDeep.isEmpty());
}

TEST(SweepDepth, WhatLiesDeeperIsNotBuiltAndOnlyItsTopIsNamed) {
  QStringList containers;
  // Far more levels than the limit. The plain entry behind them shows that the sweep goes on after
  // it has cut off a branch.
  const RSweepResult result = Sweep(Chain(5000, containers) + QStringList{"after"}, "main", containers);
  ASSERT_EQ(result.built.size(), kMaxNesting + 1);
  EXPECT_EQ(result.built[kMaxNesting - 1], QStringLiteral("p%1@p%2").arg(kMaxNesting - 1).arg(kMaxNesting - 2));
  EXPECT_EQ(result.built.last(), "after@page");
  // Only the first container beyond the limit is named. The thousands below it, and the leaf near
  // the bottom, appear in neither list.
  EXPECT_EQ(result.tooDeep, QStringList{QStringLiteral("p%1").arg(kMaxNesting)});
  EXPECT_TRUE(result.unplaced.isEmpty()) << "what the too deep objects hold goes with them";
}

}  // namespace
