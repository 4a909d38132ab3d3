/*
 * Fills a list from a pack list file and runs the control's action with the value of the current
 * row on a double click. Captions live in the list widget and values in itemValues_, matched by
 * row number alone. The double click travels from dblClicked through the connection made in
 * AfterKeys to the stract's ControlEvent, and EventAction builds the action. Tooltip events are
 * taken from the viewport to show captions that are too wide.
 */
#include "controls/skListBox.h"

#include <QApplication>
#include <QHelpEvent>
#include <QToolTip>

#include "pack/gPackUtils.h"
#include "structure/skCommand.h"
#include "structure/skUseStract.h"
#include "util/uUtils.h"

namespace {
// Room the box's frame and scroll bar take from an item's text.
constexpr int kItemTextMargin = 25;
}  // namespace

TSkListBox::TSkListBox(QWidget* parent) : QListWidget(parent) { setFocusPolicy(Qt::StrongFocus); }

void TSkListBox::LoadContent(const QString& fileName) {
  const QStringList lines = LoadPackList(fileName);
  if (lines.isEmpty()) return;
  // Both lists are emptied and refilled together, since row n must stay paired with
  // itemValues_[n]; sorting or inserting rows elsewhere would break the pairing.
  clear();
  itemValues_.clear();
  for (const QString& line : lines) {
    QString value = line;
    // The line "Lesson 1#;#les1" leaves "les1" in value and gives "Lesson 1" as the caption.
    const QString caption = CutBefore(value, QStringLiteral("#;#"));
    itemValues_.append(TData{value});
    addItem(caption);
  }
}

QString TSkListBox::SelectedValue() const {
  // The row is -1 when there is no current item. With multiselect on, this is still the one
  // current row, not the whole selection.
  const int index = currentRow();
  return index >= 0 && index < itemValues_.size() ? itemValues_[index].value : QString();
}

QString TSkListBox::LongItemText(const QListWidgetItem* item) const {
  if (!item) return {};
  const int textWidth = QFontMetrics(QApplication::font()).horizontalAdvance(item->text());
  // In a box 200 wide, 175 pixels are left for text: a caption of 175 gets no hint of its own, one
  // of 176 does.
  return width() - kItemTextMargin < textWidth ? item->text() : QString();
}

void TSkListBox::ShowHint(const QHelpEvent& event) {
  const QListWidgetItem* item = itemAt(event.pos());
  const QString text = LongItemText(item);
  if (text.isEmpty()) {
    QToolTip::showText(event.globalPos(), toolTip(), viewport());
    return;
  }
  QRect row = visualItemRect(item);
  // The rectangle is widened to the whole visible row, because the tooltip closes once the pointer
  // leaves it.
  row.setLeft(0);
  row.setRight(viewport()->width() - 1);
  QToolTip::showText(viewport()->mapToGlobal(row.topLeft() - QPoint(2, 1)), text, viewport(), row);
}

bool TSkListBox::viewportEvent(QEvent* event) {
  if (event->type() != QEvent::ToolTip) return QListWidget::viewportEvent(event);
  ShowHint(*static_cast<QHelpEvent*>(event));
  // The event ends here; passed on, the base class would handle the tooltip in its own way.
  return true;
}

void TSkListBox::mouseDoubleClickEvent(QMouseEvent* event) {
  QListWidget::mouseDoubleClickEvent(event);
  emit dblClicked();
}

const KeyTable<TSkListBox>& TSkListBox::Keys() {
  using L = TSkListBox;
  static const KeyTable<L> keys = {
      {QStringLiteral("anchor"), AnchorKey<L>},
      {QStringLiteral("action"), ActionKey<L>},
      {QStringLiteral("load"), [](L& l, TSkStract&, const QString& v) { l.LoadContent(v); }},
      {QStringLiteral("multiselect"),
       [](L& l, TSkStract&, const QString& v) {
         l.setSelectionMode(ParseBool(v, false) ? QAbstractItemView::ExtendedSelection
                                                : QAbstractItemView::SingleSelection);
       }},
      {QStringLiteral("skin"), SkinObjectKey<L>},
  };
  return keys;
}

void TSkListBox::ApplyKey(TSkStract& stract, const QString& key, const QString& value) {
  RunKey(Keys(), *this, stract, key, value);
}

void TSkListBox::AfterKeys(TSkStract& stract, const QString&) {
  // Each call adds a connection, so a second call for the same box would raise the control event
  // twice per double click.
  connect(this, &TSkListBox::dblClicked, &stract, [this, &stract] { stract.ControlEvent(this); });
}

std::optional<RHelpAction> TSkListBox::EventAction(TSkStract&) {
  const QString value = SelectedValue();
  // With no current row, or a row with an empty value, there is nothing to put into the action
  // text, so no action results.
  if (value.isEmpty()) return std::nullopt;
  return RHelpAction{SubstituteValue(ActionText(), value, true), 0, 0, 0, this};
}

QString TSkListBox::DisplayText() const {
  const QListWidgetItem* item = currentItem();
  return item ? item->text() : QString();
}

QVariantMap TSkListBox::DumpFacts() const {
  return {{QStringLiteral("action"), ActionText()}, {QStringLiteral("itemCount"), count()}};
}
