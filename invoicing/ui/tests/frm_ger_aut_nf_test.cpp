#include "invoicing/ui/frm_cons_transp.h"
#include "invoicing/ui/frm_fec_lot.h"
#include "invoicing/ui/frm_ger_aut_nf.h"

#include "framework/db/database.h"
#include "framework/db/ry_application_context.h"
#include "framework/testing/layout_check.h"
#include "framework/testing/scripted_messages.h"
#include "framework/ui/form_registry.h"
#include "catalogue/catalogue_schema.h"
#include "commercial/commercial_schema.h"
#include "commissions/commissions_schema.h"
#include "framework/app/app_schema.h"
#include "framework/testing/test_database.h"
#include "inventory/inventory_schema.h"
#include "invoicing/invoicing_schema.h"
#include "invoicing/tests/support/fiscal_fixture.h"
#include "logistics/logistics_schema.h"
#include "nfe/nfe_schema.h"
#include "pricing/pricing_schema.h"
#include "receivables/receivables_schema.h"
#include "sales/sales_schema.h"
#include "stock/stock_schema.h"
#include "invoicing/ui/invoicing_windows.h"
#include "logistics/lote_composicao.h"
#include "sales/impressao_pedido.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QImage>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QTableWidget>

#include "framework/ui/frm_ajuda.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>

using namespace tarvo;
using namespace tarvo::invoicing;
using namespace Qt::StringLiterals;
using F = tarvo::invoicing::testing::FiscalFixture;
using tarvo::testing::ScriptedMessages;

namespace {

// Batch 7 of the fiscal fixture's company: orders 40 to 43 of the SP company customer with
// delivery sequences 4 to 1, all finalised and waiting for their invoice.
class JanelasEmissao : public ::testing::Test {
protected:
    JanelasEmissao()
    {
        F::seed(db());
        db::TRyApplicationContext::ResetForTesting();
        db::TRyApplicationContextCompanyData company;
        company.companyCode = 1;
        db::TRyApplicationContext::SetCompanyData(company);
        db::TRyApplicationContextUserData user;
        user.userCode = 1;
        user.name = u"FATURISTA"_s;
        db::TRyApplicationContext::SetUserData(user);
        db::TRyApplicationContext::SetConnections(&db());
        db().exec(u"INSERT INTO VD_PARAMETRO (TIPOFORMPED, TIPO_IMP_PED_VDA) VALUES ('1', '01')"_s);
        db().exec(u"INSERT INTO CR_PARAMETROS (HAB_DEF_VENC_PED) VALUES ('N')"_s);
        db().exec(u"INSERT INTO TCPG (COD_EMP, COD_PAGTO, DESCRICAO, TIPO_VENCIMENTO) VALUES"
                  " (1, 1, 'A VISTA', 0)"_s);
        db().exec(u"INSERT INTO TCPG_ITENS (COD_EMP, COD_PAGTO, PARCELA, PERC_PARCELA, INTERVALO)"
                  " VALUES (1, 1, 1, 100, 0)"_s);
        db().exec(u"UPDATE TCLIENTES SET CNPJ = '11222333000181', NOME_FANTASIA = 'MERCADO BOM"
                  " PRECO' WHERE COD_CLI = 2"_s);
        db().exec(u"UPDATE NF_PARAMETROS SET SEGREGA_PED_FILIAL = 'N', ORIGEM_CFOP_NF = 'M'"_s);
        db().exec(u"UPDATE VD_TIPOMOVTO SET APELIDO = 'VENDA', TIPO = 'S', ATIVO = 'S',"
                  " HAB_VENDA = 'S'"_s);
        db().exec(u"INSERT INTO VD_LOTE_CADPED (COD_EMP, COD_LOTE, SITUACAO) VALUES (1, 7, '0')"_s);
        for (int n = 0; n < 4; ++n) {
            db().exec(u"INSERT INTO PV_PEDIDO (COD_EMP, COD_PED, COD_DIV, COD_CLI, COD_VEND,"
                      " COD_PAGTO, DATA, SITUACAO, VR_PEDIDO, TIPO_MOVTO, COD_LOTE, SEQ_ENTREGA,"
                      " GERAUTNF) VALUES (1, ?, 1, 2, 1, 1, ?, 'F', 10, 10, 7, ?, '0')"_s,
                      {40 + n, QDateTime(QDate::currentDate(), QTime(9, 0)), 4 - n});
            db().exec(u"INSERT INTO PV_PEDIDO_ENDERECO (COD_EMP, COD_PED, UF) VALUES (1, ?, 'SP')"_s,
                      {40 + n});
            db().exec(u"INSERT INTO PV_PED_ITEM (COD_EMP, COD_PED, ITEM, COD_PROD, UNID, QTD,"
                      " VR_UNIT, DESCONTO, VR_TOTAL, TIPO_OPER, CANCELADO) VALUES"
                      " (1, ?, 1, '200', 'UN', 1, 10, 0, 10, 'VDA', 'N')"_s,
                      {40 + n});
        }
        forgetFormClasses();
        registerInvoicingWindows();
    }
    ~JanelasEmissao() override { db::TRyApplicationContext::ResetForTesting(); }

    static std::vector<int> pedidos(const QTableWidget *g)
    {
        std::vector<int> out;
        for (int r = 0; r < g->rowCount(); ++r)
            out.push_back(g->item(r, 1)->text().toInt());
        return out;
    }
    static void foto(QWidget *w, const char *nome)
    {
        QCoreApplication::processEvents();
        tarvo::testing::expectFitsClerkScreens(w, QString::fromLatin1(nome));
    }

    db::Database &db() { return t.db(); }
    // The fiscal fixture's areas and the batches' itineraries and vehicles.
    tarvo::testing::TestDatabase t{
        {app::registerAppSchema, commercial::registerCommercialSchema,
         registerInvoicingSchema, receivables::registerReceivablesSchema,
         sales::registerSalesSchema, stock::registerStockSchema,
         catalogue::registerCatalogueSchema, inventory::registerInventorySchema,
         nfe::registerNfeSchema, commissions::registerCommissionsSchema,
         pricing::registerPricingSchema, logistics::registerLogisticsSchema}};
    ScriptedMessages caixas;
};

TEST_F(JanelasEmissao, ASearchIncludeAllAndRunInvoiceEveryOrder)
{
    db().exec(u"UPDATE TCLIENTES SET TIPO_VENDA = '2' WHERE COD_CLI = 2"_s);
    db().exec(u"UPDATE PV_PEDIDO SET COD_CLI = 1 WHERE COD_PED = 43"_s);
    db().exec(u"UPDATE TCLIENTES SET CNPJ = '52998224725', IE = 'ISENTO' WHERE COD_CLI = 1"_s);
    TfrmGerAutNF w(db(), 1);
    w.show();
    w.btnPesquisarClick();
    EXPECT_EQ(pedidos(w.grdPedidos), (std::vector<int>{40, 41, 42, 43}));
    // The customer with a fiscal pending stays in the found list; the person is asked about.
    caixas.answerYes();
    w.btnIncluiTodosClick();
    EXPECT_EQ(caixas.texts().count(u"Não é possivel gerar NF, Cliente com pendência fiscal!"_s), 3);
    EXPECT_EQ(pedidos(w.grdGerar), (std::vector<int>{43}));
    EXPECT_EQ(pedidos(w.grdPedidos), (std::vector<int>{40, 41, 42}));
    foto(&w, "frm_ger_aut_nf");

    caixas.clear();
    w.chkSemFrete->setChecked(true);
    w.chkSemFreteClick();
    caixas.answerYes();
    w.btnGerarClick();
    EXPECT_EQ(caixas.texts(), (QStringList{u"Deseja gerar Nota Fiscal?"_s,
                                           u"Processo de Geração Automática de Notas Fiscais"
                                           " concluída"_s}));
    EXPECT_EQ(db().scalar(u"SELECT COD_PED FROM NF_PEDIDO"_s).toInt(), 43);
    EXPECT_EQ(w.grdGerar->rowCount(), 0);
    // The new search no longer lists the invoiced order.
    EXPECT_EQ(pedidos(w.grdPedidos), (std::vector<int>{40, 41, 42}));
}

// A run that made no invoice does not say it concluded: it says none was made and why, per
// order, with the refusal the invoice routine gave.
TEST_F(JanelasEmissao, ARunThatMadeNoInvoiceSaysSoWithTheReasonPerOrder)
{
    db().exec(u"UPDATE TCLIENTES SET TIPO_VENDA = '2' WHERE COD_CLI = 2"_s);
    db().exec(u"UPDATE PV_PEDIDO SET COD_CLI = 1 WHERE COD_PED = 43"_s);
    db().exec(u"UPDATE TCLIENTES SET CNPJ = '52998224725', IE = 'ISENTO' WHERE COD_CLI = 1"_s);
    TfrmGerAutNF w(db(), 1);
    w.show();
    w.btnPesquisarClick();
    caixas.answerYes();
    w.btnIncluiTodosClick();
    ASSERT_EQ(pedidos(w.grdGerar), (std::vector<int>{43}));
    // The order's delivery address is gone after it was listed: the invoice routine refuses it.
    db().exec(u"DELETE FROM PV_PEDIDO_ENDERECO WHERE COD_PED = 43"_s);
    caixas.clear();
    w.chkSemFrete->setChecked(true);
    w.chkSemFreteClick();
    caixas.answerYes();
    w.btnGerarClick();
    EXPECT_EQ(db().scalar(u"SELECT COUNT(*) FROM NF_PEDIDO"_s).toInt(), 0);
    ASSERT_EQ(caixas.count(), 3) << caixas.texts().join(u" | "_s).toStdString();
    const QString recusa = caixas.shown().at(1).text;
    EXPECT_EQ(recusa, u"Este pedido de venda não existe para este cliente"_s);
    EXPECT_EQ(caixas.shown().at(1).icon, MessageIcon::Error);
    EXPECT_EQ(caixas.last().text, u"Processo de Geração Automática de Notas Fiscais concluído sem"
                                  " gerar nenhuma nota fiscal!\nPedido 43: "_s +
                                      recusa.simplified());
    EXPECT_EQ(caixas.last().icon, MessageIcon::Error);
    EXPECT_FALSE(caixas.texts().contains(u"Processo de Geração Automática de Notas Fiscais"
                                         " concluída"_s));
}

// An order invoiced on another workstation after the search: pressing "Adicionar NF" searches
// again, so the orders already moved in go back to the found list; otherwise the lists stay.
TEST_F(JanelasEmissao, AnOrderInvoicedMeanwhileSearchesAgainWhenAdicionarHasTheFocus)
{
    struct Caso {
        const char *nome;
        bool focoNoBotao;
        std::vector<int> encontrados;
        std::vector<int> aGerar;
    };
    const std::vector<Caso> casos{
        {"focus on the button", true, {41, 42, 43}, {}},
        {"focus on the list", false, {40, 42, 43}, {41}},
    };
    const auto seleciona = [](QTableWidget *g, int codPed) {
        for (int r = 0; r < g->rowCount(); ++r)
            if (g->item(r, 1)->text().toInt() == codPed)
                g->setCurrentCell(r, 1);
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        TfrmGerAutNF w(db(), 1);
        w.show();
        w.btnPesquisarClick();
        seleciona(w.grdPedidos, 41);
        w.btnAdicionarClick();
        ASSERT_EQ(pedidos(w.grdGerar), (std::vector<int>{41}));
        db().exec(u"INSERT INTO NF_LANC (COD_EMP, COD_DIV, COD_LANC, FLAG) VALUES"
                  " (1, 1, 90, 'A')"_s);
        db().exec(u"INSERT INTO NF_PEDIDO (COD_EMP, COD_DIV, COD_LANC, COD_PED) VALUES"
                  " (1, 1, 90, 40)"_s);
        seleciona(w.grdPedidos, 40);
        if (c.focoNoBotao)
            w.btnAdicionar->setFocus();
        else
            w.grdPedidos->setFocus();
        caixas.clear();
        w.btnAdicionar->click();
        EXPECT_EQ(caixas.texts(), QStringList{u"NF já foi emitida para o pedido 40. Por favor,"
                                              " selecione um novo pedido!"_s});
        EXPECT_EQ(pedidos(w.grdPedidos), c.encontrados);
        EXPECT_EQ(pedidos(w.grdGerar), c.aGerar);
        db().exec(u"DELETE FROM NF_PEDIDO"_s);
        db().exec(u"DELETE FROM NF_LANC"_s);
    }
}

TEST_F(JanelasEmissao, TheCarrierSearchSetsTheRunsCarrier)
{
    db().exec(u"INSERT INTO NF_TRANSP (COD_EMP, COD_TRANSP, RAZAO_SOCIAL, PLACA, UF_PLACA, CNPJ)"
              " VALUES (1, 5, 'TRANSPORTES RAPIDO', 'ABC1D23', 'SP', '11222333000181'),"
              " (1, 6, 'LOGISTICA NORTE', 'XYZ9K87', 'MG', NULL)"_s);
    TfrmGerAutNF w(db(), 1);
    w.show();
    w.btnConsTransp->click();
    auto *busca = w.findChild<TfrmConsTransp *>();
    ASSERT_NE(busca, nullptr);
    EXPECT_EQ(busca->windowTitle(), u":: Consulta Trasportadora ::"_s);
    busca->rdbPlaca->setChecked(true);
    busca->edtPesquisa->setText(u"xyz"_s);
    ASSERT_EQ(busca->grdTransp->rowCount(), 1);
    // The current carrier reaches the run while the clerk still searches.
    EXPECT_EQ(w.cmbTransportadora->currentData().toInt(), 6);
    busca->Seleciona();
    EXPECT_EQ(w.cmbTransportadora->currentData().toInt(), 6);
    EXPECT_EQ(w.edtPlaca->text(), u"XYZ9K87"_s);
    EXPECT_EQ(w.edtUfTransp->text(), u"MG"_s);
}

TEST_F(JanelasEmissao, TheLoadButtonHandsTheBatchOverToTheComposition)
{
    db().exec(u"INSERT INTO LG_VEICULO (COD_EMP, COD_VEI, MODELO, PLACA) VALUES"
              " (1, 4, 'BAU', 'ABC1D23')"_s);
    db().exec(u"INSERT INTO LG_ITINERARIO (COD_EMP, ITNCOD, ITNDES) VALUES (1, 3, 'NORTE')"_s);
    db().exec(u"UPDATE VD_LOTE_CADPED SET COD_VEI = 4, ITN_COD = 3"_s);
    db().exec(u"UPDATE PV_PEDIDO SET NF = 900, COD_FIL_NF = 1, SERIE = '1' WHERE COD_PED = 42"_s);
    TfrmFecLot w(db(), 1);
    w.EscolheLote = [] { return 7; };
    w.show();
    w.btnPesquisaLoteClick();
    logistics::EsqueceLoteComposicao();
    w.btnRomaneioClick();
    const std::optional<logistics::LoteComposicao> lote = logistics::LoteParaComposicao();
    ASSERT_TRUE(lote.has_value());
    EXPECT_EQ(lote->codVei.toInt(), 4);
    EXPECT_EQ(lote->itnCod.toInt(), 3);
    std::vector<int> ordem;
    for (const logistics::PedidoLoteComposicao &p : lote->pedidos)
        ordem.push_back(p.codPed);
    EXPECT_EQ(ordem, (std::vector<int>{43, 42, 41, 40})); // delivery sequence
    EXPECT_EQ(lote->pedidos[1].nf, 900);
    logistics::EsqueceLoteComposicao();
}

TEST_F(JanelasEmissao, BatchClosingPrintsTheSelectionOrTheBatchAndSendsItToEmission)
{
    TfrmFecLot w(db(), 1);
    w.EscolheLote = [] { return 7; };
    std::vector<int> impressos;
    w.ImprimePedido = [&](const sales::ContextoImpressaoPedido &c) {
        impressos.push_back(c.pedido.COD_PED);
    };
    w.show();
    w.btnPesquisaLoteClick();
    ASSERT_EQ(w.grdNotas->rowCount(), 4);
    EXPECT_EQ(w.grdNotas->item(0, 2)->text(), u"43"_s); // delivery sequence 1 first
    foto(&w, "frm_fec_lot");

    auto *sel = w.grdNotas->selectionModel();
    for (int r : {0, 2, 3})
        sel->select(w.grdNotas->model()->index(r, 0),
                    QItemSelectionModel::Select | QItemSelectionModel::Rows);
    w.btnPedidosClick();
    std::sort(impressos.begin(), impressos.end());
    EXPECT_EQ(impressos, (std::vector<int>{40, 41, 43}));
    impressos.clear();
    w.grdNotas->clearSelection();
    w.btnPedidosClick();
    EXPECT_EQ(impressos, (std::vector<int>{43, 42, 41, 40}));

    // Invoiced by their own branch at once, in delivery sequence, with no way to take them out.
    db().exec(u"UPDATE NF_PARAMETROS SET IND_DIRETA_NF_FECLOTE = 'S'"_s);
    TfrmGerAutNF *emissao = w.btnGerarNFsClick();
    ASSERT_NE(emissao, nullptr);
    EXPECT_TRUE(caixas.empty()) << caixas.texts().join(u" | "_s).toStdString();
    EXPECT_EQ(pedidos(emissao->grdGerar), (std::vector<int>{43, 42, 41, 40}));
    EXPECT_FALSE(emissao->btnRetirar->isVisible());
    EXPECT_FALSE(emissao->btnPesquisar->isEnabled());
    foto(emissao, "frm_ger_aut_nf_lote");
    emissao->close();

    caixas.answerNo();
    w.btnFecharLoteClick();
    EXPECT_EQ(db().scalar(u"SELECT SITUACAO FROM VD_LOTE_CADPED WHERE COD_LOTE = 7"_s).toString(),
              u"0"_s);
    EXPECT_EQ(w.grdNotas->rowCount(), 4);
}

} // namespace

TEST_F(JanelasEmissao, F1AndAjudaOpenTheWindowsHelp)
{
    TfrmGerAutNF w(db(), 1);
    QStringList chaves;
    TfrmTemplateAjuda::setModalRunner([&](TfrmTemplateAjuda &j) { chaves << j.helpKey(); });
    w.show();
    QApplication::setActiveWindow(&w);
    QCoreApplication::processEvents();
    w.btnAjuda->click();
    QTest::keyClick(&w, Qt::Key_F1);
    TfrmTemplateAjuda::setModalRunner({});
    EXPECT_EQ(chaves, (QStringList{u"TfrmGerAutNF"_s, u"TfrmGerAutNF"_s}));
}
