/*
 * Keeps an icon as stored bytes not yet decoded, a Qt image, or a window-system handle, and
 * converts between them when asked. Each setter releases the old handle and then raises OnChange
 * through Changed.
 */
#include "platform/vcl/Graphics.h"

#include "platform/sys/Exceptions.h"
#include "platform/vcl/Events.h"
#include "platform/win/Icons.h"

#include <QImage>
#include <QPixmap>

namespace {
// The stored image as an icon; a null icon when it cannot be read.
QIcon Decode(const QByteArray &data) {
  QImage image;
  return image.loadFromData(data) ? QIcon(QPixmap::fromImage(image)) : QIcon();
}
}  // namespace

TIcon::~TIcon() { ReleaseHandle(); }

bool TIcon::Empty() const { return data_.isEmpty() && image_.isNull() && !handle_; }

void TIcon::ReleaseHandle() {
  if (handle_) DestroyIcon(handle_);
  handle_ = nullptr;
}

void TIcon::Changed() { CallEvent(OnChange, this); }

HICON TIcon::Handle() {
  if (handle_) return handle_;
  if (!data_.isEmpty()) {
    // Bytes are decoded only here, on first need; a bad image throws EReadError before data_ is
    // cleared, so every later call throws again.
    image_ = Decode(data_);
    if (image_.isNull()) throw EReadError("Imagem de ícone inválida"_a);
    data_.clear();
  }
  if (!image_.isNull()) handle_ = CreateIconFromImage(image_);
  return handle_;
}

void TIcon::SetHandle(HICON handle) {
  // Setting the current handle again must return early, or ReleaseHandle would destroy the handle
  // being kept.
  if (handle == handle_) return;
  ReleaseHandle();
  data_.clear();
  // The handle given is kept and later destroyed by ReleaseHandle.
  handle_ = handle;
  image_ = IconImage(handle);
  Changed();
}

void TIcon::Assign(TIcon *source) {
  if (source == this) return;
  ReleaseHandle();
  if (source) {
    data_ = source->data_;
    // A source with a handle passes only its picture; Handle later makes this icon's own handle.
    image_ = source->handle_ ? IconImage(source->handle_) : source->image_;
  } else {
    data_.clear();
    image_ = QIcon();
  }
  Changed();
}

void TIcon::LoadFromData(const QByteArray &data) {
  ReleaseHandle();
  image_ = QIcon();
  data_ = data;
  Changed();
}

void TIcon::SetImage(const QIcon &image) {
  ReleaseHandle();
  data_.clear();
  image_ = image;
  Changed();
}

QIcon TIcon::Image() const {
  if (handle_) return IconImage(handle_);
  return data_.isEmpty() ? image_ : Decode(data_);
}
