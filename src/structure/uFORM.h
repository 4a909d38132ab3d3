#pragma once
#include "skForm.h"

// A window opened from a structure file (form_show, the reading and message windows).
class TfrmFORM : public TSkForm {
  Q_OBJECT
 public:
  explicit TfrmFORM(QWidget* owner = nullptr);
};
