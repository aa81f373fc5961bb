#include "retail/consulta_produtos_pdv.h"

#include "framework/db/database.h"
#include "framework/db/row_set.h"
#include "invoicing/tax_transparency.h"

#include <QHash>
#include <QSqlQuery>
#include <QSqlRecord>

#include <algorithm>

namespace tarvo::retail {

using namespace Qt::StringLiterals;

namespace {

QString aparado(const QVariant &v)
{
    return v.toString().trimmed();
}

bool definido(const QVariant &v)
{
    return !v.isNull() && !aparado(v).isEmpty();
}

QVariant ouZero(const QVariant &v)
{
    return v.isNull() ? QVariant(0) : v;
}

// The row's value, or null past its end, without a copy: a product row is read some forty
// times.
const QVariant &em(const QVariantList &linha, qsizetype i)
{
    static const QVariant nulo;
    return i >= 0 && i < linha.size() ? linha[i] : nulo;
}

} // namespace

CriterioProdutosPdv CriterioProdutosPdvDoCaixa(db::Database &db, int empresa, int caixa)
{
    CriterioProdutosPdv c;
    c.empresa = empresa;
    QSqlQuery q = db.exec(u"SELECT COD_DIV, COD_LSTPRC, PROD_LST_PRC, CFOP, TIPO_LAYOUT, "
                          "TIPO_EMISSAO, HAB_DESC_LISTA_POR_ITEM, EDITA_QTD FROM PV_CAIXAS WHERE "
                          "COD_EMP = ? AND COD_CAIXA = ?"_s,
                          {empresa, caixa});
    if (q.next()) {
        c.filial = q.value(0).toInt();
        c.listaPreco = aparado(q.value(1));
        c.somenteDaLista = aparado(q.value(2)) != u"N"_s;
        c.cfop = aparado(q.value(3));
        c.tipoLayout = aparado(q.value(4)).toUpper();
        c.tipoEmissao = q.value(5).toInt();
        c.descontoDaLista = aparado(q.value(6)) == u"S"_s;
        c.editaQtd = aparado(q.value(7)) != u"N"_s;
        c.fatorPorLocal = aparado(q.value(7)) == u"S"_s;
    }
    q.finish();
    c.uf = aparado(db.scalar(u"SELECT UF FROM TDIVISAO WHERE COD_EMP = ? AND COD_DIV = ?"_s,
                             {empresa, c.filial}));
    c.precoPorFilial =
        aparado(db.scalar(u"SELECT HAB_CUSTOPORFILIAL FROM CE_PARAMETRO"_s)) == u"S"_s;
    QSqlQuery v = db.exec(u"SELECT DESC_PROD_ABREV_PDV, HAB_LEI_TRANSP_ECF FROM VD_PARAMETRO"_s);
    if (v.next()) {
        c.descricaoAbreviada = aparado(v.value(0)) != u"N"_s;
        c.leiTransparencia = aparado(v.value(1)) == u"S"_s;
    }
    v.finish();
    c.aliquotaPropria = invoicing::FontePropriaLeiTransparencia(db, empresa);
    return c;
}

namespace {

// The tax columns a layout writes, of the twelve after LOCALIZA.
enum class Fiscais {
    Todas,            // "U" with the tax-burden law
    CodigoDeBarrasPe, // "U" without it: PROCODBARPE
    OrigemENcm,       // "A" and "C": ORIG_MERC and NBM
};

Fiscais fiscaisDe(const CriterioProdutosPdv &c)
{
    if (c.tipoLayout != u"U"_s)
        return Fiscais::OrigemENcm;
    return c.leiTransparencia ? Fiscais::Todas : Fiscais::CodigoDeBarrasPe;
}

} // namespace

ConsultaPdv MontaConsultaProdutosPdv(const CriterioProdutosPdv &c)
{
    // The product's own columns; the list, branch, stock and tax values are read apart, each
    // once by its key range, and put in by product code. The tax columns only where the
    // layout writes them, a null in their place otherwise: a hundred thousand rows of twelve
    // columns never written cost a third of the read.
    const Fiscais quais = fiscaisDe(c);
    const QString fiscais =
        quais == Fiscais::Todas
            ? u"P.ORIG_MERC, P.NBM, P.EX_NCM, P.TRIB_LEI_TRANSP_ECF, P.PROCODBARPE, P.CST_PIS, "
              "P.ALIQ_PIS, P.CST_COFINS, P.ALIQ_COFINS, P.CST_IPI, P.IPI, P.CEST"_s
        : quais == Fiscais::CodigoDeBarrasPe
            ? u"NULL, NULL, NULL, NULL, P.PROCODBARPE, NULL, NULL, NULL, NULL, NULL, NULL, NULL"_s
            : u"P.ORIG_MERC, P.NBM, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL"_s;
    return {u"SELECT P.COD_PROD, P.PROCODBAR, P.DESCRICAO, P.ABREV, P.ICMS, P.COD_FISCAL, "
            "P.TIPO_INF_FISC, P.VR_VENDA, P.UNID, P.BASEICMS, P.VR_COMPRA, P.DESC1AV, "
            "P.COMISSAO, P.FATOR, P.PE_QTD, P.FAT_OBRGMULTUNDSAUX, P.LOCALIZA, "_s +
                fiscais + u" FROM CE_PRODUTOS P WHERE P.COD_EMP = ? AND P.INC_ICM = 'S' ORDER BY "
                          "P.COD_PROD"_s,
            {c.empresa}};
}

namespace {

// The product read's columns, by position.
enum Produto {
    pCodProd, pCodBar, pDescricao, pAbrev, pIcms, pCodFiscal, pTipoInfFisc, pVrVenda, pUnid,
    pBaseIcms, pVrCompra, pDesc1av, pComissao, pFator, pPeQtd, pFatObrg, pLocaliza, pOrigem,
    pNbm, pExNcm, pTribLei, pCodBarPe, pCstPis, pAliqPis, pCstCofins, pAliqCofins, pCstIpi, pIpi,
    pCest
};
// The tax line's columns (after its product code).
enum Linha {
    lCodFiscal, lAliqIcms, lRedBc, lCstPis, lAliqPis, lCstCofins, lAliqCofins, lCstIpi, lAliqIpi,
    lFatorQtd, lPautaIpi, lCfop
};
// The fiscal code's columns (after its code).
enum Fiscal { fTribEcf, fAplTodos, fTribIcms, fCfopAux };

// Values by their first column's code from one statement, read as the product rows are.
QHash<int, QVariantList> porCodigo(db::Database &db, const QString &sql,
                                   const QVariantList &parametros)
{
    QHash<int, QVariantList> valores;
    QSqlQuery q = db.exec(sql, parametros);
    db::forEachRow(q, [&valores](QVariantList &&v) {
        const int codigo = v.constFirst().toInt();
        v.removeFirst();
        valores.insert(codigo, std::move(v));
    });
    return valores;
}

// Everything the rows are merged from, each read once.
struct Fontes {
    QHash<int, QVariantList> itens, filial, estoque, linhas, fiscais, locais;
    QHash<int, QList<QVariantList>> codigosBarras; // (COD_BARRAS, FATOR) by product
    invoicing::TabelaIbptUf ibpt;
};

Fontes leFontes(db::Database &db, const CriterioProdutosPdv &c)
{
    Fontes f;
    const int e = c.empresa;
    if (!c.listaPreco.isEmpty())
        f.itens = porCodigo(db,
                            u"SELECT COD_PROD, VR_VENDA, DESCONTO_MAXIMO, PER_COMISSAO FROM "
                            "VD_LISTAPRECO_ITEM WHERE COD_EMP = ? AND COD_LSTPRC = ? AND ATIVO = "
                            "'S'"_s,
                            {e, c.listaPreco});
    if (c.precoPorFilial)
        f.filial = porCodigo(db,
                             u"SELECT COD_PROD, VR_VENDA, VR_COMPRA FROM CE_PRODUTOS_FILIAL WHERE "
                             "COD_EMP = ? AND COD_FIL = ?"_s,
                             {e, c.filial});
    if (c.tipoLayout == u"C"_s)
        f.estoque = porCodigo(db,
                              u"SELECT COD_PROD, ESTOQUE FROM CE_ESTOQUEFILIAL WHERE COD_EMP = ? "
                              "AND COD_FIL = ?"_s,
                              {e, c.filial});
    f.linhas = porCodigo(db,
                         u"SELECT COD_PROD, COD_FISCAL, ALIQ_ICMS, RED_BC_ICMS, CST_PIS, "
                         "ALIQ_PIS, CST_COFINS, ALIQ_COFINS, CST_IPI, ALIQ_IPI, FATOR_QTD_TRIB, "
                         "VLR_PAUTA_IPI, CFOP FROM CE_PRODUTOS_TRIB WHERE COD_EMP = ? AND "
                         "TRIM(UF) = ? AND TRIM(CFOP) = ?"_s,
                         {e, c.uf, c.cfop});
    f.fiscais = porCodigo(db,
                          u"SELECT COD_FISCAL, TRIB_ICMS_ECF, APL_TXT_FIS_TODOS_CLI, TRIB_ICMS, "
                          "CFOP_AUX FROM CE_FISCAL WHERE COD_EMP = ?"_s,
                          {e});
    if (c.fatorPorLocal)
        f.locais = porCodigo(db,
                             u"SELECT COD_LOCAL, HAB_CAPTPESO_SEPAUT FROM CE_LOCAL WHERE COD_EMP "
                             "= ?"_s,
                             {e});
    if (c.tipoLayout == u"A"_s) {
        QSqlQuery q = db.exec(u"SELECT COD_PROD, COD_BARRAS, FATOR FROM CE_PRODUTOS_COD_BARRAS "
                              "WHERE COD_EMP = ? ORDER BY COD_PROD, COD_BARRAS"_s,
                              {e});
        db::forEachRow(q, [&f](QVariantList &&b) {
            const QString codigo = aparado(b.value(1));
            if (codigo.size() >= 8)
                f.codigosBarras[b.value(0).toInt()].append({codigo, b.value(2)});
        });
    }
    if (c.tipoLayout == u"U"_s && c.leiTransparencia && !c.aliquotaPropria)
        f.ibpt = invoicing::TabelaIbptUf(db, e, c.uf);
    return f;
}

// A column's declaration, cheap to name on every row.
struct Coluna {
    const char *nome;
    db::DeclaredKind kind;
    int length = 0;
    int precision = 0;
    int scale = 0;
};
constexpr Coluna texto(const char *nome, int length)
{
    return {nome, db::DeclaredKind::VarText, length};
}
constexpr Coluna fixo(const char *nome, int length)
{
    return {nome, db::DeclaredKind::FixedText, length};
}
constexpr Coluna decimal(const char *nome, int precision, int scale)
{
    return {nome, db::DeclaredKind::Decimal, 0, precision, scale};
}
constexpr Coluna inteiro(const char *nome)
{
    return {nome, db::DeclaredKind::Integer};
}
constexpr Coluna grande(const char *nome)
{
    return {nome, db::DeclaredKind::BigInteger};
}

// One row's values; the declarations too when asked (once per read).
struct Saida {
    bool declarar = false;
    QList<db::DeclaredColumn> colunas;
    QVariantList valores;
    void operator()(const Coluna &c, QVariant valor)
    {
        if (declarar)
            colunas << db::DeclaredColumn{QString::fromLatin1(c.nome), c.kind, c.length,
                                          c.precision, c.scale};
        valores.append(std::move(valor));
    }
};

// The tax data of a product: its own, or its tax line's (null values when it has none).
struct Tributos {
    bool daLinha = false;
    QVariantList linha;  // the tax line, when daLinha
    QVariantList fiscal; // its fiscal code (the line's or the product's); empty when none
    bool temCodigoFiscal = false;
};

Tributos tributosDe(const Fontes &f, const QVariantList &p)
{
    Tributos t;
    const QString tipo = aparado(em(p, pTipoInfFisc));
    t.daLinha = !tipo.isEmpty() && tipo != u"0"_s;
    int codigoFiscal = em(p, pCodFiscal).toInt();
    if (t.daLinha) {
        t.linha = f.linhas.value(em(p, pCodProd).toInt(), QVariantList(lCfop + 1));
        codigoFiscal = em(t.linha, lCodFiscal).toInt();
    }
    t.temCodigoFiscal = codigoFiscal != 0;
    if (t.temCodigoFiscal)
        t.fiscal = f.fiscais.value(codigoFiscal);
    return t;
}

QVariant icmsDe(const Tributos &t, const QVariantList &p)
{
    const QString ecf = aparado(em(t.fiscal, fTribEcf));
    if (t.temCodigoFiscal && !ecf.isEmpty() && ecf != u"00"_s)
        return ecf.toDouble();
    return ouZero(t.daLinha ? em(t.linha, lAliqIcms) : em(p, pIcms));
}

QString ncm(const QVariantList &p)
{
    return aparado(em(p, pNbm)).remove(u'.');
}

// The fourteen tax columns of a SAT register.
void colunasSat(Saida &s, const Tributos &t, const QVariantList &p)
{
    // On a tax line its value when set, else the product's.
    const auto escolhe = [&](int daLinha, int doProduto) {
        return t.daLinha && definido(em(t.linha, daLinha)) ? em(t.linha, daLinha)
                                                              : em(p, doProduto);
    };
    const QString tribIcms = aparado(em(t.fiscal, fTribIcms));
    s(texto("NBM", 8), ncm(p));
    s(fixo("CST_ICMS", 3), t.temCodigoFiscal && !tribIcms.isEmpty() ? tribIcms : u"000"_s);
    s(fixo("CST_PIS", 2), escolhe(lCstPis, pCstPis));
    s(decimal("ALIQ_PIS", 15, 4), ouZero(escolhe(lAliqPis, pAliqPis)));
    s(fixo("CST_COFINS", 2), escolhe(lCstCofins, pCstCofins));
    s(decimal("ALIQ_COFINS", 15, 4), ouZero(escolhe(lAliqCofins, pAliqCofins)));
    s(fixo("CST_IPI", 2), escolhe(lCstIpi, pCstIpi));
    s(decimal("ALIQ_IPI", 8, 4), ouZero(escolhe(lAliqIpi, pIpi)));
    s(decimal("FATOR_QTD_TRIB", 15, 3), t.daLinha ? ouZero(em(t.linha, lFatorQtd)) : 0);
    s(decimal("VLR_PAUTA_IPI", 15, 4), t.daLinha ? ouZero(em(t.linha, lPautaIpi)) : 0);
    s(fixo("ORIGEM_MERC", 1), em(p, pOrigem));
    QString cfop = aparado(em(t.fiscal, fCfopAux));
    if (cfop.isEmpty() && t.daLinha)
        cfop = aparado(em(t.linha, lCfop));
    s(texto("CFOP", 4), cfop.isEmpty() ? u"5102"_s : cfop);
    s(texto("PROCODBARPE", 14), aparado(em(p, pCodBarPe)).left(14));
    s(texto("CEST", 7), aparado(em(p, pCest)));
}

bool nacional(const QVariant &origem)
{
    static const QStringList nacionais{u"0"_s, u"3"_s, u"4"_s, u"5"_s, u"8"_s};
    return !definido(origem) || nacionais.contains(aparado(origem));
}

// The columns that follow DESCR_IMP, by layout, law and kind of register.
void colunasDoLayout(Saida &s, const CriterioProdutosPdv &c, const Fontes &f, const Tributos &t,
                     const QVariantList &p)
{
    const QString codBarPe = aparado(em(p, pCodBarPe)).left(14);
    if (c.tipoLayout == u"A"_s) {
        s(inteiro("ORIG_MERC"), nacional(em(p, pOrigem)) ? 0 : 1);
        s(texto("NBM", 25), aparado(em(p, pNbm)));
    } else if (c.tipoLayout == u"C"_s && c.leiTransparencia) {
        s(grande("NBM"), ncm(p).toLongLong());
    } else if (c.tipoLayout == u"U"_s && c.leiTransparencia) {
        const double taxa =
            c.aliquotaPropria
                ? em(p, pTribLei).toDouble()
                : f.ibpt.aliquota(aparado(em(p, pNbm)), em(p, pExNcm).toInt(),
                                  definido(em(p, pOrigem)) ? aparado(em(p, pOrigem)) : u"0"_s);
        s(decimal("TRIB_LEI_TRANSP", 15, 2), taxa);
        if (c.tipoEmissao == 0)
            s(texto("PROCODBARPE", 14), codBarPe);
        else if (c.tipoEmissao == 1)
            colunasSat(s, t, p);
    } else if (c.tipoLayout == u"U"_s && c.tipoEmissao == 0) {
        s(texto("PROCODBARPE", 14), codBarPe);
    }
}

// One product row; with `declarar` its columns' declarations too (`p` empty: those only).
Saida linhaProduto(const CriterioProdutosPdv &c, const Fontes &f, const QVariantList &p,
                   bool declarar = false)
{
    Saida s;
    s.declarar = declarar;
    s.valores.reserve(40);
    const int codigo = em(p, pCodProd).toInt();
    const QVariantList item = f.itens.value(codigo);
    const QVariantList filial = f.filial.value(codigo);
    const Tributos t = tributosDe(f, p);
    const QString abrev = aparado(em(p, pAbrev));
    const QString descricao = em(p, pDescricao).toString();
    const QString codigoDeBarras = aparado(em(p, pCodBar));
    s(texto("PROCODBAR", 25),
      codigoDeBarras.isEmpty() ? QString::number(codigo) : codigoDeBarras);
    s(texto("DESCRICAO", 60),
      (c.descricaoAbreviada && !abrev.isEmpty() ? abrev : descricao).left(60));
    s(decimal("ICMS", 12, 2), icmsDe(t, p));
    QVariant venda = c.precoPorFilial ? em(filial, 0) : em(p, pVrVenda);
    if (f.itens.contains(codigo) && !em(item, 0).isNull())
        venda = em(item, 0);
    s(decimal("VR_VENDA", 12, 3), ouZero(venda));
    s(texto("UNID", 5), em(p, pUnid));
    s(decimal("BASEICMS", 12, 2),
      ouZero(t.daLinha ? em(t.linha, lRedBc) : em(p, pBaseIcms)));
    s(decimal("VR_COMPRA", 12, 2),
      ouZero(c.precoPorFilial ? em(filial, 1) : em(p, pVrCompra)));
    if (c.descontoDaLista)
        s(decimal("DESCONTO_MAXIMO", 12, 2), ouZero(em(item, 1)));
    else
        s(decimal("DESC1AV", 9, 2), ouZero(em(p, pDesc1av)));
    s(decimal("COMISSAO", 6, 2),
      ouZero(em(item, 2).isNull() ? em(p, pComissao) : em(item, 2)));
    s(inteiro("COD_PROD"), codigo);
    s(fixo("APL_TXT_FIS_TODOS_CLI", 1),
      definido(em(t.fiscal, fAplTodos)) ? aparado(em(t.fiscal, fAplTodos)) : u"S"_s);
    // A register that edits the quantity sells by the unit unless the location weighs.
    const QString pesa =
        c.fatorPorLocal ? aparado(f.locais.value(em(p, pLocaliza).toInt()).value(0)) : QString();
    s(decimal("FATOR", 12, 3),
      c.editaQtd && (pesa.isEmpty() || pesa == u"N"_s) ? QVariant(1) : ouZero(em(p, pFator)));
    s(decimal("PE_QTD", 9, 2), ouZero(em(p, pPeQtd)));
    s(fixo("FAT_OBRGMULTUNDSAUX", 1), em(p, pFatObrg));
    if (c.tipoLayout == u"C"_s)
        s(decimal("ESTOQUE", 15, 3),
          std::max(0.0, f.estoque.value(codigo).value(0).toDouble()));
    s(texto("DESCR_IMP", 60), (abrev.isEmpty() ? descricao : abrev).left(60));
    colunasDoLayout(s, c, f, t, p);
    return s;
}

} // namespace

db::DeclaredRowSet ConsultaProdutosPdv(db::Database &db, int empresa, int caixa)
{
    return ConsultaProdutosPdv(db, CriterioProdutosPdvDoCaixa(db, empresa, caixa));
}

db::DeclaredRowSet ConsultaProdutosPdv(db::Database &db, const CriterioProdutosPdv &c)
{
    QList<QVariantList> linhas;
    db::DeclaredRowSet pro = ConsultaProdutosPdv(
        db, c, [&linhas](const db::DeclaredRowSet &, QVariantList &&linha) {
            linhas.append(std::move(linha));
        });
    pro.rows = std::move(linhas);
    return pro;
}

db::DeclaredRowSet ConsultaProdutosPdv(db::Database &db, const CriterioProdutosPdv &c,
                                       const db::DeclaredRowSink &cada)
{
    const Fontes f = leFontes(db, c);
    db::DeclaredRowSet pro;
    pro.declared = linhaProduto(c, f, {}, true).colunas;
    for (const db::DeclaredColumn &d : std::as_const(pro.declared))
        pro.columns << d.name;
    const int cProcodbar = 0;
    const int cFator = int(pro.columns.indexOf(u"FATOR"_s));
    const int cPeQtd = int(pro.columns.indexOf(u"PE_QTD"_s));
    const ConsultaPdv consulta = MontaConsultaProdutosPdv(c);
    QSqlQuery q = db.exec(consulta.sql, consulta.parametros);
    // The columns the layout reads; the nulls in place of the others are not made into values.
    QList<int> lidas;
    for (int i = pCodProd; i <= pLocaliza; ++i)
        lidas << i;
    switch (fiscaisDe(c)) {
    case Fiscais::Todas:
        for (int i = pOrigem; i <= pCest; ++i)
            lidas << i;
        break;
    case Fiscais::CodigoDeBarrasPe:
        lidas << pCodBarPe;
        break;
    case Fiscais::OrigemENcm:
        lidas << pOrigem << pNbm;
        break;
    }
    QList<QVariantList> extras; // the extra bar codes' rows, after the products
    QVariantList p(pCest + 1);  // one product's values, its room kept from row to row
    db::forEachRowView(q, [&](const db::RowView &produto) {
        const int codigo = produto.toInt(pCodProd);
        if (!c.listaPreco.isEmpty() && c.somenteDaLista && !f.itens.contains(codigo))
            return;
        if (c.precoPorFilial && !f.filial.contains(codigo))
            return;
        for (const int i : std::as_const(lidas))
            p[i] = produto.value(i);
        QVariantList linha = linhaProduto(c, f, p).valores;
        const auto codigos = f.codigosBarras.constFind(codigo);
        if (codigos != f.codigosBarras.cend())
            for (const QVariantList &b : *codigos) {
                QVariantList extra = linha;
                extra[cProcodbar] = b.value(0);
                extra[cFator] = b.value(1);
                extra[cPeQtd] = b.value(1);
                extras.append(std::move(extra));
            }
        cada(pro, std::move(linha));
    });
    for (QVariantList &extra : extras)
        cada(pro, std::move(extra));
    return pro;
}

} // namespace tarvo::retail
