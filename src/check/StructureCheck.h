#pragma once
// The check of one structure file: its sections, kinds, masters and keys, the values of the keys and
// the action strings they hold; what it names in the course is handed back for the course check.
#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>
#include <vector>

#include "check/Findings.h"
#include "check/KeyForms.h"

class TIniText;

// A file a structure file names, with the line that names it.
struct RNamedFile {
  enum class Role {
    Structure,  // a window's structure file (form_show)
    Page,       // an HTML page of a view
    Tree,       // a tree's content file
    File,       // any other file, read through the pack (the pack first, the disk second)
    DiskFile,   // played or read from the disk only
  };
  Role role = Role::File;
  QString name;
  int line = 0;
};

// What the owner of a window adds to what the engine knows.
struct RWindowOwner {
  QSet<QString> commands;  // the commands its owner callback runs, lower case
  QStringList formKeys;    // keys it reads from the form section itself, lower case
};

struct RKindInfo;

// What the checks of one run's structure files share, as the kinds stay registered through a run: the
// keys the sections of each kind may hold, and how the values already converted fared.
class TStructureMemo {
 public:
  // kind: nullptr for a menu section
  const QSet<QString>& KeysOfKind(const QString& type, const RKindInfo* kind);
  // Empty when the value converts to its form.
  QString ConversionFailure(ValueForm form, const QString& value);

 private:
  QHash<QString, QSet<QString>> keys_;             // type -> keys
  QHash<std::pair<int, QString>, QString> failures_;  // form and value -> failure
};

// The engine's kinds and commands come from the kind registry.
std::vector<RNamedFile> CheckStructure(const TIniText& ini, const QString& fileName,
                                       const RWindowOwner& owner, TFindings& findings, TStructureMemo& memo);
