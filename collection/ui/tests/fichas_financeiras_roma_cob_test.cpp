/*
 * Prints the financial sheets of a collection route from the receipts window and reads the pages
 * back as text. The fixture stores one checked route with its batch of payments, opens the window
 * with the rights it needs, and catches the sheet through the preview hook instead of showing it.
 * The tests then click the window's print controls and compare captions, amounts, row counts and
 * row order with the stored figures. Later steps change the route in the database and select it
 * again to reach the refusals.
 */
#include "collection/ui/fichas_financeiras_roma_cob.h"

#include "collection/ui/frm_roma_cob_rec.h"
#include "collection/ui/tests/roma_cob_fixture.h"
#include "framework/report/page_dump.h"
#include "framework/report/page_painter.h"
#include "framework/report/ui/report_preview.h"

#include <QAction>
#include <QButtonGroup>
#include <QImage>
#include <QPainter>
#include <QPushButton>

#include <gtest/gtest.h>

using namespace tarvo;
using namespace tarvo::collection;
using namespace Qt::StringLiterals;

namespace {

// Route 60, checked: titles 10 and 11 received in one batch paid 200,00 cash on 05/12, then
// 30,00 cash on 06/12 and cheques of 10,00 (05/12) and 20,00 (06/12); title 12 in the same batch
// belongs to a customer whose seller has no record. Customers 10 and 11 are seller 3's.
struct FichaFixture : tarvo::collection::testing::RomaCobFixture {
    // The batch number given by loteGravado; the extra payments and title 12 are tied to it, so it
    // must be set before they are inserted.
    int lote = 0;
    FichaFixture()
    {
        db.exec(u"INSERT INTO VD_VENDEDOR (COD_EMP, COD_VEND, NOME, ATIVO) VALUES"
                " (1, 3, 'CARLOS ', 'S')"_s);
        db.exec(u"INSERT INTO TUSUARIOS (COD_EMPRESA, COD_USER, NOME, APELIDO) VALUES"
                " (1, 7, 'ANA PAULA', 'ANA')"_s);
        db.exec(u"UPDATE TCLIENTES SET VENDEDOR = 3 WHERE COD_CLI IN (10, 11)"_s);
        // Seller 9 has no row in VD_VENDEDOR. This is what keeps CLIENTE 12 off the analytic
        // sheet, while its title still counts in the summary sheet's 300,00.
        db.exec(u"UPDATE TCLIENTES SET VENDEDOR = 9 WHERE COD_CLI = 12"_s);
        // Customer 10 is printed under this trade name, and it sorts after "CLIENTE 11", so the
        // order by name can be told from the order by code.
        db.exec(u"UPDATE TCLIENTES SET NOME_FANTASIA = 'ZECA' WHERE COD_CLI = 10"_s);
        db.exec(u"UPDATE CR_ROMANEIO SET SITUACAO = '2', DATA = ?"_s,
                {QDateTime(QDate(2026, 12, 4), QTime())});
        // Records titles 10 and 11 and the batch's first payment of 200. The loop below therefore
        // starts at sequence 2.
        lote = loteGravado({10, 11}, 200);
        const QDate d5(2026, 12, 5), d6(2026, 12, 6);
        // Form 1 is cash and form 2 cheque. With the first 200 the batch comes to 200 + 30 + 10 +
        // 20 = 260, against titles of 300, which gives the difference of -40,00 the test looks
        // for.
        const struct {
            int seq, fpg;
            double valor;
            QDate dia;
        } pagamentos[] = {{2, 1, 30, d6}, {3, 2, 10, d5}, {4, 2, 20, d6}};
        for (const auto &p : pagamentos)
            db.exec(u"INSERT INTO CR_ROMANEIO_PAGTO (COD_EMP, LOTE, SEQ, COD_FPG, VALOR_PAGO,"
                    " DATA_PAGTO) VALUES (1, ?, ?, ?, ?, ?)"_s,
                    {lote, p.seq, p.fpg, p.valor, p.dia});
        // Written directly because loteGravado was given only titles 10 and 11.
        db.exec(u"INSERT INTO CR_ROMANEIO_PARCELAS (COD_EMP, COD_FIL, TITULO, TIPO, SERIE,"
                " PARCELA, ROMID, LOTE, VALOR_PAGO, DATA_PAGTO, TIPOLIQ) VALUES (1, 1, 12, 'NF',"
                " '1', 1, 60, ?, 100, ?, 'LIQ.TOT')"_s,
                {lote, d5});
    }

    std::unique_ptr<TfrmRomaCobRec> janela()
    {
        // The menu entry and user 7's rights on it go in before the window is built and shown.
        db.exec(u"INSERT INTO TMENU (SISTEMA, MENU, ITEM, DESCRICAO, ROTINA_VISIVEL, USO_ERP,"
                " PRODUTO) VALUES ('Cobrança', 1, 3, 'Recebimento', 'S', 'S', 1)"_s);
        db.exec(u"INSERT INTO TUSUARIOS_MENU (COD_EMPRESA, COD_USER, SISTEMA, MENU, ITEM,"
                " INCLUIR, ALTERAR, EXCLUIR) VALUES (1, 7, 'Cobrança', 1, 3, 'S', 'S', 'S')"_s);
        auto w = std::make_unique<TfrmRomaCobRec>(dm);
        w->show();
        return w;
    }

    // Runs the print and returns the sheet shown.
    template <class F> static report::Document imprime(F &&f)
    {
        report::Document impresso;
        // The hook receives the document in place of the preview. If the print is refused the hook
        // is never called and the result keeps no pages, which is how the tests recognise a
        // refusal.
        report::setPreviewHook([&](const report::Document &d, const QString &) { impresso = d; });
        f();
        // The hook refers to a local variable, so it is removed before the function returns.
        report::setPreviewHook({});
        return impresso;
    }
};

// An aid for looking at the sheets: it writes the first page as an image only when
// TARVO_PAGE_PNG_DIR names a folder, and otherwise does nothing. No check depends on it.
void salvaPagina(const report::Document &d, const char *nome)
{
    const QByteArray pasta = qgetenv("TARVO_PAGE_PNG_DIR");
    if (pasta.isEmpty() || d.pages.empty())
        return;
    // 840 x 1188 pixels is an A4 page of 210 x 297 mm at 4 pixels per millimetre, the scale passed
    // to paintPage; change the two together.
    QImage pagina(QSize(840, 1188), QImage::Format_RGB32);
    pagina.fill(Qt::white);
    QPainter p(&pagina);
    report::paintPage(p, d.pages.front(), 4.0);
    // The painter has to let go of the image before it is saved.
    p.end();
    pagina.save(QString::fromLocal8Bit(pasta) + u"/"_s + QString::fromLatin1(nome));
}

TEST(FichaFinanceiraRomaCob, ListsOtherFormsOnceAndChequesPerDay)
{
    FichaFixture f;
    auto w = f.janela();
    const report::Document d = FichaFixture::imprime([&] { w->btnImp->click(); });
    ASSERT_EQ(d.pages.size(), 1u);
    salvaPagina(d, "ficha.png");
    const QString texto = report::dumpPages(d);
    for (const QString &esperado :
         {u":: ERP - Tarvo ::"_s, u"Ficha Financeira Cobrança"_s, u"Cobrança: 60"_s,
          u"Vendedor: CARLOS"_s, u"Usuário : ANA PAULA"_s, u"Data: 04/12/2026"_s,
          u"Forma de Pagamento:"_s, u"230,00"_s, u"05/12/2026"_s, u"06/12/2026"_s,
          u"Total Geral Recebido:"_s, u"260,00"_s, u"Total Geral Titulos:"_s, u"300,00"_s,
          u"Diferença:"_s, u"-40,00"_s}) {
        SCOPED_TRACE(esperado.toStdString());
        EXPECT_TRUE(texto.contains(esperado));
    }
    // Cash of two days is added into one line, 200 + 30 = 230,00, whereas the cheques of 05/12 and
    // 06/12 keep a line each.
    EXPECT_EQ(texto.count(u"DINHEIRO"_s), 1);
    EXPECT_EQ(texto.count(u"CHEQUE"_s), 2);

    // Only a checked route has a sheet; a route without receipts has none.
    f.db.exec(u"UPDATE CR_ROMANEIO SET SITUACAO = '1'"_s);
    // The state was changed behind the window's back, so the route is selected again before
    // printing.
    w->InstSelectRecRoma(60);
    EXPECT_TRUE(FichaFixture::imprime([&] { w->btnImpClick(); }).pages.empty());
    EXPECT_EQ(f.boxes.last().text,
              u"O Documento tem que estar conferido para impressão da ficha financeira"_s);
    // State 3 passes the check that refused state 1, so the message that follows can only be the
    // one about missing receipts.
    f.db.exec(u"UPDATE CR_ROMANEIO SET SITUACAO = '3'"_s);
    f.db.exec(u"DELETE FROM CR_ROMANEIO_PARCELAS"_s);
    w->InstSelectRecRoma(60);
    EXPECT_TRUE(FichaFixture::imprime([&] { w->btnImpClick(); }).pages.empty());
    EXPECT_EQ(f.boxes.last().text, u"Não há pedido recebido por este romaneio"_s);
}

TEST(FichaFinanceiraRomaCob, AnalyticSheetsListEachReceiptOnceAndNeedTheCustomersSeller)
{
    FichaFixture f;
    auto w = f.janela();
    const report::Document um = FichaFixture::imprime([&] { w->btnFichaAnalitica->click(); });
    ASSERT_EQ(um.pages.size(), 1u);
    salvaPagina(um, "analitica1.png");
    const QString texto = report::dumpPages(um);
    EXPECT_TRUE(texto.contains(u"Data Pagamento"_s));
    EXPECT_FALSE(texto.contains(u"Dt Emissao"_s));
    EXPECT_EQ(texto.count(u"ZECA"_s), 1); // four payments, one receipt row
    EXPECT_EQ(texto.count(u"CLIENTE 11"_s), 1);
    EXPECT_FALSE(texto.contains(u"CLIENTE 12"_s)); // no seller record
    for (const QString &esperado :
         {u"Total Geral Recebido:"_s, u"200,00"_s, u"Total Geral Titulos:"_s, u"Total Juros:"_s,
          u"Total Desconto:"_s, u"CARLOS"_s}) {
        SCOPED_TRACE(esperado.toStdString());
        EXPECT_TRUE(texto.contains(esperado));
    }

    // The pop-up's second entry prints sheet II, by customer name.
    w->rdgOrdenacao->button(2)->setChecked(true);
    const report::Document dois = FichaFixture::imprime([&] { w->actFichaAnaliticaII->trigger(); });
    ASSERT_EQ(dois.pages.size(), 1u);
    salvaPagina(dois, "analitica2.png");
    const QString texto2 = report::dumpPages(dois);
    EXPECT_TRUE(texto2.contains(u"Dt Emissao"_s));
    EXPECT_TRUE(texto2.contains(u"01/11/2026"_s));
    EXPECT_LT(texto2.indexOf(u"CLIENTE 11"_s), texto2.indexOf(u"ZECA"_s));
    // The button always prints sheet I.
    const report::Document denovo = FichaFixture::imprime([&] { w->btnFichaAnalitica->click(); });
    EXPECT_TRUE(report::dumpPages(denovo).contains(u"Data Pagamento"_s));
}

} // namespace
