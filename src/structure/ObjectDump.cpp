/*
 * Joins two views of each built object into one flat JSON record: what its section of the
 * structure file says, and what the live object reports of itself. Both entry points end in
 * DumpOne, and a structure form's window adds its own caption and file name around the list.
 */
#include "structure/ObjectDump.h"

#include <QJsonObject>
#include <QWidget>

#include "structure/KindRegistry.h"
#include "structure/skForm.h"
#include "structure/skUseStract.h"

namespace {

// Climbs past unnamed ancestors, so the result may name a grandparent; empty when no ancestor has
// a name.
QString ParentName(const QObject* object) {
  for (const QObject* p = object->parent(); p; p = p->parent())
    if (!p->objectName().isEmpty()) return p->objectName();
  return {};
}

void AddGeometry(QJsonObject& record, const QWidget* widget) {
  record["left"] = widget->x();
  record["top"] = widget->y();
  record["width"] = widget->width();
  record["height"] = widget->height();
  // isHidden tells the widget's own state: a child not hidden itself counts as visible even while
  // its window is not shown.
  record["visible"] = !widget->isHidden();
  record["enabled"] = widget->isEnabled();
}

QJsonObject DumpOne(const TSkStract& stract, const QObject* object) {
  const QString section = stract.SectionOf(object);
  const TPakIniFile* ini = stract.Ini();
  QJsonObject record;
  record["section"] = section;
  record["kind"] = ini ? ini->ReadString(section, "type").toLower() : QString();
  record["master"] = ini ? ini->ReadString(section, "master") : QString();
  record["parent"] = ParentName(object);
  if (const auto* widget = qobject_cast<const QWidget*>(object)) AddGeometry(record, widget);
  if (const auto* control = dynamic_cast<const ISkControl*>(object)) {
    // Facts are written after the fixed fields, so a fact with the key "left" replaces the
    // geometry's value.
    record["text"] = control->DisplayText();
    const QVariantMap facts = control->DumpFacts();
    for (auto it = facts.begin(); it != facts.end(); ++it)
      record[it.key()] = QJsonValue::fromVariant(it.value());
  }
  record["themeObject"] = object->property("themeObject").toString();
  return record;
}

}  // namespace

QJsonArray DumpObjects(const TSkStract& stract) {
  QJsonArray records;
  for (const auto& object : stract.Objects())
    if (object) records.append(DumpOne(stract, object));
  return records;
}

QJsonObject DumpModalWindow(const QWidget& window) {
  QJsonObject record;
  record["caption"] = window.windowTitle();
  const auto* form = qobject_cast<const TSkForm*>(&window);
  if (!form) return record;
  record["modal"] = form->StructureFileName;
  record["objects"] = form->Interpreter ? DumpObjects(*form->Interpreter) : QJsonArray();
  return record;
}
