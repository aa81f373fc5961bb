#include "nfe/mdfe_document.h"

#include "framework/core/dates.h"
#include "framework/core/errors.h"
#include "framework/core/validators.h"
#include "nfe/nfe_text_writer.h"

namespace tarvo::nfe {

namespace {

bool ehCpf(const QString &doc) { return TipoDocumentoMDFe(doc) == QLatin1String("F"); }
bool ehCnpj(const QString &doc) { return TipoDocumentoMDFe(doc) == QLatin1String("J"); }

// "tag" with the text as stored (not trimmed), escaped.
void semAparar(TextoNFe &t, const char *tag, const QString &text)
{
    t.bruto(QLatin1Char('<') + QLatin1String(tag) + QLatin1Char('>') + EscapaTextoNFe(text) +
            QStringLiteral("</") + QLatin1String(tag) + QLatin1Char('>'));
}

void ide(TextoNFe &t, const DadosDocumentoMDFe &d)
{
    const LinhaMDFe &f = d.fonte;
    t.abre("ide")
        .elemento("cUF", f.V("COD_EST_IBGE_IDE"))
        .elemento("tpAmb", QString::number(d.ambiente))
        .elemento("tpEmit", f.V("TIPO_EMITENTE"));
    if (f.V("TIPO_EMITENTE") == QLatin1String("1")) {
        t.elemento("tpTransp", f.V("TIPO_TRANSP"));
    } else if (!d.proprietario.isEmpty()) {
        const QString dono = d.proprietario.value(0, QStringLiteral("DOC_PROPRIETARIO"))
                                 .toString()
                                 .trimmed();
        if (dono != f.V("CNPJ_EMIT"))
            t.elemento("tpTransp", ehCpf(dono) ? QStringLiteral("2") : f.V("TIPO_TRANSP"));
    }
    t.elemento("mod", QStringLiteral("58"))
        .elemento("serie", f.V("MDFE_SERIE"))
        .elemento("nMDF", f.V("MDFE_NUM"))
        .elemento("cMDF", f.V("MDFE_CODNUMERICO"))
        .elemento("cDV", f.V("MDFE_DV"))
        .elemento("modal", QStringLiteral("1"))
        .elemento("dhEmi",
                  DataHoraFusoNFe(f.valor("DATAHORA_ENV_MDFE").toDateTime(), f.V("UF_EMIT")))
        .elemento("tpEmis", f.V("MDFE_TIPOEMISSAO"))
        .elemento("procEmi", QStringLiteral("0"))
        .elemento("verProc", QStringLiteral("Próprio"))
        .elemento("UFIni", f.V("UF_INI"))
        .elemento("UFFim", d.ufFim.trimmed())
        .abre("infMunCarrega")
        .elemento("cMunCarrega", f.V("COD_MUN_CARREGAMENTO"))
        .elemento("xMunCarrega", f.V("MUN_CARREGAMENTO"))
        .fecha("infMunCarrega");
    if (!d.percurso.isEmpty()) {
        t.abre("infPercurso");
        for (const QString &uf : d.percurso)
            t.elemento("UFPer", uf);
        t.fecha("infPercurso");
    }
    t.fecha("ide");
}

void emitente(TextoNFe &t, const LinhaMDFe &f)
{
    const QString bairro = f.V("BAIRRO_EMIT");
    t.abre("emit")
        .elemento("CNPJ", f.V("CNPJ_EMIT"))
        .elemento("IE", f.V("IE_EMIT"))
        .elemento("xNome", f.V("RAZAO_SOCIAL_EMIT"))
        .elemento("xFant", f.V("NOME_EMIT"))
        .abre("enderEmit")
        .elemento("xLgr", f.V("ENDERECO_EMIT"))
        .elemento("nro", f.V("NUMERO_EMIT"))
        .elementoSePreenchido("xCpl", f.V("COMPL_EMIT"))
        .elemento("xBairro", bairro.isEmpty() ? QStringLiteral("NAO INFORMADO") : bairro)
        .elemento("cMun", f.V("COD_IBGE_EMIT"))
        .elemento("xMun", f.V("CIDADE_EMIT"))
        .elemento("CEP", f.V("CEP_EMIT"))
        .elemento("UF", f.V("UF_EMIT"))
        .elemento("fone", f.V("TELEFONE_EMIT"))
        .elementoSePreenchido("email", f.V("EMAIL_EMIT"))
        .fecha("enderEmit")
        .fecha("emit");
}

void infANTT(TextoNFe &t, const LinhaMDFe &f)
{
    const bool vale = f.V("UTILIZA_VALEPEDAGIO") == QLatin1String("S");
    if (!f.preenchido("RNTRC") && !f.preenchido("CIOT") && !vale) {
        t.bruto(QStringLiteral("<infANTT/>"));
        return;
    }
    t.abre("infANTT").elementoSePreenchido("RNTRC", f.V("RNTRC"));
    if (f.preenchido("CIOT")) {
        const QString doc = f.V("CNPJCPF_CIOT");
        t.abre("infCIOT").elemento("CIOT", f.V("CIOT")).elemento(ehCpf(doc) ? "CPF" : "CNPJ", doc);
        t.fecha("infCIOT");
    }
    if (vale) {
        const QString pagador = f.V("CNPJ_PAGADOR_VALEPEDAGIO");
        t.abre("valePed")
            .abre("disp")
            .elemento("CNPJForn", f.V("CNPJ_FORN_VALEPEDAGIO"))
            .elemento(ehCnpj(pagador) ? "CNPJPg" : "CPFPg", pagador)
            .elemento("nCompra", f.V("NUM_COMPRA_VALEPEDAGIO"));
        if (f.valor("VR_VALE_PED").toDouble() > 0)
            t.elemento("vValePed", NumeroNFe(f.valor("VR_VALE_PED").toDouble(), 2));
        t.fecha("disp")
            .elemento("categCombVeic", f.V("VEICULO_CATEGORIA_COMBINACAO"))
            .fecha("valePed");
    }
    t.fecha("infANTT");
}

void veicTracao(TextoNFe &t, const DadosDocumentoMDFe &d)
{
    const LinhaMDFe &f = d.fonte;
    t.abre("veicTracao")
        .elementoSePreenchido("cInt", f.V("COD_VEI"))
        .elemento("placa", f.V("PLACA"))
        .elementoSePreenchido("RENAVAM", f.V("RENAVAM"))
        .elemento("tara", f.V("TARA"))
        .elementoSePreenchido("capKG", f.V("CAPAC_KG"))
        .elementoSePreenchido("capM3", f.V("CAPAC_M3"));
    if (f.V("VEICULO_TERCEIROS") == QLatin1String("S") && !d.proprietario.isEmpty()) {
        const LinhaMDFe p(d.proprietario, 0);
        const QString doc = p.V("DOC_PROPRIETARIO");
        t.abre("prop")
            .elemento(ehCpf(doc) ? "CPF" : "CNPJ", doc)
            .elemento("RNTRC", p.V("RNTRC_PROPRIETARIO"))
            .elemento("xNome", p.V("NOME_PROPRIETARIO"))
            .elemento("IE", p.V("IE_PROPRIETARIO"))
            .elemento("UF", p.V("UF_PROPRIETARIO"))
            .elemento("tpProp", p.V("TIPO_PROPRIETARIO"))
            .fecha("prop");
    }
    t.abre("condutor")
        .elemento("xNome", f.V("NOME_CONDUTOR"))
        .elemento("CPF", f.V("CPF_CONDUTOR"))
        .fecha("condutor")
        .elemento("tpRod", f.V("TIPO_RODADO"))
        .elemento("tpCar", f.V("TIPO_CARROCERIA"))
        .elemento("UF", f.V("UF_LICENCIAMENTO"))
        .fecha("veicTracao");
}

void infModal(TextoNFe &t, const DadosDocumentoMDFe &d)
{
    t.abre("infModal", {{"versaoModal", QStringLiteral("3.00")}}).abre("rodo");
    infANTT(t, d.fonte);
    veicTracao(t, d);
    t.elemento("codAgPorto", QStringLiteral("0000000000000000")).fecha("rodo").fecha("infModal");
}

void infDoc(TextoNFe &t, const DadosDocumentoMDFe &d)
{
    const QString tipo = d.fonte.V("TIPO_EMITENTE");
    t.abre("infDoc");
    bool aberto = false;
    QString atual;
    for (qsizetype i = 0; i < d.documentos.size(); ++i) {
        const LinhaMDFe doc(d.documentos, i);
        const QString mun = doc.V("COD_MUN_DESCARGA");
        if (!aberto || mun != atual) {
            if (aberto)
                t.fecha("infMunDescarga");
            t.abre("infMunDescarga")
                .elemento("cMunDescarga", mun)
                .elemento("xMunDescarga", doc.V("MUN_DESCARGA"));
            aberto = true;
            atual = mun;
        }
        const bool cte = tipo == QLatin1String("1");
        if (!cte && tipo != QLatin1String("2"))
            continue;
        t.abre(cte ? "infCTe" : "infNFe")
            .elemento(cte ? "chCTe" : "chNFe", doc.V("NFE_CHAVEACESSO"))
            .elementoSePreenchido("SegCodBarra", doc.V("NFE_CODBARRA_CONT"))
            .fecha(cte ? "infCTe" : "infNFe");
    }
    if (aberto)
        t.fecha("infMunDescarga");
    t.fecha("infDoc");
}

void seg(TextoNFe &t, const LinhaMDFe &f)
{
    if (f.V("TIPO_EMITENTE") != QLatin1String("1"))
        return;
    t.abre("seg").abre("infResp").elemento("respSeg", f.V("RESP_SEG"));
    if (f.V("RESP_SEG") == QLatin1String("2")) {
        const QString doc = f.V("DOC_RESP_SEG");
        t.elemento(ehCnpj(doc) ? "CNPJ" : "CPF", doc);
    }
    t.fecha("infResp")
        .abre("infSeg")
        .elemento("xSeg", f.V("NOME_SEG"))
        .elemento("CNPJ", f.V("CNPJ_SEG"))
        .fecha("infSeg")
        .elemento("nApol", f.V("APOLICE_SEG"))
        .elemento("nAver", f.V("AVERBACAO_SEG"))
        .fecha("seg");
}

void prodPred(TextoNFe &t, const LinhaMDFe &f)
{
    if (f.valor("MDFE_DIV").isNull())
        return;
    t.abre("prodPred");
    semAparar(t, "tpCarga", f.valor("PRODPRED_TIPOCARGA").toString());
    semAparar(t, "xProd", f.valor("PRODPRED_DESCPROD").toString());
    t.elementoSePreenchido("cEAN", f.V("PRODPRED_CODEAN"))
        .elementoSePreenchido("NCM", f.V("PRODPRED_NCM"))
        .fecha("prodPred");
}

void totais(TextoNFe &t, const LinhaMDFe &f)
{
    t.abre("tot")
        .elemento(f.V("TIPO_EMITENTE") == QLatin1String("1") ? "qCTe" : "qNFe", f.V("QTD_NFE"))
        .elemento("vCarga", NumeroNFe(f.valor("VALOR_TOT_CARGA").toDouble(), 2))
        .elemento("cUnid", f.V("UNID_MEDIDA"))
        .elemento("qCarga", NumeroNFe(f.valor("PESO_BRUTO").toDouble(), 4))
        .fecha("tot");
}

void fechamento(TextoNFe &t, const DadosDocumentoMDFe &d)
{
    const LinhaMDFe &f = d.fonte;
    if (f.preenchido("INF_ADICIONAIS") || f.preenchido("INF_COMPLEMENTARES"))
        t.abre("infAdic")
            .elementoSePreenchido("infAdFisco", f.V("INF_ADICIONAIS"))
            .elementoSePreenchido("infCpl", f.V("INF_COMPLEMENTARES"))
            .fecha("infAdic");
    t.abre("infRespTec")
        .elemento("CNPJ", f.V("CNPJ_RESP_TEC"))
        .elemento("xContato", f.V("CONTATO_RESP_TEC"))
        .elemento("email", f.V("EMAIL_RESP_TEC"))
        .elemento("fone", f.V("FONE_RESP_TEC"))
        .fecha("infRespTec")
        .fecha("infMDFe");
    // A "]]>" inside would end the section early; the QR text is an address and holds none.
    QString qr = d.qrCode;
    qr.replace(QStringLiteral("]]>"), QStringLiteral("]]]]><![CDATA[>"));
    t.abre("infMDFeSupl")
        .bruto(QStringLiteral("<qrCodMDFe><![CDATA[") + qr + QStringLiteral("]]></qrCodMDFe>"))
        .fecha("infMDFeSupl")
        .fecha("MDFe");
}

} // namespace

QVariant LinhaMDFe::valor(const char *column) const
{
    const qsizetype c = rows_->requireColumn(QLatin1String(column));
    return row_ >= 0 && row_ < rows_->size() ? rows_->rows[row_].value(c) : QVariant();
}

QString LinhaMDFe::V(const char *column) const
{
    const QVariant v = valor(column);
    return v.isNull() ? QString() : v.toString().trimmed();
}

QString TipoDocumentoMDFe(const QString &documento)
{
    try {
        return ValidaCPFCNPJ(documento.trimmed());
    } catch (const Error &) {
        return QStringLiteral(" ");
    }
}

QByteArray MontaDocumentoMDFe(const DadosDocumentoMDFe &d)
{
    TextoNFe t;
    t.bruto(QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>"))
        .abre("MDFe", {{"xmlns", QLatin1String(kNamespaceMDFe)}})
        .abre("infMDFe", {{"Id", QStringLiteral("MDFe") + d.fonte.V("MDFE_CHAVEACESSO")},
                          {"versao", QStringLiteral("3.00")}});
    ide(t, d);
    emitente(t, d.fonte);
    infModal(t, d);
    infDoc(t, d);
    seg(t, d.fonte);
    prodPred(t, d.fonte);
    totais(t, d.fonte);
    fechamento(t, d);
    return t.utf8();
}

} // namespace tarvo::nfe
