/*
 * Turns the argument list into an RCommandLine in one pass from left to right, and holds the help
 * text. Flags are matched whole, options with a value go through TakeValue, and what is left is
 * either positional or an error. Nothing is printed or run here: the caller reads the fields and
 * must look at error first, because parsing stops at the first fault and leaves later arguments
 * unread.
 */
#include "app/CommandLine.h"

namespace {

// Takes the value of an option given as "--name VALUE" or "--name=VALUE".
bool TakeValue(const QString& name, const QStringList& args, int& i, QString& value, QString& error) {
  // True means the argument was this option, even when its value is missing; the caller then tries
  // no other option and keeps the error set here. The equals sign in the prefix test keeps a
  // longer name such as --courses from passing as --course.
  const QString& arg = args[i];
  if (arg.startsWith(name + '=')) {
    // For --course=demo the name has 8 characters, so the value starts at 9: demo. Nothing after
    // the sign gives an empty value without an error.
    value = arg.mid(name.size() + 1);
    return true;
  }
  if (arg != name) return false;
  if (i + 1 >= args.size()) {
    error = QStringLiteral("Параметр %1 требует значения").arg(name);
    return true;
  }
  // Moves the caller's index onto the value, so the loop goes on after it: with --course demo a,
  // demo is the folder and a is positional. The next argument is taken whatever it looks like,
  // even if it starts with dashes.
  value = args[++i];
  return true;
}

}  // namespace

RCommandLine ParseCommandLine(const QStringList& arguments) {
  RCommandLine line;
  bool optionsEnded = false;
  for (int i = 0; i < arguments.size() && line.error.isEmpty(); ++i) {
    const QString& arg = arguments[i];
    // A single dash does not make an option: -x is positional. After a bare -- everything is, so
    // names starting with two dashes can be passed too.
    if (optionsEnded || !arg.startsWith("--")) {
      line.positional << arg;
    } else if (arg == "--") {
      optionsEnded = true;
    } else if (arg == "--check") {
      line.check = true;
    } else if (arg == "--reference") {
      line.reference = true;
    } else if (arg == "--help") {
      line.help = true;
    } else if (arg == "--version") {
      line.version = true;
    } else if (arg == "--first-paint") {
      line.firstPaint = QStringLiteral("main");
    } else if (arg == "--first-paint=empty" || arg == "--first-paint=page") {
      // Only these two values are accepted; another one falls through to the unknown option error.
      line.firstPaint = arg.mid(arg.indexOf('=') + 1);
    } else if (!TakeValue("--course", arguments, i, line.courseFolder, line.error) &&
               !TakeValue("--dump-objects", arguments, i, line.dumpObjects, line.error) &&
               !TakeValue("--screenshot", arguments, i, line.screenshot, line.error)) {
      line.error = QStringLiteral("Неизвестный параметр: %1").arg(arg);
    }
  }
  return line;
}

QString CommandLineHelp() {
  return QStringLiteral(
      "Использование: pupilbench [параметры] [аргумент1 [программа_возврата]]\n"
      "\n"
      "  --course DIR         папка курса (interface.dat и driver) или её interface.dat;\n"
      "                       по умолчанию папка программы, иначе установленный демонстрационный курс\n"
      "  --check              проверить курс без окон: по строке на каждую ошибку (файл:строка: error: ...);\n"
      "                       код выхода 1, когда ошибки есть\n"
      "  --reference          вывести справочник автора: виды объектов, их ключи и команды (Markdown)\n"
      "  --dump-objects FILE  записать объекты главного окна в FILE (JSON) и выйти\n"
      "  --screenshot FILE    сохранить снимок главного окна в FILE (PNG) и выйти\n"
      "  --first-paint[=empty|=page]  вывести время до первой отрисовки главного окна (мс) и выйти;\n"
      "                       empty: пустого окна, page: до загрузки и отрисовки первой страницы;\n"
      "                       затем пиковую память программы и её процессов (КБ)\n"
      "  --help               эта справка\n"
      "  --version            версия программы\n"
      "\n"
      "Второй позиционный аргумент называет программу, которую запускает команда show_main.\n");
}
