#pragma once
#include <QString>

namespace platform {

// The default printer's name; empty when there is none.
QString DefaultPrinterName();

}  // namespace platform
