// What the pack scheme answers the engine, without an engine.
#include "HtmlFixture.h"
#include "html/PackScheme.h"
#include "html/PackUrl.h"

namespace {

class SchemeAnswerTest : public HtmlFixture {
 protected:
  static RPackAnswer Answer(const QString& name) { return AnswerPackRequest(PackUrlOfName(name)); }
  static QByteArray Served(const QString& name) {
    // The answer owns its device, so the bytes are read out before it goes. A null device is
    // reported without stopping the test, and the empty array returned then keeps the caller from
    // reading through null.
    RPackAnswer answer = Answer(name);
    EXPECT_NE(answer.device, nullptr) << name.toStdString();
    return answer.device ? answer.device->readAll() : QByteArray();
  }
};

TEST_F(SchemeAnswerTest, PicturesAreServedWithTheKindTheirFirstBytesGive) {
  const QByteArray png = PictureBytes("PNG");
  const QByteArray jpeg = PictureBytes("JPG");
  // The names mislead on purpose: named-gif.gif holds a JPEG and must be served as one. short.png
  // has only six of the eight signature bytes of a PNG, so it counts as no picture and gets no
  // device.
  MakePack({{"content\\img\\a.png", png, 0},
            {"content\\img\\named-gif.gif", jpeg, kPackFlagScrambled},
            {"content\\img\\text.gif", "this is no picture at all", 0},
            {"content\\img\\short.png", "\x89PNG\r\n", 0}});
  RPackAnswer answer = Answer("content\\img\\a.png");
  ASSERT_NE(answer.device, nullptr);
  EXPECT_EQ(answer.contentType, "image/png");
  EXPECT_EQ(answer.device->size(), png.size());
  EXPECT_EQ(answer.device->readAll(), png);

  answer = Answer("content\\img\\named-gif.gif");
  ASSERT_NE(answer.device, nullptr);
  EXPECT_EQ(answer.contentType, "image/jpeg");
  EXPECT_EQ(answer.device->readAll(), jpeg);

  EXPECT_EQ(Answer("content\\img\\text.gif").device, nullptr);
  EXPECT_EQ(Answer("content\\img\\short.png").device, nullptr);
  EXPECT_EQ(Answer("content\\img\\missing.png").device, nullptr);
  // Refused pictures are passed over silently; a message for each would reach the learner.
  EXPECT_TRUE(messages_.Texts().isEmpty());
}

TEST_F(SchemeAnswerTest, AMissingStyleSheetFallsBackToItsNameInTheProgramFolder) {
  // main.css exists only at the top, so content\css\main.css falls back to it. own.css exists in
  // both places, and the one at the asked path must win over the one marked wrong.
  MakePack({{"main.css", "body { color: red }"}, {"content\\css\\own.css", "p { }"}, {"own.css", "wrong"}});
  EXPECT_EQ(Served("content\\css\\main.css"), "body { color: red }");
  EXPECT_EQ(Served("content\\css\\own.css"), "p { }");
  EXPECT_EQ(Answer("content\\css\\none.css").device, nullptr);
  // Only style sheets fall back.
  MakePack({{"page.htm", "<p>"}});
  EXPECT_EQ(Answer("content\\page.htm").device, nullptr);
}

TEST_F(SchemeAnswerTest, LooseFilesAreFoundWithoutAPackInAnyCase) {
  // No pack is made in this test, so the names are looked up on disk, where their case differs
  // from that of the request.
  Write("Content/IMG/Pic 1.PNG", PictureBytes("PNG"));
  Write("Content/глава.htm", Cp1251("<p>Глава</p>"));
  RPackAnswer answer = Answer("content\\img\\pic 1.png");
  ASSERT_NE(answer.device, nullptr);
  EXPECT_EQ(answer.contentType, "image/png");
  answer = Answer("content\\глава.htm");
  ASSERT_NE(answer.device, nullptr);
  EXPECT_EQ(answer.contentType, "text/html;charset=windows-1251");
  EXPECT_EQ(answer.device->readAll(), Cp1251("<p>Глава</p>"));
}

TEST_F(SchemeAnswerTest, NamesAUrlCannotHoldAsWrittenReachTheirEntries) {
  // In a URL # starts the fragment, ? the query and % an escape, so these names survive only if
  // PackUrlOfName escapes them and the scheme decodes them exactly once.
  const char* names[] = {"content\\a b.htm", "content\\глава 1.htm", "content\\a#b.htm", "content\\100%.htm",
                         "content\\what?.htm"};
  std::vector<PackRecord> records;
  // Each entry holds its own name as its contents, so a request that reaches the wrong entry shows
  // up in the bytes. The stored names are lower case in Windows-1251.
  for (const char* name : names)
    records.push_back({platform::EncodeCp1251(QString::fromUtf8(name)).toLower(), QByteArray(name)});
  MakePack(records);
  for (const char* name : names) EXPECT_EQ(Served(QString::fromUtf8(name)), QByteArray(name)) << name;
}

TEST_F(SchemeAnswerTest, GeneratedPagesAreUtf8InTheirBaseFolder) {
  const QUrl url = AddGeneratedPage(QStringLiteral("<p>Тест</p>").toUtf8(), "content\\test");
  EXPECT_EQ(url.path(), "/content/test/~page.htm");
  RPackAnswer answer = AnswerPackRequest(url);
  ASSERT_NE(answer.device, nullptr);
  EXPECT_EQ(answer.contentType, "text/html;charset=utf-8");
  EXPECT_EQ(answer.device->readAll(), QStringLiteral("<p>Тест</p>").toUtf8());
  // A base folder given absolutely yields the same path as one relative to the program folder.
  EXPECT_EQ(AddGeneratedPage("x", ProgramFolder() + "content\\test").path(), "/content/test/~page.htm");
  // Seventeen pages have now followed the first one, counting the one just above, and it must have
  // been let go: the URL of a generated page works only for a while.
  for (int i = 0; i < 16; ++i) AddGeneratedPage("later", QString());
  EXPECT_EQ(AnswerPackRequest(url).device, nullptr);
}

// The second pack puts other bytes where the first had the entry: a type kept from the first would
// be stale.
TEST_F(SchemeAnswerTest, TypesFollowTheBytesOfThePackOpenedAgain) {
  // An empty typeAfter means that the entry is no longer served at all, as when a GIF turns into
  // words.
  struct RCase {
    const char* name;
    QByteArray before;
    QByteArray after;
    QByteArray typeBefore;
    QByteArray typeAfter;
  };
  // The length is given because the header contains zero bytes, which would otherwise end the
  // array early.
  const QByteArray gif("GIF89a\x01\x00\x01\x00\x80\x00\x00", 13);
  const RCase cases[] = {
      {"content\\a.png", PictureBytes("PNG"), gif, "image/png", "image/gif"},
      {"content\\a.gif", gif, "no picture, only words", "image/gif", ""},
      {"content\\a.htm", Cp1251("<p>Привет</p>"), "<p>Привет</p>", "text/html;charset=windows-1251",
       "text/html;charset=utf-8"},
      {"content\\a.txt", "Привет", Cp1251("Привет"), "text/plain;charset=utf-8", "text/plain;charset=windows-1251"},
  };
  for (const RCase& test : cases) {
    for (const std::uint8_t flag : {std::uint8_t(0), kPackFlagScrambled}) {
      SCOPED_TRACE(std::string(test.name) + (flag ? " scrambled" : " plain"));
      MakePack({{test.name, test.before, flag}});
      // The second visit may be answered from a type remembered at the first, and must give the
      // same one.
      for (int visit = 0; visit < 2; ++visit) EXPECT_EQ(Answer(test.name).contentType, test.typeBefore);
      MakePack({{test.name, test.after, flag}});
      const RPackAnswer answer = Answer(test.name);
      EXPECT_EQ(answer.contentType, test.typeAfter);
      EXPECT_EQ(answer.device != nullptr, !test.typeAfter.isEmpty());
    }
  }
}

TEST_F(SchemeAnswerTest, OtherHostsAndSchemesAreNotServed) {
  Write("a.htm", "<p>");
  // The file exists and is served here, so the two refusals below come from the host and the
  // scheme alone; the file URL even names the real file.
  EXPECT_NE(AnswerPackRequest(QUrl("pack://course/a.htm")).device, nullptr);
  EXPECT_EQ(AnswerPackRequest(QUrl("pack://elsewhere/a.htm")).device, nullptr);
  EXPECT_EQ(AnswerPackRequest(QUrl("file://" + dir_.Path() + "a.htm")).device, nullptr);
}

}  // namespace
