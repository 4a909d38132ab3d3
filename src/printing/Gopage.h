// TGoPageForm, the go-to-page dialog: asks for a page number within the limits the owner sets.
#pragma once
#include "printing/FixedDialog.h"

class QGroupBox;
class TSkButton;
class TSkLabel;
class TSkSpinEdit;

class TGoPageForm : public TFixedDialog {
  Q_OBJECT
 public:
  explicit TGoPageForm(QWidget* owner = nullptr);

  TSkLabel* lbIMessage;
  QGroupBox* GroupBox;
  TSkSpinEdit* PageNum;
  TSkButton* OKBtn;
  TSkButton* CancelBtn;

  void OKBtnClick() { accept(); }
  void CancelBtnClick() { reject(); }

 protected:
  // The window sees the keys of its controls first: Escape released anywhere in it cancels.
  bool eventFilter(QObject* watched, QEvent* event) override;
};
