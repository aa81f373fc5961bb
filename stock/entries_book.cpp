#include "stock/entries_book.h"

#include "framework/app/ry_db_statements.h"
#include "framework/core/errors.h"
#include "framework/db/customer_key.h"
#include "framework/db/database.h"
#include "framework/db/dataset.h"
#include "framework/db/db_error.h"
#include "framework/db/index_lead.h"
#include "framework/db/transaction.h"
#include "payables/payables_routines.h"
#include "stock/stock_rules.h"

#include <QSqlQuery>

namespace tarvo::stock {

namespace {

// The note-list columns; the date that selects the period differs by list. The partner by its
// code's index, the company an expression on both sides: never analysed, the registers' indexes
// led by the company tie with their keys and the shallowest (the cities' or sellers') was read
// whole for each note; with the note's side plain the bound company reached the partner as a
// filter of its own, which analysed is costed at a row in 200 (the register walked per note).
QString notesSql(const db::Database &db, const QString &dateColumn)
{
    return QStringLiteral(
               "SELECT M.DOC, M.LANC, M.DT_EMISSAO, M.DT_SAIDA,"
               " CASE M.FLAG WHEN 'F' THEN F.FANTASIA WHEN 'C' THEN C.NOME_FANTASIA END"
               " AS FANTASIA,"
               " (SELECT MAX(CFO.DESCRICAO) FROM TCFO CFO WHERE CFO.COD_EMP = M.COD_EMP"
               " AND CFO.COD_FISCAL = M.CFOP) AS DESCRICAO,"
               " M.VR_PRODUTOS, M.BC_ICMS, M.VR_ICMS, M.ESTOQUE_NF, M.NF_USOCONSUMO"
               " FROM CE_MOVIM M"
               " LEFT JOIN TFORNECEDOR F ON (%2 = %4 AND F.COD_FORN = M.COD_FORN)"
               " LEFT JOIN TCLIENTES C ON (%3 = %4 AND C.COD_CLI = M.COD_FORN)"
               " WHERE M.COD_EMP = ? AND M.COD_DIV = ? AND M.TIPO = '1' AND M.FISCAL = ?"
               " AND M.%1 >= ? AND M.%1 < ? ORDER BY M.LANC")
        .arg(dateColumn, db::columnLeadingNoIndex(db, QStringLiteral("F.COD_EMP")),
             db::customerCompany(db, QStringLiteral("C")),
             db::columnLeadingNoIndex(db, QStringLiteral("M.COD_EMP")));
}

// Whole days: from the first day to before the day after the last.
QVariantList periodParams(const LivroEntradasFiltro &filter, const QString &fiscal)
{
    return {filter.company, filter.branch, fiscal, filter.first, filter.last.addDays(1)};
}

// The notes each list shows: not in the book by emission date, in the book by entry date.
QString dateColumnOf(const QString &fiscal)
{
    return fiscal == QLatin1String("S") ? QStringLiteral("DATA") : QStringLiteral("DT_EMISSAO");
}

// Flips the note's flag from `from` to `to`; false when it did not hold `from`.
bool setFlag(db::Database &db, int company, int branch, int lanc, const QString &from,
             const QString &to)
{
    const QSqlQuery q =
        db.exec(QStringLiteral("UPDATE CE_MOVIM SET FISCAL = ? WHERE COD_EMP = ? AND COD_DIV = ?"
                               " AND LANC = ? AND FISCAL = ?"),
                {to, company, branch, lanc, from});
    return q.numRowsAffected() > 0;
}

void moveItemsOf(db::Database &db, int company, int branch, int lanc, const QString &mode,
                 const QString &user)
{
    db::Dataset items(db);
    AbreItensEntradasEstoque(items, company, branch, QString::number(lanc), QDate(), QDate(),
                             QString());
    MovimentaItensNota(db, items, company, QStringLiteral("1"), mode, user);
    items.Close();
}

QList<int> notesOf(db::Database &db, const LivroEntradasFiltro &filter, const QString &fiscal)
{
    QSqlQuery q = db.exec(
        QStringLiteral("SELECT LANC FROM CE_MOVIM WHERE COD_EMP = ? AND COD_DIV = ?"
                       " AND TIPO = '1' AND FISCAL = ? AND %1 >= ? AND %1 < ? ORDER BY LANC")
            .arg(dateColumnOf(fiscal)),
        periodParams(filter, fiscal));
    QList<int> notes;
    while (q.next())
        notes.append(q.value(0).toInt());
    q.finish();
    return notes;
}

QList<int> moveAll(db::Database &db, const LivroEntradasFiltro &filter, const QString &from,
                   const QString &to, const QString &user)
{
    db::Transaction tx(db);
    const QList<int> notes = notesOf(db, filter, from);
    QList<int> moved;
    for (int lanc : notes) {
        if (!setFlag(db, filter.company, filter.branch, lanc, from, to))
            continue;
        moveItemsOf(db, filter.company, filter.branch, lanc, to, user);
        moved.append(lanc);
    }
    tx.commit();
    return moved;
}

QString errorText(const Error &e)
{
    if (const auto *dbe = dynamic_cast<const db::DbError *>(&e))
        return dbe->originalMessage();
    return e.message();
}

} // namespace

void AbreListaNotasLivro(db::Dataset &list, const LivroEntradasFiltro &filter,
                         const QString &fiscal)
{
    list.Close();
    list.setSql(notesSql(*list.database(), dateColumnOf(fiscal)));
    list.setParams(periodParams(filter, fiscal));
    list.Open();
}

void AtualizaLivroEntradaTotal(db::Database &db, int company)
{
    QString sets;
    for (const char *c : {"VR_LV_CONTABIL", "VR_LV_BASE_CALC_ICMS", "VR_LV_OUTRAS", "VR_LV_ISENTAS",
                          "VR_LV_ICMS"}) {
        const QString col = QString::fromLatin1(c);
        if (!sets.isEmpty())
            sets += QStringLiteral(", ");
        sets += QStringLiteral("%1 = COALESCE((SELECT SUM(I.%1) FROM CE_MOVIM_ITEM I"
                               " WHERE I.COD_EMP = CE_MOVIM.COD_EMP AND I.LANC = CE_MOVIM.LANC), 0)")
                    .arg(col);
    }
    db.exec(QStringLiteral("UPDATE CE_MOVIM SET ") + sets +
                QStringLiteral(" WHERE COD_EMP = ? AND TIPO = '1'"),
            {company});
}

TotaisLivro AtualizaTotaisLivro(db::Database &db, const LivroEntradasFiltro &filter)
{
    QSqlQuery q = db.exec(
        QStringLiteral("SELECT SUM(VR_PRODUTOS) AS VR_CONTABIL, SUM(VR_ICMS) AS VR_ICMS,"
                       " SUM(BC_ICMS) AS BC_ICMS FROM CE_MOVIM WHERE COD_EMP = ? AND COD_DIV = ?"
                       " AND DATA >= ? AND DATA < ? AND FISCAL = 'S' AND TIPO = '1'"),
        {filter.company, filter.branch, filter.first, filter.last.addDays(1)});
    TotaisLivro totals;
    if (q.next()) {
        totals.contabil = q.value(0).toDouble();
        totals.icms = q.value(1).toDouble();
        totals.bcIcms = q.value(2).toDouble();
    }
    q.finish();
    return totals;
}

void MovimentaItensNota(db::Database &db, db::Dataset &items, int company, const QString &tipoBaixa,
                        const QString &mode, const QString &user)
{
    const bool entering = mode == QLatin1String("S");
    QList<int> products;
    for (items.First(); !items.Eof(); items.Next())
        if (items.FieldByName(QStringLiteral("NF_USOCONSUMO")).AsString().trimmed() !=
            QLatin1String("S"))
            products << items.FieldByName(QStringLiteral("PRODUTO")).AsString().trimmed().toInt();
    lockStockRows(db, company, products);
    items.First();
    while (!items.Eof()) {
        if (items.FieldByName(QStringLiteral("NF_USOCONSUMO")).AsString().trimmed() !=
            QLatin1String("S")) {
            const bool exitOperation =
                items.FieldByName(QStringLiteral("EST")).AsString().trimmed() == QLatin1String("S");
            const QString lanc = items.FieldByName(QStringLiteral("LANC")).AsString().trimmed();
            const int branch = items.FieldByName(QStringLiteral("COD_DIV")).AsInteger();
            // An exit operation takes stock out when the note enters the book; everything is
            // reversed when it leaves.
            QString movement;
            QString history;
            if (entering) {
                movement = exitOperation ? QStringLiteral("S") : QStringLiteral("E");
                history = exitOperation ? QStringLiteral("Saída de produto pelo lançamento ")
                                        : QStringLiteral("Entrada de produto pelo lançamento ");
            } else {
                movement = exitOperation ? QStringLiteral("E") : QStringLiteral("S");
                history = QStringLiteral("Estorno de produto pelo lançamento ");
            }
            history += lanc + QStringLiteral(" filial ") + QString::number(branch);
            MovimentaEstoque(
                db, company, branch,
                items.FieldByName(QStringLiteral("PRODUTO")).AsString().trimmed().toInt(),
                items.FieldByName(QStringLiteral("UNID")).AsString().trimmed(), movement,
                items.FieldByName(QStringLiteral("QTD")).AsFloat(), history, user, tipoBaixa,
                QStringLiteral("N"), QStringLiteral("S"));
        }
        items.Next();
    }
}

FinanceiroNota ConsultaFinanceiroNota(db::Database &db, int company, int lanc)
{
    FinanceiroNota result;
    QSqlQuery title = db.exec(QStringLiteral("SELECT COD_FORN FROM CP_TITULOS WHERE COD_EMP = ?"
                                             " AND TITULO = ? AND TIPO_TITULO = 'NF'"
                                             " AND FLAG = 'F' ORDER BY COD_FORN"),
                              {company, lanc});
    if (title.next()) {
        result.exists = true;
        result.supplier = title.value(0).toInt();
    }
    title.finish();
    if (!result.exists)
        return result;
    const QVariant paid =
        db.scalar(QStringLiteral("SELECT COUNT(*) FROM CP_PARCELAS WHERE COD_EMPR = ?"
                                 " AND COD_FORN = ? AND COD_TITULO = ? AND TIPO = 'NF'"
                                 " AND DT_PAGTO IS NOT NULL"),
                  {company, result.supplier, lanc});
    result.paid = paid.toInt() > 0;
    return result;
}

void CancelaFinanceiroNota(db::Database &db, int company, int branch, int lanc, int doc,
                           const QString &userName)
{
    db::Transaction tx(db);
    const int seq = app::ProximoCodigo(db, QStringLiteral("SEQ"), QStringLiteral("CP_TITULOS_EXC"));
    try {
        payables::SP_ERP_INSERE_TITULO_EXC_CP(
            db, {.PCOD_EMP = company,
                 .PCOD_DIV = branch,
                 .PTITULO = lanc,
                 .PSEQ = seq,
                 .PTIPO = QStringLiteral("NF"),
                 .PUSUARIO = userName,
                 .PMOTIVO = QStringLiteral("Cancelamento do registro no livro de entradas")});
    } catch (const Error &e) {
        throw Error(QStringLiteral("Falha na inserção do título %1 do log títulos excluídos!\n%2")
                        .arg(doc)
                        .arg(errorText(e)));
    }
    try {
        payables::SP_ERP_INSERE_PARCELA_EXC_CP(db, company, lanc, seq, QStringLiteral("NF"));
    } catch (const Error &e) {
        throw Error(QStringLiteral("Falha na inserção da(s) parcela(s) do título %1 do log "
                                   "parcelas excluídos!\n%2")
                        .arg(doc)
                        .arg(errorText(e)));
    }
    // The instalments go with their title.
    db.exec(QStringLiteral("DELETE FROM CP_PARCELAS WHERE COD_EMPR = ? AND COD_TITULO = ?"
                           " AND TIPO = 'NF' AND COD_FORN IN (SELECT COD_FORN FROM CP_TITULOS"
                           " WHERE COD_EMP = ? AND TITULO = ? AND TIPO_TITULO = 'NF'"
                           " AND FLAG = 'F')"),
            {company, lanc, company, lanc});
    db.exec(QStringLiteral("DELETE FROM CP_TITULOS WHERE COD_EMP = ? AND TITULO = ?"
                           " AND TIPO_TITULO = 'NF' AND FLAG = 'F'"),
            {company, lanc});
    tx.commit();
}

bool MoveNotaParaLivro(db::Database &db, int company, int branch, int lanc, const QString &user)
{
    db::Transaction tx(db);
    if (!setFlag(db, company, branch, lanc, QStringLiteral("N"), QStringLiteral("S")))
        return false;
    moveItemsOf(db, company, branch, lanc, QStringLiteral("S"), user);
    tx.commit();
    return true;
}

bool MoveNotaForaLivro(db::Database &db, int company, int branch, int lanc, const QString &user,
                       bool cancelPayable, const QString &userName)
{
    db::Transaction tx(db);
    if (!setFlag(db, company, branch, lanc, QStringLiteral("S"), QStringLiteral("N")))
        return false;
    moveItemsOf(db, company, branch, lanc, QStringLiteral("N"), user);
    if (cancelPayable) {
        const int doc = db.scalar(QStringLiteral("SELECT DOC FROM CE_MOVIM WHERE COD_EMP = ?"
                                                 " AND LANC = ?"),
                                  {company, lanc})
                            .toInt();
        CancelaFinanceiroNota(db, company, branch, lanc, doc, userName);
    }
    tx.commit();
    return true;
}

QList<int> MoveTodasParaLivro(db::Database &db, const LivroEntradasFiltro &filter,
                              const QString &user)
{
    return moveAll(db, filter, QStringLiteral("N"), QStringLiteral("S"), user);
}

QList<int> MoveTodasForaLivro(db::Database &db, const LivroEntradasFiltro &filter,
                              const QString &user)
{
    return moveAll(db, filter, QStringLiteral("S"), QStringLiteral("N"), user);
}

} // namespace tarvo::stock
