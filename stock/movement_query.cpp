/*
 * Lists the stock movements of one product in a branch and period, and adds to each what its
 * source document shows: number, name, item, unit value and, for sales orders, a date. The link to
 * the document is the free text of the movement's history, which is parsed into a type and a
 * number. Documents are then loaded on demand and kept for the length of one query, since several
 * movements can name the same one. Separate helpers total the resulting rows and list the branches
 * a user may choose.
 */
#include "stock/movement_query.h"

#include "framework/app/lookup_lists.h"
#include "framework/core/errors.h"
#include "framework/core/rounding.h"
#include "framework/db/database.h"
#include "framework/db/index_lead.h"
#include "framework/db/schema.h"

#include <QHash>
#include <QRegularExpression>
#include <QSqlQuery>

namespace tarvo::stock {

namespace {

// What a row shows of its document.
struct Documento {
    // False when the document or its table was not found; the other fields are then left empty and
    // the movement is shown from its own data.
    bool existe = false;
    QString nome;
    QDate emissao;
    QDate entrega;
    QHash<QString, QPair<int, double>> itens; // product code as text → item, unit value
};

// The document's item of the product, by its code as text (the documents keep it so).
void addItem(Documento &doc, const QVariant &product, const QVariant &item, const QVariant &value)
{
    // Only the first item of a product is kept. The queries order by ITEM, so a product on items 2
    // and 5 of a document shows item 2 and its unit value for every movement of that product.
    const QString key = product.toString().trimmed();
    if (!doc.itens.contains(key))
        doc.itens.insert(key, {item.toInt(), value.toDouble()});
}

// Loads documents of one company on first use and caches them by type and number. One instance
// serves one query, so it never has to notice later changes to a document.
class Documentos {
public:
    Documentos(db::Database &db, int company) : db_(db), company_(company) {}

    // The reference points into the cache and may be invalidated by the next call that inserts, so
    // use it before asking for another document. Documents not found are cached too and are not
    // queried again. Any type other than PD and MOVIM is looked up as a single transaction.
    const Documento &get(const QString &tipo, int number)
    {
        const QString key = tipo + QLatin1Char(':') + QString::number(number);
        auto found = cache_.constFind(key);
        if (found != cache_.constEnd())
            return *found;
        Documento doc;
        if (tipo == QLatin1String("PD"))
            doc = pedido(number);
        else if (tipo == QLatin1String("MOVIM"))
            doc = entrada(number);
        else
            doc = transacao(number);
        return *cache_.insert(key, doc);
    }

private:
    // An area whose tables this database lacks has no documents to show.
    static bool present(const char *table)
    {
        return db::findTable(QString::fromLatin1(table)) != nullptr;
    }

    Documento pedido(int number)
    {
        Documento doc;
        if (!present("PV_PEDIDO"))
            return doc;
        // Without the customer table the order is still shown, only nameless. The NULL in the
        // second form keeps three columns in both, so the reads below need no case of their own.
        // The left join likewise keeps an order whose customer is missing.
        const bool customers = present("TCLIENTES");
        QSqlQuery q = db_.exec(
            customers ? QStringLiteral("SELECT P.DATA, P.DT_ENTREGA, C.NOME_FANTASIA FROM "
                                       "PV_PEDIDO P LEFT JOIN TCLIENTES C ON C.COD_EMP = "
                                       "P.COD_EMP AND C.COD_CLI = P.COD_CLI WHERE P.COD_EMP = ? "
                                       "AND P.COD_PED = ?")
                      : QStringLiteral("SELECT DATA, DT_ENTREGA, NULL FROM PV_PEDIDO WHERE "
                                       "COD_EMP = ? AND COD_PED = ?"),
            {company_, number});
        if (!q.next())
            return doc;
        doc.existe = true;
        doc.emissao = db::toDate(q.value(0));
        doc.entrega = db::toDate(q.value(1));
        doc.nome = q.value(2).toString().trimmed();
        q.finish();
        QSqlQuery items =
            db_.exec(QStringLiteral("SELECT COD_PROD, ITEM, VR_UNIT FROM PV_PED_ITEM "
                                    "WHERE COD_EMP = ? AND COD_PED = ? ORDER BY ITEM"),
                     {company_, number});
        while (items.next())
            addItem(doc, items.value(0), items.value(1), items.value(2));
        return doc;
    }

    // FLAG 'C': the entry's partner is a customer (a return), else a supplier.
    Documento entrada(int number)
    {
        Documento doc;
        if (!present("CE_MOVIM"))
            return doc;
        QSqlQuery q = db_.exec(QStringLiteral("SELECT FLAG, COD_FORN FROM CE_MOVIM WHERE "
                                              "COD_EMP = ? AND LANC = ?"),
                               {company_, number});
        if (!q.next())
            return doc;
        // The entry's dates are not read: only sales orders replace the movement's date, so
        // emissao and entrega stay invalid here.
        doc.existe = true;
        const bool customer = q.value(0).toString().trimmed() == QLatin1String("C");
        const QVariant partner = q.value(1);
        q.finish();
        if (!partner.isNull()) {
            if (customer && present("TCLIENTES"))
                doc.nome = app::NomeFantasiaCliente(db_, company_, partner.toInt())
                               .value_or(QString())
                               .trimmed();
            else if (!customer && present("TFORNECEDOR"))
                doc.nome = app::FantasiaFornecedor(db_, company_, partner.toInt())
                               .value_or(QString())
                               .trimmed();
        }
        QSqlQuery items = db_.exec(QStringLiteral("SELECT PRODUTO, ITEM, VRUNIT FROM CE_MOVIM_ITEM "
                                                  "WHERE COD_EMP = ? AND LANC = ? ORDER BY ITEM"),
                                   {company_, number});
        while (items.next())
            addItem(doc, items.value(0), items.value(1), items.value(2));
        return doc;
    }

    // TIPO gives the name. An unknown type leaves it empty, and the caller then falls back on the
    // name taken from the history text.
    Documento transacao(int number)
    {
        Documento doc;
        QSqlQuery q = db_.exec(QStringLiteral("SELECT TIPO FROM CE_TRANSACAO_AVULSA WHERE "
                                              "COD_EMP = ? AND COD_LANC = ?"),
                               {company_, number});
        if (!q.next())
            return doc;
        doc.existe = true;
        doc.nome = NomeTransacaoAvulsa(q.value(0).toString().trimmed());
        q.finish();
        QSqlQuery items = db_.exec(
            QStringLiteral("SELECT COD_PROD, ITEM, VAL_CUSTO FROM CE_TRANSACAO_AVULSA_ITEM "
                           "WHERE COD_EMP = ? AND COD_LANC = ? ORDER BY ITEM"),
            {company_, number});
        while (items.next())
            addItem(doc, items.value(0), items.value(1), items.value(2));
        return doc;
    }

    db::Database &db_;
    int company_;
    QHash<QString, Documento> cache_;
};

// The product whose stock moves: its master product when it names one.
int stockedProduct(db::Database &db, int company, int product)
{
    // A missing product, a null and a zero all read as 0, which means the product stands for
    // itself. Only one step is followed: the master's own master is not looked up.
    const int master = db.scalar(QStringLiteral("SELECT PROD_MESTRE FROM CE_PRODUTOS WHERE "
                                                "COD_EMP = ? AND COD_PROD = ?"),
                                 {company, product})
                           .toInt();
    return master > 0 ? master : product;
}

} // namespace

// Works in two passes: the movements are read into a list, then each is matched to its document
// and appended as a row. A missing company or an invalid date throws before anything is read. A
// period whose end lies before its start is not refused; it simply matches no movement.
SP_ERP_CONSMOVIMENTACAOESTOQUE_Result
SP_ERP_CONSMOVIMENTACAOESTOQUE(db::Database &db, const SP_ERP_CONSMOVIMENTACAOESTOQUE_Args &args)
{
    FiltroMovimentacao f;
    f.company = args.PCOD_EMP;
    f.branch = args.PCOD_DIV;
    f.product = args.PCOD_PROD;
    f.first = args.PDT_INICIAL;
    f.last = args.PDT_FINAL;
    f.tipoData = args.PTIPO_DATA;
    f.considerarTransacoes = args.PCONISERA_TRANS == 1;
    if (f.company <= 0)
        throw Error(QStringLiteral("Informe a empresa."));
    if (!f.first.isValid() || !f.last.isValid())
        throw Error(QStringLiteral("Informe o período da consulta."));

    // A product code that is not a number, or is empty, gives an empty result that still has its
    // columns, not an error.
    bool numeric = false;
    const int named = f.product.trimmed().toInt(&numeric);
    db::RowSet rows;
    // The order here must match the values appended at the end of the loop, as rows carry no names
    // of their own.
    rows.columns = {QStringLiteral("DATA"),     QStringLiteral("COD_PED"),
                    QStringLiteral("COD_PROD"), QStringLiteral("NOME_FANTASIA"),
                    QStringLiteral("VR_UNIT"),  QStringLiteral("QTD"),
                    QStringLiteral("ITEM"),     QStringLiteral("PD_MOVIM")};
    if (!numeric)
        return {0, std::move(rows)};
    // Movements are searched under the stocked product, while COD_PROD_ORIGEM tells which product
    // caused each one. If product 12 has master 10, the query reads the movements of 10, including
    // those that came from other products sharing it.
    const int product = stockedProduct(db, f.company, named);

    // The product's rows by its key: the branch leads no index, so that no index of the branch's
    // dates reads all of the branch's movements in the period instead.
    QSqlQuery q = db.exec(
        QStringLiteral("SELECT DT_MOVIMENTO, COD_PROD_ORIGEM, QTD_FISICO, CUSTO_PRODUTO, "
                       "HISTORICO FROM CE_MOVIMENTO_ESTOQUE WHERE COD_EMP = ? AND ") +
            db::columnLeadingNoIndex(db, QStringLiteral("COD_FIL")) +
            QStringLiteral(" = ? AND COD_PROD = ? AND DT_MOVIMENTO >= ? AND DT_MOVIMENTO < ? AND "
                           "QTD_FISICO <> 0 ORDER BY DT_MOVIMENTO, SEQ_MOVIMENTO"),
        {f.company, f.branch, product, QDateTime(f.first, QTime(0, 0)),
         QDateTime(f.last.addDays(1), QTime(0, 0))});
    struct Movimento {
        QDateTime when;
        int origin;
        double quantity;
        QVariant cost;
        QString history;
    };
    // Read completely and closed before the loop below, which runs its own queries on the same
    // database for the documents. A null origin takes the stocked product.
    QList<Movimento> movements;
    while (q.next())
        movements.append(
            {db::toDateTime(q.value(0)), q.value(1).isNull() ? product : q.value(1).toInt(),
             ArredondaValor(q.value(2).toDouble(), 3), q.value(3), q.value(4).toString()});
    q.finish();

    Documentos documents(db, f.company);
    for (const Movimento &m : movements) {
        const DocumentoMovimento ref = DocumentoDoHistorico(m.history);
        // Skipped before the lookup, so excluded transactions cost no document queries.
        if (ref.tipo == QLatin1String("TRANS") && !f.considerarTransacoes)
            continue;
        // These defaults come from the movement alone and stand when the history names no document
        // or the document is not found: the history text serves as name, the cost as unit value,
        // and number, item and type stay empty. A null cost stays null instead of turning into 0.
        QVariant date = m.when;
        QVariant number;
        QString name = m.history.trimmed();
        QVariant unitValue = m.cost.isNull() ? QVariant() : QVariant(m.cost.toDouble());
        QVariant item;
        QString kind;
        if (!ref.tipo.isEmpty()) {
            const Documento &doc = documents.get(ref.tipo, ref.numero);
            if (doc.existe) {
                kind = ref.tipo;
                number = ref.numero;
                name = kind == QLatin1String("TRANS") && doc.nome.isEmpty() ? ref.nomeTransacao
                                                                            : doc.nome;
                // tipoData 1 picks the delivery date, any other value the issue date, and an order
                // lacking that date keeps the movement's. Filter and sorting still go by the
                // movement's date, so the date shown may lie outside the period or out of
                // sequence.
                const QDate orderDate = f.tipoData == 1 ? doc.entrega : doc.emissao;
                if (kind == QLatin1String("PD") && orderDate.isValid())
                    date = QDateTime(orderDate, QTime(0, 0));
                // Looked up by the originating product, since the document lists what was sold or
                // received and not its master. The item's unit value then replaces the movement's
                // cost.
                const auto line = doc.itens.constFind(QString::number(m.origin));
                if (line != doc.itens.constEnd()) {
                    item = line->first;
                    unitValue = line->second;
                }
            }
        }
        rows.rows.append(
            {date, number, QString::number(m.origin), name, unitValue, m.quantity, item, kind});
    }
    return {0, std::move(rows)};
}

// Tries the patterns from the most specific to the loosest and stops at the first match, so a text
// with both an order and an entry number counts as the order. "Transação Saída: 45" gives TRANS,
// 45 and the outgoing name. With no match tipo stays empty, which callers take as no document.
DocumentoMovimento DocumentoDoHistorico(const QString &history)
{
    static const QRegularExpression transacao(
        QStringLiteral("^\\s*Transação\\s+(Entrada|Saída|Contagem)\\s*:\\s*(\\d+)"),
        QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression pedido(QStringLiteral("pedido de venda\\s+(\\d+)"),
                                           QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression lancamento(QStringLiteral("lançamento\\s+(\\d+)"),
                                               QRegularExpression::CaseInsensitiveOption);
    DocumentoMovimento doc;
    QRegularExpressionMatch m = transacao.match(history);
    if (m.hasMatch()) {
        // Lowered because the pattern ignores case while the comparisons below do not. The pattern
        // admits three words, so what is neither entrada nor contagem is saída.
        const QString kind = m.captured(1).toLower();
        doc.tipo = QStringLiteral("TRANS");
        doc.numero = m.captured(2).toInt();
        doc.nomeTransacao =
            NomeTransacaoAvulsa(kind == QLatin1String("entrada")    ? QStringLiteral("E")
                                : kind == QLatin1String("contagem") ? QStringLiteral("C")
                                                                    : QStringLiteral("S"));
        return doc;
    }
    m = pedido.match(history);
    if (m.hasMatch()) {
        doc.tipo = QStringLiteral("PD");
        doc.numero = m.captured(1).toInt();
        return doc;
    }
    m = lancamento.match(history);
    if (m.hasMatch()) {
        doc.tipo = QStringLiteral("MOVIM");
        doc.numero = m.captured(1).toInt();
    }
    return doc;
}

QString NomeTransacaoAvulsa(const QString &tipo)
{
    if (tipo == QLatin1String("E"))
        return QStringLiteral("Transação de Entrada");
    if (tipo == QLatin1String("S"))
        return QStringLiteral("Transação de Saída");
    if (tipo == QLatin1String("C"))
        return QStringLiteral("Transação de Contagem");
    return QString();
}

// The flag is passed as 1 or 0 because the procedure takes only 1 as yes. Its errors for a missing
// company or period reach the caller.
db::RowSet ConsultaMovimentacaoEstoque(db::Database &db, const FiltroMovimentacao &filtro)
{
    return SP_ERP_CONSMOVIMENTACAOESTOQUE(db, {.PCOD_EMP = filtro.company,
                                               .PCOD_DIV = filtro.branch,
                                               .PCOD_PROD = filtro.product,
                                               .PDT_INICIAL = filtro.first,
                                               .PDT_FINAL = filtro.last,
                                               .PTIPO_DATA = filtro.tipoData,
                                               .PCONISERA_TRANS = filtro.considerarTransacoes ? 1 : 0})
        .rows;
}

// Outgoing quantities are summed with their sign, so total equals entradas plus saidas: 10, -4 and
// 1 give 11, -4 and 7.
TotaisMovimentacao TotalizaMovimentacao(const db::RowSet &rows)
{
    TotaisMovimentacao totals;
    const qsizetype column = rows.columnIndex(QStringLiteral("QTD"));
    for (const QVariantList &row : rows.rows) {
        const double quantity = row.value(column).toDouble();
        totals.total += quantity;
        if (quantity > 0)
            totals.entradas += quantity;
        else if (quantity < 0)
            totals.saidas += quantity;
    }
    return totals;
}

QList<FilialConsulta> FiliaisConsultaMovimentacao(db::Database &db, int company, int user)
{
    const bool restricted =
        db.scalar(QStringLiteral("SELECT HABVISFIL FROM TUSUARIOS WHERE COD_USER = ?"), {user})
            .toString()
            .trimmed() == QLatin1String("S");
    QString sql = QStringLiteral("SELECT COD_DIV, RAZAO_SOCIAL FROM TDIVISAO WHERE COD_EMP = ?");
    QVariantList params{company};
    if (restricted) {
        sql += QStringLiteral(" AND COD_DIV IN (SELECT COD_DIV FROM TUSUARIOS_VISFILIAL WHERE "
                              "COD_EMP = ? AND COD_USER = ?)");
        // Appended after the first company because the parameters bind by position: company, then
        // company and user of the inner query.
        params << company << user;
    }
    sql += QStringLiteral(" ORDER BY COD_DIV");
    QList<FilialConsulta> branches;
    QSqlQuery q = db.exec(sql, params);
    // The two zeros are a fixed prefix, not padding to a width: branch 3 starts with 003- and
    // branch 12 with 0012-.
    while (q.next())
        branches.append({q.value(0).toInt(), QStringLiteral("00") + q.value(0).toString() +
                                                 QLatin1Char('-') +
                                                 q.value(1).toString().trimmed()});
    return branches;
}

} // namespace tarvo::stock
