/*
 * Joins an HTML page to the view that shows it. A script placed in the page's main frame reports
 * clicks, scrolling, hovering and form changes over a web channel to TPageBridge, whose methods
 * pass them to the callbacks the view has set. Reports made before the channel is up wait in the
 * script and are then sent in order; the channel has to publish the bridge object under the name
 * pupilbench. The other way, PageScriptCall composes a call to the page's __pupilbench object,
 * RunScriptAndWait can run it, and ScrollStateOf or PageControlsOf turn the result into C++
 * values.
 */
#include "html/PageBridge.h"

#include <QEventLoop>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTimer>
#include <QWebEnginePage>
#include <QWebEngineScript>
#include <memory>

namespace {

// Clicks are taken in the bubbling phase on the window, so a page's own handler that cancels a
// click keeps it; all others are cancelled here and the view carries out what the link means.
// Scroll reports wait for the next frame, so a scroll costs one report per frame at most.
const char kPageScript[] = R"JS(
(function () {
  'use strict';
  if (window.__pupilbench) return;
  var bridge = null;
  var waiting = [];
  function tell(method, args) {
    if (bridge) bridge[method].apply(bridge, args); else waiting.push([method, args]);
  }
  function state() {
    var e = document.scrollingElement || document.documentElement;
    return { x: Math.round(window.scrollX), y: Math.round(window.scrollY),
             width: e ? e.scrollWidth : 0, height: e ? e.scrollHeight : 0,
             clientWidth: window.innerWidth, clientHeight: window.innerHeight,
             title: document.title };
  }
  var scheduled = false;
  function report() { scheduled = false; tell('pageState', [state()]); }
  function schedule() {
    if (scheduled) return;
    scheduled = true;
    if (document.hidden) setTimeout(report, 16); else requestAnimationFrame(report);
  }
  addEventListener('scroll', schedule, { passive: true });
  addEventListener('resize', schedule);
  addEventListener('load', schedule);
  document.addEventListener('DOMContentLoaded', function () {
    if (!window.ResizeObserver) return;
    var observer = new ResizeObserver(schedule);
    observer.observe(document.documentElement);
    if (document.body) observer.observe(document.body);
  });
  function linkAt(target) {
    return target && target.closest ? target.closest('a[href], area[href]') : null;
  }
  var hovered = null;
  function hover(link) {
    if (link === hovered) return;
    hovered = link;
    tell('linkHovered', [link ? link.getAttribute('href') : '']);
  }
  addEventListener('mouseover', function (event) { hover(linkAt(event.target)); });
  document.addEventListener('mouseleave', function () { hover(null); });
  addEventListener('click', function (event) {
    if (event.button !== 0 || event.defaultPrevented) return;
    var link = linkAt(event.target);
    if (!link) return;
    event.preventDefault();
    tell('linkClicked', [link.getAttribute('href'), link.href]);
  });

  // What the learner types or chooses in a form control; the view decides how often it asks.
  function formChanged(event) {
    var target = event.target;
    if (target && target.matches && target.matches('input, select, textarea')) tell('formChanged', []);
  }
  addEventListener('input', formChanged, true);
  addEventListener('change', formChanged, true);

  function findAnchor(name) {
    try { name = decodeURIComponent(name); } catch (e) {}
    return document.getElementById(name) || document.getElementsByName(name)[0] || null;
  }
  function scrollToAnchor(name) {
    var target = findAnchor(name);
    if (target) target.scrollIntoView();
    return state();
  }
  function scrollTo(x, y) { window.scrollTo(x, y); return state(); }
  var noSelectSheet = null;
  function setNoSelect(on) {
    if (on && !noSelectSheet) {
      noSelectSheet = document.createElement('style');
      noSelectSheet.textContent = '* { -webkit-user-select: none !important; user-select: none !important;' +
                                  ' -webkit-user-drag: none !important; }';
      (document.head || document.documentElement).appendChild(noSelectSheet);
      window.getSelection().removeAllRanges();
    } else if (!on && noSelectSheet) {
      noSelectSheet.remove();
      noSelectSheet = null;
    }
  }
  function afterLoad(options) {
    setNoSelect(options.noSelect);
    if (options.anchor) scrollToAnchor(options.anchor); else window.scrollTo(options.x, options.y);
    return state();
  }
  function selectionText() { return String(window.getSelection()); }

  function attribute(element, name) {
    var value = element.getAttribute(name);
    return value === null ? '' : value;
  }
  function kindOf(element) {
    var tag = element.tagName.toLowerCase();
    return tag === 'input' ? element.type : tag;
  }
  function formControls() {
    return Array.prototype.slice.call(document.querySelectorAll('input, select, textarea'));
  }
  function readControl(element) {
    var kind = kindOf(element);
    var control = { kind: kind, id: element.id, name: attribute(element, 'name'),
                    need: attribute(element, 'need'), testtype: attribute(element, 'testtype'),
                    separ: attribute(element, 'separ'), checked: element.checked === true,
                    value: element.value, shownText: element.value, options: [] };
    if (kind === 'select') {
      control.options = Array.prototype.map.call(element.options, function (option) {
        return { value: option.value, text: option.text };
      });
      control.shownText = element.selectedIndex >= 0 ? element.options[element.selectedIndex].text : '';
    }
    return control;
  }
  function readForm() { return formControls().map(readControl); }
  function writeForm(controls) {
    var elements = formControls();
    if (elements.length !== controls.length) return false;
    for (var i = 0; i < elements.length; ++i)
      if (kindOf(elements[i]) !== controls[i].kind) return false;
    elements.forEach(function (element, i) {
      if (element.type === 'radio' || element.type === 'checkbox') element.checked = controls[i].checked;
      else element.value = controls[i].value;
    });
    return true;
  }

  window.__pupilbench = { state: state, scrollToAnchor: scrollToAnchor, scrollTo: scrollTo,
                          setNoSelect: setNoSelect, afterLoad: afterLoad, selectionText: selectionText,
                          readForm: readForm, writeForm: writeForm };
  new QWebChannel(qt.webChannelTransport, function (channel) {
    bridge = channel.objects.pupilbench;
    waiting.forEach(function (call) { bridge[call[0]].apply(bridge, call[1]); });
    waiting = [];
  });
})();
)JS";

QString WebChannelScript() {
  QFile file(QStringLiteral(":/qtwebchannel/qwebchannel.js"));
  // The page script constructs a QWebChannel, which this resource defines. Without it no report
  // could reach the view, so the program stops here.
  if (!file.open(QIODevice::ReadOnly)) qFatal("qwebchannel.js is missing from the Qt WebChannel resources");
  return QString::fromUtf8(file.readAll());
}

// A script's number is read as a double and rounded: 412.6 gives 413. A missing key gives 0.
int IntOf(const QVariantMap& map, const char* key) {
  return qRound(map.value(QLatin1String(key)).toDouble());
}

QString TextOf(const QVariantMap& map, const char* key) { return map.value(QLatin1String(key)).toString(); }

// The keys are those readControl writes in the page script. The fields are filled by position, so
// their order here must stay that of RPageControl's declaration.
RPageControl PageControlOf(const QVariantMap& map) {
  RPageControl control{TextOf(map, "kind"),
                       TextOf(map, "id"),
                       TextOf(map, "name"),
                       TextOf(map, "need"),
                       TextOf(map, "testtype"),
                       TextOf(map, "separ"),
                       map.value(QStringLiteral("checked")).toBool(),
                       TextOf(map, "value"),
                       TextOf(map, "shownText"),
                       {}};
  // Only a select sends options; for any other control the list is empty and the loop adds
  // nothing.
  for (const QVariant& option : map.value(QStringLiteral("options")).toList()) {
    const QVariantMap fields = option.toMap();
    control.options.append({TextOf(fields, "value"), TextOf(fields, "text")});
  }
  return control;
}

// The reverse of PageControlOf, under the same keys. Of these, writeForm uses only kind, to check
// that the form is still the same, and checked or value, to fill it.
QVariantMap VariantOf(const RPageControl& control) {
  QVariantList options;
  for (const RPageOption& option : control.options)
    options.append(
        QVariantMap{{QStringLiteral("value"), option.value}, {QStringLiteral("text"), option.text}});
  return {{QStringLiteral("kind"), control.kind},           {QStringLiteral("id"), control.id},
          {QStringLiteral("name"), control.name},           {QStringLiteral("need"), control.need},
          {QStringLiteral("testtype"), control.testtype},   {QStringLiteral("separ"), control.separ},
          {QStringLiteral("checked"), control.checked},     {QStringLiteral("value"), control.value},
          {QStringLiteral("shownText"), control.shownText}, {QStringLiteral("options"), options}};
}

}  // namespace

void TPageBridge::linkClicked(const QString& href, const QString& resolved) {
  if (onLinkClick) onLinkClick(href, QUrl(resolved));
}

void TPageBridge::pageState(const QVariantMap& state) {
  if (onState) onState(ScrollStateOf(state));
}

// Sent when the link under the pointer changes, not for each mouse move; href is empty once the
// pointer has left the link.
void TPageBridge::linkHovered(const QString& href) {
  if (onLinkHover) onLinkHover(href);
}

// Carries no data: the callback has to read the form itself if it wants the values. One edit can
// report more than once, as both input and change events end here.
void TPageBridge::formChanged() {
  if (onFormChange) onFormChange();
}

QWebEngineScript PageBridgeScript() {
  QWebEngineScript script;
  script.setName(QStringLiteral("pupilbench-bridge"));
  // The library goes first, because the page script uses QWebChannel as soon as it runs.
  script.setSourceCode(WebChannelScript() + QString::fromUtf8(kPageScript));
  // At this point the page's own scripts have not run and its body does not exist yet, which is
  // why the page script waits for DOMContentLoaded before it observes the body.
  script.setInjectionPoint(QWebEngineScript::DocumentCreation);
  // runJavaScript without a world runs in the main world too; in another one the calls of
  // PageScriptCall would not find __pupilbench.
  script.setWorldId(QWebEngineScript::MainWorld);
  // Frames get no bridge, so their scrolling and clicks are not mixed with those of the main
  // document.
  script.setRunsOnSubFrames(false);
  return script;
}

// For "scrollTo" with 0 and 120 the text is (window.__pupilbench ?
// window.__pupilbench.scrollTo.apply(null, [0,120]) : null).
QString PageScriptCall(const QString& function, const QVariantList& arguments) {
  return ScriptCall(QStringLiteral("__pupilbench"), function, arguments);
}

// The arguments travel as a JSON array, so quotes and line breaks in a text are escaped. The
// object and function names are inserted as they are and must be plain identifiers. The call
// yields null while the page has no such object.
QString ScriptCall(const QString& object, const QString& function, const QVariantList& arguments) {
  const QByteArray list =
      QJsonDocument(QJsonArray::fromVariantList(arguments)).toJson(QJsonDocument::Compact);
  // One arg call with all three texts replaces the markers in a single pass; with chained calls, a
  // "%2" inside an earlier text would be taken for a marker.
  return QStringLiteral("(window.%1 ? window.%1.%2.apply(null, %3) : null)")
      .arg(object, function, QString::fromUtf8(list));
}

// Returns nullopt when no answer comes within timeoutMs; a script that answers without a value
// still gives a filled optional, holding an invalid variant. Other events are handled during the
// wait, so the caller's state may have changed on return.
std::optional<QVariant> RunScriptAndWait(QWebEnginePage& page, const QString& script, int timeoutMs) {
  // The answer may come after the wait has given up: it then lands in the shared record only.
  struct Answer {
    QEventLoop loop;
    std::optional<QVariant> value;
  };
  auto answer = std::make_shared<Answer>();
  page.runJavaScript(script, [answer](const QVariant& value) {
    answer->value = value;
    answer->loop.quit();
  });
  // An answer that is already there must skip the loop: its quit came before exec and would not
  // end it, so the wait would last the full timeout.
  if (!answer->value) {
    // The loop is the timer's receiver, so a timer that outlives the record calls nothing.
    QTimer::singleShot(timeoutMs, &answer->loop, &QEventLoop::quit);
    answer->loop.exec();
  }
  return answer->value;
}

// A value that is no map, such as the null of a call to a page without the bridge, gives zeros and
// an empty title.
RScrollState ScrollStateOf(const QVariant& value) {
  const QVariantMap map = value.toMap();
  return {IntOf(map, "x"),      IntOf(map, "y"),           IntOf(map, "width"),
          IntOf(map, "height"), IntOf(map, "clientWidth"), IntOf(map, "clientHeight"),
          TextOf(map, "title")};
}

// Keeps the order of the page's elements, by which writeForm later finds them again; a value that
// is no list gives no controls.
QList<RPageControl> PageControlsOf(const QVariant& value) {
  QList<RPageControl> controls;
  for (const QVariant& item : value.toList()) controls.append(PageControlOf(item.toMap()));
  return controls;
}

// writeForm pairs controls with elements by position and changes nothing when the count or a kind
// differs, so the list must come back whole and in the order it was read.
QVariantList VariantsOf(const QList<RPageControl>& controls) {
  QVariantList list;
  for (const RPageControl& control : controls) list.append(VariantOf(control));
  return list;
}
