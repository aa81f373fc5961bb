#pragma once

// The active customers of chosen sellers that bought nothing in the last months.

#include "framework/db/row_set.h"
#include "framework/report/page_model.h"

#include <QDate>
#include <QString>

namespace tarvo::db {
class Database;
}

namespace tarvo::reports {

struct SP_ERP_CONSCLISEMMOVXXMESES_Args {
    int PULTXXMESES = 0;
    QString PCOD_VEND; // "(5,12)"; "(000)" every seller
    int PCOD_EMP = 0;
    int PTIPO_MOVTO = 0; // 0: every movement type
    int PTIPO_NOME = 0;  // the user's TIPO_EXIBICAO: 1 the corporate name in NOME_FANTASIA
    QDate PDT_INI;       // customers registered in this period are left out
    QDate PDT_FIM;
};
// The company's active customers (ATIVO not 'N') of the sellers whose orders, not cancelled and
// of the movement type, have none from the first day of the month PULTXXMESES months before the
// server's date on. A customer whose DT_CADASTRO ("dd/mm/yyyy") falls in the period is left out;
// an unreadable one is kept. MAIOR_COMPRA and ULT_COMPRA are the largest order value and the
// last order's date of those orders, ever. Columns COD_CLI, NOME_FANTASIA, BAIRRO, CIDADE, UF,
// TELEFONES, CONTATO, ATIVIDADE, COND_PAGTO, MAIOR_COMPRA, CLIHSTCRED, ENDERECO, NUMERO,
// ULT_COMPRA, VENDEDOR, NOME, DT_CADASTRO; by seller name, seller and customer code.
db::RowSet SP_ERP_CONSCLISEMMOVXXMESES(db::Database &db, const SP_ERP_CONSCLISEMMOVXXMESES_Args &a);

struct CabecalhoSemMovimento {
    QString meses;
    QString tipoMovimento;
    QString vendedores; // the check combo's text
};

// Landscape: a group per seller with its count, three lines per customer, the total at the end.
report::Document DesenhaClientesSemMovimento(const db::RowSet &rows,
                                             const CabecalhoSemMovimento &cab);

} // namespace tarvo::reports
