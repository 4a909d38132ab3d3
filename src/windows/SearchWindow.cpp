/*
 * Builds the search window from a structure file and runs queries against the course's index.
 * Typed text, a button or a chosen suggestion leads to RunSearch, which stores the query, fills
 * hits_ and has ShowStatus render them as a page. Each link on that page carries the position of
 * its hit, and the search_open command brings it back to OpenHit, which loads the page into the
 * main window's view. While the index is being built the query waits in query_ and is run again on
 * the Ready signal.
 */
#include "windows/SearchWindow.h"

#include <QCompleter>
#include <QFile>
#include <QLabel>
#include <QProgressBar>
#include <QRegularExpression>
#include <QStringListModel>
#include <QTextDocumentFragment>
#include <QWebEnginePage>
#include <QWebEngineView>

#include "controls/skEditBox.h"
#include "html/skHTML.h"
#include "pack/gPack.h"
#include "platform/CodePage.h"
#include "search/CourseSearch.h"
#include "structure/CommandTable.h"
#include "structure/skUseStract.h"

namespace {

const QString kResourceCaption = QStringLiteral("Поиск по книге");
const QSize kResourceSize(520, 560);
const QString kDefaultView = QStringLiteral("html");

const QString kEnterWordsText = QStringLiteral("Введите слово или несколько слов и нажмите Enter.");
const QString kNothingFoundText = QStringLiteral("Ничего не найдено.");
const QString kBuildingText = QStringLiteral("Строится указатель поиска. Поиск начнётся, когда он будет готов.");
const QString kBuildingPagesText = QStringLiteral("Строится указатель поиска: %1 из %2 страниц.");
const QString kFoundText = QStringLiteral("Найдено страниц: %1");
const QString kUnavailableText = QStringLiteral("Поиск недоступен: %1");

// The window a course gets when its pack has no struct_search.txt; its label shows the build's progress.
const char kBuiltInStructure[] = R"([frmSearch]
type=form
caption=Поиск по книге
width=520
height=560
min_width=360
min_height=300
esc_close=1
view=html

[panel_top]
type=panel
align=top
height=72

[edit_search]
type=edit_box
master=panel_top
left=10
top=10
width=390
height=26
anchor=10 10 120 *
hint=Слова для поиска
action=search_run

[but_search]
type=button
master=panel_top
top=8
width=100
height=30
anchor=* 8 10 *
caption=Найти
action=search_run

[label_status]
type=label
master=panel_top
left=10
top=44
width=500
height=20
anchor=10 44 10 *

[html_results]
type=html
align=client
)";

const QString kResultsStyle = QStringLiteral(
    "body{font-family:sans-serif;font-size:10pt;margin:8px}"
    ".hit{margin:0 0 12px 0}.place{color:#666;font-size:9pt}mark{background:#ffe066}");

// The number is filled in first and the three texts in one call, so a "%3" inside a title is not
// taken for a placeholder. Title and place are escaped; the snippet goes in as it is, because its
// mark tags have to work as HTML.
QString ResultHtml(const SearchHit& hit, size_t number) {
  return QStringLiteral("<div class=\"hit\"><a href=\"$search_open*%1\">%2</a><div class=\"place\">%3</div>"
                        "<div class=\"snippet\">%4</div></div>")
      .arg(number)
      .arg(hit.title.isEmpty() ? hit.page.toHtmlEscaped() : hit.title.toHtmlEscaped(), hit.place.toHtmlEscaped(),
           hit.snippet);
}

// Searches the page once, after the next load ends. The handler disconnects itself, otherwise each
// later page in this view would be searched for the old word. The connection is held by a shared
// pointer because the handler needs it but is created before connect returns it.
void MarkWhenShown(TSkHtml& view, const QString& word) {
  QPointer<TSkHtml> target(&view);
  auto connection = std::make_shared<QMetaObject::Connection>();
  *connection = QObject::connect(&view, &THtmlEx::loadFinished, &view, [target, word, connection](bool ok) {
    QObject::disconnect(*connection);
    if (ok && target) target->Viewer()->page()->findText(word);
  });
}

const TCommandTable<TfrmSearch>& SearchCommands() {
  static const TCommandTable<TfrmSearch> commands(
      UnknownCommand::ShowName,
      {
          {QStringLiteral("search_run"),
           [](TfrmSearch& w, const ROwnerCommand& c) {
             // A command with a parameter searches for that text; without one the edit box
             // supplies it, if the window has one.
             w.RunSearch(c.p1.isEmpty() && w.Edit ? w.Edit->text() : c.p1);
           }},
          {QStringLiteral("search_open"),
           [](TfrmSearch& w, const ROwnerCommand& c) { w.OpenHit(c.p1.toInt()); }},
      },
      OwnerParameters::AsWritten);
  return commands;
}

}  // namespace

QString SearchResultsPage(const std::vector<SearchHit>& hits, const QString& status) {
  QString body = QStringLiteral("<p>%1</p>").arg(status.toHtmlEscaped());
  // The number in each link is the index in hits, the same one OpenHit uses, so the page and the
  // stored hits must come from the same search.
  for (size_t i = 0; i < hits.size(); ++i) body += ResultHtml(hits[i], i);
  return QStringLiteral("<!DOCTYPE html><html><head><meta charset=\"utf-8\"><style>%1</style></head>"
                        "<body>%2</body></html>")
      .arg(kResultsStyle, body);
}

QString FirstMarkedWord(const QString& snippet) {
  // The lazy group stops at the first closing tag, so two marked words are not joined. Reading the
  // match as HTML turns entities back into characters: "R&amp;D" gives "R&D", as the page shows
  // it.
  static const QRegularExpression marked(QStringLiteral("<mark>(.*?)</mark>"));
  const QRegularExpressionMatch match = marked.match(snippet);
  return match.hasMatch() ? QTextDocumentFragment::fromHtml(match.captured(1)).toPlainText().trimmed() : QString();
}

void OpenSearchHit(TSkHtml& view, const SearchHit& hit) {
  const QString word = FirstMarkedWord(hit.snippet);
  // The handler is connected before LoadFile, so the end of this load cannot be missed. A snippet
  // without a marked word opens the page with nothing highlighted.
  if (!word.isEmpty()) MarkWhenShown(view, word);
  view.SyncTrees(hit.page);
  view.LoadFile(hit.page);
}

// Both search and mainStructure are kept as references, so they have to outlive the window.
TfrmSearch::TfrmSearch(TCourseSearch& search, TSkStract& mainStructure, QWidget* owner)
    : TSkForm(owner), search_(search), mainStructure_(mainStructure) {
  setObjectName(QStringLiteral("frmSearch"));
  setWindowTitle(kResourceCaption);
  resize(kResourceSize);
  FormCreate();
}

// Defined here because the header only declares TSkStract, and deleting the one held by the
// unique_ptr needs the full type.
TfrmSearch::~TfrmSearch() = default;

// The course's own structure file, else the built-in one written to a folder of this window.
QString TfrmSearch::StructureFile() {
  const QString own = QString::fromLatin1(kSearchStructure);
  if (PackFileExists(own)) return own;
  // Kept as a member because QTemporaryDir deletes its folder when destroyed; a local one would be
  // gone before the structure is loaded.
  builtInFolder_ = std::make_unique<QTemporaryDir>();
  QFile file(builtInFolder_->filePath(own));
  if (file.open(QIODevice::WriteOnly)) file.write(platform::EncodeCp1251(QString::fromUtf8(kBuiltInStructure)));
  return file.fileName();
}

void TfrmSearch::FormCreate() {
  stract_ = std::make_unique<TSkStract>(this, StructureFile());
  // Set before the structure is loaded, so the callback is in place when the controls come to
  // exist. The controls are looked up after loading, and BindSearch comes last because it needs
  // Edit.
  stract_->SetOwnerCallback([this](const RHelpAction& action) { HandleSearchCommand(action); });
  stract_->LoadStructure();
  for (const QString& section : stract_->Ini()->Sections())
    if (stract_->Ini()->ReadString(section, QStringLiteral("type")).compare(u"form", Qt::CaseInsensitive) == 0)
      TargetView = stract_->Ini()->ReadString(section, kTargetViewKey);
  if (TargetView.isEmpty()) TargetView = kDefaultView;
  // A course's own structure may lack either control. The pointers are then null, and the code
  // that uses them tests for that.
  Edit = qobject_cast<TSkEditBox*>(stract_->FindSilently(QStringLiteral("edit_search"), Kind::EditBox));
  Results = qobject_cast<TSkHtml*>(stract_->FindSilently(QStringLiteral("html_results"), Kind::Html));
  BindSearch();
}

void TfrmSearch::BindSearch() {
  // With this window as the receiver, the connections end when it is destroyed, while the search
  // object goes on.
  connect(&search_, &TCourseSearch::Progress, this, &TfrmSearch::ShowProgress);
  connect(&search_, &TCourseSearch::Ready, this, [this] {
    if (QProgressBar* bar = ProgressBar()) bar->hide();
    // Runs the query that RunSearch stored while the index was being built; an empty one just
    // shows the prompt to enter words.
    RunSearch(query_);
  });
  connect(&search_, &TCourseSearch::Failed, this,
          [this](const QString& why) { ShowStatus(kUnavailableText.arg(why)); });
  // Without an edit box there is no completer, and suggestions_ stays null, which Suggestions
  // allows for.
  if (!Edit) return;
  suggestions_ = new QStringListModel(this);
  completer_ = new QCompleter(suggestions_, this);
  // The list already holds just the titles chosen for the typed word, so the completer must not
  // filter it again by the whole text.
  completer_->setCompletionMode(QCompleter::UnfilteredPopupCompletion);
  Edit->setCompleter(completer_);
  // textEdited is sent for typing but not for setText, so ShowText does not open the suggestions.
  connect(Edit, &QLineEdit::textEdited, this, &TfrmSearch::Suggest);
  connect(completer_, qOverload<const QString&>(&QCompleter::activated), this,
          [this](const QString& title) { ShowText(title, true); });
}

void TfrmSearch::HandleSearchCommand(const RHelpAction& action) { SearchCommands().Run(*this, action); }

QStringList TfrmSearch::CommandNames() { return SearchCommands().Names(); }

void TfrmSearch::ShowText(const QString& text, bool run) {
  if (Edit) Edit->setText(text);
  if (run) RunSearch(text);
}

QLabel* TfrmSearch::StatusLabel() const {
  return qobject_cast<QLabel*>(stract_->FindSilently(QStringLiteral("label_status"), Kind::Label));
}

QProgressBar* TfrmSearch::ProgressBar() const {
  return qobject_cast<QProgressBar*>(stract_->FindSilently(QStringLiteral("progress_search"), Kind::ProgressBar));
}

void TfrmSearch::ShowStatus(const QString& text) {
  // The label is optional. The page is rebuilt from hits_ as well, so hits_ has to be up to date
  // before this call.
  if (QLabel* label = StatusLabel()) label->setText(text);
  if (Results) Results->LoadText(SearchResultsPage(hits_, text));
}

void TfrmSearch::RunSearch(const QString& text) {
  // Stored before anything can return early, so that the Ready handler finds it. Old hits are
  // cleared too, or the status page would still list them.
  query_ = text;
  hits_.clear();
  // The first search starts the index, even with an empty text. The state is asked for again below
  // because Start may have changed it.
  if (search_.CurrentState() == TCourseSearch::State::Idle) search_.Start();
  if (search_.CurrentState() == TCourseSearch::State::Building) return ShowStatus(kBuildingText);
  if (text.trimmed().isEmpty()) return ShowStatus(kEnterWordsText);
  hits_ = search_.Search(text, kMaxSearchHits);
  ShowStatus(hits_.empty() ? kNothingFoundText : kFoundText.arg(hits_.size()));
}

void TfrmSearch::OpenHit(int number) {
  // Refuses numbers outside the latest result: with three hits, 0 to 2 are accepted. The view is
  // looked up anew for each opening, and nothing happens if the main window has none by that name.
  if (number < 0 || size_t(number) >= hits_.size()) return;
  if (auto* view = qobject_cast<TSkHtml*>(mainStructure_.FindSilently(TargetView, Kind::Html)))
    OpenSearchHit(*view, hits_[size_t(number)]);
}

QStringList TfrmSearch::Suggestions() const { return suggestions_ ? suggestions_->stringList() : QStringList(); }

void TfrmSearch::Suggest(const QString& typed) {
  // Suggestions follow the last word: "red squ" asks for "squ". Empty parts are skipped, so a
  // blank typed after a word still gives that word.
  const QString lastWord = typed.section(u' ', -1, -1, QString::SectionSkipEmpty);
  suggestions_->setStringList(search_.SuggestTitles(lastWord, kMaxSuggestions));
  if (!suggestions_->stringList().isEmpty()) completer_->complete();
}

void TfrmSearch::ShowProgress(int done, int count) {
  // The built-in structure has no progress bar and shows the count in its label alone.
  if (QProgressBar* bar = ProgressBar()) {
    bar->setRange(0, count);
    bar->setValue(done);
    bar->show();
  }
  // Sets the label directly instead of calling ShowStatus, which would reload the results page at
  // every step.
  if (QLabel* label = StatusLabel()) label->setText(kBuildingPagesText.arg(done).arg(count));
}
