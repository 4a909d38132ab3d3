/*
 * Builds the go-to-page dialog on a fixed client area of 231 by 138 pixels and ends it with accept
 * or reject. The owner sets the upper limit and the value of PageNum before exec and reads the
 * value back after an accept. The dialog itself knows only the lower limit, 1.
 */
#include "printing/Gopage.h"

#include <QGroupBox>
#include <QKeyEvent>

#include "controls/ControlKeys.h"
#include "controls/skButton.h"
#include "controls/skLabel.h"
#include "controls/skSpinEdit.h"

namespace {

const QString kThemeObject = QStringLiteral("default");

QFont Tahoma(bool bold) {
  QFont font(QStringLiteral("Tahoma"));
  // A size in pixels keeps the text fitting the fixed pixel rectangles whatever the screen's dpi.
  font.setPixelSize(11);
  font.setBold(bold);
  return font;
}

TSkButton* MakeButton(QWidget* parent, const QRect& place, const QString& caption) {
  auto* button = new TSkButton(parent);
  SetThemeObject(button, kThemeObject);
  button->setGeometry(place);
  button->setFont(Tahoma(false));
  button->SetCaption(caption);
  return button;
}

}  // namespace

TGoPageForm::TGoPageForm(QWidget* owner)
    : TFixedDialog(owner, QStringLiteral("Перейти на страницу"), QSize(231, 138), Border::Dialog) {
  setFont(Tahoma(true));
  QPalette colours = palette();
  colours.setColor(QPalette::WindowText, Qt::black);
  setPalette(colours);

  lbIMessage = new TSkLabel(Client());
  SetThemeObject(lbIMessage, kThemeObject);
  lbIMessage->setGeometry(8, 8, 217, 13);
  lbIMessage->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
  lbIMessage->SetFullCaption(QStringLiteral("Перейти на страницу"));

  GroupBox = new QGroupBox(Client());
  SetThemeObject(GroupBox, kThemeObject);
  GroupBox->setGeometry(8, 32, 217, 65);
  GroupBox->setContentsMargins(12, 12, 12, 12);

  // A child of the group box: its place counts from that box's corner, so in the client area it
  // starts at 80, 56.
  PageNum = new TSkSpinEdit(GroupBox);
  SetThemeObject(PageNum, kThemeObject);
  PageNum->setGeometry(72, 24, 81, 23);
  PageNum->setMinimum(1);
  PageNum->setValue(1);

  OKBtn = MakeButton(Client(), QRect(40, 104, 75, 25), QStringLiteral("Ok"));
  connect(OKBtn, &QAbstractButton::clicked, this, &TGoPageForm::OKBtnClick);
  CancelBtn = MakeButton(Client(), QRect(120, 104, 75, 25), QStringLiteral("Отмена"));
  connect(CancelBtn, &QAbstractButton::clicked, this, &TGoPageForm::CancelBtnClick);
}

bool TGoPageForm::eventFilter(QObject* watched, QEvent* event) {
  // Null for a watched object that is no widget. The window test below leaves keys of other
  // top-level windows alone.
  const auto* widget = qobject_cast<const QWidget*>(watched);
  if (event->type() == QEvent::KeyRelease && widget && widget->window() == this &&
      static_cast<const QKeyEvent*>(event)->key() == Qt::Key_Escape) {
    CancelBtnClick();
    return true;
  }
  return TFixedDialog::eventFilter(watched, event);
}
