/*
 * Runs the routines that save, delete, link and search expense groups and accounts against a test
 * database, then reads the tables back with plain SQL to see what was stored. Each test builds its
 * own Registros, which creates the tables and seeds users and menu rights, so codes start afresh
 * and no test depends on another. The writing routines take the acting company and user after the
 * database. Refusals are turned into message text, which lets a test carry on after one and
 * confirm that the rows are unchanged.
 */
#include "payables/contas_despesas.h"

#include "framework/app/app_schema.h"
#include "framework/core/errors.h"
#include "framework/db/database.h"
#include "framework/testing/failing_table.h"
#include "framework/testing/test_database.h"
#include "payables/payables_schema.h"

#include <QSqlQuery>

#include <gtest/gtest.h>

using namespace tarvo;
using namespace Qt::StringLiterals;
using tarvo::testing::TestDatabase;

namespace {

// User 7 of company 1 holds the groups' and the accounts' routines; user 8 none. Users 7, 8 and
// 9 work in company 1; user 9 is linked to account 3 in company 2.
struct Registros {
    // Members are built in declaration order, and db below is a reference taken from t, so t has
    // to come first.
    TestDatabase t{{app::registerAppSchema, payables::registerPayablesSchema}};
    db::Database &db = t.db();

    Registros()
    {
        // Rights hang on menu items: items 1 and 5 each get a menu row and a row granting user 7
        // 'S' for including, altering and excluding. User 8 gets no such row, and the refusal
        // checks below rely on that.
        for (int item : {1, 5}) {
            db.exec(u"INSERT INTO TMENU (SISTEMA, MENU, ITEM, DESCRICAO, ROTINA_VISIVEL, USO_ERP,"
                    " PRODUTO) VALUES ('Contas a Pagar', 1, ?, 'Cadastro', 'S', 'S', 1)"_s,
                    {item});
            db.exec(u"INSERT INTO TUSUARIOS_MENU (COD_EMPRESA, COD_USER, SISTEMA, MENU, ITEM,"
                    " INCLUIR, ALTERAR, EXCLUIR) VALUES (1, 7, 'Contas a Pagar', 1, ?, 'S', 'S',"
                    " 'S')"_s,
                    {item});
        }
        db.exec(u"INSERT INTO TUSUARIOS (COD_EMPRESA, COD_USER, NOME) VALUES (1, 7, 'CARLA'),"
                " (1, 8, 'ANA'), (1, 9, 'BRUNO'), (2, 9, 'BRUNO')"_s);
    }

    // Returns the message of the Error raised by f, or an empty string when f raises nothing, so
    // callers test for emptiness to learn whether the call was refused. An exception of another
    // type is not caught here and fails the test.
    QString recusa(const std::function<void()> &f)
    {
        try {
            f();
        } catch (const Error &e) {
            return e.message();
        }
        return QString();
    }

    // Joins the columns of each row with '/' so that a whole result compares with one list. A null
    // gives an empty part, the same as an empty string: "1/ENERGIA/1/N/3/" ends in a slash because
    // its last column holds nothing. Rows keep the query's order, so a query expected to return
    // several needs an ORDER BY.
    QStringList linhas(const QString &sql)
    {
        QStringList out;
        QSqlQuery q = db.exec(sql);
        while (q.next()) {
            QStringList v;
            for (int i = 0; i < q.record().count(); ++i)
                v << (q.value(i).isNull() ? QString() : q.value(i).toString());
            out << v.join(u'/');
        }
        return out;
    }

    // Keeps the order of the row set, so the comparisons below also check that users come sorted
    // by name.
    static QStringList nomes(const db::RowSet &r)
    {
        QStringList out;
        for (qsizetype i = 0; i < r.size(); ++i)
            out << r.value(i, u"NOME"_s).toString();
        return out;
    }
};

} // namespace

TEST(ContasDespesas, CodesRunOverEveryCompanyAndTheDescriptionIsRequired)
{
    Registros r;
    EXPECT_EQ(payables::GravaGrupoDespesa(r.db, 1, 7, {.nome = u"CONSUMO"_s}), 1);
    // Code 9 belongs to company 2, yet the next group saved in company 1 gets 10: numbering
    // continues from the highest code of any company.
    r.db.exec(u"INSERT INTO CP_GRUPO_CTADESP VALUES (2, 9, 'OUTRA EMPRESA')"_s);
    EXPECT_EQ(payables::GravaGrupoDespesa(r.db, 1, 7, {.nome = u"PESSOAL"_s}), 10);
    // Passing an existing code renames group 1 instead of adding a row.
    payables::GravaGrupoDespesa(r.db, 1, 7, {.codigo = 1, .nome = u"CONSUMO GERAL"_s});
    EXPECT_EQ(r.linhas(u"SELECT COD_EMP, COD_GRUPO, NOME FROM CP_GRUPO_CTADESP"
                       " ORDER BY COD_GRUPO"_s),
              (QStringList{u"1/1/CONSUMO GERAL"_s, u"2/9/OUTRA EMPRESA"_s, u"1/10/PESSOAL"_s}));

    // Only three fields are given; the query below shows that the per-user visibility flag is
    // stored as 'N' when left unset.
    const int conta = payables::GravaContaDespesa(
        r.db, 1, 7, {.descricao = u"ENERGIA"_s, .grupo = 1, .rateioCusto = 3});
    EXPECT_EQ(conta, 1);
    EXPECT_EQ(r.linhas(u"SELECT COD_CONTA, DESCRICAO, COD_GRUPO, HAB_VISUL_POR_USUARIO,"
                       " RATEIO_CUSTO, COD_HIST_PADRAO FROM CP_CONTASDESP"_s),
              QStringList{u"1/ENERGIA/1/N/3/"_s});

    // A mensagem of "*" accepts any refusal text, and any other value must match exactly.
    struct Caso {
        const char *nome;
        std::function<void()> gravacao;
        QString mensagem;
    };
    const Caso casos[] = {
        {"a group without a name",
         [&] { payables::GravaGrupoDespesa(r.db, 1, 7, {.nome = u"  "_s}); },
         u"Descrição deve ser preenchido(a) !"_s},
        {"an account without a description", [&] { payables::GravaContaDespesa(r.db, 1, 7, {}); },
         u"Descrição deve ser preenchido(a) !"_s},
        {"a description over 30",
         [&] { payables::GravaContaDespesa(r.db, 1, 7, {.descricao = QString(31, u'X')}); },
         u"O campo Descrição aceita até 30 caracteres (informados 31)."_s},
        {"a user without the right",
         [&] { payables::GravaGrupoDespesa(r.db, 1, 8, {.nome = u"SEM DIREITO"_s}); }, u"*"_s},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        const QString m = r.recusa(c.gravacao);
        EXPECT_FALSE(m.isEmpty());
        if (c.mensagem != u"*"_s) {
            EXPECT_EQ(m, c.mensagem);
        }
    }
    // Groups 1, 9 and 10 and the single account remain, so no refused save left a row behind.
    EXPECT_EQ(r.db.scalar(u"SELECT COUNT(*) FROM CP_GRUPO_CTADESP"_s).toInt(), 3);
    EXPECT_EQ(r.db.scalar(u"SELECT COUNT(*) FROM CP_CONTASDESP"_s).toInt(), 1);
}

TEST(ContasDespesas, AnAccountThatGeneratedTitlesIsKeptAnotherGoesWithItsLinks)
{
    Registros r;
    // The titles below hold these account codes in COD_FORN. The one with FLAG 'D' blocks deletion
    // even from company 2, while the 'F' title carrying the code of livre does not, since that
    // account is deleted at the end.
    const int usada = payables::GravaContaDespesa(r.db, 1, 7, {.descricao = u"ENERGIA"_s});
    const int livre = payables::GravaContaDespesa(r.db, 1, 7, {.descricao = u"AGUA"_s});
    // An expense title of another company points at the account code.
    r.db.exec(u"INSERT INTO CP_TITULOS (COD_EMP, COD_FORN, TITULO, TIPO_TITULO, FLAG) VALUES"
              " (2, ?, 1, 'NF', 'D'), (1, ?, 2, 'NF', 'F')"_s,
              {usada, livre});
    payables::IncluiUsuarioConta(r.db, 1, 7, livre, 8);
    EXPECT_EQ(r.recusa([&] { payables::ExcluiContaDespesa(r.db, 1, 7, usada); }),
              u"Não é possível excluir uma despesa que gerou títulos!"_s);
    EXPECT_FALSE(r.recusa([&] { payables::ExcluiContaDespesa(r.db, 1, 8, livre); }).isEmpty());
    {
        // Writes to CP_CONTASDESP fail while falha is in scope. The inner block ends that before
        // the real delete further down.
        tarvo::testing::FalhaAoGravar falha(r.db, u"CP_CONTASDESP"_s, u"disco cheio"_s);
        EXPECT_TRUE(r.recusa([&] {
                         payables::ExcluiContaDespesa(r.db, 1, 7, livre);
                     }).contains(u"disco cheio"_s));
    }
    // The failed delete kept the links too.
    EXPECT_EQ(r.db.scalar(u"SELECT COUNT(*) FROM CP_CONTASDESP_USUARIOS"_s).toInt(), 1);
    payables::ExcluiContaDespesa(r.db, 1, 7, livre);
    EXPECT_EQ(r.linhas(u"SELECT COD_CONTA FROM CP_CONTASDESP"_s),
              QStringList{QString::number(usada)});
    EXPECT_EQ(r.db.scalar(u"SELECT COUNT(*) FROM CP_CONTASDESP_USUARIOS"_s).toInt(), 0);
}

TEST(ContasDespesas, UserLinksOfTheCompanyAndAllSkipsAUserLinkedElsewhere)
{
    Registros r;
    const int conta = payables::GravaContaDespesa(
        r.db, 1, 7, {.descricao = u"ENERGIA"_s, .habVisulPorUsuario = u"S"_s});
    r.db.exec(u"INSERT INTO CP_CONTASDESP_USUARIOS VALUES (2, ?, 9)"_s, {conta});
    // User 9 is still listed as lacking permission, because his link belongs to company 2 and the
    // lists look at company 1.
    EXPECT_EQ(Registros::nomes(payables::UsuariosSemPermissaoConta(r.db, 1, conta)),
              (QStringList{u"ANA"_s, u"BRUNO"_s, u"CARLA"_s}));
    // Adding everybody passes over user 9 on account of that link elsewhere, whereas adding him by
    // name a few lines below does work.
    payables::IncluiTodosUsuariosConta(r.db, 1, 7, conta);
    EXPECT_EQ(Registros::nomes(payables::UsuariosComPermissaoConta(r.db, 1, conta)),
              (QStringList{u"ANA"_s, u"CARLA"_s}));
    EXPECT_EQ(Registros::nomes(payables::UsuariosSemPermissaoConta(r.db, 1, conta)),
              QStringList{u"BRUNO"_s});
    payables::IncluiUsuarioConta(r.db, 1, 7, conta, 9);
    payables::IncluiUsuarioConta(r.db, 1, 7, conta, 9); // once only
    payables::RemoveUsuarioConta(r.db, 1, 7, conta, 8);
    EXPECT_EQ(Registros::nomes(payables::UsuariosComPermissaoConta(r.db, 1, conta)),
              (QStringList{u"BRUNO"_s, u"CARLA"_s}));
    EXPECT_FALSE(
        r.recusa([&] { payables::RemoveTodosUsuariosConta(r.db, 1, 8, conta); }).isEmpty());
    payables::RemoveTodosUsuariosConta(r.db, 1, 7, conta);
    EXPECT_TRUE(payables::UsuariosComPermissaoConta(r.db, 1, conta).isEmpty());
    // Company 2's link is its own.
    EXPECT_EQ(r.db.scalar(u"SELECT COUNT(*) FROM CP_CONTASDESP_USUARIOS"_s).toInt(), 1);
}

TEST(ContasDespesas, TheListSearchesStayOnTheCompanyAndBindTheTypedText)
{
    Registros r;
    r.db.exec(u"INSERT INTO CP_GRUPO_CTADESP (COD_EMP, COD_GRUPO, NOME) VALUES (1, 1, 'CONSUMO'),"
              " (2, 2, 'CONSUMO')"_s);
    // Account 30 of company 2 would match the searches for "3" and "LUZ" if the company filter
    // were lost. Account 13 has no group, so it also shows that such accounts still appear in
    // searches not made by group.
    r.db.exec(u"INSERT INTO CP_CONTASDESP (COD_EMP, COD_CONTA, DESCRICAO, COD_GRUPO) VALUES"
              " (1, 3, 'LUZ', 1), (1, 13, 'AGUA 50%', NULL), (2, 30, 'LUZ', 2)"_s);
    using O = payables::OpcaoPesquisaDespesa;
    struct Caso {
        O opcao;
        bool semelhanca;
        bool todos;
        const char *texto;
        QStringList contas;
    };
    // Similarity means containing the text: "3" finds 3 and 13, and "sum" finds CONSUMO whatever
    // the case. As a wildcard "_" would match each row, so its empty result proves it is taken
    // literally. Order counts too: the code search gives 3 before 13, the full list AGUA (13)
    // before LUZ (3).
    const Caso casos[] = {
        {O::Codigo, false, false, "3", {u"3"_s}},
        {O::Codigo, true, false, "3", {u"3"_s, u"13"_s}},
        {O::Descricao, false, false, "LUZ", {u"3"_s}},
        {O::Descricao, true, false, "0%", {u"13"_s}}, // the percent sign is typed text
        {O::Descricao, true, false, "_", {}},
        {O::Grupo, true, false, "sum", {u"3"_s}},
        {O::Grupo, false, false, "CONSUMO", {u"3"_s}},
        {O::Descricao, false, true, "NADA", {u"13"_s, u"3"_s}}, // every row of the company
    };
    for (const Caso &c : casos) {
        // The search routine only builds the statement; the text and its bound values must be
        // passed to exec together.
        const payables::ConsultaDespesas q = payables::PesquisaContasDespesas(
            1, c.opcao, QString::fromLatin1(c.texto), c.semelhanca, c.todos);
        QStringList contas;
        QSqlQuery rows = r.db.exec(q.sql, q.params);
        while (rows.next())
            contas << rows.value(u"COD_CONTA"_s).toString();
        EXPECT_EQ(contas, c.contas) << c.texto;
    }
    const payables::ConsultaDespesas g =
        payables::PesquisaGruposDespesas(1, O::Descricao, u"consumo"_s, true, false);
    // Both companies have a group called CONSUMO, so a count of 1 shows that the group search also
    // filters by company.
    EXPECT_EQ(r.db.scalar(u"SELECT COUNT(*) FROM ("_s + g.sql + u") X"_s, g.params).toInt(), 1);
}
