/*
 * Turns the paper size, the room in the window and the chosen zoom into page rectangles, and label
 * formats into text, with free functions that share no changing state. ChooseZoom compares room
 * and paper in inches through Fit; LayoutPages goes the other way, turning a zoom into screen
 * pixels with ScreenPixels. FormatValues is a separate path: it walks the format, has
 * ReadSpecifier parse each specifier and FormatValue write the value.
 */
#include "printing/PreviewLayout.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

namespace {

// ChooseZoom takes this off the room and LayoutPages adds it around the page, so both must use the
// same value for a fitted page to fit.
constexpr int kPageMargin = 20;  // room around the pages in the scroll box
constexpr double kZoomStep = 1.25;
constexpr double kLargestZoom = 20;
constexpr double kSmallestZoom = 0.1;
constexpr double kLargestPrintSize = 150;
constexpr double kSmallestPrintSize = 50;

struct RZoomItem {
  const char* caption;
  double zoom;  // 0: the item computes its zoom
};
// The position is the selector's index, so the first three must stay in the order of
// kZoomWholePage, kZoomPageWidth and kZoomManual, on which ChooseZoom switches.
constexpr std::array<RZoomItem, 12> kZoomItems{{{"Страница целиком", 0},
                                                {"По ширине страницы", 0},
                                                {"Вручную", 0},
                                                {"25%", 0.25},
                                                {"50%", 0.5},
                                                {"75%", 0.75},
                                                {"100%", 1},
                                                {"125%", 1.25},
                                                {"150%", 1.5},
                                                {"200%", 2},
                                                {"300%", 3},
                                                {"400%", 4}}};

// Infinity loses std::min against a finite fit, so a direction without a size drops out.
constexpr double kUnbounded = std::numeric_limits<double>::infinity();

// How many times the paper fits the room in one direction; unbounded for paper without a size.
double Fit(int room, int screenPixelsPerInch, int paperPixels, int printerPixelsPerInch) {
  if (paperPixels <= 0 || printerPixelsPerInch <= 0 || screenPixelsPerInch <= 0) return kUnbounded;
  // Inches of room over inches of paper: 960 pixels at 96 per inch against 3300 at 300 is 10 / 11,
  // about 0.91.
  return double(room) / screenPixelsPerInch / (double(paperPixels) / printerPixelsPerInch);
}

double WholePageZoom(double heightFit, double widthFit, double manualZoom) {
  const double zoom = std::min(heightFit, widthFit);
  return zoom == kUnbounded ? manualZoom : zoom;
}

int ScreenPixels(int screenPixelsPerInch, double zoom, int paperPixels, int printerPixelsPerInch) {
  if (printerPixelsPerInch <= 0) return 0;
  // The double zoom comes early, so the product cannot overflow int before the division. The
  // result is cut, not rounded: 96 at zoom 0.5 with 2550 pixels at 300 gives 408.
  return int(screenPixelsPerInch * zoom * paperPixels / printerPixelsPerInch);
}

// One specifier of a format text, after its "%".
struct RSpecifier {
  bool leftAligned = false;
  int width = 0;
  int precision = -1;
  QChar type;
  qsizetype length = 0;  // characters after the "%"
};

// Reads from the place after the "%" and counts the type letter in length: "%-5.1f" gives
// left-aligned, width 5, precision 1, type f, length 5. A format that ends early leaves the type
// null, which FormatValue refuses.
RSpecifier ReadSpecifier(const QString& format, qsizetype start) {
  RSpecifier specifier;
  qsizetype i = start;
  const auto readNumber = [&] {
    int number = 0;
    while (i < format.size() && format[i].isDigit()) number = number * 10 + format[i++].digitValue();
    return number;
  };
  if (i < format.size() && format[i] == u'-') {
    specifier.leftAligned = true;
    ++i;
  }
  specifier.width = readNumber();
  if (i < format.size() && format[i] == u'.') {
    ++i;
    specifier.precision = readNumber();
  }
  if (i < format.size()) specifier.type = format[i++].toLower();
  specifier.length = i - start;
  return specifier;
}

// The value as the specifier writes it; nothing for a type this does not know.
std::optional<QString> FormatValue(const RSpecifier& specifier, const QVariant& value) {
  QString text;
  switch (specifier.type.unicode()) {
    case u'd':
    case u'u':
      text = QString::number(std::llround(value.toDouble()));
      // Precision is the least number of digits, so the sign is set aside while padding: "%.3d" of
      // -7 gives "-007".
      if (specifier.precision > 0) {
        const bool negative = text.startsWith(u'-');
        text = (negative ? QStringLiteral("-") : QString()) +
               text.mid(negative ? 1 : 0).rightJustified(specifier.precision, u'0');
      }
      break;
    case u'f':
      text = QString::number(value.toDouble(), 'f', specifier.precision < 0 ? 2 : specifier.precision);
      break;
    case u'g':
      text = QString::number(value.toDouble(), 'g', specifier.precision < 0 ? 15 : specifier.precision);
      break;
    default:
      return std::nullopt;
  }
  return specifier.leftAligned ? text.leftJustified(specifier.width) : text.rightJustified(specifier.width);
}

}  // namespace

QStringList ZoomSelectorItems() {
  QStringList items;
  for (const RZoomItem& item : kZoomItems) items << QString::fromUtf8(item.caption);
  return items;
}

double FixedZoomOf(int index) {
  if (index < 0 || index >= int(kZoomItems.size()) || kZoomItems[size_t(index)].zoom == 0) return 1;
  return kZoomItems[size_t(index)].zoom;
}

double NextScreenZoom(double zoom, bool enlarge) {
  // The limit is tested before the step, so the result may pass it: 19 becomes 23.75.
  if (enlarge) return zoom < kLargestZoom ? zoom * kZoomStep : zoom;
  return zoom > kSmallestZoom ? zoom / kZoomStep : zoom;
}

std::optional<double> NextPrintScale(double printScale, bool enlarge) {
  const double size = PrintSizePercent(printScale);
  // The size is the inverse of the scale: from 1 (100%) a step gives 0.8 (125%), the next 0.64
  // (156.25%), and a third returns nothing.
  if (enlarge && size < kLargestPrintSize) return printScale / kZoomStep;
  if (!enlarge && size > kSmallestPrintSize) return printScale * kZoomStep;
  return std::nullopt;
}

double ChooseZoom(const RZoomChoice& choice, QSize client, int screenPixelsPerInch, const RPaper& paper) {
  const double heightFit =
      Fit(client.height() - kPageMargin, screenPixelsPerInch, paper.pixels.height(), paper.pixelsPerInchY);
  const double widthFit =
      Fit(client.width() - kPageMargin, screenPixelsPerInch, paper.pixels.width(), paper.pixelsPerInchX);
  if (!choice.hasSelector) return WholePageZoom(heightFit, widthFit, choice.manualZoom);
  switch (choice.index) {
    case kZoomWholePage:
      return WholePageZoom(heightFit, widthFit, choice.manualZoom);
    case kZoomPageWidth:
      return widthFit == kUnbounded ? choice.manualZoom : widthFit;
    case kZoomManual:
      return choice.manualZoom;
    default:
      return FixedZoomOf(choice.index);
  }
}

RPreviewLayout LayoutPages(double zoom, bool twoPages, QSize client, int screenPixelsPerInch,
                           const RPaper& paper) {
  const QSize page(ScreenPixels(screenPixelsPerInch, zoom, paper.pixels.width(), paper.pixelsPerInchX),
                   ScreenPixels(screenPixelsPerInch, zoom, paper.pixels.height(), paper.pixelsPerInchY));
  int totalWidth = page.width() + kPageMargin;
  if (twoPages) totalWidth += page.width() + kPageMargin;
  const QSize area(std::max(totalWidth, client.width() - 1),
                   std::max(page.height() + kPageMargin, client.height() - 1));
  const int top = area.height() > page.height() + kPageMargin ? area.height() / 2 - page.height() / 2 : 10;
  // Pages wider than the client start at 10, half the margin. Otherwise they are centred: one page
  // 408 wide in a client 800 wide has total 428 and area 799, so left is 399 - 204 = 195.
  const int left = totalWidth < area.width() ? area.width() / 2 - (totalWidth - kPageMargin) / 2 : 10;
  RPreviewLayout layout;
  layout.area = area;
  layout.page1 = QRect(QPoint(left, top), page);
  layout.page2 = QRect(QPoint(left + page.width() + kPageMargin, top), page);
  return layout;
}

RPageNumberPlace PlacePageNumber(double pageWidth, double textWidth, double printScale) {
  // Only the text width and the 30 follow the scale: page width 1000, text width 40 and scale 1.5
  // give right 935 and top 55.
  return {qRound(pageWidth) - qRound(textWidth * printScale) - 5, qRound(30 * printScale) + 10};
}

int ClampPage(int wanted, int pageCount) {
  // std::clamp needs an upper bound not below the lower one, which pageCount - 1 would break at 0.
  if (pageCount <= 0) return 0;
  return std::clamp(wanted, 0, pageCount - 1);
}

RNavigation NavigationOf(int currentPage, int pageCount) {
  RNavigation navigation;
  navigation.next = currentPage + 1 < pageCount;
  navigation.previous = currentPage > 0;
  navigation.first = navigation.previous;
  navigation.last = navigation.next;
  navigation.goTo = pageCount > 1;
  return navigation;
}

QString FormatValues(const QString& format, const QVariantList& values) {
  QString result;
  qsizetype next = 0;
  for (qsizetype i = 0; i < format.size(); ++i) {
    if (format[i] != u'%') {
      result += format[i];
      continue;
    }
    if (i + 1 < format.size() && format[i + 1] == u'%') {
      result += u'%';
      ++i;
      continue;
    }
    const RSpecifier specifier = ReadSpecifier(format, i + 1);
    const std::optional<QString> text =
        next < values.size() ? FormatValue(specifier, values[next]) : std::nullopt;
    if (!text) {
      // Only the "%" is copied here; the loop copies the rest as plain text, and the value waits
      // for the next specifier. "%d of %d" with the single value 3 gives "3 of %d".
      result += format[i];
      continue;
    }
    result += *text;
    ++next;
    // Stops on the specifier's last character; the loop's ++i steps past it.
    i += specifier.length;
  }
  return result;
}
