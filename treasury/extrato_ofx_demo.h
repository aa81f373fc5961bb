#pragma once

// A bank statement file as the demo company's bank would send it: OFX 1.02 (SGML) in
// Windows-1252, one transaction per line given, for the demo and its tests.

#include <QByteArray>
#include <QDate>
#include <QList>
#include <QString>

#include <cstdint>

namespace tarvo::treasury {

struct ContaExtratoDemo {
    QString banco;   // BANKID, as the bank writes it ("0033")
    QString agencia; // written before the account in ACCTID ("1234/130012345")
    QString conta;
    QDate inicio;
    QDate fim;
    std::int64_t saldo = 0; // the closing balance, ten-thousandths
};

struct TransacaoExtratoDemo {
    QDate data;
    QString id;   // FITID
    QString memo;
    std::int64_t valor = 0; // ten-thousandths; negative a debit
};

QByteArray ExtratoOFXDemonstracao(const ContaExtratoDemo &conta,
                                  const QList<TransacaoExtratoDemo> &transacoes);

} // namespace tarvo::treasury
