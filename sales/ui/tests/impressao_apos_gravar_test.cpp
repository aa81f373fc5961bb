#include "sales/ui/impressao_apos_gravar.h"

#include "framework/core/errors.h"
#include "framework/report/band_report.h"
#include "framework/report/pdf_output.h"
#include "framework/report/report_template.h"
#include "sales/impressao_grafica_pedido.h"
#include "sales/ui/impressao_grafica_pedido_print.h"
#include "sales/ui/impressoes_lista_pedidos.h"
#include "sales/ui/tests/pedido_janela_fixture.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace tarvo;
using namespace tarvo::sales;
using namespace Qt::StringLiterals;

namespace {

using tarvo::sales::testing::FakeLista;

const QString notAvailable = u"Rotina ainda não disponível"_s;
const QString autoInvoiceQuestion =
    u"Cliente/Pedido no processo de geração automática de N.F.\rImprime Pedido de Venda?"_s;

// Order 90 of customer 7 was just saved; the window that saved it is open on a new order or,
// for a changed order, on order 90 itself. The graphic prints are recorded, not printed.
class ImpressaoAposGravarTest : public tarvo::sales::testing::PedidoJanelaTest {
protected:
    Tdm_venda dm{db};
    FakeLista lista{db};
    std::unique_ptr<TF_pedido> w;
    QStringList graphic; // "design/user" of each graphic print

    ImpressaoAposGravarTest() { order(90, "D", 100, 0); }
    ~ImpressaoAposGravarTest() override
    {
        if (w)
            w->close();
        w.reset();
    }

    void parameters(const char *layout, const QVariant &copies, const char *form = "1")
    {
        db.exec(u"UPDATE VD_PARAMETRO SET TIPO_IMP_PED_VDA = ?, QTDVIASIMPGRAFPED = ?,"
                " TIPOFORMPED = ?"_s,
                {QString::fromLatin1(layout), copies, QString::fromLatin1(form)});
    }
    void open(bool changed = false)
    {
        if (changed)
            openExisting(dm, 90);
        else
            lista.novo = true;
        w = window(dm, lista);
        ASSERT_TRUE(w->Criado());
        w->show();
        w->emitePedidoGrafico = [this](int pedido, const QString &modelo, const QString &usuario) {
            EXPECT_EQ(pedido, 90);
            EXPECT_FALSE(w->bbSalvar->isEnabled());
            EXPECT_FALSE(w->bbFinaliza->isEnabled());
            graphic << modelo + u"/"_s + usuario;
        };
    }
};

TEST_F(ImpressaoAposGravarTest, TheLayoutParameterChoosesThePrint)
{
    const struct {
        const char *layout;
        QVariant copies;
        QStringList graphic;
        int reportErrors; // messages of report layouts (this order has no items to print)
        bool texto = false; // printed on the user's text printer
    } cases[] = {
        {"04", 1, {u"Pedido_Venda/ANA SOUZA"_s}, 0},
        {"04", 2, {u"Pedido_Venda2/ANA SOUZA"_s}, 0},
        {"04", 3, {}, 0},
        {"04", QVariant(), {}, 0},
        {"18", QVariant(), {u"Pedido_Venda2Vias/"_s}, 0},
        {"03", 1, {}, 0, true},
        {"07", 1, {}, 0, true},
        {"11", 1, {}, 0, true},
        {"17", 1, {}, 0},
        {"19", 1, {}, 0},
        {"99", 1, {}, 0},
        {"", 1, {}, 0},
    };
    // "03", "07" and "11" are built text layouts: they print on the user's text printer.
    QTemporaryDir pasta;
    const QString impressora = pasta.filePath(u"impressora.prn"_s);
    db.exec(u"UPDATE TUSUARIOS SET CFG_PATHPRINTER_PEDIDO = ?"_s, {impressora});
    // One copy of the text layouts: without one they say so instead of printing.
    db.exec(u"UPDATE VD_PARAMETRO SET QTD_IMP = 1"_s);
    open();
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.layout) + "/" + c.copies.toString().toStdString());
        QFile::remove(impressora);
        parameters(c.layout, c.copies);
        graphic.clear();
        boxes.clear();
        ImprimePedidoAposGravar(*w, 90);
        EXPECT_EQ(graphic, c.graphic);
        EXPECT_EQ(boxes.count(), c.reportErrors) << boxes.texts().join(u" | "_s).toStdString();
        for (const QString &t : boxes.texts())
            EXPECT_TRUE(t.startsWith(u"Erro ao imprimir pedido!\rMsg. Orig.: "_s)) << t.toStdString();
        EXPECT_EQ(QFile::exists(impressora), c.texto);
        EXPECT_TRUE(w->bbSalvar->isEnabled());
        EXPECT_TRUE(w->bbFinaliza->isEnabled());
    }
}

// "09" also prints the promissory note of a promissory-note release in the variant "4" window,
// on the user's text printer.
TEST_F(ImpressaoAposGravarTest, LayoutNineAddsThePromissoryNoteOfVariantFour)
{
    QTemporaryDir pasta;
    const QString impressora = pasta.filePath(u"impressora.prn"_s);
    db.exec(u"UPDATE TUSUARIOS SET CFG_PATHPRINTER_PEDIDO = ?"_s, {impressora});
    const struct {
        const char *form, *release, *parameter;
        bool nota;
    } cases[] = {{"4", "PM", "S", true},
                 {"1", "PM", "S", false},
                 {"4", "ML", "S", false},
                 {"4", "PM", "N", false}};
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.form) + c.release + c.parameter);
        QFile::remove(impressora);
        parameters("09", 1, c.form);
        db.exec(u"UPDATE VD_PARAMETRO SET QTD_IMP = 1, HABDESAB_TIPO_LIBERACAO = ?"_s,
                {QString::fromLatin1(c.parameter)});
        db.exec(u"UPDATE PV_PEDIDO SET TIPO_LIBERACAO = ? WHERE COD_PED = 90"_s,
                {QString::fromLatin1(c.release)});
        open();
        boxes.clear();
        ImprimePedidoAposGravar(*w, 90);
        EXPECT_TRUE(boxes.texts().isEmpty());
        // A file printer keeps the last print: the note, or else the order itself.
        QFile f(impressora);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QByteArray impresso = f.readAll();
        EXPECT_EQ(impresso.contains("NOTA PROMISSORIA"), c.nota);
        EXPECT_EQ(impresso.contains("PEDIDO: 90 "), !c.nota);
        w->close();
        w.reset();
    }
}

TEST_F(ImpressaoAposGravarTest, AChangedOrderAsksFirstAndNoPrintsNothing)
{
    parameters("04", 1);
    open(true);
    boxes.answerNo();
    ImprimePedidoAposGravar(*w, 90);
    EXPECT_TRUE(graphic.isEmpty());
    ASSERT_EQ(boxes.count(), 1);
    EXPECT_EQ(boxes.last().caption, u"ATENÇÃO"_s);
    EXPECT_EQ(boxes.last().text, u"Imprime orçamento ?"_s);
    EXPECT_EQ(boxes.last().buttons, (QList<MessageButton>{MessageButton::Yes, MessageButton::No}));

    boxes.answerYes();
    ImprimePedidoAposGravar(*w, 90);
    EXPECT_EQ(graphic, QStringList{u"Pedido_Venda/ANA SOUZA"_s});
}

TEST_F(ImpressaoAposGravarTest, AnOrderForAutomaticInvoicingAsksBeforePrinting)
{
    parameters("04", 1);
    open();
    db.exec(u"UPDATE PV_PEDIDO SET GERAUTNF = '0' WHERE COD_PED = 90"_s);
    boxes.answerNo();
    ImprimePedidoAposGravar(*w, 90);
    EXPECT_TRUE(graphic.isEmpty());
    EXPECT_EQ(boxes.texts(), QStringList{autoInvoiceQuestion});
    EXPECT_EQ(boxes.last().defaultButton, MessageButton::Yes);

    boxes.clear();
    boxes.answerYes();
    ImprimePedidoAposGravar(*w, 90);
    EXPECT_EQ(graphic.size(), 1);

    // Unmarked: printed at once.
    db.exec(u"UPDATE PV_PEDIDO SET GERAUTNF = '1' WHERE COD_PED = 90"_s);
    boxes.clear();
    ImprimePedidoAposGravar(*w, 90);
    EXPECT_EQ(graphic.size(), 2);
    EXPECT_TRUE(boxes.empty());
}

// The order is committed before it prints: a printer failure is a print failure, nothing else.
TEST_F(ImpressaoAposGravarTest, AFailingPrintIsReportedAndTheOrderStaysSaved)
{
    parameters("04", 2);
    open();
    w->btnDesconto->setVisible(true);
    w->btnDesconto->setEnabled(true);
    w->emitePedidoGrafico = [this](int, const QString &, const QString &) {
        EXPECT_FALSE(w->btnDesconto->isEnabled());
        throw Error(u"Impressora HP-EXPEDICAO desligada."_s);
    };
    EXPECT_NO_THROW(ImprimePedidoAposGravar(*w, 90));
    EXPECT_EQ(boxes.texts(),
              QStringList{u"O pedido 90 foi gravado, mas não foi possível imprimi-lo.\r"
                          "Msg.Original: Impressora HP-EXPEDICAO desligada."_s});
    EXPECT_EQ(boxes.last().icon, MessageIcon::Error);
    for (QPushButton *b : {w->bbSalvar, w->bbFinaliza, w->btnDesconto})
        EXPECT_TRUE(b->isEnabled()) << b->objectName().toStdString();
    EXPECT_EQ(db.scalar(u"SELECT COUNT(*) FROM PV_PEDIDO WHERE COD_PED = 90"_s).toInt(), 1);
    EXPECT_FALSE(db.inTransaction());
}

// The graphic print of a real order, on a PDF file in place of the printer.
TEST_F(ImpressaoAposGravarTest, TheGraphicPrintWritesTheOrder)
{
    parameters("04", 1);
    db.exec(u"UPDATE TCLIENTES SET CIDADE = 1, UF = 'PR' WHERE COD_CLI = 7"_s);
    db.exec(u"INSERT INTO CE_PRODUTOS (COD_EMP, COD_PROD, DESCRICAO, UNID) VALUES"
            " (1, 5, 'LEITE INTEGRAL 1L', 'UN')"_s);
    db.exec(u"INSERT INTO PV_PED_ITEM (COD_EMP, COD_PED, ITEM, COD_PROD, UNID, QTD, VR_UNIT,"
            " VR_TOTAL) VALUES (1, 90, 1, '5', 'UN', 10, 10, 100)"_s);
    open();
    const QString pdf = QDir(home.path()).filePath(u"pedido-90.pdf"_s);
    w->emitePedidoGrafico = [&](int pedido, const QString &modelo, const QString &usuario) {
        EmitePedidoGrafico(db, 1, pedido, modelo, usuario, QString(), pdf);
    };
    ImprimePedidoAposGravar(*w, 90);
    QFile file(pdf);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << boxes.texts().join(u" | "_s).toStdString();
    EXPECT_TRUE(file.read(4) == "%PDF");
    EXPECT_TRUE(boxes.empty()) << boxes.texts().join(u" | "_s).toStdString();
}

TEST_F(ImpressaoAposGravarTest, TheLabelsAfterSave)
{
    // No small-parts parameter, no automated picking: nothing is printed, nothing is said.
    ImprimeEtiquetasAposGravar(90);
    EXPECT_TRUE(boxes.empty());
    db.exec(u"UPDATE TUSUARIOS SET CFG_PATHPRINTER_ETIQUETA = 'ZEBRA' WHERE COD_USER = 1"_s);
    ImprimeEtiquetasAposGravar(90);
    EXPECT_TRUE(boxes.empty()) << boxes.texts().join(u" | "_s).toStdString();
    db.exec(u"UPDATE TUSUARIOS SET CFG_PATHPRINTER_ETIQUETA = NULL WHERE COD_USER = 1"_s);

    // Asked for from the menu, the volume labels of the finalised order print on the company's
    // custom layout (here to a PDF file in place of the label printer).
    db.exec(u"UPDATE VD_PARAMETRO SET HAB_SEPARAUTOMAT = 'S', HAB_ETIQUETAS_VOLUME = 'S'"_s);
    db.exec(u"UPDATE PV_PEDIDO SET VOLUME = '2', SITUACAO = 'F' WHERE COD_PED = 90"_s);
    report::BandReport layout(report::PageSetup::custom(60, 30).margins(2, 2, 2, 2));
    layout.detail().height(26).field(0, 0, 50, u"NUM_VOLUME"_s);
    db.exec(u"INSERT INTO VD_LAYOUT_ETIQUETAS (COD_EMP, COD_DIV, COD_LAYOUT, NOME_LAYOUT,"
            " TEMPLATE, TIPO_ETIQUETA) VALUES (1, 1, 1, 'VOLUMES', ?, 4)"_s,
            {report::templateToText(report::ReportTemplate::fromReport(layout)).toUtf8()});
    boxes.clear();
    const QString pdf = QDir(home.path()).filePath(u"etiquetas-volume-90.pdf"_s);
    ImprimeEtiquetasVolumes(90, true, [&](const report::Document &d, const QString &) {
        report::writePdf(d, pdf, u"Etiquetas de volume"_s);
    });
    QFile file(pdf);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << boxes.texts().join(u" | "_s).toStdString();
    EXPECT_TRUE(file.read(4) == "%PDF");
    EXPECT_TRUE(boxes.empty()) << boxes.texts().join(u" | "_s).toStdString();
}

} // namespace
