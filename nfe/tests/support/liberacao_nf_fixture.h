#pragma once

// Invoices waiting for their number on the fiscal fixture, and the user allowed to release
// them: what the release run's and window's tests share.

#include "framework/db/database.h"
#include "framework/db/ry_application_context.h"
#include "nfe/tests/support/nfe_fiscal_fixture.h"

namespace tarvo::nfe::testing {

// Invoice `inv` of the fiscal fixture as the invoice writer leaves it: NF 0, FLAG 'A', no
// series, species, emission or exit date, no NF-e situation; its order without a number.
inline int addPendingInvoice(NfeFiscalFixture &f, FixtureInvoice inv,
                             const QString &userCad = QStringLiteral("ANA"))
{
    const int lanc = f.addInvoice(inv);
    db::Database &d = f.db();
    d.exec(QStringLiteral("UPDATE NF_LANC SET NF = 0, FLAG = 'A', SERIE = NULL,"
                          " ESPECIE_NF = NULL, DT_EMISSAO = NULL, DT_HR_EMISSAO = NULL,"
                          " DT_SAIDA = NULL, NFE_SITUACAO = NULL, USER_CAD = ?"
                          " WHERE COD_EMP = ? AND COD_DIV = ? AND COD_LANC = ?"),
           {userCad, inv.codEmp, inv.codDiv, lanc});
    d.exec(QStringLiteral("UPDATE PV_PEDIDO SET NF = 0, SERIE = NULL WHERE COD_EMP = ? AND"
                          " COD_PED IN (SELECT COD_PED FROM NF_PEDIDO WHERE COD_EMP = ? AND"
                          " COD_DIV = ? AND COD_LANC = ?)"),
           {inv.codEmp, inv.codEmp, inv.codDiv, lanc});
    return lanc;
}

// User 7 "ANA" of company 1 logged in, holding (or not) the release routine's rights.
struct LiberadorNF {
    db::Database &db;
    explicit LiberadorNF(db::Database &d, bool direito = true) : db(d)
    {
        db::TRyApplicationContext::SetConnections(&db);
        db::TRyApplicationContextCompanyData empresa;
        empresa.companyCode = 1;
        db::TRyApplicationContext::SetCompanyData(empresa);
        db::TRyApplicationContextUserData usuario;
        usuario.companyCode = 1;
        usuario.userCode = 7;
        usuario.name = QStringLiteral("ANA MARIA");
        usuario.nickname = QStringLiteral("ANA");
        db::TRyApplicationContext::SetUserData(usuario);
        db.exec(QStringLiteral("INSERT INTO TUSUARIOS (COD_EMPRESA, COD_USER, NOME, APELIDO)"
                               " VALUES (1, 7, 'ANA MARIA', 'ANA')"));
        db.exec(QStringLiteral("INSERT INTO TMENU (SISTEMA, MENU, ITEM, DESCRICAO,"
                               " ROTINA_VISIVEL, USO_ERP, PRODUTO)"
                               " VALUES ('Nota Fiscal', 1, 4, 'Enviar NFe para SEFAZ', 'S', 'S',"
                               " 1)"));
        concede(direito);
    }
    ~LiberadorNF() { db::TRyApplicationContext::ResetForTesting(); }
    LiberadorNF(const LiberadorNF &) = delete;
    LiberadorNF &operator=(const LiberadorNF &) = delete;

    void concede(bool direito)
    {
        db.exec(QStringLiteral("DELETE FROM TUSUARIOS_MENU"));
        db.exec(QStringLiteral("INSERT INTO TUSUARIOS_MENU (COD_EMPRESA, COD_USER, SISTEMA,"
                               " MENU, ITEM, INCLUIR, ALTERAR, EXCLUIR)"
                               " VALUES (1, 7, 'Nota Fiscal', 1, 4, ?, 'N', 'N')"),
                {direito ? QStringLiteral("S") : QStringLiteral("N")});
    }
};

} // namespace tarvo::nfe::testing
