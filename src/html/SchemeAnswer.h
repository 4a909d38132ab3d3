#pragma once
// The answer to one request of a scheme: the device the engine reads and its content type.
#include <QByteArray>
#include <QIODevice>
#include <QUrl>
#include <functional>
#include <memory>

struct RPackAnswer {
  std::unique_ptr<QIODevice> device;  // null: nothing to serve
  QByteArray contentType;
};

using SchemeAnswerFunction = std::function<RPackAnswer(const QUrl& url)>;
