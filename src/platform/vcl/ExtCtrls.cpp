/*
 * Timer, panel and image controls on Qt widgets: the timer restarts on every change of its
 * settings and fires OnTimer under the guard, and the image loads a picture from a file.
 */
#include "platform/vcl/ExtCtrls.h"

#include "platform/files/Drive.h"
#include "platform/vcl/Events.h"
#include "platform/vcl/Forms.h"

#include <QFile>
#include <QPixmap>

TTimer::TTimer(TComponent *AOwner) : TComponent(AOwner) {
  timer_.setTimerType(Qt::PreciseTimer);
  QObject::connect(&timer_, &QTimer::timeout, [this] {
    // A failing OnTimer goes to the default handler, not into Qt's loop.
    if (OnTimer) Guarded([this] { CallEvent(OnTimer, this); });
  });
  Restart();
}

void TTimer::SetEnabled(bool enabled) {
  enabled_ = enabled;
  Restart();
}

void TTimer::SetInterval(unsigned interval) {
  interval_ = interval;
  Restart();
}

void TTimer::Restart() {
  timer_.stop();
  // Stopping first makes a new interval count from now; a zero interval or a disabled timer stays
  // stopped.
  if (enabled_ && interval_ > 0) timer_.start(static_cast<int>(interval_));
}

TPanel::TPanel(QWidget *parent) : QFrame(parent) {
  setFrameStyle(QFrame::Panel | QFrame::Sunken);
  setLineWidth(1);
}

TImage::TImage(QWidget *parent) : QLabel(parent) {
  setAlignment(Qt::AlignLeft | Qt::AlignTop);
  setScaledContents(false);
}

void TImage::LoadFromFile(const AnsiString &path) {
  const QString host = QString::fromStdString(HostPath(path).string());
  QFile file(host);
  // Either failure raises before setPixmap, so the picture shown stays unchanged.
  if (!file.open(QIODevice::ReadOnly)) throw EFOpenError("Não é possível abrir o arquivo \""_a + path + "\"");
  QPixmap picture;
  if (!picture.loadFromData(file.readAll())) throw EInvalidGraphic("Imagem bitmap inválida"_a);
  setPixmap(picture);
}

bool TImage::Empty() const { return pixmap().isNull(); }
