// THtmlEx, the HTML view: one engine view filling the control, the engine's own scroll bars replaced by two
// skinned bars kept in step with it, the page history and the load operations. Every file the
// engine reads comes through the pack scheme. A page whose render process dies is loaded again.
#pragma once
#include <QColor>
#include <QMenu>
#include <QPoint>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QWidget>
#include <functional>
#include <optional>

#include "html/HtmlHistory.h"
#include "html/PageBridge.h"
#include "html/TextSizeSteps.h"
#include "platform/Seam.h"

class QKeyEvent;
class QMouseEvent;
class QScrollBar;
class QWebChannel;
class QWebEnginePage;
class QWebEngineView;
class QWheelEvent;
class TFindBar;
class THtmlPage;

class THtmlEx : public QWidget {
  Q_OBJECT
 public:
  explicit THtmlEx(QWidget* parent = nullptr);
  ~THtmlEx() override;

  static constexpr int kScriptTimeoutMs = 5000;

  bool ShowHorzBar() const { return showHorzBar_; }
  bool ShowVertBar() const { return showVertBar_; }
  void SetShowHorzBar(bool on);
  void SetShowVertBar(bool on);
  QScrollBar* VertBar() const { return vertBar_; }
  QScrollBar* HorzBar() const { return horzBar_; }
  QWebEngineView* Viewer() const { return viewer_; }
  QWebEnginePage* Page() const;

  void SyncScrollBars();
  void EditCurrentFile();
  // The name may end in "#" and an anchor. False, after the message, when the document is found
  // nowhere; the view then keeps what it shows.
  bool LoadFile(const QString& name);
  // A page the program built; its relative links resolve in baseFolder (empty: the program folder).
  // It opens scrolled to the position.
  void LoadText(const QString& text, const QString& baseFolder = {}, const QPoint& position = {});
  void LoadLines(const QStringList& lines);
  // The fragment in the middle of the view; an empty alignment is "center".
  void ShowCentered(const QString& html, const QString& alignment);
  int HorzPosition() const { return state_.x; }
  void SetHorzPosition(int x);
  int DocPosition() const { return state_.y; }
  void SetDocPosition(int y);

  // The document shown; empty for a page the program built.
  QString CurrentFile() const { return currentFile_; }
  QString DocumentTitle() const { return state_.title; }
  // What the page last reported of its scroll ranges and positions.
  const RScrollState& ScrollState() const { return state_; }
  // Asks the page now and waits for the answer; false after the time limit.
  bool UpdateScrollState(int timeoutMs = kScriptTimeoutMs);

  const THtmlHistory& History() const { return history_; }
  int HistoryIndex() const { return history_.Index(); }
  // Shows that entry again at its saved position; an index outside the history, or the entry
  // shown, changes nothing.
  void SetHistoryIndex(int index);

  // A load (or a scroll within the page shown) runs until loadFinished.
  bool IsLoading() const { return loading_; }
  // Waits in a local event loop; false when the load is still running after the time limit.
  bool WaitUntilLoaded(int timeoutMs = kScriptTimeoutMs);

  void SetDefaultBackground(const QColor& colour);
  void SetDefaultFontName(const QString& name);
  void SetDefaultFontSize(int points);
  bool NoSelect() const { return noSelect_; }
  void SetNoSelect(bool on);
  void CopySelection();
  void SelectAll();  // nothing while NoSelect is on
  // None: the view has no context menu.
  void SetContextMenu(QMenu* menu);
  QMenu* ContextMenu() const { return contextMenu_; }

  // Find in page, with the engine's own find and marks, from a bar in the view's top right corner.
  TFindBar* FindBar();  // made on first use
  bool FindBarShown() const;
  // Opens the bar with the text and marks its matches, going to the first; an empty text clears.
  void FindInPage(const QString& text);
  // The next or previous match of the bar's text; nothing while the bar is closed.
  void FindNext(bool backward = false);
  // Closes the bar and clears the marks.
  void CloseFindBar();
  // A find runs until the engine has counted its matches.
  bool IsFinding() const { return finding_; }
  int FindMatches() const { return findMatches_; }

  // The text size of the page, in percent; printing does not follow it.
  int TextSize() const { return textSize_; }
  void SetTextSize(int percent);  // kept within 50 to 300
  // A size the learner or a command chose: the hook takes it when set (the window's views follow),
  // else the view alone.
  void ChooseTextSize(int percent);
  std::function<void(int percent)> OnTextSizeChosen;
  // Whether the keys and the wheel find and size the text; on, except in views that show no text
  // to read (the thumbnail strip, the picture window): those keep their pages at the normal size.
  bool PageTools() const { return pageTools_; }
  void SetPageTools(bool on);

  // The form controls of the page in document order; nullopt when the page does not give them (it
  // did not answer in time, or it is a page without our script). Writing needs the same controls in
  // the same order and gives false otherwise.
  std::optional<QList<RPageControl>> ReadFormControls();
  bool WriteFormControls(const QList<RPageControl>& controls);

  // What the view hands to the system; tests replace them.
  using ShellOpenSeam =
      platform::Seam<bool(const QString& file, const QString& parameters, const QString& verb)>;
  using DriveKindSeam = platform::Seam<int(const QString& path)>;
  static ShellOpenSeam ShellOpen;  // OpenWithShell
  static DriveKindSeam DriveKind;  // DriveKindOf
  // How the form controls are read from a page; tests make a page that never answers with it.
  using FormReadSeam = platform::Seam<std::optional<QList<RPageControl>>(QWebEnginePage& page)>;
  static FormReadSeam FormRead;

  // The cursor over links, one for every view of the program: a number of structure/Cursors.h, or
  // kCursorHtmlLink.
  static int LinkCursor();
  static void SetLinkCursor(int number);

  // Key presses in the engine view, after the view's own handling; may be empty.
  std::function<void(const QKeyEvent& event)> OnKeyDown;
  // The pointer moved onto a link (its href as the page writes it) or off one (empty); may be empty.
  std::function<void(const QString& href)> OnHoverLink;

 signals:
  void loadFinished(bool ok);
  void historyChanged();
  void loadProgress(int percent);
  // The learner typed or chose something in a form control of the page.
  void formChanged();
  // The page shown has been loaded again after its render process died; what the page held (a
  // test's answers) is the owner's to put back.
  void reloadedAfterCrash();

 protected:
  // A click on a link with its href as the page writes it; true when it is handled and the link
  // is not followed.
  virtual bool HotSpotClicked(const QString& src);
  virtual void ViewerMousePressed(const QMouseEvent& event);
  virtual void ViewerMouseMoved(const QMouseEvent& event);
  virtual void ViewerMouseReleased(const QMouseEvent& event);
  void ScrollPageTo(int x, int y);

  void resizeEvent(QResizeEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  struct RPendingLoad {
    QUrl url;
    QString anchor;
    QPoint position;
    bool historyChange = false;
  };

  void ShowDocument(const QString& file, const QString& anchor, bool record);
  void OpenDocument(const QString& file, const QString& anchor, const QPoint& position, bool historyChange);
  void LoadGenerated(const QByteArray& utf8, const QString& baseFolder, const QPoint& position = {});
  void RenderProcessEnded(int status);
  void LinkHovered(const QString& href);
  void StartLoad(const RPendingLoad& load);
  void EngineLoadEnded(const QUrl& url, bool ok);
  void FinishLoad(bool ok, const RScrollState& state);
  // The page shown scrolls to the anchor, or to the position when there is none.
  void ScrollShownPage(const QString& anchor, const QPoint& position, bool historyChange);
  void RunPageScript(const QString& script, std::function<void(const RScrollState&)> done);
  void LeaveShownEntry();
  bool AcceptNavigation(const QUrl& url, int type, bool isMainFrame);
  void LinkClicked(const QString& href, const QUrl& resolved);
  void FollowLink(const QString& href, const QUrl& resolved);
  void ApplyState(const RScrollState& state);
  void LayoutChildren();
  void ViewerKey(const QKeyEvent& event);
  // The view's own shortcuts: find and text size; true when the key was one.
  bool ViewerShortcut(const QKeyEvent& event);
  bool FindShortcut(const QKeyEvent& event);
  // True when the key is one of the sizes.
  bool StepTextSize(TextSizeKey key);
  bool ViewerWheel(const QWheelEvent& event);
  void StartFind(const QString& text, bool backward);
  void FindAnswered(int activeMatch, int matches);
  void ForgetFind();
  void PlaceFindBar();
  void ShowContextMenu(const QPoint& position);

  bool showHorzBar_ = true;
  bool showVertBar_ = true;
  bool horzShown_ = false;
  bool vertShown_ = false;
  QScrollBar* vertBar_;
  QScrollBar* horzBar_;
  QWebEngineView* viewer_;
  THtmlPage* page_;
  QWebChannel* channel_;
  TPageBridge* bridge_;
  QPointer<QMenu> contextMenu_;

  THtmlHistory history_;
  bool showingEntry_ = false;  // the page shown is the history entry at the index
  QString currentFile_;
  RScrollState state_;
  RPendingLoad pending_;
  bool loading_ = false;
  int loadSerial_ = 0;  // tells answers of an earlier load from the current one
  // Render processes that died since a page loaded without one dying: the first reloads the page,
  // the second shows why there is no page, and later ones are left alone.
  int crashesInARow_ = 0;
  int recoverySerial_ = -1;  // the load that put a page back after a crash
  bool noSelect_ = false;
  TFindBar* findBar_ = nullptr;
  bool finding_ = false;
  int findSerial_ = 0;  // tells the answer of the latest find from earlier ones
  int findMatches_ = 0;
  int textSize_ = kTextSizeNormal;
  bool pageTools_ = true;
};

// The standard link cursor.
inline constexpr int kCursorHtmlLink = 1003;

// A picture's name (relative to the program folder or absolute) as the engine finds it in a page.
QString PictureSource(const QString& pictureName);
// The one-line document that shows a picture alone.
QString PictureDocumentLine(const QString& pictureName);

// Starts the engine and a render process as soon as the application exists, so that they come up
// while the program builds its window: the first view made takes this page, and its first page
// finds the render process running. Returns the page (the same one until a view has taken it).
QWebEnginePage* StartWebEngineEarly();
// Frees the page StartWebEngineEarly made if no view took it: a window without a view needs none.
void DropEarlyPage();
