/*
 * Searches the labels of a company by product, storage unit or unit label, and lists the orders a
 * label went to. Each search grows an SQL text and a list of values side by side: a helper that
 * adds a "?" to the text adds its value to the list in the same step, so the calls may be
 * reordered but a clause and its value may not be parted. ModoConsultaEtiquetas decides which
 * label type is read, whether the storage-unit link table is joined and on which label the
 * situation is tested. The joined SQL pieces rely on fixed aliases: ETI for the label searched,
 * PRO its product, IT its receiving item, UA the link row. Everything here only reads.
 */
#include "barcode/recebimento/consulta_etiquetas.h"

#include "framework/db/database.h"

#include <QHash>
#include <QSqlQuery>

namespace tarvo::barcode {

using namespace Qt::StringLiterals;

namespace {

// Builds the placeholder list of an IN clause: 3 gives "(?, ?, ?)". Zero gives "()", which is not
// valid SQL, so the caller must deal with an empty list first.
QString marcas(qsizetype n)
{
    QStringList m;
    for (qsizetype i = 0; i < n; ++i)
        m << u"?"_s;
    return u"("_s + m.join(u", "_s) + u")"_s;
}

QVariant inicio(const QDate &d)
{
    return QDateTime(d, QTime(0, 0));
}

// Midnight of the day after, to be compared with "<". A range of 10/03 to 12/03 becomes >= 10/03
// 00:00 and < 13/03 00:00, so a label dated 12/03 at 17:30 is still found; a "<=" on 12/03 00:00
// would lose it.
QVariant fimExclusivo(const QDate &d)
{
    return QDateTime(d.addDays(1), QTime(0, 0));
}

// The joins of every search: the label's receiving item (its item and product) and lot.
const QString kJuncoes =
    u" INNER JOIN LG_CODEBAR_RECEB_ITEM IT ON (IT.COD_EMP = ETI.COD_EMP AND IT.COD_DIV = ETI.COD_DIV"
    " AND IT.COD_LOTE = ETI.COD_LOTE AND IT.ITEM = ETI.ITEM AND IT.COD_PROD = ETI.COD_PROD)"
    " INNER JOIN LG_CODEBAR_LOTE LOT ON (LOT.COD_EMP = ETI.COD_EMP AND LOT.COD_DIV = ETI.COD_DIV"
    " AND LOT.COD_LOTE = ETI.COD_LOTE)"_s;

// Product, supplier, dates and supplier lot of the label `a`.
void filtrosComuns(const QString &a, const FiltroConsultaEtiquetas &f, QString &sql, QVariantList &v)
{
    // Zero or a negative code means no filter on the product; the supplier below follows the same
    // rule.
    if (f.codProd > 0) {
        sql += u" AND %1.COD_PROD = ?"_s.arg(a);
        v << f.codProd;
    }
    if (f.codForn > 0) {
        // The supplier is taken from the receiving item, not from the label, so the query must
        // already contain kJuncoes.
        sql += u" AND IT.COD_FORN = ?"_s;
        v << f.codForn;
    }
    // A period filters only when both ends are given; with just one of them it is ignored, here
    // and for the expiry dates.
    if (f.fabricacaoIni && f.fabricacaoFim) {
        sql += u" AND %1.DT_FABRIC >= ? AND %1.DT_FABRIC < ?"_s.arg(a);
        v << inicio(*f.fabricacaoIni) << fimExclusivo(*f.fabricacaoFim);
    }
    if (f.validadeIni && f.validadeFim) {
        sql += u" AND %1.DT_VALIDADE >= ? AND %1.DT_VALIDADE < ?"_s.arg(a);
        v << inicio(*f.validadeIni) << fimExclusivo(*f.validadeFim);
    }
    if (!f.loteForn.isEmpty()) {
        sql += u" AND %1.LOTE_FORN = ?"_s.arg(a);
        v << f.loteForn;
    }
}

// Restricts `coluna` to the chosen situations. The column comes as a parameter because the test
// falls on the searched label in some queries and on a linked unit label in others.
void situacoes(const QString &coluna, const FiltroConsultaEtiquetas &f, QString &sql, QVariantList &v)
{
    if (f.situacoes.isEmpty()) {
        // No situation chosen means no rows, rather than no filter; it also keeps marcas from
        // being called with zero.
        sql += u" AND 1 = 0"_s;
        return;
    }
    sql += u" AND "_s + coluna + u" IN "_s + marcas(f.situacoes.size());
    for (const QString &s : f.situacoes)
        v << s;
}

// A storage unit with a unit label in the chosen situations.
void comUFNaSituacao(const QString &ua, const FiltroConsultaEtiquetas &f, QString &sql, QVariantList &v)
{
    // EXISTS instead of a join: a storage unit holding 30 matching unit labels stays one row, so
    // counts and lists do not multiply. The parenthesis stays open for situacoes to add its
    // condition inside the subquery, and is closed afterwards.
    sql += u" AND EXISTS (SELECT 1 FROM LG_CODEBAR_UA LK INNER JOIN LG_CODEBAR_ETIQUETA UF ON (UF.COD_EMP = LK.COD_EMP"
           " AND UF.COD_ETIQUETA = LK.COD_ETIQUETA_UF) WHERE LK.COD_EMP = %1.COD_EMP AND LK.COD_ETIQUETA_UA = %1.COD_ETIQUETA"_s
               .arg(ua);
    situacoes(u"UF.SITUACAO"_s, f, sql, v);
    sql += u")"_s;
}

// The unit label's storage unit is at the address.
void uaNoEndereco(int empresa, const FiltroConsultaEtiquetas &f, QString &sql, QVariantList &v)
{
    if (f.endereco.isEmpty())
        return;
    // The address is stored on the storage unit's own label, so it is reached through the link
    // row; the calling query must have LG_CODEBAR_UA joined as UA.
    sql += u" AND UA.COD_ETIQUETA_UA IN (SELECT EN.COD_ETIQUETA FROM LG_CODEBAR_ETIQUETA EN WHERE EN.COD_EMP = ?"
           " AND EN.ENDERECO = ?)"_s;
    v << empresa << f.endereco;
}

// Standard weights are the label's quantity times the product's unit weight: 12 units of 2.5 give
// 30. A null quantity or weight counts as zero, so the column is never null.
const QString kPesosPadrao =
    u"COALESCE(ETI.QTD, 0) * COALESCE(PRO.PESO_BRUTO, 0) AS PESO_BRUTO_PADRAO,"
    " COALESCE(ETI.QTD, 0) * COALESCE(PRO.PESO_LIQ, 0) AS PESO_LIQ_PADRAO"_s;

// Number of storage units per product code, under the same product, supplier, date and address
// filters as the product search. A unit counts when at least one of its unit labels is in a chosen
// situation; products without one are absent from the hash.
QHash<int, int> contaUAs(db::Database &db, int empresa, const FiltroConsultaEtiquetas &f)
{
    QString sql = u"SELECT ETI.COD_PROD, COUNT(*) FROM LG_CODEBAR_ETIQUETA ETI"_s + kJuncoes +
                  u" WHERE ETI.COD_EMP = ? AND ETI.TIPO_ETIQUETA = 'UA'"_s;
    QVariantList v{empresa};
    filtrosComuns(u"ETI"_s, f, sql, v);
    if (!f.endereco.isEmpty()) {
        sql += u" AND ETI.ENDERECO = ?"_s;
        v << f.endereco;
    }
    comUFNaSituacao(u"ETI"_s, f, sql, v);
    QSqlQuery q = db.exec(sql + u" GROUP BY ETI.COD_PROD"_s, v);
    QHash<int, int> r;
    while (q.next())
        r.insert(q.value(0).toInt(), q.value(1).toInt());
    return r;
}

} // namespace

ModoConsultaEtiquetas LeModoConsultaEtiquetas(db::Database &db, int empresa)
{
    ModoConsultaEtiquetas m;
    // MAX over the company's parameter rows: a single row with 'S' turns the option on. Without
    // rows MAX is null and COALESCE makes it 0, so the option is off.
    QSqlQuery q = db.exec(u"SELECT COALESCE(MAX(CASE WHEN GERA_UA = 'S' THEN 1 ELSE 0 END), 0),"
                          " COALESCE(MAX(CASE WHEN OBG_VINC_IMP_UA_UF = 'S' THEN 1 ELSE 0 END), 0)"
                          " FROM LG_CODEBAR_PARAM WHERE COD_EMP = ?"_s,
                          {empresa});
    if (q.next()) {
        m.porUA = q.value(0).toInt() == 1;
        // The link counts only together with storage units, so vinculoUF implies porUA; the
        // searches below rely on this.
        m.vinculoUF = m.porUA && q.value(1).toInt() == 1;
    }
    m.saldoPorVolume = db.scalar(u"SELECT CTRL_SLD_ETQCODEBAR FROM TPARAMETROS WHERE COD_EMP = ?"_s, {empresa})
                           .toString()
                           .trimmed() == u"S"_s;
    return m;
}

// Returns the first refusal found, or an empty text when the filters are acceptable. Equal start
// and end dates pass, and a period with one end missing is not checked, as it will not filter
// either.
QString ValidaFiltrosConsulta(const FiltroConsultaEtiquetas &f)
{
    if (f.situacoes.isEmpty())
        return u"Informe ao menos uma situação de etiqueta!"_s;
    if (f.fabricacaoIni && f.fabricacaoFim && *f.fabricacaoIni > *f.fabricacaoFim)
        return u"A data inicial de fabricação não pode ser maior que a data final!"_s;
    if (f.validadeIni && f.validadeFim && *f.validadeIni > *f.validadeFim)
        return u"A data inicial de validade não pode ser maior que a data final!"_s;
    return {};
}

QString TextoSituacaoEtiqueta(const QString &letra)
{
    static const QHash<QString, QString> textos{{u"A"_s, u"ABERTA"_s},
                                                {u"F"_s, u"FATURADA"_s},
                                                {u"C"_s, u"CANCELADA"_s},
                                                {u"D"_s, u"DEVOLVIDA"_s},
                                                {u"T"_s, u"EM TRANSFORMAÇÃO"_s}};
    // A letter outside the table gives an empty text; the trim allows for padded column values.
    return textos.value(letra.trimmed());
}

db::RowSet EnderecosConsultaEtiquetas(db::Database &db, int empresa)
{
    QSqlQuery q = db.exec(u"SELECT ENDERECO, OBS FROM WMS_WAREHOUSE WHERE COD_EMP = ?"
                          " ORDER BY OCUPADO DESC, ENDERECO"_s,
                          {empresa});
    return db::RowSet::fromQuery(q);
}

db::RowSet PesquisaProdutosEtiquetas(db::Database &db, int empresa, const ModoConsultaEtiquetas &modo,
                                     const FiltroConsultaEtiquetas &f)
{
    // Unit labels are summed unless the company works by storage unit without the link; only then
    // are the storage-unit labels themselves summed.
    const bool ufs = !modo.porUA || modo.vinculoUF;
    QString sql = u"SELECT PRO.COD_EMP, PRO.COD_PROD, PRO.DESCRICAO, PRO.UNID, SUM(COALESCE(ETI.QTD, 0)) AS QTD,"
                  " SUM(COALESCE(ETI.PESO, 0)) AS PESO_CONF,"
                  " SUM(COALESCE(ETI.QTD, 0) * COALESCE(PRO.PESO_LIQ, 0)) AS PESO_LIQ_PADRAO,"
                  " SUM(COALESCE(ETI.QTD, 0) * COALESCE(PRO.PESO_BRUTO, 0)) AS PESO_BRUTO_PADRAO"
                  " FROM CE_PRODUTOS PRO INNER JOIN LG_CODEBAR_ETIQUETA ETI ON (ETI.COD_EMP = PRO.COD_EMP"
                  " AND ETI.COD_PROD = PRO.COD_PROD)"_s;
    // The inner join leaves out unit labels not linked to a storage unit, and supplies the UA
    // alias uaNoEndereco needs.
    if (modo.porUA && modo.vinculoUF)
        sql += u" INNER JOIN LG_CODEBAR_UA UA ON (UA.COD_EMP = ETI.COD_EMP AND UA.COD_ETIQUETA_UF = ETI.COD_ETIQUETA)"_s;
    sql += kJuncoes + u" WHERE PRO.COD_EMP = ?"_s;
    QVariantList v{empresa};
    situacoes(u"ETI.SITUACAO"_s, f, sql, v);
    // A label with a null type is treated as a unit label.
    sql += ufs ? u" AND COALESCE(ETI.TIPO_ETIQUETA, 'UF') = 'UF'"_s : u" AND ETI.TIPO_ETIQUETA = 'UA'"_s;
    filtrosComuns(u"ETI"_s, f, sql, v);
    if (modo.porUA && !f.endereco.isEmpty()) {
        if (modo.vinculoUF) {
            // Unit labels are matched through their storage unit's address; in the other branch
            // the row is the storage unit, so its own address is compared.
            uaNoEndereco(empresa, f, sql, v);
        } else {
            sql += u" AND ETI.ENDERECO = ?"_s;
            v << f.endereco;
        }
    }
    sql += u" GROUP BY PRO.COD_EMP, PRO.COD_PROD, PRO.DESCRICAO, PRO.UNID ORDER BY PRO.DESCRICAO"_s;
    QSqlQuery q = db.exec(sql, v);
    db::RowSet r = db::RowSet::fromQuery(q, 1);
    if (!modo.porUA)
        return r;
    const QHash<int, int> uas = contaUAs(db, empresa, f);
    const qsizetype c = r.columnIndex(u"COD_PROD"_s);
    // The count goes in as the last column, so every row must receive exactly one value at its
    // end; a product missing from the hash gets 0.
    r.columns << u"QTD_UAS"_s;
    for (QVariantList &linha : r.rows)
        linha << uas.value(linha[c].toInt());
    return r;
}

db::RowSet PesquisaEtiquetasUA(db::Database &db, int empresa, const ModoConsultaEtiquetas &modo,
                               const FiltroConsultaEtiquetas &f)
{
    QString sql = u"SELECT ETI.COD_EMP, ETI.COD_PROD, ETI.COD_LOTE, ETI.ITEM AS SEQ_ETIQUETA, ETI.SEQ AS ITEM_ETIQUETA,"
                  " ETI.COD_ETIQUETA, ETI.QTD, ETI.PESO AS PESO_BRUTO_CONF, "_s +
                  kPesosPadrao +
                  u", ETI.DT_FABRIC, ETI.DT_VALIDADE, ETI.ENDERECO FROM LG_CODEBAR_ETIQUETA ETI"
                  " INNER JOIN CE_PRODUTOS PRO ON (PRO.COD_EMP = ETI.COD_EMP AND PRO.COD_PROD = ETI.COD_PROD)"_s +
                  kJuncoes + u" WHERE ETI.COD_EMP = ? AND ETI.TIPO_ETIQUETA = 'UA'"_s;
    QVariantList v{empresa};
    // With the link, a storage unit qualifies through the situation of its unit labels; without
    // it, through its own.
    if (modo.vinculoUF)
        comUFNaSituacao(u"ETI"_s, f, sql, v);
    else
        situacoes(u"ETI.SITUACAO"_s, f, sql, v);
    filtrosComuns(u"ETI"_s, f, sql, v);
    if (!f.endereco.isEmpty()) {
        sql += u" AND ETI.ENDERECO = ?"_s;
        v << f.endereco;
    }
    QSqlQuery q = db.exec(sql + u" ORDER BY ETI.DT_VALIDADE, ETI.COD_ETIQUETA"_s, v);
    return db::RowSet::fromQuery(q);
}

db::RowSet PesquisaEtiquetasUF(db::Database &db, int empresa, const ModoConsultaEtiquetas &modo,
                               const FiltroConsultaEtiquetas &f)
{
    // Order data is read only when volumes do not control the balance and invoiced labels ('F')
    // were asked for.
    const bool pedidos = !modo.saldoPorVolume && f.situacoes.contains(u"F"_s);
    QString sql = u"SELECT ETI.COD_EMP, ETI.COD_PROD, ETI.COD_LOTE, ETI.ITEM AS SEQ_ETIQUETA, ETI.SEQ AS ITEM_ETIQUETA,"
                  " ETI.COD_ETIQUETA, ETI.QTD, ETI.QTD_ORIGINAL, ETI.PESO AS PESO_BRUTO_CONF, "_s +
                  kPesosPadrao + u", ETI.DT_FABRIC, ETI.DT_VALIDADE, ETI.LOTE_FORN, ETI.SITUACAO, "_s +
                  (modo.porUA ? u"UA.COD_ETIQUETA_UA"_s : u"''"_s) + u" AS COD_ETIQUETA_UA"_s +
                  (pedidos ? u", PED.COD_PED, PED.DATA, PED.DT_ENTREGA, CLI.COD_CLI, CLI.NOME_FANTASIA"_s : QString()) +
                  u" FROM LG_CODEBAR_ETIQUETA ETI INNER JOIN CE_PRODUTOS PRO ON (PRO.COD_EMP = ETI.COD_EMP"
                  " AND PRO.COD_PROD = ETI.COD_PROD)"_s;
    if (modo.porUA)
        sql += u" INNER JOIN LG_CODEBAR_UA UA ON (UA.COD_EMP = ETI.COD_EMP AND UA.COD_ETIQUETA_UF = ETI.COD_ETIQUETA)"_s;
    sql += kJuncoes;
    // Left joins keep labels that have no order. A label found in two volumes comes back as two
    // rows.
    if (pedidos)
        sql += u" LEFT JOIN PV_PED_ITEM_VOLUMES VOL ON (VOL.COD_EMP = ETI.COD_EMP AND VOL.COD_ETIQUETA = ETI.COD_ETIQUETA)"
               " LEFT JOIN PV_PEDIDO PED ON (PED.COD_EMP = VOL.COD_EMP AND PED.COD_PED = VOL.COD_PED)"
               " LEFT JOIN TCLIENTES CLI ON (CLI.COD_EMP = PED.COD_EMP AND CLI.COD_CLI = PED.COD_CLI)"_s;
    sql += u" WHERE ETI.COD_EMP = ? AND COALESCE(ETI.TIPO_ETIQUETA, 'UF') = 'UF'"_s;
    QVariantList v{empresa};
    situacoes(u"ETI.SITUACAO"_s, f, sql, v);
    filtrosComuns(u"ETI"_s, f, sql, v);
    if (modo.porUA)
        uaNoEndereco(empresa, f, sql, v);
    QSqlQuery q = db.exec(sql + u" ORDER BY ETI.DT_VALIDADE, ETI.COD_ETIQUETA"_s, v);
    db::RowSet lidas = db::RowSet::fromQuery(q);
    db::RowSet r;
    // The result has these 20 columns in every mode, while the columns read vary with it; order
    // fields not read are left blank.
    r.columns = {u"COD_EMP"_s,       u"COD_PROD"_s,      u"COD_LOTE"_s,        u"SEQ_ETIQUETA"_s, u"ITEM_ETIQUETA"_s,
                 u"COD_ETIQUETA"_s,  u"QTD"_s,           u"QTD_ORIGINAL"_s,    u"PESO_BRUTO_CONF"_s,
                 u"PESO_BRUTO_PADRAO"_s, u"PESO_LIQ_PADRAO"_s, u"DT_FABRIC"_s, u"DT_VALIDADE"_s, u"LOTE_FORN"_s,
                 u"SITUACAO"_s,      u"COD_ETIQUETA_UA"_s, u"COD_PED"_s,       u"DATA"_s,         u"DT_ENTREGA"_s,
                 u"CLIENTE"_s};
    for (int i = 0; i < lidas.size(); ++i) {
        QVariantList linha;
        // The first 14 columns, COD_EMP to LOTE_FORN, are copied by position, so the SELECT and
        // the list above must keep the same order. SITUACAO, the next one, is replaced by its
        // text.
        for (int c = 0; c < 14; ++c)
            linha << lidas.rows[i][c];
        linha << TextoSituacaoEtiqueta(lidas.value(i, u"SITUACAO"_s).toString())
              << lidas.value(i, u"COD_ETIQUETA_UA"_s).toString();
        // `pedidos` is tested first because COD_PED is in the SELECT only when it is true.
        if (pedidos && !lidas.value(i, u"COD_PED"_s).isNull()) {
            linha << lidas.value(i, u"COD_PED"_s).toString()
                  << lidas.value(i, u"DATA"_s).toDateTime().toString(u"dd/MM/yyyy"_s)
                  << lidas.value(i, u"DT_ENTREGA"_s).toDateTime().toString(u"dd/MM/yyyy"_s)
                  << lidas.value(i, u"COD_CLI"_s).toString() + u" - "_s +
                         lidas.value(i, u"NOME_FANTASIA"_s).toString().trimmed();
        } else {
            linha << QString() << QString() << QString() << QString();
        }
        r.rows << linha;
    }
    return r;
}

// The orders whose volumes carry this label. The grouping includes the volume's product, so an
// order with two products under the label gives two rows. QTD is the sum of PESO_CX: volumes of
// 10.5 and 4.5 of one product give 15.
db::RowSet PedidosDaEtiqueta(db::Database &db, int empresa, const QString &codEtiqueta)
{
    QSqlQuery q = db.exec(u"SELECT PED.COD_PED, PED.DATA, PED.DT_ENTREGA, CLI.COD_CLI, CLI.NOME_FANTASIA,"
                          " SUM(COALESCE(VOL.PESO_CX, 0)) FROM PV_PEDIDO PED"
                          " INNER JOIN PV_PED_ITEM_VOLUMES VOL ON (VOL.COD_EMP = PED.COD_EMP AND VOL.COD_PED = PED.COD_PED)"
                          " LEFT JOIN TCLIENTES CLI ON (CLI.COD_EMP = PED.COD_EMP AND CLI.COD_CLI = PED.COD_CLI)"
                          " WHERE PED.COD_EMP = ? AND VOL.COD_ETIQUETA = ?"
                          " GROUP BY PED.COD_PED, PED.DATA, PED.DT_ENTREGA, CLI.COD_CLI, CLI.NOME_FANTASIA, VOL.COD_PROD"
                          " ORDER BY PED.COD_PED"_s,
                          {empresa, codEtiqueta});
    db::RowSet r;
    r.columns = {u"COD_PED"_s, u"DATA"_s, u"DT_ENTREGA"_s, u"CLI"_s, u"QTD"_s};
    while (q.next())
        r.rows << QVariantList{q.value(0), q.value(1).toDateTime().toString(u"dd/MM/yyyy"_s),
                               q.value(2).toDateTime().toString(u"dd/MM/yyyy"_s),
                               q.value(3).toString() + u" - "_s + q.value(4).toString().trimmed(), q.value(5)};
    return r;
}

} // namespace tarvo::barcode
