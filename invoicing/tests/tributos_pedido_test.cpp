#include "invoicing/tributos_pedido.h"

#include "framework/core/errors.h"
#include "framework/db/database.h"
#include "framework/db/transaction.h"
#include "framework/testing/failing_table.h"
#include "framework/testing/two_workstations.h"
#include "invoicing/tests/support/fiscal_fixture.h"

#include <QSqlQuery>
#include <QSqlRecord>

#include <gtest/gtest.h>

using namespace tarvo;
using namespace Qt::StringLiterals;
using F = tarvo::invoicing::testing::FiscalFixture;
using tarvo::invoicing::testing::FiscalDatabase;
using tarvo::testing::TestDatabase;

namespace {

constexpr int kPedido = 4;

class TributosPedido : public ::testing::Test {
protected:
    void SetUp() override
    {
        // One item of 10 units at 10.00.
        db().exec(u"INSERT INTO PV_PED_ITEM (COD_EMP, COD_PED, ITEM, COD_PROD, QTD, VR_UNIT,"
                  " DESCONTO, VR_TOTAL) VALUES (1, ?, 1, '100', 10, 10.00, 0, 100.00)"_s,
                  {kPedido});
    }
    db::Database &db() { return f.db(); }

    bool grava(int tratamento, int filial, const char *uf, QString &mensagem)
    {
        return invoicing::GravaInfoFiscalItemPedido(
            db(), tratamento, filial, F::kProduto, QLatin1String(uf), 1, kPedido, F::kEmpresa,
            F::kClientePJ, u"N"_s, F::kTipoBasico, mensagem);
    }

    QVariantMap linha()
    {
        QSqlQuery q = db().exec(u"SELECT * FROM PV_PED_ITEM_IMPOSTO WHERE COD_EMP = 1 AND"
                                " COD_PED = ? AND ITEM = 1"_s,
                                {kPedido});
        QVariantMap m;
        if (q.next())
            for (int i = 0; i < q.record().count(); ++i)
                m.insert(q.record().fieldName(i).toUpper(), q.value(i));
        return m;
    }
    int linhas(const QString &tabela)
    {
        return db().scalar(u"SELECT COUNT(*) FROM "_s + tabela).toInt();
    }

    FiscalDatabase f;
};

struct Esperado {
    const char *coluna;
    QVariant valor; // null: the column stays empty
};

struct Caso {
    const char *nome;
    const char *tribIpi;
    int tratamento, filial;
    const char *uf;
    std::vector<Esperado> colunas;
};

TEST_F(TributosPedido, TheItemsRowByTreatmentAndState)
{
    const Caso casos[] = {
        {"no IPI in the treatment",
         "N",
         F::kTratVendaEstado,
         F::kFilialSP,
         "SP",
         {{"CFOP", u"5102"_s},
          {"SIT_TRIB", u"000"_s},
          {"CST_IPI", u"XX"_s},
          {"ALIQ_IPI", 0.0},
          {"VR_IPI", 0.0},
          {"BC_IPI", {}},
          {"BC_ICMS", 100.00},
          {"VR_ICMS", 18.00},
          {"COD_FIL", F::kFilialSP},
          {"ALIQ_PIS", {}},
          {"CST_PIS", {}},
          {"VR_PIS", {}},
          {"ALIQ_COFINS", {}},
          {"CST_COFINS", {}},
          {"VR_COFINS", {}}}},
        {"IPI of the tax line",
         "S",
         F::kTratVendaEstado,
         F::kFilialSP,
         "SP",
         {{"CST_IPI", u"50"_s}, {"ALIQ_IPI", 5.0}, {"BC_IPI", 100.00}, {"VR_IPI", 5.00}}},
        // The MG line: ICMS 12 reduced 10, ST 18 of type "D" with FCP 2, IPI by list value 0.50
        // with no factor, so no unit value.
        {"ST of type D in MG",
         "S",
         F::kTratVendaFora,
         F::kFilialMG,
         "MG",
         {{"CFOP", u"6102"_s},
          {"SIT_TRIB", u"010"_s},
          {"BC_ICMS", 90.00},
          {"VR_ICMS", 10.80},
          {"BC_ICMS_ST", 110.00},
          {"VR_ICMS_ST", 9.00},
          {"CST_IPI", u"53"_s},
          {"VLR_PAUTA_IPI", 0.5},
          {"BC_IPI", 0.0},
          {"QTD_TRIB", 0.0},
          {"VLR_UNIT_TRIB", {}},
          {"VR_IPI", 0.0}}},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        db().exec(u"UPDATE NF_TRAT_FISC SET TRIB_IPI = ?"_s, {QLatin1String(c.tribIpi)});
        db().exec(u"UPDATE CE_PRODUTOS SET CST_IPI = '99', IPI = 2 WHERE COD_PROD = 100"_s);
        QString mensagem;
        ASSERT_TRUE(grava(c.tratamento, c.filial, c.uf, mensagem)) << mensagem.toStdString();
        const QVariantMap l = linha();
        for (const Esperado &e : c.colunas) {
            SCOPED_TRACE(e.coluna);
            const QVariant v = l.value(QLatin1String(e.coluna));
            if (e.valor.isNull()) {
                EXPECT_TRUE(v.isNull()) << v.toString().toStdString();
            } else if (e.valor.typeId() == QMetaType::QString) {
                EXPECT_EQ(v.toString().trimmed(), e.valor.toString());
            } else {
                EXPECT_DOUBLE_EQ(v.toDouble(), e.valor.toDouble());
            }
        }
        // Saved again, the item keeps one row.
        EXPECT_EQ(linhas(u"PV_PED_ITEM_IMPOSTO"_s), 1);
    }
}

// What the order's items share, read once before them, gives each item the row its call alone
// writes: in the state and outside it, with and without IPI, and for a product the context was
// not read with.
TEST_F(TributosPedido, TheOrdersContextWritesTheRowOfTheItemAlone)
{
    struct Leitura {
        const char *nome;
        const char *tribIpi;
        int tratamento, filial;
        const char *uf;
        QList<int> produtos;
    };
    const Leitura casos[] = {
        {"in the state", "N", F::kTratVendaEstado, F::kFilialSP, "SP", {F::kProduto}},
        {"with IPI", "S", F::kTratVendaEstado, F::kFilialSP, "SP", {F::kProduto}},
        {"in MG", "S", F::kTratVendaFora, F::kFilialMG, "MG", {F::kProdutoSimples, F::kProduto}},
        {"product not read ahead", "S", F::kTratVendaFora, F::kFilialMG, "MG", {}},
    };
    for (const Leitura &c : casos) {
        SCOPED_TRACE(c.nome);
        db().exec(u"UPDATE NF_TRAT_FISC SET TRIB_IPI = ?"_s, {QLatin1String(c.tribIpi)});
        QString mensagem;
        ASSERT_TRUE(grava(c.tratamento, c.filial, c.uf, mensagem)) << mensagem.toStdString();
        const QVariantMap sozinho = linha();
        db().exec(u"DELETE FROM PV_PED_ITEM_IMPOSTO"_s);
        const invoicing::ContextoTributosPedido contexto = invoicing::ContextoTributosPedido::le(
            db(), F::kEmpresa, c.filial, F::kClientePJ, QLatin1String(c.uf), c.tratamento,
            c.produtos);
        ASSERT_TRUE(invoicing::GravaInfoFiscalItemPedido(db(), contexto, c.tratamento,
                                                         F::kProduto, QLatin1String(c.uf), 1,
                                                         kPedido, u"N"_s, F::kTipoBasico,
                                                         mensagem))
            << mensagem.toStdString();
        const QVariantMap comContexto = linha();
        ASSERT_FALSE(sozinho.isEmpty());
        EXPECT_EQ(comContexto.keys(), sozinho.keys());
        for (auto it = sozinho.constBegin(); it != sozinho.constEnd(); ++it) {
            SCOPED_TRACE(it.key().toStdString());
            EXPECT_EQ(comContexto.value(it.key()).isNull(), it->isNull());
            EXPECT_EQ(comContexto.value(it.key()).toString(), it->toString());
        }
    }
}

// The own ICMS without a reduction keeps its places until the two-place column takes it.
TEST_F(TributosPedido, AValueOfMorePlacesReachesItsColumnRoundedByTheProgram)
{
    db().exec(u"UPDATE PV_PED_ITEM SET VR_TOTAL = 10.05"_s);
    QString mensagem;
    ASSERT_TRUE(grava(F::kTratVendaEstado, F::kFilialSP, "SP", mensagem));
    EXPECT_DOUBLE_EQ(linha().value(u"VR_ICMS"_s).toDouble(), 1.81); // 1.809
}

TEST_F(TributosPedido, ATreatmentWithoutItsRowIsRefusedBeforeTheTaxSituation)
{
    QString mensagem;
    try {
        grava(77, F::kFilialSP, "SP", mensagem);
        ADD_FAILURE() << "no refusal";
    } catch (const Error &e) {
        EXPECT_EQ(e.message(), u"Configuração do Tratamento Fiscal Incorreta ! \r Não será gerada "
                               "N.F. para este pedido "_s);
    }
    EXPECT_EQ(linhas(u"PV_PED_ITEM_IMPOSTO"_s), 0);
}

// A failed write rolls the caller's save back: the order is never kept without its taxes.
TEST_F(TributosPedido, AFailedWriteLeavesNoneOfTheCallersRows)
{
    tarvo::testing::FalhaAoGravar falha(db(), u"PV_PED_ITEM_IMPOSTO"_s, u"disco cheio"_s);
    db().exec(u"DELETE FROM PV_PED_ITEM"_s);
    QString erro;
    try {
        db::Transaction tx(db());
        db().exec(u"INSERT INTO PV_PED_ITEM (COD_EMP, COD_PED, ITEM, COD_PROD, QTD, VR_UNIT,"
                  " DESCONTO, VR_TOTAL) VALUES (1, ?, 1, '100', 10, 10.00, 0, 100.00)"_s,
                  {kPedido});
        QString mensagem;
        grava(F::kTratVendaEstado, F::kFilialSP, "SP", mensagem);
        tx.commit();
    } catch (const Error &e) {
        erro = e.message();
    }
    falha.encerra();
    EXPECT_TRUE(
        erro.startsWith(u"Erro ao inserir dados na tabela de imposto do item do pedido : "_s))
        << erro.toStdString();
    EXPECT_TRUE(erro.endsWith(u"\rItem: 1"_s)) << erro.toStdString();
    EXPECT_EQ(linhas(u"PV_PED_ITEM"_s), 0);
    EXPECT_EQ(linhas(u"PV_PED_ITEM_IMPOSTO"_s), 0);
}

// With orders segregated by stock sector, the sector's branch picks the treatment.
TEST_F(TributosPedido, ASegregatedSectorTakesItsBranchsTreatment)
{
    db().exec(u"UPDATE NF_PARAMETROS SET ORIGEM_CFOP_NF = 'M', SEGREGA_PED_FILIAL = 'S'"_s);
    db().exec(u"UPDATE CE_SETORESTOQUE SET COD_FIL = 2"_s);
    db().exec(u"UPDATE TDIVISAO SET UF = 'SP' WHERE COD_DIV = 2"_s);
    // The customer in SP, from branch 2 now also in SP: the basic type's treatment in the state.
    QString mensagem;
    ASSERT_TRUE(grava(F::kTratVendaFora, F::kFilialSP, "SP", mensagem)) << mensagem.toStdString();
    const QVariantMap l = linha();
    EXPECT_EQ(l.value(u"CFOP"_s).toString().trimmed(), u"5102"_s);
    EXPECT_EQ(l.value(u"COD_FIL"_s).toInt(), F::kFilialSP);
}

// Two workstations saving the same order at once: each writes the item's row, and one row stays.
TEST_F(TributosPedido, TwoSavesOfTheSameItemAtOnceKeepOneRow)
{
    if (!TestDatabase::onPostgres())
        GTEST_SKIP() << "two connections writing at once: PostgreSQL";
    tarvo::testing::onTwoWorkstations(f.test(), u"impostos do item"_s, [](int, db::Database &db) {
        db::Transaction tx(db);
        QString mensagem;
        ASSERT_TRUE(invoicing::GravaInfoFiscalItemPedido(
            db, F::kTratVendaEstado, F::kFilialSP, F::kProduto, u"SP"_s, 1, kPedido, F::kEmpresa,
            F::kClientePJ, u"N"_s, F::kTipoBasico, mensagem));
        tx.commit();
    });
    EXPECT_EQ(linhas(u"PV_PED_ITEM_IMPOSTO"_s), 1);
    EXPECT_DOUBLE_EQ(linha().value(u"VR_ICMS"_s).toDouble(), 18.00);
}

} // namespace
