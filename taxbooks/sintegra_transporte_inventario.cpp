// SINTEGRA records 70 (transport documents taken or given) and 74 (the stock closing of the
// inventory month).
#include "taxbooks/sintegra_run_context.h"

#include "framework/db/database.h"
#include "framework/db/row_set.h"
#include "invoicing/parametros_nota_fiscal.h"

#include <QDateTime>
#include <QSqlQuery>

namespace tarvo::taxbooks {

namespace {

db::RowSet consulta(db::Database &db, const QString &sql, const QVariantList &params)
{
    QSqlQuery q = db.exec(sql, params);
    return db::RowSet::fromQuery(q);
}

QString texto(const db::RowSet &s, qsizetype r, const char *c)
{
    return textoSintegra(s.value(r, QString::fromLatin1(c)));
}
QString valor(const db::RowSet &s, qsizetype r, const char *c)
{
    return valorSintegra(s.value(r, QString::fromLatin1(c)).toDouble());
}

// One half of record 70's search: the participant a supplier ('F') or a customer ('C').
QString transportes(const char *participante, const char *chave, const char *flag)
{
    return QStringLiteral(
               "SELECT P.CNPJ, P.IE, P.UF, MOV.DATA, MOV.SERIE, MOV.DOC, MOV.CFOP,"
               " MOV.VLR_TOT_PRODUTOS, MOV.VR_LV_BASE_CALC_ICMS, MOV.VR_ICMS, MOV.VR_LV_ISENTAS,"
               " MOV.VR_LV_OUTRAS, CASE WHEN MOV.MODELO = '8' THEN '08' ELSE MOV.MODELO END"
               " AS MODELO, MOV.LANC FROM CE_MOVIM MOV JOIN %1 P ON P.COD_EMP = MOV.COD_EMP"
               " AND P.%2 = MOV.COD_FORN WHERE MOV.FLAG = '%3' AND MOV.COD_EMP = ?"
               " AND MOV.COD_DIV = ? AND MOV.MODELO IN ('8', '08', '07', '09', '10', '11', '26',"
               " '57') AND MOV.DATA >= ? AND MOV.DATA < ?")
        .arg(QLatin1String(participante), QLatin1String(chave), QLatin1String(flag));
}

} // namespace

bool GeraRegistro70(ExecucaoSintegra &x, ContagemGrupoSintegra &g)
{
    const QVariantList periodo{x.p.empresa, x.p.filial, QDateTime(x.p.dataIni, QTime(0, 0)),
                               QDateTime(x.p.dataFim.addDays(1), QTime(0, 0))};
    const db::RowSet s = consulta(
        x.db,
        transportes("TFORNECEDOR", "COD_FORN", "F") + QStringLiteral(" UNION ") +
            transportes("TCLIENTES", "COD_CLI", "C") + QStringLiteral(" ORDER BY 4, 6, 14"),
        periodo + periodo);
    bool ok = true;
    for (qsizetype r = 0; r < s.size(); ++r) {
        x.checkCancel();
        ok = x.registra(
                 QStringLiteral("70"),
                 {{nullptr, texto(s, r, "CNPJ")},
                  {nullptr, texto(s, r, "IE")},
                  // the date the service was taken, as record 50 dates an entry by its receipt
                  {"    Data da Utilização  : ", dataSintegra(s.value(r, QStringLiteral("DATA")))},
                  {nullptr, texto(s, r, "UF")},
                  {nullptr, texto(s, r, "MODELO")},
                  {"    Série               : ", texto(s, r, "SERIE")},
                  {nullptr, QString()},
                  {"    Número do Documento : ", NumeroDocumentoSintegra(texto(s, r, "DOC"))},
                  {"    CFOP                : ", texto(s, r, "CFOP")},
                  {nullptr, valor(s, r, "VLR_TOT_PRODUTOS")},
                  {nullptr, valor(s, r, "VR_LV_BASE_CALC_ICMS")},
                  {nullptr, valor(s, r, "VR_ICMS")},
                  {nullptr, valor(s, r, "VR_LV_ISENTAS")},
                  {nullptr, valor(s, r, "VR_LV_OUTRAS")},
                  {nullptr, QStringLiteral("1")},
                  {nullptr, QStringLiteral("N")}},
                 g) &&
             ok;
    }
    return ok;
}

bool GeraRegistro74(ExecucaoSintegra &x, ContagemGrupoSintegra &g)
{
    const QString mes = x.p.mesInventario.trimmed();
    const QDate primeiro(mes.mid(3).toInt(), mes.left(2).toInt(), 1);
    const QDate ultimo = primeiro.addMonths(1).addDays(-1);
    const bool alfanumerico =
        invoicing::ParametrosNotaFiscal::le(x.db, x.p.empresa).CONSIDERA_CODPROD_ALFANUMERICO.trimmed() !=
        QLatin1String("N");
    // The closing rows of the current company only: other companies' stock is theirs.
    const db::RowSet s = consulta(
        x.db,
        QStringLiteral("SELECT INV.COD_PROD, PRO.COD_PROD_STRING, INV.SALDO_QTD, INV.SALDO_VALOR"
                       " FROM NF_FECHTO_ESTOQUE INV JOIN CE_PRODUTOS PRO ON PRO.COD_EMP = INV.COD_EMP"
                       " AND PRO.COD_PROD = INV.COD_PROD WHERE INV.COD_EMP = ? AND INV.MES_ANO = ?"
                       " AND INV.COD_FIL = ? AND INV.SALDO_QTD > 0.0009 ORDER BY INV.COD_PROD"),
        {x.p.empresa, mes, x.p.filial});
    const db::RowSet filial = consulta(
        x.db, QStringLiteral("SELECT UF FROM TDIVISAO WHERE COD_EMP = ? AND COD_DIV = ?"),
        {x.p.empresa, x.p.filial});
    bool ok = true;
    for (qsizetype r = 0; r < s.size(); ++r) {
        x.checkCancel();
        QString produto = texto(s, r, "COD_PROD");
        if (alfanumerico && !texto(s, r, "COD_PROD_STRING").isEmpty())
            produto = texto(s, r, "COD_PROD_STRING");
        ok = x.registra(
                 QStringLiteral("74"),
                 {{"    Data do Inventário: ", dataSintegra(ultimo)},
                  {"    Codigo Produto    : ", produto},
                  {"    Saldo Quantidade  : ",
                   quantidadeSintegra(s.value(r, QStringLiteral("SALDO_QTD")).toDouble())},
                  {"    Saldo Valor       : ", valor(s, r, "SALDO_VALOR")},
                  {nullptr, QStringLiteral("1")},
                  // Kept as declared: the informant owns what it holds.
                  {nullptr, QStringLiteral("00000000000000")},
                  {nullptr, QString()},
                  {nullptr, texto(filial, 0, "UF")}},
                 g) &&
             ok;
    }
    return ok;
}

} // namespace tarvo::taxbooks
