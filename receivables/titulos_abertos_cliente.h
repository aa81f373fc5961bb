#pragma once

// What the customer's open-titles picker hands back to the window that opened it, and the sum
// it shows. The picker lives in the windows library; its callers in other areas read the result
// from the window's "Resultado" property, so they need only this header.

#include "receivables/baixa_titulo_receber.h"

#include <QList>
#include <QMetaType>

#include <optional>

namespace tarvo::receivables {

struct ResultadoTitulosAbertos {
    // Tag 0: the marked instalments the settlement took, in list order (it stops at the first
    // one with a boleto, so this may be fewer than were marked).
    QList<ParcelaAberta> parcelas;
    double total = 0;   // what "&Somar" showed
    int quantidade = 0; // QtdTitulosMarcados
    // ValorTotalMarcado: zero when the settlement takes the customer, not marked instalments.
    double valorTotalMarcado = 0;
    // Tag 1 to 4: the one title the caller's fields take; empty when none was marked.
    std::optional<ParcelaAberta> titulo;
};

struct SomaTitulosAbertos {
    double total = 0;
    int quantidade = 0;
    double valorTotalMarcado = 0;
};

// "&Somar": with `porParcelas` (COD_CLI_BXCR_OBRG "N") only the marked rows count and make the
// marked total; otherwise every row counts and the marked total is 0.
SomaTitulosAbertos SomaTitulos(const QList<ParcelaAberta> &linhas, const QList<bool> &marcadas,
                               bool porParcelas);

} // namespace tarvo::receivables

Q_DECLARE_METATYPE(tarvo::receivables::ResultadoTitulosAbertos)
