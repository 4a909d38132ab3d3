/*
 * Checks where the per-user data folder lies, driven through XDG_DATA_HOME. ScopedEnv holds the
 * variable for one block, so each case starts from its own value and not from the one before.
 */
#include <gtest/gtest.h>

#include "QtPrinters.h"

#include <QDir>
#include <QFileInfo>

#include "ScopedEnv.h"
#include "TempDir.h"
#include "platform/Folders.h"

using namespace platform;

TEST(Folders, UserAppDataFolderFollowsXdgDataHome) {
  TempDir dir;
  {
    // The trailing slash must be gone from the result, since callers append their own.
    ScopedEnv env("XDG_DATA_HOME", (dir.Path() + "data/").toUtf8());
    EXPECT_EQ(UserAppDataFolder(), dir.Path() + "data");
  }
  {
    ScopedEnv env = ScopedEnv::Unset("XDG_DATA_HOME");
    EXPECT_EQ(UserAppDataFolder(), QDir::homePath() + "/.local/share");
  }
  {
    ScopedEnv env("XDG_DATA_HOME", "");
    EXPECT_EQ(UserAppDataFolder(), QDir::homePath() + "/.local/share");
  }
  {
    ScopedEnv env("XDG_DATA_HOME", "relative/data");  // not absolute: ignored, as the XDG rules say
    EXPECT_EQ(UserAppDataFolder(), QDir::homePath() + "/.local/share");
  }
}

TEST(Folders, WindowsFolderIsCreated) {
  TempDir dir;
  ScopedEnv env("XDG_DATA_HOME", (dir.Path() + "share").toUtf8());
  const QString folder = WindowsFolder();
  EXPECT_EQ(folder, dir.Path() + "share/pupilbench/");
  EXPECT_TRUE(QFileInfo(folder).isDir());
  // A second call finds the folder already there and must give the same answer.
  EXPECT_EQ(WindowsFolder(), folder);
}
