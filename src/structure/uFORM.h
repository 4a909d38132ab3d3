// TfrmFORM: a window opened from a structure file (form_show, the reading and message windows).
#pragma once
#include "structure/skForm.h"

class TfrmFORM : public TSkForm {
  Q_OBJECT
 public:
  explicit TfrmFORM(QWidget* owner = nullptr);
};
