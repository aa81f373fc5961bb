// The issue list's searches: PRC_ERP_EMISSAO_BOLETOS and PRC_ERP_EMISSAO_BOLETOS_PARCELAS, and
// one title's instalment, SP_ERP_CONSBOLETOSAEMITIRPORTITULO.
//
// Selection: the company's instalments that are open (no payment date, situation 'A' or blank),
// have no boleto (BOLID blank or 0) and belong to an effective title (forecast titles, OPERACAO
// 'P', are left out). The bank and wallet are the instalment's own when it was composed into a
// wallet, else the payment condition's wallet for the branch and title type (TCPG_COBRANCA).
// Both read in one statement and group in memory: grouping 0 by branch, bank, wallet, customer,
// payment condition and title type; 1 also by due date; 2 one row per instalment.

#include "collection/emissao_boleto.h"

#include "framework/core/errors.h"
#include "framework/db/customer_key.h"
#include "framework/db/database.h"
#include "framework/db/row_set.h"

#include <QMap>

namespace tarvo::receivables {

namespace {

using namespace Qt::StringLiterals;

// The selection up to its filters. Each instalment's customer by the code's index
// (db::customerCompany): never analysed, every index of TCLIENTES led by the company ties with
// the key, and the company's customers were read for each instalment.
QString selecao(const db::Database &db)
{
    return u"SELECT PAR.COD_DIV, PAR.TITULO, PAR.TIPO, PAR.SERIE, PAR.PARCELA, PAR.VR_PAR,"
           " PAR.DT_VECTO, PAR.VR_DESC_ORIG_PEDIDO, PAR.MSG_BOLETO, TIT.DATA, TIT.COD_CLI,"
           " TIT.COD_PAGTO, COALESCE(NULLIF(TRIM(PAR.BANCOB), ''), CPG.COD_BAN) AS COD_BAN,"
           " COALESCE(NULLIF(TRIM(PAR.CARCOB), ''), CPG.COD_CAR) AS COD_CAR, CLI.RAZAO_SOCIAL,"
           " CLI.CNPJ, CLI.ENDERECO, CLI.NUMERO, CLI.COMPLEMENTO, CLI.BAIRRO, CLI.CEP, CLI.UF,"
           " CID.DESCRICAO AS CIDADE, TCPG.DESCRICAO AS DESC_COD_PAGTO"
           " FROM CR_PARCELAS PAR"
           " JOIN CR_TITULO TIT ON (TIT.COD_EMP = PAR.COD_EMP AND TIT.COD_DIV = PAR.COD_DIV"
           " AND TIT.TITULO = PAR.TITULO AND TIT.TIPO = PAR.TIPO AND TIT.SERIE = PAR.SERIE)"
           " LEFT JOIN TCLIENTES CLI ON ("_s + db::customerCompany(db, u"CLI"_s) +
           u" = TIT.COD_EMP AND CLI.COD_CLI = TIT.COD_CLI)"
           " LEFT JOIN TCIDADES CID ON (CID.COD_EMP = CLI.COD_EMP AND CID.COD_CID = CLI.CIDADE)"
           " LEFT JOIN TCPG ON (TCPG.COD_EMP = TIT.COD_EMP AND TCPG.COD_PAGTO = TIT.COD_PAGTO)"
           " LEFT JOIN TCPG_COBRANCA CPG ON (CPG.COD_EMP = TIT.COD_EMP"
           " AND CPG.COD_PAGTO = TIT.COD_PAGTO AND CPG.COD_FIL = PAR.COD_DIV"
           " AND CPG.TIPO = PAR.TIPO)"
           " WHERE PAR.COD_EMP = ? AND COALESCE(PAR.BOLID, 0) = 0 AND PAR.DT_PAGTO IS NULL"
           " AND COALESCE(PAR.SITUACAO, 'A') IN ('A', '')"
           " AND COALESCE(TIT.OPERACAO, 'E') <> 'P'"_s;
}

QDate dataTexto(const QVariant &v)
{
    return v.isNull() ? QDate() : QDate::fromString(v.toString().left(10), u"yyyy-MM-dd"_s);
}

QDate dia(const QVariant &v)
{
    return v.isNull() ? QDate() : v.toDateTime().date();
}

struct Filtro {
    int empresa = 0;
    QVariant cliente;
    int agrupamento = 0;
    bool filtraVencimento = false;
    QDate inicio, fim;
};

Filtro filtroDe(int empresa, const std::optional<int> &cliente, int agrupamento,
                const QString &filtraVencimento, const QString &inicio, const QString &fim)
{
    Filtro f;
    f.empresa = empresa;
    f.cliente = cliente ? QVariant(*cliente) : QVariant();
    f.agrupamento = agrupamento;
    f.filtraVencimento = filtraVencimento.trimmed() == u"S"_s;
    f.inicio = dataTexto(inicio.isNull() ? QVariant() : QVariant(inicio));
    f.fim = dataTexto(fim.isNull() ? QVariant() : QVariant(fim));
    return f;
}

// The selection with the filters both searches share, every value bound.
QSqlQuery seleciona(db::Database &db, const Filtro &f, QString extra, QVariantList extras)
{
    QString sql = selecao(db);
    QVariantList valores{f.empresa};
    if (!f.cliente.isNull() && f.cliente.toInt() != 0) {
        sql += u" AND TIT.COD_CLI = ?"_s;
        valores << f.cliente.toInt();
    }
    if (f.filtraVencimento) {
        // whole days: the due date may carry a time
        sql += u" AND PAR.DT_VECTO >= ? AND PAR.DT_VECTO < ?"_s;
        valores << QDateTime(f.inicio, QTime(0, 0)) << QDateTime(f.fim.addDays(1), QTime(0, 0));
    }
    valores << extras;
    // "+PAR.COD_DIV": SQLite would otherwise read every instalment of the company in its key's
    // order to spare the sort, instead of only the unpaid ones.
    return db.exec(sql + extra +
                       u" ORDER BY +PAR.COD_DIV, 13, 14, TIT.COD_CLI, TIT.COD_PAGTO, PAR.TIPO,"
                       " PAR.DT_VECTO, PAR.TITULO, PAR.PARCELA"_s,
                   valores);
}

QString texto(const QSqlQuery &q, const char *coluna)
{
    return q.value(QString::fromLatin1(coluna)).toString();
}

ChaveEmissao chaveDe(const QSqlQuery &q)
{
    ChaveEmissao k;
    k.codDiv = q.value(u"COD_DIV"_s).toInt();
    k.codBan = texto(q, "COD_BAN");
    k.codCar = texto(q, "COD_CAR");
    k.cliente = q.value(u"COD_CLI"_s).toInt();
    k.codPagto = q.value(u"COD_PAGTO"_s).toInt();
    k.tipo = texto(q, "TIPO");
    k.vencimento = dia(q.value(u"DT_VECTO"_s));
    k.titulo = q.value(u"TITULO"_s).toInt();
    k.serie = texto(q, "SERIE");
    k.parcela = q.value(u"PARCELA"_s).toInt();
    return k;
}

} // namespace

db::RowSet PRC_ERP_EMISSAO_BOLETOS(db::Database &db, const PRC_ERP_EMISSAO_BOLETOS_Args &a)
{
    const Filtro f = filtroDe(a.PCOD_EMP, a.PCOD_CLI, a.PAGRUPAMENTO, a.PFILTRA_VENC,
                              a.PDT_VENC_INI, a.PDT_VENC_FIM);
    QSqlQuery q = seleciona(db, f, QString(), {});
    db::RowSet rs;
    rs.columns = QStringList{
        u"BOLVLR"_s,    u"BOLDATVCT"_s,      u"BOLDATEMI"_s,    u"COD_FIL"_s,       u"CLICOD"_s,
        u"CLIRAZSOC"_s, u"CLICPFCNPJ"_s,     u"CLIEND"_s,       u"CLINUM"_s,        u"CLICEP"_s,
        u"CLICID"_s,    u"COD_BAN"_s,        u"NOME_BAN"_s,     u"COD_CAR"_s,       u"NOME_CAR"_s,
        u"CLICOD_1"_s,  u"CLIBAI"_s,         u"CLIUF"_s,        u"EMPCOD"_s,        u"TITTIP"_s,
        u"COD_PAGTO"_s, u"DESC_COD_PAGTO"_s, u"PRCNUM"_s,       u"MSG_BOLETO"_s,    u"SERIE"_s,
        u"BOLSEUNUM"_s, u"TITULO"_s,         u"PARCELA_EXIB"_s, u"CLICOMPLEMENTO"_s};
    QMap<QString, int> grupos;
    const int cVlr = 0, cVct = 1, cEmi = 2;
    while (q.next()) {
        const QDate vencimento = dia(q.value(u"DT_VECTO"_s));
        const QDate emissao = dia(q.value(u"DATA"_s));
        const double valor = q.value(u"VR_PAR"_s).toDouble();
        const QString k = ChaveGrupoEmissao(f.agrupamento, chaveDe(q));
        if (const auto it = grupos.constFind(k); it != grupos.constEnd()) {
            QVariantList &r = rs.rows[*it];
            r[cVlr] = r[cVlr].toDouble() + valor;
            if (vencimento > r[cVct].toDate())
                r[cVct] = vencimento;
            if (emissao > r[cEmi].toDate())
                r[cEmi] = emissao;
            continue;
        }
        const QString parcela = texto(q, "PARCELA");
        grupos.insert(k, int(rs.rows.size()));
        rs.rows.append(QVariantList{valor,
                                    vencimento,
                                    emissao,
                                    q.value(u"COD_DIV"_s),
                                    q.value(u"COD_CLI"_s),
                                    texto(q, "RAZAO_SOCIAL"),
                                    texto(q, "CNPJ"),
                                    texto(q, "ENDERECO"),
                                    texto(q, "NUMERO"),
                                    texto(q, "CEP"),
                                    texto(q, "CIDADE"),
                                    texto(q, "COD_BAN"),
                                    QVariant(),
                                    texto(q, "COD_CAR"),
                                    QVariant(),
                                    q.value(u"COD_CLI"_s),
                                    texto(q, "BAIRRO"),
                                    texto(q, "UF"),
                                    f.empresa,
                                    texto(q, "TIPO"),
                                    q.value(u"COD_PAGTO"_s),
                                    texto(q, "DESC_COD_PAGTO"),
                                    q.value(u"PARCELA"_s),
                                    texto(q, "MSG_BOLETO"),
                                    texto(q, "SERIE"),
                                    texto(q, "TITULO"),
                                    q.value(u"TITULO"_s),
                                    parcela,
                                    texto(q, "COMPLEMENTO")});
    }
    // the bank and wallet names, once per distinct pair
    QMap<QString, QPair<QString, QString>> nomes;
    for (QVariantList &r : rs.rows) {
        const QString banco = r[11].toString(), carteira = r[13].toString();
        const QString k = banco + u'|' + carteira;
        if (!nomes.contains(k)) {
            QSqlQuery n =
                db.exec(u"SELECT B.NOME, C.DESCRICAO FROM CB_CARCOB C LEFT JOIN CB_BANCOB B ON"
                            " (B.COD_EMP = C.COD_EMP AND B.COD_BAN = C.COD_BAN) WHERE C.COD_EMP = ?"
                            " AND C.COD_BAN = ? AND C.COD_CAR = ?"_s,
                            {f.empresa, banco, carteira});
            nomes.insert(k, n.next() ? qMakePair(n.value(0).toString(), n.value(1).toString())
                                     : qMakePair(QString(), QString()));
        }
        r[12] = nomes.value(k).first;
        r[14] = nomes.value(k).second;
    }
    return rs;
}

db::RowSet PRC_ERP_EMISSAO_BOLETOS_PARCELAS(db::Database &db,
                                            const PRC_ERP_EMISSAO_BOLETOS_PARCELAS_Args &a)
{
    Filtro f = filtroDe(a.PCOD_EMP, a.PCOD_CLI, a.PAGRUPAMENTO, a.PFILTRA_VENC, a.PDT_INI_VENC,
                        a.PDT_FIM_VENC);
    QString extra;
    QVariantList extras;
    if (f.cliente.isNull())
        f.cliente = 0;
    // Without a branch: every instalment of the search, each with its grouping key, so the
    // caller makes one call for the whole list instead of one per boleto row.
    if (!a.PCOD_DIV) {
        f.agrupamento = -1;
    } else {
        extra = u" AND PAR.COD_DIV = ? AND TIT.COD_PAGTO = ? AND PAR.TIPO = ?"_s;
        extras = {*a.PCOD_DIV, a.PCPG, a.PTIPO_DOC.trimmed()};
    }
    if (f.agrupamento == 2) {
        extra += u" AND PAR.TITULO = ? AND PAR.SERIE = ? AND PAR.PARCELA = ?"_s;
        extras << a.PTITULO << a.PSERIE << a.PPARCELA;
    } else if (f.agrupamento == 1) {
        const QDate d = a.PDATA_VENC.date();
        extra += u" AND PAR.DT_VECTO >= ? AND PAR.DT_VECTO < ?"_s;
        extras << QDateTime(d, QTime(0, 0)) << QDateTime(d.addDays(1), QTime(0, 0));
    }
    QSqlQuery q = seleciona(db, f, extra, extras);
    db::RowSet rs;
    rs.columns = QStringList{
        u"TITULO"_s,  u"VR_PAR"_s,  u"PRCNUM"_s,  u"DT_VECTO"_s,     u"DATA"_s,
        u"PARCELA"_s, u"SERIE"_s,   u"COD_DIV"_s, u"PARCELA_EXIB"_s, u"VR_DESC_ORIG_PEDIDO"_s,
        u"COD_BAN"_s, u"COD_CAR"_s, u"COD_CLI"_s, u"COD_PAGTO"_s,    u"TIPO"_s};
    while (q.next())
        rs.rows.append(QVariantList{
            q.value(u"TITULO"_s), q.value(u"VR_PAR"_s), q.value(u"PARCELA"_s),
            dia(q.value(u"DT_VECTO"_s)), dia(q.value(u"DATA"_s)), texto(q, "PARCELA"),
            texto(q, "SERIE"), q.value(u"COD_DIV"_s), texto(q, "PARCELA"),
            q.value(u"VR_DESC_ORIG_PEDIDO"_s), texto(q, "COD_BAN"), texto(q, "COD_CAR"),
            q.value(u"COD_CLI"_s), q.value(u"COD_PAGTO"_s), texto(q, "TIPO")});
    return rs;
}

// One instalment of a title for its own boleto: the issue list's selection for that key.
db::RowSet SP_ERP_CONSBOLETOSAEMITIRPORTITULO(db::Database &db,
                                              const SP_ERP_CONSBOLETOSAEMITIRPORTITULO_Args &a)
{
    Filtro f;
    f.empresa = a.PCOD_EMP;
    QSqlQuery q =
        seleciona(db, f,
                  u" AND PAR.COD_DIV = ? AND PAR.TITULO = ? AND PAR.PARCELA = ?"
                  " AND PAR.TIPO = ? AND PAR.SERIE = ?"_s,
                  {a.PCOD_FIL, a.PTITULO, a.PPARCELA, a.PTIPO.trimmed(), a.PSERIE.trimmed()});
    db::RowSet rs;
    rs.columns = QStringList{u"COD_EMP"_s, u"COD_FIL"_s,        u"BOLSEUNUM"_s,  u"PRCNUM"_s,
                             u"PARCELA"_s, u"BOLVLR"_s,         u"BOLDATEMI"_s,  u"BOLDATVCT"_s,
                             u"SERIE"_s,   u"TITTIP"_s,         u"COD_PAGTO"_s,  u"MSG_BOLETO"_s,
                             u"CLICOD"_s,  u"CLIRAZSOC"_s,      u"CLICPFCNPJ"_s, u"CLIEND"_s,
                             u"CLINUM"_s,  u"CLICOMPLEMENTO"_s, u"CLIBAI"_s,     u"CLICEP"_s,
                             u"CLICID"_s,  u"CLIUF"_s,          u"COD_BAN"_s,    u"NOME_BAN"_s,
                             u"COD_CAR"_s, u"NOME_CAR"_s};
    if (q.next())
        rs.rows.append(QVariantList{f.empresa,
                                    q.value(u"COD_DIV"_s),
                                    q.value(u"TITULO"_s),
                                    q.value(u"PARCELA"_s),
                                    texto(q, "PARCELA"),
                                    q.value(u"VR_PAR"_s),
                                    dia(q.value(u"DATA"_s)),
                                    dia(q.value(u"DT_VECTO"_s)),
                                    texto(q, "SERIE"),
                                    texto(q, "TIPO").trimmed(),
                                    q.value(u"COD_PAGTO"_s),
                                    texto(q, "MSG_BOLETO"),
                                    q.value(u"COD_CLI"_s),
                                    texto(q, "RAZAO_SOCIAL"),
                                    texto(q, "CNPJ"),
                                    texto(q, "ENDERECO"),
                                    texto(q, "NUMERO"),
                                    texto(q, "COMPLEMENTO"),
                                    texto(q, "BAIRRO"),
                                    texto(q, "CEP"),
                                    texto(q, "CIDADE"),
                                    texto(q, "UF"),
                                    texto(q, "COD_BAN"),
                                    QVariant(),
                                    texto(q, "COD_CAR"),
                                    QVariant()});
    return rs;
}

QString ChaveGrupoEmissao(int agrupamento, const ChaveEmissao &k)
{
    QStringList partes{QString::number(k.codDiv),  k.codBan.trimmed(),          k.codCar.trimmed(),
                       QString::number(k.cliente), QString::number(k.codPagto), k.tipo.trimmed()};
    if (agrupamento == 1)
        partes << k.vencimento.toString(Qt::ISODate);
    else if (agrupamento == 2)
        partes << QString::number(k.titulo) << k.serie.trimmed() << QString::number(k.parcela);
    return partes.join(u'|');
}

} // namespace tarvo::receivables
