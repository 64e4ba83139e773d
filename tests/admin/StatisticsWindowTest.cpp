// The statistics window: the figures it reads from the shared database with Brazilian
// settings, an error on the way that travels to the caller, and its hatched ground.

#include "admin/USTATUS.h"
#include "StatisticsFixture.h"
#include "platform/sys/Exceptions.h"

#include <QFontMetrics>
#include <QSqlDatabase>
#include <gtest/gtest.h>

namespace {

class StatisticsWindow : public StatisticsFixture {
 protected:
  static std::vector<QString> Figures(const TSTATUS &window) {
    std::vector<QString> figures;
    for (TLabel *label : {window.A, window.B, window.C, window.D, window.E, window.F, window.G, window.H})
      figures.push_back(label->text());
    return figures;
  }
};

TEST_F(StatisticsWindow, FiguresOfTheWholeDatabaseInTheirPatterns) {
  const struct {
    const char *name;
    int customers;
    std::vector<const char *> rows;  // chp_dev, chp_dev_vlr, cht_dev_vlr, tit_em_ab
    std::vector<QString> figures;    // A to H
  } cases[] = {
      {"an empty dados", 2, {}, {"2", "0", "0,00", "0,00", "0,00", "0,00", "0,00", "0,00"}},
      {"a seeded dados",
       3,
       {"1200003, 1234.50, 0, -10.00", "2, 80.25, 1500000.75, 0", "-1, 0, 35.10, 999.99", "10, -5.00, 12.00, 2500.00"},
       {"3", "1.200.014", "1.234,50", "80,25", "1.500.000,75", "12,00", "2.500,00", "999,99"}},
      {"only zero and negative values", 0,
       {"0, 0, -3.50, -7.25", "-2, -1.00, 0, -0.10"},
       {"0", "-2", "0,00", "0,00", "0,00", "0,00", "-0,10", "0,00"}},
  };
  for (const auto &c : cases) {
    sql.ResetTables();
    Seed(c.customers, c.rows);
    TSTATUS window(Form1);
    const int left = window.B->x(), right = window.E->geometry().right(), middle = window.G->geometry().right();
    window.FillStatistics();
    EXPECT_EQ(Figures(window), c.figures) << c.name;
    // The right-aligned figures grow to the left, the others to the right.
    EXPECT_EQ(window.B->x(), left) << c.name;
    EXPECT_EQ(window.E->geometry().right(), right) << c.name;
    EXPECT_EQ(window.G->geometry().right(), middle) << c.name;
    EXPECT_EQ(window.E->width(), window.E->sizeHint().width()) << c.name;
    EXPECT_FALSE(Form1->quecon->Active()) << c.name;
  }
}

// Measured with this desktop's fonts: a figure of up to 12 digits, sign included, stands clear of its
// caption and inside the hatched ground; a value keeps the design's edge wherever the figure fits there.
TEST_F(StatisticsWindow, FiguresOfTwelveDigitsStandClearOfTheirCaptions) {
  // The largest amounts dados holds, and a sum of returned cheques of twelve digits.
  Seed(1, {"2147483647, 9999999999.99, 9999999999.99, 9999999999.99"});
  sql.Exec("insert into dados (cnpj_cpf, empresa, data_mov, chp_dev) "
           "select '1', 1, '2026-12-01', 2147483647 from seq_1_to_464");
  TSTATUS window(Form1);
  window.Show();  // the hatched ground follows the window's width
  window.FillStatistics();
  EXPECT_EQ(window.B->text(), "998.579.895.855");
  EXPECT_EQ(window.G->text(), "9.999.999.999,99");
  const QString whole = "-999.999.999.999", amount = "-9.999.999.999,99";
  const struct {
    TLabel *caption, *value;
    QString widest;
    int designEdge;  // the left edge, or the right one of a right-aligned figure
  } rows[] = {
      {window.Label2, window.A, whole, 208},   {window.Label3, window.B, whole, 141},
      {window.Label5, window.C, amount, 462},  {window.Label7, window.D, amount, 462},
      {window.Label9, window.E, amount, 462},  {window.Label10, window.F, amount, 462},
      {window.Label13, window.G, amount, 373}, {window.Label14, window.H, amount, 373},
  };
  const QRect ground = window.Shape1->geometry();
  for (const auto &row : rows) {
    const QString name = row.value->objectName();
    const int width = QFontMetrics(row.value->font()).horizontalAdvance(row.widest);
    const bool right = row.value->alignment() & Qt::AlignRight;
    const int edge = right ? row.value->geometry().right() + 1 : row.value->x();
    const int start = right ? edge - width : edge;
    const int captionEnd = row.caption->x() + QFontMetrics(row.caption->font()).horizontalAdvance(row.caption->text());
    EXPECT_GT(start, captionEnd) << name.toStdString();
    EXPECT_LE(start + width, ground.right() + 1) << name.toStdString();
    // The filled figure itself, as laid out.
    EXPECT_FALSE(row.value->geometry().intersects(row.caption->geometry())) << name.toStdString();
    const int designStart = right ? row.designEdge - width : row.designEdge;
    if (designStart > captionEnd) {
      EXPECT_EQ(edge, row.designEdge) << name.toStdString();
    } else {
      EXPECT_GT(edge, row.designEdge) << name.toStdString();
    }
  }
  EXPECT_EQ(window.Widget()->height(), 253);
  EXPECT_EQ(ground.right() + 1, window.Widget()->width() - 3);
}

TEST_F(StatisticsWindow, AConnectionLostOnTheWayStopsTheFiguresAndRaisesToTheCaller) {
  Seed(5, {"1, 10.00, 20.00, 30.00"});
  TSTATUS window(Form1);
  // The server goes away right after the first statement has brought its row.
  int opens = 0;
  Form1->quecon->AfterOpen = [&](TObject *) {
    if (++opens == 1) QSqlDatabase::database(Form1->Database1->QtConnectionName(), false).close();
  };
  EXPECT_THROW(window.FillStatistics(), EDatabaseError);
  EXPECT_EQ(Figures(window), (std::vector<QString>{"5", "0", "0", "0", "0", "0", "0", "0"}));
  EXPECT_EQ(opens, 1);
}

TEST_F(StatisticsWindow, TheHatchRunsDownFromLeftToRightWithoutAnEdge) {
  TSTATUS window(Form1);
  const QImage image = window.Widget()->grab().toImage();
  const QRgb hatch = qRgb(208, 230, 242);
  int hatched = 0;
  for (int y = 50; y < 58; ++y)
    for (int x = 200; x < 208; ++x)
      if (image.pixel(x, y) == hatch) {
        ++hatched;
        EXPECT_EQ(image.pixel(x + 1, y + 1), hatch) << x << "," << y;
        EXPECT_NE(image.pixel(x + 1, y), hatch) << x << "," << y;
      }
  EXPECT_EQ(hatched, 8);  // one line through every 8 x 8 block
  for (int y = 60; y < 200; ++y) EXPECT_NE(image.pixel(5, y), qRgb(0, 0, 0)) << y;
}

}  // namespace
