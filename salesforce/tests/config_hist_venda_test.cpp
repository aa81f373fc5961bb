// The sales-history colour rule: the ranges' checks, one rule per company, the ranges
// renumbered and stamped at each save with their audit records, and delete taking the ranges.

#include "salesforce/config_hist_venda.h"

#include "configuracoes_afv_fixture.h"

#include <gtest/gtest.h>

namespace tarvo::salesforce {
namespace {

using namespace Qt::StringLiterals;
using testing::ConfiguracoesAfvDb;

// Builds one range as the form would hand it over: both ends are optional so that a missing start
// or end can be expressed, and the item number and stamps keep their defaults because the save
// fills them in.
FaixaHistVenda faixa(std::optional<int> de, std::optional<int> ate, const QString &cor)
{
    FaixaHistVenda f;
    f.TMP_INI = de;
    f.TMP_FIM = ate;
    f.COR = cor;
    return f;
}

const QString azulClaro = u"#4FC3F7"_s;
const QString verde = u"#81C784"_s;
const QString roxo = u"#673AB7"_s;

// Runs without a database, since the validator takes the whole rule by value. Each refused case
// breaks a single check, so the message tells which check answered.
TEST(ConfigHistVenda, TheRangesAreCheckedForColourOrderAndOverlap)
{
    const struct {
        const char *caso;
        QList<FaixaHistVenda> faixas;
        const char *mensagem; // empty: accepted
    } casos[] = {
        {"0-30 and 30-60",
         {faixa(0, 30, azulClaro), faixa(30, 60, verde)},
         "Existem faixas de período concorrentes."},
        {"0-30 and 31-60", {faixa(0, 30, azulClaro), faixa(31, 60, verde)}, ""},
        {"one inside another",
         {faixa(0, 90, azulClaro), faixa(31, 60, verde)},
         "Existem faixas de período concorrentes."},
        {"two Azul Claro",
         {faixa(0, 30, azulClaro), faixa(31, 60, azulClaro)},
         "Existem cores repetidas."},
        {"a single 60-30",
         {faixa(60, 30, azulClaro)},
         "Tempo inicial maior que valor final em faixa de desconto informada."},
        {"60-31 among others",
         {faixa(0, 30, azulClaro), faixa(60, 31, verde)},
         "Tempo inicial maior que valor final em faixa de desconto informada."},
        {"no colour", {faixa(0, 30, QString())}, "Preencha a cor de visualização"},
        {"no start", {faixa(std::nullopt, 30, verde)}, "Preencha o período inicial (De)"},
        {"no end", {faixa(0, std::nullopt, verde)}, "Preencha o período final (Até)"},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caso);
        const auto recusa = ValidaRegraHistVenda({0, u"REGRA"_s, c.faixas});
        // An empty expected text means acceptance. The loop goes on here because there is no
        // refusal to read a message from.
        if (*c.mensagem == 0) {
            EXPECT_FALSE(recusa);
            continue;
        }
        // An assertion that stops the test, because the next line reads through the refusal.
        ASSERT_TRUE(recusa);
        EXPECT_EQ(recusa->mensagem, QString::fromUtf8(c.mensagem));
    }
    EXPECT_EQ(NomeCorHistVenda(azulClaro), u"Azul Claro"_s);
    EXPECT_EQ(CoresHistVenda().size(), 10);
}

// Follows a single rule through creation, a save that drops a range, a save that changes one and
// the deletion. The audit counts are cumulative, so each expected figure includes the saves before
// it.
TEST(ConfigHistVenda, OneRulePerCompanyWithItsRangesRenumberedAtEachSave)
{
    ConfiguracoesAfvDb f;
    const auto criada = GravaRegraHistVenda(
        f.db(),
        {0, u"CORES"_s, {faixa(0, 30, azulClaro), faixa(31, 60, verde), faixa(61, 90, roxo)}});
    ASSERT_FALSE(criada.recusa);
    EXPECT_EQ(f.auditorias(u"AFVC_CONFIG_HISTVENDA"_s, u"SALVAR"_s), 1);
    EXPECT_EQ(f.auditorias(u"AFVC_CONFIG_HISTVENDA_ITEM"_s, u"SALVAR"_s), 3);
    EXPECT_EQ(PermiteNovaRegraHistVenda(f.db())->mensagem, u"Já existe uma regra cadastrada"_s);
    EXPECT_EQ(GravaRegraHistVenda(f.db(), {0, u"OUTRA"_s, {faixa(0, 5, verde)}}).recusa->mensagem,
              u"Já existe uma regra cadastrada"_s);

    // Read back rather than rebuilt, so the rule carries its code and its ranges carry their
    // stored stamps. With a code of 0 the save would count as a second rule and be refused, as
    // just above.
    RegraHistVenda r = LeRegraHistVenda(f.db(), criada.COD_REGRA);
    ASSERT_EQ(r.faixas.size(), 3);
    // Leaves 31-60 and 61-90, stored as items 2 and 3, which the save must renumber to 1 and 2.
    r.faixas.removeFirst();
    // Moves the clock two days past the creation moment expected below, so a creation date stamped
    // again by a later save would show.
    f.db().setFixedClock(QDateTime(QDate(2026, 3, 12), QTime(7, 0)));
    ASSERT_FALSE(GravaRegraHistVenda(f.db(), r).recusa);
    // Nothing of the two kept ranges changed: only the rule's record.
    EXPECT_EQ(f.auditorias(u"AFVC_CONFIG_HISTVENDA_ITEM"_s, u"SALVAR"_s), 3);
    const RegraHistVenda lida = LeRegraHistVenda(f.db(), criada.COD_REGRA);
    ASSERT_EQ(lida.faixas.size(), 2);
    EXPECT_EQ(lida.faixas[0].COD_ITEM, 1);
    EXPECT_EQ(lida.faixas[0].TMP_INI, std::optional(31));
    EXPECT_EQ(lida.faixas[1].COD_ITEM, 2);
    // A new number alone is not a change: the range moved from item 2 to item 1 and still has no
    // alteration date.
    EXPECT_FALSE(lida.faixas[0].DATA_ALTERACAO.isValid());

    RegraHistVenda mudada = lida;
    // Azul Claro is free again because its range 0-30 was dropped, so this does not meet the
    // repeated colour check.
    mudada.faixas[1].COR = azulClaro;
    ASSERT_FALSE(GravaRegraHistVenda(f.db(), mudada).recusa);
    const RegraHistVenda depois = LeRegraHistVenda(f.db(), criada.COD_REGRA);
    EXPECT_EQ(depois.faixas[1].USUARIO_ALTERACAO, u"MARIA"_s);
    EXPECT_EQ(depois.faixas[1].DATA_CRIACAO, QDateTime(QDate(2026, 3, 10), QTime(9, 30)));
    // Three records from the creation plus one for the recoloured range; the untouched one adds
    // nothing.
    EXPECT_EQ(f.auditorias(u"AFVC_CONFIG_HISTVENDA_ITEM"_s, u"SALVAR"_s), 4);

    EXPECT_TRUE(ExcluiRegraHistVenda(f.db(), criada.COD_REGRA));
    // Counts cannot be negative, so a sum of zero proves that both the rule table and the range
    // table are empty.
    EXPECT_EQ(f.contagem(u"AFVC_CONFIG_HISTVENDA"_s) + f.contagem(u"AFVC_CONFIG_HISTVENDA_ITENS"_s),
              0);
    EXPECT_EQ(f.auditorias(u"AFVC_CONFIG_HISTVENDA"_s, u"EXCLUIR"_s), 1);
}

TEST(ConfigHistVenda, AnotherCompanysRuleStandsBesideThisOnesAndKeepsItsRanges)
{
    ConfiguracoesAfvDb f;
    ASSERT_FALSE(GravaRegraHistVenda(f.db(), {0, u"UM"_s, {faixa(0, 30, verde)}}).recusa);
    db::TRyApplicationContextCompanyData outra;
    outra.companyCode = 2;
    // The current company lives in a static context, not in the database object, so every later
    // call sees company 2 until it is set back.
    db::TRyApplicationContext::SetCompanyData(outra);
    // Gives user 5 all three rights in company 2 on the menu entries that company 1 has.
    f.db().exec(u"INSERT INTO TUSUARIOS_MENU (COD_EMPRESA, COD_USER, SISTEMA, MENU, ITEM,"
                " INCLUIR, ALTERAR, EXCLUIR) SELECT 2, 5, SISTEMA, MENU, ITEM, 'S', 'S', 'S'"
                " FROM TUSUARIOS_MENU WHERE COD_EMPRESA = 1"_s);
    const auto segunda =
        GravaRegraHistVenda(f.db(), {0, u"DOIS"_s, {faixa(0, 10, roxo), faixa(11, 20, verde)}});
    ASSERT_FALSE(segunda.recusa);
    // Rule codes run on across companies: the first rule of company 2 gets 2, not 1.
    EXPECT_EQ(segunda.COD_REGRA, 2);
    EXPECT_EQ(LeRegraHistVenda(f.db(), segunda.COD_REGRA).faixas.size(), 2);
    // Back to company 1, whose rule must still have its single range and be the only one listed
    // although two are stored.
    db::TRyApplicationContextCompanyData primeira;
    primeira.companyCode = 1;
    db::TRyApplicationContext::SetCompanyData(primeira);
    EXPECT_EQ(LeRegraHistVenda(f.db(), 1).faixas.size(), 1);
    db::Dataset lista(f.db());
    DeclaraListaRegrasHistVenda(lista);
    PesquisaRegrasHistVenda(lista);
    ASSERT_EQ(lista.RecordCount(), 1);
    EXPECT_EQ(lista.FieldByName(u"NOME"_s).AsString(), u"UM"_s);
}

} // namespace
} // namespace tarvo::salesforce
