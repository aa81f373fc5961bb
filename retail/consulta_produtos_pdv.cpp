#include "retail/consulta_produtos_pdv.h"

#include "framework/db/copied_rows.h"
#include "framework/db/database.h"
#include "framework/db/dialect.h"
#include "framework/db/row_set.h"
#include "framework/db/transaction.h"
#include "invoicing/tax_transparency.h"

#include <QHash>
#include <QSqlQuery>
#include <QSqlRecord>

#include <algorithm>
#include <optional>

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
    // Likewise the factor where every product sells by the unit (a register that edits the
    // quantity, the location not deciding) and the location where it decides nothing.
    const QString fator = c.editaQtd && !c.fatorPorLocal ? u"NULL"_s : u"P.FATOR"_s;
    const QString local = c.fatorPorLocal ? u"P.LOCALIZA"_s : u"NULL"_s;
    return {u"SELECT P.COD_PROD, P.PROCODBAR, P.DESCRICAO, P.ABREV, P.ICMS, P.COD_FISCAL, "
            "P.TIPO_INF_FISC, P.VR_VENDA, P.UNID, P.BASEICMS, P.VR_COMPRA, P.DESC1AV, "
            "P.COMISSAO, "_s +
                fator + u", P.PE_QTD, P.FAT_OBRGMULTUNDSAUX, "_s + local + u", "_s + fiscais +
                u" FROM CE_PRODUTOS P WHERE P.COD_EMP = ? AND P.INC_ICM = 'S' ORDER BY "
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

// Values by their first column's code from one statement, streamed as the product rows are.
QHash<int, QVariantList> porCodigo(db::Database &db, const QString &sql,
                                   const QVariantList &parametros)
{
    QHash<int, QVariantList> valores;
    db::forEachCopiedRowValues(db, sql, parametros, [&valores](QVariantList &&v) {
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
        db::forEachCopiedRowValues(
            db,
            u"SELECT COD_PROD, COD_BARRAS, FATOR FROM CE_PRODUTOS_COD_BARRAS WHERE COD_EMP = ? "
            "ORDER BY COD_PROD, COD_BARRAS"_s,
            {e}, [&f](QVariantList &&b) {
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

bool brancoAscii(char c)
{
    return c == ' ' || (c >= '\t' && c <= '\r');
}

// The text without the ASCII blanks at its ends; false when an end is then not ASCII (it may
// be a blank QString::trimmed also takes off, so the text is trimmed as a QString).
bool semBrancosAscii(QByteArrayView &texto)
{
    qsizetype inicio = 0;
    qsizetype fim = texto.size();
    while (inicio < fim && brancoAscii(texto[inicio]))
        ++inicio;
    while (fim > inicio && brancoAscii(texto[fim - 1]))
        --fim;
    texto = texto.sliced(inicio, fim - inicio);
    return texto.isEmpty() || (uchar(texto.front()) < 0x80 && uchar(texto.back()) < 0x80);
}

// The product row as it is read, each value taken as the row uses it: none is made into a
// QVariant unless passed on as the database gave it.
struct ProdutoLido {
    const db::RowView *r = nullptr; // none: a row of nulls, for the declarations
    // As the value's toString(), trimmed, toDouble() (0 for a null, as a null is 0) and toInt()
    // (0 for a null, without the text a null would be converted from).
    QString texto(int i) const { return r ? QString::fromUtf8(r->utf8(i)) : QString(); }
    QString aparado(int i) const
    {
        if (!r)
            return QString();
        QByteArrayView bytes = r->utf8(i);
        // The blanks off the bytes: a text made only of what is kept.
        if (semBrancosAscii(bytes))
            return QString::fromUtf8(bytes);
        return QString::fromUtf8(bytes).trimmed();
    }
    double numero(int i) const { return r ? r->toDouble(i) : 0.0; }
    int inteiro(int i) const { return r && !r->isNull(i) ? r->toInt(i) : 0; }
    bool nulo(int i) const { return !r || r->isNull(i); }
    bool definido(int i) const
    {
        if (nulo(i))
            return false;
        QByteArrayView bytes = r->utf8(i);
        return semBrancosAscii(bytes) ? !bytes.isEmpty() : !aparado(i).isEmpty();
    }
    // A text column's value as the database gave it: null, or its text.
    CampoPdv campo(int i) const
    {
        CampoPdv c;
        if (!nulo(i))
            c.poeTexto(texto(i));
        return c;
    }
};

// One row's values, into the row kept from product to product; the declarations too when asked
// (once per read).
struct Saida {
    LinhaPdv &valores;
    bool declarar = false;
    QList<db::DeclaredColumn> colunas;
    qsizetype n = 0;

    CampoPdv &proximo(const Coluna &c)
    {
        if (declarar)
            colunas << db::DeclaredColumn{QString::fromLatin1(c.nome), c.kind, c.length,
                                          c.precision, c.scale};
        if (n == valores.size())
            valores.append(CampoPdv());
        return valores[n++];
    }
    void operator()(const Coluna &c, QString v) { proximo(c).poeTexto(std::move(v)); }
    void operator()(const Coluna &c, double v) { proximo(c).poeNumero(v); }
    void operator()(const Coluna &c, int v) { proximo(c).poeInteiro(v); }
    void operator()(const Coluna &c, qlonglong v) { proximo(c).poeInteiro(v, true); }
    void operator()(const Coluna &c, const QVariant &v) { proximo(c).poeValor(v); }
    void operator()(const Coluna &c, const CampoPdv &v) { proximo(c) = v; }
};

const QVariantList &semValores()
{
    static const QVariantList nenhum;
    return nenhum;
}

// The values of `codigo` in `fonte`, or none.
const QVariantList &valoresDe(const QHash<int, QVariantList> &fonte, int codigo)
{
    const auto it = fonte.constFind(codigo);
    return it == fonte.cend() ? semValores() : *it;
}

// The tax data of a product: its own, or its tax line's (null values when it has none).
struct Tributos {
    bool daLinha = false;
    const QVariantList *linha = &semValores();  // the tax line, when daLinha
    const QVariantList *fiscal = &semValores(); // its fiscal code (the line's or the product's)
    bool temCodigoFiscal = false;
};

Tributos tributosDe(const Fontes &f, const ProdutoLido &p)
{
    Tributos t;
    const QString tipo = p.aparado(pTipoInfFisc);
    t.daLinha = !tipo.isEmpty() && tipo != u"0"_s;
    int codigoFiscal = p.inteiro(pCodFiscal);
    if (t.daLinha) {
        t.linha = &valoresDe(f.linhas, p.inteiro(pCodProd));
        codigoFiscal = em(*t.linha, lCodFiscal).toInt();
    }
    t.temCodigoFiscal = codigoFiscal != 0;
    if (t.temCodigoFiscal)
        t.fiscal = &valoresDe(f.fiscais, codigoFiscal);
    return t;
}

double icmsDe(const Tributos &t, const ProdutoLido &p)
{
    const QString ecf = aparado(em(*t.fiscal, fTribEcf));
    if (t.temCodigoFiscal && !ecf.isEmpty() && ecf != u"00"_s)
        return ecf.toDouble();
    return t.daLinha ? em(*t.linha, lAliqIcms).toDouble() : p.numero(pIcms);
}

QString ncm(const ProdutoLido &p)
{
    return p.aparado(pNbm).remove(u'.');
}

// The fourteen tax columns of a SAT register.
void colunasSat(Saida &s, const Tributos &t, const ProdutoLido &p)
{
    const QVariantList &linha = *t.linha;
    // On a tax line its value when set, else the product's.
    const auto daLinha = [&](int i) { return t.daLinha && definido(em(linha, i)); };
    const auto escolhe = [&](int i, int doProduto) {
        if (!daLinha(i))
            return p.campo(doProduto);
        CampoPdv valor;
        valor.poeValor(em(linha, i));
        return valor;
    };
    const auto numero = [&](int i, int doProduto) {
        return daLinha(i) ? em(linha, i).toDouble() : p.numero(doProduto);
    };
    const QString tribIcms = aparado(em(*t.fiscal, fTribIcms));
    s(texto("NBM", 8), ncm(p));
    s(fixo("CST_ICMS", 3), t.temCodigoFiscal && !tribIcms.isEmpty() ? tribIcms : u"000"_s);
    s(fixo("CST_PIS", 2), escolhe(lCstPis, pCstPis));
    s(decimal("ALIQ_PIS", 15, 4), numero(lAliqPis, pAliqPis));
    s(fixo("CST_COFINS", 2), escolhe(lCstCofins, pCstCofins));
    s(decimal("ALIQ_COFINS", 15, 4), numero(lAliqCofins, pAliqCofins));
    s(fixo("CST_IPI", 2), escolhe(lCstIpi, pCstIpi));
    s(decimal("ALIQ_IPI", 8, 4), numero(lAliqIpi, pIpi));
    s(decimal("FATOR_QTD_TRIB", 15, 3), t.daLinha ? em(linha, lFatorQtd).toDouble() : 0.0);
    s(decimal("VLR_PAUTA_IPI", 15, 4), t.daLinha ? em(linha, lPautaIpi).toDouble() : 0.0);
    s(fixo("ORIGEM_MERC", 1), p.campo(pOrigem));
    QString cfop = aparado(em(*t.fiscal, fCfopAux));
    if (cfop.isEmpty() && t.daLinha)
        cfop = aparado(em(linha, lCfop));
    s(texto("CFOP", 4), cfop.isEmpty() ? u"5102"_s : cfop);
    s(texto("PROCODBARPE", 14), p.aparado(pCodBarPe).left(14));
    s(texto("CEST", 7), p.aparado(pCest));
}

bool nacional(const ProdutoLido &p)
{
    static const QStringList nacionais{u"0"_s, u"3"_s, u"4"_s, u"5"_s, u"8"_s};
    return !p.definido(pOrigem) || nacionais.contains(p.aparado(pOrigem));
}

// The columns that follow DESCR_IMP, by layout, law and kind of register.
void colunasDoLayout(Saida &s, const CriterioProdutosPdv &c, const Fontes &f, const Tributos &t,
                     const ProdutoLido &p)
{
    const auto codBarPe = [&] { return p.aparado(pCodBarPe).left(14); };
    if (c.tipoLayout == u"A"_s) {
        s(inteiro("ORIG_MERC"), nacional(p) ? 0 : 1);
        s(texto("NBM", 25), p.aparado(pNbm));
    } else if (c.tipoLayout == u"C"_s && c.leiTransparencia) {
        s(grande("NBM"), ncm(p).toLongLong());
    } else if (c.tipoLayout == u"U"_s && c.leiTransparencia) {
        const double taxa =
            c.aliquotaPropria
                ? p.numero(pTribLei)
                : f.ibpt.aliquota(p.aparado(pNbm), p.inteiro(pExNcm),
                                  p.definido(pOrigem) ? p.aparado(pOrigem) : u"0"_s);
        s(decimal("TRIB_LEI_TRANSP", 15, 2), taxa);
        if (c.tipoEmissao == 0)
            s(texto("PROCODBARPE", 14), codBarPe());
        else if (c.tipoEmissao == 1)
            colunasSat(s, t, p);
    } else if (c.tipoLayout == u"U"_s && c.tipoEmissao == 0) {
        s(texto("PROCODBARPE", 14), codBarPe());
    }
}

// One product row into `s`.
void linhaProduto(Saida &s, const CriterioProdutosPdv &c, const Fontes &f, const ProdutoLido &p)
{
    const int codigo = p.inteiro(pCodProd);
    const auto noItem = f.itens.constFind(codigo);
    const QVariantList &item = noItem == f.itens.cend() ? semValores() : *noItem;
    const QVariantList &filial = valoresDe(f.filial, codigo);
    const Tributos t = tributosDe(f, p);
    const QString abrev = p.aparado(pAbrev);
    // The full description only where it is written.
    const bool abreviada = c.descricaoAbreviada && !abrev.isEmpty();
    const QString descricao = abreviada ? QString() : p.texto(pDescricao);
    const QString codigoDeBarras = p.aparado(pCodBar);
    s(texto("PROCODBAR", 25),
      codigoDeBarras.isEmpty() ? QString::number(codigo) : codigoDeBarras);
    s(texto("DESCRICAO", 60), (abreviada ? abrev : descricao).left(60));
    s(decimal("ICMS", 12, 2), icmsDe(t, p));
    double venda = c.precoPorFilial ? em(filial, 0).toDouble() : p.numero(pVrVenda);
    if (noItem != f.itens.cend() && !em(item, 0).isNull())
        venda = em(item, 0).toDouble();
    s(decimal("VR_VENDA", 12, 3), venda);
    s(texto("UNID", 5), p.campo(pUnid));
    s(decimal("BASEICMS", 12, 2),
      t.daLinha ? em(*t.linha, lRedBc).toDouble() : p.numero(pBaseIcms));
    s(decimal("VR_COMPRA", 12, 2),
      c.precoPorFilial ? em(filial, 1).toDouble() : p.numero(pVrCompra));
    if (c.descontoDaLista)
        s(decimal("DESCONTO_MAXIMO", 12, 2), em(item, 1).toDouble());
    else
        s(decimal("DESC1AV", 9, 2), p.numero(pDesc1av));
    s(decimal("COMISSAO", 6, 2),
      em(item, 2).isNull() ? p.numero(pComissao) : em(item, 2).toDouble());
    s(inteiro("COD_PROD"), codigo);
    s(fixo("APL_TXT_FIS_TODOS_CLI", 1),
      definido(em(*t.fiscal, fAplTodos)) ? aparado(em(*t.fiscal, fAplTodos)) : u"S"_s);
    // A register that edits the quantity sells by the unit unless the location weighs.
    const QString pesa =
        c.fatorPorLocal ? aparado(em(valoresDe(f.locais, p.inteiro(pLocaliza)), 0)) : QString();
    s(decimal("FATOR", 12, 3),
      c.editaQtd && (pesa.isEmpty() || pesa == u"N"_s) ? 1.0 : p.numero(pFator));
    s(decimal("PE_QTD", 9, 2), p.numero(pPeQtd));
    s(fixo("FAT_OBRGMULTUNDSAUX", 1), p.campo(pFatObrg));
    if (c.tipoLayout == u"C"_s)
        s(decimal("ESTOQUE", 15, 3), std::max(0.0, em(valoresDe(f.estoque, codigo), 0).toDouble()));
    s(texto("DESCR_IMP", 60), (abrev.isEmpty() ? descricao : abrev).left(60));
    colunasDoLayout(s, c, f, t, p);
}

} // namespace

db::DeclaredRowSet ConsultaProdutosPdv(db::Database &db, int empresa, int caixa)
{
    return ConsultaProdutosPdv(db, CriterioProdutosPdvDoCaixa(db, empresa, caixa));
}

db::DeclaredRowSet ConsultaProdutosPdv(db::Database &db, const CriterioProdutosPdv &c)
{
    QList<QVariantList> linhas;
    db::DeclaredRowSet pro =
        ConsultaProdutosPdv(db, c, [&linhas](const db::DeclaredRowSet &, const LinhaPdv &linha) {
            QVariantList valores;
            valores.reserve(linha.size());
            for (const CampoPdv &campo : linha)
                valores.append(campo.comoValor());
            linhas.append(std::move(valores));
        });
    pro.rows = std::move(linhas);
    return pro;
}

db::DeclaredRowSet ConsultaProdutosPdv(db::Database &db, const CriterioProdutosPdv &c,
                                       const LinhaProdutoPdvSink &cada)
{
    const Fontes f = leFontes(db, c);
    LinhaPdv linha; // one product's values, its room kept from row to row
    db::DeclaredRowSet pro;
    {
        Saida declaracoes{linha, true};
        linhaProduto(declaracoes, c, f, ProdutoLido{});
        pro.declared = declaracoes.colunas;
    }
    for (const db::DeclaredColumn &d : std::as_const(pro.declared))
        pro.columns << d.name;
    const int cProcodbar = 0;
    const int cFator = int(pro.columns.indexOf(u"FATOR"_s));
    const int cPeQtd = int(pro.columns.indexOf(u"PE_QTD"_s));
    const ConsultaPdv consulta = MontaConsultaProdutosPdv(c);
    // On PostgreSQL the rows come in the key's order from the primary key, so the first line
    // is written at once: a sort of every product holds the stream back until it ends (a
    // fifth of the file's time at a hundred thousand products). Only in a transaction of its
    // own, so the setting ends with the read.
    std::optional<db::Transaction> naOrdemDaChave;
    if (db.dialect().engine() == db::Engine::Postgres && !db.inTransaction()) {
        naOrdemDaChave.emplace(db);
        db.exec(u"SET LOCAL enable_sort = off"_s);
    }
    QList<LinhaPdv> extras; // the extra bar codes' rows, after the products
    // Streamed: each line is made while the server still sends the rows after it.
    db::forEachCopiedRow(db, consulta.sql, consulta.parametros, [&](const db::RowView &linhaLida) {
        const ProdutoLido produto{&linhaLida};
        const int codigo = produto.inteiro(pCodProd);
        if (!c.listaPreco.isEmpty() && c.somenteDaLista && !f.itens.contains(codigo))
            return;
        if (c.precoPorFilial && !f.filial.contains(codigo))
            return;
        Saida s{linha};
        linhaProduto(s, c, f, produto);
        const auto codigos = f.codigosBarras.constFind(codigo);
        if (codigos != f.codigosBarras.cend())
            for (const QVariantList &b : *codigos) {
                LinhaPdv extra = linha;
                extra[cProcodbar].poeValor(b.value(0));
                extra[cFator].poeValor(b.value(1));
                extra[cPeQtd].poeValor(b.value(1));
                extras.append(std::move(extra));
            }
        cada(pro, linha);
    });
    for (const LinhaPdv &extra : std::as_const(extras))
        cada(pro, extra);
    if (naOrdemDaChave)
        naOrdemDaChave->commit();
    return pro;
}

} // namespace tarvo::retail
