/*
 * Builds one grouped or ungrouped SQL query over the counted order items and turns its sums into a
 * total row or a ranking. Both take their FROM and WHERE from itensContados and their five sums
 * from kSomas, so a total and a ranking given the same filters cover the same items. The public
 * ranking routines only describe a key, a name and perhaps a join; ranking does the query, the
 * sort, the percentage and the column layout. The total comes first, because its figure goes back
 * in as PVR_FAT. The remaining functions use no database: they check filters, word captions and
 * write lists as text.
 */
#include "reports/abc_curve.h"

#include "framework/core/rounding.h"
#include "framework/db/database.h"
#include "framework/db/list_parameter.h"
#include "reports/report_forms.h"

#include <QSqlQuery>

#include <algorithm>
#include <tuple>

namespace tarvo::reports {

using namespace Qt::StringLiterals;

namespace {

// Text and bound values grow together. Placeholders are positional, so a fragment holding a ? must
// bring its value in the same add call, and fragments must be added in the order they stand in the
// statement.
struct Sql {
    QString texto;
    QVariantList valores;
    void add(const QString &t, const QVariantList &v = {})
    {
        texto += t;
        valores += v;
    }
};

// The filters every routine of the curve shares, read from the arguments either kind carries.
struct Filtros {
    int PCOD_EMP, PCOD_FIL;
    QDate PDT_INI, PDT_FIM;
    QString PCOD_VEND, PTIPO_MOVTO;
    int PTIPO_DATA;
    QString PFABRICANTE, PCLASSE, PCLASSIFICACAO;
    int PCOD_DEPTO, PCOD_SECAO, PCOD_CATEGORIA, PCOD_SUBCATEGORIA;
    QString PHAB_VIS_SUP;
    int PCOD_USER;
};

// A template, because the two argument structs are unrelated types that share these field names.
// PTIPO, PORDEM and PTIPO_VALOR stay out: they shape the figures, not which items count.
template <typename A> Filtros filtrosDe(const A &a)
{
    // Filled by position, so this order must match the members of Filtros. Swapping neighbours of
    // one type, such as PCOD_DEPTO and PCOD_SECAO, would still compile and filter on the wrong
    // column.
    return {a.PCOD_EMP,    a.PCOD_FIL,    a.PDT_INI,       a.PDT_FIM,
            a.PCOD_VEND,   a.PTIPO_MOVTO, a.PTIPO_DATA,    a.PFABRICANTE,
            a.PCLASSE,     a.PCLASSIFICACAO, a.PCOD_DEPTO,   a.PCOD_SECAO,
            a.PCOD_CATEGORIA, a.PCOD_SUBCATEGORIA, a.PHAB_VIS_SUP, a.PCOD_USER};
}

// Adds an AND ... IN condition, or nothing when the code for all is in the list, even beside other
// codes. `coluna` is spliced into the SQL, so it must be a column name written in the code.
void lista(Sql &s, const QString &coluna, const QString &texto, db::ListKind kind)
{
    const db::ListParameter l = db::parseListParameter(texto, kind);
    // Texts need their own test because toInt also gives 0 for what is not a number. "000" gives 0
    // and starts with '0', so it means all; "A" gives 0 but fails the second test; "010" gives 10
    // and stays an ordinary code.
    const bool todos = kind == db::ListKind::Integers
                           ? l.holdsAll()
                           : std::any_of(l.values.begin(), l.values.end(), [](const QVariant &v) {
                                 return v.toString().trimmed().toInt() == 0 &&
                                        v.toString().trimmed().startsWith(u'0');
                             });
    if (!todos)
        s.add(u" AND "_s + coluna + u" IN "_s + l.sql, l.values);
}

// Items of the counted orders with their products and customers. CROSS JOIN keeps SQLite on
// the period's orders first, then each one's rows by key; COALESCE keeps a restored PostgreSQL
// (sizes counted, no statistics) off the status index, whose one key, the concluded orders,
// holds most of the history but is priced as narrow as the period.
Sql itensContados(db::Database &db, const Filtros &f, const QString &juncao = QString())
{
    // The end is compared with <, so fimAberto has to lie past the last day for orders stamped
    // during that day to count.
    const LimitesPeriodo periodo = Limites(f.PDT_INI, f.PDT_FIM);
    const QString data = f.PTIPO_DATA == 1 ? u"PD.DT_ENTREGA"_s : u"PD.DATA"_s;
    Sql s;
    // Seller and branch rows are LEFT JOINed: an order or product without one still counts, with
    // NULL in those columns. `juncao` stands before the WHERE and must hold no placeholder, or
    // each value bound after it would shift by one.
    s.add(u" FROM PV_PEDIDO PD CROSS JOIN PV_PED_ITEM I CROSS JOIN CE_PRODUTOS P"
          " CROSS JOIN TCLIENTES C LEFT JOIN VD_VENDEDOR V ON V.COD_EMP = PD.COD_EMP"
          " AND V.COD_VEND = PD.COD_VEND"
          " LEFT JOIN CE_PRODUTOS_FILIAL PF ON PF.COD_EMP = P.COD_EMP"
          " AND PF.COD_FIL = PD.COD_DIV AND PF.COD_PROD = P.COD_PROD"_s +
              juncao + u" WHERE PD.COD_EMP = ? AND COALESCE(PD.SITUACAO, '') = 'F' AND "_s +
              data + u" >= ? AND "_s + data + u" < ?"_s,
          {f.PCOD_EMP, periodo.inicio, periodo.fimAberto});
    // These equalities do the joining for the CROSS JOINs, so an item whose product or customer is
    // not found drops out. COALESCE makes a NULL CANCELADO count as not cancelled; NULL <> 'S'
    // alone is not true and would lose the item.
    s.add(u" AND I.COD_EMP = PD.COD_EMP AND I.COD_PED = PD.COD_PED"
          " AND COALESCE(I.CANCELADO, '') <> 'S'"
          " AND P.COD_EMP = I.COD_EMP AND P.COD_PROD = "_s +
          db.dialect().integerCode(u"I.COD_PROD"_s) +
          u" AND C.COD_EMP = PD.COD_EMP AND C.COD_CLI = PD.COD_CLI"_s);
    if (f.PCOD_FIL != 0)
        s.add(u" AND PD.COD_DIV = ?"_s, {f.PCOD_FIL});
    lista(s, u"PD.COD_VEND"_s, f.PCOD_VEND, db::ListKind::Integers);
    // Movement types have no entry for all: an empty list counts nothing.
    const db::ListParameter tipos = db::parseListParameter(f.PTIPO_MOVTO, db::ListKind::Integers);
    s.add(tipos.isEmpty() ? u" AND 1 = 0"_s : u" AND PD.TIPO_MOVTO IN "_s + tipos.sql,
          tipos.values);
    lista(s, u"P.FABRICANTE"_s, f.PFABRICANTE, db::ListKind::Integers);
    lista(s, u"P.CLASSE"_s, f.PCLASSE, db::ListKind::Integers);
    lista(s, u"C.COD_CLASS"_s, f.PCLASSIFICACAO, db::ListKind::Texts);
    // PF comes from a LEFT JOIN, so a product with no row in the order's branch has NULL ids and
    // fails these tests. It counts only while the ids are 0.
    for (const auto &[coluna, id] : {std::pair{u"PF.ID_DEPTO"_s, f.PCOD_DEPTO},
                                     std::pair{u"PF.ID_SECAO"_s, f.PCOD_SECAO},
                                     std::pair{u"PF.ID_LOCAL"_s, f.PCOD_CATEGORIA},
                                     std::pair{u"PF.ID_SUBCATEGORIA"_s, f.PCOD_SUBCATEGORIA}})
        if (id != 0)
            s.add(u" AND "_s + coluna + u" = ?"_s, {id});
    // IN instead of a join keeps an item counted once even when several rows of the subquery give
    // the same seller.
    if (f.PHAB_VIS_SUP.trimmed() == u"S"_s)
        s.add(u" AND PD.COD_VEND IN (SELECT V2.COD_VEND FROM VD_VENDEDOR V2"
              " JOIN TUSUARIOS_VISSUPER S ON S.COD_EMP = V2.COD_EMP"
              " AND S.COD_SUPVDA = V2.COD_SUP_VDA WHERE V2.COD_EMP = ? AND S.COD_USER = ?)"_s,
              {f.PCOD_EMP, f.PCOD_USER});
    return s;
}

// somasDe reads these by position, so this order and that of the Somas members must change
// together. A NULL cost counts as 0. A NULL original price falls back to the unit price.
const QString kSomas = u"SUM(I.VR_TOTAL), SUM(COALESCE(I.VR_CUSTO, 0) * I.QTD),"
                       " SUM(COALESCE(I.VR_VENDA_ORIG, I.VR_UNIT, 0) * I.QTD), SUM(I.QTD),"
                       " SUM(I.QTD * COALESCE(P.PESO_LIQ, 0))"_s;

struct Somas {
    double venda = 0, custo = 0, original = 0, qt = 0, kg = 0;
};

// `primeira` is the column of the first sum: 0 for the total, 2 in a ranking, after key and name.
// A NULL sum, as an aggregate over no items gives, reads as 0.
Somas somasDe(const QSqlQuery &q, int primeira)
{
    return {q.value(primeira).toDouble(), q.value(primeira + 1).toDouble(),
            q.value(primeira + 2).toDouble(), q.value(primeira + 3).toDouble(),
            q.value(primeira + 4).toDouble()};
}

// With original 100, sale 80 and cost 60, basis 1 gives 60, basis 2 gives 100 - 80 = 20, and other
// values give 80.
double valorDe(const Somas &s, int tipoValor)
{
    if (tipoValor == 1)
        return s.custo;
    if (tipoValor == 2)
        return s.original - s.venda;
    return s.venda;
}

// With the same figures basis 2 gives (100 - 80) / 100 = 20 %, and the others, cost included, give
// (80 - 60) / 80 = 25 %. The result is negative when cost exceeds sale.
double rentabilidadeDe(const Somas &s, int tipoValor)
{
    if (tipoValor == 2)
        return s.original == 0 ? 0 : (s.original - s.venda) / s.original * 100;
    return s.venda == 0 ? 0 : (s.venda - s.custo) / s.venda * 100;
}

// `colunas` also selects the row layout in ranking: COD_PROD among them means products, two names
// mean company and key, one means the key alone. `juncao` and `codigo` may be left out of an
// initialiser and are then empty.
struct Dimensao {
    QString chave;      // grouped key expression
    QString nome;       // its name
    QStringList colunas; // key columns of the result, before the name
    QString colunaNome;
    // The joined table must match at most one row per key; a second match would repeat the item
    // and inflate its sums.
    QString juncao; // the name's table, when the key is not of the tables every ranking reads
    QString codigo; // the code shown, when the grouped key is an id
};

// Ties by code: numerically for the integer keys, as text for the classifications.
bool antes(const QVariant &x, const QVariant &y)
{
    // Both sides must parse to be compared as numbers, which puts 9 before 10. If either does not,
    // both go by text, where "10" comes before "9".
    bool nx = false, ny = false;
    const qlonglong a = x.toLongLong(&nx), b = y.toLongLong(&ny);
    return nx && ny ? a < b : x.toString() < y.toString();
}

db::RowSet ranking(db::Database &db, const CurvaABC_Args &a, const Dimensao &d)
{
    const Sql s = itensContados(db, filtrosDe(a), d.juncao);
    // Code and name are not part of the GROUP BY, so MAX reduces each to one value per group, as
    // PostgreSQL requires of columns the grouping does not determine.
    const QString codigo = d.codigo.isEmpty() ? d.chave : u"MAX("_s + d.codigo + u")"_s;
    QSqlQuery q = db.exec(u"SELECT "_s + codigo + u", MAX("_s + d.nome + u"), "_s + kSomas +
                              s.texto + u" GROUP BY "_s + d.chave,
                          s.valores);
    struct Linha {
        QVariant chave;
        QString nome;
        Somas somas;
        double campo[5] = {}; // by order/basis code 1..4
    };
    QList<Linha> linhas;
    while (q.next()) {
        Linha l{q.value(0), q.value(1).toString(), somasDe(q, 2)};
        // Slot 0 stays unused, so that the PORDEM and PTIPO codes index the array directly.
        l.campo[1] = valorDe(l.somas, a.PTIPO_VALOR);
        l.campo[2] = l.somas.qt;
        l.campo[3] = l.somas.kg;
        l.campo[4] = rentabilidadeDe(l.somas, a.PTIPO_VALOR);
        linhas << l;
    }
    // Clamping keeps the index inside `campo`: 0 becomes 1 and 9 becomes 4.
    const int ordem = std::clamp(a.PORDEM, 1, 4);
    std::stable_sort(linhas.begin(), linhas.end(), [&](const Linha &x, const Linha &y) {
        // The comparison is exact. A tolerance would not be transitive, and the sort needs a
        // consistent order.
        if (x.campo[ordem] != y.campo[ordem])
            return x.campo[ordem] > y.campo[ordem];
        return antes(x.chave, y.chave);
    });
    const int base = std::clamp(a.PTIPO, 1, 4);
    db::RowSet r;
    r.columns = d.colunas;
    r.columns << d.colunaNome << u"VR"_s << u"QT"_s << u"PESO_KG"_s << u"RENT"_s << u"PERC"_s;
    const bool produtos = d.colunas.contains(u"COD_PROD"_s);
    if (produtos)
        r.columns << u"VR_ORIG"_s << u"VR_PRATIC"_s;
    // A row must hold as many values as r.columns has names: 10 for products, 8 for sellers and
    // customers, 7 for the others. Products are tested first because they too have two key
    // columns.
    for (const Linha &l : linhas) {
        QVariantList row;
        if (produtos)
            row << l.chave << l.chave.toString();
        else if (d.colunas.size() == 2)
            row << a.PCOD_EMP << l.chave;
        else
            row << l.chave;
        // A field of 250 against a PVR_FAT of 1000 gives 25. PVR_FAT is used as given, so the
        // caller must pass the total of the same field under the same filters.
        const double perc =
            a.PVR_FAT == 0 ? 0 : ArredondaValor(l.campo[base] / a.PVR_FAT * 100, a.PDECIMAL);
        row << l.nome << l.campo[1] << l.campo[2] << l.campo[3] << l.campo[4] << perc;
        if (produtos)
            row << l.somas.original << l.somas.venda;
        r.rows << row;
    }
    return r;
}

} // namespace

// Without a GROUP BY the query yields one row even when no item counts, and the result is then a
// row of zeros. RENT is worked out from the summed figures, not averaged over keys.
db::RowSet SP_ERP_TOTAL_CURVA_ABC(db::Database &db, const SP_ERP_TOTAL_CURVA_ABC_Args &a)
{
    const Sql s = itensContados(db, filtrosDe(a));
    QSqlQuery q = db.exec(u"SELECT "_s + kSomas + s.texto, s.valores);
    Somas somas;
    if (q.next())
        somas = somasDe(q, 0);
    db::RowSet r;
    r.columns = {u"VR"_s, u"QT"_s, u"KG"_s, u"RENT"_s};
    r.rows << QVariantList{valorDe(somas, a.PTIPO_VALOR), somas.qt, somas.kg,
                           rentabilidadeDe(somas, a.PTIPO_VALOR)};
    return r;
}

db::RowSet SP_ERP_CURVA_ABC_PRODUTOS(db::Database &db, const SP_ERP_CURVA_ABC_PRODUTOS_Args &a)
{
    // The unary plus leaves the value as it is but keeps SQLite from matching the column to an
    // index for the grouping.
    return ranking(db, a, {u"+P.COD_PROD"_s, u"P.DESCRICAO"_s, {u"COD_PROD"_s, u"COD_PROD_EXIBE"_s},
                           u"DESCRICAO"_s});
}

db::RowSet SP_ERP_CURVA_ABC_VENDEDORES(db::Database &db,
                                       const SP_ERP_CURVA_ABC_VENDEDORES_Args &a)
{
    // A seller missing from VD_VENDEDOR still ranks, with an empty name, because V is LEFT JOINed.
    // COD_EMP is filled from the arguments, not from the query.
    return ranking(db, a,
                   {u"+PD.COD_VEND"_s,
                    u"V.NOME"_s,
                    {u"COD_EMP"_s, u"COD_VEND"_s}, u"NOME"_s});
}

db::RowSet SP_ERP_CURVA_ABC_CLIENTES(db::Database &db, const SP_ERP_CURVA_ABC_CLIENTES_Args &a)
{
    return ranking(db, a, {u"+PD.COD_CLI"_s, u"C.NOME_FANTASIA"_s, {u"COD_EMP"_s, u"COD_CLI"_s},
                           u"NOME_FANTASIA"_s});
}

RecusaCurvaABC ConfereCurvaABC(const FiltrosCurvaABC &f)
{
    using C = CampoCurvaABC;
    // Equal dates pass, which allows a period of one day.
    if (f.dtFim < f.dtIni)
        return {u"A data inicial não pode ser maior que a final!"_s, C::DataFinal};
    // The order of these entries decides which message shows when several lists are empty.
    const QList<std::tuple<bool, QString, C>> listas = {
        {f.tipoMovtoMarcado, u"Selecione pelo menos um Tipo de Movimento!"_s, C::TipoMovimento},
        {f.vendedorMarcado, u"Selecione pelo menos um Vendedor!"_s, C::Vendedor},
        {f.fabricanteMarcado, u"Selecione pelo menos um Fabricante!"_s, C::Fabricante},
        {f.classeMarcada, u"Selecione pelo menos uma Classe!"_s, C::Classe},
        {f.classificacaoMarcada, u"Selecione pelo menos uma Classificação!"_s, C::Classificacao}};
    for (const auto &[marcado, mensagem, campo] : listas)
        if (!marcado)
            return {mensagem, campo};
    // The number of parent choices the ranking needs. A sub-category ranking is 3 and needs
    // department, section and location; a section ranking is 1 and needs the department alone. The
    // others, the department ranking included, need none.
    const int nivel = f.dimensao == DimensaoABC::Secao            ? 1
                      : f.dimensao == DimensaoABC::CategoriaLocal ? 2
                      : f.dimensao == DimensaoABC::SubCategoria   ? 3
                                                                  : 0;
    if (nivel >= 1 && f.COD_DEPTO == 0)
        return {u"Selecione um departamento!"_s, C::Departamento};
    if (nivel >= 2 && f.COD_SECAO == 0)
        return {u"Selecione uma seção!"_s, C::Secao};
    if (nivel >= 3 && f.COD_LOCAL == 0)
        return {u"Selecione uma Categoria/Local!"_s, C::CategoriaLocal};
    return {};
}

// Order 1 reaches the default, where the value basis picks the caption. The quantity wording
// differs for products, though QT is the same sum in each ranking.
QString TextoOrdemABC(int ordem, int tipoValor, DimensaoABC dimensao)
{
    switch (ordem) {
    case 2:
        return dimensao == DimensaoABC::Produto ? u"Quantidade (Faturada)"_s
                                                : u"Quantidade (Pedidos)"_s;
    case 3:
        return u"Peso"_s;
    case 4:
        return u"Rentabilidade"_s;
    default:
        return tipoValor == 1   ? u"Valor (Custo)"_s
               : tipoValor == 2 ? u"Valor (Desc. Cond.)"_s
                                : u"Valor (Venda)"_s;
    }
}

// The wording is not that of TextoOrdemABC (no space before the parenthesis, "Peso Líquido"), so
// the two are not interchangeable.
QString TextoPercentualABC(int base, DimensaoABC dimensao)
{
    switch (base) {
    case 2:
        return dimensao == DimensaoABC::Produto ? u"Quantidade(Faturada)"_s
                                                : u"Quantidade(Pedidos)"_s;
    case 3:
        return u"Peso Líquido"_s;
    case 4:
        return u"Rentabilidade"_s;
    default:
        return u"R$"_s;
    }
}

db::RowSet PRC_ERP_CURVA_ABC_FABRICANTE(db::Database &db,
                                        const PRC_ERP_CURVA_ABC_FABRICANTE_Args &a)
{
    // The LEFT JOIN keeps products whose manufacturer has no row in CE_FABRICANTE; they rank under
    // their code with an empty name.
    return ranking(db, a,
                   {u"+P.FABRICANTE"_s, u"F.DESCRICAO"_s, {u"COD_FABRIC"_s}, u"DESCRICAO"_s,
                    u" LEFT JOIN CE_FABRICANTE F ON F.COD_EMP = P.COD_EMP"
                    " AND F.COD_FABRIC = P.FABRICANTE"_s});
}

db::RowSet PRC_ERP_CURVA_ABC_CLASSE(db::Database &db, const PRC_ERP_CURVA_ABC_CLASSE_Args &a)
{
    return ranking(db, a,
                   {u"+P.CLASSE"_s, u"CL.DESCRICAO"_s, {u"COD_CLASSES"_s}, u"DESCRICAO"_s,
                    u" LEFT JOIN CE_CLASSES CL ON CL.COD_EMP = P.COD_EMP"
                    " AND CL.COD_CLASSES = P.CLASSE"_s});
}

db::RowSet PRC_ERP_CURVA_ABC_CLASSIFICACAOCLIENTES(
    db::Database &db, const PRC_ERP_CURVA_ABC_CLASSIFICACAOCLIENTES_Args &a)
{
    // The key is text, so it goes without the unary plus, which PostgreSQL defines only for
    // numbers.
    return ranking(db, a,
                   {u"C.COD_CLASS"_s, u"K.DESCRICAO"_s, {u"COD_CLASS"_s}, u"DESCRICAO"_s,
                    u" LEFT JOIN VD_CLASSCLI K ON K.COD_EMP = C.COD_EMP"
                    " AND K.COD_CLASS = C.COD_CLASS"_s});
}

QString FormatoPercentualABC(int casas)
{
    // 3 gives "#,0.000;-#,0.000"; 0 is taken as 2 and 9 as 6.
    const QString zeros(std::clamp(casas, 2, 6), u'0');
    return u"#,0."_s + zeros + u";-#,0."_s + zeros;
}

namespace {

// A level of the purchasing tree: grouped by the product's id in the order's branch, shown by
// the level's code.
Dimensao nivel(const QString &id, const QString &tabela, const QString &codigo)
{
    // For sections this groups by +PF.ID_SECAO and shows MAX(N.COD_SECAO), so two ids sharing a
    // code stay separate rows. Products without an id fall into one NULL group with neither code
    // nor name.
    return {u"+PF."_s + id, u"N.DESCRICAO"_s, {codigo}, u"DESCRICAO"_s,
            u" LEFT JOIN "_s + tabela + u" N ON N.COD_EMP = PF.COD_EMP AND N."_s + id +
                u" = PF."_s + id,
            u"N."_s + codigo};
}

} // namespace

db::RowSet PRC_ERP_CURVA_ABC_DEPARTAMENTO(db::Database &db,
                                          const PRC_ERP_CURVA_ABC_DEPARTAMENTO_Args &a)
{
    return ranking(db, a, nivel(u"ID_DEPTO"_s, u"CC_DEPTOS"_s, u"COD_DEPTO"_s));
}

db::RowSet PRC_ERP_CURVA_ABC_SECAO(db::Database &db, const PRC_ERP_CURVA_ABC_SECAO_Args &a)
{
    return ranking(db, a, nivel(u"ID_SECAO"_s, u"CC_SECAO"_s, u"COD_SECAO"_s));
}

db::RowSet PRC_ERP_CURVA_ABC_CATEGORIA(db::Database &db,
                                       const PRC_ERP_CURVA_ABC_CATEGORIA_Args &a)
{
    return ranking(db, a, nivel(u"ID_LOCAL"_s, u"CC_LOCAL"_s, u"COD_LOCAL"_s));
}

db::RowSet PRC_ERP_CURVA_ABC_SUBCATEGORIA(db::Database &db,
                                          const PRC_ERP_CURVA_ABC_SUBCATEGORIA_Args &a)
{
    return ranking(db, a,
                   nivel(u"ID_SUBCATEGORIA"_s, u"CC_SUBCATEGORIA"_s, u"COD_SUBCATEGORIA"_s));
}

db::RowSet RankingCurvaABC(db::Database &db, DimensaoABC dimensao, const CurvaABC_Args &a)
{
    using D = DimensaoABC;
    // Without a default label, compilers can warn when a new dimension has no case. Products leave
    // the switch for the final return, which the function needs on that path.
    switch (dimensao) {
    case D::Vendedores:
        return SP_ERP_CURVA_ABC_VENDEDORES(db, a);
    case D::Clientes:
        return SP_ERP_CURVA_ABC_CLIENTES(db, a);
    case D::Fabricante:
        return PRC_ERP_CURVA_ABC_FABRICANTE(db, a);
    case D::Classe:
        return PRC_ERP_CURVA_ABC_CLASSE(db, a);
    case D::Departamento:
        return PRC_ERP_CURVA_ABC_DEPARTAMENTO(db, a);
    case D::Secao:
        return PRC_ERP_CURVA_ABC_SECAO(db, a);
    case D::CategoriaLocal:
        return PRC_ERP_CURVA_ABC_CATEGORIA(db, a);
    case D::SubCategoria:
        return PRC_ERP_CURVA_ABC_SUBCATEGORIA(db, a);
    case D::Classificacao:
        return PRC_ERP_CURVA_ABC_CLASSIFICACAOCLIENTES(db, a);
    case D::Produto:
        break;
    }
    return SP_ERP_CURVA_ABC_PRODUTOS(db, a);
}

QString TextoFiltroABC(const app::InListFilter &lista, const QString &todos)
{
    QStringList codigos;
    bool comTodos = false;
    for (const QVariant &v : lista.values) {
        const QString t = v.toString().trimmed();
        bool numero = false;
        if (t.toInt(&numero) == 0 && numero)
            comTodos = true;
        else
            codigos << t;
    }
    if (comTodos)
        return todos + (codigos.isEmpty() ? QString() : u","_s + codigos.join(u","_s));
    return codigos.join(u","_s);
}

QString ListaParametroABC(const app::InListFilter &lista, bool textos)
{
    QStringList itens;
    for (const QVariant &v : lista.values) {
        const QString t = v.toString().trimmed();
        // A quote inside a text is doubled so that it does not end the literal: D'A becomes
        // 'D''A'. An empty list comes out as "()".
        itens << (textos ? u"'"_s + QString(t).replace(u"'"_s, u"''"_s) + u"'"_s : t);
    }
    return u"("_s + itens.join(u","_s) + u")"_s;
}

} // namespace tarvo::reports
