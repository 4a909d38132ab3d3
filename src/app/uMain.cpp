#include "uMain.h"

#include <QEvent>

#include "gPack.h"
#include "skUseStract.h"
#include "uUtils.h"

TfrmMain::TfrmMain(const QString& returnProgram, QWidget* owner)
    : TSkForm(owner), returnProgram_(returnProgram) {
  setObjectName("frmMain");
  FormCreate();
}

TfrmMain::~TfrmMain() { FormDestroy(); }

void TfrmMain::FormCreate() {
  activated_ = false;
  // Without a pack every file is read from the disk.
  OpenPack(ResolveProgramPath("interface.dat"));
  stract_ = std::make_unique<TSkStract>(this, "struct_main.txt");
  stract_->LoadStructure();
  stract_->CloseSplash();
}

void TfrmMain::FormDestroy() {
  // The interpreter destroys every control and saves what it keeps before the pack goes away.
  stract_.reset();
  ClosePack();
}

bool TfrmMain::event(QEvent* event) {
  if (event->type() == QEvent::WindowActivate) FormActivate();
  return TSkForm::event(event);
}

void TfrmMain::FormActivate() {
  if (!movedUp_) {
    move(x(), y() - 11);
    movedUp_ = true;
  }
  activated_ = true;
}
