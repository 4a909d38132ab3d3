#pragma once
// The text of a course page as the index takes it: the title, the headings and the body, with the links
// the page makes, read from its HTML.
#include <QByteArrayView>
#include <QList>
#include <QString>
#include <QStringList>

struct PageText {
  QString title;
  QStringList headings;
  QString body;        // the text outside the title and headings, words separated by single spaces
  QStringList links;   // href values as the page writes them, in page order
  QStringList sources;  // what the page loads with it: src values of img, script and the like, href of link tags
  QList<int> linkLines;    // the line of each link, from 1
  QList<int> sourceLines;  // the line of each source
};

// Never trusts the page: a missing end tag ends at the end of the text, and no more than kMaxPageLinks
// links (and no more sources) are kept. Scripts and style sheets give no text.
PageText ExtractPageText(QByteArrayView html);
// The links and sources alone, title, headings and body left empty: what a check of the course's
// links reads.
PageText ExtractPageReferences(QByteArrayView html);
inline constexpr int kMaxPageLinks = 2000;

// "ё" read as "е" (and "Ё" as "Е"): learners seldom type the letter, and books do not always print it.
QString FoldYo(QString text);
