/*
 * Checks a store of keys and named string values, spelled like the Windows registry and kept in a
 * JSON file. A store reads its file when it is made and saves with each change, so the tests often
 * open a second store on the same path to see what reached the disk. Damage found while reading is
 * reported through the message sink, which is why a MessageCapture stands before the store. Failed
 * changes return false and leave a reason in LastError.
 */
#include <gtest/gtest.h>

#include "QtPrinters.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>

#include "ScopedEnv.h"
#include "TempDir.h"
#include "platform/Messages.h"
#include "platform/Registry.h"

using namespace platform;

namespace {

// A file that cannot be opened gives an empty array, so a missing copy shows up as a mismatch with
// the expected content.
QByteArray ReadAll(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The leading backslash is deliberate here: other tests spell the key without it and must reach
// the same one.
const QString kKey = QStringLiteral("\\Software\\Ordal\\Pupilbench");

}  // namespace

TEST(Registry, WritesAndReadsBackAcrossInstances) {
  TempDir dir;
  const QString path = dir.Path() + "config/pupilbench/registry.json";
  {
    RegistryStore store(path);
    // Neither the config folder nor pupilbench exists yet; the first write has to create both.
    EXPECT_FALSE(QFileInfo::exists(path));  // nothing is written before the first change
    EXPECT_FALSE(store.KeyExists(kKey));
    EXPECT_TRUE(store.WriteString(kKey, QStringLiteral("EditHtml"), QStringLiteral("1")));
    EXPECT_TRUE(store.WriteString(kKey, QStringLiteral("ViewFlash"), QStringLiteral("Путь к файлу")));
    // A null QString is stored as an empty value, which is not the same as no value.
    EXPECT_TRUE(
        store.WriteString(QStringLiteral("Control Panel\\Desktop"), QStringLiteral("Wallpaper"), QString()));
    EXPECT_TRUE(store.LastError().isEmpty());
  }
  // The first store is gone, so whatever this one knows it has read from the file.
  RegistryStore again(path);
  EXPECT_EQ(again.ReadString(kKey, QStringLiteral("EditHtml")), QStringLiteral("1"));
  EXPECT_EQ(again.ReadString(kKey, QStringLiteral("ViewFlash")), QStringLiteral("Путь к файлу"));
  EXPECT_EQ(again.ReadString(QStringLiteral("control panel\\desktop"), QStringLiteral("wallpaper")),
            QString());
  // The comparison above would not show clearly what was found, so this line settles that the
  // empty value exists; a missing one gives an empty optional.
  EXPECT_TRUE(
      again.ReadString(QStringLiteral("control panel\\desktop"), QStringLiteral("wallpaper")).has_value());
  EXPECT_EQ(again.ValueNames(kKey), (QStringList{QStringLiteral("EditHtml"), QStringLiteral("ViewFlash")}));
  // The file is JSON of the documented shape.
  const QJsonDocument document = QJsonDocument::fromJson(ReadAll(path));
  EXPECT_EQ(document.object().value("format").toString(), QStringLiteral("pupilbench-registry"));
}

TEST(Registry, KeysAndNamesAreCaseInsensitive) {
  TempDir dir;
  RegistryStore store(dir.Path() + "registry.json");
  // Written with a trailing backslash and no leading one. Separators at the ends, even doubled,
  // are not part of the key.
  ASSERT_TRUE(store.WriteString(QStringLiteral("Software\\Ordal\\Pupilbench\\"), QStringLiteral("Form_Main"),
                                QStringLiteral("0#10#20#800#600")));
  const QString spellings[] = {QStringLiteral("software\\ordal\\pupilbench"),
                               QStringLiteral("\\\\SOFTWARE\\Ordal\\PupilBench\\\\"), kKey};
  for (const QString& key : spellings) {
    EXPECT_TRUE(store.KeyExists(key)) << key.toStdString();
    EXPECT_EQ(store.ReadString(key, QStringLiteral("form_main")), QStringLiteral("0#10#20#800#600"));
    EXPECT_EQ(store.ReadString(key, QStringLiteral("FORM_MAIN")), QStringLiteral("0#10#20#800#600"));
  }
  // Writing with another spelling changes the value and keeps the name as first written.
  ASSERT_TRUE(store.WriteString(kKey, QStringLiteral("FORM_MAIN"), QStringLiteral("1#0#0#1#1")));
  // One name in the list proves that the second write hit the old entry and did not add one beside
  // it.
  EXPECT_EQ(store.ValueNames(kKey), QStringList{QStringLiteral("Form_Main")});
  EXPECT_EQ(store.ReadString(kKey, QStringLiteral("Form_Main")), QStringLiteral("1#0#0#1#1"));
  EXPECT_FALSE(store.ReadString(kKey, QStringLiteral("Other")).has_value());
  // The name exists under another key, and a lookup must not find it there.
  EXPECT_FALSE(store.ReadString(QStringLiteral("Software\\Other"), QStringLiteral("Form_Main")).has_value());
}

TEST(Registry, ParentKeysExistAndDeletingAKeyDeletesItsSubKeys) {
  TempDir dir;
  const QString path = dir.Path() + "registry.json";
  RegistryStore store(path);
  // One write four levels down; the levels above it were never created by a call of their own.
  ASSERT_TRUE(store.WriteString(QStringLiteral("Software\\Ordal\\Pupilbench\\Favorites"), QStringLiteral("1"),
                                QStringLiteral("a.htm")));
  ASSERT_TRUE(
      store.WriteString(QStringLiteral("Software\\Ordal\\Other"), QStringLiteral("x"), QStringLiteral("y")));
  EXPECT_TRUE(store.KeyExists(QStringLiteral("Software")));
  EXPECT_TRUE(store.KeyExists(QStringLiteral("software\\ordal")));
  EXPECT_TRUE(store.KeyExists(kKey));
  EXPECT_FALSE(store.KeyExists(QStringLiteral("Software\\Ord")));  // a prefix of a name is not a key

  // This key came into being only as a parent, and still it can be deleted and takes Favorites
  // with it.
  EXPECT_TRUE(store.DeleteKey(kKey));
  EXPECT_FALSE(store.KeyExists(kKey));
  EXPECT_FALSE(store.KeyExists(kKey + "\\Favorites"));
  // The neighbour under the same parent must survive, so deletion may not reach above the named
  // key.
  EXPECT_TRUE(store.KeyExists(QStringLiteral("Software\\Ordal\\Other")));
  EXPECT_FALSE(store.DeleteKey(kKey));  // nothing left to delete
  // Read from disk again, as the deletion has to be saved and not just applied in memory.
  RegistryStore reread(path);
  EXPECT_FALSE(reread.KeyExists(kKey + "\\Favorites"));
  EXPECT_EQ(reread.ReadString(QStringLiteral("Software\\Ordal\\Other"), QStringLiteral("X")),
            QStringLiteral("y"));
}

TEST(Registry, CreateKeyAndDeleteValue) {
  TempDir dir;
  const QString path = dir.Path() + "registry.json";
  RegistryStore store(path);
  // A key without values must be kept as an entry of its own, since no value implies its
  // existence.
  EXPECT_TRUE(store.CreateKey(QStringLiteral("Software\\Empty")));
  EXPECT_TRUE(store.KeyExists(QStringLiteral("software\\empty")));
  EXPECT_TRUE(store.ValueNames(QStringLiteral("Software\\Empty")).isEmpty());
  // A temporary store on the same path shows that the empty key was saved at once.
  EXPECT_TRUE(RegistryStore(path).KeyExists(QStringLiteral("Software\\Empty")));

  ASSERT_TRUE(store.WriteString(kKey, QStringLiteral("A"), QStringLiteral("1")));
  ASSERT_TRUE(store.WriteString(kKey, QStringLiteral("B"), QStringLiteral("2")));
  ASSERT_TRUE(store.WriteString(kKey, QStringLiteral("C"), QStringLiteral("3")));
  EXPECT_TRUE(store.DeleteValue(kKey, QStringLiteral("b")));
  // Deleting what is not there returns false, both for a name already gone and for an unknown key
  // below.
  EXPECT_FALSE(store.DeleteValue(kKey, QStringLiteral("b")));
  EXPECT_FALSE(store.DeleteValue(QStringLiteral("Software\\None"), QStringLiteral("b")));
  EXPECT_EQ(store.ValueNames(kKey), (QStringList{QStringLiteral("A"), QStringLiteral("C")}));
  ASSERT_TRUE(store.WriteString(kKey, QStringLiteral("b"), QStringLiteral("4")));
  // The new "b" stands at the end in its new spelling: deleting forgot both the old place and the
  // old capital letter.
  EXPECT_EQ(RegistryStore(path).ValueNames(kKey),
            (QStringList{QStringLiteral("A"), QStringLiteral("C"), QStringLiteral("b")}));
}

TEST(Registry, ACorruptFileIsKeptAndReportedOnce) {
  // Each content gets one step further before it fails: no JSON, JSON but no object, the wrong
  // format name, a path that is not a string, and a value that is not a string.
  const QByteArray contents[] = {
      QByteArray("{not json"), QByteArray("[1, 2]"), QByteArray("{\"format\": \"other\", \"keys\": []}"),
      QByteArray("{\"format\": \"pupilbench-registry\", \"keys\": [{\"path\": 1}]}"),
      QByteArray("{\"format\": \"pupilbench-registry\", \"keys\": [{\"path\": \"a\", "
                 "\"values\": [{\"name\": \"x\", \"value\": 5}]}]}")};
  for (const QByteArray& content : contents) {
    TempDir dir;
    const QString path = dir.Write("registry.json", content);
    // Must exist before the store, whose constructor sends the warning.
    MessageCapture capture;
    RegistryStore store(path);
    ASSERT_EQ(capture.Messages().size(), 1u) << content.toStdString();
    EXPECT_EQ(capture.Messages()[0].kind, MessageKind::Warning);
    // The reason between the brackets differs from content to content, so only the text before and
    // after it is compared.
    EXPECT_TRUE(capture.Texts()[0].startsWith(QStringLiteral("Файл настроек %1 повреждён (").arg(path)))
        << capture.Texts()[0].toStdString();
    EXPECT_TRUE(capture.Texts()[0].endsWith(
        QStringLiteral("). Его копия сохранена как %1.corrupt. Настройки начинаются заново.").arg(path)))
        << capture.Texts()[0].toStdString();
    // The copy must hold the damaged bytes unchanged, because the next write replaces the
    // original.
    EXPECT_EQ(ReadAll(path + ".corrupt"), content);
    // In the last content key "a" is readable up to its bad value; even so nothing of a damaged
    // file is taken over.
    EXPECT_FALSE(store.KeyExists(QStringLiteral("a")));
    // The store works from empty and the next write replaces the file.
    EXPECT_TRUE(store.WriteString(kKey, QStringLiteral("x"), QStringLiteral("1")));
    RegistryStore reread(path);
    EXPECT_EQ(reread.ReadString(kKey, QStringLiteral("x")), QStringLiteral("1"));
    // Still one message: neither the write nor the second store warned again.
    EXPECT_EQ(capture.Messages().size(), 1u);
  }
}

// Nothing but white space is no valid JSON either, yet it counts as empty: no warning and no copy.
TEST(Registry, AnEmptyFileIsAnEmptyStore) {
  TempDir dir;
  const QString path = dir.Write("registry.json", " \n");
  MessageCapture capture;
  RegistryStore store(path);
  EXPECT_TRUE(capture.Messages().empty());
  EXPECT_FALSE(QFileInfo::exists(path + ".corrupt"));
  EXPECT_TRUE(store.WriteString(kKey, QStringLiteral("x"), QStringLiteral("1")));
}

TEST(Registry, TheWarningTellsWhereTheFileBroke) {
  TempDir dir;
  // After the brace an object needs a quoted name or a closing brace, so the n, the second
  // character, cannot be parsed.
  const QString path = dir.Write("registry.json", "{not json");
  MessageCapture capture;
  RegistryStore store(path);
  // One arg call fills both places of %1, as it replaces each occurrence of the lowest number.
  EXPECT_EQ(capture.Texts(),
            QStringList{
                QStringLiteral(
                    "Файл настроек %1 повреждён (ошибка разбора в позиции 2). Его копия сохранена как "
                    "%1.corrupt. Настройки начинаются заново.")
                    .arg(path)});
}

TEST(Registry, AnUnwritableStoreSaysWhy) {
  TempDir dir;
  // A plain file stands where a folder is needed, so creating the folder below it fails whatever
  // rights the test runs with.
  const QString blocker = dir.Write("blocker", "a file, not a folder");
  RegistryStore store(blocker + "/pupilbench/registry.json");
  EXPECT_FALSE(store.WriteString(kKey, QStringLiteral("EditHtml"), QStringLiteral("1")));
  EXPECT_EQ(store.LastError(), QStringLiteral("Не удалось создать папку %1/pupilbench").arg(blocker));
  // A failed write changes nothing.
  EXPECT_FALSE(store.ReadString(kKey, QStringLiteral("EditHtml")).has_value());
  // The key must not stay behind in memory either, or the store would differ from its file.
  EXPECT_FALSE(store.KeyExists(kKey));
  EXPECT_FALSE(store.CreateKey(QStringLiteral("Software\\X")));
  EXPECT_FALSE(store.KeyExists(QStringLiteral("Software\\X")));

  // The file's own place is a folder: the save itself fails.
  dir.Write("taken/registry.json/inside", "x");
  MessageCapture capture;
  // A folder in the file's place gets a warning of its own, which speaks of no saved copy.
  RegistryStore taken(dir.Path() + "taken/registry.json");
  EXPECT_EQ(capture.Texts(),
            QStringList{
                QStringLiteral("Файл настроек %1 не читается: это папка. Настройки начинаются заново.")
                    .arg(dir.Path() + "taken/registry.json")});
  EXPECT_FALSE(taken.WriteString(kKey, QStringLiteral("A"), QStringLiteral("1")));
  // The text after the colon tells the cause and may vary with the system, so only the part before
  // it is fixed.
  EXPECT_TRUE(taken.LastError().startsWith(
      QStringLiteral("Не удалось записать файл %1: ").arg(dir.Path() + "taken/registry.json")))
      << taken.LastError().toStdString();
}

TEST(Registry, DefaultFilePathFollowsXdgConfigHome) {
  {
    // The folder need not exist, as the path is only put together here and nothing is opened.
    ScopedEnv env("XDG_CONFIG_HOME", "/somewhere/config");
    EXPECT_EQ(RegistryStore::DefaultFilePath(), QStringLiteral("/somewhere/config/pupilbench/registry.json"));
  }
  ScopedEnv env = ScopedEnv::Unset("XDG_CONFIG_HOME");
  EXPECT_EQ(RegistryStore::DefaultFilePath(), QDir::homePath() + "/.config/pupilbench/registry.json");
}

TEST(Registry, UserStoreLivesInTheConfigFolder) {
  TempDir dir;
  // Must be set before the first call of User in this process, since the store is made then and
  // keeps its path.
  ScopedEnv env("XDG_CONFIG_HOME", dir.Path().toUtf8());
  RegistryStore& user = RegistryStore::User();
  // Another test in the same process may have made the store with the real config folder. Skipping
  // then keeps the write below out of the user's own settings.
  if (user.FilePath() != dir.Path() + "pupilbench/registry.json")
    GTEST_SKIP() << "the user store was made earlier in this process";
  // The same object each time, so that changes made in one place are seen in the others.
  EXPECT_EQ(&RegistryStore::User(), &user);
  ASSERT_TRUE(user.WriteString(kKey, QStringLiteral("EditHtml"), QStringLiteral("0")));
  EXPECT_TRUE(QFileInfo::exists(dir.Path() + "pupilbench/registry.json"));
}
