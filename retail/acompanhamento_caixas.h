#pragma once

// The follow-up of what the captured register sales received: per day (and register) and
// payment form, with the day's amounts by kind of payment. A payment's kind comes from its
// payment form: PoS card (MOD_PAGTO_PDV 6), exchange voucher (7, "NOTA DE CRÉDITO"), cheque
// (CHEQUE 'S'); otherwise from the register's own codes 1 cash, 2 cheque, 3 ticket, 4 agreement,
// 5 card. A code of none of them counts in TOTAL_RECEBIDO only.

#include "framework/db/row_set.h"
#include "framework/report/page_model.h"

#include <QDate>
#include <QString>

namespace tarvo::db {
class Database;
}

namespace tarvo::retail {

struct PRC_ERP_ACOMP_CAIXAS_PDV_Args {
    int PCOD_EMP = 0;
    int PCOD_DIV = 0; // 0: every branch
    QDate PDT_INI;
    QDate PDT_FIM;
    QString PUSUARIO = QStringLiteral("TODOS");
    int PCAIXA = 0; // 0: every register
    int PTIPO = 0;  // 0 by date, 1 by date and register
};
// DATA, CAIXA, CAIXA_DESC, FORMA_PAGTO, VALOR and the row's amount again by kind in
// TOTAL_DINHEIRO, TOTAL_CHEQUE, TOTAL_TICKET, TOTAL_CONVENIO, TOTAL_CARTAO, TOTAL_CARTAO_POS,
// TOTAL_TROCA and TOTAL_RECEBIDO; by date, register (PTIPO 1) and payment form. Finished or
// open orders captured from a register (NUMVENPDV set).
db::RowSet PRC_ERP_ACOMP_CAIXAS_PDV(db::Database &db, const PRC_ERP_ACOMP_CAIXAS_PDV_Args &a);

struct CabecalhoAcompanhamento {
    QString usuarioEmissao;
    QString caixa;   // "000-TODOS" or the chosen register's text
    QString usuario; // "TODOS" or the chosen user
    QDate inicio;
    QDate fim;
    bool analitico = false;
    QDateTime emissao;
};
// The printout ":: Acompanhamento Caixas - PDV ::".
report::Document MontaAcompanhamentoCaixas(const db::RowSet &linhas,
                                           const CabecalhoAcompanhamento &c);

} // namespace tarvo::retail
