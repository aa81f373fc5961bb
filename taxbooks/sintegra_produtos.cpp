// SINTEGRA product records: 75 (every product on the period's documents, and the inventory's
// when record 74 is asked) and 88EAN (their bar codes).
#include "taxbooks/sintegra_run_context.h"

#include "framework/db/database.h"
#include "framework/db/db_error.h"
#include "framework/db/dialect.h"
#include "framework/db/row_set.h"

#include <QDateTime>
#include <QSqlQuery>

namespace tarvo::taxbooks {

namespace {

QString u8(const char *text) { return QString::fromUtf8(text); }

// The inventory month "MM/AAAA" as NF_FECHTO_ESTOQUE keeps it.
QString mesAnoInventario(const QString &mes) { return mes.trimmed(); }

db::RowSet produtos(ExecucaoSintegra &x)
{
    const db::Dialect &d = x.db.dialect();
    // The items are reached from the period's invoices and entries by the document's whole
    // key: joined on the bare company and branch, a database never analysed would read the
    // branch's items first and then the company's documents again for each of them.
    QString codigos = QStringLiteral(
        "SELECT %1 FROM NF_LANC N JOIN NF_LANC_ITEM I ON I.COD_EMP = N.COD_EMP + 0"
        " AND I.COD_DIV = N.COD_DIV + 0 AND I.COD_LANC = N.COD_LANC WHERE N.COD_EMP = ?"
        " AND N.COD_DIV = ? AND N.DT_EMISSAO >= ? AND N.DT_EMISSAO < ? AND N.NF IS NOT NULL")
                          .arg(d.integerCode(QStringLiteral("I.PRODUTO")));
    const QVariantList periodo{x.p.empresa, x.p.filial, QDateTime(x.p.dataIni, QTime(0, 0)),
                               QDateTime(x.p.dataFim.addDays(1), QTime(0, 0))};
    QVariantList params = periodo;
    if (x.p.somenteSaidasUf) {
        // the recipient's state: a supplier's for an invoice addressed to one (CPG 99)
        codigos += QStringLiteral(
            " AND (EXISTS (SELECT 1 FROM TCLIENTES C WHERE C.COD_EMP = N.COD_EMP"
            " AND C.COD_CLI = N.COD_CLI AND COALESCE(N.CPG, 0) <> 99 AND C.UF = ?)"
            " OR EXISTS (SELECT 1 FROM TFORNECEDOR F WHERE F.COD_EMP = N.COD_EMP"
            " AND F.COD_FORN = N.COD_CLI AND N.CPG = 99 AND F.UF = ?))");
        params << x.p.uf.trimmed();
        params << x.p.uf.trimmed();
    } else {
        codigos +=
            QStringLiteral(" UNION SELECT %1 FROM CE_MOVIM M JOIN CE_MOVIM_ITEM I"
                           " ON I.COD_EMP = M.COD_EMP + 0 AND I.LANC = M.LANC WHERE M.COD_EMP = ?"
                           " AND M.COD_DIV = ? AND M.DATA >= ? AND M.DATA < ? AND M.TIPO = '1'")
                .arg(d.integerCode(QStringLiteral("I.PRODUTO")));
        params += periodo;
    }
    if (x.p.registro74) {
        codigos += QStringLiteral(" UNION SELECT E.COD_PROD FROM NF_FECHTO_ESTOQUE E"
                                  " WHERE E.COD_EMP = ? AND E.COD_FIL = ? AND E.MES_ANO = ?");
        params << x.p.empresa << x.p.filial << mesAnoInventario(x.p.mesInventario);
    }
    const QString sql = QStringLiteral(
        "SELECT P.COD_PROD, P.NBM AS CL_FIS, P.DESCRICAO, P.UNID, COALESCE(P.IPI, 0) AS IPI,"
        " COALESCE(P.ICMS, 0) AS ICMS, COALESCE(P.BASEICMS, 0) AS BASEICMS, P.CODBARRAS,"
        " P.PROCODBAR FROM CE_PRODUTOS P WHERE P.COD_EMP = ? AND P.COD_PROD IN (%1)"
        " ORDER BY P.COD_PROD")
                            .arg(codigos);
    params.prepend(x.p.empresa);
    QSqlQuery q = x.db.exec(sql, params);
    return db::RowSet::fromQuery(q);
}

QString txt(const db::RowSet &s, qsizetype r, const char *c)
{
    return textoSintegra(s.value(r, QString::fromLatin1(c)));
}
QString val(const db::RowSet &s, qsizetype r, const char *c)
{
    return valorSintegra(s.value(r, QString::fromLatin1(c)).toDouble());
}

// The bar code of record 88EAN: the product's EAN (8, 12, 13 or 14 digits), else none.
QString codigoDeBarras(const db::RowSet &s, qsizetype r)
{
    for (const char *c : {"CODBARRAS", "PROCODBAR"}) {
        const QString codigo = txt(s, r, c);
        const qsizetype n = codigo.size();
        bool digitos = n > 0;
        for (const QChar ch : codigo)
            digitos = digitos && ch.isDigit();
        if (digitos && (n == 8 || n == 12 || n == 13 || n == 14))
            return codigo;
    }
    return {};
}

} // namespace

bool GeraRegistro75(ExecucaoSintegra &x, ContagemGrupoSintegra &g, bool &falhou)
{
    falhou = false;
    x.produtos = {};
    try {
        x.produtos = produtos(x);
    } catch (const std::exception &e) {
        falhou = true;
        x.log(u8("ERRO ao pesquisar produtos para registro 75!") + QChar(u'\r') +
                  u8("Msg.Original: ") + db::originalMessage(e),
              CorLogSintegra::Vermelho);
        return false;
    }
    const db::RowSet &s = x.produtos;
    bool ok = true;
    for (qsizetype r = 0; r < s.size(); ++r) {
        x.checkCancel();
        ok = x.registra(QStringLiteral("75"),
                        {{"    Data Inicial: ", dataSintegra(x.iniMes)},
                         {"    Data Final: ", dataSintegra(x.fimMes)},
                         {"    Codigo Produto: ", txt(s, r, "COD_PROD")},
                         {"    NCM: ", txt(s, r, "CL_FIS")},
                         {"    Descricao: ", txt(s, r, "DESCRICAO")},
                         {"    Unidade: ", txt(s, r, "UNID")},
                         {"    CST: ", QStringLiteral("000"), false},
                         {"    Aliquota IPI: ", val(s, r, "IPI")},
                         {"    Aliquota ICMS: ", val(s, r, "ICMS")},
                         {"    Reducao Base ICMS: ", val(s, r, "BASEICMS")},
                         {"    Base ICMS Subst: ", QStringLiteral("0")}},
                        g) && ok;
    }
    return ok;
}

bool GeraRegistro88EAN(ExecucaoSintegra &x, ContagemGrupoSintegra &g)
{
    const db::RowSet &s = x.produtos;
    bool ok = true;
    for (qsizetype r = 0; r < s.size(); ++r) {
        const QString codigo = codigoDeBarras(s, r);
        if (codigo.isEmpty())
            continue;
        ok = x.registra(QStringLiteral("88EAN"),
                        {{"    Versão do cód. EAN : ",
                          QString::number(codigo.size()).rightJustified(2, QLatin1Char('0'))},
                         {"    Cód. Produto       : ", txt(s, r, "COD_PROD")},
                         {"    Descrição          : ", txt(s, r, "DESCRICAO")},
                         {"    Unidade            : ", txt(s, r, "UNID")},
                         {"    Código de Barra    : ", codigo}},
                        g) && ok;
    }
    return ok;
}

} // namespace tarvo::taxbooks
