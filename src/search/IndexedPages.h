#pragma once
// Which pages of a course the index holds: the HTML pages the table-of-contents trees of its structure
// files link, and the pages those link in turn; never a page in a folder of question banks (the test
// templates and their answers lie beside them) and never the journal template.
#include <QByteArray>
#include <QSet>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <vector>

#include "search/PageText.h"

// The files of a course by pack name (lower case, '\' separators, relative to the course folder).
struct CourseFiles {
  QStringList names;
  std::function<std::optional<QByteArray>(const QString& name)> read;
};

struct CoursePage {
  QString name;   // pack name, without an anchor
  QString place;  // the captions of the page's first tree item and its parents, " › " between them
  PageText text;
};

inline constexpr int kMaxIndexedPages = 20000;

// An HTML page by its name (".htm" or ".html", names lower-cased as the pack keeps them).
bool IsPageName(const QString& name);
// The folders of the names that hold a question bank (*.xml): their pages are the test's templates.
QSet<QString> QuestionFolders(const QStringList& names);

// In the order the trees and then the links reach them; at most kMaxIndexedPages.
std::vector<CoursePage> CollectIndexedPages(const CourseFiles& files);

// The pack name a link of the page fromPage names ("" for the trees, whose links are relative to the
// course folder), without its anchor; empty for a link that is no course page (a command, another
// scheme, a picture).
QString LinkedPageName(const QString& fromPage, const QString& href);
// The same for a link to any file of the course; empty for a command, another scheme or a path that
// climbs out of the course folder.
QString LinkedFileName(const QString& fromPage, const QString& href);
