#include "FakeKinds.h"

#include <mutex>

#include "structure/AnchorLayout.h"
#include "structure/skUseStract.h"
#include "util/uUtils.h"

// Each key is recorded before it is acted on, so a "number" that fails to parse is still in the
// list.
void FakeControl::ApplyKey(TSkStract&, const QString& key, const QString& value) {
  appliedKeys.append(key + '=' + value);
  if (key == "action") action = value;
  if (key == "caption") caption = value;
  if (key == "number") ParseInteger(value);            // a kind key that must be a number
  if (key == "anchor") ApplyAnchorValue(this, value);  // as the common key, like the real kinds
}

std::optional<RHelpAction> FakeControl::EventAction(TSkStract&) {
  RHelpAction event;
  event.action = action;
  event.sender = this;
  event.height = height();
  // Screen coordinates of the top left corner, as the owner receives them.
  const QPoint origin = mapToGlobal(QPoint(0, 0));
  event.left = origin.x();
  event.top = origin.y();
  return event;
}

bool FakePanel::ApplySizeText(bool width, const QString& value) {
  // False leaves a value without a percent sign to the caller.
  if (!value.contains('%')) return false;
  const QWidget* master = parentWidget();
  const RSizeText size = ParseSizeText(value, width ? master->width() : master->height());
  (width ? WidthPercent : HeightPercent) = size.percent;
  ApplyPercentSize();
  return true;
}

void FakePanel::ApplyPercentSize() {
  const QWidget* master = parentWidget();
  // The integer division comes first: a parent 250 wide at 50 percent gives 250 / 100 * 50 = 100,
  // not 125. A percent of 0 leaves that side alone.
  if (WidthPercent != 0 && master->width() != 0) resize(master->width() / 100 * WidthPercent, height());
  if (HeightPercent != 0 && master->height() != 0) resize(width(), master->height() / 100 * HeightPercent);
}

void FakePanel::ApplyCentering() {
  const QWidget* master = parentWidget();
  // A panel 100 wide in a parent 400 wide moves to x = 150; y is kept.
  if (CenterHorz) move((master->width() - width()) / 2, y());
  if (CenterVert) move(x(), (master->height() - height()) / 2);
}

FakeScrollBox::FakeScrollBox(QWidget* parent) : FakeControl(parent), inner(new QWidget(this)) {
  inner->setObjectName("inner");
}

QStringList& FakeCreationLog() {
  static QStringList log;
  return log;
}

namespace {

template <class T>
void RegisterFake(const QString& name, bool container) {
  RegisterKind(
      {name, T::kKind, container, [](TSkStract&, QWidget* master, const QString& section) -> QWidget* {
         // Logged at creation, so the log holds the order in which sections were built.
         FakeCreationLog().append(section);
         return new T(master);
       }});
}

}  // namespace

void RegisterFakeKinds() {
  static std::once_flag once;
  std::call_once(once, [] {
    RegisterFake<FakeControl>("fake_item", false);
    RegisterFake<FakeButton>("fake_button", false);
    RegisterFake<FakeSpeedButton>("fake_sp_button", false);
    RegisterFake<FakeCombo>("fake_combo", false);
    RegisterFake<FakePanel>("fake_panel", true);
    RegisterFake<FakeParentPanel>("fake_parent", true);
    RegisterFake<FakeScrollBox>("fake_scroll", true);
  });
}
