#pragma once

// "Ficha de Liquidação": the positioned text sheet of one settlement batch, receivables or
// payables: the settled documents, the payments that settled them and the batch totals, in the
// fixed-width face on A4 portrait (positions in millimetres).

#include "framework/db/row_set.h"
#include "framework/report/page_model.h"

#include <QDate>
#include <QString>

namespace tarvo::treasury {

enum class TipoFichaLiquidacao {
    Receber, // "0"
    Pagar,   // "1"
};

struct FichaLiquidacao {
    TipoFichaLiquidacao tipo = TipoFichaLiquidacao::Receber;
    QString nomeFantasia; // the company's
    QDate emissao;
    // The batch's documents (COD_DIV, TITULO, TIPO, NOME_FANTASIA, DATA, DT_VECTO, DT_PAGTO,
    // VR_PAR, VR_PAGO, JUROS, DESCONTO; payables also FLAG, DOC, DESCRICAO) and its payments
    // (DESCRICAO, VALOR_PAGO, DATA_PAGTO, DATA_MOVTO, CMC7).
    db::RowSet documentos;
    db::RowSet pagamentos;
};

// Amounts are right-aligned in their columns and never cut: a wider one runs to the left.
report::Document ImprimeTotaisBaixa(const FichaLiquidacao &ficha);

} // namespace tarvo::treasury
