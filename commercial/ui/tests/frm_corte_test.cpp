/*
 * Drives the product-cut window over one batch whose orders ask for more of a product than the
 * stock holds. Janela seeds the orders and shows the window in its constructor, so a test begins
 * with the window open and normally loads batch 7 through abreLote. It then clicks the window's
 * own buttons and compares grid cells, scripted message boxes and the order items returned by
 * itens(). The cases follow the automatic cut, the printed list of what was cut, and the
 * replacement of one product by another.
 */
#include "commercial/ui/frm_corte.h"

#include "commercial/tests/lote_pedidos_fixture.h"
#include "commercial/ui/tests/page_image.h"
#include "framework/db/ry_application_context.h"
#include "framework/report/page_dump.h"
#include "framework/testing/scripted_messages.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>

using namespace tarvo;
using namespace tarvo::commercial;
using namespace Qt::StringLiterals;
using tarvo::testing::ScriptedMessages;

namespace {

// The batch of LotePedidos with stock 10 of product 100 in branch 1 and orders 501 (4, MERCADO
// BOM), 502 (6, PADARIA SOL) and 503 (3, MERCADO BOM); user 7 ANA shows trade names.
struct Janela : tarvo::testing::LotePedidos {
    // The base class is built before these members and destroyed after them, so its database is
    // there for the window's whole life.
    ScriptedMessages boxes;
    QPointer<TfrmCorte> w;

    Janela()
    {
        db::TRyApplicationContext::SetConnections(&db);
        db::TRyApplicationContextCompanyData company;
        company.companyCode = 1;
        company.corporateName = u"DISTRIBUIDORA MODELO LTDA"_s;
        db::TRyApplicationContext::SetCompanyData(company);
        db::TRyApplicationContextUserData user;
        user.companyCode = 1;
        user.userCode = 7;
        user.name = u"ANA"_s;
        db::TRyApplicationContext::SetUserData(user);
        // The nickname differs from the name, which shows that the replacement question addresses
        // the user by name: it begins with ANA, not ANINHA.
        db.exec(u"INSERT INTO TUSUARIOS (COD_EMPRESA, COD_USER, NOME, APELIDO, HABVISFIL,"
                " HABVISSUPER, TIPO_EXIBICAO) VALUES (1, 7, 'ANA', 'ANINHA', 'N', 'N', 0)"_s);
        // The orders below want 4 + 6 + 3 = 13 of product 100 against 10 in stock, so 3 are short.
        // Product 200, with 50, can cover all 13.
        estoque(1, 100, 10);
        estoque(1, 200, 50);
        // The first two orders use up the stock exactly (4 + 6 = 10), which leaves order 503 as
        // the one to be cut.
        pedido(501, 1, 100, 4);
        pedido(502, 1, 100, 6, {}, 31);
        pedido(503, 1, 100, 3);
        w = new TfrmCorte(db, nullptr);
        w->resize(1280, 720);
        w->show();
        QCoreApplication::processEvents();
    }
    ~Janela()
    {
        // Closing and then sending the deferred deletes lets a window that deletes itself on close
        // disappear before the base class takes its database down.
        if (w)
            w->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // Loads a batch as a user would, by typing its code and clicking the search. An empty code
    // goes the same way and gets a message.
    void abreLote(const QString &codigo)
    {
        w->edtCodLote->setText(codigo);
        w->nvbCorte->click();
    }
    // Uses the cell's item without a null check, so assert the row count before calling it.
    QString celula(QTableWidget *g, int r, int c) { return g->item(r, c)->text(); }
    // Pending layout and paint events are handled first, so the picture shows the final state.
    void salva(const QString &nome)
    {
        QCoreApplication::processEvents();
        tarvo::testing::confereJanela(w, nome);
    }
};

TEST(TfrmCorte, AbreComTodosOsTiposEOPainelDeCorte)
{
    Janela j;
    EXPECT_EQ(j.w->windowTitle(), u":: Corte de Produtos :: "_s);
    EXPECT_EQ(j.w->cbbTipoMovto->itemText(0), u"000-TODOS"_s);
    EXPECT_EQ(j.w->cbbTipoMovto->itemText(1), u"001-VENDA"_s);
    EXPECT_EQ(j.w->TipoMovtoSelecionado(), 0);
    // This caption has two spaces between its words, while the messages about the automatic cut
    // have one.
    EXPECT_EQ(j.w->bttOrdCheg->text(), u"Corte  Automático"_s);
    EXPECT_FALSE(j.w->bttImpressao->isVisible());
    EXPECT_FALSE(j.w->pnlSubstituicao->isVisible());
    EXPECT_EQ(j.w->grdLotesHoje->rowCount(), 1);
}

TEST(TfrmCorte, LoteVazioOuFechado)
{
    Janela j;
    j.abreLote(QString());
    EXPECT_EQ(j.boxes.texts(), QStringList{u"Pesquisa do lote não realizada!"_s});
    // Without a WHERE clause this changes all batches, batch 7 included, so the search below must
    // refuse it.
    j.db.exec(u"UPDATE VD_LOTE_CADPED SET SITUACAO = '1'"_s);
    j.abreLote(u"7"_s);
    EXPECT_EQ(j.boxes.last().text, u"Lote não encontrado ou FINALIZADO !"_s);
    EXPECT_TRUE(j.w->edtCodLote->text().isEmpty());
}

TEST(TfrmCorte, CorteAutomaticoPelaJanela)
{
    Janela j;
    j.abreLote(u"7"_s);
    EXPECT_EQ(j.w->edtItinerario->text(), u"003 - ROTA NORTE"_s);
    // The three orders share product 100, so the item grid joins them in one row with 4 + 6 + 3 =
    // 13, while the order grid keeps three rows.
    ASSERT_EQ(j.w->grdItens->rowCount(), 1);
    EXPECT_EQ(j.celula(j.w->grdItens, 0, 2), u"ARROZ 5KG"_s);
    EXPECT_EQ(j.celula(j.w->grdItens, 0, 5), u"13,000"_s);
    ASSERT_EQ(j.w->grdPedidos->rowCount(), 3);
    EXPECT_EQ(j.celula(j.w->grdPedidos, 1, 1), u"PADARIA SOL"_s);
    EXPECT_TRUE(j.w->bttImpressao->isVisible());

    // The answer has to be queued before the click, because the question is asked and answered
    // inside it.
    j.boxes.answerYes();
    j.w->bttOrdCheg->click();
    EXPECT_EQ(j.boxes.texts(),
              (QStringList{u"Deseja realmente executar o Corte Automático para o lote ?"_s,
                           u"Corte Automático Concluído!"_s}));
    // After the cut the remaining 10 match the stock, so the product leaves the list of shortages.
    EXPECT_EQ(j.w->grdItens->rowCount(), 0);
    EXPECT_EQ(j.itens(503), u"1:100:3:S:28.5"_s);

    j.boxes.clear();
    j.w->bttOrdCheg->click(); // nothing left: no question
    EXPECT_EQ(j.boxes.texts(), QStringList{u"Sem itens para Corte."_s});

    // Under the processed items the same button undoes the cut, and column 5 changes from the
    // ordered to the cut quantity, here the 3 of order 503.
    j.w->rdbProcessados->click();
    EXPECT_EQ(j.w->bttOrdCheg->text(), u"Desfazer Corte"_s);
    EXPECT_EQ(j.w->grdItens->horizontalHeaderItem(5)->text(), u"Qtd Cortada"_s);
    ASSERT_EQ(j.w->grdItens->rowCount(), 1);
    EXPECT_EQ(j.celula(j.w->grdItens, 0, 5), u"3,000"_s);
}

TEST(TfrmCorte, RelacaoDeItensCortados)
{
    Janela j;
    j.abreLote(u"7"_s);
    j.boxes.answerYes();
    j.w->bttOrdCheg->click();
    report::Document doc;
    // Catches the finished document instead of displaying it, so its text can be examined.
    j.w->mostraRelatorio = [&doc](const report::Document &d) { doc = d; };
    j.w->bttImpressao->click();
    QStringList textos;
    // Keeps the lines of the page dump that draw text and takes what follows the first " text "
    // marker.
    for (const QString &linha : report::dumpPages(doc).split(u'\n'))
        if (linha.contains(u" text "_s))
            textos << linha.section(u" text "_s, 1);
    // Checks that each text is present, not where it stands or in what order.
    for (const QString &esperado : {u":: ERP - Tarvo ::"_s,
                                    u"Relação de Itens - Corte"_s,
                                    u"Empresa :"_s,
                                    u"DISTRIBUIDORA MODELO LTDA"_s,
                                    u"Emissão :"_s,
                                    u"04/05/2026 16:20:00"_s,
                                    u"Página :"_s,
                                    u"Usuário :"_s,
                                    u"ANA"_s,
                                    u"Lote       :"_s,
                                    u"7"_s,
                                    u"Data :"_s,
                                    u"04/05/2026"_s,
                                    u"Itinerário :"_s,
                                    u"ROTA NORTE"_s,
                                    u"Veículo :"_s,
                                    u"VW 8.160"_s,
                                    u"Filial :"_s,
                                    u"Pedido"_s,
                                    u"Qtd Cortada"_s,
                                    u"Unidade"_s,
                                    u"Estoque"_s,
                                    u"100"_s,
                                    u"ARROZ 5KG"_s,
                                    u"7890000000100"_s,
                                    u"FD"_s,
                                    u"10,000"_s,
                                    u"503"_s,
                                    u"MERCADO BOM"_s,
                                    u"3,000"_s,
                                    u"Total..........................................."_s})
        EXPECT_TRUE(textos.contains(esperado)) << esperado.toStdString();
    EXPECT_EQ(textos.count(u"3,000"_s), 2); // the line and the product's total
    EXPECT_TRUE(tarvo::testing::salvaPaginaPng(doc, u"relacao_itens_cortados"_s));
}

// Without a batch, or before anything was cut, the report says why and shows nothing.
TEST(TfrmCorte, RelacaoSemLoteOuSemCortes)
{
    Janela j;
    bool mostrou = false;
    j.w->mostraRelatorio = [&mostrou](const report::Document &) { mostrou = true; };
    // Calls the handler itself, since the button is not visible until a batch is loaded.
    j.w->bttImpressaoClick();
    EXPECT_EQ(j.boxes.texts(), QStringList{u"Lote não pesquisado."_s});
    j.abreLote(u"7"_s);
    j.boxes.clear();
    j.w->bttImpressao->click();
    EXPECT_EQ(j.boxes.texts(), QStringList{u"Lote não possui itens cortados."_s});
    EXPECT_FALSE(mostrou);
}

TEST(TfrmCorte, SubstituicaoPelaJanela)
{
    Janela j;
    j.abreLote(u"7"_s);
    j.w->nvbSubstituicao->click();
    EXPECT_FALSE(j.w->pnlCorte->isVisible());
    QTableWidget *g = j.w->grdSubstituicao;
    ASSERT_EQ(g->rowCount(), 1);
    // Rows are grouped by product here, so a single order number would not apply and its column
    // stays hidden.
    EXPECT_TRUE(g->isColumnHidden(TfrmCorte::SubPedido));
    // Changing the cell is enough to start the lookup. An unknown code is reported and wiped from
    // the cell.
    g->item(0, TfrmCorte::SubProdSub)->setText(u"999"_s);
    EXPECT_EQ(j.boxes.texts(), QStringList{u"Produto não cadastrado"_s});
    EXPECT_TRUE(g->item(0, TfrmCorte::SubProdSub)->text().isEmpty());
    // A known code fills in the description and proposes the full 13 ordered, not just the 3 that
    // are short.
    g->item(0, TfrmCorte::SubProdSub)->setText(u"200"_s);
    EXPECT_EQ(g->item(0, TfrmCorte::SubDescricaoSub)->text(), u"FEIJAO 1KG"_s);
    EXPECT_EQ(g->item(0, TfrmCorte::SubQtdSub)->text(), u"13,000"_s);
    j.boxes.clear();
    j.boxes.answerYes();
    j.w->btnSubstituir->click();
    EXPECT_EQ(j.boxes.texts(),
              (QStringList{u"ANA, deseja realmente substituir os produtos indicados?"_s,
                           u"Substituição dos produtos efetuada com sucesso!"_s}));
    // Order 502 keeps its quantity of 6, now for product 200 instead of 100.
    EXPECT_EQ(j.itens(502), u"1:200:6:N:57"_s);
    EXPECT_EQ(g->rowCount(), 0); // product 200 is covered by its stock

    // Detailing by order and showing all items gives one row for each of the three orders and
    // brings the customer column into view. The choices take effect with the search.
    j.w->rdbDestacaPedido->click();
    j.w->rdbExibeTodos->click();
    j.w->btnPesquisar->click();
    EXPECT_EQ(g->rowCount(), 3);
    EXPECT_FALSE(g->isColumnHidden(TfrmCorte::SubCliente));
}

TEST(TfrmCorte, Picture)
{
    Janela j;
    j.abreLote(u"7"_s);
    j.salva(u"frm_corte"_s);
    j.w->nvbSubstituicao->click();
    j.w->rdbDestacaPedido->click();
    // The grid needs this search after the switch to detail by order, before a cell of its first
    // row is filled in.
    j.w->btnPesquisar->click();
    j.w->grdSubstituicao->item(0, TfrmCorte::SubProdSub)->setText(u"200"_s);
    j.salva(u"frm_corte_substituicao"_s);
}

} // namespace
