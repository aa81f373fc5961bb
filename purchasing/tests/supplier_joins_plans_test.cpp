// The purchasing reads that join each row's supplier, under the statement-plan guard: the
// company's 3,000 suppliers of five cities, the products, quotations, product-supplier relations
// and orders spread over them. Each read names its rows' suppliers by their code never analysed,
// in the first run's plan and the reused one, and analysed. By the company alone every index of
// the register led by it ties with the key, and the cities' (one entry a city, a level
// shallower) would be read whole for each row.

#include "framework/db/dataset.h"
#include "framework/db/statement_recorder.h"
#include "framework/db/statistics.h"
#include "framework/testing/statement_plans.h"
#include "purchasing/analise_produtos_dados.h"
#include "purchasing/cotacao.h"
#include "purchasing/envio_pedido_compra_email.h"
#include "purchasing/produtos_ii.h"
#include "purchasing/relacionamento_prod_forn.h"
#include "purchasing/tests/purchasing_fixture.h"

#include <gtest/gtest.h>

#include <QSqlQuery>

#include <functional>

namespace tarvo::purchasing {
namespace {

using namespace Qt::StringLiterals;

constexpr int kFornecedores = 3000;

struct FornecedoresEspalhados : testing::PurchasingFixture {
    FornecedoresEspalhados()
    {
        const QString n =
            u"WITH RECURSIVE N(I) AS (SELECT 1 UNION ALL SELECT I + 1 FROM N WHERE I < ?) "_s;
        db.exec(n + u"INSERT INTO TFORNECEDOR (COD_EMP, COD_FORN, RAZAO_SOCIAL, FANTASIA, CIDADE,"
                    " EMAIL) SELECT 1, 10 + I, 'FORNECEDOR LTDA', 'FORNECEDOR', I % 5,"
                    " 'compras@fornecedor.com.br' FROM N"_s,
                {kFornecedores});
        db.exec(n + u"INSERT INTO CE_PRODUTOS (COD_EMP, COD_PROD, DESCRICAO, INC_ICM, COD_FORN)"
                    " SELECT 1, I, 'PRODUTO', 'S', 11 + I * 7 % ? FROM N"_s,
                {2000, kFornecedores});
        db.exec(n + u"INSERT INTO CC_COTACAO (COD_EMP, COD_DIV, COD_COTACAO, COD_LOTE_COTA,"
                    " COD_COMPRADOR, COD_FORN, FLAG, CPG) SELECT 1, 1, I, 7, 1, 11 + I * 7 % ?,"
                    " 0, 3 FROM N"_s,
                {300, kFornecedores});
        db.exec(n + u"INSERT INTO CC_REL_PROD_FORN (COD_EMP, COD_DIV, COD_PROD, COD_FORN,"
                    " COD_PROD_FORN) SELECT 1, 1, I, 11 + I * 7 % ?, 'REF' FROM N"_s,
                {600, kFornecedores});
        db.exec(n + u"INSERT INTO CC_PEDIDO (COD_EMP, COD_PED, COD_DIV, COD_FORN, SITUACAO)"
                    " SELECT 1, I, 1, 11 + I * 7 % ?, 'A' FROM N"_s,
                {200, kFornecedores});
    }
};

struct Leitura {
    const char *nome;
    // The rows it gave and the supplier's name or e-mail of its first one.
    std::function<std::pair<qsizetype, QString>(db::Database &)> corre;
};

const Leitura kLeituras[] = {
    {"quotations of a batch in the supplier choice",
     [](db::Database &db) {
         QVariantList valores;
         QSqlQuery q = db.exec(SqlCotacoesLote(db, 1, 1, 7, 0, 0, valores), valores);
         qsizetype linhas = 0;
         QString nome;
         while (q.next())
             if (linhas++ == 0)
                 nome = q.value(u"RAZAO_SOCIAL"_s).toString();
         return std::pair{linhas, nome};
     }},
    {"product analysis",
     [](db::Database &db) {
         const db::RowSet r = ExecutaAnaliseProdutos(db, 1, {2, false, false, false});
         return std::pair{r.size(), r.value(0, u"NOME_FANTASIA_FORN_PADRAO"_s).toString()};
     }},
    {"products listing by supplier",
     [](db::Database &db) {
         const db::RowSet r = SP_ERP_CONSPRODUTOS_II(db, {.PCOD_EMP = 1});
         return std::pair{r.size(), r.value(0, u"FORNECEDOR"_s).toString()};
     }},
    {"product-supplier relations register list",
     [](db::Database &db) {
         db::Dataset lista(db);
         PesquisaRelacionamentos(lista, 1, OpcaoPesquisaRel::CodForn, {}, false, true);
         return std::pair{qsizetype(lista.RecordCount()),
                          lista.FieldByName(u"RAZAO_SOCIAL"_s).AsString()};
     }},
    {"supplier's e-mail of a purchase order",
     [](db::Database &db) { return std::pair{qsizetype(1), EmailFornecedorPedido(db, 1, 5)}; }},
};

TEST(PlanosJuncoesFornecedor, EachRowsSupplierIsReadByItsCode)
{
    const QStringList fornecedores{u"TFORNECEDOR"_s};
    for (const Leitura &l : kLeituras) {
        SCOPED_TRACE(l.nome);
        FornecedoresEspalhados f;
        db::StatementRecorder gravador;
        f.db.setStatementRecorder(&gravador);
        const auto [linhas, fornecedor] = l.corre(f.db);
        f.db.setStatementRecorder(nullptr);
        EXPECT_GT(linhas, 0);
        EXPECT_FALSE(fornecedor.trimmed().isEmpty());
        tarvo::testing::ReportScans(
            tarvo::testing::ScansWhenFreshFromAnyKey(f.db, gravador.statements(), fornecedores),
            "suppliers");
        db::updateStatistics(f.db);
        tarvo::testing::ReportScans(
            tarvo::testing::ScansOfBigTables(f.db, gravador.statements(), fornecedores),
            "suppliers, analysed");
    }
}

} // namespace
} // namespace tarvo::purchasing
