#pragma once

// The delivery-load data module (dmItinerario): one per program, made at start on the main
// connection. It gathers the area's work queries and rules under the names the windows call
// (the itinerary work query, the load's orders and weights, the occurrences, a document's sale
// type) and the lookups of the composition window, always of the current company. The load
// records themselves are read and written through composicao_romaneio.h.

#include "framework/db/row_set.h"
#include "logistics/geral_itinerario.h"
#include "logistics/pesos_pedido.h"

#include <QList>
#include <QString>
#include <QVariant>

class QObject;

namespace tarvo::db {
class Database;
}

namespace tarvo::logistics {

struct OcorrenciaRomaneio;

struct VeiculoRomaneio {
    int codVei = 0;
    QString modelo;
    QString placa;
    QVariant codMotPdr;
    QString cnpjFornValePedagio;
    QString cnpjPagadorValePedagio;
};

struct ItemLista {
    QVariant codigo;
    QString texto;
};

class TdmItinerario {
public:
    explicit TdmItinerario(db::Database &connection);
    TdmItinerario(const TdmItinerario &) = delete;
    TdmItinerario &operator=(const TdmItinerario &) = delete;

    db::Database &db() const { return db_; }

    // cdsGeralItin as the itinerary search opens it.
    db::RowSet GeralItinerario(int company, FiltroDescricaoItinerario filtro,
                               const QString &texto) const;
    // SP_ERP_CONS_ITENS_ROM: the load's orders.
    QList<int> PedidosDoRomaneio(int company, int romId) const;
    // SP_ERP_CONSPESOLIQ_E_BRUTO_POR_PEDIDO_OU_NF.
    PesosPedido PesoLiqEBrutoPorPedidoOuNF(int company, int branch, int order,
                                           const QString &species, int series) const;
    QList<OcorrenciaRomaneio> Ocorrencias(int company) const;
    // The sale type nickname of an order ("PD") or of the invoice's first order ("NF").
    QString ObtemTipoVendaDocumento(int company, int numero, int branch, const QString &tipo) const;

    // Lookups of the composition window: the company's vehicles by model, drivers by name,
    // the staff who may ride as assistants ("A" or "S"), the cities by name.
    QList<VeiculoRomaneio> Veiculos(int company) const;
    QList<ItemLista> Motoristas(int company) const;
    QStringList Ajudantes(int company) const;
    QList<ItemLista> Cidades(int company) const;

private:
    db::Database &db_;
};

// Makes the program's module on the connection and keeps it with `owner` (the main window).
TdmItinerario &CriaDmItinerario(db::Database &connection, QObject &owner);
// The program's module; nullptr before it is made and after it is destroyed.
TdmItinerario *dmItinerario();

} // namespace tarvo::logistics
