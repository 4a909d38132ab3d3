// What a course page reaches: never the disk by file:// URLs; by the scheme's absolute names its own
// pictures wherever they lie, but its script reads back only the files of the course.
#include <QDir>
#include <QTemporaryDir>

#include "HtmlFixture.h"
#include "html/PackScheme.h"
#include "html/PackUrl.h"

namespace {

// What a synchronous XHR of the URL gets: "status:text", or "refused" when the request fails.
QString XhrScript(const QString& url) {
  // The URL is passed through a one-element JSON array so that quotes and backslashes in it are
  // escaped: a.txt becomes ["a.txt"], and cutting off the first and last character leaves "a.txt",
  // a ready JavaScript string. A single arg call puts it in, so a %2F inside the URL is not read
  // as another place marker.
  return QStringLiteral(
             "(function () { var x = new XMLHttpRequest(); x.open('GET', %1, false);"
             " try { x.send(); return x.status + ':' + x.responseText; } catch (e) { return 'refused'; } "
             "})()")
      .arg(
          QString::fromUtf8(QJsonDocument(QJsonArray{url}).toJson(QJsonDocument::Compact)).mid(1).chopped(1));
}

class PageReachTest : public HtmlFixture {
 protected:
  void SetUp() override {
    ASSERT_TRUE(outside_.isValid());
    secret_ = outside_.path() + QStringLiteral("/secret.txt");
    QFile file(secret_);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("секрет");
    file.close();
    QFile picture(outside_.path() + QStringLiteral("/wide.png"));
    ASSERT_TRUE(picture.open(QIODevice::WriteOnly));
    picture.write(PictureBytes("PNG", 6, 2));
    picture.close();
    Write("content/data.txt", "course data");
    Write("content/ch.htm", ("<html><body><img id=outside src=\"" +
                             PackUrlOfName(outside_.path() + "/wide.png").toString() + "\"></body></html>")
                                .toUtf8());
    Load(view(), "content\\ch.htm");
  }
  THtmlEx& view() {
    if (!view_) view_ = &MakeView();
    return *view_;
  }
  QString Xhr(const QString& url) { return Js(view(), XhrScript(url)).toString(); }

  QTemporaryDir outside_;
  QString secret_;
  THtmlEx* view_ = nullptr;
};

TEST_F(PageReachTest, AScriptReadsNoFileOutsideTheCourse) {
  // The secret's path loses its leading slash and has the others escaped, so /tmp/x/secret.txt
  // gives ..%2F twenty times and then tmp%2Fx%2Fsecret.txt. No plain slash is left after the
  // host's, so the climb appears only once the escapes are decoded.
  const QString escapedClimb = QStringLiteral("pack://course/") + QStringLiteral("..%2F").repeated(20) +
                               QString(secret_).mid(1).replace('/', QStringLiteral("%2F"));
  for (const QString& url :
       {QUrl::fromLocalFile(secret_).toString(), QStringLiteral("file:///etc/hostname"),
        PackUrlOfName(secret_).toString(), QStringLiteral("pack://course/~abs/etc/hostname"), escapedClimb}) {
    const QString got = Xhr(url);
    // A status of 200 fails by itself, because the test does not know what /etc/hostname holds;
    // the text is checked too, in case the secret comes with another status.
    EXPECT_FALSE(got.contains(QStringLiteral("секрет")) || got.startsWith(QStringLiteral("200")))
        << url.toStdString() << " gave " << got.toStdString();
  }
}

TEST_F(PageReachTest, AScriptStillReadsTheFilesOfTheCourse) {
  EXPECT_EQ(Xhr("data.txt"), QStringLiteral("200:course data"));
  EXPECT_EQ(Xhr(PackUrlOfName(ProgramFolder() + "content\\data.txt").toString()),
            QStringLiteral("200:course data"));
  // cleanPath drops the folder's trailing slash, so that exactly one slash joins it to the name.
  const QUrl byAbsoluteName =
      QStringLiteral("pack://course/~abs") + QDir::cleanPath(dir_.Path()) + "/content/data.txt";
  EXPECT_EQ(Xhr(byAbsoluteName.toString()), QStringLiteral("200:course data"));
}

TEST_F(PageReachTest, FetchOfAFileUrlGetsNothing) {
  // The promise settles after the script has returned, so the outcome is left in window.got for
  // the polling below; the closing true gives the call a plain value instead of the promise.
  Js(view(),
     "window.got = undefined; fetch('file:///etc/hostname').then(r => r.text())"
     ".then(t => { window.got = 'read:' + t; }, () => { window.got = 'refused'; }); true");
  ASSERT_TRUE(WaitFor([&] { return Js(view(), "window.got !== undefined").toBool(); }));
  EXPECT_EQ(Js(view(), "window.got").toString(), QStringLiteral("refused"));
}

TEST_F(PageReachTest, APagesOwnPictureByAbsoluteNameStillShows) {
  EXPECT_EQ(Js(view(), "document.getElementById('outside').naturalWidth").toInt(), 6);
}

TEST(PageMayRequest, FileUrlsNeverAndScriptsOnlyInsideTheCourse) {
  SetProgramFolder(QStringLiteral("/opt/course/"));
  struct Case {
    const char* url;
    bool byPage;
    bool byScript;
  };
  // With the course in /opt/course, ..%2F..%2Fetc%2Fhostname climbs to /etc/hostname, which a
  // script may not read, while content/..%2Fa.htm climbs only to /opt/course/a.htm and stays
  // inside. A file URL is refused even for a file of the course.
  const Case cases[] = {
      {"file:///etc/hostname", false, false},
      {"FILE:///opt/course/a.htm", false, false},
      {"pack://course/content/a.htm", true, true},
      {"pack://course/~abs/opt/course/content/a.htm", true, true},
      {"pack://course/~abs/etc/hostname", true, false},
      {"pack://course/..%2F..%2Fetc%2Fhostname", true, false},
      {"pack://course/content/..%2Fa.htm", true, true},
      {"flash://player/player.htm", true, true},
  };
  for (const Case& c : cases) {
    const QUrl url(QString::fromLatin1(c.url));
    EXPECT_EQ(PageMayRequest(url, false), c.byPage) << c.url;
    EXPECT_EQ(PageMayRequest(url, true), c.byScript) << c.url;
  }
  // The program folder outlives the test, so it is emptied for the tests that run afterwards.
  SetProgramFolder(QString());
}

}  // namespace
