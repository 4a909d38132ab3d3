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
  // A text that quotes content: what() is a C string, so its control characters are made visible
  // first (a NUL would end it).
  explicit ConversionError(const QString& text);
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
QString ProgramFolder();                       // with trailing separator; on any thread
QString ExecutableFolder();                    // the running executable's, with trailing separator
void SetProgramFolder(const QString& folder);  // --course DIR; empty: the executable's folder
QString ResolveProgramPath(const QString& fileName);
// Appends '\' unless the path is empty or already ends with '\' or '/' (so ProgramFolder() + ... works).
QString AddBackslash(const QString& path);
// Removes one trailing '\' (a trailing '/' stays).
QString RemoveBackslash(const QString& path);
constexpr int kCsidlAppData = 0x1A;
QString SpecialFolderPath(int folderId);
QString WindowsFolder();
QString WindowPlacementText(bool maximized, const QRect& bounds);

// Values read from property texts
bool ParseBool(const QString& text, bool defaultValue);
QString BoolText(bool value);
// "#RRGGBB" or "[$]BBGGRR" (hex, low byte red). Throws ConversionError
// "\"text\" — не цвет: нужно шестнадцатеричное число BBGGRR или #RRGGBB", also for an empty text.
QColor ParseColor(const QString& text);
QString SwapHexRGB(const QString& text);
// The platform's text-to-integer conversion: leading blanks, optional sign, decimal digits or "$"/"0x" hex
// (32 bits), nothing after. Throws ConversionError "\"abc\" — не целое число".
int ParseInteger(const QString& text);
// "name*size*colour*styles"; size in points (negative: pixels, 0: unchanged), at most kMaxFontSize
// either way. Throws ConversionError.
inline constexpr int kMaxFontSize = 1000;
void ApplyFontSpec(QFont& font, QColor& color, const QString& fontText);
bool IsEven(int value);

// Operating system
int DriveKindOf(const QString& path);
int ProgramDriveKind();
bool OpenWithShell(const QString& file, const QString& parameters, const QString& verb);
// Writes "Wallpaper" and "TileWallpaper" under "Control Panel\Desktop" of the user's registry, then
// sets the desktop; when that cannot be done, shows why (a warning) and returns false.
bool SetWallpaper(const QString& picturePath, bool tile);
QString DefaultPrinterName();
// The message window of the printing subsystem registers itself here; until then a message box.
void SetPrinterMessageHandler(std::function<void(const QString&)> handler);
bool PrinterMissing(const QString& message);
QByteArray BitmapToJpeg(const QImage& bitmap, int quality);  // empty for a null image
QByteArray BitmapToBmp(const QImage& bitmap);                // empty for a null image
// platform::WriteFileAtomically, saying a failure in a message that names the file and why.
bool WriteFileAtomically(const QString& path, const QByteArray& bytes);
