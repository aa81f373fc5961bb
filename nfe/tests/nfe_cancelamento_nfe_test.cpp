#include "nfe/tdm_cancelamento_nfe.h"

#include "commercial/commercial_schema.h"
#include "framework/app/app_schema.h"
#include "framework/core/errors.h"
#include "framework/core/rounding.h"
#include "framework/db/database.h"
#include "framework/db/ry_application_context.h"
#include "framework/db/transaction.h"
#include "framework/testing/test_database.h"
#include "nfe/nfe_schema.h"
#include "nfe/tdm_nfe.h"
#include "receivables/receivables_schema.h"
#include "receivables/tdm_crp.h"
#include "sales/sales_schema.h"
#include "sales/tdm_venda.h"
#include "stock/stock_routines.h"
#include "stock/stock_schema.h"

#include <gtest/gtest.h>

using namespace tarvo;
using namespace tarvo::nfe;
using namespace Qt::StringLiterals;
using tarvo::testing::TestDatabase;

namespace {

// Company 1; payment terms of company 1:
//   10  30/30/40 % at 30, 60 and 90 days
//   11  33.33/33.33/33.34 % at 10, 20 and 30 days (100 % in all)
// Receivables parameters: title dated by the order's date (DATA_TITULO_CR 0), the payment
// term's plan (HAB_DEF_VENC_PED 'N'), boleto message "Desconto de R$ #VALOR até #DATA".
// The order (1, 100) is written by each test with the values it needs.

struct Fixture {
    // The stock movement writes the stock area's tables: its real schema.
    TestDatabase t{{app::registerAppSchema, commercial::registerCommercialSchema,
                    sales::registerSalesSchema, receivables::registerReceivablesSchema,
                    stock::registerStockSchema, registerNfeSchema}};
    std::unique_ptr<TdmNFe> nfe;
    std::unique_ptr<sales::Tdm_venda> venda;
    std::unique_ptr<receivables::Tdm_crp> crp;
    std::unique_ptr<TUdm_CancelamentoNFe> dm;
    const QDateTime now{QDate(2026, 4, 2), QTime(15, 45)};

    Fixture()
    {
        db::TRyApplicationContext::ResetForTesting();
        db::TRyApplicationContextCompanyData company;
        company.companyCode = 1;
        db::TRyApplicationContext::SetCompanyData(company);

        db::Database &db = t.db();
        db.setFixedClock(now);
        db.exec(u"INSERT INTO TCPG (COD_EMP, COD_PAGTO, DESCRICAO) VALUES (1, 10, '30/60/90'),"
                " (1, 11, '10/20/30')"_s);
        db.exec(u"INSERT INTO TCPG_ITENS (COD_EMP, COD_PAGTO, PARCELA, PERC_PARCELA, INTERVALO)"
                " VALUES (1, 10, 1, 30, 30), (1, 10, 2, 30, 60), (1, 10, 3, 40, 90),"
                " (1, 11, 1, 33.33, 10), (1, 11, 2, 33.33, 20), (1, 11, 3, 33.34, 30)"_s);
        db.exec(u"INSERT INTO CR_PARAMETROS (DATA_TITULO_CR, HAB_DEF_VENC_PED,"
                " MSG_INST_CAIXA_DESC_TOTAL) VALUES (0, 'N', 'Desconto de R$ #VALOR até #DATA')"_s);
        db.exec(u"INSERT INTO VD_PARAMETRO (CALC_ST_PEDIDO_VENDA) VALUES ('N')"_s);
        db.exec(u"INSERT INTO TCLIENTES (COD_EMP, COD_CLI, PESSOA_FJ) VALUES (1, 5, 'J')"_s);
        nfe = std::make_unique<TdmNFe>(db);
        venda = std::make_unique<sales::Tdm_venda>(db);
        crp = std::make_unique<receivables::Tdm_crp>(db);
        make();
    }

    // The modules read their parameter rows when they are made.
    void make()
    {
        dm.reset();
        crp->DataModuleCreate();
        dm = std::make_unique<TUdm_CancelamentoNFe>(*nfe, *venda, *crp);
        dm->DataModuleCreate();
    }

    struct Order {
        int paymentTerm = 10;
        double value = 100;
        double commission = 5;
        QVariant delivery = QDateTime(QDate(2026, 3, 5), QTime(0, 0));
        int discountKind = 0;
        QVariant discountPercent;
        QString autoInvoice = u"1"_s;
    };

    // Writes the order and runs the re-creation on it, the way the cancellation does.
    void recria(const Order &o)
    {
        t.db().exec(u"INSERT INTO PV_PEDIDO (COD_EMP, COD_PED, COD_DIV, COD_CLI, COD_PAGTO, DATA,"
                    " DT_ENTREGA, VR_PEDIDO, VR_COMISSAO, COD_VEND, USUARIO,"
                    " TIPO_PERC_DESC_TOTAL, PERC_DESC_TOTAL, GERAUTNF)"
                    " VALUES (1, 100, 2, 5, ?, ?, ?, ?, ?, 3, 'ANA', ?, ?, ?)"_s,
                    {o.paymentTerm, QDateTime(QDate(2026, 3, 1), QTime(10, 30)), o.delivery,
                     o.value, o.commission, o.discountKind, o.discountPercent, o.autoInvoice});
        dm->tbPedido.Close();
        dm->tbPedido.setSql(u"SELECT * FROM PV_PEDIDO WHERE COD_EMP = ? AND COD_PED = ?"_s);
        dm->tbPedido.setParams({1, 100});
        dm->tbPedido.Open();
        dm->tbCliente.Close();
        dm->tbCliente.setSql(u"SELECT * FROM TCLIENTES WHERE COD_EMP = ? AND COD_CLI = ?"_s);
        dm->tbCliente.setParams({1, 5});
        dm->tbCliente.Open();
        db::Transaction tx(t.db());
        dm->RecriaTituloReceberPedido(dm->tbPedido, dm->tb_cpg, dm->tb_cpg_it);
        tx.commit();
    }

    QVariant title(const QString &column)
    {
        return t.db().scalar(u"SELECT %1 FROM CR_TITULO WHERE COD_EMP = 1 AND COD_DIV = 2 AND"
                             " TITULO = 100 AND TIPO = 'PD' AND SERIE = '0'"_s.arg(column));
    }
    // One column of every instalment, in instalment order.
    QVariantList instalments(const QString &column)
    {
        QSqlQuery q = t.db().exec(u"SELECT %1 FROM CR_PARCELAS WHERE COD_EMP = 1 AND COD_DIV = 2"
                                  " AND TITULO = 100 AND TIPO = 'PD' AND SERIE = '0'"
                                  " ORDER BY PARCELA"_s.arg(column));
        QVariantList out;
        while (q.next())
            out << q.value(0);
        return out;
    }
    QList<double> amounts(const QString &column)
    {
        QList<double> out;
        for (const QVariant &v : instalments(column))
            out << ArredondaValor(v.toDouble(), 2);
        return out;
    }
    QList<QDate> dueDates()
    {
        QList<QDate> out;
        for (const QVariant &v : instalments(u"DT_VECTO"_s))
            out << db::toDate(v);
        return out;
    }
    double titleAmount(const QString &column)
    {
        return ArredondaValor(title(column).toDouble(), 2);
    }
};

QString trimmedText(const QVariant &v)
{
    return v.toString().trimmed();
}

} // namespace

TEST(NFeCancelamentoTitulo, PaymentTermPlanSplitsToTheCentAndTheLastTakesTheRest)
{
    Fixture f;
    f.recria({});

    EXPECT_EQ(trimmedText(f.title(u"TIPO"_s)), u"PD"_s);
    EXPECT_EQ(f.title(u"COD_CLI"_s).toInt(), 5);
    EXPECT_EQ(db::toDateTime(f.title(u"DATA"_s)), QDateTime(QDate(2026, 3, 1), QTime(10, 30)));
    EXPECT_EQ(f.titleAmount(u"VALOR"_s), 100.0);
    EXPECT_EQ(f.title(u"COD_PAGTO"_s).toInt(), 10);
    EXPECT_EQ(trimmedText(f.title(u"BOLETO"_s)), u"N"_s);
    EXPECT_EQ(trimmedText(f.title(u"SITUACAO"_s)), u"A"_s);
    EXPECT_EQ(f.title(u"USUARIO_INC"_s).toString(), u"ANA"_s);
    EXPECT_EQ(db::toDateTime(f.title(u"DT_INC"_s)), f.now);
    EXPECT_EQ(f.titleAmount(u"VR_COMISSAO"_s), 5.0);
    EXPECT_EQ(f.title(u"COD_VEND"_s).toInt(), 3);
    EXPECT_EQ(f.titleAmount(u"BC_COMISSAO"_s), 100.0);
    EXPECT_TRUE(f.title(u"VR_DESC_ORIG_PEDIDO"_s).isNull());

    EXPECT_EQ(f.instalments(u"PARCELA"_s), (QVariantList{1, 2, 3}));
    EXPECT_EQ(f.amounts(u"VR_PAR"_s), (QList<double>{30.00, 30.00, 40.00}));
    EXPECT_EQ(f.amounts(u"VR_COMISSAO"_s), (QList<double>{1.50, 1.50, 2.00}));
    // Due dates from the delivery date, whatever dates the title.
    const QList<QDate> due{QDate(2026, 4, 4), QDate(2026, 5, 4), QDate(2026, 6, 3)};
    EXPECT_EQ(f.dueDates(), due);
    QList<QDate> original;
    for (const QVariant &v : f.instalments(u"DT_VECTO_ORIG"_s))
        original << db::toDate(v);
    EXPECT_EQ(original, due);
    for (const QVariant &v : f.instalments(u"SITUACAO"_s))
        EXPECT_EQ(trimmedText(v), u"A"_s);
    for (const char *column : {"VR_DESC_ORIG_PEDIDO", "MSG_BOLETO"})
        for (const QVariant &v : f.instalments(QString::fromLatin1(column)))
            EXPECT_TRUE(v.isNull()) << column;
}

TEST(NFeCancelamentoTitulo, TheLastInstalmentIsTheRemainderOfAnOddAmount)
{
    Fixture f;
    Fixture::Order o;
    o.value = 100.01;
    f.recria(o);
    // 30 % of 100.01 is 30.003 → 30.00 twice; the last takes 40.01, not 40 % (40.004 → 40.00).
    EXPECT_EQ(f.amounts(u"VR_PAR"_s), (QList<double>{30.00, 30.00, 40.01}));
}

struct DateCase {
    const char *name;
    int dataTituloCr;
    bool withDelivery;
    QDate titleDate;
    QDate firstDue;
};

class NFeCancelamentoTituloDate : public ::testing::TestWithParam<DateCase> {};

TEST_P(NFeCancelamentoTituloDate, TitleDateAndDueDates)
{
    const DateCase &c = GetParam();
    Fixture f;
    f.t.db().exec(u"UPDATE CR_PARAMETROS SET DATA_TITULO_CR = ?"_s, {c.dataTituloCr});
    f.make();
    Fixture::Order o;
    if (!c.withDelivery)
        o.delivery = QVariant();
    f.recria(o);
    EXPECT_EQ(db::toDate(f.title(u"DATA"_s)), c.titleDate);
    EXPECT_EQ(f.dueDates().value(0), c.firstDue);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, NFeCancelamentoTituloDate,
    ::testing::Values(
        DateCase{"ByOrderDate", 0, true, QDate(2026, 3, 1), QDate(2026, 4, 4)},
        DateCase{"ByDelivery", 1, true, QDate(2026, 3, 5), QDate(2026, 4, 4)},
        // Without a delivery date both come from the order's date.
        DateCase{"ByDeliveryWithoutOne", 1, false, QDate(2026, 3, 1), QDate(2026, 3, 31)},
        DateCase{"ByOrderDateWithoutDelivery", 0, false, QDate(2026, 3, 1), QDate(2026, 3, 31)}),
    [](const ::testing::TestParamInfo<DateCase> &info) {
        return std::to_string(info.index) + "_" + info.param.name;
    });

TEST(NFeCancelamentoTitulo, OrderPlanOfThreeRecomputesTheTitleCommissionFromItsInstalments)
{
    Fixture f;
    f.t.db().exec(u"UPDATE CR_PARAMETROS SET HAB_DEF_VENC_PED = 'S'"_s);
    f.t.db().exec(u"INSERT INTO PV_PEDIDO_PARCELAS (COD_EMP, COD_PED, PARCELA, DT_VENCTO) VALUES"
                  " (1, 100, 1, '2026-03-20'), (1, 100, 2, '2026-04-20'),"
                  " (1, 100, 3, '2026-05-20'), (1, 101, 1, '2026-03-21')"_s);
    f.make();
    Fixture::Order o;
    o.commission = 10;
    f.recria(o);

    EXPECT_EQ(f.amounts(u"VR_PAR"_s), (QList<double>{33.33, 33.33, 33.34}));
    EXPECT_EQ(f.dueDates(),
              (QList<QDate>{QDate(2026, 3, 20), QDate(2026, 4, 20), QDate(2026, 5, 20)}));
    // 33.3333 % of 10.00 is 3.33; 99.9999 % is not 100, so the last instalment takes the
    // remainder, as the values do, and the title follows them.
    EXPECT_EQ(f.amounts(u"VR_COMISSAO"_s), (QList<double>{3.33, 3.33, 3.34}));
    EXPECT_EQ(f.titleAmount(u"VR_COMISSAO"_s), 10.00);
    EXPECT_EQ(f.titleAmount(u"BC_COMISSAO"_s), 100.00);
}

TEST(NFeCancelamentoTitulo, OrderPlanWantedButTheOrderHasNoneFallsBackToThePaymentTerm)
{
    Fixture f;
    f.t.db().exec(u"UPDATE CR_PARAMETROS SET HAB_DEF_VENC_PED = 'S'"_s);
    f.t.db().exec(u"INSERT INTO PV_PEDIDO_PARCELAS (COD_EMP, COD_PED, PARCELA, DT_VENCTO) VALUES"
                  " (1, 101, 1, '2026-03-21'), (2, 100, 1, '2026-03-22')"_s);
    f.make();
    f.recria({});
    EXPECT_EQ(f.amounts(u"VR_PAR"_s), (QList<double>{30.00, 30.00, 40.00}));
    EXPECT_EQ(f.dueDates().value(0), QDate(2026, 4, 4));
}

TEST(NFeCancelamentoTitulo, FullPlanPutsTheCommissionCentOnTheFirstInstalment)
{
    Fixture f;
    Fixture::Order o;
    o.paymentTerm = 11;
    o.commission = 10;
    f.recria(o);
    EXPECT_EQ(f.amounts(u"VR_PAR"_s), (QList<double>{33.33, 33.33, 33.34}));
    // 3.333, 3.333 and 3.334 are 3.33 each: 9.99; the missing cent goes to instalment 1.
    EXPECT_EQ(f.amounts(u"VR_COMISSAO"_s), (QList<double>{3.34, 3.33, 3.33}));
    EXPECT_EQ(f.titleAmount(u"VR_COMISSAO"_s), 10.00);
    EXPECT_EQ(f.titleAmount(u"BC_COMISSAO"_s), 100.00);
}

TEST(NFeCancelamentoTitulo, DiscountSharesAndBoletoMessages)
{
    Fixture f;
    Fixture::Order o;
    o.discountKind = 1;
    o.discountPercent = 3.33; // 3.33 on 100.00
    f.recria(o);
    EXPECT_EQ(f.titleAmount(u"VR_DESC_ORIG_PEDIDO"_s), 3.33);
    // 30 % of 3.33 is 0.999 → 1.00 twice; the last takes 1.33.
    EXPECT_EQ(f.amounts(u"VR_DESC_ORIG_PEDIDO"_s), (QList<double>{1.00, 1.00, 1.33}));
    EXPECT_EQ(f.instalments(u"MSG_BOLETO"_s),
              (QVariantList{u"Desconto de R$ 1,00 até 04/04/2026"_s,
                            u"Desconto de R$ 1,00 até 04/05/2026"_s,
                            u"Desconto de R$ 1,33 até 03/06/2026"_s}));
}

TEST(NFeCancelamentoTitulo, DiscountOfAnotherKindLeavesDiscountAndMessageEmpty)
{
    Fixture f;
    Fixture::Order o;
    o.discountKind = 2;
    o.discountPercent = 10;
    f.recria(o);
    EXPECT_TRUE(f.title(u"VR_DESC_ORIG_PEDIDO"_s).isNull());
    for (const char *column : {"VR_DESC_ORIG_PEDIDO", "MSG_BOLETO"})
        for (const QVariant &v : f.instalments(QString::fromLatin1(column)))
            EXPECT_TRUE(v.isNull()) << column;
    EXPECT_EQ(f.titleAmount(u"VALOR"_s), 100.00);
}

TEST(NFeCancelamentoTitulo, FailingInsertLeavesNoTitleOnceTheCallerRollsBack)
{
    Fixture f;
    // Instalment 2 of the title exists already: its insert fails after the title and
    // instalment 1 were written.
    f.t.db().exec(u"INSERT INTO CR_PARCELAS (COD_EMP, COD_DIV, TITULO, TIPO, SERIE, PARCELA,"
                  " VR_PAR) VALUES (1, 2, 100, 'PD', '0', 2, 7.77)"_s);
    EXPECT_ANY_THROW(f.recria({}));
    EXPECT_FALSE(f.t.db().inTransaction());
    EXPECT_EQ(f.t.db().scalar(u"SELECT COUNT(*) FROM CR_TITULO"_s).toInt(), 0);
    EXPECT_EQ(f.amounts(u"VR_PAR"_s), (QList<double>{7.77}));
}

TEST(NFeCancelamentoTitulo, TaxSubstitutionRunsOnlyForACompanyCustomersManualOrder)
{
    Fixture f;
    f.t.db().exec(u"UPDATE VD_PARAMETRO SET CALC_ST_PEDIDO_VENDA = 'S'"_s);
    f.make();
    Fixture::Order o;
    o.autoInvoice = u"1"_s;
    f.recria(o); // invoiced automatically: no recomputation
    EXPECT_EQ(f.t.db().scalar(u"SELECT COUNT(*) FROM CR_TITULO"_s).toInt(), 1);

    Fixture g;
    g.t.db().exec(u"UPDATE VD_PARAMETRO SET CALC_ST_PEDIDO_VENDA = 'S'"_s);
    g.make();
    o.autoInvoice = u"0"_s;
    // The order's ST (10.00) joins its receivable, spread by value over the instalments.
    g.t.db().exec(u"INSERT INTO PV_PED_ITEM_IMPOSTO (COD_EMP, COD_PED, ITEM, VR_ICMS_ST)"
                  " VALUES (1, 100, 1, 10)"_s);
    g.recria(o);
    EXPECT_EQ(g.titleAmount(u"VALOR"_s), 110.00);
    EXPECT_EQ(g.amounts(u"VR_PAR"_s), (QList<double>{33.0, 33.0, 44.0}));
}

struct CommissionCase {
    const char *name;
    double orderCommission;
    double instalmentsCommission;
    double totalPercentage;
    double firstInstalment; // commission of instalment 1 after the call
    double titleCommission;
    double titleBase;
};

class NFeCancelamentoComissao : public ::testing::TestWithParam<CommissionCase> {};

TEST_P(NFeCancelamentoComissao, Adjustment)
{
    const CommissionCase &c = GetParam();
    Fixture f;
    db::Database &db = f.t.db();
    db.exec(u"INSERT INTO CR_TITULO (COD_EMP, COD_DIV, TITULO, TIPO, SERIE, VR_COMISSAO,"
            " BC_COMISSAO) VALUES (1, 2, 100, 'PD', '0', 7.77, 88.88)"_s);
    db.exec(u"INSERT INTO CR_PARCELAS (COD_EMP, COD_DIV, TITULO, TIPO, SERIE, PARCELA, VR_PAR,"
            " VR_COMISSAO) VALUES (1, 2, 100, 'PD', '0', 1, 50.00, 2.50),"
            " (1, 2, 100, 'PD', '0', 2, 49.99, 2.49), (1, 3, 100, 'PD', '0', 1, 10, 9)"_s);
    db::Transaction tx(db);
    f.dm->AjustaComissaoTituloCancelamento(1, 2, 100, 1, u"0"_s, u"PD"_s, c.orderCommission,
                                           c.instalmentsCommission, c.totalPercentage);
    tx.commit();
    EXPECT_EQ(f.amounts(u"VR_COMISSAO"_s).value(0), c.firstInstalment);
    EXPECT_EQ(f.titleAmount(u"VR_COMISSAO"_s), c.titleCommission);
    EXPECT_EQ(f.titleAmount(u"BC_COMISSAO"_s), c.titleBase);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, NFeCancelamentoComissao,
    ::testing::Values(
        CommissionCase{"NoCommission", 0, 4.99, 99.9999, 2.50, 7.77, 88.88},
        CommissionCase{"AlreadyEqual", 4.99, 4.99, 100, 2.50, 7.77, 88.88},
        CommissionCase{"FullPlanFirstInstalment", 5.00, 4.99, 100, 2.51, 7.77, 88.88},
        // A total of 100 up to binary noise is still 100.
        CommissionCase{"FullPlanWithNoise", 5.00, 4.99, 33.34 + 33.33 + 33.33, 2.51, 7.77, 88.88},
        // The remainder goes to the last instalment (2): the title comes to the order's 5.00.
        CommissionCase{"PartialPlanRecomputesTheTitle", 5.00, 4.99, 99.9999, 2.50, 5.00, 99.99}),
    [](const ::testing::TestParamInfo<CommissionCase> &info) {
        return std::to_string(info.index) + "_" + info.param.name;
    });

TEST(NFeCancelamentoEstoque, MovesStockInsideTheCallersTransaction)
{
    for (const bool commit : {true, false}) {
        SCOPED_TRACE(commit ? "commit" : "rollback");
        Fixture f;
        db::Database &db = f.t.db();
        db.exec(
            u"INSERT INTO CE_PRODUTOS (COD_EMP, COD_PROD, DESCRICAO) VALUES (1, 7, 'FEIJAO')"_s);
        {
            db::Transaction tx(db);
            f.dm->AlteraEstoqueProdutoCancelamento(
                1, 2, 7, u"UN"_s, u"E"_s, 4.5, u"CANCELAMENTO NF 123 FILIAL 2"_s, u"ZE"_s, u"1"_s);
            f.dm->AlteraEstoqueProdutoCancelamento(
                1, 2, 7, u"UN"_s, u"S"_s, 1.5, u"CANCELAMENTO NF 124 FILIAL 2"_s, u"ZE"_s, u"1"_s);
            EXPECT_TRUE(db.inTransaction());
            if (commit)
                tx.commit();
        }
        const QVariant fiscal = db.scalar(
            u"SELECT EST_FISCAL FROM CE_ESTOQUEFILIAL WHERE COD_EMP = 1 AND COD_FIL = 2 AND"
            " COD_PROD = 7"_s);
        const int movements = db.scalar(u"SELECT COUNT(*) FROM CE_MOVIMENTO_ESTOQUE WHERE"
                                        " HISTORICO LIKE 'CANCELAMENTO NF%' AND USUARIO = 'ZE'"
                                        " AND TIPO_BAIXA = '1'"_s)
                                  .toInt();
        if (commit) {
            EXPECT_EQ(ArredondaValor(fiscal.toDouble(), 3), 3.0);
            EXPECT_EQ(movements, 2);
        } else {
            EXPECT_EQ(ArredondaValor(fiscal.toDouble(), 3), 0.0);
            EXPECT_EQ(movements, 0);
        }
    }
}

TEST(NFeCancelamentoModulo, ParameterRowsAreReadAtCreation)
{
    Fixture f;
    EXPECT_TRUE(f.dm->tb_VD_Param.Active());
    EXPECT_EQ(f.dm->adodts_CRParametros.FieldByName(u"HAB_DEF_VENC_PED"_s).AsString(), u"N"_s);
    EXPECT_EQ(f.dm->tbPedido.database(), &f.nfe->adoconn());
}

TEST(NFeCancelamentoModulo, BoletoMessage)
{
    EXPECT_EQ(receivables::MontaMensagemBoleto(u"Desconto de R$ #VALOR até #DATA"_s,
                                               u" 1,234.50 "_s, u"03/10/2026"_s),
              u"Desconto de R$ 1234,50 até 10/03/2026"_s);
    EXPECT_EQ(receivables::MontaMensagemBoleto(QString(), u"1.00"_s, u"03/10/2026"_s), QString());
}
