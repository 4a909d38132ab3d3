#pragma once
// The table of object kinds and of dispatcher commands. Each control unit registers its kinds and
// the commands that act on them, so the engine knows no control class.
#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <QWidget>
#include <functional>
#include <optional>

#include "structure/skCommand.h"

class TSkStract;

// The interpreter's per-kind lists, in the order the engine keeps them.
enum class Kind {
  ListBox,
  ComboBox,
  Media,
  Flash,
  Tree,
  TreeEx,
  TrackBar,
  PopMenu,
  Button,
  SpButton,
  Panel,
  Html,
  Split,
  Label,
  EditBox,
  ScrollBox,
  Image,
  Gif,
  Pic,
  RButton,
  ProgressBar,
  ParentPanel,
  ListImg,
  CheckBox,
  Grid,
  HtmlGrid,
  SpinEdit,
  Diagram,
  Count
};

// Implemented by every object an interpreter creates (controls and menu items).
class ISkControl {
 public:
  virtual ~ISkControl() = default;
  // One key of the kind (lower-case name), in section order. Throws ConversionError for bad numbers.
  virtual void ApplyKey(TSkStract& stract, const QString& key, const QString& value) = 0;
  // The common keys width and height; true when the control took the text itself (percent sizes).
  virtual bool ApplySizeText(bool /*width*/, const QString& /*value*/) { return false; }
  // Runs once after all keys of the section are applied (clearing captions, late bindings).
  virtual void AfterKeys(TSkStract& /*stract*/, const QString& /*name*/) {}
  // What ControlEvent runs for this sender; nullopt when nothing runs.
  virtual std::optional<RHelpAction> EventAction(TSkStract& stract) = 0;
  // What KeyEvent runs for a key (Windows key code); empty when nothing runs.
  virtual QString KeyAction(TSkStract& /*stract*/, int /*keyCode*/) { return {}; }
  // The action template of the control (key action); FindComboByAction and
  // FindSpeedButtonByAction compare its first command name.
  virtual QString ActionText() const { return {}; }
  // Where the children of a container go; none: the control itself (a scroll box gives its inner page).
  virtual QWidget* ChildParent() { return nullptr; }
  // Caption or text, for the object dump.
  virtual QString DisplayText() const { return {}; }
  // Further facts for the object dump (current file, item count ...), as JSON-ready pairs.
  virtual QVariantMap DumpFacts() const { return {}; }
};

// Panels that size themselves as a percentage of their parent and keep themselves centred.
class ISkPanelSizing {
 public:
  virtual ~ISkPanelSizing() = default;
  int WidthPercent = 0;  // 0: not set
  int HeightPercent = 0;
  bool CenterHorz = false;
  bool CenterVert = false;
  virtual void ApplyPercentSize() = 0;
  virtual void ApplyCentering() = 0;
  // Parent panels follow the window's size changes; plain panels apply their percentages once.
  virtual bool FollowsWindowSize() const = 0;
};

// Controls that fit their picture to their parent (images); the engine suspends the fit around the
// maximize step of the window and before the window closes.
class ISkScalable {
 public:
  virtual ~ISkScalable() = default;
  virtual void SuspendScaling() = 0;
  // Only after a suspension: the fit returns to what it was.
  virtual void ResumeScaling() = 0;
};

struct RKindInfo {
  QString name;  // lower case, as written after type=
  Kind kind;
  bool container = false;
  // Creates the control with its parent; wires its events to the interpreter. The engine names it,
  // applies its keys and registers it.
  std::function<QWidget*(TSkStract& stract, QWidget* master, const QString& name)> create;
  QStringList keys = {};  // the kind's own keys, lower case, beside the common keys
};

// What registering a name that is registered already does.
enum class Registration {
  New,      // refused: false, and what the name has stays
  Replace,  // the new one takes the name (a test's stand-in, say)
};

bool RegisterKind(RKindInfo info, Registration registration = Registration::New);
const RKindInfo* FindKind(const QString& lowerCaseName);
// Every registered kind name, sorted.
QStringList KindNames();

// p1 and p2 are the first two parameters after evaluation (open_file dialogs already answered).
struct RCommandCall {
  TSkStract& stract;
  const RCommand& command;
  QString p1;
  QString p2;
  const RHelpAction& incoming;
};
using CommandHandler = std::function<void(RCommandCall& call)>;
// What the first parameter of a command is; an object name is looked up in the window that runs it.
enum class FirstParameter { Value, ObjectName };
bool RegisterCommand(const QString& lowerCaseName, CommandHandler handler,
                     Registration registration = Registration::New,
                     FirstParameter firstParameter = FirstParameter::Value);
const CommandHandler* FindCommand(const QString& lowerCaseName);
bool CommandNamesObject(const QString& lowerCaseName);
// Every registered command name, sorted.
QStringList CommandNames();
