#include "sales/condicoes_pda_pedido.h"

#include "commercial/commercial_schema.h"
#include "framework/app/app_schema.h"
#include "framework/db/database.h"
#include "framework/testing/test_database.h"
#include "sales/sales_schema.h"
#include "salesforce/salesforce_schema.h"
#include "stock/stock_schema.h"

#include <gtest/gtest.h>

using namespace tarvo;
using namespace tarvo::sales;
using namespace Qt::StringLiterals;

namespace {

TEST(CondicoesPdaPedido, FixedDiscountAndBonusQuantityAtThreeDecimals)
{
    struct Case {
        double percentual, base, esperado;
    };
    for (const Case &c : {Case{5, 12.34, 0.617}, Case{10, 9.99, 0.999}, Case{0, 12.34, 0}})
        EXPECT_DOUBLE_EQ(DescontoFixoItem(c.percentual, c.base), c.esperado) << c.base;
    for (const Case &c : {Case{10, 24, 2.4}, Case{12.5, 7, 0.875}, Case{3, 0.35, 0.011}})
        EXPECT_DOUBLE_EQ(QtdBonificacaoItem(c.percentual, c.base), c.esperado) << c.base;
}

TEST(CondicoesPdaPedido, FixedDiscountAndBonusExcludeEachOther)
{
    // The discount exit runs, then the bonus exit.
    struct Case {
        const char *nome;
        DescontoBonificacaoItem antes;
        bool bloqueiaBonus, bloqueiaDesconto;
        DescontoBonificacaoItem depois;
    };
    for (const Case &c : {
             Case{"discount chosen", {5, 0, 2.4}, true, false, {5, 0, 0}},
             Case{"bonus chosen", {5, 10, 2.4}, true, true, {0, 10, 0}},
             Case{"bonus alone", {0, 10, 2.4}, false, true, {0, 10, 2.4}},
             Case{"neither", {0, 0, 0}, false, false, {0, 0, 0}},
         }) {
        SCOPED_TRACE(c.nome);
        DescontoBonificacaoItem item = c.antes;
        EXPECT_EQ(SaidaDescontoFixo(item), c.bloqueiaBonus);
        EXPECT_EQ(SaidaBonificacao(item), c.bloqueiaDesconto);
        EXPECT_DOUBLE_EQ(item.PERC_DESCONTO_INTDUAL, c.depois.PERC_DESCONTO_INTDUAL);
        EXPECT_DOUBLE_EQ(item.PERC_BONIFICACAO_INTDUAL, c.depois.PERC_BONIFICACAO_INTDUAL);
        EXPECT_DOUBLE_EQ(item.QTD_BONIFICACAO_INTDUAL, c.depois.QTD_BONIFICACAO_INTDUAL);
    }
    EXPECT_TRUE(OfereceBonificacao(true, 12, 0));
    EXPECT_FALSE(OfereceBonificacao(false, 12, 0));
    EXPECT_FALSE(OfereceBonificacao(true, 0, 0));
    EXPECT_FALSE(OfereceBonificacao(true, 12, 5));
}

TEST(CondicoesPdaPedido, ServiceChargeIsAddedToThePriceAndTakenOffAgain)
{
    const ServicoAgregado percentual{1, u"FRETE EXPRESSO"_s, 1, 10};
    const ServicoAgregado fixo{2, u"EMBALAGEM"_s, 0, 1.5};
    PrecoServicoItem item;
    item.VR_VENDA_ORIG = 20;
    item.VR_UNIT = 20;
    item.QTD = 3;
    item.VR_TOTAL = 60;

    AplicaServicoAgregado(item, percentual, true); // no service on the item yet
    EXPECT_DOUBLE_EQ(item.VR_UNIT, 20);

    struct Passo {
        const char *nome;
        double vlrServ, vrUnit, semServico, total;
    };
    const Passo passos[] = {{"10 % on 20,00", 2, 22, 20, 66},
                            {"then a fixed 1,50", 1.5, 21.5, 20, 64.5},
                            {"cleared", 0, 20, 0, 60}};
    item.COD_SERV = 1;
    AplicaServicoAgregado(item, percentual, true);
    for (const Passo &p : passos) {
        SCOPED_TRACE(p.nome);
        if (p.nome == passos[1].nome) {
            item.COD_SERV = 2;
            AplicaServicoAgregado(item, fixo, true);
        } else if (p.nome == passos[2].nome) {
            LimpaServicoAgregado(item);
            EXPECT_EQ(item.COD_SERV, 0);
        }
        EXPECT_DOUBLE_EQ(item.VLR_SERV, p.vlrServ);
        EXPECT_DOUBLE_EQ(item.VR_UNIT, p.vrUnit);
        EXPECT_DOUBLE_EQ(item.VR_VENDA_ORIG, p.vrUnit);
        EXPECT_DOUBLE_EQ(item.VR_UNIT_SEM_SERVICO, p.semServico);
        EXPECT_DOUBLE_EQ(item.VR_TOTAL.value(), p.total);
    }

    PrecoServicoItem semTotal;
    semTotal.COD_SERV = 1;
    semTotal.VR_VENDA_ORIG = 20;
    AplicaServicoAgregado(semTotal, percentual, false);
    EXPECT_DOUBLE_EQ(semTotal.VR_UNIT, 22);
    EXPECT_FALSE(semTotal.VR_TOTAL.has_value());
}

// Company 1: payment terms 10 and 11 every 30 days, 20 every 15; customer 7 pays by term 10,
// customer 8 by term 20. Payment forms 1 DINHEIRO, 2 BOLETO, 3 CHEQUE (company 2 has 4 PIX and
// its own term 11 every 15 days). Handheld terms: BOLETO in 30 days up to 1.000,00 (twice),
// BOLETO in 15 days from 1.000,01, CHEQUE in 15 days and DINHEIRO at term 10 up to 1.000,00.
// Product 201 has fixed discounts, bonus rules and services 1 and 2; 202 has service 2.
class CondicoesPdaPedidoBanco : public ::testing::Test {
protected:
    tarvo::testing::TestDatabase t{{app::registerAppSchema, commercial::registerCommercialSchema,
                                    stock::registerStockSchema, sales::registerSalesSchema,
                                    salesforce::registerSalesforceSchema}};
    db::Database &db = t.db();

    CondicoesPdaPedidoBanco()
    {
        db.exec(u"INSERT INTO TCPG (COD_EMP, COD_PAGTO, INTERVALO) VALUES"
                " (1, 10, 30), (1, 11, 30), (1, 20, 15), (2, 11, 15)"_s);
        db.exec(u"INSERT INTO TCLIENTES (COD_EMP, COD_CLI, CPG) VALUES (1, 7, 10), (1, 8, 20)"_s);
        db.exec(u"INSERT INTO PV_FPG (COD_EMP, COD_FPG, DESCRICAO) VALUES (1, 1, 'DINHEIRO'),"
                " (1, 2, 'BOLETO'), (1, 3, 'CHEQUE'), (2, 4, 'PIX')"_s);
        prazo(1, u"2"_s, 0, 1000, u"11"_s, u"30 DIAS"_s, u"2|11"_s);
        prazo(2, u"2"_s, 1000.01, 5000, u"20"_s, u"15 DIAS"_s, u"2|20"_s);
        prazo(3, u"3"_s, 0, 1000, u"20"_s, u"15 DIAS"_s, u"3|20"_s);
        prazo(4, u"1"_s, 0, 1000, u"10"_s, u"A VISTA"_s, u"1|10"_s);
        prazo(5, u"2"_s, 0, 1000, u"11"_s, u"30 DIAS"_s, u"2|11"_s);
        db.exec(u"INSERT INTO PDAS_DESCONTOS (COD_EMP, COD_PROD, PERC_DESCONTO) VALUES"
                " (1, 201, 5), (1, 201, 2.5), (1, 201, 10), (2, 201, 7)"_s);
        db.exec(u"INSERT INTO PDAS_BONIFICACOES (COD_EMP, COD_PROD, MULTIPLOS, PERC_BONIFICACAO)"
                " VALUES (1, 201, 6, 10), (1, 201, 10, 5), (1, 202, 0.8, 3), (2, 201, 1, 50)"_s);
        db.exec(u"INSERT INTO TSERVICO (COD_EMP, COD_SERV, DESCRICAO, TIPO_COBRANCA, VLR_COBRANCA)"
                " VALUES (1, 1, 'FRETE EXPRESSO', 1, 10), (1, 2, 'EMBALAGEM', 0, 1.5),"
                " (1, 3, 'MONTAGEM', 0, 5), (2, 1, 'OUTRA', 0, 1)"_s);
        db.exec(u"INSERT INTO TSERVICO_PRODUTOS (COD_EMP, COD_SERV, COD_PROD) VALUES"
                " (1, 1, 201), (1, 2, 201), (1, 2, 202), (2, 1, 201)"_s);
    }
    void prazo(int key, const QString &form, double from, double to, const QString &term,
               const QString &description, const QString &integration)
    {
        db.exec(u"INSERT INTO PDAS_PRAZOS (COD_INTERVALO, COD_TIPODOCTO_INTEGRACAO, VALORINICIAL,"
                " VALORFINAL, COD_PRAZOPAGAMENTO_INTEGRACAO, PRAZOPAGAMENTO, CODIGOINTEGRACAORY)"
                " VALUES (?, ?, ?, ?, ?, ?, ?)"_s,
                {key, form, from, to, term, description, integration});
    }
};

TEST_F(CondicoesPdaPedidoBanco, DiscountListsTheCompanyPercentagesInOrder)
{
    EXPECT_EQ(DescontosFixosProduto(db, 1, 201), (QList<double>{2.5, 5, 10}));
    EXPECT_EQ(DescontosFixosProduto(db, 2, 201), (QList<double>{7}));
    EXPECT_TRUE(DescontosFixosProduto(db, 1, 202).isEmpty());
}

TEST_F(CondicoesPdaPedidoBanco, BonusListsOnlyMultiplesThatDivideTheQuantity)
{
    struct Case {
        int produto;
        double qtd;
        QList<double> percentuais;
    };
    for (const Case &c : {Case{201, 12, {10}}, Case{201, 30, {5, 10}}, Case{201, 7, {}},
                          Case{202, 2.4, {3}}, Case{202, 2.5, {}}}) {
        SCOPED_TRACE(c.qtd);
        EXPECT_EQ(BonificacoesProduto(db, 1, c.produto, c.qtd), c.percentuais);
    }
}

TEST_F(CondicoesPdaPedidoBanco, ServicesOfTheProductOrOfAnyProduct)
{
    const auto codigos = [this](int company, int product) {
        QList<int> c;
        for (const ServicoAgregado &s : CarregaServicosAgregados(db, company, product))
            c << s.COD_SERV;
        return c;
    };
    EXPECT_EQ(codigos(1, 201), (QList<int>{1, 2}));
    EXPECT_EQ(codigos(1, 202), (QList<int>{2}));
    EXPECT_EQ(codigos(1, 0), (QList<int>{1, 2}));
    const QList<ServicoAgregado> outra = CarregaServicosAgregados(db, 2, 201);
    ASSERT_EQ(outra.size(), 1);
    EXPECT_EQ(outra[0].DESCRICAO, u"OUTRA"_s);
    const ServicoAgregado frete = CarregaServicosAgregados(db, 1, 201).first();
    EXPECT_EQ(frete.TIPO_COBRANCA, 1);
    EXPECT_DOUBLE_EQ(frete.VLR_COBRANCA, 10);
}

TEST_F(CondicoesPdaPedidoBanco, PaymentFormsOfTheOrderValueAndCustomerInterval)
{
    struct Case {
        const char *nome;
        CondicaoPedidoPda condicao;
        QList<int> formas;
    };
    for (const Case &c : {
             Case{"all forms", {1, 7, 500, false}, {1, 2, 3}},
             Case{"30 days, 500,00", {1, 7, 500, true}, {1, 2}},
             Case{"15 days, 500,00", {1, 8, 500, true}, {3}},
             Case{"15 days, 2.000,00", {1, 8, 2000, true}, {2}},
             Case{"no band", {1, 7, 9000, true}, {}},
         }) {
        SCOPED_TRACE(c.nome);
        QList<int> formas;
        for (const FormaPagamentoPda &f : FormasPagamentoPedido(db, c.condicao))
            formas << f.COD_FPG;
        EXPECT_EQ(formas, c.formas);
    }
}

TEST_F(CondicoesPdaPedidoBanco, PaymentTermsOfAFormInTheOrderBand)
{
    struct Case {
        const char *nome;
        CondicaoPedidoPda condicao;
        int forma;
        QStringList prazos;
    };
    for (const Case &c : {
             Case{"every row", {1, 7, 500, false}, 2, {u"11"_s, u"11"_s}},
             Case{"distinct, 30 days", {1, 7, 500, true}, 2, {u"11"_s}},
             Case{"15 days", {1, 8, 500, true}, 2, {}},
             Case{"upper band", {1, 8, 1000.01, false}, 2, {u"20"_s}},
         }) {
        SCOPED_TRACE(c.nome);
        QStringList prazos;
        for (const PrazoPagamentoPda &p : PrazosPagamentoForma(db, c.condicao, c.forma))
            prazos << p.COD_PRAZOPAGAMENTO_INTEGRACAO;
        EXPECT_EQ(prazos, c.prazos);
    }
    EXPECT_EQ(PrazosPagamentoForma(db, {1, 7, 500, true}, 2).first().PRAZOPAGAMENTO, u"30 DIAS"_s);
}

TEST_F(CondicoesPdaPedidoBanco, ClosingPicksTheOrderFormTheHandheldCodeOrTheFirst)
{
    const QList<FormaPagamentoPda> formas{{1, u"DINHEIRO"_s}, {2, u"BOLETO"_s}};
    struct Case {
        int codFpg;
        QString integracao;
        QList<FormaPagamentoPda> formas;
        int esperada;
    };
    for (const Case &c : {Case{3, u"2|20"_s, formas, 3}, Case{0, u"3|20"_s, formas, 3},
                          Case{0, u""_s, formas, 1}, Case{0, u""_s, {}, 0}}) {
        SCOPED_TRACE(c.esperada);
        EXPECT_EQ(FormaPagamentoFechamento(db, c.codFpg, c.integracao, c.formas), c.esperada);
    }
}

} // namespace
