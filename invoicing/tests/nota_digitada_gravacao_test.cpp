#include "invoicing/nota_digitada_gravacao.h"

#include "framework/core/errors.h"
#include "framework/db/database.h"
#include "framework/db/row_lock.h"
#include "framework/db/statement_recorder.h"
#include "framework/db/transaction.h"
#include "framework/testing/failing_table.h"
#include "framework/testing/scripted_messages.h"
#include "framework/testing/statement_plans.h"
#include "framework/testing/two_workstations.h"
#include "invoicing/item_icms_computations.h"
#include "invoicing/item_tax_lookups.h"
#include "invoicing/livro_saida.h"
#include "invoicing/nota_digitada_cabecalho.h"
#include "invoicing/nota_digitada_linha.h"
#include "invoicing/nota_digitada_preenchimento.h"
#include "invoicing/tdm_nf.h"
#include "invoicing/tests/support/fiscal_fixture.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QScopeGuard>
#include <QThread>

#include <atomic>
#include <chrono>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

using namespace tarvo;
using namespace tarvo::invoicing;
using namespace Qt::StringLiterals;
using tarvo::invoicing::testing::FiscalDatabase;
using F = tarvo::invoicing::testing::FiscalFixture;

namespace {

constexpr int kUsuario = 7;
constexpr int kCondicao = 30; // three instalments of 33.33 %

double num(const RegistroNf &r, const char *coluna)
{
    return r.value(QLatin1String(coluna)).toDouble();
}

void preparaBase(db::Database &db)
{
    InstalaGravacaoNotaDigitada();
    db.exec(u"UPDATE NF_TRAT_FISC SET OCULTA_ICMS = 'N', ICMS_ST_VR_COMPRA = 'N'"_s);
    db.exec(u"INSERT INTO TUSUARIOS_MENU (COD_EMPRESA, COD_USER, SISTEMA, MENU, ITEM,"
            " INCLUIR, ALTERAR, EXCLUIR) VALUES (?, ?, 'Nota Fiscal', 1, 2, 'S', 'S', 'S')"_s,
            {F::kEmpresa, kUsuario});
    db.exec(u"INSERT INTO TCPG (COD_EMP, COD_PAGTO, DESCRICAO) VALUES (1, ?, '30/60/90')"_s,
            {kCondicao});
    db.exec(u"INSERT INTO TCPG_ITENS (COD_EMP, COD_PAGTO, PARCELA, PERC_PARCELA, INTERVALO)"
            " VALUES (1, ?, 1, 33.33, 30), (1, ?, 2, 33.33, 60), (1, ?, 3, 33.34, 90)"_s,
            {kCondicao, kCondicao, kCondicao});
    db.exec(u"INSERT INTO CR_PARAMETROS (HAB_DEF_VENC_PED) VALUES ('N')"_s);
    // The parties the saves name carry documents the save's checks accept.
    db.exec(u"UPDATE TCLIENTES SET CNPJ = '11222333000181'"_s);
    db.exec(u"UPDATE TCLIENTES SET IE = 'ISENTO' WHERE COD_CLI = ?"_s, {F::kClientePjMG});
    for (int pedido : {500, 501})
        db.exec(u"INSERT INTO PV_PEDIDO (COD_EMP, COD_DIV, COD_PED, COD_CLI) VALUES (1, 1, ?, ?)"_s,
                {pedido, F::kClientePJ});
}

// A keyed sale in the state of the SP branch to the SP company customer, paid in three.
NotaDigitada novaNota(db::Database &db, int itens, double valor = 100.00)
{
    NotaDigitada n = NovaNotaDigitada(db, F::kEmpresa, F::kFilialSP, QDate(2026, 12, 1));
    n.cabecalho.set(u"COD_TRAT_FISC"_s, F::kTratVendaEstado)
        .set(u"CFOP"_s, u"5102"_s)
        .set(u"COD_CLI"_s, F::kClientePJ)
        .set(u"CPG"_s, kCondicao)
        .set(u"SERIE"_s, u"1"_s)
        .set(u"RECEBER"_s, u"S"_s)
        .set(u"FRETE_CONTA"_s, u"9"_s);
    n.TipoParticipante = u"C"_s;
    for (int i = 1; i <= itens; ++i) {
        ItemRascunhoNf it;
        it.item = i;
        it.campos.set(u"PRODUTO"_s, u"100"_s)
            .set(u"SIT_TRIB"_s, u"000"_s)
            .set(u"QTD"_s, 1.0)
            .set(u"VR_UNIT"_s, valor)
            .set(u"VR_TOTAL"_s, valor)
            .set(u"ICMS"_s, 18.0);
        n.itens.push_back(it);
    }
    return n;
}

RegistroNf pedido(int codPed)
{
    return RegistroNf(u"NF_PEDIDO"_s).set(u"COD_PED"_s, codPed);
}

struct Gravacao : ::testing::Test {
    FiscalDatabase f;
    db::Database &db() { return f.db(); }
    void SetUp() override { preparaBase(db()); }

    // Item 11: the user may alter an invoice already numbered.
    void concedeItem11()
    {
        db().exec(u"INSERT INTO TUSUARIOS_MENU (COD_EMPRESA, COD_USER, SISTEMA, MENU, ITEM,"
                  " INCLUIR, ALTERAR, EXCLUIR) VALUES (?, ?, 'Nota Fiscal', 1, 11, 'S', 'S', 'S')"_s,
                  {F::kEmpresa, kUsuario});
    }

    int linhas(const QString &tabela, int codLanc)
    {
        return db()
            .scalar(u"SELECT COUNT(*) FROM "_s + tabela + u" WHERE COD_LANC = ?"_s, {codLanc})
            .toInt();
    }
};

// Accessory expenses and insurance over three lines: the last takes the remainder and the
// header keeps its keyed value; keyed freight gives each line its rounded share.
TEST_F(Gravacao, HeaderExpensesAreSharedAndAddUpToTheHeader)
{
    NotaDigitada n = novaNota(db(), 3);
    n.cabecalho.set(u"DESP_ACESSOR"_s, 10.00).set(u"VR_SEGURO"_s, 10.00).set(u"VR_FRETE"_s, 10.00);
    ASSERT_TRUE(TotaisNotaDigitada(db(), n));
    const double esperado[] = {3.33, 3.33, 3.34};
    double despesas = 0, seguros = 0;
    for (std::size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_DOUBLE_EQ(num(n.itens[i].campos, "VR_DESPACESS"), esperado[i]);
        EXPECT_DOUBLE_EQ(num(n.itens[i].campos, "VR_SEGURO"), esperado[i]);
        EXPECT_DOUBLE_EQ(num(n.itens[i].campos, "VR_FRETE"), 3.33);
        despesas += num(n.itens[i].campos, "VR_DESPACESS");
        seguros += num(n.itens[i].campos, "VR_SEGURO");
    }
    EXPECT_NEAR(despesas, 10.00, 1e-9);
    EXPECT_NEAR(seguros, 10.00, 1e-9);
    EXPECT_DOUBLE_EQ(num(n.cabecalho, "DESP_ACESSOR"), 10.00);
    EXPECT_DOUBLE_EQ(num(n.cabecalho, "VR_SEGURO"), 10.00);
    EXPECT_DOUBLE_EQ(num(n.cabecalho, "VR_FRETE"), 9.99);
    // 300.00 of goods, 9.99 freight, 10.00 insurance, 10.00 expenses.
    EXPECT_NEAR(num(n.cabecalho, "VR_NF"), 329.99, 1e-9);
}

TEST_F(Gravacao, StOnTheSaleValueAndWhatKeepsItsKeyedTotals)
{
    NotaDigitada n = novaNota(db(), 1);
    n.itens[0]
        .campos.set(u"SIT_TRIB"_s, u"010"_s)
        .set(u"ICMS"_s, 12.0)
        .set(u"ST_ALIQ_ICMS_INTERNA"_s, 18.0)
        .set(u"ST_PERC_MVA"_s, 40.0);
    ASSERT_TRUE(TotaisNotaDigitada(db(), n));
    EXPECT_DOUBLE_EQ(num(n.itens[0].campos, "BC_ICMS_ST"), 140.00);
    EXPECT_DOUBLE_EQ(num(n.itens[0].campos, "VR_ICMS_ST"), 13.20);
    EXPECT_DOUBLE_EQ(num(n.cabecalho, "VR_ICMS_SUB"), 13.20);

    // A complementary invoice keeps what was keyed.
    NotaDigitada c = novaNota(db(), 1);
    c.cabecalho.set(u"NFE_CHAVEACESSO_NFCOMP"_s, u"3526"_s).set(u"VR_NF"_s, 7.00);
    EXPECT_FALSE(TotaisNotaDigitada(db(), c));
    EXPECT_DOUBLE_EQ(num(c.cabecalho, "VR_NF"), 7.00);

    // An ICMS-credit treatment of type "1" sums the lines' ICMS.
    db().exec(u"UPDATE NF_TRAT_FISC SET HAB_CRED_ATIVO_IMOB = 'S', TIPO_CRED_ATIVO_IMOB = '1'"_s);
    NotaDigitada k = novaNota(db(), 2);
    k.itens[0].campos.set(u"VR_LV_ICMS"_s, 4.50);
    k.itens[1].campos.set(u"VR_LV_ICMS"_s, 5.50);
    ASSERT_TRUE(TotaisNotaDigitada(db(), k));
    EXPECT_DOUBLE_EQ(num(k.cabecalho, "VR_ICMS"), 10.00);
    EXPECT_EQ(k.cabecalho.value(u"FRETE_CONTA"_s).toString(), u"9"_s);
}

// The non-contributor of MG under the grossed-up DIFAL: 100.00 / (1 − 0.18); 100 % refused.
TEST_F(Gravacao, TheGrossedUpDifalBaseAndARateOf100)
{
    db().exec(u"INSERT INTO TEMPRESA (COD_EMP) VALUES (1)"_s);
    seedPercPartilhaIcms(db());
    db().exec(u"INSERT INTO NF_ALIQ_INTERESTADUAL (COD_EMP, COD_DIV, ESTADO, ALIQ_ICMS_INTERNA,"
              " ALIQ_ICMS_INTERESTADUAL, ALIQ_FCP) VALUES (1, 1, 'MG', 18, 12, 0)"_s);
    db().exec(u"INSERT INTO TCLIENTES (COD_EMP, COD_CLI, UF, PESSOA_FJ, CONTRIBUINTE_ICMS)"
              " VALUES (1, 40, 'MG', 'F', 'N')"_s);
    NotaDigitada n = novaNota(db(), 1);
    n.cabecalho.set(u"COD_TRAT_FISC"_s, F::kTratVendaFora)
        .set(u"CFOP"_s, u"6102"_s)
        .set(u"COD_CLI"_s, 40);
    n.itens[0].campos.set(u"ICMS"_s, 12.0);
    ASSERT_TRUE(TotaisNotaDigitada(db(), n));
    ASSERT_TRUE(n.itens[0].partilhaUfDest.has_value());
    EXPECT_DOUBLE_EQ(num(*n.itens[0].partilhaUfDest, "VL_BC"), 121.95);

    db().exec(u"UPDATE NF_ALIQ_INTERESTADUAL SET ALIQ_ICMS_INTERNA = 100"_s);
    try {
        TotaisNotaDigitada(db(), n);
        FAIL() << "a rate of 100 must be refused";
    } catch (const Error &e) {
        EXPECT_TRUE(e.message().contains(u"100%"_s)) << e.message().toStdString();
    }
}

// MG pays 25.50 a kilo: 2 × 5 kg is 255.00; a class without freight by state pays none.
TEST_F(Gravacao, FreightByTheStatesRateOnTheNetWeight)
{
    db().exec(u"UPDATE CE_PRODUTOS SET PESO_LIQ = 5 WHERE COD_PROD = 100"_s);
    NotaDigitada n = novaNota(db(), 1);
    n.cabecalho.set(u"COD_TRAT_FISC"_s, F::kTratVendaFora)
        .set(u"CFOP"_s, u"6102"_s)
        .set(u"COD_CLI"_s, F::kClientePjMG)
        .set(u"TIPO_CALC_FRETE"_s, 1)
        .set(u"VR_FRETE"_s, 7.00);
    n.itens[0].campos.set(u"QTD"_s, 2.0);
    ASSERT_TRUE(TotaisNotaDigitada(db(), n));
    EXPECT_DOUBLE_EQ(num(n.itens[0].campos, "VR_FRETE"), 255.00);
    EXPECT_DOUBLE_EQ(num(n.cabecalho, "VR_FRETE"), 255.00);

    const QVariant classe = db().scalar(u"SELECT CLASSE FROM CE_PRODUTOS WHERE COD_PROD = 100"_s);
    db().exec(u"DELETE FROM CE_CLASSES WHERE COD_EMP = 1 AND COD_CLASSES = ?"_s, {classe});
    db().exec(u"INSERT INTO CE_CLASSES (COD_EMP, COD_CLASSES, HAB_FRETE_UF) VALUES (1, 77, 'N')"_s);
    db().exec(u"UPDATE CE_PRODUTOS SET CLASSE = 77 WHERE COD_PROD = 100"_s);
    ASSERT_TRUE(TotaisNotaDigitada(db(), n));
    EXPECT_DOUBLE_EQ(num(n.itens[0].campos, "VR_FRETE"), 0);
    EXPECT_DOUBLE_EQ(num(n.cabecalho, "VR_FRETE"), 0);
}

TEST_F(Gravacao, ImportTotalsAddUpWhatWasKeyed)
{
    NotaDigitada n = novaNota(db(), 2);
    for (ItemRascunhoNf &it : n.itens)
        it.campos.set(u"VR_FRETE"_s, 1.50).set(u"VR_IPI"_s, 2.00).set(u"VR_II"_s, 3.00);
    TotaisImportNotaDigitada(db(), n);
    EXPECT_DOUBLE_EQ(num(n.cabecalho, "VR_FRETE"), 3.00);
    EXPECT_DOUBLE_EQ(num(n.cabecalho, "VR_II"), 6.00);
    EXPECT_DOUBLE_EQ(num(n.cabecalho, "VR_PRODUTOS"), 200.00);
    EXPECT_DOUBLE_EQ(num(n.cabecalho, "VR_NF"), 207.00);
}

// Three 33.33 % instalments of 100.00 with an order discount of 10.00.
TEST_F(Gravacao, ANewInvoiceIsWrittenWholeWithItsBills)
{
    NotaDigitada n = novaNota(db(), 1);
    n.pedidos.push_back(pedido(500));
    // The order brought its line with a 10 % discount: 10.00 of the 100.00.
    n.DescontosPedido[n.itens.at(0).item] = 10.0;
    n.PedidosVinculados = {500};
    n.QtdPedidosVinculados = 1;
    db::StatementRecorder gravador;
    db().setStatementRecorder(&gravador);
    const int codLanc = GravaNotaDigitada(db(), n, kUsuario);
    db().setStatementRecorder(nullptr);
    ASSERT_GT(codLanc, 0);
    // The book is refreshed by the invoice's whole key, branch included.
    int leiturasLivro = 0;
    for (const db::RecordedStatement &s : gravador.statements()) {
        if (!s.sql.contains(u"VR_ICMS_DIFERIDO, VR_LV_CONTABIL"_s))
            continue;
        ++leiturasLivro;
        EXPECT_TRUE(s.sql.contains(u" AND COD_DIV = ?"_s)) << s.sql.toStdString();
    }
    EXPECT_GE(leiturasLivro, 1);
    EXPECT_TRUE(n.PedidosVinculados.isEmpty());
    EXPECT_EQ(n.QtdPedidosVinculados, 0);
    EXPECT_EQ(linhas(u"NF_LANC"_s, codLanc), 1);
    EXPECT_EQ(linhas(u"NF_LANC_ITEM"_s, codLanc), 1);
    EXPECT_EQ(linhas(u"NF_PEDIDO"_s, codLanc), 1);
    QSqlQuery q = db().exec(u"SELECT VALOR, VR_DESC_ORIG_PEDIDO FROM NF_FATURA WHERE COD_LANC = ?"
                            " ORDER BY PARCELA"_s,
                            {codLanc});
    const double valores[] = {33.33, 33.33, 33.34};
    const double descontos[] = {3.33, 3.33, 3.34};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        ASSERT_TRUE(q.next());
        EXPECT_DOUBLE_EQ(q.value(0).toDouble(), valores[i]);
        EXPECT_DOUBLE_EQ(q.value(1).toDouble(), descontos[i]);
    }
    EXPECT_FALSE(q.next());
    EXPECT_DOUBLE_EQ(
        db().scalar(u"SELECT VR_NF FROM NF_LANC WHERE COD_LANC = ?"_s, {codLanc}).toDouble(),
        100.00);

    // A second new invoice gets a code of its own, not the previous save's.
    NotaDigitada outra = novaNota(db(), 1);
    EXPECT_GT(GravaNotaDigitada(db(), outra, kUsuario), codLanc);
}

// A line opened after the last product and left empty is dropped by the save: only the
// products are stored, and the totals and bills are theirs.
TEST_F(Gravacao, ALineWithoutAProductIsNeverStored)
{
    NotaDigitada n = novaNota(db(), 1);
    n.LinhasLivres = 19; // the form's free lines after the first
    ASSERT_FALSE(AbreLinhaNota(n).has_value());
    ASSERT_EQ(n.itens.size(), 2u);
    const int codLanc = GravaNotaDigitada(db(), n, kUsuario);
    EXPECT_EQ(linhas(u"NF_LANC_ITEM"_s, codLanc), 1);
    EXPECT_EQ(db().scalar(u"SELECT COUNT(*) FROM NF_LANC_ITEM WHERE COD_LANC = ? AND"
                          " (PRODUTO IS NULL OR TRIM(PRODUTO) = '')"_s,
                          {codLanc})
                  .toInt(),
              0);
    EXPECT_DOUBLE_EQ(
        db().scalar(u"SELECT VR_NF FROM NF_LANC WHERE COD_LANC = ?"_s, {codLanc}).toDouble(),
        100.00);
    EXPECT_DOUBLE_EQ(
        db().scalar(u"SELECT SUM(VALOR) FROM NF_FATURA WHERE COD_LANC = ?"_s, {codLanc}).toDouble(),
        100.00);

    // A blank line between products goes too, the others keep their numbers.
    NotaDigitada m = novaNota(db(), 3);
    m.itens[1].campos.set(u"PRODUTO"_s, u"  "_s);
    const int outra = GravaNotaDigitada(db(), m, kUsuario);
    QSqlQuery q = db().exec(u"SELECT ITEM FROM NF_LANC_ITEM WHERE COD_LANC = ? ORDER BY ITEM"_s,
                            {outra});
    QList<int> itens;
    while (q.next())
        itens << q.value(0).toInt();
    EXPECT_EQ(itens, (QList<int>{1, 3}));
}

// The header states the treatment's consumer and presence indicators, whatever was keyed: its
// NF-e is refused by the schema without a presence indicator.
TEST_F(Gravacao, TheHeaderStatesTheTreatmentsIndicators)
{
    const struct {
        QVariant indFinal, indPres;
        int final, presenca;
    } casos[] = {{0, 1, 0, 1}, {1, 9, 1, 9}, {QVariant(), QVariant(), 0, 0}};
    for (const auto &c : casos) {
        SCOPED_TRACE(c.presenca);
        db().exec(u"UPDATE NF_TRAT_FISC SET IND_FINAL = ?, IND_PRES = ? WHERE COD_EMP = ?"
                  " AND COD_TRAT_FISC = ?"_s,
                  {c.indFinal, c.indPres, F::kEmpresa, F::kTratVendaEstado});
        NotaDigitada n = novaNota(db(), 1);
        n.cabecalho.set(u"IND_PRES"_s, QVariant()).set(u"IND_FINAL"_s, 5);
        const int codLanc = GravaNotaDigitada(db(), n, kUsuario);
        QSqlQuery q = db().exec(u"SELECT IND_FINAL, IND_PRES FROM NF_LANC WHERE COD_LANC = ?"_s,
                                {codLanc});
        ASSERT_TRUE(q.next());
        EXPECT_FALSE(q.value(1).isNull());
        EXPECT_EQ(q.value(0).toInt(), c.final);
        EXPECT_EQ(q.value(1).toInt(), c.presenca);
    }
}

TEST_F(Gravacao, AnAlterationKeepsItsCodeAndRewritesEachRowOnce)
{
    NotaDigitada n = novaNota(db(), 2);
    n.pedidos.push_back(pedido(500));
    n.cuponsRef.push_back(RegistroNf(u"NF_LANC_CUPOM_REF"_s)
                              .set(u"COD_ECF"_s, 1)
                              .set(u"NUM_CUPOM"_s, u"55"_s));
    const int codLanc = GravaNotaDigitada(db(), n, kUsuario);
    std::optional<NotaDigitada> aberta = AbreLancamento(db(), F::kEmpresa, F::kFilialSP, codLanc);
    ASSERT_TRUE(aberta);
    ASSERT_FALSE(IniciaAlteracao(db(), *aberta, kUsuario));
    aberta->itens.pop_back();
    EXPECT_EQ(GravaNotaDigitada(db(), *aberta, kUsuario), codLanc);
    const struct {
        const char *tabela;
        int linhas;
    } esperado[] = {{"NF_LANC", 1},   {"NF_LANC_ITEM", 1},      {"NF_PEDIDO", 1},
                    {"NF_FATURA", 3}, {"NF_LANC_CUPOM_REF", 1}};
    for (const auto &e : esperado) {
        SCOPED_TRACE(e.tabela);
        EXPECT_EQ(linhas(QLatin1String(e.tabela), codLanc), e.linhas);
    }
    EXPECT_DOUBLE_EQ(
        db().scalar(u"SELECT VR_NF FROM NF_LANC WHERE COD_LANC = ?"_s, {codLanc}).toDouble(),
        100.00);
}

// The invoice is numbered or sent while the window holds it for alteration: the save is refused
// and keeps what the release wrote; one left as it was read is saved.
TEST_F(Gravacao, AnInvoiceNumberedOrSentMeanwhileIsNotRewrittenFromTheWindow)
{
    concedeItem11();
    const struct {
        const char *caso;
        const char *entretanto; // what the release writes meanwhile; none: nothing
        bool gravada;
        int nf;
    } casos[] = {
        {"numbered", "UPDATE NF_LANC SET NF = 77, FLAG = 'I' WHERE COD_LANC = ?", false, 77},
        {"sent", "UPDATE NF_LANC SET NFE_SITUACAO = '5' WHERE COD_LANC = ?", false, 0},
        {"untouched", nullptr, true, 0},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caso);
        NotaDigitada nova = novaNota(db(), 2);
        const int codLanc = GravaNotaDigitada(db(), nova, kUsuario);
        db().exec(u"UPDATE NF_LANC SET NFE_SITUACAO = '0' WHERE COD_LANC = ?"_s, {codLanc});
        std::optional<NotaDigitada> aberta =
            AbreLancamento(db(), F::kEmpresa, F::kFilialSP, codLanc);
        ASSERT_TRUE(aberta);
        ASSERT_FALSE(IniciaAlteracao(db(), *aberta, kUsuario));
        if (c.entretanto)
            db().exec(QString::fromLatin1(c.entretanto), {codLanc});
        aberta->itens.pop_back();
        if (c.gravada) {
            EXPECT_EQ(GravaNotaDigitada(db(), *aberta, kUsuario), codLanc);
        } else {
            try {
                GravaNotaDigitada(db(), *aberta, kUsuario);
                ADD_FAILURE() << "saved over the release";
            } catch (const Error &e) {
                EXPECT_EQ(e.message(), u"A nota foi emitida ou enviada à SEFAZ enquanto estava"
                                       " aberta. Abra-a novamente para alterá-la."_s);
            }
        }
        EXPECT_EQ(db().scalar(u"SELECT NF FROM NF_LANC WHERE COD_LANC = ?"_s, {codLanc}).toInt(),
                  c.nf);
        EXPECT_EQ(linhas(u"NF_LANC_ITEM"_s, codLanc), c.gravada ? 1 : 2);
    }
}

// Two workstations: one numbering invoices as the release does, the other saving each as its
// window read it before. No invoice loses the number it was given.
TEST_F(Gravacao, TwoWorkstationsNumberingAndAlteringNeverLoseANumber)
{
    if (!tarvo::testing::TestDatabase::onPostgres())
        GTEST_SKIP() << "SQLite serialises writers itself; the row locks are PostgreSQL's";
    concedeItem11();
    constexpr int kNotas = 5;
    std::vector<NotaDigitada> abertas;
    for (int i = 0; i < kNotas; ++i) {
        NotaDigitada nova = novaNota(db(), 1);
        const int codLanc = GravaNotaDigitada(db(), nova, kUsuario);
        std::optional<NotaDigitada> aberta =
            AbreLancamento(db(), F::kEmpresa, F::kFilialSP, codLanc);
        ASSERT_TRUE(aberta);
        ASSERT_FALSE(IniciaAlteracao(db(), *aberta, kUsuario));
        abertas.push_back(*aberta);
    }
    // The alterations go on while the numbering works, and once more after it; bounded, since
    // SQLite hands the write lock to whoever asks first and a loop saving without pause can keep
    // the numbering waiting, and they must not write on once the numbering has failed.
    constexpr int kRodadasMaximas = 50;
    std::atomic<bool> numeradas{false};
    tarvo::testing::onTwoWorkstations(f.test(), u"numeracao e alteracao"_s,
                                      [&](int estacao, db::Database &c) {
        if (estacao == 0) {
            const auto fim = qScopeGuard([&] { numeradas = true; });
            for (int i = 0; i < kNotas; ++i) {
                db::Transaction tx(c);
                db::lockRows(c, u"SELECT NF FROM NF_LANC WHERE COD_LANC = ?"_s,
                             {abertas[i].codLanc});
                c.exec(u"UPDATE NF_LANC SET NF = ?, FLAG = 'I' WHERE COD_LANC = ?"_s,
                       {900 + i, abertas[i].codLanc});
                tx.commit();
            }
            return;
        }
        const auto gravaTodas = [&] {
            for (NotaDigitada n : abertas) {
                try {
                    GravaNotaDigitada(c, n, kUsuario);
                } catch (const Error &) {
                }
            }
        };
        for (int rodada = 0; rodada < kRodadasMaximas && !numeradas; ++rodada) {
            gravaTodas();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        while (!numeradas)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        gravaTodas();
    });
    for (int i = 0; i < kNotas; ++i)
        EXPECT_EQ(db().scalar(u"SELECT NF FROM NF_LANC WHERE COD_LANC = ?"_s,
                              {abertas[i].codLanc})
                      .toInt(),
                  900 + i);
}

// The second order link fails: a new invoice leaves nothing, an altered one stays as it was.
TEST_F(Gravacao, AFailureAtTheSecondOrderLinkWritesNothing)
{
    NotaDigitada n = novaNota(db(), 1);
    n.pedidos = {pedido(500), pedido(500)};
    EXPECT_THROW(GravaNotaDigitada(db(), n, kUsuario), Error);
    EXPECT_EQ(db().scalar(u"SELECT COUNT(*) FROM NF_LANC"_s).toInt(), 0);
    EXPECT_EQ(db().scalar(u"SELECT COUNT(*) FROM NF_LANC_ITEM"_s).toInt(), 0);
    EXPECT_FALSE(db().inTransaction());

    NotaDigitada boa = novaNota(db(), 2);
    boa.pedidos = {pedido(501)};
    const int codLanc = GravaNotaDigitada(db(), boa, kUsuario);
    std::optional<NotaDigitada> aberta = AbreLancamento(db(), F::kEmpresa, F::kFilialSP, codLanc);
    ASSERT_TRUE(aberta);
    ASSERT_FALSE(IniciaAlteracao(db(), *aberta, kUsuario));
    aberta->itens.pop_back();
    aberta->pedidos = {pedido(501), pedido(501)};
    try {
        GravaNotaDigitada(db(), *aberta, kUsuario);
        FAIL() << "the duplicated link must fail";
    } catch (const Error &e) {
        EXPECT_TRUE(e.message().startsWith(u"Ocorreu um Erro PEDIDO (NF) : "_s))
            << e.message().toStdString();
    }
    EXPECT_EQ(linhas(u"NF_LANC_ITEM"_s, codLanc), 2);
    EXPECT_EQ(linhas(u"NF_PEDIDO"_s, codLanc), 1);
    EXPECT_EQ(linhas(u"NF_FATURA"_s, codLanc), 3);
}

TEST_F(Gravacao, TheChecksRefuseBeforeAnythingIsWritten)
{
    const struct {
        const char *nome;
        const char *coluna;
        QVariant valor;
        const char *mensagem;
    } casos[] = {
        {"no CFOP", "CFOP", QVariant(), "CFOP deve ser preenchido !"},
        {"no treatment", "COD_TRAT_FISC", QVariant(), "Tratamento Fiscal deve ser preenchido !"},
        {"no party", "COD_CLI", QVariant(), "Cliente/Fornecedor deve ser preenchido !"},
        {"exit at 24:00", "NFE_HR_SAIDA", u"24:00"_s, "Hora de Saída informada Inválida!"},
        {"exit at 12:60", "NFE_HR_SAIDA", u"12:60"_s, "Hora de Saída informada Inválida!"},
        {"out-of-state customer", "COD_CLI", F::kClientePjMG,
         "CFOP do lançamento não é válido para a UF do emitente!"},
        {"no condition", "CPG", 0, "Informe a Condição de Pagamento"},
        {"returned and complementary", "NFE_CHAVEACESSO_NFCOMP", u"3526"_s,
         "Não é possível informar em um mesmo lançamento uma NF devolvida e uma NF complementar."
         " Verifique lançamento!"},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.nome);
        NotaDigitada n = novaNota(db(), 1);
        n.cabecalho.set(u"NFE_CHAVEACESSO_NFDEVOL"_s, QVariant());
        if (QLatin1String(c.coluna) == u"NFE_CHAVEACESSO_NFCOMP"_s)
            n.cabecalho.set(u"NFE_CHAVEACESSO_NFDEVOL"_s, u"3525"_s);
        n.cabecalho.set(QLatin1String(c.coluna), c.valor);
        try {
            GravaNotaDigitada(db(), n, kUsuario);
            ADD_FAILURE() << "not refused";
        } catch (const Error &e) {
            EXPECT_EQ(e.message(), QString::fromUtf8(c.mensagem));
        }
        EXPECT_EQ(db().scalar(u"SELECT COUNT(*) FROM NF_LANC"_s).toInt(), 0);
    }
    // 23:59 passes.
    NotaDigitada n = novaNota(db(), 1);
    n.cabecalho.set(u"NFE_HR_SAIDA"_s, u"23:59"_s);
    EXPECT_GT(GravaNotaDigitada(db(), n, kUsuario), 0);
}

// Factor 12: 24 at 1.50 is 2 at 18.00; 25 is no whole number of boxes.
TEST_F(Gravacao, TheCommercialUnitOfWholeMultiples)
{
    db().exec(u"UPDATE NF_PARAMETROS SET TIPO_FAT_ITEM = 1"_s);
    db().exec(u"UPDATE CE_PRODUTOS SET FATOR = 12, FATORUN = 'CX' WHERE COD_PROD = 100"_s);
    NotaDigitada n = novaNota(db(), 2, 1.50);
    n.itens[0].campos.set(u"QTD"_s, 24.0).set(u"VR_TOTAL"_s, 36.00);
    n.itens[1].campos.set(u"QTD"_s, 25.0).set(u"VR_TOTAL"_s, 37.50);
    const int codLanc = GravaNotaDigitada(db(), n, kUsuario);
    QSqlQuery q = db().exec(u"SELECT ITEM, QTD, VR_UNIT, UNID FROM NF_LANC_ITEM_INF_COM WHERE"
                            " COD_LANC = ? ORDER BY ITEM"_s,
                            {codLanc});
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toInt(), 1);
    EXPECT_DOUBLE_EQ(q.value(1).toDouble(), 2);
    EXPECT_DOUBLE_EQ(q.value(2).toDouble(), 18.00);
    EXPECT_EQ(q.value(3).toString().trimmed(), u"CX"_s);
    EXPECT_FALSE(q.next());
}

// The full return of an order unlinks the invoice that billed it, inside the same save.
TEST_F(Gravacao, AFullReturnUnlinksTheBillingInvoice)
{
    NotaDigitada venda = novaNota(db(), 1);
    venda.pedidos = {pedido(500)};
    const int faturada = GravaNotaDigitada(db(), venda, kUsuario);
    db().exec(u"UPDATE NF_LANC SET NF = 321 WHERE COD_LANC = ?"_s, {faturada});
    db().exec(u"UPDATE PV_PEDIDO SET NF = 321, SERIE = '1', COD_FIL_NF = 1 WHERE COD_PED = 500"_s);
    db().exec(u"UPDATE TCFO SET HAB_DEV_TOTAL_NF = 'S' WHERE COD_FISCAL = '5102'"_s);

    NotaDigitada devolucao = novaNota(db(), 1);
    devolucao.devolucoesTotais.push_back(
        RegistroNf(u"NF_DEV_TOTAL_PEDNF"_s).set(u"COD_PED"_s, 500));
    const int codLanc = GravaNotaDigitada(db(), devolucao, kUsuario);
    EXPECT_EQ(linhas(u"NF_DEV_TOTAL_PEDNF"_s, codLanc), 1);
    EXPECT_EQ(linhas(u"NF_PEDIDO"_s, faturada), 0);
    EXPECT_EQ(db().scalar(u"SELECT NF FROM PV_PEDIDO WHERE COD_PED = 500"_s).toInt(), 0);
    EXPECT_TRUE(db().scalar(u"SELECT COD_FIL_NF FROM PV_PEDIDO WHERE COD_PED = 500"_s).isNull());

    // The routine alone frees the orders and leaves the links for its caller.
    db().exec(u"UPDATE PV_PEDIDO SET NF = 321, SERIE = '1', COD_FIL_NF = 1 WHERE COD_PED = 501"_s);
    db().exec(u"INSERT INTO NF_PEDIDO (COD_EMP, COD_DIV, COD_LANC, COD_PED) VALUES (1, 1, ?, 501)"_s,
              {faturada});
    EXPECT_EQ(SP_ERP_DESVINCULARNFPEDIDOVENDA(db(), 1, 1, 321, u"1 "_s).rCOD_LANC, faturada);
    EXPECT_EQ(db().scalar(u"SELECT NF FROM PV_PEDIDO WHERE COD_PED = 501"_s).toInt(), 0);
    EXPECT_EQ(linhas(u"NF_PEDIDO"_s, faturada), 1);
}

// A full return finds the invoice that billed the order through the order's links, each
// link's invoice read by its key: never the company's invoices in their order, on either engine,
// never analysed (framework/testing/statement_plans.h).
TEST_F(Gravacao, AFullReturnReadsTheBillingInvoiceByItsKeyNeverAnalysed)
{
    NotaDigitada venda = novaNota(db(), 1);
    venda.pedidos = {pedido(500)};
    const int faturada = GravaNotaDigitada(db(), venda, kUsuario);
    db().exec(u"UPDATE NF_LANC SET NF = 321 WHERE COD_LANC = ?"_s, {faturada});
    db().exec(u"UPDATE PV_PEDIDO SET NF = 321, SERIE = '1', COD_FIL_NF = 1 WHERE COD_PED = 500"_s);
    db().exec(u"UPDATE TCFO SET HAB_DEV_TOTAL_NF = 'S' WHERE COD_FISCAL = '5102'"_s);
    NotaDigitada devolucao = novaNota(db(), 1);
    devolucao.devolucoesTotais.push_back(
        RegistroNf(u"NF_DEV_TOTAL_PEDNF"_s).set(u"COD_PED"_s, 500));
    db::StatementRecorder gravador;
    db().setStatementRecorder(&gravador);
    GravaNotaDigitada(db(), devolucao, kUsuario);
    db().setStatementRecorder(nullptr);
    ASSERT_EQ(linhas(u"NF_PEDIDO"_s, faturada), 0);
    std::vector<db::RecordedStatement> vinculos;
    for (const db::RecordedStatement &s : gravador.statements())
        if (s.sql.contains(u"NF_PEDIDO P"_s))
            vinculos.push_back(s);
    ASSERT_FALSE(vinculos.empty());
    tarvo::testing::ReportScans(
        tarvo::testing::ScansWhenFreshAtAnySize(db(), vinculos, {u"NF_LANC"_s}));
}

// On a database never analysed the save's check that an order in "Total" has no live invoice
// reads each link's invoice by its key through the invoice's own index, not through one of the
// branch's (framework/testing/statement_plans.h).
TEST_F(Gravacao, TheOrdersLiveInvoicesAreReadByTheirKeysNeverAnalysed)
{
    NotaDigitada venda = novaNota(db(), 1);
    venda.pedidos = {pedido(500)};
    GravaNotaDigitada(db(), venda, kUsuario);
    NotaDigitada n = novaNota(db(), 1);
    n.pedidos = {pedido(500)};
    n.TipoIntegracaoPedido = u"T"_s;
    db::StatementRecorder gravador;
    db().setStatementRecorder(&gravador);
    EXPECT_THROW(GravaNotaDigitada(db(), n, kUsuario), Error);
    db().setStatementRecorder(nullptr);
    tarvo::testing::ReportScans(
        tarvo::testing::ScansWhenFreshAtAnySize(db(), gravador.statements(), {u"NF_LANC"_s}));
}

// Two desks save invoices linking one order in "Total": one saves, the other is refused.
TEST_F(Gravacao, TwoDesksCannotBothLinkOneOrder)
{
    std::atomic<int> gravadas{0};
    QStringList recusas;
    std::mutex m;
    tarvo::testing::onTwoWorkstations(f.test(), u"vinculo"_s, [&](int, db::Database &c) {
        NotaDigitada n = novaNota(c, 1);
        n.pedidos = {pedido(500)};
        n.TipoIntegracaoPedido = u"T"_s;
        try {
            GravaNotaDigitada(c, n, kUsuario);
            ++gravadas;
        } catch (const Error &e) {
            std::lock_guard<std::mutex> l(m);
            recusas << e.message();
        }
    });
    EXPECT_EQ(gravadas.load(), 1);
    EXPECT_EQ(recusas, QStringList{u"Pedido de Venda já vinculado a uma NF emitida!"_s});
    EXPECT_EQ(db().scalar(u"SELECT COUNT(*) FROM NF_PEDIDO WHERE COD_PED = 500"_s).toInt(), 1);
}

// The row writers: a header without a code gets a new one, and the item's taxable unit value
// goes as the number it is; a column left unset stays null, and a record naming a column the
// writer does not take is refused before anything is written.
TEST_F(Gravacao, TheRowWritersWriteOneRowEach)
{
    const int codLanc =
        SP_ERP_INSERE_NF_LANC(
            db(), {.PCOD_EMP = 1, .PCOD_DIV = 1, .PCOD_LANC = 0, .PNF = 0, .PVR_NF = 12.345})
            .PCOD_LANC;
    ASSERT_GT(codLanc, 0);
    SP_ERP_INSERE_NF_LANC_ITEM(db(), {.PCOD_EMP = 1,
                                      .PCOD_DIV = 1,
                                      .PCOD_LANC = codLanc,
                                      .PITEM = 1,
                                      .PQTD = 3,
                                      .PVLR_UNIT_TRIB = 1.5});
    SP_ERP_INSERE_NF_PEDIDO(
        db(), {.PCOD_EMP = 1, .PCOD_DIV = 1, .PCOD_LANC = codLanc, .PCOD_PED = 500});
    EXPECT_DOUBLE_EQ(
        db().scalar(u"SELECT VR_NF FROM NF_LANC WHERE COD_LANC = ?"_s, {codLanc}).toDouble(),
        12.35);
    EXPECT_EQ(db().scalar(u"SELECT COUNT(*) FROM NF_LANC WHERE COD_LANC = ? AND NF = 0"
                          " AND COD_CLI IS NULL AND SERIE IS NULL AND DATA IS NULL"_s,
                          {codLanc})
                  .toInt(),
              1);
    EXPECT_DOUBLE_EQ(db().scalar(u"SELECT VLR_UNIT_TRIB FROM NF_LANC_ITEM WHERE COD_LANC = ?"_s,
                                 {codLanc})
                         .toDouble(),
                     1.5);
    EXPECT_TRUE(
        db().scalar(u"SELECT ICMS FROM NF_LANC_ITEM WHERE COD_LANC = ?"_s, {codLanc}).isNull());
    EXPECT_EQ(linhas(u"NF_PEDIDO"_s, codLanc), 1);
    const int outra = SP_ERP_INSERE_NF_LANC(db(), {.PCOD_EMP = 1, .PCOD_DIV = 1}).PCOD_LANC;
    EXPECT_GT(outra, codLanc);
    QString erro;
    try {
        SP_ERP_INSERE_NF_LANC_ITEM(db(), ArgumentosItemNf({{u"COD_EMP"_s, 1},
                                                           {u"COD_DIV"_s, 1},
                                                           {u"COD_LANC"_s, outra},
                                                           {u"ITEM"_s, 1},
                                                           {u"COLUNA_QUE_NAO_HA"_s, 1}}));
    } catch (const Error &e) {
        erro = e.message();
    }
    EXPECT_EQ(erro, u"Parâmetro COLUNA_QUE_NAO_HA não existe no procedimento "
                    "SP_ERP_INSERE_NF_LANC_ITEM."_s);
    EXPECT_EQ(linhas(u"NF_LANC_ITEM"_s, outra), 0);
}

// The typed writers: amounts rounded to their columns' scales, a column given no value (an
// unset optional, a null text, an invalid date) left null, the keys as given.
TEST_F(Gravacao, TypedRowWritersRoundAndLeaveUnsetColumnsNull)
{
    constexpr int kLanc = 900;
    PRC_ERP_INSERE_NF_LANC_ITEM_LEIS(db(), {.PCOD_EMP = 1,
                                            .PCOD_DIV = 1,
                                            .PCOD_LANC = kLanc,
                                            .PITEM = 2,
                                            .PCOD_PROD = 100,
                                            .PALIQ_ICMS_UTIL = 12.345,
                                            .PCST_UTIL = u"060"_s});
    PRC_ERP_INSERE_NF_SEGREGACAO(db(), {.PCOD_EMP = 1,
                                        .PCOD_DIV_NF = 1,
                                        .PCOD_LANC = kLanc,
                                        .PCOD_DIV_PED = 3,
                                        .PCOD_PED = 500,
                                        .PDATAHORA = QDateTime(QDate(2026, 3, 2), QTime(10, 30)),
                                        .PVR_NF = 10.126,
                                        .PCOD_VEND = 4});
    PRC_ERP_INSERE_NF_DEV_TOTAL_PEDNF(
        db(), {.PCOD_EMP = 1, .PCOD_DIV = 1, .PCOD_LANC = kLanc, .PCOD_PED = 500});
    SP_ERP_INSERE_NF_LANC_ITEM_LOTE_MED(db(), {.PCOD_EMP = 1,
                                               .PCOD_DIV = 1,
                                               .PCOD_LANC = kLanc,
                                               .PITEM = 2,
                                               .PSEQ = 1,
                                               .PLOTE = u"L1"_s,
                                               .PQTD = 1.23456,
                                               .PDT_VALIDADE = QDateTime(QDate(2027, 1, 31),
                                                                         QTime(0, 0))});
    struct Caso {
        const char *tabela;
        const char *coluna;
        QVariant esperado; // null: the column stays null
    };
    const Caso casos[] = {
        {"NF_LANC_ITEM_LEIS", "ALIQ_ICMS_UTIL", 12.35},
        {"NF_LANC_ITEM_LEIS", "COD_PROD", 100},
        {"NF_LANC_ITEM_LEIS", "CST_UTIL", u"060"_s},
        {"NF_LANC_ITEM_LEIS", "COD_LEI", {}},
        {"NF_LANC_ITEM_LEIS", "DECRETO", {}},
        {"NF_LANC_ITEM_LEIS", "ALIQ_MVA_UTIL", {}},
        {"NF_SEGREGACAO", "VR_NF", 10.13},
        {"NF_SEGREGACAO", "COD_DIV_PED", 3},
        {"NF_SEGREGACAO", "COD_VEND", 4},
        {"NF_SEGREGACAO", "USUARIO", {}},
        {"NF_SEGREGACAO", "VR_PEDIDO", {}},
        {"NF_DEV_TOTAL_PEDNF", "COD_PED", 500},
        {"NF_LANC_ITEM_LOTE_MED", "QTD", 1.235},
        {"NF_LANC_ITEM_LOTE_MED", "LOTE", u"L1"_s},
        {"NF_LANC_ITEM_LOTE_MED", "COD_PROD", {}},
        {"NF_LANC_ITEM_LOTE_MED", "DT_FABRIC", {}},
        {"NF_LANC_ITEM_LOTE_MED", "VR_PMC", {}},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(std::string(c.tabela) + "." + c.coluna);
        const QString tabela = QLatin1String(c.tabela);
        ASSERT_EQ(linhas(tabela, kLanc), 1);
        const QVariant v = db().scalar(
            u"SELECT %1 FROM %2 WHERE COD_LANC = ?"_s.arg(QLatin1String(c.coluna), tabela), {kLanc});
        if (c.esperado.isNull())
            EXPECT_TRUE(v.isNull()) << v.toString().toStdString();
        else if (c.esperado.typeId() == QMetaType::Double)
            EXPECT_DOUBLE_EQ(v.toDouble(), c.esperado.toDouble());
        else
            EXPECT_EQ(v.toString().trimmed(), c.esperado.toString());
    }
    EXPECT_EQ(db::toDateTime(db().scalar(u"SELECT DATAHORA FROM NF_SEGREGACAO WHERE COD_LANC = ?"_s,
                                         {kLanc})),
              QDateTime(QDate(2026, 3, 2), QTime(10, 30)));
}

// The treatment moves the ST into the remarks and the other expenses: the items keep no ST and
// share the expenses, the header's ST is 0.
TEST_F(Gravacao, StMovedToTheRemarksBecomesOtherExpenses)
{
    db().exec(u"UPDATE NF_TRAT_FISC SET DESTACA_ST_INFCPL = 'S'"_s);
    NotaDigitada n = novaNota(db(), 3);
    n.cabecalho.set(u"OBS"_s, u"<b>"_s);
    for (ItemRascunhoNf &it : n.itens)
        it.campos.set(u"SIT_TRIB"_s, u"010"_s)
            .set(u"ICMS"_s, 12.0)
            .set(u"ST_ALIQ_ICMS_INTERNA"_s, 18.0)
            .set(u"ST_PERC_MVA"_s, 40.0);
    const int codLanc = GravaNotaDigitada(db(), n, kUsuario);
    QSqlQuery h = db().exec(u"SELECT DESP_ACESSOR, VR_ICMS_SUB, B_ICMS_SUB, OBS, VR_NF FROM NF_LANC"
                            " WHERE COD_LANC = ?"_s,
                            {codLanc});
    ASSERT_TRUE(h.next());
    EXPECT_DOUBLE_EQ(h.value(0).toDouble(), 39.60);
    EXPECT_DOUBLE_EQ(h.value(1).toDouble(), 0);
    EXPECT_DOUBLE_EQ(h.value(2).toDouble(), 0);
    EXPECT_EQ(h.value(3).toString(),
              u"b Artigo 34 e 35 da parte I do anexo XV do RICMS/2002  Base de cálculo do ICMS"
              " substituição: R$420,00 Valor do ICMS substituição: R$39,60"_s);
    EXPECT_DOUBLE_EQ(h.value(4).toDouble(), 339.60);
    QSqlQuery i = db().exec(u"SELECT VR_DESPACESS, COALESCE(VR_ICMS_ST, 0) FROM NF_LANC_ITEM"
                            " WHERE COD_LANC = ? ORDER BY ITEM"_s,
                            {codLanc});
    for (const double esperado : {13.20, 13.20, 13.20}) {
        ASSERT_TRUE(i.next());
        EXPECT_DOUBLE_EQ(i.value(0).toDouble(), esperado);
        EXPECT_DOUBLE_EQ(i.value(1).toDouble(), 0);
    }
}

} // namespace

namespace {

QString descricaoProduto(db::Database &db)
{
    return db.scalar(u"SELECT DESCRICAO FROM CE_PRODUTOS WHERE COD_EMP = 1 AND COD_PROD = 100"_s)
        .toString()
        .trimmed();
}

QString recusaDe(db::Database &db, NotaDigitada &n)
{
    try {
        GravaNotaDigitada(db, n, kUsuario);
    } catch (const Error &e) {
        return e.message();
    }
    return {};
}

} // namespace

// The party's documents, unit values of zero, the transport and the import declarations:
// each refusal comes before anything is written.
TEST_F(Gravacao, TheShapeChecksRefuseBeforeAnythingIsWritten)
{
    db().exec(u"INSERT INTO TUSUARIOS (COD_EMPRESA, COD_USER, NOME, HAB_VALOR_ZERADO_NF) VALUES"
              " (1, ?, 'CLERK', 'N')"_s,
              {kUsuario});
    const QString produto = descricaoProduto(db());
    const RegistroNf di = RegistroNf(u"NF_LANC_ITEM_DI"_s).set(u"NUM_DI"_s, u"2601"_s);
    const struct {
        const char *nome;
        std::function<void(db::Database &, NotaDigitada &)> prepara;
        QString mensagem;
    } casos[] = {
        {"unit value 0",
         [](db::Database &, NotaDigitada &n) { n.itens[1].campos.set(u"VR_UNIT"_s, 0.0); },
         u"Produto "_s + produto + u" está com valor unitário = R$0,00. Impossível continuar!"_s},
        {"state registration of another state",
         [](db::Database &d, NotaDigitada &) {
             d.exec(u"UPDATE TCLIENTES SET IE = '123' WHERE COD_CLI = ?"_s, {F::kClientePJ});
         },
         u"Inscrição estadual inválida!"_s},
        {"no state registration",
         [](db::Database &d, NotaDigitada &) {
             d.exec(u"UPDATE TCLIENTES SET IE = ' ' WHERE COD_CLI = ?"_s, {F::kClientePJ});
         },
         u"Inscrição estadual inválida!"_s},
        {"wrong CNPJ",
         [](db::Database &d, NotaDigitada &) {
             d.exec(u"UPDATE TCLIENTES SET CNPJ = '11222333000100' WHERE COD_CLI = ?"_s,
                    {F::kClientePJ});
         },
         u"CNPJ/CPF inválido!"_s},
        {"no carrier",
         [](db::Database &, NotaDigitada &n) { n.cabecalho.set(u"FRETE_CONTA"_s, u"0"_s); },
         u"Transportadora deve ser selecionada!"_s},
        {"carrier without modality",
         [](db::Database &, NotaDigitada &n) {
             n.cabecalho.set(u"FRETE_CONTA"_s, QVariant()).set(u"COD_TRANSP"_s, 7);
         },
         u"Modalidade do frete deve ser selecionado!"_s},
        {"import item without declaration",
         [&di](db::Database &, NotaDigitada &n) { n.declaracoesImportacao[2] = {di}; },
         u"O item 1 - Prod: 100 - "_s + produto +
             u" não possui nenhuma DI vinculada! Operação cancelada."_s},
        {"declaration without addition",
         [&di](db::Database &, NotaDigitada &n) {
             n.declaracoesImportacao[1] = {di};
             n.declaracoesImportacao[2] = {di};
             n.adicoes[1] = {RegistroNf(u"NF_LANC_ITEM_DI_ADI"_s).set(u"NUM_DI"_s, u"2601"_s)};
         },
         u"O item 2 - Prod: 100 - "_s + produto +
             u" não possui nenhuma adição vinculada à DI 2601! Operação cancelada."_s},
        {"import weight that is no number",
         [&di](db::Database &, NotaDigitada &n) {
             for (int item : {1, 2}) {
                 n.declaracoesImportacao[item] = {di};
                 n.adicoes[item] = {
                     RegistroNf(u"NF_LANC_ITEM_DI_ADI"_s).set(u"NUM_DI"_s, u"2601"_s)};
             }
             n.cabecalho.set(u"PESO_BRUTO"_s, u"12,5kg"_s);
         },
         u"Peso bruto informado incorretamente!"_s},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.nome);
        db().exec(u"UPDATE TCLIENTES SET IE = '110042490114', CNPJ = '11222333000181' WHERE"
                  " COD_CLI = ?"_s,
                  {F::kClientePJ});
        NotaDigitada n = novaNota(db(), 2);
        c.prepara(db(), n);
        EXPECT_EQ(recusaDe(db(), n), c.mensagem);
        EXPECT_EQ(db().scalar(u"SELECT COUNT(*) FROM NF_LANC"_s).toInt(), 0);
    }

    // A document stored with its mask, an exempt party and the typed import weights pass.
    db().exec(u"UPDATE TCLIENTES SET IE = 'ISENTO', CNPJ = '111.444.777-35' WHERE"
              " COD_CLI = ?"_s,
              {F::kClientePJ});
    NotaDigitada n = novaNota(db(), 1);
    n.declaracoesImportacao[1] = {di};
    n.adicoes[1] = {RegistroNf(u"NF_LANC_ITEM_DI_ADI"_s)
                        .set(u"NUM_DI"_s, u"2601"_s)
                        .set(u"NUM_ADICAO"_s, 1)
                        .set(u"NUM_ADICAO_SEQ"_s, 1)
                        .set(u"COD_FABRIC"_s, u"FAB"_s)};
    n.declaracoesImportacao[1].front()
        .set(u"DATA_DI"_s, QDateTime(QDate(2026, 11, 2), QTime(0, 0)))
        .set(u"DATA_DESEMB"_s, QDateTime(QDate(2026, 11, 3), QTime(0, 0)))
        .set(u"LOCAL_DESEMB"_s, u"SANTOS"_s)
        .set(u"UF_DESEMB"_s, u"SP"_s)
        .set(u"COD_EXPORTADOR"_s, u"EXP"_s);
    n.cabecalho.set(u"PESO_BRUTO"_s, u"1.234,5"_s).set(u"PESO_LIQ"_s, u"7"_s);
    const int codLanc = GravaNotaDigitada(db(), n, kUsuario);
    QSqlQuery q = db().exec(u"SELECT PESO_BRUTO, PESO_LIQ FROM NF_LANC WHERE COD_LANC = ?"_s,
                            {codLanc});
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toString().trimmed(), u"1.234,500"_s);
    EXPECT_EQ(q.value(1).toString().trimmed(), u"7,000"_s);
}

// An export CFOP: its header, the recipient abroad, each item's CFOP and its export rows.
TEST_F(Gravacao, AnExportInvoiceNeedsItsExportGroup)
{
    db().exec(u"INSERT INTO TCFO (COD_EMP, COD_CFO, COD_FISCAL, DESCRICAO, EST, ESTORNO,"
              " FORA_ESTADO, MOV_ESTOQUE, HAB_EXPORTACAO) VALUES"
              " (1, 71, '7101', 'EXPORTACAO', 'S', 'N', 'S', 'N', 'S')"_s);
    db().exec(u"INSERT INTO NF_TRAT_FISC (COD_EMP, COD_TRAT_FISC, COD_FISCAL, DESCRICAO,"
              " OCULTA_ICMS) VALUES (1, 71, '7101', 'EXPORTACAO', 'S')"_s);
    db().exec(u"INSERT INTO TCLIENTES (COD_EMP, COD_CLI, RAZAO_SOCIAL, UF, TIPO_VENDA, CPG)"
              " VALUES (1, 70, 'IMPORTER LLC', 'EX', '1', ?), (1, 71, 'LOJA', 'MG', '1', ?)"_s,
              {kCondicao, kCondicao});
    db().exec(u"UPDATE TDIVISAO SET VALIDA_EXP_INDIRETA = 'S' WHERE COD_EMP = 1 AND COD_DIV = ?"_s,
              {F::kFilialSP});
    const RegistroNf cabecalho = RegistroNf(u"NF_LANC_EXPORTACAO"_s)
                                     .set(u"UF_SAIDA_PAIS"_s, u"SP"_s)
                                     .set(u"LOCAL_EXPORTACAO"_s, u"SANTOS"_s);
    const auto linha = [](const char *drawback, const char *registro, double qtd) {
        return RegistroNf(u"NF_LANC_ITEM_EXPORTACAO"_s)
            .set(u"SEQ"_s, 1)
            .set(u"NUM_DRAWBACK"_s, QString::fromLatin1(drawback))
            .set(u"REG_EXPORTACAO"_s, QString::fromLatin1(registro))
            .set(u"QTD_EXPORTADA"_s, qtd);
    };
    const QString drawback = u"Número do processo de drawback deve ser informado nos itens com"
                             " os CFOPs 7127 e 7211!"_s;
    const QString indireta = u"Grupo de exportação indireta deve ser informado nos itens com os"
                             " CFOPs 3503 e 7501)!"_s;
    const struct {
        const char *nome;
        int cliente;
        bool comCabecalho;
        const char *cfopItem;
        std::vector<RegistroNf> linhas;
        QString mensagem;
    } casos[] = {
        {"no export header", 70, false, "", {}, u"Informe os dados de exportação para prosseguir!"_s},
        {"recipient in Brazil", 71, true, "", {},
         u"Para operação de exportação, UF do destinatário deve ser informada como \"EX\"!"_s},
        {"item CFOP of a sale at home", 70, true, "5102", {},
         u"CFOP do item deve iniciar com 3 ou 7 nas operações de exportação!"_s},
        {"drawback CFOP without rows", 70, true, "7127", {}, drawback},
        {"drawback row without its number", 70, true, "7211", {linha("", "", 0)}, drawback},
        {"indirect export without rows", 70, true, "7501", {}, indireta},
        {"indirect row without registration", 70, true, "7501", {linha("", "", 0)}, indireta},
        {"exported quantities short of the item's", 70, true, "7501",
         {linha("", "260000000001", 0.5)},
         u"Somatória das quantidades exportadas (0,500) deve ser igual a quantidade total"
         " (1,000) do item!"_s},
        {"a registration with letters", 70, true, "7501", {linha("", "RE2026000001", 1)},
         u"Registro de Exportação do item 1 deve conter somente números!"_s},
        {"a whole group", 70, true, "7501", {linha("", "260000000001", 1)}, {}},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.nome);
        NotaDigitada n = novaNota(db(), 1);
        n.cabecalho.set(u"COD_TRAT_FISC"_s, 71).set(u"CFOP"_s, u"7101"_s).set(u"COD_CLI"_s,
                                                                              c.cliente);
        if (c.comCabecalho)
            n.exportacao = cabecalho;
        n.itens[0].campos.set(u"CFOP_NFS"_s, QString::fromLatin1(c.cfopItem));
        if (!c.linhas.empty())
            n.exportacaoItens[1] = c.linhas;
        EXPECT_EQ(recusaDe(db(), n), c.mensagem);
    }
    EXPECT_EQ(db().scalar(u"SELECT COUNT(*) FROM NF_LANC_ITEM_EXPORTACAO"_s).toInt(), 1);
}

// An altered invoice of a company that segregates keeps the segregation rows it has stored.
TEST_F(Gravacao, AnAlterationReloadsItsStoredSegregation)
{
    db().exec(u"UPDATE NF_PARAMETROS SET SEGREGA_PED_FILIAL = 'S'"_s);
    NotaDigitada n = novaNota(db(), 1);
    const int codLanc = GravaNotaDigitada(db(), n, kUsuario);
    db().exec(u"INSERT INTO NF_SEGREGACAO (COD_EMP, COD_DIV_NF, COD_LANC, COD_DIV_PED, COD_PED,"
              " VR_NF, VR_PEDIDO) VALUES (1, 1, ?, 1, 500, 60, 60), (1, 1, ?, 1, 501, 40, 40)"_s,
              {codLanc, codLanc});
    std::optional<NotaDigitada> aberta = AbreLancamento(db(), F::kEmpresa, F::kFilialSP, codLanc);
    ASSERT_TRUE(aberta);
    ASSERT_FALSE(IniciaAlteracao(db(), *aberta, kUsuario));
    aberta->segregacoes.clear();
    EXPECT_EQ(GravaNotaDigitada(db(), *aberta, kUsuario), codLanc);
    EXPECT_EQ(db().scalar(u"SELECT COUNT(*) FROM NF_SEGREGACAO WHERE COD_LANC = ?"_s, {codLanc})
                  .toInt(),
              2);
}

// The item row carries the import's columns only on an import, the credit description only
// under a credit treatment, a taxable unit value only above 0, and the product's account.
TEST_F(Gravacao, TheItemRowCarriesWhatItsShapeAllowsAndItsAccount)
{
    db().exec(u"DELETE FROM CE_PRODUTOS_TRIB"_s);
    db().exec(u"INSERT INTO CE_PRODUTOS_TRIB (COD_EMP, COD_PROD, CFOP, UF, ALIQ_ICMS,"
              " COD_CONTA_CONTABIL) VALUES (1, 100, '5102', 'SP', 18, '3.1.01'),"
              " (1, 100, '5405', 'SP', 18, '3.1.05')"_s);
    const auto coluna = [this](int codLanc, int item, const char *nome) {
        return db().scalar(u"SELECT "_s + QLatin1String(nome) +
                               u" FROM NF_LANC_ITEM WHERE COD_LANC = ? AND ITEM = ?"_s,
                           {codLanc, item});
    };
    NotaDigitada n = novaNota(db(), 2);
    for (ItemRascunhoNf &it : n.itens)
        it.campos.set(u"VR_II"_s, 5.0)
            .set(u"NUMERO_FCI"_s, u"FCI-1"_s)
            .set(u"DESC_PROD_CRED_ICMS"_s, u"CREDITO"_s)
            .set(u"VLR_UNIT_TRIB"_s, 0.0);
    n.itens[1].campos.set(u"CFOP_NFS"_s, u"5405"_s).set(u"VLR_UNIT_TRIB"_s, 1.25);
    int codLanc = GravaNotaDigitada(db(), n, kUsuario);
    // (The row's exit-book values are the book's own, written after it.)
    for (const char *nome : {"VR_II", "NUMERO_FCI", "DESC_PROD_CRED_ICMS", "VLR_UNIT_TRIB"}) {
        SCOPED_TRACE(nome);
        EXPECT_TRUE(coluna(codLanc, 1, nome).isNull());
    }
    EXPECT_DOUBLE_EQ(coluna(codLanc, 2, "VLR_UNIT_TRIB").toDouble(), 1.25);
    EXPECT_EQ(coluna(codLanc, 1, "COD_CONTA_CONTABIL").toString().trimmed(), u"3.1.01"_s);
    EXPECT_EQ(coluna(codLanc, 2, "COD_CONTA_CONTABIL").toString().trimmed(), u"3.1.05"_s);

    // An import keeps its own columns; without an account the column stays null.
    db().exec(u"DELETE FROM CE_PRODUTOS_TRIB"_s);
    NotaDigitada imp = novaNota(db(), 1);
    imp.itens[0].campos.set(u"VR_II"_s, 5.0);
    imp.declaracoesImportacao[1] = {RegistroNf(u"NF_LANC_ITEM_DI"_s)
                                        .set(u"NUM_DI"_s, u"2601"_s)
                                        .set(u"DATA_DI"_s, QDateTime(QDate(2026, 11, 2), QTime()))
                                        .set(u"DATA_DESEMB"_s,
                                             QDateTime(QDate(2026, 11, 3), QTime()))
                                        .set(u"LOCAL_DESEMB"_s, u"SANTOS"_s)
                                        .set(u"UF_DESEMB"_s, u"SP"_s)
                                        .set(u"COD_EXPORTADOR"_s, u"EXP"_s)};
    imp.adicoes[1] = {RegistroNf(u"NF_LANC_ITEM_DI_ADI"_s)
                          .set(u"NUM_DI"_s, u"2601"_s)
                          .set(u"NUM_ADICAO"_s, 1)
                          .set(u"NUM_ADICAO_SEQ"_s, 1)
                        .set(u"COD_FABRIC"_s, u"FAB"_s)};
    codLanc = GravaNotaDigitada(db(), imp, kUsuario);
    EXPECT_DOUBLE_EQ(coluna(codLanc, 1, "VR_II").toDouble(), 5.0);
    EXPECT_TRUE(coluna(codLanc, 1, "COD_CONTA_CONTABIL").isNull());
}

// The account reader may show a message, so the save asks it before its transaction opens:
// with the read failing, each item's message is shown with no transaction open (a box shown
// inside one fails the test) and the invoice is still written.
TEST_F(Gravacao, TheAccountsAreReadBeforeTheTransaction)
{
    db().exec(u"DELETE FROM CE_PRODUTOS_TRIB"_s);
    db().exec(u"INSERT INTO CE_PRODUTOS_TRIB (COD_EMP, COD_PROD, CFOP, UF, ALIQ_ICMS,"
              " COD_CONTA_CONTABIL) VALUES (1, 100, '5102', 'SP', 18, '3.1.01')"_s);
    EXPECT_EQ(RetornaContaContabilProduto(db(), 1, 100, u"5102"_s, u"SP"_s), u"3.1.01"_s);
    db().exec(u"ALTER TABLE CE_PRODUTOS_TRIB RENAME COLUMN COD_CONTA_CONTABIL TO CONTA_ANTIGA"_s);
    tarvo::testing::ScriptedMessages boxes;
    NotaDigitada n = novaNota(db(), 2);
    const int codLanc = GravaNotaDigitada(db(), n, kUsuario);
    ASSERT_GT(codLanc, 0);
    const QString erro = u"ERRO ao pesquisar Conta Contábil para o produto/operação!"_s;
    int avisos = 0;
    for (const QString &t : boxes.texts())
        avisos += t.startsWith(erro) ? 1 : 0;
    EXPECT_EQ(avisos, 2) << boxes.texts().join(u" | "_s).toStdString();
    EXPECT_EQ(linhas(u"NF_LANC_ITEM"_s, codLanc), 2);
}

// A typed weight stays until a line is included or deleted; then the products' weights count.
TEST_F(Gravacao, TypedWeightsStayUntilTheLinesChange)
{
    db().exec(u"UPDATE CE_PRODUTOS SET PESO_BRUTO = 2, PESO_LIQ = 1.5 WHERE COD_PROD = 100"_s);
    NotaDigitada n = novaNota(db(), 2);
    n.cabecalho.set(u"PESO_BRUTO"_s, u"12,500"_s).set(u"PESO_LIQ"_s, u"0"_s);
    ASSERT_TRUE(TotaisNotaDigitada(db(), n));
    EXPECT_EQ(n.cabecalho.value(u"PESO_BRUTO"_s).toString(), u"12,500"_s);
    EXPECT_EQ(n.cabecalho.value(u"PESO_LIQ"_s).toString(), u"3,000"_s);
    ASSERT_TRUE(ExcluiLinhaNota(n, 2));
    ASSERT_TRUE(TotaisNotaDigitada(db(), n));
    EXPECT_EQ(n.cabecalho.value(u"PESO_BRUTO"_s).toString(), u"2,000"_s);
    EXPECT_EQ(n.cabecalho.value(u"PESO_LIQ"_s).toString(), u"1,500"_s);
}

// An incentive of 80 % of the base with 10 % of expenses on a 100.00 line at 18 %: base
// 125.00, incentive 25.00, ICMS 22.50, expenses 12.50 + the incentive's ICMS 22.50.
TEST_F(Gravacao, AnIncentiveGrossesTheIcmsBaseUpAndAddsItsExpenses)
{
    db().exec(u"UPDATE NF_TRAT_FISC SET INCENTIVO_FISCAL = 'S' WHERE COD_TRAT_FISC = ?"_s,
              {F::kTratVendaEstado});
    db().exec(u"DELETE FROM NF_INCENTIVO_FISCAL_PROD"_s);
    db().exec(u"INSERT INTO NF_INCENTIVO_FISCAL_PROD (COD_EMP, COD_DIV, COD_PROD, COD_TRAT_FISC,"
              " ATIVO, PERC_INCENT_BC_ICMS, PERC_DESP_ACESSOR) VALUES (1, 1, 100, ?, 'S', 80, 10)"_s,
              {F::kTratVendaEstado});
    NotaDigitada n = novaNota(db(), 2);
    n.itens[1].campos.set(u"PRODUTO"_s, u"200"_s);
    ASSERT_TRUE(TotaisNotaDigitada(db(), n));
    const RegistroNf &it = n.itens[0].campos;
    EXPECT_DOUBLE_EQ(num(it, "BC_ICMS"), 125.00);
    EXPECT_DOUBLE_EQ(num(it, "VR_ICMS"), 22.50);
    EXPECT_DOUBLE_EQ(num(it, "VLR_INCENTIVO_FISCAL"), 25.00);
    EXPECT_DOUBLE_EQ(num(it, "VR_DESPACESS"), 35.00);
    // The product without an incentive is taxed as usual.
    EXPECT_DOUBLE_EQ(num(n.itens[1].campos, "BC_ICMS"), 100.00);
    EXPECT_DOUBLE_EQ(num(n.itens[1].campos, "VR_DESPACESS"), 0);
    const RegistroNf &h = n.cabecalho;
    EXPECT_DOUBLE_EQ(num(h, "BASE_ICMS"), 225.00);
    EXPECT_DOUBLE_EQ(num(h, "VR_ICMS"), 40.50);
    EXPECT_DOUBLE_EQ(num(h, "VLR_INCENTIVO_FISCAL"), 25.00);
    EXPECT_DOUBLE_EQ(num(h, "DESP_ACESSOR"), 35.00);
    EXPECT_DOUBLE_EQ(num(h, "VR_NF"), 235.00);
}

// The items carry the incentive tag when the treatment grants one and some line's product has
// an active row without law; then no line shares the keyed expenses, and the header's are
// what the lines carry.
TEST_F(Gravacao, TheIncentiveTagKeepsTheExpensesOffTheLines)
{
    db().exec(u"DELETE FROM NF_INCENTIVO_FISCAL_PROD"_s);
    db().exec(u"INSERT INTO NF_INCENTIVO_FISCAL_PROD (COD_EMP, COD_DIV, COD_PROD, COD_TRAT_FISC,"
              " ATIVO, PERC_INCENT_BC_ICMS, PERC_DESP_ACESSOR, COD_LEI) VALUES"
              " (1, 1, 100, ?, 'S', 80, 10, NULL), (1, 1, 300, ?, 'N', 80, 10, NULL),"
              " (1, 1, 400, ?, 'S', 80, 10, 9)"_s,
              {F::kTratVendaEstado, F::kTratVendaEstado, F::kTratVendaEstado});
    const struct {
        const char *incentivo;
        const char *produto;
        bool tag;
    } casos[] = {{"S", "100", true}, {"N", "100", false}, {"S", "300", false},
                 {"S", "400", false}, {"S", "200", false}};
    for (const auto &c : casos) {
        SCOPED_TRACE(std::string(c.incentivo) + " " + c.produto);
        db().exec(u"UPDATE NF_TRAT_FISC SET INCENTIVO_FISCAL = ? WHERE COD_TRAT_FISC = ?"_s,
                  {QString::fromLatin1(c.incentivo), F::kTratVendaEstado});
        NotaDigitada n = novaNota(db(), 2);
        n.itens[0].campos.set(u"PRODUTO"_s, QString::fromLatin1(c.produto));
        n.itens[1].campos.set(u"PRODUTO"_s, u"200"_s);
        EXPECT_EQ(ExisteIncentivoFiscalNF(db(), n), c.tag);
    }

    db().exec(u"UPDATE NF_TRAT_FISC SET INCENTIVO_FISCAL = 'S' WHERE COD_TRAT_FISC = ?"_s,
              {F::kTratVendaEstado});
    NotaDigitada n = novaNota(db(), 2);
    n.itens[1].campos.set(u"PRODUTO"_s, u"200"_s);
    n.cabecalho.set(u"DESP_ACESSOR"_s, 10.00);
    n.IncentivoItens = ExisteIncentivoFiscalNF(db(), n);
    ASSERT_TRUE(TotaisNotaDigitada(db(), n));
    // The incentive's 12.50 and its ICMS 22.50 on the first line; no share on the second.
    EXPECT_DOUBLE_EQ(num(n.itens[0].campos, "VR_DESPACESS"), 35.00);
    EXPECT_DOUBLE_EQ(num(n.itens[1].campos, "VR_DESPACESS"), 0);
    EXPECT_DOUBLE_EQ(num(n.cabecalho, "DESP_ACESSOR"), 35.00);

    // Without an incentive amount the lines carry nothing and neither does the header.
    db().exec(u"DELETE FROM NF_INCENTIVO_FISCAL_PROD"_s);
    NotaDigitada semValor = novaNota(db(), 3);
    semValor.cabecalho.set(u"DESP_ACESSOR"_s, 10.00);
    semValor.IncentivoItens = true;
    ASSERT_TRUE(TotaisNotaDigitada(db(), semValor));
    for (const ItemRascunhoNf &ir : semValor.itens)
        EXPECT_DOUBLE_EQ(num(ir.campos, "VR_DESPACESS"), 0);
    EXPECT_DOUBLE_EQ(num(semValor.cabecalho, "DESP_ACESSOR"), 0);
}

// The simplified-regime issuer deducts the rate of its product's tax line for the party's
// state from the ST, without a tax line the line's own rate; the line keeps no rate after.
TEST_F(Gravacao, TheSimplifiedIssuerDeductsItsTaxLinesRateFromTheSt)
{
    db().exec(u"UPDATE NF_CFG_P SET MICRO_EMP = 'S' WHERE COD_EMP = 1 AND COD_DIV = ?"_s,
              {F::kFilialSP});
    const struct {
        bool linha;
        double vrSt, icms;
    } casos[] = {{true, 18.20, 0}, {false, 13.20, 0}};
    for (const auto &c : casos) {
        SCOPED_TRACE(c.linha);
        db().exec(u"DELETE FROM CE_PRODUTOS_TRIB"_s);
        if (c.linha)
            db().exec(u"INSERT INTO CE_PRODUTOS_TRIB (COD_EMP, COD_PROD, CFOP, UF, ALIQ_ICMS)"
                      " VALUES (1, 100, '5102', 'SP', 7)"_s);
        NotaDigitada n = novaNota(db(), 1);
        n.itens[0]
            .campos.set(u"SIT_TRIB"_s, u"010"_s)
            .set(u"ICMS"_s, 12.0)
            .set(u"ST_ALIQ_ICMS_INTERNA"_s, 18.0)
            .set(u"ST_PERC_MVA"_s, 40.0);
        ASSERT_TRUE(TotaisNotaDigitada(db(), n));
        EXPECT_DOUBLE_EQ(num(n.itens[0].campos, "BC_ICMS_ST"), 140.00);
        EXPECT_DOUBLE_EQ(num(n.itens[0].campos, "VR_ICMS_ST"), c.vrSt);
        EXPECT_DOUBLE_EQ(num(n.itens[0].campos, "ICMS"), c.icms);
    }
}

TEST(RegistroNfValores, ARecordsValueIsANumberNothingOrRefusedNamingItsColumn)
{
    const struct {
        QVariant valor;
        std::optional<int> inteiro; // nullopt with `recusaInteiro` false: not given
        bool recusaInteiro;
        std::optional<double> numero;
        bool recusaNumero;
    } casos[] = {
        {QVariant(), std::nullopt, false, std::nullopt, false},
        {QVariant(u"  "_s), std::nullopt, false, std::nullopt, false},
        {QVariant(7), 7, false, 7.0, false},
        {QVariant(u"3.0"_s), 3, false, 3.0, false},
        {QVariant(3.7), std::nullopt, true, 3.7, false},
        {QVariant(u"12a"_s), std::nullopt, true, std::nullopt, true},
        {QVariant(1e12), std::nullopt, true, 1e12, false},
    };
    for (const auto &c : casos) {
        const std::string nome = c.valor.toString().toStdString();
        if (c.recusaInteiro) {
            try {
                InteiroOuNulo(c.valor, u"QTD"_s);
                ADD_FAILURE() << nome;
            } catch (const Error &e) {
                EXPECT_EQ(e.message(), u"Valor inválido para QTD: \"%1\"."_s.arg(c.valor.toString()))
                    << nome;
            }
        } else {
            EXPECT_EQ(InteiroOuNulo(c.valor, u"QTD"_s), c.inteiro) << nome;
        }
        if (c.recusaNumero)
            EXPECT_THROW(NumeroOuNulo(c.valor, u"VR_PMC"_s), Error) << nome;
        else
            EXPECT_EQ(NumeroOuNulo(c.valor, u"VR_PMC"_s), c.numero) << nome;
    }
}

// The address row is the one step of a sale's save that fails without undoing the invoice: its
// box waits until the save's transaction has ended, so no clerk reads it with the invoice's
// and the orders' rows locked, and the invoice is kept.
TEST_F(Gravacao, AFailedAddressIsToldOnceTheInvoiceIsSaved)
{
    db().exec(u"UPDATE TCFO SET ESTORNO = 'N' WHERE COD_FISCAL = '5102'"_s); // a plain sale
    tarvo::testing::ScriptedMessages boxes;
    NotaDigitada n = novaNota(db(), 1);
    n.pedidos.push_back(pedido(500));
    int codLanc = 0;
    {
        tarvo::testing::FalhaAoGravar falha(db(), u"NF_LANC_ENDERECO"_s, u"disco cheio"_s,
                                            tarvo::testing::FalhaAoGravar::Insere);
        codLanc = GravaNotaDigitada(db(), n, kUsuario);
        EXPECT_FALSE(db().inTransaction());
    }
    ASSERT_GT(codLanc, 0);
    EXPECT_EQ(boxes.texts(),
              QStringList{u"Erro ao gravar endereço para lançamento da Nota Fiscal."_s});
    EXPECT_EQ(boxes.last().icon, MessageIcon::Error);
    EXPECT_EQ(linhas(u"NF_LANC"_s, codLanc), 1);
    EXPECT_EQ(linhas(u"NF_LANC_ITEM"_s, codLanc), 1);
    EXPECT_EQ(linhas(u"NF_LANC_ENDERECO"_s, codLanc), 0);

    // Without the failure the same save writes the address and tells nothing.
    boxes.clear();
    NotaDigitada outra = novaNota(db(), 1);
    const int segunda = GravaNotaDigitada(db(), outra, kUsuario);
    EXPECT_TRUE(boxes.empty()) << boxes.texts().join(u" | "_s).toStdString();
    EXPECT_EQ(linhas(u"NF_LANC_ENDERECO"_s, segunda), 1);
}
