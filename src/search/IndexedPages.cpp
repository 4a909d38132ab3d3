/*
 * Gathers the pages to index by a breadth-first walk over the course's links. The structure files
 * name the trees, each tree line with a link to a known page puts that page in a queue, and pages
 * are then read from the front of the queue, their own links joining at the back. The link
 * functions turn an href into a pack name, the one form in which names are compared here. All
 * trees are read before the first page, so a page that a tree shows gets its captions even when
 * another page links it too.
 */
#include "search/IndexedPages.h"

#include <QHash>
#include <QSet>
#include <algorithm>
#include <deque>

#include "pack/TreeLine.h"
#include "pack/uIniFiles.h"
#include "platform/CodePage.h"

namespace {

const QString kPlaceSeparator = QStringLiteral(" › ");
const QString kMainStructure = QStringLiteral("struct_main.txt");

QStringList LinesOf(const QByteArray& bytes) {
  return platform::DecodeContentText(bytes).split(u'\n');
}

bool IsStructureFile(const QString& name) {
  return !name.contains(u'\\') && name.startsWith(u"struct_") && name.endsWith(u".txt");
}

// The main window's first: a page's place is where its table of contents shows it, and the other
// windows' trees (an index of terms) only add pages.
QStringList StructureFiles(const QStringList& names) {
  QStringList structures;
  for (const QString& name : names)
    if (IsStructureFile(name)) structures.append(name);
  // Stable, so the other structure files keep the order of the pack's names.
  std::stable_sort(structures.begin(), structures.end(),
                   [](const QString& a, const QString& b) { return a == kMainStructure && b != kMainStructure; });
  return structures;
}

// The content files of the tree objects of one structure file.
QStringList TreeFilesOf(const QByteArray& structure) {
  TIniText ini;
  ini.SetLines(LinesOf(structure));
  QStringList trees;
  for (const QString& section : ini.Sections()) {
    const QString type = ini.ReadString(section, QStringLiteral("type")).toLower();
    const QString load = ini.ReadString(section, QStringLiteral("load"));
    if ((type == u"tree" || type == u"tree_ex") && !load.isEmpty())
      trees.append(load.toLower().replace(u'/', u'\\'));
  }
  return trees;
}

QString FolderOf(const QString& name) {
  const qsizetype slash = name.lastIndexOf(u'\\');
  return slash < 0 ? QString() : name.left(slash + 1);
}

class PageCollector {
 public:
  explicit PageCollector(const CourseFiles& files)
      : files_(files), known_(files.names.cbegin(), files.names.cend()), excluded_(QuestionFolders(files.names)) {}

  std::vector<CoursePage> Collect() {
    for (const QString& name : StructureFiles(files_.names))
      if (const std::optional<QByteArray> structure = files_.read(name))
        for (const QString& tree : TreeFilesOf(*structure)) ReadTree(tree);
    // The limit counts pages read, not names queued; a page that cannot be read takes no room in
    // it.
    while (!queue_.empty() && pages_.size() < size_t(kMaxIndexedPages)) {
      const QString name = queue_.front();
      queue_.pop_front();
      ReadPage(name);
    }
    return std::move(pages_);
  }

 private:
  void ReadTree(const QString& tree) {
    const std::optional<QByteArray> bytes = files_.read(tree);
    if (!bytes) return;
    QStringList captions;  // the captions of the line's parents and its own, by level
    for (const QString& line : LinesOf(*bytes)) {
      const RTreeLine item = ParseTreeLine(QString(line).remove(u'\r'));
      if (item.caption.trimmed().isEmpty()) continue;
      // Cuts the path back to the line's parents: after A, B, C, a line D of level 1 keeps A and
      // gives "A › D". A line without a link still has to pass here, as its caption is the parent
      // of those below.
      captions = captions.mid(0, item.level);
      captions.append(item.caption.trimmed());
      Reach(LinkedPageName(QString(), item.link.trimmed()), captions.join(kPlaceSeparator));
    }
  }

  // The one gate into the queue. A name is recorded when queued, not when read, so pages that link
  // each other end the walk and the first place given stays.
  void Reach(const QString& name, const QString& place) {
    if (name.isEmpty() || !known_.contains(name) || excluded_.contains(FolderOf(name))) return;
    if (name.endsWith(u"journal.htm") || places_.contains(name)) return;
    places_.insert(name, place);
    queue_.push_back(name);
  }

  void ReadPage(const QString& name) {
    const std::optional<QByteArray> bytes = files_.read(name);
    if (!bytes) return;
    CoursePage page{name, places_.value(name), ExtractPageText(*bytes)};
    for (const QString& link : page.text.links) Reach(LinkedPageName(name, link), QString());
    pages_.push_back(std::move(page));
  }

  // Held by reference: the caller's files must outlive the collector.
  const CourseFiles& files_;
  const QSet<QString> known_;
  const QSet<QString> excluded_;
  QHash<QString, QString> places_;  // every page reached, with its place
  std::deque<QString> queue_;
  std::vector<CoursePage> pages_;
};

}  // namespace

bool IsPageName(const QString& name) { return name.endsWith(u".htm") || name.endsWith(u".html"); }

// Folders match exactly: "test\q.xml" excludes "test\" but not "test\img\", and an .xml beside the
// structure files excludes the top folder, whose name is empty.
QSet<QString> QuestionFolders(const QStringList& names) {
  QSet<QString> folders;
  for (const QString& name : names)
    if (name.endsWith(u".xml")) folders.insert(FolderOf(name));
  return folders;
}


namespace {

void AppendPart(QString& name, QStringView part) {
  if (!name.isEmpty()) name += u'\\';
  name += part;
}

bool IsSeparator(QChar c) { return c == u'\\' || c == u'/'; }

// Walks one part of a link onto the name it builds: "." stays, ".." climbs; false when it climbs out.
bool WalkPart(QString& name, QStringView part) {
  if (part == u".") return true;
  if (part == u"..") {
    if (name.isEmpty()) return false;
    // From "a\b" this leaves "a"; from "a", where no separator is found, it leaves the empty
    // course folder.
    name.truncate(qMax<qsizetype>(name.lastIndexOf(u'\\'), 0));
    return true;
  }
  AppendPart(name, part);
  return true;
}

}  // namespace

QString LinkedFileName(const QString& fromPage, const QString& href) {
  QStringView path = QStringView(href);
  // Without a "#" the index is -1, for which left() returns the whole view; the same holds for "?"
  // below. A bare "#top" becomes empty and so names no file.
  path = path.left(path.indexOf(u'#'));
  path = path.left(path.indexOf(u'?')).trimmed();
  if (path.isEmpty() || path.startsWith(u'$') || path.contains(u':')) return {};
  QString name;
  name.reserve(fromPage.size() + path.size());
  // The folder's parts stand as they are; the link's "." and ".." are walked.
  const QString folder = IsSeparator(path.front()) ? QString() : FolderOf(fromPage);
  for (const QStringView part : QStringView(folder).split(u'\\', Qt::SkipEmptyParts)) AppendPart(name, part);
  // From "ch1\a.htm", "../ch2/B.htm?x" goes from "ch1" to empty, "ch2", "ch2\B.htm", and returns
  // "ch2\b.htm". Doubled separators give empty parts, which are skipped.
  for (qsizetype start = 0; start < path.size();) {
    qsizetype end = start;
    while (end < path.size() && !IsSeparator(path[end])) ++end;
    if (end > start && !WalkPart(name, path.sliced(start, end - start))) return {};
    start = end + 1;
  }
  return name.toLower();
}

QString LinkedPageName(const QString& fromPage, const QString& href) {
  const QString name = LinkedFileName(fromPage, href);
  return IsPageName(name) ? name : QString();
}

std::vector<CoursePage> CollectIndexedPages(const CourseFiles& files) { return PageCollector(files).Collect(); }
