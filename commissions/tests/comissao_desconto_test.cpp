/*
 * Checks the rules for discount commissions and for commissions per product or class by saving
 * them in a test database. The save functions return a refusal, or nothing when the entry was
 * accepted, so ASSERT_FALSE on a save means that it succeeded. Several tests read the tables back
 * afterwards, and the last one saves from two connections at once.
 */
#include "commissions/comissao_desconto.h"
#include "commissions/comissao_diferenciada.h"
#include "commissions/tests/comissoes_fixture.h"

#include "framework/core/errors.h"
#include "framework/testing/failing_table.h"
#include "framework/testing/two_workstations.h"

#include <atomic>

using namespace tarvo;
using namespace tarvo::commissions;
using namespace tarvo::commissions::testing;
using namespace Qt::StringLiterals;

namespace {

// The ranges hold hundredths: faixa(5.01, 10) gives 501, 1000 and a commission of 100. Rounding
// matters because 5.01 * 100 may fall just short of 501 in floating point.
FaixaDesconto faixa(double de, double ate, double comissao = 1)
{
    return {qRound64(de * 100), qRound64(ate * 100), qRound64(comissao * 100)};
}

struct Fixture : ComissoesTest {
    RegraDesconto regra(QDate de, QDate ate, int vendedor = 1)
    {
        RegraDesconto r;
        r.vendedor = vendedor;
        r.de = de;
        r.ate = ate;
        return r;
    }
    // Takes the rule by value, so a code assigned by the save does not reach the caller; tests
    // that need it call SalvaComissaoDesc directly.
    std::optional<RecusaComissao> salva(RegraDesconto r, const QList<FaixaDesconto> &f)
    {
        return SalvaComissaoDesc(db, ctx, r, f);
    }
};

} // namespace

TEST_F(Fixture, RulesOfOneSellerMayNotShareADay)
{
    ASSERT_FALSE(salva(regra(QDate(2027, 1, 1), QDate(2027, 1, 31)), {faixa(0, 5)}));
    // Both end dates belong to the validity: 31 January is shared and clashes, while a start on 1
    // February is accepted.
    const auto recusa = salva(regra(QDate(2027, 1, 31), QDate(2027, 2, 28)), {faixa(0, 5)});
    ASSERT_TRUE(recusa);
    EXPECT_EQ(recusa->mensagem, u"Já existe cadastro para vendedor o qual concorre o período de"
                                " vigência do registro."_s);
    EXPECT_FALSE(salva(regra(QDate(2027, 2, 1), QDate(2027, 2, 28)), {faixa(0, 5)}));
    EXPECT_FALSE(salva(regra(QDate(2027, 1, 1), QDate(2027, 1, 31), 2), {faixa(0, 5)}));
    // A rule compared with itself on edit is no clash.
    RegraDesconto primeira = regra(QDate(2027, 1, 1), QDate(2027, 1, 30));
    // This is the code the first save received; without it the rule would count as new and clash
    // with its own stored row.
    primeira.codigo = 1;
    EXPECT_FALSE(salva(primeira, {faixa(0, 5), faixa(5.01, 10)}));
}

TEST_F(Fixture, RangesClashWhenTheyTouchAndAreNumberedAtSave)
{
    // An empty message stands for acceptance. Ranges meeting at 5 clash, as does 2 to 3 inside 0
    // to 10, while 5 followed by 5.01 passes.
    struct Caso {
        QList<FaixaDesconto> faixas;
        QString mensagem;
    } casos[] = {
        {{faixa(0, 5), faixa(5, 10)},
         u"Existem valores concorrentes em relação aos valores de faixa de desconto informados."_s},
        {{faixa(0, 10), faixa(2, 3)},
         u"Existem valores concorrentes em relação aos valores de faixa de desconto informados."_s},
        {{}, u"Não foi informada nenhuma faixa de desconto."_s},
        {{FaixaDesconto{0, std::nullopt, 100}}, u"Informe o valor final."_s},
        {{faixa(0, 5), faixa(5.01, 10)}, {}},
    };
    for (const Caso &c : casos) {
        const auto r = ValidaComissaoDesc(db, 1, regra(QDate(2027, 3, 1), QDate(2027, 3, 31)),
                                          c.faixas);
        EXPECT_EQ(r ? r->mensagem : QString(), c.mensagem);
    }
    RegraDesconto r = regra(QDate(2027, 3, 1), QDate(2027, 3, 31));
    // The ranges arrive starting at 10.01, 0 and 5.01. Reading them back puts the one from 0 at
    // index 1, its place in this list, so they do not come back sorted by start.
    ASSERT_FALSE(SalvaComissaoDesc(db, ctx, r, {faixa(10.01, 20, 1), faixa(0, 5, 3),
                                                 faixa(5.01, 10, 2)}));
    QSqlQuery q = db.exec(u"SELECT COD_COM_IT, VR_INI FROM VD_COMISSAO_VENDDESC_ITEM"
                          " ORDER BY COD_COM_IT"_s);
    QList<int> itens;
    while (q.next())
        itens << q.value(0).toInt();
    EXPECT_EQ(itens, (QList<int>{1, 2, 3}));
    EXPECT_EQ(CarregaFaixasDesconto(db, 1, *r.codigo)[1].de, 0);
    EXPECT_EQ(scalar(u"SELECT USUARIO_CAD FROM VD_COMISSAO_VENDDESC"_s).toString(), ctx.apelido);
}

TEST_F(Fixture, AFailureWritingTheRangesLeavesNoRuleAndDeleteTakesTheRanges)
{
    {
        // Writes to the item table fail only while this object lives, so the same rule can be
        // saved after the block. The rule must also be left without a code, since its row did not
        // stay.
        tarvo::testing::FalhaAoGravar falha(db, u"VD_COMISSAO_VENDDESC_ITEM"_s, u"disco cheio"_s);
        RegraDesconto r = regra(QDate(2027, 1, 1), QDate(2027, 1, 31));
        EXPECT_THROW(SalvaComissaoDesc(db, ctx, r, {faixa(0, 5)}), Error);
        EXPECT_FALSE(r.codigo);
    }
    EXPECT_EQ(scalar(u"SELECT COUNT(*) FROM VD_COMISSAO_VENDDESC"_s).toInt(), 0);
    RegraDesconto r = regra(QDate(2027, 1, 1), QDate(2027, 1, 31));
    ASSERT_FALSE(SalvaComissaoDesc(db, ctx, r, {faixa(0, 5)}));
    ExcluiComissaoDesc(db, ctx, *r.codigo);
    EXPECT_EQ(scalar(u"SELECT COUNT(*) FROM VD_COMISSAO_VENDDESC_ITEM"_s).toInt(), 0);
}

TEST_F(Fixture, ASecondRowForOneSellerAndProductIsRefusedOnEditToo)
{
    auto linha = [](int vendedor, int produto, double valor) {
        ComissaoDiferenciada c;
        c.vendedor = vendedor;
        c.item = produto;
        c.valor = valor;
        c.ativo = true;
        return c;
    };
    ASSERT_FALSE(SalvaComissaoDiferenciada(db, ctx, linha(1, 100, 0.5)));
    ASSERT_FALSE(SalvaComissaoDiferenciada(db, ctx, linha(1, 101, 0.7)));
    auto recusa = SalvaComissaoDiferenciada(db, ctx, linha(1, 100, 0.9));
    ASSERT_TRUE(recusa);
    EXPECT_EQ(recusa->mensagem, u"Comissão diferenciada de vendedor por produto já registrada!"_s);
    // chaveAntes is the key before the edit. Moving product 101's row onto product 100 is refused
    // because that row exists; with item back at 101 the key is unchanged and the value goes from
    // 0.7 to 0.8.
    ComissaoDiferenciada edicao = linha(1, 100, 0.8);
    edicao.chaveAntes = std::pair{1, 101};
    recusa = SalvaComissaoDiferenciada(db, ctx, edicao);
    ASSERT_TRUE(recusa);
    EXPECT_EQ(recusa->tipo, u"E"_s);
    edicao.item = 101;
    EXPECT_FALSE(SalvaComissaoDiferenciada(db, ctx, edicao));
    EXPECT_DOUBLE_EQ(SP_ERP_CONSNEGOCCMS_VDRPRO(db, 1, 1, 101).PVR_CMSPROUND, 0.8);
    // A return reads its products in one call.
    const QHash<int, double> valores = SP_ERP_CONSNEGOCCMS_VDRPRO(db, 1, 1, {100, 101, 102});
    // Product 102 has no commission row and is left out of the result, so three products give two
    // entries.
    EXPECT_EQ(valores.size(), 2);
    EXPECT_DOUBLE_EQ(valores.value(100), 0.5);
    EXPECT_FALSE(DescricaoProdutoComissao(db, 1, 103));
    EXPECT_EQ(*DescricaoProdutoComissao(db, 1, 102), u"ACUCAR"_s);
}

TEST_F(Fixture, TheClassRowSavesItsOwnFlagAndAsksForIt)
{
    ComissaoDiferenciada c;
    c.por = ComissaoDiferenciadaPor::Classe;
    c.vendedor = 1;
    c.item = 3;
    c.valor = 2.5;
    // An unset ativo is refused, whereas false is a valid answer and is stored as N.
    EXPECT_EQ(SalvaComissaoDiferenciada(db, ctx, c)->mensagem, u"Informe a opção Ativo"_s);
    c.ativo = false;
    ASSERT_FALSE(SalvaComissaoDiferenciada(db, ctx, c));
    c.item = 4;
    c.ativo = true;
    ASSERT_FALSE(SalvaComissaoDiferenciada(db, ctx, c));
    EXPECT_EQ(scalar(u"SELECT ATIVO FROM VD_NEGOCCMS_VDRCLAS WHERE COD_CLASSE = 3"_s).toString(),
              u"N"_s);
    exec(u"INSERT INTO CE_CLASSES (COD_EMP, COD_CLASSES, DESCRICAO) VALUES (1, 3, 'MERCEARIA'),"
         " (1, 4, 'BEBIDAS')"_s);
    const db::RowSet achados = PesquisaComissaoDiferenciada(
        db, 1, ComissaoDiferenciadaPor::Classe, PesquisaComDif::Item, u"merc"_s, true);
    ASSERT_EQ(achados.size(), 1);
    EXPECT_EQ(achados.value(0, u"COD_CLASSE"_s).toInt(), 3);
}

// Two workstations saving clashing rules of one seller at once: one is saved, the other is
// refused by the check it ran after the first one committed.
TEST_F(Fixture, TwoWorkstationsSavingClashingRulesOfOneSellerSaveOne)
{
    if (!tarvo::testing::TestDatabase::onPostgres())
        GTEST_SKIP() << "row locks need PostgreSQL";
    // Atomic because both workstations may update it at once; which of them is refused does not
    // matter, only that one is.
    std::atomic<int> recusadas{0};
    tarvo::testing::onTwoWorkstations(t, u"comissao desconto"_s, [&](int, db::Database &conn) {
        RegraDesconto r = regra(QDate(2027, 1, 1), QDate(2027, 1, 31));
        if (SalvaComissaoDesc(conn, ctx, r, {faixa(0, 5)}))
            ++recusadas;
    });
    EXPECT_EQ(recusadas.load(), 1);
    EXPECT_EQ(scalar(u"SELECT COUNT(*) FROM VD_COMISSAO_VENDDESC"_s).toInt(), 1);
}
