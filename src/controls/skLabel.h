#pragma once
// The text label of structure files; it can shorten its caption at word ends to fit its width.
#include <QLabel>

#include "controls/ControlKeys.h"

class TSkLabel : public QLabel, public TSkActionControl {
  Q_OBJECT
 public:
  static constexpr Kind kKind = Kind::Label;
  explicit TSkLabel(QWidget* parent);

  QString FullCaption() const { return fullCaption_; }
  bool CutLength() const { return cutLength_; }
  // From now on this label shows the page title of the named html view.
  void ShowTitleOf(TSkStract& stract, const QString& htmlName);

  void SetFullCaption(const QString& text);
  void SetCutLength(bool on);
  void SetUrlLook(bool on);
  void SetAutoSize(bool on);
  void FitCaption();

  void ApplyKey(TSkStract& stract, const QString& key, const QString& value) override;
  // The keys of the kind, known without a control.
  static const KeyTable<TSkLabel>& Keys();
  std::optional<RHelpAction> EventAction(TSkStract& stract) override;
  QString DisplayText() const override { return text(); }
  QVariantMap DumpFacts() const override;

 signals:
  void clicked();

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  void Display(const QString& text);

  QString fullCaption_;
  bool cutLength_ = false;
  bool autoSize_ = false;
};
