// INI texts of structure files, read through the pack.
#include <random>

#include "PackFixture.h"
#include "pack/gPackUtils.h"
#include "pack/uIniFiles.h"
#include "platform/CodePage.h"

namespace {

// Tests the parsing of INI text and the look-up in it, first on lines set directly and then on
// files read through the pack. The text here feeds most of the direct tests and packs the odd
// forms together: a key before any section, comments, padded names, a repeated key and a section
// named twice. Parsed splits such a text into lines and hands them to TIniText, whose queries are
// then compared with what the text holds. Changing a line here shifts the line numbers and lists
// expected below.
const char kStructure[] =
    "orphan=before any section\r\n"
    "; comment\r\n"
    "[Main]\r\n"
    "  Type = form  \r\n"
    "type=second\r\n"
    "caption= Привет , мир \r\n"
    "line without equals\r\n"
    "   ; indented comment=1\r\n"
    "\r\n"
    "[ button1 ]\r\n"
    "master=main\r\n"
    "action=a=b\r\n"
    "[MAIN]\r\n"
    "extra=1\r\n"
    "empty=\r\n";

TIniText Parsed(const char* utf8) {
  TIniText ini;
  ini.SetLines(SplitTextLines(QString::fromUtf8(utf8)));
  return ini;
}

TEST(IniText, SectionsAndKeysKeepFileOrder) {
  const TIniText ini = Parsed(kStructure);
  // [MAIN] is the same section as [Main], so it adds no name and the first spelling stays. The
  // blanks inside [ button1 ] are trimmed.
  EXPECT_EQ(ini.Sections(), (QStringList{QStringLiteral("Main"), QStringLiteral("button1")}));
  // Type and type are both listed although a look-up reaches only the first. The last two keys
  // come from the section's second part.
  EXPECT_EQ(ini.Keys(QStringLiteral("main")),
            (QStringList{QStringLiteral("Type"), QStringLiteral("type"), QStringLiteral("caption"),
                         QStringLiteral("extra"), QStringLiteral("empty")}));
  EXPECT_EQ(ini.SectionValues(QStringLiteral("BUTTON1")),
            (QStringList{QStringLiteral("master=main"), QStringLiteral("action=a=b")}));
  EXPECT_TRUE(ini.Keys(QStringLiteral("nothing")).isEmpty());
}

// The checker reports by line: the lines count blanks and comments, and a section named again is told.
TEST(IniText, KeepsTheLineOfEverySectionAndKey) {
  const TIniText ini = Parsed(kStructure);
  // Lines count from 1: the orphan key is 1, the comment 2, [Main] 3. That leaves 0 free to mean
  // no such section.
  EXPECT_EQ(ini.SectionLine(QStringLiteral("main")), 3);
  EXPECT_EQ(ini.SectionLine(QStringLiteral("button1")), 10);
  EXPECT_EQ(ini.SectionLine(QStringLiteral("nothing")), 0);
  std::vector<std::pair<QString, int>> keys;
  for (const RIniEntry& entry : ini.Entries(QStringLiteral("MAIN"))) keys.emplace_back(entry.key, entry.line);
  const std::vector<std::pair<QString, int>> expected{{QStringLiteral("Type"), 4},  {QStringLiteral("type"), 5},
                                                      {QStringLiteral("caption"), 6}, {QStringLiteral("extra"), 14},
                                                      {QStringLiteral("empty"), 15}};
  EXPECT_EQ(keys, expected);
  // Stops the test here if the list is empty, since the lines below index its first element.
  ASSERT_EQ(ini.RepeatedSections().size(), 1u);
  EXPECT_EQ(ini.RepeatedSections()[0].section, QStringLiteral("MAIN"));
  EXPECT_EQ(ini.RepeatedSections()[0].line, 13);
  EXPECT_EQ(ini.RepeatedSections()[0].firstLine, 3);
}

TEST(IniText, LookUpIgnoresCaseAndTakesTheFirstKey) {
  const TIniText ini = Parsed(kStructure);
  struct Case {
    const char* section;
    const char* key;
    bool exists;
    const char* value;  // what ReadString gives with the default "-"
  };
  // The value starts after the first =, so action=a=b gives a=b. A key with nothing after = exists
  // and reads as empty, not as the default.
  const Case cases[] = {
      {"MAIN", "TYPE", true, "form"},
      {"main", "caption", true, "Привет , мир"},
      {"Main", "extra", true, "1"},  // from the section named a second time
      {"main", "empty", true, ""},
      {"button1", "action", true, "a=b"},
      {"main", "line without equals", false, "-"},
      {"main", "orphan", false, "-"},
      {"main", "; indented comment", false, "-"},
      {"main", "master", false, "-"},
      {"none", "type", false, "-"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.section) + "/" + c.key);
    const QString section = QString::fromUtf8(c.section);
    const QString key = QString::fromUtf8(c.key);
    EXPECT_EQ(ini.ValueExists(section, key), c.exists);
    EXPECT_EQ(ini.ReadString(section, key, QStringLiteral("-")), QString::fromUtf8(c.value));
  }
  EXPECT_TRUE(ini.SectionExists(QStringLiteral("Button1")));
  EXPECT_FALSE(ini.SectionExists(QStringLiteral("orphan")));
}

TEST(IniText, SettingLinesReplacesTheContent) {
  TIniText ini = Parsed("[a]\nx=1\n");
  // The old section must be gone, not merged with the new one.
  ini.SetLines({QStringLiteral("[b]"), QStringLiteral("y=2")});
  EXPECT_EQ(ini.Sections(), QStringList{QStringLiteral("b")});
  EXPECT_FALSE(ini.ValueExists(QStringLiteral("a"), QStringLiteral("x")));
}

using PakIniFileTest = PackFixture;

TEST_F(PakIniFileTest, ReadsWindows1251FileWithCrLineEndsFromThePack) {
  // Lines end in a lone CR here, and the bytes are Windows-1251, so both the line splitting and
  // the decoding are put to the test.
  OpenFixturePack(
      {{"struct_main.txt", platform::EncodeCp1251(QStringLiteral("[Форма]\rtype=form\rcaption=Учебник\r"))}});
  // The record's name is in lower case. The request still finds it, while FileName keeps the
  // spelling it was given.
  const TPakIniFile ini(QStringLiteral("Struct_Main.txt"));
  EXPECT_EQ(ini.FileName(), QStringLiteral("Struct_Main.txt"));
  EXPECT_EQ(ini.Sections(), QStringList{QStringLiteral("Форма")});
  EXPECT_EQ(ini.ReadString(QStringLiteral("ФОРМА"), QStringLiteral("caption")), QStringLiteral("Учебник"));
  EXPECT_TRUE(messages.Texts().isEmpty());
}

TEST_F(PakIniFileTest, EmptyOrMissingFileHasNoSections) {
  OpenFixturePack({{"empty.txt", ""}});
  EXPECT_TRUE(TPakIniFile(QStringLiteral("empty.txt")).Sections().isEmpty());
  EXPECT_TRUE(messages.Texts().isEmpty());
  // An empty file is silent; only the missing one shows a message. Both leave an object that can
  // be queried.
  EXPECT_TRUE(TPakIniFile(QStringLiteral("missing.txt")).Sections().isEmpty());
  EXPECT_EQ(messages.Texts(), QStringList{QStringLiteral("Не найден файл \r\nmissing.txt")});
}

TEST_F(PakIniFileTest, NulBytesStayInNamesAndValues) {
  // The length of 20 is passed because a plain C string would end at the first NUL, after "[s".
  OpenFixturePack({{"nul.txt", QByteArray("[s\0t]\nk\0ey = va\0lue\n", 20)}});
  const TPakIniFile ini(QStringLiteral("nul.txt"));
  const QString section = QString::fromUtf16(u"s\0t", 3);
  EXPECT_EQ(ini.Sections(), QStringList{section});
  EXPECT_EQ(ini.ReadString(section, QString::fromUtf16(u"k\0ey", 4)), QString::fromUtf16(u"va\0lue", 6));
}

TEST_F(PakIniFileTest, BinaryJunkParsesIntoWhateverItHolds) {
  std::mt19937 random(11);
  QByteArray junk(20000, '\0');
  // The literal has twelve characters and its closing NUL, so % 13 stays within it. The fixed seed
  // makes the same junk on each run.
  for (char& b : junk) b = "[]=;\r\n \0ab\xff\xe0"[random() % 13];
  OpenFixturePack({{"junk.txt", junk}});
  const TPakIniFile ini(QStringLiteral("junk.txt"));
  // Without a section the loops below would check nothing and the test would pass idly.
  ASSERT_FALSE(ini.Sections().isEmpty());
  for (const QString& section : ini.Sections()) {
    EXPECT_TRUE(ini.SectionExists(section));
    // A name that the parser lists must also be found by look-up, however odd its bytes are.
    for (const QString& key : ini.Keys(section)) EXPECT_TRUE(ini.ValueExists(section, key));
  }
}

}  // namespace
