#pragma once
// The preview's toolbar tools and the commands their buttons' actions start with.
#include <QString>
#include <QStringView>
#include <optional>

enum class PreviewTool {
  FirstPage,
  PrevPage,
  NextPage,
  LastPage,
  GoToPage,
  FitPage,
  FitWidth,
  PageNumbers,
  PrintZoom,
  OnePage,
  TwoPages,
  ZoomMode,
  MoveMode,
  Orientation,
};
inline constexpr int kPreviewToolCount = int(PreviewTool::Orientation) + 1;

// "first_page", "fit_width_page", "num_page", ...
QString PreviewToolCommand(PreviewTool tool);
// The tool whose command that is; nothing for any other command.
std::optional<PreviewTool> PreviewToolOf(QStringView command);
