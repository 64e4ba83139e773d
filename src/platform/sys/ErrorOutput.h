#pragma once
// Standard error, where a service manager keeps the program's journal: each text written there is one
// line, whatever it quotes (a file's name, a statement, a server's message).

#include <string>
#include <string_view>

// The text with its control characters written out: "\n", "\r", "\t", else "\xNN" (also the C1
// controls of UTF-8, byte by byte); every other byte as it stands.
std::string EscapeControls(std::string_view text);
// Writes the text, so escaped, and a line end to standard error at once.
void WriteErrorLine(std::string_view text);
// Qt's own warnings go the same way.
void EscapeQtMessages();
