#pragma once
// The thumbnail strip's page: the lines of a thumbnail list file as items with absolute,
// lower-case paths, and the HTML document of the strip with its selection and arrows.
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

struct RStripItem {
  QString name;   // normally the large picture's path; empty: the thumbnail has no link
  QString image;  // the thumbnail's path
  QString hint;   // keeps its case
  bool operator==(const RStripItem&) const = default;
};

// Lines beyond this many are not read: a list file is outside input.
inline constexpr int kMaxStripItems = 10000;

// Lines "image=name;hint": a line without "=" is a picture alone, one without ";" has no hint;
// blank lines are skipped. Paths are made absolute under the program folder and lower-cased.
QList<RStripItem> NormalizeList(const QStringList& lines);

struct RStripState {
  QList<RStripItem> items;
  QString currentName;
  int currentIndex = 0;
  bool centered = false;
  QString nextImage;
  QString nextImageEnd;
  QString prevImage;
  QString prevImageStart;
};

// The strip's document, lines joined with CR LF; empty when there are no items. Every picture name
// (thumbnails and arrows) is written as source gives it; by default as it stands.
using PictureSourceFunction = std::function<QString(const QString& pictureName)>;
QString StripHtml(const RStripState& strip, const PictureSourceFunction& source = {});
