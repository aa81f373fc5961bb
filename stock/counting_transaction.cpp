#include "stock/counting_transaction.h"

#include "framework/core/errors.h"
#include "framework/core/rounding.h"
#include "framework/db/database.h"
#include "framework/db/row_lock.h"
#include "framework/db/ry_application_context.h"
#include "framework/db/transaction.h"
#include "framework/db/value_slices.h"
#include "stock/average_cost_period.h"
#include "stock/manual_transaction.h"

#include <QSet>
#include <QSqlQuery>
#include <QSqlRecord>

#include <algorithm>

namespace tarvo::stock {

namespace {

const QStringList kHeaderColumns{
    QStringLiteral("COD_EMP"),        QStringLiteral("COD_DIV"),
    QStringLiteral("COD_LANC"),       QStringLiteral("TIPO"),
    QStringLiteral("DATA"),           QStringLiteral("DT_DOC"),
    QStringLiteral("OBSERVACAO"),     QStringLiteral("TIPO_ESTOQUE"),
    QStringLiteral("CE_STATUS"),      QStringLiteral("RESPONSAVEL"),
    QStringLiteral("DT_PROCESSO"),    QStringLiteral("USU_CRIACAO"),
    QStringLiteral("DATA_CRIACAO"),   QStringLiteral("USU_ALTERACAO"),
    QStringLiteral("DATA_ALTERACAO"), QStringLiteral("TIPO_CONTAGEM_COLETOR"),
    QStringLiteral("APELIDO_INVENTARIO"), QStringLiteral("MODO_OPER_INVENTARIO_APP_CONF"),
    QStringLiteral("CICLO_CONTAGEM_APP_CONF"), QStringLiteral("CONTAGEM_INVENTARIO_ENCERRADA"),
    QStringLiteral("IMPORTACAO_PLANILHA"), QStringLiteral("TIPO_FECHTO"),
    QStringLiteral("FILTRO_TIPO_MERCADORIA"), QStringLiteral("K280"),
    QStringLiteral("MES_K280"),       QStringLiteral("ANO_K280")};

// What a save writes of a new header; an edited one writes the columns after the first five
// (branch and dates onwards), never its status, mode, cycle or closing mark.
const QStringList kInsertColumns{
    QStringLiteral("TIPO"),          QStringLiteral("CE_STATUS"),
    QStringLiteral("MODO_OPER_INVENTARIO_APP_CONF"), QStringLiteral("CICLO_CONTAGEM_APP_CONF"),
    QStringLiteral("CONTAGEM_INVENTARIO_ENCERRADA"), QStringLiteral("TIPO_CONTAGEM_COLETOR"),
    QStringLiteral("DT_DOC"),        QStringLiteral("COD_DIV"),
    QStringLiteral("DATA"),          QStringLiteral("OBSERVACAO"),
    QStringLiteral("TIPO_ESTOQUE"),  QStringLiteral("APELIDO_INVENTARIO"),
    QStringLiteral("IMPORTACAO_PLANILHA"), QStringLiteral("FILTRO_TIPO_MERCADORIA"),
    QStringLiteral("K280"),          QStringLiteral("MES_K280"),
    QStringLiteral("ANO_K280")};
constexpr int kFirstEditedColumn = 7;

QString trimmedUpper(const QVariant &value)
{
    return value.toString().trimmed().toUpper();
}

} // namespace

QString TRyTransacaoContagem::mode() const
{
    return trimmedUpper(header.value(QStringLiteral("MODO_OPER_INVENTARIO_APP_CONF")));
}

QString TRyTransacaoContagem::inventoryType() const
{
    return trimmedUpper(header.value(QStringLiteral("TIPO_CONTAGEM_COLETOR")));
}

bool TRyTransacaoContagem::processed() const
{
    return header.value(QStringLiteral("CE_STATUS")).toString().trimmed() == QLatin1String("1");
}

bool TRyTransacaoContagem::Carrega(db::Database &db, int company, int number)
{
    QSqlQuery h = db.exec(QStringLiteral("SELECT %1 FROM CE_TRANSACAO_AVULSA WHERE COD_EMP = ? "
                                         "AND COD_LANC = ? AND TIPO = 'C'")
                              .arg(kHeaderColumns.join(QStringLiteral(", "))),
                          {company, number});
    if (!h.next())
        return false;
    header.clear();
    for (int i = 0; i < kHeaderColumns.size(); ++i)
        header.insert(kHeaderColumns.at(i), h.value(i));
    items.clear();
    QSqlQuery q = db.exec(
        QStringLiteral("SELECT ITEM, COD_PROD, DESCRICAO, EAN, UNID, UNID_FATOR, FATOR, UNID_PE, "
                       "FATOR_PE, QTD, VAL_CUSTO, QTD_ANT_FISCAL FROM CE_TRANSACAO_AVULSA_ITEM "
                       "WHERE COD_EMP = ? AND COD_LANC = ? ORDER BY ITEM"),
        {company, number});
    while (q.next())
        items << ItemContagem{q.value(0).toInt(),           q.value(1).toInt(),
                              q.value(2).toString(),        q.value(3).toString(),
                              q.value(4).toString().trimmed(), q.value(5).toString(),
                              q.value(6).toDouble(),        q.value(7).toString(),
                              q.value(8).toDouble(),        q.value(9).toDouble(),
                              q.value(10).toDouble(),       q.value(11)};
    GuardaContagens(db, company, number);
    CarregaLocais(db, company, number);
    return true;
}

void TRyTransacaoContagem::GuardaContagens(db::Database &db, int company, int number)
{
    counts_.clear();
    readings_.clear();
    QSqlQuery c = db.exec(
        QStringLiteral("SELECT C.ITEM, I.COD_PROD, C.ORDEM, C.QTD, C.COD_UNID, C.COD_USER, "
                       "C.DT_CONTAGEM FROM CE_TRANSACAO_AVULSA_ITEM_CONTAGEM C JOIN "
                       "CE_TRANSACAO_AVULSA_ITEM I ON I.COD_EMP = C.COD_EMP AND I.COD_LANC = "
                       "C.COD_LANC AND I.ITEM = C.ITEM WHERE C.COD_EMP = ? AND C.COD_LANC = ?"),
        {company, number});
    while (c.next())
        counts_ << CycleCount{c.value(0).toInt(),    c.value(1).toInt(), c.value(2).toInt(),
                              c.value(3).toDouble(), c.value(4).toString(), c.value(5),
                              c.value(6).toDateTime()};
    QSqlQuery r = db.exec(
        QStringLiteral("SELECT ID, ITEM, ORDEM, COD_LOCAL, COD_USER, QTD, COD_UNID, DT_CONTAGEM "
                       "FROM CE_TRANSACAO_AVULSA_ITEM_CONTAGEM_USUARIO WHERE COD_EMP = ? AND "
                       "COD_LANC = ?"),
        {company, number});
    while (r.next())
        readings_ << Reading{r.value(0).toInt(), r.value(1).toInt(),    r.value(2).toInt(),
                             r.value(3),         r.value(4),            r.value(5).toDouble(),
                             r.value(6).toString(), r.value(7).toDateTime()};
}

void TRyTransacaoContagem::RemoveItensSemContagem()
{
    if (inventoryType() != QLatin1String("T"))
        return;
    items.erase(std::remove_if(items.begin(), items.end(),
                               [this](const ItemContagem &item) {
                                   return !item.confirmedZero && std::none_of(counts_.begin(), counts_.end(),
                                                       [&item](const CycleCount &c) {
                                                           return c.item == item.item &&
                                                                  c.product == item.product;
                                                       });
                               }),
                items.end());
}

bool TRyTransacaoContagem::ExisteItemEmContagem() const
{
    return std::any_of(items.begin(), items.end(), [this](const ItemContagem &item) {
        return item.quantity == 0 &&
               std::any_of(counts_.begin(), counts_.end(), [&item](const CycleCount &c) {
                   return c.item == item.item && c.product == item.product;
               });
    });
}

bool TRyTransacaoContagem::AlteraItem(int index, double quantity, double cost)
{
    if (index < 0 || index >= items.size())
        return false;
    const double rounded = ArredondaValor(quantity, 3);
    if (!(rounded > 0))
        return false;
    ItemContagem &item = items[index];
    item.quantity = rounded;
    // A unit cost keeps the four places of its column (the grid shows two).
    item.cost = ArredondaValor(cost, 4);
    return true;
}

void TRyTransacaoContagem::GravaContagemZero(const db::RowSet &uncounted)
{
    for (int row = 0; row < uncounted.size(); ++row) {
        const int product = uncounted.value(row, QStringLiteral("COD_PROD")).toInt();
        const auto it = std::find_if(items.begin(), items.end(), [product](const ItemContagem &i) {
            return i.product == product;
        });
        if (it != items.end()) {
            it->quantity = 0;
            it->confirmedZero = true;
            continue;
        }
        ItemContagem item;
        item.product = product;
        item.description = uncounted.value(row, QStringLiteral("DESCRICAO")).toString();
        item.ean = uncounted.value(row, QStringLiteral("EAN")).toString();
        item.unit = uncounted.value(row, QStringLiteral("COD_UNID_ESTOQUE")).toString();
        item.cost = uncounted.value(row, QStringLiteral("VAL_CUSTO")).toDouble();
        item.confirmedZero = true;
        items << item;
    }
}

void TRyTransacaoContagem::CarregaLocais(db::Database &db, int company, int number)
{
    locais.clear();
    if (mode() != QLatin1String("D"))
        return;
    QSet<int> used;
    QSqlQuery u = db.exec(
        QStringLiteral("SELECT DISTINCT COD_LOCAL FROM CE_TRANSACAO_AVULSA_ITEM_CONTAGEM_USUARIO "
                       "WHERE COD_EMP = ? AND COD_LANC = ? AND COD_LOCAL IS NOT NULL"),
        {company, number});
    while (u.next())
        used.insert(u.value(0).toInt());
    QSqlQuery q = db.exec(
        QStringLiteral("SELECT COD_LOCAL, NOME_LOCAL FROM CE_TRANSACAO_AVULSA_LOCAIS_INVENTARIO "
                       "WHERE COD_EMP = ? AND COD_LANC = ? ORDER BY COD_LOCAL"),
        {company, number});
    while (q.next()) {
        const int code = q.value(0).toInt();
        locais << TRyInventLocalCount{company, number, code, q.value(1).toString(),
                                      used.contains(code)};
    }
    if (locais.isEmpty())
        locais << TRyInventLocalCount{-1, -1, -1, QStringLiteral("Local padrão"), false};
}

void TRyTransacaoContagem::writeHeader(db::Database &db, bool isNew)
{
    const int company = header.value(QStringLiteral("COD_EMP")).toInt();
    QVariantList values;
    if (isNew) {
        QStringList columns{QStringLiteral("COD_EMP"), QStringLiteral("COD_LANC"),
                            QStringLiteral("USU_CRIACAO"), QStringLiteral("DATA_CRIACAO")};
        values << company << number() << header.value(QStringLiteral("USU_CRIACAO"))
               << header.value(QStringLiteral("DATA_CRIACAO"));
        for (const QString &column : kInsertColumns) {
            columns << column;
            values << header.value(column);
        }
        db.write(QStringLiteral("INSERT INTO CE_TRANSACAO_AVULSA (%1) VALUES (%2)")
                     .arg(columns.join(QStringLiteral(", ")), db::placeholderList(columns.size())),
                 values);
        return;
    }
    QStringList sets{QStringLiteral("USU_ALTERACAO = ?"), QStringLiteral("DATA_ALTERACAO = ?")};
    values << header.value(QStringLiteral("USU_ALTERACAO"))
           << header.value(QStringLiteral("DATA_ALTERACAO"));
    for (int i = kFirstEditedColumn; i < kInsertColumns.size(); ++i) {
        sets << kInsertColumns.at(i) + QStringLiteral(" = ?");
        values << header.value(kInsertColumns.at(i));
    }
    values << company << number();
    if (db.write(QStringLiteral("UPDATE CE_TRANSACAO_AVULSA SET %1 WHERE COD_EMP = ? AND "
                                "COD_LANC = ? AND CE_STATUS = '0'")
                     .arg(sets.join(QStringLiteral(", "))),
                 values) != 1)
        throw Error(QStringLiteral("Transação já foi processada."));
}

void TRyTransacaoContagem::writeItems(db::Database &db)
{
    const int company = header.value(QStringLiteral("COD_EMP")).toInt();
    QSet<int> stored;
    QSqlQuery s = db.exec(QStringLiteral("SELECT ITEM FROM CE_TRANSACAO_AVULSA_ITEM WHERE COD_EMP "
                                         "= ? AND COD_LANC = ?"),
                          {company, number()});
    while (s.next())
        stored.insert(s.value(0).toInt());
    int next = 0;
    QSet<int> kept;
    for (const ItemContagem &item : items) {
        kept.insert(item.item);
        next = std::max(next, item.item);
    }
    for (int item : stored)
        next = std::max(next, item);
    // An item taken off goes with what the counting application wrote for it.
    for (int item : stored) {
        if (kept.contains(item))
            continue;
        for (const char *table : {"CE_TRANSACAO_AVULSA_ITEM_CONTAGEM_USUARIO",
                                  "CE_TRANSACAO_AVULSA_ITEM_CONTAGEM", "CE_TRANSACAO_AVULSA_ITEM"})
            db.write(QStringLiteral("DELETE FROM %1 WHERE COD_EMP = ? AND COD_LANC = ? AND ITEM = ?")
                         .arg(QString::fromLatin1(table)),
                     {company, number(), item});
    }
    QSqlQuery insert = db.prepare(QStringLiteral(
        "INSERT INTO CE_TRANSACAO_AVULSA_ITEM (DESCRICAO, EAN, UNID, UNID_FATOR, FATOR, UNID_PE, "
        "FATOR_PE, QTD, VAL_CUSTO, QTD_ANT_FISCAL, COD_PROD, COD_EMP, COD_LANC, ITEM) VALUES (?, "
        "?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
    QSqlQuery update = db.prepare(QStringLiteral(
        "UPDATE CE_TRANSACAO_AVULSA_ITEM SET DESCRICAO = ?, EAN = ?, UNID = ?, UNID_FATOR = ?, "
        "FATOR = ?, UNID_PE = ?, FATOR_PE = ?, QTD = ?, VAL_CUSTO = ?, QTD_ANT_FISCAL = ?, "
        "COD_PROD = ? WHERE COD_EMP = ? AND COD_LANC = ? AND ITEM = ?"));
    for (ItemContagem &item : items) {
        const bool isNew = item.item == 0 || !stored.contains(item.item);
        if (item.item == 0)
            item.item = ++next;
        db.execPrepared(isNew ? insert : update,
                        {item.description.trimmed(), item.ean.trimmed(), item.unit,
                         item.conversionUnit, item.factor, item.packUnit, item.packFactor,
                         item.quantity, item.cost, item.previousFiscal, item.product, company,
                         number(), item.item});
    }
}

void TRyTransacaoContagem::RestauraContagens(db::Database &db)
{
    const int company = header.value(QStringLiteral("COD_EMP")).toInt();
    QSet<QPair<int, int>> pairs;
    for (const ItemContagem &item : items)
        pairs.insert({item.item, item.product});
    QSet<QPair<int, int>> present;
    QSqlQuery c = db.exec(QStringLiteral("SELECT ITEM, ORDEM FROM CE_TRANSACAO_AVULSA_ITEM_CONTAGEM "
                                         "WHERE COD_EMP = ? AND COD_LANC = ?"),
                          {company, number()});
    while (c.next())
        present.insert({c.value(0).toInt(), c.value(1).toInt()});
    for (const CycleCount &count : counts_) {
        if (!pairs.contains({count.item, count.product}) || present.contains({count.item, count.cycle}))
            continue;
        db.write(QStringLiteral("INSERT INTO CE_TRANSACAO_AVULSA_ITEM_CONTAGEM (COD_EMP, COD_LANC, "
                                "ITEM, ORDEM, QTD, COD_UNID, COD_USER, DT_CONTAGEM) VALUES (?, ?, "
                                "?, ?, ?, ?, ?, ?)"),
                 {company, number(), count.item, count.cycle, count.quantity, count.unit,
                  count.user, count.when});
    }
    QSet<int> items;
    for (const auto &pair : pairs)
        items.insert(pair.first);
    QSet<int> ids;
    QSqlQuery r = db.exec(QStringLiteral("SELECT ID FROM CE_TRANSACAO_AVULSA_ITEM_CONTAGEM_USUARIO "
                                         "WHERE COD_EMP = ? AND COD_LANC = ?"),
                          {company, number()});
    while (r.next())
        ids.insert(r.value(0).toInt());
    for (const Reading &reading : readings_) {
        if (!items.contains(reading.item) || ids.contains(reading.id))
            continue;
        db.write(QStringLiteral("INSERT INTO CE_TRANSACAO_AVULSA_ITEM_CONTAGEM_USUARIO (COD_EMP, "
                                "COD_LANC, ITEM, ORDEM, COD_LOCAL, COD_USER, QTD, COD_UNID, "
                                "DT_CONTAGEM) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                 {company, number(), reading.item, reading.cycle, reading.local, reading.user,
                  reading.quantity, reading.unit, reading.when});
    }
    GuardaContagens(db, company, number());
}

void TRyTransacaoContagem::GravaLocais(db::Database &db)
{
    if (mode() != QLatin1String("D"))
        return;
    const int company = header.value(QStringLiteral("COD_EMP")).toInt();
    QVariantList names;
    for (const TRyInventLocalCount &local : locais) {
        names << local.name;
        if (local.company == -1)
            db.write(QStringLiteral("INSERT INTO CE_TRANSACAO_AVULSA_LOCAIS_INVENTARIO (COD_EMP, "
                                    "COD_LANC, NOME_LOCAL) VALUES (?, ?, ?)"),
                     {company, number(), local.name});
        else
            db.write(QStringLiteral("UPDATE CE_TRANSACAO_AVULSA_LOCAIS_INVENTARIO SET NOME_LOCAL = "
                                    "? WHERE COD_EMP = ? AND COD_LANC = ? AND COD_LOCAL = ?"),
                     {local.name, company, number(), local.code});
    }
    QString notIn;
    if (!names.isEmpty())
        notIn = QStringLiteral(" AND NOME_LOCAL NOT IN (%1)").arg(db::placeholderList(names.size()));
    db.write(QStringLiteral("DELETE FROM CE_TRANSACAO_AVULSA_LOCAIS_INVENTARIO WHERE COD_EMP = ? "
                            "AND COD_LANC = ?%1")
                 .arg(notIn),
             QVariantList{company, number()} + names);
    CarregaLocais(db, company, number());
}

bool TRyTransacaoContagem::Grava(db::Database &db, QString &error)
{
    error.clear();
    // The closed month is the rule's to refuse, not only the window's.
    const QDate data = header.value(QStringLiteral("DATA")).toDateTime().date();
    const int empresa = header.value(QStringLiteral("COD_EMP")).toInt() > 0
                            ? header.value(QStringLiteral("COD_EMP")).toInt()
                            : db::currentCompany();
    try {
        if (data.isValid() &&
            PeriodoFechadoCustoMedio(db, empresa, header.value(QStringLiteral("COD_DIV")).toInt(),
                                     data.year(), data.month())) {
            error = db::currentNickname() +
                    QStringLiteral(", período do lançamento com status FECHADO!\rInserção não "
                                   "permitida.");
            return false;
        }
    } catch (const Error &e) {
        error = e.message();
        return false;
    }
    const QVariantMap headerBefore = header;
    const QList<ItemContagem> itemsBefore = items;
    const QList<TRyInventLocalCount> locaisBefore = locais;
    const QList<CycleCount> countsBefore = counts_;
    const QList<Reading> readingsBefore = readings_;
    const bool isNew = number() == 0;
    try {
        db::Transaction tx(db);
        const QDateTime now = db.serverDateTime();
        if (isNew) {
            const int company = db::currentCompany();
            header.insert(QStringLiteral("COD_EMP"), company);
            header.insert(QStringLiteral("COD_LANC"), ProximoCodigoTransacaoAvulsa(db, company));
            header.insert(QStringLiteral("USU_CRIACAO"), db::currentNickname());
            header.insert(QStringLiteral("DATA_CRIACAO"), now);
        } else {
            QSqlQuery row = db::lockRows(
                db,
                QStringLiteral("SELECT CE_STATUS FROM CE_TRANSACAO_AVULSA WHERE COD_EMP = ? AND "
                               "COD_LANC = ?"),
                {header.value(QStringLiteral("COD_EMP")), number()});
            if (!row.next() || row.value(0).toString().trimmed() != QLatin1String("0"))
                throw Error(QStringLiteral("Transação já foi processada."));
            header.insert(QStringLiteral("USU_ALTERACAO"), db::currentNickname());
            header.insert(QStringLiteral("DATA_ALTERACAO"), now);
        }
        writeHeader(db, isNew);
        RemoveItensSemContagem();
        writeItems(db);
        RestauraContagens(db);
        GravaLocais(db);
        tx.commit();
        return true;
    } catch (const std::exception &e) {
        // What is on screen stays as it was before the rolled-back save.
        header = headerBefore;
        items = itemsBefore;
        locais = locaisBefore;
        counts_ = countsBefore;
        readings_ = readingsBefore;
        error = QStringLiteral("Erro ao gravar a transação.\r\n\r\nMensagem: ") +
                QString::fromUtf8(e.what());
        return false;
    }
}

} // namespace tarvo::stock
