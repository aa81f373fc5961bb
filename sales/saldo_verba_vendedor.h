#pragma once

// The salesperson's commercial allowance (verba) as order handling reads it: the balance since
// the last closing, the analytic statement with a running balance, and the movement types with
// allowance deduction sent to a handheld. The statement itself (VD_VBEXTRATO) belongs to the
// payables and allowance area.
//
// The routines below read VD_VBEXTRATO from the salesperson's last closing on, by the rules of
// payables/verba_comercial.h (credits positive, debits negative, the closing's amount carried
// as VLR_SALDO); entries whose STATUS is 'C' count for nothing. A missing company PCOD_EMP or
// salesperson PCOD_VEND (or handheld) is refused.

#include "framework/db/row_set.h"

#include <QDateTime>
#include <QString>
#include <QVariant>

#include <optional>

namespace tarvo::db {
class Database;
class Dataset;
} // namespace tarvo::db

namespace tarvo::sales {

// SP_ERP_CONSVBCOMERCIAL_SINT_ULTFECHTO: payables' day rows since the last closing: VLR_SALDO
// (the closing's amount on the first row), VLR_ENTRADA, VLR_SAIDA (negative) and DATA.
db::RowSet SP_ERP_CONSVBCOMERCIAL_SINT_ULTFECHTO(db::Database &db, std::optional<int> PCOD_EMP,
                                                 std::optional<int> PCOD_VEND);
// SP_ERP_CONSVBCOMERCIAL_ANALIT_ULTFECHTO: one row per entry dated up to PDATA (refused when
// not a valid moment), by date and sequence: DATA (the entry's date), EXPAND (when it was
// posted), VLR_ENTRADA, VLR_SAIDA (negative) and VLR_SALDO.
db::RowSet SP_ERP_CONSVBCOMERCIAL_ANALIT_ULTFECHTO(db::Database &db, std::optional<int> PCOD_EMP,
                                                   std::optional<int> PCOD_VEND,
                                                   const QDateTime &PDATA);
// SP_PDA_CONS_TIPOMOVTOXVBCOM: the salesperson's active movement types with allowance deduction
// (VD_PARAM_VERBAXTPMOVTO): COD_TIPO_OP, APELIDO, COD_DIV, PERC_DEDUCAO and COD_LSTPRC_AFV (the
// price list the handheld applies it to), by movement type.
// Every handheld PID_PDA of the salesperson gets the same rows; an empty one is refused.
db::RowSet SP_PDA_CONS_TIPOMOVTOXVBCOM(db::Database &db, std::optional<int> PCOD_EMP,
                                       const QString &PID_PDA, std::optional<int> PCOD_VEND);

// An allowance amount, exact to the statement's four decimals: balances are added up as
// decimals, never as binary fractions.
class ValorVerba {
public:
    constexpr ValorVerba() = default;
    // An amount as the database or a routine gives it (number or decimal text), to 4 decimals.
    static ValorVerba deValor(const QVariant &value);
    // "70.15", "-10": "." as decimal separator.
    static ValorVerba deTexto(const QString &text);

    qint64 dezMilesimos() const { return units_; }
    double toDouble() const { return double(units_) / 10000.0; }
    // Shortest decimal text with "." ("70.15", "-10", "0").
    QString toString() const;

    ValorVerba operator+(ValorVerba other) const { return fromUnits(units_ + other.units_); }
    ValorVerba operator-(ValorVerba other) const { return fromUnits(units_ - other.units_); }
    ValorVerba &operator+=(ValorVerba other)
    {
        units_ += other.units_;
        return *this;
    }
    auto operator<=>(const ValorVerba &) const = default;

private:
    static ValorVerba fromUnits(qint64 units)
    {
        ValorVerba v;
        v.units_ = units;
        return v;
    }
    qint64 units_ = 0;
};

// A statement row's share in a balance: VLR_SALDO + VLR_ENTRADA + VLR_SAIDA, the exit with the
// sign the routine gives it (so an exit of −10 lowers the balance by 10).
ValorVerba ContribuicaoLinhaVerba(const db::RowSet &rows, qsizetype row);

// The unit's two balances, kept by whoever reads the allowance (one object per caller).
// SaldoVerba is the salesperson's balance; SaldoVerbaAcumulado the running balance of the
// statements walked since: it carries on across statements until the next
// ConsultaSaldoVerbaVendedor, which sets both back to 0.
class VerbaComercialVendedor {
public:
    ValorVerba SaldoVerba() const { return saldo_; }
    ValorVerba SaldoVerbaAcumulado() const { return acumulado_; }

    // Runs SP_ERP_CONSVBCOMERCIAL_SINT_ULTFECHTO and adds up its rows into SaldoVerba; returns
    // the rows. Errors are raised (the balances are then 0).
    db::RowSet ConsultaSaldoVerbaVendedor(db::Database &db, int company, int seller);
    // Adds the row's contribution to SaldoVerbaAcumulado and returns the new value.
    ValorVerba AcumulaSaldoVerba(const db::RowSet &rows, qsizetype row);
    // Empties `cliente` (declaring its fields when it has none) and appends one row per source
    // row: DATA, EXPAND, VLR_ENTRADA, VLR_SAIDA, VLR_SALDO copied, and VLR_SALDO_ATUAL, the
    // running balance after the row.
    void CarregaExtratoVerbaComSaldo(db::Dataset &cliente, const db::RowSet &origem);

private:
    ValorVerba saldo_;
    ValorVerba acumulado_;
};

// SP_ERP_CONSVBCOMERCIAL_ANALIT_ULTFECHTO: the analytic statement up to `data`. Errors raised.
db::RowSet ConsultaExtratoVerbaUltFechamento(db::Database &db, int company, int seller,
                                             const QDateTime &data);
// SP_PDA_CONS_TIPOMOVTOXVBCOM: the movement types with allowance of the salesperson and
// handheld. Errors raised.
db::RowSet ConsultaTiposMovtoVerbaPDA(db::Database &db, int company, int seller,
                                      const QString &idPda);

} // namespace tarvo::sales
