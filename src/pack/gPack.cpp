#include "pack/gPack.h"

#include <QFile>
#include <atomic>
#include <cstring>
#include <algorithm>
#include <bit>
#include <mutex>

#if defined(__linux__)
#include <sys/mman.h>
#endif
#if defined(__x86_64__)
#include <immintrin.h>
#endif

#include "platform/CodePage.h"
#include "platform/DiskNames.h"
#include "platform/LogicalNames.h"
#include "platform/Messages.h"
#include "util/uUtils.h"

// Clang 14 leaves out the symbol of a function with clones when its own unit does not call it.
#if defined(__x86_64__) && !defined(__clang__)
#define PACK_VECTOR_CLONES __attribute__((target_clones("avx512f", "avx2", "default")))
#else
#define PACK_VECTOR_CLONES
#endif

namespace {

const QString kCrLf = QStringLiteral("\r\n");
constexpr std::uint64_t kScrambleWordMask = 0x0101010101010101ull * kPackScrambleMask;

static_assert(std::endian::native == std::endian::little, "keys are hashed as little-endian words");

std::uint64_t LoadWord(const char* at) {
  std::uint64_t word;
  std::memcpy(&word, at, 8);
  return word;
}

// The hash of a key, eight bytes at a time with the last word padded with zeros, so that a key made
// from a name while it is hashed gets the hash of the stored bytes.
class KeyHash {
 public:
  void Add(std::uint64_t word) {
    state_ = (state_ ^ word) * 0x9E3779B97F4A7C15ull;
    state_ ^= state_ >> 32;
  }
  std::uint64_t Finish(qsizetype length) const {
    std::uint64_t mixed = state_ ^ static_cast<std::uint64_t>(length);
    mixed ^= mixed >> 33;
    mixed *= 0xFF51AFD7ED558CCDull;
    return mixed ^ (mixed >> 33);
  }
  static std::uint64_t Of(QByteArrayView key) {
    KeyHash hash;
    const char* bytes = key.data();
    const qsizetype size = key.size();
    qsizetype at = 0;
    for (; size - at >= 8; at += 8) hash.Add(LoadWord(bytes + at));
    const qsizetype tail = size - at;
    // The word that ends with the key, its bytes added already shifted out.
    if (tail > 0 && size >= 8) hash.Add(LoadWord(bytes + size - 8) >> (8 * (8 - tail)));
    if (tail > 0 && size < 8) hash.Add(ShortWord(bytes, size));
    return hash.Finish(size);
  }

 private:
  static std::uint64_t ShortWord(const char* bytes, qsizetype size) {
    std::uint64_t word = 0;
    for (qsizetype i = 0; i < size; ++i) word |= std::uint64_t(static_cast<unsigned char>(bytes[i])) << (8 * i);
    return word;
  }
  std::uint64_t state_ = 0;
};

// Four UTF-16 code units below 0x100 in a word, as four bytes.
std::uint64_t LowBytesOfFour(std::uint64_t units) {
  units = (units | units >> 8) & 0x0000FFFF0000FFFFull;
  return (units | units >> 16) & 0xFFFFFFFFull;
}

// Eight characters as eight lower-case bytes; false when one of them is not ASCII.
bool AsciiLowerWord(const char16_t* chars, std::uint64_t& word) {
  std::uint64_t low;
  std::uint64_t high;
  std::memcpy(&low, chars, 8);
  std::memcpy(&high, chars + 4, 8);
  if (((low | high) & 0xFF80FF80FF80FF80ull) != 0) return false;
  word = LowBytesOfFour(low) | LowBytesOfFour(high) << 32;
  // Bytes from 'A' up get bit 7 from the first sum, bytes above 'Z' from the second.
  const std::uint64_t upper =
      (word + 0x3F3F3F3F3F3F3F3Full) & ~(word + 0x2525252525252525ull) & 0x8080808080808080ull;
  word |= upper >> 2;
  return true;
}

// The lower-case key of an ASCII name, written to key (which has room for a word more than the name)
// and hashed while it is made, as KeyHash::Of hashes it; nullopt when a character is not ASCII.
std::optional<std::uint64_t> AsciiKeyHash(QStringView name, char* key) {
  const char16_t* text = name.utf16();
  const qsizetype size = name.size();
  KeyHash hash;
  std::uint64_t word = 0;
  qsizetype at = 0;
  for (; size - at >= 8; at += 8) {
    if (!AsciiLowerWord(text + at, word)) return std::nullopt;
    std::memcpy(key + at, &word, 8);
    hash.Add(word);
  }
  const qsizetype tail = size - at;
  if (tail == 0) return hash.Finish(size);
  if (size >= 8) {
    if (!AsciiLowerWord(text + size - 8, word)) return std::nullopt;
    std::memcpy(key + size - 8, &word, 8);
    hash.Add(word >> (8 * (8 - tail)));
    return hash.Finish(size);
  }
  char16_t padded[8] = {};
  std::copy_n(text, size, padded);
  if (!AsciiLowerWord(padded, word)) return std::nullopt;
  std::memcpy(key, &word, 8);
  hash.Add(word);
  return hash.Finish(size);
}

// Looks names up among the directory records: open addressing with linear probing. The table is
// filled in file order and a record takes over the slot of an earlier record of the same name, so
// every look-up answers what the backward scan answers.
class PackIndex {
 public:
  void Build(const std::vector<TData>& directory) {
    Clear();
    if (directory.empty()) return;
    std::size_t capacity = 16;
    while (capacity < directory.size() * 2) capacity *= 2;
    slots_.assign(capacity, Slot{});
    mask_ = capacity - 1;
    for (std::size_t i = 0; i < directory.size(); ++i) Insert(directory[i].name, static_cast<int>(i));
  }

  void Clear() {
    slots_.clear();
    mask_ = 0;
  }

  int Find(QByteArrayView key) const { return Find(key, KeyHash::Of(key)); }
  int Find(QByteArrayView key, std::uint64_t hash) const {
    if (slots_.empty() || key.size() > 255) return -1;
    const std::uint32_t tag = TagOf(hash, key.size());
    for (std::size_t at = hash & mask_;; at = (at + 1) & mask_) {
      const Slot& slot = slots_[at];
      if (slot.index < 0) return -1;
      if (slot.tag == tag && SameBytes(slot.name, key.data(), key.size())) return slot.index;
    }
  }

 private:
  // The tag holds the name's length in its low byte and hash bits above, so a probe compares the
  // names only when both agree.
  struct Slot {
    const char* name = nullptr;
    std::uint32_t tag = 0;
    int index = -1;
  };

  // Word by word in line, the last word ending with the names; an empty name may come without any
  // storage.
  static bool SameBytes(const char* a, const char* b, qsizetype size) {
    if (size < 8) return size == 0 || std::memcmp(a, b, static_cast<std::size_t>(size)) == 0;
    for (qsizetype at = 0; at + 8 < size; at += 8)
      if (LoadWord(a + at) != LoadWord(b + at)) return false;
    return LoadWord(a + size - 8) == LoadWord(b + size - 8);
  }
  static std::uint32_t TagOf(std::uint64_t hash, qsizetype length) {
    return (static_cast<std::uint32_t>(hash >> 32) & 0xFFFFFF00u) | static_cast<std::uint32_t>(length);
  }

  void Insert(const QByteArray& name, int index) {
    const std::uint64_t hash = KeyHash::Of(name);
    const std::uint32_t tag = TagOf(hash, name.size());
    for (std::size_t at = hash & mask_;; at = (at + 1) & mask_) {
      Slot& slot = slots_[at];
      if (slot.index < 0 || (slot.tag == tag && SameBytes(slot.name, name.constData(), name.size()))) {
        slot = Slot{name.constData(), tag, index};
        return;
      }
    }
  }

  std::vector<Slot> slots_;
  std::size_t mask_ = 0;
};

struct OpenPackFile {
  TDatPack state;
  bool packFolderSet = false;  // until the first OpenPack the pack folder is the program folder
  std::shared_ptr<const platform::TMappedFile> image;  // null while no pack is open
  PackIndex index;
  std::atomic<bool> damageReported{false};  // the pack's damage is said once per opening
  std::optional<QString> lastOpening;  // the path the last OpenPack was given, until ClosePack
  // Shared by TPackReading on other threads; the user-interface thread, the only one that opens and
  // closes the pack, takes it whole for that alone and reads without it.
  std::shared_mutex readers;
};

OpenPackFile& Pack() {
  static OpenPackFile pack;
  return pack;
}

// Read on any thread: it is not kept until the first OpenPack, since the program folder may change.
QString PackFolder() {
  const OpenPackFile& pack = Pack();
  return pack.packFolderSet ? pack.state.packFolder : ProgramFolder();
}

void ShowPackError(const QString& text) { platform::ShowMessage(platform::MessageKind::Error, text); }

QString DamageText(const QString& packPath, const QString& what) {
  return QStringLiteral("Архив повреждён: ") + packPath + kCrLf + what;
}

// The first damage found in the open pack is said, naming the pack; what follows from it is not.
void ReportPackDamage(const QString& what) {
  OpenPackFile& pack = Pack();
  if (!pack.damageReported.exchange(true)) ShowPackError(DamageText(pack.state.packFileName, what));
}

QString NotFoundText(const QString& name) { return QStringLiteral("Не найден файл ") + kCrLf + name; }

std::uint32_t ReadLittleEndian32(const char* at) {
  const auto* b = reinterpret_cast<const unsigned char*>(at);
  return std::uint32_t(b[0]) | std::uint32_t(b[1]) << 8 | std::uint32_t(b[2]) << 16 |
         std::uint32_t(b[3]) << 24;
}

std::int64_t ReadLittleEndian64(const char* at) {
  return static_cast<std::int64_t>(std::uint64_t(ReadLittleEndian32(at)) |
                                   std::uint64_t(ReadLittleEndian32(at + 4)) << 32);
}

// Records from position to the end of the image; false when one runs past the end.
bool ReadRecords(QByteArrayView image, std::int64_t position, PackDirectoryRead& read) {
  const std::int64_t end = image.size();
  do {
    read.failedRecordAt = position;
    if (position >= end) return false;
    const auto length = static_cast<std::uint8_t>(image[position]);
    if (end - position < kPackRecordFixedSize + length) return false;
    const char* at = image.data() + position + 1;
    TData& record = read.records.emplace_back();
    record.nameLength = length;
    record.name = QByteArray(at, length);
    record.size = ReadLittleEndian32(at + length);
    record.offset = ReadLittleEndian32(at + length + 4);
    record.flag = static_cast<std::uint8_t>(at[length + 8]);
    position += kPackRecordFixedSize + length;
  } while (position < end);
  read.failedRecordAt = 0;
  return true;
}

// A fresh buffer of many MiB costs a page fault per 4 KiB, which takes longer than the copy itself;
// huge pages, where the system offers them, cut that to one fault per 2 MiB.
void PreferHugePages(char* data, std::int64_t size) {
#if defined(__linux__) && defined(MADV_HUGEPAGE)
  constexpr std::uintptr_t kHugePage = 2 << 20;
  if (size < 2 * std::int64_t(kHugePage)) return;
  const auto start = (reinterpret_cast<std::uintptr_t>(data) + kHugePage - 1) & ~(kHugePage - 1);
  const auto end =
      (reinterpret_cast<std::uintptr_t>(data) + static_cast<std::uintptr_t>(size)) & ~(kHugePage - 1);
  if (end > start) madvise(reinterpret_cast<void*>(start), end - start, MADV_HUGEPAGE);
#else
  (void)data;
  (void)size;
#endif
}

// The directory key of a name in any case: Windows-1251, lower-cased the code page's way.
QByteArray LowerKey(const QString& name) {
  QByteArray key = platform::EncodeCp1251(name);
  platform::LowerCp1251InPlace(key.data(), key.size());
  return key;
}

QString EntryName(const TData& entry) { return platform::DecodeCp1251(entry.name); }

QByteArray ReadDiskFile(const QString& path, const QString& requestedName) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) {
    ShowPackError(QStringLiteral("Не удалось прочитать файл ") + kCrLf + requestedName);
    return {};
  }
  return file.readAll();
}

// A name read as ReadPackFile reads it, into what readEntry and fromDisk make of the entry and the
// file; a damaged entry and a name found nowhere read as empty and are said to be missing.
template <typename Bytes, typename ReadEntry>
Bytes ReadNamed(const QString& name, ReadEntry readEntry, Bytes (*fromDisk)(QByteArray)) {
  const RPackLocation location = LocatePackFile(name);
  if (location.entry >= 0)
    if (std::optional<Bytes> bytes = readEntry(location.entry)) return std::move(*bytes);
  if (!location.diskPath.isEmpty()) return fromDisk(ReadDiskFile(location.diskPath, name));
  ShowPackError(NotFoundText(name));
  return Bytes();
}

std::optional<QByteArray> CopyPackEntry(int index) {
  QByteArray bytes;
  if (!ReadPackEntry(index, bytes)) return std::nullopt;
  return bytes;
}

QByteArray KeepBytes(QByteArray bytes) { return bytes; }
TPackBytes OwnBytes(QByteArray bytes) { return TPackBytes(std::move(bytes)); }

// Whole 64-bit words in blocks of a fixed count, which the compiler turns into vector code; on
// x86-64 copies for AVX-512 and AVX2 are chosen from at load time.
PACK_VECTOR_CLONES void ScrambleCached(const char* __restrict source, char* __restrict target,
                                       std::int64_t size) {
  constexpr int kWords = 16;
  std::int64_t done = 0;
  for (; size - done >= kWords * 8; done += kWords * 8)
    for (int k = 0; k < kWords; ++k) {
      std::uint64_t word;
      std::memcpy(&word, source + done + 8 * k, 8);
      word ^= kScrambleWordMask;
      std::memcpy(target + done + 8 * k, &word, 8);
    }
  for (; done < size; ++done) target[done] = static_cast<char>(source[done] ^ kPackScrambleMask);
}

#if defined(__x86_64__)
// Streaming stores write whole aligned lines without reading them into the cache first: the line up to
// the first aligned one and the tail go the cached way.
__attribute__((target("avx512f"))) void StreamScrambled(const char* source, char* target, std::int64_t size) {
  constexpr std::int64_t kLine = 64;
  const __m512i mask = _mm512_set1_epi64(static_cast<long long>(kScrambleWordMask));
  const auto misalignment = static_cast<std::int64_t>(reinterpret_cast<std::uintptr_t>(target) % kLine);
  std::int64_t done = misalignment == 0 ? 0 : kLine - misalignment;
  ScrambleCached(source, target, done);
  for (; size - done >= kLine; done += kLine) {
    const __m512i line = _mm512_loadu_si512(source + done);
    _mm512_stream_si512(reinterpret_cast<__m512i*>(target + done), _mm512_xor_si512(line, mask));
  }
  _mm_sfence();  // the streamed lines are seen before the bytes are handed on
  ScrambleCached(source + done, target + done, size - done);
}
#endif

// Scrambled entries unscramble into one buffer per thread, taken again once no TPackBytes holds it.
QByteArray& UnscrambleBuffer() {
  thread_local QByteArray buffer;
  return buffer;
}

QByteArray UnscrambledCopy(QByteArrayView stored) {
  QByteArray& buffer = UnscrambleBuffer();
  if (buffer.isDetached() && buffer.capacity() >= stored.size())
    buffer.resize(stored.size());
  else
    buffer = QByteArray(stored.size(), Qt::Uninitialized);
  ScramblePackBytes(stored.data(), buffer.data(), stored.size());
  return buffer;
}

}  // namespace

PackDirectoryRead ReadPackDirectory(QByteArrayView image) {
  PackDirectoryRead read;
  if (image.isEmpty()) return read;
  if (image.size() < kPackHeaderSize) {
    read.status = PackDirectoryRead::Status::TooShort;
    return read;
  }
  if (std::memcmp(image.data(), kPackSignature, sizeof kPackSignature) != 0) {
    read.status = PackDirectoryRead::Status::BadSignature;
    return read;
  }
  read.directoryOffset = ReadLittleEndian64(image.data() + kPackDirectoryOffsetAt);
  const auto position = static_cast<std::uint32_t>(read.directoryOffset);
  if (!ReadRecords(image, position, read)) read.status = PackDirectoryRead::Status::RecordPastEnd;
  return read;
}

bool PackEntryInside(const TData& entry, std::int64_t packSize) {
  return std::int64_t(entry.offset) + std::int64_t(entry.size) <= packSize;
}

void ScramblePackBytes(const char* source, char* target, std::int64_t size) {
#if defined(__x86_64__)
  if (size >= kPackStreamingFrom && __builtin_cpu_supports("avx512f")) return StreamScrambled(source, target, size);
#endif
  ScrambleCached(source, target, size);
}

const TDatPack& PackState() {
  OpenPackFile& pack = Pack();
  if (!pack.packFolderSet) pack.state.packFolder = ProgramFolder();
  return pack.state;
}

QString DirectoryFault(PackDirectoryRead::Status status) {
  return status == PackDirectoryRead::Status::TooShort ? QStringLiteral("файл короче заголовка")
                                                       : QStringLiteral("каталог выходит за конец файла");
}

namespace {

// Everything an opening leaves, dropped; the caller holds the readers off.
void ForgetPack(OpenPackFile& pack) {
  pack.index.Clear();
  pack.state.directory.clear();
  pack.state.directory.shrink_to_fit();
  pack.state.entryCount = 0;
  pack.state.directoryOffset = 0;
  pack.state.packFileName.clear();
  pack.image.reset();  // bytes handed out keep the mapping until they go
  pack.damageReported = false;
  pack.lastOpening.reset();
  UnscrambleBuffer() = QByteArray();
}

// The file is mapped and its directory read and indexed before the open pack is replaced, so that
// readers on other threads are held off only while the fields change; messages come after that.
bool ReadPackAt(const QString& path) {
  OpenPackFile& pack = Pack();
  const QString found = platform::FindDiskFile(path);
  std::shared_ptr<const platform::TMappedFile> image;
  if (!found.isEmpty()) image = platform::TMappedFile::Open(found);
  PackDirectoryRead read;
  if (image) read = ReadPackDirectory(image->Bytes());
  const bool opened = image && read.status == PackDirectoryRead::Status::Ok;
  PackIndex index;
  if (opened) index.Build(read.records);  // the index points into the records' names, which move along
  {
    const std::unique_lock writing(pack.readers);
    pack.state.packFolder = ProgramFolder();
    pack.packFolderSet = true;
    if (found.isEmpty()) return false;
    // Opening the pack that is open reads it afresh rather than adding its records a second time.
    ForgetPack(pack);
    const QString folder = platform::FolderOfName(path);
    if (!folder.isEmpty()) pack.state.packFolder = folder;
    if (opened) {
      pack.state.packFileName = path;
      pack.image = std::move(image);
      pack.state.directoryOffset = read.directoryOffset;
      pack.state.directory = std::move(read.records);
      pack.state.entryCount = static_cast<std::int32_t>(pack.state.directory.size());
      pack.index = std::move(index);
    }
  }
  if (read.status == PackDirectoryRead::Status::BadSignature)
    ShowPackError(QStringLiteral("Неверная сигнатура архива"));
  else if (read.status != PackDirectoryRead::Status::Ok)
    ShowPackError(DamageText(path, DirectoryFault(read.status)));
  return opened;
}

}  // namespace

bool OpenPack(const QString& path) {
  const bool opened = ReadPackAt(path);
  Pack().lastOpening = path;
  return opened;
}

bool OpenPackOnce(const QString& path) {
  if (Pack().lastOpening != path) return OpenPack(path);
  return PackState().packFileName == path;
}

void ClosePack() {
  OpenPackFile& pack = Pack();
  const std::unique_lock writing(pack.readers);
  ForgetPack(pack);
}

TPackReading::TPackReading() : lock_(Pack().readers) {}

int FindPackEntry(const QString& name) {
  // Most names are ASCII: their key is made on the stack and hashed in the same pass.
  char ascii[255 + 8];
  if (name.size() <= 255)
    if (const std::optional<std::uint64_t> hash = AsciiKeyHash(name, ascii))
      return Pack().index.Find(QByteArrayView(ascii, name.size()), *hash);
  return FindPackEntryKey(LowerKey(name));
}

int FindPackEntryKey(QByteArrayView lowerCaseKey) { return Pack().index.Find(lowerCaseKey); }

int FindPackEntryByScan(QByteArrayView lowerCaseKey) {
  const std::vector<TData>& directory = Pack().state.directory;
  for (auto i = static_cast<int>(directory.size()) - 1; i >= 0; --i)
    if (directory[i].name == lowerCaseKey) return i;
  return -1;
}

bool ReadPackEntry(int index, QByteArray& out) {
  out.clear();
  const std::optional<RStoredEntry> stored = PackEntryStored(index);
  if (!stored) return false;
  out = CopyOfStored(*stored);
  return true;
}

QByteArray CopyOfStored(const RStoredEntry& stored) {
  if (stored.bytes.isEmpty()) return {};
  QByteArray copy = FreshPackBuffer(stored.bytes.size());
  if (stored.scrambled)
    ScramblePackBytes(stored.bytes.data(), copy.data(), stored.bytes.size());
  else
    std::memcpy(copy.data(), stored.bytes.data(), static_cast<std::size_t>(stored.bytes.size()));
  return copy;
}

QByteArray FreshPackBuffer(qsizetype size) {
  QByteArray buffer(size, Qt::Uninitialized);
  PreferHugePages(buffer.data(), buffer.size());
  return buffer;
}

namespace {

// The stored entry, or nullopt with what is wrong with it in damage (empty for an index out of range).
std::optional<RStoredEntry> StoredEntry(int index, QString& damage) {
  const OpenPackFile& pack = Pack();
  if (index < 0 || index >= pack.state.entryCount) return std::nullopt;
  const TData& entry = pack.state.directory[index];
  const QByteArrayView image = pack.image->Bytes();
  if (!PackEntryInside(entry, image.size())) {
    damage = QStringLiteral("запись ") + EntryName(entry) + QStringLiteral(" выходит за конец файла");
    return std::nullopt;
  }
  if (!pack.image->Intact()) {
    damage = QStringLiteral("файл архива изменён или укорочен во время работы программы");
    return std::nullopt;
  }
  return RStoredEntry{pack.image, image.sliced(entry.offset, entry.size), entry.flag == kPackFlagScrambled};
}

}  // namespace

std::optional<RStoredEntry> PackEntryStored(int index) {
  QString damage;
  std::optional<RStoredEntry> stored = StoredEntry(index, damage);
  if (!damage.isEmpty()) ReportPackDamage(damage);
  return stored;
}

TPackBytes::TPackBytes(RStoredEntry stored) {
  if (stored.scrambled) {
    owned_ = UnscrambledCopy(stored.bytes);
    view_ = owned_;
  } else {
    mapping_ = std::move(stored.mapping);
    view_ = stored.bytes;
  }
}

TPackBytes::TPackBytes(QByteArray owned) : owned_(std::move(owned)), view_(owned_) {}

std::optional<TPackBytes> ReadPackEntryBytes(int index) {
  std::optional<RStoredEntry> stored = PackEntryStored(index);
  if (!stored) return std::nullopt;
  return TPackBytes(std::move(*stored));
}

TPackBytes ReadPackBytes(const QString& name) {
  if (name.isEmpty()) return {};
  return ReadNamed(name, ReadPackEntryBytes, OwnBytes);
}

std::optional<RStoredEntry> PackEntryStoredQuietly(const QString& name) {
  if (name.isEmpty()) return std::nullopt;
  QString damage;
  return StoredEntry(LocatePackFile(name).entry, damage);
}

RPackLocation LocatePackFile(const QString& name) {
  RPackLocation location;
  if (name.isEmpty()) return location;
  const QString relative = StripPackFolder(name, PackFolder());
  location.entry = FindPackEntry(relative);
  if (location.entry >= 0) return location;
  location.diskPath = platform::FindDiskFile(name);
  if (location.diskPath.isEmpty()) location.diskPath = platform::FindDiskFile(ResolveDiskPath(relative, PackFolder()));
  return location;
}

void ReadPackFile(QBuffer& stream, const QString& name) {
  if (stream.isOpen()) stream.close();
  // The old bytes go first: the new ones may then take their memory, warm in the cache, and a large
  // file does not need room for two copies.
  stream.setData(QByteArray());
  stream.setData(ReadPackCopy(name));
  stream.open(QIODevice::ReadOnly);
}

QByteArray ReadPackCopy(const QString& name) {
  if (name.isEmpty()) return {};
  return ReadNamed(name, CopyPackEntry, KeepBytes);
}

bool PackFileExists(const QString& name) {
  if (name.isEmpty()) return false;
  if (platform::IsAbsoluteName(name))
    return platform::DiskFileExists(name) || FindPackEntry(StripPackFolder(name, PackFolder())) >= 0;
  return FindPackEntry(name) >= 0 || platform::DiskFileExists(ResolveProgramPath(name));
}

QString StripPackFolder(const QString& name, const QString& folder) {
  if (folder.isEmpty() || !platform::IsAbsoluteName(name)) return name;
  // A name outside the folder keeps its path: cutting it blindly could turn it into the name of an
  // unrelated pack entry.
  if (!platform::StartsWithFolder(name, folder)) return name;
  return name.mid(folder.size());
}

QString ResolveDiskPath(const QString& name, const QString& baseFolder) {
  if (platform::IsAbsoluteName(name)) return name;
  QString base = AddBackslash(baseFolder.isEmpty() ? ProgramFolder() : baseFolder);
  const QString rest = platform::WithBackslashes(name);
  const QString up = QStringLiteral("..\\");
  qsizetype keptFrom = 0;
  for (qsizetype at = rest.indexOf(up); at >= 0 && at + up.size() < rest.size();
       at = rest.indexOf(up, at + 1)) {
    keptFrom = at + up.size();
    base = platform::ParentFolderOf(base);
  }
  return base + rest.mid(keptFrom);
}

QByteArray PackKeyOf(const QString& name) { return LowerKey(StripPackFolder(name, PackFolder())); }

TPack::TPack(const QString& name) { ReadPackFile(*this, name); }
