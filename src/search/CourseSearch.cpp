/*
 * Opens a full-text index of the course, or builds one in the background, and answers searches
 * from it. Start tries the index entry inside the pack, then the cached file, and only then calls
 * Build. Build reads the pages on the calling thread and lets a worker write the index;
 * BuildFinished runs back on the object's thread, opens the file and sets the final state. Until
 * that state is Ready, searches return empty lists.
 */
#include "search/CourseSearch.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QThread>

#include "pack/gPack.h"
#include "platform/CodePage.h"
#include "platform/Messages.h"

namespace {

const QString kCorruptIndexText =
    QStringLiteral("Указатель поиска в пакете повреждён, он будет построен заново.\r\n%1");
const QString kNoCacheText = QStringLiteral(
    "Папка кэша недоступна для записи: указатель поиска построен только на этот сеанс и будет построен "
    "снова при следующем запуске.");

std::optional<QByteArray> ReadPackPage(const QString& name) {
  const int index = FindPackEntry(name);
  QByteArray bytes;
  if (index < 0 || !ReadPackEntry(index, bytes)) return std::nullopt;
  return bytes;
}

// True the first time only: the learner hears once per run that the cache cannot be used.
bool FirstTimeWithoutCache() {
  static bool told = false;
  // The exchange returns the old value, so the first call yields true and later ones false, across
  // all search objects of the run.
  return !std::exchange(told, true);
}

}  // namespace

CourseFiles PackCourse() {
  CourseFiles course;
  for (const TData& record : PackState().directory) course.names.append(platform::DecodeCp1251(record.name));
  course.read = ReadPackPage;
  return course;
}

TCourseSearch::TCourseSearch(QObject* parent) : QObject(parent) {}

TCourseSearch::~TCourseSearch() {
  // The flag goes first: the worker's progress callback then returns false, which asks the writer
  // to stop. Waiting keeps this object alive while the worker still uses it.
  stopping_ = true;
  if (worker_) worker_->wait();
}

QString TCourseSearch::CachedIndexFile() {
  const QFileInfo pack(PackState().packFileName);
  // Size and modification time form the name: a pack of 5000 bytes changed at millisecond 1000
  // gives "5000-1000.idx". A changed pack thus leads to a new name, and its old index is no longer
  // picked up.
  return QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation) +
         QStringLiteral("/pupilbench/search/%1-%2.idx")
             .arg(pack.size())
             .arg(pack.lastModified().toMSecsSinceEpoch());
}

void TCourseSearch::Start() {
  // A failed build does not block another attempt: calling Start again goes through all the
  // sources once more. Ready may be emitted before Start returns, so connect to it first.
  if (state_ == State::Building || state_ == State::Ready) return;
  if (OpenPackEntry() || OpenFile(CachedIndexFile())) {
    state_ = State::Ready;
    emit Ready();
    return;
  }
  Build();
}

bool TCourseSearch::OpenPackEntry() {
  const int entry = FindPackEntry(QString::fromLatin1(kSearchIndexEntry));
  // A pack without an index entry is normal and gives no message; only an entry that is present
  // but does not open warns the learner.
  if (entry < 0) return false;
  const QString fault = EntryFault(entry);
  if (fault.isEmpty()) return true;
  platform::ShowMessage(platform::MessageKind::Warning, kCorruptIndexText.arg(fault));
  return false;
}

// Why the index entry does not open; empty when it has opened.
QString TCourseSearch::EntryFault(int entry) {
  const TData& record = PackState().directory[size_t(entry)];
  if (record.flag != 0) return QStringLiteral("Запись указателя зашифрована.");
  // The range is checked before opening, since the index is read in place from the pack file at
  // the record's offset.
  if (!PackEntryInside(record, QFileInfo(PackState().packFileName).size()))
    return QStringLiteral("Запись указателя выходит за конец пакета.");
  return index_.Open(PackState().packFileName, record.offset) ? QString() : index_.Error();
}

bool TCourseSearch::OpenFile(const QString& file) { return QFileInfo(file).isFile() && index_.Open(file); }

// Where the build writes: the cache folder, else a folder of this run.
QString TCourseSearch::BuildTarget() {
  const QString cached = CachedIndexFile();
  const QString part = cached + QStringLiteral(".part");
  QFile probe(part);
  // Opening the probe creates the file, which proves the folder is writable; mkpath must come
  // first because open does not create folders. The probe closes on return, before the worker
  // writes there.
  if (QDir().mkpath(QFileInfo(cached).path()) && probe.open(QIODevice::WriteOnly)) return part;
  if (FirstTimeWithoutCache()) platform::ShowMessage(platform::MessageKind::Warning, kNoCacheText);
  // The temporary folder is deleted with its object, so a member holds it for as long as the index
  // may be in use.
  uncachedFolder_ = std::make_unique<QTemporaryDir>();
  return uncachedFolder_->filePath(QStringLiteral("search.idx"));
}

void TCourseSearch::Build() {
  state_ = State::Building;
  // The pages are read here: the pack belongs to this thread; the worker only writes the index.
  auto pages = std::make_shared<std::vector<CoursePage>>(CollectIndexedPages(PackCourse()));
  const QString target = BuildTarget();
  worker_ = QThread::create([this, pages, target] {
    QString error;
    const bool built = WriteSearchIndex(*pages, target, error, [this](int done, int count) {
      // This is emitted on the worker thread; receivers living in another thread get it queued
      // through the default connection.
      emit Progress(done, count);
      return !stopping_;
    });
    // The call is queued to this object's thread, so state_ and index_ are changed there and not
    // by the worker.
    QMetaObject::invokeMethod(this, [this, built, target, error] { BuildFinished(built, target, error); });
  });
  connect(worker_, &QThread::finished, worker_, &QObject::deleteLater);
  worker_->start();
}

void TCourseSearch::BuildFinished(bool built, const QString& file, const QString& error) {
  QString opened = file;
  if (built && file.endsWith(QStringLiteral(".part"))) {
    opened = CachedIndexFile();
    // QFile::rename does not overwrite, so an older file has to go first. The ".part" name keeps a
    // half-written index from being taken for a finished one; if renaming fails, the index is
    // opened under that name.
    QFile::remove(opened);
    if (!QFile::rename(file, opened)) opened = file;
  }
  if (built && OpenFile(opened)) {
    state_ = State::Ready;
    emit Ready();
    return;
  }
  state_ = State::Failed;
  // A build that failed reports the writer's error; one that was written but does not open reports
  // the index's own.
  emit Failed(built ? index_.Error() : error);
}

std::vector<SearchHit> TCourseSearch::Search(const QString& text, int maxHits) {
  // The pack is still needed after the index is built, because the search is handed ReadPackPage
  // to fetch page contents.
  return state_ == State::Ready ? index_.Search(text, maxHits, ReadPackPage) : std::vector<SearchHit>{};
}

QStringList TCourseSearch::SuggestTitles(const QString& prefix, int maxTitles) {
  return state_ == State::Ready ? index_.SuggestTitles(prefix, maxTitles) : QStringList{};
}
