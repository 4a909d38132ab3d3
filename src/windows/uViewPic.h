// TfrmViewPic, the picture window: a picture linked from a page, enlarged in a modal window of its
// own that grows to the picture or fills the screen, with commands to save the picture and to make
// it the desktop wallpaper.
#pragma once
#include <QPointer>
#include <QString>
#include <memory>

#include "platform/Seam.h"
#include "structure/CommandTable.h"
#include "structure/skForm.h"

class TSkHtml;
class TSkStract;

class TfrmViewPic : public TSkForm {
  Q_OBJECT
 public:
  explicit TfrmViewPic(QWidget* owner = nullptr);
  ~TfrmViewPic() override;

  QPointer<TSkHtml> PictureView;  // the html object "html"; none without the structure file
  QString PictureName;            // as the link wrote it
  QString DocumentPath;           // the document that held the link

  // Shows the picture and sizes the window to it; false, after the pack's message, when the picture
  // is found nowhere.
  bool ShowPictureFile(const QString& documentFile, const QString& pictureName);
  // PictureName resolved against the folder of DocumentPath.
  QString ShownPicturePath() const;
  TSkStract* Structure() const { return stract_.get(); }
  // The commands the window's owner callback runs, for the course checker.
  static QStringList CommandNames();

  // What the window asks of the learner and of the desktop; tests replace them.
  using SaveDialogSeam = platform::Seam<QString(QWidget* owner, const QString& suggestedFile, const QString& filter)>;
  using WallpaperSeam = platform::Seam<bool(const QString& bitmapFile, bool tile, QString* why)>;
  static SaveDialogSeam AskSaveFileName;  // the chosen file; empty when cancelled
  static WallpaperSeam SetWallpaper;      // SetDesktopWallpaper

 private:
  void FormCreate();
  static const TCommandTable<TfrmViewPic>& Commands();
  void HandlePictureCommand(const RHelpAction& action);
  void FitToPicture();
  void SavePictureAs();
  void SetAsWallpaper();

  std::unique_ptr<TSkStract> stract_;
};

// Opens the picture of a link of the document enlarged, modally, and destroys the window when it
// closes. True: the click was served (also when only a message could be shown).
bool ShowPictureWindow(const QString& documentFile, const QString& pictureName);
