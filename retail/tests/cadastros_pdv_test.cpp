/*
 * Exercises three point-of-sale registrations against a seeded database: card acquirers with their
 * branches, cash withdrawal rules per branch, and the operators of a branch with their passwords.
 * Tests build an edit structure, save it, and check both the returned refusal and the rows left in
 * the tables, since a refused or failed save must write nothing. Several cases depend on what
 * earlier ones saved, so their order matters. Later steps also reuse codes that the save wrote
 * back into the structure.
 */
#include "retail/cadastros_pdv.h"

#include "commercial/commercial_schema.h"
#include "framework/app/app_schema.h"
#include "framework/core/password_hash.h"
#include "framework/db/database.h"
#include "framework/testing/failing_table.h"
#include "framework/testing/test_database.h"
#include "receivables/receivables_schema.h"
#include "retail/retail_schema.h"
#include "sales/sales_schema.h"

#include <QSqlQuery>

#include <gtest/gtest.h>

using namespace tarvo;
using namespace tarvo::retail;
using namespace Qt::StringLiterals;
using tarvo::testing::TestDatabase;

namespace {

// Company 1 with branches 1 and 3; company 2 holds acquirer 7, so codes run over the table.
struct CadastrosDb {
    TestDatabase t{{app::registerAppSchema, commercial::registerCommercialSchema,
                    receivables::registerReceivablesSchema, sales::registerSalesSchema,
                    registerRetailSchema}};

    CadastrosDb()
    {
        // Has to run before a test saves operators, because their passwords are hashed during the
        // save and the limits in force then decide the cost of each hash.
        setPasswordHashLimits(minimumPasswordHashLimits());
        db().exec(u"INSERT INTO TDIVISAO (COD_EMP, COD_DIV, RAZAO_SOCIAL) VALUES (1, 1, 'LOJA "
                  "CENTRO'), (1, 3, 'LOJA BAIRRO')"_s);
        db().exec(u"INSERT INTO PV_CREDENCIADORAS_CARTAO (COD_EMP, COD_CRED, DESCRICAO) VALUES "
                  "(2, 7, 'OUTRA')"_s);
    }
    db::Database &db() { return t.db(); }
    // A NULL or non-numeric result also becomes 0, so an expected 0 is meaningful only for queries
    // such as COUNT that always return a number.
    int conta(const QString &sql, const QVariantList &p = {})
    {
        return db().scalar(sql, p).toInt();
    }
};

// Leaves the code unset, so the first save treats the acquirer as new and assigns one.
CredenciadoraEdicao credenciadora(const QString &nome, QList<int> filiais)
{
    CredenciadoraEdicao c;
    c.empresa = 1;
    c.descricao = nome;
    c.filiais = filiais;
    return c;
}

TEST(CredenciadorasTest, BranchTwiceKeepsOneRowWithTheMessage)
{
    QList<int> filiais;
    EXPECT_EQ(PostaFilialCredenciadora(filiais, 3), QString());
    EXPECT_EQ(PostaFilialCredenciadora(filiais, 1), QString());
    // The list goes from {3} to {3, 1}; posting 3 again drops the first entry and appends the new
    // one, giving {1, 3}. The message is a notice, not a refusal, because the branch stays in the
    // list.
    EXPECT_EQ(PostaFilialCredenciadora(filiais, 3),
              u"Filial informada em duplicidade e será removida!"_s);
    EXPECT_EQ(filiais, (QList<int>{1, 3})) << "the earlier row of branch 3 removed";
}

TEST(CredenciadorasTest, SaveRefusalsAndCodesOverTheWholeTable)
{
    CadastrosDb f;
    // The cases are walked by non-const reference because the save takes a modifiable structure.
    // Each expected text joins the message and the page it belongs to with " @", so both are
    // checked at once.
    struct Caso {
        CredenciadoraEdicao c;
        QString esperado;
    } casos[] = {
        {credenciadora(u"  "_s, {1}), u"Informe a descrição! @Detalhes"_s},
        {credenciadora(u"REDE"_s, {}), u"Informe ao menos uma filial! @Detalhes"_s},
        {credenciadora(QString(51, u'X'), {1}),
         u"O campo DESCRICAO excede 50 caracteres. @Detalhes"_s},
    };
    for (Caso &k : casos) {
        const auto r = SalvaCredenciadora(f.db(), k.c, u"ANA"_s);
        ASSERT_TRUE(r.recusa);
        EXPECT_EQ(r.recusa->mensagem + u" @"_s + r.recusa->pagina, k.esperado);
    }
    // Counts company 1 only, since the fixture already holds an acquirer of company 2.
    EXPECT_EQ(f.conta(u"SELECT COUNT(*) FROM PV_CREDENCIADORAS_CARTAO WHERE COD_EMP = 1"_s), 0);

    CredenciadoraEdicao rede = credenciadora(u"REDE"_s, {3, 1});
    rede.codBandeiraPaygo = 4;
    rede.codIntPaygo = u"012"_s;
    const auto r = SalvaCredenciadora(f.db(), rede, u"ANA"_s);
    ASSERT_FALSE(r.recusa);
    // Company 1 has no acquirers yet, so numbering per company would give 1; the 7 held by company
    // 2 makes it 8.
    EXPECT_EQ(r.codigo, 8) << "the highest COD_CRED of every company + 1";
    EXPECT_EQ(f.conta(u"SELECT COUNT(*) FROM PV_CREDENCIADORAS_CARTAO_FILIAL WHERE COD_EMP = 1 "
                      "AND COD_CRED = 8"_s),
              2);

    // Clearing the Pay&Go brand stores none; the branch list is replaced.
    rede.codBandeiraPaygo = 0;
    // The first save put code 8 into the structure, so this second save updates that row instead
    // of adding another. That is why the creating user stays ANA while the changing user becomes
    // BIA, and why branch 1 disappears from the list.
    rede.filiais = {3};
    ASSERT_FALSE(SalvaCredenciadora(f.db(), rede, u"BIA"_s).recusa);
    QSqlQuery q = f.db().exec(u"SELECT COD_BANDEIRA_PAYGO, COD_INT_PAYGO, USUARIO_CAD, "
                              "USUARIO_ALT, ATIVO FROM PV_CREDENCIADORAS_CARTAO WHERE COD_CRED = "
                              "8"_s);
    ASSERT_TRUE(q.next());
    EXPECT_TRUE(q.value(0).isNull());
    EXPECT_EQ(q.value(1).toString(), u"012"_s);
    EXPECT_EQ(q.value(2).toString(), u"ANA"_s);
    EXPECT_EQ(q.value(3).toString(), u"BIA"_s);
    EXPECT_EQ(q.value(4).toString(), u"S"_s);
    EXPECT_EQ(LeCredenciadora(f.db(), 1, 8)->filiais, QList<int>{3});
}

TEST(CredenciadorasTest, BranchRowsFailingKeepNeitherTheAcquirer)
{
    CadastrosDb f;
    // Makes writes to the branch table fail while the acquirer table still accepts them. Declared
    // after the fixture, it is destroyed first, while the database is still open.
    tarvo::testing::FalhaAoGravar falha(f.db(), u"PV_CREDENCIADORAS_CARTAO_FILIAL"_s, u"disco cheio"_s);
    CredenciadoraEdicao c = credenciadora(u"REDE"_s, {1});
    EXPECT_ANY_THROW(SalvaCredenciadora(f.db(), c, u"ANA"_s));
    // The acquirer row must be undone along with the failed branch row, so both writes have to
    // share one transaction; otherwise an acquirer without branches would remain.
    EXPECT_EQ(f.conta(u"SELECT COUNT(*) FROM PV_CREDENCIADORAS_CARTAO WHERE COD_EMP = 1"_s), 0);
}

TEST(CredenciadorasTest, DeleteRefusedWhileAPaymentFormNamesItAndTakesItsBranches)
{
    CadastrosDb f;
    CredenciadoraEdicao usada = credenciadora(u"USADA"_s, {1});
    CredenciadoraEdicao livre = credenciadora(u"LIVRE"_s, {1, 3});
    SalvaCredenciadora(f.db(), usada, u"ANA"_s);
    SalvaCredenciadora(f.db(), livre, u"ANA"_s);
    // Uses the code that the save wrote into the structure; this payment form is what blocks the
    // deletion of the first acquirer but not of the second.
    f.db().exec(u"INSERT INTO PV_FPG (COD_EMP, COD_FPG, DESCRICAO, COD_CRED) VALUES (1, 4, "
                "'CARTAO', ?)"_s,
                {usada.codigo});
    EXPECT_EQ(ExcluiCredenciadora(f.db(), 1, usada.codigo),
              u"Não é possível realizar a exclusão! Credenciadora está vinculada a uma ou mais "
              "formas de pagamento!"_s);
    EXPECT_EQ(ExcluiCredenciadora(f.db(), 1, livre.codigo), QString());
    // The one row left is the acquirer still in use, so the refused deletion changed nothing.
    EXPECT_EQ(f.conta(u"SELECT COUNT(*) FROM PV_CREDENCIADORAS_CARTAO WHERE COD_EMP = 1"_s), 1);
    EXPECT_EQ(f.conta(u"SELECT COUNT(*) FROM PV_CREDENCIADORAS_CARTAO_FILIAL WHERE COD_CRED = ?"_s,
                      {livre.codigo}),
              0);
    // With true, "sad" is found inside USADA regardless of case; with false, text from the middle
    // of the description does not match.
    EXPECT_EQ(PesquisaCredenciadoras(f.db(), 1, u"sad"_s, true).size(), 1);
    EXPECT_EQ(PesquisaCredenciadoras(f.db(), 1, u"sad"_s, false).size(), 0);
}

TEST(ControleSangriaTest, RulesInTheWindowsOrder)
{
    CadastrosDb f;
    // Leaves the rule marked as new, so saving one for a branch that already has a rule is refused
    // as a duplicate.
    const auto regra = [](int filial, double inicio, double bloqueio, int tempo) {
        ControleSangriaEdicao r;
        r.empresa = 1;
        r.filial = filial;
        r.valorInicio = inicio;
        r.valorBloqueio = bloqueio;
        r.tempoBloqueio = tempo;
        return r;
    };
    // The order of the cases counts: the sixth stores a rule for branch 1 and the seventh one for
    // branch 3, which is what the eighth collides with. A block value of 0 means that criterion is
    // unused, so 500, 0 and 30 minutes pass, but a filled value below the start is refused even
    // when a time is given. Equal values, 500 and 500, are accepted.
    struct Caso {
        ControleSangriaEdicao r;
        QString esperado;
    } casos[] = {
        {regra(0, 500, 0, 30), u"Informe a filial!"_s},
        {regra(1, 0, 600, 0), u"Informe o valor R$ para início do alerta!"_s},
        {regra(1, 500, 0, 0), u"Deve ser informado no mínimo um critério para bloqueio da venda!"_s},
        {regra(1, 500, 400, 0), u"O valor do bloqueio deve ser maior que o valor de início!"_s},
        {regra(1, 500, 400, 30), u"O valor do bloqueio deve ser maior que o valor de início!"_s},
        {regra(1, 500, 0, 30), QString()},
        {regra(3, 500, 500, 0), QString()},
        {regra(3, 100, 0, 10), u"Já existe um controle de sangria cadastrado para essa filial!"_s},
    };
    for (const Caso &k : casos)
        EXPECT_EQ(SalvaControleSangria(f.db(), k.r, u"ANA"_s).value_or(QString()), k.esperado)
            << k.r.filial << " " << k.r.valorInicio << " " << k.r.valorBloqueio;

    ControleSangriaEdicao edita = regra(3, 100, 0, 10);
    // These are the same values just refused as a duplicate. Marked as an edit, they replace the
    // stored rule of branch 3, whose start value goes from 500 to 100.
    edita.novo = false;
    EXPECT_FALSE(SalvaControleSangria(f.db(), edita, u"BIA"_s)) << "an edit never asks duplicates";
    const db::RowSet regras = PesquisaControlesSangria(f.db(), 1, QString(), false);
    // Two rows prove that the edit added none; the checks below read the second row, that of
    // branch 3.
    ASSERT_EQ(regras.size(), 2);
    EXPECT_EQ(regras.value(1, u"RAZAO_SOCIAL"_s).toString(), u"LOJA BAIRRO"_s);
    EXPECT_EQ(regras.value(1, u"VALOR_INICIO"_s).toDouble(), 100.0);
    EXPECT_EQ(regras.value(1, u"USUARIO_ALT"_s).toString(), u"BIA"_s);
    EXPECT_EQ(PesquisaControlesSangria(f.db(), 1, u"3"_s, false).size(), 1);
}

FilialPdvEdicao filialComUsuarios(int quantos)
{
    FilialPdvEdicao f;
    f.empresa = 1;
    f.filial = 1;
    for (int i = 0; i < quantos; ++i) {
        // The next code is worked out from the operators already in the structure, so each one
        // must be appended before the following is created; otherwise they would share a code.
        // Three calls give codes 1, 2 and 3 with passwords abc1, abc2 and abc3.
        UsuarioPdv u = NovoUsuarioPdv(f);
        u.nome = u"OPERADOR %1"_s.arg(u.codigo);
        u.senhas[u"SENHA"_s] = u"abc%1"_s.arg(u.codigo);
        f.usuarios << u;
    }
    return f;
}

TEST(UsuariosPdvTest, UserChecksInOrder)
{
    // Pairs each special password with its percentage limit, because a limit is demanded only when
    // the matching password is filled in.
    const auto usuario = [](const QString &nome, const QString &senha, const QString &vrUnit,
                            double percVrUnit, const QString &desc, double percDesc) {
        UsuarioPdv u;
        u.nome = nome;
        u.senhas[u"SENHA"_s] = senha;
        u.senhas[u"SENHA_DESBLOQ_VRUNIT"_s] = vrUnit;
        u.senhas[u"SENHA_DESC_INCOND"_s] = desc;
        u.percLimiteAltVrUnit = percVrUnit;
        u.percLimiteDescIncond = percDesc;
        return u;
    };
    // The third and fourth cases differ only in the unit price password: with it a limit of 0 is
    // refused, without it the same 0 passes. The discount limit must be above 0 and may reach
    // exactly 100, while 100.01 is too much.
    struct Caso {
        UsuarioPdv u;
        QString esperado;
    } casos[] = {
        {usuario(u" "_s, u"1"_s, {}, 0, {}, 0), u"Informe o nome!"_s},
        {usuario(u"ANA"_s, u" "_s, {}, 0, {}, 0), u"Informe a senha!"_s},
        {usuario(u"ANA"_s, u"1"_s, u"9"_s, 0, {}, 0),
         u"O percentual para alteração de valor unitário deve ser maior que zero!"_s},
        {usuario(u"ANA"_s, u"1"_s, {}, 0, {}, 0), QString()},
        {usuario(u"ANA"_s, u"1"_s, {}, 0, u"9"_s, 0),
         u"O percentual limite de desconto incondicional deve ser maior que zero!"_s},
        {usuario(u"ANA"_s, u"1"_s, {}, 0, u"9"_s, 100.01),
         u"O percentual limite de desconto incondicional não pode ser maior que 100!"_s},
        {usuario(u"ANA"_s, u"1"_s, u"8"_s, 5, u"9"_s, 100), QString()},
    };
    for (const Caso &k : casos) {
        const auto r = ValidaUsuarioPdv(k.u);
        EXPECT_EQ(r ? r->mensagem : QString(), k.esperado) << k.u.nome.toStdString();
    }
}

TEST(UsuariosPdvTest, NextCodeAfterRemovingUserTwoOfThreeIsFour)
{
    CadastrosDb f;
    FilialPdvEdicao filial = filialComUsuarios(3);
    // The second argument is a position in the list, not a code: position 1 holds operator 2.
    // Codes 1 and 3 remain, and the next is the highest plus one, not the number of operators plus
    // one, which would repeat 3.
    ASSERT_EQ(RemoveUsuarioPdv(f.db(), filial, 1), RemocaoUsuarioPdv::Removido);
    EXPECT_EQ(NovoUsuarioPdv(filial).codigo, 4);
    ASSERT_FALSE(SalvaFilialPdv(f.db(), filial, u"ANA"_s).recusa);

    // In the stored registration as well: remove user 3, the next is still 4.
    FilialPdvEdicao salva{1, 1, false, UsuariosFilialPdv(f.db(), 1, 1)};
    // The stored list now holds codes 1 and 3, so position 1 is operator 3. His code still counts
    // after the removal although 1 is the highest left active, and the new operator gets 4 instead
    // of a reused 3.
    ASSERT_EQ(RemoveUsuarioPdv(f.db(), salva, 1), RemocaoUsuarioPdv::Removido);
    UsuarioPdv novo = NovoUsuarioPdv(salva);
    EXPECT_EQ(novo.codigo, 4);
    novo.nome = u"NOVO"_s;
    novo.senhas[u"SENHA"_s] = u"x"_s;
    salva.usuarios << novo;
    ASSERT_FALSE(SalvaFilialPdv(f.db(), salva, u"ANA"_s).recusa);
    // The removal and the new operator reach the table in the same save, leaving 1 and 4.
    QSqlQuery q = f.db().exec(u"SELECT COD_USUARIO FROM PV_FILIAL_PDV_USUARIOS ORDER BY 1"_s);
    QList<int> codigos;
    while (q.next())
        codigos << q.value(0).toInt();
    EXPECT_EQ(codigos, (QList<int>{1, 4}));
    EXPECT_EQ(PesquisaFiliaisPdv(f.db(), 1, QString(), false).value(0, u"FILIAL_DESC"_s),
              u"LOJA CENTRO"_s);
}

TEST(UsuariosPdvTest, SecondRegistrationAndUsersWithSalesAndAllInactive)
{
    CadastrosDb f;
    FilialPdvEdicao primeira = filialComUsuarios(2);
    ASSERT_FALSE(SalvaFilialPdv(f.db(), primeira, u"ANA"_s).recusa);
    // Built as a new registration for the same branch 1, which already has one, so it must be
    // refused. Structures read back from the database pass false as their third value and are
    // saved without this refusal.
    FilialPdvEdicao segunda = filialComUsuarios(1);
    EXPECT_EQ(SalvaFilialPdv(f.db(), segunda, u"ANA"_s).recusa->mensagem,
              u"Já existe um cadastro de usuários para a filial informada!"_s);

    // Ties a sale to operator 2, who sits at position 1 of the list read below. That alone stops
    // both his removal and the deletion of the whole branch registration.
    f.db().exec(u"INSERT INTO PV_PEDIDO_AUX_CUPOM (COD_EMP, COD_DIV, COD_PED, COD_USUARIO) "
                "VALUES (1, 1, 900, 2)"_s);
    FilialPdvEdicao salva{1, 1, false, UsuariosFilialPdv(f.db(), 1, 1)};
    EXPECT_EQ(RemoveUsuarioPdv(f.db(), salva, 1), RemocaoUsuarioPdv::TemVendas);
    EXPECT_EQ(salva.usuarios.size(), 2);
    EXPECT_FALSE(salva.usuarios[1].removido) << "answering No keeps him in the list";
    EXPECT_EQ(ExcluiFilialPdv(f.db(), 1, 1),
              u"Filial possui usuário(s) relacionado(s) a algum pedido do PDV! Não será possível "
              "sua exclusão!"_s);

    for (UsuarioPdv &u : salva.usuarios)
        u.ativo = u"N"_s;
    const ResultadoSalvaFilialPdv pergunta = SalvaFilialPdv(f.db(), salva, u"ANA"_s);
    EXPECT_TRUE(pergunta.todosInativos);
    EXPECT_EQ(f.conta(u"SELECT COUNT(*) FROM PV_FILIAL_PDV_USUARIOS WHERE ATIVO = 'N'"_s), 0);
    EXPECT_FALSE(SalvaFilialPdv(f.db(), salva, u"ANA"_s, true).todosInativos);
    EXPECT_EQ(f.conta(u"SELECT COUNT(*) FROM PV_FILIAL_PDV_USUARIOS WHERE ATIVO = 'N'"_s), 2);

    // With the sale gone, the deletion refused earlier goes through.
    f.db().exec(u"DELETE FROM PV_PEDIDO_AUX_CUPOM"_s);
    EXPECT_EQ(ExcluiFilialPdv(f.db(), 1, 1), QString());
    EXPECT_EQ(f.conta(u"SELECT COUNT(*) FROM PV_FILIAL_PDV_USUARIOS"_s), 0)
        << "the operators go with their registration";
}

TEST(UsuariosPdvTest, AssignedPasswordsAreStoredAsHashesOfTheUpperCasedText)
{
    CadastrosDb f;
    FilialPdvEdicao filial = filialComUsuarios(1);
    // A reference into the list, so nothing may be added to or removed from usuarios while it is
    // in use.
    UsuarioPdv &u = filial.usuarios[0];
    // Both limits must be set because the assignment below fills the two passwords that require
    // them; left at 0, the save would be refused.
    u.percLimiteAltVrUnit = 10;
    u.percLimiteDescIncond = 5;
    // Puts the same password in every column of senhasUsuarioPdv, trimmed and upper-cased: "
    // segredo " is later verified as "SEGREDO".
    AtribuiSenhasUsuarioPdv(u, u"  segredo "_s);
    ASSERT_FALSE(SalvaFilialPdv(f.db(), filial, u"ANA"_s).recusa);
    QSqlQuery q = f.db().exec(u"SELECT * FROM PV_FILIAL_PDV_USUARIOS"_s);
    ASSERT_TRUE(q.next());
    // Walks the same column list the registration uses, so a password column added there is
    // checked here as well. The stored text must verify against the password without containing
    // it.
    for (const char *coluna : senhasUsuarioPdv) {
        const QString guardada = q.value(QString::fromLatin1(coluna)).toString();
        EXPECT_TRUE(verifyPassword(guardada, u"SEGREDO"_s)) << coluna;
        EXPECT_FALSE(guardada.contains(u"SEGREDO"_s)) << coluna;
    }
    // Ends the read before the same table is written again, so no open cursor is left on it.
    q.finish();
    // Read back, the operator has no passwords in memory; saving him again keeps them.
    FilialPdvEdicao salva{1, 1, false, UsuariosFilialPdv(f.db(), 1, 1)};
    // Passwords are not loaded back, only a flag telling that an access password exists. That flag
    // lets the save accept an operator whose password map is empty instead of asking for a
    // password.
    EXPECT_TRUE(salva.usuarios[0].senhas.isEmpty());
    EXPECT_TRUE(salva.usuarios[0].temSenhaAcesso);
    salva.usuarios[0].nome = u"RENOMEADO"_s;
    ASSERT_FALSE(SalvaFilialPdv(f.db(), salva, u"BIA"_s).recusa);
    // Checked after the renaming save: columns without a new password must keep their stored hash,
    // or changing a name would wipe the operator's access.
    EXPECT_TRUE(verifyPassword(
        f.db().scalar(u"SELECT SENHA_REABERTURA_CAIXA FROM PV_FILIAL_PDV_USUARIOS"_s).toString(),
        u"SEGREDO"_s));
}

} // namespace
