#pragma once

// The entry movement search (TfrmPesqMovEntrada): the company's stock movements of both partner
// kinds in one list, customer movements (FLAG "C", the customer's trade name) and supplier ones
// (FLAG "F", the supplier's), by period, number, document, CFOP or partner name. Supplier
// movements are goods entries or, for the freight bill window's link, only transport
// documents; customer movements are listed in either mode. A user whose HABVISFIL is "S" sees
// only his branches. Every value is bound; a typed name matches literally.

#include "invoicing/nota_digitada_referencias.h"

#include <QDate>
#include <QString>

#include <functional>
#include <optional>
#include <vector>

class QWidget;

namespace tarvo::app {
struct LookupScope;
}

namespace tarvo::invoicing {

enum class TipoPesquisaMovEntrada {
    Periodo = 0,     // "Período": DATA from the first to the last day
    Lancamento = 1,  // "Núm.Lançamento"
    Documento = 2,   // "Núm.Docto."
    Cfop = 3,        // "CFOP"
    Parceiro = 4     // "Fornecedor/Cliente": the trade name containing the text
};

struct FiltroPesquisaMovEntrada {
    TipoPesquisaMovEntrada tipo = TipoPesquisaMovEntrada::Lancamento;
    QDate inicio, fim;
    QString texto; // the number or the name typed
    QString cfop;  // COD_FISCAL chosen
    // Supplier movements of the transport-document models (07, 08, 8B, 09, 10, 11, 26, 27, 57)
    // only; otherwise every other model.
    bool documentosTransporte = false;
};

// The check before a search: the message (kind "I") when the kind's input is missing.
std::optional<QString> ValidaPesquisaMovEntrada(const FiltroPesquisaMovEntrada &filtro);

// The movements of the scope's company, by kind: period newest first, number and document
// highest first, CFOP by code then date, name newest first then by number.
std::vector<MovimentoEntrada> PesquisaMovimentosEntrada(db::Database &db,
                                                        const app::LookupScope &escopo,
                                                        const FiltroPesquisaMovEntrada &filtro);

// The search window (TfrmPesqMovEntrada) for the windows whose library lies below the invoicing
// windows (the stock movement window, the freight bill window): modal over `parent`, the chosen
// row or nothing. The invoicing windows install it at their registration; until then nothing
// is chosen.
using PesquisaMovEntradaFn =
    std::function<std::optional<MovimentoEntrada>(QWidget *parent, bool documentosTransporte)>;
void DefinePesquisaMovEntrada(PesquisaMovEntradaFn fn);
std::optional<MovimentoEntrada> AbrePesquisaMovEntrada(QWidget *parent,
                                                       bool documentosTransporte = false);

} // namespace tarvo::invoicing
