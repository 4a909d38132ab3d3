/*
 * Binds the printing and preview routines to command names, each with the control type it works
 * on, and routes printer messages to the message window. The previews also take the window from
 * the call, while direct printing needs just the control.
 */
#include "printing/PrintingCommands.h"

#include <mutex>

#include "controls/skGrid.h"
#include "controls/skImage.h"
#include "html/skHTML.h"
#include "printing/GridPrinting.h"
#include "printing/HtmlPrinting.h"
#include "printing/skUtils.h"
#include "structure/KindRegistry.h"
#include "structure/TargetCommands.h"
#include "structure/skForm.h"
#include "structure/skUseStract.h"
#include "util/uUtils.h"

void RegisterPrintingCommands() {
  // The once flag makes repeated calls harmless, also from several threads: the handlers are
  // registered a single time.
  static std::once_flag once;
  std::call_once(once, [] {
    RegisterTargetCommand<TSkHtml>(QStringLiteral("html_print"),
                                   [](TSkHtml& view, RCommandCall&) { PrintHtml(&view); });
    RegisterTargetCommand<TSkHtml>(QStringLiteral("html_preview"), [](TSkHtml& view, RCommandCall& call) {
      PreviewHtml(call.stract.Window(), &view);
    });
    // Despite its name this command opens a preview, from the image's file name rather than from
    // the pixels on screen.
    RegisterTargetCommand<TSkImage>(QStringLiteral("img_print"), [](TSkImage& image, RCommandCall& call) {
      PreviewPicture(call.stract.Window(), image.parentWidget(), image.FileName());
    });
    RegisterTargetCommand<TSkGrid>(QStringLiteral("grid_print"),
                                   [](TSkGrid& grid, RCommandCall&) { PrintGrid(grid); });
    SetPrinterMessageHandler([](const QString& message) { ShowMessageWindow(message); });
  });
}
