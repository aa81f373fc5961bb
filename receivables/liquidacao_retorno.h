#pragma once

// What every bank-return capture does alike once a boleto is settled: the customer's commercial
// contract, the discount findings against it for the report memos, and the payables that book
// the interest charged and the discount granted.

#include "receivables/baixa_receber.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <functional>
#include <optional>

namespace tarvo::db {
class Database;
}

namespace tarvo::receivables {

// The capture's transaction rule, one per title: `titulo(i)` runs for each title from 0 in a
// transaction of its own (a savepoint within, so that it also holds when the caller's
// transaction is open) and is committed when it returns true. One that returns false (it said
// why itself) or throws is taken back alone, `falha` getting the thrown message, and the next
// title follows. Nothing here asks or shows anything.
void CapturaPorTitulo(db::Database &db, qsizetype quantidade,
                      const std::function<bool(qsizetype)> &titulo,
                      const std::function<void(const QString &)> &falha);

// The portfolio row (CB_CARCOB) by column name, upper case.
struct LinhaCarteiraRetorno {
    QVariantMap col;
    // The column's text, trimmed.
    QString s(const char *nome) const;
    // The column is 'S'.
    bool sim(const char *nome) const;
};

// Throws "Carteira de cobrança <car> do banco <banco> não cadastrada." without the row.
LinhaCarteiraRetorno LeCarteiraRetorno(db::Database &db, int empresa, const QString &banco,
                                       const QString &carteira);

struct ContratoComercialRetorno {
    QDate inicio, fim;
    double perc = 0;
};

// The customer's first VD_CONTRATOCOMERCIAL row: by the CNPJ's first eight characters for a
// 'B' row, by the whole CNPJ otherwise. Nothing without a CNPJ or a contract.
std::optional<ContratoComercialRetorno> ContratoComercialCliente(db::Database &db, int empresa,
                                                                 const QString &cnpj);

// The discount findings of a settled boleto `numero` (as shown), one line each: outside the
// contract's validity, above its percentage of `vrPar`, or without a contract.
QStringList DivergenciasDescontoRetorno(const QString &numero, double desconto, const QString &cnpj,
                                        const QDate &dataTitulo, double vrPar,
                                        const std::optional<ContratoComercialRetorno> &contrato);

// The occurrence's code is one of the portfolio's settlement codes (COD_OCO_LIQ1..3, trimmed).
bool CodigoLiquidacaoRetorno(const QString &codigo, const QStringList &codigosCarteira);

// The underpayment rule of a settling occurrence: `pago` (with whatever the capture adds back to
// it, such as the abatement or the negated collection expense) below the instalments' `total` is
// short, and settles nothing, unless the customer has a commercial contract or the code is one of
// the portfolio's settlement codes. Both rounded to the cent.
bool PagamentoInferiorRetorno(double pago, double total, bool temContrato, bool codigoLiquidacao);

// The branch of the boleto's first instalment (by title and instalment); 0 when it has none.
int FilialDoBoleto(db::Database &db, int empresa, qint64 boleto);

// The "JC" payable of the interest charged (negative) and the "DC" one of the discount granted,
// each when its amount is above zero and the parameters give its account; the boleto's branch.
void GeraJurosDescontoRetorno(db::Database &db, const ParametrosJurosDesconto &par, int empresa,
                              qint64 boleto, double juros, double desconto, const QDate &data,
                              const QString &usuario);

} // namespace tarvo::receivables
