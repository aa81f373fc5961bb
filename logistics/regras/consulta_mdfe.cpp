/*
 * Lists the manifests of a branch and the documents each one carries. ConsultaMDFes runs two
 * queries with the same filter and parameters, one for loads with invoices and one for loads with
 * CT-e, and merges them into rows of one layout sorted by manifest number. PreencheResultadosSefaz
 * then widens those rows with the answer a callback gives for each access key. NotasDoMDFe and
 * CtesDoMDFe read the contents of one manifest or load. Invoice weights are text in the database,
 * so they pass through PesoDoTexto and are summed here and not in SQL.
 */
#include "logistics/regras/consulta_mdfe.h"

#include "framework/db/customer_key.h"
#include "framework/db/database.h"
#include "framework/db/index_lead.h"
#include "logistics/carga_por_mdfe.h"
#include "logistics/regras/nota_do_documento.h"

#include <QMap>
#include <QSqlQuery>

#include <algorithm>
#include <cmath>

namespace tarvo::logistics {

using namespace Qt::StringLiterals;

namespace {

// The filter of both parts; "R" is the load.
QString filtroSql(const ConsultaMDFe &c, QVariantList &params)
{
    // Values are appended in the order of the question marks in the returned text, after the
    // company and branch already in params.
    switch (c.filtro) {
    case FiltroMDFe::Numero:
        params << c.numero.trimmed().toInt() << c.serie.trimmed();
        return u" AND R.MDFE_NUM = ? AND R.MDFE_SERIE = ?"_s;
    case FiltroMDFe::Chave:
        params << c.chave.trimmed();
        return u" AND R.MDFE_CHAVEACESSO = ?"_s;
    case FiltroMDFe::Data:
        // The end is exclusive at midnight of the next day, so a period of 01/03 to 31/03 takes a
        // load of 31/03 at 18:00 but none of 01/04.
        params << QDateTime(c.inicio, QTime(0, 0)) << QDateTime(c.fim.addDays(1), QTime(0, 0));
        return u" AND R.DATA >= ? AND R.DATA < ? AND R.MDFE_NUM IS NOT NULL"_s;
    }
    return {};
}

// A manifest's invoices are the branch's that issued it.
const ColunasDocumento documentoDaCarga{u"R.COD_EMP"_s, u"R.MDFE_DIV"_s, u"T.COD_PED"_s,
                                        u"T.SERIE"_s};

// The column positions matter: both readers copy 0 to 10 by index, with the weight that replaces
// %1 at 7, and append the issuer type as column 11.
const QString kCabeca =
    u"SELECT R.DATA, R.MDFE_NUM, R.MDFE_SERIE, R.ROMID, I.ITNDES, V.MODELO,"
    " V.PLACA, %1, R.MDFE_CHAVEACESSO, R.COD_EMP, R.MDFE_DIV"
    " FROM LG_ROMANEIO R"
    " LEFT JOIN LG_ITINERARIO I ON I.COD_EMP = R.COD_EMP AND I.ITNCOD = R.ITNCOD"
    " LEFT JOIN LG_VEICULO V ON V.COD_EMP = R.COD_EMP AND V.COD_VEI = R.COD_VEI"_s;

} // namespace

// The first failed check decides the message and the focus; an empty result means the search may
// run.
RecusaConsultaMDFe VerificaConsultaMDFe(int filial, const ConsultaMDFe &c)
{
    if (filial <= 0)
        return {u"Filial deve ser selecionada!"_s, CampoConsultaMDFe::Filial};
    if (c.filtro == FiltroMDFe::Numero) {
        if (c.numero.trimmed().isEmpty())
            return {u"Informe o Nº do MDFe!"_s, CampoConsultaMDFe::Pesquisa};
        if (c.serie.trimmed().isEmpty())
            return {u"Informe a série do MDFe!"_s, CampoConsultaMDFe::Serie};
    } else if (c.filtro == FiltroMDFe::Chave && c.chave.trimmed().isEmpty()) {
        return {u"Informe a chave de acesso!"_s, CampoConsultaMDFe::Pesquisa};
    }
    return {};
}

// Dots go before the comma is turned into a point, or the new decimal point would be removed as
// well: "1.234,5" becomes "1234,5", then 1234.5. Each dot counts as a thousands mark, and text
// that is not a number gives 0.
double PesoDoTexto(const QString &texto)
{
    QString t = texto.trimmed();
    t.remove(u'.');
    t.replace(u',', u'.');
    return std::round(t.toDouble() * 10000.0) / 10000.0;
}

db::RowSet ConsultaMDFes(db::Database &db, int company, int filial, const ConsultaMDFe &c)
{
    db::RowSet rows;
    rows.columns = QStringList{u"DATA"_s,    u"MDFE_NUM"_s,   u"MDFE_SERIE"_s,
                               u"ROMID"_s,   u"ITNDES"_s,     u"MODELO"_s,
                               u"PLACA"_s,   u"PESO_BRUTO"_s, u"MDFE_CHAVEACESSO"_s,
                               u"COD_EMP"_s, u"MDFE_DIV"_s,   u"TIPO_EMITENTE"_s};
    QVariantList params{company, filial};
    // A manifest named by its number or key is read through that column's index, a period's
    // through the loads' dates: with the company and the branch plain columns a database never
    // analysed took the manifests' situations index and read every load of the branch.
    const bool porData = c.filtro == FiltroMDFe::Data;
    const QString empresa = porData ? u"R.COD_EMP"_s : EmpresaCargaPorMDFe(u"R"_s);
    const QString daFilial =
        porData ? db::columnLeadingNoIndex(db, u"R.MDFE_DIV"_s) : u"R.MDFE_DIV"_s;
    // Both queries use this condition, and its question marks are in the order of params.
    const QString onde =
        u" WHERE "_s + empresa + u" = ? AND "_s + daFilial + u" = ?"_s + filtroSql(c, params);

    // NF-e manifests: one row per invoice of the load, the weights summed here, as they are text.
    QMap<int, QVariantList> nfe;
    QSqlQuery q =
        db.exec(kCabeca.arg(u"N.PESO_BRUTO"_s) +
                    u" JOIN LG_ROMANEIO_ITENS T ON T.COD_EMP = R.COD_EMP AND T.ROMID = R.ROMID"
                    " AND T.TIPO_DOCTO = 'NF' AND T.TIPO IN ('0', '2')"
                    " JOIN NF_LANC N ON "_s +
                    JuncaoNotaDoDocumento(db, u"N"_s, documentoDaCarga) + onde,
                params);
    // The join gives a row per invoice, so the map folds them into one row per load. The load's
    // columns come from its first invoice; later ones only add weight.
    while (q.next()) {
        const int romid = q.value(3).toInt();
        auto it = nfe.find(romid);
        if (it == nfe.end()) {
            QVariantList linha;
            for (int i = 0; i < 11; ++i)
                linha << q.value(i);
            linha[0] = q.value(0).isNull() ? QVariant() : QVariant(db::toDateTime(q.value(0)));
            // The sum starts at zero because the adding step below also runs for this first
            // invoice. It is rounded at each step to 4 decimals: "1.234,5" and "0,25" give
            // 1234.75.
            linha[7] = 0.0;
            linha << 2;
            it = nfe.insert(romid, linha);
        }
        (*it)[7] =
            std::round(((*it)[7].toDouble() + PesoDoTexto(q.value(7).toString())) * 10000.0) /
            10000.0;
    }
    for (const QVariantList &linha : std::as_const(nfe))
        rows.rows.append(linha);

    // EXISTS keeps one row per load however many CT-e it has. The shared condition loses its "
    // WHERE" (6 characters) and gets " AND" instead, as this query already has a WHERE. A load
    // with both invoices and CT-e is listed twice, once under each issuer type.
    QSqlQuery ctes =
        db.exec(kCabeca.arg(u"R.PESBRU"_s) +
                    u" WHERE EXISTS (SELECT 1 FROM LG_ROMANEIO_CTE C WHERE C.COD_EMP = R.COD_EMP"
                    " AND C.ROMID = R.ROMID)"_s +
                    onde.mid(6).prepend(u" AND"_s),
                params);
    while (ctes.next()) {
        QVariantList linha;
        for (int i = 0; i < 11; ++i)
            linha << ctes.value(i);
        linha[0] = ctes.value(0).isNull() ? QVariant() : QVariant(db::toDateTime(ctes.value(0)));
        linha[7] = std::round(ctes.value(7).toDouble() * 10000.0) / 10000.0;
        linha << 1;
        rows.rows.append(linha);
    }
    // Stable, so rows with the same number keep the order they were added in: invoice manifests by
    // ROMID, then the CT-e ones.
    std::stable_sort(
        rows.rows.begin(), rows.rows.end(),
        [](const QVariantList &a, const QVariantList &b) { return a[1].toInt() < b[1].toInt(); });
    return rows;
}

// Only these three codes let the authority's own message through; any other code gives the fixed
// text.
QString ResultadoSefaz(int codigo, const QString &motivo)
{
    if (codigo == 100 || codigo == 101 || codigo == 132)
        return motivo;
    return u"MDFe não registrado no SEFAZ"_s;
}

void PreencheResultadosSefaz(db::RowSet &mdfes, const ConsultaSituacao &consulta)
{
    const qsizetype chave = mdfes.requireColumn(u"MDFE_CHAVEACESSO"_s);
    mdfes.columns << u"RESULTADO_SEFAZ"_s;
    for (QVariantList &linha : mdfes.rows) {
        // Reset for each row, so a callback that sets nothing gives the "não registrado" text and
        // not the answer of the row before.
        int codigo = 0;
        QString motivo;
        consulta(linha[chave].toString(), codigo, motivo);
        linha << ResultadoSefaz(codigo, motivo);
    }
}

db::RowSet NotasDoMDFe(db::Database &db, int company, int filial, int numero, const QString &serie)
{
    // DISTINCT keeps an invoice that several items of the load name from being listed again. The
    // COALESCE on CPG matters: with a null term, a plain "<> 99" would not be true and the
    // customer would be lost. The two addressee joins exclude each other, and CLIENTE is null when
    // neither finds a name.
    QSqlQuery q =
        // The addressee: the customer, or on payment term 99 the supplier whose code COD_CLI
        // holds.
        db.exec(u"SELECT DISTINCT N.NF, N.SERIE, N.DATA, N.VR_LV_CONTABIL AS VR_NF,"
                " COALESCE(FO.FANTASIA, C.NOME_FANTASIA) AS CLIENTE, N.PESO_BRUTO"
                " FROM LG_ROMANEIO R"
                " JOIN LG_ROMANEIO_ITENS T ON T.COD_EMP = R.COD_EMP AND T.ROMID = R.ROMID"
                " AND T.TIPO_DOCTO = 'NF' AND T.TIPO IN ('0', '2')"
                " JOIN NF_LANC N ON "_s +
                    JuncaoNotaDoDocumento(db, u"N"_s, documentoDaCarga) +
                    u" LEFT JOIN TCLIENTES C ON COALESCE(N.CPG, 0) <> 99 AND "_s +
                    db::customerCompany(db, u"C"_s) +
                    u" = N.COD_EMP AND C.COD_CLI = N.COD_CLI"
                " LEFT JOIN TFORNECEDOR FO ON N.CPG = 99 AND FO.COD_EMP = N.COD_EMP"
                " AND FO.COD_FORN = N.COD_CLI WHERE "_s +
                    CondicaoCargaPorMDFe(u"R"_s) + u" AND R.MDFE_SERIE = ? ORDER BY N.NF"_s,
                {company, filial, numero, serie});
    db::RowSet rows = db::RowSet::fromQuery(q);
    const qsizetype peso = rows.requireColumn(u"PESO_BRUTO"_s);
    const qsizetype data = rows.requireColumn(u"DATA"_s);
    // Weight and date are converted in place, so the columns keep their positions and a null date
    // stays null.
    for (QVariantList &r : rows.rows) {
        r[peso] = PesoDoTexto(r[peso].toString());
        if (!r[data].isNull())
            r[data] = db::toDateTime(r[data]);
    }
    return rows;
}

db::RowSet CtesDoMDFe(db::Database &db, int company, int romid)
{
    // The left join keeps a CT-e whose city is not registered, with CIDADE null.
    QSqlQuery q = db.exec(u"SELECT D.DESCRICAO AS CIDADE, C.CHAVE_ACESSO_CTE"
                          " FROM LG_ROMANEIO_CTE C LEFT JOIN TCIDADES D ON D.COD_EMP = C.COD_EMP"
                          " AND D.COD_CID = C.CIDADE"
                          " WHERE C.COD_EMP = ? AND C.ROMID = ? ORDER BY D.DESCRICAO"_s,
                          {company, romid});
    return db::RowSet::fromQuery(q);
}

} // namespace tarvo::logistics
