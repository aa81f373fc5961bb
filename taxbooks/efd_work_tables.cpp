/*
 * Builds the SQL that fills, reads back and clears the four work tables, with table and column
 * names fixed in the code and the row values bound to "?" marks. Each insert hands a list of
 * column and value pairs to insereTrabalho, which writes one row. The reads and clean-ups by
 * period turn company, branches and dates into a PeriodoRotinaEFD, whose condition and values
 * travel together; for NF_C100 condicaoTipo adds the document type. A table's clean-up uses the
 * same condition as its period read-back, so both cover the same rows. The inserts look for no
 * earlier row, so a period is cleared before it is written again.
 */
#include "taxbooks/efd_work_tables.h"

#include "framework/core/errors.h"
#include "framework/db/database.h"
#include "framework/db/transaction.h"
#include "taxbooks/efd_routine_support.h"

#include <QHash>

namespace tarvo::taxbooks {

namespace {

// Splits a list of names at the spaces. The longer lists are adjacent literals that the compiler
// joins, so each piece but the last must end in a space: without it "CHV_NFE" and "DT_DOC" would
// become one column, "CHV_NFEDT_DOC". Doubled spaces do no harm, as empty parts are dropped.
QStringList colunas(const char *lista)
{
    return QString::fromLatin1(lista).split(QLatin1Char(' '), Qt::SkipEmptyParts);
}

// One list serves all four tables, since a date column has the same meaning for insereTrabalho
// wherever it occurs. A new date column must be added here too, or its value is bound just as the
// source row gave it.
const QStringList &datasDosTrabalhos()
{
    // Built on the first call and kept, because insereTrabalho asks for it once for every column
    // of every row.
    static const QStringList datas = colunas("DT_DOC DT_E_S DT_TRIB DT_ENT DT_A_P");
    return datas;
}

// One row of a work table: each column's value as given, the dates read as dates.
void insereTrabalho(db::Database &db, const char *tabela,
                    const QList<std::pair<const char *, QVariant>> &colunas)
{
    // Names and values grow in step, one of each per pair, so the nth "?" takes the value of the
    // nth column.
    QStringList nomes;
    QVariantList valores;
    for (const auto &[coluna, valor] : colunas) {
        nomes << QLatin1String(coluna);
        QVariant v = valor;
        // A null date skips the conversion and is bound as the null it was given as.
        if (datasDosTrabalhos().contains(QLatin1String(coluna)) && !v.isNull())
            v = db::toDate(v);
        valores << v;
    }
    // For the two pairs COD_EMP and COD_DIV in NF_C170 the text is "INSERT INTO NF_C170 (COD_EMP,
    // COD_DIV) VALUES (?, ?)". Columns left out of the pairs are not named, so the database gives
    // them their default.
    db.write(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                 .arg(QLatin1String(tabela), nomes.join(QStringLiteral(", ")),
                      QStringList(nomes.size(), QStringLiteral("?")).join(QStringLiteral(", "))),
             valores);
}

// The documents a run of the type writes: 1 the company's exits, 2 every entry (the company's
// own entry invoices and the documents it received), 3 the consumer documents (ECF, SAT,
// NFC-e), 0 all. The same condition selects the period's rows for the check, the read-back and
// the clean-up, so a run removes exactly what a run of its type wrote.
QString condicaoTipo(int tipo)
{
    // Shared by the three cases, so that types 1 and 2 leave out exactly the models that type 3
    // takes. A model added here moves from the first two to the third at once.
    static const QString consumidor = QStringLiteral("('02', '2D', '59', '65')");
    switch (tipo) {
    case 1:
        // In SQL a null model compared with NOT IN gives null, which would drop the row. COALESCE
        // turns it into an empty text, which is not in the list, so a document without a model
        // still counts as an exit here, or as an entry in type 2.
        return QStringLiteral(" AND IND_OPER = '1' AND COALESCE(COD_MOD, '') NOT IN ") + consumidor;
    case 2:
        return QStringLiteral(" AND IND_OPER = '0' AND COALESCE(COD_MOD, '') NOT IN ") + consumidor;
    case 3:
        // No COALESCE is needed here: a null model fails the IN, which agrees with types 1 and 2
        // claiming such rows.
        return QStringLiteral(" AND COD_MOD IN ") + consumidor;
    // Every other number, not just 0, adds no condition, so a clean-up called with it covers all
    // the period's documents.
    default:
        return {};
    }
}

// Rule: the period's NF_C100 rows of the company, the branches and the type, by tax date.
QString condicaoNFC100(const PeriodoRotinaEFD &p, int tipo)
{
    // The type's part brings no "?" of its own, so the period's values alone fill the whole
    // condition. It starts with " AND" and therefore has to come after the period's part.
    return p.condicao(QString(), QStringLiteral("DT_TRIB")) + condicaoTipo(tipo);
}

// The shared SELECT of all the read-backs. The caller must give as many values as the condition
// has "?" marks, in the same order; the table, columns, condition and key go into the text as they
// are.
db::RowSet consultaPeriodo(db::Database &db, const QString &tabela, const QStringList &cols,
                           const QString &condicao, const QVariantList &valores,
                           const QString &chave)
{
    // Ordering by the table's key gives the same sequence on each read, which lets a list of keys
    // be cut into pages that follow one another.
    QSqlQuery q = db.exec(QStringLiteral("SELECT %1 FROM %2 WHERE %3 ORDER BY %4")
                              .arg(cols.join(QStringLiteral(", ")), tabela, condicao, chave),
                          valores);
    return db::RowSet::fromQuery(q);
}

// Rule: the period's bills by entry date, the transport documents by acquisition date.
db::RowSet consultaPeriodica(db::Database &db, const PeriodoRotinaEFD &p, const QString &tabela,
                             const QStringList &cols, const QString &data, const QString &chave)
{
    // Condition and values come from the same period object, which keeps the marks and their
    // values matched.
    return consultaPeriodo(db, tabela, cols, p.condicao(QString(), data), p.valores(), chave);
}

// Removes the rows that consultaPeriodica would read for the same table and date column. One
// statement is enough, as these tables are cleared without a second table of items.
void limpezaPeriodica(db::Database &db, const PeriodoRotinaEFD &p, const QString &tabela,
                      const QString &data)
{
    db::Transaction tx(db);
    db.write(QStringLiteral("DELETE FROM %1 WHERE %2").arg(tabela, p.condicao(QString(), data)),
             p.valores());
    tx.commit();
}

} // namespace

// With @PID_C100_LISTA (a list of keys that the same parameters gave), only those documents,
// found by key alone: a file reads the month a page at a time, and with the period the planner
// would take the period's whole index range for every page. Read by the range of the page's
// keys (faixaDasChaves).
db::RowSet SP_ERP_CONSPER_NFC100(db::Database &db, const SP_ERP_CONSPER_NFC100_Args &args)
{
    const PeriodoRotinaEFD p =
        lePeriodoRotina(args.PCOD_EMP, args.PCOD_DIV, args.PDT_INI, args.PDT_FIM);
    // The period, branches and type are not checked again on this path, so the keys must come from
    // the same arguments, as IdentificadoresNFC100 gives them. An empty list counts as no list and
    // reads the whole period, so an empty page should not be asked for.
    if (!args.PID_C100_LISTA.isEmpty()) {
        // The range may also take in documents outside the list: for keys 10, 12 and 15 it covers
        // 10 to 15, and with it 11, 13 and 14 if they exist.
        db::RowSet r =
            consultaPeriodo(db, QStringLiteral("NF_C100"), colunasNFC100(),
                            QStringLiteral("ID_C100 BETWEEN ? AND ?"),
                            faixaDasChaves(args.PID_C100_LISTA), QStringLiteral("ID_C100"));
        // Leaves just the listed documents, which matters when the keys in between belong to
        // another type, branch or period.
        somenteDasChaves(r, QStringLiteral("ID_C100"), args.PID_C100_LISTA);
        return r;
    }
    const int tipo = args.PTIPO;
    // Same condition and order as IdentificadoresNFC100 without its coupon filter, so the whole
    // read and the paged reads give the documents in one sequence.
    return consultaPeriodo(db, QStringLiteral("NF_C100"), colunasNFC100(), condicaoNFC100(p, tipo),
                           p.valores(), QStringLiteral("ID_C100"));
}

// Removes the period's documents of the type with their items, so that a period processed again
// never keeps the items of documents it no longer has.
// Items and documents go by the documents' keys, 500 at a time, in their order: each statement
// works on neighbouring rows (in the period's date order every statement would touch pages all
// over both tables). Each batch also bounds the keys by its first and last: without statistics
// of two tables the processing has just emptied and filled, a list of 500 keys alone seems to
// take most of the item table, which PostgreSQL then reads whole for every batch.
void SP_ERP_LIMPEZA_NFC100(db::Database &db, const SP_ERP_LIMPEZA_NFC100_Args &args)
{
    // One transaction spans the reading of the keys and all the batches, so that items and
    // documents are removed as one change.
    db::Transaction tx(db);
    const PeriodoRotinaEFD p =
        lePeriodoRotina(args.PCOD_EMP, args.PCOD_DIV, args.PDT_INI, args.PDT_FIM);
    QVariantList chaves;
    // The keys are read first because NF_C170 has no tax date, operation or model column to select
    // by: its rows can be tied to the period and type just through ID_C100. The order by key is
    // also what the batches below depend on.
    QSqlQuery q = db.exec(QStringLiteral("SELECT ID_C100 FROM NF_C100 WHERE %1 ORDER BY ID_C100")
                              .arg(condicaoNFC100(p, args.PTIPO)),
                          p.valores());
    while (q.next())
        chaves << q.value(0).toLongLong();
    // Releases the result set before the deletes run on the same database.
    q.finish();
    // Also limits the values bound by one statement to 502: the 500 keys and the two bounds.
    constexpr qsizetype lote = 500;
    // All the items go before the first document, so no item points at a removed document at any
    // step. Both passes use the same keys held in memory, so deleting rows cannot change what the
    // second pass covers.
    for (const char *tabela : {"NF_C170", "NF_C100"})
        for (qsizetype k = 0; k < chaves.size(); k += lote) {
            // The last batch takes what is left: 1200 keys give 500, 500 and 200. With no keys the
            // loop does not run, so first() and last() below are never called on an empty list.
            const QVariantList parte = chaves.mid(k, lote);
            // The bounds come first in the values because their marks come first in the text. They
            // are the smallest and largest key of the batch just because the keys were read in
            // order; with unsorted keys the BETWEEN would hide listed rows from the delete.
            db.write(QStringLiteral("DELETE FROM %1 WHERE ID_C100 BETWEEN ? AND ?"
                                    " AND ID_C100 IN (%2)")
                         .arg(QLatin1String(tabela), QStringList(parte.size(), QStringLiteral("?"))
                                                         .join(QStringLiteral(", "))),
                     QVariantList{parte.first(), parte.last()} + parte);
        }
    tx.commit();
}

// Takes no document type: NF_C500 has no IND_OPER column, and its rows are selected by company,
// branches and entry date alone.
db::RowSet SP_ERP_CONS_EFD_REGC500(db::Database &db, int PCOD_EMP, const QString &PCOD_DIV,
                                   const QDate &PDT_INI, const QDate &PDT_FIM)
{
    return consultaPeriodica(db, lePeriodoRotina(PCOD_EMP, PCOD_DIV, PDT_INI, PDT_FIM),
                             QStringLiteral("NF_C500"), colunasNFC500(), QStringLiteral("DT_ENT"),
                             QStringLiteral("ID_C500"));
}

// The period goes by DT_A_P and not by the document date DT_DOC, so a document issued in one month
// and acquired in the next is read in the second.
db::RowSet PRC_ERP_CONS_EFD_REGD100(db::Database &db, int PCOD_EMP, const QString &PCOD_DIV,
                                    const QDate &PDT_INI, const QDate &PDT_FIM)
{
    return consultaPeriodica(db, lePeriodoRotina(PCOD_EMP, PCOD_DIV, PDT_INI, PDT_FIM),
                             QStringLiteral("NF_D100"), colunasNFD100(), QStringLiteral("DT_A_P"),
                             QStringLiteral("ID_D100"));
}

// Must go by the same date column as SP_ERP_CONS_EFD_REGC500. With another one, a period processed
// again could keep old rows that the read-back still finds.
void SP_ERP_LIMPEZA_NFC500(db::Database &db, int PCOD_EMP, const QString &PCOD_DIV,
                           const QDate &PDT_INI, const QDate &PDT_FIM)
{
    limpezaPeriodica(db, lePeriodoRotina(PCOD_EMP, PCOD_DIV, PDT_INI, PDT_FIM),
                     QStringLiteral("NF_C500"), QStringLiteral("DT_ENT"));
}

// Bound to DT_A_P in the same way, to match PRC_ERP_CONS_EFD_REGD100.
void PRC_ERP_LIMPEZA_NFD100(db::Database &db, int PCOD_EMP, const QString &PCOD_DIV,
                            const QDate &PDT_INI, const QDate &PDT_FIM)
{
    limpezaPeriodica(db, lePeriodoRotina(PCOD_EMP, PCOD_DIV, PDT_INI, PDT_FIM),
                     QStringLiteral("NF_D100"), QStringLiteral("DT_A_P"));
}

// Gives other searches the file's own type condition. The text starts with " AND", so it needs a
// condition before it, and its columns carry no table prefix: a join with NF_C170 is fine, as that
// has neither IND_OPER nor COD_MOD, but one with NF_C500 would make COD_MOD ambiguous.
QString condicaoTipoNFC100(int tipo)
{
    return condicaoTipo(tipo);
}

// Finds the keys from which a caller cuts the pages it passes back in PID_C100_LISTA. A list
// already present in the arguments is ignored here.
QList<qint64> IdentificadoresNFC100(db::Database &db, const SP_ERP_CONSPER_NFC100_Args &args,
                                    bool semCupons)
{
    const PeriodoRotinaEFD p =
        lePeriodoRotina(args.PCOD_EMP, args.PCOD_DIV, args.PDT_INI, args.PDT_FIM);
    // Model 65 is not in this list, so with type 3 the filter leaves the documents of that model
    // alone. With types 1 and 2 it changes nothing, because their condition already leaves these
    // models out. COALESCE keeps documents without a model.
    const QString cupons =
        semCupons ? QStringLiteral(" AND COALESCE(COD_MOD, '') NOT IN ('02', '2D', '59')")
                  : QString();
    QSqlQuery q = db.exec(QStringLiteral("SELECT ID_C100 FROM NF_C100 WHERE %1%2 ORDER BY ID_C100")
                              .arg(condicaoNFC100(p, args.PTIPO), cupons),
                          p.valores());
    // Stays empty when the period has no documents; passed on as it is, an empty list would read
    // by period instead of by key.
    QList<qint64> ids;
    while (q.next())
        ids << q.value(0).toLongLong();
    return ids;
}

// Names the same columns, in the same order, as SP_ERP_INSERT_SAIDAS_ENTRADAS_NFC100 writes. A
// column added to one is needed in the other, or it is written and not read back, or read back
// without having been written.
const QStringList &colunasNFC100()
{
    static const QStringList c = colunas(
        "COD_EMP COD_DIV ID_C100 IND_OPER IND_EMIT COD_PART COD_MOD COD_SIT SER NUM_DOC CHV_NFE "
        "DT_DOC DT_E_S DT_TRIB VL_DOC IND_PGTO VL_DESC VL_ABAT_NT VL_MERC IND_FRT VL_FRT VL_SEG "
        "VL_OUT_DA VL_BC_ICMS VL_ICMS VL_BC_ICMS_ST VL_ICMS_ST VL_IPI VL_PIS VL_COFINS VL_PIS_ST "
        "VL_COFINS_ST TAB_RELACAO ID_RELACAO UF VLR_INCENTIVO_FISCAL CNPJ_CPF NR_SAT CHV_CFE "
        "VL_FCP VL_ICMS_UF_DEST VL_ICMS_UF_REMET CRT_PART COD_CAIXA");
    return c;
}

// Matches the pairs of SP_ERP_INSERTSAIDAS_NFC170 column by column. ID_C100 is the link to the
// item's document.
const QStringList &colunasNFC170()
{
    static const QStringList c = colunas(
        "COD_EMP COD_DIV ID_C170 ID_C100 NUM_ITEM COD_ITEM DESCR_COM QTD UNID VL_ITEM VL_DESC "
        "IND_MOV CST_ICMS CFOP COD_NAT VL_BC_ICMS ALIQ_ICMS VL_ICMS VL_BC_ICMS_ST ST_PERC_MVA "
        "ALIQ_ST VL_ICMS_ST IND_APUR CST_IPI COD_ENQ VL_BC_IPI ALIQ_IPI VL_IPI CST_PIS VL_BC_PIS "
        "ALIQ_PIS QUANT_BC_PIS ALIQ_PIS_QUANT VL_PIS CST_COFINS VL_BC_COFINS ALIQ_COFINS "
        "QUANT_BC_COFINS ALIQ_COFINS_QUANT VL_COFINS COD_CTA COD_CTA_PIS COD_CTA_COFINS NAT_REC "
        "VL_DESPACESS VL_FRETE VL_SEGURO VLR_INCENTIVO_FISCAL VR_OUTRAS VR_ISENTAS VR_FCP "
        "VR_FCP_ST VL_ICMS_DESONERADO COD_BENEFICIO_FISCAL");
    return c;
}

// Matches the pairs of SP_ERP_INSERT_NFC500 and sets the column order of the rows
// SP_ERP_CONS_EFD_REGC500 gives.
const QStringList &colunasNFC500()
{
    static const QStringList c = colunas(
        "COD_EMP COD_DIV ID_C500 COD_PART COD_MOD COD_SIT SER NUM_DOC DT_DOC DT_ENT NAT_BC_CRED "
        "VL_DOC VL_ICMS VL_PIS CST_PIS ALIQ_PIS VL_COFINS CST_COFINS ALIQ_COFINS TAB_RELACAO "
        "ID_RELACAO COD_CTA_PIS COD_CTA_COFINS CST_ICMS IND_EMIT VL_BC_ICMS VL_BC_ICMS_ST "
        "VL_ICMS_ST VL_DESC CFOP ALIQ_ICMS IND_DEST COD_MUN_DEST COD_CTA CHAVE_FISCAL_ELETRONICA");
    return c;
}

// Holds one column more than PRC_ERP_INSERT_NFD100 writes: SUB, which for rows inserted there
// reads back as the table's default.
const QStringList &colunasNFD100()
{
    static const QStringList c = colunas(
        "COD_EMP COD_DIV ID_D100 IND_OPER IND_EMIT COD_PART COD_MOD COD_SIT SER SUB NUM_DOC "
        "CHV_CTE DT_DOC DT_A_P TP_CTE VL_DOC VL_DESC IND_FRT VL_SERV CST_ICMS CFOP VL_BC_ICMS "
        "ALIQ_ICMS VL_ICMS VL_NT COD_CTA CHV_CTE_REF IND_NAT_FRT CST_PIS ALIQ_PIS VL_PIS "
        "CST_COFINS ALIQ_COFINS VL_COFINS NAT_BC_CRED COD_MUN_ORIG COD_MUN_DEST VR_OUTRAS "
        "VR_ISENTAS");
    return c;
}

// The caller supplies the key ID_C100; none is made here. No transaction is opened either, so a
// document and its items are written as one change just when the caller holds a transaction around
// the calls.
void SP_ERP_INSERT_SAIDAS_ENTRADAS_NFC100(db::Database &db,
                                          const SP_ERP_INSERT_SAIDAS_ENTRADAS_NFC100_Args &args)
{
    // DT_DOC, DT_E_S and DT_TRIB are turned into dates on the way. DT_TRIB decides the period in
    // which the read-back and the clean-up will find the row.
    insereTrabalho(db, "NF_C100",
                   {{"COD_EMP", args.PCOD_EMP},
                    {"COD_DIV", args.PCOD_DIV},
                    {"ID_C100", args.PID_C100},
                    {"IND_OPER", args.PIND_OPER},
                    {"IND_EMIT", args.PIND_EMIT},
                    {"COD_PART", args.PCOD_PART},
                    {"COD_MOD", args.PCOD_MOD},
                    {"COD_SIT", args.PCOD_SIT},
                    {"SER", args.PSER},
                    {"NUM_DOC", args.PNUM_DOC},
                    {"CHV_NFE", args.PCHV_NFE},
                    {"DT_DOC", args.PDT_DOC},
                    {"DT_E_S", args.PDT_E_S},
                    {"DT_TRIB", args.PDT_TRIB},
                    {"VL_DOC", args.PVL_DOC},
                    {"IND_PGTO", args.PIND_PGTO},
                    {"VL_DESC", args.PVL_DESC},
                    {"VL_ABAT_NT", args.PVL_ABAT_NT},
                    {"VL_MERC", args.PVL_MERC},
                    {"IND_FRT", args.PIND_FRT},
                    {"VL_FRT", args.PVL_FRT},
                    {"VL_SEG", args.PVL_SEG},
                    {"VL_OUT_DA", args.PVL_OUT_DA},
                    {"VL_BC_ICMS", args.PVL_BC_ICMS},
                    {"VL_ICMS", args.PVL_ICMS},
                    {"VL_BC_ICMS_ST", args.PVL_BC_ICMS_ST},
                    {"VL_ICMS_ST", args.PVL_ICMS_ST},
                    {"VL_IPI", args.PVL_IPI},
                    {"VL_PIS", args.PVL_PIS},
                    {"VL_COFINS", args.PVL_COFINS},
                    {"VL_PIS_ST", args.PVL_PIS_ST},
                    {"VL_COFINS_ST", args.PVL_COFINS_ST},
                    {"TAB_RELACAO", args.PTAB_RELACAO},
                    {"ID_RELACAO", args.PID_RELACAO},
                    {"UF", args.PUF},
                    {"VLR_INCENTIVO_FISCAL", args.PVLR_INCENTIVO_FISCAL},
                    {"CNPJ_CPF", args.PCNPJ_CPF},
                    {"NR_SAT", args.PNR_SAT},
                    {"CHV_CFE", args.PCHV_CFE},
                    {"VL_FCP", args.PVL_FCP},
                    {"VL_ICMS_UF_DEST", args.PVL_ICMS_UF_DEST},
                    {"VL_ICMS_UF_REMET", args.PVL_ICMS_UF_REMET},
                    {"CRT_PART", args.PCRT_PART},
                    {"COD_CAIXA", args.PCOD_CAIXA}});
}

// PID_C100 must be the key of the item's document: SP_ERP_LIMPEZA_NFC100 reaches items through it
// alone, so an item with a key that no document has would outlast every clean-up.
void SP_ERP_INSERTSAIDAS_NFC170(db::Database &db, const SP_ERP_INSERTSAIDAS_NFC170_Args &args)
{
    // None of these columns is in datasDosTrabalhos, so every value is bound as given.
    insereTrabalho(db, "NF_C170",
                   {{"COD_EMP", args.PCOD_EMP},
                    {"COD_DIV", args.PCOD_DIV},
                    {"ID_C170", args.PID_C170},
                    {"ID_C100", args.PID_C100},
                    {"NUM_ITEM", args.PNUM_ITEM},
                    {"COD_ITEM", args.PCOD_ITEM},
                    {"DESCR_COM", args.PDESCR_COM},
                    {"QTD", args.PQTD},
                    {"UNID", args.PUNID},
                    {"VL_ITEM", args.PVL_ITEM},
                    {"VL_DESC", args.PVL_DESC},
                    {"IND_MOV", args.PIND_MOV},
                    {"CST_ICMS", args.PCST_ICMS},
                    {"CFOP", args.PCFOP},
                    {"COD_NAT", args.PCOD_NAT},
                    {"VL_BC_ICMS", args.PVL_BC_ICMS},
                    {"ALIQ_ICMS", args.PALIQ_ICMS},
                    {"VL_ICMS", args.PVL_ICMS},
                    {"VL_BC_ICMS_ST", args.PVL_BC_ICMS_ST},
                    {"ST_PERC_MVA", args.PST_PERC_MVA},
                    {"ALIQ_ST", args.PALIQ_ST},
                    {"VL_ICMS_ST", args.PVL_ICMS_ST},
                    {"IND_APUR", args.PIND_APUR},
                    {"CST_IPI", args.PCST_IPI},
                    {"COD_ENQ", args.PCOD_ENQ},
                    {"VL_BC_IPI", args.PVL_BC_IPI},
                    {"ALIQ_IPI", args.PALIQ_IPI},
                    {"VL_IPI", args.PVL_IPI},
                    {"CST_PIS", args.PCST_PIS},
                    {"VL_BC_PIS", args.PVL_BC_PIS},
                    {"ALIQ_PIS", args.PALIQ_PIS},
                    {"QUANT_BC_PIS", args.PQUANT_BC_PIS},
                    {"ALIQ_PIS_QUANT", args.PALIQ_PIS_QUANT},
                    {"VL_PIS", args.PVL_PIS},
                    {"CST_COFINS", args.PCST_COFINS},
                    {"VL_BC_COFINS", args.PVL_BC_COFINS},
                    {"ALIQ_COFINS", args.PALIQ_COFINS},
                    {"QUANT_BC_COFINS", args.PQUANT_BC_COFINS},
                    {"ALIQ_COFINS_QUANT", args.PALIQ_COFINS_QUANT},
                    {"VL_COFINS", args.PVL_COFINS},
                    {"COD_CTA", args.PCOD_CTA},
                    {"COD_CTA_PIS", args.PCOD_CTA_PIS},
                    {"COD_CTA_COFINS", args.PCOD_CTA_COFINS},
                    {"NAT_REC", args.PNAT_REC},
                    {"VL_DESPACESS", args.PVL_DESPACESS},
                    {"VL_FRETE", args.PVL_FRETE},
                    {"VL_SEGURO", args.PVL_SEGURO},
                    {"VLR_INCENTIVO_FISCAL", args.PVLR_INCENTIVO_FISCAL},
                    {"VR_OUTRAS", args.PVR_OUTRAS},
                    {"VR_ISENTAS", args.PVR_ISENTAS},
                    {"VR_FCP", args.PVR_FCP},
                    {"VR_FCP_ST", args.PVR_FCP_ST},
                    {"VL_ICMS_DESONERADO", args.PVL_ICMS_DESONERADO},
                    {"COD_BENEFICIO_FISCAL", args.PCOD_BENEFICIO_FISCAL}});
}

// DT_ENT places the bill in its period for both the read-back and the clean-up, whatever its
// DT_DOC says.
void SP_ERP_INSERT_NFC500(db::Database &db, const SP_ERP_INSERT_NFC500_Args &args)
{
    insereTrabalho(db, "NF_C500",
                   {{"COD_EMP", args.PCOD_EMP},
                    {"COD_DIV", args.PCOD_DIV},
                    {"ID_C500", args.PID_C500},
                    {"COD_PART", args.PCOD_PART},
                    {"COD_MOD", args.PCOD_MOD},
                    {"COD_SIT", args.PCOD_SIT},
                    {"SER", args.PSER},
                    {"NUM_DOC", args.PNUM_DOC},
                    {"DT_DOC", args.PDT_DOC},
                    {"DT_ENT", args.PDT_ENT},
                    {"NAT_BC_CRED", args.PNAT_BC_CRED},
                    {"VL_DOC", args.PVL_DOC},
                    {"VL_ICMS", args.PVL_ICMS},
                    {"VL_PIS", args.PVL_PIS},
                    {"CST_PIS", args.PCST_PIS},
                    {"ALIQ_PIS", args.PALIQ_PIS},
                    {"VL_COFINS", args.PVL_COFINS},
                    {"CST_COFINS", args.PCST_COFINS},
                    {"ALIQ_COFINS", args.PALIQ_COFINS},
                    {"TAB_RELACAO", args.PTAB_RELACAO},
                    {"ID_RELACAO", args.PID_RELACAO},
                    {"COD_CTA_PIS", args.PCOD_CTCONT_PIS},
                    {"COD_CTA_COFINS", args.PCOD_CTCONT_COFINS},
                    {"CST_ICMS", args.PCST_ICMS},
                    {"IND_EMIT", args.PIND_EMIT},
                    {"VL_BC_ICMS", args.PVL_BC_ICMS},
                    {"VL_BC_ICMS_ST", args.PVL_BC_ICMS_ST},
                    {"VL_ICMS_ST", args.PVL_ICMS_ST},
                    {"VL_DESC", args.PVL_DESC},
                    {"CFOP", args.PCFOP},
                    {"ALIQ_ICMS", args.PALIQ_ICMS},
                    {"IND_DEST", args.PIND_DEST},
                    {"COD_MUN_DEST", args.PCOD_MUN_DEST},
                    {"COD_CTA", args.PCOD_CTA},
                    {"CHAVE_FISCAL_ELETRONICA", args.PCHAVE_FISCAL_ELETRONICA}});
}

// DT_A_P places the document in its period. CHV_CTE_REF is a field without the leading "P", and is
// easily missed when the pairs are compared with the struct.
void PRC_ERP_INSERT_NFD100(db::Database &db, const PRC_ERP_INSERT_NFD100_Args &args)
{
    insereTrabalho(db, "NF_D100",
                   {{"COD_EMP", args.PCOD_EMP},
                    {"COD_DIV", args.PCOD_DIV},
                    {"ID_D100", args.PID_D100},
                    {"IND_OPER", args.PIND_OPER},
                    {"IND_EMIT", args.PIND_EMIT},
                    {"COD_PART", args.PCOD_PART},
                    {"COD_MOD", args.PCOD_MOD},
                    {"COD_SIT", args.PCOD_SIT},
                    {"SER", args.PSER},
                    {"NUM_DOC", args.PNUM_DOC},
                    {"CHV_CTE", args.PCHV_CTE},
                    {"DT_DOC", args.PDT_DOC},
                    {"DT_A_P", args.PDT_A_P},
                    {"TP_CTE", args.PTP_CTE},
                    {"VL_DOC", args.PVL_DOC},
                    {"VL_DESC", args.PVL_DESC},
                    {"IND_FRT", args.PIND_FRT},
                    {"VL_SERV", args.PVL_SERV},
                    {"CST_ICMS", args.PCST_ICMS},
                    {"CFOP", args.PCFOP},
                    {"VL_BC_ICMS", args.PVL_BC_ICMS},
                    {"ALIQ_ICMS", args.PALIQ_ICMS},
                    {"VL_ICMS", args.PVL_ICMS},
                    {"VL_NT", args.PVL_NT},
                    {"COD_CTA", args.PCOD_CTA},
                    {"CHV_CTE_REF", args.CHV_CTE_REF},
                    {"IND_NAT_FRT", args.PIND_NAT_FRT},
                    {"CST_PIS", args.PCST_PIS},
                    {"ALIQ_PIS", args.PALIQ_PIS},
                    {"VL_PIS", args.PVL_PIS},
                    {"CST_COFINS", args.PCST_COFINS},
                    {"ALIQ_COFINS", args.PALIQ_COFINS},
                    {"VL_COFINS", args.PVL_COFINS},
                    {"NAT_BC_CRED", args.PNAT_BC_CRED},
                    {"COD_MUN_ORIG", args.PCOD_MUN_ORIG},
                    {"COD_MUN_DEST", args.PCOD_MUN_DEST},
                    {"VR_OUTRAS", args.PVR_OUTRAS},
                    {"VR_ISENTAS", args.PVR_ISENTAS}});
}

} // namespace tarvo::taxbooks
