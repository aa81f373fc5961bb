#pragma once

// The tax services the order finalisations call: the fiscal treatment of a sale and the taxes of
// one order item (PV_PED_ITEM_IMPOSTO).

#include "invoicing/item_tax_situation.h"
#include "invoicing/order_item_taxes.h"
#include "invoicing/parametros_nota_fiscal.h"
#include "invoicing/sale_fiscal_treatment.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QVariant>

#include <optional>
#include <utility>

namespace tarvo::db {
class Database;
} // namespace tarvo::db

namespace tarvo::invoicing {

// The treatment row (NF_TRAT_FISC with its TCFO) the order's item taxes work under.
struct TratamentoItemPedido {
    int codigo = 0;
    QString cfop, tribIpi, redBasCalcFe, descBaseIpi, stRedBcIcms, descBaseIcmsSt;
    int indFinal = 0;
};

// What the tax rows of one order's items share, read once when the operation starts and handed
// to each item's call: the invoice parameters, the branch's regime, the order's treatment, the
// customer's person kind and ICMS standing, and for the order's products (one statement for
// them all) their IPI columns, their tax lines under the treatment's CFOP and the customer's
// state, and the decrees of the customer's incentive laws. A read that failed, or a product not listed, is left out: the item's
// call then reads it itself, so its messages and outcome stay those of one item alone.
struct ContextoTributosPedido {
    int company = 0;
    int branch = 0;
    int customer = 0;
    ParametrosNotaFiscal parametros;
    bool simples = false;
    int codigoTratamento = 0;
    std::optional<TratamentoItemPedido> tratamento;
    std::optional<std::pair<QString, QString>> cliente; // PESSOA_FJ, CONTRIBUINTE_ICMS
    struct ProdutoIpi {
        QVariant cstIpi, ipi;
        QString tipoInfFisc;
    };
    std::optional<QHash<int, ProdutoIpi>> produtos;
    std::optional<LinhasSituacaoTributaria> linhas;
    std::optional<QHash<int, QString>> decretos;
    // The order's items as stored, by ITEM: read for them all once they are written
    // (leItensGravados), or handed over by a save as it writes each one. An item not listed is
    // read by its own call.
    QHash<int, ValoresItemPedido> itens;

    static ContextoTributosPedido le(db::Database &db, int company, int branch, int customer,
                                     const QString &customerUf, int fiscalTreatment,
                                     const QList<int> &products);
    // The items of the order, already written, in one statement; a failed read leaves each item
    // to read its own.
    void leItensGravados(db::Database &db, int order);
};

// Computes the IPI, own ICMS and ICMS-ST of one order item (already written to PV_PED_ITEM by
// the caller) and writes its PV_PED_ITEM_IMPOSTO row through PRC_ERP_INSERE_INFO_FISCAL, inside
// the caller's transaction. False with `mensagem` when the treatment or the product row cannot
// be read. Raises Error when the treatment has no row ("Configuração do Tratamento Fiscal
// Incorreta ! …") and when the row cannot be written, so the caller's save rolls back; any
// other failure (tax situation, a CFOP that is no number) also reaches the caller.
bool GravaInfoFiscalItemPedido(db::Database &db, int fiscalTreatment, int branch, int product,
                               const QString &customerUf, int item, int order, int company,
                               int customer, const QString &eppMe, int movementType,
                               QString &mensagem);
// The same with what the order's items share already read.
bool GravaInfoFiscalItemPedido(db::Database &db, const ContextoTributosPedido &contexto,
                               int fiscalTreatment, int product, const QString &customerUf,
                               int item, int order, const QString &eppMe, int movementType,
                               QString &mensagem);

// The item's PV_PED_ITEM_IMPOSTO row, each field named after its column; a field left out
// (nullopt, null text) is stored as NULL.
struct PRC_ERP_INSERE_INFO_FISCAL_Args {
    int PCOD_EMP = 0;
    int PCOD_PED = 0;
    int PITEM = 0;
    std::optional<int> PCOD_PROD;
    int PCOD_FIL = 0;
    std::optional<int> PCOD_FISCAL;
    QString PCFOP;
    QString PCFOP_AUX;
    QString PSIT_TRIB;
    QString PMOD_BC_ICMS;
    QString PMOD_BC_ICMS_ST;
    QString PCST_IPI;
    QString PUNID_TRIB;
    QString PPROCODBAR_TRIB;
    QString PCST_PIS;
    QString PCST_COFINS;
    std::optional<double> PALIQ_ICMS;
    std::optional<double> PRED_BASE_ICMS;
    std::optional<double> PBC_ICMS;
    std::optional<double> PVR_ICMS;
    std::optional<double> PST_PERC_MVA;
    std::optional<double> PALIQ_ICMS_ST;
    std::optional<double> PRED_BASE_ICMS_ST;
    std::optional<double> PBC_ICMS_ST;
    std::optional<double> PVR_ICMS_ST;
    std::optional<double> PALIQ_IPI;
    std::optional<double> PBC_IPI;
    std::optional<double> PVR_IPI;
    std::optional<double> PQTD_TRIB;
    std::optional<double> PVLR_UNIT_TRIB;
    std::optional<double> PFATOR_QTD_TRIB;
    std::optional<double> PVR_PAUTA_ICMS_INTERNA;
    std::optional<double> PVR_PAUTA_ICMS_ST;
    std::optional<double> PVLR_PAUTA_IPI;
    std::optional<double> PALIQ_PIS;
    std::optional<double> PBC_PIS;
    std::optional<double> PVR_PIS;
    std::optional<double> PALIQ_COFINS;
    std::optional<double> PBC_COFINS;
    std::optional<double> PVR_COFINS;
};

// Inserts the item's PV_PED_ITEM_IMPOSTO row, or replaces the row the item already has.
void PRC_ERP_INSERE_INFO_FISCAL(db::Database &db, const PRC_ERP_INSERE_INFO_FISCAL_Args &a);

} // namespace tarvo::invoicing
