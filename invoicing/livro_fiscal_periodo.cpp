#include "invoicing/livro_fiscal_periodo.h"

#include "framework/app/address_lookups.h"
#include "framework/core/rounding.h"
#include "framework/db/customer_key.h"
#include "framework/db/database.h"
#include "framework/db/index_lead.h"
#include "invoicing/nota_por_numero.h"

#include <QDateTime>
#include <QSqlQuery>

#include <algorithm>

namespace tarvo::invoicing {

PeriodoFiscal PeriodoFiscal::de(db::Database &db, int empresa, int filial, const QDate &inicio,
                                const QDate &fim, std::optional<int> tipoData, const QString &cfop)
{
    PeriodoFiscal p;
    p.empresa = empresa;
    p.filial = filial;
    p.inicio = inicio;
    p.fim = fim;
    p.cfop = CfopLimpo(cfop);
    p.tipoData = tipoData ? *tipoData : app::RetornaTipoDataFiscal(db, p.empresa, p.filial);
    return p;
}

void filtraPeriodo(QString &sql, QVariantList &params, const QString &column, const QDate &inicio,
                   const QDate &fim)
{
    sql += QStringLiteral(" AND ") + column + QStringLiteral(" >= ? AND ") + column +
           QStringLiteral(" < ?");
    params << QDateTime(inicio, QTime(0, 0)) << QDateTime(fim.addDays(1), QTime(0, 0));
}

QString colunaDataSaida(int tipoData, const QString &alias)
{
    return alias + (tipoData == 1 ? QStringLiteral(".DT_SAIDA") : QStringLiteral(".DT_EMISSAO"));
}

QString notaDaLinhaDoLivro(const db::Database &db, bool item)
{
    const QString n = QStringLiteral("N");
    QString sql = QStringLiteral(" JOIN NF_LANC N ON ") + EmpresaNotaPorChave(db, n) +
                  QStringLiteral(" = V.COD_EMP AND ") + FilialNotaPorChave(db, n) +
                  QStringLiteral(" = V.COD_DIV AND N.COD_LANC = V.COD_LANC");
    if (item)
        sql += QStringLiteral(" JOIN NF_LANC_ITEM I ON I.COD_EMP = V.COD_EMP + 0"
                              " AND I.COD_DIV = V.COD_DIV + 0 AND I.COD_LANC = V.COD_LANC"
                              " AND I.ITEM = V.ITEM");
    return sql;
}

QString filialDaLinhaDoLivro(const db::Database &db)
{
    return db::columnLeadingNoIndex(db, QStringLiteral("V.COD_DIV"));
}

QString destinatarioDaLinhaDoLivro(const db::Database &db, const QString &pagamento)
{
    return QStringLiteral(" LEFT JOIN TCLIENTES C ON COALESCE(") + pagamento +
           QStringLiteral(", 0) <> 99 AND ") + db::customerCompany(db, QStringLiteral("C")) +
           QStringLiteral(" = V.COD_EMP AND C.COD_CLI = V.COD_CLI LEFT JOIN TFORNECEDOR FO ON ") +
           pagamento + QStringLiteral(" = 99 AND ") +
           db::columnLeadingNoIndex(db, QStringLiteral("FO.COD_EMP")) +
           QStringLiteral(" = V.COD_EMP AND FO.COD_FORN = V.COD_CLI");
}

FilialLivro LeFilialLivro(db::Database &db, int company, int branch)
{
    FilialLivro f;
    QSqlQuery q = db.exec(QStringLiteral("SELECT RAZAO_SOCIAL, IE, CNPJ FROM TDIVISAO"
                                         " WHERE COD_EMP = ? AND COD_DIV = ?"),
                          {company, branch});
    if (q.next()) {
        f.razaoSocial = q.value(0).toString().trimmed();
        f.ie = q.value(1).toString().trimmed();
        f.cnpj = q.value(2).toString().trimmed();
    }
    return f;
}

QString DescricaoSubCfop(const QString &cfop)
{
    switch ((cfop.isEmpty() ? QChar() : cfop.at(0)).unicode()) {
    case '1':
        return QStringLiteral("ENTRADAS DO ESTADO");
    case '2':
        return QStringLiteral("ENTRADAS DE OUTROS ESTADOS");
    case '3':
        return QStringLiteral("ENTRADAS DO EXTERIOR");
    case '5':
        return QStringLiteral("SAÍDAS PARA O ESTADO");
    case '6':
        return QStringLiteral("SAÍDAS PARA OUTROS ESTADOS");
    case '7':
        return QStringLiteral("SAÍDAS PARA O EXTERIOR");
    default:
        return {};
    }
}

QString CfopLimpo(const QString &cfop)
{
    QString c = cfop.trimmed();
    c.remove(QLatin1Char('.'));
    return c;
}

QHash<int, ProdutoLivro> LeProdutosLivro(db::Database &db, int company, const QList<int> &codes)
{
    QHash<int, ProdutoLivro> out;
    constexpr qsizetype kPorVez = 400;
    for (qsizetype from = 0; from < codes.size(); from += kPorVez) {
        QString marks;
        QVariantList params{company};
        for (qsizetype i = from; i < std::min(codes.size(), from + kPorVez); ++i) {
            marks += marks.isEmpty() ? QStringLiteral("?") : QStringLiteral(", ?");
            params << codes.at(i);
        }
        QSqlQuery q = db.exec(
            QStringLiteral("SELECT P.COD_PROD, P.DESCRICAO, P.UNID, G.DESCRICAO FROM CE_PRODUTOS P"
                           " LEFT JOIN CE_GRUPOS G ON G.COD_EMP = P.COD_EMP"
                           " AND G.COD_GRUPO = P.GRUPO WHERE P.COD_EMP = ? AND P.COD_PROD IN (") +
                marks + QLatin1Char(')'),
            params);
        while (q.next())
            out.insert(q.value(0).toInt(),
                       {q.value(1).toString().trimmed(), q.value(2).toString().trimmed(),
                        q.value(3).toString().trimmed()});
    }
    return out;
}

double Centavos(const QVariant &value)
{
    return ArredondaValor(value.toDouble(), 2);
}

} // namespace tarvo::invoicing
