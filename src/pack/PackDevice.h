#pragma once
// Files of the pack read in place: a read-only device over an entry of the mapped pack, so that a
// reader gets the first bytes without the whole entry being copied first.
#include <QByteArrayView>
#include <QIODevice>
#include <QString>
#include <memory>

// Reads an entry as the mapped pack stores it, unscrambling while it copies out. It reads nothing
// but the mapped bytes, so another thread may read it; the pack must stay open while it lives.
class TPackEntryDevice : public QIODevice {
 public:
  TPackEntryDevice(QByteArrayView stored, bool scrambled);

  bool isSequential() const override { return false; }
  qint64 size() const override { return stored_.size(); }

 protected:
  qint64 readData(char* data, qint64 maxSize) override;
  qint64 writeData(const char*, qint64) override { return -1; }

 private:
  QByteArrayView stored_;
  bool scrambled_;
};

// A file by name as ReadPackFile finds it (the pack first, the disk second), opened for reading;
// null, without a message, when it is found nowhere.
std::unique_ptr<QIODevice> OpenPackDevice(const QString& name);
