// The commercial settings of channels, customers, branches and price lists: the checks in the
// windows' order, the validity's dates, the repeated rows refused, only the current company's
// rows, and the price lists a configuration may still take.

#include "salesforce/config_comercial.h"

#include "cadastros_comerciais_fixture.h"
#include "framework/core/errors.h"
#include "framework/db/dataset.h"

#include <gtest/gtest.h>

namespace tarvo::salesforce {
namespace {

using namespace Qt::StringLiterals;
using testing::CadastrosComerciaisDb;

// Blanks one field at a time in an otherwise complete configuration, so each refusal can be due to
// that field alone. Refusals come back as an optional holding the message; an empty optional means
// the row was saved.
TEST(ConfigComercial, AChannelConfigurationNeedsEachOfItsFiveValues)
{
    CadastrosComerciaisDb f;
    const ConfigCanal completa{u"10"_s, u"A"_s, u"CIF"_s, u"ZV01"_s, u"R"_s};
    const struct {
        const char *caso;
        // A pointer to member lets each row of the table name the field to blank, so one loop
        // serves all five.
        QString ConfigCanal::*campo;
        const char *mensagem;
    } casos[] = {
        {"channel", &ConfigCanal::COD_CANAL, "Informe o canal de distribuição!"},
        {"payment form", &ConfigCanal::COD_FORMA_PAGTO_INTEGRACAO,
         "Informe a forma de pagamento!"},
        {"movement type", &ConfigCanal::COD_TIPOMOVTO_INTEGRACAO, "Informe o tipo de movimento!"},
        {"freight", &ConfigCanal::TIPO_FRETE, "Informe o tipo de frete!"},
        {"seller type", &ConfigCanal::TIPO_VEND, "Informe o tipo de vendedor!"},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caso);
        ConfigCanal falta = completa;
        // A single space, not an empty string: text made of blanks counts as missing too.
        falta.*c.campo = u" "_s;
        const auto recusa = GravaConfigCanal(f.db(), falta, std::nullopt);
        ASSERT_TRUE(recusa);
        EXPECT_EQ(recusa->mensagem, QString::fromUtf8(c.mensagem));
    }
    // Runs before the first successful save, so zero rows shows that none of the refused calls
    // wrote anything.
    EXPECT_EQ(f.contagem(u"VD_CANAL_TIPOMOVTO_FORMAPAGTO_FRETE"_s), 0);
    EXPECT_FALSE(GravaConfigCanal(f.db(), completa, std::nullopt));
    ConfigCanal balcao = completa;
    balcao.TIPO_VEND = u"B"_s;
    // The third argument holds the row's values before the edit, and nullopt means a new row. Here
    // the seller type goes from R to B, and the stored row is found by its old values.
    EXPECT_FALSE(GravaConfigCanal(f.db(), balcao, completa));
    EXPECT_EQ(f.db().scalar(u"SELECT TIPO_VEND FROM VD_CANAL_TIPOMOVTO_FORMAPAGTO_FRETE"_s)
                  .toString(),
              u"B"_s);
    ConfigCanal frete = completa;
    frete.TIPO_FRETE = u"FOB"_s;
    // This attempt ends in an exception instead of a returned message, so a caller has to be ready
    // for both.
    EXPECT_THROW(GravaConfigCanal(f.db(), frete, std::nullopt), Error);
}

// Tries an end date one day before, equal to and one day after the start. Equality is accepted: a
// configuration may be valid for a single day.
TEST(ConfigComercial, ACustomerConfigurationEndingBeforeItStartsIsRefused)
{
    CadastrosComerciaisDb f;
    const ConfigCliente nova = NovaConfigCliente(f.db());
    // The dates in the table below are set around this default start of 10 March 2026. The default
    // end, in the year 9999, stands for no end in practice.
    EXPECT_EQ(nova.TIPO_VINCULO, kVinculoCliente);
    EXPECT_EQ(nova.DT_VALIDADE_INI, QDate(2026, 3, 10));
    EXPECT_EQ(nova.DT_VALIDADE_FIM, QDate(9999, 1, 1));
    const struct {
        const char *caso;
        QDate fim;
        bool aceita;
    } casos[] = {
        {"a day before", QDate(2026, 3, 9), false},
        {"the same day", QDate(2026, 3, 10), true},
        {"a day after", QDate(2026, 3, 11), true},
    };
    // Advances only after a save, so each accepted row gets its own customer: 100 is refused, then
    // accepted, and the third case uses 101. With one fixed customer the third case would be
    // refused as a repetition, not judged on its dates.
    int cliente = 0;
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caso);
        ConfigCliente r = nova;
        r.COD_CLI = 100 + cliente;
        r.COD_PAGTO = u"Z000"_s;
        r.DT_VALIDADE_FIM = c.fim;
        const auto recusa = GravaConfigCliente(f.db(), r, true);
        EXPECT_EQ(!recusa, c.aceita);
        if (recusa) {
            EXPECT_EQ(recusa->mensagem, u"Data validade inicial maior que data validade final!"_s);
        } else {
            ++cliente;
        }
    }
    EXPECT_EQ(f.contagem(u"VD_PRODUTO_CONDPAGTO"_s), 2);
}

TEST(ConfigComercial, ACustomerConfigurationIsCheckedInTheWindowsOrderAndNeverRepeated)
{
    CadastrosComerciaisDb f;
    ConfigCliente cliente = NovaConfigCliente(f.db());
    cliente.COD_PAGTO = u"Z000"_s;
    // Copied before cliente receives its customer code, so centro goes through the test identified
    // by branch and product. The link type is switched first and the branch and product are filled
    // in afterwards.
    ConfigCliente centro = cliente;
    MudaVinculoConfigCliente(centro, kVinculoCentroProduto);
    centro.COD_FIL = u"C01"_s;
    centro.COD_PROD = 10;
    // Each case is a copy with one field emptied, made by a lambda that is called on the spot, so
    // the two base rows stay complete for the saves that follow.
    const struct {
        const char *caso;
        ConfigCliente r;
        const char *mensagem;
    } casos[] = {
        {"customer missing", [&] { auto r = cliente; r.COD_CLI.reset(); return r; }(),
         "Informe o cliente!"},
        {"centre missing", [&] { auto r = centro; r.COD_FIL.clear(); return r; }(),
         "Informe o Centro de Distribuição!"},
        {"product missing", [&] { auto r = centro; r.COD_PROD.reset(); return r; }(),
         "Informe o produto!"},
        {"condition missing", [&] { auto r = centro; r.COD_PAGTO.clear(); return r; }(),
         "Informe a condição de pagamento!"},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caso);
        const auto recusa = GravaConfigCliente(f.db(), c.r, true);
        ASSERT_TRUE(recusa);
        EXPECT_EQ(recusa->mensagem, QString::fromUtf8(c.mensagem));
    }
    cliente.COD_CLI = 100;
    ASSERT_FALSE(GravaConfigCliente(f.db(), cliente, true));
    ASSERT_FALSE(GravaConfigCliente(f.db(), centro, true));
    // Both kinds of link are tried again unchanged. The true flag asks for a new row, which is
    // what makes the repetition an error; the same row passed with false further down is an edit
    // and is accepted.
    for (const ConfigCliente &repetida : {cliente, centro}) {
        const auto recusa = GravaConfigCliente(f.db(), repetida, true);
        ASSERT_TRUE(recusa);
        EXPECT_EQ(recusa->mensagem, u"Não é permitido cadastrar Configuração Comercial de Clientes"
                                    " repetida! Operação cancelada."_s);
    }
    // The centre's product on another condition is another row; an edit changes the validity.
    ConfigCliente outra = centro;
    // Only the payment condition changes, from Z000 to Z030, which shows that the condition is
    // part of what makes a row unique.
    outra.COD_PAGTO = u"Z030"_s;
    EXPECT_FALSE(GravaConfigCliente(f.db(), outra, true));
    centro.DT_VALIDADE_FIM = QDate(2026, 12, 31);
    EXPECT_FALSE(GravaConfigCliente(f.db(), centro, false));
    // Both filters are needed to reach one row: the Z030 row shares the link type, and the
    // customer's row shares the condition Z000.
    EXPECT_EQ(f.db().scalar(u"SELECT DT_VALIDADE_FIM FROM VD_PRODUTO_CONDPAGTO WHERE"
                            " TIPO_VINCULO = 1 AND COD_PAGTO = 'Z000'"_s)
                  .toDate(),
              QDate(2026, 12, 31));
    // The three rows are the customer's, the centre's on Z000 and the centre's on Z030. The edit
    // added none, and the deletion below removes just the customer's.
    EXPECT_EQ(f.contagem(u"VD_PRODUTO_CONDPAGTO"_s), 3);
    ExcluiConfigCliente(f.db(), cliente);
    EXPECT_EQ(f.contagem(u"VD_PRODUTO_CONDPAGTO"_s), 2);
}

TEST(ConfigComercial, ABranchOnceAndOnlyTheCurrentCompanysRowsListed)
{
    CadastrosComerciaisDb f;
    EXPECT_EQ(GravaConfigFilial(f.db(), {}, true)->mensagem, u"Informe a filial!"_s);
    ASSERT_FALSE(GravaConfigFilial(f.db(), {2, u"S"_s}, true));
    // The second attempt carries N where the first had S and is still refused: the branch alone
    // decides what counts as a repetition.
    EXPECT_EQ(GravaConfigFilial(f.db(), {2, u"N"_s}, true)->mensagem,
              u"Filial informada já possui uma configuração! Operação cancelada."_s);
    // Branch 9 is company 2's.
    EXPECT_THROW(GravaConfigFilial(f.db(), {9, u"S"_s}, true), Error);
    // Written with plain SQL because GravaConfigFilial, as just shown, throws for a branch of
    // another company. Without this row the searches below would have nothing foreign to leave
    // out.
    f.db().exec(u"INSERT INTO AFVC_CONFIG_FILIAL (COD_EMP, COD_DIV, HAB_SUG_CLASSE_POR_PRODUTO)"
                " VALUES (2, 9, 'S')"_s);
    ASSERT_FALSE(GravaConfigFilial(f.db(), {1, u"N"_s}, true));
    db::Dataset lista(f.db());
    // The search for code 9 has to come back empty although a row with that code exists, since it
    // belongs to company 2.
    const struct {
        const char *caso;
        PesquisaComercial p;
        QList<int> filiais;
    } casos[] = {
        {"every row", {.todos = true}, {1, 2}},
        {"by corporate name", {.opcao = 2, .texto = u"sul"_s}, {2}},
        {"by code", {.opcao = 1, .texto = u"9"_s}, {}},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caso);
        // One dataset serves all the searches, each call replacing the rows of the previous one.
        PesquisaConfigFilial(lista, c.p);
        QList<int> filiais;
        for (lista.First(); !lista.Eof(); lista.Next())
            filiais << lista.FieldByName(u"COD_DIV"_s).AsInteger();
        // Sorted before comparing, so the test checks which branches are listed and not their
        // order.
        std::sort(filiais.begin(), filiais.end());
        EXPECT_EQ(filiais, c.filiais);
    }
}

TEST(ConfigComercial, APriceListWithAConfigurationIsOfferedOnlyToItsOwnRow)
{
    CadastrosComerciaisDb f;
    // Reduces the offered lists to their codes, the first of each pair, so the comparisons do not
    // depend on the second.
    auto codigos = [](const QList<QPair<QString, QString>> &listas) {
        QStringList c;
        for (const auto &l : listas)
            c << l.first;
        return c;
    };
    // A missing list and a rule of 0 are reported as refusals with a message, while an unknown
    // list or the rule 5, further down, raises an Error.
    EXPECT_EQ(GravaConfigVerba(f.db(), {0, {}, 1}).recusa->mensagem,
              u"Informe a lista de preço para a configuração!"_s);
    EXPECT_EQ(GravaConfigVerba(f.db(), {0, u"L1"_s, 0}).recusa->mensagem,
              u"Informe a regra de aplicação da configuração!"_s);
    const ResultadoConfigVerba primeira = GravaConfigVerba(f.db(), {0, u"L1"_s, 4});
    ASSERT_FALSE(primeira.recusa);
    // The code is sent as 0 and assigned on saving. The failed attempts that follow use up no
    // number, as the next saved row gets 2.
    EXPECT_EQ(primeira.COD_CONFIG, 1);
    // With false, both lists are offered regardless of use. With true, L1 drops out because it now
    // has a configuration, unless it is passed as the third argument, as when its own row is being
    // edited.
    EXPECT_EQ(codigos(ListasPrecoVerba(f.db(), false, {})), (QStringList{u"L1"_s, u"L2"_s}));
    EXPECT_EQ(codigos(ListasPrecoVerba(f.db(), true, {})), QStringList{u"L2"_s});
    EXPECT_EQ(codigos(ListasPrecoVerba(f.db(), true, u"L1"_s)), (QStringList{u"L1"_s, u"L2"_s}));
    // A second row of one list is refused by the table even past the lookup.
    EXPECT_THROW(GravaConfigVerba(f.db(), {0, u"L1"_s, 2}), std::exception);
    EXPECT_THROW(GravaConfigVerba(f.db(), {0, u"L9"_s, 2}), Error);
    EXPECT_THROW(GravaConfigVerba(f.db(), {0, u"L2"_s, 5}), Error);
    EXPECT_EQ(GravaConfigVerba(f.db(), {0, u"L2"_s, 3}).COD_CONFIG, 2);
    db::Dataset lista(f.db());
    PesquisaConfigVerba(lista, {.todos = true});
    // Fatal on a mismatch, as the lines below step through exactly two rows. Unlike the branch
    // test, this one reads them in the order the search returns, so a change in that order would
    // fail here.
    ASSERT_EQ(lista.RecordCount(), 2);
    lista.First();
    EXPECT_EQ(lista.FieldByName(u"REGRA_TRAD"_s).AsString(), u"NÃO GERA"_s);
    lista.Next();
    EXPECT_EQ(lista.FieldByName(u"REGRA_TRAD"_s).AsString(), u"ACIMA E ABAIXO"_s);
}

} // namespace
} // namespace tarvo::salesforce
