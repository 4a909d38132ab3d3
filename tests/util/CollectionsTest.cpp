/*
 * Checks three containers: a list of integers with extra fields per entry, a list of texts, and a
 * set of name=value lines loaded from a stream. Each test builds its own objects and compares what
 * the getters return, so tests share no state. For the integer list order matters: Add, ReadCounts
 * or FillRandomOrder creates entries, and the other Read methods only fill entries that exist.
 * Unusable input, such as a bad index or a malformed number, gives defaults instead of an error.
 */
#include <gtest/gtest.h>

#include <QBuffer>
#include <QRandomGenerator>

#include <limits>
#include <set>
#include <vector>

#include "QtPrinters.h"
#include "platform/CodePage.h"
#include "util/uArrayInt.h"
#include "util/uArrayStr.h"
#include "util/uKeepData.h"

namespace {

// Goes through Count and Value only, so a comparison of the result covers the length and order of
// the list but not the other fields.
QList<int> Values(const TArrayInt& array) {
  QList<int> values;
  for (int i = 0; i < array.Count(); ++i) values.append(array.Value(i));
  return values;
}

// QBuffer takes a pointer to a QByteArray it may change, hence the copy. The buffer and the copy
// are gone when the function returns, so the result has to hold its lines itself.
TKeepData Load(const QByteArray& bytes) {
  QByteArray copy = bytes;
  QBuffer buffer(&copy);
  buffer.open(QIODevice::ReadOnly);
  TKeepData data;
  data.LoadFromStream(buffer);
  return data;
}

}  // namespace

TEST(TArrayInt, AddAppendsTheDefaults) {
  TArrayInt array;
  EXPECT_EQ(array.Count(), 0);
  EXPECT_EQ(array.TotalCount(), 0);
  // Add returns the new count, not the index: the first entry gives 1 and is read at 0.
  EXPECT_EQ(array.Add(5), 1);
  EXPECT_EQ(array.Add(-2), 2);
  EXPECT_EQ(array.Value(0), 5);
  EXPECT_EQ(array.Type(0), 0);
  EXPECT_EQ(array.FileName(0), QString());
  EXPECT_TRUE(array.NeedTitle(0));
  EXPECT_EQ(array.From(0), 1);
  EXPECT_EQ(array.To(0), 0);
  EXPECT_EQ(array.TotalCount(), 3);
  array.Clear();
  EXPECT_EQ(array.Count(), 0);
}

// The second case tells how the limit works: kMax + 1 - 1 must give kMax. Limiting after each
// addition would give kMax - 1, so the exact sum is formed first and limited once at the end.
TEST(TArrayInt, TotalCountStopsAtTheLimitsOfAnInt) {
  constexpr int kMax = std::numeric_limits<int>::max();
  constexpr int kMin = std::numeric_limits<int>::min();
  const struct {
    std::vector<int> counts;
    int total;
  } cases[] = {{{kMax, 1}, kMax}, {{kMax, 1, -1}, kMax}, {{kMin, -1}, kMin}, {{kMax, kMin}, -1}};
  for (const auto& c : cases) {
    TArrayInt array;
    for (const int count : c.counts) array.Add(count);
    EXPECT_EQ(array.TotalCount(), c.total);
  }
}

TEST(TArrayInt, SettersWriteOneFieldAndIgnoreBadIndexes) {
  TArrayInt array;
  array.Add(3);
  array.Add(4);
  array.SetType(1, 5);
  array.SetFileName(1, QStringLiteral("content\\test\\q.xml"));
  array.SetNeedTitle(1, false);
  array.SetFrom(1, 2);
  array.SetTo(1, 7);
  // 2 equals the count and is the first index past the end. The setters must neither fail nor add
  // entries for it.
  for (int bad : {-1, 2, 100}) {
    array.SetType(bad, 9);
    array.SetFileName(bad, QStringLiteral("x"));
    array.SetNeedTitle(bad, false);
    array.SetFrom(bad, 9);
    array.SetTo(bad, 9);
  }
  EXPECT_EQ(array.Count(), 2);
  EXPECT_EQ(array.Type(0), 0);
  EXPECT_TRUE(array.NeedTitle(0));
  EXPECT_EQ(array.Type(1), 5);
  EXPECT_EQ(array.FileName(1), QStringLiteral("content\\test\\q.xml"));
  EXPECT_FALSE(array.NeedTitle(1));
  EXPECT_EQ(array.From(1), 2);
  EXPECT_EQ(array.To(1), 7);
  EXPECT_EQ(array.Value(1), 4);
  // Reading outside the list gives the defaults.
  EXPECT_EQ(array.Value(5), 0);
  EXPECT_EQ(array.From(-1), 1);
  EXPECT_TRUE(array.NeedTitle(2));
}

TEST(TArrayInt, FileNamesAreCutTo255Characters) {
  TArrayInt array;
  array.Add(1);
  // The limit counts characters, not bytes: ж takes two bytes in UTF-8, yet 255 of them are kept.
  array.SetFileName(0, QString(300, QChar(u'ж')));
  EXPECT_EQ(array.FileName(0), QString(255, QChar(u'ж')));
  array.SetFileName(0, QString(255, 'a'));
  EXPECT_EQ(array.FileName(0).size(), 255);
}

TEST(TArrayInt, IndexOfValue) {
  TArrayInt array;
  // 4 stands at 0 and 2, and the first one wins. 0 is an ordinary value found at 3, so only -1
  // means not found.
  for (int v : {4, 7, 4, 0}) array.Add(v);
  EXPECT_EQ(array.IndexOfValue(4), 0);
  EXPECT_EQ(array.IndexOfValue(7), 1);
  EXPECT_EQ(array.IndexOfValue(0), 3);
  EXPECT_EQ(array.IndexOfValue(5), -1);
  EXPECT_EQ(TArrayInt().IndexOfValue(0), -1);
}

TEST(TArrayInt, FillRandomOrderGivesEveryNumberOnce) {
  TArrayInt array;
  array.FillRandomOrder(1);
  EXPECT_EQ(Values(array), QList<int>{0});
  // The same list is filled again each time: after 2 numbers, filling with 5 must leave 5 entries
  // and not 7.
  for (int n : {2, 5, 50}) {
    array.FillRandomOrder(n);
    ASSERT_EQ(array.Count(), n);
    std::set<int> seen;
    for (int i = 0; i < n; ++i) seen.insert(array.Value(i));
    // n different numbers with lowest 0 and highest n - 1 can only be 0 to n - 1, each once.
    EXPECT_EQ(seen.size(), static_cast<size_t>(n));
    EXPECT_EQ(*seen.begin(), 0);
    EXPECT_EQ(*seen.rbegin(), n - 1);
    // The records are fresh ones, with the defaults.
    EXPECT_TRUE(array.NeedTitle(n - 1));
    EXPECT_EQ(array.From(0), 1);
  }
}

// Zero or a negative number leaves the list as it was; it does not clear it.
TEST(TArrayInt, FillRandomOrderOfNothingKeepsTheList) {
  TArrayInt array;
  array.Add(7);
  array.Add(8);
  array.FillRandomOrder(0);
  EXPECT_EQ(Values(array), (QList<int>{7, 8}));
  array.FillRandomOrder(-3);
  EXPECT_EQ(Values(array), (QList<int>{7, 8}));
}

// A given generator is the only source of chance, so equal seeds must give equal orders.
TEST(TArrayInt, FillRandomOrderWithASeededGeneratorRepeats) {
  QRandomGenerator first(12345);
  QRandomGenerator second(12345);
  TArrayInt a;
  TArrayInt b;
  a.FillRandomOrder(20, &first);
  b.FillRandomOrder(20, &second);
  EXPECT_EQ(Values(a), Values(b));
  // Different seeds give different orders of twenty numbers (almost surely; these two do).
  QRandomGenerator third(54321);
  b.FillRandomOrder(20, &third);
  EXPECT_NE(Values(a), Values(b));
  // Every order shows up: all six orders of three numbers within a few hundred draws.
  QRandomGenerator generator(7);
  std::set<QList<int>> orders;
  // Three numbers have 3 * 2 * 1 = 6 orders. With even chances, one given order is missed with
  // probability (5/6)^300, about 10^-24, and the fixed seed makes the outcome repeat.
  for (int i = 0; i < 300; ++i) {
    a.FillRandomOrder(3, &generator);
    orders.insert(Values(a));
  }
  EXPECT_EQ(orders.size(), 6u);
}

TEST(TArrayInt, ReadCountsAppendsOneEntryPerElement) {
  struct Case {
    QString list;
    QList<int> values;
  };
  // The whole list is trimmed first, then split. A separator at the end adds no entry, but one at
  // the start or two in a row give a 0. An element may have blanks before its number but not after
  // it, so "1; 2" gives 1 and 2 while "1 ;2" gives 0 and 2. A dollar sign marks hexadecimal: $10
  // is 16.
  const Case cases[] = {
      {"5;5;3", {5, 5, 3}}, {"  5;5  ", {5, 5}}, {"7", {7}},           {"", {}},
      {"   ", {}},          {"5;5;", {5, 5}},    {";4", {0, 4}},       {"2;x;3", {2, 0, 3}},
      {"1; 2", {1, 2}},     {"1 ;2", {0, 2}},    {"$10;-1", {16, -1}}, {"4;;5", {4, 0, 5}},
  };
  for (const Case& c : cases) {
    TArrayInt array;
    array.ReadCounts(c.list);
    EXPECT_EQ(Values(array), c.values) << c.list.toStdString();
  }
  TArrayInt appended;
  appended.Add(9);
  // Existing entries stay and the new ones follow them, which sets ReadCounts apart from the
  // methods that fill fields.
  appended.ReadCounts(QStringLiteral("1,2"), QStringLiteral(","));
  EXPECT_EQ(Values(appended), (QList<int>{9, 1, 2}));
}

TEST(TArrayInt, FieldListsFillEntriesInOrder) {
  TArrayInt array;
  array.ReadCounts(QStringLiteral("5;5"));
  array.ReadFileNames(QStringLiteral("a.xml"));
  EXPECT_EQ(array.Count(), 2);
  EXPECT_EQ(array.FileName(0), QStringLiteral("a.xml"));
  EXPECT_EQ(array.FileName(1), QString());

  array.ReadNeedTitles(QStringLiteral("1;0;2"));  // the third element has no entry
  EXPECT_TRUE(array.NeedTitle(0));
  EXPECT_FALSE(array.NeedTitle(1));
  EXPECT_EQ(array.Count(), 2);

  array.ReadTypes(QStringLiteral("5;x"));
  EXPECT_EQ(array.Type(0), 5);
  EXPECT_EQ(array.Type(1), 0);
  array.ReadFroms(QStringLiteral("2"));
  // A list shorter than the entries leaves the rest alone, so entry 1 keeps its default of 1.
  EXPECT_EQ(array.From(0), 2);
  EXPECT_EQ(array.From(1), 1);
  array.ReadTos(QStringLiteral(" 3;4 "));
  EXPECT_EQ(array.To(0), 3);
  EXPECT_EQ(array.To(1), 4);
  // An empty list changes nothing.
  array.ReadTos(QStringLiteral("  "));
  EXPECT_EQ(array.To(0), 3);
  // An empty element is still an element: it clears the name of entry 0, whereas an absent one
  // would leave it.
  array.ReadFileNames(QStringLiteral(";b.xml"));
  EXPECT_EQ(array.FileName(0), QString());
  EXPECT_EQ(array.FileName(1), QStringLiteral("b.xml"));
}

TEST(TArrayInt, NeedTitleIsSetExactlyWhenTheElementIsOne) {
  TArrayInt array;
  array.ReadCounts(QStringLiteral("1;1;1;1;1;1"));
  // Elements are compared as numbers, so 01 counts as 1. Other nonzero numbers, such as 2 and -1,
  // turn the flag off.
  array.ReadNeedTitles(QStringLiteral("1;0;2;x;01;-1"));
  QList<bool> flags;
  for (int i = 0; i < array.Count(); ++i) flags.append(array.NeedTitle(i));
  EXPECT_EQ(flags, (QList<bool>{true, false, false, false, true, false}));
}

TEST(TArrayInt, FieldListsWithoutEntriesDoNothing) {
  TArrayInt array;
  array.ReadFileNames(QStringLiteral("a.xml;b.xml"));
  array.ReadTypes(QStringLiteral("1"));
  EXPECT_EQ(array.Count(), 0);
}

TEST(TArrayInt, LongFileNamesFromAListAreCut) {
  TArrayInt array;
  array.ReadCounts(QStringLiteral("1;1"));
  // The cut applies to each name after the split; cutting the whole list at 255 would lose
  // short.xml.
  array.ReadFileNames(QString(300, 'f') + ";short.xml");
  EXPECT_EQ(array.FileName(0), QString(255, 'f'));
  EXPECT_EQ(array.FileName(1), QStringLiteral("short.xml"));
}

TEST(TArrayStr, HoldsTextsInOrder) {
  TArrayStr array;
  EXPECT_EQ(array.Count(), 0);
  EXPECT_EQ(array.Text(), QString());
  EXPECT_EQ(array.Add(QStringLiteral("a")), 1);
  EXPECT_EQ(array.Add(QStringLiteral("b")), 2);
  EXPECT_EQ(array.Item(0), QStringLiteral("a"));
  EXPECT_EQ(array.Item(1), QStringLiteral("b"));
  EXPECT_EQ(array.Item(2), QString());
  // Each item is followed by CR LF, the last one too, so an empty item still shows as a bare line
  // end.
  EXPECT_EQ(array.Text(), QStringLiteral("a\r\nb\r\n"));
  array.Add(QString());
  EXPECT_EQ(array.Text(), QStringLiteral("a\r\nb\r\n\r\n"));
  EXPECT_EQ(array.Item(2), QString());
  // A text written in pieces is one item like any other.
  EXPECT_EQ(array.AddWritten([](QString& text) {
    text += QStringLiteral("c1");
    text += QStringLiteral("c2");
  }),
            4);
  EXPECT_EQ(array.Item(3), QStringLiteral("c1c2"));
  EXPECT_EQ(array.ItemSize(3), 4);
  EXPECT_EQ(array.ItemSize(1), 1);
  EXPECT_EQ(array.ItemSize(4), 0);
  EXPECT_EQ(array.ItemSize(-1), 0);
  EXPECT_EQ(array.Text(), QStringLiteral("a\r\nb\r\n\r\nc1c2\r\n"));
  array.Clear();
  EXPECT_EQ(array.Count(), 0);
  EXPECT_EQ(array.Text(), QString());
  EXPECT_EQ(array.Add(QStringLiteral("d")), 1);
  // After Clear the text must start afresh, with nothing left of the earlier items.
  EXPECT_EQ(array.Text(), QStringLiteral("d\r\n"));
}

TEST(TKeepData, SplitsLinesAsTheStringListDoes) {
  struct Case {
    QByteArray bytes;
    QStringList lines;
  };
  // CR LF, a lone LF and a lone CR each end a line. An end after the last line opens no further
  // one, so "a\r\n" is one line, while "\n" alone is one empty line.
  const Case cases[] = {
      {"", {}},
      {"a", {"a"}},
      {"a\r\n", {"a"}},
      {"a\r\nb", {"a", "b"}},
      {"a\nb\rc\r\nd", {"a", "b", "c", "d"}},
      {"a\n\nb\n", {"a", "", "b"}},
      {"a\r\n\r\n", {"a", ""}},
      {"\n", {""}},
      {"a\n\r", {"a", ""}},  // LF then a lone CR: two line ends
  };
  for (const Case& c : cases) EXPECT_EQ(Load(c.bytes).Lines(), c.lines) << c.bytes.toStdString();
}

TEST(TKeepData, DecodesTheContentText) {
  // The same text must come out of Windows-1251 and of UTF-8 without a mark, so the encoding has
  // to be told from the bytes.
  const QByteArray cp1251 = platform::EncodeCp1251(QStringLiteral("Имя=Значение\r\n"));
  EXPECT_EQ(Load(cp1251).Lines(), QStringList{QStringLiteral("Имя=Значение")});
  EXPECT_EQ(Load(QStringLiteral("Имя=Значение").toUtf8()).Lines(),
            QStringList{QStringLiteral("Имя=Значение")});
  EXPECT_EQ(Load("\xEF\xBB\xBF"
                 "timer=5\r\n")
                .Lines(),
            QStringList{QStringLiteral("timer=5")});
  // If the byte order mark stayed in the text it would become part of the first name, and timer
  // would not be found.
  EXPECT_EQ(Load("\xEF\xBB\xBF"
                 "timer=5\r\n")
                .ReadInteger(QStringLiteral("timer")),
            5);
}

TEST(TKeepData, ReadStringFindsTheFirstLineByNameWithBlanksAroundTheEqualsSign) {
  TKeepData data =
      Load(platform::EncodeCp1251(QStringLiteral("dir_test=tests\\\r\n"
                                                 "no equals sign\r\n"
                                                 "DIR_TEST=second\r\n"
                                                 "blank= tests\\\r\n"
                                                 "formula=a=b\r\n"
                                                 "empty=\r\n"
                                                 "Каталог=папка\r\n"
                                                 "=nameless\r\n"
                                                 " spaced =x\r\n"
                                                 "count_test = 1;1;1 \r\n")));
  struct Case {
    QString name, value;
  };
  // Names match without regard to case, Cyrillic included, and the first match wins, so
  // DIR_TEST=second is not reached. A line splits at its first equals sign: formula gives a=b.
  // Blanks around name and value are dropped. A missing name and an empty value both give an empty
  // string, so a caller cannot tell them apart.
  const Case cases[] = {
      {"dir_test", "tests\\"}, {"Dir_Test", "tests\\"}, {"blank", "tests\\"}, {"formula", "a=b"},
      {"empty", ""},           {"missing", ""},         {"каталог", "папка"}, {"КАТАЛОГ", "папка"},
      {"no equals sign", ""},  {"", "nameless"},        {"spaced", "x"},      {"count_test", "1;1;1"},
  };
  for (const Case& c : cases) EXPECT_EQ(data.ReadString(c.name), c.value) << c.name.toStdString();
}

TEST(TKeepData, ReadIntegerIsZeroWhenMissingOrNotAnInteger) {
  TKeepData data;
  data.SetLines({"timer=20", "bad=12a", "abc=abc", "empty=", "neg=-3", "hex=$1F", "lead=  7", "trail=7 "});
  struct Case {
    QString name;
    int value;
  };
  // The whole value must be a number: 12a gives 0, not 12. $1F is 16 + 15 = 31. The value of trail
  // is trimmed before it is read, so the blank after 7 does no harm here, unlike in the elements
  // of ReadCounts. A 0 may also mean that the name is missing.
  const Case cases[] = {{"timer", 20}, {"TIMER", 20}, {"bad", 0},  {"abc", 0},   {"empty", 0},
                        {"neg", -3},   {"hex", 31},   {"lead", 7}, {"trail", 7}, {"missing", 0}};
  for (const Case& c : cases) EXPECT_EQ(data.ReadInteger(c.name), c.value) << c.name.toStdString();
}
