// The data rows the warehouse label layouts print: the custom label row and the GS1-128 row.

#include "barcode/recebimento/impressao_etiquetas_codebar.h"
#include "barcode/recebimento/layout_etiquetas_codebar.h"

#include "barcode/gs1.h"
#include "framework/db/database.h"

#include <QSqlQuery>

#include <cmath>
#include <optional>

namespace tarvo::barcode {

using namespace Qt::StringLiterals;

namespace {

// The lot, item and label number of a code with one-digit company and branch.
QString fatias(const QString &codigo)
{
    // Slices by fixed position, so it fits only a code laid out with two leading digits, nine of
    // lot, three of item and four of number: "110000001230020045" gives "000000123 002 0045". A
    // shorter code yields empty slices, not an error.
    return codigo.mid(2, 9) + u' ' + codigo.mid(11, 3) + u' ' + codigo.mid(14, 4);
}

// One bound placeholder per value: 3 gives "?, ?, ?". Zero gives an empty text, and `IN ()` is not
// valid on every engine, so the caller tests that its list has items first.
QString marcadores(qsizetype n)
{
    QStringList m;
    for (qsizetype i = 0; i < n; ++i)
        m << u"?"_s;
    return m.join(u", "_s);
}

// Dates as dates on both engines (SQLite gives the text).
QVariant data(const QVariant &v)
{
    // A missing or unreadable date becomes a null value, so a layout gets an empty field and not
    // an invalid date.
    const QDate d = db::toDate(v);
    return d.isValid() ? QVariant(d) : QVariant();
}

// Rounds to three decimals, halves away from zero: 12.3456 gives 12.346. Weights are rounded again
// after each sum or difference, which keeps binary remainders out of the printed values and the
// bar codes.
double milesimos(double v)
{
    return std::round(v * 1000.0) / 1000.0;
}

} // namespace

// Works in two ways. PINDIVIDUAL 'S' fetches one label by its code, printed or not; otherwise a
// batch is chosen by branch, lot, kind and printed state, narrowed by items and by storage unit
// when given. Cancelled labels are left out of both. The product is joined with LEFT JOIN, so a
// label whose product is gone still gives a row, with blank texts and zeros.
db::RowSet PRC_ERP_CODEBAR_ETIQUETA_PERSONALIZAVEL(db::Database &db,
                                                   const PRC_ERP_CODEBAR_ETIQUETA_PERSONALIZAVEL_Args &a)
{
    // The columns are read below by position, 0 to 31, so a new one belongs at the end or every
    // index after it shifts. VOLUMES counts the links in which this label is the storage unit, so
    // it is 0 for a label that holds no others.
    QString sql =
        u"SELECT E.COD_PROD, P.DESCRICAO, E.UNID, E.PESO, E.QTD, E.DT_FABRIC, E.DT_VALIDADE,"
        " E.COD_LOTE, E.SEQ, E.COD_ETIQUETA, E.LOTE_FORN, E.TARA_EMBALAGEM, E.TARA_EMBALAGEM_INT,"
        " E.ITEM, P.PESO_BRUTO, P.TEXTO_AUX1, P.TEXTO_AUX2, P.TEXTO_AUX3, P.TEXTO_AUX4,"
        " P.TEXTO_AUX5, P.TEXTO_AUX6, P.ABREV, P.OBS, P.FATORUN, P.FATOR, P.PE_UNID, P.PE_QTD,"
        " P.PROCODBAR, P.PROCODBARPE, P.PESO_LIQ, P.PESO_EMBALAGEM,"
        " (SELECT COUNT(*) FROM LG_CODEBAR_UA U WHERE U.COD_EMP = E.COD_EMP"
        " AND U.COD_ETIQUETA_UA = E.COD_ETIQUETA) AS VOLUMES"
        " FROM LG_CODEBAR_ETIQUETA E LEFT JOIN CE_PRODUTOS P ON (P.COD_EMP = E.COD_EMP"
        " AND P.COD_PROD = E.COD_PROD) WHERE E.COD_EMP = ? AND COALESCE(E.SITUACAO, 'A') <> 'C'"_s;
    // Values are appended in the same order as the conditions add their placeholders; moving one
    // without the other binds the wrong value.
    QVariantList v{a.PCOD_EMP};
    if (a.PINDIVIDUAL == u"S"_s) {
        sql += u" AND E.COD_ETIQUETA = ?"_s;
        v << a.PCOD_ETIQUETA;
    } else {
        // A null or empty TIPO_ETIQUETA counts as 'UF' and a null IMPRESSA as 'N'. PREIMPRESSAO
        // 'S' picks the labels already printed; any other value picks those still to print.
        sql += u" AND E.COD_DIV = ? AND E.COD_LOTE = ? AND COALESCE(NULLIF(E.TIPO_ETIQUETA, ''), 'UF') = ?"
               " AND COALESCE(E.IMPRESSA, 'N') = ?"_s;
        v << a.PCOD_DIV << a.PCOD_LOTE << a.PTIPO << (a.PREIMPRESSAO == u"S"_s ? u"S"_s : u"N"_s);
        if (!a.PITEM.isEmpty()) {
            sql += u" AND E.ITEM IN ("_s + marcadores(a.PITEM.size()) + u')';
            for (int item : a.PITEM)
                v << item;
        }
        // In a batch PCOD_ETIQUETA names the storage unit whose unit labels are wanted, not the
        // label itself. Empty or "0" means no such restriction.
        if (!a.PCOD_ETIQUETA.isEmpty() && a.PCOD_ETIQUETA != u"0"_s) {
            sql += u" AND EXISTS (SELECT 1 FROM LG_CODEBAR_UA U WHERE U.COD_EMP = E.COD_EMP"
                   " AND U.COD_ETIQUETA_UF = E.COD_ETIQUETA AND U.COD_ETIQUETA_UA = ?)"_s;
            v << a.PCOD_ETIQUETA;
        }
    }
    QSqlQuery q = db.exec(sql + u" ORDER BY E.ITEM, E.SEQ"_s, v);
    db::RowSet rows;
    rows.columns = CamposEtiquetaPersonalizavel();
    while (q.next()) {
        const QString codigo = q.value(9).toString();
        // The values must follow the column order of CamposEtiquetaPersonalizavel one by one. Some
        // columns repeat a value on purpose (SEQ and the code appear twice), and the constant 0
        // and empty text hold the place of columns the query does not supply.
        rows.rows << QVariantList{
            q.value(0).toInt(),        q.value(1).toString().trimmed(), q.value(2).toString().trimmed(),
            q.value(3).toDouble(),     q.value(4).toDouble(),           data(q.value(5)),
            data(q.value(6)),          q.value(7).toString(),           q.value(8).toInt(),
            fatias(codigo),            codigo,                          q.value(10).toString().trimmed(),
            q.value(11).toDouble(),    q.value(12).toDouble(),          q.value(8).toInt(),
            q.value(13).toInt(),       q.value(14).toDouble(),          q.value(31).toInt(),
            q.value(15).toString(),    q.value(16).toString(),          q.value(17).toString(),
            q.value(18).toString(),    q.value(19).toString(),          q.value(20).toString(),
            q.value(21).toString(),    q.value(22).toString(),          q.value(23).toString(),
            q.value(24).toDouble(),    q.value(25).toString(),          q.value(26).toDouble(),
            q.value(27).toString(),    q.value(28).toString(),          0,
            QString(),                 codigo,                          q.value(29).toDouble(),
            q.value(30).toDouble()};
    }
    return rows;
}

namespace {

// The country of the processors' approval numbers (ISO 3166 numeric).
const QString paisProcessador = u"076"_s;

// Takes the 14-digit form of the product's bar code. For a weighed product the first digit becomes
// 9, the next twelve stay and the check digit is worked out again: 07891234567895 becomes
// 97891234567898.
QString gtinDaCaixa(const QString &codBarras, bool pesoVariavel)
{
    const QString gtin14 = Gs1Gtin(codBarras).dado;
    if (!pesoVariavel)
        return gtin14;
    // A variable-measure unit takes the indicator digit 9 GS1 keeps for it.
    const QString semDigito = u"9"_s + gtin14.mid(1, 12);
    // The old check digit covered the old indicator, so keeping it would make the number fail when
    // scanned.
    return semDigito + QString::number(DigitoVerificadorGs1(semDigito));
}

// An absent element gives an empty text, so its line on the label stays blank.
QString legivel(const std::optional<ElementoGs1> &e)
{
    return e ? TextoLegivelGs1({*e}) : QString();
}

// Joins the elements present in the order given and skips the absent ones. The pointers are used
// only during the call, so passing addresses of the caller's locals is fine.
QString barras(std::initializer_list<const std::optional<ElementoGs1> *> elementos)
{
    QList<ElementoGs1> lista;
    for (const std::optional<ElementoGs1> *e : elementos)
        if (*e)
            lista << **e;
    return DadosGs1128(lista);
}

} // namespace

// Gives at most one row. The columns come back without rows when the label does not exist or is
// cancelled, or when the product has no PREFIXO_GTIN, so callers must test for an empty set.
db::RowSet PRC_ERP_ETIQUETA_GS1_128_CODEBAR(db::Database &db,
                                            const PRC_ERP_ETIQUETA_GS1_128_CODEBAR_Args &a)
{
    db::RowSet rows;
    rows.columns = CamposEtiquetaGs1CodeBar();
    // The first placeholder stands in the join, so PCOD_PROD comes before the company in the
    // values. The product is the one the caller passes, not the one on the label's row.
    QSqlQuery q = db.exec(
        u"SELECT EMP.RAZAO_SOCIAL, PRO.DESCRICAO, E.UNID, PRO.CODBARRAS, E.QTD, E.PESO,"
        " E.TARA_EMBALAGEM, E.TARA_EMBALAGEM_INT, E.DT_FABRIC, E.DT_VALIDADE, E.COD_LOTE,"
        " PAR.NUMERO_REGISTRO_SIF, PRO.PROCODBAR, PRO.TEXTO_AUX1, PRO.TEXTO_AUX2, PRO.ABREV,"
        " PRO.OBS, PRO.FATORUN, PRO.FATOR, PRO.PE_UNID, PRO.PE_QTD, PRO.PROCODBARPE,"
        " E.LOTE_FORN, PRO.PESO_LIQ, PRO.PESO_BRUTO"
        " FROM LG_CODEBAR_ETIQUETA E"
        " INNER JOIN CE_PRODUTOS PRO ON (PRO.COD_EMP = E.COD_EMP AND PRO.COD_PROD = ?)"
        " LEFT JOIN TEMPRESA EMP ON (EMP.COD_EMP = E.COD_EMP)"
        " LEFT JOIN LG_CODEBAR_PARAM PAR ON (PAR.COD_EMP = E.COD_EMP AND PAR.COD_DIV = E.COD_DIV)"
        " WHERE E.COD_EMP = ? AND E.COD_ETIQUETA = ? AND COALESCE(E.SITUACAO, 'A') <> 'C'"
        " AND COALESCE(PRO.PREFIXO_GTIN, '') <> ''"_s,
        {a.PCOD_PROD, a.PCOD_EMP, a.PCOD_ETIQUETA});
    if (!q.next())
        return rows;
    const QString unid = q.value(2).toString().trimmed();
    const bool kg = unid == u"KG"_s;
    const double qtd = milesimos(q.value(4).toDouble());
    const double taraEmb = milesimos(q.value(6).toDouble());
    const double taraCaixa = milesimos(q.value(7).toDouble());
    // Worked numbers, with tares 0.3 and 0.2 (total 0.5): a KG label of quantity 12.5 has net
    // 12.5, gross 13.0 and count 1; a counted label of 24 units weighing 10.0 has net 9.5, gross
    // 10.0 and count 24.
    const double taraTotal = milesimos(taraEmb + taraCaixa);
    // A weighed unit's quantity is its net weight; a counted one's gross weight is the label's.
    const double liquido = kg ? qtd : milesimos(q.value(5).toDouble() - taraTotal);
    const double bruto = kg ? milesimos(qtd + taraTotal) : milesimos(q.value(5).toDouble());
    const int contagem = kg ? 1 : int(std::lround(qtd));
    const QDate fabricacao = db::toDate(q.value(8));
    const QDate validade = db::toDate(q.value(9));
    const QString lote = q.value(10).toString().trimmed();
    const QString registro = q.value(11).toString().trimmed();
    const QString sscc = a.PSSCC.trimmed();

    const QString gtin = gtinDaCaixa(q.value(3).toString().trimmed(), kg);
    const std::optional<ElementoGs1> e01 = Gs1Gtin(gtin);
    // Weights and count enter the bar codes just for weighed units. For a counted one these three
    // stay empty, and the count still goes out in its own column.
    std::optional<ElementoGs1> e3103, e3303, e30, e11, e15, e703, e10;
    if (kg) {
        e3103 = Gs1PesoKg(u"3103"_s, liquido);
        e3303 = Gs1PesoKg(u"3303"_s, bruto);
        e30 = Gs1Contagem(contagem);
    }
    // What the label lacks is left out of the bar codes rather than invented.
    if (fabricacao.isValid())
        e11 = Gs1Data(u"11"_s, fabricacao);
    if (validade.isValid())
        e15 = Gs1Data(u"15"_s, validade);
    if (!registro.isEmpty())
        e703 = Gs1Processador(a.PSEQ_PROC, paisProcessador, registro);
    if (!lote.isEmpty())
        e10 = Gs1Lote(lote);
    const std::optional<ElementoGs1> e00 = Gs1Sscc(sscc);
    // The order must match CamposEtiquetaGs1CodeBar. The elements are grouped twice, for two sets
    // of bar codes: one with weights, one without. In each, the variable-length 30 or 10 comes
    // last, where GS1-128 needs no separator after it.
    rows.rows << QVariantList{
        q.value(0).toString().trimmed(), a.PCOD_PROD, q.value(1).toString().trimmed(), unid,
        q.value(12).toString().trimmed(), gtin, liquido, bruto, contagem, taraEmb, taraCaixa,
        taraTotal, fabricacao.isValid() ? QVariant(fabricacao) : QVariant(),
        validade.isValid() ? QVariant(validade) : QVariant(), registro, lote, sscc,
        a.PCOD_ETIQUETA, barras({&e01, &e3103, &e3303, &e30}), barras({&e15, &e11, &e703, &e10}),
        barras({&e00}), barras({&e01, &e15, &e11}), barras({&e703, &e10}), barras({&e00}),
        legivel(e00), legivel(e01), legivel(e3103), legivel(e3303), legivel(e30), legivel(e11),
        legivel(e15), legivel(e703), legivel(e10), q.value(13).toString(), q.value(14).toString(),
        q.value(15).toString(), q.value(16).toString(), q.value(17).toString(),
        q.value(18).toDouble(), q.value(19).toString(), q.value(20).toDouble(), QString(),
        q.value(21).toString(), q.value(22).toString().trimmed(), 0, sscc, liquido,
        q.value(23).toDouble(), q.value(24).toDouble(), a.PCOD_ETIQUETA};
    return rows;
}

} // namespace tarvo::barcode
