#pragma once

// What the financial sheets of a received load read: the instalment values of the documents
// received on the load, the payments of the load's receipt batches by payment form (cheques per
// payment date) and every instalment received with its payments.

#include "framework/db/row_set.h"
#include "receivables/baixa_automatica.h"

#include <QList>
#include <QString>

namespace tarvo::db {
class Database;
}

namespace tarvo::logistics {

// "O Romaneio tem que estar conferido para impressão da ficha financeira" unless the load is
// checked or settled ("2", "3"); empty when it may be printed.
QString ConfereFichaFinanceira(const QString &situacao);

// The instalment values (VR_PAR) of the load's documents that have a receipt row of the load.
double TotalTitulosRomaneioCarga(db::Database &db, int company, int romId);

struct FichaFinanceiraRomaneio {
    QString recusa; // the conference message, or "Não há pedido recebido por este romaneio"
    QList<receivables::LinhaFichaFinanceira> linhas;
    double totalTitulos = 0;
    double recebido = 0;   // the sum of the rows
    double diferenca = 0;  // received less the titles, negative when less was received
};

// The summary sheet's rows and totals of the company's load.
FichaFinanceiraRomaneio ConsultaFichaFinanceira(db::Database &db, int company, int romId);

// Every receipt row of the load's batches with a payment: TITULO, TIPO, PARCELA, JUROS,
// DESCONTO, VALOR_PAGO, DATA_PAGTO, DATA (the title's issue), VR_PAR, VR_SALDO,
// DT_VENCTO_TRANSP, PARC_TRANSP, SERIE, COD_CLI, NOME (the customer's seller) and
// NOME_FANTASIA (the legal name when `razaoSocial`), by payment date.
db::RowSet RecebimentosFichaAnaliticaRomaneio(db::Database &db, int company, int romId,
                                              bool razaoSocial);

} // namespace tarvo::logistics
