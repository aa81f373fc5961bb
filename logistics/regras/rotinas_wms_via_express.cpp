#include "logistics/regras/rotinas_wms_via_express.h"

#include "framework/db/database.h"
#include "framework/db/dialect.h"
#include "framework/db/routines.h"
#include "framework/db/ry_application_context.h"

#include <QSqlQuery>
#include <QSysInfo>

#include <algorithm>

namespace tarvo::logistics {

using namespace Qt::StringLiterals;

namespace {

using db::RoutineContext;

// What the branch's parameter row says, and what every row carries.
struct Comum {
    bool temParametros = false;
    QDateTime dataInicial;
    QStringList situacoes;
    bool enviaEan = false;
    QString cnpjFilial;
    QString usuario;
    QDateTime agora;
    QString maquina;
};

Comum leComum(RoutineContext &ctx)
{
    db::Database &db = ctx.db();
    const QVariant empresa = ctx.param(u"@PCOD_EMP"_s);
    const QVariant filial = ctx.param(u"@PCOD_DIV"_s);
    Comum c;
    QSqlQuery q = db.exec(u"SELECT DATA_INICIAL, PEDIDO_ABERTO, PEDIDO_SEPARACAO,"
                          " PEDIDO_EMPROCESSO, ENVIA_EAN FROM LG_PARAM_WMS_VIA_EXPRESS"
                          " WHERE COD_EMP = ? AND COD_DIV = ?"_s,
                          {empresa, filial});
    if (q.next()) {
        c.temParametros = true;
        c.dataInicial = db::toDateTime(q.value(0));
        const auto marcado = [&](int i) { return q.value(i).toString().trimmed() == u"S"_s; };
        if (marcado(1))
            c.situacoes << u"A"_s;
        if (marcado(2))
            c.situacoes << u"S"_s;
        if (marcado(3))
            c.situacoes << u"P"_s;
        c.enviaEan = marcado(4);
    }
    q.finish();
    c.cnpjFilial =
        db.scalar(u"SELECT CNPJ FROM TDIVISAO WHERE COD_EMP = ? AND COD_DIV = ?"_s, {empresa, filial})
            .toString()
            .trimmed();
    c.usuario = db::currentNickname();
    c.agora = db.serverDateTime();
    c.maquina = QSysInfo::machineHostName().left(40);
    return c;
}

// The columns every warehouse row of the lists ends with.
const QStringList kControle = {u"USUARIO_LOG"_s, u"OPERACAO"_s, u"DATAOPERACAO"_s,
                               u"IPMAQUINA"_s,   u"SIS_ORIGEM"_s, u"SIS_DESTINO"_s,
                               u"SIS_STATUS"_s,  u"SIS_ERRO"_s,   u"TIPO_OCORR"_s};

QStringList livres(const QList<int> &exceto = {})
{
    QStringList l;
    for (int i = 1; i <= 10; ++i)
        if (!exceto.contains(i))
            l << u"LIVRE%1"_s.arg(i, 2, 10, QLatin1Char('0'));
    return l;
}

QVariantList controle(const Comum &c, const QString &operacao)
{
    return {c.usuario, operacao, c.agora, c.maquina, u"ERP"_s, u"WMS"_s, 0, QString(), 0};
}

QVariantList vazios(int n)
{
    QVariantList l;
    for (int i = 0; i < n; ++i)
        l << QString();
    return l;
}

QString texto(const QVariant &v)
{
    return v.toString().trimmed();
}

QString estado(const QVariant &v)
{
    return v.toString().trimmed().left(1);
}

// Keeps only the rows of the state asked for, when one is.
void filtraEstado(RoutineContext &ctx, db::RowSet &rows)
{
    const QString flag = ctx.param(u"@PFLAG_INTEGRADO"_s).toString().trimmed();
    if (flag.isEmpty())
        return;
    const qsizetype c = rows.requireColumn(u"INTEGRADO"_s);
    QList<QVariantList> ficam;
    for (const QVariantList &r : std::as_const(rows.rows))
        if (r.value(c).toString().trimmed() == flag)
            ficam << r;
    rows.rows = ficam;
}

void produtos(RoutineContext &ctx)
{
    db::Database &db = ctx.db();
    const Comum c = leComum(ctx);
    db::RowSet rows;
    rows.columns = QStringList{u"ID"_s,           u"PARTNUMBER"_s,   u"DESCRICAO"_s,
                               u"UNIDADE"_s,      u"BARCODE13"_s,    u"BARCODE128"_s,
                               u"CLASSIFICACAO_FISCAL"_s, u"CNPJFILIAL"_s, u"CNPJCLIENTE"_s,
                               u"CNPJFABRICANTE"_s, u"OBS"_s} +
                   kControle + livres() +
                   QStringList{u"INTEGRADO"_s, u"RETORNO_WMS"_s, u"COD_RETORNO_WMS"_s,
                               u"DT_ALTERA"_s, u"DATA_INTEGRACAO"_s};
    QSqlQuery q = db.exec(
        u"SELECT P.COD_PROD, P.DESCRICAO, P.UNID, P.CODBARRAS, P.CLASSFISCAL, P.OBS, P.DT_ALTERA,"
        " L.INTEGRADO, L.RETORNO_WMS, L.COD_RETORNO_WMS, L.DATA_INTEGRACAO"
        " FROM CE_PRODUTOS P LEFT JOIN LG_PARCEIROS_WMS_PRODUTOS L ON L.COD_EMP = P.COD_EMP"
        " AND L.ID_INTEGRACAO = P.COD_PROD"
        " WHERE P.COD_EMP = ? AND P.DT_DESATIVACAO IS NULL ORDER BY P.COD_PROD"_s,
        {ctx.param(u"@PCOD_EMP"_s)});
    while (q.next()) {
        const QDateTime alterado = db::toDateTime(q.value(6));
        const QDateTime integrado = db::toDateTime(q.value(10));
        QString situacao = estado(q.value(7));
        if (situacao == u"S"_s && alterado.isValid() && integrado.isValid() && alterado > integrado)
            situacao.clear();
        rows.rows << (QVariantList{q.value(0).toInt(), QString::number(q.value(0).toInt()),
                                   texto(q.value(1)), texto(q.value(2)),
                                   c.enviaEan ? texto(q.value(3)) : QString(), QString(),
                                   texto(q.value(4)), c.cnpjFilial, c.cnpjFilial, QString(),
                                   texto(q.value(5))} +
                      controle(c, q.value(7).isNull() ? u"INCLUSAO"_s : u"ALTERACAO"_s) +
                      vazios(10) +
                      QVariantList{situacao, q.value(8), q.value(9), q.value(6), q.value(10)});
    }
    q.finish();
    filtraEstado(ctx, rows);
    ctx.addResultSet(std::move(rows));
}

const QStringList kColunasEntidade = {
    u"ID"_s,          u"TIPOPESSOA"_s,  u"CNPJ"_s,       u"RAZAO"_s,        u"FANTASIA"_s,
    u"ENDERECO"_s,    u"NUMERO"_s,      u"COMPLEMENTO"_s, u"BAIRRO"_s,      u"CIDADE"_s,
    u"ESTADO"_s,      u"CEP"_s,         u"FONE1"_s,      u"FONE2"_s,        u"FAX"_s,
    u"CELULAR"_s,     u"CONTATO"_s,     u"EMAIL"_s,      u"IE"_s,           u"OBSERVACOES"_s,
    u"CNPJFILIAL"_s,  u"STATUSCLI"_s,   u"STATUSDEST"_s, u"STATUSFORN"_s,   u"STATUSFABR"_s,
    u"STATUSTRANSP"_s};

// One kind of party: customers or suppliers, their columns in kColunasEntidade's order (from
// TIPOPESSOA to OBSERVACOES), the change date and the state.
void entidadesDe(RoutineContext &ctx, const Comum &c, bool clientes, db::RowSet &rows)
{
    const QString sql =
        clientes
            ? u"SELECT E.COD_CLI, E.PESSOA_FJ, E.CNPJ, E.RAZAO_SOCIAL, E.NOME_FANTASIA, E.ENDERECO,"
              " E.NUMERO, E.COMPLEMENTO, E.BAIRRO, CI.DESCRICAO, E.UF, E.CEP, E.TELEFONES, '',"
              " E.FAX, E.CELULAR, E.CONTATO, E.EMAIL, E.IE, E.OBS, E.DT_ALTERACAO,"
              " L.INTEGRADO, L.RETORNO_WMS, L.COD_RETORNO_WMS, L.DATA_INTEGRACAO"
              " FROM TCLIENTES E LEFT JOIN TCIDADES CI ON CI.COD_EMP = E.COD_EMP"
              " AND CI.COD_CID = E.CIDADE"
              " LEFT JOIN LG_PARCEIROS_WMS_ENTIDADES L ON L.COD_EMP = E.COD_EMP"
              " AND L.ID_INTEGRACAO = 'C' || CAST(E.COD_CLI AS VARCHAR(12))"
              " WHERE E.COD_EMP = ? AND COALESCE(E.ATIVO, 'S') <> 'N' ORDER BY E.COD_CLI"_s
            : u"SELECT E.COD_FORN, E.PESSOA, E.CNPJ, E.RAZAO_SOCIAL, E.FANTASIA, E.ENDERECO,"
              " E.NUMERO, E.COMPLEMENTO, E.BAIRRO, CI.DESCRICAO, E.UF, E.CEP, E.TELEFONES, '',"
              " E.FAX, '', '', E.EMAIL, E.IE, E.OBS, E.DT_ALTERACAO,"
              " L.INTEGRADO, L.RETORNO_WMS, L.COD_RETORNO_WMS, L.DATA_INTEGRACAO"
              " FROM TFORNECEDOR E LEFT JOIN TCIDADES CI ON CI.COD_EMP = E.COD_EMP"
              " AND CI.COD_CID = E.CIDADE"
              " LEFT JOIN LG_PARCEIROS_WMS_ENTIDADES L ON L.COD_EMP = E.COD_EMP"
              " AND L.ID_INTEGRACAO = 'F' || CAST(E.COD_FORN AS VARCHAR(12))"
              " WHERE E.COD_EMP = ? AND COALESCE(E.ATIVO, 'S') <> 'N' ORDER BY E.COD_FORN"_s;
    QSqlQuery q = ctx.db().exec(sql, {ctx.param(u"@PCOD_EMP"_s)});
    while (q.next()) {
        QVariantList r{(clientes ? u"C"_s : u"F"_s) + QString::number(q.value(0).toInt())};
        for (int i = 1; i <= 19; ++i)
            r << texto(q.value(i));
        const QString um = u"1"_s, zero = u"0"_s;
        r << c.cnpjFilial << (clientes ? um : zero) << (clientes ? um : zero)
          << (clientes ? zero : um) << zero << zero;
        // The suppliers register keeps its change date as "dd/mm/yyyy" text.
        const QDateTime alterado =
            clientes ? db::toDateTime(q.value(20))
                     : QDateTime(QDate::fromString(texto(q.value(20)), u"dd/MM/yyyy"_s),
                                 QTime(0, 0));
        const QDateTime integrado = db::toDateTime(q.value(24));
        QString situacao = estado(q.value(21));
        if (situacao == u"S"_s && alterado.isValid() && integrado.isValid() &&
            alterado.date() > integrado.date())
            situacao.clear();
        r += controle(c, q.value(21).isNull() ? u"INCLUSAO"_s : u"ALTERACAO"_s);
        QVariantList l = vazios(10);
        l[1] = clientes ? u"CLIENTE"_s : u"FORNECEDOR"_s;
        r += l;
        r << (alterado.isValid() ? QVariant(alterado) : QVariant()) << situacao << q.value(22)
          << q.value(23) << q.value(24);
        rows.rows << r;
    }
}

void entidades(RoutineContext &ctx)
{
    const Comum c = leComum(ctx);
    db::RowSet rows;
    rows.columns = kColunasEntidade + kControle + livres() +
                   QStringList{u"DT_ALTERACAO"_s, u"INTEGRADO"_s, u"RETORNO_WMS"_s,
                               u"COD_RETORNO_WMS"_s, u"DATA_INTEGRACAO"_s};
    entidadesDe(ctx, c, true, rows);
    entidadesDe(ctx, c, false, rows);
    filtraEstado(ctx, rows);
    ctx.addResultSet(std::move(rows));
}

// The pending entries: FROM and WHERE over M (the entry), L (its state) and E (its party), with
// the values to bind.
const QString kIdEntrada =
    u"(CASE WHEN M.CPG = 99 THEN '2' ELSE '1' END || CAST(M.COD_EMP AS VARCHAR(12)) ||"
    " CAST(M.COD_DIV AS VARCHAR(12)) || CAST(M.LANC AS VARCHAR(12)))"_s;

QString entradasPendentes(RoutineContext &ctx, const Comum &c, QVariantList &params)
{
    params << ctx.param(u"@PCOD_EMP"_s) << ctx.param(u"@PCOD_DIV"_s) << c.dataInicial;
    return u" FROM CE_MOVIM_NPROC M"
           " LEFT JOIN LG_PARCEIROS_WMS_ENTRADA L ON L.ID_INTEGRACAO = "_s +
           kIdEntrada +
           u" LEFT JOIN TFORNECEDOR F ON F.COD_EMP = M.COD_EMP AND F.COD_FORN = M.COD_FORN"
           " LEFT JOIN TCLIENTES C ON C.COD_EMP = M.COD_EMP AND C.COD_CLI = M.COD_FORN"
           " WHERE M.COD_EMP = ? AND M.COD_DIV = ? AND M.DATA >= ?"
           " AND (L.ID_INTEGRACAO IS NULL OR L.INTEGRADO = 'N')"_s;
}

QString textoData(const QVariant &v, const QString &formato)
{
    const QDateTime d = db::toDateTime(v);
    return d.isValid() ? d.toString(formato) : QString();
}

void mestreEntradas(RoutineContext &ctx)
{
    const Comum c = leComum(ctx);
    db::RowSet rows;
    rows.columns = QStringList{u"ID"_s,          u"NUMNOTA"_s,      u"SERIE"_s,
                               u"SUBSERIE"_s,    u"CFOP"_s,         u"DT_EMISSAO"_s,
                               u"DT_ENTRADA"_s,  u"HORA"_s,         u"CNPJCLIENTE"_s,
                               u"CNPJFILIAL"_s,  u"CNPJFORNECEDOR"_s, u"CNPJTRANSPORTADORA"_s,
                               u"DIVISAO_NFE"_s, u"VALORTOTAL"_s,   u"OBS"_s,
                               u"OBSLOG"_s,      u"STATUS"_s} +
                   kControle + QStringList{u"LIVRE01"_s, u"LIVRE04"_s} + livres({1, 4}) +
                   QStringList{u"COD_EMITENTE"_s, u"EMITENTE"_s, u"INTEGRADO"_s};
    if (c.temParametros) {
        QVariantList params;
        const QString de = entradasPendentes(ctx, c, params);
        QSqlQuery q = ctx.db().exec(
            u"SELECT "_s + kIdEntrada +
                u", M.DOC, M.SERIE, M.CFOP, M.DT_EMISSAO, M.DATA, M.COD_DIV, M.VR_LV_CONTABIL,"
                " M.OBS, M.LANC, M.COD_FORN, CASE WHEN M.FLAG_CLI_FORN = 'C' THEN C.CNPJ"
                " ELSE F.CNPJ END, CASE WHEN M.FLAG_CLI_FORN = 'C' THEN C.RAZAO_SOCIAL"
                " ELSE F.RAZAO_SOCIAL END, L.INTEGRADO"_s +
                de + u" ORDER BY M.LANC"_s,
            params);
        while (q.next()) {
            const QString situacao = estado(q.value(13));
            rows.rows << (QVariantList{texto(q.value(0)), q.value(1).toInt(), texto(q.value(2)),
                                       QString(), texto(q.value(3)),
                                       textoData(q.value(4), u"dd/MM/yyyy"_s),
                                       textoData(q.value(5), u"dd/MM/yyyy"_s),
                                       textoData(q.value(5), u"HH:mm:ss"_s), c.cnpjFilial,
                                       c.cnpjFilial, texto(q.value(11)), QString(),
                                       QString::number(q.value(6).toInt()), q.value(7),
                                       texto(q.value(8)), QString(), u"0"_s} +
                          controle(c, situacao == u"N"_s ? u"REENVIO"_s : u"INCLUSAO"_s) +
                          QVariantList{u"CE_MOVIM_NPROC"_s, QString::number(q.value(9).toInt())} +
                          vazios(8) +
                          QVariantList{q.value(10).toInt(), texto(q.value(12)), situacao});
        }
    }
    filtraEstado(ctx, rows);
    ctx.addResultSet(std::move(rows));
}

// An item's warehouse id: the document's and the item's number in three digits.
QString idItem(const QVariant &documento, const QVariant &item)
{
    return texto(documento) + u"%1"_s.arg(item.toInt(), 3, 10, QLatin1Char('0'));
}

void itensEntradas(RoutineContext &ctx)
{
    db::Database &db = ctx.db();
    const Comum c = leComum(ctx);
    db::RowSet rows;
    rows.columns = QStringList{u"ID"_s,     u"FK_ENTRADADOCSREC"_s, u"PRODUTO"_s, u"DESCRICAO"_s,
                               u"LOTE"_s,   u"SERIAL"_s,   u"MODELO"_s,  u"QTDE"_s,
                               u"ALIQICMS"_s, u"ALIQIPI"_s, u"VALORUNITARIO"_s, u"NUMNOTA"_s,
                               u"INTEGRADO"_s};
    if (c.temParametros) {
        QVariantList params;
        const QString de = entradasPendentes(ctx, c, params);
        QSqlQuery q = db.exec(
            u"SELECT "_s + kIdEntrada +
                u", I.ITEM, TRIM(I.PRODUTO), PR.DESCRICAO, I.QTD, I.ICMS, I.PERC_IPI, I.VRUNIT,"
                " M.DOC, L.INTEGRADO"_s +
                de.left(de.indexOf(u" WHERE"_s)) +
                u" INNER JOIN CE_MOVIM_ITEM_NPROC I ON I.COD_EMP = M.COD_EMP AND I.LANC = M.LANC"
                " LEFT JOIN CE_PRODUTOS PR ON PR.COD_EMP = I.COD_EMP AND PR.COD_PROD = "_s +
                db.dialect().integerCode(u"TRIM(I.PRODUTO)"_s) + de.mid(de.indexOf(u" WHERE"_s)) +
                u" ORDER BY M.LANC, I.ITEM"_s,
            params);
        while (q.next())
            rows.rows << QVariantList{idItem(q.value(0), q.value(1)), texto(q.value(0)),
                                      texto(q.value(2)), texto(q.value(3)), QString(), QString(),
                                      QString(), q.value(4), q.value(5), q.value(6), q.value(7),
                                      q.value(8).toInt(), estado(q.value(9))};
    }
    filtraEstado(ctx, rows);
    ctx.addResultSet(std::move(rows));
}

// Orders by one column, in C++: an ORDER BY by the order's number would lead the engine through
// the primary key over every order of the company instead of the few pending ones.
void ordena(db::RowSet &rows, const QString &coluna)
{
    const qsizetype c = rows.requireColumn(coluna);
    std::stable_sort(rows.rows.begin(), rows.rows.end(),
                     [c](const QVariantList &a, const QVariantList &b) {
                         const QVariant &x = a.value(c), &y = b.value(c);
                         if (x.typeId() == QMetaType::QString)
                             return x.toString() < y.toString();
                         return x.toLongLong() < y.toLongLong();
                     });
}

const QString kIdSaida =
    u"(CAST(P.COD_EMP AS VARCHAR(12)) || CAST(P.COD_PED AS VARCHAR(12)))"_s;

// The pending orders, as entradasPendentes; nothing when the branch sends no situation.
QString saidasPendentes(RoutineContext &ctx, const Comum &c, QVariantList &params)
{
    params << ctx.param(u"@PCOD_EMP"_s) << ctx.param(u"@PCOD_DIV"_s) << c.dataInicial;
    QStringList marcas;
    for (const QString &s : c.situacoes) {
        marcas << u"?"_s;
        params << s;
    }
    return u" FROM PV_PEDIDO P LEFT JOIN LG_PARCEIROS_WMS_SAIDA L ON L.ID_INTEGRACAO = "_s +
           kIdSaida +
           u" LEFT JOIN TCLIENTES C ON C.COD_EMP = P.COD_EMP AND C.COD_CLI = P.COD_CLI"
           " WHERE P.COD_EMP = ? AND P.COD_DIV = ? AND P.DATA >= ? AND P.SITUACAO IN ("_s +
           marcas.join(u", "_s) + u") AND (L.ID_INTEGRACAO IS NULL OR L.INTEGRADO = 'N')"_s;
}

void mestreSaidas(RoutineContext &ctx)
{
    db::Database &db = ctx.db();
    const Comum c = leComum(ctx);
    db::RowSet rows;
    rows.columns = QStringList{u"ID"_s,          u"NUMNOTA"_s,     u"SERIE"_s,
                               u"DT_EMISSAO"_s,  u"CNPJCLIENTE"_s, u"CNPJDESTINATARIO"_s,
                               u"CNPJFILIAL"_s,  u"CNPJTRANSPORTADORA"_s, u"DIVISAO_NFS"_s,
                               u"PESOTOT"_s,     u"VALORTOT"_s,    u"STATUS"_s,
                               u"OBS"_s} +
                   kControle + QStringList{u"LIVRE01"_s, u"LIVRE04"_s} + livres({1, 4}) +
                   QStringList{u"CROSSDOCKING"_s, u"PLACA"_s, u"COD_DESTINATARIO"_s,
                               u"DESTINATARIO"_s, u"INTEGRADO"_s};
    if (c.temParametros && !c.situacoes.isEmpty()) {
        QVariantList params;
        const QString de = saidasPendentes(ctx, c, params);
        QSqlQuery q = db.exec(
            u"SELECT "_s + kIdSaida +
                u", P.COD_PED, P.DATA, C.CNPJ, P.COD_DIV,"
                " (SELECT COALESCE(SUM(COALESCE(PR.PESO_BRUTO, 0) * COALESCE(I.QTD, 0)), 0)"
                " FROM PV_PED_ITEM I LEFT JOIN CE_PRODUTOS PR ON PR.COD_EMP = I.COD_EMP"
                " AND PR.COD_PROD = "_s +
                db.dialect().integerCode(u"TRIM(I.COD_PROD)"_s) +
                u" WHERE I.COD_EMP = P.COD_EMP AND I.COD_PED = P.COD_PED"
                " AND COALESCE(I.CANCELADO, 'N') <> 'S'),"
                " P.VR_PEDIDO, P.OBS, P.COD_CLI, C.RAZAO_SOCIAL, L.INTEGRADO"_s +
                de,
            params);
        while (q.next()) {
            const QString situacao = estado(q.value(10));
            rows.rows << (QVariantList{texto(q.value(0)), q.value(1).toInt(), QString(),
                                       db::toDateTime(q.value(2)), c.cnpjFilial, texto(q.value(3)),
                                       c.cnpjFilial, QString(),
                                       QString::number(q.value(4).toInt()), q.value(5), q.value(6),
                                       u"0"_s, texto(q.value(7))} +
                          controle(c, situacao == u"N"_s ? u"REENVIO"_s : u"INCLUSAO"_s) +
                          QVariantList{u"PV_PEDIDO"_s, QString::number(q.value(1).toInt())} +
                          vazios(8) +
                          QVariantList{u"N"_s, 0, q.value(8).toInt(), texto(q.value(9)),
                                       situacao});
        }
        ordena(rows, u"NUMNOTA"_s);
    }
    filtraEstado(ctx, rows);
    ctx.addResultSet(std::move(rows));
}

void itensSaidas(RoutineContext &ctx)
{
    db::Database &db = ctx.db();
    const Comum c = leComum(ctx);
    db::RowSet rows;
    rows.columns = QStringList{u"ID"_s,     u"FK_SAIDADOCSREC"_s, u"PRODUTO"_s, u"DESCRICAO"_s,
                               u"LOTE"_s,   u"SERIAL"_s,  u"MODELO"_s,   u"QTDE"_s,
                               u"VALORUNITARIO"_s, u"EH_KIT"_s, u"NUMNOTA"_s, u"INTEGRADO"_s};
    if (c.temParametros && !c.situacoes.isEmpty()) {
        QVariantList params;
        const QString de = saidasPendentes(ctx, c, params);
        const qsizetype onde = de.indexOf(u" WHERE"_s);
        QSqlQuery q = db.exec(
            u"SELECT "_s + kIdSaida +
                u", I.ITEM, TRIM(I.COD_PROD), PR.DESCRICAO, I.QTD, I.VR_UNIT, P.COD_PED,"
                " L.INTEGRADO"_s +
                de.left(onde) +
                u" INNER JOIN PV_PED_ITEM I ON I.COD_EMP = P.COD_EMP AND I.COD_PED = P.COD_PED"
                " LEFT JOIN CE_PRODUTOS PR ON PR.COD_EMP = I.COD_EMP AND PR.COD_PROD = "_s +
                db.dialect().integerCode(u"TRIM(I.COD_PROD)"_s) + de.mid(onde) +
                u" AND COALESCE(I.CANCELADO, 'N') <> 'S'"_s,
            params);
        while (q.next())
            rows.rows << QVariantList{idItem(q.value(0), q.value(1)), texto(q.value(0)),
                                      texto(q.value(2)), texto(q.value(3)), QString(), QString(),
                                      QString(), q.value(4), q.value(5), u"N"_s,
                                      q.value(6).toInt(), estado(q.value(7))};
        ordena(rows, u"ID"_s);
        ordena(rows, u"NUMNOTA"_s);
    }
    filtraEstado(ctx, rows);
    ctx.addResultSet(std::move(rows));
}

// ------------------------------------------------------------------------------ the logs

QVariant retorno(const RoutineContext &ctx)
{
    const QVariant v = ctx.param(u"@PRETORNO_WMS"_s);
    if (v.isNull())
        return QVariant(QMetaType::fromType<QString>());
    return v.toString().left(300);
}

QVariant codigoRetorno(const RoutineContext &ctx)
{
    const QVariant v = ctx.param(u"@PCOD_RETORNO_WMS"_s);
    if (v.isNull() || v.toString().trimmed().isEmpty())
        return QVariant(QMetaType::fromType<int>());
    return v.toInt();
}

void grava(RoutineContext &ctx, const QString &tabela, const QStringList &chaves,
           const QStringList &colunas, const QVariantList &valores)
{
    const QStringList todas = colunas + QStringList{u"INTEGRADO"_s, u"COD_RETORNO_WMS"_s,
                                                    u"RETORNO_WMS"_s, u"DATA_INTEGRACAO"_s,
                                                    u"USUARIO"_s};
    db::Database &db = ctx.db();
    db.write(db.dialect().upsertSql(tabela, chaves, todas),
             valores + QVariantList{ctx.param(u"@PINTEGRADO"_s).toString().trimmed().left(1),
                                    codigoRetorno(ctx), retorno(ctx), db.serverDateTime(),
                                    ctx.param(u"@PUSUARIO"_s).toString().trimmed().left(30)});
}

void logProduto(RoutineContext &ctx)
{
    grava(ctx, u"LG_PARCEIROS_WMS_PRODUTOS"_s, {u"COD_EMP"_s, u"ID_INTEGRACAO"_s},
          {u"COD_EMP"_s, u"ID_INTEGRACAO"_s},
          {ctx.param(u"@PCOD_EMP"_s).toInt(), ctx.param(u"@PID_INTEGRACAO"_s).toInt()});
}

void logEntidade(RoutineContext &ctx)
{
    grava(ctx, u"LG_PARCEIROS_WMS_ENTIDADES"_s, {u"COD_EMP"_s, u"ID_INTEGRACAO"_s},
          {u"COD_EMP"_s, u"ID_INTEGRACAO"_s, u"TAB_RELACAO"_s},
          {ctx.param(u"@PCOD_EMP"_s).toInt(), texto(ctx.param(u"@PID_INTEGRACAO"_s)),
           texto(ctx.param(u"@PTAB_RELACAO"_s))});
}

void logEntrada(RoutineContext &ctx)
{
    const QVariant relacao = ctx.param(u"@PID_RELACAO"_s);
    grava(ctx, u"LG_PARCEIROS_WMS_ENTRADA"_s, {u"ID_INTEGRACAO"_s},
          {u"ID_INTEGRACAO"_s, u"COD_EMP"_s, u"TAB_RELACAO"_s, u"ID_RELACAO"_s},
          {texto(ctx.param(u"@PID_INTEGRACAO"_s)), ctx.param(u"@PCOD_EMP"_s).toInt(),
           texto(ctx.param(u"@PTAB_RELACAO"_s)),
           relacao.isNull() ? QVariant(QMetaType::fromType<int>()) : QVariant(relacao.toInt())});
}

void logSaida(RoutineContext &ctx)
{
    grava(ctx, u"LG_PARCEIROS_WMS_SAIDA"_s, {u"ID_INTEGRACAO"_s},
          {u"ID_INTEGRACAO"_s, u"COD_EMP"_s, u"TAB_RELACAO"_s, u"ID_RELACAO"_s},
          {texto(ctx.param(u"@PID_INTEGRACAO"_s)), ctx.param(u"@PCOD_EMP"_s).toInt(),
           texto(ctx.param(u"@PTAB_RELACAO"_s)), texto(ctx.param(u"@PID_RELACAO"_s))});
}

db::RoutineParameter p(const char16_t *nome, QMetaType::Type tipo)
{
    return {QString::fromUtf16(nome), tipo, false};
}

} // namespace

void registerWMSViaExpressRoutines()
{
    const QList<db::RoutineParameter> filial = {p(u"@PCOD_EMP", QMetaType::Int),
                                                p(u"@PCOD_DIV", QMetaType::Int)};
    const QList<db::RoutineParameter> comFlag =
        filial + QList<db::RoutineParameter>{p(u"@PFLAG_INTEGRADO", QMetaType::QString)};
    db::registerRoutine({u"PRC_ERP_PRODUTOS_WMS_VIAEXPRESS"_s, filial, produtos});
    db::registerRoutine({u"PRC_ERP_ENTIDADES_WMS_VIAEXPRESS"_s, filial, entidades});
    db::registerRoutine({u"PRC_ERP_NFENT_MESTRE_WMS_VIAEXPRESS"_s, comFlag, mestreEntradas});
    db::registerRoutine({u"PRC_ERP_NFENT_ITENS_WMS_VIAEXPRESS"_s, comFlag, itensEntradas});
    db::registerRoutine({u"PRC_ERP_NFSAI_MESTRE_WMS_VIAEXPRESS"_s, comFlag, mestreSaidas});
    db::registerRoutine({u"PRC_ERP_NFSAI_ITENS_WMS_VIAEXPRESS"_s, comFlag, itensSaidas});

    const QList<db::RoutineParameter> log = {
        p(u"@PCOD_EMP", QMetaType::Int),        p(u"@PID_INTEGRACAO", QMetaType::QVariant),
        p(u"@PUSUARIO", QMetaType::QString),    p(u"@PCOD_RETORNO_WMS", QMetaType::QVariant),
        p(u"@PRETORNO_WMS", QMetaType::QString), p(u"@PINTEGRADO", QMetaType::QString)};
    const QList<db::RoutineParameter> tabela = {p(u"@PTAB_RELACAO", QMetaType::QString)};
    const QList<db::RoutineParameter> relacao = {p(u"@PID_RELACAO", QMetaType::QVariant)};
    db::registerRoutine({u"PRC_ERP_PRODUTOS_LOGWMS"_s, log, logProduto});
    db::registerRoutine({u"PRC_ERP_ENTIDADES_LOGWMS"_s, log + tabela, logEntidade});
    db::registerRoutine({u"PRC_ERP_NFENT_MESTRE_LOGWMS"_s, log + tabela + relacao, logEntrada});
    db::registerRoutine({u"PRC_ERP_SAIDAS_MESTRE_LOGWMS"_s, log + tabela + relacao, logSaida});
}

} // namespace tarvo::logistics
