#pragma once

// The boleto cancellation routines of the collection data module, here beside the boleto and
// instalment tables they change:
// - SP_ERP_CancelaOcoReg (@NossoNumero, @Empresa): withdraws the boleto's bank-registration
//   occurrence (OCO_REG of the boleto and of its instalment).
// - SP_ERP_CANCELARBOLETO (@PCOD_EMP, @PNOSSONUMERO, @PDATA_CANCEL, @PUSUARIO_CANCEL,
//   @PMOTIVO_CANCEL): the boleto FLAG '2' with the date, user and reason, and its instalment no
//   longer carries it (BOLID cleared). The company is a parameter of its own (the signed-in one
//   when not given): a nosso número is only unique within a company. Raises when the company
//   has no such boleto, or when it is settled (FLAG '1').
// - SP_ERP_CONSBOLETOSREIMPRESSAOPORBOLID (@PNOSSONUMERO, @PCOD_EMP): the company's boleto of
//   that nosso número with its situation text SIT_FLAG ("EM ABERTO", "LIQUIDADO", "CANCELADO"),
//   its customer and its cancellation; for the reprint also the boleto's stored payer, its
//   instalment PAR_BOLETO and the title columns the engine fillings read (EMPCOD, CLICOD,
//   CLIRAZSOC, CLICPFCNPJ, CLIEND, CLINUM, CLICOMPLEMENTO, CLIBAI, CLICID, CLIUF, CLICEP,
//   BOLDATEMI, BOLDATVCT, BOLVLR, PRCNUM, NOSSONUMERO_DV).
// - SP_ERP_CONSBOLETOSREIMPRESSAOPORCODCLI (@PCOD_CLI, @PCOD_EMP) and
//   SP_ERP_CONSBOLETOSREIMPRESSAOPORROMID (@PROMID, @PCOD_EMP): the same rows for the boletos
//   of a customer, or of the instalments of a load's documents, greatest nosso número first.
// All join the caller's transaction.

#include <QDate>
#include <QDateTime>
#include <QString>

#include <optional>

namespace tarvo::db {
class Database;
} // namespace tarvo::db

namespace tarvo::receivables {

void registerCancelaBoletoRoutines();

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
