#include "html/uHTMLEx.h"

#include <QEventLoop>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QScrollBar>
#include <QStyle>
#include <QTimer>
#include <QWebChannel>
#include <QWebEngineFindTextResult>
#include <QWebEngineLoadingInfo>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineScriptCollection>
#include <QWebEngineSettings>
#include <QWebEngineView>
#include <QWheelEvent>
#include <algorithm>
#include <utility>

#include "controls/ControlKeys.h"
#include "html/FindBar.h"
#include "html/PackScheme.h"
#include "html/PackUrl.h"
#include "html/PageFind.h"
#include "pack/gPack.h"
#include "platform/DiskNames.h"
#include "platform/Drives.h"
#include "platform/LogicalNames.h"
#include "platform/Messages.h"
#include "platform/Registry.h"
#include "structure/Cursors.h"
#include "structure/skForm.h"
#include "util/uUtils.h"

// Hands the engine's navigation decisions to the view.
class THtmlPage : public QWebEnginePage {
 public:
  using QWebEnginePage::QWebEnginePage;
  std::function<bool(const QUrl& url, NavigationType type, bool isMainFrame)> navigationHook;

  // Loads about:blank, which starts the page's render process.
  void StartRenderProcess() {
    startingUp_ = true;
    connect(this, &QWebEnginePage::loadFinished, this, &THtmlPage::RenderProcessStarted, Qt::SingleShotConnection);
    load(QUrl(QStringLiteral("about:blank")));
  }
  // The engine drops a load asked for while about:blank is on its way in a new render process, so
  // such a load waits for it.
  void LoadWhenReady(const QUrl& url) {
    if (startingUp_)
      waitingUrl_ = url;
    else
      load(url);
  }

 private:
  void RenderProcessStarted() {
    startingUp_ = false;
    if (!waitingUrl_.isEmpty()) load(std::exchange(waitingUrl_, QUrl()));
  }

  bool startingUp_ = false;
  QUrl waitingUrl_;

 protected:
  bool acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame) override {
    return navigationHook ? navigationHook(url, type, isMainFrame) : true;
  }
};

namespace {

const QString kEditorKey = QStringLiteral("\\Software\\Ordal\\Pupilbench");
const QString kEditorValue = QStringLiteral("EditHtml");
constexpr int kLineStep = 40;  // what an arrow key scrolls in the engine

// Anchors come after the last "#", unless the whole name is a file.
std::pair<QString, QString> SplitAnchor(const QString& name) {
  const qsizetype hash = name.lastIndexOf(QLatin1Char('#'));
  if (hash < 0 || PackFileExists(name)) return {name, QString()};
  return {name.left(hash), name.mid(hash + 1)};
}

// The engine may spell a URL's escapes differently from ours.
bool SameUrl(const QUrl& a, const QUrl& b) {
  return a.scheme() == b.scheme() && a.host() == b.host() &&
         a.path(QUrl::FullyDecoded) == b.path(QUrl::FullyDecoded) &&
         a.query(QUrl::FullyDecoded) == b.query(QUrl::FullyDecoded);
}

void SyncBar(QScrollBar* bar, bool visible, int range, int page, int position) {
  const QSignalBlocker blocker(bar);
  bar->setRange(0, std::max(0, range));
  bar->setPageStep(std::max(1, page));
  bar->setSingleStep(kLineStep);
  // A thumb the learner holds is ahead of what the page last reported.
  if (!bar->isSliderDown()) bar->setValue(position);
  bar->setVisible(visible);
}

void ReportMissingDocument(const QString& name) {
  platform::ShowMessage(platform::MessageKind::Error, QStringLiteral("Не найден файл (HtmlView): ") + name);
}

QString DiskNameOf(const QString& name) {
  const QString found = platform::FindOnDisk(name);
  return found.isEmpty() ? name : found;
}

int linkCursor = kCursorHtmlLink;

// The page StartWebEngineEarly made, until a view takes it.
QPointer<THtmlPage>& EarlyPage() {
  static QPointer<THtmlPage> page;
  return page;
}

THtmlPage* TakeEarlyPageOrMake(QWidget* owner) {
  THtmlPage* page = EarlyPage().data();
  EarlyPage().clear();
  if (!page) return new THtmlPage(PackProfile(), owner);
  page->setParent(owner);
  return page;
}

QCursor LinkCursorShape() {
  return linkCursor == kCursorHtmlLink ? QCursor(Qt::PointingHandCursor) : SkCursor(linkCursor);
}

}  // namespace

THtmlEx::ShellOpenSeam THtmlEx::ShellOpen(OpenWithShell);
THtmlEx::DriveKindSeam THtmlEx::DriveKind(DriveKindOf);
THtmlEx::FormReadSeam THtmlEx::FormRead([](QWebEnginePage& page) -> std::optional<QList<RPageControl>> {
  const std::optional<QVariant> answer =
      RunScriptAndWait(page, PageScriptCall(QStringLiteral("readForm")), kScriptTimeoutMs);
  if (!answer || answer->typeId() != QMetaType::QVariantList) return std::nullopt;
  return PageControlsOf(*answer);
});

QString PictureSource(const QString& pictureName) {
  return PackUrlOfName(pictureName).toString(QUrl::FullyEncoded).toHtmlEscaped();
}

QString PictureDocumentLine(const QString& pictureName) {
  return QStringLiteral("<img src=\"") + PictureSource(pictureName) + QStringLiteral("\">");
}

THtmlEx::THtmlEx(QWidget* parent)
    : QWidget(parent),
      vertBar_(new QScrollBar(Qt::Vertical, this)),
      horzBar_(new QScrollBar(Qt::Horizontal, this)),
      viewer_(new QWebEngineView(this)),
      page_(TakeEarlyPageOrMake(viewer_)),
      channel_(new QWebChannel(page_)),
      bridge_(new TPageBridge(channel_)) {
  QPalette colours = palette();
  colours.setColor(QPalette::Window, Qt::white);
  setPalette(colours);
  setAutoFillBackground(true);
  for (QScrollBar* bar : {vertBar_, horzBar_}) {
    SetThemeObject(bar, QStringLiteral("default"));
    bar->hide();
    connect(bar, &QScrollBar::valueChanged, this,
            [this] { ScrollPageTo(horzBar_->value(), vertBar_->value()); });
  }

  page_->navigationHook = [this](const QUrl& url, QWebEnginePage::NavigationType type, bool isMainFrame) {
    return AcceptNavigation(url, type, isMainFrame);
  };
  page_->setBackgroundColor(Qt::white);
  page_->scripts().insert(PageBridgeScript());
  channel_->registerObject(QString::fromLatin1(TPageBridge::kChannelName), bridge_);
  page_->setWebChannel(channel_);
  // The click arrives inside a message of the page: until that message returns, the engine answers
  // no script of ours, so whatever the link starts (a check that reads the page's answers) waits for
  // nothing. The link is followed once the message is over, as links that navigate are.
  bridge_->onLinkClick = [this](const QString& href, const QUrl& resolved) {
    QTimer::singleShot(0, this, [this, href, resolved] { LinkClicked(href, resolved); });
  };
  bridge_->onState = [this](const RScrollState& state) { ApplyState(state); };
  bridge_->onLinkHover = [this](const QString& href) { LinkHovered(href); };
  bridge_->onFormChange = [this] { emit formChanged(); };
  connect(page_, &QWebEnginePage::renderProcessTerminated, this,
          [this](QWebEnginePage::RenderProcessTerminationStatus status) { RenderProcessEnded(status); });
  connect(page_, &QWebEnginePage::loadingChanged, this, [this](const QWebEngineLoadingInfo& info) {
    if (info.status() != QWebEngineLoadingInfo::LoadStartedStatus)
      EngineLoadEnded(info.url(), info.status() == QWebEngineLoadingInfo::LoadSucceededStatus);
  });
  connect(page_, &QWebEnginePage::loadProgress, this, &THtmlEx::loadProgress);

  viewer_->setPage(page_);
  viewer_->setContextMenuPolicy(Qt::PreventContextMenu);
  connect(viewer_, &QWidget::customContextMenuRequested, this, &THtmlEx::ShowContextMenu);
  // The engine's input goes to a child widget it creates with the page's first render view.
  viewer_->installEventFilter(this);
  LayoutChildren();
}

// The engine goes first, while the view it reports to is whole.
THtmlEx::~THtmlEx() {
  bridge_->onLinkClick = nullptr;
  bridge_->onState = nullptr;
  bridge_->onLinkHover = nullptr;
  bridge_->onFormChange = nullptr;
  page_->navigationHook = nullptr;
  page_->disconnect(this);
  // The page answers its pending scripts as it goes; those answers belong to no load of this view.
  ++loadSerial_;
  delete viewer_;
}

QWebEnginePage* THtmlEx::Page() const { return page_; }

QWebEnginePage* StartWebEngineEarly() {
  if (EarlyPage()) return EarlyPage();
  QWebEngineProfile* profile = PackProfile();
  auto* page = new THtmlPage(profile, profile);
  // about:blank gives the page a render process that belongs to no site yet; the view's first page
  // then goes on in the same process.
  page->StartRenderProcess();
  EarlyPage() = page;
  return page;
}

void DropEarlyPage() { delete EarlyPage().data(); }

void THtmlEx::SetShowHorzBar(bool on) {
  showHorzBar_ = on;
  SyncScrollBars();
}

void THtmlEx::SetShowVertBar(bool on) {
  showVertBar_ = on;
  SyncScrollBars();
}

// ---- scroll bars

void THtmlEx::SyncScrollBars() {
  const bool horz = showHorzBar_ && state_.width > state_.clientWidth;
  const bool vert = showVertBar_ && state_.height > state_.clientHeight;
  // The page step is the visible extent, so a thumb shows the share of the page in view.
  SyncBar(horzBar_, horz, state_.width - state_.clientWidth, state_.clientWidth, state_.x);
  SyncBar(vertBar_, vert, state_.height - state_.clientHeight, state_.clientHeight, state_.y);
  if (horz == horzShown_ && vert == vertShown_) return;
  horzShown_ = horz;
  vertShown_ = vert;
  LayoutChildren();
}

void THtmlEx::LayoutChildren() {
  const int thickness = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, horzBar_);
  const int below = horzShown_ ? thickness : 0;
  const int right = vertShown_ ? thickness : 0;
  horzBar_->setGeometry(0, height() - below, width(), below);
  vertBar_->setGeometry(width() - right, 0, right, height() - below);
  viewer_->setGeometry(0, 0, width() - right, height() - below);
  PlaceFindBar();
}

void THtmlEx::ApplyState(const RScrollState& state) {
  state_ = state;
  SyncScrollBars();
}

// The page keeps the position within its own ranges and reports it; until then the view takes it
// within the ranges it knows.
void THtmlEx::ScrollPageTo(int x, int y) {
  page_->runJavaScript(PageScriptCall(QStringLiteral("scrollTo"), {std::max(0, x), std::max(0, y)}));
  state_.x = std::clamp(x, 0, std::max(0, state_.width - state_.clientWidth));
  state_.y = std::clamp(y, 0, std::max(0, state_.height - state_.clientHeight));
  SyncScrollBars();
}

void THtmlEx::SetHorzPosition(int x) { ScrollPageTo(x, state_.y); }

void THtmlEx::SetDocPosition(int y) { ScrollPageTo(state_.x, y); }

bool THtmlEx::UpdateScrollState(int timeoutMs) {
  const std::optional<QVariant> answer =
      RunScriptAndWait(*page_, PageScriptCall(QStringLiteral("state")), timeoutMs);
  if (!answer || !answer->isValid()) return false;
  ApplyState(ScrollStateOf(*answer));
  return true;
}

void THtmlEx::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  LayoutChildren();
  SyncScrollBars();
}

// ---- loading

bool THtmlEx::LoadFile(const QString& name) {
  const auto [file, anchor] = SplitAnchor(name);
  if (!PackFileExists(file)) {
    ReportMissingDocument(file);
    return false;
  }
  QString shown = ResolveDiskPath(file, platform::FolderOfName(currentFile_));
  if (!PackFileExists(shown)) shown = ResolveDiskPath(file, ProgramFolder());
  ShowDocument(shown, anchor, true);
  return true;
}

void THtmlEx::ShowDocument(const QString& file, const QString& anchor, bool record) {
  if (!currentFile_.isEmpty() && platform::SameFileName(file, currentFile_)) {
    // The page shown (or loading) only scrolls.
    if (loading_)
      pending_.anchor = anchor;
    else
      ScrollShownPage(anchor, QPoint(), false);
    return;
  }
  LeaveShownEntry();
  if (record) {
    history_.Add(file);
    showingEntry_ = true;
  }
  OpenDocument(file, anchor, QPoint(), record);
}

void THtmlEx::OpenDocument(const QString& file, const QString& anchor, const QPoint& position,
                           bool historyChange) {
  currentFile_ = file;
  const QUrl url = ServedKindOf(file) == ServedKind::Picture
                       ? AddGeneratedPage(PictureDocumentLine(file).toUtf8(), platform::FolderOfName(file))
                       : PackUrlOfName(file);
  StartLoad({url, anchor, position, historyChange});
}

void THtmlEx::LoadText(const QString& text, const QString& baseFolder, const QPoint& position) {
  LoadGenerated(text.toUtf8(), baseFolder, position);
}

void THtmlEx::LoadLines(const QStringList& lines) {
  LoadGenerated(lines.join(QStringLiteral("\r\n")).toUtf8(), QString());
}

void THtmlEx::ShowCentered(const QString& html, const QString& alignment) {
  const QString align = alignment.isEmpty() ? QStringLiteral("center") : alignment;
  LoadLines({QStringLiteral("<table width=\"100%\" height=\"100%\" border=\"0\"><tr><td align=\"%1\" "
                            "valign=\"middle\">")
                 .arg(align.toHtmlEscaped()),
             html, QStringLiteral("</td></tr></table>")});
}

void THtmlEx::LoadGenerated(const QByteArray& utf8, const QString& baseFolder, const QPoint& position) {
  LeaveShownEntry();
  showingEntry_ = false;
  currentFile_.clear();
  StartLoad({AddGeneratedPage(utf8, baseFolder), QString(), position, false});
}

void THtmlEx::StartLoad(const RPendingLoad& load) {
  ForgetFind();
  pending_ = load;
  loading_ = true;
  ++loadSerial_;
  ExpectPackRequests();
  page_->LoadWhenReady(load.url);
}

void THtmlEx::EngineLoadEnded(const QUrl& url, bool ok) {
  if (!loading_ || !SameUrl(url, pending_.url)) return;
  if (!ok) return FinishLoad(false, RScrollState{});
  const QVariantMap options{{QStringLiteral("noSelect"), noSelect_},
                            {QStringLiteral("anchor"), pending_.anchor},
                            {QStringLiteral("x"), pending_.position.x()},
                            {QStringLiteral("y"), pending_.position.y()}};
  RunPageScript(PageScriptCall(QStringLiteral("afterLoad"), {QVariant(options)}),
                [this](const RScrollState& state) { FinishLoad(true, state); });
}

void THtmlEx::RunPageScript(const QString& script, std::function<void(const RScrollState&)> done) {
  const QPointer<THtmlEx> self(this);
  const int serial = loadSerial_;
  page_->runJavaScript(script, [self, serial, done = std::move(done)](const QVariant& answer) {
    if (self && self->loadSerial_ == serial) done(ScrollStateOf(answer));
  });
}

void THtmlEx::FinishLoad(bool ok, const RScrollState& state) {
  loading_ = false;
  ApplyState(state);
  if (showingEntry_ && pending_.historyChange) history_.SetTitle(history_.Index(), state.title);
  if (pending_.historyChange) emit historyChanged();
  const bool recovery = loadSerial_ == recoverySerial_;
  if (!recovery && ok) crashesInARow_ = 0;
  emit loadFinished(ok);
  // From the event loop: the owner asks the page for its form, which a script's answer here would hold up.
  if (recovery && ok && crashesInARow_ == 1) QTimer::singleShot(0, this, &THtmlEx::reloadedAfterCrash);
}

// The page the view shows is loaded again where it was scrolled, without a new history entry; a page
// that takes its render process down again is replaced by a line that says so.
void THtmlEx::RenderProcessEnded(int status) {
  if (status == QWebEnginePage::NormalTerminationStatus) return;
  ++crashesInARow_;
  if (crashesInARow_ == 1) {
    StartLoad({pending_.url, QString(), QPoint(state_.x, state_.y), false});
    recoverySerial_ = loadSerial_;
    platform::ShowMessage(platform::MessageKind::Warning,
                          QStringLiteral("Страница перестала отвечать и загружена заново."));
  } else if (crashesInARow_ == 2) {
    ShowCentered(QStringLiteral("Страницу не удалось показать."), QString());
    recoverySerial_ = loadSerial_;
  }
}

void THtmlEx::ScrollShownPage(const QString& anchor, const QPoint& position, bool historyChange) {
  loading_ = true;
  ++loadSerial_;
  pending_ = {page_->url(), anchor, position, historyChange};
  const QString script = anchor.isEmpty()
                             ? PageScriptCall(QStringLiteral("scrollTo"), {position.x(), position.y()})
                             : PageScriptCall(QStringLiteral("scrollToAnchor"), {anchor});
  RunPageScript(script, [this](const RScrollState& state) { FinishLoad(true, state); });
}

bool THtmlEx::WaitUntilLoaded(int timeoutMs) {
  if (!loading_) return true;
  QEventLoop loop;
  connect(this, &THtmlEx::loadFinished, &loop, &QEventLoop::quit);
  QTimer::singleShot(timeoutMs, &loop, &QEventLoop::quit);
  loop.exec();
  return !loading_;
}

// ---- history

void THtmlEx::LeaveShownEntry() {
  if (showingEntry_) history_.SetPosition(history_.Index(), QPoint(state_.x, state_.y));
}

void THtmlEx::SetHistoryIndex(int index) {
  if (!history_.IsValidIndex(index) || (index == history_.Index() && showingEntry_)) return;
  LeaveShownEntry();
  history_.SetIndex(index);
  showingEntry_ = true;
  const RHistoryEntry& entry = history_.Entry(index);
  if (!currentFile_.isEmpty() && platform::SameFileName(entry.file, currentFile_))
    ScrollShownPage(QString(), entry.position, true);
  else
    OpenDocument(entry.file, QString(), entry.position, true);
}

// ---- links and navigation

bool THtmlEx::AcceptNavigation(const QUrl& url, int type, bool isMainFrame) {
  if (!isMainFrame || type == QWebEnginePage::NavigationTypeRedirect) return true;
  if (loading_ && SameUrl(url, pending_.url)) return true;
  // Links the page's script did not report (a page handler stopped the click, a script changed
  // the location) take the same way as reported clicks. Back, forward, reload and form
  // submissions are not the engine's to do: the view keeps its own history.
  if (type == QWebEnginePage::NavigationTypeLinkClicked || type == QWebEnginePage::NavigationTypeOther) {
    const QString src = IsPackUrl(url) ? NameOfPackUrl(url) : url.toString();
    QTimer::singleShot(0, this, [this, src, url] { LinkClicked(src, url); });
  }
  return false;
}

bool THtmlEx::HotSpotClicked(const QString&) { return false; }

void THtmlEx::LinkClicked(const QString& href, const QUrl& resolved) {
  if (!HotSpotClicked(href)) FollowLink(href, resolved);
}

// What the engine itself does with a link that is not handled: an anchor of the page shown
// scrolls there, a document or a picture is shown. A command link ("$...") is no document.
void THtmlEx::FollowLink(const QString& href, const QUrl& resolved) {
  if (href.startsWith(QLatin1Char('$'))) return;
  if (href.startsWith(QLatin1Char('#'))) return ScrollShownPage(href.mid(1), QPoint(), false);
  if (!IsPackUrl(resolved)) return;
  const QString file = NameOfPackUrl(resolved);
  const ServedKind kind = ServedKindOf(file);
  if (kind != ServedKind::Document && kind != ServedKind::Picture) return;
  if (!PackFileExists(file)) return ReportMissingDocument(file);
  ShowDocument(file, resolved.fragment(QUrl::FullyDecoded), true);
}

// ---- engine settings and commands

void THtmlEx::SetDefaultBackground(const QColor& colour) { page_->setBackgroundColor(colour); }

void THtmlEx::SetDefaultFontName(const QString& name) {
  page_->settings()->setFontFamily(QWebEngineSettings::StandardFont, name);
}

// Sizes of structure files are points; the engine counts CSS pixels.
void THtmlEx::SetDefaultFontSize(int points) {
  page_->settings()->setFontSize(QWebEngineSettings::DefaultFontSize, qRound(points * 96.0 / 72.0));
}

void THtmlEx::SetNoSelect(bool on) {
  noSelect_ = on;
  page_->runJavaScript(PageScriptCall(QStringLiteral("setNoSelect"), {on}));
}

void THtmlEx::CopySelection() { page_->triggerAction(QWebEnginePage::Copy); }

void THtmlEx::SelectAll() {
  if (!noSelect_) page_->triggerAction(QWebEnginePage::SelectAll);
}

void THtmlEx::SetContextMenu(QMenu* menu) {
  contextMenu_ = menu;
  viewer_->setContextMenuPolicy(menu ? Qt::CustomContextMenu : Qt::PreventContextMenu);
}

void THtmlEx::ShowContextMenu(const QPoint& position) {
  if (contextMenu_) contextMenu_->popup(viewer_->mapToGlobal(position));
}

std::optional<QList<RPageControl>> THtmlEx::ReadFormControls() { return FormRead(*page_); }

bool THtmlEx::WriteFormControls(const QList<RPageControl>& controls) {
  const std::optional<QVariant> answer =
      RunScriptAndWait(*page_, PageScriptCall(QStringLiteral("writeForm"), {QVariant(VariantsOf(controls))}),
                       kScriptTimeoutMs);
  return answer && answer->toBool();
}

// ---- find in page

TFindBar* THtmlEx::FindBar() {
  if (findBar_) return findBar_;
  findBar_ = new TFindBar(this);
  connect(findBar_, &TFindBar::textEdited, this, [this](const QString& text) { StartFind(text, false); });
  connect(findBar_, &TFindBar::nextRequested, this, [this] { FindNext(false); });
  connect(findBar_, &TFindBar::previousRequested, this, [this] { FindNext(true); });
  connect(findBar_, &TFindBar::closeRequested, this, &THtmlEx::CloseFindBar);
  PlaceFindBar();
  return findBar_;
}

bool THtmlEx::FindBarShown() const { return findBar_ && !findBar_->isHidden(); }

void THtmlEx::PlaceFindBar() {
  if (!findBar_) return;
  const QSize size = findBar_->sizeHint().boundedTo(viewer_->size());
  findBar_->setGeometry(viewer_->width() - size.width(), 0, size.width(), size.height());
}

void THtmlEx::FindInPage(const QString& text) {
  FindBar()->SetText(text);
  findBar_->Open();
  PlaceFindBar();  // now that the window's sheet has styled it
  setProperty(kOwnsEscapeProperty, true);
  StartFind(findBar_->Text(), false);
}

void THtmlEx::FindNext(bool backward) {
  if (FindBarShown()) StartFind(findBar_->Text(), backward);
}

void THtmlEx::CloseFindBar() {
  if (!findBar_) return;
  StartFind(QString(), false);
  findBar_->hide();
  setProperty(kOwnsEscapeProperty, false);
  viewer_->setFocus();
}

// The engine searches the text as it stands: no pattern, no markup. Asking again for the same
// text goes on to the next match.
void THtmlEx::StartFind(const QString& text, bool backward) {
  if (text.isEmpty()) {
    page_->findText(QString());
    return ForgetFind();
  }
  const int serial = ++findSerial_;
  finding_ = true;
  const QPointer<THtmlEx> self(this);
  page_->findText(text, backward ? QWebEnginePage::FindBackward : QWebEnginePage::FindFlags(),
                  [self, serial](const QWebEngineFindTextResult& result) {
                    if (self && self->findSerial_ == serial)
                      self->FindAnswered(result.activeMatch(), result.numberOfMatches());
                  });
}

// No marks, or a new page that has none: the bar's text waits for the next find.
void THtmlEx::ForgetFind() {
  ++findSerial_;
  finding_ = false;
  findMatches_ = 0;
  if (findBar_) findBar_->SetCountText(QString());
}

void THtmlEx::FindAnswered(int activeMatch, int matches) {
  finding_ = false;
  findMatches_ = matches;
  if (findBar_) findBar_->SetCountText(FindCountText(findBar_->Text(), activeMatch, matches));
}

// ---- text size

// A new view is at the normal size already: its page is left alone.
void THtmlEx::SetTextSize(int percent) {
  const int size = pageTools_ ? ClampTextSize(percent) : kTextSizeNormal;
  if (size == textSize_) return;
  textSize_ = size;
  page_->setZoomFactor(static_cast<double>(textSize_) / kTextSizeNormal);
}

void THtmlEx::SetPageTools(bool on) {
  pageTools_ = on;
  if (!on) SetTextSize(kTextSizeNormal);
}

void THtmlEx::ChooseTextSize(int percent) {
  if (OnTextSizeChosen)
    OnTextSizeChosen(ClampTextSize(percent));
  else
    SetTextSize(percent);
}

// ---- authoring shortcut and input

void THtmlEx::EditCurrentFile() {
  if (DriveKind(ProgramFolder()) == platform::kDriveCdRom) return;
  const std::optional<QString> editor = platform::RegistryStore::User().ReadString(kEditorKey, kEditorValue);
  const QString file = DiskNameOf(currentFile_);
  if (editor)
    ShellOpen(*editor, QLatin1Char('"') + file + QLatin1Char('"'), QStringLiteral("open"));
  else
    ShellOpen(file, QString(), QStringLiteral("edit"));
}

void THtmlEx::ViewerKey(const QKeyEvent& event) {
  if (event.key() == Qt::Key_E && event.modifiers() == Qt::AltModifier)
    EditCurrentFile();
  else
    SyncScrollBars();
}

bool THtmlEx::ViewerShortcut(const QKeyEvent& event) {
  if (!pageTools_) return false;
  return FindShortcut(event) || StepTextSize(TextSizeKeyOf(event.key(), event.modifiers()));
}

// Ctrl+F opens the bar (or returns to it); F3, Shift+F3 and Esc act while it is open.
bool THtmlEx::FindShortcut(const QKeyEvent& event) {
  const Qt::KeyboardModifiers held = event.modifiers() & ~Qt::KeypadModifier;
  if (event.key() == Qt::Key_F && held == Qt::ControlModifier) {
    if (FindBarShown())
      findBar_->Open();
    else
      FindInPage(findBar_ ? findBar_->Text() : QString());
    return true;
  }
  if (!FindBarShown()) return false;
  if (event.key() == Qt::Key_F3 && (held & ~Qt::ShiftModifier) == Qt::NoModifier) {
    FindNext(held & Qt::ShiftModifier);
    return true;
  }
  if (event.key() == Qt::Key_Escape && held == Qt::NoModifier) {
    CloseFindBar();
    return true;
  }
  return false;
}

bool THtmlEx::StepTextSize(TextSizeKey key) {
  switch (key) {
    case TextSizeKey::Larger:
      ChooseTextSize(LargerTextSize(textSize_));
      return true;
    case TextSizeKey::Smaller:
      ChooseTextSize(SmallerTextSize(textSize_));
      return true;
    case TextSizeKey::Normal:
      ChooseTextSize(kTextSizeNormal);
      return true;
    case TextSizeKey::None:
      return false;
  }
  return false;
}

// Ctrl with the wheel sizes the text by our steps instead of the engine's own.
bool THtmlEx::ViewerWheel(const QWheelEvent& event) {
  if (!pageTools_ || !(event.modifiers() & Qt::ControlModifier) || event.angleDelta().y() == 0) return false;
  return StepTextSize(event.angleDelta().y() > 0 ? TextSizeKey::Larger : TextSizeKey::Smaller);
}

void THtmlEx::ViewerMousePressed(const QMouseEvent&) {}
void THtmlEx::ViewerMouseMoved(const QMouseEvent&) {}
void THtmlEx::ViewerMouseReleased(const QMouseEvent&) {}

int THtmlEx::LinkCursor() { return linkCursor; }

void THtmlEx::SetLinkCursor(int number) { linkCursor = number; }

// The engine sets its own cursor as the pointer moves; ours goes on its input once the page has
// reported the link, after the owner had its say about the cursor.
void THtmlEx::LinkHovered(const QString& href) {
  if (OnHoverLink) OnHoverLink(href);
  QWidget* input = viewer_->focusProxy();
  if (!input) return;
  if (href.isEmpty())
    input->unsetCursor();
  else
    input->setCursor(LinkCursorShape());
}

bool THtmlEx::eventFilter(QObject* watched, QEvent* event) {
  if (watched == viewer_) {
    if (event->type() == QEvent::ChildAdded || event->type() == QEvent::ChildPolished)
      if (QObject* child = static_cast<QChildEvent*>(event)->child(); child->isWidgetType())
        child->installEventFilter(this);
    return false;
  }
  switch (event->type()) {
    case QEvent::KeyPress:
      if (ViewerShortcut(static_cast<const QKeyEvent&>(*event))) return true;
      ViewerKey(static_cast<const QKeyEvent&>(*event));
      if (OnKeyDown) OnKeyDown(static_cast<const QKeyEvent&>(*event));
      break;
    case QEvent::KeyRelease:
      ViewerKey(static_cast<const QKeyEvent&>(*event));
      break;
    case QEvent::MouseButtonPress:
      ViewerMousePressed(static_cast<const QMouseEvent&>(*event));
      break;
    case QEvent::MouseMove:
      ViewerMouseMoved(static_cast<const QMouseEvent&>(*event));
      break;
    case QEvent::MouseButtonRelease:
      ViewerMouseReleased(static_cast<const QMouseEvent&>(*event));
      break;
    case QEvent::Wheel:
      return ViewerWheel(static_cast<const QWheelEvent&>(*event));
    default:
      break;
  }
  return false;
}
