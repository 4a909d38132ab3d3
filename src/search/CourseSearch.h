#pragma once
// TCourseSearch, the search of the open pack: its own index read in place, or, for a pack without one
// (or with a broken one), an index built in the background into the user's cache folder.
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <atomic>
#include <memory>
#include <vector>

#include "search/IndexedPages.h"
#include "search/SearchIndex.h"

class QThread;

// The course of the open pack as the index reads it.
CourseFiles PackCourse();

class TCourseSearch : public QObject {
  Q_OBJECT
 public:
  enum class State { Idle, Building, Ready, Failed };

  explicit TCourseSearch(QObject* parent = nullptr);
  ~TCourseSearch() override;  // stops a build still running, and waits for it to end

  // Opens the index of the open pack, or starts building one; Ready follows at once or when built.
  void Start();
  State CurrentState() const { return state_; }

  std::vector<SearchHit> Search(const QString& text, int maxHits);
  QStringList SuggestTitles(const QString& prefix, int maxTitles);

  // The file the index of the open pack is built into: the cache folder, by the pack's size and time.
  static QString CachedIndexFile();

 signals:
  void Progress(int pagesDone, int pageCount);
  void Ready();
  void Failed(const QString& why);

 private:
  bool OpenPackEntry();
  QString EntryFault(int entry);
  bool OpenFile(const QString& file);
  void Build();
  QString BuildTarget();
  void BuildFinished(bool built, const QString& file, const QString& error);

  TBookSearch index_;
  State state_ = State::Idle;
  QPointer<QThread> worker_;
  std::atomic_bool stopping_ = false;
  std::unique_ptr<QTemporaryDir> uncachedFolder_;  // when the cache folder cannot be written
};
