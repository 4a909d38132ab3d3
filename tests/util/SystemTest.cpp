/*
 * Exercises the helpers that reach outside the process: drive kinds, starting a program, the
 * wallpaper, printers and JPEG encoding. A global environment first points the XDG folders at a
 * temporary one, so the registry values written by the wallpaper tests land there. The tests then
 * steer the helpers with environment variables, small shell scripts and a message capture, and
 * read back the files, registry values or messages that result. Those variables and captures are
 * set up before the call under test, because the helper looks at them while it runs.
 */
#include <gtest/gtest.h>

#include <QBuffer>
#include <QElapsedTimer>
#include <QFile>
#include <QImageReader>
#include <QPrinterInfo>
#include <QThread>

#include "QtPrinters.h"
#include "ScopedEnv.h"
#include "TempDir.h"
#include "platform/Messages.h"
#include "platform/Registry.h"
#include "util/uUtils.h"

namespace {

// The user's registry of this process lives in a folder of its own, never in ~/.config.
class IsolatedUserFolders : public ::testing::Environment {
 public:
  // Runs before the first test. The names are joined straight onto Path(), so that path has to end
  // with a separator.
  void SetUp() override {
    qputenv("XDG_CONFIG_HOME", (dir_.Path() + "config").toUtf8());
    qputenv("XDG_DATA_HOME", (dir_.Path() + "data").toUtf8());
  }

 private:
  TempDir dir_;
};

// Registration happens during static initialisation, before the tests run. googletest takes
// ownership of the object, so nothing here deletes it; the pointer exists to give the call a place
// at namespace scope.
const auto* const kEnvironment = ::testing::AddGlobalTestEnvironment(new IsolatedUserFolders);

}  // namespace

// The kind depends on the machine, so the root folder is held only to the range 0 to 4.
TEST(DriveKind, OfTheProgramAndOfPaths) {
  EXPECT_EQ(ProgramDriveKind(), DriveKindOf(ProgramFolder()));
  const int kind = DriveKindOf(QStringLiteral("/"));
  EXPECT_GE(kind, 0);
  EXPECT_LE(kind, 4);
}

TEST(OpenWithShell, StartsAProgramInTheCurrentFolder) {
  TempDir dir;
  const QString out = dir.Path() + "out.txt";
  // The script writes to a .tmp name and renames it afterwards, so once out.txt exists its content
  // is complete.
  const QString script =
      dir.Write("Run.sh",
                QStringLiteral("#!/bin/sh\necho \"$1\" > '%1.tmp'\nmv '%1.tmp' '%1'\n").arg(out).toUtf8());
  QFile::setPermissions(script, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  // The file was written as Run.sh and is asked for as run.SH, so the lookup has to ignore case.
  // The quotes keep both words together as $1.
  ASSERT_TRUE(
      OpenWithShell(dir.Path() + "run.SH", QStringLiteral("\"hello world\""), QStringLiteral("open")));
  QElapsedTimer timer;
  // A true result means only that the program was started, so the test polls every 20 ms for up to
  // 10 seconds.
  timer.start();
  while (!QFile::exists(out) && timer.elapsed() < 10000) QThread::msleep(20);
  QFile file(out);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  EXPECT_EQ(file.readAll(), QByteArray("hello world\n"));
  EXPECT_FALSE(OpenWithShell(dir.Path() + "missing.sh", QString(), QStringLiteral("open")));
}

TEST(SetWallpaper, WritesTheRegistryAndSaysWhyTheDesktopStaysAsItIs) {
  ScopedEnv desktop("XDG_CURRENT_DESKTOP", "KDE");
  platform::MessageCapture capture;
  // The result speaks of the desktop, not of the registry: it is false here although both values
  // below are written.
  EXPECT_FALSE(SetWallpaper(QStringLiteral("/data/pupilbench/Wallpaper.bmp"), true));
  platform::RegistryStore& user = platform::RegistryStore::User();
  EXPECT_EQ(user.ReadString(QStringLiteral("Control Panel\\Desktop"), QStringLiteral("Wallpaper")),
            QStringLiteral("/data/pupilbench/Wallpaper.bmp"));
  EXPECT_EQ(user.ReadString(QStringLiteral("Control Panel\\Desktop"), QStringLiteral("TileWallpaper")),
            QStringLiteral("1"));
  ASSERT_EQ(capture.Messages().size(), 1u);
  EXPECT_EQ(capture.Messages()[0].kind, platform::MessageKind::Warning);
  EXPECT_EQ(capture.Texts()[0],
            QStringLiteral("Рисунок рабочего стола этой системы нельзя изменить из программы"));

  // The second call overwrites the tile flag with 0. It is read back in lower case, so key and
  // value names must match without regard to case.
  SetWallpaper(QStringLiteral("/data/other.bmp"), false);
  EXPECT_EQ(user.ReadString(QStringLiteral("control panel\\desktop"), QStringLiteral("tilewallpaper")),
            QStringLiteral("0"));
}

TEST(SetWallpaper, OnGnomeTheDesktopChanges) {
  TempDir dir;
  const QString log = dir.Path() + "gsettings.log";
  // Stands in for the real gsettings and appends its arguments to the log, one line per call.
  const QString gsettings =
      dir.Write("bin/gsettings", QStringLiteral("#!/bin/sh\necho \"$*\" >> '%1'\n").arg(log).toUtf8());
  QFile::setPermissions(gsettings, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  // The script's folder goes in front of the old PATH, so it is found before an installed
  // gsettings.
  ScopedEnv path("PATH", (dir.Path() + "bin:" + qEnvironmentVariable("PATH")).toUtf8());
  ScopedEnv desktop("XDG_CURRENT_DESKTOP", "GNOME");
  const QString picture = dir.Write("wall.bmp", "BM");
  platform::MessageCapture capture;
  EXPECT_TRUE(SetWallpaper(picture, false));
  EXPECT_TRUE(capture.Messages().empty());
  QFile file(log);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  // Only the end of the log is compared, so the picture options must be the last setting written.
  // Without tiling their value is zoom.
  EXPECT_TRUE(file.readAll().endsWith("picture-options zoom\n"));
}

TEST(Printers, DefaultPrinterNameComesFromThePlatform) {
  ScopedEnv pdf("PUPILBENCH_PDF_PRINTER", "/tmp/print.pdf");
  EXPECT_EQ(DefaultPrinterName(), QStringLiteral("PDF: /tmp/print.pdf"));
  // The prefix "PDF: " and 400 characters would make 405; the name is held to 255.
  ScopedEnv longName("PUPILBENCH_PDF_PRINTER", QByteArray(400, 'x'));
  EXPECT_EQ(DefaultPrinterName().size(), 255);
}

TEST(Printers, PrinterMissingIsFalseWithAPrinter) {
  ScopedEnv pdf("PUPILBENCH_PDF_PRINTER", "/tmp/print.pdf");
  platform::MessageCapture capture;
  EXPECT_FALSE(PrinterMissing(QStringLiteral("Принтер не установлен")));
  EXPECT_TRUE(capture.Messages().empty());
}

TEST(Printers, PrinterMissingShowsTheMessage) {
  ScopedEnv pdf = ScopedEnv::Unset("PUPILBENCH_PDF_PRINTER");
  // Unsetting the variable is not enough on a machine with a real default printer, where nothing
  // would be missing.
  if (!QPrinterInfo::defaultPrinterName().isEmpty()) GTEST_SKIP() << "this machine has a printer";
  {
    platform::MessageCapture capture;
    EXPECT_TRUE(PrinterMissing(QStringLiteral("Принтер не установлен")));
    ASSERT_EQ(capture.Messages().size(), 1u);
    EXPECT_EQ(capture.Messages()[0].kind, platform::MessageKind::Information);
    EXPECT_EQ(capture.Texts()[0], QStringLiteral("Принтер не установлен"));
  }
  QStringList shown;
  // An installed handler receives the text instead of the message box, which is why the capture
  // below stays empty.
  SetPrinterMessageHandler([&](const QString& text) { shown.append(text); });
  platform::MessageCapture capture;
  EXPECT_TRUE(PrinterMissing(QStringLiteral("Нет принтера")));
  // The handler refers to the local list shown, so it must be removed before this test returns.
  SetPrinterMessageHandler({});
  EXPECT_EQ(shown, QStringList{QStringLiteral("Нет принтера")});
  EXPECT_TRUE(capture.Messages().empty());
}

TEST(BitmapToJpeg, MakesAJpegOfTheGivenQuality) {
  QImage image(64, 48, QImage::Format_RGB32);
  // With x up to 63 and y up to 47, red reaches 252 and green 235, so neither overflows a byte.
  // The blue pattern adds detail that a low quality can throw away.
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) image.setPixel(x, y, qRgb(x * 4, y * 5, (x * y) % 256));
  const QByteArray best = BitmapToJpeg(image, 100);
  const QByteArray worst = BitmapToJpeg(image, 1);
  ASSERT_TRUE(best.startsWith("\xFF\xD8\xFF"));
  ASSERT_TRUE(worst.startsWith("\xFF\xD8\xFF"));
  EXPECT_GT(best.size(), worst.size());
  QImage decoded;
  ASSERT_TRUE(decoded.loadFromData(best, "JPG"));
  EXPECT_EQ(decoded.size(), image.size());
  // At (40, 20) the source has red 40 * 4 = 160 and green 20 * 5 = 100; the tolerance of 8 allows
  // for lossy compression.
  const QRgb pixel = decoded.pixel(40, 20);
  EXPECT_NEAR(qRed(pixel), 160, 8);
  EXPECT_NEAR(qGreen(pixel), 100, 8);
}

TEST(BitmapToJpeg, TransparencyBecomesWhiteAndNullGivesNothing) {
  QImage image(8, 8, QImage::Format_ARGB32);
  // JPEG has no alpha channel and Qt::transparent is black with zero alpha, so dropping the alpha
  // alone would give black.
  image.fill(Qt::transparent);
  QImage decoded;
  ASSERT_TRUE(decoded.loadFromData(BitmapToJpeg(image, 90), "JPG"));
  EXPECT_GT(qRed(decoded.pixel(4, 4)), 245);
  EXPECT_TRUE(BitmapToJpeg(QImage(), 80).isEmpty());
}
