#pragma once
// TskDiagram, the bar diagram of structure files: one bar per line of its data file, stacked from the
// top, every bar scaled to the largest value.
#include <QList>
#include <QWidget>

#include "controls/ControlKeys.h"
#include "controls/uPoloska.h"
#include "pack/DiagramFile.h"

class TskDiagram : public QWidget, public ISkControl {
  Q_OBJECT
 public:
  static constexpr Kind kKind = Kind::Diagram;
  // Taller rows are cut to this, so that the bars of the longest file still fit a widget's height.
  static constexpr int kMaxRowHeight = QWIDGETSIZE_MAX / kMaxDiagramLines;
  explicit TskDiagram(QWidget* parent);

  int RowHeight = 20;
  double Max = 0;
  QList<TPoloska*> Bars;  // children of the diagram, destroyed with it or by ClearBars
  // The fonts, colours, separator height and margin of the bars it makes.
  RBarLook BarLook;

  // Throws DiagramFileError.
  void LoadDiagram(const QString& fileName);
  void ShowLines(const QStringList& lines);
  // Cut to 0 .. kMaxRowHeight.
  void SetRowHeight(int height);
  // Only raises the maximum; the bars are laid out again on the new one.
  void RaiseMax(double value);
  void ClearBars();

  void ApplyKey(TSkStract& stract, const QString& key, const QString& value) override;
  // The keys of the kind, known without a control.
  static const KeyTable<TskDiagram>& Keys();
  std::optional<RHelpAction> EventAction(TSkStract&) override { return std::nullopt; }
  QVariantMap DumpFacts() const override;

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  void AddBar(const QString& caption, double value);
  void PlaceBar(qsizetype index);
  void PlaceBars();
  void FitHeightToBars();
};
