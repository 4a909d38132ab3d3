#pragma once
// Key handling shared by the control units: the keys that mean the same on every kind that lists
// them, the theme object, and the hand-over of mouse presses to the window.
#include <QPalette>
#include <QString>
#include <QWidget>

#include "structure/AnchorLayout.h"
#include "structure/KeyTable.h"
#include "structure/KindRegistry.h"

class TSkStract;

// Controls that carry an action string.
class TSkActionControl : public ISkControl {
 public:
  QString ActionText() const override { return action_; }
  void SetActionText(const QString& text) { action_ = text; }

 private:
  QString action_;
};

// The font value applied to the control's font; its colour goes to the given text role.
void ApplyFontKey(QWidget* control, const QString& fontText, QPalette::ColorRole textRole);
// The theme object a sheet selects with [themeObject="name"]; the control is restyled at once.
void SetThemeObject(QWidget* control, const QString& name);
QString ThemeObjectOf(const QWidget* control);
// Skin of a control: the first "*"-field, when not empty, is the theme object. Returns the second
// field (a skin file name), empty when there is none.
QString ApplySkinKey(QWidget* control, const QString& value);
// The sheet of a skin file newly registered with the window; empty when the file was registered
// before or is not a sheet.
QString NewSkinSheet(TSkStract& stract, const QString& skinFile);
// A left press on a control hands the window the chance to be dragged.
void HandPressToWindow(QWidget* control, Qt::MouseButton button);
// A control's own visibility flag, whether or not its window is shown yet: a control that was
// never hidden on purpose counts as visible.
inline bool IsShown(const QWidget* control) {
  return !control->isHidden() || !control->testAttribute(Qt::WA_WState_ExplicitShowHide);
}

template <class T>
void AnchorKey(T& control, TSkStract&, const QString& value) {
  ApplyAnchorValue(&control, value);
}
template <class T>
void HintKey(T& control, TSkStract&, const QString& value) {
  control.setToolTip(value);
}
template <class T>
void ActionKey(T& control, TSkStract&, const QString& value) {
  control.SetActionText(value);
}
template <class T>
void SkinObjectKey(T& control, TSkStract&, const QString& value) {
  ApplySkinKey(&control, value);
}
template <class T, QPalette::ColorRole textRole>
void FontKey(T& control, TSkStract&, const QString& value) {
  ApplyFontKey(&control, value, textRole);
}

// Flips the control's visibility; a control that is hidden remembers its left and top, and gets
// them back when it shows again (an aligned control then takes its old place among its siblings).
void ShowOrHideKeepingPlace(QWidget* control, QPoint& savedPosition);
