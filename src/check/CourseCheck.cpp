/*
 * Walks a course from its known windows and reports files that are missing, unreadable, oversized
 * or linked from nowhere. Run first follows the windows' structure files, and the structures,
 * trees and files they name, by recursion; then it adds the pages the test files give. Pages met
 * on the way wait in pages_ and are scanned afterwards, which may queue more. Once the queue is
 * empty, reachedPages_ is complete and the pages nothing leads to can be listed. Sets of names
 * already followed stop loops and repeated work, while findings_ gathers the results.
 */
#include "check/CourseCheck.h"

#include <QHash>
#include <QSize>
#include <deque>

#include "check/CourseFiles.h"
#include "check/StructureCheck.h"
#include "check/TestFilesCheck.h"
#include "pack/TreeLine.h"
#include "pack/gPack.h"
#include "pack/gPackUtils.h"
#include "pack/uIniFiles.h"
#include "platform/CodePage.h"
#include "platform/DiskNames.h"
#include "platform/LogicalNames.h"
#include "search/IndexedPages.h"
#include "search/PageText.h"

namespace {

using Role = RNamedFile::Role;

// Where a reference stands, for the line that reports it.
struct RPlace {
  QString file;
  // 0 when the reference has no particular line.
  int line = 0;
};

QStringList LinesOf(const QByteArray& bytes) { return SplitTextLines(platform::DecodeContentText(bytes)); }

class TCourseCheck {
 public:
  TFindings Run(const std::vector<RWindowFile>& windows) {
    for (const RWindowFile& window : windows) ReachWindow(window);
    for (const QString& page : CheckTestFiles(findings_))
      ReachPage(PackNameOf(page), {QStringLiteral("options.txt"), 0});
    // A queue instead of recursion keeps long chains of linked pages off the call stack.
    while (!pages_.empty()) {
      const QString page = pages_.front();
      pages_.pop_front();
      ScanPage(page);
    }
    // Has to come last: before the queue is empty, a page still to be linked would count as
    // unreached.
    WarnUnreachedPages();
    // A member is not moved implicitly on return, so the move avoids a copy. The checker is spent
    // after one Run.
    return std::move(findings_);
  }

 private:
  // True when the file is found; a missing one is reported at the place that names it.
  bool Exists(const QString& name, const RPlace& from) {
    // The lookup is cached but the report is not: a second place naming the same missing file gets
    // its own line.
    const auto known = exists_.constFind(name);
    const bool found = known != exists_.cend() ? *known : PackFileExists(name);
    if (known == exists_.cend()) exists_.insert(name, found);
    if (!found) findings_.Error(from.file, from.line, QStringLiteral("файл %1 не найден").arg(name));
    return found;
  }

  void ReachWindow(const RWindowFile& window) {
    // A window marked Error goes on even when its file is absent, so that Exists reports it. A
    // Quiet one that is absent is passed over without a finding.
    if (window.whenMissing == MissingWindow::Error || PackFileExists(window.fileName)) {
      ReachStructure(window.fileName, window.owner, {});
    } else if (window.whenMissing == MissingWindow::BuiltIn) {
      findings_.Note(window.fileName,
                     QStringLiteral("файла нет в курсе: окно строится по встроенной структуре программы"));
    }
  }

  void ReachStructure(const QString& name, const RWindowOwner& owner, const RPlace& from) {
    const QString key = name.toLower();
    if (structures_.contains(key)) return;
    // Marked before its content is followed, so two windows that open each other do not recurse
    // for ever. The owner of the first visit counts, since later visits return above.
    structures_.insert(key);
    // A window the program opens itself has no place that names it, so its missing file is
    // reported against its own name.
    if (!Exists(name, from.file.isEmpty() ? RPlace{name, 0} : from)) return;
    const std::optional<QStringList> lines = ReadList(name);
    if (!lines) return;
    TIniText ini;
    ini.SetLines(*lines);
    for (const RNamedFile& named : CheckStructure(ini, name, owner, findings_, structureMemo_))
      Follow(named, {name, named.line});
  }

  void Follow(const RNamedFile& named, const RPlace& from) {
    switch (named.role) {
      case Role::Structure:
        ReachStructure(named.name, {}, from);
        break;
      case Role::Page:
        ReachPage(PackNameOf(named.name), from, named.name);
        break;
      case Role::Tree:
        ReachTree(named.name, from);
        break;
      case Role::File:
        if (Exists(named.name, from)) CheckPicture(named.name);
        break;
      case Role::DiskFile:
        if (platform::FindOnDisk(named.name).isEmpty())
          findings_.Error(from.file, from.line, QStringLiteral("файл %1 не найден на диске").arg(named.name));
        break;
    }
  }

  // written: the name as the course writes it, for the report
  void ReachPage(const QString& page, const RPlace& from, const QString& written = {}) {
    // An empty page means the name resolved to nothing. With a written form, that form is looked
    // up so a missing file is still reported; links inside pages pass none and are skipped.
    if (page.isEmpty()) {
      if (!written.isEmpty()) Exists(written, from);
      return;
    }
    if (reachedPages_.contains(page)) return;
    // A missing page is not marked as reached, so each further place that links it is reported
    // too.
    if (!Exists(page, from)) return;
    reachedPages_.insert(page);
    // A page links pictures too: they open in the picture window.
    if (IsPageName(page))
      pages_.push_back(page);
    else
      CheckPicture(page);
  }

  void ScanPage(const QString& page) {
    const std::optional<RCappedFile> read = ReadCapped(page, kMaxScannedPageBytes);
    if (!read) return;
    if (read->cut)
      findings_.Warning(page, 0,
                        QStringLiteral("страница больше %1 МБ: ссылки проверены только в начале")
                            .arg(kMaxScannedPageBytes >> 20));
    const PageText text = ExtractPageReferences(read->bytes);
    const QString folder = platform::FolderOfName(page);
    // Held while the links are walked: nothing below adds a folder to linked_.
    QHash<QString, QString>& linked = linked_[folder];
    for (qsizetype i = 0; i < text.links.size(); ++i)
      ReachPage(Linked(linked, folder, text.links[i]), {page, text.linkLines[i]});
    // Unlike links, sources are checked for existence and picture size but not queued for
    // scanning.
    for (qsizetype i = 0; i < text.sources.size(); ++i) {
      const QString name = Linked(linked, folder, text.sources[i]);
      if (!name.isEmpty() && Exists(name, {page, text.sourceLines[i]})) CheckPicture(name);
    }
  }

  // The pack name of a name the course folder resolves (a structure file's, a tree's).
  QString PackNameOf(const QString& name) { return Linked(packNames_, QString(), name); }

  // Pages of one folder link the same few names: each is resolved once, whatever anchor follows it.
  // linked: the names already resolved from the folder
  static QString Linked(QHash<QString, QString>& linked, const QString& folder, const QString& href) {
    // The anchor is dropped before the lookup, so a.htm#x and a.htm#y share the entry a.htm.
    const qsizetype anchor = href.indexOf(u'#');
    const QString key = anchor < 0 ? href : href.left(anchor);
    const auto known = linked.constFind(key);
    if (known != linked.cend()) return *known;
    return *linked.insert(key, LinkedFileName(folder, key));
  }

  void ReachTree(const QString& name, const RPlace& from) {
    const QString key = PackNameOf(name);
    if (trees_.contains(key)) return;
    // Marked before the existence check, so a missing tree is reported at the first place that
    // names it and not again.
    trees_.insert(key);
    if (!Exists(name, from)) return;
    const std::optional<QStringList> lines = ReadList(name);
    if (!lines) return;
    for (int i = 0; i < lines->size(); ++i) {
      if (lines->at(i).startsWith(u' '))
        findings_.Warning(name, i + 1, QStringLiteral("строка начинается с пробела: вложенность задаётся табуляцией"));
      const QString link = ParseTreeLine(lines->at(i)).link.trimmed();
      if (!link.isEmpty()) ReachPage(PackNameOf(link), {name, i + 1});
    }
  }

  std::optional<QStringList> ReadList(const QString& name) {
    const std::optional<RCappedFile> read = ReadCapped(name, kMaxListFileBytes);
    if (!read) {
      findings_.Error(name, 0, QStringLiteral("файл не читается"));
      return std::nullopt;
    }
    // A list over the cap is refused whole, while a page is scanned up to its cap. The shift turns
    // bytes into megabytes: 16 * 1024 * 1024 >> 20 is 16.
    if (read->cut) {
      findings_.Error(name, 0, QStringLiteral("файл больше %1 МБ").arg(kMaxListFileBytes >> 20));
      return std::nullopt;
    }
    return LinesOf(read->bytes);
  }

  void CheckPicture(const QString& name) {
    if (!IsPictureName(name) || pictures_.contains(name.toLower())) return;
    pictures_.insert(name.toLower());
    // A picture that does not open gives an invalid size of -1 by -1 and no warning. The limit
    // itself passes: 4000 is accepted, 4001 is reported.
    const QSize size = PictureSizeOf(name);
    if (size.width() > kLargePicture || size.height() > kLargePicture)
      findings_.Warning(name, 0,
                        QStringLiteral("картинка %1×%2 пикселей: больше %3")
                            .arg(size.width())
                            .arg(size.height())
                            .arg(kLargePicture));
  }

  // Pages of the pack that no window, tree or page leads to; question banks' folders hold the test
  // templates, and the journal template is the program's.
  void WarnUnreachedPages() {
    QStringList names;
    // Names are lowered here, so reachedPages_ must hold lower-case names for the lookup below to
    // match.
    for (const TData& entry : PackState().directory) names.append(platform::DecodeCp1251(entry.name).toLower());
    const QSet<QString> questionFolders = QuestionFolders(names);
    QStringList pages;
    for (const QString& name : names)
      if (IsPageName(name)) pages.append(name);
    // Sorted so that the warnings do not depend on the order of the pack's directory.
    pages.sort();
    for (const QString& page : pages)
      if (!reachedPages_.contains(page) && !questionFolders.contains(platform::FolderOfName(page)) &&
          !page.endsWith(u"journal.htm"))
        findings_.Warning(page, 0, QStringLiteral("на страницу не ведёт ни одна ссылка"));
  }

  TFindings findings_;
  TStructureMemo structureMemo_;
  QSet<QString> structures_;
  QSet<QString> trees_;
  QSet<QString> reachedPages_;
  QSet<QString> pictures_;
  QHash<QString, bool> exists_;
  QHash<QString, QHash<QString, QString>> linked_;  // folder -> href -> the name they give
  QHash<QString, QString> packNames_;               // name -> the name resolved from the course folder
  std::deque<QString> pages_;
};

}  // namespace

TFindings CheckCourse(const std::vector<RWindowFile>& windows) { return TCourseCheck().Run(windows); }
