/*
 * Gives tests a common base that starts from cleared process-wide context and connection state. A
 * test then calls the helpers it needs: seed writes rows through db, login only fills the
 * application context, and open builds the data module on a second connection to the same
 * database. None of these calls another, so the test decides their order.
 */
#pragma once

// A fresh database with every area's tables, two companies with their users, branches and a
// payment term, and the main data module opened on its own connection to it.

#include "framework/app/app_schema.h"
#include "framework/app/menu_catalogue.h"
#include "framework/db/database.h"
#include "framework/db/ry_application_context.h"
#include "framework/db/ry_connection_config.h"
#include "framework/db/ry_connection_manager.h"
#include "framework/testing/scripted_messages.h"
#include "framework/testing/test_database.h"
#include "shell/shell_schemas.h"
#include "shell/tdm_kelm.h"

#include <gtest/gtest.h>

namespace tarvo::shell::testing {

using namespace Qt::StringLiterals;

class KelmTest : public ::testing::Test {
protected:
    // Members are built in this order and destroyed in reverse; db refers into t, so t has to come
    // first.
    tarvo::testing::TestDatabase t{{app::registerAppSchema, registerAreaSchemas}};
    db::Database &db = t.db();
    tarvo::testing::ScriptedMessages boxes;
    std::unique_ptr<Tdm_kelm> dm;

    KelmTest()
    {
        db::TRyApplicationContext::ResetForTesting();
        db::TRyConnectionManager::Reset();
        db::TRyConnectionConfig::ResetCache();
    }
    ~KelmTest() override
    {
        // Released by hand because member destruction runs after this body, when the context and
        // the connection manager have already been reset.
        dm.reset();
        db::TRyApplicationContext::ResetForTesting();
        db::TRyConnectionManager::Reset();
    }

    // Companies 1 and 2; users 1 (administrator) and 2 of company 1, user 1 of company 2; a
    // branch of each; the term 10 of each company, company 1's with two instalments.
    void seed()
    {
        db.exec(u"INSERT INTO TEMPRESA (COD_EMP, RAZAO_SOCIAL) VALUES (1, 'DISTRIBUIDORA UM'), "
                "(2, 'DISTRIBUIDORA DOIS')"_s);
        const QString user = u"INSERT INTO TUSUARIOS (COD_EMPRESA, COD_USER, NOME, SENHA, "
                             "EMAIL_SENHA, ATIVO) VALUES (?, ?, ?, ?, ?, 'S')"_s;
        db.exec(user, {1, 1, u"ANA"_s, u"$argon2id$v=19$hash"_s, u"cifrada"_s});
        // The null variant leaves EMAIL_SENHA as NULL, so only user 1 of company 1 has a value
        // there.
        db.exec(user, {1, 2, u"BRUNO"_s, u"$argon2id$v=19$hash2"_s, QVariant()});
        db.exec(user, {2, 1, u"CARLOS"_s, u"$argon2id$v=19$hash3"_s, QVariant()});
        db.exec(u"INSERT INTO TDIVISAO (COD_EMP, COD_DIV, RAZAO_SOCIAL, UF) VALUES "
                "(1, 1, 'MATRIZ UM', 'SP'), (1, 7, 'FILIAL SETE', 'MG'), "
                "(2, 1, 'MATRIZ DOIS', 'RJ')"_s);
        // Code 10 exists in both companies, so a lookup that leaves out COD_EMP matches two rows.
        db.exec(u"INSERT INTO TCPG (COD_EMP, COD_PAGTO, DESCRICAO, INTERVALO) VALUES "
                "(1, 10, '30/60', 30), (2, 10, 'OUTRA EMPRESA', 30)"_s);
        db.exec(u"INSERT INTO TCPG_ITENS (COD_EMP, COD_PAGTO, PARCELA, PERC_PARCELA, INTERVALO) "
                "VALUES (1, 10, 1, 50, 30), (1, 10, 2, 50, 60), (2, 10, 1, 100, 30)"_s);
        db.exec(u"INSERT INTO TPARAMETROS (COD_EMP) VALUES (1), (2)"_s);
        db.exec(u"INSERT INTO NF_PARAMETROS (COD_EMP) VALUES (1), (2)"_s);
        app::seedMenuCatalogue(db);
        db.exec(u"INSERT INTO TMENU (SISTEMA, MENU, ITEM, DESCRICAO) VALUES "
                "('Principal', 1, 0, 'Cadastros'), ('Principal', 1, 5, 'Atividades')"_s);
        // Only user 1 of company 1 gets this right. User 1 of company 2 has no such row, so a
        // check by user code alone would give a different answer.
        const app::MenuRoutine admin = app::administratorRight();
        db.exec(u"INSERT INTO TUSUARIOS_MENU (COD_EMPRESA, COD_USER, SISTEMA, MENU, ITEM, INCLUIR, "
                "ALTERAR, EXCLUIR) VALUES (1, 1, ?, ?, ?, 'S', 'S', 'S')"_s,
                {admin.system, admin.menu, admin.item});
    }

    // Nothing is looked up: the pair is taken as given, even without seed, and only the codes are
    // filled in.
    void login(int company, int user)
    {
        db::TRyApplicationContextCompanyData c;
        c.companyCode = company;
        db::TRyApplicationContext::SetCompanyData(c);
        db::TRyApplicationContextUserData u;
        u.companyCode = company;
        u.userCode = user;
        db::TRyApplicationContext::SetUserData(u);
    }

    // dm is null until this has run.
    void open() { dm = std::make_unique<Tdm_kelm>(t.openAnother(u"principal"_s)); }

    int count(const QString &sql, const QVariantList &params = {})
    {
        // A NULL or non-numeric result also reads as 0.
        return db.scalar(sql, params).toInt();
    }
};

} // namespace tarvo::shell::testing
