#include "payables/verba_relatorio.h"

#include "framework/core/format_float.h"
#include "framework/core/rounding.h"
#include "framework/db/like_pattern.h"
#include "payables/verba_comercial.h"

#include <QSqlQuery>

namespace tarvo::payables {

using namespace Qt::StringLiterals;

namespace {

// The seller's last closing, for a statement row E of any seller.
const char kUltimoFechamento[] =
    "(SELECT MAX(F.SEQ) FROM VD_VBEXTRATO F WHERE F.COD_EMP = E.COD_EMP AND"
    " F.COD_VEND = E.COD_VEND AND F.TIPO = 'F')";

bool todasContas(const QVariant &conta)
{
    return conta.isNull() || conta.toString().trimmed().isEmpty() || conta.toString() == u"T"_s;
}

// The account and period conditions over E, when given.
void filtraContaPeriodo(QString &sql, QVariantList &params, const QVariant &conta,
                        const std::optional<QDate> &inicio, const std::optional<QDate> &fim)
{
    if (!todasContas(conta)) {
        sql += u" AND E.COD_CONTA = ?"_s;
        params << conta.toString();
    }
    if (inicio && fim) {
        sql += u" AND E.DATA BETWEEN ? AND ?"_s;
        params << *inicio << *fim;
    }
}

enum class Recorte { Nenhum, Cliente, Produto, Classe };

db::RowSet analitico(db::Database &db, const SP_ERP_VBREL_ANALIT_ULTFECHTO_Args &a, Recorte r,
                     int codigo)
{
    const bool comPeriodo = a.PDT_INICIAL && a.PDT_FINAL;
    QString sql = u"SELECT E.DATA, CASE E.TIPO WHEN 'E' THEN 'Entrada' WHEN 'S' THEN 'Saída'"
                  " ELSE 'Fechto.' END AS TIPO_NAME, CASE WHEN E.STATUS = '1' THEN"
                  " 'Utilizado' ELSE 'Aberto' END AS STATUS_NAME, CASE WHEN E.ORIGEM = '1' THEN"
                  " 'Manual' ELSE 'Automático' END AS ORIGEM_NAME, E.VLR_MOVTO, E.NUM_DOC,"
                  " E.COD_FIL_VDA, E.COD_PEDVDA, E.COD_FIL_MOVTO, E.COD_MOV, E.ITEM, E.COD_PROD,"
                  " P.DESCRICAO"_s;
    if (r == Recorte::Nenhum || r == Recorte::Cliente)
        sql += u", V.DESCRICAO AS DESC_EVENT"_s;
    if (r == Recorte::Nenhum)
        sql += u", C.NOME_FANTASIA"_s;
    sql += u" FROM VD_VBEXTRATO E"
           " LEFT JOIN CE_PRODUTOS P ON P.COD_EMP = E.COD_EMP AND P.COD_PROD = E.COD_PROD"
           " LEFT JOIN VD_VBEVENTO V ON V.COD_EMP = E.COD_EMP AND V.COD_EVTO = E.COD_EVTO"
           " LEFT JOIN PV_PEDIDO O ON O.COD_EMP = E.COD_EMP AND O.COD_PED = E.COD_PEDVDA"
           " AND O.COD_DIV = E.COD_FIL_VDA AND O.COD_VEND = E.COD_VEND"
           " LEFT JOIN TCLIENTES C ON C.COD_EMP = O.COD_EMP AND C.COD_CLI = O.COD_CLI"
           " WHERE E.COD_EMP = ? AND COALESCE(E.STATUS, '0') <> 'C'"_s;
    QVariantList params{a.PCOD_EMP};
    if (a.PCOD_VEND > 0) {
        sql += u" AND E.COD_VEND = ?"_s;
        params << a.PCOD_VEND;
    }
    // With a period the reference entry opens the previous balance; without, the closing
    // entry is the statement's first line.
    const QString ultimo = QString::fromLatin1(kUltimoFechamento);
    sql += comPeriodo ? u" AND E.SEQ > COALESCE(%1, (SELECT MIN(F.SEQ) FROM VD_VBEXTRATO F"
                        " WHERE F.COD_EMP = E.COD_EMP AND F.COD_VEND = E.COD_VEND))"_s.arg(ultimo)
                      : u" AND E.SEQ >= COALESCE(%1, 0)"_s.arg(ultimo);
    filtraContaPeriodo(sql, params, a.PCOD_CONTA, a.PDT_INICIAL, a.PDT_FINAL);
    if (r == Recorte::Cliente)
        sql += u" AND O.COD_CLI = ?"_s;
    else if (r == Recorte::Produto)
        sql += u" AND E.COD_PROD = ?"_s;
    else if (r == Recorte::Classe)
        sql += u" AND P.CLASSE = ?"_s;
    if (r != Recorte::Nenhum)
        params << codigo;
    sql += u" ORDER BY E.SEQ"_s;
    QSqlQuery q = db.exec(sql, params);
    return db::RowSet::fromQuery(q);
}

} // namespace

QVariant CodigoContaVerba(const QString &textoConta)
{
    const QString t = textoConta.trimmed();
    return t.isEmpty() ? QVariant() : QVariant(t.left(1).toUpper());
}

db::RowSet SP_ERP_VBREL_ANALIT_ULTFECHTO(db::Database &db,
                                         const SP_ERP_VBREL_ANALIT_ULTFECHTO_Args &a)
{
    return analitico(db, a, Recorte::Nenhum, 0);
}

db::RowSet SP_ERP_VBREL_ANALIT_ULTFECHTO_POR_CLI(db::Database &db,
                                                 const SP_ERP_VBREL_ANALIT_ULTFECHTO_Args &a,
                                                 int PCOD_CLI)
{
    return analitico(db, a, Recorte::Cliente, PCOD_CLI);
}

db::RowSet SP_ERP_VBREL_ANALIT_ULTFECHTO_POR_PROD(db::Database &db,
                                                  const SP_ERP_VBREL_ANALIT_ULTFECHTO_Args &a,
                                                  int PCOD_PROD)
{
    return analitico(db, a, Recorte::Produto, PCOD_PROD);
}

db::RowSet SP_ERP_VBREL_ANALIT_ULTFECHTO_POR_CLASSE(db::Database &db,
                                                    const SP_ERP_VBREL_ANALIT_ULTFECHTO_Args &a,
                                                    int PCOD_CLASSE)
{
    return analitico(db, a, Recorte::Classe, PCOD_CLASSE);
}

db::RowSet PRC_AFVC_CONS_VBCOMERCIAL_SINT_II(db::Database &db, int PCOD_EMP,
                                             const QVariant &PCOD_CONTA,
                                             std::optional<QDate> PDT_INICIAL,
                                             std::optional<QDate> PDT_FINAL)
{
    QString soma = u"SELECT SUM(E.VLR_MOVTO) FROM VD_VBEXTRATO E WHERE E.COD_EMP = S.COD_EMP"
                   " AND E.COD_VEND = S.COD_VEND AND E.SEQ > COALESCE(F.SEQ, 0)"
                   " AND COALESCE(E.STATUS, '0') <> 'C'"_s;
    QVariantList params;
    filtraContaPeriodo(soma, params, PCOD_CONTA, PDT_INICIAL, PDT_FINAL);
    const QString sql =
        u"SELECT S.COD_VEND, S.NOME, F.DATA AS DT_ULT_FECHTO,"
        " COALESCE(F.VLR_MOVTO, 0) AS SALDO_ULT_FECHTO,"
        " COALESCE(F.VLR_MOVTO, 0) + COALESCE((%1), 0) AS SALDO_ATUAL"
        " FROM VD_VENDEDOR S LEFT JOIN VD_VBEXTRATO F ON F.COD_EMP = S.COD_EMP"
        " AND F.COD_VEND = S.COD_VEND AND F.TIPO = 'F' AND F.SEQ = (SELECT MAX(X.SEQ) FROM"
        " VD_VBEXTRATO X WHERE X.COD_EMP = S.COD_EMP AND X.COD_VEND = S.COD_VEND AND"
        " X.TIPO = 'F') WHERE S.COD_EMP = ? ORDER BY S.NOME, S.COD_VEND"_s.arg(soma);
    QSqlQuery q = db.exec(sql, params << PCOD_EMP);
    return db::RowSet::fromQuery(q);
}

double SaldoAnteriorAnaliticoVerba(db::Database &db, int company, int seller, bool porConta,
                                   const QVariant &conta, const QDate &inicio)
{
    int referencia = UltimoFechamentoVerba(db, company, seller);
    if (referencia == 0) {
        if (!porConta)
            return 0;
        referencia = db.scalar(u"SELECT MIN(SEQ) FROM VD_VBEXTRATO WHERE COD_EMP = ? AND"
                               " COD_VEND = ?"_s,
                               {company, seller})
                         .toInt();
        if (referencia == 0)
            return 0;
    }
    QSqlQuery r = db.exec(u"SELECT VLR_MOVTO, COD_CONTA FROM VD_VBEXTRATO WHERE COD_EMP = ? AND"
                          " SEQ = ?"_s,
                          {company, referencia});
    double saldo = 0;
    if (r.next() && (!porConta || todasContas(conta) || r.value(1).toString() == conta.toString()))
        saldo = r.value(0).toDouble();
    if (!porConta || !inicio.isValid())
        return saldo;
    QString sql = u"SELECT SUM(E.VLR_MOVTO) FROM VD_VBEXTRATO E WHERE E.COD_EMP = ? AND"
                  " E.COD_VEND = ? AND E.SEQ > ? AND E.DATA < ?"
                  " AND COALESCE(E.STATUS, '0') <> 'C'"_s;
    QVariantList params{company, seller, referencia, inicio};
    filtraContaPeriodo(sql, params, conta, std::nullopt, std::nullopt);
    return saldo + db.scalar(sql, params).toDouble();
}

db::RowSet PesquisaClientesExtratoVerba(db::Database &db, int company, int seller,
                                        std::optional<int> codigo, const QString &nome)
{
    QString sql = u"SELECT DISTINCT C.COD_CLI, C.NOME_FANTASIA FROM VD_VBEXTRATO E"
                  " JOIN PV_PEDIDO O ON O.COD_EMP = E.COD_EMP AND O.COD_DIV = E.COD_FIL_VDA"
                  " AND O.COD_PED = E.COD_PEDVDA AND O.COD_VEND = E.COD_VEND"
                  " JOIN TCLIENTES C ON C.COD_EMP = O.COD_EMP AND C.COD_CLI = O.COD_CLI"
                  " WHERE E.COD_EMP = ?"_s;
    QVariantList params{company};
    if (seller > 0) {
        sql += u" AND E.COD_VEND = ?"_s;
        params << seller;
    }
    sql += u" AND E.SEQ >= COALESCE(%1, 0)"_s.arg(QString::fromLatin1(kUltimoFechamento));
    if (codigo) {
        sql += u" AND C.COD_CLI = ?"_s;
        params << *codigo;
    } else if (!nome.trimmed().isEmpty()) {
        sql += u" AND UPPER(C.NOME_FANTASIA)"_s + db::likeOperator();
        params << db::likeContains(nome.trimmed().toUpper());
    }
    sql += u" ORDER BY C.NOME_FANTASIA, C.COD_CLI"_s;
    QSqlQuery q = db.exec(sql, params);
    return db::RowSet::fromQuery(q);
}

namespace {

QString valor(double v)
{
    return formatFloat(u"#,##0.00"_s, v);
}

QString linhaVendedor(const FiltroRelatorioVerba &f)
{
    return f.vendedor > 0 ? u"Vendedor: "_s + f.nomeVendedor : u"Vendedor: TODOS"_s;
}

QString texto(const QVariant &v)
{
    return v.isNull() ? QString() : v.toString().trimmed();
}

} // namespace

ExtratoVerbaImpresso MontaExtratoSinteticoVerba(db::Database &db, int company,
                                                const FiltroRelatorioVerba &f)
{
    ExtratoVerbaImpresso e;
    e.titulo = u"[ Extrato Sintético ]"_s;
    e.vendedor = linhaVendedor(f);
    e.colunas = {u"Data"_s, u"Vlr. Entrada"_s, u"Vlr. Saída"_s, u"Saldo"_s};
    const db::RowSet dias = SP_ERP_CONSVBCOMERCIAL_SINT_ULTFECHTO(db, company, f.vendedor);
    double saldo = 0;
    for (int i = 0; i < dias.size(); ++i) {
        const double entrada = dias.value(i, u"VLR_ENTRADA"_s).toDouble();
        const double saida = dias.value(i, u"VLR_SAIDA"_s).toDouble();
        if (i == 0)
            saldo = dias.value(i, u"VLR_SALDO"_s).toDouble();
        saldo = ArredondaValor(saldo + entrada + saida, 2);
        e.linhas << QStringList{db::toDate(dias.value(i, u"DATA"_s)).toString(u"dd/MM/yyyy"_s),
                                valor(entrada), valor(saida), valor(saldo)};
    }
    e.saldoAnterior = valor(dias.value(0, u"VLR_SALDO"_s).toDouble());
    e.saldoAtual = valor(saldo);
    return e;
}

ExtratoVerbaImpresso MontaExtratoAnaliticoVerba(db::Database &db, int company,
                                                const FiltroRelatorioVerba &f)
{
    ExtratoVerbaImpresso e;
    e.titulo = u"[ Extrato Analítico ]"_s;
    e.vendedor = linhaVendedor(f);
    e.colunas = {u"Data"_s, u"Vlr. Movto"_s, u"Fil."_s, u"Num."_s,  u"Fil."_s,  u"Num."_s,
                 u"Tipo"_s, u"Cliente"_s,    u"It."_s,  u"Prod."_s, u"Saldo"_s, u"Evento"_s};
    const QVariant conta = f.porConta ? CodigoContaVerba(f.textoConta) : QVariant();
    const double anterior =
        SaldoAnteriorAnaliticoVerba(db, company, f.vendedor, f.porConta, conta, f.inicio);
    e.saldoAnterior = valor(anterior);
    SP_ERP_VBREL_ANALIT_ULTFECHTO_Args a{
        .PCOD_EMP = company, .PCOD_VEND = f.vendedor, .PCOD_CONTA = conta};
    if (f.porConta) {
        a.PDT_INICIAL = f.inicio;
        a.PDT_FINAL = f.fim;
    }
    const db::RowSet r = SP_ERP_VBREL_ANALIT_ULTFECHTO(db, a);
    double saldo = f.porConta ? anterior : 0;
    for (int i = 0; i < r.size(); ++i) {
        const auto campo = [&](const char *nome) {
            return texto(r.value(i, QString::fromLatin1(nome)));
        };
        saldo = ArredondaValor(saldo + r.value(i, u"VLR_MOVTO"_s).toDouble(), 2);
        const QString produto = (campo("COD_PROD") + u" "_s + campo("DESCRICAO")).trimmed();
        e.linhas << QStringList{db::toDate(r.value(i, u"DATA"_s)).toString(u"dd/MM/yyyy"_s),
                                valor(r.value(i, u"VLR_MOVTO"_s).toDouble()),
                                campo("COD_FIL_VDA"),
                                campo("COD_PEDVDA"),
                                campo("COD_FIL_MOVTO"),
                                campo("COD_MOV"),
                                campo("TIPO_NAME"),
                                campo("NOME_FANTASIA"),
                                campo("ITEM"),
                                produto,
                                valor(saldo),
                                campo("DESC_EVENT")};
    }
    e.saldoAtual = valor(saldo);
    return e;
}

} // namespace tarvo::payables
