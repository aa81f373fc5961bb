#pragma once

// The writers of a keyed stock movement: the header (SP_ERP_INSERT_CE_MOVIM /
// SP_ERP_UPDATE_CE_MOVIM), each item (SP_ERP_INSERT_CE_MOVIM_ITEM / SP_ERP_UPDATE_CE_MOVIM_ITEM)
// and the item's fiscal observation (PRC_ERP_INCLUI_OBSFISCAL). The header and item routines
// are the stock entries' own (stock/entrada_estoque.h),
// so every creator of a movement writes its columns by the same rules; the Parametros* functions
// give each writer's column values from the movement's records (column name to value), with the
// rules of what is passed as null.
//
// Every writer joins the caller's transaction and raises its failure unchanged.

#include <QString>
#include <QVariantMap>

#include <optional>

namespace tarvo::db {
class Database;
}

namespace tarvo::receipt {

struct OpcoesCabecalhoMovimento {
    bool insercao = true;
    // The return-type field of a new movement: shown, and its key (0 when left empty).
    bool tipoDevolucaoVisivel = false;
    int tipoDevolucao = 0;
    QString linhaBoleto; // the boleto line confirmed on the panel
};

// The header writer's columns from the CE_MOVIM record `h` and the movement's number.
QVariantMap ParametrosCabecalhoMovimento(const QVariantMap &h, int lanc,
                                         const OpcoesCabecalhoMovimento &opcoes);
// The item writer's columns from the CE_MOVIM_ITEM record; `contaContabil` is the product's
// accounting account (empty: none).
QVariantMap ParametrosItemMovimento(const QVariantMap &item, int lanc,
                                    const QString &contaContabil);
// The same into `parametros`, whose values are replaced in place when it holds the writer's
// columns already: a save of many items fills one map for all of them.
void PreencheParametrosItemMovimento(QVariantMap &parametros, const QVariantMap &item, int lanc,
                                     const QString &contaContabil);

struct PRC_ERP_INCLUI_OBSFISCAL_Args {
    int PCOD_EMP = 0;
    int PLANC = 0;
    int PITEM = 0;
    int PCOD_PROD = 0;
    std::optional<QString> PCST_ICMS; // the declarant's own CST, if any
    std::optional<QString> PCST_IPI;
    double PBC_ICMS_ST = 0;
    double PVR_ICMS_ST = 0;
    double PVLR_IPI = 0;
    double PVL_BC_ICMS = 0;
    double PALIQ_ICMS = 0;
    double PVL_ICMS = 0;
};

// The fiscal observation (CE_MOVIM_OBS) of item PITEM (product PCOD_PROD) of the movement PLANC:
// the ST base and value count only with a declarant's ICMS CST, the IPI only with its IPI CST;
// nothing is written when every value is 0.
void PRC_ERP_INCLUI_OBSFISCAL(db::Database &db, const PRC_ERP_INCLUI_OBSFISCAL_Args &args);

// The item's observation row completed from the item (the declarant's ST and IPI values), as
// PRC_ERP_INCLUI_OBSFISCAL takes it.
PRC_ERP_INCLUI_OBSFISCAL_Args ParametrosObsFiscalItem(const QVariantMap &item,
                                                      const QVariantMap &obs, int lanc);

// The declarant's CSTs as they are written: the ICMS one only when it differs from CST, the IPI
// one only when CST_IPI is "00" and it is another code; else null.
QVariant CSTDeclaranteICMS(const QVariantMap &item);
QVariant CSTDeclaranteIPI(const QVariantMap &item);

} // namespace tarvo::receipt
