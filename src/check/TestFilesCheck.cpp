/*
 * Checks the test settings in options.txt and the question banks and templates they lead to. Run
 * tests the numbers in the raw text first, then has the test engine's own reader pair each bank
 * with its question count. A bank must exist, fit the size limit, parse as XML and have a root
 * before its groups are counted and its templates looked up. The value of before_test goes back to
 * the caller unchecked.
 */
#include "check/TestFilesCheck.h"

#include "check/CourseFiles.h"
#include "pack/gPack.h"
#include "pack/gPackUtils.h"
#include "testengine/Options.h"
#include "testengine/QuestionFile.h"
#include "testengine/TestBuild.h"
#include "util/uArrayInt.h"
#include "util/uKeepData.h"
#include "util/uUtils.h"

namespace {

const QString kOptions = QStringLiteral("options.txt");
// Question banks and templates are read whole by the test engine; past this the checker refuses them.
constexpr qint64 kMaxTestFileBytes = 16 * 1024 * 1024;

// The line of a name in options.txt, from 1; 0 when it is not there.
int LineOf(const TKeepData& options, const QString& name) { return options.IndexOf(name) + 1; }

int LineAtOffset(const QByteArray& bytes, qsizetype offset) {
  return static_cast<int>(
             QByteArrayView(bytes).first(qBound<qsizetype>(0, offset, bytes.size())).count('\n')) +
         1;
}

class TTestFilesCheck {
 public:
  explicit TTestFilesCheck(TFindings& findings) : findings_(findings) {}

  QStringList Run() {
    // A course without options.txt gives no finding.
    if (!PackFileExists(kOptions)) return {};
    TKeepData options;
    options.SetLines(LoadPackList(kOptions));
    const QString timer = QStringLiteral("timer");
    CheckNumber(options, timer, options.ReadString(timer));
    // Each of these is a list: "5;;7" is checked as 5 and 7, the empty piece skipped.
    for (const char* name : {"count_test", "type_test", "need_title", "from_test", "to_test"})
      for (const QString& item : options.ReadString(QLatin1String(name)).split(u';', Qt::SkipEmptyParts))
        CheckNumber(options, QLatin1String(name), item);
    // Must be set before CheckEntries, as CheckTemplates prefixes it too. Names are appended with
    // no separator added.
    dirTest_ = options.ReadString(QStringLiteral("dir_test"));
    for (const char* name : {"header.htm", "footer.htm"}) CheckExists(dirTest_ + QLatin1String(name), 0);
    CheckEntries(options);
    const QString before = options.ReadString(QStringLiteral("before_test"));
    return before.isEmpty() ? QStringList() : QStringList{before};
  }

 private:
  // The entries as the test engine reads them, so that the banks checked are the ones a test draws.
  void CheckEntries(const TKeepData& options) {
    ROptions read;
    TArrayInt config;
    ReadOptions(read, config);
    const int banksLine = LineOf(options, QStringLiteral("file_test"));
    for (int i = 0; i < config.Count(); ++i)
      if (!config.FileName(i).isEmpty()) CheckBank(config.FileName(i), config.Value(i), banksLine);
  }

  void CheckNumber(const TKeepData& options, const QString& name, const QString& value) {
    if (value.isEmpty()) return;
    try {
      // Only the exception matters; the number is dropped.
      ParseInteger(value.trimmed());
    } catch (const ConversionError& error) {
      findings_.Error(kOptions, LineOf(options, name),
                      QStringLiteral("%1: %2").arg(name, QString::fromUtf8(error.what())));
    }
  }

  bool CheckExists(const QString& name, int line) {
    if (PackFileExists(name)) return true;
    findings_.Error(kOptions, line, QStringLiteral("файл %1 не найден").arg(name));
    return false;
  }

  void CheckBank(const QString& name, int count, int line) {
    if (!CheckExists(name, line)) return;
    // Reported without stopping: the bank's contents are still checked.
    if (const QString problem = PartLetterProblem(name); !problem.isEmpty()) findings_.Error(kOptions, line, problem);
    const std::optional<RCappedFile> read = ReadCapped(name, kMaxTestFileBytes);
    // A cut bank is refused before parsing, since its missing end would look like broken XML. The
    // shift turns bytes into megabytes: 16 * 1024 * 1024 >> 20 is 16.
    if (!read || read->cut) {
      findings_.Error(name, 0, read ? QStringLiteral("файл больше %1 МБ").arg(kMaxTestFileBytes >> 20)
                                    : QStringLiteral("файл не читается"));
      return;
    }
    const TQuestionFile bank(read->bytes);
    // Comes before the root test, so that broken XML is reported at its line and not as a missing
    // LISTDATA.
    if (!bank.IsXml()) {
      findings_.Error(name, LineAtOffset(read->bytes, bank.ErrorOffset()),
                      QStringLiteral("файл не разбирается как XML"));
      return;
    }
    if (!bank.Root()) {
      findings_.Error(name, 0, QStringLiteral("в файле нет элемента LISTDATA"));
      return;
    }
    CheckGroups(name, bank, read->bytes, count);
    CheckTemplates(name, bank);
  }

  // Each group needs at least count questions: with count 10, a group of 7 is an error. An empty
  // group is one even when count is 0.
  void CheckGroups(const QString& name, const TQuestionFile& bank, const QByteArray& bytes, int count) {
    int position = 0;
    for (const pugi::xml_node& group : bank.Root().children()) {
      ++position;
      const int questions = static_cast<int>(std::distance(group.begin(), group.end()));
      const int line = LineAtOffset(bytes, group.offset_debug());
      // A child that is no element is labelled by its position, from 1.
      const QString label = group.type() == pugi::node_element ? bank.Name(group) : QString::number(position);
      if (questions == 0)
        findings_.Error(name, line, QStringLiteral("группа %1 пуста").arg(label));
      else if (questions < count)
        findings_.Error(name, line,
                        QStringLiteral("в группе %1 вопросов %2, а count_test просит %3")
                            .arg(label)
                            .arg(questions)
                            .arg(count));
    }
  }

  void CheckTemplates(const QString& name, const TQuestionFile& bank) {
    for (const char* attribute : {"title", "rep_title", "template", "rep_body"}) {
      const QString file = bank.Attribute(bank.Root(), attribute);
      if (file.isEmpty()) continue;
      const QString path = dirTest_ + file;
      if (!PackFileExists(path)) {
        findings_.Error(name, 0, QStringLiteral("%1: файл %2 не найден").arg(QLatin1String(attribute), path));
        continue;
      }
      // Skips title and rep_title, for which existing is enough; template and rep_body must also
      // contain <quest>.
      if (QByteArrayView(attribute).endsWith("title")) continue;
      if (!LoadPackText(path).contains(QStringLiteral("<quest>")))
        findings_.Error(path, 0, QStringLiteral("в шаблоне вопроса нет места <quest>"));
    }
  }

  TFindings& findings_;
  QString dirTest_;
};

}  // namespace

QStringList CheckTestFiles(TFindings& findings) { return TTestFilesCheck(findings).Run(); }
