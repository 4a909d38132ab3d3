#pragma once
// Redirects the process's standard error into a temporary file while it lives.
#include <QByteArray>
#include <QFile>
#include <QTemporaryFile>

#include <unistd.h>
#include <cstdio>

class StderrCapture {
 public:
  StderrCapture() {
    file_.open();
    std::fflush(stderr);
    saved_ = ::dup(2);
    ::dup2(file_.handle(), 2);
  }
  ~StderrCapture() { Restore(); }
  // Stops capturing and returns what was written.
  QByteArray Take() {
    Restore();
    QFile read(file_.fileName());
    read.open(QIODevice::ReadOnly);
    return read.readAll();
  }

 private:
  void Restore() {
    if (saved_ < 0) return;
    std::fflush(stderr);
    ::dup2(saved_, 2);
    ::close(saved_);
    saved_ = -1;
  }
  QTemporaryFile file_;
  int saved_ = -1;
};
