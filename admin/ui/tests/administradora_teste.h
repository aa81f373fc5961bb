#pragma once

// The registers' window tests run as administrator 7 "ANA", a user of companies 1 and 2, signed
// in to company 1.

#include "framework/app/menu_catalogue.h"
#include "framework/db/database.h"
#include "framework/db/ry_application_context.h"

#include <QString>

#include <initializer_list>

namespace tarvo::admin::ui::teste {

// Makes ANA the current user and gives her include, change and delete on each routine (its
// catalogue row described as `descricao`) in both companies.
inline void EntraComoAdministradora(db::Database &db,
                                    std::initializer_list<app::MenuRoutine> rotinas,
                                    const QString &descricao = QStringLiteral("R"))
{
    db::TRyApplicationContext::ResetForTesting();
    db::TRyApplicationContext::SetConnections(&db);
    db::TRyApplicationContextCompanyData empresa;
    empresa.companyCode = 1;
    db::TRyApplicationContext::SetCompanyData(empresa);
    db::TRyApplicationContextUserData usuario;
    usuario.companyCode = 1;
    usuario.userCode = 7;
    usuario.name = QStringLiteral("ANA");
    db::TRyApplicationContext::SetUserData(usuario);
    db.exec(QStringLiteral("INSERT INTO TUSUARIOS (COD_EMPRESA, COD_USER, NOME, APELIDO) VALUES"
                           " (1, 7, 'ANA', 'Ana'), (2, 7, 'ANA', 'Ana')"));
    for (const app::MenuRoutine &r : rotinas) {
        db.exec(QStringLiteral("INSERT INTO TMENU (SISTEMA, MENU, ITEM, DESCRICAO, ROTINA_VISIVEL,"
                               " USO_ERP, PRODUTO) VALUES (?, ?, ?, ?, 'S', 'S', 1)"),
                {r.system, r.menu, r.item, descricao});
        for (int e : {1, 2})
            db.exec(QStringLiteral("INSERT INTO TUSUARIOS_MENU (COD_EMPRESA, COD_USER, SISTEMA,"
                                   " MENU, ITEM, INCLUIR, ALTERAR, EXCLUIR) VALUES (?, 7, ?, ?, ?,"
                                   " 'S', 'S', 'S')"),
                    {e, r.system, r.menu, r.item});
    }
}

} // namespace tarvo::admin::ui::teste
