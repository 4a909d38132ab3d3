/*
 * Fills the registries that structure files draw on: control kinds by name, and commands that act
 * on one type of control. A kind is a factory with a wire function that sets starting values and,
 * for many kinds, connects a signal to the TSkStract, so that a click or change ends in
 * ControlEvent there. Wiring runs inside the factory, before the caller has the control to apply
 * keys to; kinds whose event is bound after the keys are left unconnected here. Commands reach the
 * same controls from the other side, by calling their methods or ControlEvent directly.
 */
#include "controls/StandardKinds.h"

#include <mutex>

#include "controls/ScrollBox.h"
#include "controls/TreeKinds.h"
#include "controls/skButton.h"
#include "controls/skCheckBox.h"
#include "controls/skComboBox.h"
#include "controls/skDiagram.h"
#include "controls/skEditBox.h"
#include "controls/skGif.h"
#include "controls/skGrid.h"
#include "controls/skImage.h"
#include "controls/skLabel.h"
#include "controls/skListBox.h"
#include "controls/skMedia.h"
#include "controls/skPanel.h"
#include "controls/skParPanel.h"
#include "controls/skPic.h"
#include "controls/skProgressBar.h"
#include "controls/skRButton.h"
#include "controls/skSpeedButton.h"
#include "controls/skSpinEdit.h"
#include "controls/skSplitter.h"
#include "controls/skTrackBar.h"
#include "structure/TargetCommands.h"
#include "structure/skUseStract.h"
#include "util/uUtils.h"

namespace {
const QString kDefaultThemeObject = QStringLiteral("default");

template <class T, class Signal>
void RunControlEventOn(T* control, Signal signal, TSkStract& stract) {
  // The stract is the connection's context object, so Qt ends the connection when either it or the
  // control is destroyed, and neither captured address is used after that. Arguments of the
  // signal, such as the checked state of clicked, are dropped.
  QObject::connect(control, signal, &stract, [control, &stract] { stract.ControlEvent(control); });
}

// T has to supply kKind, a constructor taking the parent and a static Keys(). Since wire is a
// plain function pointer, the lambdas passed for it cannot capture anything; what they need comes
// in as arguments. The name wire receives is the section of the control, not the name of the kind.
template <class T>
void RegisterControlKind(const QString& name, bool container,
                         void (*wire)(T& control, TSkStract& stract, const QString& name)) {
  RegisterKind(RKindInfo{name, T::kKind, container,
                         [wire](TSkStract& stract, QWidget* master, const QString& section) -> QWidget* {
                           auto* control = new T(master);
                           wire(*control, stract, section);
                           return control;
                         },
                         T::Keys().keys()});
}

// The flag after the name marks the kinds that hold other controls: panel, parent_panel and
// scroll_box.
void RegisterKinds() {
  RegisterControlKind<TSkButton>(QStringLiteral("button"), false,
                                 [](TSkButton& b, TSkStract& s, const QString& name) {
                                   SetThemeObject(&b, kDefaultThemeObject);
                                   b.SetCaption(name);
                                   RunControlEventOn(&b, &QAbstractButton::clicked, s);
                                 });
  RegisterControlKind<TSkSpeedButton>(QStringLiteral("sp_button"), false,
                                      [](TSkSpeedButton& b, TSkStract& s, const QString& name) {
                                        SetThemeObject(&b, kDefaultThemeObject);
                                        b.setText(name);
                                        RunControlEventOn(&b, &QAbstractButton::clicked, s);
                                      });
  RegisterControlKind<TSkPanel>(QStringLiteral("panel"), true, [](TSkPanel& p, TSkStract& s, const QString&) {
    SetThemeObject(&p, kDefaultThemeObject);
    // The event runs on a double click, since a single press goes to the window for dragging.
    RunControlEventOn(&p, &TSkPanelBase::doubleClicked, s);
  });
  // Its double click is bound after the keys.
  RegisterControlKind<TParentPanel>(QStringLiteral("parent_panel"), true,
                                    [](TParentPanel&, TSkStract&, const QString&) {});
  RegisterControlKind<TSkSplitter>(QStringLiteral("split"), false,
                                   [](TSkSplitter& sp, TSkStract&, const QString&) {
                                     SetThemeObject(&sp, kDefaultThemeObject);
                                   });
  RegisterControlKind<TSkLabel>(QStringLiteral("label"), false,
                                [](TSkLabel& l, TSkStract& s, const QString&) {
                                  SetThemeObject(&l, kDefaultThemeObject);
                                  RunControlEventOn(&l, &TSkLabel::clicked, s);
                                });
  RegisterControlKind<TSkTrackBar>(QStringLiteral("track_bar"), false,
                                   [](TSkTrackBar& t, TSkStract&, const QString&) {
                                     t.setValue(0);
                                     SetThemeObject(&t, kDefaultThemeObject);
                                   });
  // Its double click is bound after the keys.
  RegisterControlKind<TSkListBox>(QStringLiteral("list_box"), false,
                                  [](TSkListBox& l, TSkStract&, const QString&) {
                                    SetThemeObject(&l, kDefaultThemeObject);
                                  });
  RegisterControlKind<TSkGrid>(QStringLiteral("grid"), false, [](TSkGrid& g, TSkStract&, const QString&) {
    SetThemeObject(&g, kDefaultThemeObject);
  });
  RegisterControlKind<TSkScrollBox>(QStringLiteral("scroll_box"), true,
                                    [](TSkScrollBox& b, TSkStract&, const QString&) {
                                      SetThemeObject(&b, kDefaultThemeObject);
                                    });
  RegisterControlKind<TSkEditBox>(QStringLiteral("edit_box"), false,
                                  [](TSkEditBox& e, TSkStract& s, const QString&) {
                                    e.clear();
                                    // An edit box reports each released key with its code through
                                    // KeyEvent instead of running ControlEvent.
                                    QObject::connect(&e, &TSkEditBox::keyReleased, &s,
                                                     [&e, &s](int code) { s.KeyEvent(&e, code); });
                                  });
  RegisterControlKind<TSkCheckBox>(QStringLiteral("check_box"), false,
                                   [](TSkCheckBox& c, TSkStract& s, const QString& name) {
                                     c.setText(name);
                                     // toggled also comes when the program changes the tick, not
                                     // only on a click, so setting the state from code runs the
                                     // event too.
                                     RunControlEventOn(&c, &QAbstractButton::toggled, s);
                                   });
  RegisterControlKind<TSkRadioButton>(QStringLiteral("r_button"), false,
                                      [](TSkRadioButton& r, TSkStract&, const QString&) {
                                        // Unlike the check box, it starts without the section's
                                        // name as its text.
                                        r.setText(QString());
                                      });
  RegisterControlKind<TSkProgressBar>(QStringLiteral("progress_bar"), false,
                                      [](TSkProgressBar&, TSkStract&, const QString&) {});
  RegisterControlKind<TSkComboBox>(QStringLiteral("combo_box"), false,
                                   [](TSkComboBox& c, TSkStract& s, const QString&) {
                                     // Cleared before the connection is made, so this cannot run
                                     // the event.
                                     c.clearEditText();
                                     RunControlEventOn(&c, &TSkComboBox::changed, s);
                                   });
  // Its value change is bound after the keys, so that min and max run no action.
  RegisterControlKind<TSkSpinEdit>(QStringLiteral("spin_edit"), false,
                                   [](TSkSpinEdit&, TSkStract&, const QString&) {});
  RegisterControlKind<TSkImage>(QStringLiteral("image"), false, [](TSkImage& i, TSkStract& s, const QString&) {
    RunControlEventOn(&i, &TSkImage::clicked, s);
  });
  RegisterControlKind<TSkGif>(QStringLiteral("gif"), false, [](TSkGif&, TSkStract&, const QString&) {});
  RegisterControlKind<TSkPic>(QStringLiteral("pic"), false, [](TSkPic&, TSkStract&, const QString&) {});
  RegisterControlKind<TSkMedia>(QStringLiteral("media"), false, [](TSkMedia& m, TSkStract& s, const QString&) {
    // The media control calls a stored function instead of sending a signal, so there is no
    // connection to end with the stract. The QPointer turns null when the stract is destroyed, and
    // an action that comes later is dropped.
    m.OnAction = [owner = QPointer<TSkStract>(&s)](const RHelpAction& action) {
      if (owner) owner->DoAction(action);
    };
  });
  RegisterControlKind<TskDiagram>(QStringLiteral("diagram"), false,
                                  [](TskDiagram&, TSkStract&, const QString&) {});
}

// Each command is bound to one control type, and its function gets the target already as that
// type. The commands that take a value read it from call.p2.
void RegisterCommands() {
  // Goes straight to ControlEvent, the same call the clicked signal leads to, without going
  // through that signal.
  RegisterTargetCommand<TSkButton>(QStringLiteral("click_but"),
                                   [](TSkButton& b, RCommandCall& call) { call.stract.ControlEvent(&b); });
  RegisterTargetCommand<TSkSpeedButton>(QStringLiteral("click_spbut"),
                                        [](TSkSpeedButton& b, RCommandCall& call) {
                                          call.stract.ControlEvent(&b);
                                        });
  // spbutton_down takes the wanted state from p2; sbutton_down, one letter shorter, calls
  // ToggleDown and reads no value.
  RegisterTargetCommand<TSkSpeedButton>(QStringLiteral("spbutton_down"),
                                        [](TSkSpeedButton& b, RCommandCall& call) {
                                          b.SetPressed(ParseBool(call.p2, true));
                                        });
  RegisterTargetCommand<TSkSpeedButton>(QStringLiteral("sbutton_down"),
                                        [](TSkSpeedButton& b, RCommandCall&) { b.ToggleDown(); });
  RegisterTargetCommand<TSkLabel>(QStringLiteral("label"),
                                  [](TSkLabel& l, RCommandCall& call) { l.SetFullCaption(call.p2); });
  RegisterTargetCommand<TSkComboBox>(QStringLiteral("combo_load"), [](TSkComboBox& c, RCommandCall& call) {
    c.LoadContent(call.p2);
    // QComboBox signals only a real change of index. Passing through -1 makes the step to 0 a
    // change even when loading left the first entry selected; an empty list stays at -1.
    c.setCurrentIndex(-1);
    c.setCurrentIndex(0);
  });
  RegisterTargetCommand<TSkSplitter>(QStringLiteral("split_show_or_hide"),
                                     [](TSkSplitter& s, RCommandCall&) { s.ShowOrHide(); });
  // The show_or_hide commands read no value; for panels, ShowOrHide also remembers the position
  // and gives it back when they show again.
  RegisterTargetCommand<TSkPanel>(QStringLiteral("panel_show_or_hide"),
                                  [](TSkPanel& p, RCommandCall&) { p.ShowOrHide(); });
  RegisterTargetCommand<TParentPanel>(QStringLiteral("parpanel_show_or_hide"),
                                      [](TParentPanel& p, RCommandCall&) { p.ShowOrHide(); });
  RegisterTargetCommand<TSkSpeedButton>(QStringLiteral("spbutton_show_or_hide"),
                                        [](TSkSpeedButton& b, RCommandCall&) { b.ShowOrHide(); });
  RegisterTargetCommand<TSkButton>(QStringLiteral("button_show_or_hide"),
                                   [](TSkButton& b, RCommandCall&) { b.ShowOrHide(); });
  RegisterTargetCommand<TSkImage>(QStringLiteral("img_load"),
                                  [](TSkImage& i, RCommandCall& call) { i.LoadPicture(call.p2); });
  RegisterTargetCommand<TSkImage>(QStringLiteral("img_save_as"), [](TSkImage& i, RCommandCall&) { i.SaveAsJpeg(); });
  RegisterTargetCommand<TSkImage>(QStringLiteral("img_wallpaper"),
                                  [](TSkImage& i, RCommandCall&) { i.SetAsWallpaper(); });
  RegisterTargetCommand<TSkMedia>(QStringLiteral("media_load"),
                                  [](TSkMedia& m, RCommandCall& call) { m.LoadMedia(call.p2); });
  RegisterTargetCommand<TSkMedia>(QStringLiteral("media_play"), [](TSkMedia& m, RCommandCall&) { m.PlayMedia(); });
  RegisterTargetCommand<TSkMedia>(QStringLiteral("media_pause"), [](TSkMedia& m, RCommandCall&) { m.PauseMedia(); });
  RegisterTargetCommand<TSkMedia>(QStringLiteral("media_stop"), [](TSkMedia& m, RCommandCall&) { m.StopMedia(); });
  // Sets the visibility given in p2 instead of flipping it, so repeating the command with the same
  // value changes nothing.
  RegisterTargetCommand<TSkImage>(QStringLiteral("img_visible"), [](TSkImage& i, RCommandCall& call) {
    i.setVisible(ParseBool(call.p2, true));
  });
}
}  // namespace

void RegisterStandardControls() {
  static std::once_flag once;
  // Later calls return without registering anything again, and a thread that calls during the
  // first run waits for it to end. If a registration throws, the flag stays unset and the next
  // call runs all three steps from the start.
  std::call_once(once, [] {
    RegisterKinds();
    RegisterCommands();
    RegisterTreeControls();
  });
}
