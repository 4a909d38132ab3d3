#pragma once
// The base of every window: a frameless top-level window that draws its own caption bar, border
// icons and sizing frame, styled by the window's theme sheet, with a page notebook filled by a
// structure file and the window's hot keys.
#include <QColor>
#include <QDialog>
#include <QFont>
#include <QPointer>
#include <QRect>
#include <QString>
#include <QVariant>
#include <functional>
#include <memory>

#include "platform/Seam.h"
#include "structure/SkinnedFrame.h"
#include "structure/skCommand.h"
#include "structure/skHotKey.h"

class QKeyEvent;
class QMouseEvent;
class QStackedWidget;
class TSkPopMenu;
class TSkStract;

// A control that sets this property true uses Esc itself (a find bar closing), before the
// window's hot keys and esc_close see it; so do the controls inside it.
inline constexpr char kOwnsEscapeProperty[] = "ownsEscape";

class TSkForm : public QDialog, public ISkFramedWindow {
  Q_OBJECT
 public:
  explicit TSkForm(QWidget* owner = nullptr);
  ~TSkForm() override;

  // Hooks the interpreter binds.
  std::function<void(const RHelpAction&)> ActionHook;
  std::function<void(int width, int height)> SizeHook;
  std::function<void()> MaximizeRequestHook;  // before the state changes
  std::function<void()> FrameResizedHook;     // the user finished resizing the frame

  // Page notebook: created by the first form section; pages "p1", "p2" ... after it.
  QStackedWidget* Notebook() const { return notebook_; }
  QStackedWidget* EnsureNotebook();
  int AddPage(const QString& name);  // makes it the active page; returns its index
  int ActivePageIndex() const;       // -1 without a notebook
  void SetActivePage(int index);
  QWidget* Page(int index) const;

  void RegisterHotKey(const QString& hotKeyText);
  TSkHotKey& HotKeys() { return hotKeys_; }

  // Frame
  void SetSizeable(bool on);
  void SetDialog(bool on);
  void SetHelpButton(bool on);
  void SetHideCaption(bool on);  // no border and no caption bar
  void SetMinimumFrameSize(int width, int height);
  bool IsSizeable() const override { return sizeable_; }
  bool HasMaximizeIcon() const override { return maximizeIcon_; }
  bool HasMinimizeIcon() const override { return minimizeIcon_; }
  bool HasHelpIcon() const override { return helpButton_; }
  bool IsFrameMaximized() const override;
  void ToggleMaximized() override;
  void MinimizeFrame() override;
  void SuspendPainting();
  void ResumePainting();

  // Skin: the theme sheet of the frame and the whole window; the frame's theme object.
  void SetThemeSheet(const QString& qss);
  void SetFrameThemeObject(const QString& name);
  void SetSystemMenu(TSkPopMenu* menu);  // none: the default system menu
  TSkPopMenu* SystemMenu() const;
  void ShowSystemMenu(const QPoint& globalPos) override;
  QWidget* CaptionBar() const;
  TSkFrame* Frame() const { return frame_; }

  // The area below the caption bar and inside the border, which the page notebook fills.
  QSize ClientSize() const;
  // Fits the frame, the notebook and its pages to the window at once. A hidden window gets no
  // resize events, so whoever sets its bounds while it is hidden calls this before laying out.
  void SyncClientGeometry();

  // Form keys kept by the window.
  QString Effect;  // opening animation: "fade", "slide_left", ... ; empty: none
  bool EscCloses = false;
  bool Moving = false;
  QString StructureFileName;
  QString WindowAction;
  QString HelpAction;
  QFont MessageFont;
  QString MaximizedButtons;  // names each followed by ";"
  QString NormalButtons;
  QColor PageColour;

  // A mouse press that controls hand over, so the window can be dragged by its client area.
  void DragMouseDown(Qt::MouseButton button) override;
  // Applies the hot keys, Esc, Ctrl+Alt+Q and Ctrl+Alt+E; true when the key was used.
  bool FormKeyDown(int qtKey, Qt::KeyboardModifiers modifiers);
  // The help border icon: runs the help action through the action hook.
  void HelpButtonPressed() override;
  void FrameMetricsChanged(const TSkFrame& frame) override;

  // What Ctrl+Alt+Q and Ctrl+Alt+E hand to the system; tests replace them.
  using ShellOpenSeam =
      platform::Seam<bool(const QString& file, const QString& parameters, const QString& verb)>;
  using EndInstanceSeam = platform::Seam<void()>;
  static ShellOpenSeam ShellOpen;      // OpenWithShell
  static EndInstanceSeam EndInstance;  // ends the event loops of this instance
  // What Ctrl+Alt+Q restarts the program with, so a course started from elsewhere comes back.
  static QString RestartParameters;

  void setVisible(bool visible) override;
  // Shown modally and waited for; in an unattended run it is reported and closed unshown instead
  // (rejected), since nobody would close it.
  int exec() override;
  // The interpreter that bound the window's hooks last: the one whose objects the window shows.
  QPointer<TSkStract> Interpreter;

 protected:
  void showEvent(QShowEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  void ShowEffect();

 private:
  QWidget* MakePage(const QString& name);
  bool IsPage(const QObject* object) const;
  void FrameChanged();
  void RestoreFrame();
  void MakeDefaultSystemMenu();
  void UpdateDefaultSystemMenu();
  void CentreOnScreen();
  void Animate(const QByteArray& property, const QVariant& start, const QVariant& end);
  bool PreviewKey(QObject* watched, const QKeyEvent* event);
  bool EscapeOwnedBelow(const QWidget* widget) const;
  void NotePress(QObject* watched, const QMouseEvent* event);
  void OpenStructureForEditing();

  QStackedWidget* notebook_ = nullptr;
  TSkFrame* frame_ = nullptr;
  TSkHotKey hotKeys_;
  std::unique_ptr<TSkPopMenu> defaultSystemMenu_;
  QPointer<TSkPopMenu> systemMenu_;
  bool sizeable_ = true;
  bool maximizeIcon_ = true;
  bool minimizeIcon_ = true;
  bool helpButton_ = false;
  bool maximized_ = false;
  QRect normalGeometry_;
  QPoint lastPressGlobal_;  // where the mouse press that a drag starts from was
  int paintSuspended_ = 0;
};
