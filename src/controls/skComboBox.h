#pragma once
// The combo box of structure files: items with values read from a value list file.
#include <QComboBox>
#include <QList>

#include "controls/ControlKeys.h"

class TSkComboBox : public QComboBox, public TSkActionControl {
  Q_OBJECT
 public:
  static constexpr Kind kKind = Kind::ComboBox;
  struct TData {
    QString value;
  };
  explicit TSkComboBox(QWidget* parent);

  bool ListOnly() const { return listOnly_; }
  const QList<TData>& ItemValues() const { return itemValues_; }
  // Lines "caption;value"; lines with an empty caption are skipped; no item is chosen afterwards.
  // A file without lines (or one that is missing) leaves the items as they are.
  void LoadContent(const QString& fileName);
  void SetListOnly(bool on);
  QString SelectedValue() const;
  // Typing into the box ends its actions for good.
  bool Detached() const { return detached_; }
  void SetSkinSheet(const QString& sheet) { setStyleSheet(sheet); }

  void ApplyKey(TSkStract& stract, const QString& key, const QString& value) override;
  // The keys of the kind, known without a control.
  static const KeyTable<TSkComboBox>& Keys();
  std::optional<RHelpAction> EventAction(TSkStract& stract) override;
  QString DisplayText() const override { return currentText(); }
  QVariantMap DumpFacts() const override;

 signals:
  // The chosen item or the typed text changed.
  void changed();

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void keyReleaseEvent(QKeyEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;

 private:
  void Detach();

  bool listOnly_ = false;
  bool detached_ = false;
  QList<TData> itemValues_;
};
