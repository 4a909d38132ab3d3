#pragma once
// A window with two favourite menus (one with fixed head and tail items, one whose favourites run
// their own value), a plain tree and an extended tree over the same content, and its saved state
// in a registry key of its own.
#include <QTreeWidgetItem>
#include <mutex>
#include <ostream>

#include "StructureFixture.h"
#include "controls/StandardKinds.h"
#include "controls/skTreeView.h"
#include "controls/skTreeViewEx.h"
#include "platform/Registry.h"
#include "structure/skPopMenu.h"

// Readable failures for texts.
inline void PrintTo(const QString& text, std::ostream* out) { *out << '"' << text.toStdString() << '"'; }
inline void PrintTo(const QStringList& texts, std::ostream* out) {
  *out << '{' << texts.join(QStringLiteral(" | ")).toStdString() << '}';
}

// "fake_open" records its first parameter, as a page load would receive it.
inline QStringList& OpenedFiles() {
  static QStringList files;
  return files;
}

class FavoritesFixture : public StructureFixture {
 protected:
  static void SetUpTestSuite() {
    StructureFixture::SetUpTestSuite();
    RegisterStandardControls();
    static std::once_flag once;
    std::call_once(once, [] {
      RegisterCommand("fake_open", [](RCommandCall& call) { OpenedFiles().append(call.p1); });
    });
  }
  void SetUp() override {
    StructureFixture::SetUp();
    OpenedFiles().clear();
    registryKey = QStringLiteral("Software\\PupilbenchTest\\") +
                  QString::fromUtf8(testing::UnitTest::GetInstance()->current_test_info()->name());
    dir.Write("toc.txt",
              "Глава 1;g1.htm\r\n\tРаздел 1.1;r11.htm\r\n\tРаздел 1.2;r12.htm\r\nГлава 2;g2.htm\r\n");
  }

  TSkStract& BuildBook() {
    return Build(("[main]\ntype=form\nreg_dat=" + registryKey + R"(
[bookmarks]
type=pop_menu
favorite=1
glob_action=fake_open
caption=Добавить;Удалить
action=tree_add_favorite*toc;tree_del_favorite*toc
last_caption=Закрыть
last_action=nil
[own]
type=pop_menu
favorite=1
glob_action=nil
[toc]
type=tree
action=html_load*html
load=toc.txt
[ex]
type=tree_ex
action=html_load*html
load=toc.txt
)")
                     .toUtf8());
  }

  TSkPopMenu* Menu(const QString& name) { return Find<TSkPopMenu>(name); }

  // The favourite items of a menu: those between its first and its last group.
  QList<TSkItem*> FavoriteItems(const QString& menuName) {
    TSkPopMenu* menu = Menu(menuName);
    QList<TSkItem*> items;
    for (int i = menu->HeadCount; i < menu->ItemCount() - menu->TailCount; ++i) items.append(menu->ItemAt(i));
    return items;
  }
  QStringList FavoriteCaptions(const QString& menuName) {
    QStringList captions;
    for (const TSkItem* item : FavoriteItems(menuName)) captions.append(item->text());
    return captions;
  }

  std::optional<QString> Stored(int index) const {
    return platform::RegistryStore::User().ReadString(registryKey, QStringLiteral("favorite_%1").arg(index));
  }
  void Store(int index, const QString& entry) const {
    platform::RegistryStore::User().WriteString(registryKey, QStringLiteral("favorite_%1").arg(index), entry);
  }
  // What the registry file itself holds, read by a store of its own.
  std::optional<QString> StoredOnDisk(int index) const {
    const platform::RegistryStore fromDisk(platform::RegistryStore::DefaultFilePath());
    return fromDisk.ReadString(registryKey, QStringLiteral("favorite_%1").arg(index));
  }

  QString registryKey;
};
