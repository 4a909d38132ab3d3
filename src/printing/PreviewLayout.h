#pragma once
// The preview's arithmetic: the zoom selector's choices and the click steps of both zoom modes,
// the place of the pages in the scroll box, the place of a page number and the label formats.
// No widgets, so all of it is tested by tables of cases.
#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <optional>

// The zoom selector's items, in order.
QStringList ZoomSelectorItems();
inline constexpr int kZoomWholePage = 0;
inline constexpr int kZoomPageWidth = 1;
inline constexpr int kZoomManual = 2;
// The zoom of a fixed item (indexes 3 to 11); 1 for any other index.
double FixedZoomOf(int index);

// A click in zoom mode: enlarging multiplies by 1.25 while the zoom is below 20, shrinking divides
// by 1.25 while it is above 0.1; otherwise the zoom stays.
double NextScreenZoom(double zoom, bool enlarge);
// A click in print-size mode, where the print size is 100 / print scale percent: enlarging divides
// the scale by 1.25 while the size is below 150, shrinking multiplies it while the size is above 50.
// Nothing when the limit is reached.
std::optional<double> NextPrintScale(double printScale, bool enlarge);
inline double PrintSizePercent(double printScale) { return 100 / printScale; }

// The paper as the page recorder reports it.
struct RPaper {
  QSize pixels;  // in printer pixels
  int pixelsPerInchX = 0;
  int pixelsPerInchY = 0;
};

struct RZoomChoice {
  bool hasSelector = false;
  int index = kZoomWholePage;  // of the selector
  double manualZoom = 1;       // the zoom shown now, kept by "Вручную"
};

// The zoom for the room in the scroll box: whole page, page width, the manual zoom or a fixed one.
// Without a selector the whole page fits. Paper without a size in one direction leaves that
// direction out; paper without any size keeps the manual zoom.
double ChooseZoom(const RZoomChoice& choice, QSize client, int screenPixelsPerInch, const RPaper& paper);

struct RPreviewLayout {
  QRect page1;  // the page panels inside the page area
  QRect page2;
  QSize area;  // the page area
};

// Where the page panels go at that zoom; the second page stands right of the first.
RPreviewLayout LayoutPages(double zoom, bool twoPages, QSize client, int screenPixelsPerInch,
                           const RPaper& paper);

// A page number written right-aligned: its right end and its top, in the header canvas's units.
struct RPageNumberPlace {
  int right = 0;
  int top = 0;
  bool operator==(const RPageNumberPlace&) const = default;
};
RPageNumberPlace PlacePageNumber(double pageWidth, double textWidth, double printScale);

// The page shown for a wanted index: within the pages, the first one when there are none.
int ClampPage(int wanted, int pageCount);

struct RNavigation {
  bool first = false;
  bool previous = false;
  bool next = false;
  bool last = false;
  bool goTo = false;
  bool operator==(const RNavigation&) const = default;
};
RNavigation NavigationOf(int currentPage, int pageCount);

// The label formats of structure files: "%d" (also "%u") takes an integer, "%f" and "%g" a
// floating-point value, each with an optional "-", width and ".precision"; "%%" is a percent sign.
// A specifier without a value, or one this does not know, stays as written.
QString FormatValues(const QString& format, const QVariantList& values);
