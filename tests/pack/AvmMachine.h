#pragma once
// A small AVM1 machine that runs the action records the frame control writes, against stand-in
// movie clips and ExternalInterface, so that tests see what the helper's actions do and not only
// their bytes. It knows the actions, push types and clip methods the helper uses, nothing more;
// anything else fails the test that runs it.
#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <memory>
#include <variant>

struct RAvmObject;
struct RAvmFunction {
  QByteArray code;  // the function's records
  QStringList parameters;
};
struct RAvmUndefined {
  bool operator==(const RAvmUndefined&) const = default;
};
struct RAvmNull {
  bool operator==(const RAvmNull&) const = default;
};
using AvmValue = std::variant<RAvmUndefined, RAvmNull, bool, double, QString, std::shared_ptr<RAvmObject>,
                              std::shared_ptr<RAvmFunction>>;

// An object; a movie clip also has a timeline of totalFrames frames.
struct RAvmObject {
  QHash<QString, AvmValue> members;
  bool clip = false;
  int currentFrame = 1;
  int totalFrames = 1;
  bool playing = true;
  bool lockRoot = false;
  QStringList loadedUrls;
  // The player's step to the next frame: a clip that plays moves on, after the last to the first.
  void Advance();
};
std::shared_ptr<RAvmObject> NewClip(int totalFrames);

class AvmMachine {
 public:
  explicit AvmMachine(std::shared_ptr<RAvmObject> root);

  // Runs a DoAction body on the root's timeline.
  void RunFrameActions(const QByteArray& body);
  // The getURL calls, as "url target".
  QStringList UrlCalls() const { return urlCalls_; }
  // What ExternalInterface.addCallback registered, by name.
  QStringList CallbackNames() const { return callbacks_.keys(); }
  AvmValue CallCallback(const QString& name, const QList<AvmValue>& arguments = {});
  // Calls the clip's onEnterFrame, as the player does every frame.
  void EnterFrame(const std::shared_ptr<RAvmObject>& clip);

  static QString ToString(const AvmValue& value);

 private:
  AvmValue Run(const QByteArray& code, QHash<QString, AvmValue> locals);
  AvmValue Call(const AvmValue& function, const QList<AvmValue>& arguments);
  AvmValue CallMethod(const AvmValue& object, const QString& name, const QList<AvmValue>& arguments);
  AvmValue Variable(const QString& name, const QHash<QString, AvmValue>& locals) const;

  std::shared_ptr<RAvmObject> root_;
  std::shared_ptr<RAvmObject> flash_;
  QHash<QString, AvmValue> callbacks_;
  QStringList urlCalls_;
};
