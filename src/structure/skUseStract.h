// TSkStract, the interpreter of one structure file: builds one window from it, owns the controls it creates
// and runs their action strings.
#pragma once
#include <QColor>
#include <QElapsedTimer>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <array>
#include <functional>
#include <memory>
#include <optional>

#include "pack/uIniFiles.h"
#include "platform/Seam.h"
#include "structure/KeyTable.h"
#include "structure/KindRegistry.h"
#include "structure/ObjectSweep.h"
#include "structure/skCommand.h"

class TSkForm;
class TSkSkin;
class TSkPopMenu;
class QProgressBar;
class QWidget;

class TSkStract : public QObject {
  Q_OBJECT
 public:
  // Binds to the window and records the file name in it; does not read the file.
  TSkStract(TSkForm* window, const QString& structureFileName);
  ~TSkStract() override;

  void LoadStructure();
  // The Qt resource holding the structure the program carries for this window: LoadStructure reads it
  // when neither the pack nor the course folder has the file, without a message.
  void SetBuiltInStructure(const QString& resourcePath) { builtInStructure_ = resourcePath; }
  bool UsesBuiltInStructure() const { return usesBuiltIn_; }
  void Activate();
  void RunAction(const QString& action);
  void DoAction(const RHelpAction& action);
  void ControlEvent(QObject* sender);
  void KeyEvent(QObject* sender, int keyCode);

  // Look-ups (case-insensitive section names). A miss is reported through ShowError.
  QWidget* GetControl(const QString& name);
  QObject* GetComponent(const QString& name, Kind kind);
  // The object as a T (a class or an interface); one of the kind that is no T is a miss too.
  template <class T>
  T* Get(const QString& name, Kind kind = T::kKind) {
    return Typed<T>(GetComponent(name, kind), name);
  }
  // The window whose form_show opened this one.
  void SetOpener(TSkStract* opener) { opener_ = opener; }
  // The object a command acts on: this window's, else one of the windows that opened it (a clip in a
  // window of its own loads a chapter into the main window's view). A miss is reported.
  template <class T>
  T* GetTarget(const QString& name, Kind kind = T::kKind) {
    return Typed<T>(TargetComponent(name, kind), name);
  }
  // GetComponent with error reports off, for look-ups that are allowed to fail.
  QObject* FindSilently(const QString& name, Kind kind);
  QObject* FindComboByAction(const QString& name) const;
  QObject* FindSpeedButtonByAction(const QString& name) const;
  const QList<QPointer<QObject>>& Objects() const { return all_; }
  const QList<QPointer<QObject>>& Objects(Kind kind) const { return byKind_[static_cast<size_t>(kind)]; }
  // The section an object was built from.
  QString SectionOf(const QObject* object) const;

  void CloseSplash();
  void ShowError(const QString& text);
  bool ReportErrors() const { return reportErrors_; }
  void SetReportErrors(bool on) { reportErrors_ = on; }

  // Owner callback: receives the commands the dispatcher does not know, with the rest of the string.
  using OwnerCallback = std::function<void(const RHelpAction&)>;
  void SetOwnerCallback(OwnerCallback callback) { ownerCallback_ = std::move(callback); }
  bool HasOwnerCallback() const { return static_cast<bool>(ownerCallback_); }

  // Menus and saved state
  void BuildMenu(TSkPopMenu* menu, const QString& section);
  // Refills a history menu from its target's history; false when the menu is no history menu.
  bool FillHistoryMenu(TSkPopMenu* menu);
  // Favourites: entries "caption=value", newest first; the value identifies the bookmark.
  void AddFavorite(const QString& entry);
  void DeleteFavorite(const QString& value);
  void ReadFavorite();
  void SaveFavorites();
  QStringList Favorites() const { return favorites_.value_or(QStringList()); }
  // False when the value was not written (the reason is shown).
  bool WriteReg(const QString& valueName, const QString& text);
  QString ReadReg(const QString& valueName);
  void SavePosition();
  // True when a saved position was applied.
  bool RestorePosition();
  bool PositionRestored() const { return positionRestored_; }

  // Window hooks
  void WindowSized(int width, int height);
  void FrameResized();
  void MaximizeChanged();
  void ShowMaxButtons(bool maximized);

  TSkForm* Window() const { return window_; }
  const TPakIniFile* Ini() const { return ini_.get(); }
  const QString& FileName() const { return fileName_; }
  int PageIndex() const { return pageIndex_; }
  QWidget* CurrentPage() const;
  TSkSkin& Skins() { return *skins_; }
  QString HelpId() const { return helpId_; }
  void SetHelpId(const QString& id) { helpId_ = id; }
  QString RegistryPath() const { return registryPath_; }
  // Names of the pop_menu objects marked favorite, joined with ";".
  const QString& FavoriteMenus() const { return favoriteMenus_; }
  bool SavePositionFlag() const { return savePosition_; }

  // Splash window of the form key splash.
  void ShowSplash(const QString& value);
  void SplashStep();

  // How an open_file parameter asks for a file (filter "*.ext"): the file dialog, unless a test
  // overrides it.
  using OpenFileDialogSeam = platform::Seam<QString(const QString& filter)>;
  static OpenFileDialogSeam OpenFileDialog;

  // Resolves one command parameter: an open_file(.ext) parameter asks for a file now.
  static QString EvaluateParameter(const QString& parameter);

  // The keys the engine reads itself, lower case, known without a window (EngineKeys.cpp): the
  // common keys of every object, the form's keys, and a menu's keys with its item lists.
  static QStringList CommonKeyNames();
  static QStringList FormKeyNames();
  static QStringList MenuKeyNames();

 private:
  template <class T>
  T* Typed(QObject* object, const QString& name) {
    auto* typed = dynamic_cast<T*>(object);
    if (object && !typed) ReportMissingComponent(name);
    return typed;
  }
  QObject* TargetComponent(const QString& name, Kind kind);

  // A section's keys in file order (names in lower case), each with the value a look-up yields.
  struct RKey {
    QString name;
    QString value;
  };
  using KeyList = QList<RKey>;

  // Loading passes (StructureLoading.cpp)
  KeyList SectionKeys(const QString& section) const;
  QString TypeOf(const QString& section) const;
  QStringList TakeEntriesOfType(QList<RSectionEntry>& entries, const QString& type) const;
  void FormPass(QList<RSectionEntry>& entries);
  void MenuPass(QList<RSectionEntry>& entries);
  void ObjectPass(const QList<RSectionEntry>& entries);
  void FinishLoading();
  void ReportUnbuilt(const QString& why, const QList<RSectionEntry>& entries);
  QObject* MakeObject(QWidget* master, const QString& name, const QString& type);
  QWidget* MakeControl(QWidget* master, const QString& name, const RKindInfo& kind);
  void SetProperty(QObject* control, const QString& name, const QString& type);
  void ApplyPageColour(QWidget* page) const;

  // The engine's own keys and the splash (EngineKeys.cpp)
  static const KeyTable<TSkForm>& FormKeys();
  static const KeyTable<TSkPopMenu>& MenuKeys();
  void ApplyCommonKeys(QWidget* control, const QString& name, const KeyList& keys);
  void ApplyFormKeys(const QString& name, const KeyList& keys);
  void ApplyFormSkin(const QString& value);
  void AddHotKeys(const QString& section);
  void CheckShortCutText(const QString& section, const QString& text);
  void AddMenuGroup(TSkPopMenu* menu, const QString& section, const QString& prefix, int& count);
  void ReadSplashBar(QString fields);
  void ShowSplashBarFull();

  // Object lists, look-ups and window hooks (skUseStract.cpp)
  void Register(QObject* object, Kind kind, const QString& section);
  void Forget(QObject* gone);
  void DestroyObjects();
  QObject* FindByFirstCommand(Kind kind, const QString& name) const;
  void BindActionHooks();
  void BindWindowHooks();
  std::unique_ptr<TPakIniFile> ReadStructureFile();
  void ReportMissingComponent(const QString& name);

  int pageIndex_ = 0;
  bool savePosition_ = false;
  bool closeSplash_ = true;
  std::unique_ptr<QWidget> splash_;
  QPointer<QProgressBar> splashBar_;
  int splashStep_ = 1;
  static constexpr int kSplashFrameMs = 16;
  QElapsedTimer splashPainted_;  // when the splash bar was last painted
  std::unique_ptr<TSkSkin> skins_;
  OwnerCallback ownerCallback_;
  std::unique_ptr<TPakIniFile> ini_;
  TSkForm* window_;
  QString fileName_;
  QString builtInStructure_;
  bool usesBuiltIn_ = false;
  QPointer<TSkStract> opener_;
  QList<QPointer<QObject>> all_;
  std::array<QList<QPointer<QObject>>, static_cast<size_t>(Kind::Count)> byKind_;
  QHash<const QObject*, QString> sections_;
  bool resizeAction_ = false;
  QString helpId_;
  bool reportErrors_ = true;
  QString registryPath_;
  QString formName_;
  QColor pageColour_;
  bool positionRestored_ = false;
  QString favoriteMenus_;                 // names of the favourite menus, joined with ";"
  std::optional<QStringList> favorites_;  // created on first use
};
