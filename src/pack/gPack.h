#pragma once
// The content pack: one archive of every course file, read by name; names it does not hold come
// from the disk.
#include <QBuffer>
#include <QByteArray>
#include <QString>
#include <cstdint>
#include <vector>

// Every scrambled byte is XORed with this; the pack tool writes with the same value.
inline constexpr std::uint8_t kPackScrambleMask = 0xA5;
inline constexpr char kPackSignature[3] = {'B', 'M', 'A'};
inline constexpr int kPackHeaderSize = 15;

struct TData {
  std::uint8_t nameLength = 0;
  QByteArray name;  // Windows-1251 bytes as stored
  std::uint32_t offset = 0;
  std::uint32_t size = 0;
  std::uint8_t flag = 0;
};

// The one open pack of the process.
struct TDatPack {
  std::int64_t directoryOffset = 0;
  std::int32_t entryCount = 0;
  std::vector<TData> directory;
  QString packFileName;  // empty when none is open
  QString packFolder;    // with trailing separator; the program folder when none was opened
};

const TDatPack& PackState();

bool OpenPack(const QString& path);
void ClosePack();
// Index of the record the name denotes (the last of equal names), or -1.
int FindPackEntry(const QString& name);
int FindPackEntryKey(QByteArrayView lowerCaseKey);
// The entry's bytes, unscrambled; false (and a message naming the entry and the pack) when the entry
// runs past the end of the pack.
bool ReadPackEntry(int index, QByteArray& out);
void ReadPackFile(QBuffer& stream, const QString& name);
bool PackFileExists(const QString& name);
QString StripPackFolder(const QString& name, const QString& folder);
QString ResolveDiskPath(const QString& name, const QString& baseFolder);
// The pack key of a requested name: StripPackFolder with the pack folder, Windows-1251, lower case.
QByteArray PackKeyOf(const QString& name);

// The whole of one file, from the pack or the disk, positioned at 0; empty when found nowhere.
class TPack : public QBuffer {
 public:
  explicit TPack(const QString& name);
};
