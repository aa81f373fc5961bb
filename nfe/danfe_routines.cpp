#include "nfe/danfe_routines.h"

#include "framework/core/errors.h"
#include "framework/core/format_float.h"
#include "framework/core/number_text.h"
#include "framework/core/validators.h"
#include "framework/db/customer_key.h"
#include "framework/db/database.h"
#include "framework/db/dataset_field.h"
#include "framework/db/index_lead.h"
#include "framework/db/transaction.h"
#include "invoicing/nota_por_numero.h"
#include "nfe/nfe_source_routines.h"

#include <QDateTime>
#include <QHash>
#include <QSqlQuery>

namespace tarvo::nfe {

namespace {

QString lit(const char *utf8)
{
    return QString::fromUtf8(utf8);
}

// The note's customer, joined by the code's index (db::customerCompany): never analysed, every
// index of TCLIENTES led by the company ties with the key, and the company's customers were
// read for each note.
QString clienteDaNota(const db::Database &db)
{
    return db::customerCompany(db, lit("C")) + lit(" = L.COD_EMP AND C.COD_CLI = L.COD_CLI");
}

// --- SP_NFE_CONSNOTAS

// Still to print: authorised, or sent in contingency and waiting for its protocol.
const char kParaImprimir[] = " AND COALESCE(L.NFE_DANFE_IMPRESSO, 'N') <> 'S'"
                             " AND (L.NFE_SITUACAO = '5' OR (L.NFE_SITUACAO IN ('1', '4')"
                             " AND COALESCE(L.NFE_TIPOEMISSAO, '1') <> '1'"
                             " AND COALESCE(TRIM(L.NFE_PROTOCOLO_NFE), '') = ''))";
const char kImpressas[] = " AND L.NFE_DANFE_IMPRESSO = 'S'";

} // namespace

db::RowSet SP_NFE_CONSNOTAS(db::Database &db, const SP_NFE_CONSNOTAS_Args &args)
{
    // The addressee: the customer, or on payment term 99 the supplier whose code COD_CLI holds.
    QString sql = lit("SELECT L.NF, COALESCE(F.RAZAO_SOCIAL, C.RAZAO_SOCIAL), L.DT_EMISSAO,"
                      " L.VR_NF, L.CFOP,"
                      " L.NFE_PROTOCOLO_NFE, L.NFE_TIPOEMISSAO, L.COD_LANC,"
                      " CASE WHEN COALESCE(L.NFE_TIPOEMISSAO, '1') = '1' THEN 'Normal'"
                      " ELSE 'Contingência' END, L.SERIE"
                      " FROM NF_LANC L"
                      " LEFT JOIN TCLIENTES C ON COALESCE(L.CPG, 0) <> 99 AND ") +
                  clienteDaNota(db) +
                  lit(" LEFT JOIN TFORNECEDOR F ON L.CPG = 99 AND F.COD_EMP = L.COD_EMP"
                      " AND F.COD_FORN = L.COD_CLI"
                      " WHERE L.COD_EMP = ? AND L.COD_DIV = ? AND L.FLAG = 'I' AND L.NF > 0");
    QVariantList values{args.PCOD_EMP, args.PCOD_DIV};
    const QString tipo = args.PTIPO.trimmed().toUpper();
    sql += QLatin1String(tipo == QLatin1String("R") ? kImpressas : kParaImprimir);
    const QDateTime &inicio = args.PDT_INICIAL, &fim = args.PDT_FINAL;
    if (!inicio.isNull() && inicio.isValid()) {
        sql += lit(" AND L.DT_EMISSAO >= ?");
        // Bound as dates, so that any time of day within them compares in on both engines.
        values << inicio.date();
    }
    if (!fim.isNull() && fim.isValid()) {
        sql += lit(" AND L.DT_EMISSAO < ?");
        values << fim.date().addDays(1);
    }
    const int nfInicial = args.PNF_INICIAL;
    const int nfFinal = args.PNF_FINAL;
    if (nfInicial > 0) {
        sql += lit(" AND L.NF >= ?");
        values << nfInicial;
    }
    if (nfFinal > 0) {
        sql += lit(" AND L.NF <= ?");
        values << nfFinal;
    }
    const QString serie = args.PNF_SERIE.trimmed();
    if (!serie.isEmpty()) {
        sql += lit(" AND TRIM(L.SERIE) = ?");
        values << serie;
    }
    const int consCli = args.PCONS_CLI;
    const QString nome = args.PNOME_CLI.trimmed();
    if ((consCli == 1 || consCli == 2) && !nome.isEmpty()) {
        sql += consCli == 1 ? lit(" AND UPPER(COALESCE(F.RAZAO_SOCIAL, C.RAZAO_SOCIAL)) LIKE ?")
                            : lit(" AND UPPER(COALESCE(F.FANTASIA, C.NOME_FANTASIA)) LIKE ?");
        QString padrao = nome.toUpper();
        padrao.replace(QLatin1Char('%'), QString()).replace(QLatin1Char('_'), QString());
        values << QLatin1Char('%') + padrao + QLatin1Char('%');
    }
    // "+ 0": the period's invoices read by their dates and sorted, not the branch's walked in
    // number order (a restored database prices that walk as a few rows).
    sql += lit(" ORDER BY L.NF + 0");

    db::RowSet set;
    set.columns = QStringList{lit("NF"),
                              lit("RAZAO_SOCIAL"),
                              lit("DT_EMISSAO"),
                              lit("VR_NF"),
                              lit("CFOP"),
                              lit("NFE_PROTOCOLO_NFE"),
                              lit("NFE_TIPOEMISSAO"),
                              lit("COD_LANC"),
                              lit("NFE_DESC_TIPOEMISSAO"),
                              lit("SERIE")};
    QSqlQuery q = db.exec(sql, values);
    while (q.next()) {
        QVariantList row;
        for (int i = 0; i < 10; ++i)
            row << q.value(i);
        row[0] = q.value(0).toInt();
        row[2] = db::toDateTime(q.value(2));
        row[3] = db::roundToScale(q.value(3).toDouble(), 2);
        row[7] = q.value(7).toInt();
        row[9] = q.value(9).toString().trimmed();
        set.rows << row;
    }
    return set;
}

namespace {

// --- SP_NFE_CONSNFPARADANFE

// The note's own NF-e columns that the XML source does not carry.
QVariantMap cabecalho(db::Database &db, const QVariant &empresa, const QVariant &filial,
                      const QVariant &codLanc)
{
    QSqlQuery q = db.exec(
        lit("SELECT L.NF, L.COD_CLI, L.CPG, L.NFE_TIPOEMISSAO, L.NFE_CODBARRA_CONT,"
            " L.NFE_PROTOCOLO_NFE, L.NFE_DATA_PROTOCOLO_NFE, L.NFE_DADOSFATURA,"
            " L.NFE_DADOSADICIONAIS, L.DT_SAIDA,"
            " COALESCE(NULLIF(TRIM(L.NFE_HR_SAIDA), ''), TRIM(L.HR_SAIDA)),"
            " COALESCE(F.FANTASIA, C.NOME_FANTASIA), L.QTD"
            " FROM NF_LANC L"
            " LEFT JOIN TCLIENTES C ON COALESCE(L.CPG, 0) <> 99 AND %1"
            " LEFT JOIN TFORNECEDOR F ON L.CPG = 99 AND F.COD_EMP = L.COD_EMP"
            " AND F.COD_FORN = L.COD_CLI"
            " WHERE %2")
            .arg(clienteDaNota(db), invoicing::CondicaoNotaPorChave(db, lit("L"))),
        {empresa, filial, codLanc});
    QVariantMap v;
    if (!q.next())
        return v;
    const char *const nomes[] = {"NF",
                                 "COD_CLI",
                                 "CPG",
                                 "NFE_TIPOEMISSAO",
                                 "NFE_CODBARRA_CONT",
                                 "NFE_PROTOCOLO_NFE",
                                 "NFE_DATA_PROTOCOLO_NFE",
                                 "NFE_DADOSFATURA",
                                 "NFE_DADOSADICIONAIS",
                                 "DT_SAIDA",
                                 "NFE_HR_SAIDA",
                                 "NOME_FANTASIA_DEST",
                                 "QTD_VOLUMES"};
    for (int i = 0; i < 13; ++i)
        v.insert(QLatin1String(nomes[i]), q.value(i));
    v[lit("DT_SAIDA")] = db::toDateTime(q.value(9)).date();
    v[lit("NFE_DATA_PROTOCOLO_NFE")] = db::toDateTime(q.value(6));
    return v;
}

struct LoteItem {
    QString lote;
    QDate validade;
};

// The note's batches by item, in SEQ order: one read for the whole note.
QHash<int, QList<LoteItem>> lotesDaNota(db::Database &db, const QVariant &empresa,
                                        const QVariant &filial, const QVariant &codLanc)
{
    QHash<int, QList<LoteItem>> out;
    QSqlQuery q = db.exec(lit("SELECT ITEM, LOTE, DT_VALIDADE FROM NF_LANC_ITEM_LOTE_MED"
                              " WHERE COD_EMP = ? AND COD_DIV = ? AND COD_LANC = ?"
                              " ORDER BY ITEM, SEQ"),
                          {empresa, filial, codLanc});
    while (q.next())
        out[q.value(0).toInt()].append(
            {q.value(1).toString().trimmed(), db::toDateTime(q.value(2)).date()});
    return out;
}

// The display texts the invoice keeps for weights ("1.200,50") as numbers.
QVariant numeroDoTexto(const QVariant &v)
{
    const QString t = v.toString().trimmed();
    if (t.isEmpty())
        return QVariant();
    return v.typeId() == QMetaType::QString ? QVariant(TextoParaValor(t)) : QVariant(v.toDouble());
}

QString cidadeUf(const QString &cidade, const QString &uf)
{
    const QString c = cidade.trimmed(), u = uf.trimmed();
    return u.isEmpty() ? c : c + lit(" - ") + u;
}

// The item's boxes as the pack column prints them: "- 3 CX", or "- 0 " when the product has no
// box pattern.
QString encaixotado(const QVariant &qtd, const QVariant &porCaixa, const QVariant &unidade)
{
    const double caixa = porCaixa.toDouble();
    if (caixa <= 0)
        return lit("- 0 ");
    const double caixas = db::roundToScale(qtd.toDouble() / caixa, 2);
    return lit("- ") + floatToText(caixas) + QLatin1Char(' ') + unidade.toString().trimmed();
}

} // namespace

db::RowSet SP_NFE_CONSNFPARADANFE(db::Database &db, const SP_NFE_CONSNFPARADANFE_Args &args)
{
    const QVariant empresa = args.PCOD_EMP, filial = args.PCOD_DIV;
    const QVariant codLanc = args.PCOD_LANC;
    db::RowSet fonte = LinhasFonteNota(db, empresa, filial, codLanc);
    const QVariantMap cab = cabecalho(db, empresa, filial, codLanc);
    const QHash<int, QList<LoteItem>> lotes = lotesDaNota(db, empresa, filial, codLanc);
    // The per-item tax burden prints only when the branch states it (LEI_TRANSPARENCIA 'S').
    const bool leiTransparencia = args.PLEI_TRANSP.trimmed().toUpper() == QLatin1String("S");

    const QStringList extras{lit("nNF"),
                             lit("NUMERO_NF"),
                             lit("NFE_CHAVEACESSO_2"),
                             lit("NFE_CODBARRA_CONT"),
                             lit("NFE_PROTOCOLO_NFE"),
                             lit("NFE_DATA_PROTOCOLO_NFE"),
                             lit("NFE_DADOSFATURA"),
                             lit("NFE_DADOSADICIONAIS"),
                             lit("DT_SAIDA"),
                             lit("NFE_HR_SAIDA"),
                             lit("NOME_FANTASIA_DEST"),
                             lit("COD_CLI"),
                             lit("CPG"),
                             lit("nVOL"),
                             lit("PD_ENCAIX"),
                             lit("LOTE_CODEBAR"),
                             lit("LOTE_VALIDADE"),
                             lit("TRIBUTOS_ITEM")};
    db::RowSet set;
    set.columns = fonte.columns;
    for (const QString &e : extras)
        if (!set.columns.contains(e.toUpper()))
            set.columns << e.toUpper();
    // A column the source lacks stops the DANFE naming it instead of indexing out of the row.
    const auto at = [&set](const char *name) {
        return set.requireColumn(QString::fromLatin1(name));
    };
    const int nf = cab.value(lit("NF")).toInt();
    for (qsizetype r = 0; r < fonte.rows.size(); ++r) {
        QVariantList row = fonte.rows[r];
        row.resize(set.columns.size());
        const auto put = [&](const char *name, const QVariant &v) { row[at(name)] = v; };
        const auto get = [&](const char *name) { return row[at(name)]; };
        put("nNF", NumeroNFDanfe(nf));
        put("NUMERO_NF", QString::number(nf));
        put("NFE_CHAVEACESSO_2", ChaveAcessoAgrupada(get("NFE_CHAVEACESSO").toString()));
        for (const char *c : {"NFE_CODBARRA_CONT", "NFE_PROTOCOLO_NFE", "NFE_DATA_PROTOCOLO_NFE",
                              "NFE_DADOSFATURA", "NFE_DADOSADICIONAIS", "DT_SAIDA", "NFE_HR_SAIDA",
                              "NOME_FANTASIA_DEST", "COD_CLI", "CPG"})
            put(c, cab.value(QLatin1String(c)));
        put("DT_EMISSAO", db::toDateTime(get("DT_EMISSAO")).date());
        // The document's unit price is a text with a point; the DANFE formats a number.
        put("vUNCOM",
            get("vUNCOM").isNull() ? QVariant() : QVariant(get("vUNCOM").toString().toDouble()));
        put("nVOL", get("qVOL").isNull() ? QVariant() : QVariant(get("qVOL").toString()));
        put("PESO_BRUTO", numeroDoTexto(get("PESO_BRUTO")));
        put("PESO_LIQ", numeroDoTexto(get("PESO_LIQ")));
        put("CNPJ_EMIT", MascaraCPFCNPJ(get("CNPJ_EMIT").toString()));
        put("CNPJ_DEST", MascaraCPFCNPJ(get("CNPJ_DEST").toString()));
        put("CNPJ_TRA", MascaraCPFCNPJ(get("CNPJ_TRA").toString()));
        put("CEP_EMIT", MascaraCEP(get("CEP_EMIT").toString()));
        put("CEP_DEST", MascaraCEP(get("CEP_DEST").toString()));
        put("CIDADE_EMIT", cidadeUf(get("CIDADE_EMIT").toString(), get("UF_EMIT").toString()));
        put("PD_ENCAIX", encaixotado(get("qCOM"), get("PE_QTD"), get("PE_UNID")));
        const QList<LoteItem> doItem = lotes.value(get("ITEM").toInt());
        if (!doItem.isEmpty()) {
            put("LOTE_CODEBAR", doItem.first().lote);
            put("LOTE_VALIDADE", lit("LT:") + doItem.first().lote + lit(" VAL:") +
                                     doItem.first().validade.toString(lit("dd/MM/yyyy")));
        }
        if (leiTransparencia && get("TRIB_LEI_TRANSP").toDouble() > 0)
            put("TRIBUTOS_ITEM", lit("Val. Aprox. Tributos R$ ") +
                                     formatFloat(lit("#,0.00"), get("TRIB_LEI_TRANSP").toDouble()));
        set.rows << row;
    }
    return set;
}

void SP_NFE_ATUALIZA_STATUS_PARA_DANFE_IMPRESSO(db::Database &db, int PCOD_EMP, int PCOD_DIV,
                                                int PCOD_LANC, int PNF)
{
    db::Transaction tx(db);
    db.exec(lit("UPDATE NF_LANC SET NFE_DANFE_IMPRESSO = 'S',"
                " NFE_SITUACAO = CASE WHEN NFE_SITUACAO = '5' THEN '7' ELSE NFE_SITUACAO END"
                " WHERE ") +
                invoicing::CondicaoNotaPorChave(db) + lit(" AND NF = ?"),
            {PCOD_EMP, PCOD_DIV, PCOD_LANC, PNF});
    tx.commit();
}

// --- SP_NFE_CONSVOLUMEPORITEM_IMPDANFE6

// The boxes of one product in the note: its quantity over the product's box pattern, whole
// boxes only.
db::RowSet SP_NFE_CONSVOLUMEPORITEM_IMPDANFE6(db::Database &db,
                                             const SP_NFE_CONSVOLUMEPORITEM_IMPDANFE6_Args &args)
{
    const QVariant produto = args.PCOD_PROD;
    // The item names the product by its code or by its bar code. A numbered invoice through the
    // numbered invoices' index (see invoicing::CondicaoNotaPorNumero): the company is bound to
    // the product and to the invoice apart, the invoice's as an expression, so that no join hands
    // it to the invoice's indexes led by the company. The invoice is kept apart before its items
    // are joined by its key: joined in one select, PostgreSQL's reused plan may look it up once
    // per item through an index led by the company, the number's index being deeper at real size.
    const bool numerada = args.PNF > 0;
    QSqlQuery q =
        numerada
            ? db.exec(lit("WITH NOTA AS MATERIALIZED (SELECT L.COD_EMP, L.COD_DIV, L.COD_LANC"
                          " FROM NF_LANC L WHERE ") +
                          db::columnLeadingNoIndex(db, lit("L.COD_EMP")) +
                          lit(" = ? AND L.COD_DIV = ? AND L.NF = ? AND TRIM(L.SERIE) = ?"
                              " AND L.NF > 0) SELECT SUM(I.QTD), MAX(P.PE_QTD) FROM NOTA N"
                              " JOIN CE_PRODUTOS P ON P.COD_EMP = ? AND P.COD_PROD = ?"
                              " JOIN NF_LANC_ITEM I ON I.COD_EMP = N.COD_EMP AND"
                              " I.COD_DIV = N.COD_DIV AND I.COD_LANC = N.COD_LANC"
                              " WHERE (TRIM(I.PRODUTO) = ? OR TRIM(I.PRODUTO) = TRIM(P.CODBARRAS))"),
                      {args.PCOD_EMP, args.PCOD_DIV, args.PNF, args.PSERIE.trimmed(),
                       args.PCOD_EMP, produto, produto.toString().trimmed()})
            : db.exec(lit("SELECT SUM(I.QTD), MAX(P.PE_QTD) FROM CE_PRODUTOS P"
                          " JOIN NF_LANC L ON L.COD_EMP = P.COD_EMP"
                          " JOIN NF_LANC_ITEM I ON I.COD_EMP = L.COD_EMP AND I.COD_DIV = L.COD_DIV"
                          " AND I.COD_LANC = L.COD_LANC"
                          " WHERE P.COD_EMP = ? AND P.COD_PROD = ? AND L.COD_DIV = ? AND L.NF = ?"
                          " AND TRIM(L.SERIE) = ?"
                          " AND (TRIM(I.PRODUTO) = ? OR TRIM(I.PRODUTO) = TRIM(P.CODBARRAS))"),
                      {args.PCOD_EMP, produto, args.PCOD_DIV, args.PNF, args.PSERIE.trimmed(),
                       produto.toString().trimmed()});
    int volume = 0;
    if (q.next() && q.value(1).toDouble() > 0)
        volume = int(q.value(0).toDouble() / q.value(1).toDouble() + 1e-9);
    db::RowSet set;
    set.columns = QStringList{lit("VOLUME")};
    set.rows << QVariantList{volume};
    return set;
}

QString NumeroNFDanfe(int nf)
{
    const QString d = QStringLiteral("%1").arg(nf, 9, 10, QLatin1Char('0'));
    return d.left(3) + QLatin1Char('.') + d.mid(3, 3) + QLatin1Char('.') + d.mid(6, 3);
}

QString ChaveAcessoAgrupada(const QString &chave)
{
    const QString k = chave.trimmed();
    QStringList grupos;
    for (qsizetype i = 0; i < k.size(); i += 4)
        grupos << k.mid(i, 4);
    return grupos.join(QLatin1Char(' '));
}

} // namespace tarvo::nfe
