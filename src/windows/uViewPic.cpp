#include "windows/uViewPic.h"

#include <QApplication>
#include <QFileDialog>
#include <QImage>
#include <QScreen>
#include <QWebEngineView>

#include "html/skHTML.h"
#include "pack/gPack.h"
#include "pack/gPackUtils.h"
#include "platform/Folders.h"
#include "platform/LogicalNames.h"
#include "platform/Messages.h"
#include "platform/Wallpaper.h"
#include "structure/skUseStract.h"
#include "util/uUtils.h"
#include "windows/PictureWindowRules.h"

namespace {

const QString kResourceCaption = QStringLiteral("Увеличенное изображение");
// Until the structure file sizes the window.
const QSize kResourceSize(234, 156);

const QString kStructure = QStringLiteral("struct_viewpic.txt");

// The bytes of the picture shown; none, after the pack's message, when it is found nowhere.
std::optional<TPackBytes> ReadPicture(const QString& path) {
  TPackBytes bytes = ReadPackBytes(path);  // the pack names a file it lacks
  if (!PackFileExists(path)) return std::nullopt;
  return bytes;
}

QString ShowSaveDialog(QWidget* owner, const QString& suggestedFile, const QString& filter) {
  return QFileDialog::getSaveFileName(owner, QStringLiteral("Сохранить рисунок"), suggestedFile, filter);
}

}  // namespace

TfrmViewPic::SaveDialogSeam TfrmViewPic::AskSaveFileName(ShowSaveDialog);
TfrmViewPic::WallpaperSeam TfrmViewPic::SetWallpaper(platform::SetDesktopWallpaper);

TfrmViewPic::TfrmViewPic(QWidget* owner) : TSkForm(owner) {
  setObjectName(QStringLiteral("frmViewPic"));
  setWindowTitle(kResourceCaption);
  resize(kResourceSize);
  FormCreate();
}

TfrmViewPic::~TfrmViewPic() = default;

void TfrmViewPic::FormCreate() {
  stract_ = std::make_unique<TSkStract>(this, kStructure);
  stract_->SetBuiltInStructure(QStringLiteral(":/builtin/struct_viewpic.txt"));
  stract_->SetOwnerCallback([this](const RHelpAction& action) { HandlePictureCommand(action); });
  stract_->LoadStructure();
  PictureView = stract_->Get<TSkHtml>(QStringLiteral("html"));
  if (!PictureView) return;
  // The learner moves a large picture with the mouse; the window fits the picture at its own size.
  PictureView->SetDragScroll(true);
  PictureView->SetPageTools(false);
}

QString TfrmViewPic::ShownPicturePath() const {
  return ResolveDiskPath(PictureName, platform::FolderOfName(DocumentPath));
}

bool TfrmViewPic::ShowPictureFile(const QString& documentFile, const QString& pictureName) {
  DocumentPath = documentFile.isEmpty() ? ProgramFolder() : documentFile;
  PictureName = pictureName;
  if (!PictureView || !ReadPicture(ShownPicturePath())) return false;
  const QString shown = PictureView->ShowPicture(DocumentPath, PictureName);
  const QString captionFile = CaptionFileOf(shown);
  if (PackFileExists(captionFile)) {
    if (const std::optional<QString> caption = CaptionFromBytes(ReadPackBytes(captionFile).View()))
      setWindowTitle(*caption);
  }
  PictureView->WaitUntilLoaded();
  FitToPicture();
  return true;
}

// Grows to show the whole picture; a picture larger than the work area gets the whole screen.
void TfrmViewPic::FitToPicture() {
  if (!PictureView->UpdateScrollState()) return;
  const RScrollState& state = PictureView->ScrollState();
  // The view's own size, not the page's: the page learns of a resized view a moment later.
  const QSize needed = NeededWindowSize({state.width, state.height}, size(), PictureView->Viewer()->size());
  const QSize workArea = screen() ? screen()->availableGeometry().size() : needed;
  SuspendPainting();
  if (FitsWorkArea(needed, workArea)) {
    if (IsFrameMaximized()) ToggleMaximized();
    SetMinimumFrameSize(needed.width(), needed.height());
  } else {
    const bool shown = isVisible();
    setWindowFlag(Qt::WindowStaysOnTopHint, true);  // hides a shown window
    SetHideCaption(true);
    if (shown) show();
    if (!IsFrameMaximized()) ToggleMaximized();
  }
  ResumePainting();
  SyncClientGeometry();
}

const TCommandTable<TfrmViewPic>& TfrmViewPic::Commands() {
  static const TCommandTable<TfrmViewPic> commands{
      UnknownCommand::ShowName,
      {{QStringLiteral("save_as"), [](TfrmViewPic& w) { w.SavePictureAs(); }},
       {QStringLiteral("wallpaper"), [](TfrmViewPic& w) { w.SetAsWallpaper(); }}}};
  return commands;
}

QStringList TfrmViewPic::CommandNames() { return Commands().Names(); }

void TfrmViewPic::HandlePictureCommand(const RHelpAction& action) { Commands().Run(*this, action); }

// The picture's own bytes, unchanged, whatever its kind.
void TfrmViewPic::SavePictureAs() {
  const QString extension = platform::LowerExtensionOf(PictureName);
  const QString filter = QStringLiteral("Рисунок (*%1)").arg(extension);
  const QString target = AskSaveFileName(this, platform::FileNameOfName(PictureName), filter);
  if (target.isEmpty()) return;
  const std::optional<TPackBytes> bytes = ReadPicture(ShownPicturePath());
  if (!bytes) return;
  WriteFileAtomically(target, bytes->Borrowed());
}

// The picture is decoded by its content, so a GIF or PNG picture becomes wallpaper as a JPEG does.
void TfrmViewPic::SetAsWallpaper() {
  QImage picture;
  try {
    picture = LoadPackBitmap(ShownPicturePath());
  } catch (const PictureError& error) {
    ShowPictureError(error);
    return;
  }
  const QString target = platform::WindowsFolder() + QStringLiteral("Sailboat.bmp");
  if (!WriteFileAtomically(target, BitmapToBmp(picture))) return;
  QString why;
  if (!SetWallpaper(target, false, &why)) platform::ShowMessage(platform::MessageKind::Warning, why);
}

bool ShowPictureWindow(const QString& documentFile, const QString& pictureName) {
  const auto window = std::make_unique<TfrmViewPic>(QApplication::activeWindow());
  // A structure without a view has had the engine's report.
  if (!window->PictureView) return true;
  // Shown before it is filled: a hidden view's page keeps the size it had.
  window->setWindowModality(Qt::ApplicationModal);
  window->show();
  if (window->ShowPictureFile(documentFile, pictureName) && window->isVisible()) window->exec();
  return true;
}
