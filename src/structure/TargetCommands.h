#pragma once
// Commands that act on the object their first parameter names.
#include <QString>
#include <utility>

#include "structure/KindRegistry.h"
#include "structure/skUseStract.h"

// Whether a target command also runs on a target that is hidden.
enum class TargetState { Any, VisibleOnly };

// Registers the command: run(target, call) gets the object of kind T that p1 names, in the window or
// the windows that opened it; a miss is reported by the look-up, and a hidden target is skipped when
// the command wants it visible.
template <class T, class Run>
void RegisterTargetCommand(const QString& name, TargetState state, Run run) {
  RegisterCommand(name, [run, state](RCommandCall& call) {
    T* target = call.stract.GetTarget<T>(call.p1);
    if (target && (state == TargetState::Any || target->isVisible())) run(*target, call);
  }, Registration::New, FirstParameter::ObjectName);
}

template <class T, class Run>
void RegisterTargetCommand(const QString& name, Run run) {
  RegisterTargetCommand<T>(name, TargetState::Any, std::move(run));
}
