/*
 * Gathers one month's finalised order items for a manufacturer, totals them by customer and
 * product, and lays the totals out as a styled worksheet. The query part reads orders, items,
 * products and customers in turn, and the keys found at each step limit the next read, so the
 * steps can't be reordered. The joins and sums happen in memory, in maps keyed by the integer
 * codes. The sheet part runs that query once, takes both the detail rows and the active customer
 * count from its result, and applies one style function to headings and data alike.
 */
#include "integrations/base_vendas_danone.h"

#include "framework/core/rounding.h"
#include "framework/db/database.h"

#include <QHash>
#include <QMap>
#include <QSet>
#include <QSqlQuery>

#include <algorithm>
#include <functional>

namespace tarvo::integrations {

namespace {

using namespace Qt::StringLiterals;

// Keys at a time in one statement's IN list.
constexpr qsizetype kLote = 32;

// Runs the statement once per block of keys and hands each row to the callback: 70 keys give
// blocks of 32, 32 and 6. An empty key list runs nothing, so callers need no check of their own.
// The fixed values are bound before the keys, so %1 must come after every other placeholder in the
// SQL. Keys must be distinct, since one repeated in two blocks would deliver its rows twice.
void porChaves(db::Database &db, const QString &sql, const QVariantList &fixos,
               const QList<int> &chaves, const std::function<void(const QSqlQuery &)> &linha)
{
    for (qsizetype i = 0; i < chaves.size(); i += kLote) {
        QVariantList valores = fixos;
        QStringList marcas;
        for (int c : chaves.mid(i, kLote)) {
            marcas << u"?"_s;
            valores << c;
        }
        QSqlQuery q = db.exec(sql.arg(u"("_s + marcas.join(u',') + u")"_s), valores);
        while (q.next())
            linha(q);
    }
}

// A QSet has no dependable iteration order; sorting gives the same blocks, in the same order, for
// the same set of codes.
QList<int> ordenados(const QSet<int> &codigos)
{
    QList<int> out(codigos.begin(), codigos.end());
    std::sort(out.begin(), out.end());
    return out;
}

QString texto(const QSqlQuery &q, int coluna)
{
    return q.value(coluna).toString().trimmed();
}

// Accepts only text that is exactly how the integer prints, after trimming: " 15 " gives 15, while
// "015", "+15", "15A" and empty text give nothing. This keeps two different texts from being
// merged under one product number.
std::optional<int> codigoProduto(const QString &valor)
{
    const QString t = valor.trimmed();
    bool ok = false;
    const int v = t.toInt(&ok);
    if (!ok || QString::number(v) != t)
        return std::nullopt;
    return v;
}

// Running totals for one customer and product, kept unrounded until the output row is built.
struct Soma {
    double qtd = 0;
    double kg = 0;
    double total = 0;
};

struct ProdutoDanone {
    QString codAux;
    QString descricao;
    // Weight per unit of the item quantity; it is multiplied by that quantity to get the
    // kilograms.
    double pesoLiq = 0;
};

} // namespace

QList<LinhaVendaDanone> SP_ERP_CONS_VENDAS_DANONE(db::Database &db, int PCOD_EMP, int PMES,
                                                  int PANO, int PCOD_FAB)
{
    // The period runs from the first day of the month up to, but not including, the first of the
    // next. Month 12 of 2023 covers 2023-12-01 to before 2024-01-01, so the year turns by itself
    // and a time of day on the last date still counts.
    const QDate inicio(PANO, PMES, 1);
    QHash<int, int> clienteDoPedido;
    QSqlQuery o = db.exec(u"SELECT COD_PED, COD_CLI, SITUACAO FROM PV_PEDIDO WHERE COD_EMP = ?"
                          " AND DATA >= ? AND DATA < ?"_s,
                          {PCOD_EMP, inicio, inicio.addMonths(1)});
    // The status is compared here after trimming, so a padded "F" also matches. Only these orders
    // enter the hash, whose keys then choose the items to read.
    while (o.next())
        if (texto(o, 2) == u"F")
            clienteDoPedido.insert(o.value(0).toInt(), o.value(1).toInt());
    struct Item {
        int pedido;
        int produto;
        double qtd;
        double total;
    };
    // Items are held back because their manufacturer isn't known until the product rows are read.
    QList<Item> itens;
    QSet<int> produtos;
    porChaves(db,
              u"SELECT COD_PED, COD_PROD, QTD, VR_TOTAL FROM PV_PED_ITEM WHERE COD_EMP = ?"
              " AND COD_PED IN %1"_s,
              {PCOD_EMP}, ordenados(QSet<int>(clienteDoPedido.keyBegin(), clienteDoPedido.keyEnd())),
              [&](const QSqlQuery &q) {
                  // An item whose product code is not a plain integer is dropped here and reaches
                  // no total.
                  if (const auto p = codigoProduto(q.value(1).toString())) {
                      itens.append({q.value(0).toInt(), *p, q.value(2).toDouble(),
                                    q.value(3).toDouble()});
                      produtos.insert(*p);
                  }
              });
    // Holds only products of the requested manufacturer, so absence from this hash is what
    // excludes an item below.
    QHash<int, ProdutoDanone> doFabricante;
    porChaves(db,
              u"SELECT COD_PROD, COD_AUX, DESCRICAO, PESO_LIQ FROM CE_PRODUTOS WHERE COD_EMP = ?"
              " AND FABRICANTE = ? AND COD_PROD IN %1"_s,
              {PCOD_EMP, PCOD_FAB}, ordenados(produtos), [&](const QSqlQuery &q) {
                  doFabricante.insert(q.value(0).toInt(),
                                      {texto(q, 1), texto(q, 2), q.value(3).toDouble()});
              });
    // The ordered map also fixes the order of the result: by customer code, then by product code.
    QMap<QPair<int, int>, Soma> somas; // (customer, product)
    for (const Item &i : std::as_const(itens)) {
        const auto p = doFabricante.constFind(i.produto);
        if (p == doFabricante.constEnd())
            continue;
        // The first item of a pair creates zeroed totals and later ones add to them. Items of 2
        // and 3 units at 0.5 kg leave 5 units and 2.5 kg, even when they come from different
        // orders of the customer.
        Soma &s = somas[{clienteDoPedido.value(i.pedido), i.produto}];
        s.qtd += i.qtd;
        s.kg += i.qtd * p->pesoLiq;
        s.total += i.total;
    }
    QSet<int> clientes;
    for (auto it = somas.keyBegin(); it != somas.keyEnd(); ++it)
        clientes.insert(it->first);
    QHash<int, LinhaVendaDanone> cadastro;
    // The values fill the row's fields by position, so the column order in the SELECT must follow
    // the order of the struct's fields. The left join keeps a customer whose city has no match,
    // with the city blank.
    porChaves(db,
              u"SELECT C.COD_CLI, C.CNPJ, C.RAZAO_SOCIAL, C.ENDERECO, C.BAIRRO, CI.DESCRICAO,"
              " C.UF, C.CEP FROM TCLIENTES C LEFT JOIN TCIDADES CI ON CI.COD_EMP = C.COD_EMP"
              " AND CI.COD_CID = C.CIDADE WHERE C.COD_EMP = ? AND C.COD_CLI IN %1"_s,
              {PCOD_EMP}, ordenados(clientes), [&](const QSqlQuery &q) {
                  cadastro.insert(q.value(0).toInt(),
                                  {texto(q, 1), texto(q, 2), texto(q, 3), texto(q, 4),
                                   texto(q, 5), texto(q, 6), texto(q, 7)});
              });
    QList<LinhaVendaDanone> out;
    for (auto it = somas.cbegin(); it != somas.cend(); ++it) {
        // A customer without a registration row still gets its line, with blank details, so its
        // sales are not lost. The code is set separately because the registration values don't
        // include it.
        LinhaVendaDanone l = cadastro.value(it.key().first);
        l.codCli = it.key().first;
        const ProdutoDanone &p = doFabricante[it.key().second];
        l.codAux = p.codAux;
        l.descricao = p.descricao;
        // Rounding comes only after summing. Three quantities of 0.0004 add up to 0.0012 and give
        // 0.001, whereas rounding each one first would give 0.
        l.qtd = ArredondaValor(it->qtd, 3);
        l.kgVend = ArredondaValor(it->kg, 6);
        l.fatReaisLiq = ArredondaValor(it->total, 2);
        out << l;
    }
    return out;
}

// Months count from 1, so 3 reads index 2, "Março"; a number outside 1 to 12 gives an empty
// string.
QString NomeMesDanone(int mes)
{
    static const char16_t *const nomes[] = {u"Janeiro", u"Fevereiro", u"Março",    u"Abril",
                                            u"Maio",    u"Junho",     u"Julho",    u"Agosto",
                                            u"Setembro", u"Outubro",  u"Novembro", u"Dezembro"};
    return mes >= 1 && mes <= 12 ? QString::fromUtf16(nomes[mes - 1]) : QString();
}

namespace {

constexpr quint32 kPreto = 0x000000;
constexpr quint32 kBrancoFonte = 0xFFFFFF;

// The header's look: the title A1:G1 and the month B3:D3 white on black, F4:G4 black; A1:I4
// bold, the column titles A5:L5 bold over a thin line; column G closed by a thin line to row
// 300.
XlsxCellStyle aparenciaBase(int row, int column)
{
    // Rows and columns count from 1, and the rules add up: row 4, column 7 is bold, has the right
    // border and is filled black. A cell that no rule touches keeps the default style, which the
    // caller relies on to skip it.
    XlsxCellStyle s;
    s.bold = (row <= 4 && column <= 9) || (row == 5 && column <= 12);
    s.thinBottomBorder = row == 5 && column <= 12;
    s.thinRightBorder = column == 7 && row <= 300;
    if (row == 1 && column <= 7)
        s.fill = kPreto;
    if (row == 1 && column == 1) {
        s.fontColour = kBrancoFonte;
        s.fontSize = 24;
    }
    if (row == 3 && column >= 2 && column <= 4) {
        s.fill = kPreto;
        s.fontColour = kBrancoFonte;
    }
    if (row == 4 && (column == 6 || column == 7))
        s.fill = kPreto;
    return s;
}

} // namespace

XlsxWriter PlanilhaBaseVendasDanone(db::Database &db, const BaseVendasDanone &base)
{
    const QList<LinhaVendaDanone> linhas =
        SP_ERP_CONS_VENDAS_DANONE(db, base.empresa, base.mes, base.ano, base.fabricante);
    // The active customers: those with the manufacturer's products in the month's finalised
    // orders of the current company.
    QSet<int> ativos;
    // The set counts a customer once however many product rows it has: three products for one
    // customer make three rows but one active customer.
    for (const LinhaVendaDanone &l : linhas)
        ativos.insert(l.codCli);
    const QString empresa =
        db.scalar(u"SELECT RAZAO_SOCIAL FROM TEMPRESA WHERE COD_EMP = ?"_s, {base.empresa})
            .toString()
            .trimmed();
    // Branch 0 lifts the branch filter, and the ordering then puts branch 1 first, or the lowest
    // code if there is no branch 1. Only the first row is read; with no row, the CNPJ and
    // telephone cells stay blank.
    QSqlQuery f = db.exec(u"SELECT CNPJ, TELEFONES FROM TDIVISAO WHERE COD_EMP = ?"
                          " AND (COD_DIV = ? OR ? = 0)"
                          " ORDER BY CASE WHEN COD_DIV = 1 THEN 0 ELSE 1 END, COD_DIV"_s,
                          {base.empresa, base.filial, base.filial});
    const bool temFilial = f.next();
    XlsxWriter x(u"Base Vendas Mensal - "_s + NomeMesDanone(base.mes));
    // Codes, CNPJ, CEP and telephone keep their leading zeros as text.
    for (int c : {1, 2, 3, 4, 5, 6, 7, 8, 9})
        x.setColumnTextFormat(c, u"@"_s);
    for (int c : {10, 11, 12})
        x.setColumnNumberFormat(c, u"#,##0.00"_s);
    // Styles the empty cells too, such as the rest of the black bars and the line beside column G
    // below the last sale. Values written later pass the same style again.
    for (int row = 1; row <= 300; ++row)
        for (int column = 1; column <= 12; ++column)
            if (const XlsxCellStyle s = aparenciaBase(row, column); s != XlsxCellStyle())
                x.setStyle(row, column, s);
    const auto cabecalho = [&](int row, int column, const QVariant &valor) {
        x.set(row, column, valor, aparenciaBase(row, column));
    };
    cabecalho(1, 1, u"Base de Vendas Mensal"_s);
    cabecalho(2, 1, u"Distribuidora:"_s);
    cabecalho(2, 2, empresa);
    cabecalho(3, 1, u"Mês de referência:"_s);
    cabecalho(3, 2, NomeMesDanone(base.mes) + u" / "_s + QString::number(base.ano));
    cabecalho(3, 6, u"N° Clientes Ativos"_s);
    cabecalho(3, 7, static_cast<int>(ativos.size()));
    cabecalho(4, 1, u"CNPJ do Distribuidor:"_s);
    cabecalho(4, 2, temFilial ? f.value(0).toString().trimmed() : QString());
    cabecalho(4, 4, u"Fone:"_s);
    cabecalho(4, 5, temFilial ? f.value(1).toString().trimmed() : QString());
    // These titles must stay in the order in which the data loop writes its columns: nine texts,
    // then quantity, kilograms and value.
    const char16_t *const titulos[] = {
        u"CNPJ/CFP", u"Nome do Cliente", u"Endereço", u"Bairro", u"Cidade", u"UF", u"CEP",
        u"Código do Produto(DANONE)", u"Descrição do Produto", u"QTDE", u"Kg Vendido",
        u"Fat reais (líq)"};
    for (int c = 0; c < 12; ++c)
        cabecalho(5, c + 1, QString::fromUtf16(titulos[c]));
    x.merge(1, 1, 1, 7);
    x.merge(3, 2, 3, 4);
    // B4:C4, not to D4: a merge over D4 would hide its "Fone:".
    x.merge(4, 2, 4, 3);
    // Data starts right under the titles in row 5. Sales past row 300 are still written, but
    // without the line beside column G.
    int row = 6;
    for (const LinhaVendaDanone &l : linhas) {
        const QString textos[] = {l.cnpj,   l.razaoSocial, l.endereco, l.bairro,   l.cidade,
                                  l.uf,     l.cep,         l.codAux,   l.descricao};
        for (int c = 0; c < 9; ++c)
            x.set(row, c + 1, textos[c], aparenciaBase(row, c + 1));
        x.set(row, 10, l.qtd, aparenciaBase(row, 10));
        x.set(row, 11, l.kgVend, aparenciaBase(row, 11));
        x.set(row, 12, l.fatReaisLiq, aparenciaBase(row, 12));
        ++row;
    }
    return x;
}

} // namespace tarvo::integrations
