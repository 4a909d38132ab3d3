#pragma once
// The base of the small dialogs with a fixed layout: a skinned frame with the theme object
// "default", a caption and a client area of a given size that holds the dialog's controls.
#include <QSize>
#include <QString>

#include "structure/skForm.h"

class TFixedDialog : public TSkForm {
  Q_OBJECT
 public:
  enum class Border { Standard, Dialog };
  TFixedDialog(QWidget* owner, const QString& caption, QSize clientSize, Border border);
  // Where the controls go; its origin is the client area's top left.
  QWidget* Client() const { return client_; }

 public:
  void setVisible(bool visible) override;

 private:
  // Sizes the window so that the client area has its size inside the frame the sheets give.
  void FitClient();

  QSize clientSize_;
  QWidget* client_;
};
