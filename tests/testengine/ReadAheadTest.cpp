// Question files read ahead: the pack's files are parsed on another thread while the entry before them
// is filled. A suite of its own, as the pack it opens keeps its folder for the rest of the process.
#include <QRandomGenerator>

#include "TestEngineFixture.h"
#include "pupilpack/PackWriter.h"
#include "testengine/Options.h"
#include "testengine/TestBuild.h"
#include "util/uArrayInt.h"

namespace {

class ReadAheadTest : public TestEngineFixture {
 protected:
  struct RBuild {
    RBuiltTest built;
    QStringList messages;
  };
  RBuild Build() {
    messages.Clear();
    QRandomGenerator random(5);
    RBuild build{BuildTest(options, config, 0, random), {}};
    build.messages = messages.Texts();
    return build;
  }
  void WriteTemplates() const {
    WriteCourseFile(QStringLiteral("t/header.htm"), QStringLiteral("<html>"));
    WriteCourseFile(QStringLiteral("t/footer.htm"), QStringLiteral("</html>"));
    WriteCourseFile(QStringLiteral("t/q.htm"),
                    QStringLiteral("<p><num>:<quest><ans1>[<answer1>]</ans1></p>"));
  }

  void SetUp() override {
    TestEngineFixture::SetUp();
    options.dirTest = QStringLiteral("t\\");
  }

  ROptions options;
  TArrayInt config;
};

QString Bank(const QString& group, const QString& question) {
  return QStringLiteral(
             "<LISTDATA title=\"q.htm\" template=\"q.htm\" rep_title=\"q.htm\" "
             "rep_body=\"q.htm\"><%1><q><QUESTBLOCK1><TEXT>%2</TEXT>"
             "</QUESTBLOCK1><QUESTBLOCK2><text>%2!</text></QUESTBLOCK2></q></%1></LISTDATA>")
      .arg(group, question);
}

// Every message of a file comes when the file's entry is taken, whichever thread parsed it, so a course
// gives the same pages and messages, in the same order, from the pack as from the disk.
TEST_F(ReadAheadTest, AFileFromThePackGivesWhatTheSameFileFromTheDiskGives) {
  const std::vector<std::pair<const char*, QString>> files = {
      {"t\\testa1.xml", Bank(QStringLiteral("g"), QStringLiteral("первый"))},
      {"t\\bad.xml", QStringLiteral("<LISTDATA>\n<g>\n</LISTDATA>")},
      {"t\\other.xml", QStringLiteral("<ROOT/>")},
      {"t\\empty.xml",
       QStringLiteral("<LISTDATA title=\"q.htm\" template=\"q.htm\" rep_title=\"q.htm\" rep_body=\"q.htm\">"
                      "<g1/><g2><q><QUESTBLOCK1/></q></g2></LISTDATA>")},
      {"t\\testb1.xml", Bank(QStringLiteral("g"), QStringLiteral("второй"))},
  };
  for (const char* file : {"t\\testa1.xml", "t\\none.xml", "t\\bad.xml", "t\\other.xml", "", "t\\empty.xml",
                           "t\\testb1.xml", "t\\testa1.xml"}) {
    const int entry = config.Add(1) - 1;
    config.SetFileName(entry, QString::fromLatin1(file));
  }
  WriteTemplates();
  std::vector<PackRecord> records;
  for (const auto& [name, text] : files) {
    WriteCourseFile(QString::fromLatin1(name).replace(QLatin1Char('\\'), QLatin1Char('/')), text);
    records.push_back({name, platform::EncodeCp1251(text), kPackFlagScrambled});
  }
  const RBuild fromDisk = Build();
  ASSERT_EQ(fromDisk.messages.size(), 7) << fromDisk.messages.join('|').toStdString();
  EXPECT_EQ(fromDisk.built.questionCount, 4);

  for (const auto& [name, text] : files)
    ASSERT_TRUE(
        QFile::remove(Prog() + QString::fromLatin1(name).replace(QLatin1Char('\\'), QLatin1Char('/'))));
  WriteCourseBytes(QStringLiteral("interface.dat"), BuildPack(records));
  ASSERT_TRUE(OpenPack(Prog() + QStringLiteral("interface.dat")));
  const RBuild fromPack = Build();
  ClosePack();
  EXPECT_EQ(fromPack.messages, fromDisk.messages);
  EXPECT_EQ(fromPack.built, fromDisk.built);
}

}  // namespace
