/*
 * Checks that saving a help text gives it a number, rewrites its child lists, logs an image of
 * each save and refuses an author without the right. Each test builds its own HelpDb, whose
 * constructor seeds the menu catalogue and the right before granting it, then passes an author, a
 * text and the string etapa to GravaTextoAjuda. The save reports the step it reached through
 * etapa, so the tests read it after a success as well as after a throw.
 */
#include "framework/app/help_texts.h"

#include "framework/app/app_schema.h"
#include "framework/app/help_schema.h"
#include "framework/core/errors.h"
#include "framework/db/database.h"
#include "framework/db/transaction.h"
#include "framework/testing/test_database.h"
#include "framework/testing/two_workstations.h"

#include <gtest/gtest.h>

#include <QSet>
#include <QSqlQuery>

using namespace tarvo;
using namespace Qt::StringLiterals;
using tarvo::testing::onTwoWorkstations;
using tarvo::testing::TestDatabase;

namespace {

// Company 1; user 8 holds the help-editing right, user 7 does not. Text 41 exists.
struct HelpDb {
    TestDatabase t{{app::registerAppSchema, app::registerHelpSchema}};
    // Refers into t, so t must stay declared above it: members are initialised in declaration
    // order.
    db::Database &db = t.db();

    HelpDb()
    {
        app::seedMenuCatalogue(db);
        app::seedHelpRight(db);
        const app::MenuRoutine right = app::helpEditRight();
        db.exec(u"INSERT INTO TUSUARIOS_MENU (COD_EMPRESA, COD_USER, SISTEMA, MENU, ITEM, INCLUIR,"
                " ALTERAR, EXCLUIR) VALUES (1, 8, ?, ?, ?, 'N', 'S', 'N')"_s,
                {right.system, right.menu, right.item});
        // This row sets the baselines used below: the next new text is expected to be 42, and
        // T_AJUDA counts one row before any save.
        db.exec(u"INSERT INTO T_AJUDA (ID, CLASSE, APROVADO, RESUMO) VALUES (41, 'TF_Outra', 'S',"
                " 'Outra')"_s);
    }

    int count(const QString &table)
    {
        // A table name cannot be a bound parameter, so it is joined to the SQL. Pass literals
        // only.
        return db.scalar(u"SELECT COUNT(*) FROM "_s + table).toInt();
    }
};

app::TextoAjuda novoTexto(const QString &chave)
{
    app::TextoAjuda t;
    t.chave = chave;
    t.idioma = u"PT"_s;
    t.resumo = u"Cadastro"_s;
    t.campos = {{u"Código"_s, u"COD"_s, u"O código"_s}};
    t.rotinas = {{u"Produtos"_s, u"Estoque > Produtos"_s, u"Usa os tipos"_s}};
    return t;
}

const app::AutorAjuda kJoana{1, 8, u"JOANA"_s, u"CAIXA01"_s};

} // namespace

TEST(GravaTextoAjuda, AlteringRewritesTheListsAndLogsTheImage)
{
    HelpDb h;
    QString etapa;
    app::TextoAjuda t = novoTexto(u"TF_Tipos"_s);
    const int id = app::GravaTextoAjuda(h.db, kJoana, t, etapa);
    EXPECT_EQ(id, 42);
    // Carrying the number back makes the second call alter text 42. The count of 2 further down
    // (41 and 42) shows that no third text was added.
    t.id = id;
    t.resumo = u"Cadastro de tipos"_s;
    t.campos = {{u"Nome"_s, u"NOME"_s, u"O nome"_s}, {u"Sigla"_s, QString(), u"A sigla"_s}};
    t.rotinas.clear();
    EXPECT_EQ(app::GravaTextoAjuda(h.db, kJoana, t, etapa), 42);
    EXPECT_EQ(h.count(u"T_AJUDA"_s), 2);
    QSqlQuery q = h.db.exec(u"SELECT ID_CAMPO, CAMPO FROM T_AJUDA_CAMPOS WHERE ID = 42"
                            " ORDER BY ID_CAMPO"_s);
    QStringList campos;
    while (q.next())
        campos << q.value(0).toString() + u':' + q.value(1).toString();
    EXPECT_EQ(campos, (QStringList{u"1:Nome"_s, u"2:Sigla"_s}));
    EXPECT_EQ(h.count(u"T_AJUDA_RELACAO_ROTINAS"_s), 0);
    // One log image per save, numbered 1 and 2, the second with the new summary.
    EXPECT_EQ(h.db.scalar(u"SELECT RESUMO FROM T_AJUDA_LOG WHERE ID_LOG = 2"_s).toString(),
              u"Cadastro de tipos"_s);
    EXPECT_EQ(h.db.scalar(u"SELECT USUARIO FROM T_AJUDA_LOG WHERE ID_LOG = 1"_s).toString(),
              u"JOANA"_s);
    // The log keeps the fields of both images: one from the first save plus two from the second.
    EXPECT_EQ(h.count(u"T_AJUDA_CAMPOS_LOG"_s), 3);
    // After a successful save etapa still holds the message of the last step, the commit, so a
    // filled etapa does not mean that the save failed.
    EXPECT_EQ(etapa, u"ERRO ao CONCLUIR TRANSAÇÃO na base de dados \"AJUDA\"!"_s);
}

TEST(GravaTextoAjuda, WithoutTheRightNothingIsWritten)
{
    HelpDb h;
    QString etapa;
    EXPECT_THROW(app::GravaTextoAjuda(h.db, {1, 7, u"PEDRO"_s, u"CAIXA02"_s},
                                      novoTexto(u"TF_Tipos"_s), etapa),
                 Error);
    EXPECT_EQ(etapa, u"ERRO ao SALVAR DADOS MESTRE DA AJUDA!"_s);
    EXPECT_EQ(h.count(u"T_AJUDA"_s), 1);
    EXPECT_EQ(h.count(u"T_AJUDA_LOG"_s), 0);
}

TEST(GravaTextoAjuda, TwoWorkstationsSavingNewTextsAtOnceGetTwoNumbers)
{
    HelpDb h;
    constexpr int perWorker = 6;
    // Each workstation appends to its own list, so the two callbacks share no container.
    QList<int> ids[2];
    onTwoWorkstations(h.t, u"help"_s, [&](int index, db::Database &db) {
        for (int i = 0; i < perWorker; ++i) {
            QString etapa;
            ids[index] << app::GravaTextoAjuda(db, kJoana,
                                               novoTexto(u"TF_%1_%2"_s.arg(index).arg(i)), etapa);
        }
    });
    const QList<int> both = ids[0] + ids[1];
    // The set folds equal numbers together, so its size reaches 12 only if no number was given out
    // twice.
    EXPECT_EQ(QSet<int>(both.begin(), both.end()).size(), 2 * perWorker);
    EXPECT_EQ(h.count(u"T_AJUDA"_s), 1 + 2 * perWorker);
    EXPECT_EQ(h.db.scalar(u"SELECT COUNT(DISTINCT ID_LOG) FROM T_AJUDA_LOG"_s).toInt(),
              2 * perWorker);
}
