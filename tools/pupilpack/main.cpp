// pupilpack: builds, lists, extracts and checks content packs.
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <cstdio>
#include <functional>

#include "pack/gPack.h"
#include "platform/AtomicFile.h"
#include "platform/CodePage.h"
#include "platform/Messages.h"
#include "pupilpack/CourseSkeleton.h"
#include "pupilpack/PackWriter.h"

namespace {

// Keep this text in step with kCommands by hand: the table drives parsing and dispatch, while the
// help is printed from here unchanged. As a raw string, its quotes and backslashes need no
// escaping.
constexpr char kHelp[] = R"(Usage: pupilpack COMMAND ARGUMENTS

Commands:
  init DIR
      Writes a small commented skeleton course into DIR (a new or empty folder): a main window
      with a table of contents of two chapters, a picture, a three-question test of the three
      kinds with its templates, and the journal. It runs at once: pupilbench --course DIR.
  create DIR OUT [--scramble GLOB]...
      Packs every file under the folder DIR into the pack OUT (written atomically). A file's
      name in the pack is its path relative to DIR, lower-cased, with '\' separators, in
      Windows-1251, at most 255 bytes; entries are sorted by name. A file whose relative path
      ('/' separators, any case) matches a GLOB is stored scrambled; '*' and '?' do not match
      '/', so use --scramble '*.htm' --scramble 'content/*/*.htm' for deeper folders.
      A folder without files gives an empty pack file.
      The pack also gets the search index of the course, the entry search.idx (never scrambled):
      the HTML pages that the table-of-contents trees of the structure files (struct_*.txt,
      objects of type tree or tree_ex, key load) link, and the pages those link in turn, except
      pages in a folder that holds a question bank (*.xml) and the journal template Journal.htm.
      A course whose trees reach no page gets no index. Says how many entries it wrote, how many
      of them scrambled, and the pack's size.
  list PACK
      Prints one line per directory record, in directory order: name, size, offset and flag,
      separated by tabs.
  extract PACK NAME [-o FILE]
      Writes the bytes of the entry NAME, found as the program finds it (any case; separators
      are '\'), to FILE or to standard output. The disk is not consulted.
  verify PACK
      Checks the signature, the directory and that every entry lies inside the file; names the
      first fault found.

Exit status: 0 on success, 1 otherwise, with a one-line message on standard error.
)";

void WriteLine(std::FILE* stream, const QString& text) {
  const QByteArray line = text.toUtf8() + '\n';
  std::fwrite(line.constData(), 1, static_cast<size_t>(line.size()), stream);
}

// Returns 1, the failing exit status, so a command can report and leave with one "return
// Fail(...)"; helpers that return bool ignore the value.
int Fail(const QString& text) {
  WriteLine(stderr, QStringLiteral("pupilpack: ") + text);
  return 1;
}

// Set by WriteReaderMessage and cleared by OpenWithReader before each open, so that one can tell
// whether a failed open has already been explained to the user.
bool readerSpoke = false;

// The reader's messages, one line each, instead of message boxes.
void WriteReaderMessage(const platform::MessageRequest& request) {
  readerSpoke = true;
  // A message box text may span lines; joining at CR LF keeps the one-line form, so "a\r\nb" comes
  // out as "a b".
  Fail(QString(request.text).replace(QStringLiteral("\r\n"), QStringLiteral(" ")));
}

// What ParseArguments collects after the command name. An empty output means standard output to
// WriteOutput.
struct Arguments {
  QStringList positional;
  QStringList scramble;
  QString output;
};

// One row of kCommands. ParseArguments requires exactly positionalCount positional arguments, so
// run may index them without checking.
struct Command {
  const char* name;
  int positionalCount;
  const char* option;  // the one option the command takes, or null
  std::function<int(const Arguments&)> run;
};

// False, with the message written, for an option the command does not take or one without value.
bool ParseArguments(const Command& command, const QStringList& args, Arguments& parsed) {
  for (qsizetype i = 0; i < args.size(); ++i) {
    const QString& arg = args[i];
    // A lone "-" counts as positional, but any other argument with a leading dash is taken as an
    // option, so a relative path like that has to be written as ./-name.
    if (!arg.startsWith(QLatin1Char('-')) || arg == QLatin1String("-")) {
      parsed.positional.append(arg);
      continue;
    }
    // The last test catches an option with no value and keeps args[++i] below in range: in
    // "extract P N -o" the option is at i = 2, and i + 1 equals the size 3.
    if (command.option == nullptr || arg != QLatin1String(command.option) || i + 1 == args.size()) {
      Fail(QStringLiteral("%1: unexpected option %2 (see --help)").arg(command.name, arg));
      return false;
    }
    // The value is consumed whatever it looks like, even with a leading dash. A repeated -o keeps
    // the last value, while --scramble values add up. Options other than -o land in scramble, so a
    // new option in kCommands needs its own branch here.
    if (arg == QLatin1String("-o"))
      parsed.output = args[++i];
    else
      parsed.scramble.append(args[++i]);
  }
  // Counted after the loop, so options may stand before, between or after the positional
  // arguments.
  if (parsed.positional.size() == command.positionalCount) return true;
  Fail(QStringLiteral("%1 takes %2 arguments (see --help)").arg(command.name).arg(command.positionalCount));
  return false;
}

// The header and directory of a pack file as the reader sees them.
bool ReadFileDirectory(const QString& path, PackDirectoryRead& read, qint64& size, QString& error) {
  // True means only that the file could be read; callers must still look at read.status. The
  // mapping goes away with this local QFile, yet callers use read afterwards, so its records must
  // not point into the image.
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) {
    error = path + QStringLiteral(": ") + file.errorString();
    return false;
  }
  size = file.size();
  // An empty file cannot be mapped, so it goes on as an empty view and ReadPackDirectory judges
  // it. The size test is repeated below to tell that null from a failed mapping.
  const uchar* image = size > 0 ? file.map(0, size) : nullptr;
  if (size > 0 && image == nullptr) {
    error = path + QStringLiteral(": cannot map: ") + file.errorString();
    return false;
  }
  read = ReadPackDirectory(QByteArrayView(image, size));
  return true;
}

// Words the status for the user, without the path, which callers put in front. Gives an empty
// string for Ok.
QString DirectoryFault(const PackDirectoryRead& read, qint64 size) {
  switch (read.status) {
    case PackDirectoryRead::Status::Ok:
      break;
    case PackDirectoryRead::Status::TooShort:
      return QStringLiteral("the file (%1 bytes) is shorter than the %2-byte header")
          .arg(size)
          .arg(kPackHeaderSize);
    case PackDirectoryRead::Status::BadSignature:
      return QStringLiteral("wrong signature: not a pack");
    case PackDirectoryRead::Status::RecordPastEnd:
      // One status, two messages: in a 100-byte file a failed record at 100 has no byte inside, so
      // the offset is reported; one at 90 starts inside and is reported as cut off.
      if (read.failedRecordAt >= size)
        return QStringLiteral("the directory offset %1 is not inside the file (%2 bytes)")
            .arg(read.failedRecordAt)
            .arg(size);
      return QStringLiteral("the directory record at byte %1 runs past the end of the file (%2 bytes)")
          .arg(read.failedRecordAt)
          .arg(size);
  }
  return {};
}

// Opens the pack with the program's reader; false, with the message written, when it does not open.
bool OpenWithReader(const QString& path) {
  // Tested first so that a missing path or a folder gets a plain message and never reaches
  // OpenPack.
  if (!QFileInfo(path).isFile()) {
    Fail(path + QStringLiteral(": no such file"));
    return false;
  }
  readerSpoke = false;
  if (OpenPack(path)) return true;
  // The reader has already written its line; another would break the promise of a one-line
  // message.
  if (readerSpoke) return false;
  PackDirectoryRead read;
  qint64 size = 0;
  QString error;
  // The open failed silently, so the file is read again just to find the reason. An error from
  // ReadFileDirectory already starts with the path; a directory fault does not.
  Fail(ReadFileDirectory(path, read, size, error) ? path + QStringLiteral(": ") + DirectoryFault(read, size)
                                                  : error);
  return false;
}

int Init(const Arguments& args) {
  const QString& folder = args.positional[0];
  int written = 0;
  QString error;
  if (!WriteCourseSkeleton(folder, written, error)) return Fail(error);
  WriteLine(stdout, QStringLiteral("%1: %2 files of a skeleton course; start it with: pupilbench --course %1")
                        .arg(folder)
                        .arg(written));
  return 0;
}

int Create(const Arguments& args) {
  QString error;
  PackCreated created;
  // The counts in created are used only after success.
  if (!CreatePackFromFolder(args.positional[0], args.positional[1], args.scramble, error, &created))
    return Fail(error);
  WriteLine(stdout, QStringLiteral("%1: %2 entries, %3 of them scrambled, %4 bytes")
                        .arg(args.positional[1])
                        .arg(created.entries)
                        .arg(created.scrambled)
                        .arg(created.bytes));
  return 0;
}

int List(const Arguments& args) {
  if (!OpenWithReader(args.positional[0])) return 1;
  // OpenWithReader must have succeeded first, as the directory comes from the reader's shared
  // state. Sizes and offsets are printed as recorded; checking them against the file is left to
  // Verify.
  for (const TData& record : PackState().directory)
    WriteLine(stdout, QStringLiteral("%1\t%2\t%3\t%4")
                          .arg(platform::DecodeCp1251(record.name))
                          .arg(record.size)
                          .arg(record.offset)
                          .arg(record.flag));
  return 0;
}

bool WriteOutput(const QString& path, const QByteArray& bytes, QString& error) {
  if (path.isEmpty()) {
    QFile out;
    // The bytes go out as they are, with no newline added. The flush is part of the test so that a
    // write error held back by buffering still counts as a failure.
    if (out.open(stdout, QIODevice::WriteOnly) && out.write(bytes) == bytes.size() && out.flush())
      return true;
    error = QStringLiteral("standard output: ") + out.errorString();
    return false;
  }
  error = platform::WriteFileAtomically(path, bytes);
  return error.isEmpty();
}

int Extract(const Arguments& args) {
  const QString& packPath = args.positional[0];
  const QString& name = args.positional[1];
  if (!OpenWithReader(packPath)) return 1;
  // The lookup and the read name no pack: they work on the one OpenWithReader has just opened.
  const int index = FindPackEntry(name);
  if (index < 0) return Fail(QStringLiteral("%1: no entry %2").arg(packPath, name));
  QByteArray bytes;
  if (!ReadPackEntry(index, bytes)) return 1;  // the reader has said why
  QString error;
  // Reached only with the entry fully read, so a failed read leaves an existing output file
  // untouched.
  return WriteOutput(args.output, bytes, error) ? 0 : Fail(error);
}

// Works on its own reading of the directory instead of opening the pack through the reader, and
// goes from readable file to sound directory to entry bounds, stopping at the first fault. A
// directory with no records passes with 0 entries.
int Verify(const Arguments& args) {
  const QString& path = args.positional[0];
  PackDirectoryRead read;
  qint64 size = 0;
  QString error;
  if (!ReadFileDirectory(path, read, size, error)) return Fail(error);
  if (read.status != PackDirectoryRead::Status::Ok)
    return Fail(path + QStringLiteral(": ") + DirectoryFault(read, size));
  for (const TData& record : read.records)
    if (!PackEntryInside(record, size))
      return Fail(QStringLiteral("%1: entry %2 (offset %3, size %4) runs past the end of the file (%5 bytes)")
                      .arg(path, platform::DecodeCp1251(record.name))
                      .arg(record.offset)
                      .arg(record.size)
                      .arg(size));
  WriteLine(stdout, QStringLiteral("%1: %2 entries, all inside the file").arg(path).arg(read.records.size()));
  return 0;
}

// The count leaves out options and their values: extract takes 2, the pack and the entry name,
// with or without -o FILE.
const Command kCommands[] = {
    {"init", 1, nullptr, Init},
    {"create", 2, "--scramble", Create},
    {"list", 1, nullptr, List},
    {"extract", 2, "-o", Extract},
    {"verify", 1, nullptr, Verify},
};

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  // Must precede any command, so that whatever the reader reports goes to standard error and is
  // noted in readerSpoke.
  platform::SetMessageSink(WriteReaderMessage);
  QStringList args = QCoreApplication::arguments().mid(1);
  if (args.isEmpty()) return Fail(QStringLiteral("no command (see --help)"));
  const QString name = args.takeFirst();
  // Help is recognised only as the first word; "list --help" is refused by ParseArguments as an
  // unexpected option.
  if (name == QLatin1String("--help") || name == QLatin1String("-h") || name == QLatin1String("help")) {
    std::fputs(kHelp, stdout);
    return 0;
  }
  for (const Command& command : kCommands) {
    if (name != QLatin1String(command.name)) continue;
    Arguments parsed;
    // ParseArguments has already written its message when it fails, so only the status is left to
    // return.
    return ParseArguments(command, args, parsed) ? command.run(parsed) : 1;
  }
  return Fail(QStringLiteral("unknown command %1 (see --help)").arg(name));
}
