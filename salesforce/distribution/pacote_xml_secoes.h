#pragma once

// The total-set sections of a handheld's XML pack: the order history both kinds of handheld
// receive and the sections only Windows handhelds receive, each from its source and written
// to the pack only when complete (see pacote_xml.h).

#include "salesforce/distribution/pacote_xml.h"

#include <QDate>
#include <QList>
#include <QString>

#include <functional>
#include <optional>

namespace tarvo::db {
class Database;
}

namespace tarvo::salesforce {

// What the sections read of the handheld and the run.
struct PdaPacoteXml {
    int empresa = 0;
    int vendedor = 0;
    QString idPda;
    QString prodVincLstPreco;                // PDAS_PDA.PROD_VINCLSTPRECO
    std::optional<int> tipoHistoricoVendas; // PDAS_PDA.TIPO_HISTORICO_VENDAS
    int qtdPedFat = 0;                      // PDAS_PDA.QTDPEDFAT
    QDate hoje;                             // the run's day
    int filialProntaEntrega = 0;            // PDAS_PDA.FIL_PRONTA_ENTREGA
    QString habProntaEntrega;               // PDAS_PDA.HAB_PRONTA_ENTREGA
    QString abrevProd;                      // PDAS_CONFIG.ABREV_PROD
    QString sincProdNegZerado;              // PDAS_CONFIG.SINC_PROD_NEGZERADO
    QString habEmpenho;                     // CE_PARAMETRO.HAB_EMPENHO
};

// The order and item rows of the history; `contadores` false when the kind writes no
// sections (nor counters).
struct ResultadoHistoricoXml {
    bool escrito = false;
    bool contadores = false;
    int pedidos = 0;
    int itens = 0;
};

// The history's two sections, "DataSetPedVenda" then "DataSetPedVendaItem", by the handheld's
// history kind: 0 with QTDPEDFAT n from 1 to 8 the last n orders of each customer, 0 otherwise
// both empty; 1 the orders of this month and the last; any other kind none. Both sections
// join the pack together or not at all.
ResultadoHistoricoXml EscreveHistoricoPedidosXml(db::Database &db, PacoteXml &pacote,
                                                 const PdaPacoteXml &pda);

// A line of the run's section log: the section's caption and how many rows it read.
struct LinhaLogSecao {
    QString legenda;
    int quantidade = 0;
};

// What the Windows sections leave for the run after the upload.
struct ResultadoSecoesWindowsXml {
    // The sections written, by their captions, with their rows.
    QList<LinhaLogSecao> log;
    // The pre-registered customers sent back, to be marked (SP_PDA_ATUALIZA_PRE_CLIENTES)
    // only once the pack has reached the service.
    QList<int> preClientesEnviados;
    int secoesComErro = 0;
};

// The sections only Windows handhelds receive, in the pack's order: payment forms, special
// prices, no-sale reasons, pre-registered customers, discounts, bonuses, payment terms, the
// movement types with allowance (left out when it has no rows), goals, allowance per price
// list, the six ideal-mix sections, packing units and itineraries.
ResultadoSecoesWindowsXml EscreveSecoesSomenteWindowsXml(db::Database &db, PacoteXml &pacote,
                                                         const PdaPacoteXml &pda);

// The sections' layouts, for the run and the tests.
const SecaoXml &SecaoPedVendaXml();
const SecaoXml &SecaoPedVendaItemXml();

// The layouts of the sections Palm handhelds receive as tables too, whose sources both
// kinds share: classes, cities, payment conditions, products, customers and the visit route.
const SecaoXml &SecaoClassesXml();
const SecaoXml &SecaoCidadesXml();
const SecaoXml &SecaoCondPagtoXml();
const SecaoXml &SecaoProdutosXml();
const SecaoXml &SecaoClienteXml();
const SecaoXml &SecaoRoteiroVisitasXml();

// The products' section of the source's rows a handheld receives (LinhasProdutosDistribuidas:
// one row per run of a product, stock not above zero left out when `sincProdNegZerado` is "N").
QByteArray TextoSecaoProdutosXml(const db::RowSet &produtos, const QString &sincProdNegZerado);

// Writes a section of those from its source's rows under the run's error text (the products'
// through TextoSecaoProdutosXml); false when it failed (named in the pack's log).
bool EscreveSecaoComumXml(PacoteXml &pacote, const SecaoXml &secao, const QString &textoErro,
                          const std::function<db::RowSet()> &fonte);

} // namespace tarvo::salesforce
