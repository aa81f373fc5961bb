/*
 * Sums the payments of captured register sales and lays the sums out for printing. The query
 * function folds the joined rows into one sum per day, register and payment form, then repeats
 * that sum in the column of its kind. The print function takes those rows as they come, so its
 * group breaks rely on their order by date and register, and its totals on the column names both
 * share. Rows queried with PTIPO 1 belong with analitico true; with PTIPO 0 the register is 0 and
 * its text empty.
 */
#include "retail/acompanhamento_caixas.h"

#include "framework/core/rounding.h"
#include "framework/db/database.h"
#include "framework/report/band_report.h"

#include <QMap>
#include <QSqlQuery>

#include <tuple>

namespace tarvo::retail {

using namespace Qt::StringLiterals;

namespace {

// The order matters: tipoPagamento returns positions in this list and the result rows are filled
// by position. Inserting a kind in the middle shifts the numbers returned there.
const QStringList totais{u"TOTAL_DINHEIRO"_s, u"TOTAL_CHEQUE"_s,     u"TOTAL_TICKET"_s,
                         u"TOTAL_CONVENIO"_s, u"TOTAL_CARTAO"_s,     u"TOTAL_CARTAO_POS"_s,
                         u"TOTAL_TROCA"_s};

// The index in `totais` of a payment, or -1 when it is none of the kinds.
int tipoPagamento(int codigo, int modalidade, const QString &cheque)
{
    // The form's mode is tested before the cheque flag and the code, so code 1 with mode 6 gives 5
    // (TOTAL_CARTAO_POS), not 0 (TOTAL_DINHEIRO).
    if (modalidade == 6)
        return 5;
    if (modalidade == 7)
        return 6;
    if (cheque == u"S"_s)
        return 1;
    // Codes 1 to 5 become 0 to 4, so 3 gives 2, TOTAL_TICKET. Code 12 gives -1, which matches no
    // column.
    return codigo >= 1 && codigo <= 5 ? (codigo == 5 ? 4 : codigo - 1) : -1;
}

} // namespace

db::RowSet PRC_ERP_ACOMP_CAIXAS_PDV(db::Database &db, const PRC_ERP_ACOMP_CAIXAS_PDV_Args &a)
{
    QString sql = u"SELECT P.DATA, P.COD_CAIXA, C.DESCRICAO, G.COD_FORMA_PAGTO, F.DESCRICAO, "
                  "F.MOD_PAGTO_PDV, F.CHEQUE, G.VALOR FROM PV_PEDIDO P JOIN "
                  "PV_PEDIDO_FORMA_PAGTO_PDV G ON G.COD_EMP = P.COD_EMP AND G.COD_PED = P.COD_PED "
                  "LEFT JOIN PV_CAIXAS C ON C.COD_EMP = P.COD_EMP AND C.COD_CAIXA = P.COD_CAIXA "
                  "LEFT JOIN PV_FPG F ON F.COD_EMP = G.COD_EMP AND F.COD_FPG = G.COD_FORMA_PAGTO "
                  "WHERE P.COD_EMP = ? AND COALESCE(TRIM(P.NUMVENPDV), '') <> '' AND P.SITUACAO IN "
                  "('F', 'A') AND P.DATA >= ? AND P.DATA < ?"_s;
    // The end is the midnight after the last day, compared with "<": 1 to 31 March reads up to,
    // but not including, 1 April 00:00, so sales during the 31st count.
    QVariantList params{a.PCOD_EMP, QDateTime(a.PDT_INI, QTime(0, 0)),
                        QDateTime(a.PDT_FIM.addDays(1), QTime(0, 0))};
    if (a.PCOD_DIV > 0) {
        sql += u" AND P.COD_DIV = ?"_s;
        params << a.PCOD_DIV;
    }
    if (a.PUSUARIO.trimmed() != u"TODOS"_s) {
        sql += u" AND P.USUARIO = ?"_s;
        params << a.PUSUARIO.trimmed();
    }
    if (a.PCAIXA > 0) {
        sql += u" AND P.COD_CAIXA = ?"_s;
        params << a.PCAIXA;
    }
    // Grouped here: a day of a date-and-time column is written differently on each engine.
    using Chave = std::tuple<QDate, int, int>;
    struct Soma {
        QString caixa;
        QString forma;
        double valor = 0;
        int tipo = -1;
    };
    // QMap iterates in key order, which is what gives the result its order by date, register and
    // form; the SQL has no ORDER BY.
    QMap<Chave, Soma> somas;
    QSqlQuery q = db.exec(sql, params);
    while (q.next()) {
        const int caixa = a.PTIPO == 1 ? q.value(1).toInt() : 0;
        const int codigo = q.value(3).toInt();
        // The first payment of a key creates its entry with valor 0; later ones add to it and
        // write the texts and kind again.
        Soma &s = somas[{q.value(0).toDateTime().date(), caixa, codigo}];
        s.caixa = a.PTIPO == 1 ? q.value(2).toString() : QString();
        s.forma = q.value(4).isNull() ? u"FORMA %1"_s.arg(codigo) : q.value(4).toString();
        s.tipo = tipoPagamento(codigo, q.value(5).toInt(), q.value(6).toString().trimmed());
        // Rounding after each addition keeps binary fractions from piling up: 0.10 + 0.20 is held
        // as 0.30.
        s.valor = ArredondaValor(s.valor + q.value(7).toDouble(), 2);
    }
    db::RowSet r;
    r.columns = QStringList{u"DATA"_s, u"CAIXA"_s, u"CAIXA_DESC"_s, u"FORMA_PAGTO"_s, u"VALOR"_s} +
                totais + QStringList{u"TOTAL_RECEBIDO"_s};
    for (auto it = somas.cbegin(); it != somas.cend(); ++it) {
        QVariantList linha{std::get<0>(it.key()), std::get<1>(it.key()), it->caixa, it->forma,
                           it->valor};
        // A sum of 50.00 with tipo 4 gives 0, 0, 0, 0, 50, 0, 0; tipo -1 gives seven zeros, and
        // the amount then shows only in VALOR and TOTAL_RECEBIDO.
        for (int t = 0; t < int(totais.size()); ++t)
            linha << (t == it->tipo ? it->valor : 0.0);
        linha << it->valor;
        r.rows << linha;
    }
    return r;
}

report::Document MontaAcompanhamentoCaixas(const db::RowSet &linhas,
                                           const CabecalhoAcompanhamento &c)
{
    using report::Align;
    const report::Font negrito{u"DejaVu Sans"_s, 9, true};
    const report::Font titulo{u"DejaVu Sans"_s, 12, true};
    report::BandReport r;
    report::Band &t = r.title().height(34);
    t.text(0, 0, u":: Acompanhamento Caixas - PDV ::"_s, titulo);
    t.text(0, 8, u"Data/hora emissão : "_s + c.emissao.toString(u"dd/MM/yyyy hh:mm:ss"_s));
    t.text(100, 8, u"Usuário emissão : "_s + c.usuarioEmissao);
    t.text(0, 13, u"Caixa   : "_s + c.caixa);
    t.text(100, 13, u"Usuário : "_s + c.usuario);
    t.text(0, 18, u"Período : "_s + c.inicio.toString(u"dd/MM/yyyy"_s) + u" à "_s +
                      c.fim.toString(u"dd/MM/yyyy"_s));
    t.text(0, 23, u"Tipo    : "_s +
                      (c.analitico ? u"Analítico (por data e caixa)"_s : u"Sintético (por data)"_s));
    t.line(0, 30, 190, 30);
    r.pageFooter().height(6).pageNumber(150, 1, 40, u"Página : %1"_s);
    // The day is the outer group and must be added before the register's, so that registers are
    // totalled inside their day.
    report::GroupLevel &dia = r.addGroup(u"DIA"_s);
    dia.header.height(11).field(0, 1, 60, u"DIA"_s, QString(), Align::Left, negrito);
    dia.header.text(0, 6, u"Forma de Pagamento"_s, negrito)
        .text(120, 6, u"Valor R$"_s, negrito, Align::Right, 40);
    dia.footer.height(7).text(60, 1, u"TOTAL DIA"_s, negrito)
        .sum(120, 1, 40, u"TOTAL_RECEBIDO"_s, u"#,0.00;-#,0.00"_s, negrito);
    if (c.analitico) {
        report::GroupLevel &caixa = r.addGroup(u"CAIXA"_s);
        caixa.header.height(6).field(5, 1, 100, u"CAIXA_DESC"_s, QString(), Align::Left, negrito);
        caixa.footer.height(6).text(60, 1, u"TOTAL CAIXA"_s, negrito)
            .sum(120, 1, 40, u"TOTAL_RECEBIDO"_s, u"#,0.00;-#,0.00"_s, negrito);
    }
    r.detail().height(5).field(10, 0, 100, u"FORMA_PAGTO"_s)
        .field(120, 0, 40, u"VALOR"_s, u"#,0.00;-#,0.00"_s, Align::Right);
    report::Band &s = r.summary().height(48);
    s.line(0, 1, 190, 1).text(60, 3, u"TOTAL GERAL"_s, negrito)
        .sum(120, 3, 40, u"TOTAL_RECEBIDO"_s, u"#,0.00;-#,0.00"_s, negrito, report::TextSource::ReportSum);
    // Label and column are paired by name, so this printing order is free to differ from that of
    // totais.
    const std::pair<const char *, const char *> resumo[] = {
        {"DINHEIRO", "TOTAL_DINHEIRO"},   {"CARTÃO", "TOTAL_CARTAO"},
        {"CARTÃO POS", "TOTAL_CARTAO_POS"}, {"CHEQUE", "TOTAL_CHEQUE"},
        {"CONVÊNIO", "TOTAL_CONVENIO"},   {"TICKET", "TOTAL_TICKET"},
        {"NOTA DE CRÉDITO", "TOTAL_TROCA"}};
    double y = 9;
    for (const auto &[rotulo, campo] : resumo) {
        s.text(60, y, QString::fromUtf8(rotulo))
            .sum(120, y, 40, QString::fromLatin1(campo), u"#,0.00;-#,0.00"_s, report::Font(),
                 report::TextSource::ReportSum);
        y += 5;
    }
    report::ReportRun run(r);
    for (qsizetype i = 0; i < linhas.size(); ++i) {
        report::Row row;
        for (qsizetype k = 0; k < linhas.columns.size(); ++k)
            row.insert(linhas.columns[k], linhas.rows[i].value(k));
        // DIA is not a query column: the text the day group breaks on and prints is made here for
        // each row.
        row.insert(u"DIA"_s, u"Data: "_s + linhas.value(i, u"DATA"_s).toDate().toString(u"dd/MM/yyyy"_s));
        run.addRow(row);
    }
    return run.finish();
}

} // namespace tarvo::retail
