#include "framework/app/app_schema.h"
#include "framework/app/job_runner.h"
#include "framework/core/errors.h"
#include "framework/testing/test_database.h"
#include "purchasing/dados_comerciais_produtos.h"
#include "purchasing/purchasing_schema.h"
#include "stock/stock_schema.h"

#include <gtest/gtest.h>

namespace tarvo::purchasing {
namespace {

using namespace Qt::StringLiterals;

struct CommercialDb {
    tarvo::testing::TestDatabase t{{app::registerAppSchema, stock::registerStockSchema,
                                    purchasing::registerPurchasingSchema}};
    db::Database &db = t.db();
    CommercialDb()
    {
        for (int p = 1; p <= 4; ++p) {
            db.exec(u"INSERT INTO CE_PRODUTOS (COD_EMP, COD_PROD, DESCRICAO, INC_ICM, GRUPO) "
                    "VALUES (1, ?, ?, ?, ?)"_s,
                    {p, u"PRODUTO %1"_s.arg(p), p == 4 ? u"N"_s : u"S"_s, p});
            db.exec(u"INSERT INTO CE_PRODUTOS_FILIAL (COD_EMP, COD_FIL, COD_PROD, EST_MIN, "
                    "EST_MAX, DIAS_ENTREGA, DIAS_ESTOQUE) VALUES (1, 1, ?, 5, 9, 3, 4)"_s,
                    {p});
        }
    }
    FiltroDadosComerciais filtro(const QString &mercadorias = u"()"_s)
    {
        return {1, 1, mercadorias, u"(000)"_s, u"(000)"_s};
    }
    int count(const QString &where)
    {
        return db.scalar(u"SELECT COUNT(*) FROM CE_PRODUTOS_FILIAL WHERE "_s + where).toInt();
    }
};

TEST(CommercialDataUpdate, ListsActiveProductsAndAnEmptyListDoesNotRestrict)
{
    CommercialDb f;
    EXPECT_EQ(CarregaProdutosDadosComerciais(f.db, f.filtro()).size(), 3);
    EXPECT_EQ(CarregaProdutosDadosComerciais(f.db, f.filtro(u"(2)"_s)).size(), 1);
    EXPECT_THROW(CarregaProdutosDadosComerciais(f.db, f.filtro(u"(1;2)"_s)), Error);
}

TEST(CommercialDataUpdate, ChecksTheTypedValuesInOrder)
{
    struct Case {
        ValoresPadrao v;
        QString mensagem;
    };
    const QList<Case> cases{
        {{}, u"Informe ao menos um campo para atualização!"_s},
        {{u""_s, {}, {}, {}}, u"Informe a quantidade para o Estoque Mínimo!"_s},
        {{u"1,5"_s, u"abc"_s, {}, {}}, u"Quantidade para o Estoque Máximo inválida!"_s},
        {{{}, {}, u"-2"_s, {}},
         u"Quantidade de dias para o Lead Time não pode ser menor que zero!"_s},
        {{{}, {}, {}, u"1,5"_s}, u"Quantidade de Dias para Estoque inválida!"_s},
    };
    for (const Case &c : cases) {
        ValoresLidos lidos;
        const auto r = ValidaCamposAtualizacao(c.v, lidos);
        ASSERT_TRUE(r.has_value()) << c.mensagem.toStdString();
        EXPECT_EQ(r->mensagem, c.mensagem);
    }
    ValoresLidos lidos;
    EXPECT_FALSE(ValidaCamposAtualizacao({u"1,5"_s, {}, u"0"_s, {}}, lidos).has_value());
    EXPECT_DOUBLE_EQ(*lidos.estMin, 1.5);
    const auto zeros = ConfirmacoesValoresZerados(lidos);
    ASSERT_EQ(zeros.size(), 1);
    EXPECT_EQ(zeros.at(0).second, u"Quantidade de dias para atualização do Lead Time está IGUAL "
                                  "A ZERO.\rDeseja continuar?"_s);
}

TEST(CommercialDataUpdate, OnePassInOneTransaction)
{
    CommercialDb f;
    QList<DadosComerciaisProduto> rows = CarregaProdutosDadosComerciais(f.db, f.filtro());
    ValoresLidos v;
    v.leadTime = 0;
    int n = 0;
    // A failure on the third row: every row stays as it was.
    EXPECT_THROW(AtualizaDadosComerciais(f.db, 1, 1, rows, v,
                                         [&] {
                                             if (++n == 3)
                                                 throw Error(u"falha forçada"_s);
                                         }),
                 Error);
    EXPECT_EQ(f.count(u"DIAS_ENTREGA = 3"_s), 4);
    EXPECT_EQ(rows.at(0).diasEntrega, 3);
    AtualizaDadosComerciais(f.db, 1, 1, rows, v);
    EXPECT_EQ(f.count(u"DIAS_ENTREGA = 0 AND EST_MIN = 5"_s), 3);
    EXPECT_EQ(rows.at(0).diasEntrega, 0);
}

// Shows the pass as the progress dialog would and asks to stop once it reached `paraEm` rows.
struct PresenterQuePara : jobs::JobPresenter, jobs::JobObserver {
    int paraEm = 0;
    int maximo = -1;
    int posicao = -1;
    jobs::JobOutcome present(const jobs::Job &job) override
    {
        jobs::JobControl controle(this);
        return jobs::runJobHere(job, controle);
    }
    void jobChanged(jobs::JobControl &controle) override
    {
        maximo = controle.maximum();
        posicao = controle.position();
        if (paraEm > 0 && posicao >= paraEm)
            controle.requestCancel();
    }
};

// Cancelled after the second of three rows the pass writes nothing and the rows stay as they
// were; run to its end its progress reaches every row.
TEST(CommercialDataUpdate, AJobCancelledMidwayLeavesEveryRowAndProgressAdvances)
{
    for (const int paraEm : {2, 0}) {
        SCOPED_TRACE(paraEm);
        CommercialDb f;
        QList<DadosComerciaisProduto> rows = CarregaProdutosDadosComerciais(f.db, f.filtro());
        ASSERT_EQ(rows.size(), 3);
        ValoresLidos v;
        v.leadTime = 0;
        PresenterQuePara presenter;
        presenter.paraEm = paraEm;
        jobs::installJobPresenter(&presenter);
        int passos = 0;
        const jobs::JobOutcome fim =
            ExecutaAtualizacaoDadosComerciais(f.db, 1, 1, rows, v, [&] { ++passos; });
        jobs::installJobPresenter(nullptr);
        EXPECT_EQ(presenter.maximo, 3);
        EXPECT_FALSE(f.db.inTransaction());
        if (paraEm > 0) {
            EXPECT_TRUE(fim.cancelado());
            EXPECT_EQ(passos, 2);
            EXPECT_EQ(f.count(u"DIAS_ENTREGA = 3"_s), 4);
            EXPECT_EQ(rows.at(0).diasEntrega, 3);
        } else {
            EXPECT_TRUE(fim.concluido());
            EXPECT_EQ(passos, 3);
            EXPECT_EQ(presenter.posicao, 3);
            EXPECT_EQ(f.count(u"DIAS_ENTREGA = 0"_s), 3);
            EXPECT_EQ(rows.at(0).diasEntrega, 0);
        }
    }
}

} // namespace
} // namespace tarvo::purchasing
