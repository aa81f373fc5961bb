#include "stock/lot_rules.h"

#include "framework/app/ry_db_statements.h"
#include "framework/core/errors.h"
#include "framework/core/rounding.h"
#include "framework/db/database.h"
#include "framework/db/db_error.h"
#include "framework/db/row_lock.h"
#include "framework/db/row_set.h"
#include "framework/db/transaction.h"
#include "framework/db/value_slices.h"
#include "stock/lot_routines.h"

#include <QDate>
#include <QHash>
#include <QSet>
#include <QSqlQuery>
#include <QStringList>

#include <algorithm>

namespace tarvo::stock {

namespace {

QString reason(const std::exception &e)
{
    if (const auto *dbError = dynamic_cast<const db::DbError *>(&e))
        return dbError->originalMessage();
    return QString::fromUtf8(e.what());
}

} // namespace

int numeroLoteNegativo(const QDate &date)
{
    return date.toString(QStringLiteral("ddMMyyyy")).toInt();
}

int ConsultaLotesValidade(db::Database &db, int company, int branch, int product, db::RowSet *lots)
{
    db::RowSet rows = SP_ERP_CONS_LOTE_VALIDADE(db, company, branch, product).rows;
    const int count = int(rows.size());
    if (lots)
        *lots = std::move(rows);
    return count;
}

void InsereItemPedidoLoteValidade(db::Database &db, int company, int product, int order, int item,
                                  int lotId, double quantity, const QString &kind)
{
    SP_ERP_INSERE_ITEM_LOTEVAL(db, {.PCOD_EMP = company,
                                    .PCOD_PED = order,
                                    .PCOD_PROD = product,
                                    .PITEM = item,
                                    .PID_LOTEVAL = lotId,
                                    .PQTD = quantity,
                                    .PTIPO_INCLUSAO = kind});
}

void AtualizaSaldoLoteValidade(db::Database &db, int company, int branch, int product, int lotId,
                               double quantity)
{
    SP_ERP_ATUALIZA_LOTE_VALIDADE(db, {.PCOD_EMP = company,
                                       .PCOD_FIL = branch,
                                       .PCOD_PROD = product,
                                       .PID_LOTEVAL = lotId,
                                       .PQTD = quantity});
}

void DistribuiItemPedidoLotesValidade(db::Database &db, int company, int branch, int product,
                                      int order, int orderItem, double quantity)
{
    DistribuiItensPedidoLotesValidade(db, company, branch, order,
                                      {ItemLotesValidade{product, orderItem, quantity}});
}

namespace {

// A lot as listed, with what this distribution left of it.
struct LoteListado {
    int id = 0;
    double saldo = 0;
};

// The products' lots of the branch that hold a balance, each product's in the order
// SP_ERP_CONS_LOTE_VALIDADE lists them, locked: what they hold stays as read until the caller's
// transaction ends, so the takes computed from it are written as they are.
QHash<int, QList<LoteListado>> lotesDosProdutos(db::Database &db, int company, int branch,
                                                const QList<int> &products)
{
    QHash<int, QList<LoteListado>> lots;
    const QDate today = db.serverDateTime().date();
    db::forEachSlice(products, [&](const QString &marcas, const QVariantList &codes) {
        QSqlQuery q = db::lockRows(
            db,
            QStringLiteral("SELECT COD_PROD, ID_LOTEVALIDADE, SLD_FINAL FROM CE_LOTEVALIDADE "
                           "WHERE COD_EMP = ? AND COD_FIL = ? AND COD_PROD IN (") +
                marcas +
                QStringLiteral(") AND SLD_INICIAL > 0 AND SLD_FINAL > 0 ORDER BY COD_PROD, "
                               "CASE WHEN DT_VALIDADE < ? THEN 2 WHEN DT_VALIDADE IS NULL "
                               "THEN 1 ELSE 0 END, DT_VALIDADE, ID_LOTEVALIDADE"),
            QVariantList{company, branch} + codes + QVariantList{today});
        while (q.next())
            lots[q.value(0).toInt()].append({q.value(1).toInt(), q.value(2).toDouble()});
    });
    return lots;
}

// The products' negative lots of the company and branch (the first of each product).
QHash<int, int> lotesNegativos(db::Database &db, int company, int branch,
                               const QList<int> &products)
{
    QHash<int, int> lots;
    db::forEachSlice(products, [&](const QString &marcas, const QVariantList &codes) {
        QSqlQuery q = db.exec(
            QStringLiteral("SELECT COD_PROD, ID_LOTEVALIDADE FROM CE_LOTEVALIDADE WHERE "
                           "SLD_INICIAL <= 0 AND COD_EMP = ? AND COD_FIL = ? AND COD_PROD IN (") +
                marcas + QStringLiteral(") ORDER BY COD_PROD, ID_LOTEVALIDADE"),
            QVariantList{company, branch} + codes);
        while (q.next())
            if (!lots.contains(q.value(0).toInt()))
                lots.insert(q.value(0).toInt(), q.value(1).toInt());
    });
    return lots;
}

QList<int> distintos(QList<int> codes)
{
    std::sort(codes.begin(), codes.end());
    codes.erase(std::unique(codes.begin(), codes.end()), codes.end());
    return codes;
}

// A quantity no lot covered: which item, the link number it takes and the quantity.
struct Falta {
    qsizetype index = 0;
    int product = 0;
    int link = 0;
    double quantity = 0;
};

// Books the shortfall on the product's negative lot `lotId`, or creates it as `newLot` when it
// is 0, and links it to the order.
void lancaNegativo(db::Database &db, int company, int branch, int order, const Falta &f, int &lotId,
                   int newLot)
{
    const double negated = -f.quantity;
    try {
        if (lotId > 0) {
            AtualizaLoteValidadeNegativo(db, company, branch, f.product, lotId, negated);
        } else {
            lotId = newLot;
            // The workstation's date, as the lot number always was.
            InsereLoteValidadeNegativo(db, company, branch, lotId,
                                       numeroLoteNegativo(QDate::currentDate()), f.product,
                                       negated);
        }
    } catch (const std::exception &e) {
        // Raised, not shown: the order save must roll back rather than go on without the lot.
        throw Error(QStringLiteral("Falha na inserção de lote de validade negativo - Msg Orig: ") +
                    reason(e));
    }
    try {
        VinculaItemPedidoLoteNegativo(db, company, f.product, order, f.link, lotId, negated,
                                      QStringLiteral("A"));
    } catch (const std::exception &e) {
        throw Error(QStringLiteral("Falha no relacionamento de itens do pedido com lote de "
                                   "validade - Msg Orig: ") +
                    reason(e));
    }
}

// A part of an item taken from a lot (or booked on a negative lot), with its link number.
struct Parte {
    qsizetype index = 0;
    int product = 0;
    int link = 0;
    int lotId = 0;
    double quantity = 0;
};

QString vezes(const QString &row, qsizetype n)
{
    return n <= 0 ? QString() : row + (QStringLiteral(", ") + row).repeated(n - 1);
}

// Rows per statement of the set writes below: their bound values stay well within both
// engines' limits.
constexpr qsizetype kLinhasPorEscrita = 400;

template <typename Each>
void emFatias(const QList<Parte> &parts, const Each &each)
{
    for (qsizetype first = 0; first < parts.size(); first += kLinhasPorEscrita)
        each(parts.mid(first, kLinhasPorEscrita));
}

// Takes each part's quantity out of its lot (a negative lot's too: it goes out as any other),
// the parts of one lot summed, a slice of lots per statement.
void tomaDosLotes(db::Database &db, int company, int branch, const QList<Parte> &parts)
{
    QList<int> order;
    QHash<int, Parte> perLot;
    for (const Parte &p : parts) {
        auto it = perLot.find(p.lotId);
        if (it == perLot.end()) {
            order << p.lotId;
            perLot.insert(p.lotId, p);
        } else {
            it->quantity += p.quantity;
        }
    }
    QList<Parte> lots;
    for (const int id : std::as_const(order))
        lots << perLot.value(id);
    emFatias(lots, [&](const QList<Parte> &slice) {
        QVariantList values;
        for (const Parte &p : slice)
            values << p.lotId << p.quantity << p.product;
        // The first row gives the VALUES' columns their types on PostgreSQL.
        const QString first = db.engine() == db::Engine::Postgres
                                  ? QStringLiteral("(CAST(? AS INTEGER), CAST(? AS NUMERIC(15,3)), "
                                                   "CAST(? AS INTEGER))")
                                  : QStringLiteral("(?, ?, ?)");
        const int changed = db.write(
            QStringLiteral("UPDATE CE_LOTEVALIDADE SET SAIDAS = COALESCE(CE_LOTEVALIDADE.SAIDAS, "
                           "0) + V.column2, SLD_FINAL = COALESCE(CE_LOTEVALIDADE.SLD_FINAL, 0) - "
                           "V.column2 FROM (VALUES ") +
                first + (slice.size() > 1 ? QStringLiteral(", ") : QString()) +
                vezes(QStringLiteral("(?, ?, ?)"), slice.size() - 1) +
                QStringLiteral(") AS V WHERE CE_LOTEVALIDADE.ID_LOTEVALIDADE = V.column1 AND "
                               "CE_LOTEVALIDADE.COD_EMP = ? AND CE_LOTEVALIDADE.COD_FIL = ? AND "
                               "CE_LOTEVALIDADE.COD_PROD = V.column3"),
            values + QVariantList{company, branch});
        if (changed != slice.size())
            throw Error(
                QStringLiteral("Lote de validade %1 não encontrado.").arg(slice.first().lotId));
    });
}

// The parts' links to the order, kind 'A', a slice per statement.
void vinculaPartes(db::Database &db, int company, int order, const QList<Parte> &parts,
                   double sign)
{
    const QDateTime now = db.serverDateTime();
    emFatias(parts, [&](const QList<Parte> &slice) {
        QVariantList values;
        for (const Parte &p : slice)
            values << company << order << p.product << p.link << p.lotId
                   << ArredondaValor(sign * p.quantity, 3) << now << QStringLiteral("A");
        db.write(QStringLiteral("INSERT INTO PV_PED_ITEM_LOTVAL (COD_EMP, COD_PED, COD_PROD, ITEM, "
                                "NUM_LOTE, QTD_UTILIZ_LOTE, DT_BAIXA, TIPO_INCLUSAO) VALUES ") +
                     vezes(QStringLiteral("(?, ?, ?, ?, ?, ?, ?, ?)"), slice.size()),
                 values);
    });
}

// The new negative lots, each holding minus what its parts book on it.
void criaNegativos(db::Database &db, int company, int branch, const QList<Parte> &lots)
{
    const QDateTime now = db.serverDateTime();
    // The workstation's date, as the lot number always was.
    const int number = numeroLoteNegativo(QDate::currentDate());
    emFatias(lots, [&](const QList<Parte> &slice) {
        QVariantList values;
        for (const Parte &p : slice)
            values << p.lotId << company << branch << p.product << number << p.quantity
                   << -p.quantity << now;
        db.write(QStringLiteral("INSERT INTO CE_LOTEVALIDADE (ID_LOTEVALIDADE, COD_EMP, COD_FIL, "
                                "COD_PROD, NUM_LOTE, SLD_INICIAL, SAIDAS, SLD_FINAL, DT_CADASTRO, "
                                "TIPO_INCLUSAO) VALUES ") +
                     vezes(QStringLiteral("(?, ?, ?, ?, ?, 0, ?, ?, ?, 0)"), slice.size()),
                 values);
    });
}

// Spreads each item over its product's lots as listed; the parts taken and the shortfalls.
void reparte(const QList<ItemLotesValidade> &items, QHash<int, QList<LoteListado>> &lots,
             int &link, QList<Parte> &partes, QList<Falta> &faltas)
{
    for (qsizetype index = 0; index < items.size(); ++index) {
        const ItemLotesValidade &it = items[index];
        // Kept in thousandths, the quantities' scale: 1.1 over lots of 1.0 and 0.1 leaves
        // nothing.
        double remainder = ArredondaValor(it.quantity, 3);
        for (LoteListado &lot : lots[it.product]) {
            if (remainder <= 0)
                break;
            if (lot.saldo <= 0)
                continue;
            const double taken = ArredondaValor(std::min(lot.saldo, remainder), 3);
            if (taken <= 0)
                continue;
            lot.saldo = ArredondaValor(lot.saldo - taken, 3);
            partes.append({index, it.product, link++, lot.id, taken});
            remainder = ArredondaValor(remainder - taken, 3);
        }
        if (remainder > 0)
            faltas.append({index, it.product, link++, remainder});
    }
}

const QString kFalhaNegativo =
    QStringLiteral("Falha na inserção de lote de validade negativo - Msg Orig: ");

// What no lot covered goes to each product's negative lot of the branch; the lots still
// missing are created with ids taken in one block, holding their shortfalls' sum.
void lancaFaltas(db::Database &db, int company, int branch, int order, const QList<Falta> &faltas)
{
    QList<int> faltantes;
    for (const Falta &f : faltas)
        faltantes << f.product;
    QHash<int, int> negatives;
    try {
        negatives = lotesNegativos(db, company, branch, distintos(faltantes));
    } catch (const std::exception &e) {
        throw FalhaLotesValidadeItem(faltas.first().index, db::originalMessage(e));
    }
    QList<int> novos; // products without a negative lot, in the order first met
    for (const Falta &f : faltas)
        if (!negatives.contains(f.product) && !novos.contains(f.product))
            novos << f.product;
    if (!novos.isEmpty()) {
        int nextId = 0;
        try {
            nextId = app::ProximosCodigos(db, QStringLiteral("ID_LOTEVALIDADE"),
                                          QStringLiteral("CE_LOTEVALIDADE"), int(novos.size()));
        } catch (const std::exception &e) {
            throw FalhaLotesValidadeItem(faltas.first().index, kFalhaNegativo + reason(e));
        }
        for (const int p : std::as_const(novos))
            negatives.insert(p, nextId++);
    }
    QList<Parte> links, existing;
    QHash<int, qsizetype> created; // a new lot's place in `made`
    QList<Parte> made;
    for (const Falta &f : faltas) {
        const Parte part{f.index, f.product, f.link, negatives.value(f.product), f.quantity};
        links << part;
        if (!novos.contains(f.product)) {
            existing << part;
            continue;
        }
        const auto at = created.constFind(f.product);
        if (at == created.constEnd()) {
            created.insert(f.product, made.size());
            made << part;
        } else {
            made[*at].quantity += f.quantity;
        }
    }
    try {
        if (!made.isEmpty())
            criaNegativos(db, company, branch, made);
    } catch (const std::exception &e) {
        throw FalhaLotesValidadeItem(made.first().index, kFalhaNegativo + reason(e));
    }
    try {
        if (!existing.isEmpty())
            tomaDosLotes(db, company, branch, existing);
    } catch (const std::exception &e) {
        throw FalhaLotesValidadeItem(existing.first().index, kFalhaNegativo + reason(e));
    }
    try {
        vinculaPartes(db, company, order, links, -1);
    } catch (const std::exception &e) {
        throw FalhaLotesValidadeItem(
            links.first().index,
            QStringLiteral("Falha no relacionamento de itens do pedido com lote de validade - "
                           "Msg Orig: ") +
                reason(e));
    }
}

} // namespace

void DistribuiItensPedidoLotesValidade(db::Database &db, int company, int branch, int order,
                                       const QList<ItemLotesValidade> &items)
{
    if (items.isEmpty())
        return;
    QList<int> products;
    for (const ItemLotesValidade &i : items)
        products << i.product;
    products = distintos(products);
    // Begun here when the caller has none open: the lots stay locked until the links are made.
    db::Transaction tx(db);
    QHash<int, QList<LoteListado>> lots;
    int link = 0;
    try {
        lots = lotesDosProdutos(db, company, branch, products);
        // Each link takes the next number of the order; numbers above its highest hold no link.
        link = ProximoItemLoteValidadePedido(db, company, order);
    } catch (const std::exception &e) {
        // What every item reads fails with the first item.
        throw FalhaLotesValidadeItem(0, db::originalMessage(e));
    }
    QList<Parte> partes;
    QList<Falta> faltas;
    reparte(items, lots, link, partes, faltas);
    // The takes under the lots' locks, then their links: a few statements for the order.
    if (!partes.isEmpty()) {
        try {
            tomaDosLotes(db, company, branch, partes);
            vinculaPartes(db, company, order, partes, 1);
        } catch (const std::exception &e) {
            throw FalhaLotesValidadeItem(partes.first().index, db::originalMessage(e));
        }
    }
    if (!faltas.isEmpty())
        lancaFaltas(db, company, branch, order, faltas);
    tx.commit();
}

int ContaLotesValidadePedido(db::Database &db, int company, int order, db::RowSet *links)
{
    QSqlQuery q = db.exec(QStringLiteral("SELECT * FROM PV_PED_ITEM_LOTVAL WHERE COD_EMP = ? AND "
                                         "COD_PED = ? ORDER BY ITEM, NUM_LOTE"),
                          {company, order});
    db::RowSet rows = db::RowSet::fromQuery(q);
    const int count = int(rows.size());
    if (links)
        *links = std::move(rows);
    return count;
}

void EstornaLotesValidadePedido(db::Database &db, int company, int order)
{
    db::RowSet links;
    if (ContaLotesValidadePedido(db, company, order, &links) == 0)
        return;
    for (qsizetype row = 0; row < links.size(); ++row) {
        const double quantity = links.value(row, QStringLiteral("QTD_UTILIZ_LOTE")).toDouble();
        SP_ERP_ESTORNA_LOTE_VALIDADE(
            db, {.PCOD_EMP = links.value(row, QStringLiteral("COD_EMP")).toInt(),
                 .PID_LOTE = links.value(row, QStringLiteral("NUM_LOTE")).toInt(),
                 .PCOD_PROD = links.value(row, QStringLiteral("COD_PROD")).toInt(),
                 .PQTD = quantity,
                 .PNEGATIVO = quantity < 0 ? QStringLiteral("S") : QStringLiteral("N")});
    }
}

void ExcluiLotesValidadeAutomaticosPedido(db::Database &db, int company, int order)
{
    if (ContaLotesValidadePedido(db, company, order) == 0)
        return;
    db.exec(QStringLiteral("DELETE FROM PV_PED_ITEM_LOTVAL WHERE COD_EMP = ? AND COD_PED = ? AND "
                           "TIPO_INCLUSAO = ?"),
            {company, order, QStringLiteral("A")});
}

void LancaLoteValidadeNegativo(db::Database &db, int company, int branch, int product, int order,
                               int item, double quantity)
{
    // Looked up by company, branch and the same product code the lot is created under, so a
    // shortfall never lands on another branch's lot nor makes a second negative lot.
    int lotId = ExisteLoteValidadeNegativo(db, company, branch, product);
    int newLot = 0;
    if (lotId == 0) {
        try {
            newLot = app::ProximoCodigo(db, QStringLiteral("ID_LOTEVALIDADE"),
                                        QStringLiteral("CE_LOTEVALIDADE"));
        } catch (const std::exception &e) {
            throw Error(
                QStringLiteral("Falha na inserção de lote de validade negativo - Msg Orig: ") +
                reason(e));
        }
    }
    lancaNegativo(db, company, branch, order, Falta{0, product, item, quantity}, lotId, newLot);
}

int ExisteLoteValidadeNegativo(db::Database &db, int company, int branch, int product)
{
    return db
        .scalar(QStringLiteral("SELECT ID_LOTEVALIDADE FROM CE_LOTEVALIDADE WHERE "
                               "SLD_INICIAL <= 0 AND COD_EMP = ? AND COD_FIL = ? AND "
                               "COD_PROD = ? ORDER BY ID_LOTEVALIDADE LIMIT 1"),
                {company, branch, product})
        .toInt();
}

void VinculaItemPedidoLoteNegativo(db::Database &db, int company, int product, int order, int item,
                                   int lotId, double quantity, const QString &kind)
{
    InsereItemPedidoLoteValidade(db, company, product, order, item, lotId, quantity, kind);
}

void AtualizaLoteValidadeNegativo(db::Database &db, int company, int branch, int product, int lotId,
                                  double quantity)
{
    SP_ERP_ATUALIZA_LOTE_VALIDADE_NEGATIVO(db, {.PCOD_EMP = company,
                                                .PCOD_FIL = branch,
                                                .PCOD_PROD = product,
                                                .PID_LOTE = lotId,
                                                .PQTD = quantity});
}

void InsereLoteValidadeNegativo(db::Database &db, int company, int branch, int lotId, int lotNumber,
                                int product, double quantity)
{
    SP_ERP_LANCA_LOTEVAL_NEGATIVO(db, {.PID_LOTEVAL = lotId,
                                       .PCOD_EMP = company,
                                       .PCOD_FIL = branch,
                                       .PNUM_LOTE = lotNumber,
                                       .PCOD_PROD = product,
                                       .PQTD = quantity});
}

int ContaVinculosItemLoteValidade(db::Database &db, int company, int order, int product, int item)
{
    return int(
        SP_ERP_CONSULTA_RELACIONAMENTO_PEDIDO_LOTE_VALIDADE(db, company, order, product, item)
            .rows.size());
}

void ExcluiVinculosItemLoteValidade(db::Database &db, int company, int order, int product, int item)
{
    SP_ERP_DELETA_RELACIONAMENTO_PEDIDO_LOTE_VALIDADE(db, company, order, product, item);
}

int ProximoItemLoteValidadePedido(db::Database &db, int company, int order)
{
    const db::RowSet rows = SP_ERP_CONS_MAX_ITEM_PV_PED_ITEM_LOTVAL(db, company, order).rows;
    if (rows.isEmpty())
        return 1;
    return rows.value(0, QStringLiteral("ITEM")).toInt() + 1;
}

} // namespace tarvo::stock
