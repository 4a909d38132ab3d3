#pragma once
// Every object an interpreter built, as JSON records in creation order, so course authors can see
// where an object went.
#include <QJsonArray>

class TSkStract;

QJsonArray DumpObjects(const TSkStract& stract);
