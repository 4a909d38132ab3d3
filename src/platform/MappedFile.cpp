#include "platform/MappedFile.h"

#include <QFile>
#include <algorithm>
#include <cstring>
#include <mutex>

#include <fcntl.h>
#include <signal.h>
#include <sys/mman.h>
#include <unistd.h>

namespace platform {
namespace {

// A mapping the fault handler covers. The handler cannot lock, so a slot's range is written under a
// sequence count that is odd while it changes: the handler never pairs the start of one mapping with
// the end of another.
struct GuardSlot {
  std::atomic<bool> taken{false};
  std::atomic<std::uint32_t> sequence{0};
  std::atomic<std::uintptr_t> start{0};
  std::atomic<std::uintptr_t> end{0};
  std::atomic<bool> faulted{false};
};

// More mappings than this alive at once are refused rather than left uncovered.
constexpr int kGuardSlots = 64;
GuardSlot guardSlots[kGuardSlots];
struct sigaction previousBusAction;
std::uintptr_t pageSize = 4096;

void PublishRange(GuardSlot& slot, std::uintptr_t start, std::uintptr_t end) {
  slot.sequence.fetch_add(1);
  slot.start.store(start);
  slot.end.store(end);
  slot.sequence.fetch_add(1);
}

// The range of a slot that is not changing holds the address.
bool RangeHolds(const GuardSlot& slot, std::uintptr_t address, std::uintptr_t& end) {
  const std::uint32_t before = slot.sequence.load();
  if (before % 2 != 0) return false;  // a mapping being made or unmade is read by no one
  const std::uintptr_t start = slot.start.load();
  end = slot.end.load();
  return slot.sequence.load() == before && address >= start && address < end;
}

// Zero pages from the faulting page to the end of the pack mapping that holds the address, so the
// access completes; the mapping's holder then finds it changed.
bool CoverWithZeros(std::uintptr_t address) {
  for (GuardSlot& slot : guardSlots) {
    std::uintptr_t end = 0;
    if (!slot.taken.load() || !RangeHolds(slot, address, end)) continue;
    const std::uintptr_t page = address & ~(pageSize - 1);
    void* zeros = mmap(reinterpret_cast<void*>(page), end - page, PROT_READ,
                       MAP_PRIVATE | MAP_ANONYMOUS | MAP_FIXED, -1, 0);
    if (zeros == MAP_FAILED) return false;
    slot.faulted.store(true);
    return true;
  }
  return false;
}

// A fault of anything else goes where it went before; the default ends the process as it would have.
void ForwardToPrevious(int signalNumber, siginfo_t* info, void* context) {
  if (previousBusAction.sa_flags & SA_SIGINFO) return previousBusAction.sa_sigaction(signalNumber, info, context);
  if (previousBusAction.sa_handler != SIG_DFL && previousBusAction.sa_handler != SIG_IGN)
    return previousBusAction.sa_handler(signalNumber);
  struct sigaction fallback {};
  fallback.sa_handler = SIG_DFL;
  sigemptyset(&fallback.sa_mask);
  sigaction(signalNumber, &fallback, nullptr);
  raise(signalNumber);  // delivered when the handler returns
}

void OnBusError(int signalNumber, siginfo_t* info, void* context) {
  if (info->si_code == BUS_ADRERR && CoverWithZeros(reinterpret_cast<std::uintptr_t>(info->si_addr))) return;
  ForwardToPrevious(signalNumber, info, context);
}

void InstallFaultHandler() {
  static std::once_flag installed;
  std::call_once(installed, [] {
    pageSize = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
    struct sigaction action {};
    action.sa_sigaction = OnBusError;
    action.sa_flags = SA_SIGINFO | SA_ONSTACK;
    sigemptyset(&action.sa_mask);
    sigaction(SIGBUS, &action, &previousBusAction);
  });
}

int TakeGuardSlot() {
  for (int i = 0; i < kGuardSlots; ++i) {
    bool free = false;
    if (guardSlots[i].taken.compare_exchange_strong(free, true)) {
      guardSlots[i].faulted.store(false);
      return i;
    }
  }
  return -1;
}

void ReleaseGuardSlot(int index) {
  PublishRange(guardSlots[index], 0, 0);
  guardSlots[index].taken.store(false);
}

bool SameFileState(const struct stat& a, const struct stat& b) {
  return a.st_size == b.st_size && a.st_mtim.tv_sec == b.st_mtim.tv_sec &&
         a.st_mtim.tv_nsec == b.st_mtim.tv_nsec;
}

std::int64_t SteadyNanoseconds() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

}  // namespace

std::shared_ptr<const TMappedFile> TMappedFile::Open(const QString& path) {
  const int descriptor = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
  if (descriptor < 0) return nullptr;
  struct stat identity {};
  if (fstat(descriptor, &identity) != 0 || !S_ISREG(identity.st_mode)) {
    ::close(descriptor);
    return nullptr;
  }
  std::shared_ptr<TMappedFile> file(new TMappedFile(descriptor, identity));
  if (!file->Map()) return nullptr;
  return file;
}

TMappedFile::TMappedFile(int descriptor, const struct stat& identity)
    : descriptor_(descriptor), identity_(identity) {}

bool TMappedFile::Map() {
  if (identity_.st_size == 0) return true;
  InstallFaultHandler();
  guardSlot_ = TakeGuardSlot();
  if (guardSlot_ < 0) return false;
  const auto size = static_cast<std::size_t>(identity_.st_size);
  void* data = mmap(nullptr, size, PROT_READ, MAP_SHARED, descriptor_, 0);
  if (data == MAP_FAILED) return false;
  data_ = static_cast<const char*>(data);
  size_ = static_cast<qsizetype>(size);
  const auto start = reinterpret_cast<std::uintptr_t>(data);
  PublishRange(guardSlots[guardSlot_], start, start + size);
  tail_ = TailWord();
  identityAskedAt_ = SteadyNanoseconds();
  return true;
}

// Past a cut the mapping reads zeros, in the last page of the file or in the pages the guard covers.
std::uint64_t TMappedFile::TailWord() const {
  std::uint64_t word = 0;
  const qsizetype count = std::min<qsizetype>(size_, sizeof word);
  std::memcpy(&word, data_ + size_ - count, static_cast<std::size_t>(count));
  return word;
}

bool TMappedFile::SameIdentity() const {
  const std::int64_t now = SteadyNanoseconds();
  const std::int64_t interval = std::chrono::nanoseconds(kIdentityInterval).count();
  if (now - identityAskedAt_.load(std::memory_order_relaxed) < interval) return true;
  identityAskedAt_.store(now, std::memory_order_relaxed);
  struct stat current {};
  return fstat(descriptor_, &current) == 0 && SameFileState(current, identity_);
}

TMappedFile::~TMappedFile() {
  if (guardSlot_ >= 0) ReleaseGuardSlot(guardSlot_);
  if (data_ != nullptr) munmap(const_cast<char*>(data_), static_cast<std::size_t>(size_));
  ::close(descriptor_);
}

bool TMappedFile::Intact() const {
  if (changed_.load()) return false;
  const bool faulted = guardSlot_ >= 0 && guardSlots[guardSlot_].faulted.load();
  if (!faulted && (size_ == 0 || TailWord() == tail_) && SameIdentity()) return true;
  changed_.store(true);
  return false;
}

}  // namespace platform
