#pragma once

// Cancelling the registration of a remittance: the instalments of a bank and portfolio whose
// remittance file was generated within a period, and the undoing of one boleto's registration
// so that its instalments wait for the next file again.

#include "framework/db/row_set.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QVariant>

namespace tarvo::db {
class Database;
}

namespace tarvo::receivables {

struct SP_ERP_CONSARQCOBREGISTRADA_Args {
    QString pBANCO;
    QString pCARTEIRA;
    int pEMPRESA = 0;
    int pFILIAL = 0; // 0: every branch
    QDateTime pDAT_INI;
    QDateTime pDAT_FIM; // the whole day
};

// The instalments of the bank and portfolio whose remittance file was generated between the two
// days, with their boleto, in due date, title and instalment order.
db::RowSet SP_ERP_CONSARQCOBREGISTRADA(db::Database &db, const SP_ERP_CONSARQCOBREGISTRADA_Args &a);

// Undoes the registration of the boleto BOLID (the row's identity): its open instalments lose
// the file date and the registration occurrence. Throws Error for a boleto not found.
void SP_ERP_CANCOBREGISTRADA(db::Database &db, int BOLID);

struct FiltroCobRegistrada {
    int empresa = 0;
    int filial = 0; // 0: every branch
    QString banco;
    QString carteira;
    QDate inicio, fim;
};

struct ParcelaRegistrada {
    QString titulo, tipo;
    int parcela = 0;
    QDate dtVecto, data, dtGerArqRem;
    double vrPar = 0;
    QString bancob, carcob;
    int bolId = 0; // the boleto row's identity
    QString numBoleto, seuNumero;
};

QList<ParcelaRegistrada> ConsultaCobRegistrada(db::Database &db, const FiltroCobRegistrada &f);

// Undoes the registration of the boleto of that identity: its instalments lose the file date
// and the registration occurrence and wait, still composed, for the next file. The user must
// hold the right to change in "Cancelamento Arq. Remessa".
void CancelaCobRegistrada(db::Database &db, int bolId, int empresa, int usuario);
void ExigeDireitoCancelamentoRemessa(db::Database &db, int empresa, int usuario);

} // namespace tarvo::receivables
