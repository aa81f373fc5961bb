#pragma once

// The product-movement report's print: products grouped by class with their movement, the
// class and report totals (the unit values and the break percentage worked out from the sums,
// blank when zero or without a divisor), the cross table "Resumo Financeiro do Movimento" (a
// column per class and "Total") and the profit line printed once. Rows are those of
// PRC_ERP_CONS_MOV_PRODUTOS, in class order.

#include "framework/db/row_set.h"
#include "framework/report/page_model.h"

#include <QDateTime>
#include <QString>

namespace tarvo::db {
class Database;
}

namespace tarvo::purchasing {

struct CabecalhoMovProdutos {
    QString filial, classes, periodo, ordenacao;
    QDateTime emissao;
};
report::Document ImprimeMovProdutos(const db::RowSet &rows, const CabecalhoMovProdutos &c);

// A ratio of two sums for the totals, "#,0.00;-#,0.00"; blank when the divisor or the result
// is zero.
QString RazaoOuBranco(double numerador, double divisor, double fator = 1.0);

// The parameter row of a branch of the current company. A second row for a branch is
// refused with "Já existem parâmetros cadastrados para esta filial!"; a missing branch with
// "Informe a filial!".
struct ParametroRelMovProdutos {
    int empresa = 0;
    int filial = 0;
    QString cfop, descCfop;
    int tipoMovto[3] = {0, 0, 0};
    QString descTipoMovto[3];
};
// Inserts (novo) or changes the row, stamped with the user and the server's time; the refusal's
// text, empty when saved.
QString GravaParametroRelMovProdutos(db::Database &db, const ParametroRelMovProdutos &p,
                                     bool novo, const QString &usuario);

} // namespace tarvo::purchasing
