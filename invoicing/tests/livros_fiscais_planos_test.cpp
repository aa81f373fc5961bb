// The statement-plan guard of the fiscal books and reports: each routine run over a year of
// invoices with every statement recorded. It fails when a statement's plan reads a big table
// (NF_LANC, NF_LANC_ITEM, TCLIENTES, CE_PRODUTOS) whole, or when one runs once per invoice.

#include "framework/db/database.h"
#include "framework/db/statement_recorder.h"
#include "framework/db/transaction.h"
#include "framework/testing/large_tables.h"
#include "framework/testing/statement_plans.h"
#include "invoicing/livro_saida.h"
#include "invoicing/relatorios_fiscais.h"
#include "invoicing/tests/support/consultas_livros.h"
#include "invoicing/tests/support/fiscal_fixture.h"
#include "invoicing/tests/support/livros_fiscais_fixture.h"

#include <gtest/gtest.h>

using namespace tarvo;
using namespace Qt::StringLiterals;
using tarvo::invoicing::testing::FiscalDatabase;
using tarvo::invoicing::testing::LivrosFixture;

namespace {

constexpr int kNotas = 240;

// A year of invoices of both branches, two items each, around the month of the books. Every
// tenth is a purchase returned to supplier 2 (payment term 99).
void anoDeNotas(db::Database &db)
{
    db::Transaction tx(db);
    for (int n = 0; n < kNotas; ++n) {
        const int lanc = 1000 + n;
        const QDate dia = QDate(2023, 6, 1).addDays(n * 2);
        db.exec(u"INSERT INTO NF_LANC (COD_EMP, COD_DIV, COD_LANC, NF, SERIE, COD_CLI, CFOP,"
                " DT_EMISSAO, DT_SAIDA, VR_NF, FLAG, CPG) VALUES (1, ?, ?, ?, '2', 2, '5102', ?,"
                " ?, 20, 'I', ?)"_s,
                {1 + n % 2, lanc, lanc, QDateTime(dia, QTime(9, 0)),
                 QDateTime(dia.addDays(1), QTime(9, 0)), n % 10 == 0 ? 99 : 1});
        for (int item = 1; item <= 2; ++item)
            db.exec(u"INSERT INTO NF_LANC_ITEM (COD_EMP, COD_DIV, COD_LANC, ITEM, PRODUTO,"
                    " SIT_TRIB, QTD, VR_TOTAL, ICMS, BC_ICMS, VR_ICMS) VALUES (1, ?, ?, ?, '100',"
                    " '000', 1, 10, 18, 10, 1.8)"_s,
                    {1 + n % 2, lanc, item});
    }
    tx.commit();
}

// The recorded statements whose text holds `trecho`.
std::vector<db::RecordedStatement> gravadasCom(const db::StatementRecorder &gravador,
                                               QStringView trecho)
{
    std::vector<db::RecordedStatement> out;
    for (const db::RecordedStatement &r : gravador.statements())
        if (r.sql.contains(trecho))
            out.push_back(r);
    return out;
}

// The reads of `tabelas` that a database never analysed plans for the statements through an
// index bounded by the company or branch alone (ScansWhenFresh), and those that at any size it
// plans again for each row. At the fixture's size the company's date index ties with its other
// indexes for a period of every branch, read once: at real size the date's bounds it.
std::vector<tarvo::testing::PlanScan>
leiturasNuncaAnalisado(db::Database &db, const std::vector<db::RecordedStatement> &statements,
                       const QStringList &tabelas)
{
    const QStringList grandes = tarvo::testing::LargeTables() + QStringList{u"TFORNECEDOR"_s};
    std::vector<tarvo::testing::PlanScan> leituras;
    for (const tarvo::testing::PlanScan &s :
         tarvo::testing::ScansWhenFresh(db, statements, grandes))
        if (tabelas.contains(s.table))
            leituras.push_back(s);
    for (const tarvo::testing::PlanScan &s :
         tarvo::testing::ScansWhenFreshAtAnySize(db, statements, grandes))
        if (tabelas.contains(s.table) && s.planLine.contains(u"once per row"_s))
            leituras.push_back(s);
    return leituras;
}

} // namespace

TEST(GuardaPlanosLivrosFiscais, TheBooksAndReportsReadNoBigTableWholeAndNothingPerInvoice)
{
    FiscalDatabase f;
    LivrosFixture l(f.db());
    l.mesDeSaidas();
    l.mesDeEntradas();
    anoDeNotas(f.db());
    namespace livros = invoicing::testing::livros;
    const livros::Consulta rotinas[] = {
        livros::livroSaidas,       livros::registroSaidas,     livros::sinteticoSaidas,
        livros::resumoCfopSaidas,  livros::resumoUfSaidas,     livros::livroEntradas,
        livros::registroEntradas,  livros::relacaoProdutos,    livros::faturamento,
        livros::canceladas,        livros::denegadas,          livros::produtosEmitidos,
        livros::notasAliquotaIcms, livros::totaisAliquotaIcms, livros::analiticoSaidas,
        livros::pisCofins};
    db::StatementRecorder gravador;
    f.db().setStatementRecorder(&gravador);
    for (const livros::Consulta r : rotinas)
        for (const int branch : {0, 1})
            for (const int tipo : {0, 1, 2})
                r(f.db(), {.filial = branch,
                           .tipoData = tipo,
                           .cfop = u"0000"_s,
                           .todasFiliais = branch == 0 ? u"S"_s : u"N"_s});
    // The exit books again with the book values the release writes, a few items without them:
    // the items read from their own table, the few others by the book view.
    f.db().setStatementRecorder(nullptr);
    invoicing::AtualizaLivroSaidaTotal(f.db(), 1);
    f.db().exec(u"UPDATE NF_LANC_ITEM SET VR_LV_CONTABIL = NULL WHERE COD_LANC IN (1, 1140)"_s);
    f.db().setStatementRecorder(&gravador);
    for (const livros::ConsultaNomeada &r : livros::livrosSaidas())
        for (const int branch : {0, 1})
            for (const int tipo : {0, 1, 2})
                r.abre(f.db(), {.filial = branch, .tipoData = tipo, .cfop = u"0000"_s});
    // A month of the year's invoices alone: a branch's entries in one run, whose items are read
    // along it.
    for (const livros::ConsultaNomeada &r : livros::livrosSaidas())
        r.abre(f.db(),
               {.filial = 1, .inicio = {2024, 1, 1}, .fim = {2024, 1, 31}, .cfop = u"0000"_s});
    const auto leu = [&gravador](const QString &trecho) {
        for (const db::RecordedStatement &r : gravador.statements())
            if (r.sql.contains(trecho))
                return true;
        return false;
    };
    EXPECT_TRUE(leu(u" FROM NF_LANC N JOIN NF_LANC_ITEM I ON"_s));
    EXPECT_TRUE(leu(u", V.ITEM FROM VW_ERP_LIVRO_SAIDA V WHERE"_s));
    EXPECT_TRUE(leu(u" FROM NF_LANC_ITEM I WHERE I.COD_EMP = ? AND I.COD_DIV = ?"
                    " AND I.COD_LANC >= ? AND I.COD_LANC <= ?"_s));
    invoicing::FiltroCanhotos canhotos;
    canhotos.empresa = 1;
    canhotos.inicio = LivrosFixture::kInicio;
    canhotos.fim = LivrosFixture::kFim;
    canhotos.listaLivre = u"101,102,104"_s;
    invoicing::ConsultaCanhotos(f.db(), canhotos);
    f.db().setStatementRecorder(nullptr);

    tarvo::testing::ReportScans(tarvo::testing::ScansOfBigTables(f.db(), gravador.statements()));
    // Each routine runs a few statements whatever the number of invoices.
    for (const db::RecordedStatement &c :
         tarvo::testing::StatementsRunPerRow(gravador.statements(), 200))
        ADD_FAILURE() << "runs " << c.runs << " times\n  "
                      << tarvo::testing::OneLine(c.sql).toStdString();
    // The exit books' names of the suppliers a return is addressed to, by their key.
    const std::vector<db::RecordedStatement> fornecedores =
        gravadasCom(gravador, u"FROM TFORNECEDOR WHERE COD_EMP = ? AND COD_FORN IN ("_s);
    EXPECT_FALSE(fornecedores.empty());
    for (const tarvo::testing::PlanScan &s : tarvo::testing::ScansOfBigTables(
             f.db(), fornecedores, tarvo::testing::LargeTables() + QStringList{u"TFORNECEDOR"_s}))
        ADD_FAILURE() << "reads the suppliers whole (" << s.planLine.toStdString() << ")\n  "
                      << tarvo::testing::OneLine(s.sql).toStdString();
}

// The whole exit book is refreshed one invoice after the other: the company's invoices are
// listed once, and what runs for each invoice reads and writes its rows by their whole key, on a
// database with statistics and on one never analysed. By the company and launch alone, the
// latter reads the company's items for each invoice. (The invoice's own row is still read
// through the shallow index led by the company and branch, as every one-row read of NF_LANC is
// there.)
TEST(GuardaPlanosLivrosFiscais, TheWholeExitBookReadsEachInvoiceByItsKey)
{
    FiscalDatabase f;
    LivrosFixture l(f.db());
    l.mesDeSaidas();
    anoDeNotas(f.db());
    db::StatementRecorder gravador;
    f.db().setStatementRecorder(&gravador);
    invoicing::AtualizaLivroSaidaTotal(f.db(), 1);
    f.db().setStatementRecorder(nullptr);

    std::vector<db::RecordedStatement> porNota;
    for (const db::RecordedStatement &s : gravador.statements())
        if (s.runs >= kNotas)
            porNota.push_back(s);
    EXPECT_FALSE(porNota.empty());
    const auto relata = [](const std::vector<tarvo::testing::PlanScan> &leituras) {
        for (const tarvo::testing::PlanScan &s : leituras)
            ADD_FAILURE() << "reads " << s.table.toStdString() << " for each invoice ("
                          << s.planLine.toStdString() << ")\n  "
                          << tarvo::testing::OneLine(s.sql).toStdString();
    };
    relata(tarvo::testing::ScansOfBigTables(f.db(), porNota));
    relata(tarvo::testing::ScansWhenFresh(f.db(), porNota));
    relata(tarvo::testing::ScansWhenFreshAtAnySize(f.db(), porNota, tarvo::testing::LargeTables()));
}

// The item reports and the stubs list join each line of the exit book to its invoice, and read
// its addressee, by their keys: never analysed, by the company and branch as plain columns every
// index led by them ties with the key, and the shallowest read all of the branch's invoices (or
// the company's customers) again for each line.
TEST(GuardaPlanosLivrosFiscais, TheReportsTakeEachLinesInvoiceAndAddresseeByTheirKeys)
{
    FiscalDatabase f;
    LivrosFixture l(f.db());
    l.mesDeSaidas();
    anoDeNotas(f.db());
    namespace livros = invoicing::testing::livros;
    db::StatementRecorder gravador;
    f.db().setStatementRecorder(&gravador);
    for (const livros::Consulta r :
         {livros::relacaoProdutos, livros::produtosEmitidos, livros::notasAliquotaIcms,
          livros::totaisAliquotaIcms, livros::analiticoSaidas, livros::pisCofins})
        for (const int branch : {0, 1})
            r(f.db(), {.filial = branch,
                       .cfop = u"0000"_s,
                       .todasFiliais = branch == 0 ? u"S"_s : u"N"_s});
    invoicing::FiltroCanhotos canhotos;
    canhotos.empresa = 1;
    canhotos.inicio = LivrosFixture::kInicio;
    canhotos.fim = LivrosFixture::kFim;
    invoicing::ConsultaCanhotos(f.db(), canhotos);
    f.db().setStatementRecorder(nullptr);

    const std::vector<db::RecordedStatement> juncoes =
        gravadasCom(gravador, u" FROM VW_ERP_LIVRO_SAIDA V JOIN NF_LANC N ON"_s);
    EXPECT_GE(juncoes.size(), 5u);
    // The statement's own invoice and addressee (N, C, FO in the plan); the view's tables are
    // planned as n_1, i_1 and the statement's items as i.
    std::vector<tarvo::testing::PlanScan> leituras;
    for (const tarvo::testing::PlanScan &s : tarvo::testing::ScansWhenFreshAtAnySize(
             f.db(), juncoes,
             tarvo::testing::LargeTables() + QStringList{u"TFORNECEDOR"_s}))
        for (const QString &alias : {u"(n."_s, u"(c."_s, u"(fo."_s})
            if (s.planLine.contains(alias))
                leituras.push_back(s);
    tarvo::testing::ReportScans(leituras, "never analysed");
}

// The book view read by the item reports and by the exit register (a year whose items have no
// book values, so that every line is the view's) goes from the period's invoices to each one's
// items by its key, the view's own join included. With the company and branch as plain columns
// on both sides, never analysed PostgreSQL bounded the items by them as well, walked the
// branch's items and read the period's invoices again for each.
TEST(GuardaPlanosLivrosFiscais, TheBookViewReadsThePeriodsInvoicesThenEachOnesItemsByKey)
{
    FiscalDatabase f;
    LivrosFixture l(f.db());
    l.mesDeSaidas();
    anoDeNotas(f.db());
    namespace livros = invoicing::testing::livros;
    db::StatementRecorder gravador;
    f.db().setStatementRecorder(&gravador);
    for (const livros::Consulta r :
         {livros::relacaoProdutos, livros::produtosEmitidos, livros::notasAliquotaIcms,
          livros::totaisAliquotaIcms, livros::analiticoSaidas, livros::pisCofins,
          livros::registroSaidas})
        for (const int branch : {0, 1})
            for (const int tipo : {0, 1})
                r(f.db(), {.filial = branch,
                           .inicio = {2023, 6, 1},
                           .fim = {2024, 12, 31},
                           .tipoData = tipo,
                           .cfop = u"0000"_s,
                           .todasFiliais = branch == 0 ? u"S"_s : u"N"_s});
    f.db().setStatementRecorder(nullptr);

    const std::vector<db::RecordedStatement> vista =
        gravadasCom(gravador, u" FROM VW_ERP_LIVRO_SAIDA V"_s);
    EXPECT_GE(vista.size(), 7u);
    // Every invoice and item the plan reads, the view's (n_1, i_1) and the statement's own.
    tarvo::testing::ReportScans(
        leiturasNuncaAnalisado(f.db(), vista, {u"NF_LANC"_s, u"NF_LANC_ITEM"_s}), "never analysed");
}

// The entry item reports read each entry's issuer, the supplier or the customer, by its code's
// index: by the company as a plain column, never analysed the company's indexes tie with the
// key and the shallowest read all of the company's suppliers or customers for each item.
TEST(GuardaPlanosLivrosFiscais, TheEntryItemReportsReadEachIssuerByItsCode)
{
    FiscalDatabase f;
    LivrosFixture l(f.db());
    l.mesDeEntradas();
    db::StatementRecorder gravador;
    f.db().setStatementRecorder(&gravador);
    namespace livros = invoicing::testing::livros;
    for (const int branch : {0, 1}) {
        livros::analiticoEntradas(f.db(), {.filial = branch});
        livros::pisCofins(f.db(), {.filial = branch, .tipo = 2});
    }
    f.db().setStatementRecorder(nullptr);

    const std::vector<db::RecordedStatement> entradas =
        gravadasCom(gravador, u" FROM CE_MOVIM M JOIN CE_MOVIM_ITEM IT ON"_s);
    EXPECT_GE(entradas.size(), 4u);
    const QStringList tabelas{u"CE_MOVIM"_s, u"CE_MOVIM_ITEM"_s, u"TFORNECEDOR"_s, u"TCLIENTES"_s};
    tarvo::testing::ReportScans(leiturasNuncaAnalisado(f.db(), entradas, tabelas),
                                "never analysed");
}
