/*
 * Sums sales by city, manufacturer or class, either one line per group or one per product within
 * its group. Both argument forms are turned into one Filtro, consulta builds the statement from
 * it, and linhas reads the result and puts a cost beside each product. porGrupo then adds the
 * products up by group key, while porProduto sorts and lists them; figuras derives the shown
 * columns for both. The cost source, ModoCusto, affects the reading in linhas and, for product
 * lines, also the formulas in figuras.
 */
#include "reports/group_sales.h"

#include "framework/db/database.h"
#include "framework/db/list_parameter.h"
#include "reports/report_forms.h"

#include <QHash>
#include <QSqlQuery>

#include <algorithm>

namespace tarvo::reports {

using namespace Qt::StringLiterals;

namespace {

// Text and bound values grow together: the placeholders are positional, so each piece has to bring
// its values in the order its question marks appear.
struct Sql {
    QString texto;
    QVariantList valores;
    void add(const QString &t, const QVariantList &v = {})
    {
        texto += t;
        valores += v;
    }
};

// The common form of both argument sets. Branch 0 and movement type 0 mean no condition, as do an
// empty class and an empty manufacturer.
struct Filtro {
    int emp = 0;
    int fil = 0;
    QString vendedores;
    int tipoMovto = 0;
    bool bonificacao = false, devolucao = false;
    ModoCusto custo = ModoCusto::Cadastro;
    QDate ini, fim;
    int tipoData = 0;
    QString visSup;
    int user = 0;
    std::optional<int> classe;
    QString cidades = u"(000)"_s;
    std::optional<int> fabricante;
};

Filtro filtroDe(const VendasGrupo_Args &a)
{
    Filtro f;
    f.emp = a.PCOD_EMP;
    f.fil = a.PCOD_FIL.value_or(0);
    f.vendedores = a.PCOD_VEND;
    f.tipoMovto = a.PTIPO_MOVTO;
    f.bonificacao = a.PBONIFICACAO.trimmed() == u"S"_s;
    f.devolucao = a.PDEVOLUCAO.trimmed() == u"S"_s;
    // Clamped before the cast so that it lands on 0, 1 or 2: 7 becomes 2 and -1 becomes 0.
    f.custo = ModoCusto(std::clamp(a.PTIPO_CUSTO, 0, 2));
    f.ini = a.PDT_INI;
    f.fim = a.PDT_FIM;
    f.tipoData = a.PTIPO_DATA;
    f.visSup = a.PHAB_VIS_SUP;
    f.user = a.PCOD_USER;
    f.cidades = a.PCOD_CID;
    f.fabricante = a.PCOD_FAB;
    return f;
}

// The class form has no city or manufacturer, so those two keep the defaults of Filtro.
Filtro filtroDe(const ParametrosVendasClasse &p)
{
    Filtro f;
    f.emp = p.COD_EMP;
    f.fil = p.COD_DIV;
    f.vendedores = TextoLista(p.vendedores);
    f.tipoMovto = p.TIPO_MOVTO;
    f.bonificacao = p.bonificacao;
    f.devolucao = p.devolucao;
    f.custo = p.custo;
    f.ini = p.dtIni;
    f.fim = p.dtFim;
    // 1 is the value by which consulta chooses the delivery date over the order date.
    f.tipoData = p.porEntrega ? 1 : 0;
    f.visSup = p.HABVISSUPER;
    f.user = p.COD_USER;
    f.classe = p.COD_CLASSE;
    return f;
}

// March 2024 gives "03/2024", the form in which MES_ANO is compared.
QString mesAno(const QDate &d)
{
    return d.toString(u"MM/yyyy"_s);
}

// The group's key, name and the name's table.
struct Grupo {
    QString chave, nome, juncao;
};

// The plus before the key leaves its value alone but keeps SQLite from using an index on that
// column for the grouping, which would upset the join order consulta wants.
Grupo grupoDe(GrupoVendas g)
{
    switch (g) {
    case GrupoVendas::Cidade:
        // A LEFT JOIN keeps sales whose city has no row in TCIDADES, with a null name; the
        // manufacturer works alike. The class join below is an inner one, so products without a
        // matching class drop out.
        return {u"+C.CIDADE"_s, u"CI.DESCRICAO"_s,
                u" LEFT JOIN TCIDADES CI ON CI.COD_EMP = C.COD_EMP AND CI.COD_CID = C.CIDADE"_s};
    case GrupoVendas::Fabricante:
        return {u"+P.FABRICANTE"_s, u"F.DESCRICAO"_s,
                u" LEFT JOIN CE_FABRICANTE F ON F.COD_EMP = P.COD_EMP"
                " AND F.COD_FABRIC = P.FABRICANTE"_s};
    case GrupoVendas::Classe:
        break;
    }
    return {u"+P.CLASSE"_s, u"CL.DESCRICAO"_s,
            u" JOIN CE_CLASSES CL ON CL.COD_EMP = P.COD_EMP AND CL.COD_CLASSES = P.CLASSE"_s};
}

// Narrows the items by sign. An item with quantity 2 and total 0 counts with only `bonificacao`
// set, but not with only `devolucao` or with neither; one with quantity -1 and total -10 counts
// with only `devolucao`.
void condicoesItens(Sql &s, db::Database &db, const Filtro &f)
{
    // Both boxes: every item.
    if (f.bonificacao && !f.devolucao)
        s.add(u" AND I.QTD >= 0 AND I.VR_TOTAL >= 0"_s);
    else if (f.devolucao && !f.bonificacao)
        s.add(u" AND I.QTD <> 0 AND I.VR_TOTAL <> 0"_s);
    else if (!f.devolucao)
        s.add(u" AND I.QTD > 0 AND I.VR_TOTAL > 0"_s);
    // Cancelled items are left out unless this parameter is "6"; a missing parameter row reads as
    // an empty text and leaves them out too. A null CANCELADO counts as not cancelled.
    const QString forma = db.scalar(u"SELECT TIPOFORMPED FROM VD_PARAMETRO"_s).toString().trimmed();
    if (forma != u"6"_s)
        s.add(u" AND COALESCE(I.CANCELADO, 'N') = 'N'"_s);
}

// The counted items grouped by group and product. CROSS JOIN keeps SQLite on the period's
// orders first, then each one's rows by key.
Sql consulta(db::Database &db, const Filtro &f, GrupoVendas g)
{
    const Grupo grupo = grupoDe(g);
    // The period is half open: the start is included and `fimAberto` is not, so times within the
    // last day need no special care.
    const LimitesPeriodo periodo = Limites(f.ini, f.fim);
    const QString data = f.tipoData == 1 ? u"PD.DT_ENTREGA"_s : u"PD.DATA"_s;
    Sql s;
    // linhas reads these twelve columns by position, 0 to 11, so a new one belongs at the end. The
    // closing month's placeholder sits in the join, ahead of the WHERE, and its value therefore
    // comes first. That join looks only at the month of the start date, which is why longer
    // periods need custosMedios.
    s.add(u"SELECT "_s + grupo.chave + u", MAX("_s + grupo.nome +
          u"), +P.COD_PROD, MAX(P.DESCRICAO), SUM(COALESCE(I.QTD, 0)),"
          " SUM(COALESCE(I.VR_UNIT, 0) * COALESCE(I.QTD, 0)),"
          " SUM(COALESCE(I.DESCONTO, 0) * COALESCE(I.QTD, 0)), SUM(COALESCE(I.VR_CUSTO, 0)),"
          " SUM(COALESCE(I.VR_CUSTO, 0) * COALESCE(I.QTD, 0)), COUNT(*),"
          " MAX(COALESCE(P.VR_COMPRA, 0)), MAX(COALESCE(FEC.CUSTO_MEDIO, 0))"
          " FROM PV_PEDIDO PD CROSS JOIN PV_PED_ITEM I CROSS JOIN CE_PRODUTOS P"
          " CROSS JOIN TCLIENTES C"_s +
              grupo.juncao +
              u" LEFT JOIN CE_FECHTO_ESTOQUE FEC ON FEC.COD_EMP = P.COD_EMP"
              " AND FEC.COD_FIL = PD.COD_DIV AND FEC.COD_PROD = P.COD_PROD AND FEC.MES_ANO = ?"
              " WHERE PD.COD_EMP = ? AND PD.SITUACAO = 'F'"
              " AND COALESCE(PD.AUTORIZACAO, '') <> 'SEMGERVDA' AND "_s +
              data + u" >= ? AND "_s + data + u" < ?"_s,
          {mesAno(f.ini), f.emp, periodo.inicio, periodo.fimAberto});
    s.add(u" AND I.COD_EMP = PD.COD_EMP AND I.COD_PED = PD.COD_PED"
          " AND P.COD_EMP = I.COD_EMP AND P.COD_PROD = "_s +
          db.dialect().integerCode(u"I.COD_PROD"_s) +
          u" AND C.COD_EMP = PD.COD_EMP AND C.COD_CLI = PD.COD_CLI"_s);
    condicoesItens(s, db, f);
    if (f.fil != 0)
        s.add(u" AND PD.COD_DIV = ?"_s, {f.fil});
    if (f.tipoMovto != 0)
        s.add(u" AND PD.TIPO_MOVTO = ?"_s, {f.tipoMovto});
    // A list that holds all, or nothing, adds no condition; the same goes for the cities below.
    const db::ListParameter vend = db::parseListParameter(f.vendedores, db::ListKind::Integers);
    if (!vend.holdsAll() && !vend.isEmpty())
        s.add(u" AND PD.COD_VEND IN "_s + vend.sql, vend.values);
    const db::ListParameter cid = db::parseListParameter(f.cidades, db::ListKind::Integers);
    if (!cid.holdsAll() && !cid.isEmpty())
        s.add(u" AND C.CIDADE IN "_s + cid.sql, cid.values);
    if (f.classe)
        s.add(u" AND P.CLASSE = ?"_s, {*f.classe});
    if (f.fabricante)
        s.add(u" AND P.FABRICANTE = ?"_s, {*f.fabricante});
    // Limits the orders to sellers whose supervisor is assigned to the user. It is added to the
    // seller list, so a chosen seller outside that circle still yields nothing.
    if (f.visSup.trimmed() == u"S"_s)
        s.add(u" AND PD.COD_VEND IN (SELECT V2.COD_VEND FROM VD_VENDEDOR V2"
              " JOIN TUSUARIOS_VISSUPER S ON S.COD_EMP = V2.COD_EMP"
              " AND S.COD_SUPVDA = V2.COD_SUP_VDA WHERE V2.COD_EMP = ? AND S.COD_USER = ?)"_s,
              {f.emp, f.user});
    // Grouped by product even for the group report, since the costs are looked up per product
    // before they are added up.
    s.add(u" GROUP BY "_s + grupo.chave + u", +P.COD_PROD"_s);
    return s;
}

// Sums that can be added across products. Ratios are left to figuras, because averages of averages
// would be wrong for a group.
struct Somas {
    double qtd = 0, bruta = 0, desconto = 0, somaCusto = 0, custoQtd = 0, compraQtd = 0;
    void soma(const Somas &o)
    {
        qtd += o.qtd;
        bruta += o.bruta;
        desconto += o.desconto;
        somaCusto += o.somaCusto;
        custoQtd += o.custoQtd;
        compraQtd += o.compraQtd;
    }
};

struct Linha {
    QVariant chave;
    QString nomeGrupo;
    int produto = 0;
    QString nomeProduto;
    Somas somas;
};

// The average closing cost of each product over the period's months (FN_ERP_CUSTOMEDIOPROD's
// rule), read in one statement.
QHash<int, double> custosMedios(db::Database &db, int emp, int fil, const QDate &ini,
                                const QDate &fim, std::optional<int> produto = std::nullopt)
{
    QStringList marcas;
    QVariantList meses;
    // Starting on day 1 keeps the last month in: 31/01 to 10/02 gives 01/01 and 01/02, whereas
    // steps from the 31st would pass the end.
    for (QDate m(ini.year(), ini.month(), 1); m <= fim; m = m.addMonths(1)) {
        marcas << u"?"_s;
        meses << mesAno(m);
    }
    QVariantList valores{emp};
    QHash<int, double> custos;
    // With the end before the first month there is nothing to average, and an empty IN list would
    // not be valid in every SQL dialect.
    if (marcas.isEmpty())
        return custos;
    // AVG runs over the closing rows that exist, so a month without one is not counted as zero.
    // With branch 0 the rows of the company's branches enter the same average.
    QString sql = u"SELECT COD_PROD, AVG(CUSTO_MEDIO) FROM CE_FECHTO_ESTOQUE WHERE COD_EMP = ?"_s;
    if (fil != 0) {
        sql += u" AND COD_FIL = ?"_s;
        valores << fil;
    }
    if (produto) {
        sql += u" AND COD_PROD = ?"_s;
        valores << *produto;
    }
    sql += u" AND MES_ANO IN ("_s + marcas.join(u","_s) + u") GROUP BY COD_PROD"_s;
    // The months come last, as their placeholders follow those of company, branch and product.
    valores += meses;
    QSqlQuery q = db.exec(sql, valores);
    while (q.next())
        custos.insert(q.value(0).toInt(), q.value(1).toDouble());
    return custos;
}

QList<Linha> linhas(db::Database &db, const Filtro &f, GrupoVendas g)
{
    const Sql s = consulta(db, f, g);
    QSqlQuery q = db.exec(s.texto, s.valores);
    QHash<int, double> funcao;
    // Read once for all products, and only when this mode needs it, so the loop below makes no
    // query per row.
    if (f.custo == ModoCusto::Funcao)
        funcao = custosMedios(db, f.emp, f.fil, QDate(f.ini.year(), f.ini.month(), 1),
                              QDate(f.fim.year(), f.fim.month(), 1));
    QList<Linha> out;
    while (q.next()) {
        Linha l{q.value(0), q.value(1).toString(), q.value(2).toInt(), q.value(3).toString()};
        Somas &s = l.somas;
        s.qtd = q.value(4).toDouble();
        s.bruta = q.value(5).toDouble();
        s.desconto = q.value(6).toDouble();
        const double itens = q.value(9).toDouble();
        s.compraQtd = q.value(10).toDouble() * s.qtd;
        if (f.custo == ModoCusto::Cadastro) {
            s.somaCusto = q.value(7).toDouble();
            s.custoQtd = q.value(8).toDouble();
        } else {
            // A product without a closing row gets cost 0 in either mode, which lets figuras turn
            // to the purchase price.
            const double c = f.custo == ModoCusto::Fechamento ? q.value(11).toDouble()
                                                              : funcao.value(l.produto);
            // Mirrors the two sums of the register mode, per item and per unit. A cost of 4 over 3
            // items with 10 units gives 12 and 40.
            s.somaCusto = c * itens;
            s.custoQtd = c * s.qtd;
        }
        out << l;
    }
    return out;
}

// A zero divisor gives 0, so lines without quantity or cost show 0 in place of an infinite value.
double razao(double a, double b)
{
    return b == 0 ? 0 : a / b;
}

// The names stand in the order in which figuras returns its values; a change to one needs the same
// change in the other.
const QStringList kFiguras = {u"DESCRICAO"_s,  u"PESO"_s,       u"VENDASLIQ"_s,
                              u"VENDASBRU"_s,  u"UNITMEDVDA"_s, u"CUSTO"_s,
                              u"UNITMEDCUS"_s, u"LIQBRUTO"_s,   u"PERC"_s};

// With quantity 10, gross 100, discount 10 and cost 60, net is 90, the unit prices are 10 and 6,
// and LIQBRUTO is 40. PERC is (90 - 60) / 60 = 50, or (100 - 60) / 60 = 66.67 for a product line
// in register mode, which starts from gross.
QVariantList figuras(const QString &nome, const Somas &s, bool produtoCadastro)
{
    const double liquida = s.bruta - s.desconto;
    // Without a positive cost sum the purchase price times quantity is used, except for product
    // lines in register mode. For a group this is decided on its total, so a single product with a
    // cost can keep the whole group on `custoQtd`.
    const double custo = produtoCadastro || s.somaCusto > 0 ? s.custoQtd : s.compraQtd;
    const double base = produtoCadastro ? s.bruta : liquida;
    return {nome,  s.qtd, liquida, s.bruta, razao(s.bruta, s.qtd), custo, razao(custo, s.qtd),
            s.bruta - custo, razao(base - custo, custo) * 100};
}

QString chaveDe(GrupoVendas g)
{
    return g == GrupoVendas::Cidade       ? u"COD_CID"_s
           : g == GrupoVendas::Fabricante ? u"COD_FABRIC"_s
                                          : u"COD_CLASSES"_s;
}

// Orders by name and then by numeric key, so groups sharing a name stay apart in a fixed order; a
// null key counts as 0.
bool antes(const QString &a, const QVariant &ka, const QString &b, const QVariant &kb)
{
    if (a != b)
        return a < b;
    return ka.toLongLong() < kb.toLongLong();
}

db::RowSet porGrupo(db::Database &db, const Filtro &f, GrupoVendas g)
{
    struct Acumulado {
        QVariant chave;
        QString nome;
        Somas somas;
    };
    QList<Acumulado> grupos;
    // Maps a key to its position in `grupos`; a position stays valid when the list grows and moves
    // its elements. Groups are joined by key and not by name, and null keys share the empty text.
    QHash<QString, qsizetype> onde;
    for (const Linha &l : linhas(db, f, g)) {
        const QString k = l.chave.isNull() ? QString() : l.chave.toString();
        if (!onde.contains(k)) {
            onde.insert(k, grupos.size());
            grupos << Acumulado{l.chave, l.nomeGrupo, {}};
        }
        grupos[onde.value(k)].somas.soma(l.somas);
    }
    std::sort(grupos.begin(), grupos.end(), [](const Acumulado &x, const Acumulado &y) {
        return antes(x.nome, x.chave, y.nome, y.chave);
    });
    db::RowSet r;
    r.columns = kFiguras;
    r.columns << chaveDe(g);
    for (const Acumulado &a : grupos)
        r.rows << (figuras(a.nome, a.somas, false) << a.chave);
    return r;
}

db::RowSet porProduto(db::Database &db, const Filtro &f, GrupoVendas g, const QString &nomeGrupo)
{
    QList<Linha> ls = linhas(db, f, g);
    std::sort(ls.begin(), ls.end(), [](const Linha &x, const Linha &y) {
        // Products are compared only when both name and key of the group agree, so two groups with
        // the same name do not mix their lines.
        if (x.nomeGrupo != y.nomeGrupo || x.chave != y.chave)
            return antes(x.nomeGrupo, x.chave, y.nomeGrupo, y.chave);
        return antes(x.nomeProduto, x.produto, y.nomeProduto, y.produto);
    });
    db::RowSet r;
    r.columns = kFiguras;
    r.columns << chaveDe(g);
    // An empty name leaves the group's name column out; the loop makes the same test so that rows
    // and columns keep equal length.
    if (!nomeGrupo.isEmpty())
        r.columns << nomeGrupo;
    const bool cadastro = f.custo == ModoCusto::Cadastro;
    for (const Linha &l : ls) {
        QVariantList row = figuras(l.nomeProduto, l.somas, cadastro) << l.chave;
        if (!nomeGrupo.isEmpty())
            row << l.nomeGrupo;
        r.rows << row;
    }
    return r;
}

} // namespace

// 01/03 to 31/03 lies in one month and uses its closing cost; 31/03 to 01/04 touches two and needs
// the average, as does the same month of different years.
ModoCusto ModoCustoVendas(bool custoMedio, const QDate &ini, const QDate &fim)
{
    if (!custoMedio)
        return ModoCusto::Cadastro;
    return ini.year() == fim.year() && ini.month() == fim.month() ? ModoCusto::Fechamento
                                                                  : ModoCusto::Funcao;
}

double FN_ERP_CUSTOMEDIOPROD(db::Database &db, const FN_ERP_CUSTOMEDIOPROD_Args &a)
{
    // The same query narrowed to one product; 0 when no closing row falls in the period.
    return custosMedios(db, a.PCOD_EMP, a.PCOD_FIL, a.PDT_INI, a.PDT_FIM, a.PCOD_PROD)
        .value(a.PCOD_PROD, 0);
}

db::RowSet SP_ERP_CONSVDACIDADE(db::Database &db, const SP_ERP_CONSVDACIDADE_Args &a)
{
    return porGrupo(db, filtroDe(a), GrupoVendas::Cidade);
}

db::RowSet SP_ERP_CONSVDACIDADE_DET(db::Database &db, const SP_ERP_CONSVDACIDADE_DET_Args &a)
{
    return porProduto(db, filtroDe(a), GrupoVendas::Cidade, u"CID_DESC"_s);
}

db::RowSet SP_ERP_CONSVDAFABRICANTE(db::Database &db, const SP_ERP_CONSVDAFABRICANTE_Args &a)
{
    return porGrupo(db, filtroDe(a), GrupoVendas::Fabricante);
}

db::RowSet SP_ERP_CONSVDAFABRICANTE_DET(db::Database &db,
                                        const SP_ERP_CONSVDAFABRICANTE_DET_Args &a)
{
    return porProduto(db, filtroDe(a), GrupoVendas::Fabricante, u"DESC_FABRIC"_s);
}

db::RowSet ConsultaVendasClasse(db::Database &db, const ParametrosVendasClasse &p)
{
    return porGrupo(db, filtroDe(p), GrupoVendas::Classe);
}

db::RowSet ConsultaVendasClasseProdutos(db::Database &db, const ParametrosVendasClasse &p,
                                        std::optional<int> codClasse)
{
    Filtro f = filtroDe(p);
    // A given class replaces the one in `p`; without it the filter of `p` stays as it is.
    if (codClasse)
        f.classe = codClasse;
    return porProduto(db, f, GrupoVendas::Classe, QString());
}

// Returns the first refusal only, with the field it concerns. With both the period and the sellers
// at fault, the class report names the sellers and the other two name the start date.
RecusaVendasGrupo ConfereVendasGrupo(GrupoVendas grupo, const QDate &ini, const QDate &fim,
                                     bool vendedorMarcado, bool cidadeMarcada)
{
    using C = CampoVendasGrupo;
    // A period of a single day passes.
    const bool periodo = fim >= ini;
    if (grupo == GrupoVendas::Classe) {
        if (!vendedorMarcado)
            return {u"Informe ao menos um vendedor!"_s, C::Vendedor};
        if (!periodo)
            return {u"A data inicial é maior que a data final"_s, C::DataInicial};
        return {};
    }
    if (!periodo)
        return {u"A data inicial é maior que a data final"_s, C::DataInicial};
    if (!vendedorMarcado)
        return {u"Por favor, informe ao menos um vendedor."_s, C::Vendedor};
    // Cities are demanded only by the city report; the manufacturer report ignores the flag.
    if (grupo == GrupoVendas::Cidade && !cidadeMarcada)
        return {u"Por favor, informe ao menos uma cidade."_s, C::Cidade};
    return {};
}

} // namespace tarvo::reports
