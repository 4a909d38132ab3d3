// TSkFrame and TSkCaptionBar, the skinned frame of a window: the border, the caption bar with the window's
// icon, caption and border icons, sizing from the edges and moving by the caption. A theme sheet styles it
// through the class names TSkFrame and TSkCaptionBar, the object names of the parts ("caption_text",
// "but_icon", "but_help", "but_min", "but_max", "but_close"), their themeObject property and the
// properties "frameMaximized" and "sizeable"; qproperty-borderWidth and qproperty-captionHeight size it.
#pragma once
#include <QPoint>
#include <QRect>
#include <QWidget>

class QLabel;
class QToolButton;
class TSkFrame;

// What the frame asks of the window it draws; the window base implements it.
class ISkFramedWindow {
 public:
  virtual ~ISkFramedWindow() = default;
  virtual bool IsSizeable() const = 0;
  virtual bool HasMaximizeIcon() const = 0;
  virtual bool HasMinimizeIcon() const = 0;
  virtual bool HasHelpIcon() const = 0;
  virtual bool IsFrameMaximized() const = 0;
  virtual void ToggleMaximized() = 0;
  virtual void MinimizeFrame() = 0;
  virtual void HelpButtonPressed() = 0;
  virtual void ShowSystemMenu(const QPoint& globalPos) = 0;
  virtual void DragMouseDown(Qt::MouseButton button) = 0;
  // The frame's border or caption changed size: the window refits its client area when that
  // frame is its own.
  virtual void FrameMetricsChanged(const TSkFrame& frame) = 0;
};

class TSkCaptionBar : public QWidget {
  Q_OBJECT
 public:
  explicit TSkCaptionBar(TSkFrame* frame);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;

 private:
  TSkFrame* frame_;
};

class TSkFrame : public QWidget {
  Q_OBJECT
  Q_PROPERTY(int borderWidth READ BorderWidth WRITE SetBorderWidth)
  Q_PROPERTY(int captionHeight READ CaptionHeight WRITE SetCaptionHeight)
 public:
  // window is the framed window's widget; framed is the same window's side of the frame.
  TSkFrame(QWidget* window, ISkFramedWindow& framed);

  ISkFramedWindow& Framed() const { return framed_; }
  QWidget* CaptionBar() const { return caption_; }
  int BorderWidth() const { return borderWidth_; }
  void SetBorderWidth(int width);
  int CaptionHeight() const { return captionHeight_; }
  void SetCaptionHeight(int height);
  void SetCaptionHidden(bool hidden);
  bool IsCaptionHidden() const { return captionHidden_; }
  bool IsActiveLook() const;

  // The client area in the window's coordinates, for the window's current size and state.
  QRect ClientRect() const;
  // Fits the frame and its caption bar to the window.
  void FitToWindow();
  // Shows the border icons the window asks for, and the maximize icon of its state.
  void UpdateBorderIcons();
  void SetThemeObject(const QString& name);

  // Moving and sizing through the window system, or by following the mouse where it offers none.
  void BeginMove(const QPoint& globalPos);
  void BeginResize(Qt::Edges edges, const QPoint& globalPos);
  bool IsFollowingMouse() const { return following_; }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void leaveEvent(QEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QToolButton* MakeBorderIcon(const QString& name, const QString& toolTip);
  void SyncCaptionText();
  void SyncWindowIcon();
  void SyncActiveLook();
  int EffectiveBorder() const;
  Qt::Edges EdgesAt(const QPoint& pos) const;
  void StartFollowingMouse(Qt::Edges edges, const QPoint& globalPos);
  void FollowMouse(const QPoint& globalPos);
  void StopFollowingMouse();

  QWidget* window_;
  ISkFramedWindow& framed_;
  TSkCaptionBar* caption_;
  QToolButton* iconButton_;
  QLabel* title_;
  QToolButton* helpButton_;
  QToolButton* minButton_;
  QToolButton* maxButton_;
  QToolButton* closeButton_;
  int borderWidth_ = 5;
  int captionHeight_ = 26;
  bool captionHidden_ = false;
  bool following_ = false;
  Qt::Edges followEdges_;  // none: moving
  QPoint followStart_;
  QRect followGeometry_;
};
