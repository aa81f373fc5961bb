#include "commissions/comissao_i.h"

#include "framework/core/format_float.h"
#include "framework/core/rounding.h"
#include "framework/db/database.h"
#include "framework/report/canvas.h"
#include "framework/report/standard_header.h"
#include "framework/report/text_metrics.h"

#include <algorithm>

namespace tarvo::commissions {

using namespace Qt::StringLiterals;
using report::Align;

namespace {

QDateTime meiaNoite(const QDate &d)
{
    return QDateTime(d, QTime(0, 0));
}

bool liquidacao(VarianteComissaoI v)
{
    return v != VarianteComissaoI::Faturamento;
}

// The discount of the order's instalments: its invoice's, else its own.
const QString kDesconto =
    u"COALESCE(CASE WHEN COALESCE(P.NF, 0) > 0 THEN (SELECT SUM(COALESCE(R.DESCONTO, 0)) FROM"
    " CR_PARCELAS R WHERE R.COD_EMP = P.COD_EMP AND R.TITULO = P.NF AND R.TIPO = 'NF' AND"
    " R.SERIE = P.SERIE) END, (SELECT SUM(COALESCE(R.DESCONTO, 0)) FROM CR_PARCELAS R WHERE"
    " R.COD_EMP = P.COD_EMP AND R.TITULO = P.COD_PED AND R.TIPO = 'PD' AND R.SERIE = '0'), 0)"_s;

} // namespace

db::RowSet ConsultaComissaoI(db::Database &db, const FiltroComissaoI &f)
{
    const bool liq = liquidacao(f.variante);
    const QString data = liq ? u"P.DT_PG"_s : u"P.DATA"_s;
    QString sql = u"SELECT P.COD_PED, C.NOME_FANTASIA, P.DATA, P.DT_PG, "_s +
                  (liq ? u"P.VR_PEDIDO - "_s + kDesconto : u"P.VR_PEDIDO"_s) +
                  u" AS VALOR, P.VR_COMISSAO FROM PV_PEDIDO P LEFT JOIN TCLIENTES C ON"
                  " C.COD_EMP = P.COD_EMP AND C.COD_CLI = P.COD_CLI WHERE P.COD_EMP = ? AND"
                  " P.COD_VEND = ? AND P.SITUACAO = 'F' AND "_s +
                  data + u" >= ? AND "_s + data + u" < ?"_s;
    QVariantList params{f.company, f.vendedor, meiaNoite(f.de), meiaNoite(f.ate.addDays(1))};
    if (f.variante == VarianteComissaoI::ComissaoII) {
        sql += u" AND P.DATA >= ? AND P.DATA < ?"_s;
        params << meiaNoite(f.vendaDe) << meiaNoite(f.vendaAte.addDays(1));
    }
    if (f.variante == VarianteComissaoI::Faturamento) {
        // Each order once, with its whole value, however many items of the maker it has.
        QString itens = u" AND EXISTS (SELECT 1 FROM PV_PED_ITEM I"_s;
        if (f.fabricante) {
            itens += u" JOIN CE_PRODUTOS PR ON PR.COD_EMP = I.COD_EMP AND PR.COD_PROD = "_s +
                     db.dialect().integerCode(u"I.COD_PROD"_s);
        }
        itens += u" WHERE I.COD_EMP = P.COD_EMP AND I.COD_PED = P.COD_PED"_s;
        if (f.fabricante) {
            itens += u" AND PR.FABRICANTE = ?"_s;
            params << *f.fabricante;
        }
        sql += itens + u")"_s;
    }
    if (f.soEmAberto)
        sql += u" AND P.DT_BX IS NULL"_s;
    sql += u" ORDER BY "_s + data + u", P.COD_PED"_s;
    QSqlQuery q = db.exec(sql, params);
    db::RowSet rows = db::RowSet::fromQuery(q);
    const qsizetype valor = rows.requireColumn(u"VALOR"_s);
    for (QVariantList &r : rows.rows)
        r[valor] = ArredondaValor(r[valor].toDouble(), 2);
    return rows;
}

std::optional<RecusaComissaoI> ValidaComissaoI(const FiltroComissaoI &f, bool fabricanteEscolhido)
{
    if (f.variante == VarianteComissaoI::ComissaoII && f.vendaAte < f.vendaDe)
        return RecusaComissaoI{u"A data inicial é maior que a data final"_s, u"dtpVendaAte"_s};
    if (f.variante == VarianteComissaoI::Faturamento) {
        if (f.ate < f.de)
            return RecusaComissaoI{u"Data inicial maior que a final!"_s, u"dtpAte"_s};
        if (f.fabricante && !fabricanteEscolhido)
            return RecusaComissaoI{u"Informe o fabricante"_s, u"edtFabricante"_s};
    }
    if (f.vendedor <= 0)
        return RecusaComissaoI{u"Informe o Vendedor"_s, u"cbbVendedor"_s};
    if (f.de > f.ate)
        return RecusaComissaoI{u"A data inicial é maior que a data final"_s, u"dtpDe"_s};
    return std::nullopt;
}

QString RotuloComissaoI(db::Database &db)
{
    const QString r =
        db.scalar(u"SELECT DESC_CAMPO_TOTAL_COMISSAOCR FROM VD_PARAMETRO"_s).toString().trimmed();
    return r.isEmpty() ? u"COMISSAO"_s : r;
}

namespace {

// The right edge of the layout, where the commission column ends.
constexpr double kMargemDireita = 205;
// Where the order's value ends: the payment date at 125 takes ten characters of 12 cpi (to
// about 146 mm), so a value of up to 9.999.999,99 (twelve) ends far enough right to start after
// it, and still before the commission of the same size starts.
constexpr double kFimValor = 175;
constexpr double kFimValorFaturamento = 173;

report::Font fonte(double pontos)
{
    // The printer's "Draft 12cpi": a fixed-pitch face of 12 characters per inch that a larger
    // size does not widen (Courier at 10 points is 12 per inch); smaller sizes condense it.
    return report::fixedFont(std::min(pontos, 10.0));
}

// A text placed as the layout gives it: x and the baseline's y; right-aligned texts end at x.
// A left-aligned text too long for the rest of the line is condensed to end at the layout's
// right edge rather than run off the paper.
void texto(report::Canvas &c, double x, double y, const QString &t, double pontos,
           double larguraDireita = 0)
{
    report::Font f = fonte(pontos);
    if (larguraDireita <= 0) {
        const double largura = report::textWidthMm(t, f);
        if (largura > 0 && x + largura > kMargemDireita)
            f.pointSize *= (kMargemDireita - x) / largura;
    }
    report::Element &e =
        c.textOnBaseline(larguraDireita > 0 ? x - larguraDireita : x, y, t, f);
    if (larguraDireita > 0) {
        e.align = Align::Right;
        e.widthMm = larguraDireita;
    }
}

QString titulo(const FiltroComissaoI &f)
{
    const QString curta = u"dd/MM/yy"_s;
    switch (f.variante) {
    case VarianteComissaoI::Liquidacao:
        return u"Comissão - De "_s + f.de.toString(curta) + u" até "_s + f.ate.toString(curta);
    case VarianteComissaoI::ComissaoII:
        return u"Comissão II - Liquidação : De "_s + f.de.toString(curta) + u" até "_s +
               f.ate.toString(curta) + u" - Faturamento : De "_s + f.vendaDe.toString(curta) +
               u" até "_s + f.vendaAte.toString(curta);
    case VarianteComissaoI::Faturamento:
        break;
    }
    return u"Comissão sobre o faturamento - De "_s + f.de.toString(u"dd/MM/yyyy"_s) + u" até "_s +
           f.ate.toString(u"dd/MM/yyyy"_s);
}

void cabecalho(report::Canvas &c, const FiltroComissaoI &f, const ImpressaoComissaoI &p)
{
    c.newPage();
    const double tamanho = f.variante == VarianteComissaoI::ComissaoII ? 8 : 12;
    texto(c, 10, 10, p.empresa, tamanho);
    texto(c, 80, 10, titulo(f), tamanho);
    texto(c, 10, 15, u"Vendedor : "_s + p.vendedor, tamanho);
    texto(c, 1, 28, u"NUMERO"_s, 10);
    texto(c, 30, 28, u"CLIENTE"_s, 10);
    texto(c, 100, 28, u"DATA"_s, 10);
    texto(c, 120, 28, u"DT.PAGTO"_s, 10);
    if (f.variante == VarianteComissaoI::Liquidacao) {
        texto(c, 148, 28, u"VR.TOTAL"_s, 10);
        texto(c, 205, 28, u"VR."_s + p.rotuloComissao, 10, 40);
    } else {
        texto(c, 155, 28, u"VR.TOTAL"_s, 10);
        texto(c, 180, 28, u"VR.COMISSAO"_s, 10);
    }
    texto(c, 1, 32, QString(96, u'-'), 20);
}

} // namespace

report::Document ImprimeComissaoI(const db::RowSet &rows, const FiltroComissaoI &f,
                                  const ImpressaoComissaoI &p)
{
    // Positions from the page's corner, as the layout gives them.
    report::Canvas c(report::PageSetup::a4().margins(0, 0, 0, 0));
    const bool faturamento = f.variante == VarianteComissaoI::Faturamento;
    const QString valor = u"###,##0.00"_s;
    double total = 0, comissao = 0;
    cabecalho(c, f, p);
    for (qsizetype i = 0; i < rows.size(); ++i) {
        if (i > 0 && i % 48 == 0)
            cabecalho(c, f, p);
        const double y = 35 + double(i % 48) * 5;
        texto(c, 20, y, rows.value(i, u"COD_PED"_s).toString(), 10, 19);
        texto(c, 30, y, rows.value(i, u"NOME_FANTASIA"_s).toString().trimmed(), 10);
        texto(c, 100, y, db::toDate(rows.value(i, u"DATA"_s)).toString(u"dd/MM/yyyy"_s), 10);
        const QVariant pago = rows.value(i, u"DT_PG"_s);
        if (!pago.isNull())
            texto(c, 125, y, db::toDate(pago).toString(u"dd/MM/yyyy"_s), 10);
        const double v = rows.value(i, u"VALOR"_s).toDouble();
        const double com = rows.value(i, u"VR_COMISSAO"_s).toDouble();
        texto(c, faturamento ? kFimValorFaturamento : kFimValor, y, formatFloat(valor, v), 10, 28);
        texto(c, faturamento ? 200 : 205, y, formatFloat(valor, com), 10, 28);
        total = ArredondaValor(total + v, 2);
        comissao = ArredondaValor(comissao + com, 2);
    }
    cabecalho(c, f, p);
    const QString totais = u"#,###,##0.00"_s;
    texto(c, 40, 50,
          u"Total de Registros "_s + QString::number(rows.size()) + u"      Valor Total  "_s +
               formatFloat(totais, total) +
               (f.variante == VarianteComissaoI::Liquidacao
                    ? u"    "_s + p.rotuloComissao + u"  "_s
                    : u"    Comissao  "_s) +
               formatFloat(totais, comissao),
          12);
    if (p.baixadoEm.isValid()) {
        texto(c, 40, 80, u"Relatório baixado em : "_s + p.baixadoEm.toString(u"dd/MM/yyyy"_s), 12);
        texto(c, 40, 100, u"Assinatura : ______________________________________"_s, 12);
    }
    return c.takeDocument();
}

} // namespace tarvo::commissions
