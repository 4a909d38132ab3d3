#include "structure/SheetPictures.h"

#include <QImageIOHandler>
#include <QImageIOPlugin>
#include <QImageReader>
#include <QtPlugin>

#include "pack/PictureFormat.h"

namespace {

// Also the plug-in's key, in SheetPictures.json.
const QByteArray kSuffix = QByteArrayLiteral("skinpicture");

const char* DecoderOf(QIODevice* device) {
  return PictureDecoderOf(PictureKindOf(device->peek(kPictureSniffBytes)));
}

class TSheetPictureHandler : public QImageIOHandler {
 public:
  bool canRead() const override { return device() && device()->isReadable(); }

  // A kind its first bytes tell is read by that decoder alone; any other is found by the plug-ins.
  bool read(QImage* image) override {
    const char* decoder = DecoderOf(device());
    QImageReader reader(device(), decoder);
    if (decoder)
      reader.setAutoDetectImageFormat(false);
    else  // by the bytes alone: the file's suffix names this plug-in again
      reader.setDecideFormatFromContent(true);
    *image = reader.read();
    return !image->isNull();
  }
};

}  // namespace

class TSheetPicturePlugin : public QImageIOPlugin {
  Q_OBJECT
  Q_PLUGIN_METADATA(IID QImageIOHandlerFactoryInterface_iid FILE "SheetPictures.json")

 public:
  Capabilities capabilities(QIODevice*, const QByteArray& format) const override {
    return format == kSuffix ? CanRead : Capabilities();
  }

  QImageIOHandler* create(QIODevice* device, const QByteArray& format) const override {
    auto* handler = new TSheetPictureHandler;
    handler->setDevice(device);
    handler->setFormat(format);
    return handler;
  }
};

Q_IMPORT_PLUGIN(TSheetPicturePlugin)

QString SheetPictureFileName(const QString& name) { return name + u'.' + QLatin1String(kSuffix); }

#include "SheetPictures.moc"
