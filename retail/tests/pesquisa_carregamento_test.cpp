/*
 * Tests the search for van loads and the lookups around it: the branch list, loads by status,
 * completeness of the parameters, the data shown when a load is opened, and a load's documents.
 * Pesquisa adds its own branches and loads to those of VanFixture, including a load of company 2
 * that must stay out of the results. The last test also records the SQL that was run and examines
 * how the invoices are reached.
 */
#include "retail/pesquisa_carregamento.h"

#include "framework/db/database.h"
#include "framework/db/statement_recorder.h"
#include "framework/db/transaction.h"
#include "framework/testing/statement_plans.h"
#include "retail/tests/van_fixture.h"

#include <gtest/gtest.h>

using namespace tarvo;
using namespace tarvo::retail;
using namespace Qt::StringLiterals;
using tarvo::retail::testing::VanFixture;

namespace {

// Besides load 50 (branch 5, 02/03, "A"): branch 12 with loads 60 (01/12, "T", at 18:30) and
// 61 (02/12, "F"), and another company's load 70.
struct Pesquisa : VanFixture {
    Pesquisa()
    {
        // Branch 13 gets no van, so it must stay out of the branch list and have blank opening
        // data.
        db().exec(u"INSERT INTO TDIVISAO (COD_EMP, COD_DIV, RAZAO_SOCIAL, UF) VALUES (1, 12, "
                  "'PE ROTA SUL', 'SP'), (1, 13, 'DEPOSITO', 'SP')"_s);
        // COD_TRANSP is left out, which makes branch 12 the case of a van without a carrier.
        db().exec(
            u"INSERT INTO PE_VEICULOS_EMBARQUE (COD_EMP, COD_DIV, COD_VEI) VALUES (1, 12, 3)"_s);
        // Load 61 is inserted before 60, so the expected code order can't come from insertion
        // order. Load 70 shares branch number 12 and the date 01/12 with load 60, so only its
        // company keeps it out.
        db().exec(u"INSERT INTO PE_CARREGAMENTO (ID_CARREGTO, COD_EMP, COD_DIV_PE, DATA, STATUS) "
                  "VALUES (61, 1, 12, ?, 'F'), (60, 1, 12, ?, 'T'), (70, 2, 12, ?, 'A')"_s,
                  {QDateTime(QDate(2026, 12, 2), QTime(0, 0)),
                   QDateTime(QDate(2026, 12, 1), QTime(18, 30)),
                   QDateTime(QDate(2026, 12, 1), QTime(0, 0))});
    }
    QList<int> codigos(const FiltroCarregamento &f)
    {
        QList<int> out;
        const db::RowSet rs = PesquisarCarregamentos(db(), 1, f);
        for (qsizetype i = 0; i < rs.size(); ++i)
            out << rs.value(i, u"ID_CARREGTO"_s).toInt();
        return out;
    }
};

} // namespace

TEST(PesquisaCarregamento, EachChoiceNarrowsTheCompanysLoadsInCodeOrder)
{
    Pesquisa p;
    struct Caso {
        const char *nome;
        FiltroCarregamento filtro;
        QList<int> codigos;
    };
    // A blank code means no filter, blanks around a code are ignored, and "6A" finds nothing and
    // raises no error. The one-day search finds load 60, registered at 18:30, so the end date has
    // to cover the whole day and not stop at its midnight.
    const Caso casos[] = {
        {"código em branco", {.por = PesquisaPor::Codigo}, {50, 60, 61}},
        {"código", {.por = PesquisaPor::Codigo, .codigo = u" 61 "_s}, {61}},
        {"código que não é número", {.por = PesquisaPor::Codigo, .codigo = u"6A"_s}, {}},
        {"filial", {.por = PesquisaPor::Filial, .filial = 12}, {60, 61}},
        {"um dia inteiro",
         {.por = PesquisaPor::Data, .de = QDate(2026, 12, 1), .ate = QDate(2026, 12, 1)},
         {60}},
        {"situação", {.por = PesquisaPor::Situacao, .situacao = u"F"_s}, {61}},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        EXPECT_EQ(p.codigos(c.filtro), c.codigos);
    }
    const db::RowSet rs =
        PesquisarCarregamentos(p.db(), 1, {.por = PesquisaPor::Filial, .filial = 12});
    // Two zeros are put in front of the code, without padding to a fixed width: 12 becomes 0012,
    // and 5 becomes 005 in the branch list.
    EXPECT_EQ(rs.value(0, u"FILIAL"_s).toString(), u"0012 - PE ROTA SUL"_s);
    EXPECT_EQ(rs.value(0, u"STATUS_DESC"_s).toString(), u"Em trânsito"_s);
}

TEST(PesquisaCarregamento, TheBranchListHasTheVansAndOnlyTheUsersWhenRestricted)
{
    Pesquisa p;
    QList<FilialProntaEntrega> f = FiliaisProntaEntrega(p.db(), {.company = 1, .user = 7});
    ASSERT_EQ(f.size(), 2);
    EXPECT_EQ(f[0].texto, u"005-PE ROTA NORTE"_s);
    EXPECT_EQ(f[1].texto, u"0012-PE ROTA SUL"_s);
    // The window's item text has to lead back to the code, extra zeros included.
    EXPECT_EQ(CodigoFilialItem(f[1].texto), 12);
    p.db().exec(
        u"INSERT INTO TUSUARIOS_VISFILIAL (COD_EMP, COD_USER, COD_DIV) VALUES (1, 7, 12)"_s);
    // The flag is given with a trailing blank and still restricts. User 7 now has one visible
    // branch, 12, so branch 5 drops out.
    f = FiliaisProntaEntrega(p.db(), {.company = 1, .user = 7, .habVisFil = u"S "_s});
    ASSERT_EQ(f.size(), 1);
    EXPECT_EQ(f[0].codigo, 12);
}

// The lists of the loading window's start and opening pages: the company's loads in the given
// status letters, by their registration time.
TEST(PesquisaCarregamento, TheLoadsInAStatusComeByRegistrationTime)
{
    Pesquisa f;
    // Load 50 is registered two days after load 60, so time order is the reverse of code order and
    // the two can't be confused.
    f.db().exec(u"UPDATE PE_CARREGAMENTO SET DATAHORA_CAD = ? WHERE ID_CARREGTO = 50"_s,
                {QDateTime(QDate(2026, 12, 3), QTime(9, 0))});
    f.db().exec(u"UPDATE PE_CARREGAMENTO SET DATAHORA_CAD = ? WHERE ID_CARREGTO = 60"_s,
                {QDateTime(QDate(2026, 12, 1), QTime(9, 0))});
    // An empty list of letters gives no loads, not all of them. Load 61 has status 'F', which no
    // case asks for.
    const struct {
        QStringList situacoes;
        QList<int> esperado;
    } casos[] = {
        {{u"A"_s, u"E"_s, u"T"_s, u"N"_s}, {60, 50}},
        {{u"T"_s}, {60}},
        {{u"E"_s, u"N"_s}, {}},
        {{}, {}},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.situacoes.join(u","_s).toStdString());
        const db::RowSet rs = CarregamentosPorSituacao(f.db(), 1, c.situacoes);
        QList<int> lidos;
        for (qsizetype i = 0; i < rs.size(); ++i)
            lidos << rs.value(i, u"ID_CARREGTO"_s).toInt();
        EXPECT_EQ(lidos, c.esperado);
    }
}

// The parameters are complete only with every boarding field given; the opening page shows the
// branch's vehicle, carrier and the boarding customer's itinerary, blank when missing.
TEST(PesquisaCarregamento, TheParametersAndTheOpeningDataOfABranch)
{
    Pesquisa f;
    EXPECT_TRUE(ParametrosProntaEntregaCompletos(f.db(), 1));
    EXPECT_FALSE(ParametrosProntaEntregaCompletos(f.db(), 2));
    for (const char *coluna : {"COD_DIV_CD", "TIPO_MOVTO_EMB", "CLIENTE_EMB", "FORNECEDOR_EMB",
                               "TRAT_FISCAL_NFE_EMB"}) {
        SCOPED_TRACE(coluna);
        // Each column is zeroed inside its own transaction and rolled back, so just one field is
        // missing at a time and the next case starts complete again.
        db::Transaction tx(f.db());
        f.db().exec(u"UPDATE PE_PARAMETROS SET %1 = 0"_s.arg(QLatin1StringView(coluna)));
        EXPECT_FALSE(ParametrosProntaEntregaCompletos(f.db(), 1));
        tx.rollback();
    }
    // Not rolled back, and so placed after the loop. A CFOP of blanks counts as not given.
    f.db().exec(u"UPDATE PE_PARAMETROS SET CFOP_ENTRADA_EMB = ' '"_s);
    EXPECT_FALSE(ParametrosProntaEntregaCompletos(f.db(), 1));

    const DadosAberturaFilial d = LeDadosAberturaFilial(f.db(), 1, 5);
    EXPECT_EQ(d.veiculo, u"3 - FIORINO"_s);
    EXPECT_EQ(d.transportadora, u"4 - TRANSPORTES SILVA"_s);
    EXPECT_EQ(d.itinerario, u"7 - ROTA NORTE"_s);
    // A missing carrier blanks that text alone; the vehicle is still shown.
    const DadosAberturaFilial semTransportadora = LeDadosAberturaFilial(f.db(), 1, 12);
    EXPECT_EQ(semTransportadora.veiculo, u"3 - FIORINO"_s);
    EXPECT_TRUE(semTransportadora.transportadora.isEmpty());
    EXPECT_TRUE(LeDadosAberturaFilial(f.db(), 1, 13).veiculo.isEmpty());
}

// Never analysed, each document's invoice is read by its key, not through one of the branch's
// indexes of invoices for each document.
TEST(PesquisaCarregamento, TheDocumentsInvoicesAreReadByTheirKeysNeverAnalysed)
{
    Pesquisa f;
    // One document on each of two loads. Only load 61 gets a link to an invoice below, so load 60
    // stands for a document that is still waiting for one.
    f.db().exec(u"INSERT INTO PE_CARREGTO_DOCTOS (COD_EMP, ID_CARREGTO, TIPO_ER, COD_PED,"
                " COD_DIV_PED) VALUES (1, 61, 'E', 900, 12), (1, 60, 'E', 901, 12)"_s);
    f.db().exec(u"INSERT INTO PE_CARREGTO_NFE (COD_EMP, ID_CARREGTO, COD_DIV, COD_LANC, TIPO_ER)"
                " VALUES (1, 61, 12, 11, 'E')"_s);
    // Invoice 12 belongs to the same branch but no load refers to it, so it must not turn up
    // beside either document.
    f.db().exec(u"INSERT INTO NF_LANC (COD_EMP, COD_DIV, COD_LANC, NF, SERIE, NFE_CHAVEACESSO)"
                " VALUES (1, 12, 11, 321, '1', '3526'), (1, 12, 12, 322, '1', '3527')"_s);
    db::StatementRecorder gravador;
    // Set after the inserts and removed after the two reads, so the recording holds just the
    // statements under test. Removing it also matters because gravador is destroyed before the
    // fixture's database, which would be left pointing at it.
    f.db().setStatementRecorder(&gravador);
    const db::RowSet comNota = DocumentosCarregamento(f.db(), 1, 61, u"E"_s);
    const db::RowSet semNota = DocumentosCarregamento(f.db(), 1, 60, u"E"_s);
    f.db().setStatementRecorder(nullptr);
    ASSERT_EQ(comNota.size(), 1);
    EXPECT_EQ(comNota.value(0, u"NF"_s).toInt(), 321);
    // Trimmed, so the comparison doesn't depend on blanks the column may add.
    EXPECT_EQ(comNota.value(0, u"SERIE"_s).toString().trimmed(), u"1"_s);
    EXPECT_EQ(comNota.value(0, u"NFE_CHAVEACESSO"_s).toString(), u"3526"_s);
    // The document is still returned when it has no invoice, with NF null.
    ASSERT_EQ(semNota.size(), 1);
    EXPECT_TRUE(semNota.value(0, u"NF"_s).isNull()) << "a document without its invoice yet";
    // Only NF_LANC is examined; how the other tables are read doesn't affect the result.
    tarvo::testing::ReportScans(
        tarvo::testing::ScansWhenFreshAtAnySize(f.db(), gravador.statements(), {u"NF_LANC"_s}));
}
