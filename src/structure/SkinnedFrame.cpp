/*
 * Draws a window's border and caption bar with child widgets and turns mouse input on them into
 * moving, sizing and window commands. The frame fills the window beneath its other children; the
 * framed window answers which icons and sizing apply and receives the commands. A theme sheet that
 * styles a part paints it, otherwise the colours here do. A drag is first offered to the window
 * system; when that declines, an application-wide event filter resizes or moves the window from
 * the geometry stored at the press until the button is released.
 */
#include "structure/SkinnedFrame.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOption>
#include <QToolButton>
#include <QWindow>

namespace {

constexpr int kCornerGrip = 16;
// Applies only while the frame follows the mouse itself; a resize run by the window system does
// not consult it.
constexpr int kSmallestClientWidth = 100;
const QSize kBorderIconSize(24, 20);
const QColor kInactiveFrame(0x7f, 0x8a, 0x99);
const char* const kThemeObjectProperty = "themeObject";

enum class Glyph { Help, Minimize, Maximize, Restore, Close };

// The pixmap has the icon size MakeBorderIcon sets, so the two sizes must change together.
QIcon GlyphIcon(Glyph glyph, const QColor& colour) {
  QPixmap pixmap(16, 16);
  pixmap.fill(Qt::transparent);
  QPainter painter(&pixmap);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(QPen(colour, 1.6, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
  switch (glyph) {
    case Glyph::Help: {
      QFont font = painter.font();
      font.setBold(true);
      font.setPixelSize(13);
      painter.setFont(font);
      painter.drawText(pixmap.rect(), Qt::AlignCenter, QStringLiteral("?"));
      break;
    }
    case Glyph::Minimize:
      painter.drawLine(QPointF(4, 11.5), QPointF(12, 11.5));
      break;
    case Glyph::Maximize:
      painter.drawRect(QRectF(3.5, 3.5, 9, 9));
      painter.drawLine(QPointF(3.5, 4.5), QPointF(12.5, 4.5));
      break;
    case Glyph::Restore:
      // The front square is drawn whole and the one behind as an open line that stops at the
      // front's edges, so no line crosses it.
      painter.drawRect(QRectF(3.5, 6.5, 6.5, 6.5));
      painter.drawPolyline(QPolygonF(
          {QPointF(6.5, 6.5), QPointF(6.5, 3.5), QPointF(12.5, 3.5), QPointF(12.5, 9.5), QPointF(10, 9.5)}));
      break;
    case Glyph::Close:
      painter.drawLine(QPointF(4.5, 4.5), QPointF(11.5, 11.5));
      painter.drawLine(QPointF(11.5, 4.5), QPointF(4.5, 11.5));
      break;
  }
  return QIcon(pixmap);
}

// Qt marks a widget this way when a style sheet styles it. The answer decides between the sheet's
// look and the colours chosen here, for painting, the title and the glyphs alike.
bool StyledBySheet(const QWidget* widget) { return widget->testAttribute(Qt::WA_StyleSheetTarget); }

// Paints the widget as the theme sheet says; false when no rule of a sheet styles it.
bool PaintBySheet(QWidget* widget) {
  if (!StyledBySheet(widget)) return false;
  QStyleOption option;
  option.initFrom(widget);
  QPainter painter(widget);
  // A QWidget subclass with its own paintEvent gets no sheet background or border unless it draws
  // this primitive.
  widget->style()->drawPrimitive(QStyle::PE_Widget, &option, &painter, widget);
  return true;
}

// Qt does not match a sheet's property selectors again when a dynamic property changes, so a new
// value shows only after this.
void Repolish(QWidget* widget) {
  widget->style()->unpolish(widget);
  widget->style()->polish(widget);
  widget->update();
}

QColor FrameColour(const QWidget* widget, bool active) {
  return active ? widget->palette().color(QPalette::Active, QPalette::Highlight).darker(125) : kInactiveFrame;
}

// Expects at least one edge: whatever is neither a corner nor left or right, an empty set
// included, ends at the vertical cursor.
Qt::CursorShape CursorOfEdges(Qt::Edges edges) {
  if (edges == (Qt::LeftEdge | Qt::TopEdge) || edges == (Qt::RightEdge | Qt::BottomEdge))
    return Qt::SizeFDiagCursor;
  if (edges == (Qt::RightEdge | Qt::TopEdge) || edges == (Qt::LeftEdge | Qt::BottomEdge))
    return Qt::SizeBDiagCursor;
  if (edges & (Qt::LeftEdge | Qt::RightEdge)) return Qt::SizeHorCursor;
  return Qt::SizeVerCursor;
}

}  // namespace

// ---- caption bar

TSkCaptionBar::TSkCaptionBar(TSkFrame* frame) : QWidget(frame), frame_(frame) {
  setObjectName(QStringLiteral("caption_bar"));
}

void TSkCaptionBar::paintEvent(QPaintEvent*) {
  if (PaintBySheet(this)) return;
  const QColor base = FrameColour(this, frame_->IsActiveLook());
  QLinearGradient gradient(0, 0, 0, height());
  gradient.setColorAt(0, base.lighter(135));
  gradient.setColorAt(1, base);
  QPainter painter(this);
  painter.fillRect(rect(), gradient);
}

void TSkCaptionBar::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) frame_->BeginMove(event->globalPosition().toPoint());
  if (event->button() == Qt::RightButton) frame_->Framed().ShowSystemMenu(event->globalPosition().toPoint());
}

void TSkCaptionBar::mouseDoubleClickEvent(QMouseEvent* event) {
  // Without a maximize icon the double click does nothing, so the caption offers no more than the
  // buttons do.
  if (event->button() == Qt::LeftButton && frame_->Framed().HasMaximizeIcon())
    frame_->Framed().ToggleMaximized();
}

// ---- frame

TSkFrame::TSkFrame(QWidget* window, ISkFramedWindow& framed)
    : QWidget(window), window_(window), framed_(framed), caption_(new TSkCaptionBar(this)) {
  setObjectName(QStringLiteral("frame"));
  // Without tracking, moves arrive only while a button is held, and the cursor would not change
  // over the edges.
  setMouseTracking(true);
  iconButton_ = MakeBorderIcon(QStringLiteral("but_icon"), QString());
  title_ = new QLabel(caption_);
  title_->setObjectName(QStringLiteral("caption_text"));
  // The title's own width is ignored, so a long one is cut off instead of pushing the buttons out
  // or widening the row.
  title_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  QFont titleFont = title_->font();
  titleFont.setBold(true);
  title_->setFont(titleFont);
  helpButton_ = MakeBorderIcon(QStringLiteral("but_help"), QStringLiteral("Справка"));
  minButton_ = MakeBorderIcon(QStringLiteral("but_min"), QStringLiteral("Свернуть"));
  // The tool tip depends on the window's state, so UpdateBorderIcons fills it in.
  maxButton_ = MakeBorderIcon(QStringLiteral("but_max"), QString());
  closeButton_ = MakeBorderIcon(QStringLiteral("but_close"), QStringLiteral("Закрыть"));

  auto* row = new QHBoxLayout(caption_);
  row->setContentsMargins(3, 0, 3, 0);
  row->setSpacing(1);
  row->addWidget(iconButton_);
  row->addSpacing(3);
  row->addWidget(title_, 1);
  for (QToolButton* button : {helpButton_, minButton_, maxButton_, closeButton_}) row->addWidget(button);

  connect(iconButton_, &QToolButton::clicked, this,
          [this] { framed_.ShowSystemMenu(iconButton_->mapToGlobal(QPoint(0, iconButton_->height()))); });
  connect(helpButton_, &QToolButton::clicked, this, [this] { framed_.HelpButtonPressed(); });
  connect(minButton_, &QToolButton::clicked, this, [this] { framed_.MinimizeFrame(); });
  connect(maxButton_, &QToolButton::clicked, this, [this] { framed_.ToggleMaximized(); });
  connect(closeButton_, &QToolButton::clicked, window_, &QWidget::close);
  connect(window_, &QWidget::windowTitleChanged, this, &TSkFrame::SyncCaptionText);
  connect(window_, &QWidget::windowIconChanged, this, &TSkFrame::SyncWindowIcon);
  window_->installEventFilter(this);
  // The signals above report later changes only, so the present state is copied once here. These
  // calls use the title and every button, which must exist by now.
  SyncCaptionText();
  SyncWindowIcon();
  UpdateBorderIcons();
  SyncActiveLook();
}

QToolButton* TSkFrame::MakeBorderIcon(const QString& name, const QString& toolTip) {
  auto* button = new QToolButton(caption_);
  button->setObjectName(name);
  button->setToolTip(toolTip);
  button->setAutoRaise(true);
  // A click on a border icon leaves the keyboard focus with the control that has it.
  button->setFocusPolicy(Qt::NoFocus);
  button->setFixedSize(kBorderIconSize);
  button->setIconSize(QSize(16, 16));
  return button;
}

void TSkFrame::SetBorderWidth(int width) {
  // An unchanged or negative value is dropped without notice, so the window hears only of real
  // changes.
  if (width == borderWidth_ || width < 0) return;
  borderWidth_ = width;
  framed_.FrameMetricsChanged(*this);
}

void TSkFrame::SetCaptionHeight(int height) {
  if (height == captionHeight_ || height < 0) return;
  captionHeight_ = height;
  framed_.FrameMetricsChanged(*this);
}

void TSkFrame::SetCaptionHidden(bool hidden) {
  captionHidden_ = hidden;
  caption_->setVisible(!hidden);
}

bool TSkFrame::IsActiveLook() const { return window_->isActiveWindow(); }

int TSkFrame::EffectiveBorder() const {
  // The condition is the whole "or": a hidden caption or a maximized window gives 0. That also
  // turns off the edge grips and the border lines.
  return captionHidden_ || framed_.IsFrameMaximized() ? 0 : borderWidth_;
}

QRect TSkFrame::ClientRect() const {
  // In a 640 by 480 window with border 4 and caption height 22, the top is 26 and the client area
  // 632 by 450. In a window smaller than its frame the size stops at 0 instead of going negative.
  const int border = EffectiveBorder();
  const int top = border + (captionHidden_ ? 0 : captionHeight_);
  return QRect(border, top, std::max(0, window_->width() - 2 * border),
               std::max(0, window_->height() - top - border));
}

void TSkFrame::FitToWindow() {
  setGeometry(window_->rect());
  // Kept under its siblings, so that the window's content lies over the frame and takes its own
  // mouse events.
  lower();
  const int border = EffectiveBorder();
  // width() is already the window's, because the geometry was set first.
  caption_->setGeometry(border, border, std::max(0, width() - 2 * border), captionHeight_);
}

void TSkFrame::SyncCaptionText() { title_->setText(window_->windowTitle()); }

void TSkFrame::SyncWindowIcon() {
  const QIcon icon = window_->windowIcon();
  iconButton_->setIcon(icon.isNull() ? style()->standardIcon(QStyle::SP_TitleBarMenuButton) : icon);
}

void TSkFrame::SyncActiveLook() {
  // A title the sheet styles keeps the sheet's colour; setting the palette is left to the unstyled
  // case.
  if (!StyledBySheet(title_)) {
    QPalette palette = title_->palette();
    palette.setColor(QPalette::WindowText, IsActiveLook() ? QColor(Qt::white) : QColor(0xe8, 0xe8, 0xe8));
    title_->setPalette(palette);
  }
  update();
  caption_->update();
}

void TSkFrame::UpdateBorderIcons() {
  helpButton_->setVisible(framed_.HasHelpIcon());
  minButton_->setVisible(framed_.HasMinimizeIcon());
  maxButton_->setVisible(framed_.HasMaximizeIcon());
  const bool maximized = framed_.IsFrameMaximized();
  // The properties must be set before the parts are repolished below, since sheet rules that
  // select on them are matched there.
  setProperty("frameMaximized", maximized);
  setProperty("sizeable", framed_.IsSizeable());
  maxButton_->setProperty("frameMaximized", maximized);
  maxButton_->setToolTip(maximized ? QStringLiteral("Восстановить") : QStringLiteral("Развернуть"));
  // Drawn glyphs take the caption's text colour; a sheet's qproperty-icon replaces them on polish.
  const QColor glyph =
      StyledBySheet(caption_) ? caption_->palette().color(caption_->foregroundRole()) : Qt::white;
  helpButton_->setIcon(GlyphIcon(Glyph::Help, glyph));
  minButton_->setIcon(GlyphIcon(Glyph::Minimize, glyph));
  maxButton_->setIcon(GlyphIcon(maximized ? Glyph::Restore : Glyph::Maximize, glyph));
  closeButton_->setIcon(GlyphIcon(Glyph::Close, glyph));
  for (QWidget* part : {static_cast<QWidget*>(this), static_cast<QWidget*>(caption_),
                        static_cast<QWidget*>(helpButton_), static_cast<QWidget*>(minButton_),
                        static_cast<QWidget*>(maxButton_), static_cast<QWidget*>(closeButton_)})
    Repolish(part);
}

void TSkFrame::SetThemeObject(const QString& name) {
  // A property selector looks at the widget itself and not at its parent, so each part carries its
  // own copy of the name.
  for (QWidget* part :
       {static_cast<QWidget*>(this), static_cast<QWidget*>(caption_), static_cast<QWidget*>(iconButton_),
        static_cast<QWidget*>(title_), static_cast<QWidget*>(helpButton_), static_cast<QWidget*>(minButton_),
        static_cast<QWidget*>(maxButton_), static_cast<QWidget*>(closeButton_)}) {
    part->setProperty(kThemeObjectProperty, name);
    Repolish(part);
  }
}

void TSkFrame::paintEvent(QPaintEvent*) {
  if (PaintBySheet(this)) return;
  const QColor base = FrameColour(this, IsActiveLook());
  QPainter painter(this);
  // The frame colour fills everything and the client area is painted over it, which leaves the
  // border and the caption's strip.
  painter.fillRect(rect(), base);
  painter.fillRect(ClientRect(), palette().color(QPalette::Window));
  if (EffectiveBorder() == 0) return;
  painter.setPen(base.darker(170));
  // A one-pixel pen draws a rectangle one pixel wider and higher than its size, hence the -1: at
  // width 100 the lines fall on columns 0 and 99. The lighter line lies one pixel further in.
  painter.drawRect(rect().adjusted(0, 0, -1, -1));
  painter.setPen(base.lighter(140));
  painter.drawRect(rect().adjusted(1, 1, -2, -2));
}

// ---- moving and sizing

Qt::Edges TSkFrame::EdgesAt(const QPoint& pos) const {
  const int grip = EffectiveBorder();
  // With no border there is nothing to grip, so a maximized window or one with a hidden caption
  // has no sizing edges.
  if (!framed_.IsSizeable() || grip == 0) return {};
  Qt::Edges edges;
  // At width 200 and border 4, columns 0 to 3 are the left edge and 196 to 199 the right.
  if (pos.x() < grip)
    edges |= Qt::LeftEdge;
  else if (pos.x() >= width() - grip)
    edges |= Qt::RightEdge;
  if (pos.y() < grip)
    edges |= Qt::TopEdge;
  else if (pos.y() >= height() - grip)
    edges |= Qt::BottomEdge;
  // Near a corner, an edge grips both sides of the corner.
  if (edges == Qt::LeftEdge || edges == Qt::RightEdge) {
    // With border 4, a press at x 2, y 10 is on the left edge only; since 10 is below kCornerGrip,
    // the top edge joins in and the corner is sized.
    if (pos.y() < kCornerGrip)
      edges |= Qt::TopEdge;
    else if (pos.y() >= height() - kCornerGrip)
      edges |= Qt::BottomEdge;
  } else if (edges == Qt::TopEdge || edges == Qt::BottomEdge) {
    if (pos.x() < kCornerGrip)
      edges |= Qt::LeftEdge;
    else if (pos.x() >= width() - kCornerGrip)
      edges |= Qt::RightEdge;
  }
  return edges;
}

void TSkFrame::mouseMoveEvent(QMouseEvent* event) {
  // The cursor chosen at the press stays for the whole drag, wherever the mouse goes.
  if (following_) return;
  const Qt::Edges edges = EdgesAt(event->position().toPoint());
  if (edges)
    setCursor(CursorOfEdges(edges));
  else
    unsetCursor();
}

void TSkFrame::leaveEvent(QEvent*) {
  if (!following_) unsetCursor();
}

void TSkFrame::mousePressEvent(QMouseEvent* event) {
  const QPoint pos = event->position().toPoint();
  // Edges are tested first: a press on one never reaches the client branch, and a button other
  // than the left does nothing there.
  if (const Qt::Edges edges = EdgesAt(pos)) {
    if (event->button() == Qt::LeftButton) BeginResize(edges, event->globalPosition().toPoint());
  } else if (ClientRect().contains(pos)) {
    // No notebook lies over the client area: the press is the window's own.
    framed_.DragMouseDown(event->button());
  }
}

void TSkFrame::BeginMove(const QPoint& globalPos) {
  if (framed_.IsFrameMaximized() || following_) return;
  QWindow* window = window_->windowHandle();
  // Once the window system accepts the move it runs the whole drag, so the filter is not
  // installed. A window without a native handle yet goes straight to the fallback.
  if (window && window->startSystemMove()) return;
  // Empty edges are what tells FollowMouse to move rather than resize.
  StartFollowingMouse({}, globalPos);
}

void TSkFrame::BeginResize(Qt::Edges edges, const QPoint& globalPos) {
  if (!framed_.IsSizeable() || framed_.IsFrameMaximized() || following_ || !edges) return;
  QWindow* window = window_->windowHandle();
  if (window && window->startSystemResize(edges)) return;
  StartFollowingMouse(edges, globalPos);
}

void TSkFrame::StartFollowingMouse(Qt::Edges edges, const QPoint& globalPos) {
  following_ = true;
  followEdges_ = edges;
  followStart_ = globalPos;
  // Each step is worked out from this geometry and the start point, not from the step before, so
  // clamped steps do not add up to a drift.
  followGeometry_ = window_->geometry();
  // The moves go to whichever widget took the press, such as the caption bar, so the filter
  // watches the whole application. StopFollowingMouse must take it off again.
  qApp->installEventFilter(this);
}

void TSkFrame::StopFollowingMouse() {
  following_ = false;
  qApp->removeEventFilter(this);
}

void TSkFrame::FollowMouse(const QPoint& globalPos) {
  const QPoint delta = globalPos - followStart_;
  if (!followEdges_) {
    window_->move(followGeometry_.topLeft() + delta);
    return;
  }
  // The larger of the window's own minimum and the frame's counts in each direction: border 4 and
  // caption height 22 give at least 108 by 30.
  const QSize smallest = window_->minimumSize().expandedTo(
      QSize(kSmallestClientWidth + 2 * borderWidth_, captionHeight_ + 2 * borderWidth_));
  QRect bounds = followGeometry_;
  // The opposite edge stays put, and the clamp keeps the window from being pushed along at its
  // smallest size. QRect's right is left + width - 1: from left 100 and width 300 it is 399, so
  // with a smallest width of 108 the left edge stops at 292.
  if (followEdges_ & Qt::LeftEdge)
    bounds.setLeft(std::min(bounds.left() + delta.x(), bounds.right() + 1 - smallest.width()));
  if (followEdges_ & Qt::RightEdge)
    bounds.setRight(std::max(bounds.right() + delta.x(), bounds.left() - 1 + smallest.width()));
  if (followEdges_ & Qt::TopEdge)
    bounds.setTop(std::min(bounds.top() + delta.y(), bounds.bottom() + 1 - smallest.height()));
  if (followEdges_ & Qt::BottomEdge)
    bounds.setBottom(std::max(bounds.bottom() + delta.y(), bounds.top() - 1 + smallest.height()));
  window_->setGeometry(bounds);
}

bool TSkFrame::eventFilter(QObject* watched, QEvent* event) {
  // Only observed: the event still goes on to the window.
  if (watched == window_ && event->type() == QEvent::ActivationChange) SyncActiveLook();
  // While following the mouse, its moves and the release belong to the drag, not to the control
  // that took the press. Events of the window system's windows pass on to reach the widgets.
  if (!following_ || !watched->isWidgetType()) return false;
  if (event->type() == QEvent::MouseMove) {
    const auto* mouse = static_cast<QMouseEvent*>(event);
    // A move without the left button means the release went unnoticed, so the drag ends here
    // instead of sticking to the mouse.
    if (mouse->buttons() & Qt::LeftButton)
      FollowMouse(mouse->globalPosition().toPoint());
    else
      StopFollowingMouse();
    return true;
  }
  // The release of any button ends the drag, not just the left one's.
  if (event->type() == QEvent::MouseButtonRelease) {
    StopFollowingMouse();
    return true;
  }
  return false;
}
