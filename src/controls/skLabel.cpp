/*
 * Shows a plain-text caption and, when cutting is on, shortens it at blanks until it fits the
 * width. fullCaption_ keeps the uncut text while the label's own text is what shows, so a fit
 * starts from the whole caption and a widened label gets its words back. A new caption, a change
 * of the cut flag and a resize all lead to FitCaption, which hands its result to Display.
 * Structure keys reach the setters through the table in Keys.
 */
#include "controls/skLabel.h"

#include <QApplication>
#include <QMouseEvent>

#include "structure/AnchorLayout.h"
#include "structure/LinkedViews.h"
#include "structure/skUseStract.h"
#include "util/uUtils.h"

namespace {
const QString kEllipsis = QStringLiteral("...");

// The text without its last word; a text without a blank becomes empty.
QString WithoutLastWord(const QString& text) {
  // The blank is dropped with the word: "Open the file" gives "Open the", then "Open", then an
  // empty text.
  const int blank = text.lastIndexOf(QLatin1Char(' '));
  return blank < 0 ? QString() : text.left(blank);
}
}  // namespace

TSkLabel::TSkLabel(QWidget* parent) : QLabel(parent) {
  setTextFormat(Qt::PlainText);
  setAlignment(Qt::AlignLeft | Qt::AlignTop);
}

void TSkLabel::SetFullCaption(const QString& text) {
  fullCaption_ = text;
  FitCaption();
}

void TSkLabel::SetCutLength(bool on) {
  cutLength_ = on;
  FitCaption();
}

void TSkLabel::SetUrlLook(bool on) {
  QFont look = font();
  // Bold, italic and strike-out are cleared whether the look goes on or off, so a style set on the
  // font earlier does not survive this call.
  look.setBold(false);
  look.setItalic(false);
  look.setStrikeOut(false);
  look.setUnderline(on);
  setFont(look);
  QPalette colours = palette();
  colours.setColor(QPalette::WindowText,
                   on ? QColor(Qt::blue) : QApplication::palette().color(QPalette::WindowText));
  setPalette(colours);
  if (on)
    setCursor(Qt::PointingHandCursor);
  else
    unsetCursor();
}

void TSkLabel::SetAutoSize(bool on) {
  autoSize_ = on;
  if (on) adjustSize();
}

void TSkLabel::FitCaption() {
  if (fullCaption_.isEmpty() || !cutLength_) return Display(fullCaption_);
  const QFontMetrics metrics(font());
  const int room = width();
  if (metrics.horizontalAdvance(fullCaption_) <= room) return Display(fullCaption_);
  QString kept = fullCaption_;
  bool fits = false;
  // With 100 pixels of room, widths of 130 for "Open the file", 110 for "Open the..." and 70 for
  // "Open..." end in "Open...". Each pass shortens kept, so the loop ends; its last possible pass
  // measures the ellipsis alone.
  do {
    kept = WithoutLastWord(kept);
    fits = metrics.horizontalAdvance(kept + kEllipsis) <= room;
  } while (!fits && !kept.isEmpty());
  // When not even the ellipsis fits, the label keeps the text it already shows.
  if (fits) Display(kept + kEllipsis);
}

void TSkLabel::Display(const QString& text) {
  // This also ends a circle: adjustSize can cause a resizeEvent, which calls FitCaption and comes
  // back here.
  if (text == this->text()) return;
  setText(text);
  if (autoSize_) adjustSize();
}

void TSkLabel::resizeEvent(QResizeEvent* event) {
  QLabel::resizeEvent(event);
  FitCaption();
}

void TSkLabel::mousePressEvent(QMouseEvent* event) {
  QLabel::mousePressEvent(event);
  HandPressToWindow(this, event->button());
}

void TSkLabel::mouseReleaseEvent(QMouseEvent* event) {
  QLabel::mouseReleaseEvent(event);
  // A press that is dragged off the label and released outside does not count as a click.
  if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) emit clicked();
}

const KeyTable<TSkLabel>& TSkLabel::Keys() {
  using L = TSkLabel;
  static const KeyTable<L> keys = {
      {QStringLiteral("url"), [](L& l, TSkStract&, const QString& v) { l.SetUrlLook(ParseBool(v, false)); }},
      {QStringLiteral("anchor"), AnchorKey<L>},
      {QStringLiteral("action"), ActionKey<L>},
      {QStringLiteral("cut_length"),
       [](L& l, TSkStract&, const QString& v) { l.SetCutLength(ParseBool(v, false)); }},
      {QStringLiteral("caption"), [](L& l, TSkStract&, const QString& v) { l.SetFullCaption(v); }},
      {QStringLiteral("hint"), HintKey<L>},
      {QStringLiteral("font"), FontKey<L, QPalette::WindowText>},
      {QStringLiteral("text_align"),
       [](L& l, TSkStract&, const QString& v) { l.setAlignment(ParseTextAlignment(v) | Qt::AlignTop); }},
      {QStringLiteral("html_title"), [](L& l, TSkStract& s, const QString& v) { l.ShowTitleOf(s, v); }},
      {QStringLiteral("word_wrap"),
       [](L& l, TSkStract&, const QString& v) { l.setWordWrap(ParseBool(v, false)); }},
      {QStringLiteral("auto_size"),
       [](L& l, TSkStract&, const QString& v) { l.SetAutoSize(ParseBool(v, false)); }},
      {QStringLiteral("skin"), SkinObjectKey<L>},
  };
  return keys;
}

void TSkLabel::ApplyKey(TSkStract& stract, const QString& key, const QString& value) {
  RunKey(Keys(), *this, stract, key, value);
}

void TSkLabel::ShowTitleOf(TSkStract& stract, const QString& htmlName) {
  if (auto* view = stract.Get<ISkLinkedView>(htmlName, Kind::Html)) view->SetTitleLabel(this);
}

std::optional<RHelpAction> TSkLabel::EventAction(TSkStract&) {
  return RHelpAction{ActionText(), 0, 0, 0, this};
}

QVariantMap TSkLabel::DumpFacts() const {
  return {{QStringLiteral("action"), ActionText()},
          {QStringLiteral("fullCaption"), fullCaption_},
          {QStringLiteral("cutLength"), cutLength_}};
}
