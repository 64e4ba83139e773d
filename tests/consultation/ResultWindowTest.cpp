// The result window: its components as the window description gives them, the clipboard kept blank
// while it lives, closing, and the print path through TEMP.RTF into the report's preview.

#include "ResultSample.h"
#include "consultation/ResultTemplate.h"
#include "consultation/uorvalix_consulta.h"
#include "consultation/uorvalix_mostra_consulta.h"
#include "platform/sys/Exceptions.h"
#include "platform/vcl/Anchors.h"
#include "platform/vcl/Dialogs.h"
#include "platform/vcl/Fonts.h"
#include "support/TempDrive.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QMenu>
#include <QPrinter>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextLayout>
#include <QTimer>
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

namespace fs = std::filesystem;

namespace {

// Both helpers use the application's default clipboard mode.
QString Clipboard() { return QGuiApplication::clipboard()->text(); }
void Copy(const QString &text) { QGuiApplication::clipboard()->setText(text); }

// Waits, handling events, until the clipboard holds the text or the time is up.
bool ClipboardBecomes(const QString &text, int milliseconds) {
  // The loop polls every 5 ms with qWait so that timer events keep running while it waits.
  QElapsedTimer clock;
  clock.start();
  while (Clipboard() != text && clock.elapsed() < milliseconds) QTest::qWait(5);
  // The text is compared once more after the loop, so a match arriving exactly at the deadline
  // still counts.
  return Clipboard() == text;
}

// The process's current folder moved to a folder of its own for one test.
class CurrentFolder {
 public:
  // dir_ is declared before saved_, so the temporary folder exists before the body moves the
  // current folder into it.
  CurrentFolder() : saved_(fs::current_path()) { fs::current_path(dir_.path().toStdString()); }
  // The destructor body restores the old folder before the members are destroyed, so the process
  // has left the temporary folder when it is removed.
  ~CurrentFolder() { fs::current_path(saved_); }
  fs::path File(const char *name) const { return fs::path(dir_.path().toStdString()) / name; }

 private:
  QTemporaryDir dir_;
  fs::path saved_;
};

class ResultWindowTest : public ::testing::Test {
 protected:
  // The template file has to be written to the drive before FillResultTemplate reads it to fill
  // rick.
  void Fill() {
    drive.WriteFile(ResultTemplateFile, sample::ShippedTemplate());
    FillResultTemplate(*window.rick, sample::Summary(), sample::Record(), sample::kDigits);
  }
  // drive is declared before window, so it is constructed first and outlives the window.
  TempDrive drive;
  Torvalix_mostra_consulta window{nullptr};
};

struct ComponentCase {
  const char *name;
  QRect bounds;
  bool visible;
};

TEST_F(ResultWindowTest, ComponentsAsTheWindowDescriptionGivesThem) {
  QWidget *form = window.Widget();
  EXPECT_EQ(window.Caption(), "Tela de Consulta - Orvalix Express");
  EXPECT_EQ(form->objectName(), "orvalix_mostra_consulta");
  EXPECT_EQ(form->pos(), QPoint(6, 10));
  EXPECT_EQ(form->minimumSize(), QSize(620, 549));
  // Equal minimum and maximum sizes keep the form at 620 by 549.
  EXPECT_EQ(form->maximumSize(), QSize(620, 549));  // a single fixed border
  EXPECT_EQ(window.BorderStyle(), bsSingle);
  const Qt::WindowFlags flags = form->windowFlags();
  EXPECT_TRUE(flags & Qt::WindowCloseButtonHint);
  EXPECT_FALSE(flags & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
  EXPECT_EQ(form->font().family(), InstalledFamily("MS Sans Serif"));
  EXPECT_EQ(form->font().pixelSize(), 11);

  // Shape1 starts at -1,-1 and reaches a pixel past each edge of the form; BitBtn5 and Edit1 are
  // hidden.
  const ComponentCase cases[] = {
      {"Shape1", {-1, -1, 622, 517}, true}, {"Bevel3", {2, 518, 617, 31}, true},
      {"rick", {1, 38, 617, 476}, true},    {"BitBtn5", {22, 520, 99, 28}, false},
      {"BitBtn2", {520, 519, 75, 28}, true}, {"Edit1", {360, 520, 33, 21}, false},
  };
  for (const ComponentCase &c : cases) {
    auto *control = form->findChild<QWidget *>(c.name);
    ASSERT_NE(control, nullptr) << c.name;
    EXPECT_EQ(control->geometry(), c.bounds) << c.name;
    // isHidden tests each widget's own flag, which holds even though the form is never shown here.
    EXPECT_EQ(!control->isHidden(), c.visible) << c.name;
  }
  EXPECT_EQ(window.Label1->pos(), QPoint(234, 1));
  EXPECT_EQ(window.Label2->pos(), QPoint(233, 0));
  for (TLabel *label : {window.Label1, window.Label2}) {
    EXPECT_EQ(label->text(), "Atenção");
    EXPECT_EQ(label->font().family(), InstalledFamily("Verdana"));
    EXPECT_EQ(label->font().pixelSize(), 29);
    EXPECT_TRUE(label->font().bold());
    EXPECT_FALSE(label->autoFillBackground());
  }
  // The shape lies behind the text box, the yellow heading over the white one.
  const QObjectList children = form->children();
  // Children listed earlier are painted beneath later ones, so this order is the stacking order.
  EXPECT_LT(children.indexOf(window.Shape1), children.indexOf(window.rick));
  EXPECT_LT(children.indexOf(window.Label1), children.indexOf(window.Label2));

  EXPECT_TRUE(window.rick->isReadOnly());
  EXPECT_EQ(window.rick->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
  EXPECT_EQ(window.rick->lineWrapMode(), QTextEdit::WidgetWidth);
  EXPECT_EQ(window.rick->toPlainText(), "rick");
  EXPECT_EQ(Anchors(window.rick), (TAnchors{akLeft, akTop, akRight, akBottom}));
  EXPECT_EQ(Anchors(window.BitBtn2), (TAnchors{akRight, akBottom}));

  EXPECT_EQ(window.BitBtn5->Caption(), "Im&primir");
  EXPECT_EQ(window.BitBtn5->toolTip(), "Imprime Orçamento de Venda.");
  EXPECT_EQ(window.BitBtn2->Caption(), "&Sair");
  EXPECT_EQ(window.BitBtn2->Hint(), "Fechar janela.");
  EXPECT_TRUE(window.BitBtn2->toolTip().isEmpty());
  EXPECT_FALSE(window.BitBtn2->icon().isNull());
  EXPECT_EQ(window.Edit1->Text(), " ");
  EXPECT_EQ(window.FindComponent("Timer1"), window.Timer1);
  EXPECT_EQ(window.Timer1->Interval(), 50u);
  EXPECT_TRUE(window.Timer1->Enabled());

  // rick comes first in the tab order.
  QWidget *next = form->nextInFocusChain();
  while (next != form && !(next->focusPolicy() & Qt::TabFocus)) next = next->nextInFocusChain();
  EXPECT_EQ(next, window.rick);
}

TEST_F(ResultWindowTest, DrawnWithARedFrameAndTheYellowHeadingOverTheWhite) {
  // grab renders the form without showing it.
  const QImage image = window.Widget()->grab().toImage();
  ASSERT_EQ(image.size(), QSize(620, 549));
  const QRgb red = qRgb(255, 0, 0), silver = qRgb(192, 192, 192), yellow = qRgb(255, 255, 128);
  EXPECT_EQ(image.pixel(10, 20), red);    // the heading's ground
  EXPECT_EQ(image.pixel(0, 300), red);    // the edge around the text
  EXPECT_EQ(image.pixel(619, 300), red);
  EXPECT_EQ(image.pixel(300, 514), red);
  // Worked case: Shape1 spans y from -1 over 517 rows, so its bottom pen row is y 515, just under
  // rick's last row at 513.
  EXPECT_EQ(image.pixel(300, 515), silver);  // the shape's pen under the text
  EXPECT_EQ(image.pixel(300, 400), qRgb(255, 255, 251));  // inside the text box
  int yellowPixels = 0, whitePixels = 0;
  // The band covers the 38 rows above rick, and x 200 to 419 takes in both labels at 233 and 234.
  for (int y = 0; y < 38; ++y)
    for (int x = 200; x < 420; ++x) {
      yellowPixels += image.pixel(x, y) == yellow;
      whitePixels += image.pixel(x, y) == qRgb(255, 255, 255);
    }
  EXPECT_GT(yellowPixels, 300);
  // Label2 is white and lies one pixel up and left of the yellow Label1 over it, so white shows
  // only along the letters' edges.
  EXPECT_GT(whitePixels, 20);  // the white lettering shows at the edge
  EXPECT_LT(whitePixels, yellowPixels);
}

TEST_F(ResultWindowTest, AnchoredComponentsFollowTheWindowsSize) {
  window.Show();
  // The form grows by 80 wide and 51 tall. Anchored parts move or stretch by the same amounts, for
  // example rick from 617 by 476 to 697 by 527 and BitBtn2 from x 520 to 600. Edit1 and Label2
  // stay where they were.
  window.Widget()->setFixedSize(700, 600);
  QApplication::processEvents();
  EXPECT_EQ(window.Shape1->geometry(), QRect(-1, -1, 702, 568));
  EXPECT_EQ(window.rick->geometry(), QRect(1, 38, 697, 527));
  EXPECT_EQ(window.Bevel3->geometry(), QRect(2, 569, 697, 31));
  EXPECT_EQ(window.BitBtn2->geometry(), QRect(600, 570, 75, 28));
  EXPECT_EQ(window.Label2->pos(), QPoint(233, 0));
  EXPECT_EQ(window.Edit1->geometry(), QRect(360, 520, 33, 21));
  window.Hide();
}

TEST_F(ResultWindowTest, FilledFromTheShippedTemplateLineByLine) {
  Fill();
  window.Show();
  // Layout is only computed once the window is shown and events have run, which the line counts
  // below need.
  QApplication::processEvents();
  const TRichEditStrings &lines = *window.rick->Lines;
  ASSERT_EQ(lines.Count(), 29);
  EXPECT_EQ(lines.Strings(0), "ASSOCIAÇÃO COMERCIAL - CONSULTA DE CRÉDITO"_a);
  EXPECT_EQ(lines.Strings(4), "NOME: MARIA APARECIDA DOS SANTOS");
  // Seven spaces of padding follow the number before the field's own two spaces.
  EXPECT_EQ(lines.Strings(10), "CNPJ/CPF: 39053344705" + AnsiString(7, ' ') + "  INSCR/RG: 4.567.890-1");
  EXPECT_EQ(lines.Strings(12), "Grupo consultado: GRUPO CENTRO - VAREJO");
  EXPECT_EQ(lines.Strings(15), "Próprios, no setor: 1 Cheque no valor de R$ 160,50"_a);
  EXPECT_EQ(lines.Strings(24), "R$ 2.480,75 (Dois mil quatrocentos e oitenta reais e setenta e cinco centavos)");
  // The customer block's lines fit the box: each is one line on the screen, as the fill counts them.
  for (int i = 4; i <= 10; ++i) {
    const QTextBlock block = window.rick->document()->findBlockByNumber(i);
    ASSERT_NE(block.layout(), nullptr);
    EXPECT_EQ(block.layout()->lineCount(), 1) << lines.Strings(i);
  }
  // Shown from its start.
  EXPECT_EQ(window.rick->verticalScrollBar()->value(), 0);
  window.Hide();
}

TEST_F(ResultWindowTest, TheTimerReplacesWhateverIsCopiedByOneBlank) {
  Copy("segredo");
  // Calling the handler directly checks one tick; the running timer is then checked within a
  // second.
  window.Timer1Timer(window.Timer1);
  EXPECT_EQ(Clipboard(), " ");
  // Its ticks do the same while the window lives, also before it is shown.
  Copy("copiado do resultado");
  EXPECT_TRUE(ClipboardBecomes(" ", 1000));
}

TEST_F(ResultWindowTest, WhileShownModallyTheClipboardIsBlankAtTheNextTickAndSairCloses) {
  Fill();
  QString duringShow, copied;
  // The shot fires inside the modal loop that ShowModal runs.
  QTimer::singleShot(30, [&] {
    QTest::keyClick(window.rick, Qt::Key_A, Qt::ControlModifier);  // the operator tries to copy the result
    QTest::keyClick(window.rick, Qt::Key_C, Qt::ControlModifier);
    copied = Clipboard();
    // Waiting one interval plus 40 ms, 90 ms here, ensures at least one tick has passed since the
    // copy.
    QTimer::singleShot(window.Timer1->Interval() + 40, [&] {
      duringShow = Clipboard();
      window.Widget()->showMinimized();  // by the desktop, though the window has no minimize box
      // If the minimize took effect, duringShow is overwritten so that the check below fails.
      if (window.Widget()->isMinimized()) duringShow = "minimized";
      window.BitBtn2->Click();
    });
  });
  EXPECT_EQ(window.ShowModal(), mrCancel);
  EXPECT_FALSE(copied.contains("ASSOCIAÇÃO")) << copied.toStdString();
  EXPECT_EQ(duringShow, " ");
  EXPECT_FALSE(window.Visible());
}

// The timer stopped, so that what each way of copying did stays to be seen.
TEST_F(ResultWindowTest, NoWayOfCopyingTakesTheResultToTheClipboard) {
  Fill();
  // With the timer stopped, the clipboard after each way holds only what that way put there.
  window.Timer1->SetEnabled(false);
  window.Show();
  QWidget *area = window.rick->viewport();
  const auto selectAll = [&] { QTest::keyClick(window.rick, Qt::Key_A, Qt::ControlModifier); };
  const struct {
    const char *how;
    std::function<void()> copy;
  } ways[] = {
      {"Ctrl+C", [&] { selectAll(); QTest::keyClick(window.rick, Qt::Key_C, Qt::ControlModifier); }},
      {"Ctrl+Insert", [&] { selectAll(); QTest::keyClick(window.rick, Qt::Key_Insert, Qt::ControlModifier); }},
      {"Shift+Delete", [&] { selectAll(); QTest::keyClick(window.rick, Qt::Key_Delete, Qt::ShiftModifier); }},
      {"copy()", [&] { selectAll(); window.rick->copy(); }},
      {"context menu", [&] {
         selectAll();
         QContextMenuEvent menu(QContextMenuEvent::Mouse, QPoint(20, 20), area->mapToGlobal(QPoint(20, 20)));
         QApplication::sendEvent(area, &menu);
         QMenu *shown = qobject_cast<QMenu *>(QApplication::activePopupWidget());
         // When no menu appeared, there is nothing to trigger.
         if (!shown) return;
         for (QAction *action : shown->actions())
           if (action->isEnabled() && action->objectName() == "edit-copy") action->trigger();
         shown->close();
       }},
  };
  for (const auto &way : ways) {
    // Each way starts from a known marker, so a copy by any way would replace it.
    Copy("antes");
    way.copy();
    EXPECT_TRUE(window.rick->textCursor().hasSelection()) << way.how;  // selected for the eye
    EXPECT_FALSE(Clipboard().contains("ASSOCIAÇÃO")) << way.how;
    // Every way, the context menu included, must leave no popup open.
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr) << way.how;
  }
  // Shift+Delete must not have cut anything from the read-only box.
  EXPECT_TRUE(window.rick->toPlainText().contains("ASSOCIAÇÃO"));  // nothing was cut
  window.Hide();
}

// X11 has a second clipboard: a selection goes there at once elsewhere, and a middle click pastes it
// anywhere. Of the result, nothing goes there; the timer's blank does.
TEST_F(ResultWindowTest, OnX11NoSelectionOfTheResultReachesThePrimarySelection) {
  if (QGuiApplication::platformName() != "xcb") GTEST_SKIP() << "needs an X display (ctest runs it under xvfb-run)";
  QClipboard *clipboard = QGuiApplication::clipboard();
  ASSERT_TRUE(clipboard->supportsSelection());
  Fill();
  window.Timer1->SetEnabled(false);
  window.Show();
  QWidget *area = window.rick->viewport();
  const auto primary = [&] { return clipboard->text(QClipboard::Selection); };
  clipboard->setText("antes", QClipboard::Selection);
  // A mouse drag from near the top left selects part of the result.
  QTest::mousePress(area, Qt::LeftButton, {}, QPoint(5, 5));
  QTest::mouseMove(area, QPoint(400, 120));
  QTest::mouseRelease(area, Qt::LeftButton, {}, QPoint(400, 120));
  EXPECT_TRUE(window.rick->textCursor().hasSelection());
  EXPECT_FALSE(primary().contains("ASSOCIAÇÃO")) << "mouse";
  QTest::keyClick(window.rick, Qt::Key_A, Qt::ControlModifier);
  QTest::keyClick(window.rick, Qt::Key_End, Qt::ShiftModifier);
  EXPECT_FALSE(primary().contains("ASSOCIAÇÃO")) << "keys";
  // Once running again, the timer's blank is expected in the selection as well, within one second.
  window.Timer1->SetEnabled(true);
  QElapsedTimer clock;
  clock.start();
  while (primary() != " " && clock.elapsed() < 1000) QTest::qWait(5);
  EXPECT_EQ(primary(), " ");
  window.Hide();
}

TEST(ResultWindow, AfterTheWindowGoesTheBlankStaysUntilSomethingElseIsCopied) {
  {
    Torvalix_mostra_consulta window(nullptr);
    // The window's destructor is expected to clear the global pointer, as checked after the block.
    orvalix_mostra_consulta = &window;
    Copy("x");
    window.Timer1Timer(nullptr);
  }
  EXPECT_EQ(orvalix_mostra_consulta, nullptr);
  // 120 ms is more than two 50 ms intervals, so a timer still running would have had time to act.
  QTest::qWait(120);
  EXPECT_EQ(Clipboard(), " ");
  Copy("depois");
  QTest::qWait(120);
  EXPECT_EQ(Clipboard(), "depois");
}

TEST_F(ResultWindowTest, PrintHandsTheSavedTextToThePreviewAndDeletesTempRtf) {
  Fill();
  CurrentFolder folder;
  // A stale TEMP.RTF is overwritten and must be gone by the time the preview runs.
  std::ofstream(folder.File("TEMP.RTF")) << "antigo";  // a stale one is overwritten, then deleted
  // The count is compared afterwards to show that the report was freed.
  const int components = window.ComponentCount();
  int previews = 0;
  // The hook stands in for the preview. It checks that the report is orvalix_consulta owned by the
  // window, carries the same text with a bold, centred heading, and uses A4 with 10 mm margins. It
  // then prints to a PDF in the folder.
  SetPreviewHookForTesting([&](TQuickRep &report, QPrinter &printer) {
    ++previews;
    EXPECT_EQ(&report, orvalix_consulta);
    EXPECT_EQ(report.Owner(), &window);
    EXPECT_FALSE(fs::exists(folder.File("TEMP.RTF")));
    const QTextDocument &printed = orvalix_consulta->rick->Document();
    EXPECT_EQ(printed.toPlainText(), window.rick->toPlainText());
    const QTextCharFormat heading = printed.begin().begin().fragment().charFormat();
    EXPECT_EQ(heading.fontWeight(), QFont::Bold);
    EXPECT_EQ(printed.begin().blockFormat().alignment(), Qt::AlignHCenter);
    EXPECT_EQ(printer.pageLayout().pageSize().id(), QPageSize::A4);
    EXPECT_EQ(printer.pageLayout().margins(QPageLayout::Millimeter), QMarginsF(10, 10, 10, 10));
    printer.setOutputFileName(QString::fromStdString(folder.File("preview.pdf").string()));
    report.Print(printer);
  });
  window.BitBtn5Click(window.BitBtn5);
  // The hook is reset before the checks, so no later test sees it.
  SetPreviewHookForTesting({});
  EXPECT_EQ(previews, 1);
  EXPECT_GT(fs::file_size(folder.File("preview.pdf")), 1000u);
  EXPECT_FALSE(fs::exists(folder.File("TEMP.RTF")));
  EXPECT_EQ(orvalix_consulta, nullptr);
  EXPECT_EQ(window.ComponentCount(), components);  // the report was freed
}

TEST_F(ResultWindowTest, ATempRtfThatCannotBeWrittenIsTheFileErrorAndNoPreview) {
  CurrentFolder folder;
  // A folder named TEMP.RTF makes creating the file fail.
  fs::create_directory(folder.File("TEMP.RTF"));
  int previews = 0;
  SetPreviewHookForTesting([&](TQuickRep &, QPrinter &) { ++previews; });
  // Called directly, the handler lets EFCreateError reach the caller.
  EXPECT_THROW(window.BitBtn5Click(window.BitBtn5), EFCreateError);
  // Pressed, the error goes to the default box and the window stays.
  MessageBoxSeam seam([](const TMessageBoxCall &) { return IDOK; });
  window.Show();
  // Through Click, the same error is shown in one box instead of propagating, and the window stays
  // open.
  window.BitBtn5->Click();
  SetPreviewHookForTesting({});
  EXPECT_EQ(previews, 0);
  ASSERT_EQ(seam.Calls().size(), 1u);
  // Only the first 42 characters are compared, the part that names the file.
  EXPECT_EQ(seam.Calls()[0].Text.substr(0, 42), "Não é possível criar o arquivo \"TEMP.RTF\"."_a);
  EXPECT_TRUE(window.Visible());
  EXPECT_TRUE(fs::is_directory(folder.File("TEMP.RTF")));
  EXPECT_EQ(orvalix_consulta, nullptr);
  window.Hide();
}

}  // namespace
