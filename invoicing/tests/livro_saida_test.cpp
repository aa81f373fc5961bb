#include "invoicing/livro_saida.h"

#include "framework/core/rounding.h"
#include "framework/db/dataset.h"
#include "framework/db/statement_recorder.h"
#include "framework/db/statistics.h"
#include "framework/db/transaction.h"
#include "framework/testing/large_tables.h"
#include "framework/testing/statement_plans.h"
#include "invoicing/tests/support/fiscal_fixture.h"
#include "nfe/tdm_nfe.h"

#include <gtest/gtest.h>

#include <QSqlQuery>

#include <array>
#include <utility>

using namespace tarvo;
using namespace Qt::StringLiterals;
using tarvo::invoicing::testing::FiscalDatabase;

namespace {

// One item of an invoice and what the exit book must hold for it.
struct CasoLivro {
    const char *sitTrib;
    double total, frete, despesas, ipi, st, aliq, reducao;
    double contabil, base, icms, isentas, outras;
};

// Invoice 70 of the branch (1 unless given) for customer 2, one item per case, with the base
// and ICMS the invoice's computation stored for it (the case's own book figures).
void gravaNota(db::Database &db, const std::vector<CasoLivro> &casos, int filial = 1)
{
    db.exec(u"INSERT INTO NF_LANC (COD_EMP, COD_DIV, COD_LANC, NF, SERIE, COD_CLI, CFOP,"
            " B_ICMS_SUB, VR_ICMS_SUB) VALUES (1, ?, 70, 0, '1', 2, '5102', 4.5, 0.81)"_s,
            {filial});
    int item = 0;
    for (const CasoLivro &c : casos)
        db.exec(u"INSERT INTO NF_LANC_ITEM (COD_EMP, COD_DIV, COD_LANC, ITEM, PRODUTO, SIT_TRIB,"
                " VR_TOTAL, VR_FRETE, VR_DESPACESS, VR_IPI, VR_ICMS_ST, ICMS, RED_BASE_ICMS,"
                " BC_ICMS, VR_ICMS) VALUES (1, ?, 70, ?, '100', ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"_s,
                {filial, ++item, QString::fromLatin1(c.sitTrib), c.total, c.frete, c.despesas,
                 c.ipi, c.st, c.aliq, c.reducao, c.base, c.icms});
}

// The book by CST: base, exempt and other always add up to the accounting value, to the cent.
const std::vector<CasoLivro> kCasos = {
    // CST  total  frete desp  ipi   st    aliq red   contábil base    icms   isentas outras
    {"000", 100.00, 5.00, 1.00, 5.30, 0.00, 18, 0, 111.30, 106.00, 19.08, 0.00, 5.30},
    {"010", 200.00, 0.00, 0.00, 0.00, 21.60, 12, 0, 221.60, 200.00, 24.00, 0.00, 21.60},
    {"020", 100.00, 0.00, 0.00, 0.00, 0.00, 18, 33.33, 100.00, 66.67, 12.00, 33.33, 0.00},
    {"070", 50.01, 0.00, 0.00, 0.00, 3.10, 12, 41.67, 53.11, 29.17, 3.50, 20.84, 3.10},
    {"030", 80.00, 0.00, 0.00, 0.00, 9.00, 0, 0, 89.00, 0.00, 0.00, 80.00, 9.00},
    {"040", 45.55, 1.10, 0.00, 0.00, 0.00, 18, 0, 46.65, 0.00, 0.00, 46.65, 0.00},
    {"141", 10.00, 0.00, 0.00, 1.00, 0.00, 0, 0, 11.00, 0.00, 0.00, 10.00, 1.00},
    {"050", 30.00, 0.00, 0.00, 0.00, 0.00, 18, 0, 30.00, 0.00, 0.00, 0.00, 30.00},
    {"051", 70.00, 0.00, 0.00, 0.00, 0.00, 18, 0, 70.00, 0.00, 0.00, 0.00, 70.00},
    {"060", 12.34, 0.00, 0.00, 0.00, 0.00, 0, 0, 12.34, 0.00, 0.00, 0.00, 12.34},
    {"090", 20.00, 0.00, 0.00, 0.00, 0.00, 7, 0, 20.00, 20.00, 1.40, 0.00, 0.00},
    {"090", 20.00, 0.00, 0.00, 0.00, 0.00, 0, 0, 20.00, 0.00, 0.00, 0.00, 20.00},
    {"0101", 25.00, 0.00, 0.00, 0.00, 0.00, 0, 0, 25.00, 0.00, 0.00, 0.00, 25.00},
    {"0400", 15.00, 0.00, 0.00, 0.00, 0.00, 0, 0, 15.00, 0.00, 0.00, 15.00, 0.00},
    {"0500", 9.99, 0.00, 0.00, 0.00, 0.00, 0, 0, 9.99, 0.00, 0.00, 0.00, 9.99},
};

double col(QSqlQuery &q, int i)
{
    return q.value(i).toDouble();
}

} // namespace

TEST(LivroSaida, TheRoutineWritesEachItemsBookValuesByCstAndTheirTotals)
{
    FiscalDatabase f;
    db::Database &db = f.db();
    gravaNota(db, kCasos);
    {
        db::Transaction tx(db);
        invoicing::SP_ERP_ATUALIZA_LIVRO_SAIDA_PORLANC(db, 1, 70, u"N"_s, 1);
        tx.commit();
    }
    QSqlQuery q = db.exec(u"SELECT VR_LV_CONTABIL, VR_LV_BASE_CALC_ICMS, VR_LV_ICMS,"
                          " VR_LV_ISENTAS, VR_LV_OUTRAS FROM NF_LANC_ITEM WHERE COD_LANC = 70"
                          " ORDER BY ITEM"_s);
    double total[5] = {};
    for (const CasoLivro &c : kCasos) {
        SCOPED_TRACE(c.sitTrib);
        ASSERT_TRUE(q.next());
        EXPECT_DOUBLE_EQ(col(q, 0), c.contabil);
        EXPECT_DOUBLE_EQ(col(q, 1), c.base);
        EXPECT_DOUBLE_EQ(col(q, 2), c.icms);
        EXPECT_DOUBLE_EQ(col(q, 3), c.isentas);
        EXPECT_DOUBLE_EQ(col(q, 4), c.outras);
        EXPECT_NEAR(col(q, 1) + col(q, 3) + col(q, 4), col(q, 0), 1e-9);
        const double v[5] = {c.contabil, c.base, c.icms, c.isentas, c.outras};
        for (int i = 0; i < 5; ++i)
            total[i] += v[i];
    }
    EXPECT_FALSE(q.next());

    QSqlQuery h = db.exec(u"SELECT VR_LV_CONTABIL, VR_LV_BASE_CALC_ICMS, VR_LV_ICMS,"
                          " VR_LV_ISENTAS, VR_LV_OUTRAS, VR_LV_BASE_ICMS_ST, VR_LV_VR_ICMS_ST"
                          " FROM NF_LANC WHERE COD_LANC = 70"_s);
    ASSERT_TRUE(h.next());
    for (int i = 0; i < 5; ++i)
        EXPECT_NEAR(col(h, i), total[i], 0.001) << i;
    EXPECT_DOUBLE_EQ(col(h, 5), 4.5);
    EXPECT_DOUBLE_EQ(col(h, 6), 0.81);
}

// The rule worked out beside the rows (for a draft about to be written) gives what the view
// gives for the same rows, on either engine, and a draft's header the items' totals.
TEST(LivroSaida, TheRuleBesideTheRowsGivesTheViewsValues)
{
    FiscalDatabase f;
    db::Database &db = f.db();
    gravaNota(db, kCasos);
    QSqlQuery q = db.exec(u"SELECT REGRA_CONTABIL, REGRA_BASE_ICMS, REGRA_VR_ICMS, REGRA_ISENTAS,"
                          " REGRA_OUTRAS FROM VW_ERP_LIVRO_SAIDA WHERE COD_EMP = 1"
                          " AND COD_LANC = 70 ORDER BY ITEM"_s);
    invoicing::RascunhoNf nf;
    nf.cabecalho.set(u"B_ICMS_SUB"_s, 4.504).set(u"VR_ICMS_SUB"_s, QVariant());
    for (const CasoLivro &c : kCasos) {
        SCOPED_TRACE(c.sitTrib);
        ASSERT_TRUE(q.next());
        const std::array<double, 5> regra = invoicing::RegraLivroSaida(
            {QString::fromLatin1(c.sitTrib), c.aliq, c.reducao, c.total, c.frete, 0, c.despesas,
             c.ipi, c.st, 0, c.base, c.icms});
        const std::array<double, 5> esperado{c.contabil, c.base, c.icms, c.isentas, c.outras};
        for (int i = 0; i < 5; ++i) {
            EXPECT_DOUBLE_EQ(regra[size_t(i)], ArredondaValor(col(q, i), 2)) << i;
            EXPECT_DOUBLE_EQ(regra[size_t(i)], esperado[size_t(i)]) << i;
        }
        invoicing::ItemRascunhoNf item;
        item.campos.set(u"SIT_TRIB"_s, QString::fromLatin1(c.sitTrib))
            .set(u"VR_TOTAL"_s, c.total)
            .set(u"VR_FRETE"_s, c.frete)
            .set(u"VR_DESPACESS"_s, c.despesas)
            .set(u"VR_IPI"_s, c.ipi)
            .set(u"VR_ICMS_ST"_s, c.st)
            .set(u"ICMS"_s, c.aliq)
            .set(u"RED_BASE_ICMS"_s, c.reducao)
            .set(u"BC_ICMS"_s, c.base)
            .set(u"VR_ICMS"_s, c.icms);
        nf.itens.push_back(item);
    }
    invoicing::PreencheLivroSaidaRascunho(nf);
    double contabil = 0;
    for (size_t n = 0; n < kCasos.size(); ++n) {
        EXPECT_DOUBLE_EQ(nf.itens[n].campos.value(u"VR_LV_ISENTAS"_s).toDouble(),
                         kCasos[n].isentas);
        contabil += kCasos[n].contabil;
    }
    EXPECT_DOUBLE_EQ(nf.cabecalho.value(u"VR_LV_CONTABIL"_s).toDouble(), ArredondaValor(contabil, 2));
    EXPECT_DOUBLE_EQ(nf.cabecalho.value(u"VR_LV_BASE_ICMS_ST"_s).toDouble(), 4.50); // as stored
    EXPECT_TRUE(nf.cabecalho.value(u"VR_LV_VR_ICMS_ST"_s).isNull());
}

// A reduced base that falls on half a cent: 100 − 97.20 in doubles leaves 2.7999…, and the kept
// 27.555 read as 27.5549… rounded down on SQLite while PostgreSQL's decimals rounded it up. The
// view, the written book and the rule beside the rows keep the half-away cent on both engines.
TEST(LivroSaida, AReducedBaseOnHalfACentKeepsTheSameCentOnBothEngines)
{
    const std::vector<CasoLivro> casos = {
        // CST  total  frete desp ipi st aliq red  contábil base icms isentas outras
        {"020", 983.75, 0, 0, 0, 0, 18, 97.20, 983.75, 27.55, 4.96, 956.20, 0},
        {"020", 725.00, 0, 0, 0, 0, 18, 79.54, 725.00, 148.34, 26.70, 576.66, 0},
        {"070", 4106.25, 0, 0, 0, 0, 12, 97.84, 4106.25, 88.70, 10.64, 4017.55, 0},
        {"020", 2410.00, 0, 0, 0, 0, 18, 90.95, 2410.00, 218.11, 39.26, 2191.89, 0},
        {"020", 75127.50, 0, 0, 0, 0, 18, 97.40, 75127.50, 1953.32, 351.60, 73174.18, 0},
        {"020", 100.00, 0, 0, 0, 0, 18, 33.33, 100.00, 66.67, 12.00, 33.33, 0},
    };
    FiscalDatabase f;
    db::Database &db = f.db();
    gravaNota(db, casos);
    QSqlQuery v = db.exec(u"SELECT REGRA_ISENTAS, REGRA_OUTRAS FROM VW_ERP_LIVRO_SAIDA"
                          " WHERE COD_EMP = 1 AND COD_LANC = 70 ORDER BY ITEM"_s);
    for (const CasoLivro &c : casos) {
        SCOPED_TRACE(c.total);
        ASSERT_TRUE(v.next());
        EXPECT_DOUBLE_EQ(ArredondaValor(col(v, 0), 2), c.isentas);
        EXPECT_DOUBLE_EQ(ArredondaValor(col(v, 1), 2), c.outras);
        const std::array<double, 5> regra = invoicing::RegraLivroSaida(
            {QString::fromLatin1(c.sitTrib), c.aliq, c.reducao, c.total, c.frete, 0, c.despesas,
             c.ipi, c.st, 0, c.base, c.icms});
        EXPECT_DOUBLE_EQ(regra[3], c.isentas);
        EXPECT_DOUBLE_EQ(regra[4], c.outras);
    }
    v.finish();
    {
        db::Transaction tx(db);
        invoicing::AtualizaLivroSaidaPorLanc(db, 1, 70);
        tx.commit();
    }
    QSqlQuery q = db.exec(u"SELECT VR_LV_ISENTAS, VR_LV_OUTRAS FROM NF_LANC_ITEM"
                          " WHERE COD_LANC = 70 ORDER BY ITEM"_s);
    for (const CasoLivro &c : casos) {
        SCOPED_TRACE(c.total);
        ASSERT_TRUE(q.next());
        EXPECT_DOUBLE_EQ(col(q, 0), c.isentas);
        EXPECT_DOUBLE_EQ(col(q, 1), c.outras);
    }
}

// The view shows the rule's values until the invoice's book is written, then the written ones,
// also after a hand adjustment that moves value between the columns.
TEST(LivroSaida, TheViewShowsTheRuleUntilWrittenThenTheStoredValues)
{
    FiscalDatabase f;
    db::Database &db = f.db();
    gravaNota(db, {kCasos[2]});
    const QString sql =
        u"SELECT SUB_TOTAL, BASE_ICMS, VR_ICMS, ISENTA_0, ISENTA, CFOP, RAZAO_SOCIAL"
        " FROM VW_ERP_LIVRO_SAIDA WHERE COD_EMP = 1 AND COD_LANC = 70"_s;
    QSqlQuery q = db.exec(sql);
    ASSERT_TRUE(q.next());
    EXPECT_DOUBLE_EQ(col(q, 0), 100.00);
    EXPECT_DOUBLE_EQ(col(q, 1), 66.67);
    EXPECT_DOUBLE_EQ(col(q, 2), 12.00);
    EXPECT_DOUBLE_EQ(col(q, 3), 33.33);
    EXPECT_DOUBLE_EQ(col(q, 4), 0.00);
    EXPECT_EQ(q.value(5).toString(), u"5102"_s);
    EXPECT_FALSE(q.value(6).toString().isEmpty());
    q.finish();

    invoicing::AtualizaLivroSaidaPorLanc(db, 1, 70);
    db.exec(u"UPDATE NF_LANC_ITEM SET VR_LV_ISENTAS = 0, VR_LV_OUTRAS = 33.33, CFOP_NFS = '5405'"
            " WHERE COD_LANC = 70"_s);
    q = db.exec(sql);
    ASSERT_TRUE(q.next());
    EXPECT_DOUBLE_EQ(col(q, 1), 66.67);
    EXPECT_DOUBLE_EQ(col(q, 3), 0.00);
    EXPECT_DOUBLE_EQ(col(q, 4), 33.33);
    EXPECT_EQ(q.value(5).toString(), u"5405"_s);
}

// The book is of the items of an invoice that is there, as the view's join with the invoice
// made it: items left without their invoice get no book values, by launch or by the whole key,
// and the totals are none.
TEST(LivroSaida, ItemsWithoutTheirInvoiceGetNoBook)
{
    FiscalDatabase f;
    db::Database &db = f.db();
    gravaNota(db, {kCasos[0], kCasos[2]});
    db.exec(u"DELETE FROM NF_LANC WHERE COD_LANC = 70"_s);
    invoicing::AtualizaLivroSaidaPorLanc(db, 1, 70);
    const std::array<double, 5> total = invoicing::AtualizaLivroSaidaPorLanc(db, 1, 1, 70);
    EXPECT_EQ(total, (std::array<double, 5>{}));
    EXPECT_EQ(db.scalar(u"SELECT COUNT(*) FROM NF_LANC_ITEM WHERE COD_LANC = 70"
                        " AND VR_LV_CONTABIL IS NULL"_s)
                  .toInt(),
              2);
}

// The items' values go in one statement for the invoice; run again over an invoice whose book
// already stands (the release after the generation), the routine writes no item: one read and
// the header inside its transaction. An item adjusted by hand gets the rule back.
TEST(LivroSaida, TheItemsAreWrittenInOneStatementAndOnlyWhenTheyDiffer)
{
    FiscalDatabase f;
    db::Database &db = f.db();
    gravaNota(db, {kCasos[0], kCasos[2], kCasos[4]});
    // Runs of the items' writes and of every statement.
    const auto execucoes = [&db] {
        db::StatementRecorder gravador;
        db.setStatementRecorder(&gravador);
        invoicing::AtualizaLivroSaidaPorLanc(db, 1, 70);
        db.setStatementRecorder(nullptr);
        int itens = 0, todas = 0;
        for (const db::RecordedStatement &s : gravador.statements()) {
            todas += s.runs;
            if (s.sql.startsWith(u"UPDATE NF_LANC_ITEM"_s))
                itens += s.runs;
        }
        return std::pair{itens, todas};
    };
    EXPECT_EQ(execucoes(), (std::pair{1, 5}));
    EXPECT_EQ(execucoes(), (std::pair{0, 4}));
    db.exec(u"UPDATE NF_LANC_ITEM SET VR_LV_ISENTAS = 0, VR_LV_OUTRAS = 33.33 WHERE ITEM = 2"_s);
    EXPECT_EQ(execucoes(), (std::pair{1, 5}));
    QSqlQuery q = db.exec(u"SELECT VR_LV_CONTABIL, VR_LV_BASE_CALC_ICMS, VR_LV_ICMS,"
                          " VR_LV_ISENTAS, VR_LV_OUTRAS FROM NF_LANC_ITEM WHERE COD_LANC = 70"
                          " ORDER BY ITEM"_s);
    for (const CasoLivro &c : {kCasos[0], kCasos[2], kCasos[4]}) {
        ASSERT_TRUE(q.next());
        const double esperado[5] = {c.contabil, c.base, c.icms, c.isentas, c.outras};
        for (int i = 0; i < 5; ++i)
            EXPECT_DOUBLE_EQ(col(q, i), esperado[i]) << c.sitTrib << " " << i;
    }
}

// The invoice's own computation wrote the item's base and value (IPI inside the base of a final
// consumer's sale, 110,00 at 18 %): the book takes them, so it agrees with the header.
TEST(LivroSaida, TheBookTakesTheItemsComputedIcms)
{
    FiscalDatabase f;
    db::Database &db = f.db();
    gravaNota(db, {{"000", 100.00, 0, 0, 10.00, 0, 18, 0, 110.00, 110.00, 19.80, 0, 0},
                   kCasos[5]});
    db.exec(u"UPDATE NF_LANC_ITEM SET BC_ICMS = 110.00, VR_ICMS = 19.80 WHERE ITEM = 1"_s);
    // A computed base on a CST without own ICMS stays out of the book.
    db.exec(u"UPDATE NF_LANC_ITEM SET BC_ICMS = 46.65, VR_ICMS = 8.40 WHERE ITEM = 2"_s);
    invoicing::AtualizaLivroSaidaPorLanc(db, 1, 70);
    QSqlQuery q = db.exec(u"SELECT VR_LV_CONTABIL, VR_LV_BASE_CALC_ICMS, VR_LV_ICMS,"
                          " VR_LV_ISENTAS, VR_LV_OUTRAS FROM NF_LANC_ITEM WHERE COD_LANC = 70"
                          " ORDER BY ITEM"_s);
    for (const double esperado : {110.00, 0.0}) {
        ASSERT_TRUE(q.next());
        EXPECT_DOUBLE_EQ(col(q, 1), esperado);
        EXPECT_DOUBLE_EQ(col(q, 2), esperado > 0 ? 19.80 : 0.0);
        EXPECT_NEAR(col(q, 1) + col(q, 3) + col(q, 4), col(q, 0), 1e-9);
    }
}

// The book takes the items' stored figures and works no tax out itself: an item with a rate but
// no stored base books neither base nor ICMS (its value goes to "other"), one with them books
// them as they stand.
TEST(LivroSaida, TheBookReadsOnlyTheItemsStoredFigures)
{
    FiscalDatabase f;
    db::Database &db = f.db();
    gravaNota(db, {{"000", 100.00, 0, 0, 0, 0, 18, 0, 100.00, 0, 0, 0, 100.00},
                   {"020", 100.00, 0, 0, 0, 0, 18, 33.33, 100.00, 0, 0, 33.33, 66.67},
                   {"000", 100.00, 8.00, 2.00, 0, 0, 12, 0, 110.00, 110.00, 13.20, 0, 0}});
    db.exec(u"UPDATE NF_LANC_ITEM SET BC_ICMS = NULL, VR_ICMS = NULL WHERE ITEM IN (1, 2)"_s);
    const double esperado[][3] = {{0, 0, 100.00}, {0, 0, 66.67}, {110.00, 13.20, 0}};
    QSqlQuery q = db.exec(u"SELECT BASE_ICMS, VR_ICMS, ISENTA FROM VW_ERP_LIVRO_SAIDA"
                          " WHERE COD_LANC = 70 ORDER BY ITEM"_s);
    for (const auto &e : esperado) {
        ASSERT_TRUE(q.next());
        EXPECT_DOUBLE_EQ(col(q, 0), e[0]);
        EXPECT_DOUBLE_EQ(col(q, 1), e[1]);
        EXPECT_DOUBLE_EQ(col(q, 2), e[2]);
    }
    EXPECT_FALSE(q.next());
}

// The e-mail distribution list of the NF-e module reads the view.
TEST(LivroSaida, TheNfeDistributionListOpensOverTheView)
{
    FiscalDatabase f;
    db::Database &db = f.db();
    gravaNota(db, {kCasos[0], kCasos[1]});
    db.exec(u"UPDATE NF_LANC SET NF = 321, NFE_STATUS = '0' WHERE COD_LANC = 70"_s);
    db.exec(u"UPDATE TCLIENTES SET EMAIL = 'compras@cliente.com.br' WHERE COD_EMP = 1"
            " AND COD_CLI = 2"_s);
    nfe::TdmNFe dm(db);
    dm.adodtsDistribuicaoNfe.Open();
    ASSERT_EQ(dm.adodtsDistribuicaoNfe.RecordCount(), 1);
    EXPECT_EQ(dm.adodtsDistribuicaoNfe.FieldByName(u"NF"_s).AsInteger(), 321);
    EXPECT_EQ(dm.adodtsDistribuicaoNfe.FieldByName(u"SITUACAO"_s).AsString(),
              u"Autorizado o uso da NF-e"_s);
}

// The same invoice returned to supplier 2 (payment term 99, whose code COD_CLI holds): the list
// names it by the supplier and sends it to the supplier's address, never to customer 2's; with
// no supplier address it is not listed, whatever the customer of that code has.
TEST(LivroSaida, TheNfeDistributionListSendsAnInvoiceToASupplierToTheSupplier)
{
    FiscalDatabase f;
    db::Database &db = f.db();
    gravaNota(db, {kCasos[0]});
    db.exec(u"UPDATE NF_LANC SET NF = 322, NFE_STATUS = '0', CPG = 99 WHERE COD_LANC = 70"_s);
    db.exec(u"UPDATE TCLIENTES SET EMAIL = 'compras@cliente.com.br' WHERE COD_EMP = 1"
            " AND COD_CLI = 2"_s);
    db.exec(u"INSERT INTO TFORNECEDOR (COD_EMP, COD_FORN, RAZAO_SOCIAL, CNPJ, EMAIL) VALUES"
            " (1, 2, 'FABRICA RIO LTDA', '22333444000190', 'vendas@fabrica.com.br')"_s);
    nfe::TdmNFe dm(db);
    dm.adodtsDistribuicaoNfe.Open();
    ASSERT_EQ(dm.adodtsDistribuicaoNfe.RecordCount(), 1);
    EXPECT_EQ(dm.adodtsDistribuicaoNfe.FieldByName(u"RAZAO_SOCIAL"_s).AsString(),
              u"FABRICA RIO LTDA"_s);
    EXPECT_EQ(dm.adodtsDistribuicaoNfe.FieldByName(u"CNPJ"_s).AsString(), u"22333444000190"_s);
    EXPECT_EQ(dm.adodtsDistribuicaoNfe.FieldByName(u"EMAIL_DESTINATARIO"_s).AsString(),
              u"vendas@fabrica.com.br"_s);
    dm.adodtsDistribuicaoNfe.Close();
    db.exec(u"UPDATE TFORNECEDOR SET EMAIL = NULL WHERE COD_FORN = 2"_s);
    dm.adodtsDistribuicaoNfe.Open();
    EXPECT_EQ(dm.adodtsDistribuicaoNfe.RecordCount(), 0);
}

// Two branches' invoices share the launch number 70: the whole book writes each header with its
// own items' totals, and each item with its own values.
TEST(LivroSaida, TheWholeBookKeepsEachBranchsInvoiceApart)
{
    FiscalDatabase f;
    db::Database &db = f.db();
    gravaNota(db, {kCasos[0]}, 1);
    gravaNota(db, {kCasos[4], kCasos[2]}, 2);
    invoicing::SP_ERP_ATUALIZA_LIVRO_SAIDA_TOTAL(db, 1);
    const std::pair<int, std::vector<CasoLivro>> notas[] = {{1, {kCasos[0]}},
                                                            {2, {kCasos[4], kCasos[2]}}};
    for (const auto &[filial, casos] : notas) {
        SCOPED_TRACE(filial);
        double total[5] = {};
        QSqlQuery q = db.exec(u"SELECT VR_LV_CONTABIL, VR_LV_BASE_CALC_ICMS, VR_LV_ICMS,"
                              " VR_LV_ISENTAS, VR_LV_OUTRAS FROM NF_LANC_ITEM WHERE COD_EMP = 1"
                              " AND COD_DIV = ? AND COD_LANC = 70 ORDER BY ITEM"_s,
                              {filial});
        for (const CasoLivro &c : casos) {
            ASSERT_TRUE(q.next());
            const double v[5] = {c.contabil, c.base, c.icms, c.isentas, c.outras};
            for (int i = 0; i < 5; ++i) {
                EXPECT_DOUBLE_EQ(col(q, i), v[i]) << c.sitTrib << " " << i;
                total[i] += v[i];
            }
        }
        EXPECT_FALSE(q.next());
        QSqlQuery h = db.exec(u"SELECT VR_LV_CONTABIL, VR_LV_BASE_CALC_ICMS, VR_LV_ICMS,"
                              " VR_LV_ISENTAS, VR_LV_OUTRAS FROM NF_LANC WHERE COD_EMP = 1"
                              " AND COD_DIV = ? AND COD_LANC = 70"_s,
                              {filial});
        ASSERT_TRUE(h.next());
        for (int i = 0; i < 5; ++i)
            EXPECT_DOUBLE_EQ(col(h, i), ArredondaValor(total[i], 2)) << i;
    }
}

// A deferral (CST 51) books the base the engine stored and the ICMS the invoice charges: the
// stored ICMS less its deferred part, as the header's VR_ICMS and the NF-e's vICMS state it.
// The view, the rule beside the rows and the written book agree, on both engines; the last
// case's 19,08 − 6,36 is 12,719999… in doubles and still books 12,72.
TEST(LivroSaida, ADeferralBooksTheStoredBaseAndTheIcmsLessItsDeferredPart)
{
    struct CasoDiferido {
        double aliq, frete, bc, icms, diferido; // as the invoice's computation stored them
        double base, icmsLivro, outras;         // the book's; 100,00 of goods, nothing exempt
    };
    const CasoDiferido casos[] = {
        {18, 0, 100.00, 18.00, 6.00, 100.00, 12.00, 0.00}, // a third deferred
        {18, 0, 100.00, 18.00, 18.00, 100.00, 0.00, 0.00}, // deferred whole
        {18, 6, 106.00, 19.08, 6.36, 106.00, 12.72, 0.00}, // freight in the base
        {0, 0, 0.00, 0.00, 0.00, 0.00, 0.00, 100.00},      // no rate: no base
    };
    FiscalDatabase f;
    db::Database &db = f.db();
    db.exec(u"INSERT INTO NF_LANC (COD_EMP, COD_DIV, COD_LANC, NF, SERIE, COD_CLI, CFOP)"
            " VALUES (1, 1, 70, 0, '1', 2, '5102')"_s);
    int item = 0;
    for (const CasoDiferido &c : casos)
        db.exec(u"INSERT INTO NF_LANC_ITEM (COD_EMP, COD_DIV, COD_LANC, ITEM, PRODUTO, SIT_TRIB,"
                " VR_TOTAL, VR_FRETE, ICMS, BC_ICMS, VR_ICMS, PERC_DIFER_ICMS, VR_ICMS_DIFERIDO)"
                " VALUES (1, 1, 70, ?, '100', '051', 100, ?, ?, ?, ?, 33.33, ?)"_s,
                {++item, c.frete, c.aliq, c.bc, c.icms, c.diferido});
    QSqlQuery v = db.exec(u"SELECT REGRA_BASE_ICMS, REGRA_VR_ICMS, REGRA_ISENTAS, REGRA_OUTRAS"
                          " FROM VW_ERP_LIVRO_SAIDA WHERE COD_EMP = 1 AND COD_LANC = 70"
                          " ORDER BY ITEM"_s);
    for (const CasoDiferido &c : casos) {
        SCOPED_TRACE(c.icms);
        ASSERT_TRUE(v.next());
        const double esperado[4] = {c.base, c.icmsLivro, 0.00, c.outras};
        invoicing::ItemLivroSaida i;
        i.sitTrib = u"051"_s;
        i.icms = c.aliq;
        i.vrTotal = 100;
        i.vrFrete = c.frete;
        i.bcIcms = c.bc;
        i.vrIcms = c.icms;
        i.vrIcmsDiferido = c.diferido;
        const std::array<double, 5> regra = invoicing::RegraLivroSaida(i);
        for (int n = 0; n < 4; ++n) {
            EXPECT_DOUBLE_EQ(ArredondaValor(col(v, n), 2), esperado[n]) << n;
            EXPECT_DOUBLE_EQ(regra[size_t(n + 1)], esperado[n]) << n;
        }
    }
    v.finish();
    const std::array<double, 5> cabecalho = invoicing::AtualizaLivroSaidaPorLanc(db, 1, 1, 70);
    QSqlQuery q = db.exec(u"SELECT VR_LV_BASE_CALC_ICMS, VR_LV_ICMS FROM NF_LANC_ITEM"
                          " WHERE COD_LANC = 70 ORDER BY ITEM"_s);
    for (const CasoDiferido &c : casos) {
        SCOPED_TRACE(c.icms);
        ASSERT_TRUE(q.next());
        EXPECT_DOUBLE_EQ(col(q, 0), c.base);
        EXPECT_DOUBLE_EQ(col(q, 1), c.icmsLivro);
    }
    EXPECT_DOUBLE_EQ(cabecalho[1], 306.00);
    EXPECT_DOUBLE_EQ(cabecalho[2], 24.72);
}

// A small company never analysed, a few hundred invoices of two branches: one invoice's book
// reads its items and writes its header and items by their whole keys, in the first run's plan
// and in the one the server reuses, not through an index led by the company alone; and so
// again once the tables are analysed.
TEST(LivroSaida, TheReusedPlanOfASmallCompanyWritesTheBookByTheKeys)
{
    FiscalDatabase f;
    db::Database &db = f.db();
    const QString n = u"WITH RECURSIVE N (X) AS (SELECT 1 UNION ALL SELECT X + 1 FROM N"
                      " WHERE X < 300) "_s;
    db.exec(n + u"INSERT INTO NF_LANC (COD_EMP, COD_DIV, COD_LANC, NF, SERIE, COD_CLI, CFOP,"
                  " B_ICMS_SUB, VR_ICMS_SUB) SELECT 1, 1 + X % 2, 100 + X, 0, '1', 2, '5102', 0, 0"
                  " FROM N"_s);
    db.exec(n + u"INSERT INTO NF_LANC_ITEM (COD_EMP, COD_DIV, COD_LANC, ITEM, PRODUTO, SIT_TRIB,"
                  " VR_TOTAL, ICMS, BC_ICMS, VR_ICMS) SELECT 1, 1 + X % 2, 100 + X, 1, '100',"
                  " '000', 10, 18, 10, 1.8 FROM N"_s);
    db::StatementRecorder gravador;
    db.setStatementRecorder(&gravador);
    const std::array<double, 5> total = invoicing::AtualizaLivroSaidaPorLanc(db, 1, 2, 101);
    db.setStatementRecorder(nullptr);
    EXPECT_DOUBLE_EQ(total[0], 10.00);
    EXPECT_DOUBLE_EQ(total[2], 1.80);
    EXPECT_DOUBLE_EQ(db.scalar(u"SELECT VR_LV_ICMS FROM NF_LANC WHERE COD_EMP = 1 AND"
                                " COD_DIV = 2 AND COD_LANC = 101"_s)
                         .toDouble(),
                     1.80);
    const QStringList notas{u"NF_LANC"_s, u"NF_LANC_ITEM"_s};
    tarvo::testing::ReportScans(tarvo::testing::ScansWhenFreshAtAnySize(
                                    db, gravador.statements(), tarvo::testing::LargeTables(),
                                    tarvo::testing::PlanRuns::AlsoGeneric),
                                "never analysed");
    db::updateStatistics(db, notas);
    tarvo::testing::ReportScans(
        tarvo::testing::ScansOfBigTables(db, gravador.statements(),
                                         tarvo::testing::PlanRuns::AlsoGeneric),
        "analysed");
}
