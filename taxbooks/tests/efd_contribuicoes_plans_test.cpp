// The statement-plan guard over an EFD Contribuições run: no search of blocks 0, C, D and M
// reads a work table or a register whole, on SQLite's plan and on PostgreSQL's over a database
// without statistics, and none runs once per document where one statement would do.

#include "framework/app/job_runner.h"
#include "framework/db/statement_recorder.h"
#include "framework/db/transaction.h"
#include "framework/testing/large_tables.h"
#include "framework/testing/statement_plans.h"
#include "taxbooks/efd/sped_catalogue.h"
#include "taxbooks/efd/sped_pipe_writer.h"
#include "taxbooks/efd_contribuicoes/gerador_contribuicoes.h"
#include "taxbooks/tests/efd_contribuicoes_fixture.h"

using namespace Qt::StringLiterals;

namespace tarvo::taxbooks::efd_contribuicoes {
namespace {

constexpr int kNotas = 12;

// Each day's own work: a reduction Z's item summary and a SAT equipment's day, read by their
// keys; and each revenue situation's nature detail.
const char *const kPorDia[] = {"c.DT_TRIB >= ? AND c.DT_TRIB < ? AND c.COD_MOD IN ('02', '2D')",
                               "c.COD_MOD = '59' AND c.NR_SAT = ?", "i.NAT_REC AS COD_NAT_REC"};

bool justificado(const QString &sql)
{
    for (const char *trecho : kPorDia)
        if (sql.contains(QLatin1String(trecho)))
            return true;
    return false;
}

TEST_F(ContribuicoesFixture, AMonthsRunReadsNoWorkTableWhole)
{
    // other months and branches around the generated month, documents of every kind in it
    db.exec(u"INSERT INTO PV_CAIXAS (COD_EMP, COD_CAIXA, COD_DIV, TIPO_EMISSAO, MODIMPECF,"
            " NR_SERIE_EQP) VALUES (1, 1, 3, 0, 'MP4K', 'BE0123')"_s);
    db.exec(u"UPDATE TDIVISAO SET CNPJ = '11222333000343', UF = 'MG', COD_CID_IBGE = 3106200"
            " WHERE COD_EMP = 1 AND COD_DIV = 12"_s);
    qint64 id = 1;
    for (int mes : {2, 3, 4})
        for (int n = 0; n < kNotas; ++n, ++id) {
            documento(id, testing::dia(1 + n, mes), n % 3 ? "1" : "0", n % 3 ? "CLI50" : "FOR70",
                      "55", "00", n % 2 ? "01" : "06", n % 2 ? "1" : "2", n % 4 ? 3 : 12);
            db.exec(u"INSERT INTO NF_TOTECF (COD_EMP, COD_FIL, COD_CXA, DATA, CONT_REDUCAO,"
                    " CONT_REINICIO, CONT_FIM, VLR_TOTAL, VLR_VENDA_BRT)"
                    " VALUES (1, 3, 1, ?, ?, 1, ?, 1000, 10)"_s,
                    {testing::dia(1 + n, mes), int(id), int(id) * 10});
        }
    documento(900, testing::dia(14), "1", "", "65", "00", "01", "3");
    documento(901, testing::dia(14), "1", "", "2D", "00", "01", "3");
    documento(902, testing::dia(15), "1", "", "59", "00", "01", "3");
    db.exec(u"UPDATE NF_C100 SET NR_SAT = '900001' WHERE ID_C100 = 902"_s);
    contaEnergia(testing::dia(20));
    transporte(testing::dia(21));

    for (ModoGeracao modo : {ModoGeracao::Documental, ModoGeracao::Consolidado}) {
        TParamGeracao p = param(modo);
        p.ListaFiliais = u"(3, 12)"_s;
        efd::EscritorSped w(efd::CatalogoSped::contribuicoes(6));
        jobs::JobControl ctl;
        db::StatementRecorder gravador;
        db.setStatementRecorder(&gravador);
        GeradorContribuicoes g(db, p, w, ctl, 6);
        ASSERT_TRUE(g.IniciaArquivoEFD());
        g.GeraRegistro0000();
        g.GeraArquivoComMovimento();
        db.setStatementRecorder(nullptr);
        EXPECT_FALSE(p.ErroGeracao) << w.erros().join(u'\n').toStdString();

        const auto &comandos = gravador.statements();
        const QStringList grandes = tarvo::testing::LargeTables() +
                                    QStringList{u"NF_C100"_s, u"NF_C170"_s,   u"NF_C500"_s,
                                                u"NF_D100"_s, u"NF_TOTECF"_s, u"TFORNECEDOR"_s};
        tarvo::testing::ReportScans(tarvo::testing::ScansOfBigTables(db, comandos, grandes));
        for (const db::RecordedStatement &c :
             tarvo::testing::StatementsRunPerRow(comandos, kNotas / 2)) {
            if (justificado(c.sql))
                continue;
            ADD_FAILURE() << "runs " << c.runs << " times\n  "
                          << tarvo::testing::OneLine(c.sql).toStdString();
        }
    }
}

// A small company's month of a few hundred documents, never analysed: each page of documents
// reads its documents and their items by the page's keys, in the first plan and in the one
// PostgreSQL reuses.
TEST_F(ContribuicoesFixture, ASmallCompanysPageReadsItsDocumentsByTheKeysWhenFresh)
{
    constexpr int kDocumentos = 300;
    {
        db::Transaction tx(db);
        for (int n = 1; n <= kDocumentos; ++n)
            documento(n, testing::dia(1 + n % 28), n % 3 ? "1" : "0", n % 3 ? "CLI50" : "FOR70");
        tx.commit();
    }
    TParamGeracao p = param(ModoGeracao::Documental);
    efd::EscritorSped w(efd::CatalogoSped::contribuicoes(6));
    jobs::JobControl ctl;
    db::StatementRecorder gravador;
    db.setStatementRecorder(&gravador);
    GeradorContribuicoes g(db, p, w, ctl, 6);
    ASSERT_TRUE(g.IniciaArquivoEFD());
    g.GeraRegistro0000();
    g.GeraArquivoComMovimento();
    db.setStatementRecorder(nullptr);
    EXPECT_FALSE(p.ErroGeracao) << w.erros().join(u'\n').toStdString();
    tarvo::testing::ReportScans(
        tarvo::testing::WholeReadsWhenFresh(db, gravador.statements(),
                                            tarvo::testing::LargeTables() +
                                                QStringList{u"NF_C100"_s, u"NF_C170"_s}),
        "when fresh");
}

} // namespace
} // namespace tarvo::taxbooks::efd_contribuicoes
