#pragma once

// The kit wizard's search results: the rows of the kit search (one per component) or of the
// history search (one per item of an earlier composition) gathered into one entry per kit or
// composition, with its sums and remarks, and the composition that the ticked entries start.

#include "framework/db/row_set.h"
#include "sales/composicao_kit.h"

#include <QList>
#include <QString>

namespace tarvo::sales {

inline constexpr char kObsSemPreco[] = "Item não se encontra na Lista de Preço Atual;";
inline constexpr char kObsSemEstoque[] = "Item não possui Estoque Disponível";
inline constexpr char kObsKitIncompleto[] = "Composição não disponível integralmente";

// A component of a kit, or an item of an earlier composition (cdsItensKitPadrao,
// cdsItensHistoricoKit).
struct ComponenteKitEncontrado {
    int COD_PROD = 0; // the component (the item's product)
    QString DESCRICAO;
    QString UNID;
    double QTD = 0;           // in one kit
    double VR_VENDA_ORIG = 0; // the earlier price
    double VR_TOTAL_ORIG = 0;
    double VR_VENDA = 0; // in the chosen list
    double VR_TOTAL = 0;
    double PESO_BRUTO = 0;
    double PESO_TOTAL = 0;
    double SALDO_ESTOQUE = 0;
    double FATOR = 0;
    QString FATORUN;
    QString FAT_OBRGMULTUNDSAUX;
    double PERC_TOLERANCIA_FC = 0;
    double PE_QTD = 0;
    QString PE_UNID;
    QString EMB = QStringLiteral("N");
    QString OBS;
};

// A kit (cdsKitPadrao) or an earlier composition (cdsHistoricoKit).
struct KitEncontrado {
    bool CH = false;  // ticked
    int COD_PROD = 0; // the kit product; 0 for an earlier composition
    int COD_PED = 0;  // of an earlier composition
    int NUM_COMP = 0;
    QString DESCRICAO;
    int COD_CLI = 0;
    QString RAZAO_SOCIAL;
    int QTD_COMP = 1;
    int QTD_ITENS = 0;
    double VR_VENDA_ORIG = 0; // one kit then
    double VR_VENDA = 0;      // one kit now
    double VR_TOTAL_ORIG = 0; // x QTD_COMP
    double VR_TOTAL = 0;
    double PESO = 0;
    double PESO_TOTAL = 0;
    QString OBS;
    QList<ComponenteKitEncontrado> itens;
};

// The kit search's rows (PesquisaKit), one entry per kit in their order.
QList<KitEncontrado> AgrupaKits(const db::RowSet &rows);
// The history search's rows (PesquisaHistoricoKit), one entry per order and composition.
QList<KitEncontrado> AgrupaHistoricoKits(const db::RowSet &rows);

// The composition the ticked entries start: their components in order, named after the first
// ticked entry, one kit at the sum of the items' totals. CONS 5 marks a component short of
// stock (an existing kit's: its quantity above the stock; an earlier composition's: no stock)
// or without a price. Empty (no items) when nothing is ticked.
ComposicaoKit ComposicaoDosKits(const QList<KitEncontrado> &kits, bool historico);

} // namespace tarvo::sales
