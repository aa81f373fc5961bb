#include "invoicing/return_page.h"

#include "framework/core/format_float.h"
#include "framework/core/rounding.h"
#include "framework/db/database.h"
#include "invoicing/rateio_centavos.h"
#include "invoicing/return_search.h"
#include "invoicing/tax_engine.h"

#include <QSet>
#include <QSqlQuery>

using namespace Qt::StringLiterals;

namespace tarvo::invoicing {

namespace {

// The proportional fields of each kind, in the order the page rescales them.
QStringList proporcionais(TipoNotaDevolucao tipo)
{
    switch (tipo) {
    case TipoNotaDevolucao::Emitida:
        return {u"BC_ICMS_ST"_s, u"VR_ICMS_ST"_s, u"VR_DESPACESS"_s,    u"VR_II"_s,
                u"BC_IPI"_s,     u"BC_PIS"_s,     u"BC_COFINS"_s,       u"VR_LV_BASE_CALC_ICMS"_s,
                u"VR_FRETE"_s,   u"VR_SEGURO"_s,  u"TRIB_LEI_TRANSP"_s, u"BC_FCP"_s,
                u"VL_FCP"_s,     u"BC_FCP_ST"_s,  u"VL_FCP_ST"_s,       u"IPI_DEVOL"_s};
    case TipoNotaDevolucao::Entrada:
        return {u"BC_ICMS_ST"_s, u"VR_ICMS_ST"_s, u"VR_DESPACESS"_s,         u"BC_IPI"_s,
                u"BC_PIS"_s,     u"BC_COFINS"_s,  u"VR_LV_BASE_CALC_ICMS"_s, u"VR_FRETE"_s,
                u"VR_SEGURO"_s,  u"IPI_DEVOL"_s};
    case TipoNotaDevolucao::Cupom:
        break;
    }
    return {u"BC_ICMS_ST"_s,      u"VR_ICMS_ST"_s, u"DESP_ACESS"_s, u"BC_IPI"_s,
            u"BC_PIS"_s,          u"BC_COFINS"_s,  u"BC_ICMS"_s,    u"VR_FRETE"_s,
            u"TRIB_LEI_TRANSP"_s, u"IPI_DEVOL"_s};
}

// The fields the rescale and the treatment write: a second pass starts from the loaded values.
QStringList campoReescalados(TipoNotaDevolucao tipo)
{
    const CamposItemDevolucao c = CamposItem(tipo);
    QStringList campos = proporcionais(tipo);
    campos << c.desconto << c.ipi << c.aliqIpi << c.vrIcms << u"VR_TOTAL"_s << u"VR_PIS"_s
           << u"VR_COFINS"_s << u"ST_ALIQ_ICMS_INTERNA"_s << u"ST_RED_BC_ICMS_INTERNA"_s;
    return campos;
}

void restauraCarregados(const DevolucaoRascunho &d, ItemDevolucao &it)
{
    for (const QString &c : campoReescalados(d.tipo))
        if (it.carregado.contains(c))
            it.atual[c] = it.carregado.value(c);
}

QString reais(double v)
{
    return formatFloat(u"###,##0.00"_s, ArredondaValor(v, 4));
}

} // namespace

CamposItemDevolucao CamposItem(TipoNotaDevolucao tipo)
{
    switch (tipo) {
    case TipoNotaDevolucao::Emitida:
        return {u"VR_DESCONTO"_s, u"VR_UNIT"_s,      u"VR_IPI"_s,
                u"PERC_IPI"_s,    u"VR_DESPACESS"_s, u"VR_LV_BASE_CALC_ICMS"_s,
                u"VR_LV_ICMS"_s,  u"ICMS"_s};
    case TipoNotaDevolucao::Entrada:
        return {u"VR_DESCONTO"_s, u"VRUNIT"_s,       u"VLR_IPI"_s,
                u"PERC_IPI"_s,    u"VR_DESPACESS"_s, u"VR_LV_BASE_CALC_ICMS"_s,
                u"VR_LV_ICMS"_s,  u"ICMS"_s};
    case TipoNotaDevolucao::Cupom:
        break;
    }
    return {u"DESCONTO"_s,   u"VR_UNIT"_s, u"VR_IPI"_s,  u"ALIQ_IPI"_s,
            u"DESP_ACESS"_s, u"BC_ICMS"_s, u"VR_ICMS"_s, u"ALIQ_ICMS"_s};
}

std::optional<TratamentoDevolucao> LeTratamentoDevolucao(db::Database &db, int company,
                                                         const QString &descricao)
{
    QSqlQuery q = db.exec(u"SELECT COD_TRAT_FISC, COD_FISCAL, TEXTO_COMP, DESTACA_ST_INFCPL,"
                          " DESTACA_IPI_INFCPL, DESTACA_IPI_DEVOL, IND_FINAL, IND_PRES"
                          " FROM NF_TRAT_FISC WHERE COD_EMP = ? AND DESCRICAO = ?"_s,
                          {company, descricao.trimmed()});
    if (!q.next())
        return std::nullopt;
    const auto s = [&q](int c) { return q.value(c).toString().trimmed() == u"S"_s; };
    TratamentoDevolucao t;
    t.codTratFisc = q.value(0).toInt();
    t.codFiscal = q.value(1).toString().trimmed();
    t.textoComp = q.value(2).toString().trimmed();
    t.destacaStInfCpl = s(3);
    t.destacaIpiInfCpl = s(4);
    t.destacaIpiDevol = s(5);
    t.indFinal = q.value(6);
    t.indPres = q.value(7);
    return t;
}

std::optional<AvisoDevolucao> AlteraQuantidadeDevolucao(db::Database &db, int company,
                                                        DevolucaoRascunho &d, int indice,
                                                        double quantidade)
{
    ItemDevolucao &it = d.itens[indice];
    if (quantidade > it.numero(u"QTD_ORG"_s))
        return AvisoDevolucao{u"Não é possível devolver uma quantidade maior que a original!"_s};
    // A zero quantity would leave nothing to rescale a later change from.
    if (quantidade <= 0)
        return AvisoDevolucao{u"Informe uma quantidade maior que zero para devolver!"_s};
    it.atual[u"QTD"_s] = quantidade;
    TotalizaDevolucao(db, company, d);
    return std::nullopt;
}

void ReescalaItemDevolucao(const DevolucaoRascunho &d, ItemDevolucao &it)
{
    restauraCarregados(d, it);
    const double qn = it.numero(u"QTD"_s);
    const double qo = it.numero(u"QTD_ORG"_s);
    if (qo <= 0 || qn == qo)
        return;
    const CamposItemDevolucao c = CamposItem(d.tipo);
    const auto proporcional = [&](const QString &campo, int casas) {
        it.atual[campo] = ArredondaValor(it.carregado.value(campo).toDouble() * qn / qo, casas);
    };
    proporcional(c.desconto, 3);
    const double unit = it.numero(c.unitario);
    it.atual[u"VR_TOTAL"_s] = ArredondaValor(qn * unit - it.numero(c.desconto), 2);
    proporcional(c.ipi, 2);
    // PIS and COFINS on the gross value, before the discount.
    LinhaFiscal l;
    l.valor = qn * unit;
    l.despesasNaBasePisCofins = false;
    l.aliqPis = it.numero(u"ALIQ_PIS"_s);
    l.aliqCofins = it.numero(u"ALIQ_COFINS"_s);
    TributosLinha t;
    CalculaPisCofinsLinha(l, t);
    it.atual[u"VR_PIS"_s] = t.vrPis;
    it.atual[u"VR_COFINS"_s] = t.vrCofins;
    for (const QString &campo : proporcionais(d.tipo))
        if (it.carregado.contains(campo))
            proporcional(campo, 2);
    // The returned share of the base is already worked out; the engine charges its rate on it.
    LinhaFiscal icms;
    icms.valor = it.numero(c.baseIcms);
    icms.aliqIcms = it.numero(c.aliqIcms);
    TributosLinha i;
    CalculaICMSProprioLinha(icms, PerfilNotaFiscal, i);
    it.atual[c.vrIcms] = i.vrIcms;
}

void TotalizaDevolucao(db::Database &db, int company, DevolucaoRascunho &d)
{
    const CamposItemDevolucao c = CamposItem(d.tipo);
    TotaisDevolucao t;
    QSet<int> codigos;
    for (const ItemDevolucao &it : d.itens)
        if (it.parcial)
            codigos.insert(it.valor(u"COD_PROD"_s).toInt());
    const QHash<int, QVariantMap> produtos = ProdutosDevolucao(db, company, codigos);
    double fcpSt = 0;
    for (ItemDevolucao &it : d.itens) {
        if (!it.parcial)
            continue;
        ReescalaItemDevolucao(d, it);
        const double qtd = it.numero(u"QTD"_s);
        const QVariantMap p = produtos.value(it.valor(u"COD_PROD"_s).toInt());
        t.pesoBruto += ArredondaValor(qtd * p.value(u"PESO_BRUTO"_s).toDouble(), 3);
        t.pesoLiq += ArredondaValor(qtd * p.value(u"PESO_LIQ"_s).toDouble(), 3);
        t.baseIcms += it.numero(c.baseIcms);
        t.vrIcms += it.numero(c.vrIcms);
        t.baseSt += it.numero(u"BC_ICMS_ST"_s);
        t.vrSt += it.numero(u"VR_ICMS_ST"_s);
        t.produtos += it.numero(u"VR_TOTAL"_s) + it.numero(c.desconto);
        t.frete += it.numero(u"VR_FRETE"_s);
        if (!d.cupom())
            t.seguro += it.numero(u"VR_SEGURO"_s);
        t.despAcess += it.numero(c.despesas);
        t.ipi += it.numero(c.ipi);
        t.desconto += it.numero(c.desconto);
        t.cofins += it.numero(u"VR_COFINS"_s);
        t.pis += it.numero(u"VR_PIS"_s);
        if (d.tipo == TipoNotaDevolucao::Emitida)
            t.ii += it.numero(u"VR_II"_s);
        if (d.tipo == TipoNotaDevolucao::Emitida)
            fcpSt += it.numero(u"VL_FCP_ST"_s);
    }
    t.vrNf = t.produtos + t.frete + t.seguro + t.ipi + t.despAcess + t.vrSt + fcpSt - t.desconto;
    d.totais = t;
    d.totaisBase = t;
}

void ValidaTratFiscal(db::Database &db, int company, DevolucaoRascunho &d,
                      const TratamentoDevolucao &t)
{
    // Every pass starts over from the draft: the loaded values, the figures before any move.
    if (d.parcial)
        TotalizaDevolucao(db, company, d);
    else {
        for (ItemDevolucao &it : d.itens)
            if (it.parcial)
                restauraCarregados(d, it);
        if (!d.totaisBase)
            d.totaisBase = d.totais;
        d.totais = *d.totaisBase;
    }
    d.obsFiscal.clear();
    const CamposItemDevolucao c = CamposItem(d.tipo);
    double e = 0, b = 0, s = 0, i = 0;
    int n = 0;
    for (const ItemDevolucao &it : d.itens) {
        if (!it.parcial)
            continue;
        e += it.numero(c.despesas), b += it.numero(u"BC_ICMS_ST"_s);
        s += it.numero(u"VR_ICMS_ST"_s), i += it.numero(c.ipi);
        ++n;
    }
    const bool st = s > 0 && t.destacaStInfCpl;
    const bool ipi = i > 0 && t.destacaIpiInfCpl;
    // A return states the goods' IPI in the layout's returned-IPI group, never as IPI of its
    // own, whatever the issuer; the treatment only chooses whether the remarks say so too.
    const bool devol = i > 0 && !ipi;
    if (st) {
        d.obsFiscal += u"  Artigo 34 e 35 da parte I do anexo XV do RICMS/2002 "_s +
                       u" Base de cálculo do ICMS substituição: R$"_s + reais(b) +
                       u" Valor do ICMS substituição: R$"_s + reais(s);
        e += s;
    }
    if (ipi) {
        d.obsFiscal += u"  Valor do IPI: R$"_s + reais(i);
        e += i;
    }
    if (i > 0 && t.destacaIpiDevol)
        d.obsFiscal += u"  Valor do IPI devolvido: R$"_s + reais(i);
    if (!st && !ipi && !devol)
        return;
    const std::vector<double> partes =
        RateiaCentavos(e, std::vector<double>(size_t(n), n > 0 ? e / n : 0));
    size_t k = 0;
    for (ItemDevolucao &it : d.itens) {
        if (!it.parcial)
            continue;
        if (devol || ipi)
            for (const QString &campo : {c.aliqIpi, c.ipi, u"BC_IPI"_s})
                it.atual[campo] = 0.0;
        if (ipi)
            it.atual[u"IPI_DEVOL"_s] = 0.0;
        if (st) {
            for (const QString &campo :
                 {u"BC_ICMS_ST"_s, u"VR_ICMS_ST"_s, u"ST_ALIQ_ICMS_INTERNA"_s})
                it.atual[campo] = 0.0;
            if (d.tipo != TipoNotaDevolucao::Entrada)
                it.atual[u"ST_RED_BC_ICMS_INTERNA"_s] = 0.0;
        }
        if (st || ipi)
            it.atual[c.despesas] = partes[k];
        ++k;
    }
    if (st)
        d.totais.baseSt = d.totais.vrSt = 0;
    if (ipi || devol)
        d.totais.ipi = 0;
    if (st || ipi)
        d.totais.despAcess = e;
}

double CalculaVrICMSSimples(double aliquota, const QString &sitTrib, double a, double b, double c,
                            double d)
{
    QString t = sitTrib.trimmed();
    if (t.size() < 4)
        t.prepend(u'0');
    const QString dois = t.mid(1, 2), tres = t.mid(1, 3);
    if (dois != u"00"_s && dois != u"41"_s && tres != u"101"_s && tres != u"201"_s)
        return 0;
    LinhaFiscal l;
    l.valor = a, l.frete = b, l.seguro = c, l.despesas = d;
    return CalculaCreditoSimplesLinha(l, aliquota);
}

double CalculaVrICMSSimples(db::Database &db, int company, int branch, const QString &sitTrib,
                            double a, double b, double c, double d)
{
    const double aliquota = db.scalar(u"SELECT ALIQ_ICMS_ME FROM NF_CFG_P WHERE COD_EMP = ?"
                                      " AND COD_DIV = ?"_s,
                                      {company, branch})
                                .toDouble();
    return CalculaVrICMSSimples(aliquota, sitTrib, a, b, c, d);
}

QString RetornaUFDestinatario(db::Database &db, int company, int codigo, int tipo)
{
    const QString sql = tipo == 0
                            ? u"SELECT UF FROM TCLIENTES WHERE COD_EMP = ? AND COD_CLI = ?"_s
                            : u"SELECT UF FROM TFORNECEDOR WHERE COD_EMP = ? AND COD_FORN = ?"_s;
    return db.scalar(sql, {company, codigo}).toString().trimmed();
}

} // namespace tarvo::invoicing
