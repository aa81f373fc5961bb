#include "barcode/restricoes_validade.h"

#include "barcode/barcode_schema.h"
#include "framework/app/app_schema.h"
#include "framework/core/errors.h"
#include "framework/db/database.h"
#include "framework/testing/failing_table.h"
#include "framework/testing/test_database.h"

#include <gtest/gtest.h>

using namespace tarvo;
using namespace tarvo::barcode;
using namespace Qt::StringLiterals;

namespace {

// User 5 holds the restrictions' rights (menu 1, item 4) in company 1.
struct RestricoesFixture {
    tarvo::testing::TestDatabase t{{app::registerAppSchema, registerBarcodeSchema}};
    db::Database &db = t.db();
    RestricoesFixture()
    {
        db.exec(u"INSERT INTO TUSUARIOS_MENU (COD_EMPRESA, COD_USER, SISTEMA, MENU, ITEM, INCLUIR,"
                " ALTERAR, EXCLUIR) VALUES (1, 5, 'ZodeZev', 1, 4, 'S', 'S', 'S')"_s);
    }
    static GravacaoRestricaoValidade nova(QList<ItemRestricaoValidade> itens)
    {
        GravacaoRestricaoValidade g;
        g.empresa = 1;
        g.codCli = 40;
        g.itens = std::move(itens);
        g.usuario = 5;
        g.apelidoUsuario = u"ANA"_s;
        return g;
    }
    int conta(const QString &tabela) { return db.scalar(u"SELECT COUNT(*) FROM "_s + tabela).toInt(); }
};

TEST(RestricoesValidade, TheItemsChecks)
{
    const QList<ItemRestricaoValidade> outros{{4567, 50}};
    const struct {
        int tipo;
        ItemRestricaoValidade item;
        const char16_t *recusa;
    } casos[] = {
        {0, {0, 10}, u"Informe o produto!"},
        {1, {0, 10}, u"Informe o fabricante!"},
        {2, {0, 10}, u"Informe a classe!"},
        {0, {9, 0}, u"O percentual mínimo de vida útil do produto permitido deve ser maior que zero!"},
        {0, {9, -1}, u"O percentual mínimo de vida útil do produto permitido deve ser maior que zero!"},
        {0, {9, 0.01}, u""},
        {0, {4567, 10}, u"Produto já cadastrado para este cliente!"},
        {1, {4567, 10}, u"Fabricante já cadastrado para este cliente!"},
        {2, {4567, 10}, u"Classe já cadastrada para este cliente!"},
    };
    for (const auto &c : casos)
        EXPECT_EQ(RecusaItemRestricaoValidade(c.tipo, c.item, outros), QString::fromUtf16(c.recusa))
            << c.tipo << " " << c.item.codigo << " " << c.item.percMin;
}

TEST(RestricoesValidade, HeaderAndItemsAreSavedAndDeletedTogether)
{
    RestricoesFixture f;
    GravacaoRestricaoValidade semCliente = RestricoesFixture::nova({{4567, 10}});
    semCliente.codCli = 0;
    EXPECT_EQ(GravaRestricaoValidade(f.db, semCliente), u"Informe o cliente!"_s);
    EXPECT_EQ(GravaRestricaoValidade(f.db, RestricoesFixture::nova({})),
              u"Informe ao menos um item para restrição de validade!"_s);
    EXPECT_EQ(GravaRestricaoValidade(f.db, RestricoesFixture::nova({{4567, 10}, {4567, 20}})),
              u"Produto já cadastrado para este cliente!"_s);
    EXPECT_EQ(f.conta(u"LG_CODEBAR_RESTRICOES_VALIDADE"_s), 0);

    // An item the database refuses takes the header back with it.
    {
        tarvo::testing::FalhaAoGravar falha(f.db, u"LG_CODEBAR_RESTRICOES_VALIDADE_ITENS"_s,
                                            u"disco cheio"_s);
        EXPECT_ANY_THROW(GravaRestricaoValidade(f.db, RestricoesFixture::nova({{4567, 10}})));
    }
    EXPECT_EQ(f.conta(u"LG_CODEBAR_RESTRICOES_VALIDADE"_s), 0);

    ASSERT_EQ(GravaRestricaoValidade(f.db, RestricoesFixture::nova({{4567, 10}, {4568, 0.01}})),
              QString());
    EXPECT_EQ(f.conta(u"LG_CODEBAR_RESTRICOES_VALIDADE_ITENS"_s), 2);
    // A second restriction of that customer and type is refused; another type is taken.
    EXPECT_EQ(GravaRestricaoValidade(f.db, RestricoesFixture::nova({{1, 10}})),
              u"Restrição de validade já cadastrada para este cliente e tipo!"_s);
    GravacaoRestricaoValidade classe = RestricoesFixture::nova({{4567, 30}});
    classe.tipo = 2;
    EXPECT_EQ(GravaRestricaoValidade(f.db, classe), QString());

    ExcluiRestricaoValidade(f.db, 1, 40, 0, 5);
    EXPECT_EQ(f.conta(u"LG_CODEBAR_RESTRICOES_VALIDADE"_s), 1);
    EXPECT_EQ(f.conta(u"LG_CODEBAR_RESTRICOES_VALIDADE_ITENS"_s), 1);
    EXPECT_THROW(ExcluiRestricaoValidade(f.db, 1, 40, 2, 6), Error);
}

} // namespace
