/*
 * Builds the find bar and turns clicks and keys into signals; it does no searching itself. The
 * listener searches on textEdited and the next and previous requests, and hands the count back
 * through SetCountText. The bar starts hidden and Open shows it, but closeRequested only asks:
 * hiding the bar is left to the listener.
 */
#include "html/FindBar.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

#include "controls/ControlKeys.h"

namespace {

constexpr int kEditWidth = 180;

}  // namespace

TFindBar::TFindBar(QWidget* parent) : QFrame(parent), edit_(new QLineEdit(this)), count_(new QLabel(this)) {
  setFrameShape(QFrame::StyledPanel);
  setAutoFillBackground(true);
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(4, 2, 4, 2);
  row->setSpacing(2);
  edit_->setMinimumWidth(kEditWidth);
  // The filter gets the edit box's keys before the box does, so eventFilter can turn some of them
  // into requests.
  edit_->installEventFilter(this);
  row->addWidget(edit_);
  // Room for a long count from the start, so the bar keeps its size as the count changes.
  count_->setMinimumWidth(count_->fontMetrics().horizontalAdvance(QStringLiteral(" 9999 из 9999 ")));
  count_->setAlignment(Qt::AlignCenter);
  row->addWidget(count_);
  connect(AddButton(QStringLiteral("▲"), QStringLiteral("Предыдущее (Shift+Enter)")), &QToolButton::clicked,
          this, &TFindBar::previousRequested);
  connect(AddButton(QStringLiteral("▼"), QStringLiteral("Следующее (Enter)")), &QToolButton::clicked, this,
          &TFindBar::nextRequested);
  connect(AddButton(QStringLiteral("✕"), QStringLiteral("Закрыть (Esc)")), &QToolButton::clicked, this,
          &TFindBar::closeRequested);
  connect(edit_, &QLineEdit::textEdited, this, &TFindBar::textEdited);
  // findChildren sees only parts that already exist, so this loop has to stay after the last
  // AddButton.
  for (QWidget* part : findChildren<QWidget*>()) SetThemeObject(part, QStringLiteral("default"));
  SetThemeObject(this, QStringLiteral("default"));
  hide();
}

QToolButton* TFindBar::AddButton(const QString& caption, const QString& toolTip) {
  auto* button = new QToolButton(this);
  button->setText(caption);
  button->setToolTip(toolTip);
  button->setAutoRaise(true);
  // A click leaves the focus in the edit box, so typing and the keys of eventFilter go on working.
  button->setFocusPolicy(Qt::NoFocus);
  layout()->addWidget(button);
  return button;
}

QString TFindBar::Text() const { return edit_->text(); }

// QLineEdit::setText does not emit textEdited, so text set here is not reported as typed.
void TFindBar::SetText(const QString& text) { edit_->setText(text); }

QString TFindBar::CountText() const { return count_->text(); }

void TFindBar::SetCountText(const QString& text) { count_->setText(text); }

void TFindBar::Open() {
  show();
  raise();
  edit_->setFocus(Qt::ShortcutFocusReason);
  edit_->selectAll();
}

bool TFindBar::eventFilter(QObject* watched, QEvent* event) {
  // Returning false passes the event on to the edit box; true, as for Enter, F3 and Escape, keeps
  // it from the box.
  if (watched != edit_ || event->type() != QEvent::KeyPress) return false;
  const auto& key = static_cast<const QKeyEvent&>(*event);
  const bool shift = key.modifiers() & Qt::ShiftModifier;
  switch (key.key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_F3:
      if (shift)
        emit previousRequested();
      else
        emit nextRequested();
      return true;
    case Qt::Key_Escape:
      emit closeRequested();
      return true;
    default:
      return false;
  }
}
