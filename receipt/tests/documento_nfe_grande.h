#pragma once

// A supplier's NF-e of many items over a catalogue of many products, for the statement-plan
// guard and the benchmark: item i (from 1) is product i, found by the supplier relation (the
// first `relacoes` products), else by its bar code, its auxiliary code or its description in
// turn. The document is not signed here.

#include "framework/db/database.h"
#include "framework/db/transaction.h"
#include "framework/db/value_slices.h"

#include <QByteArray>
#include <QString>
#include <QVariantList>

namespace tarvo::receipt::testing {

inline QString codigoBarrasGrande(int i)
{
    return QStringLiteral("2%1").arg(i, 12, 10, QLatin1Char('0'));
}

// Products 1..produtos of company 1 in units of "UN" with a box of 12, and the supplier 10's
// relation in boxes for the first `relacoes`.
inline void SemeiaCatalogoEntrada(db::Database &db, int produtos, int relacoes)
{
    db::Transaction tx(db);
    constexpr int porComando = 200;
    for (int de = 1; de <= produtos; de += porComando) {
        QStringList linhas;
        QVariantList valores;
        for (int i = de; i < de + porComando && i <= produtos; ++i) {
            linhas << QStringLiteral("(1, ?, ?, 'UN', 'CX', 12, ?, ?)");
            valores << i << QStringLiteral("PRODUTO %1").arg(i, 5, 10, QLatin1Char('0'))
                    << (i % 3 == 1 ? QVariant(codigoBarrasGrande(i)) : QVariant())
                    << (i % 3 == 2 ? QVariant(QStringLiteral("P%1").arg(i)) : QVariant());
        }
        db.exec(QStringLiteral("INSERT INTO CE_PRODUTOS (COD_EMP, COD_PROD, DESCRICAO, UNID, "
                               "PE_UNID, PE_QTD, PROCODBAR, COD_AUX) VALUES ") +
                    linhas.join(QStringLiteral(", ")),
                valores);
    }
    for (int i = 1; i <= relacoes; ++i)
        db.exec(QStringLiteral("INSERT INTO CC_REL_PROD_FORN (COD_EMP, COD_DIV, COD_PROD, COD_FORN,"
                               " COD_PROD_FORN, UNID_FORN, UNID_PROD) VALUES (1, 1, ?, 10, ?, "
                               "'CX', 'CX')"),
                {i, QStringLiteral("P%1").arg(i)});
    tx.commit();
}

// The NF-e of `itens` items issued at `dhEmi` by supplier 12345678000195 to `destino`.
inline QByteArray NFeDeItens(int itens, const QString &dhEmi, const QString &destino)
{
    QString dets;
    for (int i = 1; i <= itens; ++i) {
        const bool relacao = i % 4 == 0;
        const QString ean = i % 3 == 1 ? codigoBarrasGrande(i) : QStringLiteral("SEM GTIN");
        dets += QStringLiteral(
                    "<det nItem=\"%1\"><prod><cProd>P%1</cProd><cEAN>%2</cEAN><xProd>PRODUTO "
                    "%3</xProd><NCM>10063021</NCM><CFOP>5102</CFOP><uCom>%4</uCom>"
                    "<qCom>2.0000</qCom><vUnCom>12.0000000000</vUnCom><vProd>24.00</vProd>"
                    "<cEANTrib>%2</cEANTrib><uTrib>UN</uTrib><qTrib>2.0000</qTrib>"
                    "<vUnTrib>12.0000000000</vUnTrib><indTot>1</indTot><xPed>%1</xPed>"
                    "</prod><imposto><ICMS><ICMS00><orig>0</orig><CST>00</CST><modBC>3</modBC>"
                    "<vBC>24.00</vBC><pICMS>18.00</pICMS><vICMS>4.32</vICMS></ICMS00></ICMS>"
                    "<PIS><PISNT><CST>07</CST></PISNT></PIS><COFINS><COFINSNT><CST>07</CST>"
                    "</COFINSNT></COFINS></imposto></det>")
                    .arg(i)
                    .arg(ean, QStringLiteral("%1").arg(i, 5, 10, QLatin1Char('0')),
                         relacao ? QStringLiteral("CX") : QStringLiteral("UN"));
    }
    const QString total = QString::number(24 * itens) + QStringLiteral(".00");
    const QString icms = QString::number(4.32 * itens, 'f', 2);
    return (QStringLiteral(
                "<?xml version=\"1.0\" encoding=\"UTF-8\"?><NFe "
                "xmlns=\"http://www.portalfiscal.inf.br/nfe\"><infNFe "
                "Id=\"NFe35261212345678000195550010000009991403020101\" versao=\"4.00\"><ide>"
                "<cUF>35</cUF><cNF>40302010</cNF><natOp>VENDA DE MERCADORIA</natOp><mod>55</mod>"
                "<serie>1</serie><nNF>999</nNF><dhEmi>%1</dhEmi><tpNF>1</tpNF><idDest>1</idDest>"
                "<cMunFG>3550308</cMunFG><tpImp>1</tpImp><tpEmis>1</tpEmis><cDV>1</cDV>"
                "<tpAmb>2</tpAmb><finNFe>1</finNFe><indFinal>0</indFinal><indPres>1</indPres>"
                "<procEmi>0</procEmi><verProc>Fornecedor 1.0</verProc></ide><emit>"
                "<CNPJ>12345678000195</CNPJ><xNome>FORNECEDOR DE ALIMENTOS LTDA</xNome>"
                "<enderEmit><xLgr>RUA DAS FLORES</xLgr><nro>100</nro><xBairro>CENTRO</xBairro>"
                "<cMun>3550308</cMun><xMun>SAO PAULO</xMun><UF>SP</UF><CEP>01001000</CEP>"
                "</enderEmit><IE>111222333444</IE><CRT>3</CRT></emit><dest><CNPJ>%2</CNPJ>"
                "<xNome>NF-E EMITIDA EM AMBIENTE DE HOMOLOGACAO - SEM VALOR FISCAL</xNome>"
                "<enderDest><xLgr>AVENIDA BRASIL</xLgr><nro>2000</nro><xBairro>JARDIM</xBairro>"
                "<cMun>3509502</cMun><xMun>CAMPINAS</xMun><UF>SP</UF></enderDest>"
                "<indIEDest>9</indIEDest></dest>") +
            dets +
            QStringLiteral(
                "<total><ICMSTot><vBC>%1</vBC><vICMS>%2</vICMS><vICMSDeson>0.00</vICMSDeson>"
                "<vFCP>0.00</vFCP><vBCST>0.00</vBCST><vST>0.00</vST><vFCPST>0.00</vFCPST>"
                "<vFCPSTRet>0.00</vFCPSTRet><vProd>%1</vProd><vFrete>0.00</vFrete>"
                "<vSeg>0.00</vSeg><vDesc>0.00</vDesc><vII>0.00</vII><vIPI>0.00</vIPI>"
                "<vIPIDevol>0.00</vIPIDevol><vPIS>0.00</vPIS><vCOFINS>0.00</vCOFINS>"
                "<vOutro>0.00</vOutro><vNF>%1</vNF></ICMSTot></total><transp>"
                "<modFrete>9</modFrete></transp><pag><detPag><tPag>15</tPag><vPag>%1</vPag>"
                "</detPag></pag></infNFe></NFe>")
                .arg(total, icms))
        .arg(dhEmi, destino)
        .toUtf8();
}

} // namespace tarvo::receipt::testing
