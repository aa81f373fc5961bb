#pragma once

// The orders with the values prepared for their integration into SAP, as the query window
// lists them: the header rows in the layout of SAP's sales-order header, the items with their
// SAP companion rows (PV_PED_ITEM_SAP).

#include "framework/db/row_set.h"
#include "salesforce/segmentos.h"

#include <QDate>
#include <QString>

#include <optional>

namespace tarvo::db {
class Database;
}

namespace tarvo::salesforce {

// An empty optional does not filter.
struct PRC_AFVC_CONSULTA_PEDIDOS_SAP_Args {
    int PCOD_EMP = 0;
    std::optional<int> PCOD_VEND;
    std::optional<QDate> PDT_INI;
    std::optional<QDate> PDT_FIM;
    int PTIPO_DATA = 0; // the period's date: 0 capture, 1 sale, 2 synchronisation
    std::optional<int> PNUM_PED_INI;
    std::optional<int> PNUM_PED_FIM;
    std::optional<QString> PCOD_DIV_INTEGRACAO;
    std::optional<int> PINTEGRADOS; // 1 integrated, 2 not integrated
    std::optional<int> PCOD_CLI;
};

// The company's orders by code: CHAVE "01", INTEGRADO_SAP ("S" when an item has its SAP
// order), COD_PED, COD_PED_SAP_NRAFV, DATA_BSTDK (sale day, YYYYMMDD), HORA_CAD_HRINI and
// HORA_FECHTO_HRFIM (the handheld's capture and closing times, HH:MM), VDATU (delivery day),
// COD_CLI_KUNNR_AG, TIPO_MOVTO_AUART, COD_PAGTO_ZTERM, COD_FORMA_PAGTO_ZLSCH,
// COD_END_ENTREGA_KUNNR_WE, COD_DIV_WERKS (the branch's integration code, else its code),
// TIPO_FRETE_INCO1, NUM_PED_CLIENTE_BSTKD_E, OBS_ZOBS1, COD_VEND_KUNNR_Z1,
// COD_PEDIDO_PDA_VSNMR_V, COD_CANAL_DISTRIB_VTWEG, PLTYP, PEDNV, NRZAN, VERSAO_AFV,
// NOME_ARQ_CAPTURA, WEBSERVICE_SINC, WEBSERVICE_CAPTURA, TIPO_CLIENTE, COD_EMP.
db::RowSet PRC_AFVC_CONSULTA_PEDIDOS_SAP(db::Database &db,
                                         const PRC_AFVC_CONSULTA_PEDIDOS_SAP_Args &args);

// The order's items that have SAP rows, by product, in the item grid's columns.
db::RowSet ItensPedidoSap(db::Database &db, int codEmp, int codPed);

// The filters' lists of the company: a code and a name each.
struct ItemListaSap {
    QVariant codigo;
    QString nome;
};
// Active sellers by name.
QList<ItemListaSap> ListaVendedoresSap(db::Database &db, int empresa);
// Customers by name.
QList<ItemListaSap> ListaClientesSap(db::Database &db, int empresa);
// Branches that have an integration code, by name; the code is the integration code.
QList<ItemListaSap> ListaCentrosDistribuicaoSap(db::Database &db, int empresa);

enum class TipoPesquisaSap {
    Vendedor,
    Periodo,
    VendedorPeriodo,
    Cliente,
    NumPedido,
    CentroDistribuicao
};

// The filters as the window holds them.
struct FiltroPedidosSap {
    TipoPesquisaSap tipo = TipoPesquisaSap::Vendedor;
    std::optional<int> codVend;
    std::optional<int> codCli;
    QDate dtIni;
    QDate dtFim;
    int tipoData = 0;
    QString numPedIni; // digits as typed
    QString numPedFim;
    QString codDivIntegracao;
    std::optional<int> integrados; // empty "Todos", 1 "Integrados", 2 "Não Integrados"
};

struct ConsultaPedidosSapMontada {
    std::optional<RecusaCadastro> recusa; // campo: COD_VEND, DT_INI, COD_CLI, NUM_PED_INI,
                                          // NUM_PED_FIM or COD_DIV
    PRC_AFVC_CONSULTA_PEDIDOS_SAP_Args args;
};

// The search button's checks for the chosen type and the routine's parameters: only the
// chosen type's filters are passed, order numbers as integers.
ConsultaPedidosSapMontada MontaConsultaPedidosSap(int empresa, const FiltroPedidosSap &filtro);

} // namespace tarvo::salesforce
