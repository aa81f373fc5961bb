#pragma once

// The boleto cancellation of the collection data module and the reprint lookups, beside the
// boleto and instalment tables they read. The cancellation's own routines are receivables'
// (receivables/cancelamento_boleto.h).

#include "framework/db/row_set.h"

#include <QDate>
#include <QDateTime>
#include <QString>

#include <optional>

namespace tarvo::db {
class Database;
} // namespace tarvo::db

namespace tarvo::receivables {

// The company's boleto of the nosso número PNOSSONUMERO (PCOD_EMP; none: the signed-in
// company) with its situation text SIT_FLAG ("EM ABERTO", "LIQUIDADO", "CANCELADO"), its
// customer and its cancellation; for the reprint also the boleto's stored payer, its
// instalment PAR_BOLETO and the title columns the engine fillings read (EMPCOD, CLICOD,
// CLIRAZSOC, CLICPFCNPJ, CLIEND, CLINUM, CLICOMPLEMENTO, CLIBAI, CLICID, CLIUF, CLICEP,
// BOLDATEMI, BOLDATVCT, BOLVLR, PRCNUM, NOSSONUMERO_DV).
db::RowSet SP_ERP_CONSBOLETOSREIMPRESSAOPORBOLID(db::Database &db, const QString &PNOSSONUMERO,
                                                 std::optional<int> PCOD_EMP);
// The same rows (without the reprint's) for the boletos of the customer PCOD_CLI, or of the
// instalments of the load PROMID's documents, greatest nosso número first.
db::RowSet SP_ERP_CONSBOLETOSREIMPRESSAOPORCODCLI(db::Database &db, int PCOD_CLI,
                                                  std::optional<int> PCOD_EMP);
db::RowSet SP_ERP_CONSBOLETOSREIMPRESSAOPORROMID(db::Database &db, int PROMID,
                                                 std::optional<int> PCOD_EMP);

// The boleto the cancellation window shows (a row of the lookup routine).
struct BoletoCancelamento {
    int nossoNumero = 0;
    QString seuNumero;
    QString flag; // "0" live, "1" settled, "2" cancelled
    QString sitFlag;
    int codFil = 0;
    int codCli = 0;
    QString razaoSocial;
    QDate emissao;
    QDate vencimento;
    double valor = 0;
    QString usuarioCancel;
    QDateTime dataCancel;
    QString motivoCancel;
    QString ocoReg;
    QString banco;
    QString carteira;
};

// The situation text of a FLAG.
QString SituacaoBoleto(const QString &flag);

// The company's boleto of the typed document number (its seu número, or the nosso número
// itself when no boleto carries that seu número).
std::optional<BoletoCancelamento> ConsultaBoletoCancelamento(db::Database &db, int company,
                                                             const QString &numeroDigitado);

// The visibility rules of users restricted by branch (HABVISFIL) or by sales supervisor
// (HABVISSUPER), tested on the boleto itself: its branch among the user's, its customer's
// salesman under one of the user's supervisors. A user without the restriction sees it.
bool VisivelPorFilial(db::Database &db, int company, int user, const BoletoCancelamento &b);
bool VisivelPorSupervisor(db::Database &db, int company, int user, const BoletoCancelamento &b);

// Cancels the boleto in one transaction: its registration occurrence withdrawn, FLAG '2' with the
// date, user and reason, the instalment released and its TradeMaster status reset. Raises when
// it is settled or was cancelled meanwhile.
void CancelaBoletoCobranca(db::Database &db, int company, const BoletoCancelamento &b,
                           const QString &apelido, const QString &motivo,
                           const QDateTime &quando);

} // namespace tarvo::receivables
