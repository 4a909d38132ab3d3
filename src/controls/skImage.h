#pragma once
// TSkImage, the image of structure files: a picture from the content pack, fitted to its parent
// when scaling is on, that the learner can save as JPEG or set as the desktop wallpaper.
#include <QImage>
#include <QString>
#include <QWidget>

#include "controls/ControlKeys.h"
#include "controls/PictureFit.h"
#include "pack/gPackUtils.h"
#include "platform/Seam.h"

class QMenu;

class TSkImage : public QWidget, public TSkActionControl, public ISkScalable {
  Q_OBJECT
 public:
  static constexpr Kind kKind = Kind::Image;
  explicit TSkImage(QWidget* parent);

  RFitLimits Limits;
  bool Center = false;       // the picture drawn in the middle of the control
  bool MovesWindow = false;  // a press on the picture drags the window

  bool ScaleToFit() const { return scaleToFit_; }
  bool ScalingSuspended() const { return scalingSuspended_; }
  bool Busy() const { return busy_; }
  // The name as the key or command gave it.
  QString FileName() const { return fileName_; }
  // The size of the picture file when it was loaded.
  QSize LoadedSize() const { return loadedSize_; }
  const QImage& Picture() const { return picture_; }

  void LoadPicture(const QString& name);
  void SetScale(bool on);
  void SuspendScaling() override;
  void ResumeScaling() override;
  // Fits the picture to the parent (with honour, only while scaling is on); the control takes the
  // fitted size. True when the picture changed size.
  bool FitBitmap(QImage& picture, bool honour);
  bool NeedsRefit() const;
  void Resized();
  void SetContextMenu(QMenu* menu);
  // The picture as loaded, unscaled, as JPEG of quality 90 into the file the learner chooses.
  void SaveAsJpeg();
  // The picture as loaded, unscaled, as the bitmap "wallp.bmp" of the wallpaper folder, untiled.
  void SetAsWallpaper();

  // The save-picture dialog: the chosen file, empty when cancelled.
  using SaveDialogSeam = platform::Seam<QString(QWidget* parent, const QString& filter)>;
  static SaveDialogSeam SavePictureDialog;
  static const QString kSaveFilter;

  void ApplyKey(TSkStract& stract, const QString& key, const QString& value) override;
  // The keys of the kind, known without a control.
  static const KeyTable<TSkImage>& Keys();
  std::optional<RHelpAction> EventAction(TSkStract& stract) override;
  QVariantMap DumpFacts() const override;

 signals:
  void clicked();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  // The loaded picture fitted to the parent again; the decoded picture is kept, so a resize costs one
  // resampling and no decoding.
  void ShowFitted();
  void Show(const QImage& picture);

  bool scaleToFit_ = false;
  bool scalingSuspended_ = false;
  bool scaleBeforeSuspension_ = false;
  bool busy_ = false;
  QString fileName_;
  QSize loadedSize_;
  QImage unscaled_;  // as decoded
  QImage picture_;   // as shown
  QMenu* contextMenu_ = nullptr;
};
