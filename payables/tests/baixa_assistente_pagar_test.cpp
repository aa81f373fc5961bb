#include "payables/baixa_assistente_pagar.h"

#include "framework/core/errors.h"
#include "framework/db/statement_recorder.h"
#include "framework/db/statistics.h"
#include "framework/testing/statement_plans.h"
#include "payables/tests/baixa_fixture_pagar.h"
#include "payables/tests/fornecedores_da_empresa.h"

#include <gtest/gtest.h>

using namespace tarvo;
using namespace tarvo::payables;
using namespace Qt::StringLiterals;
using tarvo::payables::testing::BaixaPagarFixture;

namespace {

FiltrosAssistPagto todos()
{
    // The lists carry their own parentheses, and text codes their quotes, because the search takes
    // them in that form. The zero code selects everything of its kind, while an empty "()" selects
    // nothing of it.
    return {.filiais = u"(000)"_s,
            .despesas = u"(000)"_s,
            .fornecedores = u"(000)"_s,
            .condicoes = u"(000)"_s,
            .tiposDocto = u"('00')"_s,
            .series = u"('000')"_s};
}

PRC_ERP_CP_PESQ_ASSISTPAGTO_Args pesquisa(const FiltrosAssistPagto &f)
{
    // Copies the lists alone. Date, value and title ranges set in the filters do not reach the
    // search unless the test assigns them to the arguments itself.
    return {.PCOD_EMP = 1,
            .PFILIAIS = f.filiais,
            .PDESPESAS = f.despesas,
            .PFORNECEDORES = f.fornecedores,
            .PCOD_PAGTO = f.condicoes,
            .PTIPO_DOCTO = f.tiposDocto,
            .PSERIE = f.series};
}

// Title and instalment of each row, as "500/1".
QStringList linhas(const db::RowSet &r)
{
    // Rows stay in the order the search returned them, so comparing this list also checks the
    // sorting.
    QStringList out;
    for (qsizetype i = 0; i < r.size(); ++i)
        out << r.value(i, u"TITULO"_s).toString() + u"/"_s + r.value(i, u"PARCELA"_s).toString();
    return out;
}

} // namespace

TEST(AssistPagtosCP, TheComboListsAreBuiltAsTheSearchTakesThem)
{
    // The code is what stands before the dash of each comma-separated entry, so "001-MATRIZ" gives
    // 001.
    EXPECT_EQ(ListaFiltroAssistPagto(u"000-TODAS,001-MATRIZ"_s, ListaAssist::Codigos),
              u"(000,001)"_s);
    EXPECT_EQ(ListaFiltroAssistPagto(u"NF-NOTA FISCAL,CH-CHEQUE"_s, ListaAssist::CodigosTexto),
              u"('NF','CH')"_s);
    // An entry without a dash, such as A1, is taken whole.
    EXPECT_EQ(ListaFiltroAssistPagto(u"000-TODAS,A1"_s, ListaAssist::Series), u"('000','A1')"_s);
    // Nothing chosen gives an empty pair of parentheses, not an empty string; the filter check
    // below recognises that form.
    EXPECT_EQ(ListaFiltroAssistPagto(QString(), ListaAssist::Codigos), u"()"_s);
}

TEST(AssistPagtosCP, FiltersAreCheckedInOrder)
{
    struct Caso {
        std::function<void(FiltrosAssistPagto &)> muda;
        const char16_t *mensagem; // nullptr: accepted
    };
    // The last code is padded to four digits to reach exactly 30 characters, the longest branch
    // list accepted. One more zero makes 31 and is refused.
    const QString trinta = u"(001,002,003,004,005,006,0007)"_s;
    ASSERT_EQ(trinta.size(), 30);
    const Caso casos[] = {
        {[](FiltrosAssistPagto &) {}, nullptr},
        {[](FiltrosAssistPagto &f) { f.fornecedores = f.despesas = u"()"_s; },
         u"Escolher ao menos uma opção para fornecedor ou despesa!"},
        {[&](FiltrosAssistPagto &f) { f.filiais = trinta; }, nullptr},
        {[&](FiltrosAssistPagto &f) { f.filiais = u"(001,002,003,004,005,006,00007)"_s; },
         u"Muitas filiais selecionadas! Diminua a quantidade selecionada ou escolha a opção"
         u" '000-TODAS'"},
        {[](FiltrosAssistPagto &f) { f.tiposDocto = u"('NF','CH','PD','CX','XX')"_s; },
         u"Muitos tipos de documento selecionados! Diminua a quantidade selecionada ou escolha a"
         u" opção '00-TODOS'"},
        {[](FiltrosAssistPagto &f) {
             // The range cases set both ends, the lower one above the upper, and each pair has its
             // own message.
             f.vrParcMin = 10;
             f.vrParcMax = 5;
         },
         u"Valor Mínimo da parcela é maior que o Máximo!"},
        {[](FiltrosAssistPagto &f) {
             f.titMin = 9;
             f.titMax = 3;
         },
         u"Número do título inicial é maior que o final!"},
        {[](FiltrosAssistPagto &f) {
             f.vctMin = QDate(2026, 12, 2);
             f.vctMax = QDate(2026, 12, 1);
         },
         u"Data de Vencimento inicial é maior que a final!"},
    };
    for (const Caso &c : casos) {
        // A fresh copy for each case, so one case's change does not carry over into the next.
        FiltrosAssistPagto f = todos();
        c.muda(f);
        const auto r = ValidaFiltrosAssistPagto(f);
        // An accepted case gives no result and is compared as an empty string on both sides.
        EXPECT_EQ(r ? r->mensagem : QString(), c.mensagem ? QString::fromUtf16(c.mensagem) : QString());
    }
}

TEST(AssistPagtosCP, SearchFindsTheCompanysOpenInstalmentsOfBothKinds)
{
    BaixaPagarFixture f;
    // The next statements prepare rows the search must leave out: a paid instalment (500/3), a
    // title whose OPERACAO is 'P' (510), and an open title of company 2. Of the fixture's seven
    // instalments, 700/1, 500/1, 600/1 and 500/2 remain.
    f.db.exec(u"UPDATE CP_PARCELAS SET DT_PAGTO = '2026-12-01' WHERE COD_TITULO = 500 AND"
              " PARCELA = 3"_s);
    f.db.exec(u"UPDATE CP_TITULOS SET OPERACAO = 'P' WHERE TITULO = 510"_s);
    f.db.exec(u"INSERT INTO CP_TITULOS (COD_EMP, COD_FORN, TITULO, TIPO_TITULO, FLAG, SITUACAO,"
              " OPERACAO) VALUES (2, 77, 900, 'NF', 'F', 'A', 'E')"_s);
    f.db.exec(u"INSERT INTO CP_PARCELAS (COD_EMPR, COD_FORN, COD_TITULO, TIPO, PARCELA,"
              " VR_PARCELA, DT_VENCTO) VALUES (2, 77, 900, 'NF', 1, 10, '2026-12-01')"_s);
    struct Caso {
        std::function<void(FiltrosAssistPagto &)> muda;
        QStringList esperado;
    };
    // Rows come by due date, then by flag with D before F, then by title: three are due on 1
    // December and 500/2 on the 2nd. Supplier 076 does not exist, so that case keeps just the
    // expense title, which the supplier list does not restrict.
    const Caso casos[] = {
        {[](FiltrosAssistPagto &) {}, {u"700/1"_s, u"500/1"_s, u"600/1"_s, u"500/2"_s}},
        {[](FiltrosAssistPagto &f) { f.despesas = u"()"_s; }, {u"500/1"_s, u"600/1"_s, u"500/2"_s}},
        {[](FiltrosAssistPagto &f) { f.fornecedores = u"(076)"_s; }, {u"700/1"_s}},
        {[](FiltrosAssistPagto &f) { f.tiposDocto = u"('DP')"_s; }, {u"700/1"_s}},
        {[](FiltrosAssistPagto &f) { f.vctMin = f.vctMax = QDate(2026, 12, 2); }, {u"500/2"_s}},
        {[](FiltrosAssistPagto &f) { f.titMin = 550; }, {u"700/1"_s, u"600/1"_s}},
    };
    for (const Caso &c : casos) {
        FiltrosAssistPagto filtros = todos();
        c.muda(filtros);
        PRC_ERP_CP_PESQ_ASSISTPAGTO_Args a = pesquisa(filtros);
        // The ranges are assigned here because pesquisa() does not carry them.
        a.PDT_VCT_MIN = filtros.vctMin;
        a.PDT_VCT_MAX = filtros.vctMax;
        a.PCOD_TIT_MIN = filtros.titMin;
        EXPECT_EQ(linhas(PRC_ERP_CP_PESQ_ASSISTPAGTO(f.db, a)), c.esperado);
    }
    const db::RowSet r = PRC_ERP_CP_PESQ_ASSISTPAGTO(f.db, pesquisa(todos()));
    // Due the same day, the expense title first (by flag).
    EXPECT_EQ(r.value(0, u"DESCRICAO"_s).toString(), u"ENERGIA"_s);
    // A supplier is described by its company name and trade name joined with a dash, an expense
    // account by its description alone.
    EXPECT_EQ(r.value(1, u"DESCRICAO"_s).toString(), u"LIMPEZA AZUL LTDA - LIMPEZA AZUL"_s);
    // Rows arrive unmarked; choosing what to settle is left to the user.
    EXPECT_EQ(r.value(0, u"BAIXAR"_s).toString(), u"N"_s);
}

TEST(AssistPagtosCP, ALiteralInAListIsRefusedNotSpliced)
{
    BaixaPagarFixture f;
    FiltrosAssistPagto filtros = todos();
    // The lists travel as text, so one holding more than a parenthesised list of codes must raise
    // Error and not widen the search to every row.
    filtros.filiais = u"(1) OR 1=1"_s;
    EXPECT_THROW(PRC_ERP_CP_PESQ_ASSISTPAGTO(f.db, pesquisa(filtros)), Error);
}

TEST(AssistPagtosCP, TheSearchReadsInstalmentsByCompanyAndOpenOnly)
{
    if (tarvo::testing::TestDatabase::onPostgres())
        GTEST_SKIP() << "the query plans checked are SQLite's";
    BaixaPagarFixture f;
    // Sixty more instalments, so that the plans are judged on tables of some size.
    for (int n = 1; n <= 30; ++n)
        f.titulo(77, 1000 + n, u"NF"_s, u"F"_s, {10, 20});
    db::StatementRecorder gravador;
    f.db.setStatementRecorder(&gravador);
    PRC_ERP_CP_PESQ_ASSISTPAGTO(f.db, pesquisa(todos()));
    // The recorder is a local destroyed before the fixture, so the database must let go of it
    // first.
    f.db.setStatementRecorder(nullptr);
    for (const auto &scan : tarvo::testing::ScansOfBigTables(f.db, gravador.statements()))
        ADD_FAILURE() << scan.table.toStdString() << ": " << scan.sql.toStdString() << "\n  "
                      << scan.planLine.toStdString();
}

// The company's suppliers as the register holds them (fornecedoresDaEmpresa), titles of thirty
// of them: each instalment's creditor is read by its code never analysed, in the first run's
// plan and the reused one, and analysed. By the company alone the cities' index was read whole
// for each instalment.
TEST(AssistPagtosCP, EachInstalmentsCreditorIsReadByItsCode)
{
    BaixaPagarFixture f;
    payables::testing::fornecedoresDaEmpresa(f.db);
    // Creditors 100, 200 up to 3000, one title of two instalments each.
    for (int n = 1; n <= 30; ++n)
        f.titulo(100 * n, 1000 + n, u"NF"_s, u"F"_s, {10, 20});
    db::StatementRecorder gravador;
    f.db.setStatementRecorder(&gravador);
    const db::RowSet r = PRC_ERP_CP_PESQ_ASSISTPAGTO(f.db, pesquisa(todos()));
    f.db.setStatementRecorder(nullptr);
    // The fixture's own seven instalments (3 + 2 + 1 + 1) plus thirty titles of two.
    ASSERT_EQ(r.size(), 7 + 60);
    int nomeados = 0;
    // Counts the rows whose creditor was really found, so a join that lost the names could not
    // pass on its plan alone.
    for (qsizetype i = 0; i < r.size(); ++i)
        nomeados += r.value(i, u"DESCRICAO"_s).toString() == u"FORN - FORN"_s;
    EXPECT_EQ(nomeados, 60);
    const QStringList fornecedores{u"TFORNECEDOR"_s};
    tarvo::testing::ReportScans(
        tarvo::testing::ScansWhenFreshFromAnyKey(f.db, gravador.statements(), fornecedores),
        "creditor");
    // The same recorded statements are examined again once statistics exist, since the planner may
    // then choose another index.
    db::updateStatistics(f.db);
    tarvo::testing::ReportScans(
        tarvo::testing::ScansOfBigTables(f.db, gravador.statements(), fornecedores),
        "creditor, analysed");
}
