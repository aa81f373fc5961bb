#include "receivables/titulo_pedido.h"

#include "framework/app/app_schema.h"
#include "framework/core/errors.h"
#include "framework/core/rounding.h"
#include "framework/db/dataset.h"
#include "framework/db/ry_application_context.h"
#include "framework/db/transaction.h"
#include "framework/testing/failing_table.h"
#include "framework/testing/test_database.h"
#include "framework/testing/two_workstations.h"
#include "receivables/receivables_schema.h"
#include "receivables/tdm_crp.h"

#include <QSqlQuery>

#include <gtest/gtest.h>

#include <functional>

using namespace tarvo;
using namespace Qt::StringLiterals;
using tarvo::testing::FalhaAoGravar;
using tarvo::testing::TestDatabase;

namespace {

// The order header and the payment terms as the receivables rule reads them.
const char kTables[] = R"(
CREATE TABLE PEDIDO_T (
  COD_EMP INTEGER NOT NULL, COD_PED INTEGER NOT NULL, COD_DIV INTEGER, COD_CLI INTEGER,
  COD_PAGTO INTEGER, COD_VEND INTEGER, USUARIO VARCHAR(20), DATA TIMESTAMP,
  DT_ENTREGA TIMESTAMP, VR_PEDIDO NUMERIC(12,2), VR_COMISSAO NUMERIC(12,2),
  TIPO_PERC_DESC_TOTAL INTEGER, PERC_DESC_TOTAL NUMERIC(9,2), GERAUTNF VARCHAR(1),
  VR_DESPESA_PED NUMERIC(10,2), VLR_FRETE NUMERIC(15,2),
  PRIMARY KEY (COD_EMP, COD_PED)
);
CREATE TABLE TCPG (
  COD_EMP INTEGER NOT NULL, COD_PAGTO INTEGER NOT NULL, TIPO_VENCIMENTO INTEGER,
  PRIMARY KEY (COD_EMP, COD_PAGTO)
);
CREATE TABLE TCPG_ITENS (
  COD_EMP INTEGER NOT NULL, COD_PAGTO INTEGER NOT NULL, PARCELA INTEGER NOT NULL,
  PERC_PARCELA NUMERIC(6,2), INTERVALO INTEGER, DIA_SEMANA_VENC INTEGER, DIA_FIXO_VENC INTEGER,
  PRIMARY KEY (COD_EMP, COD_PAGTO, PARCELA)
);
CREATE TABLE TCPG_COBRANCA (
  COD_EMP INTEGER NOT NULL, COD_PAGTO INTEGER NOT NULL, COD_FIL INTEGER NOT NULL,
  TIPO VARCHAR(3) NOT NULL, COD_BAN VARCHAR(3), COD_CAR VARCHAR(3), VLR_MINCUSEMI NUMERIC(9,2),
  VLR_CUSEMIBOL NUMERIC(9,2), PARCELA_CUSTO INTEGER, PRIMARY KEY (COD_EMP, COD_PAGTO, COD_FIL, TIPO)
);
CREATE TABLE PARCELAS_T (
  PARCELA INTEGER NOT NULL, DT_VENCTO TIMESTAMP, PRIMARY KEY (PARCELA)
);
CREATE TABLE VD_PARAMETRO (
  EXIBE_TRIBUTOS_IMP_PED_VDA CHAR(1), CALC_ST_PEDIDO_VENDA CHAR(1), HAB_DESP_PEDVENDA CHAR(1)
);
CREATE TABLE PV_PED_ITEM_IMPOSTO (
  COD_EMP INTEGER NOT NULL, COD_PED INTEGER NOT NULL, SEQ INTEGER NOT NULL,
  VR_ICMS_ST NUMERIC(9,2), VR_IPI NUMERIC(9,2), PRIMARY KEY (COD_EMP, COD_PED, SEQ)
);
CREATE TABLE PV_PEDIDO_B2B (
  COD_EMP INTEGER NOT NULL, COD_PED INTEGER NOT NULL, PRIMARY KEY (COD_EMP, COD_PED)
);
CREATE TABLE TCLIENTES (
  COD_EMP INTEGER NOT NULL, COD_CLI INTEGER NOT NULL, PESSOA_FJ CHAR(1),
  NOME_FANTASIA VARCHAR(50), RAZAO_SOCIAL VARCHAR(100), PRIMARY KEY (COD_EMP, COD_CLI)
);
)";

struct Fixture {
    TestDatabase t{{app::registerAppSchema, receivables::registerReceivablesSchema},
                   QString::fromLatin1(kTables)};
    receivables::Tdm_crp crp{t.db()};
    db::Dataset pedido{t.db()};
    db::Dataset cpg{t.db()};
    db::Dataset cpgItens{t.db()};

    Fixture()
    {
        t.db().setFixedClock(QDateTime(QDate(2026, 4, 2), QTime(15, 45)));
        // 33,33 % three times at 30/60/90 days; term 20 pays on the 10th.
        t.db().exec(u"INSERT INTO TCPG VALUES (1, 10, 0), (1, 20, 2)"_s);
        t.db().exec(u"INSERT INTO TCPG_ITENS VALUES (1, 10, 1, 33.33, 30, NULL, NULL),"
                    " (1, 10, 2, 33.33, 60, NULL, NULL), (1, 10, 3, 33.33, 90, NULL, NULL),"
                    " (1, 20, 1, 50, NULL, NULL, 10), (1, 20, 2, 50, NULL, NULL, 10)"_s);
        t.db().exec(u"INSERT INTO VD_PARAMETRO VALUES ('N', 'N', 'N')"_s);
        // The customer of every order here (5) is a company.
        t.db().exec(u"INSERT INTO TCLIENTES VALUES (1, 5, 'J', 'LOJA', 'LOJA LTDA')"_s);
    }

    void pedidoCom(int term, double value, double commission, const QVariant &discountPercent,
                   double freight = 0)
    {
        t.db().exec(u"INSERT INTO PEDIDO_T VALUES (1, 700, 2, 5, ?, 3, 'ANA', ?, ?, ?, ?, ?, ?,"
                    " '0', 0, ?)"_s,
                    {term, QDateTime(QDate(2026, 3, 1), QTime(10, 0)),
                     QDateTime(QDate(2026, 3, 5), QTime(0, 0)), value, commission,
                     discountPercent.isNull() ? 0 : 1, discountPercent, freight});
        pedido.setSql(u"SELECT * FROM PEDIDO_T"_s);
        pedido.Open();
    }

    void gera(const QString &flag = u"N"_s, int numero = 0, db::Dataset *parcelas = nullptr)
    {
        db::Transaction tx(t.db());
        receivables::GeraTituloReceberPedido(crp, pedido, cpg, cpgItens, flag, numero, parcelas);
        tx.commit();
    }

    // Column `c` of the instalments of title `title`, in instalment order.
    QVariantList parcelas(const QString &c, int title = 700)
    {
        QSqlQuery q = t.db().exec(u"SELECT %1 FROM CR_PARCELAS WHERE COD_EMP = 1 AND COD_DIV = 2"
                                  " AND TITULO = ? AND TIPO = 'PD' ORDER BY PARCELA"_s.arg(c),
                                  {title});
        QVariantList out;
        while (q.next())
            out << q.value(0);
        return out;
    }
    QList<double> valores(const QString &c)
    {
        QList<double> out;
        for (const QVariant &v : parcelas(c))
            out << ArredondaValor(v.toDouble(), 2);
        return out;
    }
    double titulo(const QString &c, int title = 700)
    {
        return ArredondaValor(t.db()
                                  .scalar(u"SELECT %1 FROM CR_TITULO WHERE COD_EMP = 1 AND"
                                          " TITULO = ? AND TIPO = 'PD'"_s.arg(c),
                                          {title})
                                  .toDouble(),
                              2);
    }
    QList<QDate> vencimentos()
    {
        QList<QDate> out;
        for (const QVariant &v : parcelas(u"DT_VECTO"_s))
            out << db::toDate(v);
        return out;
    }
};

struct VencimentoCase {
    const char *name;
    QDate base;
    int tipo, parcela, intervalo, diaSemana, diaFixo;
    QDate expected;
};

class RetornaVencimentoTest : public ::testing::TestWithParam<VencimentoCase> {};

TEST_P(RetornaVencimentoTest, DueDateByKind)
{
    const VencimentoCase &c = GetParam();
    TestDatabase t{{app::registerAppSchema, receivables::registerReceivablesSchema}};
    EXPECT_EQ(receivables::RetornaVencimento(t.db(), c.base, c.tipo, c.parcela, c.intervalo,
                                             c.diaSemana, c.diaFixo),
              c.expected)
        << c.name;
}

// 2026-03-05 is a Thursday; weekdays count Sunday 1 … Saturday 7.
INSTANTIATE_TEST_SUITE_P(
    Casos, RetornaVencimentoTest,
    ::testing::Values(
        VencimentoCase{"interval", QDate(2026, 3, 5), 0, 1, 30, 0, 0, QDate(2026, 4, 4)},
        VencimentoCase{"unknown kind is interval", QDate(2026, 3, 5), 9, 1, 10, 0, 0,
                       QDate(2026, 3, 15)},
        VencimentoCase{"weekday ahead", QDate(2026, 3, 5), 1, 1, 7, 2, 0, QDate(2026, 3, 16)},
        VencimentoCase{"weekday on the day", QDate(2026, 3, 5), 1, 1, 7, 5, 0, QDate(2026, 3, 12)},
        VencimentoCase{"sunday", QDate(2026, 3, 5), 1, 1, 14, 1, 0, QDate(2026, 3, 22)},
        // Fixed day: counted from the base date, the first still ahead in the base month.
        VencimentoCase{"fixed day still ahead", QDate(2026, 3, 5), 2, 1, 0, 0, 10,
                       QDate(2026, 3, 10)},
        VencimentoCase{"fixed day passed", QDate(2026, 3, 15), 2, 1, 0, 0, 10, QDate(2026, 4, 10)},
        VencimentoCase{"fixed day on the base", QDate(2026, 3, 10), 2, 1, 0, 0, 10,
                       QDate(2026, 4, 10)},
        VencimentoCase{"instalment 0 counts as 1", QDate(2026, 3, 15), 2, 0, 0, 0, 10,
                       QDate(2026, 4, 10)},
        VencimentoCase{"second instalment", QDate(2026, 3, 15), 2, 2, 0, 0, 10, QDate(2026, 5, 10)},
        VencimentoCase{"31 in a short month", QDate(2026, 2, 5), 2, 1, 0, 0, 31,
                       QDate(2026, 2, 28)},
        VencimentoCase{"31 after the short month", QDate(2026, 1, 31), 2, 2, 0, 0, 31,
                       QDate(2026, 3, 31)},
        // 30 stands for the last day: 31 March, not 30.
        VencimentoCase{"30 is the last day", QDate(2026, 3, 5), 2, 1, 0, 0, 30, QDate(2026, 3, 31)},
        VencimentoCase{"30 passed on the last day", QDate(2026, 4, 30), 2, 1, 0, 0, 30,
                       QDate(2026, 5, 31)},
        VencimentoCase{"29 in February", QDate(2026, 2, 5), 2, 1, 0, 0, 29, QDate(2026, 2, 28)},
        VencimentoCase{"29 in a leap February", QDate(2028, 2, 5), 2, 1, 0, 0, 29,
                       QDate(2028, 2, 29)},
        VencimentoCase{"friday", QDate(2026, 3, 5), 1, 1, 21, 6, 0, QDate(2026, 3, 27)},
        VencimentoCase{"no base", QDate(), 0, 1, 30, 0, 0, QDate()}));

TEST(RetornaVencimento, DayOutOfRangeRaises)
{
    TestDatabase t{{app::registerAppSchema, receivables::registerReceivablesSchema}};
    EXPECT_THROW(receivables::RetornaVencimento(t.db(), QDate(2026, 3, 5), 1, 1, 7, 0, 0), Error);
    EXPECT_THROW(receivables::RetornaVencimento(t.db(), QDate(2026, 3, 5), 2, 1, 0, 0, 32), Error);
}

TEST(GeraTituloReceberPedido, ThreeThirdsTheLastTakesTheRest)
{
    Fixture f;
    f.pedidoCom(10, 100, 5, QVariant());
    f.gera();

    EXPECT_EQ(f.valores(u"VR_PAR"_s), (QList<double>{33.33, 33.33, 33.34}));
    // Due dates from the delivery date.
    EXPECT_EQ(f.vencimentos(),
              (QList<QDate>{QDate(2026, 4, 4), QDate(2026, 5, 4), QDate(2026, 6, 3)}));
    // 99,99 % of the plan: the last instalment takes the commission's remainder.
    EXPECT_EQ(f.valores(u"VR_COMISSAO"_s), (QList<double>{1.67, 1.67, 1.66}));
    QSqlQuery q =
        f.t.db().exec(u"SELECT VALOR, COD_PAGTO, COD_VEND, USUARIO_INC, SITUACAO,"
                      " VR_COMISSAO, BC_COMISSAO, SERIE, VR_DESC_ORIG_PEDIDO FROM CR_TITULO"
                      " WHERE COD_EMP = 1 AND TITULO = 700 AND TIPO = 'PD'"_s);
    ASSERT_TRUE(q.next());
    EXPECT_EQ(ArredondaValor(q.value(0).toDouble(), 2), 100.0);
    EXPECT_EQ(q.value(1).toInt(), 10);
    EXPECT_EQ(q.value(2).toInt(), 3);
    EXPECT_EQ(q.value(3).toString(), u"ANA"_s);
    EXPECT_EQ(q.value(4).toString().trimmed(), u"A"_s);
    EXPECT_EQ(ArredondaValor(q.value(5).toDouble(), 2), 5.0);
    EXPECT_EQ(ArredondaValor(q.value(6).toDouble(), 2), 100.0);
    EXPECT_EQ(q.value(7).toString().trimmed(), u"0"_s);
    EXPECT_TRUE(q.value(8).isNull());
}

TEST(GeraTituloReceberPedido, DiscountSharedWithItsBoletoMessage)
{
    Fixture f;
    f.t.db().exec(
        u"INSERT INTO CR_PARAMETROS (DATA_TITULO_CR, HAB_DEF_VENC_PED,"
        " MSG_INST_CAIXA_DESC_TOTAL) VALUES (0, 'N', 'Desconto de R$ #VALOR até #DATA')"_s);
    f.pedidoCom(10, 100, 0, 10);
    f.gera();
    EXPECT_EQ(f.valores(u"VR_DESC_ORIG_PEDIDO"_s), (QList<double>{3.33, 3.33, 3.34}));
    EXPECT_EQ(f.parcelas(u"MSG_BOLETO"_s).value(2).toString(),
              u"Desconto de R$ 3,34 até 03/06/2026"_s);
}

// The order's own due dates replace the term's only when HAB_DEF_VENC_PED says so.
TEST(GeraTituloReceberPedido, NumberFlagAndTheOrdersOwnDueDates)
{
    for (const char *habDefVenc : {"N", "S"}) {
        Fixture f;
        f.t.db().exec(
            u"INSERT INTO CR_PARAMETROS (DATA_TITULO_CR, HAB_DEF_VENC_PED) VALUES (0, ?)"_s,
            {QString::fromLatin1(habDefVenc)});
        f.pedidoCom(20, 80, 0, QVariant());
        f.t.db().exec(u"INSERT INTO PARCELAS_T VALUES (1, ?), (2, ?), (3, ?)"_s,
                      {QDateTime(QDate(2026, 6, 1), QTime(0, 0)),
                       QDateTime(QDate(2026, 7, 1), QTime(0, 0)),
                       QDateTime(QDate(2026, 8, 1), QTime(0, 0))});
        db::Dataset parcelas(f.t.db());
        parcelas.setSql(u"SELECT * FROM PARCELAS_T ORDER BY PARCELA"_s);
        parcelas.Open();
        f.gera(u"S"_s, 9001, &parcelas);

        EXPECT_TRUE(f.parcelas(u"PARCELA"_s).isEmpty()); // not numbered after the order
        QList<QDate> due;
        for (const QVariant &v : f.parcelas(u"DT_VECTO"_s, 9001))
            due << db::toDate(v);
        QList<double> values;
        for (const QVariant &v : f.parcelas(u"VR_PAR"_s, 9001))
            values << ArredondaValor(v.toDouble(), 2);
        if (QString::fromLatin1(habDefVenc) == u"S"_s) {
            EXPECT_EQ(due, (QList<QDate>{QDate(2026, 6, 1), QDate(2026, 7, 1), QDate(2026, 8, 1)}));
            EXPECT_EQ(values, (QList<double>{26.67, 26.67, 26.66}));
        } else {
            // The term's day 10 from the delivery date (5 March).
            EXPECT_EQ(due, (QList<QDate>{QDate(2026, 3, 10), QDate(2026, 4, 10)}));
            EXPECT_EQ(values, (QList<double>{40.0, 40.0}));
        }
    }
}

TEST(GeraTituloReceberPedido, ASecondRunReplacesTheForecast)
{
    Fixture f;
    f.pedidoCom(10, 100, 0, QVariant());
    f.gera();
    f.t.db().exec(u"UPDATE PEDIDO_T SET VR_PEDIDO = 90"_s);
    f.pedido.Close();
    f.pedido.Open();
    f.gera();
    EXPECT_EQ(f.valores(u"VR_PAR"_s), (QList<double>{30.0, 30.0, 30.0}));
    EXPECT_EQ(f.t.db()
                  .scalar(u"SELECT COUNT(*) FROM CR_TITULO WHERE COD_EMP = 1 AND TITULO = 700"_s)
                  .toInt(),
              1);
}

// A settled instalment or an issued boleto stops the rewrite; the caller's rollback keeps the
// first forecast whole.
TEST(GeraTituloReceberPedido, ASettledForecastIsNotRewritten)
{
    for (const QString &uso : {u"SITUACAO = 'L'"_s, u"BOLID = 4"_s}) {
        Fixture f;
        f.pedidoCom(10, 100, 0, QVariant());
        f.gera();
        f.t.db().exec(u"UPDATE CR_PARCELAS SET %1 WHERE PARCELA = 2"_s.arg(uso));
        try {
            f.gera();
            ADD_FAILURE() << uso.toStdString();
        } catch (const Error &e) {
            EXPECT_TRUE(e.message().contains(u"já tem parcelas baixadas"_s)) << e.what();
        }
        EXPECT_EQ(f.valores(u"VR_PAR"_s), (QList<double>{33.33, 33.33, 33.34}));
    }
}

// A term whose shares add up to 159,96 % (12 × 13,33) wrote a last instalment far below 0: it is
// refused before anything is written, and an earlier forecast of the order stays as it was.
TEST(GeraTituloReceberPedido, ATermAbove100PercentIsRefusedWithNothingWritten)
{
    const QString mensagem =
        u"A soma dos percentuais das parcelas da condição de pagamento ultrapassa 100%."_s;
    Fixture f;
    f.t.db().exec(u"INSERT INTO TCPG VALUES (1, 30, 0)"_s);
    for (int p = 1; p <= 12; ++p)
        f.t.db().exec(u"INSERT INTO TCPG_ITENS VALUES (1, 30, ?, 13.33, ?, NULL, NULL)"_s,
                      {p, 30 * p});
    const auto contaTitulos = [&f] {
        return f.t.db().scalar(u"SELECT COUNT(*) FROM CR_TITULO"_s).toInt() +
               f.t.db().scalar(u"SELECT COUNT(*) FROM CR_PARCELAS"_s).toInt();
    };
    const auto recusada = [&](const std::function<void()> &gera) {
        try {
            gera();
            ADD_FAILURE() << "not refused";
        } catch (const Error &e) {
            EXPECT_EQ(e.message(), mensagem);
        }
    };

    f.pedidoCom(30, 1000, 50, 10);
    recusada([&] { f.gera(); });
    EXPECT_EQ(contaTitulos(), 0);

    // A plan of those shares handed straight to the writer is refused as well.
    QList<receivables::ParcelaPlano> plano;
    for (int p = 1; p <= 12; ++p)
        plano << receivables::ParcelaPlano{p, 13.33, QDate(2026, 4, 1).addMonths(p)};
    receivables::TituloPedido titulo;
    titulo.company = 1;
    titulo.branch = 2;
    titulo.title = 701;
    titulo.value = 1000;
    recusada([&] {
        db::Transaction tx(f.t.db());
        receivables::GravaTituloReceberPedido(f.t.db(), f.crp, titulo, plano);
        tx.commit();
    });
    EXPECT_EQ(contaTitulos(), 0);

    // The order's earlier forecast on a sound term is neither removed nor rewritten.
    f.t.db().exec(u"UPDATE PEDIDO_T SET COD_PAGTO = 10"_s);
    f.pedido.Close();
    f.pedido.Open();
    f.gera();
    f.t.db().exec(u"UPDATE PEDIDO_T SET COD_PAGTO = 30"_s);
    f.pedido.Close();
    f.pedido.Open();
    recusada([&] { f.gera(); });
    EXPECT_EQ(f.valores(u"VR_PAR"_s), (QList<double>{333.30, 333.30, 333.40}));
}

} // namespace

// --- Commissions, taxes, ST and freight of the forecast.

struct ComissaoCase {
    const char *name;
    QList<double> percentages; // the term's instalments; empty: the order's own 3 due dates
    QList<double> values;
    QList<double> commissions;
    double titleCommission;
};

class ComissaoPrevisaoTest : public ::testing::TestWithParam<ComissaoCase> {};

TEST_P(ComissaoPrevisaoTest, SharesAddUpToTheOrdersCommission)
{
    const ComissaoCase &c = GetParam();
    Fixture f;
    f.t.db().exec(
        u"INSERT INTO CR_PARAMETROS (DATA_TITULO_CR, HAB_DEF_VENC_PED) VALUES (0, 'S')"_s);
    f.t.db().exec(u"INSERT INTO TCPG VALUES (1, 40, 0)"_s);
    for (qsizetype i = 0; i < c.percentages.size(); ++i)
        f.t.db().exec(u"INSERT INTO TCPG_ITENS VALUES (1, 40, ?, ?, ?, NULL, NULL)"_s,
                      {int(i + 1), c.percentages.at(i), int(30 * (i + 1))});
    f.pedidoCom(40, 100, 10, QVariant());
    db::Dataset parcelas(f.t.db());
    if (c.percentages.isEmpty()) {
        for (int p = 1; p <= 3; ++p)
            f.t.db().exec(u"INSERT INTO PARCELAS_T VALUES (?, ?)"_s,
                          {p, QDateTime(QDate(2026, 4, 1).addMonths(p), QTime(0, 0))});
        parcelas.setSql(u"SELECT * FROM PARCELAS_T ORDER BY PARCELA"_s);
        parcelas.Open();
    }
    f.gera(u"N"_s, 0, c.percentages.isEmpty() ? &parcelas : nullptr);
    EXPECT_EQ(f.valores(u"VR_PAR"_s), c.values);
    EXPECT_EQ(f.valores(u"VR_COMISSAO"_s), c.commissions);
    EXPECT_EQ(f.titulo(u"VR_COMISSAO"_s), c.titleCommission);
    EXPECT_EQ(f.titulo(u"BC_COMISSAO"_s), 100.0);
}

INSTANTIATE_TEST_SUITE_P(
    Casos, ComissaoPrevisaoTest,
    ::testing::Values(
        // 100 %: the difference goes to instalment 1.
        ComissaoCase{"items of 100 percent",
                     {33.33, 33.33, 33.34},
                     {33.33, 33.33, 33.34},
                     {3.34, 3.33, 3.33},
                     10.0},
        // 3 × 33.3333 % = 99.9999 %: the last instalment takes the remainder, as the values do.
        ComissaoCase{"fixed due dates", {}, {33.33, 33.33, 33.34}, {3.33, 3.33, 3.34}, 10.0},
        ComissaoCase{"items of 80 percent", {50, 30}, {50.0, 50.0}, {5.0, 5.0}, 10.0}),
    [](const ::testing::TestParamInfo<ComissaoCase> &info) {
        std::string n = info.param.name;
        for (char &ch : n)
            if (ch == ' ')
                ch = '_';
        return n;
    });

TEST(GeraTituloReceberPedido, TaxesJoinTheReceivableButNotTheCommissionBase)
{
    Fixture f;
    f.t.db().exec(u"UPDATE VD_PARAMETRO SET EXIBE_TRIBUTOS_IMP_PED_VDA = 'S'"_s);
    // ST 10.00 over two items, no IPI; another order's taxes stay out.
    f.t.db().exec(u"INSERT INTO PV_PED_ITEM_IMPOSTO VALUES (1, 700, 1, 6, NULL), (1, 700, 2, 4, 0),"
                  " (1, 701, 1, 50, 50), (2, 700, 1, 50, 50)"_s);
    f.pedidoCom(20, 100, 0, QVariant());
    f.gera();
    EXPECT_EQ(f.valores(u"VR_PAR"_s), (QList<double>{55.0, 55.0}));
    EXPECT_EQ(f.titulo(u"VALOR"_s), 110.0);
    EXPECT_EQ(f.titulo(u"BC_COMISSAO"_s), 100.0);
}

TEST(GeraTituloReceberPedido, AConditionWithoutItemsWritesTheTitleAlone)
{
    Fixture f;
    f.t.db().exec(u"INSERT INTO TCPG VALUES (1, 50, 0)"_s);
    f.pedidoCom(50, 100, 10, QVariant());
    f.gera();
    EXPECT_EQ(f.titulo(u"VALOR"_s), 100.0);
    EXPECT_TRUE(f.parcelas(u"PARCELA"_s).isEmpty());
}

TEST(GeraTituloReceberPedido, FreightIsSpreadByValueTheLastTakingTheRest)
{
    Fixture f;
    f.pedidoCom(10, 100, 0, QVariant(), 10);
    f.gera();
    EXPECT_EQ(f.valores(u"VR_PAR"_s), (QList<double>{36.66, 36.66, 36.68}));
    EXPECT_EQ(f.titulo(u"VALOR"_s), 110.0);
    EXPECT_EQ(f.titulo(u"BC_COMISSAO"_s), 100.0);
}

// Expenses count only with HAB_DESP_PEDVENDA; a B2B order keeps its freight out.
TEST(GeraTituloReceberPedido, ExpensesAndB2BOrders)
{
    struct Case {
        const char *habDesp;
        double despesa, frete;
        bool b2b;
        double valor;
    };
    for (const Case &c : {Case{"N", 5, 0, false, 100}, Case{"S", 5, 0, false, 105},
                          Case{"S", 5, 2, false, 107}, Case{"S", 5, 2, true, 100}}) {
        Fixture f;
        f.t.db().exec(u"UPDATE VD_PARAMETRO SET HAB_DESP_PEDVENDA = ?"_s,
                      {QString::fromLatin1(c.habDesp)});
        if (c.b2b)
            f.t.db().exec(u"INSERT INTO PV_PEDIDO_B2B VALUES (1, 700)"_s);
        f.pedidoCom(10, 100, 0, QVariant(), c.frete);
        f.t.db().exec(u"UPDATE PEDIDO_T SET VR_DESPESA_PED = ?"_s, {c.despesa});
        f.pedido.Close();
        f.pedido.Open();
        f.gera();
        EXPECT_EQ(f.titulo(u"VALOR"_s), c.valor) << c.habDesp << c.despesa << c.frete << c.b2b;
        double sum = 0;
        for (double v : f.valores(u"VR_PAR"_s))
            sum += v;
        EXPECT_EQ(ArredondaValor(sum, 2), c.valor);
    }
}

// A freight step that fails stops the order save: its transaction rolls back with no title.
TEST(GeraTituloReceberPedido, AFailingFreightStepRollsTheSaveBack)
{
    Fixture f;
    f.pedidoCom(10, 100, 0, QVariant(), 10);
    {
        // The freight step is the title's only update.
        FalhaAoGravar falha(f.t.db(), u"CR_TITULO"_s, u"frete indisponível"_s,
                            FalhaAoGravar::Altera);
        try {
            f.gera();
            ADD_FAILURE() << "the save went on";
        } catch (const Error &e) {
            EXPECT_TRUE(e.message().startsWith(u"Erro ao atualizar valor do financeiro, referente a "
                                               "acréscimo de valor do frete fixo.\rMsg Orig.: "_s))
                << e.message().toStdString();
            EXPECT_TRUE(e.message().contains(u"frete indisponível"_s)) << e.message().toStdString();
        }
    }
    EXPECT_FALSE(f.t.db().inTransaction());
    EXPECT_EQ(f.t.db().scalar(u"SELECT COUNT(*) FROM CR_TITULO"_s).toInt(), 0);
    EXPECT_EQ(f.t.db().scalar(u"SELECT COUNT(*) FROM CR_PARCELAS"_s).toInt(), 0);
}

struct STCase {
    const char *name;
    QString calculaST, pessoa, gerautnf, exibe;
    QList<double> values;
};

class ValoresSTTest : public ::testing::TestWithParam<STCase> {};

// The order's ST joins its receivable once: through SP_ERP_ATUALIZA_VALORES_ST for a company
// customer's order not invoiced automatically, unless the forecast took the taxes already.
TEST_P(ValoresSTTest, STReachesTheForecastOnce)
{
    const STCase &c = GetParam();
    Fixture f;
    db::TRyApplicationContextCompanyData company;
    company.companyCode = 1;
    db::TRyApplicationContext::SetCompanyData(company);
    f.t.db().exec(
        u"UPDATE VD_PARAMETRO SET CALC_ST_PEDIDO_VENDA = ?, EXIBE_TRIBUTOS_IMP_PED_VDA = ?"_s,
        {c.calculaST, c.exibe});
    f.t.db().exec(u"UPDATE TCLIENTES SET PESSOA_FJ = ?"_s, {c.pessoa});
    f.t.db().exec(u"INSERT INTO PV_PED_ITEM_IMPOSTO VALUES (1, 700, 1, 10, 0)"_s);
    f.pedidoCom(10, 100, 0, QVariant());
    f.t.db().exec(u"UPDATE PEDIDO_T SET GERAUTNF = ?"_s, {c.gerautnf});
    f.pedido.Close();
    f.pedido.Open();
    f.gera();
    db::TRyApplicationContext::SetCompanyData({});
    EXPECT_EQ(f.valores(u"VR_PAR"_s), c.values);
    double sum = 0;
    for (double v : c.values)
        sum += v;
    EXPECT_EQ(f.titulo(u"VALOR"_s), ArredondaValor(sum, 2));
}

INSTANTIATE_TEST_SUITE_P(
    Casos, ValoresSTTest,
    ::testing::Values(
        STCase{"company", u"S"_s, u"J"_s, u"0"_s, u"N"_s, {36.66, 36.66, 36.68}},
        STCase{"person", u"S"_s, u"F"_s, u"0"_s, u"N"_s, {33.33, 33.33, 33.34}},
        STCase{"invoiced automatically", u"S"_s, u"J"_s, u"1"_s, u"N"_s, {33.33, 33.33, 33.34}},
        STCase{"no ST on orders", u"N"_s, u"J"_s, u"0"_s, u"N"_s, {33.33, 33.33, 33.34}},
        STCase{"taxes already in", u"S"_s, u"J"_s, u"0"_s, u"S"_s, {36.66, 36.66, 36.68}}),
    [](const ::testing::TestParamInfo<STCase> &info) {
        std::string n = info.param.name;
        for (char &ch : n)
            if (ch == ' ')
                ch = '_';
        return n;
    });

struct CustoCase {
    const char *name;
    double walletCost, walletUpTo; // the open wallet's; 0: none
    QString defBanCar;
    double value;
    int parcela;
    double expected;
};

class CustoBoletoTest : public ::testing::TestWithParam<CustoCase> {};

TEST_P(CustoBoletoTest, IssuingCost)
{
    const CustoCase &c = GetParam();
    Fixture f;
    f.t.db().exec(u"INSERT INTO CR_PARAMETROS (DEF_BAN_CAR_BOLETOS) VALUES (?)"_s, {c.defBanCar});
    // The term's cost: 1.80 up to 300.00 from instalment 2, for branch 2 and "NF" only.
    f.t.db().exec(u"INSERT INTO TCPG_COBRANCA VALUES (1, 10, 2, 'NF', '001', '17', 300, 1.8, 2),"
                  " (1, 10, 3, 'PD', '001', '18', 300, 9, 1)"_s);
    receivables::CustoCarteira wallet{c.walletCost, c.walletUpTo};
    EXPECT_EQ(receivables::ObtemCustoEmissaoBoleto(f.crp, wallet, 1, 2, 10, u"NF"_s, u"001"_s,
                                                   u"17"_s, c.value, c.parcela),
              c.expected)
        << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Casos, CustoBoletoTest,
    ::testing::Values(CustoCase{"wallet up to its limit", 2.5, 500, u"N"_s, 500, 1, 2.5},
                      CustoCase{"wallet above its limit", 2.5, 500, u"N"_s, 500.01, 1, 0},
                      CustoCase{"term", 0, 0, u"N"_s, 300, 2, 1.8},
                      CustoCase{"term above its limit", 0, 0, u"N"_s, 300.01, 2, 0},
                      CustoCase{"term before its instalment", 0, 0, u"N"_s, 100, 1, 0},
                      CustoCase{"any branch", 0, 0, u"S"_s, 100, 2, 1.8}));

// Two desks raising one forecast at once (freight and ST of one order saved twice at the same
// moment): neither addition is lost, in the instalments nor in the title.
TEST(AcrescentaValorTituloPedido, TwoWorkstationsAddingAtOnceKeepBothAmounts)
{
    Fixture f;
    f.pedidoCom(10, 100, 0, QVariant());
    f.gera();
    tarvo::testing::onTwoWorkstations(f.t, u"frete"_s, [](int, db::Database &db) {
        db::Transaction tx(db);
        receivables::AcrescentaValorTituloPedido(db, 1, 2, 700, 10);
        tx.commit();
    });
    EXPECT_EQ(f.titulo(u"VALOR"_s), 120.0);
    EXPECT_EQ(f.valores(u"VR_PAR"_s), (QList<double>{39.99, 39.99, 40.02}));
}
