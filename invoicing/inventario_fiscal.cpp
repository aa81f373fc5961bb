#include "invoicing/inventario_fiscal.h"

#include "framework/core/errors.h"
#include "framework/core/format_float.h"
#include "framework/core/number_text.h"
#include "framework/core/rounding.h"
#include "framework/db/database.h"
#include "framework/db/list_parameter.h"
#include "framework/records/delimited_record.h"
#include "invoicing/tax_engine.h"

#include <QSqlQuery>

namespace tarvo::invoicing {

using namespace Qt::StringLiterals;

namespace {

struct Posicao {
    int empresa = 0;
    int filial = 0;
    QDateTime ate; // the day after the position date, at midnight
    QString mes;
    QString mesAnterior;
};

QString mesAno(const QDate &d)
{
    return u"%1/%2"_s.arg(d.month(), 2, 10, QChar(u'0')).arg(d.year(), 4, 10, QChar(u'0'));
}

Posicao posicaoDe(int empresa, int filial, const QDate &fim)
{
    Posicao p;
    p.empresa = empresa;
    p.filial = filial;
    if (!fim.isValid())
        throw Error(u"Data de posição do inventário não informada."_s);
    p.ate = QDateTime(fim.addDays(1), QTime(0, 0));
    p.mes = mesAno(fim);
    p.mesAnterior = mesAno(fim.addMonths(-1));
    return p;
}

// Fiscal balances, costs and the columns asked for, one statement for every product. The
// columns and filters are fixed fragments; their values are bound. Tax-line values come from
// subqueries, so a product with several lines still counts each movement once.
db::RowSet saldosFiscais(db::Database &db, const Posicao &p, const QString &colunas,
                         const QVariantList &valoresColunas, const QString &filtros,
                         const QVariantList &valoresFiltros, const QString &having)
{
    QVariantList values;
    values << p.filial << p.mes << p.filial << p.mesAnterior << valoresColunas << p.empresa
           << p.filial << p.ate << valoresFiltros;
    const QString sql =
        u"SELECT P.COD_PROD, SUM(M.QTD_FISCAL) AS SALDO_QTD,"
        " COALESCE((SELECT FE.CUSTO_MEDIO FROM NF_FECHTO_ESTOQUE FE WHERE FE.COD_EMP = P.COD_EMP"
        " AND FE.COD_FIL = ? AND FE.COD_PROD = P.COD_PROD AND FE.MES_ANO = ?),"
        " (SELECT FE.CUSTO_MEDIO FROM NF_FECHTO_ESTOQUE FE WHERE FE.COD_EMP = P.COD_EMP"
        " AND FE.COD_FIL = ? AND FE.COD_PROD = P.COD_PROD AND FE.MES_ANO = ?),"
        " MAX(P.VR_COMPRA), 0) AS CUSTO, "_s +
        colunas +
        u" FROM CE_PRODUTOS P"
        " JOIN CE_MOVIMENTO_ESTOQUE M ON M.COD_EMP = P.COD_EMP AND M.COD_PROD = P.COD_PROD"
        " WHERE P.COD_EMP = ? AND M.COD_FIL = ? AND M.DT_MOVIMENTO < ?"_s +
        filtros + u" GROUP BY P.COD_EMP, P.COD_PROD HAVING "_s + having +
        u" ORDER BY P.COD_PROD"_s;
    QSqlQuery q = db.exec(sql, values);
    return db::RowSet::fromQuery(q);
}

// The greatest value of a tax-line column of the product for the state (bound first).
QString daLinhaFiscal(const char *column, const char *alias)
{
    return u"(SELECT MAX(T.%1) FROM CE_PRODUTOS_TRIB T WHERE T.COD_EMP = P.COD_EMP AND"
           " T.COD_PROD = P.COD_PROD AND T.UF = ?) AS %2"_s.arg(QLatin1String(column),
                                                               QLatin1String(alias));
}

// Products with a tax line of the state (bound) whose column is not zero.
QString comLinhaFiscal(const char *column)
{
    return u" AND EXISTS (SELECT 1 FROM CE_PRODUTOS_TRIB T WHERE T.COD_EMP = P.COD_EMP AND"
           " T.COD_PROD = P.COD_PROD AND T.UF = ? AND COALESCE(T.%1, 0) <> 0)"_s.arg(
               QLatin1String(column));
}

QString ufDaFilial(db::Database &db, const Posicao &p)
{
    return db
        .scalar(u"SELECT UF FROM TDIVISAO WHERE COD_EMP = ? AND COD_DIV = ?"_s,
                {p.empresa, p.filial})
        .toString()
        .trimmed();
}

// A balance counts from half of the quantities' last decimal (they keep three): SQLite sums
// them as doubles, so +0.3 −0.1 −0.2 leaves a hair over zero there (exactly zero on
// PostgreSQL), and a product with nothing in stock was listed at 0,000.
const QString kSaldoNaoNulo = u"ABS(SUM(M.QTD_FISCAL)) >= 0.0005"_s;
const QString kSaldoPositivo = u"SUM(M.QTD_FISCAL) >= 0.0005"_s;

double numero(const db::RowSet &rows, qsizetype row, const QString &column)
{
    return rows.value(row, column).toDouble();
}

} // namespace

db::RowSet SP_ERP_CONSINVENT_FISCAL(db::Database &db, int PCOD_EMP, int PCOD_FIL,
                                    const QDate &PDT_FIM)
{
    const Posicao p = posicaoDe(PCOD_EMP, PCOD_FIL, PDT_FIM);
    const db::RowSet saldos = saldosFiscais(
        db, p, u"MAX(P.DESCRICAO) AS DESCRICAO, MAX(P.UNID) AS UNID"_s, {}, {}, {},
        kSaldoNaoNulo);
    db::RowSet out;
    out.columns = {u"COD_PROD"_s, u"DESCRICAO"_s, u"UNID"_s, u"SALDO_QTD"_s, u"CUSTO_MEDIO"_s,
                   u"SALDO_VALOR"_s};
    for (qsizetype i = 0; i < saldos.size(); ++i) {
        const double qtd = ArredondaValor(numero(saldos, i, u"SALDO_QTD"_s), 3);
        const double custo = ArredondaValor(numero(saldos, i, u"CUSTO"_s), 5);
        out.rows.append({saldos.value(i, u"COD_PROD"_s), saldos.value(i, u"DESCRICAO"_s),
                         saldos.value(i, u"UNID"_s), qtd, custo, ArredondaValor(qtd * custo, 5)});
    }
    return out;
}

db::RowSet SP_ERP_CONSINVENT_FISCAL_ST(db::Database &db, int PCOD_EMP, int PCOD_FIL,
                                       const QDate &PDT_FIM)
{
    const Posicao p = posicaoDe(PCOD_EMP, PCOD_FIL, PDT_FIM);
    const QString uf = ufDaFilial(db, p);
    const db::RowSet saldos = saldosFiscais(
        db, p,
        u"MAX(P.NBM) AS NBM, MAX(P.PROCODBAR) AS PROCODBAR, MAX(P.UNID) AS UNID,"
        " MAX(P.DESCRICAO) AS DESCRICAO, "_s +
            daLinhaFiscal("ST_PERC_MVA", "ST_MVA") + u", "_s +
            daLinhaFiscal("ST_ALIQ_ICMS_INTERNA", "ST_ALIQ_INT"),
        {uf, uf}, comLinhaFiscal("ST_PERC_MVA"), {uf}, kSaldoNaoNulo);
    db::RowSet out;
    out.columns = {u"NBM"_s,       u"PROCODBAR"_s, u"COD_PROD"_s,    u"UNID"_s,   u"DESCRICAO"_s,
                   u"SALDO_QTD"_s, u"CUSTO_MEDIO"_s, u"ST_MVA"_s, u"ST_ALIQ_INT"_s};
    for (qsizetype i = 0; i < saldos.size(); ++i)
        out.rows.append({saldos.value(i, u"NBM"_s), saldos.value(i, u"PROCODBAR"_s),
                         saldos.value(i, u"COD_PROD"_s), saldos.value(i, u"UNID"_s),
                         saldos.value(i, u"DESCRICAO"_s),
                         ArredondaValor(numero(saldos, i, u"SALDO_QTD"_s), 3),
                         ArredondaValor(numero(saldos, i, u"CUSTO"_s), 5),
                         numero(saldos, i, u"ST_MVA"_s), numero(saldos, i, u"ST_ALIQ_INT"_s)});
    return out;
}

db::RowSet SP_ERP_CONSINVENT_FISCAL_ST_SP(db::Database &db, int PCOD_EMP, int PCOD_FIL,
                                          const QDate &PDT_FIM, const QString &PCLASSES)
{
    const Posicao p = posicaoDe(PCOD_EMP, PCOD_FIL, PDT_FIM);
    const db::ListParameter classes = db::parseListParameter(PCLASSES, db::ListKind::Integers);
    const QString uf = ufDaFilial(db, p);
    QString filtros = comLinhaFiscal("IVA_ST");
    QVariantList valoresFiltros{uf};
    if (!classes.isEmpty()) {
        filtros += u" AND P.CLASSE IN "_s + classes.sql;
        valoresFiltros += classes.values;
    }
    const db::RowSet saldos = saldosFiscais(
        db, p,
        u"MAX(P.UNID) AS UNID, MAX(P.DESCRICAO) AS DESCRICAO, MAX(P.TIPO_MERC_ST) AS"
        " TIPO_MERC_ST, MAX(P.VR_COMPRA) AS VR_ULT_AQUIS, "_s +
            daLinhaFiscal("ST_ALIQ_ICMS_INTERNA", "ST_ALIQ_INT") + u", "_s +
            daLinhaFiscal("IVA_ST", "IVA_ST"),
        {uf, uf}, filtros, valoresFiltros, kSaldoPositivo);
    db::RowSet out;
    out.columns = {u"COD_PROD"_s,    u"QTD"_s,    u"VR_ULT_AQUIS"_s, u"VALOR_TOTAL"_s,
                   u"ST_ALIQ_INT"_s, u"IVA_ST"_s, u"VLR_IMP_DEV"_s,  u"TIPO_MERC_ST"_s,
                   u"DESCRICAO"_s,   u"UNID"_s};
    for (qsizetype i = 0; i < saldos.size(); ++i) {
        LinhaInventarioST l;
        l.qtd = ArredondaValor(numero(saldos, i, u"SALDO_QTD"_s), 3);
        l.vrUltAquis = numero(saldos, i, u"VR_ULT_AQUIS"_s);
        l.stAliqInt = numero(saldos, i, u"ST_ALIQ_INT"_s);
        l.ivaSt = numero(saldos, i, u"IVA_ST"_s);
        RecalculaLinhaInventarioST(l);
        l.valorTotal = ArredondaValor(l.valorTotal, 2);
        out.rows.append({saldos.value(i, u"COD_PROD"_s), l.qtd, l.vrUltAquis, l.valorTotal,
                         l.stAliqInt, l.ivaSt, l.vlrImpDev, saldos.value(i, u"TIPO_MERC_ST"_s),
                         saldos.value(i, u"DESCRICAO"_s), saldos.value(i, u"UNID"_s)});
    }
    return out;
}

QList<LinhaInventarioST> LinhasInventarioST(const db::RowSet &rows)
{
    QList<LinhaInventarioST> out;
    for (qsizetype i = 0; i < rows.size(); ++i) {
        LinhaInventarioST l;
        l.codProd = rows.value(i, u"COD_PROD"_s).toInt();
        l.qtd = numero(rows, i, u"QTD"_s);
        l.vrUltAquis = numero(rows, i, u"VR_ULT_AQUIS"_s);
        l.valorTotal = numero(rows, i, u"VALOR_TOTAL"_s);
        l.stAliqInt = numero(rows, i, u"ST_ALIQ_INT"_s);
        l.ivaSt = numero(rows, i, u"IVA_ST"_s);
        l.vlrImpDev = numero(rows, i, u"VLR_IMP_DEV"_s);
        l.tipoMercSt = rows.value(i, u"TIPO_MERC_ST"_s).toString();
        l.descricao = rows.value(i, u"DESCRICAO"_s).toString();
        l.unid = rows.value(i, u"UNID"_s).toString();
        out << l;
    }
    return out;
}

void RecalculaLinhaInventarioST(LinhaInventarioST &l)
{
    if (l.vrUltAquis != 0)
        l.valorTotal = l.qtd * l.vrUltAquis;
    if (l.valorTotal != 0) {
        LinhaFiscal linha;
        linha.valor = l.valorTotal;
        linha.aliqSt = l.stAliqInt;
        linha.mva = l.ivaSt;
        TributosLinha t;
        CalculaICMSSTLinha(linha, PerfilInventarioST, t);
        l.vlrImpDev = t.vrSt;
    }
}

IcmsEstoqueST CalculaIcmsEstoqueST(const QList<LinhaInventarioST> &linhas,
                                   const QString &saldoCredor)
{
    IcmsEstoqueST r;
    for (const LinhaInventarioST &l : linhas)
        r.totalDevido += l.vlrImpDev;
    r.aRecolher = r.totalDevido;
    if (saldoCredor.trimmed().isEmpty())
        return r;
    const std::optional<double> credito = ValorDigitado(saldoCredor);
    if (!credito)
        throw Error(u"Sdo.Credor Aproveitado inválido: \""_s + saldoCredor.trimmed() +
                    u"\" não é um número."_s);
    r.aRecolher = r.totalDevido - *credito;
    return r;
}

QString NumeroLevantamento(double value, int decimals)
{
    return formatFloat(ArredondaValor(value, decimals), decimals);
}

QByteArray ArquivoLevantamentoEstoqueST(const LevantamentoEstoqueST &c,
                                        const QList<LinhaInventarioST> &linhas)
{
    // The survey is read as UTF-8 after its mark; a name keeps its accents.
    records::DelimitedFile file(records::DelimitedFile::Encoding::Utf8, true);
    records::DelimitedRecord r1(u'|');
    r1.text(u"1"_s)
        .text(c.cnpj)
        .text(QString(c.ie).remove(u'.'))
        .text(c.razaoSocial)
        .text(c.finalidade)
        .text(QString::number(linhas.size()))
        .text(c.dataLevantamento.toString(u"dd/MM/yyyy"_s));
    file.add(r1);
    for (const LinhaInventarioST &l : linhas) {
        records::DelimitedRecord r2(u'|');
        r2.text(u"2"_s)
            .text(QString::number(l.codProd))
            .text(NumeroLevantamento(l.qtd, 3))
            .text(NumeroLevantamento(l.vrUltAquis, 2))
            .text(NumeroLevantamento(l.valorTotal, 2))
            .text(NumeroLevantamento(l.stAliqInt, 2))
            .text(NumeroLevantamento(l.ivaSt, 2))
            .text(u"0,00"_s)
            .text(NumeroLevantamento(l.vlrImpDev, 2))
            .text(l.tipoMercSt)
            .text(l.descricao)
            .text(l.unid);
        file.add(r2);
    }
    records::DelimitedRecord r3(u'|');
    r3.text(u"3"_s).text(c.saldoCredor).text(c.totalDevido).text(c.aRecolher).text(c.numParcelas);
    file.add(r3);
    return file.bytes();
}

} // namespace tarvo::invoicing
