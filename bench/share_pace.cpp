// Pace of a queue of consultations dropped at once: files answered a second on a local folder, and on
// a share (a bindfs view of a folder that the writer fills directly, as a member's software on another
// machine fills a share). Goal: the design's pace of one file a tick (2 a second) in both. The share
// needs a FUSE mount (bindfs, /dev/fuse, the right to mount): where none can be made, it is skipped.

#include "BenchApplication.h"
#include "BenchDrive.h"
#include "core/UPRINC.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <optional>

namespace {

// A FUSE view of a folder of its own laid over a folder; unmounted at the end.
class ShareView {
 public:
  explicit ShareView(const std::filesystem::path &view) : view_(view) {
    QProcess bindfs;
    bindfs.start("bindfs", {under_.path(), QString::fromStdString(view.string())});
    if (!bindfs.waitForFinished(10000) || bindfs.exitStatus() != QProcess::NormalExit || bindfs.exitCode() != 0)
      failure_ = bindfs.error() == QProcess::FailedToStart ? "bindfs is missing"
                                                            : bindfs.readAllStandardError().trimmed().toStdString();
  }
  ~ShareView() {
    if (Mounted()) QProcess::execute("fusermount3", {"-u", QString::fromStdString(view_.string())});
  }
  bool Mounted() const { return failure_.empty(); }
  const std::string &Failure() const { return failure_; }
  std::filesystem::path Under() const { return under_.path().toStdString(); }

 private:
  QTemporaryDir under_;
  std::filesystem::path view_;
  std::string failure_;
};

std::string Name(const char *prefix, int n, const char *suffix) {
  char name[32];
  std::snprintf(name, sizeof name, "%s%05d%s", prefix, n, suffix);
  return name;
}

// Files answered a second from the moment all were written to the last answer; none when the run
// could not be made.
std::optional<double> Pace(int files, bool share) {
  BenchDrive drive;
  const std::filesystem::path remessa = HostPath("C:\\Orvalix\\Remessa");
  const std::filesystem::path retorno = HostPath("C:\\Orvalix\\Retorno");
  std::optional<ShareView> view;
  if (share) {
    view.emplace(remessa);
    if (!view->Mounted()) {
      std::printf("share: skipped, no FUSE view could be mounted (%s)\n", view->Failure().c_str());
      return std::nullopt;
    }
  }
  const std::filesystem::path written = share ? view->Under() : remessa;
  Application->ResetForTesting();
  Application->Initialize();
  Application->Title = "Orvalix Express";
  Application->CreateForm(Form1);
  QElapsedTimer clock;
  clock.start();
  qint64 writtenAt = -1;  // ns on the clock; -1 before the connection
  int answered = 0;
  QTimer watch;
  QObject::connect(&watch, &QTimer::timeout, [&] {
    if (clock.elapsed() > 30000 + files * 2000LL) return Application->Terminate();
    if (writtenAt < 0) {
      if (!Form1->Database1->Connected()) return;
      for (int n = 1; n <= files; ++n)
        std::ofstream(written / Name("CONS", n, ".TXT"), std::ios::binary) << kConsultation;
      writtenAt = clock.nsecsElapsed();
      return;
    }
    while (answered < files && std::filesystem::exists(retorno / Name("RET", answered + 1, ".ret"))) ++answered;
    if (answered == files) Application->Terminate();
  });
  watch.start(5);
  Application->Run();
  const double seconds = (clock.nsecsElapsed() - writtenAt) / 1e9;
  watch.stop();
  delete Form1;
  Form1 = nullptr;
  if (answered < files) {
    std::printf("%s: only %d of %d files answered (is the database running?)\n", share ? "share" : "local folder",
                answered, files);
    return std::nullopt;
  }
  return files / seconds;
}

}  // namespace

int main(int argc, char **argv) {
  const TBenchApplication application(argc, argv);
  const int files = argc > 1 ? std::max(1, std::atoi(argv[1])) : 200;
  const std::optional<double> local = Pace(files, false);
  if (!local) return 1;
  std::printf("local folder: %d consultations at once, %.2f files a second\n", files, *local);
  const std::optional<double> share = Pace(files, true);
  if (share) std::printf("share (bindfs): %d consultations at once, %.2f files a second\n", files, *share);
  // One file a tick of 500 ms, less the connection's tick and the last one's wait.
  const auto met = [](double pace) { return pace >= 1.8; };
  std::printf("goal one file a tick (about 2 a second) on both: %s\n",
              met(*local) && (!share || met(*share)) ? (share ? "met" : "met on the local folder") : "NOT met");
  return 0;
}
