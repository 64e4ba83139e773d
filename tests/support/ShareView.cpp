/*
 * Mounts a bindfs view of a private temporary folder onto the given path, and unmounts it when the
 * object goes. A failed mount is kept in failure_ rather than thrown, and the destructor then
 * leaves the path alone. Write fills the folder under the view, so reads through the view see the
 * bytes as another machine's.
 */
#include "support/ShareView.h"

#include <QProcess>
#include <fstream>

ShareView::ShareView(std::filesystem::path view) : view_(std::move(view)) {
  std::filesystem::create_directories(view_);
  QProcess bindfs;
  // under_ is declared before view_, so its folder exists by the time it is handed to bindfs as
  // the source.
  bindfs.start("bindfs", {under_.path(), QString::fromStdString(view_.string())});
  // Gives up after 10 seconds; a bindfs that could not start or did not finish reports through
  // errorString.
  if (!bindfs.waitForFinished(10000))
    failure_ = "bindfs could not be run (" + bindfs.errorString().toStdString() + ")";
  else if (bindfs.exitStatus() != QProcess::NormalExit || bindfs.exitCode() != 0)
    failure_ = "bindfs could not mount a view: " + bindfs.readAllStandardError().trimmed().toStdString();
}

ShareView::~ShareView() {
  // Nothing was mounted, so there is nothing to unmount.
  if (!failure_.empty()) return;
  const QString view = QString::fromStdString(view_.string());
  // A lazy unmount where a file is still held: no view is left behind.
  if (QProcess::execute("fusermount3", {"-u", view}) != 0) QProcess::execute("umount", {"-l", view});
}

void ShareView::Write(const std::string &name, const std::string &bytes, bool append) const {
  std::ofstream(Under() / name, std::ios::binary | (append ? std::ios::app : std::ios::trunc)) << bytes;
}
