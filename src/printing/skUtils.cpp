/*
 * Shows messages, in a window built from a course structure when the pack holds one and in a
 * platform message box otherwise, and wraps HTML lines into a document. Both message paths block
 * until closed.
 */
#include "printing/skUtils.h"

#include <QApplication>
#include <memory>

#include "controls/skLabel.h"
#include "pack/gPack.h"
#include "platform/Messages.h"
#include "structure/skUseStract.h"
#include "structure/uFORM.h"

namespace {

const QString kMessageStructure = QStringLiteral("struct_message.txt");

void ShowStructuredMessage(const QString& text) {
  auto form = std::make_unique<TfrmFORM>(QApplication::activeWindow());
  {
    // The structure works on the form, so this inner scope destroys it before the form; it stays
    // alive while exec runs. Without the label the window still opens, but without the text.
    TSkStract structure(form.get(), kMessageStructure);
    structure.LoadStructure();
    structure.Activate();
    if (auto* label = structure.Get<TSkLabel>(QStringLiteral("label_messge"))) {
      label->setText(text);
      label->SetFullCaption(text);
    }
    form->exec();
  }
}

}  // namespace

void ShowMessageWindow(const QString& text, const std::optional<QFont>& /*font*/) {
  const QString message = QString(text).replace(QStringLiteral("#13#10"), QStringLiteral("\r\n"));
  if (PackFileExists(kMessageStructure)) {
    ShowStructuredMessage(message);
    return;
  }
  platform::ShowMessage(platform::MessageKind::Plain, message);
}

void WrapBody(QStringList& lines, const QString& bodyAttributes) {
  // Each line is inserted at the front and pushes the earlier ones down, so the tags are added in
  // reverse order.
  lines.insert(0, QStringLiteral("<body ") + bodyAttributes + QLatin1Char('>'));
  lines.insert(0, QStringLiteral("<head></head>"));
  lines.insert(0, QStringLiteral("<html>"));
}

void CloseBody(QStringList& lines) { lines << QStringLiteral("</body>") << QStringLiteral("</html>"); }
