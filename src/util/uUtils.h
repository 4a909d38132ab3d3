#pragma once
// Shared conversions, path and shell helpers.
#include <QColor>
#include <QFont>
#include <QImage>
#include <QRect>
#include <QString>
#include <QStringList>
#include <functional>
#include <stdexcept>

// A property text that is not the number or colour it must be. Loaders catch it and name the key.
class ConversionError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Texts
QString CutBefore(QString& text, const QString& separator);
void CutBeforeLast(QString& text, const QString& separator);
QString TextBefore(const QString& text, const QString& separator);
QString TakeLeading(int count, QString& text);
QString ShortenAtWord(const QString& text, int length);
void CopyNames(const QStringList& nameValueList, QStringList& target);
// progress (may be empty) receives the index of each line tried plus one.
int FindInList(const QStringList& list, const QString& text, int startIndex, bool prefix,
               const std::function<void(int)>& progress = {});

// Paths and folders
QString ProgramFolder();                   // with trailing separator
void SetProgramFolder(const QString& folder);  // --course DIR; empty: the executable's folder
QString ResolveProgramPath(const QString& fileName);
QString AddBackslash(const QString& path);
QString RemoveBackslash(const QString& path);
constexpr int kCsidlAppData = 0x1A;
QString SpecialFolderPath(int folderId);
QString WindowsFolder();
QString WindowPlacementText(bool maximized, const QRect& bounds);

// Values read from property texts
bool ParseBool(const QString& text, bool defaultValue);
QString BoolText(bool value);
QColor ParseColor(const QString& text);  // throws ConversionError
QString SwapHexRGB(const QString& text);
int ParseInteger(const QString& text);   // decimal; throws ConversionError
void ApplyFontSpec(QFont& font, QColor& color, const QString& spec);  // throws ConversionError
bool IsEven(int value);

// Operating system
int DriveKindOf(const QString& path);
int ProgramDriveKind();
bool OpenWithShell(const QString& file, const QString& parameters, const QString& verb);
bool SetWallpaper(const QString& picturePath, bool tile);
QString DefaultPrinterName();
// The message window of the printing subsystem registers itself here; until then a message box.
void SetPrinterMessageHandler(std::function<void(const QString&)> handler);
bool PrinterMissing(const QString& message);
QByteArray BitmapToJpeg(const QImage& bitmap, int quality);  // empty for a null image
