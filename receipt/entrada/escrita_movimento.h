#pragma once

// The writers of a keyed stock movement: the header (SP_ERP_INSERT_CE_MOVIM /
// SP_ERP_UPDATE_CE_MOVIM), each item (SP_ERP_INSERT_CE_MOVIM_ITEM / SP_ERP_UPDATE_CE_MOVIM_ITEM)
// and the item's fiscal observation (PRC_ERP_INCLUI_OBSFISCAL). The header and item routines
// are the stock entries' own (stock/entrada_estoque.h, registered here with the observation's),
// so every creator of a movement writes its columns by the same rules; the Parametros* functions give each
// routine's @P… values from the movement's records (column name to value), with the rules of
// what is passed as null.
//
// Every writer joins the caller's transaction and raises its failure unchanged.

#include <QString>
#include <QVariantMap>

namespace tarvo::db {
class Database;
}

namespace tarvo::receipt {

void registerEscritaMovimentoRoutines();

struct OpcoesCabecalhoMovimento {
    bool insercao = true;
    // The return-type field of a new movement: shown, and its key (0 when left empty).
    bool tipoDevolucaoVisivel = false;
    int tipoDevolucao = 0;
    QString linhaBoleto; // the boleto line confirmed on the panel
};

// @P… of the header routine from the CE_MOVIM record `h` and the movement's number.
QVariantMap ParametrosCabecalhoMovimento(const QVariantMap &h, int lanc,
                                         const OpcoesCabecalhoMovimento &opcoes);
// @P… of the item routine from the CE_MOVIM_ITEM record; `contaContabil` is the product's
// accounting account (empty: none).
QVariantMap ParametrosItemMovimento(const QVariantMap &item, int lanc,
                                    const QString &contaContabil);
// The same into `parametros`, whose values are replaced in place when it holds the routine's
// names already: a save of many items fills one map for all of them.
void PreencheParametrosItemMovimento(QVariantMap &parametros, const QVariantMap &item, int lanc,
                                     const QString &contaContabil);
// The item's observation row completed from the item (the declarant's ST and IPI values), as
// PRC_ERP_INCLUI_OBSFISCAL takes it.
QVariantMap ParametrosObsFiscalItem(const QVariantMap &item, const QVariantMap &obs, int lanc);
// The same into `parametros`, whose values are replaced in place when it holds those names only.
void PreencheParametrosObsFiscalItem(QVariantMap &parametros, const QVariantMap &item,
                                     const QVariantMap &obs, int lanc);

// The declarant's CSTs as they are written: the ICMS one only when it differs from CST, the IPI
// one only when CST_IPI is "00" and it is another code; else null.
QVariant CSTDeclaranteICMS(const QVariantMap &item);
QVariant CSTDeclaranteIPI(const QVariantMap &item);

} // namespace tarvo::receipt
