/*
 * Saves, edits, deletes and lists the unit labels of a received lot item, and issues batches of
 * equal ones. The saving functions refuse bad typed data before opening a transaction, then run a
 * retried transaction that locks the item's row through travaItem, compares label totals with a
 * limit where that check applies, builds the code and writes the row. The lock has to come before
 * the totals and the next sequence are read, since both depend on labels another desk may be
 * adding. Business refusals come back as text in the result, while a text too long for its column
 * leaves as an exception.
 */
#include "barcode/etiqueta_recebimento.h"

#include "barcode/barcode_schema.h"
#include "barcode/label_code.h"
#include "framework/core/errors.h"
#include "framework/core/rounding.h"
#include "framework/db/database.h"
#include "framework/db/row_lock.h"
#include "framework/db/server_clock.h"
#include "framework/db/transaction.h"
#include "framework/db/transaction_retry.h"

#include <QSqlQuery>

#include <cmath>

namespace tarvo::barcode {

using namespace Qt::StringLiterals;

namespace {

// Throws a plain Error rather than Recusa, so the catch blocks below don't turn it into a refusal
// text: it leaves the calling function and the transaction is never committed. The length is
// counted in QString characters (UTF-16 units), not bytes. A UNID of 7 characters against a width
// of 6 is refused; one of exactly 6 passes.
void exigeCabe(const QString &valor, int largura, const QString &campo)
{
    if (valor.size() > largura)
        throw Error(u"O campo %1 aceita até %2 caracteres (informados %3)."_s.arg(campo)
                        .arg(largura)
                        .arg(valor.size()));
}

// Quantities and weights compared in thousandths, the scale of their columns.
qint64 milesimos(double v)
{
    // Rounding to whole thousandths takes floating-point noise out of the comparisons: 0.1 + 0.2
    // becomes 300 and equals 0.3, while 0.0004 becomes 0 and counts as no quantity.
    return std::llround(v * 1000.0);
}

// A refusal found after the item was locked: it rolls the transaction back.
class Recusa : public Error {
public:
    using Error::Error;
};

// Reads one setting of the branch. A column name can't be bound as a parameter, so `coluna` goes
// into the SQL text as it is and must stay a fixed name from the code, as in the calls here, not
// typed text. The value is trimmed because callers compare it with exactly 'S', which a padded
// value wouldn't match.
QString parametro(db::Database &db, int empresa, int filial, const QString &coluna)
{
    return db
        .scalar(u"SELECT "_s + coluna + u" FROM LG_CODEBAR_PARAM WHERE COD_EMP = ? AND COD_DIV = ?"_s,
                {empresa, filial})
        .toString()
        .trimmed();
}

// The item's received totals, locked until the transaction ends.
struct Acumulado {
    double qtd = 0;
    double peso = 0;
};
// Reads the totals again under the lock instead of using i.qtdAcum and i.pesoAcum, which were read
// earlier and may be out of date. Two saves for the same item queue here: the second goes on once
// the first has ended, and then counts the first one's label. An item that isn't found is a
// refusal, not a failure.
Acumulado travaItem(db::Database &db, const ItemRecebimento &i)
{
    QSqlQuery q = db::lockRows(db,
                               u"SELECT QTD_ACUM, PESO_ACUM FROM LG_CODEBAR_RECEB_ITEM WHERE COD_EMP = ?"
                               " AND COD_DIV = ? AND COD_LOTE = ? AND ITEM = ?"_s,
                               {i.empresa, i.filial, i.lote, i.item});
    if (!q.next())
        throw Recusa(u"Item %1 não encontrado no lote %2!"_s.arg(i.item).arg(i.lote));
    return {q.value(0).toDouble(), q.value(1).toDouble()};
}

// Labels of production lots are counted by the production record instead, unless a record of
// the lot already moved the stock and the labels are being printed.
bool conferirAcumulado(db::Database &db, const ItemRecebimento &i, bool impressao)
{
    // True means the label totals must be checked. With MOVEST_QTD_PCP other than 'S' and
    // ORIG_LOTE other than 1 the answer is yes at once. Otherwise it is no outside print mode, and
    // in print mode it depends on the count of production records below. So the setting 'S' sends
    // a lot of any origin down the production path.
    const bool pcp = parametro(db, i.empresa, i.filial, u"MOVEST_QTD_PCP"_s) == u"S"_s;
    const int origem = db.scalar(u"SELECT COALESCE(ORIG_LOTE, 0) FROM LG_CODEBAR_LOTE WHERE COD_EMP = ?"
                                 " AND COD_DIV = ? AND COD_LOTE = ?"_s,
                                 {i.empresa, i.filial, i.lote})
                           .toInt();
    if (!pcp && origem != 1)
        return true;
    if (!impressao)
        return false;
    // Counts the branch's production records with CONSIDERA_EST 'S' tied to this lot: RI.NF is
    // matched with the record's number, and the product must match too. One record for any item of
    // the lot is enough, as i.item isn't a filter. The branch is bound twice because the record
    // and the receiving item are each filtered by it, so the values must keep the order of the
    // placeholders.
    const int registros =
        db.scalar(u"SELECT COUNT(*) FROM PCP_APONTAMENTO_PRODUCAO A WHERE A.COD_EMP = ? AND A.COD_DIV = ?"
                  " AND A.CONSIDERA_EST = 'S' AND EXISTS (SELECT 1 FROM LG_CODEBAR_RECEB_ITEM RI"
                  " INNER JOIN PCP_APONTAMENTO_PRODUCAO_ITENS AI ON (AI.COD_EMP = RI.COD_EMP"
                  " AND AI.COD_APONT = RI.NF AND AI.COD_PROD = RI.COD_PROD)"
                  " WHERE RI.COD_EMP = A.COD_EMP AND RI.COD_DIV = ? AND RI.COD_LOTE = ?"
                  " AND AI.COD_APONT = A.COD_APONT)"_s,
                  {i.empresa, i.filial, i.filial, i.lote})
            .toInt();
    return registros > 0;
}

// Returns the refusal text, or an empty string when the label fits. The label is added to those
// already stored, and reaching the received quantity exactly is accepted: received 100 and stored
// 90, a new label of 10 passes and one of 10.001 is refused. The caller must hold the lock from
// travaItem, or another desk could add a label between this sum and the write.
QString recusaAcumulado(db::Database &db, const ItemRecebimento &i, const Acumulado &acum,
                        const EtiquetaDigitada &e, std::optional<int> semSeq)
{
    QString sql = u"SELECT COALESCE(SUM(QTD), 0), COALESCE(SUM(PESO), 0) FROM LG_CODEBAR_ETIQUETA"
                  " WHERE COD_EMP = ? AND COD_DIV = ? AND COD_LOTE = ? AND ITEM = ?"
                  " AND COALESCE(SITUACAO, 'A') <> 'C'"_s;
    QVariantList valores{i.empresa, i.filial, i.lote, i.item};
    // An edit leaves its own row out of the sum, as its old quantity is about to be replaced. With
    // 100 received, 90 stored and a label of 10 changed to 15, the others give 80, and 80 + 15 =
    // 95 passes; counting the old row would give 105 and refuse it.
    if (semSeq) {
        sql += u" AND SEQ <> ?"_s;
        valores << *semSeq;
    }
    QSqlQuery q = db.exec(sql, valores);
    // An aggregate without GROUP BY yields exactly one row, and COALESCE makes the sums 0 when the
    // item has no labels yet, so the result of next() needs no test.
    q.next();
    if (milesimos(acum.qtd) < milesimos(q.value(0).toDouble() + e.qtd))
        return u"Quantidade acumulada do item no recebimento menor que a informação das etiquetas!"_s;
    // Weight is compared only where the branch asks for it with PESO_ACUMULADO; the quantity check
    // above doesn't depend on that setting.
    if (parametro(db, i.empresa, i.filial, u"PESO_ACUMULADO"_s) == u"S"_s &&
        milesimos(acum.peso) < milesimos(q.value(1).toDouble() + e.peso))
        return u"Peso acumulado do item no recebimento menor que a informação das etiquetas!"_s;
    return {};
}

// An invalid date becomes a null QVariant and is stored as NULL, which is how a missing
// fabrication date reaches the table. A valid one is bound as midnight of that day.
QVariant data(const QDate &d)
{
    return d.isValid() ? QVariant(QDateTime(d, QTime(0, 0))) : QVariant();
}

} // namespace

// Opens no transaction of its own, so the row belongs to the caller's and disappears with it on a
// rollback. Lengths are checked before the INSERT so that the message can name the field.
void PRC_ERP_CODEBAR_INSERE_ETIQUETA(db::Database &db, const PRC_ERP_CODEBAR_INSERE_ETIQUETA_Args &a)
{
    exigeCabe(a.PUNID, 6, u"UNID"_s);
    exigeCabe(a.PCOD_ETIQUETA, 60, u"COD_ETIQUETA"_s);
    exigeCabe(a.PUSUARIO_CAD, 60, u"USUARIO_CAD"_s);
    exigeCabe(a.PLOTE_FORN, 200, u"LOTE_FORN"_s);
    exigeCabe(a.PCLASSIF_PROD, 200, u"CLASSIF_PROD"_s);
    // Values pair with the column list by position. PQTD appears twice, for QTD and for
    // QTD_ORIGINAL, so a later movement can lower the balance in QTD while the issued quantity
    // stays known.
    db.exec(u"INSERT INTO LG_CODEBAR_ETIQUETA (COD_EMP, COD_DIV, COD_LOTE, ITEM, SEQ, COD_PROD, UNID,"
            " COD_ETIQUETA, QTD, QTD_ORIGINAL, PESO, SITUACAO, DT_FABRIC, DT_VALIDADE, USUARIO_CAD,"
            " DT_HR_CAD, IMPRESSA, TIPO_ETIQUETA, LOTE_FORN, CLASSIF_PROD, TARA_EMBALAGEM,"
            " TARA_EMBALAGEM_INT)"
            " VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"_s,
            {a.PCOD_EMP, a.PCOD_DIV, a.PCOD_LOTE, a.PITEM, a.PSEQ, a.PCOD_PROD, a.PUNID,
             a.PCOD_ETIQUETA, a.PQTD, a.PQTD, a.PPESO, a.PSITUACAO, data(a.PDT_FABRIC),
             data(a.PDT_VALIDADE), a.PUSUARIO_CAD, a.PDT_HR_CAD, a.PIMPRESSA, a.PTIPO_ETIQ,
             a.PLOTE_FORN, a.PCLASSIF_PROD, a.PTARA_EMBALAGEM, a.PTARA_EMBALAGEM_INT});
}

// Reads without a lock, so the totals in the result are a snapshot; the save functions read them
// again through travaItem before deciding anything.
std::optional<ItemRecebimento> LeItemRecebimento(db::Database &db, int empresa, int filial,
                                                 const QString &lote, int item)
{
    QSqlQuery q = db.exec(u"SELECT COD_PROD, UNID, QTD_ACUM, PESO_ACUM FROM LG_CODEBAR_RECEB_ITEM"
                          " WHERE COD_EMP = ? AND COD_DIV = ? AND COD_LOTE = ? AND ITEM = ?"_s,
                          {empresa, filial, lote, item});
    if (!q.next())
        return std::nullopt;
    return ItemRecebimento{empresa,          filial,
                           lote,             item,
                           q.value(0).toInt(), q.value(1).toString().trimmed(),
                           q.value(2).toDouble(), q.value(3).toDouble()};
}

// Counts calendar days: a product made on the 1st with a life of 30 days expires on the 31st, in a
// month that long. An invalid QDate means there is no proposal, and RecusaDadosEtiqueta would
// refuse it as an expiry.
QDate ValidadePorTempoVida(const QDate &fabricacao, int tmpVida)
{
    if (!fabricacao.isValid() || tmpVida <= 0)
        return {};
    return fabricacao.addDays(tmpVida);
}

// The first rule broken decides the text. The expiry is mandatory, and MontaCodigoEtiqueta later
// takes it as an input, whereas a missing fabrication date just skips the two comparisons that
// need it. A quantity of 0.0004 is refused as zero because it is judged in thousandths.
QString RecusaDadosEtiqueta(const EtiquetaDigitada &e, const QDate &hoje)
{
    if (milesimos(e.qtd) == 0)
        return u"Informe a quantidade!"_s;
    if (!e.validade.isValid())
        return u"Informe a data de validade!"_s;
    if (e.fabricacao.isValid() && e.validade < e.fabricacao)
        return u"Data de Validade inferior a de fabricação!"_s;
    if (e.fabricacao.isValid() && e.fabricacao > hoje)
        return u"Data de fabricação com data maior que a atual!"_s;
    return {};
}

ResultadoEtiqueta GravaEtiquetaRecebimento(db::Database &db, const ItemRecebimento &item,
                                           const EtiquetaDigitada &e, const QString &apelido,
                                           bool impressao)
{
    ResultadoEtiqueta r;
    // The database server's clock serves both the date check and DT_HR_CAD, so a wrong date on the
    // workstation has no effect. It is read once, before the retries, so a repeated attempt stores
    // the same time.
    const QDateTime agora = db::DataHoraServidor(db);
    r.recusa = RecusaDadosEtiqueta(e, agora.date());
    if (!r.recusa.isEmpty())
        return r;
    try {
        db::runWithRetries(db, [&] {
            db::Transaction tx(db);
            const Acumulado acum = travaItem(db, item);
            if (conferirAcumulado(db, item, impressao)) {
                const QString recusa = recusaAcumulado(db, item, acum, e, std::nullopt);
                if (!recusa.isEmpty())
                    throw Recusa(recusa);
            }
            // Taken while travaItem's lock is held: another save of the same item waits there
            // until this one ends, so the two don't number from the same state. r is filled anew
            // on each attempt, so the values returned are those of the attempt that committed.
            r.seq = ProximaSeqEtiqueta(db, item.empresa, item.filial, item.lote, item.item);
            r.codigo = MontaCodigoEtiqueta(item.empresa, item.filial, item.lote, e.validade, e.qtd,
                                           u"UF"_s, item.codProd, r.seq, item.item);
            // The supplier's lot and the classification are trimmed before their lengths are
            // checked, and a negative tare is stored as 0.
            PRC_ERP_CODEBAR_INSERE_ETIQUETA(db, {.PCOD_EMP = item.empresa,
                                                 .PCOD_DIV = item.filial,
                                                 .PCOD_LOTE = item.lote,
                                                 .PITEM = item.item,
                                                 .PSEQ = r.seq,
                                                 .PCOD_PROD = item.codProd,
                                                 .PUNID = item.unid,
                                                 .PCOD_ETIQUETA = r.codigo,
                                                 .PQTD = e.qtd,
                                                 .PPESO = e.peso,
                                                 .PDT_FABRIC = e.fabricacao,
                                                 .PDT_VALIDADE = e.validade,
                                                 .PUSUARIO_CAD = apelido,
                                                 .PDT_HR_CAD = agora,
                                                 .PLOTE_FORN = e.loteForn.trimmed(),
                                                 .PCLASSIF_PROD = e.classif.trimmed(),
                                                 .PTARA_EMBALAGEM = std::max(0.0, e.taraEmb),
                                                 .PTARA_EMBALAGEM_INT = std::max(0.0, e.taraEmbInt)});
            tx.commit();
        });
    } catch (const Recusa &x) {
        // A fresh result is built because r may still hold the sequence and code of an earlier
        // attempt that was rolled back.
        return ResultadoEtiqueta{{}, 0, x.message()};
    }
    return r;
}

// Finds the item through the label's own row, so the caller needs just the code. Locks are taken
// on the label first and then on the item. Of the typed data, the expiry and the quantity feed the
// code; changing the weight alone hands MontaCodigoEtiqueta the same expiry and quantity as
// before.
ResultadoEtiqueta AlteraEtiquetaRecebimento(db::Database &db, int empresa, const QString &codigo,
                                            const EtiquetaDigitada &e, bool impressao)
{
    ResultadoEtiqueta r;
    r.recusa = RecusaDadosEtiqueta(e, db::DataHoraServidor(db).date());
    if (!r.recusa.isEmpty())
        return r;
    try {
        db::runWithRetries(db, [&] {
            db::Transaction tx(db);
            QSqlQuery q = db::lockRows(
                db, u"SELECT COD_DIV, COD_LOTE, ITEM, SEQ, COALESCE(IMPRESSA, 'N'), COALESCE(SITUACAO, 'A')"
                    " FROM LG_CODEBAR_ETIQUETA WHERE COD_EMP = ? AND COD_ETIQUETA = ?"_s,
                {empresa, codigo});
            if (!q.next())
                throw Recusa(u"Etiqueta %1 não encontrada!"_s.arg(codigo));
            // Tested on the locked row, so a label printed or cancelled by another desk after the
            // clerk opened it is still caught. NULL counts as not printed and as active.
            if (q.value(4).toString() == u"S"_s || q.value(5).toString() == u"C"_s)
                throw Recusa(u"Etiqueta já impressa ou cancelada não pode ser alterada!"_s);
            const std::optional<ItemRecebimento> item = LeItemRecebimento(
                db, empresa, q.value(0).toInt(), q.value(1).toString(), q.value(2).toInt());
            if (!item)
                throw Recusa(u"Item %1 não encontrado no lote %2!"_s.arg(q.value(2).toInt())
                                 .arg(q.value(1).toString()));
            // Needed before the totals check, which uses the sequence to leave this label's old
            // quantity out.
            r.seq = q.value(3).toInt();
            const Acumulado acum = travaItem(db, *item);
            if (conferirAcumulado(db, *item, impressao)) {
                const QString recusa = recusaAcumulado(db, *item, acum, e, r.seq);
                if (!recusa.isEmpty())
                    throw Recusa(recusa);
            }
            r.codigo = MontaCodigoEtiqueta(empresa, item->filial, item->lote, e.validade, e.qtd,
                                           u"UF"_s, item->codProd, r.seq, item->item);
            // The edit doesn't go through PRC_ERP_CODEBAR_INSERE_ETIQUETA, so the widths are
            // checked here as well.
            exigeCabe(e.loteForn.trimmed(), 200, u"LOTE_FORN"_s);
            exigeCabe(e.classif.trimmed(), 200, u"CLASSIF_PROD"_s);
            // QTD_ORIGINAL is rewritten with QTD, so both hold the corrected quantity. The WHERE
            // takes the old code because the row carries it until this statement runs, and the new
            // one may differ.
            db.exec(u"UPDATE LG_CODEBAR_ETIQUETA SET COD_ETIQUETA = ?, QTD = ?, QTD_ORIGINAL = ?, PESO = ?,"
                    " DT_FABRIC = ?, DT_VALIDADE = ?, LOTE_FORN = ?, CLASSIF_PROD = ?"
                    " WHERE COD_EMP = ? AND COD_ETIQUETA = ?"_s,
                    {r.codigo, e.qtd, e.qtd, e.peso, data(e.fabricacao), data(e.validade),
                     e.loteForn.trimmed(), e.classif.trimmed(), empresa, codigo});
            // The storage-unit link follows the new code, or the unit would lose its label.
            db.exec(u"UPDATE LG_CODEBAR_UA SET COD_ETIQUETA_UF = ? WHERE COD_EMP = ?"
                    " AND COD_ETIQUETA_UF = ?"_s,
                    {r.codigo, empresa, codigo});
            tx.commit();
        });
    } catch (const Recusa &x) {
        return ResultadoEtiqueta{{}, 0, x.message()};
    }
    return r;
}

// An empty text means no refusal, both when the label was removed and when it wasn't found.
// IMPRESSA is the one state tested, so a cancelled label that was not printed can be removed.
QString ExcluiEtiquetaRecebimento(db::Database &db, int empresa, const QString &codigo)
{
    QString recusa;
    db::runWithRetries(db, [&] {
        // The lambda may run more than once; a text set by an earlier attempt must not survive
        // into the next.
        recusa.clear();
        db::Transaction tx(db);
        QSqlQuery q = db::lockRows(db,
                                   u"SELECT COALESCE(IMPRESSA, 'N') FROM LG_CODEBAR_ETIQUETA WHERE"
                                   " COD_EMP = ? AND COD_ETIQUETA = ?"_s,
                                   {empresa, codigo});
        if (!q.next())
            return;
        if (q.value(0).toString() == u"S"_s) {
            recusa = u"Etiqueta já impressa não pode ser removida!"_s;
            return;
        }
        // Links and label go in one transaction, so a failure in the second DELETE also undoes the
        // first. The early returns above leave before anything has been written.
        db.exec(u"DELETE FROM LG_CODEBAR_UA WHERE COD_EMP = ? AND COD_ETIQUETA_UF = ?"_s,
                {empresa, codigo});
        db.exec(u"DELETE FROM LG_CODEBAR_ETIQUETA WHERE COD_EMP = ? AND COD_ETIQUETA = ?"_s,
                {empresa, codigo});
        tx.commit();
    });
    return recusa;
}

namespace {

QString recusaPadrao(db::Database &db, const EmissaoPadrao &e)
{
    if (e.quantidadeEtiquetas <= 0)
        return u"Informe a quantidade de etiquetas a serem impressas!"_s;
    if (!e.validade.isValid() || !e.fabricacao.isValid() || e.validade <= e.fabricacao)
        return u"Data de validade inferior ou igual a de fabricação!"_s;
    if (milesimos(e.qtd) <= 0)
        return u"Informe a quantidade a indicar nas etiquetas!"_s;
    if (milesimos(e.peso) <= 0)
        return u"Informe o peso a indicar!"_s;
    if (parametro(db, e.item.empresa, e.item.filial, u"OBG_LOTE_FORN_ETIQ"_s) == u"S"_s &&
        e.loteForn.trimmed().isEmpty())
        return u"Informe o lote do fornecedor!"_s;
    return {};
}

// The quantity the item (or its storage unit) already has on labels, without cancelled labels
// and storage-unit labels.
double jaEtiquetado(db::Database &db, const EmissaoPadrao &e)
{
    // A NULL SITUACAO counts as active and a NULL TIPO_ETIQUETA as 'UF', so such rows are summed
    // too. With a storage unit given, the sum narrows to the labels linked to it, to match a
    // `limite` that is then the unit's quantity.
    QString sql = u"SELECT COALESCE(SUM(E.QTD), 0) FROM LG_CODEBAR_ETIQUETA E WHERE E.COD_EMP = ?"
                  " AND E.COD_DIV = ? AND E.COD_LOTE = ? AND E.ITEM = ?"
                  " AND COALESCE(E.SITUACAO, 'A') <> 'C' AND COALESCE(E.TIPO_ETIQUETA, 'UF') <> 'UA'"_s;
    QVariantList valores{e.item.empresa, e.item.filial, e.item.lote, e.item.item};
    if (!e.codEtiquetaUa.isEmpty()) {
        sql += u" AND EXISTS (SELECT 1 FROM LG_CODEBAR_UA U WHERE U.COD_EMP = E.COD_EMP"
               " AND U.COD_ETIQUETA_UF = E.COD_ETIQUETA AND U.COD_ETIQUETA_UA = ?)"_s;
        valores << e.codEtiquetaUa;
    }
    return db.scalar(sql, valores).toDouble();
}

} // namespace

// A value left empty means nothing to propose, which differs from proposing 0. The weight depends
// on the quantity: PE_QTD 12 and PESO_BRUTO 1.23456 give 14.81472, proposed as 14.815, while with
// PE_QTD 0 neither value is filled, even if PESO_BRUTO is set.
PadraoEmbalagem PadraoEmbalagemEtiqueta(db::Database &db, int empresa, int filial, int produto)
{
    PadraoEmbalagem p;
    if (parametro(db, empresa, filial, u"ETIP_PADR_PADR_ENCX"_s) != u"S"_s)
        return p;
    QSqlQuery q = db.exec(u"SELECT PE_QTD, PESO_BRUTO FROM CE_PRODUTOS WHERE COD_EMP = ? AND COD_PROD = ?"_s,
                          {empresa, produto});
    if (!q.next())
        return p;
    const double peQtd = q.value(0).toDouble();
    const double pesoBruto = q.value(1).toDouble();
    if (peQtd > 0) {
        p.qtd = peQtd;
        if (pesoBruto > 0)
            p.peso = ArredondaValor(peQtd * pesoBruto, 3);
    }
    return p;
}

ResultadoEmissaoPadrao EmiteEtiquetasPadrao(db::Database &db, const EmissaoPadrao &e,
                                            const QString &apelido)
{
    ResultadoEmissaoPadrao r;
    r.recusa = recusaPadrao(db, e);
    if (!r.recusa.isEmpty())
        return r;
    const ItemRecebimento &item = e.item;
    const bool geraUa = parametro(db, item.empresa, item.filial, u"GERA_UA"_s) == u"S"_s;
    // From the label issue window, production lots are counted by their production record.
    const bool conferir = !e.codEtiquetaUa.isEmpty() ||
                          parametro(db, item.empresa, item.filial, u"MOVEST_QTD_PCP"_s) != u"S"_s;
    try {
        db::runWithRetries(db, [&] {
            // Emptied on each attempt, or a retry would append its codes to those of the attempt
            // that was rolled back.
            r.codigos.clear();
            db::Transaction tx(db);
            // Called for the lock alone; the totals it returns are ignored because the ceiling
            // here is e.limite, given by the caller.
            travaItem(db, item);
            // Judges the whole batch before the first insert. With a limit of 100 and 40 already
            // on labels, 5 labels of 12 reach exactly 100 and pass; 5 of 12.001 give 100.005 and
            // are refused, so no part of the batch is issued.
            if (conferir && milesimos(jaEtiquetado(db, e) + e.qtd * e.quantidadeEtiquetas) >
                                milesimos(e.limite))
                throw Recusa(u"Quantidade acumulada do item no recebimento menor que a indicação da"
                             " informação das etiquetas!"_s);
            const QDateTime agora = db::DataHoraServidor(db);
            for (int n = 0; n < e.quantidadeEtiquetas; ++n) {
                // Asked for again on each turn, after the previous label was inserted in this same
                // transaction. The sequence is the one input of the code that changes within the
                // batch, so it is what tells the labels apart.
                const int seq = ProximaSeqEtiqueta(db, item.empresa, item.filial, item.lote, item.item);
                const QString codigo = MontaCodigoEtiqueta(item.empresa, item.filial, item.lote,
                                                           e.validade, e.qtd, u"UF"_s, item.codProd,
                                                           seq, item.item);
                PRC_ERP_CODEBAR_INSERE_ETIQUETA(db, {.PCOD_EMP = item.empresa,
                                                     .PCOD_DIV = item.filial,
                                                     .PCOD_LOTE = item.lote,
                                                     .PITEM = item.item,
                                                     .PSEQ = seq,
                                                     .PCOD_PROD = item.codProd,
                                                     .PUNID = item.unid,
                                                     .PCOD_ETIQUETA = codigo,
                                                     .PQTD = e.qtd,
                                                     .PPESO = e.peso,
                                                     .PDT_FABRIC = e.fabricacao,
                                                     .PDT_VALIDADE = e.validade,
                                                     .PUSUARIO_CAD = apelido,
                                                     .PDT_HR_CAD = agora,
                                                     .PLOTE_FORN = e.loteForn.trimmed(),
                                                     .PCLASSIF_PROD = e.classif.trimmed()});
                // The link needs both the GERA_UA setting and a storage unit; without either, the
                // label is issued unlinked.
                if (geraUa && !e.codEtiquetaUa.isEmpty())
                    PRC_ERP_CB_RELACAO_UA_UF(db, item.empresa, e.codEtiquetaUa, codigo);
                r.codigos << codigo;
            }
            tx.commit();
        });
    } catch (const Recusa &x) {
        return ResultadoEmissaoPadrao{{}, x.message()};
    }
    return r;
}

// The LEFT JOIN keeps an item whose product isn't registered: its description comes back empty and
// its product figures as 0. The first subquery counts printed labels and the second also those not
// printed, so 3 printed out of 10 shows as "3 / 10".
db::RowSet ItensParaEtiquetas(db::Database &db, int empresa, int filial, const QString &lote)
{
    QSqlQuery q = db.exec(
        u"SELECT I.ITEM, I.COD_PROD, P.DESCRICAO, I.UNID, I.QTD_ACUM, I.PESO_ACUM,"
        " COALESCE(P.PESO_EMBALAGEM, 0), COALESCE(P.TMP_VIDA, 0), P.PESO_BRUTO,"
        " (SELECT COUNT(*) FROM LG_CODEBAR_ETIQUETA E WHERE E.COD_EMP = I.COD_EMP AND E.COD_DIV = I.COD_DIV"
        " AND E.COD_LOTE = I.COD_LOTE AND E.ITEM = I.ITEM AND COALESCE(E.SITUACAO, 'A') <> 'C'"
        " AND E.IMPRESSA = 'S'),"
        " (SELECT COUNT(*) FROM LG_CODEBAR_ETIQUETA E WHERE E.COD_EMP = I.COD_EMP AND E.COD_DIV = I.COD_DIV"
        " AND E.COD_LOTE = I.COD_LOTE AND E.ITEM = I.ITEM AND COALESCE(E.SITUACAO, 'A') <> 'C')"
        " FROM LG_CODEBAR_RECEB_ITEM I LEFT JOIN CE_PRODUTOS P ON (P.COD_EMP = I.COD_EMP"
        " AND P.COD_PROD = I.COD_PROD) WHERE I.COD_EMP = ? AND I.COD_DIV = ? AND I.COD_LOTE = ?"
        " AND I.SITUACAO = 'F' AND COALESCE(I.CANCELADO, 'N') <> 'S' ORDER BY I.ITEM"_s,
        {empresa, filial, lote});
    db::RowSet rows;
    rows.columns = {u"ITEM"_s, u"COD_PROD"_s, u"DESCRICAO"_s, u"UNID"_s, u"QTD_ACUM"_s, u"PESO_ACUM"_s,
                    u"PESO_EMB"_s, u"TEMPO_VIDA"_s, u"PESO_BRUTO"_s, u"ETIQ_IMP"_s};
    // Values must stay in the order of rows.columns. The last entry joins the two counts, so
    // eleven selected columns become ten listed ones.
    while (q.next())
        rows.rows << QVariantList{q.value(0).toInt(), q.value(1).toInt(), q.value(2).toString().trimmed(),
                                  q.value(3).toString().trimmed(), q.value(4).toDouble(), q.value(5).toDouble(),
                                  q.value(6).toDouble(), q.value(7).toInt(), q.value(8).toDouble(),
                                  QString::number(q.value(9).toInt()) + u" / "_s +
                                      QString::number(q.value(10).toInt())};
    return rows;
}

// `reimpressao` picks one of two separate lists, printed or not printed, and a NULL IMPRESSA falls
// in the second.
db::RowSet EtiquetasDoItem(db::Database &db, int empresa, int filial, const QString &lote, int item,
                           bool reimpressao)
{
    QSqlQuery q = db.exec(u"SELECT COD_ETIQUETA, SEQ, QTD, PESO, DT_FABRIC, DT_VALIDADE, LOTE_FORN, CLASSIF_PROD"
                          " FROM LG_CODEBAR_ETIQUETA WHERE COD_EMP = ? AND COD_DIV = ? AND COD_LOTE = ?"
                          " AND ITEM = ? AND COALESCE(SITUACAO, 'A') <> 'C' AND COALESCE(IMPRESSA, 'N') = ?"
                          " ORDER BY SEQ"_s,
                          {empresa, filial, lote, item, reimpressao ? u"S"_s : u"N"_s});
    db::RowSet rows;
    rows.columns = {u"COD_ETIQUETA"_s, u"SEQ"_s, u"QTD"_s, u"PESO"_s, u"DT_FABRIC"_s, u"DT_VALIDADE"_s,
                    u"LOTE_FORN"_s, u"CLASSIF_PROD"_s, u"RG_ETIQ"_s};
    while (q.next()) {
        // RG_ETIQ is cut from fixed positions of the code: in XX1234567890010002 the pieces from
        // 2, 11 and 14 give "123456789 001 0002". A change to the code's layout has to be followed
        // here; a shorter code just gives shorter or empty pieces.
        const QString codigo = q.value(0).toString();
        rows.rows << QVariantList{codigo, q.value(1).toInt(), q.value(2).toDouble(), q.value(3).toDouble(),
                                  db::toDate(q.value(4)), db::toDate(q.value(5)), q.value(6).toString(),
                                  q.value(7).toString(),
                                  codigo.mid(2, 9) + u' ' + codigo.mid(11, 3) + u' ' + codigo.mid(14, 4)};
    }
    return rows;
}

} // namespace tarvo::barcode
