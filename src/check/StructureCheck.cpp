/*
 * Checks one structure file in two passes: the first records the type of each section and the last
 * form, the second checks the sections against that record, so a section may refer to one further
 * down. Keys are compared with the set their kind allows, values are converted by form, and action
 * strings are split into commands whose parameters are counted and looked up. Files named on the
 * way are gathered with role and line and returned, not opened. Key sets and conversion results
 * are shared between files through TStructureMemo; the rest lasts for one file.
 */
#include "check/StructureCheck.h"

#include <QHash>

#include "check/KeyForms.h"
#include "pack/uIniFiles.h"
#include "platform/LogicalNames.h"
#include "structure/KindRegistry.h"
#include "structure/skCommand.h"
#include "structure/skHotKey.h"
#include "structure/skUseStract.h"
#include "util/uUtils.h"

namespace {

using Role = RNamedFile::Role;

const QString kForm = QStringLiteral("form");
const QString kPopMenu = QStringLiteral("pop_menu");
const QString kHotKey = QStringLiteral("hot_key");
const QString kNone = QStringLiteral("none");
const QString kInsert = QStringLiteral("insert");

// These types skip the FindKind lookup, so CheckSection has a null kind for them and leaves out
// the master and missing-form checks.
bool IsEngineSection(const QString& type) {
  return type == kForm || type == kPopMenu || type == kHotKey || type == kNone;
}

// A parameter known only when the action runs: an event's value or the learner's choice of a file.
bool KnownWhenRun(const QString& parameter) {
  // "insert" may stand anywhere in the parameter, in lower case; "open_file" must begin it, in any
  // case.
  return parameter.contains(kInsert) ||
         parameter.startsWith(QStringLiteral("open_file"), Qt::CaseInsensitive);
}

// Kinds whose action is a template: the event's value joins it as the last parameter, or the view's
// link does.
bool TakesEventValue(const QString& type) {
  static const QSet<QString> kinds{QStringLiteral("tree"),      QStringLiteral("tree_ex"),
                                   QStringLiteral("list_box"),  QStringLiteral("check_box"),
                                   QStringLiteral("combo_box"), QStringLiteral("spin_edit"),
                                   QStringLiteral("html"),      QStringLiteral("list_img")};
  return kinds.contains(type);
}

// The parameters of the commands that read a fixed number of them: at least, at most.
struct RArity {
  // Both bounds are inclusive: {1, 2} accepts one or two parameters.
  int least = 0;
  int most = 0;
};

// A command absent from this table is not counted at all: CheckParameters skips the test when the
// lookup fails.
const QHash<QString, RArity>& Arities() {
  static const QHash<QString, RArity> arities = [] {
    QHash<QString, RArity> map;
    for (const char* name : {"form_mini", "form_maxi"}) map.insert(QLatin1String(name), {0, 0});
    map.insert(QStringLiteral("form_close"), {0, 1});
    for (const char* name : {"click_but",
                             "click_spbut",
                             "form_show",
                             "media_pause",
                             "media_stop",
                             "media_play",
                             "flash_view",
                             "flash_play",
                             "flash_pause",
                             "flash_stop",
                             "html_back",
                             "html_forward",
                             "html_copy",
                             "html_sel_all",
                             "html_print",
                             "html_preview",
                             "html_go_top",
                             "grid_print",
                             "tree_back",
                             "tree_forward",
                             "tree_del_favorite",
                             "tree_add_favorite",
                             "treeex_add_favorite",
                             "treeex_check_all",
                             "treeex_un_check_all",
                             "treeex_show_or_hide",
                             "tree_show_or_hide",
                             "treeex_next",
                             "treeex_prev",
                             "tree_next",
                             "tree_prev",
                             "tree_expand",
                             "tree_collapse",
                             "split_show_or_hide",
                             "panel_show_or_hide",
                             "parpanel_show_or_hide",
                             "spbutton_show_or_hide",
                             "button_show_or_hide",
                             "img_save_as",
                             "img_wallpaper",
                             "img_print",
                             "sbutton_down",
                             "help_id"})
      map.insert(QLatin1String(name), {1, 1});
    for (const char* name :
         {"spbutton_down", "menu_show", "visible", "enabled", "img_visible", "run", "help", "label"})
      map.insert(QLatin1String(name), {1, 2});
    for (const char* name : {"media_load", "flash_load", "html_load", "html_go_history", "combo_load",
                             "tree_go_history", "treeex_go", "tree_go", "img_load"})
      map.insert(QLatin1String(name), {2, 2});
    return map;
  }();
  return arities;
}

// Where the file a command's parameter names is read.
struct RCommandFile {
  int parameter = 0;  // 0: p1, 1: p2
  Role role = Role::File;
};

// The index says which parameter is the file: form_show names it first, while the load commands
// name the target object first and the file second.
const QHash<QString, RCommandFile>& CommandFiles() {
  static const QHash<QString, RCommandFile> files{
      {QStringLiteral("form_show"), {0, Role::Structure}},
      {QStringLiteral("html_load"), {1, Role::Page}},
      {QStringLiteral("img_load"), {1, Role::File}},
      {QStringLiteral("combo_load"), {1, Role::File}},
      {QStringLiteral("media_load"), {1, Role::DiskFile}},
      {QStringLiteral("flash_load"), {1, Role::DiskFile}},
  };
  return files;
}

class TStructureCheck {
 public:
  // Everything is held by reference, the file name too, so the arguments must outlive the object.
  TStructureCheck(const TIniText& ini, const QString& fileName, const RWindowOwner& owner,
                  TFindings& findings, TStructureMemo& memo)
      : ini_(ini), file_(fileName), owner_(owner), findings_(findings), memo_(memo) {}

  // Meant for one call per object: the types, shortcuts and named files pile up in members, and
  // the result is moved out at the end.
  std::vector<RNamedFile> Run() {
    const QStringList sections = ini_.Sections();
    if (sections.isEmpty()) {
      Error(0, QStringLiteral("в файле нет ни одного раздела"));
      return {};
    }
    for (const RIniRepeat& repeat : ini_.RepeatedSections())
      Error(repeat.line,
            QStringLiteral("раздел [%1] уже был в строке %2").arg(repeat.section).arg(repeat.firstLine));
    // This loop has to finish before any CheckSection call, since masters and action targets are
    // looked up in types_ and lastForm_.
    for (const QString& section : sections) {
      const QString type = ini_.ReadString(section, QStringLiteral("type")).toLower();
      types_.insert(section.toLower(), type);
      // Each form overwrites the one before, so with several forms the last in the file stays.
      if (type == kForm) lastForm_ = section.toLower();
    }
    for (const QString& section : sections) CheckSection(section);
    // named_ is a member, so without the move the return would copy it.
    return std::move(named_);
  }

 private:
  void CheckSection(const QString& section) {
    const QString type = types_.value(section.toLower());
    const int line = ini_.SectionLine(section);
    const RKindInfo* kind = IsEngineSection(type) ? nullptr : FindKind(type);
    if (!IsEngineSection(type) && !kind) {
      Error(line, QStringLiteral("объект %1 имеет неизвестный тип %2").arg(section, type));
      // Without a kind there is no key set to compare with, and a null kind would be taken for a
      // menu by KeysOfKind.
      return;
    }
    if (kind) CheckMaster(section, line);
    // The flag keeps a file of fifty objects and no form from giving fifty equal errors.
    if (kind && lastForm_.isEmpty() && !formMissingTold_) {
      formMissingTold_ = true;
      Error(line, QStringLiteral("объект %1: в файле нет раздела с type=form").arg(section));
    }
    // The keys of a hot_key section are not compared with a fixed set; its values are bindings
    // with a check of their own.
    if (type == kHotKey) {
      CheckHotKeys(section);
      return;
    }
    if (type == kNone) return;
    // The reference points into a hash. The loop below adds only conversion results to the memo,
    // never key sets, so it stays valid until the next section asks for its keys.
    const QSet<QString>& known = KnownKeys(type, kind);
    QSet<QString> seen;
    for (const RIniEntry& entry : ini_.Entries(section)) {
      const QString key = entry.key.toLower();
      if (seen.contains(key)) {
        Warning(entry.line, QStringLiteral("ключ %1 повторён: действует первое значение").arg(key));
        // The repeat has no effect, so its value is not checked either. Names are compared in
        // lower case: "Width" after "width" is a repeat.
        continue;
      }
      seen.insert(key);
      if (!known.contains(key)) {
        Error(entry.line, QStringLiteral("у объекта %1 (type=%2) нет ключа %3").arg(section, type, key));
        continue;
      }
      CheckValue(type, key, entry);
    }
    if (type == kPopMenu) CheckMenuKeys(section);
  }

  // The form's keys are the window owner's too: built once per window.
  const QSet<QString>& KnownKeys(const QString& type, const RKindInfo* kind) {
    // The memo is keyed by type alone and outlives this file, so an owner's form keys stored there
    // would be accepted for the next window too.
    if (type != kForm) return memo_.KeysOfKind(type, kind);
    // Empty means not built yet: once built, the set holds at least "type" and "master".
    if (formKeys_.isEmpty()) {
      const QStringList keys = QStringList{QStringLiteral("type"), QStringLiteral("master")}
                               << TSkStract::CommonKeyNames() << TSkStract::FormKeyNames() << owner_.formKeys;
      formKeys_ = QSet<QString>(keys.cbegin(), keys.cend());
    }
    return formKeys_;
  }

  // An object without a master, or with the last form as master, is fine. Otherwise the master
  // must be a section whose kind is a container. In a file with forms f1 and f2, in that order,
  // master=f1 is found but still an error, because only f2 takes objects.
  void CheckMaster(const QString& section, int line) {
    const QString master = ini_.ReadString(section, QStringLiteral("master")).toLower();
    if (master.isEmpty() || master == lastForm_) return;
    const auto found = types_.constFind(master);
    if (found == types_.cend()) {
      Error(line, QStringLiteral("объект %1: master %2 не найден").arg(section, master));
    } else if (*found == kForm) {
      Error(line, QStringLiteral("объект %1: объекты ставятся только на последнюю форму файла (%2)")
                      .arg(section, lastForm_));
    } else if (const RKindInfo* kind = FindKind(*found); !kind || !kind->container) {
      Error(line, QStringLiteral("объект %1: master %2 (type=%3) не может содержать объекты")
                      .arg(section, master, *found));
    }
  }

  // The forms that convert and the forms in the switch below do not overlap: a number can only
  // fail to convert, while an action or object name is checked against the sections and commands.
  // Text passes both.
  void CheckValue(const QString& type, const QString& key, const RIniEntry& entry) {
    const ValueForm form = FormOfKey(type, key);
    const QString failure = memo_.ConversionFailure(form, entry.value);
    if (!failure.isEmpty()) Error(entry.line, QStringLiteral("ключ %1: %2").arg(key, failure));
    switch (form) {
      case ValueForm::Action:
        CheckAction(entry.value, entry.line, TakesEventValue(type));
        break;
      case ValueForm::ActionTemplate:
        CheckAction(entry.value, entry.line, true);
        break;
      case ValueForm::ActionList:
        for (const QString& action : entry.value.split(u';')) CheckAction(action, entry.line, false);
        break;
      case ValueForm::ObjectName:
        CheckObject(entry.value, entry.line);
        break;
      case ValueForm::ObjectList:
        for (const QString& name : entry.value.split(u';', Qt::SkipEmptyParts))
          CheckObject(name.trimmed(), entry.line);
        break;
      case ValueForm::ObjectPair:
        for (const QString& name : entry.value.split(u'*', Qt::SkipEmptyParts)) CheckObject(name, entry.line);
        break;
      default:
        break;
    }
    // Runs for each form, as the keys that name files, such as "bmp" and "load", are Text to
    // FormOfKey.
    NameFileOfKey(type, key, entry);
  }

  // The files keys name, read where the kind reads them.
  void NameFileOfKey(const QString& type, const QString& key, const RIniEntry& entry) {
    const QString& value = entry.value;
    if (value.isEmpty()) return;
    if (type == kForm) {
      const QString first = TextBefore(value, QStringLiteral("*"));
      if (key == u"ico" || key == u"skin")
        Name(Role::File, ResolveProgramPath(first), entry.line);
      else if (key == u"splash")
        Name(Role::File, platform::LowerExtensionOf(first) == u".jpg" ? first : ResolveProgramPath(first),
             entry.line);
      return;
    }
    if (key == u"bmp") Name(Role::File, value, entry.line);
    if (key == u"skin" && (type == u"button" || type == u"combo_box")) {
      // The second "*"-separated field: "x*b.bmp" gives "b.bmp", and a value with no "*" gives an
      // empty string and names no file.
      const QString file = value.section(u'*', 1, 1);
      if (!file.isEmpty()) Name(Role::File, file, entry.line);
    }
    if (key != u"load") return;
    // The same key means a different reader in each kind. Media, flash and diagram take DiskFile,
    // but media puts the program folder straight before the value while the other two use
    // ResolveProgramPath.
    if (type == u"html")
      Name(Role::Page, value, entry.line);
    else if (type == u"tree" || type == u"tree_ex")
      Name(Role::Tree, value, entry.line);
    else if (type == u"media")
      Name(Role::DiskFile, ProgramFolder() + value, entry.line);
    else if (type == u"flash" || type == u"diagram")
      Name(Role::DiskFile, ResolveProgramPath(value), entry.line);
    else
      Name(Role::File, value, entry.line);
  }

  // Goes through the entries rather than one value because each finding needs its line. The "key"
  // list is taken whole before "last_key", so on a clash between them the binding in "key" counts
  // as the first, wherever the two stand.
  void CheckMenuKeys(const QString& section) {
    for (const QString& list : {QStringLiteral("key"), QStringLiteral("last_key")})
      for (const RIniEntry& entry : ini_.Entries(section))
        if (entry.key.compare(list, Qt::CaseInsensitive) == 0)
          for (const QString& key : entry.value.split(u';', Qt::SkipEmptyParts))
            CheckShortCut(key, entry.line);
  }

  void CheckHotKeys(const QString& section) {
    for (const RIniEntry& entry : ini_.Entries(section)) {
      const QString key = entry.key.toLower();
      if (key == u"type" || key == u"master") continue;
      // A copy, because CutBefore takes the shortcut off its front and leaves the action:
      // "Ctrl+P*html_print*view" becomes "Ctrl+P" and "html_print*view". The two calls must keep
      // this order.
      QString action = entry.value;
      CheckShortCut(CutBefore(action, QStringLiteral("*")), entry.line);
      CheckAction(action, entry.line, false);
    }
  }

  // Compares codes, not texts, so two spellings with the same code clash. The map covers the whole
  // file, menus and hot_key sections together, and keeps the first line: a third use is reported
  // against the first, not the second.
  void CheckShortCut(const QString& text, int line) {
    if (text.isEmpty()) return;
    const std::uint16_t code = TextToShortCut(text);
    if (code == 0) {
      Error(line, QStringLiteral("клавиша \"%1\" не распознана").arg(text));
      return;
    }
    const auto first = shortCuts_.constFind(code);
    if (first != shortCuts_.cend())
      Warning(line,
              QStringLiteral("клавиша %1 уже назначена в строке %2: действует первая").arg(text).arg(*first));
    else
      shortCuts_.insert(code, line);
  }

  void CheckAction(const QString& action, int line, bool takesValue) {
    // The engine skips a segment with parameters and no name: a command lost.
    for (const QStringView segment : QStringView(action).tokenize(u"//"))
      if (segment.startsWith(u'*')) Error(line, QStringLiteral("команда без имени: «%1»").arg(segment));
    const TSkCommand commands(action);
    for (int i = 0; i < commands.Count(); ++i) {
      const RCommand& command = commands.Command(i);
      // "nil" is accepted beside the registered names, so it is not reported as unknown.
      const bool engine = FindCommand(command.name) != nullptr || command.name == u"nil";
      if (!engine && !owner_.commands.contains(command.name)) {
        Error(line, QStringLiteral("команда %1 неизвестна").arg(command.name));
        // Commands after an unknown one are left unchecked, as it is not clear whether they belong
        // to it.
        return;
      }
      // The owner takes the rest of the string with its command and runs that command only.
      if (!engine) return;
      // A template's last command gets the event's value as one parameter more.
      const bool lastOfTemplate = takesValue && i == commands.Count() - 1;
      CheckParameters(command, line, lastOfTemplate);
    }
  }

  // The event's value counts as a parameter. A combo_box action "html_load*view" has one written
  // and one joined, which meets the required two; the same string on a button counts one and is an
  // error.
  void CheckParameters(const RCommand& command, int line, bool getsValue) {
    const QStringList& parameters = command.parameters;
    const auto arity = Arities().constFind(command.name);
    const int given = static_cast<int>(parameters.size()) + (getsValue ? 1 : 0);
    if (arity != Arities().cend() && (given < arity->least || given > arity->most)) {
      const QString wanted = arity->least == arity->most
                                 ? QString::number(arity->least)
                                 : QStringLiteral("%1–%2").arg(arity->least).arg(arity->most);
      Error(line,
            QStringLiteral("команда %1: параметров %2, а нужно %3").arg(command.name).arg(given).arg(wanted));
    }
    // Commands that name an object do so in their first parameter.
    if (CommandNamesObject(command.name) && !parameters.isEmpty()) CheckObject(parameters[0], line);
    const auto file = CommandFiles().constFind(command.name);
    // Guards the index below. The file may be missing from the string because the event's value
    // will supply it, as in a combo_box's "html_load*view".
    if (file == CommandFiles().cend() || file->parameter >= parameters.size()) return;
    const QString& name = parameters[file->parameter];
    if (KnownWhenRun(name)) return;
    // Disk files are resolved here; the other roles keep the name as the command gives it.
    Name(file->role, file->role == Role::DiskFile ? ResolveProgramPath(name) : name, line);
  }

  // Forms, hot_key and none sections are no targets, though they are in types_; a pop_menu is one.
  // Names are matched without regard to case.
  void CheckObject(const QString& name, int line) {
    if (name.isEmpty() || KnownWhenRun(name)) return;
    const auto found = types_.constFind(name.toLower());
    if (found == types_.cend() || *found == kForm || *found == kHotKey || *found == kNone)
      Error(line, QStringLiteral("в окне нет объекта %1").arg(name));
  }

  // Repeats are kept: a file named on three lines gives three entries, each with its own line.
  void Name(Role role, const QString& name, int line) { named_.push_back({role, name, line}); }
  void Error(int line, const QString& text) { findings_.Error(file_, line, text); }
  void Warning(int line, const QString& text) { findings_.Warning(file_, line, text); }

  const TIniText& ini_;
  const QString& file_;
  const RWindowOwner& owner_;
  TFindings& findings_;
  TStructureMemo& memo_;
  QHash<QString, QString> types_;  // section, lower case -> type, lower case
  // Lower case, like the keys of types_; empty while no form is found.
  QString lastForm_;
  bool formMissingTold_ = false;             // once per file, at the first object
  QSet<QString> formKeys_;                  // the keys its form sections may hold
  QHash<std::uint16_t, int> shortCuts_;      // shortcut -> the line that binds it first
  std::vector<RNamedFile> named_;
};

}  // namespace

// Call it for registered kinds and menus only: a null kind always gets the menu's keys. The
// reference is into keys_, so a later call that inserts a new type may invalidate it.
const QSet<QString>& TStructureMemo::KeysOfKind(const QString& type, const RKindInfo* kind) {
  const auto known = keys_.constFind(type);
  if (known != keys_.cend()) return *known;
  QStringList keys{QStringLiteral("type"), QStringLiteral("master")};
  keys << (kind ? TSkStract::CommonKeyNames() << kind->keys : TSkStract::MenuKeyNames());
  return *keys_.insert(type, QSet<QString>(keys.cbegin(), keys.cend()));
}

// The form is part of the key because one text may convert to a colour and fail as a number.
// Successes are stored too, as empty strings, so a value repeated across files is converted once.
QString TStructureMemo::ConversionFailure(ValueForm form, const QString& value) {
  if (!ConvertsValue(form)) return {};
  const std::pair<int, QString> key{static_cast<int>(form), value};
  const auto known = failures_.constFind(key);
  if (known != failures_.cend()) return *known;
  // The leading :: is needed: without it the member's own name hides the free function.
  return *failures_.insert(key, ::ConversionFailure(form, value));
}

std::vector<RNamedFile> CheckStructure(const TIniText& ini, const QString& fileName,
                                       const RWindowOwner& owner, TFindings& findings, TStructureMemo& memo) {
  return TStructureCheck(ini, fileName, owner, findings, memo).Run();
}
