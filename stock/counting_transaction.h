#pragma once

// A counting transaction as the counting window edits it: header columns, item rows, and what
// belongs to this one transaction on screen rather than to the program — the backups of the
// counting application's cycle counts and readings (kept across an item save) and the list of
// counting locations. Two windows each hold their own.
//
// Grava stores header and items in one database transaction: a new count is numbered by
// ProximoCodigoTransacaoAvulsa (table-wide, reserved); an edited one is refused when another
// workstation processed it meanwhile. An item taken off the list goes with its cycle counts and
// readings; the backed-up counts of the items kept are written back where missing; the
// locations are stored.

#include <QDateTime>
#include "framework/db/row_set.h"

#include <QList>
#include <QString>
#include <QVariant>
#include <QVariantMap>

namespace tarvo::db {
class Database;
} // namespace tarvo::db

namespace tarvo::stock {

struct ItemContagem {
    int item = 0; // 0: new, numbered after the last at the save
    int product = 0;
    QString description;
    QString ean;
    QString unit;
    QString conversionUnit;
    double factor = 0;
    QString packUnit;
    double packFactor = 0;
    double quantity = 0;
    double cost = 0;
    QVariant previousFiscal; // QTD_ANT_FISCAL, null when not worked out
    // Counted 0 by the clerk's confirmation of uncounted products: a total inventory keeps it,
    // or its stock would not be zeroed as the clerk was told.
    bool confirmedZero = false;
};

struct TRyInventLocalCount {
    int company = -1; // -1: not stored yet
    int number = -1;
    int code = -1;
    QString name;
    bool used = false;
};

class TRyTransacaoContagem {
public:
    // The header columns the window edits, as CE_TRANSACAO_AVULSA names them.
    QVariantMap header;
    QList<ItemContagem> items;
    QList<TRyInventLocalCount> locais;

    int number() const { return header.value(QStringLiteral("COD_LANC")).toInt(); }
    QString mode() const;
    QString inventoryType() const;
    bool processed() const;

    // Reads the count of the company (header, items in item order, backups, locations).
    // False when it does not exist.
    bool Carrega(db::Database &db, int company, int number);

    // The cycle counts and readings of the transaction, kept to write them back after a save.
    void GuardaContagens(db::Database &db, int company, int number);
    // A total inventory keeps only the items with a backed-up count.
    void RemoveItensSemContagem();
    // An item of quantity 0 that already has a count.
    bool ExisteItemEmContagem() const;
    // The location list of a detailed inventory ("Local padrão" when it has none); empty for
    // any other mode.
    void CarregaLocais(db::Database &db, int company, int number);

    // The quantity and cost of the item at `index`, as edited in the item grid; the save
    // stores them. Refused (false, nothing changed) for a quantity not above 0.
    bool AlteraItem(int index, double quantity, double cost);

    // Every uncounted product of the item status window (rows of
    // PRC_ERP_INVENTARIO_ITENS_SEM_CONTAGEM) is counted 0: its item, or a new one.
    void GravaContagemZero(const db::RowSet &uncounted);

    // Stores header and items (see above); returns false with the reason in `error`. A date in
    // a month whose average-cost closing of the branch is closed is refused ("<nickname>,
    // período do lançamento com status FECHADO!\rInserção não permitida."), nothing written.
    bool Grava(db::Database &db, QString &error);

private:
    struct CycleCount {
        int item;
        int product;
        int cycle;
        double quantity;
        QString unit;
        QVariant user;
        QDateTime when;
    };
    struct Reading {
        int id;
        int item;
        int cycle;
        QVariant local;
        QVariant user;
        double quantity;
        QString unit;
        QDateTime when;
    };
    void writeHeader(db::Database &db, bool isNew);
    void writeItems(db::Database &db);
    void RestauraContagens(db::Database &db);
    void GravaLocais(db::Database &db);
    QList<CycleCount> counts_;
    QList<Reading> readings_;
};

} // namespace tarvo::stock
