#pragma once

// Undoing the capture of one register's day: every order the capture wrote for the register
// (COD_CAIXA and a NUMVENPDV) on that date goes, with its items, item taxes, coupon, NFC-e,
// postal code and payment rows, its receivable forecast and its discount expense, and the stock
// its finalised sales took comes back on the stock the register's print class moved. All of it
// in one transaction, the stock rows locked first in code order; an order already invoiced, or
// whose forecast is paid or has a boleto, refuses the whole cancellation and nothing changes.
// The day may then be captured again.

#include <QDate>
#include <QString>

namespace tarvo::db {
class Database;
}

namespace tarvo::sales {

struct SP_ERP_CancelaCapturaECF_Args {
    int PCOD_EMP = 0;
    QDate PDT_MOVTO;
    int PCAIXA = 0;
    QString PUSUARIO;    // the nickname the stock history records
    QString PTIPO_BAIXA; // the register's print class: "0" physical, "1" fiscal, "2" both
};

struct SP_ERP_CancelaCapturaECF_Result {
    int pedidos = 0; // orders removed
    QString recusa;  // why nothing was changed (an invoiced or paid order); empty otherwise
};

SP_ERP_CancelaCapturaECF_Result SP_ERP_CancelaCapturaECF(db::Database &db,
                                                         const SP_ERP_CancelaCapturaECF_Args &args);

// The print class of a register's MODIMPECF: "0" for '0', "1" for '3', "2" for any other.
QString ClasseImpressaoCaixa(const QString &modImpEcf);

} // namespace tarvo::sales
