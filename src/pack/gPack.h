// TPack and TDatPack, the content pack: one archive of every course file, read by name; names it does not
// hold come from the disk.
#pragma once
#include <QBuffer>
#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <cstdint>
#include <memory>
#include <optional>
#include <shared_mutex>
#include <vector>

#include "platform/MappedFile.h"

// Every scrambled byte is XORed with this; the pack tool writes with the same value.
inline constexpr std::uint8_t kPackScrambleMask = 0xA5;
inline constexpr char kPackSignature[3] = {'B', 'M', 'A'};
inline constexpr int kPackHeaderSize = 15;
inline constexpr int kPackDirectoryOffsetAt = 7;  // 8 bytes; the reader uses the low 32 bits
inline constexpr int kPackRecordFixedSize = 10;   // length byte, size, offset, flag
inline constexpr std::uint8_t kPackFlagScrambled = 1;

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
// OpenPack, unless the last OpenPack since ClosePack was given the same path: the pack is not read a
// second time, nor its damage said twice, when the start-up opened it before the main window does.
bool OpenPackOnce(const QString& path);
void ClosePack();

// The pack belongs to the user-interface thread, which alone opens and closes it. Another thread reads
// it (LocatePackFile, PackEntryStored, OpenPackDevice and the look-ups) only while it holds one of these:
// OpenPack and ClosePack wait until every one has gone, and the damage it finds is said on the
// user-interface thread. It must not wait for the user-interface thread while it holds one.
class TPackReading {
 public:
  TPackReading();

 private:
  std::shared_lock<std::shared_mutex> lock_;
};
// Index of the record the name denotes (the last of equal names), or -1.
int FindPackEntry(const QString& name);
int FindPackEntryKey(QByteArrayView lowerCaseKey);
// The same answer by walking the directory from its end, as the original reader did; kept to
// check the index against and to measure it.
int FindPackEntryByScan(QByteArrayView lowerCaseKey);
// The entry's bytes, unscrambled, in a buffer of their own; false (and the pack's message) when the
// entry runs past the end of the pack or the pack file has changed since it was opened.
bool ReadPackEntry(int index, QByteArray& out);

// An uninitialised buffer for the whole of an entry, as ReadPackEntry fills one: a large one is given
// huge pages where the system has them, since faulting in 4 KiB pages takes longer than the copy.
QByteArray FreshPackBuffer(qsizetype size);

// An entry as the mapped pack stores it (still scrambled when its flag says so), with the mapping
// that holds the bytes, so they stay readable after the pack is closed or opened again.
struct RStoredEntry {
  std::shared_ptr<const platform::TMappedFile> mapping;
  QByteArrayView bytes;
  bool scrambled = false;
};
// nullopt when the index is out of range, or, with the pack's message, when the entry runs past the
// end of the pack or the pack file has changed since it was opened (cut short, written over).
std::optional<RStoredEntry> PackEntryStored(int index);
// The entry's bytes, unscrambled, in a fresh buffer of their own, in one pass; on any thread.
QByteArray CopyOfStored(const RStoredEntry& stored);

// The bytes of one file without a copy where that can be: a plain entry where the pack lies mapped,
// a scrambled one unscrambled into a buffer its thread reuses once no TPackBytes holds it, a disk
// file read whole. They stay valid as long as the object lives, closing or reopening the pack included.
class TPackBytes {
 public:
  TPackBytes() = default;
  explicit TPackBytes(RStoredEntry stored);
  explicit TPackBytes(QByteArray owned);

  QByteArrayView View() const { return view_; }
  bool IsEmpty() const { return view_.isEmpty(); }
  // The bytes as a QByteArray that borrows them: valid while this object lives.
  QByteArray Borrowed() const { return QByteArray::fromRawData(view_.data(), view_.size()); }

 private:
  std::shared_ptr<const platform::TMappedFile> mapping_;  // null when the bytes are owned
  QByteArray owned_;
  QByteArrayView view_;
};
std::optional<TPackBytes> ReadPackEntryBytes(int index);
// ReadPackFile's rules and messages, without the copy.
TPackBytes ReadPackBytes(const QString& name);
// The pack's entry of a name as it is stored, without a message: nullopt for a name the pack does not
// hold and for a damaged entry, which ReadPackBytes would report. Its TPackBytes or copy may be made on
// any thread.
std::optional<RStoredEntry> PackEntryStoredQuietly(const QString& name);

// Where a requested name is read from: the pack first, the disk second; neither when both lack it.
struct RPackLocation {
  int entry = -1;
  QString diskPath;
};
RPackLocation LocatePackFile(const QString& name);

void ReadPackFile(QBuffer& stream, const QString& name);
// The same bytes in a buffer of their own, for a reader that changes them.
QByteArray ReadPackCopy(const QString& name);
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

// Header and directory of the bytes of a pack file, read as OpenPack reads them; the pack tool
// uses it to say what is wrong with a pack that does not open.
struct PackDirectoryRead {
  enum class Status { Ok, TooShort, BadSignature, RecordPastEnd };
  Status status = Status::Ok;
  std::int64_t directoryOffset = 0;  // the whole 64-bit field
  std::vector<TData> records;        // an empty image has none and is Ok
  std::int64_t failedRecordAt = 0;   // RecordPastEnd: where the record that does not fit starts
};
PackDirectoryRead ReadPackDirectory(QByteArrayView image);
bool PackEntryInside(const TData& entry, std::int64_t packSize);

// XOR with kPackScrambleMask from source to a target that does not overlap it; scrambling and
// unscrambling are the same operation. From kPackStreamingFrom bytes on, the target is written past the
// caches: so large a target leaves them before its reader comes to it, and not reading its lines in
// first saves a third of the memory traffic.
inline constexpr std::int64_t kPackStreamingFrom = std::int64_t(32) << 20;
void ScramblePackBytes(const char* source, char* target, std::int64_t size);
