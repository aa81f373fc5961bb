#include "stock/conferencia_inventario.h"

#include "framework/core/errors.h"
#include "framework/core/process_loader.h"
#include "framework/db/database.h"
#include "framework/db/row_lock.h"
#include "framework/db/ry_application_context.h"
#include "framework/db/transaction.h"
#include "framework/db/value_slices.h"
#include "stock/inventory_count_routines.h"
#include "stock/stock_balance_routines.h"

#include <QHash>
#include <QSet>
#include <QSqlQuery>

#include <algorithm>

namespace tarvo::stock {

namespace {

QVariant parameter(db::Database &db, const char *column)
{
    // The column comes from the fixed names of this file.
    return db.scalar(QStringLiteral("SELECT %1 FROM CE_PARAMETRO LIMIT 1")
                         .arg(QString::fromLatin1(column)));
}

QString monthYear(const QDate &date)
{
    return date.toString(QStringLiteral("MM/yyyy"));
}

// The wait window goes away however the step ends.
struct LoaderStep {
    LoaderStep(const QString &message, int maximum)
    {
        TfrmRyProcessLoader::ShowLoader(message, maximum);
    }
    ~LoaderStep() { TfrmRyProcessLoader::HideLoader(); }
    LoaderStep(const LoaderStep &) = delete;
    LoaderStep &operator=(const LoaderStep &) = delete;
};

QList<int> rowsWhere(const db::RowSet &rows, const QString &column, const QVariant &value)
{
    QList<int> found;
    const qsizetype c = rows.requireColumn(column);
    for (int i = 0; i < rows.size(); ++i) {
        const QVariant v = rows.rows[i].value(c);
        if (value.isNull() ? v.isNull() : (!v.isNull() && v.toInt() == value.toInt()))
            found << i;
    }
    return found;
}

const QString kMovedElsewhere = QStringLiteral(
    "O inventário foi alterado por outra estação enquanto o ciclo era avançado. Abra o "
    "inventário novamente para ver a situação atual.");

// Steps 3 to 6 of the advance, inside the caller's transaction, with the header row locked.
// The procedures' statements run row by row, prepared once; a product made an item here has no
// count yet, so it is counted 0 in the same pass, and the rows read once are brought up to date
// in memory (ContagemTomadaNoAvanco is the status function's own rule).
void advanceCycle(db::Database &db, const TRyInventId &id, int user)
{
    db::RowSet rows = TRyConferenciaInventario::AbreItensInventario(db, id);
    const qsizetype itemColumn = rows.requireColumn(QStringLiteral("ITEM"));
    const QList<int> missing = rowsWhere(rows, QStringLiteral("ITEM"), QVariant());
    if (!missing.isEmpty()) {
        LoaderStep step(QStringLiteral("Adicionando itens sem contagem ao Inventário..."),
                        int(missing.size()));
        // One number for the first, then the next ones: the header lock keeps them free.
        const db::RowSet next = PRC_ERP_INVENTARIO_GET_NEW_ITEM_NUM(db, id.company, id.number);
        int number = next.value(0, QStringLiteral("NUMERO")).toInt();
        QSqlQuery insert = db.prepare(SqlIncluiItemInventario());
        for (int row : missing) {
            const QVariant product = rows.value(row, QStringLiteral("COD_PROD"));
            db.execPrepared(insert, {id.company, id.number, number, id.company, product});
            if (insert.numRowsAffected() != 1)
                throw Error(QStringLiteral("O Produto %1 não está cadastrado.").arg(product.toInt()));
            rows.rows[row][itemColumn] = number++;
            TfrmRyProcessLoader::StepProgress(1);
        }
    }
    const QList<int> uncounted = rowsWhere(rows, QStringLiteral("STATUS_CICLO"), 0);
    // The counts of the cycle before, for the zero counts' advance status.
    QHash<int, double> previous;
    if (id.cycle > 1) {
        QSqlQuery q = db.exec(QStringLiteral("SELECT ITEM, QTD FROM CE_TRANSACAO_AVULSA_ITEM_CONTAGEM "
                                             "WHERE COD_EMP = ? AND COD_LANC = ? AND ORDEM = ?"),
                              {id.company, id.number, id.cycle - 1});
        while (q.next())
            previous.insert(q.value(0).toInt(), q.value(1).toDouble());
    }
    const qsizetype countColumn = rows.requireColumn(QStringLiteral("QTD_CONTAGEM"));
    const qsizetype advanceColumn = rows.requireColumn(QStringLiteral("STATUS_AVANCO"));
    const qsizetype stockColumn = rows.requireColumn(QStringLiteral("QTD_ESTOQUE"));
    if (!uncounted.isEmpty()) {
        LoaderStep step(QStringLiteral("Atualizando itens sem contagem..."), int(uncounted.size()));
        QSqlQuery insert = db.prepare(SqlIncluiConferenciaInventario());
        const QDateTime now = db.serverDateTime();
        for (int row : uncounted) {
            // At most three cycles: the advance never runs past the third.
            QVariantList &r = rows.rows[row];
            db.execPrepared(insert, {id.company, id.number, r.value(itemColumn), id.cycle, 0.0,
                                     rows.value(row, QStringLiteral("COD_UNID_ESTOQUE")), user, now});
            // The row as a fresh read would give it, without reading every row again.
            const int item = r.value(itemColumn).toInt();
            const std::optional<double> before =
                previous.contains(item) ? std::optional<double>(previous.value(item)) : std::nullopt;
            r[countColumn] = 0.0;
            r[advanceColumn] = ContagemTomadaNoAvanco(0, r.value(stockColumn).toDouble(), before, id.cycle) ? 2 : 0;
            TfrmRyProcessLoader::StepProgress(1);
        }
    }
    QSqlQuery settle = db.prepare(
        QStringLiteral("UPDATE CE_TRANSACAO_AVULSA_ITEM SET QTD = ? WHERE COD_EMP = ? AND "
                       "COD_LANC = ? AND ITEM = ?"));
    for (int row : rowsWhere(rows, QStringLiteral("STATUS_AVANCO"), 2))
        db.execPrepared(settle, {rows.value(row, QStringLiteral("QTD_CONTAGEM")).toDouble(),
                                 id.company, id.number, rows.value(row, QStringLiteral("ITEM"))});
    // Conditional on what was read under the lock, so a lost race can never write twice.
    const QString set = id.cycle >= 3 ? QStringLiteral("CONTAGEM_INVENTARIO_ENCERRADA = 'S'")
                                      : QStringLiteral("CICLO_CONTAGEM_APP_CONF = ?");
    QVariantList params;
    if (id.cycle < 3)
        params << id.cycle + 1;
    params << id.company << id.number << id.cycle;
    const int written = db.write(
        QStringLiteral("UPDATE CE_TRANSACAO_AVULSA SET %1 WHERE COD_EMP = ? AND COD_LANC = ? AND "
                       "CICLO_CONTAGEM_APP_CONF = ? AND COALESCE(CONTAGEM_INVENTARIO_ENCERRADA, "
                       "'N') <> 'S' AND CE_STATUS = '0'")
            .arg(set),
        params);
    if (written != 1)
        throw Error(kMovedElsewhere);
}

} // namespace

bool TRyConferenciaInventario::UsaAplicativoConferencia(db::Database &db)
{
    return parameter(db, "CONT_INVENT_USA_CONFERENCIA").toString().trimmed().toUpper() ==
           QLatin1String("S");
}

QString TRyConferenciaInventario::ModoOperacao(db::Database &db)
{
    return parameter(db, "MODO_OPER_INVENTARIO_APP_CONF").toString().trimmed();
}

QString TRyConferenciaInventario::DescricaoModoOperacao(const QString &mode)
{
    return mode.trimmed() == QLatin1String("D") ? QStringLiteral("Inventário Detalhado")
                                                : QStringLiteral("Inventário Simples");
}

int TRyConferenciaInventario::TipoCustoContagem(db::Database &db)
{
    const int kind = parameter(db, "CUSTO_PROD_TRN_AVULSA_CONTAGEM").toInt();
    return kind == 1 ? 1 : 0;
}

int TRyConferenciaInventario::ContaItensInventario(db::Database &db, const TRyInventId &id,
                                                   const QList<int> &products)
{
    const QString type = id.inventoryType.trimmed().toUpper();
    if (type == QLatin1String("P"))
        return int(products.size());
    if (type != QLatin1String("T"))
        return 0;
    const int company = id.company > 0 ? id.company : db::currentCompany();
    QSet<int> distinct(products.begin(), products.end());
    QSqlQuery q = db.exec(QStringLiteral("SELECT DISTINCT COD_PROD FROM CE_ESTOQUEFILIAL WHERE "
                                         "COD_EMP = ? AND COD_FIL = ? AND ESTOQUE <> 0"),
                          {company, id.branch});
    while (q.next())
        distinct.insert(q.value(0).toInt());
    return int(distinct.size());
}

TRyInventStatus TRyConferenciaInventario::ObtemResumo(db::Database &db, const TRyInventId &id,
                                                     const QList<int> &products)
{
    TRyInventStatus status;
    if (id.number == 0) {
        status.mode = ModoOperacao(db);
        status.totalItems = ContaItensInventario(db, id, products);
        status.itemsNotCounted = status.totalItems;
        status.cycle = status.mode == QLatin1String("D") ? 1 : 0;
        return status;
    }
    const int company = id.company > 0 ? id.company : db::currentCompany();
    const db::RowSet row = FN_ERP_INVENTARIO_GET_RESUMO_INVENTARIO(db, company, id.number);
    if (row.isEmpty())
        return status;
    status.mode = row.value(0, QStringLiteral("MODOOPERACAO")).toString();
    status.totalItems = row.value(0, QStringLiteral("QTDTOTALITENS")).toInt();
    status.itemsNotCounted = row.value(0, QStringLiteral("QTDITENSNAOCONTADOS")).toInt();
    status.itemsInCounting = row.value(0, QStringLiteral("QTDITENSEMCONTAGEM")).toInt();
    status.itemsCounted = row.value(0, QStringLiteral("QTDITENSJACONTADOS")).toInt();
    status.cycle = row.value(0, QStringLiteral("CICLOCONTAGEM")).toInt();
    status.percentCounted = row.value(0, QStringLiteral("PCTITENSJACONTADOS")).toDouble();
    status.percentInCounting = row.value(0, QStringLiteral("PCTITENSEMCONTAGEM")).toDouble();
    return status;
}

TRyInventStatus TRyConferenciaInventario::ObtemStatus(db::Database &db, const TRyInventId &id,
                                                     const QList<int> &products)
{
    TRyInventStatus status = ObtemResumo(db, id, products);
    status.statusText.clear();
    status.colour = QColor();
    status.situation = 0;
    if (status.itemsNotCounted > 0 || status.itemsInCounting > 0) {
        status.statusText = QStringLiteral("Contagem em andamento");
        status.colour = QColor(0xC1, 0xC1, 0x00);
        status.situation = 1;
    }
    if (status.itemsNotCounted == status.totalItems) {
        status.statusText = QStringLiteral("Contagem não iniciada");
        status.colour = QColor();
        status.situation = 0;
    }
    if (status.totalItems > 0 && status.itemsCounted == status.totalItems) {
        status.statusText = QStringLiteral("Contagem concluida");
        status.colour = QColor(0x00, 0x97, 0x00);
        status.situation = 2;
    }
    return status;
}

db::RowSet TRyConferenciaInventario::AbreItensInventario(db::Database &db, const TRyInventId &id)
{
    const int company = id.company > 0 ? id.company : db::currentCompany();
    // The two server functions' rows, with the stock rows and cycle counts of the same read.
    const ItensEStatusInventario read = LeItensEStatusInventario(db, company, id.number);
    const db::RowSet &products = read.itens;
    const db::RowSet &statuses = read.status;
    const qsizetype statusItem = statuses.requireColumn(QStringLiteral("ITEM"));
    const qsizetype statusValue = statuses.requireColumn(QStringLiteral("STATUS"));
    const qsizetype statusCycle = statuses.requireColumn(QStringLiteral("STATUS_CICLO"));
    const qsizetype statusAdvance = statuses.requireColumn(QStringLiteral("STATUS_AVANCO"));
    QHash<int, int> statusOf;
    for (int i = 0; i < statuses.size(); ++i)
        statusOf.insert(statuses.rows[i].value(statusItem).toInt(), i);
    const qsizetype itemColumn = products.requireColumn(QStringLiteral("ITEM"));
    const qsizetype productColumn = products.requireColumn(QStringLiteral("COD_PROD"));
    const qsizetype descriptionColumn = products.requireColumn(QStringLiteral("DESCRICAO"));
    const qsizetype eanColumn = products.requireColumn(QStringLiteral("EAN"));
    const qsizetype costColumn = products.requireColumn(QStringLiteral("VAL_CUSTO"));
    const qsizetype unitColumn = products.requireColumn(QStringLiteral("UNID"));

    struct Found {
        QString description;
        QVariantList values;
    };
    std::vector<Found> found;
    found.reserve(size_t(products.size()));
    for (const QVariantList &product : products.rows) {
        const auto stockRow = read.estoque.constFind(product.value(productColumn).toInt());
        if (stockRow == read.estoque.constEnd())
            continue;
        const QVariant item = product.value(itemColumn);
        int status = 0;
        int cycleStatus = 0;
        int advanceStatus = 0;
        if (!item.isNull()) {
            const auto st = statusOf.constFind(item.toInt());
            if (st != statusOf.constEnd()) {
                const QVariantList &row = statuses.rows[*st];
                status = row.value(statusValue).toInt();
                cycleStatus = row.value(statusCycle).toInt();
                advanceStatus = row.value(statusAdvance).toInt();
            }
        }
        if (status == 2)
            continue;
        const double cost = product.value(costColumn).toDouble();
        const double quantity = item.isNull() ? 0 : read.contagemCiclo.value(item.toInt(), 0);
        const double stock = *stockRow;
        QString description = product.value(descriptionColumn).toString();
        found.push_back({description,
                         QVariantList{item, product.value(productColumn), description,
                                      product.value(eanColumn), cost, stock, stock * cost,
                                      quantity, quantity - stock, (quantity - stock) * cost,
                                      product.value(unitColumn), status, cycleStatus,
                                      advanceStatus}});
    }
    std::stable_sort(found.begin(), found.end(), [](const Found &a, const Found &b) {
        return a.description < b.description;
    });
    db::RowSet rows;
    rows.columns = QStringList{
        QStringLiteral("ITEM"),          QStringLiteral("COD_PROD"),
        QStringLiteral("DESCRICAO"),     QStringLiteral("EAN"),
        QStringLiteral("VAL_CUSTO"),     QStringLiteral("QTD_ESTOQUE"),
        QStringLiteral("VAL_ESTOQUE"),   QStringLiteral("QTD_CONTAGEM"),
        QStringLiteral("QTD_DIVERGENCIA"), QStringLiteral("VAL_DIVERGENCIA"),
        QStringLiteral("COD_UNID_ESTOQUE"), QStringLiteral("STATUS"),
        QStringLiteral("STATUS_CICLO"),  QStringLiteral("STATUS_AVANCO")};
    rows.rows.reserve(qsizetype(found.size()));
    for (Found &f : found)
        rows.rows << std::move(f.values);
    return rows;
}

bool TRyConferenciaInventario::AvancaCicloContagem(db::Database &db, const TRyInventId &id,
                                                   int user, QString &error)
{
    error.clear();
    if (id.cycle >= 4) {
        error = QStringLiteral("O inventário já está no último ciclo de contagem, não é possível "
                               "avançar.");
        return false;
    }
    TRyInventId current = id;
    if (current.company <= 0)
        current.company = db::currentCompany();
    try {
        db::Transaction tx(db);
        QSqlQuery header = db::lockRows(
            db,
            QStringLiteral("SELECT CICLO_CONTAGEM_APP_CONF, CONTAGEM_INVENTARIO_ENCERRADA, "
                           "CE_STATUS FROM CE_TRANSACAO_AVULSA WHERE COD_EMP = ? AND COD_LANC = ?"),
            {current.company, current.number});
        const bool found = header.next();
        // Another workstation advanced, closed or processed the count after this one read it.
        if (!found || header.value(0).toInt() != current.cycle ||
            header.value(1).toString().trimmed() == QLatin1String("S") ||
            header.value(2).toString().trimmed() != QLatin1String("0")) {
            error = kMovedElsewhere;
            return false;
        }
        advanceCycle(db, current, user);
        tx.commit();
        return true;
    } catch (const std::exception &e) {
        error = QStringLiteral("Erro ao processar as informações para o Avanço do Ciclo de "
                               "Contagem.\r\rMensagem original: \r") +
                QString::fromUtf8(e.what());
        return false;
    }
}

int TRyConferenciaInventario::InventarioTotalAtivo(db::Database &db, const TRyInventId &id)
{
    const int company = id.company > 0 ? id.company : db::currentCompany();
    const QVariant number = db.scalar(
        QStringLiteral("SELECT COD_LANC FROM CE_TRANSACAO_AVULSA WHERE COD_EMP = ? AND COD_DIV = ? "
                       "AND TIPO = 'C' AND CE_STATUS = '0' AND TIPO_CONTAGEM_COLETOR = 'T' AND "
                       "COD_LANC <> ? ORDER BY COD_LANC LIMIT 1"),
        {company, id.branch, id.number});
    return number.isNull() ? -1 : number.toInt();
}

bool TRyConferenciaInventario::VerificaFechamentoCustoMedio(db::Database &db, int company,
                                                            int branch, QString &text,
                                                            const QDate &date)
{
    text.clear();
    if (TipoCustoContagem(db) != 1)
        return true;
    const QDate previous = date.addMonths(-1);
    QSqlQuery q = db.exec(
        QStringLiteral("SELECT MES, ANO FROM NF_FECHTO_CUSTOMEDIO WHERE COD_EMP = ? AND COD_DIV = "
                       "? AND (ANO < ? OR (ANO = ? AND MES <= ?)) ORDER BY ANO DESC, MES DESC "
                       "LIMIT 2"),
        {company, branch, date.year(), date.year(), date.month()});
    bool current = false;
    bool before = false;
    // Year and month both: a closing of the same month of another year is another month.
    while (q.next()) {
        const int month = q.value(0).toInt();
        const int year = q.value(1).toInt();
        current = current || (month == date.month() && year == date.year());
        before = before || (month == previous.month() && year == previous.year());
    }
    if (!current)
        text += QStringLiteral("\r\n- O Mês selecionado (%1) não possui fechamento do Custo médio")
                    .arg(monthYear(date));
    if (!before)
        text += QStringLiteral("\r\n- O Mês anterior ao selecionado (%1) não possui fechamento do "
                               "Custo Médio")
                    .arg(monthYear(previous));
    return current && before;
}

double TRyConferenciaInventario::CustoProduto(db::Database &db, int company, int branch,
                                              const QDate &date, int product)
{
    const auto purchaseValue = [&db, company, product] {
        return db
            .scalar(QStringLiteral("SELECT VR_COMPRA FROM CE_PRODUTOS WHERE COD_EMP = ? AND "
                                   "COD_PROD = ?"),
                    {company, product})
            .toDouble();
    };
    if (TipoCustoContagem(db) != 1)
        return purchaseValue();
    const QString failure =
        QStringLiteral("Não foi possível obter o custo médio do produto %1:").arg(product);
    QString missing;
    if (!VerificaFechamentoCustoMedio(db, company, branch, missing, date))
        throw Error(failure + missing);
    const QDate first(date.year(), date.month(), 1);
    try {
        SP_ERP_PROCESSACUSTOMEDIOPRODUTOS(db, {.PCOD_EMP = company,
                                               .PCOD_FIL = branch,
                                               .PCOD_PROD = product,
                                               .PMESANOULTFECHTO = monthYear(first.addMonths(-1)),
                                               .PDT_INICIAL = first,
                                               .PDT_FINAL = first.addMonths(1).addDays(-1),
                                               .PMESANOFECHTOATUAL = monthYear(first),
                                               .PUSUARIO = db::currentNickname(),
                                               .PINC_VARCALC_ST = QStringLiteral("S"),
                                               .PINC_VARCALC_IPI = QStringLiteral("S"),
                                               .PINC_VARCALC_PISCOF = QStringLiteral("S"),
                                               .PINC_VARCALC_ICMS = QStringLiteral("S")});
    } catch (const std::exception &e) {
        throw Error(failure + QStringLiteral("\r\n") + QString::fromUtf8(e.what()));
    }
    const QVariant cost = db.scalar(
        QStringLiteral("SELECT CUSTO_MEDIO FROM NF_FECHTO_ESTOQUE WHERE COD_EMP = ? AND COD_FIL = "
                       "? AND MES_ANO = ? AND COD_PROD = ?"),
        {company, branch, monthYear(date), product});
    return cost.isNull() ? purchaseValue() : cost.toDouble();
}

} // namespace tarvo::stock
