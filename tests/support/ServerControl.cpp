/*
 * Drives the tests' MariaDB server from outside, through the scripts/db script and the mariadb
 * command-line client. RunScript runs the script with the shared server's port and data folder in
 * its environment, which can be overridden. ServerControllable, StopServer and
 * StartServerKeepingRows act on the shared server, while TlsServer runs a second server in its own
 * temporary folder. AdminSession keeps a client open, so its session and whatever it holds last
 * until the object is destroyed. TlsServer makes a CA and two server certificates and starts its
 * server; Certify can later swap the certificate and have the running server reload it.
 */
#include "support/ServerControl.h"

#include "support/Database.h"

#include <QFile>
#include <QHostAddress>
#include <QProcess>
#include <QTcpServer>
#include <pwd.h>
#include <unistd.h>
#include <gtest/gtest.h>

namespace testdb {
namespace {

// An ORVALIX_DB_DATA setting in the environment wins over the folder fixed at build time.
QString DataFolder() {
  const QString folder = qEnvironmentVariable("ORVALIX_DB_DATA");
  return folder.isEmpty() ? QStringLiteral(ORVALIX_TEST_DB_DATA) : folder;
}

// Runs scripts/db with the arguments, on the tests' server unless the settings name another; gives its
// exit code and output.
int RunScript(const QStringList &arguments, QString *output = nullptr,
              const QProcessEnvironment &settings = QProcessEnvironment()) {
  QProcess script;
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  environment.insert(QStringLiteral("ORVALIX_DB_PORT"), QString::number(Port()));
  environment.insert(QStringLiteral("ORVALIX_DB_DATA"), DataFolder());
  // Inserting an environment overwrites entries of the same name, so the settings win over the two
  // defaults just above; empty settings leave them as they are.
  environment.insert(settings);
  script.setProcessEnvironment(environment);
  // Merged channels let readAll return the script's errors along with its output.
  script.setProcessChannelMode(QProcess::MergedChannels);
  script.start(QStringLiteral("bash"), QStringList{QStringLiteral(ORVALIX_DB_SCRIPT)} + arguments);
  // A script still running after two minutes is killed and reported as -1, like a crash.
  if (!script.waitForFinished(120000)) {
    script.kill();
    script.waitForFinished();
    return -1;
  }
  if (output) *output = QString::fromLocal8Bit(script.readAll());
  return script.exitStatus() == QProcess::NormalExit ? script.exitCode() : -1;
}

QString AdminUser() {
  // The client connects as the user that runs the tests, or as root when getpwuid finds no entry.
  const passwd *user = ::getpwuid(::getuid());
  return QString::fromLocal8Bit(user ? user->pw_name : "root");
}

}  // namespace

bool ServerControllable() {
  QString output;
  // A status of 0 is not enough: the output must also name this host and port followed by a comma,
  // as in host:3306, or another server would count.
  return RunScript({QStringLiteral("status")}, &output) == 0 &&
         output.contains(QStringLiteral("%1:%2,").arg(Host()).arg(Port()));
}

void StopServer() {
  QString output;
  ASSERT_EQ(RunScript({QStringLiteral("stop")}, &output), 0) << output.toStdString();
}

void StartServerKeepingRows() {
  QString output;
  ASSERT_EQ(RunScript({QStringLiteral("start"), QStringLiteral("--keep")}, &output), 0) << output.toStdString();
}

// The value goes into the statement as given, so a string value must carry its own SQL quotes.
void SetGlobal(const QString &name, const QString &value) {
  QProcess client;
  client.setProcessChannelMode(QProcess::MergedChannels);
  client.start(QStringLiteral("mariadb"),
               {QStringLiteral("--defaults-file=%1/my.cnf").arg(DataFolder()), QStringLiteral("-u"), AdminUser(),
                QStringLiteral("-e"), QStringLiteral("set global %1=%2").arg(name, value)});
  ASSERT_TRUE(client.waitForFinished(30000));
  ASSERT_EQ(client.exitCode(), 0) << client.readAll().toStdString();
}

AdminSession::AdminSession(const QString &statements) {
  client_.setProcessChannelMode(QProcess::MergedChannels);
  // --unbuffered sends each result at once, and --batch with --skip-column-names prints the mark
  // as a bare line reading held, which the loop below waits for.
  client_.start(QStringLiteral("mariadb"), {QStringLiteral("--defaults-file=%1/my.cnf").arg(DataFolder()),
                                            QStringLiteral("-u"), AdminUser(), QStringLiteral("--unbuffered"),
                                            QStringLiteral("--batch"), QStringLiteral("--skip-column-names"),
                                            QStringLiteral("quendara")});
  // The client answers the mark only once the statements before it are done.
  client_.write((statements + QStringLiteral(";\nselect 'held';\n")).toUtf8());
  // Reading stops when the mark arrives or 30 s pass with nothing new. A missing mark is reported
  // as a test failure without ending the test.
  QByteArray output;
  while (!output.contains("held\n") && client_.waitForReadyRead(30000)) output += client_.readAll();
  if (!output.contains("held\n")) ADD_FAILURE() << "administrator's session: " << output.toStdString();
}

AdminSession::~AdminSession() {
  client_.closeWriteChannel();  // the client ends, and its session with what it held
  // The client gets 30 s to end on its own before it is killed.
  if (!client_.waitForFinished(30000)) client_.kill();
  client_.waitForFinished();
}

TlsServer::TlsServer() {
  QTcpServer probe;  // a free port, for the moment it takes to start the server on it
  if (!probe.listen(QHostAddress::LocalHost)) {
    error_ = QStringLiteral("no free port");
    return;
  }
  port_ = probe.serverPort();
  probe.close();
  const QString folder = dir_.path();
  // openssl runs in the temporary folder. A failing run adds to error_ rather than stopping, so
  // error_ is checked once, after every certificate is made.
  const auto openssl = [&](const QStringList &arguments) {
    QProcess process;
    process.setWorkingDirectory(folder);
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(QStringLiteral("openssl"), arguments);
    if (!process.waitForFinished(60000) || process.exitCode() != 0)
      error_ += QStringLiteral("openssl %1: %2").arg(arguments.join(' '), QString::fromLocal8Bit(process.readAll()));
  };
  // Options shared by every certificate: a fresh unencrypted 2048-bit RSA key, valid for two days.
  const QStringList key{QStringLiteral("-newkey"), QStringLiteral("rsa:2048"), QStringLiteral("-nodes"),
                        QStringLiteral("-days"), QStringLiteral("2")};
  openssl(QStringList{QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-keyout"),
                      QStringLiteral("ca-key.pem"), QStringLiteral("-out"), QStringLiteral("ca.pem"),
                      QStringLiteral("-subj"), QStringLiteral("/CN=Orvalix Test CA")} + key);
  // One certificate is for the tests' host and one for another name, both signed by the CA, so
  // Certify can switch between a matching and a mismatching certificate.
  for (const auto &[name, stem] : {std::pair{Host(), QStringLiteral("named")},
                                   std::pair{QStringLiteral("other.example"), QStringLiteral("other")}}) {
    const QString kind = QHostAddress(name).isNull() ? QStringLiteral("DNS") : QStringLiteral("IP");
    openssl(QStringList{QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-CA"),
                        QStringLiteral("ca.pem"), QStringLiteral("-CAkey"), QStringLiteral("ca-key.pem"),
                        QStringLiteral("-keyout"), stem + QStringLiteral("-key.pem"), QStringLiteral("-out"),
                        stem + QStringLiteral("-cert.pem"), QStringLiteral("-subj"), QStringLiteral("/CN=") + name,
                        QStringLiteral("-addext"), QStringLiteral("subjectAltName=%1:%2").arg(kind, name)} + key);
  }
  if (!error_.isEmpty()) return;
  // The matching pair is installed before the start; started_ is still false, so Certify only
  // copies files here.
  Certify(true);
  QString output;
  // Settings point the script at this object's port and its own db folder, so the shared server is
  // left alone.
  started_ = RunScript({QStringLiteral("start")}, &output, Settings()) == 0;
  if (!started_) error_ = output;
}

TlsServer::~TlsServer() {
  // Only a server this object started is stopped.
  if (started_) RunScript({QStringLiteral("stop")}, nullptr, Settings());
}

QString TlsServer::CaFile() const { return dir_.filePath(QStringLiteral("ca.pem")); }

// The chosen pair is copied over server-cert.pem and server-key.pem; QFile::copy does not
// overwrite an existing file, hence the remove before it.
void TlsServer::Certify(bool hostName) {
  const QString stem = hostName ? QStringLiteral("named") : QStringLiteral("other");
  for (const QString &part : {QStringLiteral("-cert.pem"), QStringLiteral("-key.pem")}) {
    QFile::remove(dir_.filePath(QStringLiteral("server") + part));
    ASSERT_TRUE(QFile::copy(dir_.filePath(stem + part), dir_.filePath(QStringLiteral("server") + part)));
  }
  // A running server has to be told to flush ssl before it uses the new files; before the start,
  // the copy alone is enough.
  if (!started_) return;
  QProcess client;
  client.setProcessChannelMode(QProcess::MergedChannels);
  // The client uses the my.cnf in this server's own db folder, not the shared server's.
  client.start(QStringLiteral("mariadb"), {QStringLiteral("--defaults-file=%1/db/my.cnf").arg(dir_.path()),
                                           QStringLiteral("-u"), AdminUser(), QStringLiteral("-e"),
                                           QStringLiteral("flush ssl")});
  ASSERT_TRUE(client.waitForFinished(30000));
  ASSERT_EQ(client.exitCode(), 0) << client.readAll().toStdString();
}

QProcessEnvironment TlsServer::Settings() const {
  QProcessEnvironment settings;
  settings.insert(QStringLiteral("ORVALIX_DB_PORT"), QString::number(port_));
  settings.insert(QStringLiteral("ORVALIX_DB_DATA"), dir_.filePath(QStringLiteral("db")));
  settings.insert(QStringLiteral("ORVALIX_DB_TLS"), dir_.path());
  return settings;
}

}  // namespace testdb
