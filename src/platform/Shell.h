#pragma once
// The shell's verbs: "open" a document or program, "edit" a document.
#include <QString>

namespace platform {

// "open": a program file is started with the parameters (split like a command line, never through a
// shell) in the working folder; any other file opens in the desktop's handler. "edit": $VISUAL or
// $EDITOR with the file, else "open". A URL ("http://...", "mailto:...") opens in the desktop's
// handler; a bare program name is looked up on the PATH. The file is a logical name (found with
// FindOnDisk). An empty verb is "open"; other verbs are not supported. An empty working folder is the
// current one. Returns false when nothing could be started.
bool ShellExecute(const QString& file, const QString& parameters, const QString& verb,
                  const QString& workingFolder = {});

}  // namespace platform
