/*
 * Builds the authors' reference as one Markdown string, filling a fixed Russian template with
 * lists taken from the program's own tables. The windows and TSkStract give their names through
 * static methods, so no window has to exist, while kinds and engine commands come from what was
 * registered before the call. Small helpers turn each list into a table, bullets or one line of
 * quoted names, and AuthorReference puts the pieces in their places.
 */
#include "app/AuthorReference.h"

#include <QStringList>
#include <algorithm>

#include "app/uMain.h"
#include "printing/PreviewForm.h"
#include "structure/KindRegistry.h"
#include "structure/skUseStract.h"
#include "windows/SearchWindow.h"
#include "windows/uSound.h"
#include "windows/uViewPic.h"

namespace {

// Works on its own copy, so the caller's list keeps its order. The names b, a, b come out as a, b,
// each in backquotes; an empty list gives an empty string.
QString Sorted(QStringList names) {
  names.sort();
  names.removeDuplicates();
  for (QString& name : names) name = u'`' + name + u'`';
  return names.join(QStringLiteral(", "));
}

// Rows follow the order of KindNames. FindKind has to know each of those names, since its result
// is read straight away; the middle column stays blank for a kind that is no container.
QString KindTable() {
  QString table = QStringLiteral("| вид (`type=`) | вмещает объекты | собственные ключи |\n|---|---|---|\n");
  for (const QString& name : KindNames()) {
    const RKindInfo* kind = FindKind(name);
    table += QStringLiteral("| `%1` | %2 | %3 |\n")
                 .arg(name, kind->container ? QStringLiteral("да") : QString(), Sorted(kind->keys));
  }
  return table;
}

// Keeps the order it is given, which is why AuthorReference sorts the engine's names first.
QString CommandList(const QStringList& names) {
  QString list;
  for (const QString& name : names)
    list += QStringLiteral("- `%1`%2\n").arg(name, CommandNamesObject(name) ? QStringLiteral(" *объект*") : QString());
  return list;
}

QString OwnerCommands(const char* window, const QStringList& names) {
  return QStringLiteral("- %1: %2\n").arg(QString::fromUtf8(window), Sorted(names));
}

}  // namespace

QString AuthorReference() {
  QStringList engine = CommandNames();
  std::sort(engine.begin(), engine.end());
  // The six texts go in through a single arg call, so a percent sign and digit inside one of them
  // stays as it is; chained calls would take it for a place to fill.
  return QStringLiteral(
             "# Справочник автора курса\n\n"
             "Эта страница собрана программой (`pupilbench --reference`) из её собственных таблиц; "
             "правьте не её, а код. Как писать курс, рассказывает [руководство](authoring.md).\n\n"
             "## Виды объектов и их ключи\n\n"
             "Кроме собственных, каждый объект принимает общие ключи: %1.\n\n"
             "Раздел вида `form` (само окно) принимает ключи: %2.\n\n"
             "Пункт меню принимает ключи: %3.\n\n%4\n"
             "## Команды\n\n"
             "Команды, которые выполняет само окно и его объекты. *объект* — первый параметр называет "
             "объект окна (или открывшего его окна).\n\n%5\n"
             "## Команды владельцев окон\n\n"
             "Команды, которые окно передаёт своему владельцу: они действуют только в этих окнах.\n\n%6")
      .arg(Sorted(TSkStract::CommonKeyNames()), Sorted(TSkStract::FormKeyNames()),
           Sorted(TSkStract::MenuKeyNames()), KindTable(), CommandList(engine),
           OwnerCommands("главное окно (`struct_main.txt`)", TfrmMain::CommandNames()) +
               OwnerCommands("окно прослушивания (`struct_sound.txt`)", TfrmSound::CommandNames()) +
               OwnerCommands("окно рисунка (`struct_viewpic.txt`)", TfrmViewPic::CommandNames()) +
               OwnerCommands("предварительный просмотр (`struct_print.txt`)", TfrmPreviewForm::CommandNames()) +
               OwnerCommands("окно поиска (`struct_search.txt`)", TfrmSearch::CommandNames()));
}
