/*
 * A line edit that can be limited to numbers and kept at or above a minimum. While OnlyNumber is
 * set, keyPressEvent drops unwanted characters before the line edit sees them, and keyReleaseEvent
 * corrects the finished text against Minimum. The resulting number is then handed to the linked
 * box as its own minimum, so a change can run along a chain of boxes.
 */
#include "controls/skEditBox.h"

#include <QKeyEvent>

#include "structure/skHotKey.h"
#include "structure/skUseStract.h"
#include "util/uUtils.h"

namespace {
constexpr int kEnterKeyCode = 13;

bool IsDigitText(const QString& text) {
  for (const QChar c : text)
    if (c < QLatin1Char('0') || c > QLatin1Char('9')) return false;
  return true;
}

// Keys that type no character pass a number box; of the typed ones only digits do, and the
// backspace character counts as typed.
bool PassesNumberFilter(const QKeyEvent* event) {
  switch (event->key()) {
    case Qt::Key_Backspace:
      return false;
    // These keys can carry a control character as their text, which the default branch would
    // refuse.
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
    case Qt::Key_Escape:
    case Qt::Key_Delete:
      return true;
    default:
      return event->text().isEmpty() || IsDigitText(event->text());
  }
}
}  // namespace

TSkEditBox::TSkEditBox(QWidget* parent) : QLineEdit(parent) { setFocusPolicy(Qt::StrongFocus); }

// The target must already be a number box when it is linked, otherwise the link is cleared.
void TSkEditBox::SetMinLink(TSkEditBox* box) { minLink_ = box && box->OnlyNumber ? box : nullptr; }

// Empty text and text too large for an int both count as 0.
int TSkEditBox::CurrentNumber() const {
  if (text().isEmpty() || !OnlyNumber) return 0;
  bool ok = false;
  const int number = text().toInt(&ok);
  return ok ? number : 0;
}

void TSkEditBox::SetNumber(int number) {
  if (!OnlyNumber) return;
  setText(QString::number(number));
  PropagateMinimum();
}

// With 7 passed to a box holding 5, SetNumber writes 7 and passes 7 to that box's own link. A box
// already at 7 or more stops the chain, so two boxes linked to each other come to rest.
void TSkEditBox::SetMinimum(int minimum) {
  Minimum = minimum;
  if (CurrentNumber() < minimum) SetNumber(minimum);
}

void TSkEditBox::PropagateMinimum() {
  if (minLink_) minLink_->SetMinimum(CurrentNumber());
}

void TSkEditBox::ApplyMinimum() {
  if (!OnlyNumber) return;
  if (CurrentNumber() < Minimum)
    SetNumber(Minimum);
  else
    PropagateMinimum();
}

void TSkEditBox::keyPressEvent(QKeyEvent* event) {
  if (OnlyNumber && !PassesNumberFilter(event)) return event->accept();
  QLineEdit::keyPressEvent(event);
}

void TSkEditBox::keyReleaseEvent(QKeyEvent* event) {
  QLineEdit::keyReleaseEvent(event);
  // A held key produces repeated releases; only the final one applies the minimum and emits the
  // signal.
  if (event->isAutoRepeat()) return;
  ApplyMinimum();
  emit keyReleased(VirtualKeyOf(event->key()));
}

QString TSkEditBox::KeyAction(TSkStract&, int keyCode) {
  return keyCode == kEnterKeyCode ? ActionText() : QString();
}

const KeyTable<TSkEditBox>& TSkEditBox::Keys() {
  using E = TSkEditBox;
  static const KeyTable<E> keys = {
      {QStringLiteral("anchor"), AnchorKey<E>},
      {QStringLiteral("action"), ActionKey<E>},
      {QStringLiteral("hint"), HintKey<E>},
      {QStringLiteral("only_number"),
       [](E& e, TSkStract&, const QString& v) { e.OnlyNumber = ParseBool(v, false); }},
      {QStringLiteral("min_link"),
       [](E& e, TSkStract& s, const QString& v) { e.SetMinLink(s.Get<TSkEditBox>(v)); }},
  };
  return keys;
}

void TSkEditBox::ApplyKey(TSkStract& stract, const QString& key, const QString& value) {
  RunKey(Keys(), *this, stract, key, value);
}

QVariantMap TSkEditBox::DumpFacts() const {
  return {{QStringLiteral("action"), ActionText()},
          {QStringLiteral("onlyNumber"), OnlyNumber},
          {QStringLiteral("minimum"), Minimum},
          {QStringLiteral("minLink"), minLink_ ? minLink_->objectName() : QString()}};
}
