#pragma once

// How the unit labels of a storage unit are read from a manufacturer's box: the choice of the
// reading (the lot's supplier and the product's manufacturer decide), the three GS1-128 scans
// of a box, and the decoding of a manufacturer's own label by its registered layout. Nothing
// here touches the database; the scans are outside input and every reader here is bounded by
// the text it is given.

#include <QDate>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <array>
#include <optional>

namespace tarvo::barcode {

// ProcessoLeituraUA: 0 typed, weighed or standard labels; 1 three GS1-128 scans; 2 the
// manufacturer's own label.
enum class ProcessoLeituraUA { Normal = 0, Gs1 = 1, Personalizado = 2 };

// Supplier type "1": GS1-128; "2": its manufacturers decide (without a product: their own
// label); anything else typed. Manufacturer type 1 GS1-128, 2 or 3 their own label, else typed.
ProcessoLeituraUA DefineProcessoLeitura(const QString &tipoFornecedor, int codProd,
                                        int tipoFabricante);

// The longest scan or manufacturer label kept (the columns of the reading records).
inline constexpr int kTamanhoMaximoLeituraUA = 255;

// Where a scan of a box goes: 0, 1 or 2; -1 when it repeats a filled box ("Código de Barras já
// Registrado! Refaça o processo."), -2 when the three are filled (ignored).
int CaixaParaLeituraGs1(const std::array<QString, 3> &caixas, const QString &leitura);
inline const QString kMsgLeituraGs1Repetida =
    QStringLiteral("Código de Barras já Registrado! Refaça o processo.");

// The three scans in the reader's order of their first identifier: 00, 01, 11, 15, 30, 31nn,
// 33nn, 703n, 10, 37, then any other; scans of one rank keep their order.
std::array<QString, 3> PRC_ERP_CODEBAR_ORDENA_GS1(const QString &PCODBAR1, const QString &PCODBAR2,
                                                  const QString &PCODBAR3);

// A unit label made of the parsed scans ("cbGTIN;…|cbPESO_LIQ;…|…").
struct DadosLeituraGs1 {
    QString gtin;
    std::optional<double> pesoLiq; // the label's quantity
    std::optional<double> pesoBrt;
    QDate fabricacao;
    QDate validade;
    QString loteForn; // the fabrication date "yyMMdd" when the scans carry no lot
    QString recusa;   // a value that does not convert
};
DadosLeituraGs1 PreencheEtiquetaGS1(const QStringList &lidos);

// A YYMMDD date of a GS1 field, in the 2000s; invalid when it is not one.
QDate DataGs1(QStringView yymmdd);

// The layout of a manufacturer's own label (CE_FABRICANTE_ETIQ_PERSONALIZADA): positions from 1,
// an _INI below 1 meaning the label does not carry the field.
struct LayoutEtiquetaCustom {
    int idPerson = 0;
    int codFabric = 0;
    int tamEtiq = 0;
    QString dtFabricFormato;
    int dtFabricIni = 0, dtFabricFim = 0;
    QString dtValidFormato;
    int dtValidIni = 0, dtValidFim = 0;
    int loteFornIni = 0, loteFornFim = 0;
    QString pesoLiqFormato;
    int pesoLiqIni = 0, pesoLiqFim = 0;
    QString pesoBrtFormato;
    int pesoBrtIni = 0, pesoBrtFim = 0;
    int eanProdutoIni = 0, eanProdutoFim = 0;
};

// A date cut from a label by its pattern of "DD", "MM" and "AAAA" or "AA" ("20" put before a
// two-digit year); invalid when the text is not such a date.
QDate LeDataPadrao(QStringView valor, QStringView padrao);

// A weight cut from a label: the pattern's digits after its "," are the decimals, counted from
// the value's right end ("0,000" makes "1250" 1,250; "00,00" makes "125" 1,25). Digits only;
// none when the text is not a number.
std::optional<double> LePesoPadrao(QStringView valor, QStringView padrao);

// What a manufacturer's label gives. A field without a value is left for the clerk: `completar`
// when one of fabrication, validity, net weight or product code is missing.
struct LeituraEtiquetaCustom {
    std::optional<QDate> fabricacao;
    std::optional<QDate> validade;
    std::optional<QString> loteForn;
    std::optional<double> pesoLiq;
    std::optional<double> pesoBrt;
    std::optional<QString> eanProduto;
    bool completar = false;
    QString recusa; // "Leitura Inválida para <campo>!\r…"
};
LeituraEtiquetaCustom DecodificaEtiquetaCustom(const LayoutEtiquetaCustom &layout, QStringView leitura);

// A unit label from the scale: the tares counted when above 0; with the tolerance check the
// weight against PESO_BRUTO × PE_QTD of the product, PERC_TOLERANCIA_MAX above and
// PERC_TOLERANCIA_FC below; the quantity is the net weight ('U') or the product's PE_QTD.
struct CapturaUA {
    double peso = 0;
    double tara = 0;
    double taraInterna = 0;
    bool qtdPorPeso = false;
    bool validaTolerancia = false;
    double pesoBrutoProduto = 0;
    double peQtd = 0;
    double percTolMax = 0;
    double percTolMin = 0;
};
struct ResultadoCapturaUA {
    double qtd = 0;
    double peso = 0;
    double tara = 0;
    double taraInterna = 0;
    QString recusa;
    QString tipo = QStringLiteral("I");
};
ResultadoCapturaUA CalculaCapturaUA(const CapturaUA &c);

} // namespace tarvo::barcode
