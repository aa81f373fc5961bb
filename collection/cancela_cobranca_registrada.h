#pragma once

// Cancelling the registration of a remittance: the instalments of a bank and portfolio whose
// remittance file was generated within a period, and the undoing of one boleto's registration
// so that its instalments wait for the next file again.

#include <QDate>
#include <QList>
#include <QString>
#include <QVariant>

namespace tarvo::db {
class Database;
}

namespace tarvo::receivables {

// SP_ERP_CONSARQCOBREGISTRADA and SP_ERP_CANCOBREGISTRADA.
void registerCancelaCobRegistradaRoutines();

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
