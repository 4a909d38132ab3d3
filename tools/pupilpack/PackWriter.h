#pragma once
// Writes content packs in the layout the reader expects.
#include <QByteArray>
#include <QIODevice>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <vector>

// Writes one pack to a seekable device: entries as they are added, the directory at the end.
// A pack without entries is the empty file, the only empty pack the reader opens.
class PackWriter {
 public:
  explicit PackWriter(QIODevice& target) : target_(target) {}

  // name goes into the directory as it is (at most 255 bytes); the flag kPackFlagScrambled
  // scrambles the data, any other flag stores it as it is.
  bool Add(const QByteArray& name, QIODevice& source, std::uint8_t flag = 0);
  bool Add(const QByteArray& name, const QByteArray& data, std::uint8_t flag = 0);
  bool Finish();
  const QString& Error() const { return error_; }

 private:
  struct Record {
    QByteArray name;
    std::uint32_t size;
    std::uint32_t offset;
    std::uint8_t flag;
  };
  bool Fail(const QString& text);
  bool Write(const QByteArray& bytes);
  bool CopyData(QIODevice& source, bool scramble);

  QIODevice& target_;
  std::vector<Record> records_;
  std::int64_t position_ = 0;
  QString error_;
};

struct PackRecord {
  QByteArray name;
  QByteArray data;
  std::uint8_t flag = 0;
};
// The bytes of a pack of these records, in this order; throws std::invalid_argument for a name the
// directory cannot hold.
QByteArray BuildPack(const std::vector<PackRecord>& records);

// The directory name of a file's path relative to the packed folder ('/' separators): backslash
// separators, Windows-1251, lower case. False, with the reason, when the name cannot be stored.
bool PackNameOf(const QString& relativePath, QByteArray& name, QString& error);

// What a pack got: its entries, how many of them are scrambled, and its size.
struct PackCreated {
  int entries = 0;
  int scrambled = 0;
  qint64 bytes = 0;
};

// Packs every file under folder into packPath, written atomically. scrambleGlobs match the
// relative paths ('/' separators, any case); '*' and '?' do not match '/'.
bool CreatePackFromFolder(const QString& folder, const QString& packPath, const QStringList& scrambleGlobs,
                          QString& error, PackCreated* created = nullptr);
