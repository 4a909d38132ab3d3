/*
 * Looks up names written with backslashes and in any case on a real folder tree, and expects the
 * spelling the disk has. The tests make their files in a temporary folder first and then ask for
 * variants of the names; an empty result means nothing was found. They need a file system that
 * tells upper from lower case, since two of the files differ only in that.
 */
#include <gtest/gtest.h>

#include "QtPrinters.h"

#include <QDir>

#include "TempDir.h"
#include "platform/DiskNames.h"

using namespace platform;

namespace {

// Makes a folder the current one for the lifetime of the object.
class CurrentDir {
 public:
  // The old path is read in the initializer, before the body changes the folder.
  explicit CurrentDir(const QString& path) : old_(QDir::currentPath()) { QDir::setCurrent(path); }
  ~CurrentDir() { QDir::setCurrent(old_); }

 private:
  QString old_;
};

}  // namespace

TEST(DiskNames, FindsLogicalNamesWithoutRegardToCase) {
  TempDir dir;
  const QString gif = dir.Write("Content/Img/A.gif", "GIF89a");
  dir.Write("Content/Журнал.htm", "<html>");
  const QString root = dir.Path();

  EXPECT_EQ(FindOnDisk(gif), gif);
  EXPECT_EQ(FindOnDisk(root + "content\\img\\a.gif"), gif);
  EXPECT_EQ(FindOnDisk(root + "CONTENT/IMG/A.GIF"), gif);
  EXPECT_EQ(FindOnDisk(root + "Content\\Img\\A.gif"), gif);
  EXPECT_EQ(FindOnDisk(root + "content\\\\img\\a.gif"), gif);
  EXPECT_EQ(FindOnDisk(root + "content\\журнал.HTM"), root + "Content/Журнал.htm");
  EXPECT_EQ(FindOnDisk(root + "content\\img"), root + "Content/Img");
  EXPECT_EQ(FindOnDisk(root + "content\\img\\"), root + "Content/Img");
  // The dots are kept as a part of the path and not resolved, while the names around them get
  // their real spelling.
  EXPECT_EQ(FindOnDisk(root + "content\\img\\..\\IMG\\a.gif"), root + "Content/Img/../Img/A.gif");
  EXPECT_EQ(FindOnDisk(root + "content\\img\\b.gif"), QString());
  EXPECT_EQ(FindOnDisk(root + "missing\\a.gif"), QString());
  EXPECT_EQ(FindOnDisk(QString()), QString());
  EXPECT_EQ(FindOnDisk(QStringLiteral("C:\\Windows\\win.ini")), QString());
}

TEST(DiskNames, PrefersTheExactSpelling) {
  TempDir dir;
  const QString lower = dir.Write("a/file.txt", "1");
  const QString upper = dir.Write("a/FILE.txt", "2");
  EXPECT_EQ(FindOnDisk(lower), lower);
  EXPECT_EQ(FindOnDisk(upper), upper);
  // Each part is matched separately: the folder is found without regard to case, and the exact
  // file name still wins inside it.
  EXPECT_EQ(FindOnDisk(dir.Path() + "A\\FILE.txt"), upper);
  // Several spellings and none exact: always the same one, the first by name.
  EXPECT_EQ(FindOnDisk(dir.Path() + "a\\File.TXT"), upper);
}

TEST(DiskNames, RelativeNamesStartAtTheCurrentFolder) {
  TempDir dir;
  dir.Write("Content/Img/A.gif", "GIF89a");
  // Declared after dir, so it is destroyed first and the old folder is current again before the
  // temporary one goes.
  CurrentDir current(dir.Path());
  EXPECT_EQ(FindOnDisk(QStringLiteral("content\\img\\a.gif")), QStringLiteral("Content/Img/A.gif"));
  EXPECT_EQ(FindOnDisk(QStringLiteral("Content/Img/A.gif")), QStringLiteral("Content/Img/A.gif"));
  // A relative name gives a relative result, with the leading dot kept.
  EXPECT_EQ(FindOnDisk(QStringLiteral(".\\CONTENT\\img")), QStringLiteral("./Content/Img"));
  EXPECT_EQ(FindOnDisk(QStringLiteral("content\\nothing")), QString());
}

TEST(DiskNames, FilesAreFoundButNotFolders) {
  TempDir dir;
  const QString page = dir.Write("Content/Page.htm", "x");
  EXPECT_EQ(FindDiskFile(dir.Path() + "content\\page.htm"), page);
  // FindOnDisk accepts folders, so this lookup has to turn down a name that does exist.
  EXPECT_EQ(FindDiskFile(dir.Path() + "content"), QString());
  EXPECT_EQ(FindDiskFile(dir.Path() + "content\\other.htm"), QString());
  EXPECT_TRUE(DiskFileExists(dir.Path() + "content\\page.htm"));
  EXPECT_FALSE(DiskFileExists(dir.Path() + "content"));
  EXPECT_FALSE(DiskFileExists(dir.Path() + "content\\other.htm"));
  EXPECT_FALSE(DiskFileExists(QString()));
}
