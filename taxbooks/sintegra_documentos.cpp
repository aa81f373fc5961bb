// SINTEGRA document records: 50 (totals per CFOP and rate), 53 (ST totals) and 54 (items), of
// the branch's output invoices and, unless only outputs to a state are asked, its entry notes.
#include "taxbooks/sintegra_run_context.h"

#include "framework/core/rounding.h"
#include "framework/db/database.h"
#include "framework/db/row_set.h"
#include "framework/db/value_slices.h"
#include "invoicing/situacao_nota.h"
#include "invoicing/tax_engine.h"
#include "taxbooks/efd_document_sources.h"

#include <QDateTime>
#include <QHash>
#include <QSet>
#include <QSqlQuery>

#include <algorithm>
#include <utility>

namespace tarvo::taxbooks {

namespace {

// Documents whose record 50 totals are read at a time.
constexpr qsizetype kPaginaTotais = 500;

// Transport documents go to record 70.
constexpr const char *kModelosTransporte = "('7', '8', '9', '07', '08', '09', '10', '11', '26', '57')";

db::RowSet consulta(db::Database &db, const QString &sql, const QVariantList &params)
{
    QSqlQuery q = db.exec(sql, params);
    return db::RowSet::fromQuery(q);
}

QVariantList periodo(const ExecucaoSintegra &x)
{
    return {x.p.empresa, x.p.filial, QDateTime(x.p.dataIni, QTime(0, 0)),
            QDateTime(x.p.dataFim.addDays(1), QTime(0, 0))};
}

// The recipient of an output invoice: the customer of its COD_CLI, or the supplier of
// that code for an invoice addressed to a supplier (CPG 99, a return of a purchase), as the
// EFD files take it.
const char *const kDestinatarioSaida =
    " LEFT JOIN TCLIENTES CC ON CC.COD_EMP = N.COD_EMP AND CC.COD_CLI = N.COD_CLI"
    " LEFT JOIN TFORNECEDOR CF ON CF.COD_EMP = N.COD_EMP AND CF.COD_FORN = N.COD_CLI";

// A page of output invoices as a condition on `coluna`, its bounds added to `params`: the range
// from its lowest key to its highest, the invoices of the range off the page left to the
// caller (a page of invoices in number order is about a stretch of their keys). Never
// analysed, PostgreSQL takes a list of a few hundred keys for most of a table and reads the
// company's or branch's rows with the list as a filter, for every page; the plan it reuses
// then compares each row with every key.
QString faixaDaPagina(const QString &coluna, const QList<int> &chaves, QVariantList &params)
{
    const auto [menor, maior] = std::minmax_element(chaves.cbegin(), chaves.cend());
    params << *menor << *maior;
    return coluna + QStringLiteral(" BETWEEN ? AND ?");
}

// The rows of a page's documents only, from rows of its range: `coluna` holds the key.
void somenteDaPagina(QList<QVariantList> &linhas, qsizetype coluna, const QList<int> &chaves)
{
    const QSet<int> pagina(chaves.cbegin(), chaves.cend());
    linhas.removeIf(
        [&](const QVariantList &l) { return !pagina.contains(l.value(coluna).toInt()); });
}

// The branch's output invoices issued in the period, with the recipient; limited to a state
// when only outputs to it are asked: the statement after its columns.
QString corpoSaidas(ExecucaoSintegra &x, const QString &condicao, QVariantList &params)
{
    QString sql = QStringLiteral(" FROM NF_LANC N") + QLatin1String(kDestinatarioSaida) +
                  QStringLiteral(" WHERE N.COD_EMP = ? AND N.COD_DIV = ?"
                                 " AND N.DT_EMISSAO >= ? AND N.DT_EMISSAO < ? AND N.NF IS NOT NULL AND ") +
                  CondicaoForaDeFaixaInutilizada(QStringLiteral("N.")) + condicao;
    params = periodo(x);
    if (x.p.somenteSaidasUf) {
        sql += QStringLiteral(" AND CASE WHEN N.CPG = 99 THEN CF.UF ELSE CC.UF END = ?");
        params << x.p.uf.trimmed();
    }
    return sql + QStringLiteral(" ORDER BY N.NF, N.COD_LANC");
}

const char *const kColunasSaida =
    "SELECT N.COD_LANC, N.NF, N.FLAG, N.NFE_SITUACAO, N.NFE_STATUS, N.NFE_PROTOCOLO_NFE,"
    " CASE WHEN N.CPG = 99 THEN CF.CNPJ ELSE CC.CNPJ END AS CNPJ,"
    " CASE WHEN N.CPG = 99 THEN CF.IE ELSE CC.IE END AS IE, N.DT_EMISSAO,"
    " CASE WHEN N.CPG = 99 THEN CF.UF ELSE CC.UF END AS UF, N.SERIE, N.CFOP, 'P' AS EMITENTE,"
    " N.BASE_ICMS";

db::RowSet saidas(ExecucaoSintegra &x, const QString &colunasExtra, const QString &condicao)
{
    QVariantList params;
    const QString corpo = corpoSaidas(x, condicao, params);
    return consulta(x.db, QLatin1String(kColunasSaida) + colunasExtra + corpo, params);
}

// The CNPJ, IE and UF of recipients of one register (`tabela`, its code `codigo`), by code.
using Destinatarios = QHash<int, QVariantList>;
Destinatarios destinatarios(ExecucaoSintegra &x, const char *tabela, const char *codigo,
                            QList<int> codigos)
{
    Destinatarios out;
    std::sort(codigos.begin(), codigos.end());
    codigos.erase(std::unique(codigos.begin(), codigos.end()), codigos.end());
    // In slices of the codes in order, each also bound by its range: a list alone seems to a
    // database never analysed most of the table, which it then reads by the company.
    for (qsizetype k = 0; k < codigos.size(); k += db::kValuesPerStatement) {
        const QList<int> fatia = codigos.mid(k, db::kValuesPerStatement);
        QVariantList params{x.p.empresa, fatia.first(), fatia.last()};
        for (int c : fatia)
            params << c;
        QSqlQuery q = x.db.exec(QStringLiteral("SELECT %1, CNPJ, IE, UF FROM %2 WHERE COD_EMP = ?"
                                               " AND %1 BETWEEN ? AND ? AND %1 IN (%3)")
                                    .arg(QLatin1String(codigo), QLatin1String(tabela),
                                         db::placeholderList(fatia.size())),
                                params);
        while (q.next())
            out.insert(q.value(0).toInt(), {q.value(1), q.value(2), q.value(3)});
    }
    return out;
}

// The keys of saidas()'s invoices, in its order, and their recipients: records 50 and 54 read
// the invoices a page at a time.
struct SaidasDoPeriodo {
    QList<int> chaves;
    Destinatarios clientes, fornecedores;
};

SaidasDoPeriodo saidasDoPeriodo(ExecucaoSintegra &x)
{
    QVariantList params;
    const QString corpo = corpoSaidas(x, QString(), params);
    QSqlQuery q = x.db.exec(QStringLiteral("SELECT N.COD_LANC, N.COD_CLI, N.CPG") + corpo, params);
    SaidasDoPeriodo s;
    QList<int> clientes, fornecedores;
    while (q.next()) {
        s.chaves << q.value(0).toInt();
        if (!q.value(1).isNull())
            (q.value(2).toInt() == 99 ? fornecedores : clientes) << q.value(1).toInt();
    }
    s.clientes = destinatarios(x, "TCLIENTES", "COD_CLI", clientes);
    s.fornecedores = destinatarios(x, "TFORNECEDOR", "COD_FORN", fornecedores);
    return s;
}

// saidas()'s rows of a page of its keys, by key alone: with the period the planner would take
// the period's whole index range for every page. The company as an expression: bound to it, a
// database never analysed ties the page's range with any index led by the company, and a
// shallow one (its dates repeat) read the company's invoices again for each page. The
// recipients are the period's, read once: joined to each invoice, a database never analysed
// ties their key with any index led by the company, and a shallow one read the company's
// customers again for each invoice.
db::RowSet paginaSaidas(ExecucaoSintegra &x, const SaidasDoPeriodo &periodo,
                        const QList<int> &chaves)
{
    QVariantList params{x.p.empresa};
    const QString daPagina = faixaDaPagina(QStringLiteral("N.COD_LANC"), chaves, params);
    db::RowSet notas = consulta(
        x.db,
        QStringLiteral("SELECT N.COD_LANC, N.NF, N.FLAG, N.NFE_SITUACAO, N.NFE_STATUS,"
                       " N.NFE_PROTOCOLO_NFE, N.DT_EMISSAO, N.SERIE, N.CFOP, 'P' AS EMITENTE,"
                       " N.BASE_ICMS, N.COD_CLI, N.CPG FROM NF_LANC N"
                       " WHERE N.COD_EMP + 0 = ? AND ") +
            daPagina + QStringLiteral(" ORDER BY N.NF, N.COD_LANC"),
        params);
    somenteDaPagina(notas.rows, notas.requireColumn(QStringLiteral("COD_LANC")), chaves);
    const qsizetype cli = notas.requireColumn(QStringLiteral("COD_CLI"));
    const qsizetype cpg = notas.requireColumn(QStringLiteral("CPG"));
    notas.columns << QStringLiteral("CNPJ") << QStringLiteral("IE") << QStringLiteral("UF");
    for (QVariantList &n : notas.rows) {
        const Destinatarios &de =
            n.value(cpg).toInt() == 99 ? periodo.fornecedores : periodo.clientes;
        n += n.value(cli).isNull()
                 ? QVariantList{QVariant(), QVariant(), QVariant()}
                 : de.value(n.value(cli).toInt(), {QVariant(), QVariant(), QVariant()});
    }
    return notas;
}

// The branch's fiscal entry notes (suppliers' and customers' returns) entered in the period.
db::RowSet entradas(ExecucaoSintegra &x, const QString &colunasExtra, const QString &condicao)
{
    const QString sql = QStringLiteral(
        "SELECT M.COD_EMP, M.LANC, M.DOC, COALESCE(F.CNPJ, C.CNPJ) AS CNPJ,"
        " COALESCE(F.IE, C.IE) AS IE, M.DT_EMISSAO, M.DATA, COALESCE(F.UF, C.UF) AS UF,"
        " M.MODELO, M.SERIE, M.CFOP, COALESCE(M.EMITENTE, 'T') AS EMITENTE,"
        " COALESCE(M.EMITENTE, 'T') AS EMITENTE1, M.BC_ICMS%1"
        " FROM CE_MOVIM M LEFT JOIN TFORNECEDOR F ON M.FLAG = 'F' AND F.COD_EMP = M.COD_EMP"
        " AND F.COD_FORN = M.COD_FORN LEFT JOIN TCLIENTES C ON M.FLAG = 'C'"
        " AND C.COD_EMP = M.COD_EMP AND C.COD_CLI = M.COD_FORN"
        " WHERE M.COD_EMP = ? AND M.COD_DIV = ? AND M.DATA >= ? AND M.DATA < ?"
        " AND M.TIPO = '1' AND COALESCE(M.MODELO, '') NOT IN %2%3 ORDER BY M.DOC, M.LANC")
                            .arg(colunasExtra, QLatin1String(kModelosTransporte), condicao);
    return consulta(x.db, sql, periodo(x));
}

double num(const db::RowSet &s, qsizetype r, const char *c)
{
    return s.value(r, QString::fromLatin1(c)).toDouble();
}
QString txt(const db::RowSet &s, qsizetype r, const char *c)
{
    return textoSintegra(s.value(r, QString::fromLatin1(c)));
}

// The CFOP of each invoice of a page of the branch, by the page's range of keys alone
// (paginaSaidas).
QList<std::pair<int, QVariant>> cfopsDaPagina(ExecucaoSintegra &x, const QList<int> &chaves)
{
    QList<std::pair<int, QVariant>> out;
    QVariantList params{x.p.empresa};
    const QString daPagina = faixaDaPagina(QStringLiteral("N.COD_LANC"), chaves, params);
    params << x.p.filial;
    QSqlQuery q = x.db.exec(QStringLiteral("SELECT N.COD_LANC, N.CFOP FROM NF_LANC N"
                                           " WHERE N.COD_EMP + 0 = ? AND ") +
                                daPagina + QStringLiteral(" AND N.COD_DIV + 0 = ?"),
                            params);
    const QSet<int> pagina(chaves.cbegin(), chaves.cend());
    while (q.next())
        if (pagina.contains(q.value(0).toInt()))
            out.append({q.value(0).toInt(), q.value(1)});
    return out;
}

// The ICMS totals of each document of a page per CFOP and rate, from its items' book values:
// one statement per page of documents, never one per document. The invoices' CFOPs are read
// first and bound beside their keys, so the items are read alone by their keys: joined to
// NF_LANC, a database never analysed reads the company's invoices again for each item.
QHash<int, db::RowSet> totaisSaida(ExecucaoSintegra &x, const QList<int> &lancamentos)
{
    const QList<std::pair<int, QVariant>> notas = cfopsDaPagina(x, lancamentos);
    QHash<int, db::RowSet> porDocumento;
    if (notas.isEmpty())
        return porDocumento;
    QString cfopDaNota = QStringLiteral("CASE I.COD_LANC");
    QVariantList params;
    for (const auto &[lanc, cfop] : notas) {
        cfopDaNota += QStringLiteral(" WHEN ? THEN ?");
        params << lanc << cfop;
    }
    cfopDaNota += QStringLiteral(" END");
    params << x.p.empresa << x.p.filial;
    QList<int> chaves;
    for (const auto &nota : notas)
        chaves << nota.first;
    const QString daPagina = faixaDaPagina(QStringLiteral("I.COD_LANC"), chaves, params);
    db::RowSet linhas = consulta(x.db,
        QStringLiteral("SELECT I.COD_LANC AS DOCUMENTO, COALESCE(I.CFOP_NFS, %1) AS CFOP,"
                       " SUM(I.VR_LV_CONTABIL) AS SUB_TOTAL, SUM(I.VR_LV_BASE_CALC_ICMS) AS BASE_ICMS,"
                       " SUM(I.VR_LV_ICMS) AS VR_ICMS, SUM(I.VR_LV_ISENTAS) AS ISENTAS,"
                       " SUM(I.VR_LV_OUTRAS) AS OUTRAS, COALESCE(I.ICMS, 0) AS ICMS"
                       " FROM NF_LANC_ITEM I"
                       " WHERE I.COD_EMP = ? AND I.COD_DIV = ? AND %2"
                       " GROUP BY 1, 2, 8 ORDER BY 1, 2, 8")
            .arg(cfopDaNota, daPagina),
        params);
    const qsizetype coluna = linhas.requireColumn(QStringLiteral("DOCUMENTO"));
    somenteDaPagina(linhas.rows, coluna, chaves);
    for (const QVariantList &linha : linhas.rows) {
        db::RowSet &destino = porDocumento[linha.value(coluna).toInt()];
        if (destino.columns.isEmpty())
            destino.columns = linhas.columns;
        destino.rows << linha;
    }
    return porDocumento;
}

db::RowSet totaisEntrada(ExecucaoSintegra &x, int empresa, int lanc)
{
    return consulta(x.db,
        QStringLiteral("SELECT COALESCE(I.CFOP_NFE, M.CFOP) AS CFOP,"
                       " SUM(I.VR_LV_CONTABIL) AS SUB_TOTAL, SUM(I.VR_LV_BASE_CALC_ICMS) AS BASE_ICMS,"
                       " SUM(I.VR_LV_ICMS) AS VR_ICMS, SUM(I.VR_LV_ISENTAS) AS ISENTAS,"
                       " SUM(I.VR_LV_OUTRAS) AS OUTRAS, COALESCE(I.ICMS, 0) AS ICMS"
                       " FROM CE_MOVIM_ITEM I JOIN CE_MOVIM M ON M.COD_EMP = I.COD_EMP"
                       " AND M.LANC = I.LANC WHERE I.COD_EMP = ? AND I.LANC = ?"
                       " GROUP BY COALESCE(I.CFOP_NFE, M.CFOP), COALESCE(I.ICMS, 0) ORDER BY 1, 7"),
        {empresa, lanc});
}

struct Documento50 {
    QString lanc, cnpj, ie, data, uf, modelo, serie, numero, cfop, emitente, situacao;
    bool entradaComTotais = false;
};

bool registro50(ExecucaoSintegra &x, ContagemGrupoSintegra &g, const Documento50 &d,
                const QStringList &valores)
{
    const bool e = d.entradaComTotais;
    return x.registra(QStringLiteral("50"),
                      {{e ? "    Cod_NF_Entrada: " : "    Cod_Lanc: ", d.lanc, false},
                       {"    CNPJ: ", d.cnpj}, {"    IE: ", d.ie},
                       {e ? "    Recebimento: " : "    Emissao: ", d.data}, {"    UF: ", d.uf},
                       {"    Modelo: ", d.modelo}, {"    Serie: ", d.serie},
                       {"    Nro: ", d.numero}, {"    CFOP: ", d.cfop},
                       {"    Emitente: ", d.emitente}, {"    Valor_Total: ", valores[0]},
                       {"    Base ICMS: ", valores[1]}, {"    Valor ICMS: ", valores[2]},
                       {"    Isenta: ", valores[3]}, {"    Outras: ", valores[4]},
                       {"    Aliquota: ", valores[5]}, {"    Situacao: ", d.situacao}},
                      g);
}

QStringList zeros50()
{
    const QString z = valorSintegra(0);
    return {z, z, z, z, z, z};
}

QStringList valores50(const db::RowSet &t, qsizetype r)
{
    return {valorSintegra(num(t, r, "SUB_TOTAL")), valorSintegra(num(t, r, "BASE_ICMS")),
            valorSintegra(num(t, r, "VR_ICMS")),   valorSintegra(num(t, r, "ISENTAS")),
            valorSintegra(num(t, r, "OUTRAS")),    valorSintegra(num(t, r, "ICMS"))};
}

QString modeloEntrada(const QString &modelo)
{
    return modelo.size() < 2 ? modelo.rightJustified(2, QLatin1Char('0')) : modelo;
}

// Record 50 of a page of output invoices, with their totals.
bool saidas50Pagina(ExecucaoSintegra &x, ContagemGrupoSintegra &g, const db::RowSet &notas,
                    const QHash<int, db::RowSet> &totaisDaPagina)
{
    bool ok = true;
    for (qsizetype i = 0; i < notas.size(); ++i) {
        x.checkCancel();
        const db::RowSet totais =
            totaisDaPagina.value(notas.value(i, QStringLiteral("COD_LANC")).toInt());
        Documento50 d{txt(notas, i, "COD_LANC"), txt(notas, i, "CNPJ"), txt(notas, i, "IE"),
                      dataSintegra(notas.value(i, QStringLiteral("DT_EMISSAO"))),
                      txt(notas, i, "UF"), QStringLiteral("55"), txt(notas, i, "SERIE"),
                      NumeroDocumentoSintegra(txt(notas, i, "NF")), txt(notas, i, "CFOP"),
                      txt(notas, i, "EMITENTE"),
                      SituacaoSaidaSintegra(txt(notas, i, "FLAG"), txt(notas, i, "NFE_SITUACAO"),
                                            txt(notas, i, "NFE_STATUS"),
                                            txt(notas, i, "NFE_PROTOCOLO_NFE"))};
        if (totais.isEmpty() || d.situacao != QLatin1String("N")) {
            ok = registro50(x, g, d, zeros50()) && ok;
            continue;
        }
        for (qsizetype t = 0; t < totais.size(); ++t) {
            Documento50 linha = d;
            linha.cfop = txt(totais, t, "CFOP");
            ok = registro50(x, g, linha, valores50(totais, t)) && ok;
        }
    }
    return ok;
}

// The branch's NF-e numbers voided in the period: the invoices archived in NF_LANC_INU and the
// other numbers of the ranges the authority confirmed in the period. One record 50 each, with
// no amounts and situation "4". A voided number has no recipient, so the record names the
// informant itself.
bool inutilizadas50(ExecucaoSintegra &x, ContagemGrupoSintegra &g)
{
    bool ok = true;
    const db::RowSet notas = consulta(
        x.db,
        QStringLiteral("SELECT N.COD_LANC, N.NF, N.SERIE, N.CFOP, N.DT_EMISSAO, D.CNPJ, D.IE, D.UF"
                       " FROM (SELECT COD_EMP, COD_DIV, COD_LANC, NF, SERIE, CFOP, DT_EMISSAO"
                       " FROM NF_LANC_INU WHERE COD_EMP = ? AND COD_DIV = ? AND DT_EMISSAO >= ?"
                       " AND DT_EMISSAO < ? AND NF > 0 UNION ALL SELECT F.COD_EMP, F.COD_DIV,"
                       " CAST(NULL AS INTEGER), F.NF, F.SERIE, CAST(NULL AS CHAR(5)),"
                       " F.DT_INUTILIZACAO FROM %1 F) N LEFT JOIN TDIVISAO D"
                       " ON D.COD_EMP = N.COD_EMP AND D.COD_DIV = N.COD_DIV"
                       " ORDER BY N.NF, N.SERIE, N.COD_LANC")
            .arg(NumerosFaixasInutilizadas(QStringLiteral(
                "I.INUT_COD_EMP = ? AND I.INUT_COD_DIV = ? AND I.INUT_DTHR_PROTOCOLO >= ?"
                " AND I.INUT_DTHR_PROTOCOLO < ?"))),
        periodo(x) + periodo(x));
    for (qsizetype i = 0; i < notas.size(); ++i) {
        x.checkCancel();
        const Documento50 d{txt(notas, i, "COD_LANC"), txt(notas, i, "CNPJ"), txt(notas, i, "IE"),
                            dataSintegra(notas.value(i, QStringLiteral("DT_EMISSAO"))),
                            txt(notas, i, "UF"), QStringLiteral("55"), txt(notas, i, "SERIE"),
                            NumeroDocumentoSintegra(txt(notas, i, "NF")), txt(notas, i, "CFOP"),
                            QStringLiteral("P"), QStringLiteral("4")};
        ok = registro50(x, g, d, zeros50()) && ok;
    }
    return ok;
}

// A page of invoices and their totals at a time: the month's are never held at once.
bool saidas50(ExecucaoSintegra &x, ContagemGrupoSintegra &g)
{
    bool ok = true;
    const SaidasDoPeriodo periodo = saidasDoPeriodo(x);
    const QList<int> &chaves = periodo.chaves;
    for (qsizetype k = 0; k < chaves.size(); k += kPaginaTotais) {
        const QList<int> pagina = chaves.mid(k, kPaginaTotais);
        ok = saidas50Pagina(x, g, paginaSaidas(x, periodo, pagina), totaisSaida(x, pagina)) && ok;
    }
    return ok;
}

bool entradas50(ExecucaoSintegra &x, ContagemGrupoSintegra &g)
{
    bool ok = true;
    const db::RowSet notas = entradas(x, QString(), QString());
    for (qsizetype i = 0; i < notas.size(); ++i) {
        x.checkCancel();
        const db::RowSet totais =
            totaisEntrada(x, notas.value(i, QStringLiteral("COD_EMP")).toInt(),
                          notas.value(i, QStringLiteral("LANC")).toInt());
        // an entry is dated by its receipt, with or without totals (record 70 alike)
        Documento50 d{txt(notas, i, "LANC"), txt(notas, i, "CNPJ"), txt(notas, i, "IE"),
                      dataSintegra(notas.value(i, QStringLiteral("DATA"))),
                      txt(notas, i, "UF"), modeloEntrada(txt(notas, i, "MODELO")),
                      txt(notas, i, "SERIE"), NumeroDocumentoSintegra(txt(notas, i, "DOC")),
                      txt(notas, i, "CFOP"), txt(notas, i, "EMITENTE"), QStringLiteral("N")};
        if (totais.isEmpty()) {
            ok = registro50(x, g, d, zeros50()) && ok;
            continue;
        }
        d.entradaComTotais = true;
        d.emitente = txt(notas, i, "EMITENTE1");
        for (qsizetype t = 0; t < totais.size(); ++t) {
            Documento50 linha = d;
            linha.cfop = txt(totais, t, "CFOP");
            ok = registro50(x, g, linha, valores50(totais, t)) && ok;
        }
    }
    return ok;
}

bool registro53(ExecucaoSintegra &x, ContagemGrupoSintegra &g, const db::RowSet &s, qsizetype i,
                const char *numero, const char *data, const char *base, const char *valor,
                const QString &modelo, const QString &antecipacao)
{
    return x.registra(QStringLiteral("53"),
                      {{"    Cod_Pedidos: ", txt(s, i, numero), false},
                       {"    CNPJ: ", txt(s, i, "CNPJ")}, {"    IE: ", txt(s, i, "IE")},
                       {"    Emissao: ", dataSintegra(s.value(i, QString::fromLatin1(data)))},
                       {"    UF: ", txt(s, i, "UF")}, {"    Modelo: ", modelo},
                       {"    Serie: ", txt(s, i, "SERIE")},
                       {"    Nro: ", NumeroDocumentoSintegra(txt(s, i, numero))},
                       {"    CFOP: ", txt(s, i, "CFOP")},
                       {"    Emitente: ", txt(s, i, "EMITENTE1")},
                       {"    Base ICMS: ", valorSintegra(num(s, i, base))},
                       {"    ICMS Retido: ", valorSintegra(num(s, i, valor))},
                       {"    Despesas: ", valorSintegra(num(s, i, "DESP_ACESSOR"))},
                       {"    Situacao: ", QStringLiteral("N")},
                       {"    Antecipacao: ", antecipacao},
                       {"", QString(), false}},
                      g);
}

} // namespace

bool GeraRegistro50(ExecucaoSintegra &x, ContagemGrupoSintegra &g)
{
    bool ok = saidas50(x, g);
    // A voided number goes to no state: an outputs-to-a-state file leaves it out.
    if (!x.p.somenteSaidasUf) {
        ok = inutilizadas50(x, g) && ok;
        ok = entradas50(x, g) && ok;
    }
    return ok;
}

bool GeraRegistro53(ExecucaoSintegra &x, ContagemGrupoSintegra &g)
{
    bool ok = true;
    const db::RowSet s = saidas(x,
        QStringLiteral(", N.B_ICMS_SUB, N.VR_ICMS_SUB, N.DESP_ACESSOR, 'P' AS EMITENTE1"),
        QStringLiteral(" AND N.FLAG = 'I' AND NOT %1 AND (COALESCE(N.B_ICMS_SUB, 0) > 0"
                       " OR COALESCE(N.VR_ICMS_SUB, 0) > 0)")
            .arg(invoicing::CondicaoNotaCancelada(QStringLiteral("N."))));
    for (qsizetype i = 0; i < s.size(); ++i)
        ok = registro53(x, g, s, i, "NF", "DT_EMISSAO", "B_ICMS_SUB", "VR_ICMS_SUB",
                        QStringLiteral("55"), QStringLiteral(" ")) && ok;
    if (x.p.somenteSaidasUf)
        return ok;
    const db::RowSet e = entradas(x,
        QStringLiteral(", M.ST_BASE_ICMS, M.ST_VR_ICMS, M.VR_DESP_ACESSORIAS AS DESP_ACESSOR"),
        QStringLiteral(" AND (COALESCE(M.ST_BASE_ICMS, 0) > 0 OR COALESCE(M.ST_VR_ICMS, 0) > 0)"));
    for (qsizetype i = 0; i < e.size(); ++i)
        ok = registro53(x, g, e, i, "DOC", "DATA", "ST_BASE_ICMS", "ST_VR_ICMS",
                        modeloEntrada(txt(e, i, "MODELO")), QStringLiteral("4")) && ok;
    return ok;
}

// ---- record 54 ----

namespace {

struct Item54 {
    QString lanc, cnpj, modelo, serie, numero, cfop, cst, item, produto;
    double qtd = 0, valor = 0, desconto = 0, base = 0, baseSt = 0, ipi = 0, aliquota = 0;
};

bool registro54(ExecucaoSintegra &x, ContagemGrupoSintegra &g, const Item54 &i)
{
    return x.registra(QStringLiteral("54"),
                      {{"    Cod_Lanc: ", i.lanc, false}, {"    CNPJ: ", i.cnpj},
                       {"    Modelo: ", i.modelo}, {"    Serie: ", i.serie},
                       {"    Nro: ", i.numero}, {"    CFOP: ", i.cfop}, {"    CST: ", i.cst},
                       {"    Nº Item: ", i.item}, {"    Codigo Produto: ", i.produto},
                       {"    Quantidade: ", quantidadeSintegra(i.qtd)},
                       {"    Valor Produto: ", valorSintegra(i.valor)},
                       {"    Valor Desconto: ", valorSintegra(i.desconto)},
                       {"    Base ICMS: ", valorSintegra(i.base)},
                       {"    Base ICMS Subst: ", valorSintegra(i.baseSt)},
                       {"    Valor IPI: ", valorSintegra(i.ipi)},
                       {"    Aliquota ICMS: ", valorSintegra(i.aliquota)}},
                      g);
}

double r2(double v) { return ArredondaValor(v, 2); }

// Documents whose items record 54 reads at a time.
constexpr qsizetype kPagina54 = 500;

// How a batch of documents is bound: by the list of their keys, or by the range of an output
// page's keys (faixaDaPagina).
enum class Lote { Lista, Faixa };

// The items of many documents read in batches of a few hundred keys, one statement per
// batch instead of one per document, each document's rows in item order.
// Each of `chaves` is bound by the page's documents: where the items are joined to their
// documents both tables are, since PostgreSQL does not carry a key list across the join and
// would read every document for each page.
QHash<int, db::RowSet> itensPorDocumento(db::Database &db, const QString &select,
                                         const QStringList &chaves, const QVariantList &fixos,
                                         const QList<int> &documentos, Lote forma = Lote::Lista)
{
    constexpr qsizetype kLote = 500;
    QHash<int, db::RowSet> porDocumento;
    for (qsizetype inicio = 0; inicio < documentos.size(); inicio += kLote) {
        const QList<int> lote = documentos.mid(inicio, kLote);
        QString sql = select;
        QVariantList params = fixos;
        for (const QString &chave : chaves) {
            if (forma == Lote::Faixa) {
                sql += QStringLiteral(" AND ") + faixaDaPagina(chave, lote, params);
                continue;
            }
            sql += QStringLiteral(" AND ") + chave + QStringLiteral(" IN (") +
                   db::placeholderList(lote.size()) + QStringLiteral(")");
            for (int d : lote)
                params << d;
        }
        sql += QStringLiteral(" ORDER BY ") + chaves.first() + QStringLiteral(", I.ITEM");
        db::RowSet linhas = consulta(db, sql, params);
        const qsizetype coluna = linhas.requireColumn(QStringLiteral("DOCUMENTO"));
        if (forma == Lote::Faixa)
            somenteDaPagina(linhas.rows, coluna, lote);
        for (const QVariantList &linha : linhas.rows) {
            db::RowSet &destino = porDocumento[linha.value(coluna).toInt()];
            if (destino.columns.isEmpty())
                destino.columns = linhas.columns;
            destino.rows << linha;
        }
    }
    return porDocumento;
}

QHash<int, db::RowSet> itensSaida(ExecucaoSintegra &x, const QList<int> &lancamentos)
{
    return itensPorDocumento(
        x.db,
        QStringLiteral("SELECT I.COD_LANC AS DOCUMENTO, I.ITEM, I.PRODUTO AS PRODUTO_EMIT,"
                       " I.SIT_TRIB, I.QTD, I.VR_TOTAL,"
                       " I.VR_DESCONTO AS DESCONTO, I.ICMS, I.RED_BASE_ICMS,"
                       " I.VR_LV_BASE_CALC_ICMS, I.ST_PERC_MVA, I.BC_ICMS_ST,"
                       " I.ST_ALIQ_ICMS_INTERNA, I.ST_RED_BC_ICMS_INTERNA, I.VR_IPI, I.CFOP_NFS"
                       " FROM NF_LANC_ITEM I WHERE I.COD_EMP = ? AND I.COD_DIV = ?"),
        {QStringLiteral("I.COD_LANC")}, {x.p.empresa, x.p.filial}, lancamentos, Lote::Faixa);
}

// Entries are read by company and movement number; a run over one company has one key.
QHash<int, db::RowSet> itensEntrada(ExecucaoSintegra &x, int empresa, const QList<int> &lancs)
{
    return itensPorDocumento(
        x.db,
        QStringLiteral("SELECT I.LANC AS DOCUMENTO, I.ITEM, I.PRODUTO AS PRODUTO_EMIT,"
                       " I.CST AS SIT_TRIB, I.QTD,"
                       " I.VRUNIT, I.VR_DESCONTO AS DESCONTO, I.ICMS, I.RED_BASE_ICMS,"
                       " I.ST_PERC_MVA, I.BC_ICMS_ST, I.VLR_IPI, I.VR_LV_CONTABIL,"
                       " COALESCE(I.CFOP_NFE, M.CFOP) AS CFOP"
                       " FROM CE_MOVIM_ITEM I JOIN CE_MOVIM M ON M.COD_EMP = I.COD_EMP"
                       " AND M.LANC = I.LANC WHERE I.COD_EMP = ?"),
        {QStringLiteral("I.LANC"), QStringLiteral("M.LANC")}, {empresa}, lancs);
}

} // namespace

namespace {

// The own ICMS base of an item value, with its reduction, as the tax engine gives it.
double baseIcmsProprio(double valor, double aliquota, double reducao)
{
    invoicing::LinhaFiscal l;
    l.valor = valor;
    l.aliqIcms = aliquota;
    l.redBcIcms = reducao;
    invoicing::TributosLinha t;
    invoicing::CalculaICMSProprioLinha(l, invoicing::PerfilSintegra54, t);
    return r2(t.bcIcms);
}

} // namespace

// Record 54's ICMS base, ST base and value of an output item; with ST records the item value
// carries its ST amount, worked out by the tax engine's SINTEGRA profile.
void ValoresItemSaida54(bool comRegistro53, double vrTotal, double icms, double redBase,
                        double vrLvBase, double mva, const QVariant &bcIcmsSt, double aliqInterna,
                        double redInterna, double &valor, double &base, double &baseSt)
{
    if (comRegistro53) {
        base = baseIcmsProprio(vrTotal, icms, redBase);
        baseSt = 0;
        valor = vrTotal;
        if (mva != 0) {
            invoicing::LinhaFiscal l;
            l.valor = vrTotal;
            l.mva = mva;
            l.aliqSt = aliqInterna;
            l.redBcSt = redInterna;
            l.aliqIcms = icms;
            invoicing::TributosLinha t;
            invoicing::CalculaICMSSTLinha(l, invoicing::PerfilSintegra54, t);
            valor = r2(vrTotal + t.vrSt);
        }
        return;
    }
    base = icms != 0 ? r2(vrLvBase) : 0;
    baseSt = 0;
    if (mva != 0 && !bcIcmsSt.isNull()) {
        baseSt = bcIcmsSt.toDouble();
    } else if (mva != 0) {
        // An item stored without its ST base: the engine's MVA base of the item's value.
        invoicing::LinhaFiscal l;
        l.valor = vrTotal;
        l.mva = mva;
        l.aliqSt = aliqInterna;
        l.aliqIcms = icms;
        invoicing::TributosLinha t;
        invoicing::CalculaICMSSTLinha(l, invoicing::PerfilSintegra54, t);
        baseSt = t.bcSt;
    }
    valor = vrTotal;
}

bool GeraRegistro54(ExecucaoSintegra &x, ContagemGrupoSintegra &g)
{
    bool ok = true;
    const SaidasDoPeriodo periodo = saidasDoPeriodo(x);
    const QList<int> &lancamentos = periodo.chaves;
    db::RowSet notas;
    QHash<int, db::RowSet> itensNotas;
    for (qsizetype k = 0, n = 0; k < lancamentos.size(); ++k, ++n) {
        x.checkCancel();
        // a page of invoices and their items at a time: the month's never held at once
        if (k % kPagina54 == 0) {
            notas = paginaSaidas(x, periodo, lancamentos.mid(k, kPagina54));
            itensNotas = itensSaida(x, lancamentos.mid(k, kPagina54));
            n = 0;
        }
        if (n >= notas.size())
            continue; // an invoice gone since its key was read
        Item54 base{txt(notas, n, "COD_LANC"), txt(notas, n, "CNPJ"), QStringLiteral("55"),
                    txt(notas, n, "SERIE"), NumeroDocumentoSintegra(txt(notas, n, "NF")),
                    txt(notas, n, "CFOP")};
        const db::RowSet itens =
            itensNotas.value(notas.value(n, QStringLiteral("COD_LANC")).toInt());
        if (itens.isEmpty()) {
            Item54 i = base;
            i.item = QStringLiteral("997");
            i.desconto = num(notas, n, "BASE_ICMS");
            ok = registro54(x, g, i) && ok;
            continue;
        }
        for (qsizetype r = 0; r < itens.size(); ++r) {
            Item54 i = base;
            const QString cfop = txt(itens, r, "CFOP_NFS");
            if (!itens.value(r, QStringLiteral("CFOP_NFS")).isNull())
                i.cfop = cfop;
            i.cst = txt(itens, r, "SIT_TRIB");
            i.item = QString::number(r + 1);
            i.produto = txt(itens, r, "PRODUTO_EMIT");
            i.qtd = num(itens, r, "QTD");
            i.desconto = num(itens, r, "DESCONTO");
            i.ipi = num(itens, r, "VR_IPI");
            i.aliquota = num(itens, r, "ICMS");
            ValoresItemSaida54(x.p.registro53, num(itens, r, "VR_TOTAL"), i.aliquota,
                               num(itens, r, "RED_BASE_ICMS"), num(itens, r, "VR_LV_BASE_CALC_ICMS"),
                               num(itens, r, "ST_PERC_MVA"), itens.value(r, QStringLiteral("BC_ICMS_ST")),
                               num(itens, r, "ST_ALIQ_ICMS_INTERNA"),
                               num(itens, r, "ST_RED_BC_ICMS_INTERNA"), i.valor, i.base, i.baseSt);
            // The item keeps its total net of its discount; the record's product value is the
            // gross one (quantity times unit value), with the discount in a field of its own.
            i.valor = r2(i.valor + i.desconto);
            ok = registro54(x, g, i) && ok;
        }
    }
    if (x.p.somenteSaidasUf)
        return ok;
    const db::RowSet ent = entradas(x, QString(), QString());
    QHash<int, QHash<int, db::RowSet>> itensEntradas;
    for (qsizetype n = 0; n < ent.size(); ++n) {
        x.checkCancel();
        if (n % kPagina54 == 0) {
            // By company: each entry's items are read with its own company; a page at a time.
            QHash<int, QList<int>> lancsPorEmpresa;
            for (qsizetype k = n; k < std::min(ent.size(), n + kPagina54); ++k)
                lancsPorEmpresa[ent.value(k, QStringLiteral("COD_EMP")).toInt()]
                    << ent.value(k, QStringLiteral("LANC")).toInt();
            itensEntradas.clear();
            for (auto it = lancsPorEmpresa.cbegin(); it != lancsPorEmpresa.cend(); ++it)
                itensEntradas.insert(it.key(), itensEntrada(x, it.key(), it.value()));
        }
        Item54 base{txt(ent, n, "LANC"), txt(ent, n, "CNPJ"), modeloEntrada(txt(ent, n, "MODELO")),
                    txt(ent, n, "SERIE"), NumeroDocumentoSintegra(txt(ent, n, "DOC")),
                    txt(ent, n, "CFOP")};
        const db::RowSet itens =
            itensEntradas.value(ent.value(n, QStringLiteral("COD_EMP")).toInt())
                .value(ent.value(n, QStringLiteral("LANC")).toInt());
        if (itens.isEmpty()) {
            Item54 i = base;
            i.item = QStringLiteral("997");
            i.desconto = num(ent, n, "BC_ICMS");
            ok = registro54(x, g, i) && ok;
            continue;
        }
        for (qsizetype r = 0; r < itens.size(); ++r) {
            Item54 i = base;
            i.cfop = txt(itens, r, "CFOP");
            // Kept as the entries have always been declared: the situation followed by "20".
            i.cst = txt(itens, r, "SIT_TRIB") + QStringLiteral("20");
            i.item = QString::number(r + 1);
            i.produto = txt(itens, r, "PRODUTO_EMIT");
            i.qtd = num(itens, r, "QTD");
            const double vrunit = num(itens, r, "VRUNIT");
            i.valor = num(itens, r, "ST_PERC_MVA") != 0 ? num(itens, r, "VR_LV_CONTABIL")
                                                        : r2(vrunit * i.qtd);
            i.desconto = num(itens, r, "DESCONTO");
            i.aliquota = num(itens, r, "ICMS");
            i.base = baseIcmsProprio(vrunit * i.qtd, i.aliquota, num(itens, r, "RED_BASE_ICMS"));
            i.baseSt = num(itens, r, "BC_ICMS_ST");
            i.ipi = num(itens, r, "VLR_IPI");
            ok = registro54(x, g, i) && ok;
        }
    }
    return ok;
}

} // namespace tarvo::taxbooks
