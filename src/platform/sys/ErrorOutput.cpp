/*
 * Writes error lines to stderr with control characters escaped, so that each message stays on one
 * line. Once EscapeQtMessages installs its handler, Qt's messages take the same path.
 */
#include "platform/sys/ErrorOutput.h"

#include <QString>
#include <QtGlobal>
#include <cstdio>

std::string EscapeControls(std::string_view text) {
  static const char kHex[] = "0123456789ABCDEF";
  std::string escaped;
  escaped.reserve(text.size());
  const auto hex = [&](unsigned char byte) {
    escaped += "\\x";
    escaped += kHex[byte >> 4];
    escaped += kHex[byte & 0xF];
  };
  for (std::size_t at = 0; at < text.size(); ++at) {
    const auto byte = static_cast<unsigned char>(text[at]);
    if (byte == '\n') {
      escaped += "\\n";
    } else if (byte == '\r') {
      escaped += "\\r";
    } else if (byte == '\t') {
      escaped += "\\t";
    } else if (byte < 0x20 || byte == 0x7F) {
      // Other C0 controls and DEL become \xHH, so ESC (0x1B) is written as \x1B.
      hex(byte);
    } else if (byte == 0xC2 && at + 1 < text.size() && static_cast<unsigned char>(text[at + 1]) >= 0x80 &&
               static_cast<unsigned char>(text[at + 1]) <= 0x9F) {
      // U+0080 to U+009F: NEL among them ends a line for some readers.
      hex(byte);
      // Both bytes of the two-byte UTF-8 sequence are escaped, and the continuation byte is
      // skipped, so C2 85 becomes \xC2\x85.
      hex(static_cast<unsigned char>(text[++at]));
    } else {
      escaped += text[at];
    }
  }
  return escaped;
}

void WriteErrorLine(std::string_view text) {
  const std::string line = EscapeControls(text) + "\n";
  std::fwrite(line.data(), 1, line.size(), stderr);
  // Flushed at once, so each line appears whole even when stderr is buffered.
  std::fflush(stderr);
}

void EscapeQtMessages() {
  qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &message) {
    WriteErrorLine(message.toStdString());
  });
}
