// The project's background pictures under the design's texts: the white ones ("CONECTADO", "Acesso
// Restrito") and the black captions read on them with a contrast of at least 4.5:1 wherever they stand.

#include "admin/UDados_empresas.h"
#include "admin/UInstr_sql.h"
#include "admin/USTATUS.h"
#include "BackgroundPictures.h"
#include "consultation/UConsulta.h"
#include "core/MainWindowFixture.h"

#include <QImage>
#include <cmath>

namespace {

// Relative luminance of a colour on the sRGB screen.
double Luminance(QRgb pixel) {
  const auto channel = [](int value) {
    const double c = value / 255.0;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
  };
  return 0.2126 * channel(qRed(pixel)) + 0.7152 * channel(qGreen(pixel)) + 0.0722 * channel(qBlue(pixel));
}

// The lowest contrast of a white or black text with the window's ground under it (the text hidden).
double LowestContrast(QWidget *form, QWidget *text, bool white) {
  const QRect place(text->mapTo(form, QPoint(0, 0)), text->size());
  text->hide();
  const QImage ground = form->grab().toImage();
  text->show();
  double lowest = 21;
  for (int y = place.top(); y <= place.bottom(); ++y)
    for (int x = place.left(); x <= place.right(); ++x) {
      const double l = Luminance(ground.pixel(x, y));
      lowest = std::min(lowest, white ? 1.05 / (l + 0.05) : (l + 0.05) / 0.05);
    }
  return lowest;
}

class BackgroundPictures : public MainWindowTest {
 protected:
  void SetUp() override {
    MainWindowTest::SetUp();
    LayOutBackgroundPictures(drive);
    CreateMainWindow().Timer2->SetEnabled(false);
  }
};

TEST_F(BackgroundPictures, TheDesignsWhiteAndBlackTextsReadOnThem) {
  TForm2 administration(Form1);
  TSTATUS statistics(Form1);
  TInstr_SQL console(Form1);
  TConsulta consultation(Form1);
  Form1->Panel1->show();  // its caption stands on the picture while a data-update file is worked through
  const struct {
    TForm *window;
    QWidget *text;
    bool white;
  } texts[] = {
      {Form1, Form1->Label2, true},
      {Form1, Form1->Label1, false},
      {&administration, administration.Label1, true},
      {&administration, administration.Label2, false},
      {&statistics, statistics.Label2, false},
      {&statistics, statistics.Label5, false},
      {&statistics, statistics.Label7, false},
      {&statistics, statistics.Label14, false},
      {&statistics, statistics.C, false},
      {&console, console.Label1, false},
      {&consultation, consultation.Label1, false},
      {&consultation, consultation.Label2, false},
      {&consultation, consultation.poden, false},
  };
  for (const auto &t : texts) {
    EXPECT_GE(LowestContrast(t.window->Widget(), t.text, t.white), 4.5)
        << t.window->Name << "." << t.text->objectName().toStdString();
  }
}

}  // namespace
