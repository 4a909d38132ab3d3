/*
 * Implements a combo box whose items carry hidden values, usable as a pure list or with free
 * typing. Captions go into the widget and values into itemValues_ at the same index, and
 * SelectedValue joins them again for the action. Both choosing an item and typing raise the
 * changed signal, until Detach cuts its receivers off.
 */
#include "controls/skComboBox.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QSignalBlocker>

#include "pack/gPackUtils.h"
#include "structure/skCommand.h"
#include "structure/skUseStract.h"
#include "util/uUtils.h"

namespace {
bool IsEnter(int key) { return key == Qt::Key_Return || key == Qt::Key_Enter; }
}  // namespace

TSkComboBox::TSkComboBox(QWidget* parent) : QComboBox(parent) {
  setFocusPolicy(Qt::StrongFocus);
  connect(this, &QComboBox::currentIndexChanged, this, &TSkComboBox::changed);
  SetListOnly(false);
}

void TSkComboBox::LoadContent(const QString& fileName) {
  const QStringList lines = LoadPackList(fileName);
  // A file that yields no lines leaves the present items as they are.
  if (lines.isEmpty()) return;
  // Filling the list is no change: the box ends with no item chosen, as after clearing it.
  const QSignalBlocker quiet(this);
  clear();
  itemValues_.clear();
  for (const QString& line : lines) {
    QString value = line;
    const QString caption = CutBefore(value, QStringLiteral(";"));
    // Skipping happens before either list grows, so item and value indexes stay equal.
    if (caption.isEmpty()) continue;
    itemValues_.append(TData{value});
    addItem(caption);
  }
  // Qt selects the first item added to an empty box, which this undoes.
  setCurrentIndex(-1);
}

void TSkComboBox::SetListOnly(bool on) {
  listOnly_ = on;
  setEditable(!on);
  if (on) return;
  // Enter must not add typed text as an item, because it would have no entry in itemValues_.
  setInsertPolicy(QComboBox::NoInsert);
  // Turning editing off deletes the line edit, so a new one has to be connected each time; the
  // unique flag prevents a second connection if the box was editable already.
  connect(lineEdit(), &QLineEdit::textEdited, this, &TSkComboBox::changed, Qt::UniqueConnection);
}

QString TSkComboBox::SelectedValue() const {
  const int index = currentIndex();
  return index >= 0 && index < itemValues_.size() ? itemValues_[index].value : QString();
}

void TSkComboBox::Detach() {
  detached_ = true;
  // Nothing in this class connects the receivers again.
  disconnect(this, &TSkComboBox::changed, nullptr, nullptr);
}

void TSkComboBox::keyPressEvent(QKeyEvent* event) {
  // Keys that produce text are swallowed in list mode; arrow keys produce none and still move the
  // selection.
  if (listOnly_ && !event->text().isEmpty()) return event->accept();
  QComboBox::keyPressEvent(event);
}

void TSkComboBox::keyReleaseEvent(QKeyEvent* event) {
  QComboBox::keyReleaseEvent(event);
  if (!listOnly_ && !IsEnter(event->key())) Detach();
}

// Accepting the event without handling it keeps scrolling over the box from changing the choice.
void TSkComboBox::wheelEvent(QWheelEvent* event) { event->accept(); }

const KeyTable<TSkComboBox>& TSkComboBox::Keys() {
  using C = TSkComboBox;
  static const KeyTable<C> keys = {
      {QStringLiteral("anchor"), AnchorKey<C>},
      {QStringLiteral("action"), ActionKey<C>},
      {QStringLiteral("count_line"),
       [](C& c, TSkStract&, const QString& v) { c.setMaxVisibleItems(ParseInteger(v)); }},
      {QStringLiteral("load"),
       [](C& c, TSkStract&, const QString& v) {
         c.LoadContent(v);
         // Loading ended at -1 with signals blocked, so this step to the first item does emit
         // changed.
         c.setCurrentIndex(0);
       }},
      {QStringLiteral("read_only"),
       [](C& c, TSkStract&, const QString& v) { c.SetListOnly(ParseBool(v, false)); }},
      {QStringLiteral("skin"),
       [](C& c, TSkStract& s, const QString& v) {
         const QString sheet = NewSkinSheet(s, ApplySkinKey(&c, v));
         if (!sheet.isEmpty()) c.SetSkinSheet(sheet);
       }},
  };
  return keys;
}

void TSkComboBox::ApplyKey(TSkStract& stract, const QString& key, const QString& value) {
  RunKey(Keys(), *this, stract, key, value);
}

std::optional<RHelpAction> TSkComboBox::EventAction(TSkStract&) {
  // A list with nothing chosen has no action, whereas an editable box still runs its action with
  // an empty value.
  if (listOnly_ && currentIndex() < 0) return std::nullopt;
  return RHelpAction{SubstituteValue(ActionText(), SelectedValue(), false), 0, 0, 0, this};
}

QVariantMap TSkComboBox::DumpFacts() const {
  return {{QStringLiteral("action"), ActionText()},
          {QStringLiteral("readOnly"), listOnly_},
          {QStringLiteral("itemCount"), count()},
          {QStringLiteral("detached"), detached_}};
}
