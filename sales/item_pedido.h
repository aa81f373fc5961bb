#pragma once

// The order item being keyed and its product as plain values. The entry rules, the pricing,
// the containers and the totals work on these; the order window copies them from and to the
// current row of tbPed_item.

#include <QList>
#include <QString>
#include <QVariant>

#include <optional>

namespace tarvo::db {
class Database;
class Dataset;
} // namespace tarvo::db

namespace tarvo::sales {

// What the item rules read of the product (CE_PRODUTOS of the current company).
struct ProdutoItemPedido {
    int COD_PROD = 0;
    QString DESCRICAO;
    QString UNID;    // base unit
    QString FATORUN; // conversion unit, FATOR base units each
    double FATOR = 0;
    QString PE_UNID; // packing standard, PE_QTD base units each
    double PE_QTD = 0;
    QVariant COD_SET;
    int PROD_MESTRE = 0; // 0: none
    QString INC_ICM;     // "S" active, "N" inactive
    QString FAT_OBRGMULTUNDSAUX;
    QString PROCODBAR;
    QString CODBARRAS;
    double VR_VENDA = 0;
    double VR_COMPRA = 0;
    double PERC_PMC = 0;
    double ESTOQUE = 0;
    QString SITTRIBUT;
    int COD_PROD_VASILHAME = 0;
    QString DESCONTARAV;
    double DESC1AV = 0;
    double DESC2AV = 0;
};

// The product of that key in that company; nullopt when there is none. Errors are raised.
std::optional<ProdutoItemPedido> LeProdutoItemPedido(db::Database &db, int company, int product);

// The columns of PV_PED_ITEM the item rules read and write. Amounts are kept at four decimals
// in memory; the row stores them at its columns' scale.
struct ItemPedido {
    int ITEM = 0;
    int COD_PROD = 0;
    QString UNID;
    double QTD = 0;
    double QTD_SOLIC = 0;
    double VR_UNIT = 0;
    double VR_VENDA_ORIG = 0;
    double DESCONTO = 0; // per unit
    double VR_TOTAL = 0;
    double VR_CUSTO = 0;
    double COMISSAO = 0;           // percent
    double COMISSAODIFVDRPRD = 0;  // amount per unit
    double COMISSAODIFVDRDESC = 0; // percent
    QString COD_LSTPRC;            // empty: null
    int SENHA_NEGOC_ESPECIFICA = 0;
    double PERC_DESCONTO_INTDUAL = 0;
    double VR_UNIT_REF_CONV = 0;
    double VLR_FRETE_PROD = 0;
    double VLR_SERV = 0;
    double VR_UNIT_SEM_SERVICO = 0; // price without the attached service
    double PERC_PMC = 0;
    QString CANCELADO = QStringLiteral("N");
    QString TIPO_OPER = QStringLiteral("VDA");
    int COD_PROD_VASILHAME = 0;

    // The current row of an item dataset (missing columns read as their defaults).
    static ItemPedido le(const db::Dataset &item);
    // Writes the values into the current row, which the caller has put in edit or insert.
    void grava(db::Dataset &item) const;
};

// Every row of an item dataset in browse state, the current record kept.
QList<ItemPedido> ItensDoPedido(db::Dataset &items);

// A unit price as PV_PED_ITEM keeps it (VR_UNIT's declared decimals), the price an item's
// VR_TOTAL is worked out from, so that the order's totals and its invoice's agree.
double PrecoUnitarioGuardado(double vrUnit);

} // namespace tarvo::sales
