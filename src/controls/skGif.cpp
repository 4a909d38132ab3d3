/*
 * Plays a GIF from a pack in a label, reading the bytes into memory and checking them before the
 * label is touched. LoadGif turns any PictureError from StartMovie into a message, and a movie
 * that was already playing goes on when the new one fails.
 */
#include "controls/skGif.h"

#include <QBuffer>
#include <QMouseEvent>

#include "pack/PictureFormat.h"
#include "pack/gPack.h"
#include "pack/gPackUtils.h"

namespace {

bool IsGif(const QByteArray& bytes) {
  const PictureKind kind = PictureKindOf(bytes);
  return kind == PictureKind::Gif89 || kind == PictureKind::Gif87;
}

}  // namespace

TSkGif::TSkGif(QWidget* parent) : QLabel(parent) {}

void TSkGif::LoadGif(const QString& name) {
  if (name.isEmpty() || name == fileName_) return;
  // Stored before loading, so asking again for a name that failed does nothing and shows no second
  // message.
  fileName_ = name;
  try {
    StartMovie(name);
  } catch (const PictureError& error) {
    ShowPictureError(error);
  }
}

void TSkGif::StartMovie(const QString& name) {
  const TPack pack(name);
  if (pack.data().isEmpty() && !PackFileExists(name)) throw PictureError(QString(), true);
  const QString damaged = QStringLiteral("Не удалось прочитать рисунок ") + name;
  if (!IsGif(pack.data())) throw PictureError(damaged, false);
  auto movie = std::make_unique<QMovie>();
  // The movie reads frames from this buffer while it plays, so the buffer is its child and lives
  // as long as it does.
  auto* bytes = new QBuffer(movie.get());
  bytes->setData(pack.data());
  bytes->open(QIODevice::ReadOnly);
  {
    QImageReader header(bytes, "GIF");
    CheckPictureSize(header, name);
  }
  // The header check has moved the read position; the movie must start from the first byte.
  bytes->seek(0);
  movie->setDevice(bytes);
  movie->setFormat("GIF");
  if (!movie->isValid() || !movie->jumpToFrame(0)) throw PictureError(damaged, false);
  // The label takes the new movie before the assignment to movie_ destroys the old one.
  setMovie(movie.get());
  movie_ = std::move(movie);
  movie_->start();
}

void TSkGif::mousePressEvent(QMouseEvent* event) {
  QLabel::mousePressEvent(event);
  HandPressToWindow(this, event->button());
}

const KeyTable<TSkGif>& TSkGif::Keys() {
  static const KeyTable<TSkGif> keys = {
      {QStringLiteral("anchor"), AnchorKey<TSkGif>},
      {QStringLiteral("load"), [](TSkGif& g, TSkStract&, const QString& v) { g.LoadGif(v); }},
  };
  return keys;
}

void TSkGif::ApplyKey(TSkStract& stract, const QString& key, const QString& value) {
  RunKey(Keys(), *this, stract, key, value);
}
