#include "sales/lote_digitacao.h"

#include "framework/db/database.h"
#include "framework/db/row_set.h"
#include "framework/db/ry_application_context.h"

#include <QSqlQuery>

namespace tarvo::sales {

std::optional<LoteDigitacao> LocalizaLoteAberto(db::Database &db, int codLote, bool qualquerCodigo)
{
    QString sql = QStringLiteral(
        "SELECT L.COD_EMP, L.COD_LOTE, I.ITNCOD, I.ITNDES, V.COD_VEI, V.MODELO, L.DATA, L.ULT_SEQ,"
        " L.SITUACAO FROM VD_LOTE_CADPED L"
        " LEFT JOIN LG_ITINERARIO I ON I.COD_EMP = L.COD_EMP AND I.ITNCOD = L.ITN_COD"
        " LEFT JOIN LG_VEICULO V ON V.COD_EMP = L.COD_EMP AND V.COD_VEI = L.COD_VEI"
        " WHERE L.COD_EMP = ? AND L.SITUACAO = '0'");
    QVariantList params{db::currentCompany()};
    if (!qualquerCodigo) {
        sql += QStringLiteral(" AND L.COD_LOTE = ?");
        params << codLote;
    }
    sql += QStringLiteral(" ORDER BY L.COD_LOTE");
    QSqlQuery q = db.exec(sql, params);
    const db::RowSet rows = db::RowSet::fromQuery(q);
    if (rows.isEmpty())
        return std::nullopt;
    const QVariantList &r = rows.rows.first();
    LoteDigitacao l;
    l.COD_EMP = r.value(0).toInt();
    l.COD_LOTE = r.value(1).toInt();
    l.ITNCOD = r.value(2).toInt();
    l.ITNDES = r.value(3).toString();
    l.COD_VEI = r.value(4).toInt();
    l.MODELO = r.value(5).toString();
    l.DATA = r.value(6).toDate();
    l.ULT_SEQ = r.value(7).toInt();
    l.SITUACAO = r.value(8).toString();
    return l;
}

void LoteDigitacaoLista::Escolhe(int codLote)
{
    escolhido_ = true;
    codLote_ = codLote;
}

void LoteDigitacaoLista::Limpa()
{
    escolhido_ = false;
    lote_.reset();
}

std::optional<int> LoteDigitacaoLista::LoteAtual() const
{
    if (escolhido_ && codLote_ > 0)
        return codLote_;
    return std::nullopt;
}

const std::optional<LoteDigitacao> &LoteDigitacaoLista::ConsultaLoteDigitacao(db::Database &db,
                                                                               int company)
{
    QString sql = QStringLiteral(
        "SELECT VDLOT.COD_EMP, VDLOT.COD_LOTE, LGITN.ITNCOD, LGITN.ITNDES, LGVEI.COD_VEI,"
        " LGVEI.MODELO, VDLOT.DATA, VDLOT.ULT_SEQ, VDLOT.SITUACAO FROM VD_LOTE_CADPED VDLOT"
        " INNER JOIN LG_ITINERARIO LGITN ON LGITN.COD_EMP = VDLOT.COD_EMP AND"
        " LGITN.ITNCOD = VDLOT.ITN_COD"
        " INNER JOIN LG_VEICULO LGVEI ON LGVEI.COD_EMP = VDLOT.COD_EMP AND"
        " LGVEI.COD_VEI = VDLOT.COD_VEI"
        " WHERE VDLOT.COD_EMP = ? AND VDLOT.SITUACAO = '0'");
    QVariantList params{company};
    if (codLote_ != 0) {
        sql += QStringLiteral(" AND VDLOT.COD_LOTE = ?");
        params << codLote_;
    }
    sql += QStringLiteral(" ORDER BY VDLOT.COD_LOTE");
    QSqlQuery q = db.exec(sql, params);
    lote_.reset();
    if (q.next()) {
        LoteDigitacao l;
        l.COD_EMP = q.value(0).toInt();
        l.COD_LOTE = q.value(1).toInt();
        l.ITNCOD = q.value(2).toInt();
        l.ITNDES = q.value(3).toString();
        l.COD_VEI = q.value(4).toInt();
        l.MODELO = q.value(5).toString();
        l.DATA = db::toDate(q.value(6));
        l.ULT_SEQ = q.value(7).toInt();
        l.SITUACAO = q.value(8).toString();
        lote_ = l;
    }
    return lote_;
}

} // namespace tarvo::sales
