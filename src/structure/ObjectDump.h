#pragma once
// Every object an interpreter built, as JSON records in creation order, so course authors can see
// where an object went.
#include <QJsonArray>
#include <QJsonObject>

class QWidget;
class TSkStract;

QJsonArray DumpObjects(const TSkStract& stract);
// A modal window opened while the objects were dumped: {"modal": its structure file, "caption",
// "objects": as DumpObjects gives them}; a window of no structure file gives its caption alone.
QJsonObject DumpModalWindow(const QWidget& window);
