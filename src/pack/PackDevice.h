#pragma once
// Files of the pack read in place: a read-only device over an entry of the mapped pack, so that a
// reader gets the first bytes without the whole entry being copied first.
#include <QIODevice>
#include <QString>
#include <memory>

#include "pack/gPack.h"

// Reads an entry as the mapped pack stores it, unscrambling while it copies out. It reads nothing
// but the mapping it holds, so another thread may read it, and the pack may be closed meanwhile; a
// read after the pack file has changed under it fails.
class TPackEntryDevice : public QIODevice {
 public:
  explicit TPackEntryDevice(RStoredEntry stored);

  bool isSequential() const override { return false; }
  qint64 size() const override { return stored_.bytes.size(); }
  // The first count bytes (fewer in a shorter entry) as a read would give them, without a copy for
  // a plain entry (a scrambled one is unscrambled into buffer) and without moving the device: what
  // a reader sniffs before the device is handed on. Empty when the pack file has changed.
  QByteArrayView FirstBytes(qint64 count, QByteArray& buffer) const;

 protected:
  qint64 readData(char* data, qint64 maxSize) override;
  qint64 writeData(const char*, qint64) override { return -1; }

 private:
  RStoredEntry stored_;
};

// A file by name as ReadPackFile finds it (the pack first, the disk second), opened for reading;
// null when it is found nowhere (without a message) or its entry is damaged (with the pack's).
std::unique_ptr<QIODevice> OpenPackDevice(const QString& name);
