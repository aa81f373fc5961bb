#pragma once

// The settlement sheet of either side ("Ficha de Liquidação (Contas a Pagar)" and "(Contas a
// Receber)"): the batch's instalments in columns with their value totals, then the payments that
// settled them, under the reports' standard header.

#include "framework/db/row_set.h"
#include "framework/report/page_model.h"

#include <QDateTime>
#include <QString>

#include <span>

namespace tarvo::payables {

struct ColunaFichaLiquidacao {
    const char16_t *titulo;
    const char16_t *campo;
    double largura;
    bool valor; // summed, right-aligned money; otherwise text (dates "dd/MM/yy")
};

struct FichaLiquidacao {
    QString empresa;
    QString titulo;
    QDateTime emissao;
    std::span<const ColunaFichaLiquidacao> colunas;
    // A blank "NOME_FANTASIA" shows this column of the row instead (an expense title names its
    // account); empty for none.
    QString reservaNome;
};

report::Document MontaFichaLiquidacao(const FichaLiquidacao &f, const db::RowSet &titulos,
                                      const db::RowSet &pagamentos);

} // namespace tarvo::payables
