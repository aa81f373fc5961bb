#pragma once

// The order list's filters as one value: what the list query, the picking-list and lot prints
// and the range prints of orders ask of PV_PEDIDO. FiltrosInsSQL turns it into fixed condition
// texts with their values bound, under the aliases the callers give the order (PED), the
// customer (CLI) and the delivery address (ENDE). Codes are integers and each list entry is
// one bound value, so nothing typed or picked ever becomes SQL text.

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QVariantList>

#include <optional>

namespace tarvo::db {
class Dialect;
} // namespace tarvo::db

namespace tarvo::sales {

struct FiltroPedidos {
    // One situation asked for by a print ('S', 'P'…); empty: the open ones, A, S and P.
    QString situacaoUnica;
    // Delivery dates, both ends included; the filter holds only with both.
    QDate entregaDe;
    QDate entregaAte;
    // The digitation lot (COD_LOTE); 0: none chosen.
    int lote = 0;

    // Each pair is the combo's choice and the code edit's code; both hold when both are set.
    std::optional<int> vendedorCombo;
    std::optional<int> vendedor;
    std::optional<int> filialCombo;
    std::optional<int> filial;
    std::optional<int> tipoMovtoCombo;
    std::optional<int> tipoMovto;
    QList<int> itinerarios; // the customer's main itinerary among these
    std::optional<int> itinerario;
    QList<int> condicoesPagto; // the customer's payment term among these
    std::optional<int> condicaoPagto;
    QList<int> cidades; // the delivery city among these
    std::optional<int> cidade;
    std::optional<int> cliente;
    std::optional<int> produto; // orders holding the product

    bool cxaPal = false;           // an item of a sector picked by box or pallet
    bool comObservacao = false;    // a remark
    bool itensCancelados = false;  // a cancelled item
    bool bloqueadoTpMovto = false; // blocked by the movement type
    bool bloqueadoCredito = false; // refused by the credit rule at `agora`
    QDateTime agora;               // the server's time, for the credit rule
};

// Condition texts, each beginning " AND ", with their values in order.
struct CondicoesSql {
    QString sql;
    QVariantList valores;
    void add(const QString &texto, const QVariantList &v = {});
};

// Appends the filter's conditions in the list's order (not the situations, dates and lot,
// which each caller words itself; see CondicoesSituacaoDataLote).
void FiltrosInsSQL(const db::Dialect &dialect, const FiltroPedidos &filtro,
                   CondicoesSql &condicoes);

// The situations, the delivery dates and the lot, as the order list words them.
void CondicoesSituacaoDataLote(const FiltroPedidos &filtro, CondicoesSql &condicoes);

// " IN (?, ?, …)" with one placeholder per code.
QString listaParametros(int quantidade);

} // namespace tarvo::sales
