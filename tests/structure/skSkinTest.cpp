// Theme files: the skin registry, sheets read through the pack with their pictures made loadable,
// files that are no style sheet, and theme objects of the frame.
#include <gtest/gtest.h>

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QToolButton>

#include "ScopedEnv.h"
#include "TempDir.h"
#include "pack/gPack.h"
#include "platform/Messages.h"
#include "pupilpack/PackWriter.h"
#include "structure/SkinnedFrame.h"
#include "structure/skForm.h"
#include "structure/skSkin.h"
#include "util/uUtils.h"

namespace {

// Table cases print as their name.
template <class Case>
requires requires(const Case& c) { c.name; }
void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

QByteArray PngBytes(const QColor& colour) {
  QImage image(4, 4, QImage::Format_RGB32);
  image.fill(colour);
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "PNG");
  return bytes;
}

// A program folder with a pack of the given records, a cache folder of its own, messages captured.
class ThemeSheets : public ::testing::Test {
 protected:
  void SetUp() override {
    ClosePack();
    SetProgramFolder(Prog());
  }
  void TearDown() override {
    ClosePack();
    SetProgramFolder({});
  }
  QString Prog() const { return dir.Path() + QStringLiteral("prog/"); }
  void OpenFixturePack(const std::vector<PackRecord>& records) {
    ASSERT_TRUE(OpenPack(dir.Write(QStringLiteral("prog/interface.dat"), BuildPack(records))));
  }
  QStringList CachedFiles() const {
    QStringList files;
    const QDir skins(dir.Path() + QStringLiteral("cache/pupilbench/skins"));
    for (const QString& packFolder : skins.entryList(QDir::Dirs | QDir::NoDotAndDotDot))
      for (const QString& file : QDir(skins.filePath(packFolder)).entryList(QDir::Files))
        files.append(skins.filePath(packFolder) + '/' + file);
    return files;
  }

  TempDir dir;
  ScopedEnv cache{"XDG_CACHE_HOME", (dir.Path() + QStringLiteral("cache")).toUtf8()};
  platform::MessageCapture messages;
};

TEST_F(ThemeSheets, PicturesOfThePackAreCachedOnceAndTheirUrlsRewritten) {
  const QByteArray picture = PngBytes(Qt::red);
  OpenFixturePack({{"skins\\blue.qss",
                    "QPushButton { background-image: url(img/back.png); }\n"
                    "QLabel { border-image: url('IMG\\Back.PNG') 1 1 1 1; }\n"
                    "QFrame { image: url(img/missing.png); }\n"
                    "QWidget#x { image: url(:/icons/x.png); }\n"},
                   {"skins\\img\\back.png", picture}});
  const TThemeLink link(ResolveProgramPath(QStringLiteral("skins\\blue.qss")));
  ASSERT_TRUE(link.IsValid());
  const QStringList cached = CachedFiles();
  ASSERT_EQ(cached.size(), 1);
  QFile file(cached[0]);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  EXPECT_EQ(file.readAll(), picture);
  EXPECT_FALSE(QImage(cached[0]).isNull());
  const QString rewritten = QStringLiteral("url(\"%1\")").arg(cached[0]);
  EXPECT_EQ(link.Sheet().count(rewritten), 2) << link.Sheet().toStdString();
  EXPECT_TRUE(link.Sheet().contains(QStringLiteral("url(img/missing.png)")));
  EXPECT_TRUE(link.Sheet().contains(QStringLiteral("url(:/icons/x.png)")));
  EXPECT_TRUE(messages.Messages().empty());
}

struct NotASheetCase {
  const char* name;
  QByteArray bytes;
};

class NotASheet : public ThemeSheets, public ::testing::WithParamInterface<NotASheetCase> {};

TEST_P(NotASheet, IsRefusedWithAWarningNamingTheFile) {
  OpenFixturePack({{"skins\\bad.qss", GetParam().bytes}});
  const QString path = ResolveProgramPath(QStringLiteral("skins\\bad.qss"));
  const TThemeLink link(path);
  EXPECT_FALSE(link.IsValid());
  EXPECT_TRUE(link.Sheet().isEmpty());
  ASSERT_EQ(messages.Messages().size(), 1u);
  EXPECT_EQ(messages.Messages()[0].kind, platform::MessageKind::Warning);
  EXPECT_TRUE(messages.Messages()[0].text.contains(path));
}

INSTANTIATE_TEST_SUITE_P(
    Files, NotASheet,
    ::testing::Values(NotASheetCase{"UnclosedBrace", "QWidget { color: red;\n"},
                      NotASheetCase{"CloseBeforeOpen", "} QWidget { color: red; }\n"},
                      NotASheetCase{"UnclosedComment", "QWidget { color: red; } /* the rest\n"},
                      NotASheetCase{"BinaryJunk", QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR{}", 17)},
                      NotASheetCase{"StyleEngineRejects", "QWidget { color: red; ] }\n"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ThemeSheets, BracesInCommentsAndStringsDoNotCount) {
  OpenFixturePack(
      {{"skins\\good.qss", "/* { */ QLabel { qproperty-text: \"}\"; } QWidget { color: #123456; }\n"}});
  const TThemeLink link(ResolveProgramPath(QStringLiteral("skins\\good.qss")));
  EXPECT_TRUE(link.IsValid());
  EXPECT_TRUE(messages.Messages().empty());
}

TEST_F(ThemeSheets, AMissingFileGetsOnlyThePacksMessage) {
  OpenFixturePack({{"other.txt", "x"}});
  const TThemeLink link(ResolveProgramPath(QStringLiteral("skins\\none.qss")));
  EXPECT_FALSE(link.IsValid());
  ASSERT_EQ(messages.Messages().size(), 1u);
  EXPECT_NE(messages.Messages()[0].kind, platform::MessageKind::Warning);
}

TEST_F(ThemeSheets, SkinsAreRegisteredOncePerFileName) {
  OpenFixturePack(
      {{"skins\\blue.qss", "QWidget { color: blue; }\n"}, {"green.qss", "QWidget { color: green; }\n"}});
  QWidget window;
  TSkSkin skins(&window);
  const QString first = ResolveProgramPath(QStringLiteral("skins\\blue.qss"));
  EXPECT_FALSE(skins.AddSkin(QString()));
  EXPECT_TRUE(skins.AddSkin(first));
  EXPECT_FALSE(skins.AddSkin(ResolveProgramPath(QStringLiteral("other/BLUE.QSS"))));
  ASSERT_NE(skins.FindLink(QStringLiteral("Blue.qss")), nullptr);
  EXPECT_EQ(skins.FindLink(QStringLiteral("Blue.qss"))->Path(), first);
  EXPECT_EQ(skins.FindLink(QStringLiteral("x/y/blue.QSS")), skins.FindLink(first));
  EXPECT_TRUE(skins.FindLink(first)->IsValid());
  EXPECT_EQ(skins.FindLink(QStringLiteral("green.qss")), nullptr);
  EXPECT_TRUE(skins.AddSkin(ResolveProgramPath(QStringLiteral("green.qss"))));
  EXPECT_NE(skins.FindLink(QStringLiteral("green.qss")), nullptr);
  EXPECT_TRUE(messages.Messages().empty());
}

TEST(FrameThemeObject, SelectsTheRulesOfTheFrameAndItsParts) {
  TSkForm form;
  form.resize(400, 300);
  form.SetThemeSheet(QStringLiteral(
      "TSkFrame[themeObject=\"wide\"] { qproperty-borderWidth: 11; qproperty-captionHeight: 33; }\n"
      "QToolButton#but_close[themeObject=\"wide\"] { qproperty-toolTip: \"Выход\"; }\n"));
  const int defaultBorder = form.Frame()->BorderWidth();
  EXPECT_NE(defaultBorder, 11);
  form.SetFrameThemeObject(QStringLiteral("wide"));
  EXPECT_EQ(form.Frame()->BorderWidth(), 11);
  EXPECT_EQ(form.Frame()->CaptionHeight(), 33);
  EXPECT_EQ(form.Frame()->ClientRect(), QRect(11, 44, 400 - 22, 300 - 55));
  EXPECT_EQ(form.CaptionBar()->property("themeObject").toString(), QStringLiteral("wide"));
  EXPECT_EQ(form.CaptionBar()->findChild<QToolButton*>(QStringLiteral("but_close"))->toolTip(),
            QStringLiteral("Выход"));
}

}  // namespace
