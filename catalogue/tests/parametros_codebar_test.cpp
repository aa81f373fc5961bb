#include "catalogue/parametros_codebar.h"

#include "catalogue/catalogue_schema.h"
#include "framework/app/app_schema.h"
#include "framework/core/errors.h"
#include "framework/core/password_hash.h"
#include "framework/db/database.h"
#include "framework/testing/failing_table.h"
#include "framework/testing/test_database.h"
#include "stock/stock_schema.h"

#include <gtest/gtest.h>

using namespace tarvo;
using namespace tarvo::catalogue;
using namespace Qt::StringLiterals;
using tarvo::testing::TestDatabase;

namespace {

struct Fixture {
    TestDatabase t{{app::registerAppSchema, stock::registerStockSchema, registerCatalogueSchema}};
    db::Database &db = t.db();

    Fixture()
    {
        setPasswordHashLimits(minimumPasswordHashLimits());
        // User 5 may do everything; user 6 may only alter.
        db.exec(u"INSERT INTO TUSUARIOS_MENU (COD_EMPRESA, COD_USER, SISTEMA, MENU, ITEM, INCLUIR,"
                " ALTERAR, EXCLUIR) VALUES (1, 5, 'ZodeZev', 1, 2, 'S', 'S', 'S'),"
                " (1, 6, 'ZodeZev', 1, 2, 'N', 'S', 'N')"_s);
    }
    ~Fixture() { setPasswordHashLimits(defaultPasswordHashLimits()); }

    static GravacaoParametrosCodeBar nova(int filial)
    {
        GravacaoParametrosCodeBar g;
        g.empresa = 1;
        g.filial = filial;
        g.valores = PadroesParametrosCodeBar();
        g.usuario = 5;
        g.apelidoUsuario = u"ANA"_s;
        return g;
    }

    QVariant coluna(const QString &nome, int filial = 1)
    {
        return db.scalar(u"SELECT "_s + nome +
                             u" FROM LG_CODEBAR_PARAM WHERE COD_EMP = 1 AND COD_DIV = ?"_s,
                         {filial});
    }
    int contagem(const QString &tabela)
    {
        return db.scalar(u"SELECT COUNT(*) FROM "_s + tabela).toInt();
    }
};

TEST(ParametrosCodeBar, ANewRowGetsEveryDefaultAndNullsElsewhere)
{
    Fixture f;
    GravacaoParametrosCodeBar g = Fixture::nova(3);
    g.pallets = {{u"PBR"_s, 25.5}};
    g.empilhadeiras = {{u"HYSTER"_s, 3200}};
    ASSERT_TRUE(GravaParametrosCodeBar(f.db, g).mensagem.isEmpty());
    const QVariantMap padroes = PadroesParametrosCodeBar();
    for (auto it = padroes.cbegin(); it != padroes.cend(); ++it)
        EXPECT_EQ(f.coluna(it.key(), 3).toString(), it.value().toString()) << it.key().toStdString();
    for (const char *nula : {"OBRIGA_NF_SERIE_CONFERENCIA", "MODELO_ETIQUETA", "COD_FORN",
                             "SENHA_LIMPAR_PROD_PED", "USUARIO_ALT"})
        EXPECT_TRUE(f.coluna(QString::fromLatin1(nula), 3).isNull()) << nula;
    EXPECT_EQ(f.coluna(u"USUARIO_CAD"_s, 3).toString(), u"ANA"_s);
    EXPECT_FALSE(f.coluna(u"DT_HR_CAD"_s, 3).isNull());
    // The pallet typed while creating is written with the chosen branch.
    EXPECT_EQ(f.db.scalar(u"SELECT COD_DIV FROM LG_CODEBAR_PARAM_PALLET WHERE TIPO = 'PBR'"_s)
                  .toInt(),
              3);
    EXPECT_EQ(f.contagem(u"LG_CODEBAR_PARAM_EMPILHADEIRA"_s), 1);
}

TEST(ParametrosCodeBar, TheRefusalsBeforeTheSaveWriteNothing)
{
    Fixture f;
    GravacaoParametrosCodeBar semFilial = Fixture::nova(1);
    semFilial.filial.reset();
    const RecusaParametrosCodeBar r1 = GravaParametrosCodeBar(f.db, semFilial);
    EXPECT_EQ(r1.mensagem, u"Informe a Filial."_s);
    EXPECT_EQ(r1.campo, CampoParametrosCodeBar::Filial);

    GravacaoParametrosCodeBar semSenha = Fixture::nova(1);
    semSenha.valores.insert(u"EXIGE_SENHA_LIMPAR_PROD_PED"_s, u"S"_s);
    semSenha.pallets = {{u"PBR"_s, 25}};
    const RecusaParametrosCodeBar r2 = GravaParametrosCodeBar(f.db, semSenha);
    EXPECT_EQ(r2.mensagem,
              u"Informe a senha para a limpeza de peso - Conf. Peso Produto x Pedido"_s);
    EXPECT_EQ(r2.campo, CampoParametrosCodeBar::SenhaLimparProdPed);
    EXPECT_EQ(f.contagem(u"LG_CODEBAR_PARAM"_s), 0);
    EXPECT_EQ(f.contagem(u"LG_CODEBAR_PARAM_PALLET"_s), 0);

    // With the password typed it saves; altering later without typing keeps it.
    semSenha.senhaLimparProdPed = u"Limpa"_s;
    ASSERT_TRUE(GravaParametrosCodeBar(f.db, semSenha).mensagem.isEmpty());
    const QString hash = f.coluna(u"SENHA_LIMPAR_PROD_PED"_s).toString();
    GravacaoParametrosCodeBar altera = semSenha;
    altera.novo = false;
    altera.senhaLimparProdPed.clear();
    altera.usuario = 6;
    ASSERT_TRUE(GravaParametrosCodeBar(f.db, altera).mensagem.isEmpty());
    EXPECT_EQ(f.coluna(u"SENHA_LIMPAR_PROD_PED"_s).toString(), hash);
    EXPECT_EQ(f.coluna(u"USUARIO_ALT"_s).toString(), u"ANA"_s);
    EXPECT_TRUE(VerificaSenhaCodeBar(f.db, 1, 1, SenhaCodeBar::LimparProdPed, u"LIMPA"_s));
}

// The row, its passwords and both tare lists are one write: a row the key refuses, or a
// forklift the database refuses, leaves no pallet.
TEST(ParametrosCodeBar, AFailedRowSaveLeavesNoPallet)
{
    Fixture f;
    ASSERT_TRUE(GravaParametrosCodeBar(f.db, Fixture::nova(1)).mensagem.isEmpty());
    GravacaoParametrosCodeBar segunda = Fixture::nova(1);
    segunda.pallets = {{u"PBR"_s, 25}};
    EXPECT_ANY_THROW(GravaParametrosCodeBar(f.db, segunda));
    EXPECT_EQ(f.contagem(u"LG_CODEBAR_PARAM_PALLET"_s), 0);

    GravacaoParametrosCodeBar altera = segunda;
    altera.novo = false;
    altera.valores.insert(u"GERA_UA"_s, u"S"_s);
    altera.empilhadeiras = {{u"HYSTER"_s, 3200}};
    {
        tarvo::testing::FalhaAoGravar falha(f.db, u"LG_CODEBAR_PARAM_EMPILHADEIRA"_s,
                                            u"disco cheio"_s);
        EXPECT_ANY_THROW(GravaParametrosCodeBar(f.db, altera));
    }
    EXPECT_EQ(f.contagem(u"LG_CODEBAR_PARAM_PALLET"_s), 0);
    EXPECT_EQ(f.coluna(u"GERA_UA"_s).toString(), u"N"_s);
}

TEST(ParametrosCodeBar, RightsAndColumnsAreCheckedAgain)
{
    Fixture f;
    GravacaoParametrosCodeBar g = Fixture::nova(1);
    g.usuario = 6; // may not include
    EXPECT_THROW(GravaParametrosCodeBar(f.db, g), Error);
    EXPECT_EQ(f.contagem(u"LG_CODEBAR_PARAM"_s), 0);

    GravacaoParametrosCodeBar longa = Fixture::nova(1);
    longa.valores.insert(u"NUMERO_REGISTRO_SIF"_s, QString(28, u'9'));
    try {
        GravaParametrosCodeBar(f.db, longa);
        FAIL() << "accepted";
    } catch (const Error &e) {
        EXPECT_TRUE(e.message().contains(u"NUMERO_REGISTRO_SIF"_s)) << e.message().toStdString();
    }
    GravacaoParametrosCodeBar estranha = Fixture::nova(1);
    estranha.valores.insert(u"COD_EMP = 2, GERA_UA"_s, u"S"_s);
    EXPECT_THROW(GravaParametrosCodeBar(f.db, estranha), Error);
    EXPECT_EQ(f.contagem(u"LG_CODEBAR_PARAM"_s), 0);

    ASSERT_TRUE(GravaParametrosCodeBar(f.db, Fixture::nova(1)).mensagem.isEmpty());
    EXPECT_THROW(ExcluiParametrosCodeBar(f.db, 1, 1, 6), Error);
    ExcluiParametrosCodeBar(f.db, 1, 1, 5);
    EXPECT_EQ(f.contagem(u"LG_CODEBAR_PARAM"_s), 0);
}

} // namespace
