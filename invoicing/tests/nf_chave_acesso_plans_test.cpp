// The company's invoice looked up by its access key under the statement-plan guard: a small
// company never analysed, each read run often enough for PostgreSQL to keep a plan made
// without its values, and then analysed.

#include "invoicing/invoice_lookups.h"
#include "invoicing/nota_digitada.h"
#include "invoicing/nota_digitada_cabecalho.h"
#include "invoicing/nota_digitada_referencias.h"
#include "invoicing/pesquisa_nf.h"

#include "framework/db/database.h"
#include "framework/db/statement_recorder.h"
#include "framework/db/transaction.h"
#include "framework/testing/statement_plans.h"
#include "invoicing/tests/support/fiscal_fixture.h"

#include <gtest/gtest.h>

#include <functional>

using namespace tarvo;
using namespace tarvo::invoicing;
using namespace Qt::StringLiterals;
using F = tarvo::invoicing::testing::FiscalFixture;
using tarvo::invoicing::testing::FiscalDatabase;

namespace {

// The access key of invoice `i`: 44 digits.
QString chave(int i)
{
    return u"3524010000000000000055001000000000000000"_s + QString::number(1000 + i);
}

// 300 issued invoices of branch 1, numbers 1 to 300 of series 1, each with its own key and
// order (5000 + its number), issued over ten days.
class PlanosChaveAcessoNF : public ::testing::Test {
protected:
    FiscalDatabase f;
    db::Database &db = f.db();

    PlanosChaveAcessoNF()
    {
        const QString n =
            u"WITH RECURSIVE N(I) AS (SELECT 1 UNION ALL SELECT I + 1 FROM N WHERE I < 300) "_s;
        db::Transaction tx(db);
        db.exec(n + u"INSERT INTO NF_LANC (COD_EMP, COD_DIV, COD_LANC, NF, SERIE, FLAG,"
                    " NFE_SITUACAO, NFE_CHAVEACESSO) SELECT 1, 1, I, I, '1', 'I', '5',"
                    " '3524010000000000000055001000000000000000' || CAST(1000 + I AS VARCHAR(4))"
                    " FROM N"_s);
        db.exec(n + u"INSERT INTO NF_PEDIDO (COD_EMP, COD_DIV, COD_LANC, COD_PED) SELECT 1, 1, I,"
                    " 5000 + I FROM N"_s);
        for (int dia = 0; dia < 10; ++dia)
            db.exec(u"UPDATE NF_LANC SET DT_EMISSAO = ?, DT_SAIDA = ? WHERE COD_LANC % 10 = ?"_s,
                    {QDate(2024, 5, 1).addDays(dia), QDate(2024, 5, 1).addDays(dia), dia});
        tx.commit();
    }
};

} // namespace

// Each read by the company and the key, six times. Never analysed, every index led by the
// company looked as cheap as the key's own, and the shallowest (the exit dates') was walked
// for the company's invoices.
TEST_F(PlanosChaveAcessoNF, TheCompanysInvoiceIsReadByItsAccessKeyNeverAnalysedAndAnalysed)
{
    const PesquisaNf pesquisa{u"CA"_s, F::kFilialSP, {}, {}, chave(150) + u" "_s};
    struct Leitura {
        const char *nome;
        std::function<void()> le;
    };
    const Leitura leituras[] = {
        {"invoice search",
         [&] { EXPECT_EQ(LocalizaNotaPesquisada(db, F::kEmpresa, pesquisa), 150); }},
        {"complemented invoice",
         [&] {
             NotaDigitada nota = NovaNotaDigitada(db, F::kEmpresa, F::kFilialSP, {2024, 5, 20});
             QString numero;
             EXPECT_FALSE(VinculaNFComplementar(db, nota, pesquisa, numero));
             EXPECT_EQ(numero, u"150"_s);
             EXPECT_EQ(nota.cabecalho.value(u"NFE_CHAVEACESSO_NFCOMP"_s).toString(), chave(150));
         }},
        {"returned invoice",
         [&] {
             NotaDigitada nota = NovaNotaDigitada(db, F::kEmpresa, F::kFilialSP, {2024, 5, 20});
             const DevolucaoSimples d =
                 VinculaDevolucaoSimplesNota(db, nota, u"CA"_s, pesquisa.chave, 0, {}, 0);
             EXPECT_EQ(d.nf, u"150"_s);
             EXPECT_FALSE(d.mensagem);
         }},
        {"invoice's order", [&] { EXPECT_EQ(RetornaPedidoPelaChaveNFe(db, 1, chave(150)), 5150); }},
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
    const QStringList grandes{u"NF_LANC"_s, u"NF_PEDIDO"_s};
    for (std::size_t i = 0; i < comandos.size(); ++i)
        tarvo::testing::ReportScansFreshRestoredThenAnalysed(db, comandos[i], grandes,
                                                             leituras[i].nome);
}
