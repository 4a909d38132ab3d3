// Names and URLs of the pack scheme, and what a served file is.
#include <gtest/gtest.h>

#include <QDir>

#include "QtPrinters.h"
#include "TempDir.h"
#include "html/PackUrl.h"
#include "platform/CodePage.h"
#include "util/uUtils.h"

namespace {

// Sets the program folder that relative names are resolved against, and sets it back to empty
// afterwards because it is global. The folder differs from run to run, so the tables hold
// placeholders that Expand fills in.
class PackUrlTest : public ::testing::Test {
 protected:
  PackUrlTest() { SetProgramFolder(dir_.Path()); }
  ~PackUrlTest() override { SetProgramFolder(QString()); }
  // The parent of the program folder, without its first '/'.
  QString ParentPath() const {
    QDir parent(dir_.Path());
    parent.cdUp();
    // The table's URLs already have a slash before the placeholder, so a parent of /tmp must go in
    // as tmp.
    return parent.absolutePath().mid(1);
  }
  TempDir dir_;
};

// A row of both URL tables. The test that starts from URLs leaves the name empty.
struct UrlCase {
  // "@" stands for the program folder, "{parent}" for its parent without the first '/'.
  const char* name;  // as a caller passes it
  const char* url;
  const char* logical;  // what the URL maps back to
};

// The program folder goes in first, so an @ that happens to be in the parent's path is not
// replaced in turn. The folder ends with its separator, which is why the tables write @content
// with nothing between.
QString Expand(const char* text, const QString& folder, const QString& parent) {
  QString expanded = QString::fromUtf8(text);
  expanded.replace(QLatin1Char('@'), folder);
  return expanded.replace(QStringLiteral("{parent}"), parent);
}

// Goes from name to URL and back. A name inside the program folder becomes a path below the host,
// with a space, #, % and ? escaped so that they stay part of the path; one outside goes under
// ~abs. The way back gives a full name, so content/img/b.png returns with the program folder in
// front and backslashes.
TEST_F(PackUrlTest, NamesMapToUrlsAndBack) {
  const UrlCase cases[] = {
      {"content\\img\\a.gif", "pack://course/content/img/a.gif", "@content\\img\\a.gif"},
      {"@Content\\Ch 1.htm", "pack://course/Content/Ch%201.htm", "@Content\\Ch 1.htm"},
      {"content/img/b.png", "pack://course/content/img/b.png", "@content\\img\\b.png"},
      {"content\\глава 1.htm", "pack://course/content/%D0%B3%D0%BB%D0%B0%D0%B2%D0%B0%201.htm",
       "@content\\глава 1.htm"},
      {"content\\a#b.htm", "pack://course/content/a%23b.htm", "@content\\a#b.htm"},
      {"content\\100%.htm", "pack://course/content/100%25.htm", "@content\\100%.htm"},
      {"content\\what?.htm", "pack://course/content/what%3F.htm", "@content\\what?.htm"},
      {"..\\shared\\x.htm", "pack://course/~abs/{parent}/shared/x.htm", "/{parent}/shared/x.htm"},
      {"/srv/extra/a.htm", "pack://course/~abs/srv/extra/a.htm", "/srv/extra/a.htm"},
      {"C:\\extra\\a.htm", "pack://course/~abs/C:/extra/a.htm", "C:\\extra\\a.htm"},
      // separators in a row are one
      {"content\\\\img\\/a.gif", "pack://course/content/img/a.gif", "@content\\img\\a.gif"},
      {"\\\\", "pack://course/", "@"},
      {"/srv//extra/a.htm", "pack://course/~abs/srv/extra/a.htm", "/srv/extra/a.htm"},
  };
  for (const UrlCase& c : cases) {
    const QString name = Expand(c.name, ProgramFolder(), ParentPath());
    const QUrl url = PackUrlOfName(name);
    // Compares the fully encoded form, since the default text of a QUrl may show some escapes
    // decoded.
    EXPECT_EQ(url.toString(QUrl::FullyEncoded), Expand(c.url, ProgramFolder(), ParentPath())) << c.name;
    EXPECT_EQ(NameOfPackUrl(url), Expand(c.logical, ProgramFolder(), ParentPath())) << c.name;
  }
}

// These URLs come from the engine and not from PackUrlOfName. Escapes are decoded, the fragment is
// dropped and the host matches in any case; another host or scheme gives an empty name.
TEST_F(PackUrlTest, UrlsTheEngineResolvesMapToLogicalNames) {
  const UrlCase cases[] = {
      {"", "pack://course/content/img/x%20y.gif", "@content\\img\\x y.gif"},
      {"", "pack://course/content/%D1%80%D0%B8%D1%81.gif", "@content\\рис.gif"},
      {"", "pack://course/content/ch2.htm#sec2", "@content\\ch2.htm"},
      {"", "pack://COURSE/a.htm", "@a.htm"},
      {"", "pack://other/a.htm", ""},
      {"", "file:///tmp/a.htm", ""},
  };
  for (const UrlCase& c : cases)
    EXPECT_EQ(NameOfPackUrl(QUrl(QString::fromUtf8(c.url))), Expand(c.logical, ProgramFolder(), ParentPath()))
        << c.url;
}

// A path outside the program folder comes back whole, with its slashes as they were.
TEST_F(PackUrlTest, StripProgramFolderCutsOnlyTheProgramFolder) {
  EXPECT_EQ(StripProgramFolder(ProgramFolder() + "content\\a.htm"), "content\\a.htm");
  EXPECT_EQ(StripProgramFolder("/elsewhere/content/a.htm"), "/elsewhere/content/a.htm");
}

struct PictureCase {
  QByteArray bytes;
  PictureKind kind;
};

// The kind comes from the content and not from the file name. GIF8 followed by something other
// than 9 counts as Gif87, as GIF8xa shows.
TEST(PictureKindTest, TheFirstBytesTellThePictureKind) {
  // Eight more bytes bring even the two-letter BM row to ten, which is enough, while the last row
  // stops at nine and gives None although it starts like a GIF.
  const QByteArray pad(8, 'x');
  const PictureCase cases[] = {
      {"GIF89a" + pad, PictureKind::Gif89},
      {"GIF87a" + pad, PictureKind::Gif87},
      {"GIF8xa" + pad, PictureKind::Gif87},
      {"BM" + pad, PictureKind::Bitmap},
      {QByteArray("\x89PNG\r\n\x1A\n", 8) + pad, PictureKind::Png},
      {QByteArray("\xFF\xD8\xFF\xE0", 4) + pad, PictureKind::Jpeg},
      {"<html><body>" + pad, PictureKind::None},
      {"GIF89a123", PictureKind::None},  // nine bytes are too few
  };
  for (const PictureCase& c : cases) EXPECT_EQ(PictureKindOf(c.bytes), c.kind) << c.bytes.toStdString();
  EXPECT_EQ(PictureTypeOf(PictureKind::Gif87), "image/gif");
  EXPECT_EQ(PictureTypeOf(PictureKind::Jpeg), "image/jpeg");
  // No picture kind means no type, so an empty result tells a caller that the bytes decided
  // nothing.
  EXPECT_EQ(PictureTypeOf(PictureKind::None), "");
}

// Case does not matter. Here .jpeg is a picture, although a click on a link to one follows the
// rule for other files. Other still has a content type by extension, and an unknown extension
// falls back to application/octet-stream.
TEST(ServedKindTest, ExtensionsTellWhatIsServed) {
  EXPECT_EQ(ServedKindOf("a.HTM"), ServedKind::Document);
  EXPECT_EQ(ServedKindOf("a.html"), ServedKind::Document);
  EXPECT_EQ(ServedKindOf("a.txt"), ServedKind::PlainText);
  EXPECT_EQ(ServedKindOf("a.Css"), ServedKind::StyleSheet);
  EXPECT_EQ(ServedKindOf("a.jpeg"), ServedKind::Picture);
  EXPECT_EQ(ServedKindOf("a.bmp"), ServedKind::Picture);
  EXPECT_EQ(ServedKindOf("a.swf"), ServedKind::Other);
  EXPECT_EQ(ContentTypeOf("a.swf"), "application/x-shockwave-flash");
  EXPECT_EQ(ContentTypeOf("a.js"), "text/javascript");
  EXPECT_EQ(ContentTypeOf("a.unknown"), "application/octet-stream");
}

// A row gives the bytes at hand and whether they are the whole file; that flag decides how a
// letter broken at the end is judged.
struct TextCase {
  const char* what;
  ServedKind kind;
  QByteArray bytes;
  bool wholeFile;
  const char* type;
};

// A byte-order mark or a charset named in the head gives the bare type, which leaves the choice to
// the page; the word in the body does not count. Otherwise valid UTF-8 with letters beyond ASCII
// gives utf-8, and the rest, plain ASCII included, gives windows-1251.
TEST(TextTypeTest, PagesWithoutACharsetGetTheContentRule) {
  const QByteArray cyrillic = platform::EncodeCp1251(QStringLiteral("<p>Привет</p>"));
  // The closing tag takes 4 bytes, so cutting 5 from the end splits the last two-byte letter. If
  // the bytes are a first piece, the split is forgiven and the type is utf-8; in a whole file it
  // makes the text invalid, and windows-1251 is chosen.
  const QByteArray utf8 = QStringLiteral("<p>Привет</p>").toUtf8();
  const TextCase cases[] = {
      {"Windows-1251", ServedKind::Document, cyrillic, true, "text/html;charset=windows-1251"},
      {"UTF-8", ServedKind::Document, utf8, true, "text/html;charset=utf-8"},
      {"ASCII", ServedKind::Document, "<p>plain</p>", true, "text/html;charset=windows-1251"},
      {"byte-order mark", ServedKind::Document, "\xEF\xBB\xBF" + utf8, true, "text/html"},
      {"meta charset", ServedKind::Document, "<head><meta charset=\"utf-8\"></head>" + cyrillic, true,
       "text/html"},
      {"http-equiv", ServedKind::Document,
       "<head><meta http-equiv=\"Content-Type\" content=\"text/html; charset=koi8-r\"></head>", true,
       "text/html"},
      {"charset in the body", ServedKind::Document, "<body>charset</body>" + cyrillic, true,
       "text/html;charset=windows-1251"},
      {"plain text", ServedKind::PlainText, utf8, true, "text/plain;charset=utf-8"},
      {"cut in a letter", ServedKind::Document, utf8.left(utf8.size() - 5), false, "text/html;charset=utf-8"},
      {"whole but broken", ServedKind::Document, utf8.left(utf8.size() - 5), true,
       "text/html;charset=windows-1251"},
  };
  for (const TextCase& c : cases) EXPECT_EQ(TextTypeOf(c.kind, c.bytes, c.wholeFile), c.type) << c.what;
}

}  // namespace
