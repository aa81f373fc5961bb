#pragma once

// The bill instalments of a keyed invoice as the instalment window edits them: kept in memory
// while the clerk adds, changes and removes rows, written only by a confirmation whose values
// add up to the invoice's VR_NF, in one transaction; closing without it writes nothing.

#include "invoicing/nota_digitada.h"

#include <QDate>

namespace tarvo::invoicing {

struct ParcelaFatura {
    int parcela = 0;
    std::optional<double> valor;
    QDate vencimento;
    double desconto = 0;
    double descontoCaixa = 0; // DESCONTO_INST_CAIXA
};

// The row's own checks (kind "E"): value, discount between 0 and the value, a due date from
// today on.
std::optional<RecusaNf> ValidaParcelaFatura(const ParcelaFatura &p, const QDate &hoje);

class FaturaNota {
public:
    // The invoice's NF_FATURA rows.
    static FaturaNota carrega(db::Database &db, int empresa, int filial, int codLanc);

    std::vector<ParcelaFatura> &parcelas() { return parcelas_; }
    // A new row after the last, numbered after it.
    ParcelaFatura &inclui();
    void exclui(int parcela);

    // When the values add up to VR_NF (read again under lock), replaces the invoice's rows by
    // these in one transaction; otherwise "Valores não conferem" and nothing written. True in
    // `descontoIgnorado` when the discounts add above 0 (the window warns).
    std::optional<RecusaNf> confirma(db::Database &db, bool *descontoIgnorado = nullptr) const;

private:
    int empresa_ = 0;
    int filial_ = 0;
    int codLanc_ = 0;
    std::vector<ParcelaFatura> parcelas_;
};

} // namespace tarvo::invoicing
