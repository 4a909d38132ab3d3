#pragma once
// How the C++ side and a page talk: a script of ours in every page reports link clicks (with the
// href as the page writes it), the pointer moving onto and off links, scroll ranges and positions,
// the title and changes of its form controls over a web channel, and offers functions that read and
// write the page's form controls and scroll it.
#include <QList>
#include <QObject>
#include <QString>
#include <QUrl>
#include <QVariant>
#include <functional>
#include <optional>

class QWebEnginePage;
class QWebEngineScript;

struct RScrollState {
  int x = 0;  // scroll position
  int y = 0;
  int width = 0;  // extent of the document
  int height = 0;
  int clientWidth = 0;  // extent of the viewport
  int clientHeight = 0;
  QString title;
  bool operator==(const RScrollState&) const = default;
};

struct RPageOption {
  QString value;
  QString text;
  bool operator==(const RPageOption&) const = default;
};

// One form control of a page, in document order.
struct RPageControl {
  QString kind;  // input type ("radio", "checkbox", "text" ...), "select" or "textarea"
  QString id;
  QString name;
  QString need;  // attributes the test templates write
  QString testtype;
  QString separ;
  bool checked = false;
  QString value;
  QString shownText;  // selects: the text of the chosen option; others: the value
  QList<RPageOption> options;
  bool operator==(const RPageControl&) const = default;
};

// The object the page's script calls.
class TPageBridge : public QObject {
  Q_OBJECT
 public:
  using QObject::QObject;
  static constexpr char kChannelName[] = "pupilbench";

  std::function<void(const QString& href, const QUrl& resolved)> onLinkClick;
  std::function<void(const RScrollState& state)> onState;
  std::function<void(const QString& href)> onLinkHover;  // empty href: off a link
  std::function<void()> onFormChange;                    // an input or change event of a form control

 public slots:
  void linkClicked(const QString& href, const QString& resolved);
  void pageState(const QVariantMap& state);
  void linkHovered(const QString& href);
  void formChanged();
};

// The script every page gets at document creation, in the page's own world.
QWebEngineScript PageBridgeScript();

// A call of one of the script's functions with the arguments written as JSON literals; null when
// the page has no script of ours (an error page).
QString PageScriptCall(const QString& function, const QVariantList& arguments = {});
// The same for a function of another object of the page's window.
QString ScriptCall(const QString& object, const QString& function, const QVariantList& arguments = {});
// Runs a script and waits for its result in a local event loop; nullopt after the time limit.
std::optional<QVariant> RunScriptAndWait(QWebEnginePage& page, const QString& script, int timeoutMs);

RScrollState ScrollStateOf(const QVariant& value);
QList<RPageControl> PageControlsOf(const QVariant& value);
QVariantList VariantsOf(const QList<RPageControl>& controls);
