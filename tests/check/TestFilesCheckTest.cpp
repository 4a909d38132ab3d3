// The test files of a course with one fault each: options.txt, a question bank, its groups and its
// templates.
#include <map>

#include "CheckFixture.h"
#include "check/TestFilesCheck.h"
#include "testengine/TestBuild.h"

namespace {

using CourseFiles = std::map<QString, QString>;

// Two questions in one group, and the templates the test pages are made of.
CourseFiles SoundTestFiles() {
  return {
      {"options.txt", "dir_test=test\\\ncount_test=2\nfile_test=test\\testa1.xml\ntimer=10\n"},
      {"test/header.htm", "<html><body>"},
      {"test/footer.htm", "</body></html>"},
      {"test/q.htm", "<p><num>. <quest></p><ansver_place>"},
      {"test/testa1.xml", "<LISTDATA template=\"q.htm\">\n<g>\n<q/>\n<q/>\n</g>\n</LISTDATA>\n"},
  };
}

struct BrokenTest {
  // Becomes the name of the test, so it has to be unique and hold just letters, digits and spaces.
  const char* fault;
  const char* file;  // the file of SoundTestFiles() replaced, or removed when text is nullptr
  const char* text;
  const char* expectedLine;
};

class BrokenTests : public CheckFixture, public ::testing::WithParamInterface<BrokenTest> {};

TEST_P(BrokenTests, ReportTheFaultAtItsLine) {
  const BrokenTest& test = GetParam();
  CourseFiles files = SoundTestFiles();
  // An empty text would still write an empty file; only nullptr takes the file away. The file name
  // must match a key of SoundTestFiles(), or the sound file stays in place beside the new one.
  if (test.text)
    files[QString::fromUtf8(test.file)] = QString::fromUtf8(test.text);
  else
    files.erase(QString::fromUtf8(test.file));
  for (const auto& [name, text] : files) WriteCourseFile(name, text);
  TFindings findings;
  CheckTestFiles(findings);
  // The whole list is compared, so a fault that is reported twice or sets off a second finding
  // fails the test.
  EXPECT_EQ(Lines(findings), QStringList{QString::fromUtf8(test.expectedLine)});
  EXPECT_TRUE(messages.Texts().isEmpty()) << messages.Texts().join('\n').toStdString();
}

const BrokenTest kBrokenTests[] = {
    {"timer that is no number", "options.txt",
     "dir_test=test\\\ncount_test=2\nfile_test=test\\testa1.xml\ntimer=ten\n",
     "options.txt:4: error: timer: \"ten\" — не целое число"},
    {"count that is no number", "options.txt", "dir_test=test\\\ncount_test=2;two\nfile_test=test\\testa1.xml\n",
     "options.txt:2: error: count_test: \"two\" — не целое число"},
    {"bank that is missing", "options.txt", "dir_test=test\\\ncount_test=2\nfile_test=test\\testa2.xml\n",
     "options.txt:3: error: файл test\\testa2.xml не найден"},
    {"template that is missing", "test/footer.htm", nullptr,
     "options.txt: error: файл test\\footer.htm не найден"},
    {"bank that is no XML", "test/testa1.xml", "<LISTDATA>\n<g>\n<q/>\n</g\n</LISTDATA>\n",
     "test\\testa1.xml:5: error: файл не разбирается как XML"},
    {"bank without LISTDATA", "test/testa1.xml", "<LIST>\n</LIST>\n",
     "test\\testa1.xml: error: в файле нет элемента LISTDATA"},
    {"empty group", "test/testa1.xml",
     "<LISTDATA template=\"q.htm\">\n<g>\n<q/>\n<q/>\n</g>\n<later/>\n</LISTDATA>\n",
     "test\\testa1.xml:6: error: группа later пуста"},
    {"group smaller than its count", "options.txt", "dir_test=test\\\ncount_test=3\nfile_test=test\\testa1.xml\n",
     "test\\testa1.xml:2: error: в группе g вопросов 2, а count_test просит 3"},
    {"question template without its place", "test/q.htm", "<p><num>.</p><ansver_place>",
     "test\\q.htm: error: в шаблоне вопроса нет места <quest>"},
};

// GoogleTest takes letters, digits and underscores in a parameter name, so "empty group" runs as
// empty_group.
INSTANTIATE_TEST_SUITE_P(OneFaultEach, BrokenTests, ::testing::ValuesIn(kBrokenTests), [](const auto& info) {
  QString name = QString::fromUtf8(info.param.fault);
  name.replace(u' ', u'_');
  return name.toStdString();
});

TEST_F(CheckFixture, ABankWhoseNameGivesNoPartIsNamedWithTheRule) {
  for (const auto& [name, text] : SoundTestFiles()) WriteCourseFile(name, text);
  // The contents are those of the sound bank, which leaves the file name as the one thing to
  // report.
  WriteCourseFile("test/q_radio.xml", SoundTestFiles().at("test/testa1.xml"));
  WriteCourseFile("options.txt", "dir_test=test\\\ncount_test=2\nfile_test=test\\q_radio.xml\n");
  TFindings findings;
  CheckTestFiles(findings);
  EXPECT_EQ(Lines(findings), QStringList{"options.txt:3: error: " + PartLetterProblem("test\\q_radio.xml")});
}

TEST_F(CheckFixture, SoundTestFilesGiveNothingAndLeadToThePageBeforeTheTest) {
  for (const auto& [name, text] : SoundTestFiles()) WriteCourseFile(name, text);
  // b.htm is never written, yet no finding is expected: CheckTestFiles hands the page's name back
  // to its caller instead of reporting it as missing.
  WriteCourseFile("options.txt",
                  "dir_test=test\\\ncount_test=2\nfile_test=test\\testa1.xml\nbefore_test=test\\b.htm\n");
  TFindings findings;
  EXPECT_EQ(CheckTestFiles(findings), QStringList{"test\\b.htm"});
  EXPECT_TRUE(Lines(findings).isEmpty()) << Lines(findings).join('\n').toStdString();
}

}  // namespace
