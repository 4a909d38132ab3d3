/*
 * Shows a picture from the pack, fits it to the parent and keeps it centred there. The decoded
 * picture stays in unscaled_, and each fit starts from it, so repeated resizing does not add up
 * losses; picture_ is the copy that is painted. Resizes of the parent or of the control lead to
 * Resized, which refits if needed and then centres. Saving and the wallpaper use unscaled_.
 */
#include "controls/skImage.h"

#include <QDir>
#include <QFileDialog>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>

#include "pack/gPackUtils.h"
#include "platform/Messages.h"
#include "structure/skPopMenu.h"
#include "structure/skUseStract.h"
#include "util/uUtils.h"

namespace {

const QString kWallpaperFile = QStringLiteral("wallp.bmp");

// Dividing by 100.0 keeps the fraction: "75" gives 0.75, where integer division would give 0.
double PercentKey(const QString& value) { return ParseInteger(value) / 100.0; }

}  // namespace

const QString TSkImage::kSaveFilter = QStringLiteral("*.jpg (*.jpg);;*.* (*)");

TSkImage::SaveDialogSeam TSkImage::SavePictureDialog([](QWidget* parent, const QString& filter) {
  QFileDialog dialog(parent, QString(), QString(), filter);
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setDefaultSuffix(QStringLiteral("jpg"));
  return dialog.exec() == QDialog::Accepted ? dialog.selectedFiles().value(0) : QString();
});

// The picture follows its parent's size, whether or not anchors resize the control itself.
TSkImage::TSkImage(QWidget* parent) : QWidget(parent) {
  if (parent) parent->installEventFilter(this);
}

bool TSkImage::eventFilter(QObject* watched, QEvent* event) {
  if (watched == parentWidget() && event->type() == QEvent::Resize) Resized();
  // The resize is only observed; the parent still handles it.
  return QWidget::eventFilter(watched, event);
}

void TSkImage::LoadPicture(const QString& name) {
  if (name.isEmpty() || name == fileName_) return;
  // Kept even when loading fails, so the same name is not tried again and its message is not
  // repeated.
  fileName_ = name;
  QImage picture;
  try {
    picture = LoadPackBitmap(name);
  } catch (const PictureError& error) {
    ShowPictureError(error);
    return;
  }
  // Must be taken before FitBitmap, which replaces its argument with the scaled picture.
  unscaled_ = picture;
  loadedSize_ = picture.size();
  FitBitmap(picture, true);
  Show(picture);
  // The parent's layout may have sized this control before the picture came.
  Resized();
}

bool TSkImage::FitBitmap(QImage& picture, bool honour) {
  if (honour && !scaleToFit_) return false;
  const QWidget* parent = parentWidget();
  if (!parent) return false;
  const std::optional<QSize> fitted = FittedSize(picture.size(), parent->size(), Limits);
  if (!fitted) return false;
  resize(*fitted);
  // The control has taken the fitted size by now even if the result is false; false only means
  // that the pixels were left alone.
  if (*fitted == picture.size()) return false;
  // The fitted size already settles both sides, so the scaling must hit it exactly.
  picture = picture.scaled(*fitted, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
  return true;
}

bool TSkImage::NeedsRefit() const {
  if (!IsShown(this) || !scaleToFit_ || !parentWidget()) return false;
  // The leading :: reaches the free function, which the member of the same name hides.
  return ::NeedsRefit(loadedSize_, picture_.size(), parentWidget()->size(), Limits);
}

void TSkImage::Resized() {
  // ShowFitted can resize the control, whose resizeEvent calls this method again; the flag ends
  // that inner call.
  if (busy_) return;
  busy_ = true;
  // Centred after the refit, which may have changed the control's size.
  if (!fileName_.isEmpty() && NeedsRefit()) ShowFitted();
  // A control of 400x300 in a parent of 800x600 goes to (200, 150). One larger than its parent
  // gets a negative position and is cut equally on both sides.
  if (const QWidget* parent = parentWidget())
    move((parent->width() - width()) / 2, (parent->height() - height()) / 2);
  busy_ = false;
}

void TSkImage::ShowFitted() {
  const QWidget* parent = parentWidget();
  // Without a fitted size FitBitmap would leave the copy unscaled and Show would display it at
  // full size, so the present picture is kept instead.
  if (!parent || unscaled_.isNull() || !FittedSize(unscaled_.size(), parent->size(), Limits)) return;
  QImage picture = unscaled_;
  // Both callers have made sure that scaling is on, so FitBitmap need not ask again.
  FitBitmap(picture, false);
  Show(picture);
}

// Switching off leaves the picture at its present size; switching on refits at once.
void TSkImage::SetScale(bool on) {
  scaleToFit_ = on;
  if (on && !fileName_.isEmpty()) ShowFitted();
}

void TSkImage::SuspendScaling() {
  scaleBeforeSuspension_ = scaleToFit_;
  // With scaling off, a resize of the parent still centres the control but no longer refits the
  // picture.
  SetScale(false);
  scalingSuspended_ = true;
}

void TSkImage::ResumeScaling() {
  // Without a suspension there is no remembered state, and restoring it would switch scaling off.
  if (!scalingSuspended_) return;
  SetScale(scaleBeforeSuspension_);
  scalingSuspended_ = false;
}

void TSkImage::Show(const QImage& picture) {
  picture_ = picture;
  update();
}

void TSkImage::SaveAsJpeg() {
  if (fileName_.isEmpty()) return;
  const QString target = SavePictureDialog(this, kSaveFilter);
  if (target.isEmpty()) return;
  if (!unscaled_.isNull()) WriteFileAtomically(target, BitmapToJpeg(unscaled_, 90));
}

void TSkImage::SetAsWallpaper() {
  if (fileName_.isEmpty()) return;
  if (unscaled_.isNull()) return;
  const QString target = WindowsFolder() + kWallpaperFile;
  QDir().mkpath(WindowsFolder());
  // The wallpaper is changed only after the file has been written.
  if (WriteFileAtomically(target, BitmapToBmp(unscaled_))) SetWallpaper(target, false);
}

void TSkImage::SetContextMenu(QMenu* menu) {
  contextMenu_ = menu;
  setContextMenuPolicy(menu ? Qt::CustomContextMenu : Qt::DefaultContextMenu);
  // Drops the connection to an earlier menu, which would otherwise open as well. The new
  // connection has the menu as its context and ends when the menu is destroyed.
  disconnect(this, &QWidget::customContextMenuRequested, nullptr, nullptr);
  if (menu)
    connect(this, &QWidget::customContextMenuRequested, menu,
            [this, menu](const QPoint& at) { menu->popup(mapToGlobal(at)); });
}

void TSkImage::paintEvent(QPaintEvent*) {
  if (picture_.isNull()) return;
  QPainter painter(this);
  // For a control of 200x100 and a picture of 100x50 the centres are (99, 49) and (49, 24), so
  // drawing starts at (50, 25).
  const QPoint origin = Center ? rect().center() - picture_.rect().center() : QPoint();
  painter.drawImage(origin, picture_);
}

void TSkImage::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  Resized();
}

void TSkImage::mousePressEvent(QMouseEvent* event) {
  QWidget::mousePressEvent(event);
  if (MovesWindow) HandPressToWindow(this, event->button());
}

void TSkImage::mouseReleaseEvent(QMouseEvent* event) {
  QWidget::mouseReleaseEvent(event);
  // Releasing outside the control does not count, so a press can be abandoned by dragging away.
  if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) emit clicked();
}

const KeyTable<TSkImage>& TSkImage::Keys() {
  using I = TSkImage;
  static const KeyTable<I> keys = {
      {QStringLiteral("action"), ActionKey<I>},
      {QStringLiteral("anchor"), AnchorKey<I>},
      {QStringLiteral("load"), [](I& i, TSkStract&, const QString& v) { i.LoadPicture(v); }},
      {QStringLiteral("scale"), [](I& i, TSkStract&, const QString& v) { i.SetScale(ParseBool(v, false)); }},
      {QStringLiteral("max_scale"),
       [](I& i, TSkStract&, const QString& v) { i.Limits.maxScale = PercentKey(v); }},
      {QStringLiteral("min_scale"),
       [](I& i, TSkStract&, const QString& v) { i.Limits.minScale = PercentKey(v); }},
      {QStringLiteral("menu"),
       [](I& i, TSkStract& s, const QString& v) { i.SetContextMenu(s.Get<TSkPopMenu>(v)); }},
      {QStringLiteral("center"),
       [](I& i, TSkStract&, const QString& v) {
         i.Center = ParseBool(v, false);
         // Center is read only while painting, so the change needs a repaint to show.
         i.update();
       }},
      {QStringLiteral("move"),
       [](I& i, TSkStract&, const QString& v) { i.MovesWindow = ParseBool(v, false); }},
  };
  return keys;
}

void TSkImage::ApplyKey(TSkStract& stract, const QString& key, const QString& value) {
  RunKey(Keys(), *this, stract, key, value);
}

std::optional<RHelpAction> TSkImage::EventAction(TSkStract&) {
  return RHelpAction{ActionText(), 0, 0, 0, this};
}

QVariantMap TSkImage::DumpFacts() const {
  // "shown" is the size after fitting, and 0x0 before a picture is loaded.
  return {{QStringLiteral("file"), fileName_},
          {QStringLiteral("scale"), scaleToFit_},
          {QStringLiteral("shown"), QStringLiteral("%1x%2").arg(picture_.width()).arg(picture_.height())}};
}
