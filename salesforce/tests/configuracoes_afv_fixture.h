#pragma once

// The commercial registers' database with the sales-force administration menu seeded, user 5
// holding every routine of it, activities 1 "PADARIAS" and 2 "MERCADOS" (customer 100 of the
// first, 101 of the second, with fantasy names) and a helper for handheld orders.

#include "cadastros_comerciais_fixture.h"
#include "salesforce/adm_afv_menu.h"

#include <QDateTime>

namespace tarvo::salesforce::testing {

struct ConfiguracoesAfvDb : CadastrosComerciaisDb {
    ConfiguracoesAfvDb()
    {
        using namespace Qt::StringLiterals;
        seedAdmAfvMenu(db());
        db().exec(u"INSERT INTO TUSUARIOS_MENU (COD_EMPRESA, COD_USER, SISTEMA, MENU, ITEM,"
                  " INCLUIR, ALTERAR, EXCLUIR) SELECT 1, 5, M.SISTEMA, M.MENU, M.ITEM, 'S', 'S',"
                  " 'S' FROM TMENU M WHERE M.SISTEMA = ? AND M.ITEM > 0 AND NOT EXISTS (SELECT 1"
                  " FROM TUSUARIOS_MENU U WHERE U.COD_EMPRESA = 1 AND U.COD_USER = 5 AND"
                  " U.SISTEMA = M.SISTEMA AND U.MENU = M.MENU AND U.ITEM = M.ITEM)"_s,
                  {SistemaAdmAfv()});
        db().exec(u"INSERT INTO TATIVIDADES (COD_EMP, COD_ATIV, DESCRICAO) VALUES"
                  " (1, 1, 'PADARIAS'), (1, 2, 'MERCADOS')"_s);
        db().exec(u"UPDATE TCLIENTES SET ATIVIDADE = 1, NOME_FANTASIA = 'CENTRAL'"
                  " WHERE COD_CLI = 100"_s);
        db().exec(u"UPDATE TCLIENTES SET ATIVIDADE = 2, NOME_FANTASIA = 'BOA'"
                  " WHERE COD_CLI = 101"_s);
    }

    // A handheld order (ID_PDA "07") of the branch, captured at `captura`, with its products.
    void pedido(int codPed, int cliente, const QDateTime &captura, const QList<int> &produtos,
                int filial = 1, const char *situacao = "F")
    {
        using namespace Qt::StringLiterals;
        db().exec(u"INSERT INTO PV_PEDIDO (COD_EMP, COD_PED, COD_DIV, COD_CLI, DATA, SITUACAO,"
                  " ID_PDA, DT_CAPTURA_PDA) VALUES (1, ?, ?, ?, ?, ?, '07', ?)"_s,
                  {codPed, filial, cliente, captura, QString::fromLatin1(situacao), captura});
        int item = 0;
        for (int produto : produtos)
            db().exec(u"INSERT INTO PV_PED_ITEM (COD_EMP, COD_PED, ITEM, COD_PROD, QTD)"
                      " VALUES (1, ?, ?, ?, 1)"_s,
                      {codPed, ++item, QString::number(produto)});
    }
    int auditorias(const QString &tabela, const QString &acao)
    {
        using namespace Qt::StringLiterals;
        return db()
            .scalar(u"SELECT COUNT(*) FROM TLOG_CADASTRO WHERE TABELA = ? AND ACAO = ?"_s,
                    {tabela, acao})
            .toInt();
    }
};

} // namespace tarvo::salesforce::testing
