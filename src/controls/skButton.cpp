/*
 * Implements the push button, whose visible text and style sheet are both derived from stored
 * settings. Setters save the raw value and then rebuild the result through ShowCaption or
 * RefreshSheet, so settings may arrive in any order. Keys from a structure file reach these
 * setters through the key table, and a click is answered with the action text and the button's
 * screen position.
 */
#include "controls/skButton.h"

#include <QTextLayout>

#include "structure/AnchorLayout.h"
#include "structure/skUseStract.h"
#include "util/uUtils.h"

namespace {
// The caption broken into lines at word ends so that each fits the width.
QString WrapToWidth(const QString& text, const QFont& font, int width) {
  QTextLayout layout(text, font);
  QTextOption option;
  option.setWrapMode(QTextOption::WordWrap);
  layout.setTextOption(option);
  QStringList lines;
  layout.beginLayout();
  // Each line needs its width before the next one is created, since the width decides where the
  // following line starts. createLine returns an invalid line once the text is used up.
  for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
    line.setLineWidth(width);
    // Trimming removes the space at which the line was broken, which would otherwise shift
    // centered or right-aligned text.
    lines << text.mid(line.textStart(), line.textLength()).trimmed();
  }
  layout.endLayout();
  return lines.join(QLatin1Char('\n'));
}

QString AlignmentName(Qt::Alignment alignment) {
  if (alignment & Qt::AlignLeft) return QStringLiteral("left");
  if (alignment & Qt::AlignRight) return QStringLiteral("right");
  return QStringLiteral("center");
}

// Room the button's bevel takes from the caption.
constexpr int kCaptionMargin = 8;
}  // namespace

RHelpAction ButtonAction(QWidget* button, const QString& action) {
  // This is the top left corner in screen coordinates; with y 200 and height 24, a menu under the
  // button starts at 224.
  const QPoint origin = button->mapToGlobal(QPoint(0, 0));
  return RHelpAction{action, button->height(), origin.x(), origin.y(), button};
}

TSkButton::TSkButton(QWidget* parent) : QPushButton(parent) {
  setFocusPolicy(Qt::StrongFocus);
  SetTransparent(true);
}

void TSkButton::SetCaption(const QString& caption) {
  // The unwrapped caption is kept because text() may hold inserted line breaks; wrapping again has
  // to start from the original.
  caption_ = caption;
  ShowCaption();
}

void TSkButton::SetTextAlign(Qt::Alignment alignment) {
  textAlign_ = alignment;
  RefreshSheet();
}

void TSkButton::SetWordWrap(bool on) {
  wordWrap_ = on;
  ShowCaption();
}

void TSkButton::SetTransparent(bool on) { setAutoFillBackground(!on); }

void TSkButton::SetSkinSheet(const QString& sheet) {
  skinSheet_ = sheet;
  RefreshSheet();
}

void TSkButton::ShowOrHide() { setVisible(!IsShown(this)); }

void TSkButton::ShowCaption() {
  // A button 100 pixels wide wraps its caption to 92.
  setText(wordWrap_ ? WrapToWidth(caption_, font(), width() - kCaptionMargin) : caption_);
}

void TSkButton::RefreshSheet() {
  QString sheet = skinSheet_;
  // The rule comes after the skin, so it wins over a skin rule of equal specificity. Centered
  // text, the default, adds no rule and leaves the skin's own alignment in force.
  if (textAlign_ != Qt::AlignHCenter)
    sheet += QStringLiteral("\nTSkButton { text-align: %1; }").arg(AlignmentName(textAlign_));
  setStyleSheet(sheet);
}

void TSkButton::resizeEvent(QResizeEvent* event) {
  QPushButton::resizeEvent(event);
  // Line breaks depend on the width, so a caption set before the button got its final size is
  // wrapped anew here.
  if (wordWrap_) ShowCaption();
}

const KeyTable<TSkButton>& TSkButton::Keys() {
  static const KeyTable<TSkButton> keys = {
      {QStringLiteral("text_align"),
       [](TSkButton& b, TSkStract&, const QString& v) { b.SetTextAlign(ParseTextAlignment(v)); }},
      {QStringLiteral("transparent"),
       [](TSkButton& b, TSkStract&, const QString& v) { b.SetTransparent(ParseBool(v, true)); }},
      {QStringLiteral("word_wrap"),
       [](TSkButton& b, TSkStract&, const QString& v) { b.SetWordWrap(ParseBool(v, false)); }},
      {QStringLiteral("anchor"), AnchorKey<TSkButton>},
      {QStringLiteral("action"), ActionKey<TSkButton>},
      {QStringLiteral("caption"), [](TSkButton& b, TSkStract&, const QString& v) { b.SetCaption(v); }},
      {QStringLiteral("hint"), HintKey<TSkButton>},
      {QStringLiteral("font"), FontKey<TSkButton, QPalette::ButtonText>},
      {QStringLiteral("skin"),
       [](TSkButton& b, TSkStract& s, const QString& v) {
         const QString sheet = NewSkinSheet(s, ApplySkinKey(&b, v));
         // An empty result leaves the sheet already in use.
         if (!sheet.isEmpty()) b.SetSkinSheet(sheet);
       }},
  };
  return keys;
}

void TSkButton::ApplyKey(TSkStract& stract, const QString& key, const QString& value) {
  RunKey(Keys(), *this, stract, key, value);
}

void TSkButton::AfterKeys(TSkStract&, const QString& name) {
  // A caption equal to the given name is not shown.
  if (caption_ == name) SetCaption(QString());
}

std::optional<RHelpAction> TSkButton::EventAction(TSkStract&) { return ButtonAction(this, ActionText()); }

QVariantMap TSkButton::DumpFacts() const { return {{QStringLiteral("action"), ActionText()}}; }
