// The NF-e desk's and the generation's reads of the company's invoice by its access key under
// the statement-plan guard: a small company never analysed, each read run often enough for
// PostgreSQL to keep a plan made without its values, and then analysed.

#include "nfe/carta_correcao.h"
#include "nfe/execucao_cancelamento_nfe.h"

#include "framework/db/database.h"
#include "framework/db/row_set.h"
#include "framework/db/statement_recorder.h"
#include "framework/db/transaction.h"
#include "framework/testing/statement_plans.h"
#include "nfe/tests/nfe_generation_support.h"
#include "nfe/tests/support/nfe_fiscal_fixture.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

using namespace tarvo;
using namespace tarvo::nfe;
using namespace Qt::StringLiterals;
using tarvo::nfe::testing::Geracao;
using tarvo::nfe::testing::NfeFiscalFixture;

namespace {

// The access key of invoice `i`: 44 digits.
QString chave(int i)
{
    return u"3524010000000000000055001000000000000000"_s + QString::number(1000 + i);
}

// 300 invoices of branch 1, each with its own key, issued over ten days, in the given NF-e
// situation and status (a null status leaves it unset).
void gravaNotasComChave(db::Database &db, const QString &situacao, const QVariant &status)
{
    const QString n = u"WITH RECURSIVE N(I) AS (SELECT 1 UNION ALL SELECT I + 1 FROM N"
                      " WHERE I < 300) "_s;
    db::Transaction tx(db);
    db.exec(n + u"INSERT INTO NF_LANC (COD_EMP, COD_DIV, COD_LANC, NF, SERIE, FLAG,"
                " NFE_SITUACAO, NFE_STATUS, NFE_CHAVEACESSO) SELECT 1, 1, 90000 + I,"
                " 90000 + I, '1', 'I', ?, ?, '3524010000000000000055001000000000000000'"
                " || CAST(1000 + I AS VARCHAR(4)) FROM N"_s,
            {situacao, status});
    for (int dia = 0; dia < 10; ++dia)
        db.exec(u"UPDATE NF_LANC SET DT_EMISSAO = ?, DT_SAIDA = ? WHERE COD_LANC > 90000"
                " AND COD_LANC % 10 = ?"_s,
                {QDate(2024, 5, 1).addDays(dia), QDate(2024, 5, 1).addDays(dia), dia});
    tx.commit();
}

} // namespace

// 300 authorised invoices of branch 1 issued over ten days, each with its own key, never
// analysed: the correction letter's and the cancellation's search by the key read one invoice,
// not the company's (or the branch's authorised ones) through an index led by the company,
// which never analysed looks as cheap as the key's own.
TEST(PlanosChaveAcessoNFe, TheDesksReadAnInvoiceByItsAccessKeyNeverAnalysedAndAnalysed)
{
    QTemporaryDir pasta;
    NfeFiscalFixture f{pasta.path()};
    db::Database &db = f.db();
    gravaNotasComChave(db, u"5"_s, u"1"_s);
    struct Leitura {
        const char *nome;
        std::function<void()> le;
    };
    const Leitura leituras[] = {
        {"correction letter's invoice",
         [&] {
             const InfNFeCCe nota = CarregaInfNFe(db, 1, 1, {}, {}, chave(150) + u" "_s);
             EXPECT_TRUE(nota.encontrada);
             EXPECT_EQ(nota.codLanc, 90150);
             EXPECT_EQ(nota.chave, chave(150));
         }},
        {"cancellation search",
         [&] {
             const db::RowSet r = PesquisaNFeCancelamento(db, 1, 1, true, chave(150), {});
             ASSERT_EQ(r.size(), 1);
             EXPECT_EQ(r.value(0, u"COD_LANC"_s).toInt(), 90150);
         }},
    };
    std::vector<std::vector<db::RecordedStatement>> comandos;
    for (const Leitura &l : leituras) {
        SCOPED_TRACE(l.nome);
        db::StatementRecorder gravador;
        db.setStatementRecorder(&gravador);
        for (int vez = 0; vez < 6; ++vez)
            l.le();
        db.setStatementRecorder(nullptr);
        comandos.push_back(gravador.statements());
    }
    // The guard's fresh check plans without the statistics the first road's analysis gathers.
    for (std::size_t i = 0; i < comandos.size(); ++i)
        tarvo::testing::ReportScansFreshRestoredThenAnalysed(db, comandos[i], {u"NF_LANC"_s},
                                                             leituras[i].nome);
}

// A generation that finds a document an earlier run left hidden settles it by its invoice's
// state, read by the branch and the key among 300 invoices generated before, never analysed and
// analysed, in each run's plan and the one kept after the fifth.
TEST(PlanosChaveAcessoNFe, AnInterruptedDocumentsInvoiceIsReadByItsAccessKey)
{
    Geracao g;
    db::Database &db = g.f.db();
    gravaNotasComChave(db, u"1"_s, QVariant());
    db::StatementRecorder gravador;
    db.setStatementRecorder(&gravador);
    for (int vez = 0; vez < 6; ++vez) {
        // Invoice 90150's document, made before the run stopped: it takes its name.
        const QString nome = u"NFEPENDE_"_s + chave(150) + u".xml"_s;
        QFile oculto(g.pasta.filePath(u"."_s + nome + u".tmp"_s));
        ASSERT_TRUE(oculto.open(QIODevice::WriteOnly));
        oculto.write("<NFe/>");
        oculto.close();
        QFile::remove(g.pasta.filePath(nome));
        g.gera();
        EXPECT_TRUE(QFile::exists(g.pasta.filePath(nome)));
        EXPECT_FALSE(oculto.exists());
    }
    db.setStatementRecorder(nullptr);
    std::vector<db::RecordedStatement> leituras;
    for (const db::RecordedStatement &r : gravador.statements())
        if (r.sql.contains(u"SELECT NFE_SITUACAO FROM NF_LANC"_s))
            leituras.push_back(r);
    ASSERT_EQ(leituras.size(), 1u);
    EXPECT_EQ(leituras[0].runs, 6);
    tarvo::testing::ReportScansFreshRestoredThenAnalysed(db, leituras, {u"NF_LANC"_s},
                                                         "interrupted document");
}
