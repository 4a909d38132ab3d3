#include <gtest/gtest.h>

#include "search/PageText.h"

namespace {

TEST(PageTextTest, TitleHeadingsAndBodyAreApart) {
  const PageText page = ExtractPageText(
      QStringLiteral(
          "<html><head><meta charset=\"utf-8\"><title> Глава&nbsp;1 </title>"
          "<style>p { color: red }</style><script>var лес = 1;</script></head>"
          "<body><h1>Лес</h1><p>Деревья&amp;кусты</p><!-- скрыто --><h2 id=a>Ярусы <b>леса</b></h2>"
          "<p>Мох<br>трава</p></body></html>")
          .toUtf8());
  EXPECT_EQ(page.title, QStringLiteral("Глава 1"));
  EXPECT_EQ(page.headings, (QStringList{QStringLiteral("Лес"), QStringLiteral("Ярусы леса")}));
  EXPECT_EQ(page.body, QStringLiteral("Деревья&кусты Мох трава"));
}

TEST(PageTextTest, LinksInPageOrderWhateverTheirQuotes) {
  const PageText page = ExtractPageText(
      "<a href=\"ch2.htm\">2</a><a class=x href='ch3.htm#a'>3</a>\r\n<!-- a\n<a href=no.htm> -->\n"
      "<a href=ch4.htm>4</a><a name=x>no</a>");
  EXPECT_EQ(page.links,
            (QStringList{QStringLiteral("ch2.htm"), QStringLiteral("ch3.htm#a"), QStringLiteral("ch4.htm")}));
  EXPECT_EQ(page.linkLines, (QList<int>{1, 1, 4}));
}

// What the page loads with it: pictures, scripts and style sheets; a script's own text gives none.
TEST(PageTextTest, SourcesOfTheTagsThatLoadThem) {
  const QByteArray html =
      "<link rel=stylesheet href=\"book.css\"><script src='a.js'>var s = '<img src=no.png>';</script>"
      "<p data-src=\"x.png\">text</p><IMG SRC=\"img/a.gif\"><a href=\"ch2.htm\"><img src=b.png></a>";
  const QStringList sources{QStringLiteral("book.css"), QStringLiteral("a.js"), QStringLiteral("img/a.gif"),
                            QStringLiteral("b.png")};
  const PageText page = ExtractPageText(html);
  EXPECT_EQ(page.sources, sources);
  EXPECT_EQ(page.sourceLines, (QList<int>{1, 1, 1, 1}));
  EXPECT_EQ(page.links, QStringList{QStringLiteral("ch2.htm")});
  EXPECT_EQ(page.body, QStringLiteral("text"));
  const PageText references = ExtractPageReferences(html);
  EXPECT_EQ(references.sources, sources);
  EXPECT_EQ(references.links, page.links);
  EXPECT_TRUE(references.body.isEmpty());
}

TEST(PageTextTest, BrokenMarkupEndsWithTheText) {
  const struct {
    const char* html;
    const char* body;
  } cases[] = {
      {"<p>Лес<b", "Лес"},
      {"<p>Лес<!-- без конца", "Лес"},
      {"<p>Лес</p><script>без конца", "Лес"},
      {"<title>Заглавие", ""},
      {"Лес &bogus; &#xZZ; &", "Лес &bogus; &#xZZ; &"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(ExtractPageText(QByteArray(c.html)).body, QString::fromUtf8(c.body)) << c.html;
}

TEST(PageTextTest, WindowsPagesAreRead) {
  // "Лес" in Windows-1251.
  EXPECT_EQ(ExtractPageText("<p>\xCB\xE5\xF1</p>").body, QStringLiteral("Лес"));
}

TEST(PageTextTest, LinksAreBounded) {
  QByteArray html;
  for (int i = 0; i < kMaxPageLinks + 10; ++i) html += "<a href=\"p.htm\">p</a>";
  EXPECT_EQ(ExtractPageText(html).links.size(), kMaxPageLinks);
}

TEST(PageTextTest, YoIsReadAsYe) {
  EXPECT_EQ(FoldYo(QStringLiteral("Ёжик и ёлка")), QStringLiteral("Ежик и елка"));
}

}  // namespace

// An attribute whose name ends in another's ("data-src", "srcset", a class called "href") is not it.
TEST(PageTextTest, AnAttributeIsFoundByItsWholeName) {
  const PageText page = ExtractPageReferences(
      "<img data-src=\"x.png\" srcset=\"y.png 2x\" src=\"z.png\"><a class=\"href\" href=\"p.htm\">p</a>");
  EXPECT_EQ(page.sources, QStringList{QStringLiteral("z.png")});
  EXPECT_EQ(page.links, QStringList{QStringLiteral("p.htm")});
}

// The references are read from the bytes, the text from the decoded page: both find the same links and
// sources on the same lines, whatever the encoding and wherever a character beyond ASCII stands.
TEST(PageTextTest, ReferencesReadFromTheBytesAsFromTheText) {
  const struct {
    QByteArray html;
    QStringList links;
    QStringList sources;
  } cases[] = {
      {QStringLiteral("<p>Лес</p>\n<a href=\"глава 1.htm?x=1&amp;y=2\">1</a>\n<img src='лес.png'>").toUtf8(),
       {QStringLiteral("глава 1.htm?x=1&y=2")},
       {QStringLiteral("лес.png")}},
      {"<p>\xCB\xE5\xF1</p>\r\n<A HREF=\"\xEB\xE5\xF1.htm\">", {QStringLiteral("лес.htm")}, {}},
      {"\xEF\xBB\xBF<p>\xD0\x9B\xD0\xB5\xD1\x81</p>\n\n<link href=book.css>", {}, {QStringLiteral("book.css")}},
      // A no-break space parts the name from the attribute, in Windows-1251 and in UTF-8.
      {"<img\xA0src=\"a.png\"><p>\xCB\xE5\xF1</p>", {}, {QStringLiteral("a.png")}},
      {"<a\xC2\xA0href=x.htm>\xD0\x9B</a>", {QStringLiteral("x.htm")}, {}},
      // A name that goes on past ASCII is another tag; the Kelvin sign lowers to "k".
      {QStringLiteral("<aб href=no.htm><TRAC\u212A src=t.vtt>").toUtf8(), {}, {QStringLiteral("t.vtt")}},
      // "ſ" folds onto "s": the script ends there and the picture after it counts.
      {QStringLiteral("<script>var s = '</ſcript><img src=in.png>';</script>\n<img src=out.png>").toUtf8(),
       {},
       {QStringLiteral("in.png"), QStringLiteral("out.png")}},
      {"<style>a { }</STYLE ><img src=a.png><!-- <a href=no.htm> -->", {}, {QStringLiteral("a.png")}},
      {"<a href=x.htm><script>\n<img src=no.png>", {QStringLiteral("x.htm")}, {}},
      {"\n\n<a href=\"x.htm", {QStringLiteral("x.htm")}, {}},
  };
  for (const auto& c : cases) {
    const PageText text = ExtractPageText(c.html);
    const PageText references = ExtractPageReferences(c.html);
    EXPECT_EQ(text.links, c.links) << c.html.toStdString();
    EXPECT_EQ(text.sources, c.sources) << c.html.toStdString();
    EXPECT_EQ(references.links, text.links) << c.html.toStdString();
    EXPECT_EQ(references.linkLines, text.linkLines) << c.html.toStdString();
    EXPECT_EQ(references.sources, text.sources) << c.html.toStdString();
    EXPECT_EQ(references.sourceLines, text.sourceLines) << c.html.toStdString();
  }
}
