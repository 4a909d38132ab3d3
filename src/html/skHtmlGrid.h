// TskHtmlGrid, the HTML table of structure files: an HTML view that shows the table TGridHtml builds
// from a cell file of the pack, built once after all keys of its section.
#pragma once
#include "html/skHTML.h"
#include "html/uGridHtml.h"

class TskHtmlGrid : public TSkHtml {
  Q_OBJECT
 public:
  static constexpr Kind kKind = Kind::HtmlGrid;
  explicit TskHtmlGrid(QWidget* parent = nullptr);

  bool Centered = false;  // key center: the table in the middle of the view
  TGridHtml Table;

  bool UpdateOn() const { return updateOn_; }
  // Rebuilding is allowed from now on; the table is shown at once when it is.
  void SetUpdateOn(bool on);
  // The cell file read through the pack; a bad size line throws ConversionError naming the file.
  void LoadTable(const QString& fileName);
  void ShowTable();

  void ApplyKey(TSkStract& stract, const QString& key, const QString& value) override;
  // The keys of the kind, known without a control.
  static const KeyTable<TskHtmlGrid>& Keys();
  // The engine turns rebuilding off when it makes the object (HtmlKinds) and on again here.
  void AfterKeys(TSkStract&, const QString&) override { SetUpdateOn(true); }
  QVariantMap DumpFacts() const override;

 private:
  bool updateOn_ = true;
};
