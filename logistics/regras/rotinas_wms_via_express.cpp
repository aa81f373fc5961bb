#include "logistics/regras/rotinas_wms_via_express.h"

#include "framework/db/database.h"
#include "framework/db/dialect.h"
#include "framework/db/ry_application_context.h"
#include "framework/db/transaction.h"

#include <QSqlQuery>
#include <QSysInfo>

#include <algorithm>
#include <optional>

namespace tarvo::logistics {

using namespace Qt::StringLiterals;

namespace {

// What a list is asked for: the company and branch, and the state kept (blank: every one).
struct Selecao {
    db::Database &db;
    int PCOD_EMP = 0;
    int PCOD_DIV = 0;
    QString PFLAG_INTEGRADO;
};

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

Comum leComum(const Selecao &sel)
{
    db::Database &db = sel.db;
    const QVariant empresa = sel.PCOD_EMP;
    const QVariant filial = sel.PCOD_DIV;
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
void filtraEstado(const Selecao &sel, db::RowSet &rows)
{
    const QString flag = sel.PFLAG_INTEGRADO.trimmed();
    if (flag.isEmpty())
        return;
    const qsizetype c = rows.requireColumn(u"INTEGRADO"_s);
    QList<QVariantList> ficam;
    for (const QVariantList &r : std::as_const(rows.rows))
        if (r.value(c).toString().trimmed() == flag)
            ficam << r;
    rows.rows = ficam;
}

db::RowSet produtos(const Selecao &sel)
{
    db::Database &db = sel.db;
    const Comum c = leComum(sel);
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
        {sel.PCOD_EMP});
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
    filtraEstado(sel, rows);
    return rows;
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
void entidadesDe(const Selecao &sel, const Comum &c, bool clientes, db::RowSet &rows)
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
    QSqlQuery q = sel.db.exec(sql, {sel.PCOD_EMP});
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

db::RowSet entidades(const Selecao &sel)
{
    const Comum c = leComum(sel);
    db::RowSet rows;
    rows.columns = kColunasEntidade + kControle + livres() +
                   QStringList{u"DT_ALTERACAO"_s, u"INTEGRADO"_s, u"RETORNO_WMS"_s,
                               u"COD_RETORNO_WMS"_s, u"DATA_INTEGRACAO"_s};
    entidadesDe(sel, c, true, rows);
    entidadesDe(sel, c, false, rows);
    filtraEstado(sel, rows);
    return rows;
}

// The pending entries: FROM and WHERE over M (the entry), L (its state) and E (its party), with
// the values to bind.
const QString kIdEntrada =
    u"(CASE WHEN M.CPG = 99 THEN '2' ELSE '1' END || CAST(M.COD_EMP AS VARCHAR(12)) ||"
    " CAST(M.COD_DIV AS VARCHAR(12)) || CAST(M.LANC AS VARCHAR(12)))"_s;

QString entradasPendentes(const Selecao &sel, const Comum &c, QVariantList &params)
{
    params << sel.PCOD_EMP << sel.PCOD_DIV << c.dataInicial;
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

db::RowSet mestreEntradas(const Selecao &sel)
{
    const Comum c = leComum(sel);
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
        const QString de = entradasPendentes(sel, c, params);
        QSqlQuery q = sel.db.exec(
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
    filtraEstado(sel, rows);
    return rows;
}

// An item's warehouse id: the document's and the item's number in three digits.
QString idItem(const QVariant &documento, const QVariant &item)
{
    return texto(documento) + u"%1"_s.arg(item.toInt(), 3, 10, QLatin1Char('0'));
}

db::RowSet itensEntradas(const Selecao &sel)
{
    db::Database &db = sel.db;
    const Comum c = leComum(sel);
    db::RowSet rows;
    rows.columns = QStringList{u"ID"_s,     u"FK_ENTRADADOCSREC"_s, u"PRODUTO"_s, u"DESCRICAO"_s,
                               u"LOTE"_s,   u"SERIAL"_s,   u"MODELO"_s,  u"QTDE"_s,
                               u"ALIQICMS"_s, u"ALIQIPI"_s, u"VALORUNITARIO"_s, u"NUMNOTA"_s,
                               u"INTEGRADO"_s};
    if (c.temParametros) {
        QVariantList params;
        const QString de = entradasPendentes(sel, c, params);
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
    filtraEstado(sel, rows);
    return rows;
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
QString saidasPendentes(const Selecao &sel, const Comum &c, QVariantList &params)
{
    params << sel.PCOD_EMP << sel.PCOD_DIV << c.dataInicial;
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

db::RowSet mestreSaidas(const Selecao &sel)
{
    db::Database &db = sel.db;
    const Comum c = leComum(sel);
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
        const QString de = saidasPendentes(sel, c, params);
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
    filtraEstado(sel, rows);
    return rows;
}

db::RowSet itensSaidas(const Selecao &sel)
{
    db::Database &db = sel.db;
    const Comum c = leComum(sel);
    db::RowSet rows;
    rows.columns = QStringList{u"ID"_s,     u"FK_SAIDADOCSREC"_s, u"PRODUTO"_s, u"DESCRICAO"_s,
                               u"LOTE"_s,   u"SERIAL"_s,  u"MODELO"_s,   u"QTDE"_s,
                               u"VALORUNITARIO"_s, u"EH_KIT"_s, u"NUMNOTA"_s, u"INTEGRADO"_s};
    if (c.temParametros && !c.situacoes.isEmpty()) {
        QVariantList params;
        const QString de = saidasPendentes(sel, c, params);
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
    filtraEstado(sel, rows);
    return rows;
}

// ------------------------------------------------------------------------------ the logs

// The columns every log writes after its own: the state, the partner's code and text (the first
// 300 characters), the server's time and the user.
QVariantList estadoDoLog(db::Database &db, const QString &PINTEGRADO,
                         std::optional<int> PCOD_RETORNO_WMS,
                         const std::optional<QString> &PRETORNO_WMS, const QString &PUSUARIO)
{
    return {PINTEGRADO.trimmed().left(1),
            PCOD_RETORNO_WMS ? QVariant(*PCOD_RETORNO_WMS) : QVariant(QMetaType::fromType<int>()),
            PRETORNO_WMS ? QVariant(PRETORNO_WMS->left(300))
                         : QVariant(QMetaType::fromType<QString>()),
            db.serverDateTime(), PUSUARIO.trimmed().left(30)};
}

void grava(db::Database &db, const QString &tabela, const QStringList &chaves,
           const QStringList &colunas, const QVariantList &valores, const QVariantList &estado)
{
    const QStringList todas = colunas + QStringList{u"INTEGRADO"_s, u"COD_RETORNO_WMS"_s,
                                                    u"RETORNO_WMS"_s, u"DATA_INTEGRACAO"_s,
                                                    u"USUARIO"_s};
    db::Transaction tx(db);
    db.write(db.dialect().upsertSql(tabela, chaves, todas), valores + estado);
    tx.commit();
}

} // namespace

std::optional<int> CodigoRetornoWMS(const QVariant &codigo)
{
    if (codigo.isNull() || codigo.toString().trimmed().isEmpty())
        return std::nullopt;
    return codigo.toInt();
}

db::RowSet PRC_ERP_PRODUTOS_WMS_VIAEXPRESS(db::Database &db, int PCOD_EMP, int PCOD_DIV)
{
    return produtos({db, PCOD_EMP, PCOD_DIV, {}});
}

db::RowSet PRC_ERP_ENTIDADES_WMS_VIAEXPRESS(db::Database &db, int PCOD_EMP, int PCOD_DIV)
{
    return entidades({db, PCOD_EMP, PCOD_DIV, {}});
}

db::RowSet PRC_ERP_NFENT_MESTRE_WMS_VIAEXPRESS(db::Database &db, int PCOD_EMP, int PCOD_DIV,
                                               const QString &PFLAG_INTEGRADO)
{
    return mestreEntradas({db, PCOD_EMP, PCOD_DIV, PFLAG_INTEGRADO});
}

db::RowSet PRC_ERP_NFENT_ITENS_WMS_VIAEXPRESS(db::Database &db, int PCOD_EMP, int PCOD_DIV,
                                              const QString &PFLAG_INTEGRADO)
{
    return itensEntradas({db, PCOD_EMP, PCOD_DIV, PFLAG_INTEGRADO});
}

db::RowSet PRC_ERP_NFSAI_MESTRE_WMS_VIAEXPRESS(db::Database &db, int PCOD_EMP, int PCOD_DIV,
                                               const QString &PFLAG_INTEGRADO)
{
    return mestreSaidas({db, PCOD_EMP, PCOD_DIV, PFLAG_INTEGRADO});
}

db::RowSet PRC_ERP_NFSAI_ITENS_WMS_VIAEXPRESS(db::Database &db, int PCOD_EMP, int PCOD_DIV,
                                              const QString &PFLAG_INTEGRADO)
{
    return itensSaidas({db, PCOD_EMP, PCOD_DIV, PFLAG_INTEGRADO});
}

void PRC_ERP_PRODUTOS_LOGWMS(db::Database &db, const PRC_ERP_PRODUTOS_LOGWMS_Args &args)
{
    grava(db, u"LG_PARCEIROS_WMS_PRODUTOS"_s, {u"COD_EMP"_s, u"ID_INTEGRACAO"_s},
          {u"COD_EMP"_s, u"ID_INTEGRACAO"_s}, {args.PCOD_EMP, args.PID_INTEGRACAO},
          estadoDoLog(db, args.PINTEGRADO, args.PCOD_RETORNO_WMS, args.PRETORNO_WMS,
                      args.PUSUARIO));
}

void PRC_ERP_ENTIDADES_LOGWMS(db::Database &db, const PRC_ERP_ENTIDADES_LOGWMS_Args &args)
{
    grava(db, u"LG_PARCEIROS_WMS_ENTIDADES"_s, {u"COD_EMP"_s, u"ID_INTEGRACAO"_s},
          {u"COD_EMP"_s, u"ID_INTEGRACAO"_s, u"TAB_RELACAO"_s},
          {args.PCOD_EMP, args.PID_INTEGRACAO.trimmed(), args.PTAB_RELACAO.trimmed()},
          estadoDoLog(db, args.PINTEGRADO, args.PCOD_RETORNO_WMS, args.PRETORNO_WMS,
                      args.PUSUARIO));
}

void PRC_ERP_NFENT_MESTRE_LOGWMS(db::Database &db, const PRC_ERP_NFENT_MESTRE_LOGWMS_Args &args)
{
    grava(db, u"LG_PARCEIROS_WMS_ENTRADA"_s, {u"ID_INTEGRACAO"_s},
          {u"ID_INTEGRACAO"_s, u"COD_EMP"_s, u"TAB_RELACAO"_s, u"ID_RELACAO"_s},
          {QString::number(args.PID_INTEGRACAO), args.PCOD_EMP, args.PTAB_RELACAO.trimmed(),
           args.PID_RELACAO ? QVariant(*args.PID_RELACAO) : QVariant(QMetaType::fromType<int>())},
          estadoDoLog(db, args.PINTEGRADO, args.PCOD_RETORNO_WMS, args.PRETORNO_WMS,
                      args.PUSUARIO));
}

void PRC_ERP_SAIDAS_MESTRE_LOGWMS(db::Database &db, const PRC_ERP_SAIDAS_MESTRE_LOGWMS_Args &args)
{
    grava(db, u"LG_PARCEIROS_WMS_SAIDA"_s, {u"ID_INTEGRACAO"_s},
          {u"ID_INTEGRACAO"_s, u"COD_EMP"_s, u"TAB_RELACAO"_s, u"ID_RELACAO"_s},
          {args.PID_INTEGRACAO.trimmed(), args.PCOD_EMP, args.PTAB_RELACAO.trimmed(),
           args.PID_RELACAO.trimmed()},
          estadoDoLog(db, args.PINTEGRADO, args.PCOD_RETORNO_WMS, args.PRETORNO_WMS,
                      args.PUSUARIO));
}

} // namespace tarvo::logistics
