#include "structure/uFORM.h"

#include <QApplication>

TfrmFORM::TfrmFORM(QWidget* owner) : TSkForm(owner) {
  // The component name its saved position is filed under.
  setObjectName(QStringLiteral("frmFORM"));
  resize(783, 540);
  QPalette buttonFace = palette();
  buttonFace.setColor(QPalette::Window, buttonFace.color(QPalette::Button));
  setPalette(buttonFace);
  // The 8-point dialog font of the original layout, in the desktop's sans face.
  QFont dialogFont = QApplication::font();
  dialogFont.setPointSize(8);
  setFont(dialogFont);
}
