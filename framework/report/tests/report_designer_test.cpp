/*
 * Drives the report designer dialog through its own widgets and checks the edited design, the
 * pages it previews and the question asked on closing. A small two-band design and one sample row
 * feed each dialog. Previews are caught by a process-wide hook instead of opening a window, and
 * message boxes are answered by ScriptedMessages, so both must be in place before the click that
 * triggers them. The order of clicks matters: a band is chosen first, then an item, and the
 * editors act on that selection.
 */
#include "framework/report/ui/report_designer.h"

#include "framework/report/page_dump.h"
#include "framework/report/ui/report_preview.h"
#include "framework/testing/layout_check.h"
#include "framework/testing/scripted_messages.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace tarvo::report;
using tarvo::testing::ScriptedMessages;

namespace {

ReportTemplate smallDesign()
{
    // With 10 mm margins and a 10 mm page header, the detail band starts 20 mm down the page. The
    // expected positions in the preview test rest on these numbers.
    BandReport r(PageSetup::a4().margins(10, 10, 10, 10));
    r.pageHeader().height(10).text(0, 0, u"Pedidos"_s).pageNumber(150, 0, 40, u"Página %1"_s);
    r.detail()
        .height(5)
        .field(0, 0, 80, u"NOME"_s)
        .field(90, 0, 30, u"VALOR"_s, u"#,0.00"_s, Align::Right);
    return ReportTemplate::fromReport(r);
}

std::vector<Row> sampleRows()
{
    return {{{u"NOME"_s, u"ARROZ"_s}, {u"VALOR"_s, 12.5}}};
}

struct PreviewCatcher {
    QString dump;
    QString title;
    PreviewCatcher()
    {
        // The hook captures this object's address, so the object must stay where it was built and
        // outlive every preview made while the hook is set.
        setPreviewHook([this](const Document &d, const QString &t) {
            dump = dumpPages(d);
            title = t;
        });
    }
    // Clearing the hook keeps a later preview from writing into a destroyed object.
    ~PreviewCatcher() { setPreviewHook({}); }
};

} // namespace

TEST(ReportDesigner, EditsItemsOfTheChosenBandAndPreviewsThem)
{
    ScriptedMessages boxes;
    PreviewCatcher preview;
    ReportDesigner d(smallDesign(), u":: Designer ::"_s, sampleRows());
    EXPECT_EQ(d.windowTitle(), u":: Designer ::"_s);
    QStringList bands;
    // The list order fixes the row numbers used by these tests: 1 is the page header and 2 the
    // detail.
    for (int i = 0; i < d.lstBandas->count(); ++i)
        bands << d.lstBandas->item(i)->text();
    EXPECT_EQ(bands, (QStringList{u"Título"_s, u"Cabeçalho da página"_s, u"Detalhe"_s, u"Resumo"_s,
                                  u"Rodapé da página"_s}));

    d.lstBandas->setCurrentRow(2); // detail
    ASSERT_EQ(d.grdItens->rowCount(), 2);
    EXPECT_EQ(d.grdItens->item(1, 0)->text(), u"Campo"_s);
    EXPECT_EQ(d.grdItens->item(1, 1)->text(), u"VALOR"_s);
    d.grdItens->setCurrentCell(1, 0);
    EXPECT_EQ(d.edtMascara->text(), u"#,0.00"_s);
    // Index 2 stands for right alignment, which smallDesign gives to VALOR.
    EXPECT_EQ(d.cbxAlinhamento->currentIndex(), 2);

    // The value moves right, bold, with three decimals.
    d.edtX->setValue(120);
    d.ckbNegrito->setChecked(true);
    d.edtMascara->setText(u"#,0.000"_s);
    // QLineEdit sends textEdited only for typing, not for setText, so the signal is raised by hand
    // to make the dialog take the new text.
    Q_EMIT d.edtMascara->textEdited(d.edtMascara->text());
    // A new literal text under the name.
    d.btnAdicionar->click();
    // No row is chosen after adding, so these edits reach the new item only because the dialog
    // selects it.
    d.edtTexto->setText(u"Obs."_s);
    Q_EMIT d.edtTexto->textEdited(d.edtTexto->text());
    d.edtY->setValue(2.5);
    d.edtAlturaBanda->setValue(8);
    ASSERT_EQ(d.grdItens->rowCount(), 3);
    EXPECT_EQ(d.grdItens->item(2, 1)->text(), u"Obs."_s);

    d.btnPreview->click();
    EXPECT_EQ(preview.title, u":: Designer ::"_s);
    // Positions are the margin or band start plus the item's offset: VALOR is at 10 + 120 = 130
    // across, and the new text at 20 + 2.5 = 22.5 down. The sample value 12.5 becomes 12,500 under
    // the three-decimal mask.
    EXPECT_EQ(preview.dump, u"1 10.0 10.0 text Pedidos\n"
                            "1 160.0 10.0 text Página 1\n"
                            "1 10.0 20.0 text ARROZ\n"
                            "1 130.0 20.0 text 12,500\n"
                            "1 10.0 22.5 text Obs.\n"_s);
    const BandItem &valor = d.design().detail.items[1];
    EXPECT_TRUE(valor.element.font.bold);
    EXPECT_EQ(d.design().detail.heightMm, 8.0);

    // Removing the new text; a kind change turns the name into a page number.
    d.btnRemover->click();
    EXPECT_EQ(d.grdItens->rowCount(), 2);
    d.grdItens->setCurrentCell(0, 0);
    // Index 3 is the page number kind. The old field name must be cleared with the change, and the
    // mask editor is disabled.
    d.cbxTipo->setCurrentIndex(3);
    EXPECT_EQ(d.design().detail.items[0].source, TextSource::PageNumber);
    EXPECT_TRUE(d.design().detail.items[0].field.isEmpty());
    EXPECT_FALSE(d.edtMascara->isEnabled());
    EXPECT_TRUE(boxes.empty());
}

TEST(ReportDesigner, ClosingAsksToSaveOnlyWhenChanged)
{
    struct Case {
        bool change;
        bool answerYes;
        bool saved;
    };
    for (const Case &c :
         {Case{false, false, false}, Case{true, true, true}, Case{true, false, false}}) {
        ScriptedMessages boxes;
        ReportDesigner d(smallDesign(), u"x"_s, sampleRows());
        if (c.change) {
            d.lstBandas->setCurrentRow(1);
            d.btnRemover->click();
            // The answer is queued before the close button is clicked, because the question is
            // asked during that click.
            c.answerYes ? boxes.answerYes() : boxes.answerNo();
        }
        d.btnFechar->click();
        EXPECT_EQ(d.saveRequested(), c.saved);
        // Answering no still closes the dialog, with the same result as closing it unchanged.
        EXPECT_EQ(d.result(), c.saved ? QDialog::Accepted : QDialog::Rejected);
        if (c.change) {
            ASSERT_EQ(boxes.count(), 1);
            EXPECT_EQ(boxes.last().text, u"Deseja salvar as alterações?"_s);
            EXPECT_EQ(boxes.last().defaultButton, tarvo::MessageButton::Yes);
        } else {
            EXPECT_TRUE(boxes.empty());
        }
    }
}

TEST(ReportDesigner, Picture)
{
    ReportDesigner d(smallDesign(), u":: Tarvo :: Layout de Pedidos - Designer"_s, sampleRows());
    d.show();
    d.lstBandas->setCurrentRow(2);
    d.grdItens->setCurrentCell(1, 0);
    // Lets pending show and layout events run, so that the sizes checked next are the final ones.
    QCoreApplication::processEvents();
    tarvo::testing::expectFitsClerkScreens(&d, u"report_designer"_s);
    d.done(QDialog::Rejected);
}
