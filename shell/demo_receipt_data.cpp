#include "shell/demo_receipt_data.h"

#include "shell/demo_data.h"
#include "shell/demo_sales_data.h"

#include "framework/core/app_home.h"
#include "framework/core/errors.h"
#include "framework/db/database.h"
#include "framework/db/transaction.h"
#include "invoicing/trat_fisc_register.h"
#include "nfe/nfe_access_key.h"
#include "nfe/nfe_distribution.h"
#include "nfe/nfe_xml_signer.h"
#include "purchasing/relacionamento_prod_forn.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <algorithm>

namespace tarvo::shell {

namespace {

using namespace Qt::StringLiterals;

// Three demo products as the supplier sells them: its code, the product's own code and unit,
// and quantities at the product's purchase price, so the conference finds them equal.
struct ItemNotaDemo {
    const char *codigoFornecedor;
    int produto;
    const char *unidade;
    const char *descricao;
    const char *quantidade;
    const char *unitario;
    const char *total;
    const char *icms;
    const char *ipi;
    const char *pis;
    const char *cofins;
};

const ItemNotaDemo kItens[] = {
    {"AH-101", 1, "FD", "ARROZ TIPO 1 DEMO 5KG", "10.0000", "18.5000000000", "185.00", "33.30",
     "18.50", "3.05", "14.06"},
    {"AH-103", 3, "UN", "ACUCAR CRISTAL DEMO 2KG", "20.0000", "7.1000000000", "142.00", "25.56",
     "14.20", "2.34", "10.79"},
    {"AH-105", 5, "UN", "OLEO DE SOJA DEMO 900ML", "24.0000", "5.9000000000", "141.60", "25.49",
     "14.16", "2.34", "10.76"},
};
constexpr auto kNumeroNota = u"4521";
constexpr auto kCodigoNumerico = u"20261230";

QString itemXml(int n, const ItemNotaDemo &i)
{
    const auto l = [](const char *s) { return QString::fromLatin1(s); };
    return uR"(<det nItem="%1"><prod><cProd>%2</cProd><cEAN>SEM GTIN</cEAN><xProd>%3</xProd>)"
           uR"(<NCM>21069090</NCM><CFOP>5102</CFOP><uCom>%4</uCom><qCom>%5</qCom>)"
           uR"(<vUnCom>%6</vUnCom><vProd>%7</vProd><cEANTrib>SEM GTIN</cEANTrib>)"
           uR"(<uTrib>%4</uTrib><qTrib>%5</qTrib><vUnTrib>%6</vUnTrib><indTot>1</indTot></prod>)"
           uR"(<imposto><ICMS><ICMS00><orig>0</orig><CST>00</CST><modBC>3</modBC>)"
           uR"(<vBC>%7</vBC><pICMS>18.00</pICMS><vICMS>%8</vICMS></ICMS00></ICMS>)"
           uR"(<IPI><cEnq>999</cEnq><IPITrib><CST>50</CST><vBC>%7</vBC><pIPI>10.00</pIPI>)"
           uR"(<vIPI>%9</vIPI></IPITrib></IPI>)"
           uR"(<PIS><PISAliq><CST>01</CST><vBC>%7</vBC><pPIS>1.65</pPIS><vPIS>%10</vPIS>)"
           uR"(</PISAliq></PIS><COFINS><COFINSAliq><CST>01</CST><vBC>%7</vBC>)"
           uR"(<pCOFINS>7.60</pCOFINS><vCOFINS>%11</vCOFINS></COFINSAliq></COFINS>)"
           uR"(</imposto></det>)"_s.arg(QString::number(n), l(i.codigoFornecedor),
                                       l(i.descricao), l(i.unidade), l(i.quantidade),
                                       l(i.unitario), l(i.total), l(i.icms), l(i.ipi))
        .arg(l(i.pis), l(i.cofins));
}

// The supplier's NF-e of the three items, issued an hour ago in homologation.
QByteArray notaFornecedor(const nfe::ChaveAcessoNFe &chave, const QString &emissao)
{
    QString itens;
    int n = 0;
    for (const ItemNotaDemo &i : kItens)
        itens += itemXml(++n, i);
    return (uR"(<?xml version="1.0" encoding="UTF-8"?>)"
            uR"(<NFe xmlns="http://www.portalfiscal.inf.br/nfe"><infNFe Id="NFe%1" versao="4.00">)"
            uR"(<ide><cUF>35</cUF><cNF>%2</cNF><natOp>VENDA DE MERCADORIA</natOp><mod>55</mod>)"
            uR"(<serie>1</serie><nNF>%3</nNF><dhEmi>%4</dhEmi><tpNF>1</tpNF><idDest>1</idDest>)"
            uR"(<cMunFG>3550308</cMunFG><tpImp>1</tpImp><tpEmis>1</tpEmis><cDV>%5</cDV>)"
            uR"(<tpAmb>2</tpAmb><finNFe>1</finNFe><indFinal>0</indFinal><indPres>1</indPres>)"
            uR"(<procEmi>0</procEmi><verProc>Fornecedor Demo 1.0</verProc></ide>)"
            uR"(<emit><CNPJ>%6</CNPJ><xNome>ALIMENTOS HORIZONTE FICTICIA S.A.</xNome>)"
            uR"(<enderEmit><xLgr>RUA DOS ARMAZENS DEMO</xLgr><nro>500</nro>)"
            uR"(<xBairro>CENTRO</xBairro><cMun>3550308</cMun><xMun>SAO PAULO</xMun><UF>SP</UF>)"
            uR"(<CEP>01000000</CEP></enderEmit><IE>111222333444</IE><CRT>3</CRT></emit>)"
            uR"(<dest><CNPJ>%7</CNPJ>)"
            uR"(<xNome>NF-E EMITIDA EM AMBIENTE DE HOMOLOGACAO - SEM VALOR FISCAL</xNome>)"
            uR"(<enderDest><xLgr>RUA DA DEMONSTRACAO</xLgr><nro>1</nro><xBairro>CENTRO</xBairro>)"
            uR"(<cMun>3550308</cMun><xMun>SAO PAULO</xMun><UF>SP</UF><CEP>01000000</CEP>)"
            uR"(</enderDest><indIEDest>9</indIEDest></dest>)"_s
                .arg(chave.chave, chave.cNF, QString::fromUtf16(kNumeroNota), emissao,
                     QString::number(chave.cDV), QString::fromUtf16(DemoReceiptSupplierCnpj),
                     QString::fromUtf16(DemoBranchCnpj)) +
            itens +
            uR"(<total><ICMSTot><vBC>468.60</vBC><vICMS>84.35</vICMS><vICMSDeson>0.00</vICMSDeson>)"
            uR"(<vFCP>0.00</vFCP><vBCST>0.00</vBCST><vST>0.00</vST><vFCPST>0.00</vFCPST>)"
            uR"(<vFCPSTRet>0.00</vFCPSTRet><vProd>468.60</vProd><vFrete>0.00</vFrete>)"
            uR"(<vSeg>0.00</vSeg><vDesc>0.00</vDesc><vII>0.00</vII><vIPI>46.86</vIPI>)"
            uR"(<vIPIDevol>0.00</vIPIDevol><vPIS>7.73</vPIS><vCOFINS>35.61</vCOFINS>)"
            uR"(<vOutro>0.00</vOutro><vNF>515.46</vNF></ICMSTot></total>)"
            uR"(<transp><modFrete>9</modFrete></transp>)"
            uR"(<pag><detPag><tPag>15</tPag><vPag>515.46</vPag></detPag></pag>)"
            uR"(<infAdic><infCpl>Documento de demonstracao</infCpl></infAdic></infNFe></NFe>)"_s)
        .toUtf8();
}

// The stand-in authority's answer: authorised in homologation.
QByteArray protocolo(const QString &chave, const QString &emissao)
{
    return (u"<infProt><tpAmb>2</tpAmb><verAplic>DEMO_SEFAZ</verAplic><chNFe>"_s + chave +
            u"</chNFe><dhRecbto>"_s + emissao +
            u"</dhRecbto><nProt>135260000004521</nProt>"
            "<digVal>AAAAAAAAAAAAAAAAAAAAAAAAAAA=</digVal><cStat>100</cStat>"
            "<xMotivo>Autorizado o uso da NF-e</xMotivo></infProt>"_s)
        .toUtf8();
}

} // namespace

QString demoSupplierDocumentFile()
{
    return homePath(u"NFe/Entrada/"_s) + u"NFe-demo-"_s + QString::fromUtf16(kNumeroNota) +
           u".xml"_s;
}

void PreencheRecebimentoDemonstracao(db::Database &db, const UsuarioDemo &who)
{
    db::Transaction tx(db);
    // No CFOP register is built yet: the purchase for resale is written as the sale's are,
    // with its payable, and goes to the book of entries and the fiscal stock; it goes back to
    // the supplier as 5202.
    db.exec(u"INSERT INTO TCFO (COD_EMP, COD_CFO, COD_FISCAL, DESCRICAO, EST, ESTORNO,"
            " MOV_ESTOQUE, CONTAS, FORA_ESTADO, HAB_IMPORTACAO, HAB_EXPORTACAO, COD_FISCAL_DEVOL,"
            " LANCAMENTO_FISCAL)"
            " VALUES (?, ?, ?, 'COMPRA PARA COMERCIALIZACAO', 'E', 'N', 'S', 'S', 'N', 'N', 'N',"
            " ?, 'S')"_s,
            {who.company, QString::fromUtf16(DemoReceiptCfop).toInt(),
             QString::fromUtf16(DemoReceiptCfop), QString::fromUtf16(DemoPurchaseReturnCfop)});
    db.exec(u"INSERT INTO TCFO (COD_EMP, COD_CFO, COD_FISCAL, DESCRICAO, EST, ESTORNO,"
            " MOV_ESTOQUE, CONTAS, FORA_ESTADO, HAB_IMPORTACAO, HAB_EXPORTACAO)"
            " VALUES (?, ?, ?, ?, 'S', 'N', 'S', 'N', 'N', 'N', 'N')"_s,
            {who.company, QString::fromUtf16(DemoPurchaseReturnCfop).toInt(),
             QString::fromUtf16(DemoPurchaseReturnCfop),
             u"DEVOLUÇÃO DE COMPRA PARA COMERCIALIZAÇÃO"_s});
    // Goods a supplier sends as a bonus come into stock with no payable.
    db.exec(u"INSERT INTO TCFO (COD_EMP, COD_CFO, COD_FISCAL, DESCRICAO, EST, ESTORNO,"
            " MOV_ESTOQUE, CONTAS, FORA_ESTADO, HAB_IMPORTACAO, HAB_EXPORTACAO)"
            " VALUES (?, ?, ?, 'ENTRADA DE BONIFICACAO', 'E', 'N', 'S', 'N', 'N', 'N', 'N')"_s,
            {who.company, QString::fromUtf16(DemoBonusCfop).toInt(),
             QString::fromUtf16(DemoBonusCfop)});
    // The branch-transfer wizard moves goods from the head office to the northern branch: the
    // first customer stands for the destination, the demo supplier for the origin.
    db.exec(u"INSERT INTO CE_PARAM_TRANSF_FILIAL (COD_EMP, COD_DIV, COD_DIV_DEST, COD_DIV_NFE,"
            " TIPO_MOVTO, COD_CLI, COD_FORN, CFOP, COD_TRAT_FISC, TIPO_ESTQ, HAB_EDC_VR_UNIT,"
            " USUARIO_CAD, DATAHORA_CAD) SELECT ?, 1, 2, 1, ?, MIN(COD_CLI), ?, ?, ?, 'N', 'N', ?,"
            " ? FROM TCLIENTES WHERE COD_EMP = ?"_s,
            {who.company, DemoSaleMovement, DemoReceiptSupplier,
             QString::fromUtf16(DemoReceiptCfop), DemoInsideTreatment, who.nickname.left(30),
             db.serverDateTime(), who.company});
    for (const ItemNotaDemo &i : kItens) {
        purchasing::RelacionamentoProdForn r;
        r.empresa = who.company;
        r.filial = 1;
        r.produto = i.produto;
        r.fornecedor = DemoReceiptSupplier;
        r.codProdForn = QString::fromLatin1(i.codigoFornecedor);
        r.unidForn = r.unidProd = QString::fromLatin1(i.unidade);
        purchasing::GravaRelacionamento(db, r, true);
    }
    tx.commit();
    // The return to the supplier's treatment, through the treatments register's save.
    QVariantMap devolucao = invoicing::NovoTratamentoFiscal(who.company);
    devolucao[u"DESCRICAO"_s] = u"DEVOLUÇÃO DE COMPRA"_s;
    devolucao[u"COD_FISCAL"_s] = QString::fromUtf16(DemoPurchaseReturnCfop);
    // The supplier's invoice carried IPI: its return states the IPI given back.
    devolucao[u"DESTACA_IPI_DEVOL"_s] = u"S"_s;
    invoicing::GravaTratamentoFiscal(db, who.company, devolucao, who.nickname);
}

QString GravaNotaFornecedorDemonstracao(const QString &certificadoPfx, const QString &senha)
{
    const QString arquivo = demoSupplierDocumentFile();
    const QFileInfo info(arquivo);
    if (info.exists() || QFileInfo::exists(info.dir().filePath(u"_"_s + info.fileName())))
        return arquivo;
    const QDateTime agora = QDateTime::currentDateTime().toOffsetFromUtc(-3 * 3600);
    // An hour ago, but never before today's midnight: the invoice is the day's, and the month's
    // (on the first of the month too).
    QDateTime meiaNoite = agora;
    meiaNoite.setTime(QTime(0, 0));
    const QString emissao = std::max(agora.addSecs(-3600), meiaNoite).toString(Qt::ISODate);
    const QDate dia = agora.date();
    const nfe::ChaveAcessoNFe chave = nfe::MontaChaveAcessoNFe(
        u"35"_s, QString::number(dia.year() % 100).rightJustified(2, u'0'),
        QString::number(dia.month()).rightJustified(2, u'0'),
        QString::fromUtf16(DemoReceiptSupplierCnpj), u"55"_s, u"1"_s,
        QString::fromUtf16(kNumeroNota), u"1"_s, QString::fromUtf16(kCodigoNumerico));
    const QByteArray assinado = nfe::AssinaElementoXml(notaFornecedor(chave, emissao), u"infNFe"_s,
                                                       certificadoPfx, senha);
    const QByteArray documento =
        nfe::MontaNFeProc(assinado, protocolo(chave.chave, agora.toString(Qt::ISODate)));
    if (!QDir().mkpath(info.path()))
        throw Error(u"Não foi possível criar a pasta %1."_s.arg(info.path()));
    QSaveFile out(arquivo);
    if (!out.open(QIODevice::WriteOnly) || out.write(documento) != documento.size() ||
        !out.commit())
        throw Error(u"Não foi possível gravar o arquivo %1."_s.arg(arquivo));
    return arquivo;
}

} // namespace tarvo::shell
