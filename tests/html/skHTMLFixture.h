#pragma once
// A window built from a small structure file holding an html object "html", with the standard
// controls, trees that record what the view asks of them, and the shell and owner recorded.
#include <QKeyEvent>
#include <QMouseEvent>
#include <array>

#include "HtmlFixture.h"
#include "controls/StandardKinds.h"
#include "controls/TreeKinds.h"
#include "html/HtmlKinds.h"
#include "html/skHTML.h"
#include "structure/EngineCommands.h"
#include "structure/LinkedViews.h"
#include "structure/skUseStract.h"
#include "structure/uFORM.h"

// Stands in for the table-of-contents trees.
class FakeTree : public QWidget, public ISkControl, public ISkLinkedTree {
 public:
  using QWidget::QWidget;
  QString current;
  QStringList selected;

  QString CurrentLink() const override { return current; }
  void SelectLink(const QString& link) override {
    selected << link;
    current = link;
  }
  void ApplyKey(TSkStract&, const QString&, const QString&) override {}
  std::optional<RHelpAction> EventAction(TSkStract&) override { return std::nullopt; }
};

// Records the presses the view hands over for a window drag.
class RecordingForm : public TfrmFORM {
 public:
  std::vector<Qt::MouseButton> drags;
  void DragMouseDown(Qt::MouseButton button) override {
    drags.push_back(button);
    TfrmFORM::DragMouseDown(button);
  }
};

struct RShellCall {
  QString file;
  QString parameters;
  QString verb;
  bool operator==(const RShellCall&) const = default;
};
inline void PrintTo(const RShellCall& call, std::ostream* out) {
  *out << '{' << call.file.toStdString() << " | " << call.parameters.toStdString() << " | "
       << call.verb.toStdString() << '}';
}

class SkHtmlFixture : public HtmlFixture {
 protected:
  static void SetUpTestSuite() {
    RegisterEngineCommands();
    RegisterStandardControls();
    RegisterHtmlControls();
    UseTrees(TreeKinds::Fake);
  }

  enum class TreeKinds { Fake, Real };
  // The kinds tree and tree_ex: fakes that record what the view asks of them, or the real trees.
  static void UseTrees(TreeKinds trees) {
    RegisterTreeControls();
    // Taken before any fake replaces them, so a suite can come back to them.
    static const std::array<RKindInfo, 2> real{*FindKind(QStringLiteral("tree")),
                                               *FindKind(QStringLiteral("tree_ex"))};
    for (const RKindInfo& kind : real) {
      RKindInfo fake{kind.name, kind.kind, false,
                     [](TSkStract&, QWidget* master, const QString&) -> QWidget* {
                       return new FakeTree(master);
                     }};
      RegisterKind(trees == TreeKinds::Real ? kind : fake, Registration::Replace);
    }
  }

  ~SkHtmlFixture() override {
    stract_.reset();
    form_.reset();
  }

  // A shown window of the form section and these lines, from the structure file s.txt.
  void BuildWindow(const QStringList& lines) {
    const QStringList head{"[main]", "type=form", "width=700", "height=500", "moving=1"};
    Write("s.txt", ((head + lines).join("\r\n") + "\r\n").toUtf8());
    stract_.reset();  // before the window it is bound to
    form_ = std::make_unique<RecordingForm>();
    stract_ = std::make_unique<TSkStract>(form_.get(), "s.txt");
    stract_->LoadStructure();
    stract_->SetOwnerCallback([this](const RHelpAction& action) { owner_ << action.action; });
    form_->show();
  }

  // The window of BuildWindow; the html object is "html".
  TSkHtml& Build(const QStringList& lines) {
    BuildWindow(lines);
    TSkHtml* view = stract_->Get<TSkHtml>("html");
    if (!view) ADD_FAILURE() << "no html object";
    return *view;
  }

  static QStringList HtmlSection(const QStringList& keys = {}) {
    return QStringList{"[html]", "type=html", "left=0", "top=0", "width=600", "height=400"} + keys;
  }

  TSkHtml& View() { return *stract_->Get<TSkHtml>("html"); }
  FakeTree& Tree(const QString& name) { return *dynamic_cast<FakeTree*>(stract_->GetControl(name)); }

  void Run(const QString& action) { stract_->RunAction(action); }
  void RunAndWait(const QString& action) {
    Run(action);
    ASSERT_TRUE(View().WaitUntilLoaded()) << action.toStdString();
  }

  QWidget* EngineInput() { return EngineInput(View()); }
  static QWidget* EngineInput(THtmlEx& view) { return view.Viewer()->focusProxy(); }

  // The middle of the element the selector (without quotes) finds, in the view's input.
  static QPoint CentreOf(THtmlEx& view, const QString& selector) {
    const QVariantList centre =
        Js(view, QStringLiteral("(r => [r.left + r.width / 2, r.top + r.height / 2])"
                                "(document.querySelector('%1').getBoundingClientRect())")
                     .arg(selector))
            .toList();
    EXPECT_EQ(centre.size(), 2) << selector.toStdString();
    return centre.size() == 2 ? QPoint(centre[0].toInt(), centre[1].toInt()) : QPoint();
  }

  // A left click in the middle of the element the selector finds.
  static void Click(THtmlEx& view, const QString& selector) {
    const QPoint centre = CentreOf(view, selector);
    ASSERT_NE(EngineInput(view), nullptr);
    QTest::mouseClick(EngineInput(view), Qt::LeftButton, {}, centre);
  }
  void Click(const QString& selector) { Click(View(), selector); }

  void SendKey(QEvent::Type type, int key, Qt::KeyboardModifiers modifiers) {
    QKeyEvent event(type, key, modifiers);
    QApplication::sendEvent(EngineInput(), &event);
  }

  std::unique_ptr<RecordingForm> form_;
  std::unique_ptr<TSkStract> stract_;
  QStringList owner_;
  std::vector<RShellCall> shell_;
  const THtmlEx::ShellOpenSeam::Override shellRecorder_{THtmlEx::ShellOpen,
                                                        [this](const QString& file, const QString& parameters,
                                                               const QString& verb) {
                                                          shell_.push_back({file, parameters, verb});
                                                          return false;
                                                        }};
};
