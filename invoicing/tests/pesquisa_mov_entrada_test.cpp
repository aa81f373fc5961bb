// The entry movement search: both partner kinds in one list, by period, number, document, CFOP
// or partner name, within the company and the user's branches, under the statement-plan guard.

#include "invoicing/pesquisa_mov_entrada.h"

#include "framework/app/lookup_lists.h"
#include "framework/db/database.h"
#include "framework/db/statement_recorder.h"
#include "framework/db/transaction.h"
#include "framework/testing/statement_plans.h"
#include "invoicing/tests/support/fiscal_fixture.h"

#include <gtest/gtest.h>

using namespace tarvo;
using namespace tarvo::invoicing;
using namespace Qt::StringLiterals;
using tarvo::invoicing::testing::FiscalDatabase;

namespace {

using Tipo = TipoPesquisaMovEntrada;

struct Pesquisa : ::testing::Test {
    FiscalDatabase f;

    void movimento(int empresa, int lanc, const char *flag, int parceiro, int dia, int doc,
                   const char *cfop, int filial, const QVariant &modelo)
    {
        f.db().exec(u"INSERT INTO CE_MOVIM (COD_EMP, LANC, FLAG, COD_FORN, DATA, DOC, CFOP,"
                    " COD_DIV, MODELO, VR_PRODUTOS) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, 10)"_s,
                    {empresa, lanc, QString::fromLatin1(flag), parceiro,
                     QDateTime(QDate(2024, 3, dia), QTime(15, 30)), doc, QString::fromLatin1(cfop),
                     filial, modelo});
    }

    Pesquisa()
    {
        f.db().exec(u"INSERT INTO TCLIENTES (COD_EMP, COD_CLI, NOME_FANTASIA) VALUES"
                    " (1, 7001, 'Atacado 100% Real'), (1, 7002, 'ATACADO 100 REAL')"_s);
        f.db().exec(u"INSERT INTO TFORNECEDOR (COD_EMP, COD_FORN, FANTASIA) VALUES"
                    " (1, 7003, 'FRIGO 50% LTDA'), (2, 7003, 'OUTRA 1%')"_s);
        movimento(1, 1, "C", 7001, 10, 500, "1202", 1, u"55"_s);
        movimento(1, 2, "C", 7002, 11, 501, "1202", 2, u"57"_s); // a customer's: always listed
        movimento(1, 3, "F", 7003, 12, 502, "1102", 1, u"55"_s);
        movimento(1, 4, "F", 7003, 13, 503, "1353", 1, u"57"_s); // a transport document
        movimento(2, 5, "F", 7003, 10, 500, "1102", 1, u"55"_s); // another company's
        movimento(1, 6, "F", 7003, 14, 504, "1102", 1, QVariant());
    }

    QList<int> lancamentos(const FiltroPesquisaMovEntrada &filtro,
                           const app::LookupScope &escopo = {.company = 1, .user = 9})
    {
        QList<int> out;
        for (const MovimentoEntrada &m : PesquisaMovimentosEntrada(f.db(), escopo, filtro))
            out << m.lanc;
        return out;
    }
};

} // namespace

// A typed "%" is a literal percent sign: only the names holding one, in the company alone.
TEST_F(Pesquisa, APercentSignInTheNameMatchesOnlyALiteralPercent)
{
    const QList<int> achados =
        lancamentos({.tipo = Tipo::Parceiro, .texto = u"%"_s});
    EXPECT_EQ(achados, (QList<int>{6, 3, 1}));
    const std::vector<MovimentoEntrada> linhas = PesquisaMovimentosEntrada(
        f.db(), {.company = 1, .user = 9}, {.tipo = Tipo::Parceiro, .texto = u"real"_s});
    ASSERT_EQ(linhas.size(), 2u);
    EXPECT_EQ(linhas[0].nome, u"ATACADO 100 REAL"_s);
    EXPECT_EQ(linhas[1].codForn, 7001);
    EXPECT_EQ(linhas[1].data, QDate(2024, 3, 10));
}

TEST_F(Pesquisa, EachKindInItsOrderWithinTheCompany)
{
    const struct {
        const char *nome;
        FiltroPesquisaMovEntrada filtro;
        QList<int> lancamentos;
    } casos[] = {
        {"period, the last day whole",
         {.tipo = Tipo::Periodo, .inicio = QDate(2024, 3, 11), .fim = QDate(2024, 3, 14)},
         {6, 3, 2}},
        {"number", {.tipo = Tipo::Lancamento, .texto = u"3"_s}, {3}},
        {"another company's number", {.tipo = Tipo::Lancamento, .texto = u"5"_s}, {}},
        {"document", {.tipo = Tipo::Documento, .texto = u"500"_s}, {1}},
        {"CFOP by date", {.tipo = Tipo::Cfop, .cfop = u"1202"_s}, {1, 2}},
        {"every goods movement, newest first", {.tipo = Tipo::Parceiro}, {6, 3, 2, 1}},
        {"transport documents and the customers' movements",
         {.tipo = Tipo::Parceiro, .documentosTransporte = true},
         {4, 2, 1}},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.nome);
        EXPECT_EQ(lancamentos(c.filtro), c.lancamentos);
    }
}

// HABVISFIL "S" lists only the branches of the user's rows in the company.
TEST_F(Pesquisa, AUserWithBranchVisibilitySeesOnlyHisBranches)
{
    f.db().exec(u"INSERT INTO TUSUARIOS_VISFILIAL (COD_EMP, COD_USER, COD_DIV) VALUES (1, 9, 2),"
                " (2, 9, 1)"_s);
    EXPECT_EQ(lancamentos({.tipo = Tipo::Parceiro}, {.company = 1, .user = 9, .habVisFil = u"S "_s}),
              QList<int>{2});
    EXPECT_EQ(lancamentos({.tipo = Tipo::Parceiro}, {.company = 1, .user = 9, .habVisFil = u"N"_s}),
              (QList<int>{6, 3, 2, 1}));
}

TEST(PesquisaMovEntrada, EachKindAsksForItsInput)
{
    const struct {
        FiltroPesquisaMovEntrada filtro;
        QString falta;
    } casos[] = {
        {{.tipo = Tipo::Lancamento, .texto = u"  "_s}, u"Informe o Número do Lançamento"_s},
        {{.tipo = Tipo::Documento}, u"Informe o Número do Documento"_s},
        {{.tipo = Tipo::Cfop}, u"Informe o CFOP"_s},
        {{.tipo = Tipo::Parceiro}, {}},
        {{.tipo = Tipo::Lancamento, .texto = u"12"_s}, {}},
    };
    for (const auto &c : casos)
        EXPECT_EQ(ValidaPesquisaMovEntrada(c.filtro).value_or(QString()), c.falta);
}

// Over a big CE_MOVIM no kind reads the movements whole.
TEST_F(Pesquisa, NoKindReadsTheMovementsWhole)
{
    {
        db::Transaction tx(f.db());
        for (int i = 0; i < 3000; ++i)
            movimento(1 + i % 3, 100 + i, i % 2 ? "F" : "C", 7003, 1 + i % 28, 9000 + i,
                      i % 2 ? "1102" : "1202", 1 + i % 4, u"55"_s);
        tx.commit();
    }
    const FiltroPesquisaMovEntrada filtros[] = {
        {.tipo = Tipo::Periodo, .inicio = QDate(2024, 3, 11), .fim = QDate(2024, 3, 12)},
        {.tipo = Tipo::Lancamento, .texto = u"3"_s},
        {.tipo = Tipo::Documento, .texto = u"500"_s},
        {.tipo = Tipo::Cfop, .cfop = u"1202"_s},
        {.tipo = Tipo::Parceiro, .texto = u"FRIGO"_s},
    };
    for (const FiltroPesquisaMovEntrada &filtro : filtros) {
        for (const QString &visibilidade : {u"S"_s, u"N"_s}) {
            SCOPED_TRACE(int(filtro.tipo));
            SCOPED_TRACE(visibilidade.toStdString());
            db::StatementRecorder gravador;
            f.db().setStatementRecorder(&gravador);
            PesquisaMovimentosEntrada(f.db(), {.company = 1, .user = 9, .habVisFil = visibilidade},
                                      filtro);
            f.db().setStatementRecorder(nullptr);
            for (const tarvo::testing::PlanScan &s : tarvo::testing::ScansOfBigTables(
                     f.db(), gravador.statements(), QStringList{u"CE_MOVIM"_s}))
                ADD_FAILURE() << "reads " << s.table.toStdString() << " whole ("
                              << s.planLine.toStdString() << ")\n  "
                              << tarvo::testing::OneLine(s.sql).toStdString();
        }
    }
}
