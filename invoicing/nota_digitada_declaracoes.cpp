#include "invoicing/nota_digitada_declaracoes.h"

#include "framework/core/errors.h"
#include "framework/core/rounding.h"
#include "framework/db/database.h"
#include "invoicing/tax_engine.h"

#include <QDateTime>

#include <algorithm>

namespace tarvo::invoicing {

using namespace Qt::StringLiterals;

namespace {

QString aparado(const QVariant &v)
{
    return v.toString().trimmed();
}

bool vazio(const QVariant &v)
{
    return v.isNull() || aparado(v).isEmpty();
}

RecusaRegistro recusa(const QString &mensagem, const QString &campo)
{
    return {mensagem, campo, {}};
}

std::vector<RegistroNf> &doItem(std::map<int, std::vector<RegistroNf>> &m, int item)
{
    return m[item];
}

const std::vector<RegistroNf> &doItem(const std::map<int, std::vector<RegistroNf>> &m, int item)
{
    static const std::vector<RegistroNf> nenhum;
    const auto it = m.find(item);
    return it == m.end() ? nenhum : it->second;
}

bool mesmaDI(const RegistroNf &r, const QString &numDi)
{
    return aparado(r.value(u"NUM_DI"_s)) == numDi;
}

// An empty value goes to the writer as null, a text trimmed.
QVariant parametro(const RegistroNf &r, const QString &coluna)
{
    const QVariant v = r.value(coluna);
    if (v.isNull())
        return {};
    if (v.typeId() == QMetaType::QString) {
        const QString t = v.toString().trimmed();
        return t.isEmpty() ? QVariant() : QVariant(t);
    }
    return v;
}

// What the memo and a replication copy of a declaration.
RegistroNf copiaDeclaracao(const RegistroNf &di, bool comDrawback)
{
    RegistroNf c(u"NF_LANC_ITEM_DI"_s);
    for (const char *coluna : {"NUM_DI", "DATA_DI", "LOCAL_DESEMB", "UF_DESEMB", "DATA_DESEMB",
                               "COD_EXPORTADOR", "TIPO_DOC_DI", "VIA_TRANSP", "TIPO_INTERMEDIO"})
        c.set(QLatin1StringView(coluna), di.value(QLatin1StringView(coluna)));
    if (comDrawback)
        c.set(u"NUM_ATO_DRAWBACK"_s, di.value(u"NUM_ATO_DRAWBACK"_s));
    for (const char *coluna : {"VLR_PAGO_PIS", "VLR_PAGO_COFINS", "VR_AFRMM"})
        if (di.value(QLatin1StringView(coluna)).toDouble() > 0)
            c.set(QLatin1StringView(coluna), di.value(QLatin1StringView(coluna)));
    for (const char *coluna : {"CNPJ_ADQUIRENTE", "UF_ADQUIRENTE"})
        if (!vazio(di.value(QLatin1StringView(coluna))))
            c.set(QLatin1StringView(coluna), di.value(QLatin1StringView(coluna)));
    return c;
}

RegistroNf copiaAdicao(const RegistroNf &a)
{
    RegistroNf c(u"NF_LANC_ITEM_DI_ADI"_s);
    for (const char *coluna : {"NUM_DI", "NUM_ADICAO", "NUM_ADICAO_SEQ", "COD_FABRIC",
                               "VLR_DESC_DI", "NUM_ATO_DRAWBACK"})
        c.set(QLatin1StringView(coluna), a.value(QLatin1StringView(coluna)));
    return c;
}

} // namespace

QString DescricaoViaTransporte(int via)
{
    static const char *const textos[] = {"1 - MARÍTIMA",       "2 - FLUVIAL",
                                         "3 - LACUSTRE",       "4 - AÉREA",
                                         "5 - POSTAL",         "6 - FERROVIÁRIA",
                                         "7 - RODOVIÁRIA",     "8 - CONDUTO/REDE TRANSMISSAO",
                                         "9 - MEIOS PRÓPRIOS", "10 - ENTRADA/SAÍDA FICTA",
                                         "11 - COURIER",       "12 - HANDCARRY"};
    return via >= 1 && via <= 12 ? QString::fromUtf8(textos[via - 1]) : QString();
}

QString DescricaoTipoIntermedio(int tipo)
{
    static const char *const textos[] = {"1 - IMPORTAÇÃO POR CONTA PRÓPRIA",
                                         "2 - IMPORTAÇÃO POR CONTA E ORDEM",
                                         "3 - IMPORTAÇÃO POR ENCOMENDA"};
    return tipo >= 1 && tipo <= 3 ? QString::fromUtf8(textos[tipo - 1]) : QString();
}

RegistroNf NovaDeclaracaoImportacao(const QDate &hoje)
{
    const QDateTime dia(hoje, QTime(0, 0));
    return RegistroNf(u"NF_LANC_ITEM_DI"_s)
        .set(u"DATA_DI"_s, dia)
        .set(u"DATA_DESEMB"_s, dia)
        .set(u"TIPO_DOC_DI"_s, u"0"_s)
        .set(u"TIPO_INTERMEDIO"_s, 1)
        .set(u"VIA_TRANSP"_s, 1);
}

void NormalizaDeclaracaoImportacao(RegistroNf &di)
{
    if (di.value(u"TIPO_INTERMEDIO"_s).toInt() == 1)
        di.set(u"CNPJ_ADQUIRENTE"_s, QVariant()).set(u"UF_ADQUIRENTE"_s, QVariant());
    if (di.value(u"VIA_TRANSP"_s).toInt() != 1)
        di.set(u"VR_AFRMM"_s, QVariant());
}

std::optional<RecusaRegistro> ValidaDI(const NotaDigitada &nota, int item, const RegistroNf &di,
                                       bool inclusao)
{
    if (vazio(di.value(u"NUM_DI"_s)))
        return recusa(u"Informe o número da DI!"_s, u"NUM_DI"_s);
    if (di.value(u"DATA_DI"_s).isNull())
        return recusa(u"Informe a Data de Registro da DI!"_s, u"DATA_DI"_s);
    if (di.value(u"TIPO_INTERMEDIO"_s).toInt() != 1) {
        const QString cnpj = aparado(di.value(u"CNPJ_ADQUIRENTE"_s));
        if (cnpj.isEmpty())
            return recusa(u"Informe o CNPJ do adquirente ou do encomendante!"_s,
                          u"CNPJ_ADQUIRENTE"_s);
        if (cnpj.size() != 14)
            return recusa(u"CNPJ do adquirente ou do encomendante deve conter 14 caracteres!"_s,
                          u"CNPJ_ADQUIRENTE"_s);
        const QString uf = aparado(di.value(u"UF_ADQUIRENTE"_s));
        if (uf.isEmpty())
            return recusa(u"Informe a UF do adquirente ou do encomendante!"_s, u"UF_ADQUIRENTE"_s);
        if (uf == u"EX"_s)
            return recusa(u"Campo não aceita o valor \"EX\"! Informe outra UF!"_s,
                          u"UF_ADQUIRENTE"_s);
    }
    if (di.value(u"DATA_DESEMB"_s).isNull())
        return recusa(u"Informe a Data de Desembaraço!"_s, u"DATA_DESEMB"_s);
    if (vazio(di.value(u"LOCAL_DESEMB"_s)))
        return recusa(u"Informe o Local de Desembaraço!"_s, u"LOCAL_DESEMB"_s);
    if (vazio(di.value(u"UF_DESEMB"_s)))
        return recusa(u"Informe a UF onde ocorreu o Desembaraço!"_s, u"UF_DESEMB"_s);
    if (vazio(di.value(u"COD_EXPORTADOR"_s)))
        return recusa(u"Informe o Código do Exportador!"_s, u"COD_EXPORTADOR"_s);
    if (inclusao) {
        const QString numero = aparado(di.value(u"NUM_DI"_s));
        const std::vector<RegistroNf> &dis = doItem(nota.declaracoesImportacao, item);
        if (std::any_of(dis.begin(), dis.end(),
                        [&numero](const RegistroNf &r) { return mesmaDI(r, numero); }))
            return recusa(u"Número da DI informado já foi utilizado para o item atual!"_s,
                          u"NUM_DI"_s);
    }
    return std::nullopt;
}

std::optional<RecusaRegistro> GravaDeclaracaoLinha(NotaDigitada &nota, int item, RegistroNf di,
                                                   bool inclusao)
{
    NormalizaDeclaracaoImportacao(di);
    if (std::optional<RecusaRegistro> r = ValidaDI(nota, item, di, inclusao))
        return r;
    di.set(u"NUM_DI"_s, aparado(di.value(u"NUM_DI"_s)));
    std::vector<RegistroNf> &dis = doItem(nota.declaracoesImportacao, item);
    const QString numero = aparado(di.value(u"NUM_DI"_s));
    const auto it = std::find_if(dis.begin(), dis.end(),
                                 [&numero](const RegistroNf &r) { return mesmaDI(r, numero); });
    if (!inclusao && it != dis.end())
        *it = std::move(di);
    else
        dis.push_back(std::move(di));
    return std::nullopt;
}

void ExcluiDeclaracaoLinha(NotaDigitada &nota, int item, const QString &numDi)
{
    const QString numero = numDi.trimmed();
    const auto daDI = [&numero](const RegistroNf &r) { return mesmaDI(r, numero); };
    std::vector<RegistroNf> &dis = doItem(nota.declaracoesImportacao, item);
    dis.erase(std::remove_if(dis.begin(), dis.end(), daDI), dis.end());
    std::vector<RegistroNf> &adicoes = doItem(nota.adicoes, item);
    adicoes.erase(std::remove_if(adicoes.begin(), adicoes.end(), daDI), adicoes.end());
}

std::optional<RecusaRegistro> ValidaAdicaoDI(const NotaDigitada &nota, int item,
                                             const RegistroNf &adicao, bool inclusao)
{
    if (adicao.value(u"NUM_ADICAO"_s).isNull())
        return recusa(u"Informe o número da Adição!"_s, u"NUM_ADICAO"_s);
    if (adicao.value(u"NUM_ADICAO_SEQ"_s).isNull())
        return recusa(u"Informe o número de Sequência da Adição!"_s, u"NUM_ADICAO_SEQ"_s);
    if (vazio(adicao.value(u"COD_FABRIC"_s)))
        return recusa(u"Informe o código do fabricante!"_s, u"COD_FABRIC"_s);
    if (adicao.value(u"VLR_DESC_DI"_s).isNull())
        return recusa(u"Informe o valor de desconto do item da adição(mesmo que seja 0)!"_s,
                      u"VLR_DESC_DI"_s);
    // Both numbers are 1 to 100, as their fields accept.
    for (const QString &campo : {u"NUM_ADICAO"_s, u"NUM_ADICAO_SEQ"_s}) {
        const int n = adicao.value(campo).toInt();
        if (n < 1 || n > 100)
            return recusa(u"O valor deve estar entre 1 e 100!"_s, campo);
    }
    if (inclusao) {
        const QString numDi = aparado(adicao.value(u"NUM_DI"_s));
        const int numero = adicao.value(u"NUM_ADICAO"_s).toInt();
        const std::vector<RegistroNf> &adicoes = doItem(nota.adicoes, item);
        for (const RegistroNf &a : adicoes)
            if (mesmaDI(a, numDi) && a.value(u"NUM_ADICAO"_s).toInt() == numero)
                return recusa(u"Número da Adição já informado para a DI "_s + numDi + u"!"_s,
                              u"NUM_ADICAO"_s);
    }
    return std::nullopt;
}

std::optional<RecusaRegistro> GravaAdicaoLinha(NotaDigitada &nota, int item, RegistroNf adicao,
                                               bool inclusao)
{
    if (std::optional<RecusaRegistro> r = ValidaAdicaoDI(nota, item, adicao, inclusao))
        return r;
    adicao.set(u"COD_FABRIC"_s, aparado(adicao.value(u"COD_FABRIC"_s)));
    std::vector<RegistroNf> &adicoes = doItem(nota.adicoes, item);
    const QString numDi = aparado(adicao.value(u"NUM_DI"_s));
    const int numero = adicao.value(u"NUM_ADICAO"_s).toInt();
    const auto it = std::find_if(adicoes.begin(), adicoes.end(), [&](const RegistroNf &a) {
        return mesmaDI(a, numDi) && a.value(u"NUM_ADICAO"_s).toInt() == numero;
    });
    if (!inclusao && it != adicoes.end())
        *it = std::move(adicao);
    else
        adicoes.push_back(std::move(adicao));
    return std::nullopt;
}

void ExcluiAdicaoLinha(NotaDigitada &nota, int item, const QString &numDi, int numAdicao)
{
    std::vector<RegistroNf> &adicoes = doItem(nota.adicoes, item);
    const QString numero = numDi.trimmed();
    adicoes.erase(std::remove_if(adicoes.begin(), adicoes.end(),
                                 [&](const RegistroNf &a) {
                                     return mesmaDI(a, numero) &&
                                            a.value(u"NUM_ADICAO"_s).toInt() == numAdicao;
                                 }),
                  adicoes.end());
}

void GuardaDIUltimoItem(NotaDigitada &nota, int item)
{
    nota.memoDeclaracoes.clear();
    nota.memoAdicoes.clear();
    for (const RegistroNf &di : doItem(std::as_const(nota.declaracoesImportacao), item)) {
        nota.memoDeclaracoes.push_back(copiaDeclaracao(di, false));
        const QString numero = aparado(di.value(u"NUM_DI"_s));
        for (const RegistroNf &a : doItem(std::as_const(nota.adicoes), item))
            if (mesmaDI(a, numero))
                nota.memoAdicoes.push_back(copiaAdicao(a));
    }
}

bool OfereceReplicacaoDI(const NotaDigitada &nota, int item)
{
    return !nota.memoDeclaracoes.empty() && doItem(nota.declaracoesImportacao, item).empty();
}

void ReplicaDIUltimoItem(NotaDigitada &nota, int item)
{
    std::vector<RegistroNf> &dis = doItem(nota.declaracoesImportacao, item);
    for (const RegistroNf &di : nota.memoDeclaracoes)
        dis.push_back(copiaDeclaracao(di, true));
    std::vector<RegistroNf> &adicoes = doItem(nota.adicoes, item);
    for (const RegistroNf &a : nota.memoAdicoes)
        adicoes.push_back(copiaAdicao(a));
}

void ZeraValoresNulosItemNF(RegistroNf &linha)
{
    for (const char *coluna :
         {"BC_IPI", "VR_IPI", "VR_BC_II", "VR_DESP_ADU_II", "VR_IOF_II", "VR_II", "VR_ICMS_ST",
          "BC_ICMS_ST", "BC_PIS", "VR_PIS", "BC_COFINS", "VR_COFINS", "VR_FRETE", "VR_SEGURO",
          "VR_DESCONTO", "VR_DESPACESS", "VR_LV_BASE_CALC_ICMS", "VR_LV_ICMS"})
        if (linha.value(QLatin1StringView(coluna)).isNull())
            linha.set(QLatin1StringView(coluna), 0.0);
}

std::optional<RecusaRegistro> TotalizaBCICMSImportacao(RegistroNf &linha)
{
    const auto n = [&linha](const char *coluna) {
        return linha.value(QLatin1StringView(coluna)).toDouble();
    };
    LinhaFiscal l;
    l.valor = n("VR_TOTAL");
    l.despesas = n("VR_DESPACESS");
    l.vrIiImportacao = n("VR_II");
    l.vrIpiImportacao = n("VR_IPI");
    l.vrPisImportacao = n("VR_PIS");
    l.vrCofinsImportacao = n("VR_COFINS");
    l.aliqIcms = n("ICMS");
    TributosLinha t;
    try {
        CalculaICMSProprioLinha(l, PerfilImportacao, t);
    } catch (const Error &e) {
        return recusa(e.message(), u"ICMS"_s);
    }
    linha.set(u"VR_LV_BASE_CALC_ICMS"_s, t.bcIcms).set(u"VR_LV_ICMS"_s, t.vrIcms);
    return std::nullopt;
}

namespace {

struct ColunasTributoDI {
    QString base, valor, aliquota;
};

ColunasTributoDI colunasTributo(TributoImportacao t)
{
    switch (t) {
    case TributoImportacao::Ipi:
        return {u"BC_IPI"_s, u"VR_IPI"_s, u"PERC_IPI"_s};
    case TributoImportacao::Pis:
        return {u"BC_PIS"_s, u"VR_PIS"_s, u"ALIQ_PIS"_s};
    case TributoImportacao::Cofins:
        return {u"BC_COFINS"_s, u"VR_COFINS"_s, u"ALIQ_COFINS"_s};
    case TributoImportacao::Icms:
        break;
    }
    return {u"VR_LV_BASE_CALC_ICMS"_s, u"VR_LV_ICMS"_s, u"ICMS"_s};
}

double numero(const RegistroNf &linha, const QString &coluna)
{
    return linha.value(coluna).toDouble();
}

// The tax's value over the base the window shows, through the tax engine: the base stands
// for the whole line, so it goes in as the line's value with nothing else.
double valorTributoDI(TributoImportacao t, double base, double aliquota)
{
    LinhaFiscal l;
    l.valor = base;
    TributosLinha r;
    switch (t) {
    case TributoImportacao::Ipi:
        l.tribIpi = true;
        l.aliqIpi = aliquota;
        CalculaIPILinha(l, PerfilNotaFiscal, r);
        return r.vrIpi;
    case TributoImportacao::Pis:
        l.aliqPis = aliquota;
        CalculaPisCofinsLinha(l, r);
        return r.vrPis;
    case TributoImportacao::Cofins:
        l.aliqCofins = aliquota;
        CalculaPisCofinsLinha(l, r);
        return r.vrCofins;
    case TributoImportacao::Icms:
        break;
    }
    l.aliqIcms = aliquota;
    CalculaICMSProprioLinha(l, PerfilNotaFiscal, r);
    return r.vrIcms;
}

} // namespace

void RecalculaValorImpostoDI(RegistroNf &linha, TributoImportacao tributo)
{
    const ColunasTributoDI c = colunasTributo(tributo);
    linha.set(c.valor, valorTributoDI(tributo, numero(linha, c.base), numero(linha, c.aliquota)));
}

void RecalculaBaseImpostoDI(RegistroNf &linha, TributoImportacao tributo)
{
    const ColunasTributoDI c = colunasTributo(tributo);
    // Value ÷ rate × 100 is the same for every tax; a rate of 0 implies no base.
    if (const std::optional<double> base =
            BaseICMSDoValor(numero(linha, c.valor), numero(linha, c.aliquota)))
        linha.set(c.base, *base);
}

void CalculaBasesImpostosDI(RegistroNf &linha)
{
    for (TributoImportacao t :
         {TributoImportacao::Ipi, TributoImportacao::Pis, TributoImportacao::Cofins}) {
        const ColunasTributoDI c = colunasTributo(t);
        if (!(numero(linha, c.aliquota) > 0))
            continue;
        linha.set(c.base, ArredondaValor(numero(linha, u"VR_TOTAL"_s), 2));
        RecalculaValorImpostoDI(linha, t);
    }
}

void AplicaValorIIImportacao(RegistroNf &linha)
{
    linha.set(u"BC_IPI"_s,
              ArredondaValor(numero(linha, u"VR_TOTAL"_s) + numero(linha, u"VR_II"_s), 2));
    RecalculaValorImpostoDI(linha, TributoImportacao::Ipi);
}

void AplicaBCCofinsNoPis(RegistroNf &linha)
{
    linha.set(u"BC_PIS"_s, linha.value(u"BC_COFINS"_s));
}

void AplicaBCPisNaCofins(RegistroNf &linha)
{
    linha.set(u"BC_COFINS"_s, linha.value(u"BC_PIS"_s));
}

void GravaDIItemNF(db::Database &db, const NotaDigitada &nota, int item, int codLanc)
{
    for (const RegistroNf &di : doItem(nota.declaracoesImportacao, item)) {
        const auto texto = [&di](const QString &coluna) {
            return parametro(di, coluna).toString();
        };
        PRC_ERP_INSERE_NF_LANC_ITEM_DI(
            db, {.PCOD_EMP = nota.codEmp,
                 .PCOD_DIV = nota.codDiv,
                 .PCOD_LANC = codLanc,
                 .PITEM = item,
                 .PNUM_DI = texto(u"NUM_DI"_s),
                 .PDATA_DI = db::toDateTime(parametro(di, u"DATA_DI"_s)),
                 .PTIPO_DOC_DI = texto(u"TIPO_DOC_DI"_s),
                 .PVLR_PAGO_PIS = NumeroOuNulo(parametro(di, u"VLR_PAGO_PIS"_s), u"VLR_PAGO_PIS"_s),
                 .PVLR_PAGO_COFINS = NumeroOuNulo(parametro(di, u"VLR_PAGO_COFINS"_s), u"VLR_PAGO_COFINS"_s),
                 .PTIPO_INTERMEDIO = InteiroOuNulo(parametro(di, u"TIPO_INTERMEDIO"_s), u"TIPO_INTERMEDIO"_s),
                 .PCNPJ_ADQUIRENTE = texto(u"CNPJ_ADQUIRENTE"_s),
                 .PUF_ADQUIRENTE = texto(u"UF_ADQUIRENTE"_s),
                 .PDATA_DESEMB = db::toDateTime(parametro(di, u"DATA_DESEMB"_s)),
                 .PLOCAL_DESEMB = texto(u"LOCAL_DESEMB"_s),
                 .PUF_DESEMB = texto(u"UF_DESEMB"_s),
                 .PCOD_EXPORTADOR = texto(u"COD_EXPORTADOR"_s),
                 .PVIA_TRANSP = InteiroOuNulo(parametro(di, u"VIA_TRANSP"_s), u"VIA_TRANSP"_s),
                 .PVR_AFRMM = NumeroOuNulo(parametro(di, u"VR_AFRMM"_s), u"VR_AFRMM"_s)});
        GravaAdicoesDIItemNF(db, nota, item, aparado(di.value(u"NUM_DI"_s)), codLanc);
    }
}

void GravaAdicoesDIItemNF(db::Database &db, const NotaDigitada &nota, int item,
                          const QString &numDi, int codLanc)
{
    for (const RegistroNf &a : doItem(nota.adicoes, item)) {
        if (!mesmaDI(a, numDi.trimmed()))
            continue;
        PRC_ERP_INSERE_NF_LANC_ITEM_DI_ADI(
            db, {.PCOD_EMP = nota.codEmp,
                 .PCOD_DIV = nota.codDiv,
                 .PCOD_LANC = codLanc,
                 .PITEM = item,
                 .PNUM_DI = parametro(a, u"NUM_DI"_s).toString(),
                 .PNUM_ADICAO = InteiroOuNulo(parametro(a, u"NUM_ADICAO"_s), u"NUM_ADICAO"_s),
                 .PNUM_ADICAO_SEQ = InteiroOuNulo(parametro(a, u"NUM_ADICAO_SEQ"_s), u"NUM_ADICAO_SEQ"_s),
                 .PCOD_FABRIC = parametro(a, u"COD_FABRIC"_s).toString(),
                 .PVLR_DESC_DI = NumeroOuNulo(parametro(a, u"VLR_DESC_DI"_s), u"VLR_DESC_DI"_s),
                 .PNUM_ATO_DRAWBACK = parametro(a, u"NUM_ATO_DRAWBACK"_s).toString()});
    }
}

} // namespace tarvo::invoicing
