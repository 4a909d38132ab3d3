/*
 * Keeps the HTML views of a window at one text size. A size chosen in a view comes back through
 * its callback, is applied to the window's html objects and is then written to the registry, where
 * SavedTextSize finds it for views made later.
 */
#include "html/WindowTextSize.h"

#include <QPointer>

#include "html/TextSizeSteps.h"
#include "html/skHTML.h"
#include "platform/Messages.h"
#include "platform/Registry.h"
#include "structure/skUseStract.h"

namespace {

const QString kProgramKey = QStringLiteral("\\Software\\Ordal\\Pupilbench");
const QString kTextSizeValue = QStringLiteral("TextSize");
constexpr char kWriteFailureToldProperty[] = "textSizeWriteFailureTold";

QString RegistryKeyOf(const TSkStract& stract) {
  return stract.RegistryPath().isEmpty() ? kProgramKey : stract.RegistryPath();
}

}  // namespace

int SavedTextSize(const TSkStract& stract) {
  const std::optional<QString> kept =
      platform::RegistryStore::User().ReadString(RegistryKeyOf(stract), kTextSizeValue);
  // A missing value becomes empty text, which is no number, so it ends at kTextSizeNormal just as
  // unreadable text does; a kept "500" gives 300.
  return TextSizeOfText(kept.value_or(QString())).value_or(kTextSizeNormal);
}

// A size that cannot be kept still applies now; why it cannot is said once for the window, not at
// every key.
void SetWindowTextSize(TSkStract& stract, int percent) {
  const int size = ClampTextSize(percent);
  // An object destroyed meanwhile is a null pointer here, and the cast passes it on as null.
  for (const QPointer<QObject>& object : stract.Objects(Kind::Html))
    if (auto* view = qobject_cast<TSkHtml*>(object.data())) view->SetTextSize(size);
  platform::RegistryStore& store = platform::RegistryStore::User();
  const QString key = RegistryKeyOf(stract);
  if (store.CreateKey(key) && store.WriteString(key, kTextSizeValue, QString::number(size))) return;
  if (stract.property(kWriteFailureToldProperty).toBool()) return;
  // The mark is a property of the window object, so its views share it and it lasts as long as the
  // window; a later successful write does not clear it.
  stract.setProperty(kWriteFailureToldProperty, true);
  platform::ShowMessage(platform::MessageKind::Warning, store.LastError());
}

void FollowWindowTextSize(TSkStract& stract, THtmlEx& view) {
  view.SetTextSize(SavedTextSize(stract));
  // The view may outlive the window. The guarded pointer is null by then, and the view takes the
  // size alone, without anything being kept.
  const QPointer<TSkStract> owner(&stract);
  view.OnTextSizeChosen = [owner, &view](int percent) {
    if (owner)
      SetWindowTextSize(*owner, percent);
    else
      view.SetTextSize(percent);
  };
}
