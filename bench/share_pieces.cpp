// Consultations written in pieces on a share, as a slow writer on another machine writes them: each
// file in three opens 300 ms apart, cut at a random place, into the folder under a bindfs view that
// the program watches. For each: answered right, answered wrong, or deleted unanswered, and the time
// from its last piece to its answer. Goal: every file answered right, none before a full second after
// its last piece. Needs a FUSE mount; skipped where none can be made.

#include "BenchApplication.h"
#include "BenchDrive.h"
#include "core/UPRINC.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <random>
#include <vector>

int main(int argc, char **argv) {
  const TBenchApplication application(argc, argv);
  const int files = argc > 1 ? std::max(1, std::atoi(argv[1])) : 15;
  BenchDrive drive;
  const std::filesystem::path remessa = HostPath("C:\\Orvalix\\Remessa");
  const std::filesystem::path retorno = HostPath("C:\\Orvalix\\Retorno");
  QTemporaryDir under;
  QProcess bindfs;
  bindfs.start("bindfs", {under.path(), QString::fromStdString(remessa.string())});
  if (!bindfs.waitForFinished(10000) || bindfs.exitStatus() != QProcess::NormalExit || bindfs.exitCode() != 0) {
    std::printf("skipped: no FUSE view could be mounted (%s)\n", bindfs.readAllStandardError().trimmed().constData());
    return 0;
  }
  const std::filesystem::path written = under.path().toStdString();
  Application->Initialize();
  Application->Title = "Orvalix Express";
  Application->CreateForm(Form1);

  const std::string command = kConsultation;
  std::mt19937 random(20261212);
  std::uniform_int_distribution<std::size_t> cut(1, command.size() - 1);
  std::string reference;  // the answer to the whole command, written at once
  int n = 0, right = 0, wrong = 0, unanswered = 0;
  int piece = 0;
  std::vector<std::size_t> cuts;
  std::vector<double> delays;
  QElapsedTimer clock;
  clock.start();
  qint64 lastPieceAt = 0, nextAt = 0;  // ms on the clock
  const auto name = [&](const char *prefix, const char *suffix) { return prefix + std::to_string(n) + suffix; };
  QTimer watch;
  QObject::connect(&watch, &QTimer::timeout, [&] {
    if (clock.elapsed() > 30000 + files * 6000LL) return Application->Terminate();
    if (!Form1->Database1->Connected() || clock.elapsed() < nextAt) return;
    if (n == 0) {  // the reference: written whole
      if (reference.empty() && !std::filesystem::exists(written / "CONS0.TXT"))
        std::ofstream(written / "CONS0.TXT", std::ios::binary) << command;
      if (!std::filesystem::exists(retorno / "RET0.ret")) return;
      std::ifstream in(retorno / "RET0.ret", std::ios::binary);
      reference.assign(std::istreambuf_iterator<char>(in), {});
      n = 1;
      return;
    }
    if (piece < 3) {
      if (piece == 0) {
        cuts = {0, cut(random), cut(random), command.size()};
        std::sort(cuts.begin() + 1, cuts.end() - 1);
      }
      std::ofstream(written / name("CONS", ".TXT"), std::ios::binary | std::ios::app)
          << command.substr(cuts[piece], cuts[piece + 1] - cuts[piece]);
      ++piece;
      lastPieceAt = clock.elapsed();
      nextAt = lastPieceAt + 300;
      return;
    }
    const std::filesystem::path answer = retorno / name("RET", ".ret");
    const bool gone = !std::filesystem::exists(written / name("CONS", ".TXT"));
    if (std::filesystem::exists(answer)) {
      std::ifstream in(answer, std::ios::binary);
      const std::string got(std::istreambuf_iterator<char>(in), {});
      delays.push_back(static_cast<double>(clock.elapsed() - lastPieceAt));
      (got == reference ? right : wrong)++;
      std::printf("file %d cut at %zu and %zu: %s %.0f ms after its last piece\n", n, cuts[1], cuts[2],
                  got == reference ? "answered right" : "answered WRONG", delays.back());
    } else if (gone) {
      ++unanswered;
      std::printf("file %d cut at %zu and %zu: deleted UNANSWERED\n", n, cuts[1], cuts[2]);
    } else {
      return;
    }
    piece = 0;
    nextAt = clock.elapsed() + 700;  // the next file begins while the program idles
    if (++n > files) Application->Terminate();
  });
  watch.start(5);
  Application->Run();
  watch.stop();
  delete Form1;
  Form1 = nullptr;
  QProcess::execute("fusermount3", {"-u", QString::fromStdString(remessa.string())});
  std::sort(delays.begin(), delays.end());
  std::printf("%d files in pieces: %d answered right, %d answered wrong, %d deleted unanswered", files, right, wrong,
              unanswered);
  if (!delays.empty())
    std::printf("; answer after the last piece: least %.0f ms, median %.0f ms", delays.front(),
                delays[delays.size() / 2]);
  std::printf("\ngoal every file answered right, none within a second of its last piece: %s\n",
              right == files && (delays.empty() || delays.front() >= 1000) ? "met" : "NOT met");
  return 0;
}
