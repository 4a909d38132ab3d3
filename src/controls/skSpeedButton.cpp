/*
 * A checkable tool button that can belong to a numbered group in which pressing one button
 * releases the others. The toggled signal drives the release, so it works for clicks, keys and
 * calls from code alike. Clicks press grouped buttons only; SetPressed and ToggleDown set the
 * check state from code and record it in DownState. Group 0 means no group.
 */
#include "controls/skSpeedButton.h"

#include "controls/skButton.h"
#include "pack/gPackUtils.h"
#include "structure/skPopMenu.h"
#include "structure/skUseStract.h"
#include "util/uUtils.h"

TSkSpeedButton::TSkSpeedButton(QWidget* parent) : QToolButton(parent) {
  setCheckable(true);
  setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
  SetTransparent(true);
  connect(this, &QAbstractButton::toggled, this, [this](bool down) {
    // Only a press acts on the group. The releases it causes raise toggled(false) in the siblings,
    // which stops here, so the calls do not circle.
    if (down) ReleaseGroupSiblings();
  });
}

void TSkSpeedButton::SetGroup(int group) {
  group_ = group;
  // Lets the keys "down" and "group" come in either order: a button pressed while its group was
  // still 0 has released nobody yet.
  if (isChecked()) ReleaseGroupSiblings();
}

void TSkSpeedButton::LoadGlyph(const QString& fileName) {
  glyphShown_ = true;
  QImage glyph;
  try {
    glyph = LoadPackBitmap(fileName);
  } catch (const PictureError& error) {
    // The glyph stays null after a failure, so the button ends up with an empty icon and keeps its
    // icon size.
    ShowPictureError(error);
  }
  setIcon(QIcon(QPixmap::fromImage(glyph)));
  if (!glyph.isNull()) setIconSize(glyph.size());
}

void TSkSpeedButton::SetPressed(bool down) {
  setChecked(down);
  // Read back from the button, so DownState holds what it really accepted.
  DownState = isChecked();
}

void TSkSpeedButton::ToggleDown() {
  DownState = !DownState;
  setChecked(DownState);
  // Must follow setChecked, because the hint is chosen by the check state.
  UpdateDownHint();
}

void TSkSpeedButton::UpdateDownHint() {
  // A state whose own hint is empty leaves the tooltip as it is.
  if (!HintDown.isEmpty() && isChecked())
    setToolTip(HintDown);
  else if (!HintUp.isEmpty() && !isChecked())
    setToolTip(HintUp);
}

void TSkSpeedButton::ShowOrHide() { setVisible(!IsShown(this)); }

void TSkSpeedButton::SetTransparent(bool on) { setAutoFillBackground(!on); }

void TSkSpeedButton::nextCheckState() {
  // Replaces Qt's toggling on a click: a grouped button goes down and stays down when clicked
  // again, while one without a group keeps its check state.
  if (group_ != 0) setChecked(true);
}

void TSkSpeedButton::ReleaseGroupSiblings() {
  if (group_ == 0 || !parentWidget()) return;
  // Only direct children of the same parent are searched, so equal group numbers under different
  // parents do not affect each other.
  const auto siblings = parentWidget()->findChildren<TSkSpeedButton*>(QString(), Qt::FindDirectChildrenOnly);
  for (TSkSpeedButton* sibling : siblings)
    if (sibling != this && sibling->group_ == group_) sibling->setChecked(false);
}

const KeyTable<TSkSpeedButton>& TSkSpeedButton::Keys() {
  using B = TSkSpeedButton;
  static const KeyTable<B> keys = {
      {QStringLiteral("bmp"), [](B& b, TSkStract&, const QString& v) { b.LoadGlyph(v); }},
      {QStringLiteral("transparent"),
       [](B& b, TSkStract&, const QString& v) { b.SetTransparent(ParseBool(v, true)); }},
      {QStringLiteral("hint_down"), [](B& b, TSkStract&, const QString& v) { b.HintDown = v; }},
      {QStringLiteral("hint_up"), [](B& b, TSkStract&, const QString& v) { b.HintUp = v; }},
      {QStringLiteral("anchor"), AnchorKey<B>},
      {QStringLiteral("action"), ActionKey<B>},
      {QStringLiteral("caption"), [](B& b, TSkStract&, const QString& v) { b.setText(v); }},
      {QStringLiteral("hint"), HintKey<B>},
      {QStringLiteral("group"), [](B& b, TSkStract&, const QString& v) { b.SetGroup(ParseInteger(v)); }},
      {QStringLiteral("but_next_tree"), [](B& b, TSkStract&, const QString& v) { b.NextTreeName = v; }},
      {QStringLiteral("but_prev_tree"), [](B& b, TSkStract&, const QString& v) { b.PrevTreeName = v; }},
      {QStringLiteral("down"), [](B& b, TSkStract&, const QString& v) { b.SetPressed(ParseBool(v, false)); }},
      {QStringLiteral("font"), FontKey<B, QPalette::ButtonText>},
      {QStringLiteral("menu"),
       [](B& b, TSkStract& s, const QString& v) {
         if (TSkPopMenu* menu = s.Get<TSkPopMenu>(v)) {
           // QToolButton does not take ownership of the menu. In this popup mode the arrow opens
           // it and the rest of the button still clicks.
           b.setMenu(menu);
           b.setPopupMode(QToolButton::MenuButtonPopup);
         }
       }},
      {QStringLiteral("skin"), SkinObjectKey<B>},
  };
  return keys;
}

void TSkSpeedButton::ApplyKey(TSkStract& stract, const QString& key, const QString& value) {
  RunKey(Keys(), *this, stract, key, value);
}

void TSkSpeedButton::AfterKeys(TSkStract&, const QString& name) {
  // A text equal to the control's name counts as no caption, so a caption key that repeats the
  // name is blanked too.
  if (text() == name) setText(QString());
}

std::optional<RHelpAction> TSkSpeedButton::EventAction(TSkStract&) {
  return ButtonAction(this, ActionText());
}

QVariantMap TSkSpeedButton::DumpFacts() const {
  return {{QStringLiteral("action"), ActionText()},
          {QStringLiteral("down"), isChecked()},
          {QStringLiteral("group"), group_}};
}
