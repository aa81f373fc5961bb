/*
 * Keeps a history of tax calculations in NF_CALCULADORA_HIST, with one function that adds a row
 * and one that reads rows back for a company and period. The insert stores the figures exactly as
 * the caller supplies them; no tax is computed here. The two functions share no state except the
 * table, so a column added to the insert reaches callers only once the query selects it too. Bad
 * company codes and dates are reported by throwing Error before any SQL is run.
 */
#include "invoicing/memoria_calculo.h"

#include "framework/app/ry_db_statements.h"
#include "framework/core/errors.h"
#include "framework/db/database.h"
#include "framework/db/schema.h"
#include "framework/db/transaction.h"

#include <QSqlQuery>

namespace tarvo::invoicing {

void SP_ERP_INSERE_MEMORIA_CALCULO(db::Database &db, const SP_ERP_INSERE_MEMORIA_CALCULO_Args &a)
{
    const int company = a.PCOD_EMP;
    if (company <= 0)
        throw Error(QStringLiteral("Empresa não informada para a memória de cálculo."));
    // A code or name longer than its column is refused before anything is written, never cut.
    const auto text = [](const QString &value, const char *column, const QString &field) {
        // The length check sees the trimmed value, so padding alone cannot make a code too long,
        // and that same trimmed value is what gets stored.
        const QString trimmed = value.trimmed();
        db::requireFitsColumn(QStringLiteral("NF_CALCULADORA_HIST"), QLatin1String(column),
                              trimmed, field);
        return trimmed;
    };
    const QString usuario = text(a.PUSUARIO, "USUARIO", QStringLiteral("Usuário"));
    const QString cfop = text(a.PCFOP, "CFOP", QStringLiteral("CFOP"));
    const QString unidade = text(a.PUNIDADE, "UNIDADE", QStringLiteral("Unidade"));
    const QString lista = text(a.PCOD_LSTPRC, "COD_LSTPRC", QStringLiteral("Lista de preço"));
    // Opened only after the text checks, so a refused field never starts a transaction. Taking the
    // SEQ number and inserting the row that uses it belong to the same unit of work.
    db::Transaction tx(db);
    const int seq =
        app::ProximoCodigo(db, QStringLiteral("SEQ"), QStringLiteral("NF_CALCULADORA_HIST"));
    // Binding is purely by position, so the column list, the placeholders and the values must
    // change together. The order is not uniform: VR_COFINS comes before VR_PIS, but ALIQ_PIS comes
    // before ALIQ_COFINS.
    db.exec(QStringLiteral(
                "INSERT INTO NF_CALCULADORA_HIST (SEQ, COD_EMP, COD_PROD, DATA_HORA, USUARIO,"
                " CFOP, COD_TRAT_FISC, UNIDADE, QTD, VR_COMPRA, VR_VENDA, VR_TOT_VENDA,"
                " VR_SUBST, VR_TOTAL, COD_LSTPRC, BC_ICMS, VR_ICMS, BC_ST, BC_IPI, VR_IPI,"
                " VR_COFINS, VR_PIS, VR_FCPST, ALIQ_ICMS, ALIQ_ST, ALIQ_IPI, ALIQ_PIS,"
                " ALIQ_COFINS, ALIQ_FCP)"
                " VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?,"
                " ?, ?, ?, ?, ?)"),
            {seq,
             company,
             a.PCOD_PROD,
             db.serverDateTime(),
             usuario,
             cfop,
             a.PCOD_TRAT_FISC,
             unidade,
             a.PQTD,
             a.PVR_COMPRA,
             a.PVR_VENDA,
             a.PVR_TOT_VENDA,
             a.PVR_SUBST,
             a.PVR_TOTAL,
             lista,
             a.PBC_ICMS,
             a.PVR_ICMS,
             a.PBC_ST,
             a.PBC_IPI,
             a.PVR_IPI,
             a.PVR_COFINS,
             a.PVR_PIS,
             a.PVR_FCPST,
             a.PALIQ_ICMS,
             a.PALIQ_ST,
             a.PALIQ_IPI,
             a.PALIQ_PIS,
             a.PALIQ_COFINS,
             a.PALIQ_FCP});
    tx.commit();
}

db::RowSet SP_ERP_CONS_MEMORIA_CALCULO_IMPOSTOS(db::Database &db, int PCOD_EMP,
                                                std::optional<int> PCOD_PROD, const QDate &PDT_INI,
                                                const QDate &PDT_FIM)
{
    if (!PDT_INI.isValid())
        throw Error(QStringLiteral("Data inválida em @PDT_INI."));
    if (!PDT_FIM.isValid())
        throw Error(QStringLiteral("Data inválida em @PDT_FIM."));
    const int company = PCOD_EMP;
    const QDate first = PDT_INI;
    const QDate last = PDT_FIM;
    // The left joins keep a history row even when its product, tax treatment or price list has no
    // match; the description is then null. MIN makes the CFOP lookup yield a single value even if
    // several TCFO rows match after trimming.
    QString sql = QStringLiteral(
        "SELECT H.COD_PROD, PR.DESCRICAO AS DESC_PRODUTO, H.DATA_HORA, H.CFOP,"
        " (SELECT MIN(C.DESCRICAO) FROM TCFO C WHERE C.COD_EMP = H.COD_EMP"
        " AND TRIM(C.COD_FISCAL) = TRIM(H.CFOP)) AS DESC_CFOP,"
        " H.COD_TRAT_FISC, T.DESCRICAO AS TRATAMENTO, H.COD_LSTPRC, L.DESCRICAO AS DESC_LISTA,"
        " H.UNIDADE, H.QTD, H.VR_COMPRA, H.VR_VENDA, H.VR_TOT_VENDA, H.ALIQ_ICMS, H.BC_ICMS,"
        " H.VR_ICMS, H.ALIQ_ST, H.BC_ST, H.VR_SUBST, H.ALIQ_IPI, H.BC_IPI, H.VR_IPI,"
        " H.ALIQ_COFINS, H.VR_COFINS, H.ALIQ_PIS, H.VR_PIS, H.ALIQ_FCP, H.VR_FCPST,"
        " H.VR_TOTAL, H.USUARIO"
        " FROM NF_CALCULADORA_HIST H"
        " LEFT JOIN CE_PRODUTOS PR ON (PR.COD_EMP = H.COD_EMP AND PR.COD_PROD = H.COD_PROD)"
        " LEFT JOIN NF_TRAT_FISC T ON (T.COD_EMP = H.COD_EMP"
        " AND T.COD_TRAT_FISC = H.COD_TRAT_FISC)"
        " LEFT JOIN VD_LISTAPRECO L ON (L.COD_EMP = H.COD_EMP AND L.COD_LSTPRC = H.COD_LSTPRC)"
        " WHERE H.COD_EMP = ? AND H.DATA_HORA >= ? AND H.DATA_HORA < ?");
    // The upper bound is exclusive and one day later, so the whole last day counts: 1 to 31 March
    // becomes >= 1 March and < 1 April. If the last date precedes the first, no row matches.
    QVariantList values{company, first, last.addDays(1)};
    // An empty optional means all products, whereas 0 is still applied as a filter. The value goes
    // last because its placeholder is the last one in the text.
    if (PCOD_PROD) {
        sql += QStringLiteral(" AND H.COD_PROD = ?");
        values.append(*PCOD_PROD);
    }
    // SEQ settles the order of rows that share the same DATA_HORA.
    sql += QStringLiteral(" ORDER BY H.DATA_HORA, H.SEQ");
    QSqlQuery q = db.exec(sql, values);
    return db::RowSet::fromQuery(q);
}

} // namespace tarvo::invoicing
