/*
 * Lists a company's validity lots with the entry movement behind each one, and prepares and checks
 * the filters for that list. The query text and its list of values grow together, one condition at
 * a time, so the question marks and values must be added in the same order.
 * ParceiroConsultaLoteValidade fills the partner filter beforehand, and RecusaPeriodosLoteValidade
 * tells whether a period is reversed; the query itself does not check this.
 */
#include "barcode/consulta_lote_validade.h"

#include "framework/db/database.h"

#include <QSqlQuery>

namespace tarvo::barcode {

using namespace Qt::StringLiterals;

namespace {

// `coluna` goes into the statement as text, so callers must pass fixed column names; only the
// dates are bound as values.
void periodo(QString &sql, QVariantList &v, const QString &coluna, const std::optional<QDate> &de,
             const std::optional<QDate> &ate)
{
    if (de) {
        sql += u" AND "_s + coluna + u" >= ?"_s;
        v << QDateTime(*de, QTime(0, 0));
    }
    if (ate) {
        sql += u" AND "_s + coluna + u" < ?"_s;
        // The end is the midnight after the last day, excluded, so times during that day still
        // count. A period from the 10th to the 12th becomes >= the 10th at 00:00 and < the 13th at
        // 00:00.
        v << QDateTime(ate->addDays(1), QTime(0, 0));
    }
}

// A period with one end open is never reversed, and the same day at both ends is a valid one-day
// period.
bool invertido(const std::optional<QDate> &de, const std::optional<QDate> &ate)
{
    return de && ate && *de > *ate;
}

} // namespace

db::RowSet PRC_ERP_CODEBAR_CONSLOTEVALIDADE(db::Database &db, const PRC_ERP_CODEBAR_CONSLOTEVALIDADE_Args &a)
{
    // The inner join leaves out lots without a movement, while the left joins keep lots whose
    // product or partner is not found. COD_FORN is looked up among both suppliers and customers,
    // and M.TIPO later decides which name to use. The rows are read by position, so a column added
    // or moved here shifts the q.value indexes below.
    QString sql = u"SELECT L.COD_FIL, L.COD_PROD, P.DESCRICAO, L.DT_VALIDADE, L.DT_FABRICACAO, L.LANC, M.DOC,"
                  " L.LOTE_FORNECEDOR, L.SLD_INICIAL, L.SAIDAS, L.SLD_FINAL, L.NUM_LOTE, L.DT_CADASTRO,"
                  " M.VR_PRODUTOS, M.USUARIO_INC, M.DATA_INC, M.COD_FORN, M.TIPO, F.FANTASIA, C.NOME_FANTASIA,"
                  " L.ID_LOTEVALIDADE"
                  " FROM CE_LOTEVALIDADE L INNER JOIN CE_MOVIM M ON (M.COD_EMP = L.COD_EMP AND M.LANC = L.LANC)"
                  " LEFT JOIN CE_PRODUTOS P ON (P.COD_EMP = L.COD_EMP AND P.COD_PROD = L.COD_PROD)"
                  " LEFT JOIN TFORNECEDOR F ON (F.COD_EMP = M.COD_EMP AND F.COD_FORN = M.COD_FORN)"
                  " LEFT JOIN TCLIENTES C ON (C.COD_EMP = M.COD_EMP AND C.COD_CLI = M.COD_FORN)"
                  " WHERE L.COD_EMP = ?"_s;
    QVariantList v{a.PCOD_EMP};
    // An absent value adds no condition, but a given 0 does filter by 0.
    const auto igual = [&](const QString &coluna, const std::optional<int> &valor) {
        if (valor) {
            sql += u" AND "_s + coluna + u" = ?"_s;
            v << *valor;
        }
    };
    igual(u"L.COD_PROD"_s, a.PPRODUTO);
    igual(u"L.LANC"_s, a.PLANC);
    igual(u"M.DOC"_s, a.PLANC_DOC);
    periodo(sql, v, u"L.DT_FABRICACAO"_s, a.PDT_FABRICACAO_INI, a.PDT_FABRICACAO_FIM);
    periodo(sql, v, u"L.DT_VALIDADE"_s, a.PDT_VALIDADE_INI, a.PDT_VALIDADE_FIM);
    periodo(sql, v, u"L.DT_CADASTRO"_s, a.PDT_CADASTRO_INI, a.PDT_CADASTRO_FIM);
    // The partner filter needs both kind and code; with one missing it is left out entirely.
    // COALESCE counts a movement with a null TIPO as a supplier's, since in SQL a null compared
    // with 'C' would drop the row.
    if (!a.PTIPO_FORN.isEmpty() && a.PCOD_FORN) {
        // A return's customer is the movement's partner too: the kind tells them apart.
        sql += a.PTIPO_FORN == u"C"_s ? u" AND M.TIPO = 'C'"_s : u" AND COALESCE(M.TIPO, 'F') <> 'C'"_s;
        igual(u"M.COD_FORN"_s, a.PCOD_FORN);
    }
    // The id settles the order of lots that share a validity date.
    QSqlQuery q = db.exec(sql + u" ORDER BY L.DT_VALIDADE DESC, L.ID_LOTEVALIDADE"_s, v);
    db::RowSet rows;
    rows.columns = {u"COD_FIL"_s,       u"COD_PROD"_s,  u"DESCRICAO"_s,   u"DT_VALIDADE"_s,
                    u"DT_FABRICACAO"_s, u"LANC"_s,      u"DOC"_s,         u"LOTE_FORNECEDOR"_s,
                    u"SLD_INICIAL"_s,   u"SAIDAS"_s,    u"SLD_FINAL"_s,   u"NUM_LOTE"_s,
                    u"DT_CADASTRO"_s,   u"VR_PRODUTOS"_s, u"USUARIO_INC"_s, u"DATA_INC"_s,
                    u"COD_FORN"_s,      u"COD_FORN_DESC"_s, u"ID_LOTEVALIDADE"_s};
    while (q.next()) {
        // Positions 17 to 19 are the kind, the supplier's name and the customer's name. They are
        // not returned themselves but feed COD_FORN_DESC, such as "45 - " followed by the name.
        // The values appended below must follow the order of rows.columns.
        const QString nome = (q.value(17).toString() == u"C"_s ? q.value(19) : q.value(18)).toString().trimmed();
        rows.rows << QVariantList{q.value(0).toInt(),       q.value(1).toInt(),    q.value(2).toString().trimmed(),
                                  db::toDate(q.value(3)),   db::toDate(q.value(4)), q.value(5).toInt(),
                                  q.value(6).toInt(),       q.value(7).toString().trimmed(),
                                  q.value(8).toDouble(),    q.value(9).toDouble(), q.value(10).toDouble(),
                                  q.value(11).toInt(),      db::toDateTime(q.value(12)), q.value(13).toDouble(),
                                  q.value(14).toString(),   db::toDateTime(q.value(15)), q.value(16).toInt(),
                                  QString::number(q.value(16).toInt()) + u" - "_s + nome,
                                  q.value(20).toInt()};
    }
    return rows;
}

// Kind and code are set or cleared together, so arguments used again keep nothing of an earlier
// partner.
void ParceiroConsultaLoteValidade(PRC_ERP_CODEBAR_CONSLOTEVALIDADE_Args &a, std::optional<int> fornecedor,
                                  std::optional<int> cliente)
{
    if (fornecedor) {
        a.PTIPO_FORN = u"F"_s;
        a.PCOD_FORN = fornecedor;
    } else if (cliente) {
        a.PTIPO_FORN = u"C"_s;
        a.PCOD_FORN = cliente;
    } else {
        a.PTIPO_FORN.clear();
        a.PCOD_FORN.reset();
    }
}

// Call this before the query: a reversed period would raise no error there, just match no rows.
QString RecusaPeriodosLoteValidade(const PRC_ERP_CODEBAR_CONSLOTEVALIDADE_Args &a)
{
    if (invertido(a.PDT_FABRICACAO_INI, a.PDT_FABRICACAO_FIM))
        return u"Data Fabricação Inicial Menor que Final!"_s;
    if (invertido(a.PDT_VALIDADE_INI, a.PDT_VALIDADE_FIM))
        return u"Data Validade Inicial Menor que Final!"_s;
    if (invertido(a.PDT_CADASTRO_INI, a.PDT_CADASTRO_FIM))
        return u"Data Cadastro Inicial Maior que Final!"_s;
    return {};
}

} // namespace tarvo::barcode
