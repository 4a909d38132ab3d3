/*
 * Checks what SetDesktopWallpaper does on GNOME, on other desktops and on failure, without
 * touching the real desktop. A fake gsettings, first on the PATH, logs its arguments or fails with
 * a message, while XDG_CURRENT_DESKTOP names the desktop. The tests then compare the logged calls
 * and the reason handed back through why.
 */
#include <gtest/gtest.h>

#include "QtPrinters.h"

#include <QFile>
#include <QUrl>

#include "ScopedEnv.h"
#include "TempDir.h"
#include "platform/Wallpaper.h"

using namespace platform;

namespace {

// A gsettings stand-in on the PATH that logs its arguments, or fails when asked to.
class FakeGsettings {
 public:
  // The bin folder goes in front of the old PATH while the object lives, so its gsettings is found
  // before an installed one.
  explicit FakeGsettings(const TempDir& dir, bool fail = false)
      : log_(dir.Path() + "gsettings.log"),
        path_("PATH", (dir.Path() + "bin:" + qEnvironmentVariable("PATH")).toUtf8()) {
    // The logging script appends, so repeated calls pile up in order, one line each with the
    // arguments joined by spaces.
    const QString script =
        dir.Write("bin/gsettings", (fail ? QStringLiteral("#!/bin/sh\necho 'No such schema' >&2\nexit 1\n")
                                         : QStringLiteral("#!/bin/sh\necho \"$*\" >> '%1'\n").arg(log_))
                                       .toUtf8());
    QFile::setPermissions(script, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  }
  QStringList Calls() const {
    QFile file(log_);
    if (!file.open(QIODevice::ReadOnly)) return {};
    return QString::fromUtf8(file.readAll()).split('\n', Qt::SkipEmptyParts);
  }

 private:
  QString log_;
  ScopedEnv path_;
};

}  // namespace

TEST(Wallpaper, GnomeTakesThePictureThroughGsettings) {
  TempDir dir;
  FakeGsettings gsettings(dir);
  // The variable is a list separated by colons, and GNOME counts although it isn't the first
  // entry.
  ScopedEnv desktop("XDG_CURRENT_DESKTOP", "ubuntu:GNOME");
  const QString picture = dir.Write("Pictures/Морская карта.bmp", "BM");
  // Full encoding turns the space and the Cyrillic letters into percent codes, which is the form
  // gsettings has to receive.
  const QString uri = QUrl::fromLocalFile(picture).toString(QUrl::FullyEncoded);
  // Starts with a text so that the check below shows that success clears it.
  QString why = QStringLiteral("stale");
  ASSERT_TRUE(SetDesktopWallpaper(dir.Path() + "pictures\\морская карта.BMP", false, &why));
  EXPECT_TRUE(why.isEmpty());
  EXPECT_EQ(gsettings.Calls(), (QStringList{"set org.gnome.desktop.background picture-uri " + uri,
                                            "set org.gnome.desktop.background picture-uri-dark " + uri,
                                            "set org.gnome.desktop.background picture-options zoom"}));
  // The log still holds the three calls from before, so only the last one is compared. The flag
  // changes zoom to wallpaper, and a null reason pointer is accepted.
  ASSERT_TRUE(SetDesktopWallpaper(picture, true, nullptr));
  EXPECT_EQ(gsettings.Calls().last(),
            QStringLiteral("set org.gnome.desktop.background picture-options wallpaper"));
}

TEST(Wallpaper, OtherDesktopsCannotBeChanged) {
  TempDir dir;
  FakeGsettings gsettings(dir);
  const QString picture = dir.Write("a.bmp", "BM");
  // GNOMEISH shows that an entry has to match as a whole, not just by its beginning.
  for (const char* name : {"KDE", "XFCE", "", "GNOMEISH"}) {
    ScopedEnv desktop("XDG_CURRENT_DESKTOP", name);
    QString why;
    EXPECT_FALSE(SetDesktopWallpaper(picture, false, &why)) << name;
    EXPECT_EQ(why, QStringLiteral("Рисунок рабочего стола этой системы нельзя изменить из программы"));
  }
  EXPECT_TRUE(gsettings.Calls().isEmpty());
}

TEST(Wallpaper, NoGsettingsNoChange) {
  TempDir dir;
  // This replaces the whole PATH with a folder that isn't created, so an installed gsettings can't
  // be found either.
  ScopedEnv path("PATH", (dir.Path() + "empty").toUtf8());
  ScopedEnv desktop("XDG_CURRENT_DESKTOP", "GNOME");
  QString why;
  EXPECT_FALSE(SetDesktopWallpaper(dir.Write("a.bmp", "BM"), false, &why));
  EXPECT_EQ(why, QStringLiteral("Рисунок рабочего стола этой системы нельзя изменить из программы"));
}

TEST(Wallpaper, FailuresSayWhy) {
  TempDir dir;
  ScopedEnv desktop("XDG_CURRENT_DESKTOP", "GNOME");
  {
    // This gsettings would succeed, so the failure comes from the missing picture alone.
    FakeGsettings gsettings(dir);
    QString why;
    EXPECT_FALSE(SetDesktopWallpaper(dir.Path() + "missing.bmp", false, &why));
    EXPECT_EQ(why, QStringLiteral("Не найден файл ") + dir.Path() + "missing.bmp");
  }
  TempDir other;
  // The script writes its complaint to standard error and exits with 1; that text, without its
  // line break, ends the reason.
  FakeGsettings failing(other, true);
  QString why;
  EXPECT_FALSE(SetDesktopWallpaper(other.Write("a.bmp", "BM"), false, &why));
  EXPECT_EQ(why, QStringLiteral("Не удалось изменить рисунок рабочего стола: No such schema"));
}
