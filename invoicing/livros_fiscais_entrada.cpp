/*
 * Builds the entry books by reading the period's documents into lines of one document and one ICMS
 * rate, then grouping, sorting and laying them out as result sets. Two statements feed the same
 * line type, one over the fiscal notes in CE_MOVIM and one over the company's own entry invoices
 * in NF_LANC, and linhasEntrada merges them by number. The analytic register lists those lines as
 * they are; the other routines first add them up by document, CFOP or state with somaPor. Columns
 * are matched to values by position throughout, both when reading a statement and when filling a
 * row, so the two lists must change together. No state is kept between calls.
 */
#include "invoicing/livros_fiscais.h"

#include "framework/core/rounding.h"
#include "framework/db/database.h"
#include "framework/db/row_set.h"
#include "invoicing/livro_fiscal_periodo.h"
#include "invoicing/situacao_nota.h"

#include <QHash>
#include <QSqlQuery>

#include <algorithm>
#include <vector>

namespace tarvo::invoicing {

namespace {

// One note's items of one ICMS rate, summed.
struct LinhaEntrada {
    // The company's own entry invoice (NF_LANC, lanc its COD_LANC) rather than a fiscal note
    // entered in stock (CE_MOVIM, lanc its LANC): the two keys are counted apart.
    bool propria = false;
    int lanc = 0;
    int codDiv = 0;
    int doc = 0;
    QString serie;
    QString especie;
    // The document header's CFOP after CfopLimpo, not one per item, so the lines of one document
    // share it.
    QString cfop;
    QString descricaoCfop;
    QDate emissao;
    // The book date: CE_MOVIM.DATA for a fiscal note, and for an own invoice the date column
    // chosen by the exits' rule. Sorting by date uses this field, not emissao.
    QDate entrada;
    // Read for fiscal notes only; an own invoice leaves it empty.
    QString obs;
    QString razaoSocial, fantasia, cnpj, ie, uf;
    // Part of the line's identity as the statements group it. Once somaPor has joined several
    // rates, this is just the rate of the first line, so the grouped routines do not output it.
    double aliquota = 0;
    // A header amount that repeats on each rate line of the note. soma leaves it out on purpose: a
    // note with 30.00 here and two rates would otherwise come to 60.00. It stays 0 for an own
    // invoice.
    double stAntecipado = 0; // the note's own
    double produtos = 0, contabil = 0, base = 0, icms = 0, isentas = 0, outras = 0;
    double stBase = 0, stIcms = 0, ipi = 0;

    // Adds the nine amounts and nothing else; key, dates, party and rate stay those of the line
    // added to. A new amount field has to be added here, in arredonda and in the pointer list of
    // leLinhaEntrada, or it will be lost when lines are grouped.
    void soma(const LinhaEntrada &o)
    {
        produtos += o.produtos;
        contabil += o.contabil;
        base += o.base;
        icms += o.icms;
        isentas += o.isentas;
        outras += o.outras;
        stBase += o.stBase;
        stIcms += o.stIcms;
        ipi += o.ipi;
    }
    // Brings the nine amounts back to cents. It runs once when a line is read and again after
    // summing, since adding doubles leaves residues such as 0.1 + 0.2 = 0.30000000000000004.
    void arredonda()
    {
        for (double *v :
             {&produtos, &contabil, &base, &icms, &isentas, &outras, &stBase, &stIcms, &ipi})
            *v = ArredondaValor(*v, 2);
    }
};

// The columns both entry statements give in the same order: the document's key and dates
// (0-8), then from `descricao` on the CFOP's description, the party and the nine amounts.
LinhaEntrada leLinhaEntrada(const QSqlQuery &q, int descricao)
{
    // `descricao` is 9 for the own invoices and 11 for the fiscal notes, whose statement puts OBS
    // and ST_ICMS_ANTECIP in columns 9 and 10. The amounts therefore start at column 15 or 17. A
    // column inserted in either SELECT shifts everything after it.
    LinhaEntrada l;
    l.lanc = q.value(0).toInt();
    l.codDiv = q.value(1).toInt();
    l.doc = q.value(2).toInt();
    l.serie = q.value(3).toString().trimmed();
    l.especie = q.value(4).toString().trimmed();
    l.cfop = CfopLimpo(q.value(5).toString());
    l.emissao = db::toDate(q.value(6));
    l.entrada = db::toDate(q.value(7));
    // A null rate reads as 0, and so do null amounts below.
    l.aliquota = ArredondaValor(q.value(8).toDouble(), 2);
    l.descricaoCfop = q.value(descricao).toString().trimmed();
    l.razaoSocial = q.value(descricao + 1).toString().trimmed();
    l.fantasia = q.value(descricao + 2).toString().trimmed();
    l.cnpj = q.value(descricao + 3).toString().trimmed();
    l.ie = q.value(descricao + 4).toString().trimmed();
    l.uf = q.value(descricao + 5).toString().trimmed();
    // This order is the order of the SUM columns in both statements. From the exits' view,
    // ISENTA_0 lands in isentas and ISENTA in outras, which the column names alone do not tell.
    double *values[] = {&l.produtos, &l.contabil, &l.base,   &l.icms, &l.isentas,
                        &l.outras,   &l.stBase,   &l.stIcms, &l.ipi};
    for (int i = 0; i < 9; ++i)
        *values[i] = q.value(descricao + 6 + i).toDouble();
    // Rounding here, before any grouping, means the registers and the summaries all add the same
    // cent values, so their totals agree with each other.
    l.arredonda();
    return l;
}

// The company's own entry invoices of the period (a return of a sale it issued itself, CFOP
// 1202, and the like): numbered, CFOP of an entry, neither cancelled nor denied, with the book
// values of their items as the exits' view gives them, booked by the exits' date rule. The ICMS
// they credit in the tax files is that of these same items. The party is the customer, or the
// supplier on payment term 99 (an import or a purchase the company documents itself).
void linhasEntradaPropria(db::Database &db, const PeriodoFiscal &p, std::vector<LinhaEntrada> &out)
{
    // A column expression rather than a value: it is pasted into the SELECT, the period filter and
    // the GROUP BY. The selected and the grouped text must stay identical, because the date is
    // selected without an aggregate.
    const QString data = colunaDataSaida(p.tipoData, QStringLiteral("V"));
    // The two party joins exclude each other on payment term 99, so COALESCE takes whichever side
    // matched; a null term counts as a customer. Being left joins, they keep an invoice whose
    // party or CFOP description is not found, with empty texts. NF_LANC is joined for the
    // cancellation and denial tests, and NF_LANC_ITEM for the product total and the IPI. MAX only
    // carries texts that are not in the GROUP BY.
    QString sql =
        QStringLiteral(
            "SELECT V.COD_LANC, V.COD_DIV, V.NF, V.SERIE, V.ESPECIE_NF, V.CFOP, V.DT_EMISSAO, %1,"
            " V.ALIQ_ICMS, MAX(F.DESCRICAO), MAX(COALESCE(FO.RAZAO_SOCIAL, C.RAZAO_SOCIAL)),"
            " MAX(COALESCE(FO.FANTASIA, C.NOME_FANTASIA)), MAX(COALESCE(FO.CNPJ, C.CNPJ)),"
            " MAX(COALESCE(FO.IE, C.IE)), MAX(COALESCE(FO.UF, C.UF)),"
            " SUM(COALESCE(I.VR_TOTAL, 0)),"
            " SUM(COALESCE(V.SUB_TOTAL, 0)), SUM(COALESCE(V.BASE_ICMS, 0)),"
            " SUM(COALESCE(V.VR_ICMS, 0)), SUM(COALESCE(V.ISENTA_0, 0)),"
            " SUM(COALESCE(V.ISENTA, 0)), SUM(COALESCE(V.BC_ST_ITEM, 0)),"
            " SUM(COALESCE(V.VR_ST_ITEM, 0)), SUM(COALESCE(I.VR_IPI, 0))"
            " FROM VW_ERP_LIVRO_SAIDA V"
            " JOIN NF_LANC N ON N.COD_EMP = V.COD_EMP AND N.COD_DIV = V.COD_DIV"
            " AND N.COD_LANC = V.COD_LANC"
            " JOIN NF_LANC_ITEM I ON I.COD_EMP = V.COD_EMP AND I.COD_DIV = V.COD_DIV"
            " AND I.COD_LANC = V.COD_LANC AND I.ITEM = V.ITEM"
            " LEFT JOIN TCLIENTES C ON COALESCE(V.CPG_NF, 0) <> 99 AND C.COD_EMP = V.COD_EMP"
            " AND C.COD_CLI = V.COD_CLI"
            " LEFT JOIN TFORNECEDOR FO ON V.CPG_NF = 99 AND FO.COD_EMP = V.COD_EMP"
            " AND FO.COD_FORN = V.COD_CLI"
            " LEFT JOIN NF_CFOP F ON F.CFOP = V.CFOP"
            " WHERE V.COD_EMP = ?")
            .arg(data);
    // The placeholders are positional: each condition added to the text must add its value at the
    // same moment, in the same order. The same holds in linhasEntrada.
    QVariantList params{p.empresa};
    // Branch 0 stands for all branches, so no condition is added.
    if (p.filial != 0) {
        sql += QStringLiteral(" AND V.COD_DIV = ?");
        params << p.filial;
    }
    filtraPeriodo(sql, params, data, p.inicio, p.fim);
    // The COALESCE matters: comparing a null NFE_STATUS with '2' gives null, which would drop the
    // invoices that have no status.
    sql += QStringLiteral(" AND V.NF > 0 AND SUBSTR(V.CFOP, 1, 1) IN ('1', '2', '3') AND NOT ") +
           CondicaoNotaCancelada(QStringLiteral("N.")) +
           QStringLiteral(" AND COALESCE(N.NFE_STATUS, ' ') <> '2'");
    if (!p.todosCfops()) {
        sql += QStringLiteral(" AND V.CFOP = ?");
        params << p.cfop;
    }
    // One line per invoice and rate: an invoice with items at 18 and at 12 comes out as two lines
    // with the same COD_LANC.
    sql += QStringLiteral(" GROUP BY V.COD_LANC, V.COD_DIV, V.NF, V.SERIE, V.ESPECIE_NF, V.CFOP,"
                          " V.DT_EMISSAO, %1, V.ALIQ_ICMS"
                          " ORDER BY V.NF, V.SERIE, V.COD_LANC, V.ALIQ_ICMS")
               .arg(data);
    QSqlQuery q = db.exec(sql, params);
    while (q.next()) {
        LinhaEntrada l = leLinhaEntrada(q, 9);
        // Set before the line is stored, since chaveNota relies on it to keep this COD_LANC apart
        // from an equal LANC of a fiscal note.
        l.propria = true;
        out.push_back(l);
    }
}

// The entry lines of the period, by number: the fiscal notes entered, then the company's own
// entry invoices among them by their number.
std::vector<LinhaEntrada> linhasEntrada(db::Database &db, const PeriodoFiscal &p)
{
    // FLAG decides which register M.COD_FORN points to: the customers for 'C', the suppliers for
    // anything else, null included. The item join is an inner one, so a note without items gives
    // no line. The rate is grouped through COALESCE, which puts items with a null rate and items
    // with rate 0 in the same line.
    QString sql = QStringLiteral(
        "SELECT M.LANC, M.COD_DIV, M.DOC, M.SERIE, M.ESPECIE, M.CFOP, M.DT_EMISSAO, M.DATA,"
        " COALESCE(IT.ICMS, 0), MAX(M.OBS), MAX(M.ST_ICMS_ANTECIP), MAX(F.DESCRICAO),"
        " MAX(COALESCE(FO.RAZAO_SOCIAL, CL.RAZAO_SOCIAL)),"
        " MAX(COALESCE(FO.FANTASIA, CL.NOME_FANTASIA)), MAX(COALESCE(FO.CNPJ, CL.CNPJ)),"
        " MAX(COALESCE(FO.IE, CL.IE)), MAX(COALESCE(FO.UF, CL.UF)),"
        " SUM(COALESCE(IT.VR_TOTAL, 0)), SUM(COALESCE(IT.VR_LV_CONTABIL, 0)),"
        " SUM(COALESCE(IT.VR_LV_BASE_CALC_ICMS, 0)), SUM(COALESCE(IT.VR_LV_ICMS, 0)),"
        " SUM(COALESCE(IT.VR_LV_ISENTAS, 0)), SUM(COALESCE(IT.VR_LV_OUTRAS, 0)),"
        " SUM(COALESCE(IT.BC_ICMS_ST, 0)), SUM(COALESCE(IT.VR_ICMS_ST, 0)),"
        " SUM(COALESCE(IT.VLR_IPI, 0))"
        " FROM CE_MOVIM M"
        " JOIN CE_MOVIM_ITEM IT ON IT.COD_EMP = M.COD_EMP AND IT.LANC = M.LANC"
        " LEFT JOIN TFORNECEDOR FO ON COALESCE(M.FLAG, 'F') <> 'C' AND FO.COD_EMP = M.COD_EMP"
        " AND FO.COD_FORN = M.COD_FORN"
        " LEFT JOIN TCLIENTES CL ON M.FLAG = 'C' AND CL.COD_EMP = M.COD_EMP"
        " AND CL.COD_CLI = M.COD_FORN"
        " LEFT JOIN NF_CFOP F ON F.CFOP = M.CFOP"
        " WHERE M.COD_EMP = ?");
    QVariantList params{p.empresa};
    if (p.filial != 0) {
        sql += QStringLiteral(" AND M.COD_DIV = ?");
        params << p.filial;
    }
    // Fiscal notes are filtered by DATA whatever the date type of the period is; p.tipoData
    // affects only the own invoices.
    filtraPeriodo(sql, params, QStringLiteral("M.DATA"), p.inicio, p.fim);
    sql += QStringLiteral(" AND M.TIPO = '1' AND M.FISCAL = 'S'");
    if (!p.todosCfops()) {
        sql += QStringLiteral(" AND M.CFOP = ?");
        params << p.cfop;
    }
    sql += QStringLiteral(" GROUP BY M.LANC, M.COD_DIV, M.DOC, M.SERIE, M.ESPECIE, M.CFOP,"
                          " M.DT_EMISSAO, M.DATA, COALESCE(IT.ICMS, 0)"
                          " ORDER BY M.DOC, M.SERIE, M.LANC, COALESCE(IT.ICMS, 0)");
    std::vector<LinhaEntrada> out;
    QSqlQuery q = db.exec(sql, params);
    while (q.next()) {
        LinhaEntrada l = leLinhaEntrada(q, 11);
        l.obs = q.value(9).toString().trimmed();
        l.stAntecipado = Centavos(q.value(10));
        out.push_back(l);
    }
    // Appended after the fiscal notes, so when both have the same number, say 120, the stable sort
    // lists the fiscal note's lines first and the own invoice's after them.
    linhasEntradaPropria(db, p, out);
    // Each statement gave its lines by number; the stable sort keeps each one's order within
    // a number.
    std::stable_sort(out.begin(), out.end(),
                     [](const LinhaEntrada &a, const LinhaEntrada &b) { return a.doc < b.doc; });
    return out;
}

// Joins the lines that share a key into one, in the order the keys first appear. The first line of
// a key supplies everything that is not summed, so a caller may output only fields that are equal
// across its key, besides the amounts. No lines in gives no lines out.
template <typename KeyOf>
std::vector<LinhaEntrada> somaPor(const std::vector<LinhaEntrada> &linhas, KeyOf keyOf)
{
    std::vector<LinhaEntrada> out;
    // Maps a key to a position in `out`, not to a pointer or reference, because push_back may move
    // the elements.
    QHash<QString, std::size_t> index;
    for (const LinhaEntrada &l : linhas) {
        const QString key = keyOf(l);
        const auto it = index.constFind(key);
        if (it == index.constEnd()) {
            // The size before push_back is the position the new line is about to take, so these
            // two statements must stay in this order.
            index.insert(key, out.size());
            out.push_back(l);
        } else {
            out[*it].soma(l);
        }
    }
    // Rounded once after all additions rather than at each step.
    for (LinhaEntrada &l : out)
        l.arredonda();
    return out;
}

// Key of one document across both sources: fiscal note 57 gives "57" and own invoice 57 gives
// "P57". Without the prefix, somaPor and the document totals would mix two unrelated documents.
QString chaveNota(const LinhaEntrada &l)
{
    return (l.propria ? QStringLiteral("P") : QString()) + QString::number(l.lanc);
}

// Orders by book date, then by number. Documents equal in both keep their incoming order, as the
// callers use a stable sort.
bool porData(const LinhaEntrada &a, const LinhaEntrada &b)
{
    if (a.entrada != b.entrada)
        return a.entrada < b.entrada;
    return a.doc < b.doc;
}

} // namespace

// Adds the rates of each document together, then sorts. The VR_PRODUTOS column is filled with the
// accounting value here, whereas SP_ERP_CONS_LIVRO_ENTRADA fills its column of that name with the
// items' product total.
db::RowSet SP_ERP_CONSRELLIVENT(db::Database &db, int PCOD_EMP, int PCOD_DIV, const QDate &PDT_INI,
                                const QDate &PDT_FIM)
{
    const PeriodoFiscal p =
        PeriodoFiscal::de(db, PCOD_EMP, PCOD_DIV, PDT_INI, PDT_FIM, std::nullopt);
    std::vector<LinhaEntrada> notas = somaPor(linhasEntrada(db, p), chaveNota);
    // Sorted by the description, not the code; documents whose CFOP has no description compare as
    // empty and come first.
    std::stable_sort(notas.begin(), notas.end(), [](const LinhaEntrada &a, const LinhaEntrada &b) {
        if (a.descricaoCfop != b.descricaoCfop)
            return a.descricaoCfop < b.descricaoCfop;
        return porData(a, b);
    });
    db::RowSet rows;
    rows.columns = QStringList{QStringLiteral("DOC"),         QStringLiteral("DATA"),
                               QStringLiteral("VR_PRODUTOS"), QStringLiteral("VR_ICMS"),
                               QStringLiteral("LANC"),        QStringLiteral("DESCRICAO"),
                               QStringLiteral("FANTASIA")};
    for (const LinhaEntrada &l : notas)
        rows.rows.append(QVariantList{l.doc, l.entrada, l.contabil, l.icms, l.lanc,
                                      l.descricaoCfop.left(40), l.fantasia.left(40)});
    return rows;
}

// Works on the ungrouped lines, so a document with two rates takes two rows. A first pass adds up
// each document's accounting value and a second one writes that total on each of its rows.
db::RowSet SP_ERP_CONS_LIVRO_ENTRADA(db::Database &db, const SP_ERP_CONS_LIVRO_ENTRADA_Args &args)
{
    const PeriodoFiscal p = PeriodoFiscal::de(db, args.PCOD_EMP, args.PCOD_DIV, args.PDT_INI,
                                              args.PDT_FIM, std::nullopt, args.PCFOP);
    const FilialLivro filial = LeFilialLivro(db, p.empresa, p.filial);
    const std::vector<LinhaEntrada> linhas = linhasEntrada(db, p);
    // For a note with 1000.00 at 18 and 500.00 at 12, both rows show VALOR_CONTABIL 1500.00.
    // Adding that column over the rows would count the note once per rate; ST_ICMS_ANTECIP repeats
    // in the same way.
    QHash<QString, double> contabilNota;
    for (const LinhaEntrada &l : linhas)
        contabilNota[chaveNota(l)] += l.contabil;
    db::RowSet rows;
    rows.columns = QStringList{QStringLiteral("RAZAO_FILIAL"),
                               QStringLiteral("IE_FILIAL"),
                               QStringLiteral("CNPJ_FILIAL"),
                               QStringLiteral("DOC"),
                               QStringLiteral("SERIE"),
                               QStringLiteral("ESPECIE"),
                               QStringLiteral("CFOP"),
                               QStringLiteral("DT_EMISSAO"),
                               QStringLiteral("DATA"),
                               QStringLiteral("CNPJ"),
                               QStringLiteral("RAZAO_SOCIAL"),
                               QStringLiteral("IE"),
                               QStringLiteral("UF"),
                               QStringLiteral("OBS"),
                               QStringLiteral("VR_PRODUTOS"),
                               QStringLiteral("ICMS"),
                               QStringLiteral("BASE_ICMS"),
                               QStringLiteral("VR_ICMS_IT"),
                               QStringLiteral("ISENTAS"),
                               QStringLiteral("OUTRAS"),
                               QStringLiteral("QUEBRA"),
                               QStringLiteral("VALOR_CONTABIL"),
                               QStringLiteral("ST_BASE_ICMS"),
                               QStringLiteral("ST_VR_ICMS"),
                               QStringLiteral("ST_ICMS_ANTECIP")};
    // QUEBRA for entry 57, number 1203, series 1 is "0000000057-1203-1", and "P0000000057-1203-1"
    // for an own invoice. It is the same for all rates of a document, and the rows of one document
    // are adjacent because the lines come sorted by number, series and key within each source.
    for (const LinhaEntrada &l : linhas) {
        // One document: its entry key, then its number and series for a readable break.
        const QString quebra = (l.propria ? QStringLiteral("P") : QString()) +
                               QString::number(l.lanc).rightJustified(10, QLatin1Char('0')) +
                               QLatin1Char('-') + QString::number(l.doc) + QLatin1Char('-') +
                               l.serie;
        rows.rows.append(QVariantList{filial.razaoSocial,
                                      filial.ie,
                                      filial.cnpj,
                                      l.doc,
                                      l.serie,
                                      l.especie,
                                      l.cfop,
                                      l.emissao,
                                      l.entrada,
                                      l.cnpj,
                                      l.razaoSocial.left(50),
                                      l.ie,
                                      l.uf,
                                      l.obs.left(80),
                                      l.produtos,
                                      l.aliquota,
                                      l.base,
                                      l.icms,
                                      l.isentas,
                                      l.outras,
                                      quebra,
                                      ArredondaValor(contabilNota.value(chaveNota(l)), 2),
                                      l.stBase,
                                      l.stIcms,
                                      l.stAntecipado});
    }
    return rows;
}

// One row per document with its rates added together. Grouping by document alone is enough to keep
// CFOPs apart, since the CFOP comes from the header.
db::RowSet SP_ERP_LIVRO_FISCAL_ENTRADA_SINT(db::Database &db, int PCOD_EMP, int PCOD_DIV,
                                            const QDate &PDT_INI, const QDate &PDT_FIM)
{
    const PeriodoFiscal p =
        PeriodoFiscal::de(db, PCOD_EMP, PCOD_DIV, PDT_INI, PDT_FIM, std::nullopt);
    std::vector<LinhaEntrada> notas = somaPor(linhasEntrada(db, p), chaveNota);
    std::stable_sort(notas.begin(), notas.end(), [](const LinhaEntrada &a, const LinhaEntrada &b) {
        if (a.cfop != b.cfop)
            return a.cfop < b.cfop;
        return porData(a, b);
    });
    db::RowSet rows;
    rows.columns = QStringList{
        QStringLiteral("LANC"),      QStringLiteral("DATA_EMISSAO"), QStringLiteral("DOC"),
        QStringLiteral("SERIE"),     QStringLiteral("RAZAO_SOCIAL"), QStringLiteral("VLR_CONTABIL"),
        QStringLiteral("BASE_ICMS"), QStringLiteral("VR_ICMS"),      QStringLiteral("BASE_ICMS_ST"),
        QStringLiteral("VR_ST"),     QStringLiteral("CFOP"),         QStringLiteral("DESCRICAO")};
    for (const LinhaEntrada &l : notas)
        rows.rows.append(QVariantList{l.lanc, l.emissao, l.doc, l.serie, l.razaoSocial, l.contabil,
                                      l.base, l.icms, l.stBase, l.stIcms, l.cfop, l.descricaoCfop});
    return rows;
}

// The same grouping as SP_ERP_LIVRO_FISCAL_ENTRADA_SINT, but in plain date order and with IPI and
// branch; VR_NF carries the accounting value.
db::RowSet SP_ERP_RESUMO_LIVRO_ENTRADA_SINT(db::Database &db, int PCOD_EMP, int PCOD_DIV,
                                            const QDate &PDT_INI, const QDate &PDT_FIM)
{
    const PeriodoFiscal p =
        PeriodoFiscal::de(db, PCOD_EMP, PCOD_DIV, PDT_INI, PDT_FIM, std::nullopt);
    std::vector<LinhaEntrada> notas = somaPor(linhasEntrada(db, p), chaveNota);
    std::stable_sort(notas.begin(), notas.end(), porData);
    db::RowSet rows;
    rows.columns = QStringList{QStringLiteral("LANC"),    QStringLiteral("DOC"),
                               QStringLiteral("SERIE"),   QStringLiteral("COD_DIV"),
                               QStringLiteral("DATA"),    QStringLiteral("VR_NF"),
                               QStringLiteral("VR_ICMS"), QStringLiteral("VR_ST"),
                               QStringLiteral("VR_IPI"),  QStringLiteral("RAZAO_SOCIAL")};
    for (const LinhaEntrada &l : notas)
        rows.rows.append(QVariantList{l.lanc, l.doc, l.serie, l.codDiv, l.entrada, l.contabil,
                                      l.icms, l.stIcms, l.ipi, l.razaoSocial.left(50)});
    return rows;
}

namespace {

// Column names of a summary: the caller's key columns, the eight shared ones, then the caller's
// extras. The accents are part of the names, so whoever reads a column by name must spell it the
// same way.
QStringList colunasResumo(const QStringList &chave, const QStringList &extra)
{
    QStringList c = chave;
    c << QStringLiteral("RAZAO_SOCIAL") << QStringLiteral("IE") << QStringLiteral("CNPJ")
      << QStringLiteral("VALOR_CONTÁBIL") << QStringLiteral("BASE_CÁLCULO")
      << QStringLiteral("IMPOSTO") << QStringLiteral("OUTRAS") << QStringLiteral("ISENTAS");
    return c + extra;
}

// The values for the shared columns, in the order colunasResumo names them. OUTRAS comes before
// ISENTAS here, the reverse of LinhaEntrada's field order.
QVariantList valoresResumo(const FilialLivro &f, const LinhaEntrada &l)
{
    return QVariantList{f.razaoSocial, f.ie,   f.cnpj,   l.contabil,
                        l.base,        l.icms, l.outras, l.isentas};
}

} // namespace

// Groups across documents and both sources by the cleaned CFOP, so a fiscal note and an own
// invoice with 1202 add into one row.
db::RowSet SP_ERP_RESUMO_LIVRO_ENTRADA_POR_COD_FISC(db::Database &db, int PCOD_EMP, int PCOD_DIV,
                                                    const QDate &PDT_INI, const QDate &PDT_FIM)
{
    const PeriodoFiscal p =
        PeriodoFiscal::de(db, PCOD_EMP, PCOD_DIV, PDT_INI, PDT_FIM, std::nullopt);
    const FilialLivro filial = LeFilialLivro(db, p.empresa, p.filial);
    std::vector<LinhaEntrada> cfops =
        somaPor(linhasEntrada(db, p), [](const LinhaEntrada &l) { return l.cfop; });
    // somaPor leaves each CFOP once, so there are no ties and a stable sort is not needed.
    std::sort(cfops.begin(), cfops.end(),
              [](const LinhaEntrada &a, const LinhaEntrada &b) { return a.cfop < b.cfop; });
    db::RowSet rows;
    rows.columns = colunasResumo(
        {QStringLiteral("SUB_CFOP"), QStringLiteral("DESCR_SUB_CFOP"), QStringLiteral("CFOP")},
        {QStringLiteral("VR_ST"), QStringLiteral("VR_BC_ST")});
    // The row is joined from three lists that mirror the arguments of colunasResumo above: key,
    // shared values, extras. CFOP 1202 gives SUB_CFOP "1".
    for (const LinhaEntrada &l : cfops)
        rows.rows.append(QVariantList{l.cfop.left(1), DescricaoSubCfop(l.cfop), l.cfop} +
                         valoresResumo(filial, l) + QVariantList{l.stIcms, l.stBase});
    return rows;
}

// Groups by the state of the supplier or customer. Documents whose party was not found or has no
// state share one row with an empty UF, which sorts first, so the rows still add up to the
// period's total.
db::RowSet SP_ERP_RESUMO_LIVRO_ENTRADA_POR_UF(db::Database &db, int PCOD_EMP, int PCOD_DIV,
                                              const QDate &PDT_INI, const QDate &PDT_FIM)
{
    const PeriodoFiscal p =
        PeriodoFiscal::de(db, PCOD_EMP, PCOD_DIV, PDT_INI, PDT_FIM, std::nullopt);
    const FilialLivro filial = LeFilialLivro(db, p.empresa, p.filial);
    std::vector<LinhaEntrada> ufs =
        somaPor(linhasEntrada(db, p), [](const LinhaEntrada &l) { return l.uf; });
    std::sort(ufs.begin(), ufs.end(),
              [](const LinhaEntrada &a, const LinhaEntrada &b) { return a.uf < b.uf; });
    db::RowSet rows;
    rows.columns = colunasResumo({QStringLiteral("UF")}, {QStringLiteral("VR_ST")});
    for (const LinhaEntrada &l : ufs)
        rows.rows.append(QVariantList{l.uf} + valoresResumo(filial, l) + QVariantList{l.stIcms});
    return rows;
}

} // namespace tarvo::invoicing
