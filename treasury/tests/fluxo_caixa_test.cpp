#include "treasury/fluxo_caixa.h"
#include "treasury/fluxo_caixa_analitico.h"
#include "treasury/fluxo_caixa_graficos.h"
#include "treasury/fluxo_caixa_planilha.h"
#include "treasury/relatorios_fluxo.h"

#include "catalogue/catalogue_schema.h"
#include "commercial/commercial_schema.h"
#include "framework/app/app_schema.h"
#include "framework/app/job_runner.h"
#include "framework/db/database.h"
#include "framework/core/registry_store.h"
#include "framework/db/statement_recorder.h"
#include "framework/testing/large_tables.h"
#include "framework/testing/statement_plans.h"
#include "framework/testing/test_database.h"
#include "framework/testing/test_home.h"
#include "framework/testing/two_workstations.h"
#include "framework/testing/xlsx_reader.h"
#include "logistics/logistics_schema.h"
#include "payables/payables_schema.h"
#include "pricing/pricing_schema.h"
#include "purchasing/purchasing_schema.h"
#include "receivables/receivables_schema.h"
#include "sales/sales_schema.h"
#include "stock/stock_schema.h"
#include "treasury/treasury_schema.h"

#include <QFile>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlField>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>

using namespace tarvo;
using namespace tarvo::treasury;
using namespace Qt::StringLiterals;
using tarvo::testing::TestDatabase;

namespace {

const QDate kHoje(2026, 3, 10);

QList<PeriodoFluxoCaixa> periodos(std::initializer_list<std::pair<QDate, QDate>> datas)
{
    QList<PeriodoFluxoCaixa> out;
    for (int i = 1; i <= kPeriodosFluxoCaixa; ++i)
        out << PeriodoFluxoCaixa{i, {}, {}};
    int i = 0;
    for (const auto &[ini, fim] : datas) {
        out[i].dtIni = ini;
        out[i].dtFim = fim;
        ++i;
    }
    return out;
}

QDate mar(int dia)
{
    return QDate(2026, 3, dia);
}

// Companies 1 (branches 1 and 2) and 2 (branch 1), with the rows each test writes.
struct Fluxo {
    TestDatabase t{{app::registerAppSchema, commercial::registerCommercialSchema,
                    catalogue::registerCatalogueSchema, stock::registerStockSchema,
                    pricing::registerPricingSchema, sales::registerSalesSchema,
                    purchasing::registerPurchasingSchema, receivables::registerReceivablesSchema,
                    payables::registerPayablesSchema, logistics::registerLogisticsSchema,
                    registerTreasurySchema}};
    db::Database &db = t.db();
    int titulo = 0;

    Fluxo()
    {
        db.exec(u"INSERT INTO TDIVISAO (COD_EMP, COD_DIV, RAZAO_SOCIAL) VALUES (1, 1, 'MATRIZ'),"
                " (1, 2, 'FILIAL'), (2, 1, 'OUTRA')"_s);
    }
    void receber(int emp, int div, const QDate &vecto, double valor, const QDate &pagto = {},
                 double pago = 0)
    {
        ++titulo;
        db.exec(u"INSERT INTO CR_PARCELAS (COD_EMP, COD_DIV, TITULO, TIPO, SERIE, PARCELA,"
                " DT_VECTO, VR_PAR, DT_PAGTO, VR_PAGO) VALUES (?, ?, ?, 'DP', '0', 1, ?, ?, ?, ?)"_s,
                {emp, div, titulo, vecto, valor, pagto.isValid() ? QVariant(pagto) : QVariant(),
                 pagto.isValid() ? QVariant(pago) : QVariant()});
    }
    // A payable title of one instalment: a supplier's (flag "F") or an expense account's ("D",
    // forn the account's code).
    void pagar(int emp, int forn, const QString &flag, const QString &operacao,
               const QDate &vecto, double valor, const QDate &pagto = {}, double pago = 0)
    {
        ++titulo;
        db.exec(u"INSERT INTO CP_TITULOS (COD_EMP, COD_FORN, TITULO, TIPO_TITULO, COD_DIV, FLAG,"
                " OPERACAO) VALUES (?, ?, ?, 'DP', 1, ?, ?)"_s,
                {emp, forn, titulo, flag, operacao});
        db.exec(u"INSERT INTO CP_PARCELAS (COD_EMPR, COD_FORN, COD_TITULO, TIPO, PARCELA,"
                " VR_PARCELA, DT_VENCTO, DT_PAGTO, VR_PAGO) VALUES (?, ?, ?, 'DP', 1, ?, ?, ?, ?)"_s,
                {emp, forn, titulo, valor, vecto,
                 pagto.isValid() ? QVariant(pagto) : QVariant(),
                 pagto.isValid() ? QVariant(pago) : QVariant()});
    }
    void cheque(int id, const QString &status, const QDate &bomPara, double valor)
    {
        db.exec(u"INSERT INTO TS_CHEQUE (CHEQUE_ID, COD_EMP, STATUS, VALOR_CHEQ, DATA_PAGTO,"
                " COD_FIL) VALUES (?, 1, ?, ?, ?, 1)"_s,
                {id, status, valor, bomPara.startOfDay()});
    }
    void lanca(int seq, int port, const QDate &data, double valor, const QString &dc,
               const QString &tipo = u"N"_s, const QVariant &codBaixa = {},
               const QVariant &contpart = {})
    {
        db.exec(u"INSERT INTO CX_MOVIMENTO (SEQ, COD_EMP, COD_FIL, COD_PORT, COD_CTA, DATA,"
                " VR_MOVIM, DEB_CRED, TIPO_MOVTO, COD_BAIXA, SEQ_LANC_CONTPART) VALUES"
                " (?, 1, 1, ?, '1.01', ?, ?, ?, ?, ?, ?)"_s,
                {seq, port, data.startOfDay(), valor, dc, tipo, codBaixa, contpart});
    }
    void conta(int emp, int codigo, const QString &descricao)
    {
        db.exec(u"INSERT INTO CP_CONTASDESP (COD_EMP, COD_CONTA, DESCRICAO) VALUES (?, ?, ?)"_s,
                {emp, codigo, descricao});
    }
    ResultadoFluxoCaixa calcula(const QList<PeriodoFluxoCaixa> &previstos,
                                const QList<PeriodoFluxoCaixa> &realizados,
                                const OpcoesFluxoCaixa &o = {}, int company = 1)
    {
        return CalculaFluxoCaixa(db, company, previstos, realizados, o);
    }
};

const LinhaFluxoCaixa *acha(const QList<LinhaFluxoCaixa> &t, const QString &evento,
                           const QString &op = QString())
{
    for (const LinhaFluxoCaixa &l : t)
        if (l.evento == evento && l.operacao == op)
            return &l;
    return nullptr;
}

std::optional<double> cel(const QList<LinhaFluxoCaixa> &t, const QString &evento,
                          const QString &op, int periodo)
{
    const LinhaFluxoCaixa *l = acha(t, evento, op);
    return l ? l->periodos[periodo - 1] : std::optional<double>(-999999);
}

} // namespace

// Only periods 1 and 3 have dates: period 3's values in its own column, period 2 empty, the
// accumulated balance of period 3 built on period 1's, and the last one the sum of the nets.
TEST(FluxoCaixa, PeriodsOneAndThree)
{
    Fluxo f;
    f.receber(1, 1, mar(12), 100);
    f.receber(1, 1, mar(18), 50); // between the periods
    f.receber(1, 1, mar(25), 30);
    f.pagar(1, 7, u"F"_s, u"E"_s, mar(13), 40);
    f.pagar(1, 7, u"F"_s, u"E"_s, mar(21), 70);
    auto ps = periodos({{mar(10), mar(16)}, {{}, {}}, {mar(20), mar(31)}});
    const QList<LinhaFluxoCaixa> t = f.calcula(ps, periodos({})).previsto;
    const QString rec = u"Títulos a Receber"_s;
    EXPECT_EQ(cel(t, rec, u"R"_s, 1), 100.0);
    EXPECT_EQ(cel(t, rec, u"R"_s, 2), std::nullopt);
    EXPECT_EQ(cel(t, rec, u"R"_s, 3), 30.0);
    EXPECT_EQ(acha(t, rec, u"R"_s)->total, 130.0);
    EXPECT_EQ(cel(t, u"Totais Saídas"_s, {}, 3), 70.0);
    EXPECT_EQ(cel(t, u"ENTRADA (-) SAÍDAS"_s, {}, 1), 60.0);
    EXPECT_EQ(cel(t, u"ENTRADA (-) SAÍDAS"_s, {}, 3), -40.0);
    EXPECT_EQ(cel(t, u"SALDO ACUMULADO"_s, {}, 1), 60.0);
    EXPECT_EQ(cel(t, u"SALDO ACUMULADO"_s, {}, 2), std::nullopt);
    EXPECT_EQ(cel(t, u"SALDO ACUMULADO"_s, {}, 3), 20.0);
    EXPECT_EQ(acha(t, u"SALDO ACUMULADO"_s)->total, std::nullopt);
    // Row order: available, inflow, outflow, totals.
    QStringList ordem;
    for (const LinhaFluxoCaixa &l : t)
        ordem << l.evento;
    EXPECT_EQ(ordem.join(u'|'),
              u"DISPONÍVEL|Saldo de Caixa e Bancos|(=)Saldo Disponível||ENTRADAS|Títulos a Receber|"
              "Cheques a Depositar|Totais Entradas||SAÍDAS|Títulos a Pagar - Fornecedores|"
              "Totais Saídas||ENTRADA (-) SAÍDAS|SALDO ACUMULADO"_s);
}

// Which rows each event counts, per company and branch, forecast and realised under both
// regimes; the one-period routines give the same figures as the table's column.
TEST(FluxoCaixa, WhichRowsCount)
{
    Fluxo f;
    f.conta(1, 10, u"ALUGUEL FILIAL"_s);
    f.conta(1, 20, u"ALUGUEL"_s);
    f.conta(2, 10, u"OUTRA EMPRESA"_s);
    f.receber(1, 1, mar(12), 100);
    f.receber(1, 2, mar(12), 7);                     // branch 2
    f.receber(2, 1, mar(12), 1000);                  // another company
    f.receber(1, 1, mar(12), 500, mar(1), 11);       // paid on the 1st, due the 12th
    f.receber(1, 1, mar(5), 500, mar(10), 44);       // due the 5th, paid the 10th
    f.cheque(1, u"0"_s, mar(14), 250);
    f.cheque(2, u"2"_s, mar(14), 999); // deposited
    f.db.exec(u"INSERT INTO PV_PEDIDO (COD_EMP, COD_PED, COD_DIV, SITUACAO, VR_PEDIDO, DATA,"
              " DT_ENTREGA) VALUES (1, 1, 1, 'A', 80, ?, ?), (1, 2, 1, 'F', 500, ?, ?)"_s,
              {mar(9), mar(15), mar(9), mar(15)});
    f.db.exec(u"INSERT INTO CC_PEDIDO (COD_EMP, COD_PED, COD_DIV, SITUACAO, VALOR, DATA,"
              " PREV_ENTREGA) VALUES (1, 1, 1, 'A', 60, ?, ?), (1, 2, 1, 'C', 600, ?, ?)"_s,
              {mar(9), mar(15), mar(9), mar(15)});
    f.pagar(1, 7, u"F"_s, u"E"_s, mar(13), 40);
    f.pagar(1, 10, u"D"_s, u"E"_s, mar(14), 25);
    f.pagar(1, 10, u"D"_s, u"P"_s, mar(14), 5);
    f.pagar(1, 20, u"D"_s, u"E"_s, mar(15), 15);
    f.pagar(2, 10, u"D"_s, u"E"_s, mar(15), 3000);
    f.pagar(1, 7, u"F"_s, u"E"_s, mar(20), 99, mar(2), 33);
    f.pagar(1, 20, u"D"_s, u"E"_s, mar(6), 12, mar(6), 12);
    f.lanca(1, 3, mar(3), 20, u"C"_s);
    f.lanca(2, 3, mar(4), 8, u"D"_s);
    f.lanca(3, 3, mar(4), 300, u"C"_s, u"A"_s, u"99"_s); // a settlement's
    f.lanca(4, 3, mar(4), 400, u"D"_s, u"N"_s, {}, 5);   // a mirror pair
    f.lanca(5, 4, mar(4), 400, u"C"_s, u"N"_s, {}, 4);
    const auto prev = periodos({{mar(10), mar(16)}});
    const auto real = periodos({{mar(1), mar(9)}});
    using P = TipoFluxoCaixa;
    struct Caso {
        const char *nome;
        OpcoesFluxoCaixa opcoes;
        P tipo;
        QString evento, op;
        std::optional<double> valor;
    };
    OpcoesFluxoCaixa pedidos;
    pedidos.consideraPedidosVenda = pedidos.consideraPedidosCompra = true;
    OpcoesFluxoCaixa filial1;
    filial1.codFil = 1;
    OpcoesFluxoCaixa competencia;
    competencia.regime = RegimeFluxoCaixa::Competencia;
    const QList<Caso> casos{
        {"open instalments of both branches", {}, P::Previsto, u"Títulos a Receber"_s, u"R"_s, 107},
        {"branch 1 only", filial1, P::Previsto, u"Títulos a Receber"_s, u"R"_s, 100},
        {"cheques in hand", {}, P::Previsto, u"Cheques a Depositar"_s, u"C"_s, 250},
        {"open sales orders", pedidos, P::Previsto, u"Pedidos de Vendas em Aberto"_s, u"V"_s, 80},
        {"inflow total", pedidos, P::Previsto, u"Totais Entradas"_s, {}, 437},
        {"open purchase orders", pedidos, P::Previsto, u"Pedidos de Compras em Aberto"_s, u"O"_s,
         60},
        {"supplier instalments", {}, P::Previsto, u"Títulos a Pagar - Fornecedores"_s, u"F"_s, 40},
        {"expense actual", {}, P::Previsto, u"Aluguel Filial"_s, u"E"_s, 25},
        {"expense forecast", {}, P::Previsto, u"Aluguel Filial"_s, u"P"_s, 5},
        {"the other expense", {}, P::Previsto, u"Aluguel"_s, u"E"_s, 15},
        {"its forecast empty", {}, P::Previsto, u"Aluguel"_s, u"P"_s, std::nullopt},
        {"outflow total", pedidos, P::Previsto, u"Totais Saídas"_s, {}, 145},
        {"received by payment date", {}, P::Realizado, u"Títulos Recebidos"_s, u"R"_s, 11},
        {"received by due date", competencia, P::Realizado, u"Títulos Recebidos"_s, u"R"_s, 44},
        {"keyed credits only", {}, P::Realizado, u"Outras Entradas - Caixa e Bancos"_s, u"X"_s, 20},
        {"keyed debits only", {}, P::Realizado, u"Outras Saídas - Caixa e Bancos"_s, u"X"_s, 8},
        {"paid suppliers by payment", {}, P::Realizado, u"Títulos Pagos - Fornecedores"_s, u"F"_s,
         33},
        {"paid suppliers by due date", competencia, P::Realizado,
         u"Títulos Pagos - Fornecedores"_s, u"F"_s, std::nullopt},
        {"paid expense", {}, P::Realizado, u"Aluguel"_s, u"E"_s, 12},
        {"realised total out", {}, P::Realizado, u"Total Saídas"_s, {}, 53},
        {"realised net", {}, P::Realizado, u"ENTRADA (-) SAÍDAS"_s, {}, -22},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        const ResultadoFluxoCaixa r = f.calcula(prev, real, c.opcoes);
        EXPECT_EQ(cel(c.tipo == P::Previsto ? r.previsto : r.realizado, c.evento, c.op, 1),
                  c.valor);
    }
    // Another company's account is not listed.
    EXPECT_EQ(acha(f.calcula(prev, real).previsto, u"Outra Empresa"_s, u"E"_s), nullptr);

    // The one-period routines agree with the table's column.
    const ResultadoFluxoCaixa r = f.calcula(prev, real, pedidos);
    const auto confere = [&](const QList<EventoFluxoCaixa> &linhas,
                             const QList<LinhaFluxoCaixa> &tabela) {
        for (const EventoFluxoCaixa &e : linhas) {
            SCOPED_TRACE(e.evento.toStdString());
            const LinhaFluxoCaixa *l = acha(tabela, e.evento, e.operacao);
            ASSERT_NE(l, nullptr);
            if (l->cabecalho())
                continue;
            EXPECT_EQ(l->periodos[0].value_or(0), e.valor.value_or(0));
        }
    };
    SP_ERP_CONS_FLXCX_PERIODO_Args a{1, 0, mar(10), mar(16), u"S"_s};
    confere(SP_ERP_CONS_FLXCX_ENTRADAS_PERIODO(f.db, a), r.previsto);
    confere(SP_ERP_CONS_FLXCX_SAIDAS_PERIODO(f.db, a), r.previsto);
    confere(SP_ERP_CONS_FLXCX_CTDESP_SAIDAS_PERIODO(
                f.db, {1, 0, mar(10), mar(16), 10, u"Aluguel Filial"_s}),
            r.previsto);
    SP_ERP_CONS_FLXCX_PERIODO_REALIZADO_Args b{1, 0, mar(1), mar(9), 0};
    confere(SP_ERP_CONS_FLXCX_ENTRADAS_PERIODO_REALIZADO(f.db, b), r.realizado);
    confere(SP_ERP_CONS_FLXCX_SAIDAS_PERIODO_REALIZADO(f.db, b), r.realizado);
    confere(SP_ERP_CONS_FLXCX_CTDESP_SAIDAS_PERIODO_REALIZADO(
                f.db, {1, 0, mar(1), mar(9), 20, u"Aluguel"_s, 0}),
            r.realizado);
}

// Every initialised holder adds its current balance, one opened at 0 too; a holder never
// initialised adds nothing. "Não" still lists the section, without values.
TEST(FluxoCaixa, AvailableBalanceOfTheHolders)
{
    Fluxo f;
    f.db.exec(u"INSERT INTO CX_PORTADOR (COD_EMP, COD_FIL, COD_PORT, DESCRICAO) VALUES"
              " (1, 1, 3, 'CAIXA'), (1, 1, 4, 'BANCO'), (1, 1, 5, 'NOVO'), (2, 1, 3, 'OUTRA')"_s);
    f.db.exec(u"INSERT INTO CX_FECHAMENTO (COD_EMP, COD_FIL, COD_PORT, DATA, SALDO) VALUES"
              " (1, 1, 3, ?, 0), (1, 1, 4, ?, 100), (2, 1, 3, ?, 9000)"_s,
              {mar(1), mar(1), mar(1)});
    f.lanca(1, 3, mar(2), 500, u"C"_s);
    f.lanca(2, 4, mar(2), 30, u"D"_s);
    f.lanca(3, 5, mar(2), 1000, u"C"_s);
    EXPECT_EQ(SaldoPortadoresFluxo(f.db, 1, 0), 570.0);
    const auto prev = periodos({{mar(10), mar(16)}});
    const ResultadoFluxoCaixa r = f.calcula(prev, periodos({}));
    EXPECT_EQ(cel(r.previsto, u"Saldo de Caixa e Bancos"_s, u"S"_s, 1), 570.0);
    EXPECT_EQ(cel(r.previsto, u"(=)Saldo Disponível"_s, {}, 1), 570.0);
    // The accumulated balance starts at 0, not at the available balance.
    EXPECT_EQ(cel(r.previsto, u"SALDO ACUMULADO"_s, {}, 1), 0.0);
    OpcoesFluxoCaixa nao;
    nao.consideraSaldoDisponivel = false;
    const ResultadoFluxoCaixa n = f.calcula(prev, periodos({}), nao);
    ASSERT_GE(n.previsto.size(), 4);
    EXPECT_EQ(n.previsto[0].evento, u"DISPONÍVEL"_s);
    EXPECT_TRUE(n.previsto[1].vazia());
    EXPECT_TRUE(n.previsto[2].vazia());
    EXPECT_TRUE(n.previsto[3].separador());
}

// "Valores em Reais sem Centavos" cuts the cents after every total is made.
TEST(FluxoCaixa, ValuesWithoutCents)
{
    Fluxo f;
    f.receber(1, 1, mar(12), 1234.56);
    f.pagar(1, 7, u"F"_s, u"E"_s, mar(18), 10.99);
    f.cheque(1, u"0"_s, mar(12), 0.60);
    f.cheque(2, u"0"_s, mar(22), 0.60);
    OpcoesFluxoCaixa o;
    o.formato = FormatoValoresFluxo::ReaisSemCentavos;
    const auto ps = periodos({{mar(10), mar(16)}, {mar(17), mar(20)}, {mar(21), mar(25)}});
    const QList<LinhaFluxoCaixa> t = f.calcula(ps, periodos({}), o).previsto;
    EXPECT_EQ(cel(t, u"Títulos a Receber"_s, u"R"_s, 1), 1234.0);
    EXPECT_EQ(cel(t, u"ENTRADA (-) SAÍDAS"_s, {}, 2), -10.0);
    EXPECT_EQ(cel(t, u"Cheques a Depositar"_s, u"C"_s, 1), 0.0);
    EXPECT_EQ(cel(t, u"Cheques a Depositar"_s, u"C"_s, 3), 0.0);
    EXPECT_EQ(acha(t, u"Cheques a Depositar"_s, u"C"_s)->total, 1.0);
    // Exact sums before the cut: 1234,56 + 0,60 + 0,60 − 10,99 = 1224,77.
    EXPECT_EQ(cel(t, u"SALDO ACUMULADO"_s, {}, 3), 1224.0);
}

// A run with no period of a kind takes today for its period 1 and keeps it; a cancelled run
// leaves the periods as they were.
TEST(FluxoCaixa, RunTakesTodayAndCancelLeavesNothing)
{
    Fluxo f;
    SemeiaTesourariaEmpresa(f.db, 1);
    f.receber(1, 1, kHoje, 45);
    jobs::JobControl cancelado;
    cancelado.requestCancel();
    EXPECT_THROW(ProcessaFluxoCaixa(f.db, 1, kHoje, {}, &cancelado), jobs::JobCancelled);
    EXPECT_EQ(UltimoPeriodoUsado(TdmTesouraria(f.db).Periodos(1, TipoFluxoCaixa::Previsto)), 0);
    const ResultadoFluxoCaixa r = ProcessaFluxoCaixa(f.db, 1, kHoje, {});
    EXPECT_EQ(cel(r.previsto, u"Títulos a Receber"_s, u"R"_s, 1), 45.0);
    for (TipoFluxoCaixa tipo : {TipoFluxoCaixa::Previsto, TipoFluxoCaixa::Realizado}) {
        const auto ps = TdmTesouraria(f.db).Periodos(1, tipo);
        EXPECT_EQ(ps.first().dtIni, kHoje);
        EXPECT_EQ(ps.first().dtFim, kHoje);
    }
    EXPECT_EQ(UltimoPeriodoUsado(TdmTesouraria(f.db).Periodos(2, TipoFluxoCaixa::Previsto)), 0);
    LimpaPeriodosFluxoCaixa(f.db, 1, TipoFluxoCaixa::Previsto);
    EXPECT_EQ(UltimoPeriodoUsado(TdmTesouraria(f.db).Periodos(1, TipoFluxoCaixa::Previsto)), 0);
    EXPECT_EQ(UltimoPeriodoUsado(TdmTesouraria(f.db).Periodos(1, TipoFluxoCaixa::Realizado)), 1);
}

// The run's pauses are the workstation's setting; what is missing or not a whole number from 0
// keeps its default.
TEST(FluxoCaixa, PausesAreAWorkstationSetting)
{
    tarvo::testing::useTemporaryHome();
    const QString chave = chaveSistemaTarvo() + u"\\FluxoCaixa"_s;
    struct Caso {
        QStringList gravados; // PausaLinha, PausaLinhaAnalitico, PausaFinal; empty: not written
        int linha, analitico, final;
    };
    const Caso casos[] = {
        {{{}, {}, {}}, 100, 10, 2000},
        {{u"0"_s, u"0"_s, u"0"_s}, 0, 0, 0},
        {{u" 250"_s, u"-5"_s, u"2s"_s}, 250, 10, 2000},
        {{u"1.5"_s, u"40"_s, {}}, 100, 40, 2000},
    };
    const QString nomes[] = {u"PausaLinha"_s, u"PausaLinhaAnalitico"_s, u"PausaFinal"_s};
    for (const Caso &c : casos) {
        QFile::remove(registryFilePath());
        for (int i = 0; i < 3; ++i)
            if (!c.gravados[i].isEmpty())
                registryWrite(chave, nomes[i], c.gravados[i]);
        const PausasFluxoCaixa p = LePausasFluxoCaixa();
        const QString caso = c.gravados.join(u'|');
        EXPECT_EQ(p.linhaMs, c.linha) << caso.toStdString();
        EXPECT_EQ(p.linhaAnaliticoMs, c.analitico) << caso.toStdString();
        EXPECT_EQ(p.finalMs, c.final) << caso.toStdString();
    }
    QFile::remove(registryFilePath());
}

namespace {

struct PassosVistos : jobs::JobObserver {
    void jobChanged(jobs::JobControl &c) override
    {
        maximos << c.maximum();
        posicoes << c.position();
        if (!c.status().isEmpty() && (status.isEmpty() || status.last() != c.status()))
            status << c.status();
    }
    QList<int> maximos, posicoes;
    QStringList status;
};

} // namespace

// The run moves the bar one row or period at a time, sections in order, up to 300 at most; the
// rows shown at the eye's pace are the available, inflow and outflow event rows of the tables.
TEST(FluxoCaixa, RunStepsForTheBar)
{
    Fluxo f;
    SemeiaTesourariaEmpresa(f.db, 1);
    f.receber(1, 1, kHoje, 45);
    PassosVistos vistos;
    jobs::JobControl c(&vistos);
    const ResultadoFluxoCaixa r = ProcessaFluxoCaixa(f.db, 1, kHoje, {}, &c);
    ASSERT_FALSE(vistos.posicoes.isEmpty());
    EXPECT_EQ(vistos.maximos.last(), kMaximoBarraFluxo);
    for (qsizetype i = 1; i < vistos.posicoes.size(); ++i)
        EXPECT_LE(vistos.posicoes[i] - vistos.posicoes[i - 1], 1) << i;
    EXPECT_GT(vistos.posicoes.last(), 10);
    EXPECT_LE(vistos.posicoes.last(), kMaximoBarraFluxo);
    EXPECT_EQ(vistos.status,
              (QStringList{u"Processando Disponível..."_s, u"Processando Entradas..."_s,
                           u"Processando Saídas..."_s, u"Processando Entradas..."_s,
                           u"Processando Saídas..."_s}));

    // Paced rows: the three available ones; "ENTRADAS", its events and its total on each
    // table; "SAÍDAS" and its events, the expense accounts' rows not among them.
    const QString disp = u"Processando Disponível..."_s, ent = u"Processando Entradas..."_s,
                  sai = u"Processando Saídas..."_s;
    const auto vezes = [](int n, const QString &t) { return QStringList(n, t); };
    EXPECT_EQ(PassosVisiveisFluxoCaixa(r), vezes(3, disp) + vezes(8, ent) + vezes(5, sai));
    f.conta(1, 10, u"ALUGUEL"_s);
    OpcoesFluxoCaixa pedidos;
    pedidos.consideraPedidosVenda = pedidos.consideraPedidosCompra = true;
    const ResultadoFluxoCaixa comPedidos = ProcessaFluxoCaixa(f.db, 1, kHoje, pedidos);
    ASSERT_TRUE(std::any_of(comPedidos.previsto.begin(), comPedidos.previsto.end(),
                            [](const LinhaFluxoCaixa &l) { return l.codigo == 10; }));
    EXPECT_EQ(PassosVisiveisFluxoCaixa(comPedidos), vezes(3, disp) + vezes(9, ent) + vezes(6, sai));
}

namespace {

// Holds the run at its first step, periods locked, until the other workstation has come in;
// says when it holds and when it lets go.
class Pausa : public jobs::JobObserver {
public:
    void jobChanged(jobs::JobControl &c) override
    {
        if (c.position() != 1 || feita.exchange(true))
            return;
        parada = true;
        QThread::msleep(400);
        solta = true;
    }
    std::atomic<bool> feita{false};
    std::atomic<bool> parada{false};
    std::atomic<bool> solta{false};
};

} // namespace

// Two companies at once keep their own periods; two workstations on one company take turns
// (the second waits for the first's lock) and both see the whole result.
TEST(FluxoCaixa, TwoWorkstations)
{
    Fluxo f;
    SemeiaTesourariaEmpresa(f.db, 1);
    SemeiaTesourariaEmpresa(f.db, 2);
    f.db.exec(u"UPDATE TS_FLUXO_CAIXA SET DT_INI = ?, DT_FIM = ? WHERE COD_EMP = 2 AND"
              " PERIODO = 1"_s,
              {mar(11).startOfDay(), mar(20).startOfDay()});
    f.receber(1, 1, kHoje, 45);
    f.receber(2, 1, mar(12), 1000);
    ResultadoFluxoCaixa r[2];
    tarvo::testing::onTwoWorkstations(f.t, u"fluxo"_s, [&](int w, db::Database &db) {
        r[w] = ProcessaFluxoCaixa(db, w + 1, kHoje, {});
    });
    EXPECT_EQ(cel(r[0].previsto, u"Títulos a Receber"_s, u"R"_s, 1), 45.0);
    EXPECT_EQ(cel(r[1].previsto, u"Títulos a Receber"_s, u"R"_s, 1), 1000.0);
    EXPECT_EQ(TdmTesouraria(f.db).Periodos(2, TipoFluxoCaixa::Previsto).first().dtIni, mar(11));

    // The second comes in once the first holds the periods, and ends only after it let go.
    Pausa pausa;
    std::atomic<bool> primeiraAcabou{false};
    bool esperou = false;
    tarvo::testing::onTwoWorkstations(f.t, u"fluxo mesma"_s, [&](int w, db::Database &db) {
        jobs::JobControl c(w == 0 ? &pausa : nullptr);
        if (w == 0) {
            const auto acabou = qScopeGuard([&] { primeiraAcabou = true; });
            r[w] = ProcessaFluxoCaixa(db, 1, kHoje, {}, &c);
            return;
        }
        while (!pausa.parada && !primeiraAcabou)
            QThread::msleep(5);
        r[w] = ProcessaFluxoCaixa(db, 1, kHoje, {}, &c);
        esperou = pausa.solta;
    });
    EXPECT_TRUE(esperou);
    for (const ResultadoFluxoCaixa &x : r) {
        EXPECT_EQ(cel(x.previsto, u"Títulos a Receber"_s, u"R"_s, 1), 45.0);
        EXPECT_EQ(cel(x.previsto, u"SALDO ACUMULADO"_s, {}, 1), 45.0);
    }
}

namespace {

// `receber` receivable instalments (the even ones paid), `titulos` payable titles with one
// instalment each (a third of them suppliers', the rest expense accounts), 30 accounts, an
// order, a holder, another company's rows and ten-day periods from today on either side.
void semeiaCarteira(Fluxo &f, int receber, int titulos)
{
    SemeiaTesourariaEmpresa(f.db, 1);
    f.db.exec(u"WITH RECURSIVE N(X) AS (SELECT 1 UNION ALL SELECT X + 1 FROM N WHERE X < ?)"
              " INSERT INTO CR_PARCELAS (COD_EMP, COD_DIV, TITULO, TIPO, SERIE, PARCELA, DT_VECTO,"
              " VR_PAR) SELECT 1, 1, X, 'DP', '0', 1, ?, 10 FROM N"_s,
              {receber, mar(12)});
    f.db.exec(u"UPDATE CR_PARCELAS SET DT_PAGTO = ?, VR_PAGO = 10 WHERE COD_EMP = 1 AND"
              " TITULO % 2 = 0"_s,
              {mar(5)});
    f.db.exec(u"WITH RECURSIVE N(X) AS (SELECT 1 UNION ALL SELECT X + 1 FROM N WHERE X < ?)"
              " INSERT INTO CP_TITULOS (COD_EMP, COD_FORN, TITULO, TIPO_TITULO, COD_DIV, FLAG)"
              " SELECT 1, X % 30 + 1, X, 'DP', 1, CASE WHEN X % 3 = 0 THEN 'F' ELSE 'D' END"
              " FROM N"_s,
              {titulos});
    f.db.exec(u"INSERT INTO CP_PARCELAS (COD_EMPR, COD_FORN, COD_TITULO, TIPO, PARCELA,"
              " VR_PARCELA, DT_VENCTO) SELECT COD_EMP, COD_FORN, TITULO, TIPO_TITULO, 1, 5, ?"
              " FROM CP_TITULOS"_s,
              {mar(14)});
    f.db.exec(u"WITH RECURSIVE N(X) AS (SELECT 1 UNION ALL SELECT X + 1 FROM N WHERE X < 30)"
              " INSERT INTO CP_CONTASDESP (COD_EMP, COD_CONTA, DESCRICAO) SELECT 1, X,"
              " 'CONTA ' || X FROM N"_s);
    f.db.exec(u"INSERT INTO PV_PEDIDO (COD_EMP, COD_PED, COD_DIV, SITUACAO, VR_PEDIDO, DATA)"
              " VALUES (1, 1, 1, 'A', 80, ?)"_s,
              {mar(12)});
    f.db.exec(u"INSERT INTO CX_PORTADOR (COD_EMP, COD_FIL, COD_PORT, DESCRICAO) VALUES"
              " (1, 1, 3, 'CAIXA')"_s);
    tarvo::testing::FillAnotherCompany(f.db);
    for (int n = 1; n <= kPeriodosFluxoCaixa; ++n)
        f.db.exec(u"UPDATE TS_FLUXO_CAIXA SET DT_INI = ?, DT_FIM = ? WHERE COD_EMP = 1 AND"
                  " PERIODO = ?"_s,
                  {kHoje.addDays(10 * (n - 1)).startOfDay(),
                   kHoje.addDays(10 * n - 1).startOfDay(), n});
    for (int n = 1; n <= kPeriodosFluxoCaixa; ++n)
        f.db.exec(u"UPDATE TS_FLUXO_CAIXA_REALIZADO SET DT_INI = ?, DT_FIM = ? WHERE"
                  " COD_EMP = 1 AND PERIODO = ?"_s,
                  {kHoje.addDays(-10 * n).startOfDay(),
                   kHoje.addDays(-10 * (n - 1) - 1).startOfDay(), n});
}

} // namespace

// A run over 20,000 customers' instalments and 30 expense accounts reads no big table whole
// and runs no statement once per account or period.
TEST(FluxoCaixaPlanos, NoScanNoStatementPerRow)
{
    Fluxo f;
    semeiaCarteira(f, 20000, 2000);
    db::StatementRecorder gravador;
    f.db.setStatementRecorder(&gravador);
    OpcoesFluxoCaixa o;
    o.consideraPedidosVenda = o.consideraPedidosCompra = true;
    const ResultadoFluxoCaixa r = ProcessaFluxoCaixa(f.db, 1, kHoje, o);
    o.regime = RegimeFluxoCaixa::Competencia;
    ProcessaFluxoCaixa(f.db, 1, kHoje, o);
    f.db.setStatementRecorder(nullptr);
    EXPECT_EQ(cel(r.previsto, u"Títulos a Receber"_s, u"R"_s, 1), 100000.0);
    EXPECT_EQ(cel(r.realizado, u"Títulos Recebidos"_s, u"R"_s, 1), 100000.0);
    EXPECT_EQ(cel(r.previsto, u"Totais Saídas"_s, {}, 1), 10000.0);
    for (const tarvo::testing::PlanScan &p :
         tarvo::testing::ScansOfBigTables(f.db, gravador.statements()))
        ADD_FAILURE() << "reads " << p.table.toStdString() << " whole ("
                      << p.planLine.toStdString() << ")\n  " << p.sql.toStdString();
    // A new installation's database, without statistics: no big table read again per row.
    for (const tarvo::testing::PlanScan &p :
         tarvo::testing::ScansPerRowWhenFresh(f.db, gravador.statements()))
        ADD_FAILURE() << "reads " << p.table.toStdString() << " per row when fresh ("
                      << p.planLine.toStdString() << ")\n  " << p.sql.toStdString();
    for (const db::RecordedStatement &s :
         tarvo::testing::StatementsRunPerRow(gravador.statements(), 10))
        ADD_FAILURE() << "runs per row: " << tarvo::testing::OneLine(s.sql).toStdString();
}

// A small company on a database never analysed, under the plans kept after the fifth run too:
// the open instalments are read by their due dates, not as all of the company's open ones.
TEST(FluxoCaixaPlanos, TheReusedPlanOfASmallCompanyReadsTheInstalmentsByTheirDates)
{
    Fluxo f;
    semeiaCarteira(f, 300, 150);
    db::StatementRecorder gravador;
    f.db.setStatementRecorder(&gravador);
    OpcoesFluxoCaixa o;
    const ResultadoFluxoCaixa caixa = ProcessaFluxoCaixa(f.db, 1, kHoje, o);
    o.regime = RegimeFluxoCaixa::Competencia;
    const ResultadoFluxoCaixa competencia = ProcessaFluxoCaixa(f.db, 1, kHoje, o);
    f.db.setStatementRecorder(nullptr);
    for (const ResultadoFluxoCaixa *r : {&caixa, &competencia}) {
        EXPECT_EQ(cel(r->previsto, u"Títulos a Receber"_s, u"R"_s, 1), 1500.0);
        EXPECT_EQ(cel(r->previsto, u"Totais Saídas"_s, {}, 1), 750.0);
    }
    EXPECT_EQ(cel(caixa.realizado, u"Títulos Recebidos"_s, u"R"_s, 1), 1500.0);
    tarvo::testing::ReportScans(tarvo::testing::ScansWhenFreshAtAnySize(
                                    f.db, gravador.statements(), tarvo::testing::LargeTables(),
                                    tarvo::testing::PlanRuns::AlsoGeneric),
                                "fresh");
}

// The same small company: each payable instalment finds its title by the title's whole key, not
// among all of the company's titles once per instalment (both regimes, forecast and realised,
// suppliers and expense accounts).
TEST(FluxoCaixaPlanos, TheReusedPlanOfASmallCompanyFindsEachPayableTitleByItsKey)
{
    Fluxo f;
    semeiaCarteira(f, 300, 150);
    f.db.exec(u"UPDATE CP_PARCELAS SET DT_PAGTO = ?, VR_PAGO = 5 WHERE COD_EMPR = 1 AND"
              " COD_TITULO % 2 = 0"_s,
              {kHoje.addDays(-4)});
    db::StatementRecorder gravador;
    f.db.setStatementRecorder(&gravador);
    OpcoesFluxoCaixa o;
    const ResultadoFluxoCaixa caixa = ProcessaFluxoCaixa(f.db, 1, kHoje, o);
    o.regime = RegimeFluxoCaixa::Competencia;
    const ResultadoFluxoCaixa competencia = ProcessaFluxoCaixa(f.db, 1, kHoje, o);
    f.db.setStatementRecorder(nullptr);
    // 75 of the 150 titles paid: 25 suppliers' and 50 expense accounts'.
    for (const ResultadoFluxoCaixa *r : {&caixa, &competencia})
        EXPECT_EQ(cel(r->previsto, u"Totais Saídas"_s, {}, 1), 375.0);
    EXPECT_EQ(cel(caixa.realizado, u"Títulos Pagos - Fornecedores"_s, u"F"_s, 1), 125.0);
    EXPECT_EQ(cel(caixa.realizado, u"Total Saídas"_s, {}, 1), 375.0);
    tarvo::testing::ReportScans(tarvo::testing::ScansWhenFreshAtAnySize(
                                    f.db, gravador.statements(), tarvo::testing::LargeTables(),
                                    tarvo::testing::PlanRuns::AlsoGeneric),
                                "fresh");
}

namespace {

// The CP_PARCELAS index a statement's plan reads through and the condition it bounds it by, as
// PostgreSQL plans it with the statement's first values or as the generic plan it keeps after the
// fifth run; no columns when the plan reads none.
struct LeituraParcelas {
    QStringList colunas; // the index's columns, in order
    QString condicao;
};

LeituraParcelas leituraParcelas(db::Database &db, const db::RecordedStatement &st, bool generico)
{
    QString sql;
    int n = 0;
    bool literal = false;
    for (const QChar ch : st.sql) {
        if (ch == u'\'')
            literal = !literal;
        sql += ch == u'?' && !literal ? u"$"_s + QString::number(++n) : QString(ch);
    }
    QStringList valores;
    for (const QVariant &v : st.firstValues) {
        QSqlField campo(QString(), v.metaType());
        campo.setValue(v);
        valores << db.qt().driver()->formatValue(campo);
    }
    QSqlQuery q(db.qt());
    const auto roda = [&q](const QString &texto) {
        if (!q.exec(texto))
            throw std::runtime_error(q.lastError().text().toStdString());
    };
    roda(generico ? u"SET plan_cache_mode = force_generic_plan"_s
                  : u"SET plan_cache_mode = force_custom_plan"_s);
    roda(u"PREPARE tarvo_parcelas_periodo AS "_s + sql);
    roda(u"EXPLAIN EXECUTE tarvo_parcelas_periodo ("_s + valores.join(u", "_s) + u")"_s);
    static const QRegularExpression indice(
        u"(?:Index Scan|Index Only Scan) using (\\S+) on cp_parcelas|Bitmap Index Scan on (cp_parcelas\\S*)"_s);
    LeituraParcelas l;
    QString nome;
    bool nela = false;
    while (q.next()) {
        const QString linha = q.value(0).toString();
        if (const QRegularExpressionMatch m = indice.match(linha); m.hasMatch()) {
            nome = m.captured(1).isEmpty() ? m.captured(2) : m.captured(1);
            nela = true;
        } else if (nela && linha.contains(u"Index Cond:"_s)) {
            l.condicao = linha.trimmed();
            nela = false;
        }
    }
    roda(u"DEALLOCATE tarvo_parcelas_periodo"_s);
    roda(u"RESET plan_cache_mode"_s);
    if (nome.isEmpty())
        return l;
    const QString definicao =
        db.scalar(u"SELECT pg_get_indexdef(CAST(? AS regclass))"_s, {nome}).toString();
    l.colunas = definicao.section(u'(', 1).section(u')', 0, 0).split(u", "_s);
    return l;
}

} // namespace

// A company's payables of a span of dates, never analysed: each read of the instalments goes
// through an index whose entries follow the company by the span's own date (or by the expense
// account it names), not one that walks every open or paid instalment of the company with the
// span left to the rows (the creditors' index, the payments' index read by due date).
TEST(FluxoCaixaPlanos, ThePayablesOfASpanAreReadByTheSpansDate)
{
    Fluxo f;
    semeiaCarteira(f, 300, 2000);
    f.db.exec(u"UPDATE CP_PARCELAS SET DT_PAGTO = ?, VR_PAGO = 5 WHERE COD_EMPR = 1 AND"
              " COD_TITULO % 2 = 0"_s,
              {kHoje.addDays(-4)});
    db::StatementRecorder gravador;
    f.db.setStatementRecorder(&gravador);
    OpcoesFluxoCaixa o;
    const ResultadoFluxoCaixa caixa = ProcessaFluxoCaixa(f.db, 1, kHoje, o);
    o.regime = RegimeFluxoCaixa::Competencia;
    ProcessaFluxoCaixa(f.db, 1, kHoje, o);
    f.db.setStatementRecorder(nullptr);
    // 1000 of the 2000 titles paid four days ago: 333 suppliers' and 667 expense accounts'.
    EXPECT_EQ(cel(caixa.previsto, u"Totais Saídas"_s, {}, 1), 5000.0);
    EXPECT_EQ(cel(caixa.realizado, u"Títulos Pagos - Fornecedores"_s, u"F"_s, 1), 1665.0);
    EXPECT_EQ(cel(caixa.realizado, u"Total Saídas"_s, {}, 1), 5000.0);
    // The partial indexes' ties are PostgreSQL's planner's.
    if (f.db.engine() != db::Engine::Postgres)
        return;
    int lidas = 0;
    for (const db::RecordedStatement &st : gravador.statements()) {
        if (!st.sql.contains(u"FROM CP_PARCELAS P"_s))
            continue;
        ++lidas;
        static const QRegularExpression data(u"WHERE P\\.COD_EMPR = \\? AND P\\.(\\w+) >= \\?"_s);
        const QString coluna = data.match(st.sql).captured(1).toLower();
        for (const bool generico : {false, true}) {
            const LeituraParcelas l = leituraParcelas(f.db, st, generico);
            const QString segunda = l.colunas.value(1).toLower();
            const bool porConta =
                st.sql.contains(u"P.COD_FORN = ?"_s) && segunda == u"cod_forn"_s;
            EXPECT_TRUE(!coluna.isEmpty() && l.condicao.contains(coluna) &&
                        (segunda == coluna || porConta))
                << (generico ? "generic plan: " : "") << l.colunas.join(u", "_s).toStdString()
                << " " << l.condicao.toStdString() << "\n  "
                << tarvo::testing::OneLine(st.sql).toStdString();
        }
    }
    EXPECT_GE(lidas, 4);
}

// The outflow pie: the first N rows as slices, the rest as "OUTRAS SAÍDAS" (0 included); a row
// without a total gives no slice but counts.
TEST(FluxoCaixaGraficos, OutflowSlices)
{
    const QList<DespesaGraficoFluxo> cinco{{u"Aluguel"_s, 100}, {u"Luz"_s, 100},
                                           {u"Agua"_s, 100},    {u"Fretes"_s, 100},
                                           {u"Impostos"_s, 100}};
    const auto texto = [](const QList<PontoFluxo> &p) {
        QStringList out;
        for (const PontoFluxo &x : p)
            out << x.rotulo + u"="_s + QString::number(x.valor);
        return out.join(u';');
    };
    EXPECT_EQ(texto(FatiasSaidas(cinco, 3)), u"ALUGUEL=100;LUZ=100;AGUA=100;OUTRAS SAÍDAS=200"_s);
    EXPECT_EQ(texto(FatiasSaidas(cinco, 10)).section(u';', -1), u"OUTRAS SAÍDAS=0"_s);
    QList<DespesaGraficoFluxo> vazio = cinco;
    vazio[0].total.reset();
    EXPECT_EQ(texto(FatiasSaidas(vazio, 2)), u"LUZ=100;OUTRAS SAÍDAS=300"_s);
}

// Lines skip a period without an accumulated balance, bars show 0 for it; with every realised
// row empty no event is offered.
TEST(FluxoCaixaGraficos, LinesBarsAndEvents)
{
    Fluxo f;
    f.conta(1, 10, u"ALUGUEL"_s);
    f.receber(1, 1, mar(12), 100);
    f.receber(1, 1, mar(25), 30);
    f.pagar(1, 10, u"D"_s, u"E"_s, mar(21), 70);
    f.pagar(1, 7, u"F"_s, u"E"_s, mar(22), 20);
    const auto ps = periodos({{mar(10), mar(16)}, {{}, {}}, {mar(20), mar(31)}});
    const ResultadoFluxoCaixa r = f.calcula(ps, periodos({{mar(1), mar(9)}}));
    const QList<PontoFluxo> linha = PontosSaldoAcumulado(r.previsto);
    ASSERT_EQ(linha.size(), 2);
    EXPECT_EQ(linha[0].rotulo, u"Período 1"_s);
    EXPECT_EQ(linha[1].rotulo, u"Período 3"_s);
    EXPECT_EQ(linha[1].valor, 40.0);
    const BarrasPagarReceber b = BarrasFluxo(r.previsto, TipoFluxoCaixa::Previsto);
    EXPECT_EQ(b.receber[0], 100.0);
    EXPECT_EQ(b.receber[1], 0.0);
    EXPECT_EQ(b.pagar[2], 90.0);
    EXPECT_TRUE(EventosGraficoRealizado(r.realizado).isEmpty());
    f.pagar(1, 10, u"D"_s, u"E"_s, mar(3), 12, mar(3), 12);
    const ResultadoFluxoCaixa r2 = f.calcula(ps, periodos({{mar(1), mar(9)}}));
    EXPECT_EQ(EventosGraficoRealizado(r2.realizado), (QStringList{u"Aluguel"_s, u"Total Saídas"_s}));
    EXPECT_EQ(ValoresEvento(r2.realizado, u"Aluguel"_s)[0], 12.0);
    // The pie's rows over the forecast span, largest first.
    const QList<DespesaGraficoFluxo> d = SP_ERP_CONS_DESP_GRAFICO_FXCAIXA(
        f.db, {.PCOD_EMP = 1, .PTIPO = 0, .PDT_INI = mar(10), .PDT_FIM = mar(31)});
    ASSERT_EQ(d.size(), 2);
    EXPECT_EQ(d[0].descricao, u"Aluguel"_s);
    EXPECT_EQ(d[0].total, 70.0);
    EXPECT_EQ(d[1].descricao, u"FORNECEDORES"_s);
    EXPECT_EQ(d[1].total, 20.0);
}

// The worksheet with periods 2 and 5 without dates: columns A to H; the available head silver
// and merged across them, the accumulated balance silver with its negatives red, the rows after
// the first cream; the realised totals silver.
TEST(FluxoCaixaPlanilha, ColumnsColoursAndMerges)
{
    Fluxo f;
    f.receber(1, 1, mar(12), 100);
    f.pagar(1, 7, u"F"_s, u"E"_s, mar(23), 300);
    auto ps = periodos({{mar(10), mar(12)}, {{}, {}}, {mar(13), mar(16)}, {mar(17), mar(20)},
                        {{}, {}}, {mar(21), mar(25)}, {mar(26), mar(31)}});
    const ResultadoFluxoCaixa r = f.calcula(ps, periodos({{mar(1), mar(9)}}));
    QTemporaryDir dir;
    const QString arquivo = dir.filePath(u"fluxo.xlsx"_s);
    PlanilhaFluxoCaixa(r.previsto, TipoFluxoCaixa::Previsto, ps,
                       {u"Filial: 000-TODAS"_s, u"Valores em Reais"_s})
        .save(arquivo);
    const tarvo::testing::PlanilhaLida p = tarvo::testing::LePlanilha(arquivo);
    EXPECT_EQ(p.nome, u"Fluxo de Caixa - Previsão"_s);
    const auto celula = [&](const QString &ref) {
        for (const QString &c : p.celulas)
            if (c.section(u'\t', 0, 0) == ref)
                return c.section(u'\t', 1, 1);
        return u"<nada>"_s;
    };
    const auto estilo = [&](const QString &ref) {
        for (const QString &c : p.estilos)
            if (c.section(u'\t', 0, 0) == ref)
                return c.section(u'\t', 1);
        return QString();
    };
    EXPECT_EQ(celula(u"A1"_s), u"Filial: 000-TODAS"_s);
    EXPECT_EQ(celula(u"A4"_s), u"Evento"_s);
    EXPECT_EQ(celula(u"B4"_s), u"OP."_s);
    EXPECT_EQ(celula(u"C3"_s), u"Período 1 "_s);
    EXPECT_EQ(celula(u"D3"_s), u"Período 3 "_s);
    EXPECT_EQ(celula(u"D4"_s), u"13/03/2026 a "_s);
    EXPECT_EQ(celula(u"D5"_s), u"16/03/2026"_s);
    EXPECT_EQ(celula(u"F3"_s), u"Período 6 "_s);
    EXPECT_EQ(celula(u"H4"_s), u"Total"_s);
    EXPECT_EQ(celula(u"I4"_s), u"<nada>"_s);
    EXPECT_EQ(estilo(u"D3"_s), u"b\tfill=C0C0C0\tbordas\tcentro"_s);
    // Row 6 "DISPONÍVEL", merged A to H.
    EXPECT_EQ(celula(u"A6"_s), u"DISPONÍVEL"_s);
    EXPECT_TRUE(p.mesclas.contains(u"A6:H6"_s)) << p.mesclas.join(u' ').toStdString();
    EXPECT_TRUE(p.mesclas.contains(u"A1:D1"_s));
    EXPECT_EQ(estilo(u"A6"_s), u"b\tfill=C0C0C0\tbordas"_s);
    const int acumulado = 6 + int(r.previsto.size()) - 1;
    EXPECT_EQ(celula(u"A%1"_s.arg(acumulado)), u"SALDO ACUMULADO"_s);
    // 100,00 in period 1, −300,00 in period 6: −200,00 in column F.
    EXPECT_EQ(celula(u"F%1"_s.arg(acumulado)), u"-200"_s);
    EXPECT_EQ(estilo(u"F%1"_s.arg(acumulado)), u"fill=C0C0C0\tfont=FF0000\tbordas"_s);
    EXPECT_EQ(estilo(u"C%1"_s.arg(acumulado)), u"fill=C0C0C0\tbordas"_s);
    const int receber = 6 + int(std::distance(
                                r.previsto.begin(),
                                std::find_if(r.previsto.begin(), r.previsto.end(), [](auto &l) {
                                    return l.evento == u"Títulos a Receber"_s;
                                })));
    EXPECT_EQ(estilo(u"C%1"_s.arg(receber)), u"fill=FFFBF0\tbordas"_s);
    EXPECT_TRUE(p.celulas.filter(u"C%1\t100"_s.arg(receber)).size() == 1)
        << p.celulas.join(u'\n').toStdString();

    PlanilhaFluxoCaixa(r.realizado, TipoFluxoCaixa::Realizado, periodos({{mar(1), mar(9)}}),
                       {u"Filial: 000-TODAS"_s, u"Valores em Reais"_s})
        .save(arquivo);
    const tarvo::testing::PlanilhaLida real = tarvo::testing::LePlanilha(arquivo);
    EXPECT_EQ(real.nome, u"Fluxo de Caixa - Realizado"_s);
    int silver = 0;
    for (qsizetype i = 0; i < r.realizado.size(); ++i)
        if (r.realizado[i].evento == u"Total Entradas"_s ||
            r.realizado[i].evento == u"Total Saídas"_s) {
            const QString ref = u"A%1"_s.arg(6 + i);
            for (const QString &e : real.estilos)
                if (e.section(u'\t', 0, 0) == ref && e.contains(u"fill=C0C0C0"_s))
                    ++silver;
        }
    EXPECT_EQ(silver, 2);
}

// The daily forecast: one row per day with something due, the day's balance receiving less
// paying; "Abertos + Liquidados" adds the paid instalments; a branch, or all.
TEST(RelatoriosFluxo, DailyForecast)
{
    Fluxo f;
    f.receber(1, 1, mar(12), 100);
    f.receber(1, 2, mar(12), 7);
    f.receber(1, 1, mar(13), 50, mar(11), 50); // paid
    f.receber(2, 1, mar(12), 1000);
    f.pagar(1, 7, u"F"_s, u"E"_s, mar(12), 40);
    f.pagar(1, 10, u"D"_s, u"E"_s, mar(14), 25);
    f.pagar(1, 7, u"F"_s, u"E"_s, mar(20), 99); // after the range
    const auto texto = [](const db::RowSet &r) {
        QStringList out;
        for (const QVariantList &l : r.rows)
            out << db::toDateTime(l[0]).date().toString(u"dd"_s) + u":"_s +
                       QString::number(l[1].toDouble()) + u"/"_s + QString::number(l[2].toDouble()) +
                       u"/"_s + QString::number(l[3].toDouble());
        return out.join(u' ');
    };
    SP_ERP_CONSRELFLUXOCX1PREV_Args a{1, 0, mar(12), mar(14), 1};
    EXPECT_EQ(texto(SP_ERP_CONSRELFLUXOCX1PREV(f.db, a)), u"12:40/107/67 14:25/0/-25"_s);
    a.PSIT = 2;
    EXPECT_EQ(texto(SP_ERP_CONSRELFLUXOCX1PREV(f.db, a)), u"12:40/107/67 13:0/50/50 14:25/0/-25"_s);
    a.PSIT = 1;
    a.PCOD_FIL = 1;
    a.PDT_FIM = mar(12);
    EXPECT_EQ(texto(SP_ERP_CONSRELFLUXOCX1PREV(f.db, a)), u"12:40/100/60"_s);
}

// Receipts and payments: the cash book's credits or debits per day, event and kind of holder,
// leaving out closings, transfers and movements between holders.
TEST(RelatoriosFluxo, ReceiptsAndPayments)
{
    Fluxo f;
    f.db.exec(u"INSERT INTO CX_PORTADOR (COD_EMP, COD_FIL, COD_PORT, DESCRICAO, CONC_PORT) VALUES"
              " (1, 1, 3, 'CAIXA', 'N'), (1, 1, 4, 'BANCO', 'S')"_s);
    f.db.exec(u"INSERT INTO CX_CONTAS (COD_EMP, COD_FIL, COD_CTA, DESCRICAO, DEB_CRED) VALUES"
              " (1, 1, '1.01', 'RECEBIMENTOS', 'C')"_s);
    f.lanca(1, 3, mar(3), 20, u"C"_s);
    f.lanca(2, 3, mar(3), 5, u"C"_s, u"A"_s, u"77"_s); // a settlement's
    f.lanca(3, 4, mar(3), 30, u"C"_s);
    f.lanca(4, 3, mar(4), 8, u"D"_s);
    f.lanca(5, 3, mar(4), 999, u"C"_s, u"F"_s);
    f.lanca(6, 3, mar(4), 400, u"D"_s, u"N"_s, {}, 7); // a movement between holders
    f.lanca(7, 4, mar(4), 400, u"C"_s, u"N"_s, {}, 6);
    f.lanca(8, 3, mar(9), 1, u"C"_s);                   // after the range
    const auto texto = [](const db::RowSet &r) {
        QStringList out;
        for (const QVariantList &l : r.rows)
            out << l[0].toDate().toString(u"dd"_s) + u" "_s + l[1].toString() + u" "_s +
                       l[2].toString() + u" "_s + QString::number(l[3].toDouble());
        return out.join(u" | "_s);
    };
    EXPECT_EQ(texto(SP_ERP_TSCONSRECEBIMENTOS(f.db, 1, mar(3), mar(4), 0)),
              u"03 RECEBIMENTOS BANCO 30 | 03 RECEBIMENTOS CAIXA 25"_s);
    EXPECT_EQ(texto(SP_ERP_TSCONSPAGAMENTOS(f.db, 1, mar(3), mar(4), 0)),
              u"04 RECEBIMENTOS CAIXA 8"_s);
    EXPECT_EQ(SP_ERP_TSCONSRECEBIMENTOS(f.db, 2, mar(3), mar(4), 0).size(), 0);
}

// The analytic lists: each day between its opening and closing balance rows, the running
// balance from the opening balance; the checked holders' balance opens them.
TEST(FluxoCaixaAnalitico, DaysAndRunningBalance)
{
    Fluxo f;
    SemeiaTesourariaEmpresa(f.db, 1);
    f.db.exec(u"UPDATE TS_FLUXO_CAIXA SET DT_INI = ?, DT_FIM = ? WHERE COD_EMP = 1 AND"
              " PERIODO = 1"_s,
              {mar(10).startOfDay(), mar(16).startOfDay()});
    f.db.exec(u"UPDATE TS_FLUXO_CAIXA_REALIZADO SET DT_INI = ?, DT_FIM = ? WHERE COD_EMP = 1"
              " AND PERIODO = 1"_s,
              {mar(1).startOfDay(), mar(9).startOfDay()});
    f.conta(1, 10, u"ALUGUEL"_s);
    f.receber(1, 1, mar(12), 100);
    f.receber(1, 1, mar(20), 999); // after the span
    f.pagar(1, 7, u"F"_s, u"E"_s, mar(12), 40);
    f.pagar(1, 10, u"D"_s, u"E"_s, mar(14), 25);
    f.receber(1, 1, mar(2), 60, mar(3), 60);
    const auto texto = [](const QList<LinhaFluxoAnalitico> &ls) {
        QStringList out;
        for (const LinhaFluxoAnalitico &l : ls)
            out << l.vencimento.toString(u"dd"_s) + u" "_s + l.descricao + u" "_s +
                       l.despFornRec + u" "_s + QString::number(l.tot);
        return out;
    };
    const QList<LinhaFluxoAnalitico> prev =
        PRC_ERP_CONS_FLXCX_PERIODO_DET(f.db, {.PCOD_EMP = 1, .PSLDINI = 10});
    EXPECT_EQ(texto(prev), (QStringList{u"12 SALDO INICIAL DO DIA  10"_s,
                                        u"12 Título a Receber  110"_s,
                                        u"12 Título a Pagar  70"_s,
                                        u"12 SALDO TOTAL DO DIA  70"_s,
                                        u"14 SALDO INICIAL DO DIA  70"_s,
                                        u"14 Título a Pagar ALUGUEL 45"_s,
                                        u"14 SALDO TOTAL DO DIA  45"_s}));
    const QList<LinhaFluxoAnalitico> lista = ListaFluxoAnalitico(prev);
    EXPECT_EQ(lista.last().descricao, u"SALDO ACUMULADO"_s);
    EXPECT_EQ(lista.last().saldo, 45.0);
    EXPECT_EQ(ListaFluxoAnalitico({}).last().saldo, 0.0);
    // Realised by payment date: the instalment due on the 2nd paid on the 3rd.
    const QList<LinhaFluxoAnalitico> real =
        PRC_ERP_CONS_FLXCX_PERIODO_DET_REAL(f.db, {.PCOD_EMP = 1});
    ASSERT_EQ(real.size(), 3);
    EXPECT_EQ(real[1].vencimento, mar(3));
    EXPECT_EQ(real[1].vencimentoOrig, mar(2));
    EXPECT_EQ(real[1].credito, 60.0);

    // A holder initialised at 0 holding 500,00 opens the forecast list.
    f.db.exec(u"INSERT INTO CX_PORTADOR (COD_EMP, COD_FIL, COD_PORT, DESCRICAO) VALUES"
              " (1, 1, 3, 'CAIXA')"_s);
    f.db.exec(u"INSERT INTO CX_FECHAMENTO (COD_EMP, COD_FIL, COD_PORT, DATA, SALDO) VALUES"
              " (1, 1, 3, ?, 0)"_s,
              {mar(1)});
    f.lanca(1, 3, mar(2), 500, u"C"_s);
    OpcoesFluxoAnalitico o;
    o.codFil = 1;
    o.portadores = {3};
    const ResultadoFluxoAnalitico r = ProcessaFluxoAnalitico(f.db, 1, kHoje, o);
    EXPECT_EQ(r.previsto.last().saldo, 535.0);
    EXPECT_EQ(r.realizado.first().saldo, 0.0); // the realised span starts before the entry
}

// The analytic flow among the company's thousands of customers of twenty sellers, never
// analysed and analysed: each receivable title's and open order's customer is read by the
// customer's whole key. Without statistics every index led by the company ties with the key and
// the sellers' one entry a seller is a level shallower: all the customers read per title.
TEST(FluxoCaixaAnalitico, EachTitlesCustomerIsReadByItsKeyAmongThousands)
{
    Fluxo f;
    SemeiaTesourariaEmpresa(f.db, 1);
    f.db.exec(u"UPDATE TS_FLUXO_CAIXA SET DT_INI = ?, DT_FIM = ? WHERE COD_EMP = 1 AND"
              " PERIODO = 1"_s,
              {mar(10).startOfDay(), mar(16).startOfDay()});
    f.db.exec(u"UPDATE TS_FLUXO_CAIXA_REALIZADO SET DT_INI = ?, DT_FIM = ? WHERE COD_EMP = 1"
              " AND PERIODO = 1"_s,
              {mar(1).startOfDay(), mar(9).startOfDay()});
    f.db.exec(u"WITH RECURSIVE N (X) AS (SELECT 5001 UNION ALL SELECT X + 1 FROM N WHERE X < 8000)"
              " INSERT INTO TCLIENTES (COD_EMP, COD_CLI, PESSOA_FJ, NOME_FANTASIA, RAZAO_SOCIAL,"
              " VENDEDOR) SELECT 1, X, 'J', 'CLIENTE ' || X, 'CLIENTE ' || X || ' LTDA', X % 20"
              " FROM N"_s);
    f.receber(1, 1, mar(12), 100);
    f.receber(1, 1, mar(2), 60, mar(3), 60);
    f.db.exec(u"INSERT INTO CR_TITULO (COD_EMP, COD_DIV, TITULO, TIPO, SERIE, COD_CLI, DATA)"
              " SELECT COD_EMP, COD_DIV, TITULO, TIPO, SERIE, 5000 + TITULO, DT_VECTO"
              " FROM CR_PARCELAS"_s);
    f.db.exec(u"INSERT INTO PV_PEDIDO (COD_EMP, COD_PED, COD_DIV, COD_CLI, DATA, SITUACAO,"
              " VR_PEDIDO) VALUES (1, 70, 1, 5003, ?, 'A', 30)"_s,
              {mar(13).startOfDay()});
    db::StatementRecorder gravador;
    f.db.setStatementRecorder(&gravador);
    const QList<LinhaFluxoAnalitico> prev = PRC_ERP_CONS_FLXCX_PERIODO_DET(
        f.db, {.PCOD_EMP = 1, .PCONS_PEDABE = u"S"_s, .PSLDINI = 10});
    const QList<LinhaFluxoAnalitico> real =
        PRC_ERP_CONS_FLXCX_PERIODO_DET_REAL(f.db, {.PCOD_EMP = 1});
    f.db.setStatementRecorder(nullptr);
    QStringList nomes;
    for (const LinhaFluxoAnalitico &l : prev + real)
        if (!l.despFornRec.isEmpty())
            nomes << l.despFornRec;
    EXPECT_EQ(nomes, (QStringList{u"CLIENTE 5001 LTDA"_s, u"CLIENTE 5003 LTDA"_s,
                                  u"CLIENTE 5002 LTDA"_s}));
    tarvo::testing::ReportScansFreshThenAnalysed(f.db, gravador.statements(), {u"TCLIENTES"_s},
                                                 "flow's customers");
}
