/*
 * Translates between preview tools and command texts in both directions from one constant table.
 * Going from tool to text indexes the table directly, while going back scans it for an exact,
 * case-sensitive match. Compile-time checks keep the table complete and in enum order, which the
 * direct index relies on.
 */
#include "printing/PreviewTools.h"

#include <algorithm>
#include <iterator>

namespace {

struct RToolCommand {
  PreviewTool tool;
  const char* command;
};

// In the order of the enum, so a tool is its own index.
constexpr RToolCommand kToolCommands[] = {
    {PreviewTool::FirstPage, "first_page"},    {PreviewTool::PrevPage, "prev_page"},
    {PreviewTool::NextPage, "next_page"},      {PreviewTool::LastPage, "last_page"},
    {PreviewTool::GoToPage, "goto_page"},      {PreviewTool::FitPage, "fit_page"},
    {PreviewTool::FitWidth, "fit_width_page"}, {PreviewTool::PageNumbers, "num_page"},
    {PreviewTool::PrintZoom, "print_zoom"},    {PreviewTool::OnePage, "one_page"},
    {PreviewTool::TwoPages, "two_page"},       {PreviewTool::ZoomMode, "zoom_page"},
    {PreviewTool::MoveMode, "move_page"},      {PreviewTool::Orientation, "orient_page"},
};
static_assert(std::size(kToolCommands) == kPreviewToolCount);

// FitWidth has the value 6, so its row must stand at index 6; two swapped rows would give two
// buttons each other's commands.
constexpr bool InEnumOrder() {
  for (int index = 0; index < kPreviewToolCount; ++index)
    if (int(kToolCommands[index].tool) != index) return false;
  return true;
}
static_assert(InEnumOrder());

}  // namespace

QString PreviewToolCommand(PreviewTool tool) { return QLatin1String(kToolCommands[int(tool)].command); }

std::optional<PreviewTool> PreviewToolOf(QStringView command) {
  const auto* found =
      std::find_if(std::begin(kToolCommands), std::end(kToolCommands),
                   [command](const RToolCommand& entry) { return QLatin1String(entry.command) == command; });
  if (found == std::end(kToolCommands)) return std::nullopt;
  return found->tool;
}
