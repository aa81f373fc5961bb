#include "invoicing/invoice_fiscal_values.h"

#include "framework/core/errors.h"
#include "framework/core/format_float.h"
#include "framework/core/number_text.h"
#include "framework/core/rounding.h"
#include "framework/db/database.h"
#include "invoicing/invoice_item_products.h"
#include "invoicing/invoice_lookups.h"
#include "invoicing/item_icms_computations.h"
#include "invoicing/parametros_nota_fiscal.h"
#include "invoicing/rateio_centavos.h"
#include "invoicing/tax_engine.h"
#include "invoicing/tax_record_values.h"

#include <QSqlQuery>
#include <QSqlRecord>

#include <optional>

namespace tarvo::invoicing {

namespace {

using valores::num;
using valores::put;
using valores::round2;
using valores::txt;

// The treatment's columns the computation reads, by name; the caller's row when it is this one.
RegistroNf leTratamento(db::Database &db, int company, int treatment, const QSqlRecord *lido)
{
    RegistroNf t(QStringLiteral("NF_TRAT_FISC"));
    if (lido && !lido->isEmpty() &&
        lido->value(QStringLiteral("COD_TRAT_FISC")).toInt() == treatment &&
        lido->value(QStringLiteral("COD_EMP")).toInt() == company) {
        for (int i = 0; i < lido->count(); ++i)
            t.set(lido->fieldName(i), lido->value(i));
        return t;
    }
    QSqlQuery q = db.exec(QStringLiteral("SELECT * FROM NF_TRAT_FISC WHERE COD_EMP = ? AND"
                                         " COD_TRAT_FISC = ?"),
                          {company, treatment});
    if (q.next())
        for (int i = 0; i < q.record().count(); ++i)
            t.set(q.record().fieldName(i), q.value(i));
    return t;
}

struct Produto {
    double vrMedioSt = 0, vrMedioBaseSt = 0, vrMedioIcms = 0, vrCompra = 0, pesoBruto = 0,
           pesoLiq = 0;
};

// The products of the invoice's items, read once for all of them.
ProdutosDosItens leProdutos(db::Database &db, const RascunhoNf &nf)
{
    QStringList codigos;
    for (const ItemRascunhoNf &ir : nf.itens)
        codigos.append(txt(ir.campos, "PRODUTO"));
    return ProdutosDosItens(
        db, nf.codEmp,
        QStringLiteral("VR_MEDIO_ST, VR_MEDIO_BASE_ST, VR_MEDIO_ICMS, VR_COMPRA,"
                       " PESO_BRUTO, PESO_LIQ"),
        codigos);
}

// The item's product; all zero when none.
Produto produtoDe(const ProdutosDosItens &produtos, const QString &produto)
{
    Produto p;
    if (const QVariantList *v = produtos.produto(produto))
        p = {v->at(0).toDouble(), v->at(1).toDouble(), v->at(2).toDouble(),
             v->at(3).toDouble(), v->at(4).toDouble(), v->at(5).toDouble()};
    return p;
}

// The record's value of the column rounded to the cent, written back when it is set.
double arredondada(RegistroNf &r, const char *column)
{
    if (!r.has(QLatin1String(column)))
        return 0;
    const double v = round2(num(r, column));
    put(r, column, v);
    return v;
}

struct Totais {
    double baseIcms = 0, icms = 0, diferido = 0, st = 0, baseSt = 0, ipi = 0, desonerado = 0;
    double pesoBruto = 0, pesoLiq = 0, frete = 0, desconto = 0, descontoArredondado = 0;
    double mercadorias = 0, transparencia = 0, fcp = 0, fcpSt = 0, ufDest = 0, ufRemet = 0;
    double pis = 0, cofins = 0;
    double incentivo = 0, despesasIncentivo = 0, despesasItens = 0;
};

} // namespace

namespace {

// What each item's taxes leave for the others: the ICMS, full and ST bases.
struct BasesItem {
    double baseIcms = 0, baseCheia = 0, vrIcms = 0, baseSt = 0;
};

// One invoice's items taxed through the tax engine, then the header's sums of them.
class ValoresFiscaisNF {
public:
    ValoresFiscaisNF(db::Database &db, RascunhoNf &nf, const OpcoesValoresFiscaisNF &opcoes)
        : db_(db), nf_(nf), opcoes_(opcoes), h_(nf.cabecalho), company_(nf.codEmp),
          trat_(leTratamento(db, company_, h_.value(QStringLiteral("COD_TRAT_FISC")).toInt(),
                             opcoes.tratamento)),
          simples_(db.scalar(QStringLiteral("SELECT MICRO_EMP FROM NF_CFG_P WHERE COD_EMP = ? AND"
                                            " COD_DIV = ?"),
                             {company_, opcoes.filialNF})
                       .toString()
                       .trimmed() == QLatin1String("S")),
          redIcmsSt_(opcoes.parametrosNF ? opcoes.parametrosNF->RED_ICMS_ST
                                         : ParametrosNotaFiscal::le(db, company_).RED_ICMS_ST),
          cfopNf_(txt(h_, "CFOP")), calcDifal_(trat_.value(QStringLiteral("CALC_DIFAL")).toInt()),
          produtos_(leProdutos(db, nf))
    {
    }

    STRetidoNF calcula()
    {
        // The other expenses shared out in cut cents, the last item taking what the cut left
        // over; the items' freight shares to the cent, adding up to their rounded sum.
        despesas_ = num(h_, "DESP_ACESSOR");
        if (!(despesas_ > 0)) {
            despesas_ = 0;
            put(h_, "DESP_ACESSOR", 0.0);
        }
        const std::size_t n = nf_.itens.size();
        const double cota = n > 0 && despesas_ > 0 ? TruncaDecimais(despesas_ / double(n), 2) : 0;
        const std::vector<double> despesas =
            opcoes_.incentivoItens ? std::vector<double>(n, 0.0)
                                   : RateiaCentavos(despesas_, std::vector<double>(n, cota));
        std::vector<double> fretes;
        double frete = 0;
        for (const ItemRascunhoNf &ir : nf_.itens) {
            fretes.push_back(num(ir.campos, "VR_FRETE"));
            frete += fretes.back();
        }
        fretes = RateiaCentavos(frete, fretes);
        if (opcoes_.notaDigitada)
            sharesDoCabecalho(fretes);
        if (opcoes_.mantemPesosDigitados) {
            pesoBrutoDigitado_ = pesoDigitado("PESO_BRUTO");
            pesoLiqDigitado_ = pesoDigitado("PESO_LIQ");
        }
        for (std::size_t idx = 0; idx < n; ++idx)
            calculaItem(nf_.itens[idx], despesas[idx], fretes[idx], idx + 1 == n);
        totaisCabecalho();
        return retido_;
    }

private:
    QString flag(const char *column) const { return txt(trat_, column); }

    // A weight the clerk typed: its value when neither blank nor 0 (nor unreadable).
    std::optional<double> pesoDigitado(const char *column) const
    {
        const std::optional<double> v = ValorDigitado(txt(h_, column));
        return v && *v != 0 ? v : std::nullopt;
    }

    // The incentive of the item's product under the treatment, when it grants one.
    IncentivoFiscalLinha incentivoDoItem(const RegistroNf &it, const LinhaFiscal &l,
                                         double baseReduzida)
    {
        if (!opcoes_.notaDigitada || flag("INCENTIVO_FISCAL") != QLatin1String("S"))
            return {};
        QSqlQuery q = db_.exec(
            QStringLiteral("SELECT PERC_INCENT_BC_ICMS, PERC_DESP_ACESSOR FROM"
                           " NF_INCENTIVO_FISCAL_PROD WHERE COD_EMP = ? AND COD_DIV = ? AND"
                           " COD_PROD = ? AND COD_TRAT_FISC = ? AND ATIVO = 'S' AND"
                           " COD_LEI IS NULL"),
            {company_, nf_.codDiv, txt(it, "PRODUTO").toInt(),
             h_.value(QStringLiteral("COD_TRAT_FISC")).toInt()});
        if (!q.next())
            return {};
        return CalculaIncentivoFiscalLinha(baseReduzida, l.aliqIcms, l.redBcIcms,
                                           q.value(0).toDouble(), q.value(1).toDouble(),
                                           l.valor + l.frete + l.despesas + l.seguro);
    }

    // The keyed invoice's header freight and insurance over its items.
    void sharesDoCabecalho(std::vector<double> &fretes)
    {
        const std::size_t n = nf_.itens.size();
        const double frete = num(h_, "VR_FRETE");
        if (num(h_, "TIPO_CALC_FRETE") == 0) {
            // Each item takes the rounded share; the header becomes their sum.
            const double cota = n > 0 && frete > 0 ? round2(frete / double(n)) : 0;
            fretes.assign(n, cota);
        }
        seguro_ = num(h_, "VR_SEGURO") > 0 ? num(h_, "VR_SEGURO") : 0;
        if (!(num(h_, "VR_SEGURO") > 0))
            put(h_, "VR_SEGURO", 0.0);
        // The authority wants the items' insurance to add up to the header's.
        const double cota = n > 0 && seguro_ > 0 ? round2(seguro_ / double(n)) : 0;
        const std::vector<double> seguros = RateiaCentavos(seguro_, std::vector<double>(n, cota));
        for (std::size_t i = 0; i < n; ++i)
            put(nf_.itens[i].campos, "VR_SEGURO", seguros[i]);
    }

    void calculaItem(ItemRascunhoNf &ir, double parte, double frete, bool ultimo)
    {
        RegistroNf &it = ir.campos;
        const Produto prod = produtoDe(produtos_, txt(it, "PRODUTO"));
        const QString cst = txt(it, "SIT_TRIB").mid(1);
        const double qtd = num(it, "QTD");
        const double vrTotal = num(it, "VR_TOTAL");
        // Every figure is rounded on its item, so the header's sums agree with the items.
        put(it, "VR_FRETE", frete);
        incentivo_ = {};
        stRetido(it, prod, cst, qtd);
        LinhaFiscal l = linhaDoItem(it, prod, cst, parte, frete);
        TributosLinha t;
        ipi(it, l, t);
        BasesItem b = icmsESt(it, l, t, cst);
        desoneradoEQuantidade(it, b, vrTotal, parte, frete, qtd);
        fcpEPartilha(ir, b, vrTotal);
        pisCofins(it, l, t);
        somaItem(ir, prod, qtd, vrTotal, frete, parte, ultimo);
    }

    // ST retained earlier.
    void stRetido(RegistroNf &it, const Produto &prod, const QString &cst, double qtd)
    {
        // ST retained earlier.
        if ((cst == QLatin1String("60") || cst == QLatin1String("500")) &&
            !opcoes_.consumidorFinal) {
            if (flag("DESTACA_ST_ENTRADA_INFCPL") == QLatin1String("S") && prod.vrMedioSt > 0 &&
                prod.vrMedioBaseSt > 0) {
                const double b = round2(prod.vrMedioBaseSt * qtd);
                const double v = round2(prod.vrMedioSt * qtd);
                put(it, "BC_ICMS_ST_RET", b);
                put(it, "VR_ICMS_ST_RET", v);
                retido_.base += b;
                retido_.valor += v;
            }
            if (prod.vrMedioIcms > 0)
                put(it, "VR_ICMS_SUBSTITUTO", round2(prod.vrMedioIcms * qtd));
        }
    }

    // The item as the tax engine reads it.
    LinhaFiscal linhaDoItem(const RegistroNf &it, const Produto &prod, const QString &cst,
                            double parte, double frete) const
    {
        const double qtd = num(it, "QTD");
        const double vrTotal = num(it, "VR_TOTAL");
        LinhaFiscal l;
        l.cst = cst;
        l.valor = vrTotal;
        l.valorBruto = vrTotal + num(it, "VR_DESCONTO");
        l.despesas = parte;
        l.frete = frete;
        l.seguro = num(it, "VR_SEGURO");
        l.valorSt = vrTotal;
        // A product without a purchase price still bears ST on its sale value: the MVA base is
        // never left at the IPI alone.
        l.mercadoriaSt = flag("ICMS_ST_VR_COMPRA") != QLatin1String("N") && prod.vrCompra > 0
                             ? qtd * prod.vrCompra
                             : vrTotal;
        l.descontoSt = flag("DESC_BASE_ICMS_ST") == QLatin1String("S") ? 0 : num(it, "VR_DESCONTO");
        l.aliqIcms = num(it, "ICMS");
        l.redBcIcms = num(it, "RED_BASE_ICMS");
        l.aliqSt = num(it, "ST_ALIQ_ICMS_INTERNA");
        l.redBcSt = num(it, "ST_RED_BC_ICMS_INTERNA");
        l.mva = num(it, "ST_PERC_MVA");
        l.cargaMediaSt = num(it, "CARGA_MEDIA_ST");
        l.aliqFcp = num(it, "ALIQ_FCP");
        l.aliqIpi = num(it, "PERC_IPI");
        l.pautaIpi = num(it, "VLR_PAUTA_IPI");
        l.qtdTribIpi = qtd * num(it, "FATOR_QTD_TRIB");
        l.aliqPis = num(it, "ALIQ_PIS");
        l.aliqCofins = num(it, "ALIQ_COFINS");
        l.tribIpi = flag("TRIB_IPI") == QLatin1String("S");
        l.descontoNaBaseIpi = flag("DESC_BASE_IPI") == QLatin1String("S");
        l.freteNaBaseIpi = flag("FRETE_BASE_IPI") == QLatin1String("S");
        l.ocultaIcms = flag("OCULTA_ICMS") != QLatin1String("N");
        l.despesasNaBaseIcmsReduzida = flag("N_TRIB_OUTRAS_BCICMS") == QLatin1String("N");
        l.stRedBcIcms = flag("ST_RED_BCICMS") == QLatin1String("S");
        l.redIcmsSt = redIcmsSt_ == QLatin1String("S");
        l.tipoCalculoStD = txt(it, "TIPO_CALCULO_ST") == QLatin1String("D");
        l.stSobreCompra = flag("ICMS_ST_VR_COMPRA") == QLatin1String("S");
        l.simples = simples_;
        l.consumidorFinal = opcoes_.consumidorFinal;
        l.despesasNaBasePisCofins = flag("BC_PIS_COFINS_DESPACESS") != QLatin1String("N");
        l.subtraiIcmsPisCofins = flag("SUBTRAI_ICMS_BC_PIS_COFINS") == QLatin1String("S");
        return l;
    }

    void ipi(RegistroNf &it, const LinhaFiscal &l, TributosLinha &t)
    {
        // IPI.
        if (l.tribIpi) {
            CalculaIPILinha(l, t);
            if (t.ipiPorPauta) {
                put(it, "BC_IPI", 0.0);
                put(it, "QTD_TRIB", l.qtdTribIpi);
                // Without a factor there is no taxable quantity to share the value by.
                put(it, "VLR_UNIT_TRIB",
                    l.qtdTribIpi > 0 ? QVariant(TruncaDecimais(l.valorBruto / l.qtdTribIpi, 10))
                                     : QVariant());
                put(it, "VR_IPI", t.vrIpi);
            } else if (l.aliqIpi > 0) {
                put(it, "BC_IPI", round2(t.bcIpi));
                put(it, "VR_IPI", t.vrIpi);
            }
        }
        t.vrIpi = round2(num(it, "VR_IPI"));
        if (l.tribIpi)
            tot_.ipi += t.vrIpi;
    }

    // List-value bases, own ICMS, ICMS-ST and the effective ICMS of a consumer sale.
    BasesItem icmsESt(RegistroNf &it, LinhaFiscal &l, TributosLinha &t, const QString &cst)
    {
        BasesItem b;
        // List-value bases: a list value counts only above 0.
        const BasesPauta pauta = CalculaBasesPautaItem(it, flag("DESC_BASE_ICMS_ST"), true);
        l.basePautaIcms = pauta.icms;
        l.basePautaSt = pauta.st;
        l.modBcStConfigurada = txt(it, "MOD_BC_ICMS_ST");

        // Own ICMS.
        if (!simples_ && !l.ocultaIcms) {
            CalculaICMSProprioLinha(l, PerfilNotaFiscal, t);
            b.baseIcms = round2(t.bcIcms);
            b.baseCheia = t.baseCheiaIcms;
            b.vrIcms = t.vrIcms;
            incentivo_ = incentivoDoItem(it, l, b.baseIcms);
            if (incentivo_.aplicado) {
                b.baseIcms = incentivo_.base;
                b.vrIcms = incentivo_.vrIcms;
            }
            tot_.baseIcms += b.baseIcms;
            tot_.icms += b.vrIcms;
            if (cst.left(2) == QLatin1String("51")) {
                const double diferido =
                    CalculaICMSDiferidoLinha(b.vrIcms, num(it, "PERC_DIFER_ICMS"));
                put(it, "VR_ICMS_DIFERIDO", diferido);
                tot_.diferido += diferido;
            }
        }
        t.bcIcms = b.baseIcms;
        t.vrIcms = b.vrIcms;
        put(it, "BC_ICMS", b.baseIcms);
        put(it, "VR_ICMS", b.vrIcms);

        // ICMS-ST. The simplified-regime issuer deducts its product's rate for the party's state.
        if (opcoes_.notaDigitada && simples_ && l.aliqSt > 0 && CSTComSubstituicaoTributaria(cst) &&
            AtualizaAliqICMSLinhaTributaria(db_, company_, opcoes_.ufParticipante,
                                            txt(it, "PRODUTO").toInt(), cfopNf_, it))
            l.aliqIcms = num(it, "ICMS");
        CalculaICMSSTLinha(l, PerfilNotaFiscal, t);
        if (t.zeraAliqIcms)
            put(it, "ICMS", 0.0);
        b.baseSt = round2(t.bcSt);
        const double vrSt = t.vrSt;
        tot_.baseSt += b.baseSt;
        tot_.st += vrSt;
        put(it, "BC_ICMS_ST", b.baseSt);
        put(it, "VR_ICMS_ST", vrSt);
        // The document names how its ST base was found, so its MVA never contradicts it.
        if (!t.modBcSt.isEmpty())
            put(it, "MOD_BC_ICMS_ST", t.modBcSt);

        // Effective ICMS of a consumer sale under ST retained earlier.
        if ((cst == QLatin1String("60") || cst == QLatin1String("500")) && opcoes_.consumidorFinal)
            CalculaICMSEfetivoItemNF(it, b.baseIcms);

        return b;
    }

    // Relieved ICMS and the taxable quantity.
    void desoneradoEQuantidade(RegistroNf &it, BasesItem &b, double vrTotal, double parte,
                               double frete, double qtd)
    {
        // Relieved ICMS.
        if (num(it, "ALIQ_ICMS_DESONERADO") > 0) {
            if (b.baseCheia == 0)
                b.baseCheia = vrTotal + parte + frete;
            const double desonerado = CalculaValorICMSDesonerado(
                txt(it, "SIT_TRIB"), flag("ADD_VR_ICMS_DESONERADO_BC") == QLatin1String("S"),
                b.baseCheia, num(it, "RED_BASE_ICMS"), num(it, "ALIQ_ICMS_DESONERADO"));
            put(it, "VR_ICMS_DESONERADO", desonerado);
            tot_.desonerado += desonerado;
        }

        // Taxable quantity.
        if (!txt(it, "UNID_TRIB").isEmpty() && num(it, "FATOR_QTD_TRIB") > 0 &&
            num(it, "QTD_TRIB") == 0) {
            const double qtdTrib = qtd * num(it, "FATOR_QTD_TRIB");
            put(it, "QTD_TRIB", qtdTrib);
            put(it, "VLR_UNIT_TRIB",
                TruncaDecimais((vrTotal + num(it, "VR_DESCONTO")) / qtdTrib, 10));
        }
    }

    // FCP and the destination state's share.
    void fcpEPartilha(ItemRascunhoNf &ir, BasesItem &b, double vrTotal)
    {
        RegistroNf &it = ir.campos;
        // FCP.
        if (opcoes_.calculaFcp)
            CalculaFCPItemNF(it, simples_, opcoes_.foraEstado, flag("SUBTRAI_FCP_PROPRIO_FCP_ST"),
                             flag("ICMS_ST_VR_COMPRA"), b.baseIcms, b.baseSt);

        // Destination share.
        const UfDestino &destino = ufDestino(txt(it, "PRODUTO").toInt());
        const bool baseDupla = destino.temAliquotas && calcDifal_ == 3;
        if (opcoes_.partilhaUfDestino && destino.temAliquotas) {
            // Grossing up by 1 − rate/100 has no meaning from 100 % on.
            if (baseDupla && destino.aliquotas.interna >= 100)
                throw Error(QStringLiteral("Alíquota interna da UF de destino de 100% ou mais não"
                                           " permite o cálculo do ICMS Difal."));
            if (baseDupla)
                b.baseIcms = BaseDuplaICMSUFDestino(vrTotal, destino.aliquotas.interna);
            PreenchePartilhaUFDestino(ir, calcDifal_, baseDupla, b.baseIcms, b.baseSt,
                                      destino.aliquotas, partilhaIcms());
        }
    }

    // The destination state's rates hang on the branch and the customer alone: the invoice
    // reads them once, at its first item, and the yearly share once, at its first share.
    struct UfDestino {
        bool temAliquotas = false;
        AliquotasUFDestino aliquotas;
    };
    const UfDestino &ufDestino(int produto)
    {
        if (!ufDestino_) {
            UfDestino d;
            d.temAliquotas = RetornaAliquotasICMSUFDestino(
                db_, company_, nf_.codDiv, h_.value(QStringLiteral("COD_CLI")).toInt(), produto,
                cfopNf_, d.aliquotas);
            ufDestino_ = d;
        }
        return *ufDestino_;
    }
    double partilhaIcms()
    {
        if (!partilhaIcms_)
            partilhaIcms_ = RetornaPercPartilhaICMS(db_, company_, ChavePartilhaICMS(nf_));
        return *partilhaIcms_;
    }

    void pisCofins(RegistroNf &it, LinhaFiscal &l, TributosLinha &t)
    {
        // PIS and COFINS, each on its own base.
        CalculaPisCofinsLinha(l, t);
        put(it, "BC_PIS", round2(t.bcPis));
        put(it, "BC_COFINS", round2(t.bcCofins));
        put(it, "VR_PIS", t.vrPis);
        put(it, "VR_COFINS", t.vrCofins);
        tot_.pis += t.vrPis;
        tot_.cofins += t.vrCofins;
    }

    // The item's sums, its shared expenses and the discount's rounding.
    void somaItem(ItemRascunhoNf &ir, const Produto &prod, double qtd, double vrTotal, double frete,
                  double parte, bool ultimo)
    {
        RegistroNf &it = ir.campos;
        // Sums.
        if (!pesoBrutoDigitado_)
            tot_.pesoBruto += prod.pesoBruto * ArredondaValor(qtd, 3);
        if (!pesoLiqDigitado_)
            tot_.pesoLiq += prod.pesoLiq * ArredondaValor(qtd, 3);
        tot_.frete += frete;
        tot_.desconto += num(it, "VR_DESCONTO");
        tot_.descontoArredondado += round2(num(it, "VR_DESCONTO"));
        tot_.mercadorias += vrTotal;
        tot_.transparencia += arredondada(it, "TRIB_LEI_TRANSP");
        if (ir.partilhaUfDest) {
            tot_.fcp += arredondada(*ir.partilhaUfDest, "VL_FCP");
            tot_.ufDest += arredondada(*ir.partilhaUfDest, "VL_ICMS_UF_DEST");
            tot_.ufRemet += arredondada(*ir.partilhaUfDest, "VL_ICMS_UF_REMET");
        } else {
            tot_.fcp += arredondada(it, "VL_FCP");
            tot_.fcpSt += arredondada(it, "VL_FCP_ST");
        }

        if (!opcoes_.notaDigitada)
            put(it, "VR_SEGURO", 0.0);
        double despesasItem = parte;
        if (opcoes_.notaDigitada) {
            // The incentive's accessory amount replaces the share; its ICMS joins the expenses.
            if (incentivo_.despesas > 0)
                despesasItem = incentivo_.despesas;
            if (incentivo_.incentivo > 0)
                despesasItem = round2(despesasItem + incentivo_.icmsDespesas);
            put(it, "VLR_INCENTIVO_FISCAL", incentivo_.incentivo);
            tot_.incentivo += incentivo_.incentivo;
            tot_.despesasIncentivo += incentivo_.despesas;
        }
        put(it, "VR_DESPACESS", despesasItem);
        tot_.despesasItens += despesasItem;

        // The rounded item discounts add up to the rounded invoice discount.
        if (ultimo && round2(tot_.desconto) > 0)
            put(it, "VR_DESCONTO",
                num(it, "VR_DESCONTO") + round2(tot_.desconto) - round2(tot_.descontoArredondado));
    }

    // The header's totals and the invoice's total.
    void totaisCabecalho()
    {
        // Header totals.
        put(h_, "VR_FRETE", round2(tot_.frete));
        if (!opcoes_.notaDigitada)
            put(h_, "VR_SEGURO", 0.0);
        tot_.desconto = round2(tot_.desconto);
        put(h_, "VR_DESCONTO", tot_.desconto);
        put(h_, "BASE_ICMS", round2(tot_.baseIcms));
        put(h_, "VR_ICMS", round2(tot_.icms - tot_.diferido));
        put(h_, "VR_PRODUTOS", round2(tot_.mercadorias + tot_.desconto));
        put(h_, "VR_ICMS_DESONERADO", round2(tot_.desonerado));
        put(h_, "VR_ICMS_SUB", round2(tot_.st));
        put(h_, "B_ICMS_SUB", round2(tot_.baseSt));
        put(h_, "VR_IPI", round2(tot_.ipi));
        put(h_, "PESO_BRUTO", formatFloat(QStringLiteral("###,##0.000"),
                                          pesoBrutoDigitado_.value_or(tot_.pesoBruto)));
        put(h_, "PESO_LIQ", formatFloat(QStringLiteral("###,##0.000"),
                                        pesoLiqDigitado_.value_or(tot_.pesoLiq)));
        // Under an incentive the header's expenses are what its items carry, incentive
        // amounts and their ICMS included.
        if (opcoes_.notaDigitada &&
            (opcoes_.incentivoItens || tot_.incentivo > 0 || tot_.despesasIncentivo > 0)) {
            despesas_ = round2(tot_.despesasItens);
            put(h_, "DESP_ACESSOR", despesas_);
        }
        if (opcoes_.notaDigitada)
            put(h_, "VLR_INCENTIVO_FISCAL", round2(tot_.incentivo));
        put(h_, "TOT_TRIB_LEI_TRANSP", round2(tot_.transparencia));
        put(h_, "VL_FCP", round2(tot_.fcp));
        put(h_, "VL_FCP_ST", round2(tot_.fcpSt));
        put(h_, "VL_ICMS_UF_DEST", round2(tot_.ufDest));
        put(h_, "VL_ICMS_UF_REMET", round2(tot_.ufRemet));
        put(h_, "VR_PIS", round2(tot_.pis));
        put(h_, "VR_COFINS", round2(tot_.cofins));

        // Invoice total.
        double vrNf = tot_.mercadorias + tot_.desconto + tot_.frete + seguro_ + tot_.ipi +
                      despesas_ + tot_.st - tot_.desconto + tot_.fcpSt;
        if (opcoes_.notaDigitada)
            vrNf += num(h_, "IPI_DEVOL");
        if (flag("ADD_VR_ICMS_DESONERADO_BC") == QLatin1String("N"))
            vrNf -= tot_.desonerado;
        put(h_, "VR_NF", round2(vrNf));
    }

    db::Database &db_;
    RascunhoNf &nf_;
    const OpcoesValoresFiscaisNF &opcoes_;
    RegistroNf &h_;
    const int company_;
    const RegistroNf trat_;
    const bool simples_;
    const QString redIcmsSt_;
    const QString cfopNf_;
    const int calcDifal_;
    const ProdutosDosItens produtos_;
    std::optional<UfDestino> ufDestino_;
    std::optional<double> partilhaIcms_;
    double despesas_ = 0;
    double seguro_ = 0;
    std::optional<double> pesoBrutoDigitado_, pesoLiqDigitado_;
    IncentivoFiscalLinha incentivo_;
    STRetidoNF retido_;
    Totais tot_;
};

} // namespace

bool AtualizaAliqICMSLinhaTributaria(db::Database &db, int company, const QString &uf,
                                     int produto, const QString &cfop, RegistroNf &item)
{
    QSqlQuery q = db.exec(QStringLiteral("SELECT ALIQ_ICMS FROM CE_PRODUTOS_TRIB WHERE COD_EMP = ?"
                                         " AND UF = ? AND COD_PROD = ? AND CFOP = ?"),
                          {company, uf.trimmed(), produto, cfop.trimmed()});
    if (!q.next())
        return false;
    put(item, "ICMS", q.value(0).toDouble());
    return true;
}

STRetidoNF CalculaValoresFiscaisNF(db::Database &db, RascunhoNf &nf,
                                   const OpcoesValoresFiscaisNF &opcoes)
{
    ValoresFiscaisNF valores(db, nf, opcoes);
    return valores.calcula();
}

} // namespace tarvo::invoicing
