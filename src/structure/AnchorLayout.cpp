/*
 * Keeps child widgets in place inside their parent: docked to an edge, filling what is left, or at
 * a fixed distance from the right or bottom edge. A widget with layout state owns a tracker, found
 * through one shared hash, which is also its event filter. The setters fill the tracker and mark
 * the parent, so that a later resize of the parent reaches RealignChildren through that filter. A
 * file-wide depth counter tells moves made by a layout pass from moves made by others.
 */
#include "structure/AnchorLayout.h"

#include <QEvent>
#include <QHash>
#include <algorithm>
#include <array>

#include "structure/KindRegistry.h"
#include "util/uUtils.h"

namespace {

// Positive while children are placed by a layout pass: their moves then keep the recorded margins.
int layoutDepth = 0;

// A counter and not a flag, because passes nest: placing a child may resize it, which lays out its
// own children before the outer pass ends.
struct LayoutPass {
  LayoutPass() { ++layoutDepth; }
  ~LayoutPass() { --layoutDepth; }
  LayoutPass(const LayoutPass&) = delete;
  LayoutPass& operator=(const LayoutPass&) = delete;
};

// Left and top anchors need no work, since a child's position is already relative to its parent's
// top left corner.
bool HasFarAnchor(int anchors) { return anchors & (kAnchorRight | kAnchorBottom); }
// Custom counts as not aligned, so such a child is placed by its anchors.
bool IsAligned(TAlign align) { return align != TAlign::None && align != TAlign::Custom; }

class LayoutTracker;

// The tracker of each widget that has one; a tracker leaves with its widget.
QHash<const QWidget*, LayoutTracker*>& Trackers() {
  static QHash<const QWidget*, LayoutTracker*> trackers;
  return trackers;
}

// The layout state of one widget, kept as a child object that also watches the widget's events.
class LayoutTracker : public QObject {
 public:
  // The widget becomes the QObject parent and deletes the tracker with itself; nobody else may own
  // it.
  explicit LayoutTracker(QWidget* widget) : QObject(widget), widget_(widget) {
    Trackers().insert(widget, this);
  }
  // The pointer serves only as a hash key here, as the widget is itself being destroyed.
  ~LayoutTracker() override { Trackers().remove(widget_); }
  LayoutTracker(const LayoutTracker&) = delete;
  LayoutTracker& operator=(const LayoutTracker&) = delete;

  RLayoutInfo info;
  // Set by MarkParent and not cleared when a child loses its alignment.
  bool holdsLaidOutChildren = false;  // some child is aligned or anchored to the right or bottom

  // Only widgets that take part in a layout pay for watching their events.
  void Watch() {
    if (watching_) return;
    widget_->installEventFilter(this);
    watching_ = true;
  }

  // Measures from the far edges of the parent's contents: in contents 200 wide from 0, a child at
  // x 150 with width 30 gets a right margin of 20. Without a parent the old margins stay.
  void RecordMargins() {
    const QWidget* parent = widget_->parentWidget();
    if (!parent) return;
    const QRect client = parent->contentsRect();
    const QRect bounds = widget_->geometry();
    info.rightMargin = client.x() + client.width() - (bounds.x() + bounds.width());
    info.bottomMargin = client.y() + client.height() - (bounds.y() + bounds.height());
  }

  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched == widget_) Handle(event->type());
    // False lets the widget handle the event itself as usual.
    return false;
  }

 private:
  void Handle(QEvent::Type type) {
    // Stands before the depth check so that a child resized by a pass still lays out its own
    // children.
    if (type == QEvent::Resize && holdsLaidOutChildren) RealignChildren(widget_);
    // Margins taken during a pass could be spoilt by clamping: with x 50 and margin 20, a parent
    // 60 wide forces width 0, and recording would turn the margin into 10. Aligned children would
    // also start their parent's pass again.
    if (layoutDepth > 0) return;
    const bool moved = type == QEvent::Move || type == QEvent::Resize;
    const bool shownOrHidden = type == QEvent::ShowToParent || type == QEvent::HideToParent;
    if (moved && HasFarAnchor(info.anchors)) RecordMargins();
    // Showing or hiding an aligned child takes or frees room, so its siblings must be placed anew.
    if ((moved || shownOrHidden) && IsAligned(info.align) && widget_->parentWidget())
      RealignChildren(widget_->parentWidget());
  }

  QWidget* widget_;
  bool watching_ = false;
};

LayoutTracker* FindTracker(const QWidget* widget) { return widget ? Trackers().value(widget) : nullptr; }

LayoutTracker& TrackerOf(QWidget* widget) {
  LayoutTracker* tracker = FindTracker(widget);
  // The new tracker is not lost: its constructor enters it in the hash and hands it to the widget.
  return tracker ? *tracker : *new LayoutTracker(widget);
}

// The parent needs a tracker of its own, because its resize event is what moves the control.
void MarkParent(QWidget* control) {
  QWidget* parent = control->parentWidget();
  if (!parent) return;
  LayoutTracker& tracker = TrackerOf(parent);
  tracker.holdsLaidOutChildren = true;
  tracker.Watch();
}

// Room can run out: two top children of 30 and 40 in a height of 50 leave -20, which becomes 0
// here.
void SetBounds(QWidget* child, int x, int y, int width, int height) {
  child->setGeometry(x, y, std::max(0, width), std::max(0, height));
}

// QRect::right() is x + width - 1; these give the edge just past the rectangle, so that margins
// subtract without a correction.
int Right(const QRect& r) { return r.x() + r.width(); }
int Bottom(const QRect& r) { return r.y() + r.height(); }

// Places one aligned child in what is left of the area and takes its room from the area.
void PlaceAligned(QWidget* child, TAlign align, QRect& area) {
  // The size across the docking edge is the child's own and survives each pass; the other one
  // comes from the area.
  const int w = child->width();
  const int h = child->height();
  switch (align) {
    case TAlign::Top:
      SetBounds(child, area.x(), area.y(), area.width(), h);
      // Moves one edge only: an area 100 high from 0 becomes 80 high from 20 after a top child of
      // 20.
      area.setTop(area.top() + h);
      break;
    case TAlign::Bottom:
      SetBounds(child, area.x(), Bottom(area) - h, area.width(), h);
      area.setBottom(area.bottom() - h);
      break;
    case TAlign::Left:
      SetBounds(child, area.x(), area.y(), w, area.height());
      area.setLeft(area.left() + w);
      break;
    case TAlign::Right:
      SetBounds(child, Right(area) - w, area.y(), w, area.height());
      area.setRight(area.right() - w);
      break;
    case TAlign::Client:
      // The area is not reduced, so several client children get the same rectangle.
      SetBounds(child, area.x(), area.y(), area.width(), area.height());
      break;
    default:
      break;
  }
}

// With both anchors of an axis the child stretches, with the far one alone it moves. For client
// width 300, margin 20 and x 50 the right edge is 280: width 230 when stretched, or left 200 for a
// fixed width of 80.
void PlaceAnchored(QWidget* child, const RLayoutInfo& info, const QRect& client) {
  QRect bounds = child->geometry();
  if (info.anchors & kAnchorRight) {
    const int right = Right(client) - info.rightMargin;
    if (info.anchors & kAnchorLeft)
      bounds.setWidth(std::max(0, right - bounds.x()));
    else
      bounds.moveLeft(right - bounds.width());
  }
  if (info.anchors & kAnchorBottom) {
    const int bottom = Bottom(client) - info.bottomMargin;
    if (info.anchors & kAnchorTop)
      bounds.setHeight(std::max(0, bottom - bounds.y()));
    else
      bounds.moveTop(bottom - bounds.height());
  }
  if (bounds != child->geometry()) child->setGeometry(bounds);
}

bool IsFree(const QString& field) { return field == u"*"; }

// Takes 64 bits so that a product can be checked before it is narrowed to int.
int WithinCoordinates(qint64 value, const QString& text) {
  if (value < -kMaxCoordinate || value > kMaxCoordinate)
    throw ConversionError(QStringLiteral("\"%1\" — вне допустимых пределов от %2 до %3")
                              .arg(text)
                              .arg(-kMaxCoordinate)
                              .arg(kMaxCoordinate));
  return static_cast<int>(value);
}

// The start and end edge along one axis, from the near and far fields of an anchor ("*" = free).
struct Span {
  int start;
  int end;
};
// One set field keeps the size, two set fields determine it, and two free ones keep the current
// place. With extent 200, size 50 and only a far margin of 10, the span is 140 to 190. Large
// margins can put the end before the start; ApplyAnchorValue clamps that through SetBounds.
Span AnchorSpan(const QString& nearField, const QString& farField, int extent, int position, int size) {
  const bool nearSet = !IsFree(nearField);
  const bool farSet = !IsFree(farField);
  const int nearMargin = nearSet ? ParseCoordinate(nearField) : 0;
  const int farMargin = farSet ? ParseCoordinate(farField) : 0;
  const int start = nearSet ? nearMargin : farSet ? extent - farMargin - size : position;
  const int end = farSet ? extent - farMargin : nearSet ? nearMargin + size : position + size;
  return {start, end};
}

}  // namespace

int ParseCoordinate(const QString& text) { return WithinCoordinates(ParseInteger(text), text); }

TAlign ParseAlign(const QString& text) {
  static const std::array<std::pair<const char*, TAlign>, 7> names{{{"top", TAlign::Top},
                                                                    {"bottom", TAlign::Bottom},
                                                                    {"left", TAlign::Left},
                                                                    {"right", TAlign::Right},
                                                                    {"client", TAlign::Client},
                                                                    {"custom", TAlign::Custom},
                                                                    {"none", TAlign::None}}};
  for (const auto& [name, align] : names)
    if (text.compare(QLatin1String(name), Qt::CaseInsensitive) == 0) return align;
  return TAlign::None;
}

Qt::Alignment ParseTextAlignment(const QString& text) {
  if (text.compare(u"left", Qt::CaseInsensitive) == 0) return Qt::AlignLeft;
  if (text.compare(u"right", Qt::CaseInsensitive) == 0) return Qt::AlignRight;
  return Qt::AlignHCenter;
}

RAnchorResult ComputeAnchor(const QString& value, const QSize& client, const QRect& current) {
  // Fields are parted by exactly one space; a doubled space yields an empty fifth field and the
  // value is refused.
  const QStringList fields = value.split(u' ');
  if (fields.size() != 4)
    throw ConversionError(QStringLiteral("«%1» не является привязкой из четырёх полей").arg(value));
  const Span horizontal = AnchorSpan(fields[0], fields[2], client.width(), current.x(), current.width());
  const Span vertical = AnchorSpan(fields[1], fields[3], client.height(), current.y(), current.height());
  RAnchorResult result;
  result.bounds = QRect(horizontal.start, vertical.start, horizontal.end - horizontal.start,
                        vertical.end - vertical.start);
  if (!IsFree(fields[0])) result.anchors |= kAnchorLeft;
  if (!IsFree(fields[1])) result.anchors |= kAnchorTop;
  if (!IsFree(fields[2])) result.anchors |= kAnchorRight;
  if (!IsFree(fields[3])) result.anchors |= kAnchorBottom;
  result.centreHorz = IsFree(fields[0]) && IsFree(fields[2]);
  result.centreVert = IsFree(fields[1]) && IsFree(fields[3]);
  return result;
}

RSizeText ParseSizeText(const QString& value, int clientSize) {
  const qsizetype percentSign = value.indexOf(u'%');
  if (percentSign < 0) return {ParseCoordinate(value), 0};
  const int percent = ParseCoordinate(value.left(percentSign));
  // Dividing first drops the remainder: 50% of 250 is 2 * 50 = 100, and any client size below 100
  // gives 0. The product is formed in 64 bits, then range-checked.
  return {WithinCoordinates(qint64{clientSize / 100} * percent, value), percent};
}

void ApplyAnchorValue(QWidget* control, const QString& value) {
  const QWidget* parent = control->parentWidget();
  const QSize client = parent ? parent->contentsRect().size() : QSize();
  const RAnchorResult result = ComputeAnchor(value, client, control->geometry());
  const QRect& bounds = result.bounds;
  // The bounds must be set before the anchors, because SetAnchors records the margins from the
  // geometry it finds.
  SetBounds(control, bounds.x(), bounds.y(), bounds.width(), bounds.height());
  SetAnchors(control, result.anchors);
  auto* panel = dynamic_cast<ISkPanelSizing*>(control);
  if (!panel || !(result.centreHorz || result.centreVert)) return;
  // Centring is only added here; a free axis never switches off what the panel already had.
  panel->CenterHorz = panel->CenterHorz || result.centreHorz;
  panel->CenterVert = panel->CenterVert || result.centreVert;
  panel->ApplyCentering();
}

// Reading creates no tracker; a widget without one answers with the defaults.
RLayoutInfo LayoutOf(const QWidget* control) {
  const LayoutTracker* tracker = FindTracker(control);
  return tracker ? tracker->info : RLayoutInfo{};
}

void SetAlign(QWidget* control, TAlign align) {
  // A widget that never left the default gets no tracker.
  if (!FindTracker(control) && align == TAlign::None) return;
  LayoutTracker& tracker = TrackerOf(control);
  tracker.info.align = align;
  if (!IsAligned(align)) return;
  tracker.Watch();
  MarkParent(control);
  RealignChildren(control->parentWidget());
}

// The control must already have its parent and geometry, as the margins are measured at once.
void SetAnchors(QWidget* control, int anchors) {
  if (!FindTracker(control) && anchors == kDefaultAnchors) return;
  LayoutTracker& tracker = TrackerOf(control);
  tracker.info.anchors = anchors;
  tracker.RecordMargins();
  if (!HasFarAnchor(anchors)) return;
  tracker.Watch();
  MarkParent(control);
}

int AnchorsOf(const QWidget* control) { return LayoutOf(control).anchors; }

void RealignChildren(QWidget* parent) {
  if (!parent) return;
  // Must live until the last child is placed, so that the trackers ignore these moves.
  const LayoutPass pass;
  // Collected first, so that the placing loops, which trigger events, do not walk the parent's
  // live child list.
  QList<QPair<QWidget*, LayoutTracker*>> laidOut;
  for (QObject* object : parent->children()) {
    auto* child = qobject_cast<QWidget*>(object);
    // A dialog can be a child object too, but as a window it has no place in the client area.
    if (!child || child->isWindow()) continue;
    if (LayoutTracker* tracker = FindTracker(child)) laidOut.append({child, tracker});
  }
  QRect area = parent->contentsRect();
  // The order decides who gets the corners: in 200 by 100, a top child of 20 spans the full width,
  // a left child of 50 then starts at y 20, and the client child gets 150 by 80.
  for (TAlign align : {TAlign::Top, TAlign::Bottom, TAlign::Left, TAlign::Right, TAlign::Client})
    for (const auto& [child, tracker] : laidOut)
      if (tracker->info.align == align && !child->isHidden()) PlaceAligned(child, align, area);
  // Anchors refer to the whole client area, not to what the aligned children left.
  const QRect client = parent->contentsRect();
  for (const auto& [child, tracker] : laidOut)
    if (!IsAligned(tracker->info.align) && HasFarAnchor(tracker->info.anchors))
      PlaceAnchored(child, tracker->info, client);
}
