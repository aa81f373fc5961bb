#include "purchasing/cadastro_compradores.h"
#include "purchasing/credencial_senha.h"
#include "purchasing/tests/purchasing_fixture.h"
#include "receipt/tdm_compras2.h"
#include "framework/testing/two_workstations.h"

#include <gtest/gtest.h>

#include <QSqlQuery>

#include <atomic>

using namespace tarvo;
using namespace tarvo::purchasing;
using namespace Qt::StringLiterals;
using Fixture = tarvo::purchasing::testing::PurchasingFixture;

namespace {

TEST(PurchasingCredential, UpperCasedThenHashedAndCheckedEitherCase)
{
    setPasswordHashLimits(minimumPasswordHashLimits());
    const QString credencial = GeraCredencialSenha(u"abc"_s);
    // A salted hash's text may hold "abc" by chance, never the typed form with its mark.
    EXPECT_FALSE(GeraCredencialSenha(u"ab#c"_s).contains(u"ab#c"_s, Qt::CaseInsensitive));
    EXPECT_TRUE(ConfereSenha(u"ABC"_s, credencial));
    EXPECT_TRUE(ConfereSenha(u"abc"_s, credencial));
    EXPECT_FALSE(ConfereSenha(u"ABD"_s, credencial));
    EXPECT_FALSE(ConfereSenha(QString(), QString()));
    EXPECT_FALSE(ConfereSenha(u"ABC"_s, QString()));
}

struct Registers : Fixture {
    receipt::Tdm_compras2 dm{db};

    Registers()
    {
        db.exec(u"DELETE FROM CC_COMPRADOR"_s);
        for (int user = 2; user <= 7; ++user)
            db.exec(u"INSERT INTO TUSUARIOS (COD_EMPRESA, COD_USER, NOME, APELIDO) VALUES "
                    "(1, ?, ?, 'U')"_s,
                    {user, u"USUARIO %1"_s.arg(user)});
        dm.adodtsComprador.Open();
    }

    void novoComprador(int user, const QVariant &alcadaMes = 5000.0)
    {
        db::Dataset &c = dm.adodtsComprador;
        c.Append();
        c.FieldByName(u"ATIVO"_s).SetValue(u"S"_s);
        c.FieldByName(u"NOME"_s).SetValue(u"COMPRADOR %1"_s.arg(user));
        c.FieldByName(u"COD_USER"_s).SetValue(user);
        c.FieldByName(u"ALCADA_PEDIDO"_s).SetValue(1000.0);
        c.FieldByName(u"ALCADA_POR_MES"_s).SetValue(alcadaMes);
    }
};

TEST(BuyerRegister, RequiredFieldsInTheirOrder)
{
    Registers r;
    r.novoComprador(2, QVariant());
    RecusaCadastro recusa = GravaCadastro(r.db, TipoCadastro::Comprador, r.dm.adodtsComprador,
                                          u"abc"_s, 1);
    EXPECT_EQ(recusa.mensagem, u"Informe a alçada mensal de compra!"_s);
    EXPECT_EQ(recusa.campo, CampoCadastro::AlcadaMes);
    r.dm.adodtsComprador.FieldByName(u"ALCADA_POR_MES"_s).SetValue(10.0);
    recusa = GravaCadastro(r.db, TipoCadastro::Comprador, r.dm.adodtsComprador, QString(), 1);
    EXPECT_EQ(recusa.mensagem, u"Informe a senha do comprador!"_s);
    EXPECT_EQ(r.count(u"SELECT COUNT(*) FROM CC_COMPRADOR"_s), 0);
    EXPECT_EQ(r.dm.adodtsComprador.State(), db::DatasetState::Insert);
}

TEST(BuyerRegister, CodesRunAcrossCompaniesAndOneBuyerPerUserAndCompany)
{
    Registers r;
    for (int user = 2; user <= 6; ++user) {
        r.novoComprador(user);
        ASSERT_FALSE(GravaCadastro(r.db, TipoCadastro::Comprador, r.dm.adodtsComprador,
                                   u"abc"_s, 1));
    }
    r.novoComprador(2);
    EXPECT_EQ(GravaCadastro(r.db, TipoCadastro::Comprador, r.dm.adodtsComprador, u"x"_s, 1)
                  .mensagem,
              u"Já existe um comprador vinculado ao usuário informado!"_s);
    r.dm.adodtsComprador.Cancel();
    // The same user in another company.
    r.novoComprador(2);
    ASSERT_FALSE(GravaCadastro(r.db, TipoCadastro::Comprador, r.dm.adodtsComprador, u"abc"_s, 2));
    QSqlQuery q = r.db.exec(u"SELECT COD_EMP, COD_COMPRADOR FROM CC_COMPRADOR ORDER BY "
                            "COD_COMPRADOR"_s);
    QList<QPair<int, int>> codigos;
    while (q.next())
        codigos << qMakePair(q.value(0).toInt(), q.value(1).toInt());
    EXPECT_EQ(codigos, (QList<QPair<int, int>>{{1, 1}, {1, 2}, {1, 3}, {1, 4}, {1, 5}, {2, 6}}));
}

TEST(BuyerRegister, PasswordKeptAsCredentialAndKeptWhenLeftBlank)
{
    Registers r;
    r.novoComprador(2);
    ASSERT_FALSE(GravaCadastro(r.db, TipoCadastro::Comprador, r.dm.adodtsComprador, u"abc"_s, 1));
    const QString credencial =
        r.db.scalar(u"SELECT SENHA FROM CC_COMPRADOR WHERE COD_COMPRADOR = 1"_s).toString();
    EXPECT_NE(credencial, u"ABC"_s);
    EXPECT_TRUE(ConfereSenhaCadastro(r.db, TipoCadastro::Comprador, 1, 1, u"ABC"_s));
    // No dataset of the module holds the credential.
    EXPECT_EQ(r.dm.adodtsComprador.FindField(u"SENHA"_s), nullptr);
    r.dm.AbreUsuarios();
    EXPECT_EQ(r.dm.adodtsLckUsuario.fieldNames(),
              (QStringList{u"COD_USER"_s, u"NOME"_s, u"APELIDO"_s}));

    // Editing without a password keeps it (the row found is the one edited); a new one replaces it.
    r.dm.adodtsComprador.Locate(u"COD_COMPRADOR"_s, 1);
    r.dm.adodtsComprador.Edit();
    r.dm.adodtsComprador.FieldByName(u"TELEFONE"_s).SetValue(u"3333"_s);
    ASSERT_FALSE(GravaCadastro(r.db, TipoCadastro::Comprador, r.dm.adodtsComprador, QString(), 1));
    EXPECT_TRUE(ConfereSenhaCadastro(r.db, TipoCadastro::Comprador, 1, 1, u"abc"_s));
    r.dm.adodtsComprador.Edit();
    ASSERT_FALSE(GravaCadastro(r.db, TipoCadastro::Comprador, r.dm.adodtsComprador, u"novo"_s, 1));
    EXPECT_FALSE(ConfereSenhaCadastro(r.db, TipoCadastro::Comprador, 1, 1, u"abc"_s));
    EXPECT_TRUE(ConfereSenhaCadastro(r.db, TipoCadastro::Comprador, 1, 1, u"NOVO"_s));
}

TEST(AuthoriserRegister, LimitOptionalAndDeletionRefusedWhenARequisitionNamesIt)
{
    Registers r;
    r.dm.adodtsAutorizador.Open();
    db::Dataset &a = r.dm.adodtsAutorizador;
    a.Append();
    a.FieldByName(u"NOME"_s).SetValue(u"CHEFE"_s);
    a.FieldByName(u"COD_USER"_s).SetValue(3);
    a.FieldByName(u"ATIVO"_s).SetValue(u"S"_s);
    ASSERT_FALSE(GravaCadastro(r.db, TipoCadastro::Autorizador, a, u"xyz"_s, 1));
    EXPECT_EQ(a.FieldByName(u"COD_AUTORIZ"_s).AsInteger(), 1);
    r.db.exec(u"INSERT INTO CC_REQUISICAO (COD_EMP, COD_REQ, COD_AUTORIZ) VALUES (2, 1, 1)"_s);
    EXPECT_EQ(VerificaUsoAutorizador(r.db, 1, 1), QString());
    r.db.exec(u"INSERT INTO CC_REQUISICAO (COD_EMP, COD_REQ, COD_AUTORIZ) VALUES (1, 1, 1)"_s);
    EXPECT_EQ(VerificaUsoAutorizador(r.db, 1, 1),
              u"Autorizador já utilizado dentro do módulo de Compras!\nExclusão não permitida!"_s);

    r.dm.VerificaAutorizador(1, 3);
    EXPECT_EQ(r.dm.adodtsVerifAutorizador.RecordCount(), 1);
    r.dm.VerificaComprador(1, 3);
    EXPECT_TRUE(r.dm.adodtsVerifComprador.IsEmpty());
}

TEST(BuyerRegister, TwoWorkstationsTyingOneUserLeaveOneBuyer)
{
    if (!tarvo::testing::TestDatabase::onPostgres())
        GTEST_SKIP() << "SQLite serialises writers itself; the row locks are PostgreSQL's";
    Registers r;
    std::atomic<int> recusas = 0;
    tarvo::testing::onTwoWorkstations(r.t, u"comprador"_s, [&](int n, db::Database &db) {
        receipt::Tdm_compras2 dm(db);
        dm.adodtsComprador.Open();
        db::Dataset &c = dm.adodtsComprador;
        c.Append();
        c.FieldByName(u"NOME"_s).SetValue(u"COMPRADOR %1"_s.arg(n));
        c.FieldByName(u"COD_USER"_s).SetValue(2);
        c.FieldByName(u"ATIVO"_s).SetValue(u"S"_s);
        c.FieldByName(u"ALCADA_PEDIDO"_s).SetValue(1.0);
        c.FieldByName(u"ALCADA_POR_MES"_s).SetValue(1.0);
        if (GravaCadastro(db, TipoCadastro::Comprador, c, u"abc"_s, 1))
            ++recusas;
    });
    EXPECT_EQ(recusas.load(), 1);
    EXPECT_EQ(r.count(u"SELECT COUNT(*) FROM CC_COMPRADOR WHERE COD_EMP = 1 AND COD_USER = 2"_s), 1);
}

} // namespace
