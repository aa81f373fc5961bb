#pragma once

// The kit wizard's search of compositions sold before (PRC_ERP_PESQUISA_HISTORICO_KIT): one
// row per item of each earlier composition of the company's orders, filtered by the ticked
// branches, movement types and sellers (typed lists, one bound value per code), the order date
// range, the customer, the order range and the composition's description, with today's price
// in the chosen list and the stock at the issuing branch.

#include "framework/db/row_set.h"

#include <QDate>
#include <QString>
#include <QVariantList>

namespace tarvo::db {
class Database;
}

namespace tarvo::sales {

struct FiltroHistoricoKit {
    int company = 0;
    int filialEmissao = 0;
    QString priceList;
    QVariantList filiais;        // app::MontaFiltroFiliais(...).values
    QVariantList tiposMovimento; // app::MontaFiltroTiposMovimento(...).values
    QVariantList vendedores;     // app::MontaFiltroVendedores(...).values
    QDate inicio;
    QDate fim;
    int cliente = 0;  // 0: any
    int pedidoDe = 0; // 0 and 0: any order
    int pedidoAte = 0;
    QString descricao;
};

// The first refusal of the search's filters, with the wizard's text; empty when they pass.
QString ConfereFiltroHistoricoKit(const FiltroHistoricoKit &filtro);

// The rows: CH, EX, COD_PED, NUM_COMP, DESCRICAO_COMP, COD_CLI, RAZAO_SOCIAL, QTD_COMP,
// COD_PROD, UNID, DESCRICAO, QTD_PROD, VR_VENDA_ANTERIOR, VR_TOTAL_ANTERIOR, VR_VENDA,
// VR_TOTAL, PESO_BRUTO, PESO_TOTAL, SALDO_ESTOQUE, FATOR, FATORUN, FAT_OBRGMULTUNDSAUX,
// PERC_TOLERANCIA_FC, PE_QTD, PE_UNID, EMB; by order, composition and item. Throws the
// refusal of ConfereFiltroHistoricoKit.
db::RowSet PesquisaHistoricoKit(db::Database &db, const FiltroHistoricoKit &filtro);

// PRC_ERP_PESQUISA_HISTORICO_KIT: PesquisaHistoricoKit of the fields below (the branch, movement
// type and seller lists are the ticked codes, one value each).
struct PRC_ERP_PESQUISA_HISTORICO_KIT_Args {
    int PCOD_EMP = 0;
    int PCOD_DIV_EMISSAO = 0;
    QString PCOD_LSTPRC;
    QVariantList PCOD_DIV_FILTRO;
    QDate PDATA_INI;
    QDate PDATA_FIN;
    QVariantList PTIPO_MOVTO;
    QVariantList PCOD_VEND;
    int PCOD_CLI = 0;
    int PPED_DE = 0;
    int PPED_ATE = 0;
    QString PDESC_COMP;
};
db::RowSet PRC_ERP_PESQUISA_HISTORICO_KIT(db::Database &db,
                                          const PRC_ERP_PESQUISA_HISTORICO_KIT_Args &args);

} // namespace tarvo::sales
