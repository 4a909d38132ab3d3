/*
 * Turns key values shared by many control kinds into widget state, and hands mouse presses to the
 * window. The theme object is kept as a dynamic property on the widget itself: ApplySkinKey takes
 * it out of the value, SetThemeObject stores it and has the sheet applied anew. The skin file name
 * that ApplySkinKey returns can go on to NewSkinSheet.
 */
#include "controls/ControlKeys.h"

#include <QStyle>

#include "structure/AnchorLayout.h"
#include "structure/skForm.h"
#include "structure/skSkin.h"
#include "structure/skUseStract.h"
#include "util/uUtils.h"

namespace {
const char* const kThemeObjectProperty = "themeObject";
}  // namespace

void ApplyFontKey(QWidget* control, const QString& fontText, QPalette::ColorRole textRole) {
  QFont font = control->font();
  QPalette palette = control->palette();
  QColor colour = palette.color(textRole);
  ApplyFontSpec(font, colour, fontText);
  control->setFont(font);
  palette.setColor(textRole, colour);
  control->setPalette(palette);
}

void SetThemeObject(QWidget* control, const QString& name) {
  control->setProperty(kThemeObjectProperty, name);
  // A control not styled yet takes its sheet rules when it is first shown.
  if (!control->testAttribute(Qt::WA_WState_Polished)) return;
  // Qt does not look at property selectors again when a property changes; undoing and redoing the
  // polish makes the rules for the new name take hold.
  control->style()->unpolish(control);
  control->style()->polish(control);
  control->update();
}

QString ThemeObjectOf(const QWidget* control) { return control->property(kThemeObjectProperty).toString(); }

QString ApplySkinKey(QWidget* control, const QString& value) {
  QString rest = value;
  // "blue*night.qss" sets the theme object blue and returns night.qss; "*night.qss" leaves the
  // theme object as it is.
  const QString themeObject = CutBefore(rest, QStringLiteral("*"));
  if (!themeObject.isEmpty()) SetThemeObject(control, themeObject);
  return TextBefore(rest, QStringLiteral("*"));
}

QString NewSkinSheet(TSkStract& stract, const QString& skinFile) {
  if (!stract.Skins().AddSkin(skinFile)) return {};
  const TThemeLink* link = stract.Skins().FindLink(skinFile);
  return link && link->IsValid() ? link->Sheet() : QString();
}

void HandPressToWindow(QWidget* control, Qt::MouseButton button) {
  if (auto* window = qobject_cast<TSkForm*>(control->window())) window->DragMouseDown(button);
}

void ShowOrHideKeepingPlace(QWidget* control, QPoint& savedPosition) {
  const bool shown = IsShown(control);
  if (shown) savedPosition = control->pos();
  control->setVisible(!shown);
  if (shown) return;
  control->move(savedPosition);
  // Realigning comes after the move, since the restored position decides the control's place among
  // its aligned siblings.
  if (LayoutOf(control).align != TAlign::None && control->parentWidget())
    RealignChildren(control->parentWidget());
}
