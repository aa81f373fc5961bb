// The batches of a received item and the receiving conference.

#include "receipt/entrada/lote_validade_entrada.h"
#include "receipt/tests/nfe_entrada_fixture.h"
#include "framework/core/errors.h"
#include "framework/db/transaction.h"
#include "stock/stock_rules.h"

#include <atomic>
#include <thread>

using namespace tarvo;
using namespace tarvo::receipt;
using namespace tarvo::receipt::testing;
using namespace Qt::StringLiterals;

namespace {

const QDate kHoje(2026, 12, 10);

struct Lotes : ::testing::Test {
    MundoNFeEntrada m;
    NFeEntrada r{m.db()};

    void SetUp() override
    {
        ItemXMLEntrada i;
        i.ITEM = 1;
        i.ProdutoVinc = 200;
        i.QtdVinc = 10.0;
        ItemXMLEntrada outro;
        outro.ITEM = 2;
        outro.ProdutoVinc = 300;
        outro.QtdVinc = 5.0;
        r.cdsdtsXMLEntradaItens = {i, outro};
        r.filial = 1;
    }

    // A batch of `qtd` made 1 month before today and expiring in a year.
    void lote(LotesValidadeItem &l, std::optional<double> qtd)
    {
        l.Adiciona();
        LoteValidadeEntrada &b = l.lote(int(l.lotes().size()) - 1);
        b.SLD_INICIAL = qtd;
        b.DT_FABRICACAO = kHoje.addMonths(-1);
        b.DT_VALIDADE = kHoje.addYears(1);
    }
};

TEST_F(Lotes, AnItemWithoutLinkedProductOpensNoBatches)
{
    ItemXMLEntrada semProduto;
    EXPECT_EQ(LotesValidadeItem::RecusaAbertura(semProduto),
              u"Ajuste o item posicionado antes de inserir sua Validade."_s);
    EXPECT_FALSE(LotesValidadeItem::RecusaAbertura(r.cdsdtsXMLEntradaItens[0]).has_value());
}

TEST_F(Lotes, AddingTakesTheItemsKeysAndQuantityAndEachItemSeesItsOwn)
{
    LotesValidadeItem a(r, 0), b(r, 1);
    a.Adiciona();
    b.Adiciona();
    ASSERT_EQ(a.lotes().size(), 1);
    const LoteValidadeEntrada &l = a.lote(0);
    EXPECT_EQ(std::make_tuple(l.COD_EMP, l.COD_FIL, l.COD_PROD, l.ITEM),
              std::make_tuple(1, 1, 200, 1));
    EXPECT_DOUBLE_EQ(*l.SLD_INICIAL, 10);
    EXPECT_DOUBLE_EQ(*b.lote(0).SLD_INICIAL, 5);
}

TEST_F(Lotes, TheBatchesMustAddUpToTheItem)
{
    LotesValidadeItem a(r, 0);
    EXPECT_TRUE(a.PodeFechar(kHoje)); // no batches
    lote(a, 6);
    lote(a, 3);
    m.caixas.clear();
    EXPECT_FALSE(a.PodeFechar(kHoje));
    EXPECT_EQ(m.caixas.texts(),
              QStringList{u"A soma das quantidades dos lotes inseridos divergem da quantidade de "
                          u"produtos da nota em questão! "_s});
    a.lote(1).SLD_INICIAL = 4.0;
    EXPECT_TRUE(a.PodeFechar(kHoje));
}

TEST_F(Lotes, EachBatchsChecksInTheirOrder)
{
    struct Caso {
        const char *nome;
        std::optional<double> qtd;
        QDate fabricacao, validade;
        const char *mensagem;
    };
    const Caso casos[] = {
        {"0,4 arredonda a 0", 0.4, kHoje.addDays(-5), kHoje.addDays(5),
         "Saldo Inicial deve ser maior que zero! "},
        {"sem saldo", std::nullopt, kHoje.addDays(-5), kHoje.addDays(5),
         "Saldo Inicial deve ser maior que zero! "},
        {"fabricado amanhã", 10.0, kHoje.addDays(1), kHoje.addDays(5),
         "Data de Fabricação maior que data atual! "},
        {"sem fabricação", 10.0, QDate(), kHoje.addDays(5),
         "Por favor, preencha a data de fabricação da linha inserida! "},
        {"vencido ontem", 10.0, kHoje.addDays(-5), kHoje.addDays(-1),
         "Data de Validade menor que data atual! "},
        {"vence hoje", 10.0, kHoje.addDays(-5), kHoje, nullptr},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        r.cdsLoteValidade.clear();
        LotesValidadeItem a(r, 0);
        a.Adiciona();
        LoteValidadeEntrada &b = a.lote(0);
        b.SLD_INICIAL = c.qtd;
        b.DT_FABRICACAO = c.fabricacao;
        b.DT_VALIDADE = c.validade;
        m.caixas.clear();
        EXPECT_EQ(a.PodeFechar(kHoje), c.mensagem == nullptr);
        EXPECT_EQ(m.caixas.texts(), c.mensagem ? QStringList{QString::fromUtf8(c.mensagem)}
                                               : QStringList{});
    }
}

TEST_F(Lotes, AManufacturingDateProposesTheExpiryNinetyDaysLater)
{
    LoteValidadeEntrada l;
    l.DT_FABRICACAO = QDate(2026, 3, 1);
    LotesValidadeItem::CompletaValidade(l);
    EXPECT_EQ(l.DT_VALIDADE, QDate(2026, 5, 30));
    l.DT_VALIDADE = QDate(2026, 4, 1);
    LotesValidadeItem::CompletaValidade(l);
    EXPECT_EQ(l.DT_VALIDADE, QDate(2026, 4, 1));
}

TEST_F(Lotes, ABatchWithIssuesStays)
{
    LotesValidadeItem a(r, 0);
    lote(a, 10);
    a.lote(0).SAIDAS = 1;
    m.caixas.clear();
    EXPECT_FALSE(a.Remove(0));
    EXPECT_EQ(m.caixas.texts(), QStringList{u"Registro não pode ser removido pois já possui "
                                            u"saídas para o lote selecionado!"_s});
    a.lote(0).SAIDAS = 0;
    EXPECT_TRUE(a.Remove(0));
    EXPECT_TRUE(a.lotes().isEmpty());
}

// Unprocessed entries 500 and 501 for the batches to be written under.
void semeiaLancamentos(MundoNFeEntrada &m)
{
    m.exec("INSERT INTO CE_MOVIM_NPROC (COD_EMP, LANC, COD_DIV) VALUES (1, 500, 1), (1, 501, 1)");
}

TEST_F(Lotes, TheSaveWritesTheItemsBatchesWithConsecutiveKeysInItsTransaction)
{
    semeiaLancamentos(m);
    m.exec("INSERT INTO CE_LOTEVALIDADE_NPROC (ID_LOTEVALIDADE, COD_EMP, LANC) VALUES (7, 1, 501)");
    r.filial = 2;
    LotesValidadeItem a(r, 0), b(r, 1);
    lote(a, 6.0);
    lote(a, 4.0);
    a.lote(0).DT_VALIDADE = QDate(2026, 1, 5);
    a.lote(0).SAIDAS = 1.5;
    a.lote(0).LOTE_FORNECEDOR = u"L-77"_s;
    lote(b, 5.0); // another item's
    EXPECT_THROW(a.Grava(500), Error); // only inside the save's transaction
    {
        db::Transaction tx(m.db());
        a.Grava(500);
        // Rolled back: neither rows nor keys stay taken.
    }
    EXPECT_EQ(m.db().scalar(u"SELECT COUNT(*) FROM CE_LOTEVALIDADE_NPROC"_s).toInt(), 1);
    {
        db::Transaction tx(m.db());
        a.Grava(500);
        tx.commit();
    }
    QSqlQuery q = m.db().exec(
        u"SELECT ID_LOTEVALIDADE, COD_FIL, COD_PROD, ITEM, NUM_LOTE, LANC, DT_VALIDADE, "
        "DT_FABRICACAO, SLD_INICIAL, SAIDAS, SLD_FINAL, LOTE_FORNECEDOR FROM "
        "CE_LOTEVALIDADE_NPROC WHERE LANC = 500 ORDER BY ID_LOTEVALIDADE"_s);
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toInt(), 8);
    EXPECT_EQ(q.value(1).toInt(), 2);
    EXPECT_EQ(q.value(2).toInt(), 200);
    EXPECT_EQ(q.value(3).toInt(), 1);
    EXPECT_EQ(q.value(4).toInt(), 5012026);
    EXPECT_EQ(db::toDateTime(q.value(6)).date(), QDate(2026, 1, 5));
    EXPECT_EQ(db::toDateTime(q.value(7)).date(), kHoje.addMonths(-1));
    EXPECT_DOUBLE_EQ(q.value(8).toDouble(), 6);
    EXPECT_DOUBLE_EQ(q.value(9).toDouble(), 1.5);
    EXPECT_DOUBLE_EQ(q.value(10).toDouble(), 4.5);
    EXPECT_EQ(q.value(11).toString(), u"L-77"_s);
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toInt(), 9);
    EXPECT_FALSE(q.next()); // the other item's batch is its own save's
}

TEST_F(Lotes, TwoDesksSavingBatchesNeverShareAKey)
{
    if (!tarvo::testing::TestDatabase::onPostgres())
        GTEST_SKIP() << "SQLite serialises writers itself; the row locks are PostgreSQL's";
    semeiaLancamentos(m);
    constexpr int vezes = 15;
    const db::ConnectionSettings settings = m.t.settings();
    std::atomic<int> falhas{0};
    const auto mesa = [&](int lanc) {
        try {
            auto db = db::Database::open(settings, u"mesa%1"_s.arg(lanc));
            NFeEntrada outra(*db);
            outra.cdsdtsXMLEntradaItens = r.cdsdtsXMLEntradaItens;
            outra.filial = 1;
            LotesValidadeItem l(outra, 0);
            l.Adiciona();
            l.Adiciona();
            for (int i = 0; i < vezes; ++i) {
                db::Transaction tx(*db);
                l.Grava(lanc);
                tx.commit();
            }
        } catch (...) {
            ++falhas;
        }
    };
    std::thread primeira(mesa, 500), segunda(mesa, 501);
    primeira.join();
    segunda.join();
    ASSERT_EQ(falhas.load(), 0);
    EXPECT_EQ(m.db().scalar(u"SELECT COUNT(DISTINCT ID_LOTEVALIDADE) FROM "
                            "CE_LOTEVALIDADE_NPROC"_s).toInt(),
              4 * vezes);
}

TEST(ConferenciaRecebimento, ADivergentConferenceNeedsAReleasingUser)
{
    MundoNFeEntrada m;
    m.exec("INSERT INTO CE_MOVIM_NPROC (COD_EMP, LANC, DOC_EXIGE_CONFERENCIA, STATUS_CONFERENCIA,"
           " COD_USER_LIB_CONF_DIVERGENTE) VALUES (1, 1, 'S', 2, NULL), (1, 2, 'S', 2, 5),"
           " (1, 3, 'S', 3, NULL), (1, 4, 'S', 1, 5), (1, 5, 'N', 1, NULL)");
    const std::pair<int, bool> casos[] = {{1, false}, {2, true}, {3, true},
                                          {4, false}, {5, true}, {99, true}};
    for (const auto &c : casos)
        EXPECT_EQ(stock::ConsultaConferenciaMovimento(m.db(), 1, c.first), c.second) << c.first;
    EXPECT_TRUE(stock::ConsultaExigeConferencia(m.db()).isEmpty());
    m.exec("UPDATE CE_PARAMETRO SET NF_ENTRADA_EXIGE_CONFERENCIA = 'S'");
    EXPECT_EQ(stock::ConsultaExigeConferencia(m.db()), u"S"_s);
}

} // namespace
