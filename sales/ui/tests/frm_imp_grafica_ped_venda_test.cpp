/*
 * Checks the graphical sales order from page layout to the window that prints it. Orders are laid
 * out as report documents, turned into text and searched by counting how often a value appears.
 * The same printing is then driven through a PDF file and through the search window, where a
 * preview hook captures the documents. Database and message boxes come from the fixture base, and
 * the design the window prints depends on the single row that parametros writes.
 */
#include "sales/ui/frm_imp_grafica_ped_venda.h"

#include "framework/report/page_dump.h"
#include "framework/report/page_painter.h"
#include "framework/report/ui/report_preview.h"
#include "framework/testing/layout_check.h"
#include "framework/ui/window_opener.h"
#include "framework/testing/qt_printers.h"
#include "framework/ui/form_registry.h"
#include "sales/impressao_grafica_pedido.h"
#include "sales/tests/impressao_grafica_fixture.h"
#include "sales/ui/f_con_cliente.h"
#include "sales/ui/impressao_grafica_pedido_print.h"
#include "sales/ui/sales_windows.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPainter>
#include <QStatusBar>
#include <QTableView>
#include <QTemporaryDir>

using namespace tarvo;
using namespace tarvo::sales;
using namespace Qt::StringLiterals;

namespace {

class ImpGraficaPedVenda : public ::testing::Test, public sales::testing::ImpressaoGraficaBase {
protected:
    // The hook is shared by the whole process and the one set in PesquisaEImprime refers to local
    // lists of that test. Clearing it here, even after an ASSERT has left the test early, keeps a
    // later preview from writing into lists that are gone.
    ~ImpGraficaPedVenda() override { report::setPreviewHook({}); }

    // Deleting first leaves exactly one parameter row, so a test can call this again halfway
    // through to switch the design.
    void parametros(const char *tipo, int vias)
    {
        db.exec(u"DELETE FROM VD_PARAMETRO"_s);
        db.exec(u"INSERT INTO VD_PARAMETRO (TIPO_IMP_PED_VDA, QTDVIASIMPGRAFPED) VALUES (?, ?)"_s,
                {QString::fromLatin1(tipo), vias});
    }
};

// Counts substrings, so a short text such as "FEIJAO" is also found inside "FEIJAO 1KG".
int vezes(const QString &texto, const QString &parte)
{
    return int(texto.count(parte));
}

// Draws only the first page, so the document must have at least one. At 6 pixels per millimetre a
// sheet 210 mm wide becomes 1260 pixels wide.
void salvaPagina(const report::Document &d, const QString &arquivo)
{
    const double pxPorMm = 6;
    QImage imagem(QSize(qRound(d.setup.widthMm * pxPorMm), qRound(d.setup.heightMm * pxPorMm)),
                  QImage::Format_RGB32);
    // A new QImage holds undefined pixels, so the paper has to be painted white before the page is
    // drawn.
    imagem.fill(Qt::white);
    {
        // The block ends the painter before the image is saved; an image should not be used
        // elsewhere while a painter is active on it.
        QPainter p(&imagem);
        report::paintPage(p, d.pages.front(), pxPorMm);
    }
    tarvo::testing::salvaFoto(imagem, arquivo);
}

// Each design prints the order's items, not the cancelled one; the single-copy designs carry
// the user, the two-copy design lays the same half page twice on one sheet.
TEST_F(ImpGraficaPedVenda, TresModelosDoPedido)
{
    struct Caso {
        QString modelo;
        int copias;
        bool usuario;
        QString arquivo;
    };
    const Caso casos[] = {{ModeloPedidoVenda, 1, true, u"pedido_venda"_s},
                          {ModeloPedidoVenda2, 1, true, u"pedido_venda2"_s},
                          {ModeloPedidoVenda2Vias, 2, false, u"pedido_venda2vias"_s}};
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.modelo.toStdString());
        const report::Document d = ImprimePedidoGrafico(db, 1, 500, c.modelo, u"ANA SOUZA"_s);
        // This has to stop the test, because salvaPagina takes the first page without looking
        // whether there is one.
        ASSERT_EQ(d.pages.size(), 1u);
        const QString dump = report::dumpPages(d);
        for (const QString &texto :
             {u"FEIJAO 1KG"_s, u"ARROZ 5KG"_s, u"MERCADO BOA VISTA LTDA"_s, u"CAMPINAS"_s,
              u"JOAO VENDAS"_s, u"30/60 DIAS"_s, u"ROTA NORTE"_s, u"08/02/2027"_s, u"85,70"_s,
              u"81,70"_s, u"ENTREGAR PELA MANHA"_s})
            EXPECT_EQ(vezes(dump, texto), c.copias) << texto.toStdString();
        // The total of 81,70 is split over 30 and 60 days, 81,70 / 2 = 40,85. That gives two
        // matches on a single copy and four on the two-copy sheet.
        EXPECT_EQ(vezes(dump, u"40,85"_s), 2 * c.copias); // instalments 1 and 2
        EXPECT_EQ(vezes(dump, u"ACUCAR"_s), 0);
        EXPECT_EQ(vezes(dump, u"ANA SOUZA"_s), c.usuario ? 1 : 0);
        salvaPagina(d, c.arquivo);
    }
}

// Straight to a file with no dialog; an order of another company prints nothing.
TEST_F(ImpGraficaPedVenda, EmiteParaPdfSemDialogo)
{
    // The folder and the files in it are deleted when the test ends.
    QTemporaryDir pasta;
    const QString pdf = pasta.filePath(u"pedido.pdf"_s);
    EmitePedidoGrafico(db, 1, 600, ModeloPedidoVenda, u"ANA SOUZA"_s, QString(), pdf);
    QFile f(pdf);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_TRUE(f.read(5).startsWith("%PDF"));
    const QString outro = pasta.filePath(u"outro.pdf"_s);
    // Only the company differs from the call above. The separate file name matters, since the
    // first PDF would otherwise still be found.
    EmitePedidoGrafico(db, 2, 600, ModeloPedidoVenda, u"ANA SOUZA"_s, QString(), outro);
    EXPECT_FALSE(QFile::exists(outro));
}

// Both windows carry the same title, so the class name and the cast are what tell them apart.
TEST_F(ImpGraficaPedVenda, RegistradasPorNome)
{
    // CriaFormPorNome receives a class name and nothing else, so the connection is placed in the
    // application context before a window is created.
    db::TRyApplicationContext::SetConnections(&db);
    registerSalesWindows();
    struct Caso {
        QString classe;
        bool segunda;
    };
    for (const Caso &c :
         {Caso{u"TfrmImpGraficaPedVenda"_s, false}, Caso{u"TfrmImpGraficaPedVenda2"_s, true}}) {
        std::unique_ptr<QWidget> w(CriaFormPorNome(c.classe));
        ASSERT_TRUE(w);
        EXPECT_EQ(w->metaObject()->className(), "tarvo::sales::" + c.classe.toStdString());
        EXPECT_EQ(w->windowTitle(), u":: Imp. Gráfica Ped. Venda ::"_s);
        // The cast must fail for the first window, which shows that it is not an instance of the
        // second class or of one derived from it.
        EXPECT_EQ(qobject_cast<TfrmImpGraficaPedVenda2 *>(w.get()) != nullptr, c.segunda);
    }
}

// The customer from the lookup, the period checked, only the current company's orders listed,
// and the order under the cursor printed in the design the parameters choose.
TEST_F(ImpGraficaPedVenda, PesquisaEImprime)
{
    parametros("04", 1);
    QList<report::Document> impressos;
    QStringList titulos;
    // Every document sent to preview is copied here with its title, so the pages can be examined
    // after the window has printed.
    report::setPreviewHook([&](const report::Document &d, const QString &titulo) {
        impressos << d;
        titulos << titulo;
    });
    auto *w = new TfrmImpGraficaPedVenda2(db, nullptr);
    w->resize(1280, 720);
    w->show();
    QCoreApplication::processEvents();
    EXPECT_EQ(w->dtpInicial->date(), QDate(2026, 12, 18));
    EXPECT_EQ(w->dtpFinal->date(), QDate(2026, 12, 18));

    w->actCliente->trigger();
    ASSERT_TRUE(w->ConsultaCliente());
    EXPECT_EQ(w->ConsultaCliente()->pos(), QPoint(30, 30));
    // The lookup is not modal, so the trigger above returns at once and the test can go on to
    // type, search and choose in it.
    EXPECT_FALSE(w->ConsultaCliente()->isModal());
    w->ConsultaCliente()->edtPesquisa->setText(u"MERCADO"_s);
    w->ConsultaCliente()->Pesquisa();
    w->ConsultaCliente()->Escolhe();
    QCoreApplication::processEvents();
    EXPECT_EQ(w->CodigoCliente(), 7);
    EXPECT_EQ(w->edtCliente->text(), u"MERCADO BOA VISTA"_s);

    struct Caso {
        QDate inicial, final;
        QString mensagem;
        QList<int> pedidos;
    };
    // The last two periods show that both ends count: 10 to 12 lists 500 and 600, while 12 to 12
    // still lists 600. The first two expect a message and no orders.
    const Caso casos[] = {
        {QDate(2026, 12, 11),
         QDate(2026, 12, 10),
         u"A data inicial não pode ser maior que a data final"_s,
         {}},
        {QDate(2026, 12, 13),
         QDate(2026, 12, 18),
         u"Não há pedido feito pelo cliente neste intervalo de datas"_s,
         {}},
        {QDate(2026, 12, 10), QDate(2026, 12, 12), QString(), {500, 600}},
        {QDate(2026, 12, 12), QDate(2026, 12, 12), QString(), {600}},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.inicial.toString().toStdString());
        boxes.clear();
        w->dtpInicial->setDate(c.inicial);
        w->dtpFinal->setDate(c.final);
        w->actPesquisar->trigger();
        EXPECT_EQ(boxes.texts(), c.mensagem.isEmpty() ? QStringList() : QStringList{c.mensagem});
        QList<int> pedidos;
        // The dataset may be closed after a refused search, so Active is asked before the count.
        // Record numbers start at 1, hence r + 1.
        for (int r = 0; w->cdsConsPed.Active() && r < w->cdsConsPed.RecordCount(); ++r) {
            w->cdsConsPed.SetRecNo(r + 1);
            pedidos << w->cdsConsPed.FieldByName(u"COD_PED"_s).AsInteger();
        }
        EXPECT_EQ(pedidos, c.pedidos);
    }
    // The list of the last search: print the second order, then with type "18".
    w->dtpInicial->setDate(QDate(2026, 12, 10));
    // The final date is still the 12th from the last case, so this search lists 500 and 600 again.
    w->actPesquisar->trigger();
    QStringList titulosGrade;
    for (int c = 0; c < w->grdPedidos->model()->columnCount(); ++c)
        titulosGrade << w->grdPedidos->model()->headerData(c, Qt::Horizontal).toString();
    EXPECT_EQ(titulosGrade,
              (QStringList{u"Pedido"_s, u"Valor"_s, u"Data"_s, u"Data Vencto"_s, u"Data Pagto"_s}));
    QCoreApplication::processEvents();
    tarvo::testing::expectFitsClerkScreens(&*w, u"frm_imp_grafica_ped_venda"_s);
    // Fitted as the opener fits it, within the room a 1280×720 screen leaves.
    const QSize sala = tarvo::testing::areaJanelas(tarvo::testing::kTela1280);
    tarvo::ui::fitsTheArea(&*w, QRect(QPoint(0, 0), sala));
    QCoreApplication::processEvents();
    const QImage shot = w->grab().toImage();
    // A window whose minimum size exceeds the available area would stay larger than it and fail
    // here.
    ASSERT_EQ(shot.size(), sala);
    tarvo::testing::salvaFoto(shot, u"frm_imp_grafica_ped_venda"_s);

    // Model rows start at 0, so row 1 is order 600, the one compared at the end of the test.
    w->grdPedidos->setCurrentIndex(w->grdPedidos->model()->index(1, 0));
    w->actImprimir->trigger();
    // The row changes while the window stays open, so the second print must follow the new type
    // without a new search or window.
    parametros("18", 1);
    w->actImprimir->trigger();
    ASSERT_EQ(impressos.size(), 2);
    EXPECT_EQ(titulos.front(), u"Previsão do Relatório"_s);
    for (int n = 0; n < 2; ++n) {
        const QString dump = report::dumpPages(impressos[n]);
        // Three instalments and the unit price make 4 matches on one copy; type "18" prints two
        // copies, 2 × 4 = 8.
        EXPECT_EQ(vezes(dump, u"22,90"_s), n == 0 ? 4 : 8) << n; // 3 instalments, the price
        // FEIJAO belongs to order 500, so finding none confirms that the order under the cursor
        // was printed and not the first in the list.
        EXPECT_EQ(vezes(dump, u"FEIJAO"_s), 0) << n;
    }
    // Type "04" must give the same page as calling the print routine directly with
    // ModeloPedidoVenda2, including the name of the logged-in user.
    EXPECT_EQ(
        report::dumpPages(impressos[0]),
        report::dumpPages(ImprimePedidoGrafico(db, 1, 600, ModeloPedidoVenda2, u"ANA SOUZA"_s)));
    w->close();
}

} // namespace
