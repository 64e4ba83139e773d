#include "platform/vcl/RichEdit.h"

#include "platform/files/Drive.h"
#include "platform/files/NewFile.h"
#include "platform/rtf/RtfReader.h"
#include "platform/rtf/RtfWriter.h"
#include "platform/sys/Exceptions.h"

#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QTextBlock>
#include <QTextCursor>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

namespace {

AnsiString SystemReason(int error) { return FromUtf8(std::strerror(error)); }

}  // namespace

TRichEdit::TRichEdit(QWidget *parent)
    : QTextEdit(parent), lines_(std::make_unique<TRichEditStrings>(*this)), Lines(lines_.get()) {}

TRichEdit::~TRichEdit() = default;

QMimeData *TRichEdit::createMimeDataFromSelection() const {
  // Nothing to offer: the clipboard or selection it goes to is left empty.
  return copyable_ ? QTextEdit::createMimeDataFromSelection() : new QMimeData;
}

void TRichEdit::keyPressEvent(QKeyEvent *event) {
  if (!copyable_ && (event->matches(QKeySequence::Copy) || event->matches(QKeySequence::Cut))) {
    event->accept();  // the keys do nothing, as on a box that cannot copy
    return;
  }
  QTextEdit::keyPressEvent(event);
}

void TRichEdit::contextMenuEvent(QContextMenuEvent *event) {
  if (copyable_) {
    QTextEdit::contextMenuEvent(event);
    return;
  }
  event->accept();  // a read-only box's menu has nothing but copy and select all
}

int TRichEditStrings::Count() const {
  const QTextDocument *document = edit_.document();
  int count = document->blockCount();
  if (document->lastBlock().length() <= 1) --count;  // length counts the paragraph mark
  return count;
}

void TRichEditStrings::CheckIndex(int index) const {
  if (index < 0 || index >= Count()) throw EStringListError("Índice da lista fora dos limites ("_a + IntToStr(index) + ")");
}

AnsiString TRichEditStrings::Strings(int index) const {
  CheckIndex(index);
  QString text = edit_.document()->findBlockByNumber(index).text();
  text.replace(QChar(QChar::LineSeparator), QChar(u'\v'));
  return FromQString(text);
}

void TRichEditStrings::SetStrings(int index, const AnsiString &text) {
  CheckIndex(index);
  const QTextBlock block = edit_.document()->findBlockByNumber(index);
  QTextCursor cursor(block);
  QTextCharFormat format = block.charFormat();
  if (block.length() > 1) {
    cursor.movePosition(QTextCursor::NextCharacter);
    format = cursor.charFormat();  // the format of the character before the cursor: the first one
  }
  QString replacement = ToQString(text);
  replacement.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  replacement.replace(QChar(u'\r'), QChar(u'\n'));
  replacement.replace(QChar(u'\v'), QChar(QChar::LineSeparator));
  cursor.setPosition(block.position());
  cursor.setPosition(block.position() + block.length() - 1, QTextCursor::KeepAnchor);
  cursor.insertText(replacement, format);  // each \n becomes a paragraph of the block's format
}

void TRichEditStrings::LoadFromFile(const AnsiString &fileName) {
  const fs::path host = HostPath(fileName);
  std::error_code error;
  if (!fs::is_regular_file(host, error)) {
    const AnsiString reason = fs::exists(host, error) ? SystemReason(EISDIR) : SystemReason(ENOENT);
    throw EFOpenError("Não é possível abrir o arquivo \""_a + fileName + "\". " + reason);
  }
  std::ifstream in(host, std::ios::binary);
  if (!in) throw EFOpenError("Não é possível abrir o arquivo \""_a + fileName + "\". " + SystemReason(errno));
  std::ostringstream bytes;
  bytes << in.rdbuf();
  if (in.bad()) throw EReadError("Erro de leitura do fluxo"_a);
  ReadRtf(bytes.str(), *edit_.document());
  edit_.moveCursor(QTextCursor::Start);  // as after a load into the control: the caret at the start
}

void TRichEditStrings::SaveToFile(const AnsiString &fileName) const {
  // A credit report, the account's alone, never written through a link.
  const int error = WriteWholeFile(HostPath(fileName), WriteRtf(*edit_.document()), TFileAccess::Private, false);
  if (error != 0) throw EFCreateError("Não é possível criar o arquivo \""_a + fileName + "\". " + SystemReason(error));
}
