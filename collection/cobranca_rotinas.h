#pragma once

// The server routines of the collection data module and the wallet's counters.

#include <QString>

namespace tarvo::db {
class Database;
}

namespace tarvo::collection {

// Registers the collection routines: SP_ERP_INCCE_BOLETOCOBRANCA and SP_ERP_ATUALIZABOLETOCR
// with their bodies; each other procedure of the module keeps its parameters and fails "Rotina
// … ainda não disponível." until its body is registered (one already registered is kept).
void registerCollectionRoutines();

// The wallet's next nosso número: the stored value, the column moving on by one. Inside the
// caller's transaction, the row locked; two workstations never share a number and a rolled-back
// issue gives it back. Throws Error outside a transaction and for a wallet not registered.
qint64 AlocaNossoNumero(db::Database &db, int empresa, const QString &banco,
                        const QString &carteira);
// The same for the wallet's remittance file number (SEQ_REMESSA).
qint64 AlocaSequenciaRemessa(db::Database &db, int empresa, const QString &banco,
                             const QString &carteira);
// The same for the TradeMaster number of the company's wallet (CD_PARAM_TRADEMASTER).
qint64 AlocaNossoNumeroTradeMaster(db::Database &db, int empresa, const QString &carteira);

// The boleto nosso-número update: NOSSONUMERO of the CB_BOLETOCOBRANCA row of the company whose
// BOLID (the row's identity) is `bolId`.
void AtualizaNossoNumeroBoleto(db::Database &db, int empresa, qint64 bolId, qint64 nossoNumero);

} // namespace tarvo::collection
