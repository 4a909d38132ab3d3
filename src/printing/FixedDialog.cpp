#include "printing/FixedDialog.h"

#include <QApplication>
#include <QStackedWidget>

TFixedDialog::TFixedDialog(QWidget* owner, const QString& caption, QSize clientSize, Border border)
    : TSkForm(owner), clientSize_(clientSize) {
  setWindowTitle(caption);
  SetFrameThemeObject(QStringLiteral("default"));
  if (border == Border::Dialog) {
    SetDialog(true);
    EscCloses = false;  // the dialogs handle their keys themselves
  } else {
    SetSizeable(false);
  }
  client_ = EnsureNotebook()->widget(0);
  // A plain window's face, whatever colour the frame's sheet gives the window.
  QPalette face = client_->palette();
  face.setColor(QPalette::Window, QApplication::palette().color(QPalette::Window));
  client_->setPalette(face);
  client_->setAutoFillBackground(true);
  FitClient();
}

void TFixedDialog::FitClient() {
  SyncClientGeometry();
  const QSize frame = size() - ClientSize();
  setFixedSize(clientSize_ + frame);
  SyncClientGeometry();
}

// The owner's sheet reaches the frame only after construction.
void TFixedDialog::setVisible(bool visible) {
  if (visible) {
    ensurePolished();
    FitClient();
  }
  TSkForm::setVisible(visible);
}
