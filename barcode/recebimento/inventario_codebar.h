#pragma once

// Stock counts of a branch by label (LG_CODEBAR_INVENTARIO). The labels read during the count
// are LG_CODEBAR_INVENTARIO_ETIQUETA's; a storage-unit label read counts its unit labels.
// Processing sets each chosen product's stock to what was counted ('F'), cancels its labels
// that were not counted and records the result, all in one transaction; it does not finalise
// the inventory (the user does). Nothing here shows a message.

#include "framework/db/row_set.h"

#include <QDate>
#include <QList>
#include <QString>

namespace tarvo::db {
class Database;
}

namespace tarvo::barcode {

// The products of the branch that have live printed unit labels or labels counted in the
// inventory: COD_PROD, DESCRICAO, UNID, ESTOQUE_ATUAL (the branch's balance), ESTOQUE_INV (the
// quantity of the live unit labels counted, directly or through their storage unit).
db::RowSet PRC_ERP_CB_PESQUISA_ITEM_INVENTARIO(db::Database &db, int PCOD_EMP, int PCOD_DIV, int PCOD_INV);

// The product's storage units of the branch, counted or not: COD_ETIQUETA, COD_LOTE, QTD (of
// their live unit labels), QTD_VOL (how many), ENDERECO_DE ("ENDEREÇAR" without an address),
// ENDERECO_PARA (empty).
struct PRC_ERP_CB_INV_PESQUISA_UA_Args {
    int PCOD_EMP = 0;
    int PCOD_DIV = 0;
    int PCOD_PROD = 0;
    int PCOD_INV = 0;
};
db::RowSet PRC_ERP_CB_INV_PESQUISA_UA(db::Database &db, const PRC_ERP_CB_INV_PESQUISA_UA_Args &args);

// Cancels the product's live printed unit labels of the branch that the count did not read.
struct PRC_ERP_CB_CANC_ETIQ_N_INVENTARIADAS_Args {
    int PCOD_EMP = 0;
    int PCOD_DIV = 0;
    int PCOD_INV = 0;
    int PCOD_PROD = 0;
    QString PUSUARIO_CANC;
};
void PRC_ERP_CB_CANC_ETIQ_N_INVENTARIADAS(db::Database &db, const PRC_ERP_CB_CANC_ETIQ_N_INVENTARIADAS_Args &args);

// Records (or records again) the product's result: the balance before, the counted balance,
// the labels counted and the server time.
struct PRC_ERP_CB_REG_INVENTARIO_ITEM_Args {
    int PCOD_EMP = 0;
    int PCOD_DIV = 0;
    int PCOD_INV = 0;
    int PCOD_PROD = 0;
    double PQTD_ANTERIOR = 0;
};
void PRC_ERP_CB_REG_INVENTARIO_ITEM(db::Database &db, const PRC_ERP_CB_REG_INVENTARIO_ITEM_Args &args);

// The processed products: COD_PROD, DESCRICAO, UNID, SALDO_ANT, SALDO_INV, VOLUMES, DT_HR_PROC.
db::RowSet PRC_ERP_CB_REL_INVENTARIO(db::Database &db, int PCOD_EMP, int PCOD_DIV, int PCOD_INV);

struct InventarioCodeBar {
    int empresa = 0;
    int filial = 0;
    int codigo = 0; // 0: a new inventory
    QString nome;
    QDate data;
    QString responsavel;
    QString situacao = QStringLiteral("A");
    int usuario = 0;
    QString usuarioNome;
};

struct ResultadoInventario {
    int codigo = 0;
    QString recusa;
    QString tipo = QStringLiteral("I"); // the refusal's kind
};

// Saves the header: another open inventory of the branch refused ("E"), a missing responsible
// person refused; a finalised or cancelled one cannot be altered. A new one takes its code from
// a counter. The branch's parameters row is locked, so two desks never open two.
ResultadoInventario GravaInventarioCodeBar(db::Database &db, const InventarioCodeBar &inv);
// Deletes it; a finalised one is refused (the text).
QString ExcluiInventarioCodeBar(db::Database &db, int empresa, int codigo, int usuario);
// The alteration refusal of the inventory's state; empty when it may be altered.
QString RecusaAlteracaoInventario(const QString &situacao);

struct ProdutoInventario {
    int produto = 0;
    QString unid;
};
struct ResultadoProcessamento {
    QString falha; // kind "E", to be logged with the inventory code
    bool ok() const { return falha.isEmpty(); }
};
// Processes the chosen products in one transaction (right ZodeZev 7/1 checked again; the stock
// rows locked in code order; the balance before read under the lock).
ResultadoProcessamento ProcessaInventarioCodeBar(db::Database &db, int empresa, int filial, int inventario,
                                                 const QList<ProdutoInventario> &produtos, int usuario,
                                                 const QString &apelido);

} // namespace tarvo::barcode
