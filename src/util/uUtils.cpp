/*
 * Turns property texts into numbers, colours, fonts and flags, cuts strings, resolves file names
 * and wraps platform calls. ParseColor and ParseInteger throw ConversionError with the refused
 * text quoted, and ApplyFontSpec lets their errors pass to its caller. SetProgramFolder stores an
 * absolute folder, ProgramFolder returns it or falls back on the executable's folder, and
 * ResolveProgramPath puts relative names behind it. Two values are shared by the whole process:
 * that folder, guarded by a mutex, and the handler for printer messages.
 */
#include "util/uUtils.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QPainter>

#include <limits>
#include <mutex>

#include "platform/AtomicFile.h"
#include "platform/Drives.h"
#include "platform/Folders.h"
#include "platform/LogicalNames.h"
#include "platform/Messages.h"
#include "platform/Printers.h"
#include "platform/Registry.h"
#include "platform/Shell.h"
#include "platform/Wallpaper.h"

namespace {

// Pages are answered on a thread of their own, which asks for the program folder too.
struct RProgramFolderOverride {
  std::mutex mutex;
  QString folder;
};

// A function-local static is built on first use and C++ makes that construction thread-safe, so
// the mutex exists before two threads can compete for it.
RProgramFolderOverride& ProgramFolderOverride() {
  static RProgramFolderOverride chosen;
  return chosen;
}

// Returns a copy made while the lock is held. A reference would let another thread replace the
// text while the caller still reads it.
QString ChosenProgramFolder() {
  RProgramFolderOverride& chosen = ProgramFolderOverride();
  const std::lock_guard lock(chosen.mutex);
  return chosen.folder;
}

void ChooseProgramFolder(QString folder) {
  RProgramFolderOverride& chosen = ProgramFolderOverride();
  const std::lock_guard lock(chosen.mutex);
  chosen.folder = std::move(folder);
}

// While the stored function is empty, PrinterMissing shows a message box itself.
std::function<void(const QString&)>& PrinterMessageHandler() {
  static std::function<void(const QString&)> handler;
  return handler;
}

// "/opt/course" becomes "/opt/course/" and "/" stays as it is, so callers can append a file name
// directly.
QString WithTrailingSlash(QString folder) {
  if (!folder.endsWith(QLatin1Char('/'))) folder += QLatin1Char('/');
  return folder;
}

int HexDigit(QChar c) {
  const char16_t u = c.unicode();
  if (u >= '0' && u <= '9') return u - '0';
  if (u >= 'a' && u <= 'f') return u - 'a' + 10;
  if (u >= 'A' && u <= 'F') return u - 'A' + 10;
  return -1;
}

// The platform's text-to-integer conversion: leading blanks, an optional sign, then decimal digits
// or "$"/"0x" and hexadecimal digits (at most 32 bits, taken as a signed number), and nothing after.
bool TryParseInteger(const QString& text, int* result) {
  qsizetype i = 0;
  const qsizetype n = text.size();
  while (i < n && text[i] == QLatin1Char(' ')) ++i;
  bool negative = false;
  if (i < n && (text[i] == QLatin1Char('-') || text[i] == QLatin1Char('+'))) {
    negative = text[i] == QLatin1Char('-');
    ++i;
  }
  bool hex = false;
  // The prefix is looked for after the sign, so "-$10" is read as -16.
  if (i < n && text[i] == QLatin1Char('$')) {
    hex = true;
    ++i;
  } else if (i + 1 < n && text[i] == QLatin1Char('0') &&
             (text[i + 1] == QLatin1Char('x') || text[i + 1] == QLatin1Char('X'))) {
    hex = true;
    i += 2;
  }
  // Refuses texts with no digits at all, such as "", "-" or "$". The loop below would not run for
  // them and they would pass as 0.
  if (i >= n) return false;
  qint64 value = 0;
  for (; i < n; ++i) {
    if (hex) {
      const int d = HexDigit(text[i]);
      if (d < 0) return false;
      value = value * 16 + d;
      // Tested after each digit, so the 64-bit value cannot overflow however long the text is.
      if (value > 0xFFFFFFFFLL) return false;
    } else {
      const char16_t u = text[i].unicode();
      if (u < '0' || u > '9') return false;
      value = value * 10 + (u - '0');
      // One more than the largest int is let through here, because 2147483648 is valid behind a
      // minus. The range test after the sign is applied refuses it without one.
      if (value > qint64(std::numeric_limits<int>::max()) + 1) return false;
    }
  }
  if (hex) {
    auto bits = static_cast<quint32>(value);
    // Unsigned negation wraps by definition where a signed one could overflow. "$FFFFFFFF" gives
    // -1, and "-$FFFFFFFF" gives 1.
    if (negative) bits = 0u - bits;
    *result = static_cast<int>(bits);
    return true;
  }
  if (negative) value = -value;
  if (value > std::numeric_limits<int>::max() || value < std::numeric_limits<int>::min()) return false;
  *result = static_cast<int>(value);
  return true;
}

[[noreturn]] void ThrowConversion(const QString& message) { throw ConversionError(message); }

}  // namespace

ConversionError::ConversionError(const QString& text)
    : std::runtime_error(platform::WithVisibleControls(text).toStdString()) {}

// ---------------------------------------------------------------------------------------------
// Texts

QString CutBefore(QString& text, const QString& separator) {
  // With "*" as separator, "a*b*c" returns "a" and leaves "b*c" in text, so repeated calls take
  // field after field. Without a separator the whole text is returned and text is emptied, which
  // makes further calls return empty fields. An empty separator counts as not found.
  const qsizetype at = separator.isEmpty() ? -1 : text.indexOf(separator);
  if (at < 0) {
    QString head = text;
    text.clear();
    return head;
  }
  QString head = text.left(at);
  text.remove(0, at + separator.size());
  return head;
}

void CutBeforeLast(QString& text, const QString& separator) {
  // "a*b*c" becomes "a*b": the part after the last separator is dropped with it. A text without
  // the separator is emptied, not kept.
  const qsizetype at = separator.isEmpty() ? -1 : text.lastIndexOf(separator);
  if (at < 0)
    text.clear();
  else
    text.truncate(at);
}

QString TextBefore(const QString& text, const QString& separator) {
  const qsizetype at = separator.isEmpty() ? -1 : text.indexOf(separator);
  return at < 0 ? text : text.left(at);
}

QString TakeLeading(int count, QString& text) {
  if (count <= 0) return {};
  // A text shorter than count is taken whole: 5 characters of "abc" return "abc" and leave text
  // empty.
  if (text.size() >= count) {
    QString head = text.left(count);
    text.remove(0, count);
    return head;
  }
  QString head = text;
  text.clear();
  return head;
}

QString ShortenAtWord(const QString& text, int length) {
  if (length <= 0 || text.size() < length) return text;
  // The head is one character shorter than length and is then cut at its last blank. "hello world"
  // with length 8 gives the head "hello w" and the result "hello...". A head without a blank is
  // returned as it is, without dots.
  const QString head = text.left(length - 1);
  const qsizetype blank = head.lastIndexOf(QLatin1Char(' '));
  if (blank < 0) return head;
  return head.left(blank) + QStringLiteral("...");
}

void CopyNames(const QStringList& nameValueList, QStringList& target) {
  for (const QString& line : nameValueList) {
    const qsizetype at = line.indexOf(QLatin1Char('='));
    // A line without "=" still adds an empty name, so the added entries keep the order and number
    // of the source lines. Names already in target stay.
    target.append(at < 0 ? QString() : line.left(at));
  }
}

int FindInList(const QStringList& list, const QString& text, int startIndex, bool prefix,
               const std::function<void(int)>& progress) {
  if (list.isEmpty()) return -1;
  // A negative start index searches from the first line; one past the end runs no step and gives
  // -1.
  for (int i = qMax(startIndex, 0); i < list.size(); ++i) {
    const bool found =
        prefix ? list[i].startsWith(text, Qt::CaseInsensitive) : list[i].contains(text, Qt::CaseInsensitive);
    // Called before the result is returned, so the matching line is reported too.
    if (progress) progress(i + 1);
    if (found) return i;
  }
  return -1;
}

// ---------------------------------------------------------------------------------------------
// Paths and folders

QString ProgramFolder() {
  // One copy serves both the test and the result, so a change made by another thread in between
  // cannot mix the two.
  const QString chosen = ChosenProgramFolder();
  return chosen.isEmpty() ? ExecutableFolder() : chosen;
}

QString ExecutableFolder() {
  if (QCoreApplication::instance() != nullptr)
    return WithTrailingSlash(QCoreApplication::applicationDirPath());
  // Before the application object exists: the folder of the running executable.
  const QString exe = QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath();
  // If the link cannot be resolved, the working directory stands in for the executable's folder.
  return WithTrailingSlash(exe.isEmpty() ? QDir::currentPath() : QFileInfo(exe).absolutePath());
}

void SetProgramFolder(const QString& folder) {
  if (folder.isEmpty()) {
    ChooseProgramFolder(QString());
    return;
  }
  const QString slashed = platform::WithSlashes(folder);
  // The path is made absolute now, so a later change of the working directory does not move the
  // program folder. cleanPath drops a trailing slash, which is why it is added again last.
  ChooseProgramFolder(WithTrailingSlash(QDir::cleanPath(QFileInfo(slashed).absoluteFilePath())));
}

QString ResolveProgramPath(const QString& fileName) {
  if (platform::IsAbsoluteName(fileName)) return fileName;
  // The leading backslash is dropped because ProgramFolder already ends with a separator: "\a.txt"
  // and "a.txt" name the same file.
  if (fileName.startsWith(QLatin1Char('\\'))) return ProgramFolder() + fileName.mid(1);
  return ProgramFolder() + fileName;
}

QString AddBackslash(const QString& path) {
  if (path.isEmpty() || platform::EndsWithSeparator(path)) return path;
  return path + QLatin1Char('\\');
}

QString RemoveBackslash(const QString& path) {
  if (path.endsWith(QLatin1Char('\\'))) return path.left(path.size() - 1);
  return path;
}

QString SpecialFolderPath(int folderId) {
  // Any other folder number gives an empty text, which callers have to expect.
  if (folderId != kCsidlAppData) return {};
  return platform::UserAppDataFolder().left(260);
}

QString WindowsFolder() { return platform::WindowsFolder(); }

QString WindowPlacementText(bool maximized, const QRect& bounds) {
  // The order is maximized flag, left, top, width, height: a normal window of 300 by 200 at 10, 20
  // gives "0#10#20#300#200".
  return QStringLiteral("%1#%2#%3#%4#%5")
      .arg(maximized ? 1 : 0)
      .arg(bounds.left())
      .arg(bounds.top())
      .arg(bounds.width())
      .arg(bounds.height());
}

// ---------------------------------------------------------------------------------------------
// Values read from property texts

bool ParseBool(const QString& text, bool defaultValue) {
  // Blanks around the word and its case do not matter, so " True " is true. Words other than the
  // four below, such as "yes", give the default.
  const QString value = text.trimmed().toLower();
  if (value == QLatin1String("true") || value == QLatin1String("1")) return true;
  if (value == QLatin1String("false") || value == QLatin1String("0")) return false;
  return defaultValue;
}

QString BoolText(bool value) { return value ? QStringLiteral("1") : QStringLiteral("0"); }

QColor ParseColor(const QString& text) {
  QString value = text;
  // "#FF8000" turns into "$0080FF", so both notations are read below as one number with red in the
  // low byte: red 255, green 128, blue 0.
  if (value.startsWith(QLatin1Char('#'))) value = QLatin1Char('$') + SwapHexRGB(value.mid(1));
  if (!value.startsWith(QLatin1Char('$'))) value.prepend(QLatin1Char('$'));
  // "$" and hexadecimal digits only: no sign, no blanks.
  bool ok = value.size() > 1 && value.size() <= 9;
  for (qsizetype i = 1; ok && i < value.size(); ++i) ok = HexDigit(value[i]) >= 0;
  if (!ok)
    ThrowConversion(
        QStringLiteral("\"%1\" — не цвет: нужно шестнадцатеричное число BBGGRR или #RRGGBB").arg(text));
  // At most eight digits have passed the test, so the value fits 32 bits and the conversion needs
  // no check. The byte above blue is ignored.
  const quint32 bgr = value.mid(1).toUInt(nullptr, 16);
  return QColor(static_cast<int>(bgr & 0xFF), static_cast<int>((bgr >> 8) & 0xFF),
                static_cast<int>((bgr >> 16) & 0xFF));
}

QString SwapHexRGB(const QString& text) {
  // Swapping needs three pairs of digits, so a text of five characters or fewer comes back
  // unchanged. "112233" becomes "332211"; characters after the sixth are dropped.
  if (text.size() <= 5) return text;
  return text.mid(4, 2) + text.mid(2, 2) + text.mid(0, 2);
}

int ParseInteger(const QString& text) {
  int value = 0;
  if (!TryParseInteger(text, &value)) ThrowConversion(QStringLiteral("\"%1\" — не целое число").arg(text));
  return value;
}

void ApplyFontSpec(QFont& font, QColor& color, const QString& fontText) {
  QString rest = fontText;
  // CutBefore takes the fields from left to right, and missing ones come out empty and change
  // nothing. "Arial*-12**bi" sets the family, a height of 12 pixels, bold and italic, and leaves
  // color alone. Fields are applied in turn, so when a later one throws, the earlier ones are
  // already set.
  const QString name = CutBefore(rest, QStringLiteral("*"));
  const QString size = CutBefore(rest, QStringLiteral("*"));
  const QString colour = CutBefore(rest, QStringLiteral("*"));
  const QString styles = CutBefore(rest, QStringLiteral("*"));
  if (!name.isEmpty()) font.setFamily(name);
  if (!size.isEmpty()) {
    const int points = ParseInteger(size);
    // No screen shows a larger font, and the sign of the smallest integer cannot be turned.
    if (points < -kMaxFontSize || points > kMaxFontSize)
      ThrowConversion(QStringLiteral("\"%1\" — не размер шрифта: нужно число от -%2 до %2")
                          .arg(size)
                          .arg(kMaxFontSize));
    // A negative size is a height in pixels, as the platform's fonts have it; 0 leaves the size.
    if (points > 0)
      font.setPointSize(points);
    else if (points < 0)
      font.setPixelSize(-points);
  }
  if (!colour.isEmpty()) color = ParseColor(colour);
  if (!styles.isEmpty()) {
    const QString lower = styles.toLower();
    // A styles field that is not empty decides all the styles: a letter that is absent switches
    // its style off, so "b" also removes italic and underline.
    font.setBold(lower.contains(QLatin1Char('b')));
    font.setItalic(lower.contains(QLatin1Char('i')));
    font.setUnderline(lower.contains(QLatin1Char('u')));
    font.setStrikeOut(false);
  }
}

// The remainder of a negative odd number is -1, so the comparison with 0 holds for negative values
// as well.
bool IsEven(int value) { return value % 2 == 0; }

// ---------------------------------------------------------------------------------------------
// Operating system

int DriveKindOf(const QString& path) { return platform::DriveKindOf(path); }

int ProgramDriveKind() { return platform::DriveKindOf(ProgramFolder()); }

bool OpenWithShell(const QString& file, const QString& parameters, const QString& verb) {
  return platform::ShellExecute(file, parameters, verb, QString());
}

bool SetWallpaper(const QString& picturePath, bool tile) {
  platform::RegistryStore& registry = platform::RegistryStore::User();
  const QString key = QStringLiteral("Control Panel\\Desktop");
  // The registry is written before the desktop is set, and both values stay there even if the call
  // below fails.
  registry.WriteString(key, QStringLiteral("Wallpaper"), picturePath);
  registry.WriteString(key, QStringLiteral("TileWallpaper"), BoolText(tile));
  QString why;
  if (platform::SetDesktopWallpaper(picturePath, tile, &why)) return true;
  platform::ShowMessage(platform::MessageKind::Warning, why);
  return false;
}

QString DefaultPrinterName() { return platform::DefaultPrinterName().left(255); }

void SetPrinterMessageHandler(std::function<void(const QString&)> handler) {
  PrinterMessageHandler() = std::move(handler);
}

bool PrinterMissing(const QString& message) {
  // The result answers whether the printer is missing, so true comes back after the message has
  // been delivered, whichever way it was shown.
  if (!DefaultPrinterName().isEmpty()) return false;
  const auto handler = PrinterMessageHandler();
  if (handler)
    handler(message);
  else
    platform::ShowMessage(platform::MessageKind::Information, message);
  return true;
}

QByteArray BitmapToJpeg(const QImage& bitmap, int quality) {
  if (bitmap.isNull()) return {};
  QImage image = bitmap;
  if (image.hasAlphaChannel()) {
    // JPEG has no transparency: lay the picture on white, as a bitmap shows it.
    QImage flat(image.size(), QImage::Format_RGB32);
    flat.fill(Qt::white);
    QPainter painter(&flat);
    painter.drawImage(0, 0, image);
    // Painting has to be finished before the picture is handed on, since an active painter still
    // holds flat.
    painter.end();
    image = flat;
  }
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  // The bounds also keep out -1, which Qt takes as a request for its default quality. A failed
  // save returns an empty array, not the part already written.
  if (!image.save(&buffer, "JPG", qBound(1, quality, 100))) return {};
  return bytes;
}

QByteArray BitmapToBmp(const QImage& bitmap) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  if (bitmap.isNull() || !bitmap.save(&buffer, "BMP")) return {};
  return bytes;
}

bool WriteFileAtomically(const QString& path, const QByteArray& bytes) {
  // The platform call returns an error text, and an empty one means success. The user has already
  // seen the message when false is returned.
  const QString error = platform::WriteFileAtomically(path, bytes);
  if (!error.isEmpty())
    platform::ShowMessage(platform::MessageKind::Error, QStringLiteral("Не удалось записать файл ") + error);
  return error.isEmpty();
}
