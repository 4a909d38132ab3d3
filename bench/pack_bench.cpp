// The pack reader against the plain containers and copies it must keep up with; ends with a table
// of ratios computed from the times measured in this run.
#include <benchmark/benchmark.h>

#include <QBuffer>
#include <QFile>
#include <QHash>
#include <QTemporaryDir>
#include <cstdio>
#include <cstring>
#include <map>
#include <random>
#include <string>
#include <unordered_map>

#include <unistd.h>

#include "RecordingReporter.h"
#include "pack/gPack.h"
#include "platform/CodePage.h"
#include "pupilpack/PackWriter.h"

namespace {

// Each size gets a pack of its own in Fixtures, is the argument of the open and look-up
// benchmarks, and appears in the names PrintLookupRatios searches for.
constexpr int kSmallPackSizes[] = {1000, 10000, 100000};
constexpr int kKeysPerRound = 4096;  // half present, half absent
constexpr int kRepetitions = 5;
constexpr qint64 kKiB = 1024;
constexpr qint64 kMiB = 1024 * kKiB;

// The flag goes to PackWriter::Add as it is; PrintReadRatios also compares it with
// kPackFlagScrambled to choose the goals for the entry.
struct LargeEntry {
  const char* name;
  qint64 size;
  std::uint8_t flag;
};
// The benchmarks are given an index into this table, so "BM_Memcpy/1" is the scrambled 64 KiB
// entry. Reordering the entries changes what the benchmark names mean.
constexpr LargeEntry kLargeEntries[] = {
    {"plain64k.bin", 64 * kKiB, 0},
    {"scrambled64k.bin", 64 * kKiB, kPackFlagScrambled},
    {"plain64m.bin", 64 * kMiB, 0},
    {"scrambled64m.bin", 64 * kMiB, kPackFlagScrambled},
};

// A hundred pages share a folder: 250 gives content\chapter2\page250.htm. UpperCaseNames replaces
// the upper-case forms of these words, so it depends on this spelling.
QByteArray SmallName(int i) {
  return "content\\chapter" + QByteArray::number(i / 100) + "\\page" + QByteArray::number(i) + ".htm";
}

// The same names in a Cyrillic folder, as Windows-1251 bytes.
QByteArray CyrillicName(int i) {
  // Must keep the same numbers and layout as SmallName, because the Cyrillic requests are made
  // from SmallName's keys by swapping the words.
  return platform::EncodeCp1251(QStringLiteral("глава%1\\страница%2.htm").arg(i / 100).arg(i));
}

// The fixed seed gives the same bytes in each run, and the plain and scrambled entries of one size
// get the same content. It fills whole 8-byte words only, so size should be a multiple of 8; the
// rest of any other size would stay uninitialized.
QByteArray Filler(qint64 size) {
  QByteArray bytes(size, Qt::Uninitialized);
  std::mt19937_64 random(42);
  for (qint64 i = 0; i + 8 <= size; i += 8) {
    const std::uint64_t word = random();
    std::memcpy(bytes.data() + i, &word, 8);
  }
  return bytes;
}

// The fixture packs, written once into a temporary folder.
class Fixtures {
 public:
  // The packs are written on the first call, which main makes before the benchmarks start so that
  // no benchmark pays for it. The folder is removed when the static object is destroyed at exit.
  static Fixtures& Get() {
    static Fixtures fixtures;
    return fixtures;
  }
  QString SmallPack(int count) const { return dir_.filePath(QStringLiteral("small%1.dat").arg(count)); }
  QString LargePack() const { return dir_.filePath(QStringLiteral("large.dat")); }
  QString CyrillicPack(int count) const { return dir_.filePath(QStringLiteral("cyrillic%1.dat").arg(count)); }
  // Keys of a round of look-ups: present and absent names alternating.
  const std::vector<QByteArray>& Keys(int count) { return keys_[count]; }

 private:
  // For each size this writes an ASCII pack and a Cyrillic pack and draws one round of keys, then
  // writes the single pack of large entries.
  Fixtures() {
    for (int count : kSmallPackSizes) {
      WritePack(SmallPack(count), [count](PackWriter& writer) {
        for (int i = 0; i < count; ++i) writer.Add(SmallName(i), QByteArray(16 + i % 48, 'x'), i % 2);
      });
      WritePack(CyrillicPack(count), [count](PackWriter& writer) {
        for (int i = 0; i < count; ++i) writer.Add(CyrillicName(i), QByteArray(16, 'x'), 0);
      });
      // Seeded with the count, so each run looks up the same keys in the same order.
      std::mt19937 random(count);
      std::vector<QByteArray>& keys = keys_[count];
      // Even places draw a name that is in the pack, possibly more than once. Odd places get an
      // index past the end and an extra letter: with 1000 entries, i = 1 gives
      // content\chapter10\page1001.htmx, which the pack does not hold.
      for (int i = 0; i < kKeysPerRound; ++i)
        keys.push_back(i % 2 == 0 ? SmallName(static_cast<int>(random() % count))
                                  : SmallName(count + i) + "x");
    }
    WritePack(LargePack(), [](PackWriter& writer) {
      for (const LargeEntry& entry : kLargeEntries) writer.Add(entry.name, Filler(entry.size), entry.flag);
    });
  }

  // The caller's function adds the entries and Finish completes the pack. A failure to open the
  // file or to finish ends the program through qFatal, as the benchmarks depend on these packs.
  template <typename Fill>
  static void WritePack(const QString& path, Fill fill) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly)) qFatal("cannot write %s", qPrintable(path));
    PackWriter writer(file);
    fill(writer);
    if (!writer.Finish()) qFatal("%s", qPrintable(writer.Error()));
  }

  QTemporaryDir dir_;
  std::map<int, std::vector<QByteArray>> keys_;
};

// --- open ---

void BM_OpenPack(benchmark::State& state) {
  // The path is made outside the loop. Closing is part of the time, just as BM_OpenUnorderedMap
  // destroys its map within each iteration.
  const QString path = Fixtures::Get().SmallPack(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    if (!OpenPack(path)) state.SkipWithError("the pack does not open");
    ClosePack();
  }
}

// Copies the four bytes with memcpy because the address need not be aligned for a 32-bit read;
// they are taken in the machine's own byte order.
std::uint32_t Le32(const char* at) {
  std::uint32_t value;
  std::memcpy(&value, at, 4);
  return value;
}

// What any reader must do at least: read the directory and make its names searchable (counted
// first, so that the map is allocated once).
void BM_OpenUnorderedMap(benchmark::State& state) {
  const QString path = Fixtures::Get().SmallPack(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    const QByteArray header = file.read(kPackHeaderSize);
    // The header holds the directory's offset. Reading from there to the end of the file relies on
    // the directory being the last part of the pack.
    file.seek(Le32(header.constData() + kPackDirectoryOffsetAt));
    const QByteArray directory = file.readAll();
    std::size_t count = 0;
    // A first pass that only steps over the records. Each starts with a length byte, which
    // kPackRecordFixedSize includes, so the next one lies that size plus the name's length further
    // on. The cast matters for names over 127 bytes, whose length would be negative in a signed
    // char.
    for (qsizetype at = 0; at < directory.size(); ++count)
      at += kPackRecordFixedSize + static_cast<unsigned char>(directory[at]);
    std::unordered_map<std::string, int> names;
    names.reserve(count);
    int index = 0;
    // The second pass takes the name from just after the length byte. If a name came twice, the
    // later record's index would replace the earlier one.
    for (qsizetype at = 0; at < directory.size(); ++index) {
      const auto length = static_cast<unsigned char>(directory[at]);
      names[std::string(directory.constData() + at + 1, length)] = index;
      at += kPackRecordFixedSize + length;
    }
    benchmark::DoNotOptimize(names);
  }
}

// --- look-up ---
// FindPackEntryKey takes the key bytes, as unordered_map::find does; FindPackEntry takes the name in
// any case as a QString and makes the key first.

template <typename Find>
void RunLookups(benchmark::State& state, const std::vector<QByteArray>& keys, Find find) {
  // Goes round the keys for as long as the library asks for iterations, so hits and misses stay
  // evenly mixed. The list must not be empty, as it is indexed and used as a modulus.
  std::size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(find(keys[i]));
    i = (i + 1) % keys.size();
  }
}

// Opening and closing the pack stay outside the loop; only the search is timed.
void BM_FindPackEntryKey(benchmark::State& state) {
  const auto count = static_cast<int>(state.range(0));
  OpenPack(Fixtures::Get().SmallPack(count));
  RunLookups(state, Fixtures::Get().Keys(count), [](const QByteArray& key) { return FindPackEntryKey(key); });
  ClosePack();
}

// Requests as a page writes them: upper case, the present and absent names of Keys.
std::vector<QString> UpperCaseNames(int count, bool cyrillic) {
  std::vector<QString> names;
  for (const QByteArray& key : Fixtures::Get().Keys(count)) {
    // The keys are plain ASCII, so reading them as Latin-1 loses nothing.
    QString name = QString::fromLatin1(key).toUpper();
    // The replacement comes after toUpper and so looks for upper-case words:
    // content\chapter2\page250.htm becomes ГЛАВА2\СТРАНИЦА250.HTM, which is CyrillicName(250) in
    // the other case.
    names.push_back(cyrillic ? name.replace(QStringLiteral("CONTENT\\CHAPTER"), QStringLiteral("ГЛАВА"))
                                   .replace(QStringLiteral("PAGE"), QStringLiteral("СТРАНИЦА"))
                             : name);
  }
  return names;
}

// The names are prepared before the loop, so the time covers what FindPackEntry itself does with a
// request, including making its key.
void RunNameLookups(benchmark::State& state, const QString& pack, bool cyrillic) {
  const auto count = static_cast<int>(state.range(0));
  OpenPack(pack);
  const std::vector<QString> names = UpperCaseNames(count, cyrillic);
  std::size_t i = 0;
  int found = 0;
  for (auto _ : state) {
    // A negative result means the name is absent. The hits are counted so that the run can be
    // checked afterwards.
    found += FindPackEntry(names[i]) >= 0;
    i = (i + 1) % names.size();
  }
  benchmark::DoNotOptimize(found);
  // The first request is a name that is present, so even a single iteration should find one. Zero
  // means that requests and pack don't match, and the time would be that of misses alone.
  if (found == 0) state.SkipWithError("no name found");
  ClosePack();
}

void BM_FindPackEntryName(benchmark::State& state) {
  RunNameLookups(state, Fixtures::Get().SmallPack(static_cast<int>(state.range(0))), false);
}

// Non-ASCII names take the code page's tables.
void BM_FindPackEntryCyrillicName(benchmark::State& state) {
  RunNameLookups(state, Fixtures::Get().CyrillicPack(static_cast<int>(state.range(0))), true);
}

// The candidate left out: a second index keyed by case-folded UTF-16, which must fold every request.
void BM_CaseFoldedIndex(benchmark::State& state) {
  const auto count = static_cast<int>(state.range(0));
  QHash<QString, int> names;
  names.reserve(count);
  // The index is built before the loop, so only folding the request and searching the hash are
  // timed.
  for (int i = 0; i < count; ++i) names.insert(QString::fromLatin1(SmallName(i)).toCaseFolded(), i);
  const std::vector<QString> requests = UpperCaseNames(count, false);
  std::size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(names.value(requests[i].toCaseFolded(), -1));
    i = (i + 1) % requests.size();
  }
}

// Uses the same pack and keys as BM_FindPackEntryKey, so the ratio of the two shows what the index
// gains over a scan.
void BM_FindPackEntryByScan(benchmark::State& state) {
  const auto count = static_cast<int>(state.range(0));
  OpenPack(Fixtures::Get().SmallPack(count));
  RunLookups(state, Fixtures::Get().Keys(count),
             [](const QByteArray& key) { return FindPackEntryByScan(key); });
  ClosePack();
}

// The baseline for the look-up ratios. Keys are turned into std::string beforehand, so the loop
// pays only for hashing and comparing, not for conversion.
void BM_UnorderedMapFind(benchmark::State& state) {
  const auto count = static_cast<int>(state.range(0));
  std::unordered_map<std::string, int> names;
  for (int i = 0; i < count; ++i) names[SmallName(i).toStdString()] = i;
  std::vector<std::string> keys;
  for (const QByteArray& key : Fixtures::Get().Keys(count)) keys.push_back(key.toStdString());
  std::size_t i = 0;
  for (auto _ : state) {
    const auto found = names.find(keys[i]);
    benchmark::DoNotOptimize(found == names.end() ? -1 : found->second);
    i = (i + 1) % keys.size();
  }
}

// --- read ---

void BM_ReadPackFile(benchmark::State& state) {
  // The benchmark's argument is an index into kLargeEntries, not a size.
  const LargeEntry& entry = kLargeEntries[state.range(0)];
  OpenPack(Fixtures::Get().LargePack());
  const QString name = QString::fromLatin1(entry.name);
  QBuffer stream;
  for (auto _ : state) {
    ReadPackFile(stream, name);
    // A read that fails or comes back short would look fast, so the size is checked in each
    // iteration.
    if (stream.size() != entry.size) state.SkipWithError("wrong size");
    benchmark::DoNotOptimize(stream.buffer().constData());
  }
  // Lets the library print a throughput next to the time, which makes the 64 KiB and 64 MiB
  // entries comparable.
  state.SetBytesProcessed(state.iterations() * entry.size);
  ClosePack();
}

// The read without a copy: plain entries in place, scrambled ones into the thread's reused buffer.
void BM_ReadPackBytes(benchmark::State& state) {
  const LargeEntry& entry = kLargeEntries[state.range(0)];
  OpenPack(Fixtures::Get().LargePack());
  const QString name = QString::fromLatin1(entry.name);
  for (auto _ : state) {
    // The view is used only within its iteration, before the next read can reuse the thread's
    // buffer.
    const TPackBytes bytes = ReadPackBytes(name);
    if (bytes.View().size() != entry.size) state.SkipWithError("wrong size");
    benchmark::DoNotOptimize(bytes.View().data());
  }
  state.SetBytesProcessed(state.iterations() * entry.size);
  ClosePack();
}

// The entry's bytes where the pack file lies mapped, as the reader finds them.
class MappedEntry {
 public:
  // The pack is opened only to learn where the entry lies; the bytes themselves are mapped through
  // file_, apart from the reader. For a scrambled entry these are the stored bytes, which is
  // enough for a copy of the same length.
  explicit MappedEntry(const LargeEntry& entry) : file_(Fixtures::Get().LargePack()) {
    if (!file_.open(QIODevice::ReadOnly) || !OpenPack(file_.fileName())) qFatal("cannot open the large pack");
    const TData& record = PackState().directory[FindPackEntry(QString::fromLatin1(entry.name))];
    ClosePack();
    data_ = reinterpret_cast<const char*>(file_.map(record.offset, record.size));
    size_ = record.size;
  }
  const char* Data() const { return data_; }
  qint64 Size() const { return size_; }

 private:
  // Has to live as long as data_ is used, because destroying the QFile unmaps the memory.
  QFile file_;
  const char* data_ = nullptr;
  qint64 size_ = 0;
};

// memcpy of the same bytes into a buffer that is already allocated and touched.
void BM_Memcpy(benchmark::State& state) {
  const MappedEntry source(kLargeEntries[state.range(0)]);
  // Filling the buffer with zeros touches its pages before the timing starts, so the loop measures
  // the copy without page faults in the target.
  QByteArray target(source.Size(), '\0');
  for (auto _ : state) {
    std::memcpy(target.data(), source.Data(), source.Size());
    // Nothing reads the target, so without this the compiler could treat the copy as dead and
    // remove it.
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * source.Size());
}

// The same copy into a freshly allocated buffer of plain pages.
void BM_AllocateAndMemcpy(benchmark::State& state) {
  const MappedEntry source(kLargeEntries[state.range(0)]);
  for (auto _ : state) {
    // Left uninitialized so that the bytes are written once, by the copy. The buffer is freed at
    // the end of each iteration, which puts allocation, page faults and release into the time.
    QByteArray target(source.Size(), Qt::Uninitialized);
    std::memcpy(target.data(), source.Data(), source.Size());
    benchmark::DoNotOptimize(target.constData());
  }
  state.SetBytesProcessed(state.iterations() * source.Size());
}

// The same copy into a fresh buffer as ReadPackFile allocates it, huge pages included: what a read that
// hands out a buffer of its own can do at best.
void BM_FreshBufferAndMemcpy(benchmark::State& state) {
  const MappedEntry source(kLargeEntries[state.range(0)]);
  for (auto _ : state) {
    QByteArray target = FreshPackBuffer(source.Size());
    std::memcpy(target.data(), source.Data(), source.Size());
    benchmark::DoNotOptimize(target.constData());
  }
  state.SetBytesProcessed(state.iterations() * source.Size());
}

// The argument becomes a suffix of the benchmark's name, as in "BM_OpenPack/1000", and
// PrintLookupRatios builds the same names.
void SmallSizes(benchmark::internal::Benchmark* b) {
  for (int count : kSmallPackSizes) b->Arg(count);
}
void LargeEntries(benchmark::internal::Benchmark* b) {
  for (int i = 0; i < static_cast<int>(std::size(kLargeEntries)); ++i) b->Arg(i);
}

// No iteration count is fixed here, so the library chooses it and the names carry no
// "/iterations:" part. Adding Iterations would change the names, and the ratios would print "not
// run".
BENCHMARK(BM_OpenPack)->Apply(SmallSizes)->Repetitions(kRepetitions)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_OpenUnorderedMap)->Apply(SmallSizes)->Repetitions(kRepetitions)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FindPackEntryKey)->Apply(SmallSizes)->Repetitions(kRepetitions);
BENCHMARK(BM_FindPackEntryName)->Apply(SmallSizes)->Repetitions(kRepetitions);
BENCHMARK(BM_FindPackEntryCyrillicName)->Apply(SmallSizes)->Repetitions(kRepetitions);
BENCHMARK(BM_CaseFoldedIndex)->Apply(SmallSizes)->Repetitions(kRepetitions);
BENCHMARK(BM_UnorderedMapFind)->Apply(SmallSizes)->Repetitions(kRepetitions);
BENCHMARK(BM_FindPackEntryByScan)->Apply(SmallSizes)->Repetitions(kRepetitions);
BENCHMARK(BM_ReadPackFile)->Apply(LargeEntries)->Repetitions(kRepetitions)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ReadPackBytes)->Apply(LargeEntries)->Repetitions(kRepetitions)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Memcpy)->Apply(LargeEntries)->Repetitions(kRepetitions)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_AllocateAndMemcpy)->Apply(LargeEntries)->Repetitions(kRepetitions)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FreshBufferAndMemcpy)->Apply(LargeEntries)->Repetitions(kRepetitions)->Unit(benchmark::kMicrosecond);

using Goal = bool (*)(double);

// One ratio a / b at the fastest, the median and the slowest repetition; the goal, if any, is judged at
// the median.
void PrintGoal(const RecordingReporter& times, const std::string& what, const std::string& numerator,
               const std::string& denominator, const char* goal, Goal met) {
  const RSpread a = times.Spread(numerator);
  const RSpread b = times.Spread(denominator);
  // Happens when a command-line filter leaves one of the two out. Without the check, two absent
  // benchmarks would give -1 / -1 = 1, which satisfies several of the goals.
  if (a.median < 0 || b.median < 0) {
    std::printf("  %-62s %8s   %s\n", what.c_str(), "not run", goal);
    return;
  }
  // The median of one side is divided by the median of the other; repetitions are not paired. 190
  // µs against 100 µs gives 1.9, which meets a goal of "<= 2".
  const double median = a.median / b.median;
  // A null goal function marks a line that is only informative, and its verdict column stays
  // empty.
  std::printf("  %-62s %8.3f %8.3f %8.3f   %-8s %s\n", what.c_str(), a.min / b.min, median, a.max / b.max, goal,
              met ? Verdict(met(median)) : "");
}

// Except for the last line, the pack reader or the candidate index is divided by the standard map,
// so lower is better. The text of a goal and the function that judges it are separate arguments
// and must be changed together.
void PrintLookupRatios(const RecordingReporter& t) {
  for (int n : kSmallPackSizes) {
    const std::string count = std::to_string(n);
    const std::string size = "/" + count;
    const std::string map = "BM_UnorderedMapFind" + size;
    PrintGoal(t, "open " + count + ": OpenPack / unordered_map", "BM_OpenPack" + size,
              "BM_OpenUnorderedMap" + size, "<= 2", [](double r) { return r <= 2; });
    PrintGoal(t, "look-up " + count + ": byte key / unordered_map::find", "BM_FindPackEntryKey" + size, map,
              "<= 1.5", [](double r) { return r <= 1.5; });
    PrintGoal(t, "look-up " + count + ": QString name / unordered_map::find", "BM_FindPackEntryName" + size,
              map, "<= 1.3", [](double r) { return r <= 1.3; });
    PrintGoal(t, "look-up " + count + ": Cyrillic QString name / unordered_map::find",
              "BM_FindPackEntryCyrillicName" + size, map, "(info)", nullptr);
    PrintGoal(t, "look-up " + count + ": case-folded QHash / unordered_map::find", "BM_CaseFoldedIndex" + size,
              map, "(info)", nullptr);
    // Here the slow way is on top, so higher is better. Only the 10,000-entry pack has a goal. The
    // plus sign turns the lambda into a function pointer, giving both branches of the conditional
    // a common type.
    PrintGoal(
        t, "look-up " + count + ": backward scan / key", "BM_FindPackEntryByScan" + size,
        "BM_FindPackEntryKey" + size, n == 10000 ? ">= 100" : "(info)",
        n == 10000 ? +[](double r) { return r >= 100; } : nullptr);
  }
}

void PrintReadRatios(const RecordingReporter& t) {
  // The plain copy is on top and the pack read below, so the ratio is the share of memcpy's speed
  // that the read reaches, and higher is better.
  for (int i = 0; i < static_cast<int>(std::size(kLargeEntries)); ++i) {
    const LargeEntry& entry = kLargeEntries[i];
    const std::string arg = "/" + std::to_string(i);
    const std::string read = std::string("read ") + entry.name + ": ";
    const bool scrambled = entry.flag == kPackFlagScrambled;
    // If memcpy takes 4 ms and the read 5 ms, the ratio is 0.8: enough for a scrambled entry,
    // which has a lower goal, but not for a plain one at 0.95. The two lambdas have different
    // types, so each needs the plus sign to become a Goal pointer.
    PrintGoal(t, read + "memcpy / ReadPackBytes", "BM_Memcpy" + arg, "BM_ReadPackBytes" + arg,
              scrambled ? ">= 0.8" : ">= 0.95",
              scrambled ? +[](double r) { return r >= 0.8; } : +[](double r) { return r >= 0.95; });
    // A copying read hands out a fresh buffer, whose pages are faulted in (and zeroed) on first
    // touch; its goal is judged against a copy into the same kind of buffer.
    PrintGoal(t, read + "memcpy / ReadPackFile", "BM_Memcpy" + arg, "BM_ReadPackFile" + arg, "(info)", nullptr);
    PrintGoal(t, read + "plain new buffer + memcpy / ReadPackFile", "BM_AllocateAndMemcpy" + arg,
              "BM_ReadPackFile" + arg, "(info)", nullptr);
    // The only ReadPackFile line with a goal; the two before it are there for information.
    PrintGoal(
        t, read + "fresh buffer + memcpy / ReadPackFile", "BM_FreshBufferAndMemcpy" + arg, "BM_ReadPackFile" + arg,
        scrambled ? ">= 0.7" : ">= 0.9",
        scrambled ? +[](double r) { return r >= 0.7; } : +[](double r) { return r >= 0.9; });
  }
}

// The column widths match those in PrintGoal and have to be changed with them.
void PrintRatios(const RecordingReporter& t) {
  std::printf("\nRatios from the times above, at the fastest, the median and the slowest repetition\n");
  std::printf("  %-62s %8s %8s %8s   %s\n", "", "min", "median", "max", "goal (at the median)");
  PrintLookupRatios(t);
  PrintReadRatios(t);
}

}  // namespace

int main(int argc, char** argv) {
  // Interleaving matters here because the report is made of ratios between benchmarks that would
  // otherwise run one after another.
  InitializeInterleaved(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  // Writes the fixture packs now, over 128 MiB for the large one alone, after the flags are
  // checked, so that a mistyped flag ends the program before that work.
  Fixtures::Get();
  RecordingReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  PrintRatios(reporter);
  benchmark::Shutdown();
  return 0;
}
