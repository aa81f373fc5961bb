#pragma once

// The cheque prints: the cheque report (each cheque with its situation, the operation that put
// it there and the title instalments it paid) and the query window's list.

#include "framework/db/row_set.h"
#include "framework/report/page_model.h"
#include "treasury/consulta_cheques.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

namespace tarvo::treasury {

struct CabecalhoConsultaCheques {
    QString filial, status;
    QStringList periodos;      // "dd/mm/yyyy até dd/mm/yyyy", issue, payment, movement
    QStringList dadosPessoa;   // the name and document typed
    QStringList dadosBancarios; // bank, agency and account typed
    QStringList opcoes;        // the captions of the ticked boxes
    QDateTime emissao;
    bool razaoSocial = true; // the titles' parties by corporate name, else by trade name
};

// The cheques counted once each (a new CHQ_CHEQUE_ID starts one) and their sum, in cents.
struct TotaisConsultaCheques {
    int cheques = 0;
    double valor = 0;
};
TotaisConsultaCheques TotalizaConsultaCheques(const db::RowSet &linhas);

// A4 landscape: one group per cheque kept on a page, every second one shaded, the operation line
// for deposited, scheduled and returned cheques, the links under "Contas a Receber" on the left
// and "Contas a Pagar" on the right; "Total: " and "Valor Total:" at the end.
report::Document RelatorioConsultaCheques(const db::RowSet &linhas,
                                          const CabecalhoConsultaCheques &cabecalho);

// The query window's list (landscape): the payment period, the columns of the grid, the total.
report::Document RelatorioChequesConsultados(const QList<ChequeConsultado> &cheques,
                                             const QString &datIni, const QString &datFim,
                                             const QString &vlrTot, const QDateTime &emissao);

} // namespace tarvo::treasury
