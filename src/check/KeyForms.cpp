/*
 * Sorts a structure key into a value form by section kind and key name, and tests a value by
 * running the real conversion and catching its exception. FormOfKey settles the cases that depend
 * on the kind first, then asks one shared table, where an absent name means Text.
 * ConversionFailure drops the converted result and keeps only the error's message.
 */
#include "check/KeyForms.h"

#include <QColor>
#include <QFont>
#include <QHash>
#include <QRect>
#include <QSet>

#include "structure/AnchorLayout.h"
#include "structure/Cursors.h"
#include "util/uUtils.h"

namespace {

// Built on the first call and shared afterwards. The names are lower case and the lookup is
// case-sensitive, so callers lower the key first.
const QHash<QString, ValueForm>& FormsByName() {
  static const QHash<QString, ValueForm> forms = [] {
    QHash<QString, ValueForm> map;
    for (const char* name :
         {"top",        "left",        "width",        "height",        "min_width",   "max_width",
          "min_height", "max_height",  "count_line",   "group",         "font_size",   "max_scale",
          "min_scale",  "width_fix",   "print_column", "width_cell",    "width_table", "height_table",
          "line",       "row",         "size_bordur",  "width_one_row", "width_row",   "max",
          "min",        "height_line", "margin",       "separate"})
      map.insert(QLatin1String(name), ValueForm::Integer);
    for (const char* name :
         {"color", "color_select", "color_bg", "color_bg_select", "color_text", "color_text_select",
          "color_track", "color_scroll", "color_noteven", "color_even", "color_fix", "color_separat",
          "color_polosa", "hint_color", "hint_font_color"})
      map.insert(QLatin1String(name), ValueForm::Colour);
    for (const char* name :
         {"font", "font_select", "font_fix", "font_cell", "font_caption", "font_number", "message_font"})
      map.insert(QLatin1String(name), ValueForm::Font);
    for (const char* name : {"link_tree_ex", "link_tree", "label_title", "link_html", "menu", "but_next",
                             "but_prev", "but_next_tree", "but_prev_tree", "track_bar", "html_title",
                             "min_link", "next_button", "prev_button"})
      map.insert(QLatin1String(name), ValueForm::ObjectName);
    map.insert(QStringLiteral("anchor"), ValueForm::Anchor);
    map.insert(QStringLiteral("cursor"), ValueForm::Cursor);
    map.insert(QStringLiteral("action"), ValueForm::Action);
    map.insert(QStringLiteral("but_help"), ValueForm::Action);
    map.insert(QStringLiteral("glob_action"), ValueForm::ActionTemplate);
    map.insert(QStringLiteral("enable_control"), ValueForm::ObjectList);
    map.insert(QStringLiteral("but_max"), ValueForm::ObjectPair);
    return map;
  }();
  return forms;
}

bool IsPanel(const QString& kind) { return kind == u"panel" || kind == u"parent_panel"; }

}  // namespace

// The exceptions must come before the table: "width" is a plain Integer there, but a panel's width
// is SizeWithPercent, and "action" holds one action everywhere except in a pop_menu.
ValueForm FormOfKey(const QString& kind, const QString& key) {
  if (kind == u"pop_menu") {
    if (key == u"action" || key == u"last_action") return ValueForm::ActionList;
    // Numbers only in a menu; in other kinds these two names fall through to Text.
    if (key == u"check" || key == u"length") return ValueForm::Integer;
  }
  // A table writes its stripe colours into its HTML as they stand.
  if (kind == u"html_grid" && key.startsWith(u"color_")) return ValueForm::Text;
  if (IsPanel(kind) && (key == u"width" || key == u"height")) return ValueForm::SizeWithPercent;
  return FormsByName().value(key, ValueForm::Text);
}

// Keep this in step with the switch in ConversionFailure: TStructureMemo asks here first, so a
// form handled only there would never be converted.
bool ConvertsValue(ValueForm form) {
  return form == ValueForm::Integer || form == ValueForm::Colour || form == ValueForm::Font ||
         form == ValueForm::Anchor || form == ValueForm::Cursor || form == ValueForm::SizeWithPercent;
}

QString ConversionFailure(ValueForm form, const QString& value) {
  try {
    switch (form) {
      case ValueForm::Integer:
        ParseInteger(value);
        break;
      case ValueForm::Colour:
        ParseColor(value);
        break;
      case ValueForm::Font: {
        // Scratch targets for ApplyFontSpec, thrown away with the result.
        QFont font;
        QColor colour;
        ApplyFontSpec(font, colour, value);
        break;
      }
      case ValueForm::Anchor:
        // The sizes matter little, as the result is dropped: only a thrown ConversionError counts.
        ComputeAnchor(value, QSize(100, 100), QRect(0, 0, 10, 10));
        break;
      case ValueForm::Cursor:
        CursorNumberOf(value);
        break;
      case ValueForm::SizeWithPercent:
        ParseSizeText(value, 100);
        break;
      default:
        break;
    }
  } catch (const ConversionError& error) {
    // Other exception types pass through to the caller.
    return QString::fromUtf8(error.what());
  }
  return {};
}
