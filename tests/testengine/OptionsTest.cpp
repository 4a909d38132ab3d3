// options.txt: the settings and the test entries.
#include "TestEngineFixture.h"
#include "testengine/Options.h"
#include "util/uArrayInt.h"

namespace {

// Checks how the lines of options.txt become settings and test entries, and how FormatOptionText
// fills the link and answer formats kept there. Read writes a new options.txt and reads it into
// the same options and config each time, so a test that calls it twice also shows that nothing is
// left from the read before. Problems are looked for in messages, which the fixture collects.
class OptionsTest : public TestEngineFixture {
 protected:
  void Read(const QString& text) {
    WriteCourseFile(QStringLiteral("options.txt"), text);
    ReadOptions(options, config);
  }
  ROptions options;
  TArrayInt config;
};

TEST_F(OptionsTest, ReadsEverySettingOfAFullFile) {
  Read(
      QStringLiteral("color_true=green\n"
                     "color_false=red\n"
                     "dir_info=content\\\n"
                     "dir_test=content\\test\\\n"
                     "dir_journal=Pupilbench\n"
                     "color_text=$FF0000\n"
                     "before_test=content\\test\\before.htm\n"
                     "cReadLink=<a href=\"$read*%s\">текст</a>\n"
                     "cSoundLink=<a href=\"$play*%s\">звук</a>\n"
                     "cAnsverTemplate=<img src=\"%s\"> %s\n"
                     "defTextAnsver=(нет ответа)\n"
                     "true_ansv=img\\true.gif\n"
                     "false_ansv=img\\false.gif\n"
                     "def_ansv=img\\def.gif\n"
                     "timer=15\n"));
  EXPECT_EQ(options.colorTrue, QStringLiteral("green"));
  EXPECT_EQ(options.colorFalse, QStringLiteral("red"));
  EXPECT_EQ(options.dirInfo, QStringLiteral("content\\"));
  EXPECT_EQ(options.dirTest, QStringLiteral("content\\test\\"));
  EXPECT_EQ(options.dirJournal, QStringLiteral("Pupilbench"));
  EXPECT_EQ(options.colorText, QColor(0, 0, 255));  // $BBGGRR
  EXPECT_EQ(options.beforeTest, QStringLiteral("content\\test\\before.htm"));
  EXPECT_EQ(options.cReadLink, QStringLiteral("<a href=\"$read*%s\">текст</a>"));
  EXPECT_EQ(options.cSoundLink, QStringLiteral("<a href=\"$play*%s\">звук</a>"));
  // The leading angle bracket is dropped here, while cReadLink and cSoundLink above keep theirs.
  EXPECT_EQ(options.cAnsverTemplate, QStringLiteral("img src=\"%s\"> %s"));
  EXPECT_EQ(options.defTextAnsver, QStringLiteral("(нет ответа)"));
  // Picture names get the program folder in front, while dir_info, dir_test and before_test stay
  // as written.
  EXPECT_EQ(options.trueAnsv, Prog() + QStringLiteral("img\\true.gif"));
  EXPECT_EQ(options.falseAnsv, Prog() + QStringLiteral("img\\false.gif"));
  EXPECT_EQ(options.defAnsv, Prog() + QStringLiteral("img\\def.gif"));
  EXPECT_EQ(options.timer, 15);
  EXPECT_EQ(config.Count(), 0);
  EXPECT_TRUE(messages.Texts().isEmpty());
}

TEST_F(OptionsTest, NamesAndValuesFollowTheFileRules) {
  // Names match in any letter case, so DIR_TEST and dir_test are the same setting.
  Read(
      QStringLiteral("DIR_TEST= tests\\\n"
                     "dir_test=other\\\n"
                     "a line without the sign\n"
                     "Timer=abc\n"
                     "defTextAnsver=a=b\n"
                     "cAnsverTemplate=<<b>%s</b>\n"
                     "count_test = 1;1;1\n"));
  EXPECT_EQ(options.dirTest, QStringLiteral("tests\\"));  // the first line counts; blanks around "=" go
  EXPECT_EQ(config.Count(), 3);
  // A timer that is not a number reads as 0.
  EXPECT_EQ(options.timer, 0);
  // The first "=" divides the name from the value; a later one belongs to the value.
  EXPECT_EQ(options.defTextAnsver, QStringLiteral("a=b"));
  EXPECT_EQ(options.cAnsverTemplate, QStringLiteral("<b>%s</b>"));  // only the first "<" goes
}

TEST_F(OptionsTest, TestEntriesFollowCountTestAndTakeTheOtherListsInOrder) {
  struct Entry {
    QString file;
    int count, type;
    bool title;
    int from, to;
  };
  struct Case {
    QString lines;
    QList<Entry> entries;
  };
  // count_test alone sets how many entries there are: with the single number 3, b.xml and c.xml
  // are dropped. A missing or empty item gives no file name, type 0, title true, from 1 and to 0.
  // In "2;x;4" the x counts as 0 but keeps its place, so the 5 of ";5" goes to that second entry.
  // need_title is true for 1 and false for 0 and 2.
  const Case cases[] = {
      {"count_test=5;5\nfile_test=a.xml", {{"a.xml", 5, 0, true, 1, 0}, {"", 5, 0, true, 1, 0}}},
      {"count_test=1;1;1\nneed_title=1;0;2",
       {{"", 1, 0, true, 1, 0}, {"", 1, 0, false, 1, 0}, {"", 1, 0, false, 1, 0}}},
      {"count_test=3\nfile_test=a.xml;b.xml;c.xml\ntype_test=5;7\nfrom_test=3\nto_test=4",
       {{"a.xml", 3, 5, true, 3, 4}}},
      {"count_test= 2;x;4 \ntype_test=;5\nto_test=y",
       {{"", 2, 0, true, 1, 0}, {"", 0, 5, true, 1, 0}, {"", 4, 0, true, 1, 0}}},
      {"file_test=a.xml\ntype_test=5", {}},
      {"count_test=2\nfile_test=\nneed_title=", {{"", 2, 0, true, 1, 0}}},
  };
  for (const Case& c : cases) {
    Read(c.lines);
    // Stops on a wrong count, as the loop below reads c.entries by the index of config.
    ASSERT_EQ(config.Count(), c.entries.size()) << c.lines.toStdString();
    for (int i = 0; i < config.Count(); ++i) {
      const Entry& e = c.entries[i];
      SCOPED_TRACE(c.lines.toStdString() + " entry " + std::to_string(i));
      EXPECT_EQ(config.FileName(i), e.file);
      EXPECT_EQ(config.Value(i), e.count);
      EXPECT_EQ(config.Type(i), e.type);
      EXPECT_EQ(config.NeedTitle(i), e.title);
      EXPECT_EQ(config.From(i), e.from);
      EXPECT_EQ(config.To(i), e.to);
    }
  }
}

TEST_F(OptionsTest, RereadingReplacesTheEntries) {
  Read(QStringLiteral("count_test=1;2"));
  Read(QStringLiteral("count_test=7"));
  ASSERT_EQ(config.Count(), 1);
  EXPECT_EQ(config.Value(0), 7);
}

TEST_F(OptionsTest, ColourTextKeepsTheDefaultWhenMissingOrMalformed) {
  Read(QStringLiteral("timer=1"));
  EXPECT_EQ(options.colorText, QColor(Qt::black));
  EXPECT_TRUE(messages.Texts().isEmpty());
  Read(QStringLiteral("color_text=#00FF00"));
  EXPECT_EQ(options.colorText, QColor(0, 255, 0));
  // The green from the read before must not stay: a malformed value gives the default black.
  Read(QStringLiteral("color_text=blue"));
  EXPECT_EQ(options.colorText, QColor(Qt::black));
  // messages gathers over all three reads, and only the malformed value adds one. The size is
  // asserted before element 0 is used.
  ASSERT_EQ(messages.Messages().size(), 1u);
  EXPECT_EQ(messages.Messages()[0].kind, platform::MessageKind::Error);
  EXPECT_TRUE(messages.Texts()[0].startsWith(QStringLiteral("options.txt, color_text: \"blue\"")))
      << messages.Texts()[0].toStdString();
}

TEST_F(OptionsTest, MissingFileGivesThePackMessageAndDefaults) {
  // Stands for values left from an earlier read, which a missing file must clear too.
  options.timer = 9;
  config.Add(3);
  ReadOptions(options, config);
  EXPECT_EQ(messages.Texts(), QStringList{QStringLiteral("Не найден файл \r\noptions.txt")});
  EXPECT_EQ(options.timer, 0);
  EXPECT_TRUE(options.dirTest.isEmpty());
  // An empty picture name leaves just the program folder.
  EXPECT_EQ(options.trueAnsv, Prog());
  EXPECT_EQ(config.Count(), 0);
}

TEST(FormatOptionText, FillsFieldsInOrder) {
  struct Case {
    QString format;
    QStringList arguments;
    QString text;
  };
  // Fields are filled from left to right. A %s without an argument becomes empty, "%%" becomes
  // "%", and other percent signs stay, as in "%d %".
  const Case cases[] = {
      {"<a href=\"%s\">", {"x.htm"}, "<a href=\"x.htm\">"},
      {"img src=\"%s\"> %s", {"t.gif", "ответ"}, "img src=\"t.gif\"> ответ"},
      {"%s and %s", {"%s", "b"}, "%s and b"},  // an argument is not read again
      {"100%% %s", {"x"}, "100% x"},
      {"%s-%s", {"only"}, "only-"},
      {"%d %", {"x"}, "%d %"},
      {"", {"x"}, ""},
  };
  for (const Case& c : cases)
    EXPECT_EQ(FormatOptionText(c.format, c.arguments), c.text) << c.format.toStdString();
}

}  // namespace
