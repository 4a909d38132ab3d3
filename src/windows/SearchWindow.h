// TfrmSearch, the search window: an edit box, title suggestions while typing and the results of the
// course's full-text index as an HTML page; a chosen result opens in the main window's view.
#pragma once
#include <QPointer>
#include <QString>
#include <QTemporaryDir>
#include <memory>
#include <vector>

#include "search/SearchIndex.h"
#include "structure/skForm.h"

class QCompleter;
class QLabel;
class QProgressBar;
class QStringListModel;
class TCourseSearch;
class TSkEditBox;
class TSkHtml;
class TSkStract;
struct RHelpAction;

inline constexpr char kSearchStructure[] = "struct_search.txt";
inline constexpr int kMaxSearchHits = 20;
inline constexpr int kMaxSuggestions = 10;

// The window's results page: every hit a link "$search_open*<number>"; a text of its own when there are
// none (status is that text: nothing found, or the index still being built).
QString SearchResultsPage(const std::vector<SearchHit>& hits, const QString& status);
// The first word the snippet marks: what the page is searched for when it opens.
QString FirstMarkedWord(const QString& snippet);

// Loads the hit's page into the view, syncs its trees and marks the first hit once the page is shown.
void OpenSearchHit(TSkHtml& view, const SearchHit& hit);

class TfrmSearch : public TSkForm {
  Q_OBJECT
 public:
  // mainStructure: the interpreter of the window whose view shows a chosen page.
  TfrmSearch(TCourseSearch& search, TSkStract& mainStructure, QWidget* owner = nullptr);
  ~TfrmSearch() override;
  // The commands the window's owner callback runs, for the course checker.
  static QStringList CommandNames();
  // The key of its form section that names the view a chosen page opens in.
  static inline const QString kTargetViewKey = QStringLiteral("view");

  QString TargetView;  // the form key view; "html" when it has none
  QPointer<TSkEditBox> Edit;
  QPointer<TSkHtml> Results;

  // Puts the text into the edit box; runs it when run is set.
  void ShowText(const QString& text, bool run);
  void RunSearch(const QString& text);
  void OpenHit(int number);
  const std::vector<SearchHit>& Hits() const { return hits_; }
  QStringList Suggestions() const;
  TSkStract* Structure() const { return stract_.get(); }

 private:
  void FormCreate();
  QString StructureFile();
  void HandleSearchCommand(const RHelpAction& action);
  void BindSearch();
  QLabel* StatusLabel() const;
  QProgressBar* ProgressBar() const;
  void ShowStatus(const QString& text);
  void Suggest(const QString& typed);
  void ShowProgress(int done, int count);

  TCourseSearch& search_;
  TSkStract& mainStructure_;
  std::unique_ptr<TSkStract> stract_;
  std::unique_ptr<QTemporaryDir> builtInFolder_;  // the built-in structure file, for a course without one
  std::vector<SearchHit> hits_;
  QString query_;
  QStringListModel* suggestions_ = nullptr;
  QCompleter* completer_ = nullptr;
};
