/*
 * Checks the helpers that cut separated fields off a text, shorten it at a word and search a
 * string list, mostly through tables of inputs and expected results. The cutting functions change
 * the text they are given, so the loops pass a copy and compare what remains as well as what is
 * returned. One assertion serves a whole table, so its failure message prints the input to tell
 * which row failed.
 */
#include <gtest/gtest.h>

#include "QtPrinters.h"
#include "util/uUtils.h"

// The head is returned, and the head with its separator is removed from the text. The last field
// has no separator, so it is taken whole and leaves the text empty, which can end a loop over the
// fields.
TEST(CutBefore, TakesOneFieldAtATime) {
  QString text = QStringLiteral("a*b*c");
  EXPECT_EQ(CutBefore(text, "*"), QStringLiteral("a"));
  EXPECT_EQ(text, QStringLiteral("b*c"));
  EXPECT_EQ(CutBefore(text, "*"), QStringLiteral("b"));
  EXPECT_EQ(CutBefore(text, "*"), QStringLiteral("c"));
  EXPECT_TRUE(text.isEmpty());
}

TEST(CutBefore, Cases) {
  struct Case {
    QString text, separator, head, rest;
  };
  // Only the first separator counts, so "a**b" gives "a" and leaves "*b". A separator that is
  // absent or empty takes the whole text.
  const Case cases[] = {
      {"whole", "*", "whole", ""},
      {"", "*", "", ""},
      {"*x", "*", "", "x"},
      {"x*", "*", "x", ""},
      {"a//b//c", "//", "a", "b//c"},
      {"a/b//c", "//", "a/b", "c"},
      {"a**b", "*", "a", "*b"},
      {"Aa", "a", "A", ""},  // case-sensitive
      {"no separator", "", "no separator", ""},
  };
  for (const Case& c : cases) {
    QString text = c.text;
    EXPECT_EQ(CutBefore(text, c.separator), c.head) << c.text.toStdString();
    EXPECT_EQ(text, c.rest) << c.text.toStdString();
  }
}

// Keeps what stands before the last separator, as in "a\b\c.htm" becoming "a\b". With no separator
// the text becomes empty rather than staying as it was.
TEST(CutBeforeLast, Cases) {
  struct Case {
    QString text, separator, rest;
  };
  const Case cases[] = {
      {"one two three", " ", "one two"}, {"word", " ", ""}, {"", " ", ""},   {"a\\b\\c.htm", "\\", "a\\b"},
      {"a//b//c", "//", "a//b"},         {"x ", " ", "x"},  {" x", " ", ""}, {"abc", "", ""},
  };
  for (const Case& c : cases) {
    QString text = c.text;
    CutBeforeLast(text, c.separator);
    EXPECT_EQ(text, c.rest) << c.text.toStdString();
  }
}

// Without a separator the whole text is the answer. QString() compares equal to an empty string,
// so these checks do not tell null from empty.
TEST(TextBefore, Cases) {
  EXPECT_EQ(TextBefore("name=value=x", "="), QStringLiteral("name"));
  EXPECT_EQ(TextBefore("plain", "="), QStringLiteral("plain"));
  EXPECT_EQ(TextBefore("=x", "="), QString());
  EXPECT_EQ(TextBefore("", "="), QString());
  EXPECT_EQ(TextBefore("a#b", ""), QStringLiteral("a#b"));
}

TEST(TakeLeading, Cases) {
  struct Case {
    int count;
    QString text, head, rest;
  };
  // The count is clamped to the text: 7 of six characters takes all six, and -1 takes none. The
  // Cyrillic row shows that characters are counted, not UTF-8 bytes.
  const Case cases[] = {
      {3, "abcdef", "abc", "def"}, {6, "abcdef", "abcdef", ""}, {7, "abcdef", "abcdef", ""},
      {0, "abc", "", "abc"},       {-1, "abc", "", "abc"},      {2, "", "", ""},
      {1, "Ёж", "Ё", "ж"},
  };
  for (const Case& c : cases) {
    QString text = c.text;
    EXPECT_EQ(TakeLeading(c.count, text), c.head) << c.count << " " << c.text.toStdString();
    EXPECT_EQ(text, c.rest) << c.count << " " << c.text.toStdString();
  }
}

TEST(ShortenAtWord, Cases) {
  struct Case {
    QString text;
    int length;
    QString result;
  };
  // A positive n shortens a text of n or more characters: its first n - 1 characters are cut at
  // their last blank and "..." is added. For n = 12 these are "alpha beta " with the blank at
  // index 10, giving "alpha beta...". With no blank among them they are returned without dots.
  // Zero or a negative n leaves the text alone.
  const Case cases[] = {
      {"alpha beta gamma", 12, "alpha beta..."},
      {"alphabetagamma", 6, "alpha"},
      {"alpha beta gamma", 0, "alpha beta gamma"},
      {"alpha beta gamma", -3, "alpha beta gamma"},
      {"alpha beta gamma", 17, "alpha beta gamma"},  // shorter than n: unchanged
      {"alpha beta gamma", 16, "alpha beta..."},     // exactly n: shortened
      {"alpha beta", 7, "alpha..."},
      {"alpha beta", 6, "alpha"},  // the first five characters hold no blank
      {" alpha", 4, "..."},
      {"ab", 1, ""},
      {"", 1, ""},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ShortenAtWord(c.text, c.length), c.result) << c.text.toStdString() << " " << c.length;
}

// Each line adds one entry after those already in the target, so positions stay in step. A line
// without "=" adds an empty name, unlike TextBefore, which would return the whole line.
TEST(CopyNames, AppendsTheNameOfEveryLine) {
  QStringList target{QStringLiteral("kept")};
  CopyNames({"first=1", "second=a=b", "=empty", "no equals", "Имя=значение"}, target);
  EXPECT_EQ(target, (QStringList{"kept", "first", "second", "", "", "Имя"}));
}

TEST(FindInList, FindsFromTheStartIndex) {
  const QStringList list{"Alpha", "beta", "Gamma ray", "alphabet", "Ёлка"};
  struct Case {
    QString text;
    int start;
    bool prefix;
    int index;
  };
  // Matching ignores case and accepts the text anywhere in a line unless prefix is set. "ALPHA"
  // from index 1 skips the first line and finds "alphabet" at 3. A negative start counts as 0, one
  // past the end finds nothing, and an empty text matches the starting line.
  const Case cases[] = {
      {"alpha", 0, false, 0}, {"ALPHA", 1, false, 3}, {"ray", 0, false, 2},   {"ray", 0, true, -1},
      {"gam", 0, true, 2},    {"ma r", 0, false, 2},  {"zeta", 0, false, -1}, {"alpha", 4, false, -1},
      {"ёЛ", 0, true, 4},     {"", 2, false, 2},      {"beta", -5, false, 1}, {"beta", 10, false, -1},
  };
  for (const Case& c : cases)
    EXPECT_EQ(FindInList(list, c.text, c.start, c.prefix), c.index)
        << c.text.toStdString() << " " << c.start << " " << c.prefix;
  EXPECT_EQ(FindInList({}, "a", 0, false), -1);
}

TEST(FindInList, ReportsProgressAfterEachLineTried) {
  const QStringList list{"a", "b", "c", "d", "e"};
  QList<int> positions;
  const auto progress = [&](int position) { positions.append(position); };
  EXPECT_EQ(FindInList(list, "d", 1, false, progress), 3);
  // Each report is the index just tried plus one, and the matching line is reported too: starting
  // at 1 and finding "d" at 3 gives 2, 3, 4.
  EXPECT_EQ(positions, (QList<int>{2, 3, 4}));
  positions.clear();
  EXPECT_EQ(FindInList(list, "z", 0, true, progress), -1);
  EXPECT_EQ(positions, (QList<int>{1, 2, 3, 4, 5}));
  positions.clear();
  EXPECT_EQ(FindInList({}, "z", 0, true, progress), -1);
  EXPECT_TRUE(positions.isEmpty());
}
