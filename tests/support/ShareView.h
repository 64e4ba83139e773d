#pragma once
// A share as the program meets one: a FUSE view (bindfs) laid over a folder, of a folder of its own that
// the tests fill directly, as a member's software on another machine fills a share. The view caches
// attributes as shares do (a second). Unmounted at the end; where no view can be mounted (no bindfs, no
// /dev/fuse, no right to mount), Failure() says why.

#include <QTemporaryDir>
#include <filesystem>
#include <string>

class ShareView {
 public:
  explicit ShareView(std::filesystem::path view);
  ~ShareView();
  ShareView(const ShareView &) = delete;
  ShareView &operator=(const ShareView &) = delete;

  const std::string &Failure() const { return failure_; }
  // The folder under the view, written as another machine writes it.
  std::filesystem::path Under() const { return under_.path().toStdString(); }
  void Write(const std::string &name, const std::string &bytes, bool append = false) const;

 private:
  QTemporaryDir under_;
  std::filesystem::path view_;
  std::string failure_;
};
