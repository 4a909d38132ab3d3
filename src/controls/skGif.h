#pragma once
// TSkGif, the animated GIF of structure files: it plays from the moment its file is loaded.
#include <QLabel>
#include <QMovie>
#include <memory>

#include "controls/ControlKeys.h"

class TSkGif : public QLabel, public ISkControl {
  Q_OBJECT
 public:
  static constexpr Kind kKind = Kind::Gif;
  explicit TSkGif(QWidget* parent);

  QString FileName() const { return fileName_; }
  const QMovie* Movie() const { return movie_.get(); }
  // A name other than the one loaded (exact comparison): the GIF from the pack, playing.
  void LoadGif(const QString& name);

  void ApplyKey(TSkStract& stract, const QString& key, const QString& value) override;
  // The keys of the kind, known without a control.
  static const KeyTable<TSkGif>& Keys();
  std::optional<RHelpAction> EventAction(TSkStract&) override { return std::nullopt; }
  QVariantMap DumpFacts() const override { return {{QStringLiteral("file"), fileName_}}; }

 protected:
  void mousePressEvent(QMouseEvent* event) override;

 private:
  // Throws PictureError.
  void StartMovie(const QString& name);

  QString fileName_;
  std::unique_ptr<QMovie> movie_;
};
