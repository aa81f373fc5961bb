#pragma once

// The purchasing data module: the purchase order header, its items and instalments, the
// receipts recorded against the items, the product being put on an order and the purchasing
// parameters, over the program's one connection, so that the order save writes them in one
// transaction. The program makes it once, after the main data module (CriaDmCompras); a window
// or test without the program's module makes one of its own.
//
// The header dataset writes through by key when it is posted, which only the order save does,
// inside its transaction; the items and instalments keep their changes in memory until then.
// Every dataset reads the application context's company only.

#include "framework/db/dataset.h"

class QObject;

namespace tarvo::db {
class Database;
}

namespace tarvo::purchasing {

class Tdm_compras {
    db::Database *db_;

public:
    explicit Tdm_compras(db::Database &connection);
    ~Tdm_compras();
    Tdm_compras(const Tdm_compras &) = delete;
    Tdm_compras &operator=(const Tdm_compras &) = delete;

    db::Database &Connection() const { return *db_; }

    // Opens the parameters.
    void DataModuleCreate();

    // Order headers of the company with the supplier's FANTASIA, VEND_FORN and CPG, the buyer's
    // NOME, the company's RAZAO_SOCIAL and DESCR_CPG, the branch's FILIAL and COD_DIV_INTEGRACAO;
    // calculated DESCR_SITUACAO, COD_FILIAL (the integration code, else the branch number) and
    // FILIAL_COMPLETA. Writes CC_PEDIDO. `filtro` and `valores` narrow the list
    // (fixed SQL fragments with bound values).
    db::Dataset adodtsPed_Compra;
    void AbrePedidos(const QString &filtro = QString(), const QVariantList &valores = {});

    // Items of one order (pCod_Emp, pCod_Ped; a null order gives none) with COD_PROD_EXIB and
    // the calculated DESCR_SITUACAO; cached. Their products are read before, by key.
    db::Dataset adodtsPed_Compra_Item;
    void AbreItens(const QVariant &pedido);

    // Instalments of one order (COD_EMP, COD_FORN, COD_TITULO), in DT_VENCTO, PARCELA order;
    // without `todas` only those with VR_PARCELA <> 0; cached.
    db::Dataset adodtsCC_Parcelas;
    void AbreParcelas(int fornecedor, const QVariant &pedido, bool todas);

    // Receipts of the order's items (CC_PEDCOMP_RECEBTO).
    db::Dataset adodtsItensRecebto;
    // The product being put on an order: one CE_PRODUTOS row.
    db::Dataset adodtsProdutos;
    // CC_PARAMETROS of the company.
    db::Dataset adodtsParamCompras;
    db::Dataset adoqrySelect;
};

// Makes the program's module on the connection and keeps it with `owner` (the main window),
// which destroys it; DataModuleCreate has run.
Tdm_compras &CriaDmCompras(db::Database &connection, QObject &owner);
// The program's module; nullptr before it is made and after it is destroyed.
Tdm_compras *dm_compras();

} // namespace tarvo::purchasing
