#pragma once
// The main window: built from struct_main.txt; owns the application logic the structure engine
// cannot express.
#include <QString>
#include <memory>

#include "skForm.h"

class TSkStract;

class TfrmMain : public TSkForm {
  Q_OBJECT
 public:
  explicit TfrmMain(const QString& returnProgram, QWidget* owner = nullptr);
  ~TfrmMain() override;

  TSkStract& Structure() const { return *stract_; }
  const QString& ReturnProgram() const { return returnProgram_; }

 protected:
  bool event(QEvent* event) override;

 private:
  void FormCreate();
  void FormActivate();
  void FormDestroy();

  bool activated_ = false;
  bool movedUp_ = false;
  QString returnProgram_;
  std::unique_ptr<TSkStract> stract_;
};
