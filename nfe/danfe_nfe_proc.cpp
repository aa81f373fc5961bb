#include "nfe/danfe_nfe_proc.h"

#include "framework/core/errors.h"
#include "framework/core/format_float.h"
#include "framework/xml/xml_errors.h"
#include "framework/xml/xml_loader.h"
#include "nfe/xml_nfe_proc.h"

#include <QDateTime>

namespace tarvo::nfe {

namespace {

using namespace proc;

QString lit(const char *utf8)
{
    return QString::fromUtf8(utf8);
}

// The document's decimals are locale-free ("1234.50").
double decimal(const QString &texto)
{
    return texto.trimmed().toDouble();
}

// An optional integer leaf (CEP, qVol…): absent or empty reads as none.
template <class F> QString inteiroOpcional(F leitura)
{
    try {
        return QString::number(leitura());
    } catch (const xml::XmlConversionError &) {
        return QString();
    }
}

// An optional text leaf the binding refuses to read empty (IE).
template <class F> QString textoOpcional(F leitura)
{
    try {
        return leitura();
    } catch (const xml::XmlConversionError &) {
        return QString();
    }
}

QString mascara(const QString &digitos, const char *formato)
{
    QString saida;
    qsizetype i = 0;
    for (const char *c = formato; *c; ++c) {
        if (*c == '#') {
            if (i >= digitos.size())
                return digitos;
            saida += digitos.at(i++);
        } else {
            saida += QLatin1Char(*c);
        }
    }
    return i == digitos.size() ? saida : digitos;
}

QString documento(const QString &cnpj, const QString &cpf)
{
    if (!cnpj.trimmed().isEmpty())
        return mascara(cnpj.trimmed(), "##.###.###/####-##");
    return mascara(cpf.trimmed(), "###.###.###-##");
}

QString cep(const QString &digitos)
{
    return digitos.isEmpty() ? digitos : mascara(digitos.rightJustified(8, u'0'), "#####-###");
}

// "2026-11-03T10:15:00-03:00" or "2026-11-03": the day written in the document.
QDate dia(const QString &texto)
{
    return QDate::fromString(texto.trimmed().left(10), Qt::ISODate);
}

QString grupos(const QString &texto, int tamanho, QChar separador)
{
    QStringList partes;
    for (qsizetype i = 0; i < texto.size(); i += tamanho)
        partes << texto.mid(i, tamanho);
    return partes.join(separador);
}

QString dinheiro(double valor)
{
    return formatFloat(lit("#,##0.00"), valor);
}

QString duplicatas(const TXMLCobrType &cobr)
{
    QStringList partes;
    for (const TXMLDupType &d : cobr.items())
        partes << d.nDup().trimmed() + lit(" ") + dia(d.dVenc()).toString(lit("dd/MM/yyyy")) +
                      lit(" ") + dinheiro(decimal(d.vDup()));
    return partes.join(lit("   "));
}

report::Row cabecalho(const TXMLNfeProcType &nfe)
{
    const TXMLInfNFeType inf = nfe.NFe().infNFe();
    const TXMLIdeType ide = inf.ide();
    const TXMLEmitType emit = inf.emit();
    const TXMLEnderEmitType ee = emit.enderEmit();
    const TXMLDestType dest = inf.dest();
    const TXMLEnderDestType ed = dest.enderDest();
    const TXMLICMSTotType tot = inf.total().ICMSTot();
    const TXMLTranspType transp = inf.transp();
    const TXMLTransportaType tra = transp.transporta();
    const TXMLInfProtType prot = nfe.protNFe().infProt();

    QString chave = prot.chNFe().trimmed();
    if (chave.isEmpty())
        chave = inf.Id().trimmed().remove(lit("NFe"));
    const QString numero = QString::number(ide.nNF());
    const QString saida = ide.dhSaiEnt().isEmpty() ? ide.dSaiEnt() : ide.dhSaiEnt();

    report::Row r;
    auto poe = [&r](const char *coluna, const QVariant &valor) {
        r.insert(QString::fromLatin1(coluna), valor);
    };
    poe("nNF", grupos(numero.rightJustified(9, u'0'), 3, u'.'));
    poe("NUMERO_NF", numero);
    poe("SERIE", QString::number(ide.serie()));
    poe("NFE_TIPO_ENTSAI", QString::number(ide.tpNF()));
    poe("NFE_CHAVEACESSO", chave);
    poe("NFE_CHAVEACESSO_2", grupos(chave, 4, u' '));
    poe("NFE_CODBARRA_CONT", QString());
    poe("NFE_TIPOEMISSAO", inteiroOpcional([&] { return ide.tpEmis(); }));
    poe("DESCRICAO_CFOP", ide.natOp());
    poe("NFE_PROTOCOLO_NFE", prot.nProt().trimmed());
    poe("NFE_DATA_PROTOCOLO_NFE", QDateTime::fromString(prot.dhRecbto().trimmed(), Qt::ISODate));
    poe("DT_EMISSAO", dia(ide.dhEmi().isEmpty() ? ide.dEmi() : ide.dhEmi()));
    poe("DT_SAIDA", dia(saida));
    poe("NFE_HR_SAIDA", saida.size() >= 16 ? saida.mid(11, 5) : QString());

    poe("RAZAO_SOCIAL_EMIT", emit.xNome());
    poe("ENDERECO_EMIT", ee.xLgr());
    poe("NUMERO_EMIT", ee.nro());
    poe("BAIRRO_EMIT", ee.xBairro());
    poe("CIDADE_EMIT", ee.xMun() + lit(" - ") + ee.UF());
    poe("TELEFONE_EMIT", ee.fone());
    poe("CEP_EMIT", cep(inteiroOpcional([&] { return ee.CEP(); })));
    poe("IE_EMIT", textoOpcional([&] { return emit.IE(); }));
    poe("IE_ST_EMIT", QString());
    poe("CNPJ_EMIT", documento(emit.CNPJ(), emit.CPF()));

    poe("RAZAO_SOCIAL_DEST", dest.xNome());
    poe("ENDERECO_DEST", ed.xLgr());
    poe("NUMERO_DEST", ed.nro());
    poe("BAIRRO_DEST", ed.xBairro());
    poe("CIDADE_DEST", ed.xMun());
    poe("UF_DEST", ed.UF());
    poe("TELEFONE_DEST", ed.fone());
    poe("CEP_DEST", cep(inteiroOpcional([&] { return ed.CEP(); })));
    poe("IE_DEST", textoOpcional([&] { return dest.IE(); }));
    poe("CNPJ_DEST", documento(dest.CNPJ(), QString()));

    poe("NFE_DADOSFATURA", duplicatas(inf.cobr()));
    poe("VR_LV_BASE_CALC_ICMS", decimal(tot.vBC()));
    poe("VR_LV_ICMS", decimal(tot.vICMS()));
    poe("B_ICMS_SUB", decimal(tot.vBCST()));
    poe("VR_ICMS_SUB", decimal(tot.vST()));
    poe("VR_PRODUTOS", decimal(tot.vProd()));
    poe("VR_FRETE", decimal(tot.vFrete()));
    poe("VR_SEGURO", decimal(tot.vSeg()));
    poe("VR_DESCONTO_MESTRE", decimal(tot.vDesc()));
    poe("DESP_ACESSOR", decimal(tot.vOutro()));
    poe("VR_IPI_MESTRE", decimal(tot.vIPI()));
    poe("VR_NF", decimal(tot.vNF()));

    poe("FRETE_CONTA", inteiroOpcional([&] { return transp.modFrete(); }));
    poe("RAZAO_SOCIAL_TRA", tra.xNome());
    poe("CNPJ_TRA", documento(tra.CNPJ(), QString()));
    poe("IE_TRA", textoOpcional([&] { return tra.IE(); }));
    poe("ENDERECO_TRA", tra.xEnder());
    poe("CIDADE_TRA", tra.xMun());
    poe("UF_TRA", tra.UF());
    poe("PLACA_TRA", transp.veicTransp().placa());
    poe("UF_PLACA_TRA", transp.veicTransp().UF());
    poe("nVOL", inteiroOpcional([&] { return transp.vol().qVol(); }));
    poe("ESPECIE", transp.vol().esp());
    poe("MARCA", transp.vol().marca());
    poe("PESO_BRUTO", 0.0);
    poe("PESO_LIQ", 0.0);

    poe("NFE_DADOSADICIONAIS", inf.infAdic().infCpl());
    poe("NF_OBS", QString());
    poe("INF_ADC_FISCO", QString());
    return r;
}

void poeItem(report::Row &r, const TXMLDetType &det)
{
    const TXMLProdType prod = det.prod();
    auto poe = [&r](const char *coluna, const QVariant &valor) {
        r.insert(QString::fromLatin1(coluna), valor);
    };
    poe("ITEM", det.nItem());
    poe("PRODUTO", prod.cProd());
    poe("DESCRICAO", prod.xProd());
    poe("PD_ENCAIX", QString());
    poe("NCM_SH", prod.NCM());
    poe("SIT_TRIB", QString());
    poe("CFOP_IT", inteiroOpcional([&] { return prod.CFOP(); }));
    poe("uCOM", prod.uCom());
    poe("qCOM", decimal(prod.qCom()));
    poe("vUNCOM", decimal(prod.vUnCom()));
    poe("VR_TOTAL", decimal(prod.vProd()));
    for (const char *zero : {"VR_LV_BASE_CALC_ICMS_IT", "VR_LV_ICMS_IT", "VR_IPI", "ICMS_IT",
                             "PERC_IPI", "BC_ICMS_ST_IT", "VR_ICMS_ST_IT"})
        poe(zero, 0.0);
    for (const char *vazio : {"INF_ADC_ITEM", "LOTE_CODEBAR", "LOTE_VALIDADE", "PROCODBAR"})
        poe(vazio, QString());
}

QString texto(const report::Row &r, const char *coluna)
{
    return r.value(QString::fromLatin1(coluna)).toString().trimmed();
}

DanfePreparo preparo(const report::Row &n)
{
    DanfePreparo p;
    p.nomeDocumento = lit("DANFE") + texto(n, "NUMERO_NF");
    p.nomeEmitente = texto(n, "RAZAO_SOCIAL_EMIT");
    p.enderecoEmitente = texto(n, "ENDERECO_EMIT") + lit(", ") + texto(n, "NUMERO_EMIT");
    p.nomeDestinatario = texto(n, "RAZAO_SOCIAL_DEST");
    p.enderecoDestinatario = texto(n, "ENDERECO_DEST") + lit(", ") + texto(n, "NUMERO_DEST");
    p.canhotoCabecalho = lit("RECEBEMOS DE ") + p.nomeEmitente +
                         lit(" OS PRODUTOS CONSTANTES DA NOTA FISCAL INDICADA ABAIXO");
    p.canhotoLinha = lit("CLIENTE: ") + p.nomeDestinatario + lit(" |  VALOR: ") +
                     dinheiro(n.value(lit("VR_NF")).toDouble());
    return p;
}

} // namespace

DanfeDocumentoXml linhasDanfeXml(const QByteArray &xml)
{
    DanfeDocumentoXml d;
    try {
        xml::XmlDocument doc = xml::loadXml(xml);
        const TXMLNfeProcType nfe = GetNfeProcBinding(doc);
        const report::Row cab = cabecalho(nfe);
        for (const TXMLDetType &det : nfe.NFe().infNFe().det().items()) {
            report::Row r = cab;
            poeItem(r, det);
            d.linhas.push_back(std::move(r));
        }
    } catch (const Error &e) {
        throw Error(lit("XML da NF-e inválido para a impressão do DANFE: ") + e.message());
    }
    if (d.linhas.empty())
        throw Error(lit("A NF-e não tem itens para a impressão do DANFE."));
    d.preparo = preparo(d.linhas.front());
    return d;
}

namespace {

VisualizadorDanfe &visualizadorInstalado()
{
    static VisualizadorDanfe visualizador;
    return visualizador;
}

} // namespace

void instalaVisualizadorDanfe(VisualizadorDanfe visualizador)
{
    visualizadorInstalado() = std::move(visualizador);
}

VisualizadorDanfe visualizadorDanfe()
{
    return visualizadorInstalado();
}

report::Document imprimeDanfeXml(const QByteArray &xml)
{
    const DanfeDocumentoXml d = linhasDanfeXml(xml);
    return imprimeDanfe(1, d.linhas, d.preparo);
}

} // namespace tarvo::nfe
