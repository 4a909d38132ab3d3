// A registry file that cannot be read when the program starts: the store says so once and keeps a
// copy, and the favourites of this run are saved again. Its own program, because the store reads
// its file once per process.
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "FavoritesFixture.h"

namespace {

using CorruptRegistry = FavoritesFixture;

TEST_F(CorruptRegistry, TheStoreWarnsOnceKeepsACopyAndFavouritesAreSavedAfresh) {
  const QString file = platform::RegistryStore::DefaultFilePath();
  // Cut off in the middle, as a file written by something that does not write atomically.
  const QByteArray truncated = R"({"format": "pupilbench-registry", "version": 1, "keys": [{"path": ")" +
                               registryKey.toUtf8().replace("\\", "\\\\") +
                               R"(", "values": [{"name": "favorite_0", "value": "A=a.htm"}, {"name": "fav)";
  QFile out(file);
  ASSERT_TRUE(QDir().mkpath(QFileInfo(file).absolutePath()));
  ASSERT_TRUE(out.open(QIODevice::WriteOnly));
  out.write(truncated);
  out.close();

  BuildBook();
  ASSERT_EQ(messages.Messages().size(), 1u) << messages.Texts().join('\n').toStdString();
  EXPECT_EQ(messages.Messages()[0].kind, platform::MessageKind::Warning);
  EXPECT_TRUE(messages.Texts()[0].contains("повреждён")) << messages.Texts()[0].toStdString();
  EXPECT_TRUE(stract->Favorites().isEmpty());

  stract->AddFavorite("B=b.htm");
  stract.reset();
  EXPECT_EQ(StoredOnDisk(0).value_or(""), "B=b.htm");
  QFile copy(file + ".corrupt");
  ASSERT_TRUE(copy.open(QIODevice::ReadOnly));
  EXPECT_EQ(copy.readAll(), truncated) << "what could not be read is kept as it was";
}

}  // namespace
