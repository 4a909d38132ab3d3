// Theme files: the skin registry, sheets read through the pack with their pictures made loadable,
// files that are no style sheet, and theme objects of the frame.
#include <gtest/gtest.h>

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QPixmap>
#include <QSet>
#include <QToolButton>
#include <utility>

#include <zlib.h>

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

// Encodes through Qt's writer, which is enough where only the bytes matter. The test that watches
// for loaded plug-ins needs HandMadePng or HandMadeBmp instead.
QByteArray PngBytes(const QColor& colour) {
  QImage image(4, 4, QImage::Format_RGB32);
  image.fill(colour);
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "PNG");
  return bytes;
}

// Pictures of 4 x 4 pixels of one colour written by hand: Qt's writers load every picture plug-in.
constexpr int kSide = 4;

// PNG stores its integers with the highest byte first, so 4 becomes 00 00 00 04.
void AppendBigEndian(QByteArray& bytes, quint32 value) {
  for (int shift = 24; shift >= 0; shift -= 8) bytes.append(static_cast<char>(value >> shift));
}

// BMP stores the lowest byte first in fields of 2 or 4 bytes, which is why the size is passed in.
// For example 54 in 4 bytes becomes 36 00 00 00 in hexadecimal.
void AppendLittleEndian(QByteArray& bytes, quint32 value, int size) {
  for (int i = 0; i < size; ++i) bytes.append(static_cast<char>(value >> (8 * i)));
}

// The parameters are named by position because the two formats disagree on the order: the PNG rows
// pass red, green, blue and the BMP rows blue, green, red.
QByteArray Rgb(int first, int second, int third) {
  return QByteArray(1, static_cast<char>(first)) + static_cast<char>(second) + static_cast<char>(third);
}

// The length counts the data alone, while the checksum covers the type and the data. The two are
// therefore joined first and summed in one go; a decoder rejects a chunk whose sum does not fit.
void AppendPngChunk(QByteArray& png, const QByteArray& type, const QByteArray& data) {
  AppendBigEndian(png, static_cast<quint32>(data.size()));
  const QByteArray typed = type + data;
  png += typed;
  AppendBigEndian(png, static_cast<quint32>(
                           crc32(0, reinterpret_cast<const Bytef*>(typed.constData()), typed.size())));
}

// Builds signature, header, one data chunk and the end chunk, in the order PNG demands. Each row
// is a filter byte plus 4 pixels of 3 bytes, 13 bytes, so 52 bytes go into the compressor.
QByteArray HandMadePng(const QColor& colour) {
  QByteArray header;
  AppendBigEndian(header, kSide);
  AppendBigEndian(header, kSide);
  header += QByteArray("\x08\x02\x00\x00\x00", 5);  // 8 bits, RGB, no interlace
  QByteArray rows;
  for (int y = 0; y < kSide; ++y) {
    rows.append('\0');  // no filter
    for (int x = 0; x < kSide; ++x)
      rows += Rgb(colour.red(), colour.green(), colour.blue());
  }
  QByteArray png("\x89PNG\r\n\x1a\n", 8);
  AppendPngChunk(png, "IHDR", header);
  AppendPngChunk(png, "IDAT", qCompress(rows).mid(4));  // the zlib stream without Qt's length
  AppendPngChunk(png, "IEND", {});
  return png;
}

// The file is 14 + 40 bytes of headers and 4 rows of 12 bytes, 102 in all. BMP rows must end on a
// multiple of 4 bytes; with another kSide they could need padding, which this function does not
// write.
QByteArray HandMadeBmp(const QColor& colour) {
  constexpr int kRowBytes = kSide * 3;  // a multiple of 4 already
  constexpr int kHeaders = 14 + 40;
  QByteArray bmp("BM");
  AppendLittleEndian(bmp, kHeaders + kRowBytes * kSide, 4);
  AppendLittleEndian(bmp, 0, 4);
  AppendLittleEndian(bmp, kHeaders, 4);
  // Each pair is a value and its width in bytes. The widths add up to 40, the header length that
  // the first field states, so a field cannot be added or resized without shifting the pixels away
  // from offset 54.
  for (const auto& [value, size] : {std::pair{40, 4}, {kSide, 4}, {kSide, 4}, {1, 2}, {24, 2}, {0, 4},
                                    {kRowBytes * kSide, 4}, {2835, 4}, {2835, 4}, {0, 4}, {0, 4}})
    AppendLittleEndian(bmp, static_cast<quint32>(value), size);
  for (int i = 0; i < kSide * kSide; ++i)
    bmp += Rgb(colour.blue(), colour.green(), colour.red());
  return bmp;
}

// The picture plug-ins loaded into the process: once loaded, one stays mapped.
QSet<QByteArray> LoadedPicturePlugins() {
  QSet<QByteArray> loaded;
  QFile maps(QStringLiteral("/proc/self/maps"));
  if (!maps.open(QIODevice::ReadOnly)) return loaded;
  // A loaded library is mapped in several pieces and so appears on several lines. Keeping only the
  // file name in a set folds them into one entry. If the list cannot be opened, the set stays
  // empty.
  for (const QByteArray& line : maps.readAll().split('\n'))
    if (line.contains("/imageformats/")) loaded.insert(line.mid(line.lastIndexOf('/') + 1));
  return loaded;
}

// The reader lists the picture plug-ins once, which may load one to read what it is.
void ListPicturePlugins() {
  QBuffer nothing;
  QImageReader reader(&nothing, "none");
  // With detection by content switched off, the reader goes by the format name alone, and "none"
  // is no real format. The call is made for its side effect, so its result is dropped.
  reader.setAutoDetectImageFormat(false);
  reader.canRead();
}

// A program folder with a pack of the given records, a cache folder of its own, messages captured.
class ThemeSheets : public ::testing::Test {
 protected:
  // The open pack and the program folder are not held by the fixture, so both are reset before a
  // test and again in TearDown. Otherwise one test's pack could answer the reads of the next.
  void SetUp() override {
    ClosePack();
    SetProgramFolder(Prog());
  }
  void TearDown() override {
    ClosePack();
    SetProgramFolder({});
  }
  QString Prog() const { return dir.Path() + QStringLiteral("prog/"); }
  // Returns nothing because ASSERT_TRUE may only be used in a function returning void. The records
  // are built into one pack file under the program folder, which is then opened.
  void OpenFixturePack(const std::vector<PackRecord>& records) {
    ASSERT_TRUE(OpenPack(dir.Write(QStringLiteral("prog/interface.dat"), BuildPack(records))));
  }
  // The cache holds one sub-folder per pack, so the search goes down two levels. Before anything
  // has been cached the folder does not exist and the list is empty.
  QStringList CachedFiles() const {
    QStringList files;
    const QDir skins(dir.Path() + QStringLiteral("cache/pupilbench/skins"));
    for (const QString& packFolder : skins.entryList(QDir::Dirs | QDir::NoDotAndDotDot))
      for (const QString& file : QDir(skins.filePath(packFolder)).entryList(QDir::Files))
        files.append(skins.filePath(packFolder) + '/' + file);
    return files;
  }

  TempDir dir;
  // Initialised from dir.Path(), so dir has to stay declared above it. The cache goes into the
  // test's own folder and not into the user's.
  ScopedEnv cache{"XDG_CACHE_HOME", (dir.Path() + QStringLiteral("cache")).toUtf8()};
  platform::MessageCapture messages;
};

// Two of the four addresses name the same picture, once with other letter case and a backslash, so
// one cached file serves both. The picture absent from the pack and the Qt resource path keep
// their text, and neither causes a message.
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
  // The count is 2 only if both spellings were replaced by the identical quoted path of the cached
  // file.
  EXPECT_EQ(link.Sheet().count(rewritten), 2) << link.Sheet().toStdString();
  EXPECT_TRUE(link.Sheet().contains(QStringLiteral("url(img/missing.png)")));
  EXPECT_TRUE(link.Sheet().contains(QStringLiteral("url(:/icons/x.png)")));
  EXPECT_TRUE(messages.Messages().empty());
}

// The style engine reads a sheet's pictures by their file names, as QPixmap does.
TEST_F(ThemeSheets, PicturesOfASheetAreReadWithTheirOwnDecoderAndNoPlugin) {
  // Listing comes before the first snapshot. A plug-in loaded just by being listed then appears in
  // both sets and is not blamed on reading the pictures.
  ListPicturePlugins();
  const QSet<QByteArray> loadedBefore = LoadedPicturePlugins();
  struct Case {
    const char* name;
    QByteArray bytes;
    QColor colour;
  };
  const Case cases[] = {{"back.png", HandMadePng(Qt::red), Qt::red},
                        {"back.bmp", HandMadeBmp(Qt::green), Qt::green}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each round writes the same pack file again with other records, so the pack of the round
    // before is closed first.
    ClosePack();
    OpenFixturePack({{"skins\\blue.qss", QByteArray("QWidget { background: url(") + c.name + "); }\n"},
                     {QByteArray("skins\\") + c.name, c.bytes}});
    const TThemeLink link(ResolveProgramPath(QStringLiteral("skins\\blue.qss")));
    // Takes the text between the first and second quotation marks. The sheet was written without
    // quotes, so the result is the path put in by the rewriting, and it is empty if nothing was
    // rewritten.
    const QString cached = link.Sheet().section('"', 1, 1);
    ASSERT_FALSE(cached.isEmpty()) << link.Sheet().toStdString();
    const QImage read = QPixmap(cached).toImage();
    ASSERT_EQ(read.size(), QSize(kSide, kSide));
    EXPECT_EQ(read.pixelColor(1, 1), c.colour);
  }
  EXPECT_EQ(LoadedPicturePlugins(), loadedBefore);
}

// SVG is plain XML text without a fixed signature at its start, so this picture takes the ordinary
// way through Qt's plug-ins. It has to come out at 4 x 4 pixels in red, just as the recognised
// kinds do.
TEST_F(ThemeSheets, APictureOfAKindItsFirstBytesDoNotTellIsFoundByThePlugins) {
  OpenFixturePack({{"skins\\blue.qss", "QWidget { background: url(back.svg); }\n"},
                   {"skins\\back.svg",
                    "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"4\" height=\"4\">"
                    "<rect width=\"4\" height=\"4\" fill=\"#ff0000\"/></svg>\n"}});
  const TThemeLink link(ResolveProgramPath(QStringLiteral("skins\\blue.qss")));
  const QImage read = QPixmap(link.Sheet().section('"', 1, 1)).toImage();
  ASSERT_EQ(read.size(), QSize(kSide, kSide)) << link.Sheet().toStdString();
  EXPECT_EQ(read.pixelColor(1, 1), QColor(Qt::red));
}

struct NotASheetCase {
  const char* name;
  QByteArray bytes;
};

// The fixture already derives from testing::Test, so only the parameter interface is added.
// TestWithParam would bring in a second Test base.
class NotASheet : public ThemeSheets, public ::testing::WithParamInterface<NotASheetCase> {};

// A refused file leaves a link that is not valid and has an empty sheet, so no half of it can
// reach a window. The user gets exactly one warning, which quotes the full path.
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

// BinaryJunk passes its length because the data contains NUL bytes, at which a plain string would
// end. In StyleEngineRejects the braces pair up, so counting them is not enough to refuse it.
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

// The pack already reports a file it cannot find. The link must not add its own warning, so there
// is one message and its kind is something else.
TEST_F(ThemeSheets, AMissingFileGetsOnlyThePacksMessage) {
  OpenFixturePack({{"other.txt", "x"}});
  const TThemeLink link(ResolveProgramPath(QStringLiteral("skins\\none.qss")));
  EXPECT_FALSE(link.IsValid());
  ASSERT_EQ(messages.Messages().size(), 1u);
  EXPECT_NE(messages.Messages()[0].kind, platform::MessageKind::Warning);
}

// Skins are keyed by file name without folder and letter case. "other/BLUE.QSS" is therefore
// refused as a duplicate of skins\blue.qss, and the first path stays. An empty name is refused
// silently, and a file in the pack is not found until it has been added.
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

// Setting the theme object has to renew the styling of the frame and of the caption bar's parts;
// the tool tip shows that the rule for the close button was reached. The client area starts at 11
// across and 11 + 33 = 44 down, and loses 22 in width and 55 in height.
TEST(FrameThemeObject, SelectsTheRulesOfTheFrameAndItsParts) {
  TSkForm form;
  form.resize(400, 300);
  form.SetThemeSheet(QStringLiteral(
      "TSkFrame[themeObject=\"wide\"] { qproperty-borderWidth: 11; qproperty-captionHeight: 33; }\n"
      "QToolButton#but_close[themeObject=\"wide\"] { qproperty-toolTip: \"Выход\"; }\n"));
  const int defaultBorder = form.Frame()->BorderWidth();
  // If the default border were already 11, the check after the theme object is set would prove
  // nothing.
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
