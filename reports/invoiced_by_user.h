#pragma once

// Orders by their user (USUARIO, as the users' list reads it), with their payment state:
// the company's orders of the period by order date (both days whole), of the branch when
// given (0: all), never the 'SEMGERVDA' ones. PUSUARIO empty or "TODOS" takes every user,
// "NÃO DEFINIDO" the orders without one, else the one of that name. PSITUACAO 0 finalised ('F'), 1 open ('A'), 2 cancelled ('C'),
// 3 any. An order is paid when it has a payment date (DT_PG): TIPO "S", else "N"; POPCAO 1
// paid only, 2 unpaid only, 0 both. SITUACAO reads "FINALIZADO", "ABERTO", "CANCELADO", or
// the order's letter. By user and order. Dates are taken as sent; inverted ones give no row.

#include "framework/db/row_set.h"
#include "framework/report/page_model.h"

#include <QDate>
#include <QString>

namespace tarvo::db {
class Database;
}

namespace tarvo::reports {

struct SP_ERP_CONS_PD_FATURADOS_POR_USUARIO_Args {
    int PCOD_EMP = 0;
    int PCOD_DIV = 0;
    QDate PDT_INI;
    QDate PDT_FIM;
    QString PUSUARIO;
    int POPCAO = 0;
    int PSITUACAO = 0;
};
// Columns USUARIO, COD_PED, DT_PG, DATA, DT_ENTREGA, COD_CLI, NOME_FANTASIA, RAZAO_SOCIAL,
// TIPO, VR_PEDIDO, SITUACAO.
db::RowSet SP_ERP_CONS_PD_FATURADOS_POR_USUARIO(
    db::Database &db, const SP_ERP_CONS_PD_FATURADOS_POR_USUARIO_Args &a);

struct CabecalhoFaturadosPorUsuario {
    QString filial;
    QString opcao; // the checked payment option's caption
    QString dtIni;
    QString dtFim;
    bool umUsuario = false; // one user chosen: no totals per user
};

// "Pedidos Faturados por Usuário": a group per user with its count and value (all users
// only), the count and value of all at the end.
report::Document DesenhaFaturadosPorUsuario(const db::RowSet &rows,
                                            const CabecalhoFaturadosPorUsuario &cab);

} // namespace tarvo::reports
