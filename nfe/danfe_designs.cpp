#include "nfe/danfe_designs.h"

#include "framework/core/errors.h"
#include "framework/core/format_float.h"
#include "framework/report/pdf_output.h"
#include "framework/report/text_metrics.h"

#include <QDateTime>

#include <map>
#include <memory>
#include <utility>

namespace tarvo::nfe {

using report::Align;
using report::Band;
using report::BandReport;
using report::Font;
using report::Row;

namespace {

constexpr double kPol = 25.4;      // the designs' heights are kept in inches, as they were drawn
constexpr double kLargura = 197.3; // A4 portrait inside 6.35 mm margins
const QString kMoeda = QStringLiteral("#,0.00;-#,0.00");
const QString kQtd = QStringLiteral("#,0.000;-#,0.000");
const QString kUnit4 = QStringLiteral("#,0.0000;-#,0.0000");

Font fonte(double pontos, bool negrito = false)
{
    Font f;
    f.family = QStringLiteral("DejaVu Sans");
    f.pointSize = pontos;
    f.bold = negrito;
    return f;
}

// The font made smaller, a quarter point at a time, until the text fits the width.
Font cabeEm(const QString &t, Font f, double largura, double minimo = 4)
{
    while (f.pointSize > minimo && report::textWidthMm(t, f) > largura)
        f.pointSize -= 0.25;
    return f;
}

QString texto(const Row &r, const char *campo)
{
    return r.value(QString::fromLatin1(campo)).toString().trimmed();
}

// The freight mode as the DANFE shows it: its code with its short text; an unknown code as it
// stands.
QString modalidadeFrete(const QString &codigo)
{
    static const std::pair<const char *, const char *> textos[] = {
        {"0", "0-Remetente (CIF)"},   {"1", "1-Destinatário (FOB)"},   {"2", "2-Terceiros"},
        {"3", "3-Próprio Remetente"}, {"4", "4-Próprio Destinatário"}, {"9", "9-Sem Frete"}};
    for (const auto &[c, t] : textos)
        if (codigo == QLatin1String(c))
            return QString::fromUtf8(t);
    return codigo;
}

QString dinheiro(const Row &r, const char *campo, const QString &mascara = kMoeda)
{
    const QVariant v = r.value(QString::fromLatin1(campo));
    return v.isNull() ? QString() : formatFloat(mascara, v.toDouble());
}

QString data(const Row &r, const char *campo, const QString &formato)
{
    const QVariant v = r.value(QString::fromLatin1(campo));
    if (v.isNull())
        return QString();
    QDate d = v.toDate();
    if (!d.isValid())
        d = v.toDateTime().date();
    return d.isValid() ? d.toString(formato) : v.toString();
}

// The authorisation's date and time, as the authority recorded it in the issuer's zone.
QString dataHoraProtocolo(const Row &r, const char *campo)
{
    const QVariant v = r.value(QString::fromLatin1(campo));
    if (v.isNull())
        return QString();
    const QDateTime quando = v.toDateTime();
    return quando.isValid() ? quando.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss")) : v.toString();
}

struct Coluna {
    QString titulo;
    QString campo;
    double largura;
    QString mascara;
    Align align = Align::Left;
    QString nome;
};

// How a design differs from design 1.
struct Variante {
    int tipo = 1;
    bool issqn = true;
    bool legendaContingencia = true;
    bool descricaoMemo = true; // design 1 and 9 follow DANFE_QUEBRA_LINHA_PRODUTO
    bool linhaLote = true;     // LOTE_CODEBAR under the description
    bool colunaEncaix = true;  // the pack column (hidden unless the item has one)
    bool sombreado = false;    // alternate rows shaded
    bool alturaPorInf = false; // designs 3, 6, 7: the row grows by the lines of INF_ADC_ITEM
    int limiteLinha = 48;
    double fonteCabecalho = 8;
    double fonteItem = 6;
    double fonteCodigo = 6;
    double fonteDescricao = 6;
    double fonteQtd = 6;
    double fonteUnit = 6;
    QString mascaraUnit = kMoeda;
    QString tituloCodigo = QStringLiteral("PRODUTO");
    QString tituloBase = QStringLiteral("B.CALC. ICMS");
    QString tituloUnidade = QStringLiteral("UN");
    QString tituloQtd = QStringLiteral("QUANTIDADE");
    QString tituloUnit = QStringLiteral("VR UNIT");
    QString tituloTotal = QStringLiteral("VALOR TOTAL");
    QString tituloIcms = QStringLiteral("VR ICMS");
    QString tituloIpi = QStringLiteral("VR IPI");
    QString tituloAliquotas = QStringLiteral("ALIQ");
    QString campoLote = QStringLiteral("LOTE_CODEBAR"); // the line under the information
    QString mascaraAliquota = kMoeda;
    // Design 2 (landscape) captions.
    bool paisagem = false;
    QString tituloNatureza = QStringLiteral("NATUREZA DA OPERAÇÃO");
    QString tituloDestinatario = QStringLiteral("DESTINATÁRIO / REMETENTE");
    QString tituloCnpjDest = QStringLiteral("C.N.P.J./C.P.F.");
    QString tituloDataSaida = QStringLiteral("DATA DE ENTRADA/SAÍDA");
    QString tituloBaseSt = QStringLiteral("BASE DE CALCULO ICMS ST");
    QString tituloValorSt = QStringLiteral("VALOR DO ICMS SUBST.");
    QString tituloPesoLiq = QStringLiteral("PESO LIQUIDO");
    bool caixas = false; // design 6
    bool lotes = false;  // design 7
    // Landscape spreads the portrait coordinates by this factor: the room a text really has.
    double escala = 1;
    std::vector<Coluna> colunas; // the item columns, as wide as the note's texts ask
};

Variante varianteDe(int tipo)
{
    Variante v;
    v.tipo = tipo;
    switch (tipo) {
    case 1:
        break;
    case 2:
        v.paisagem = true;
        v.linhaLote = false;
        v.descricaoMemo = false;
        v.alturaPorInf = true;
        v.limiteLinha = 57;
        v.colunaEncaix = false;
        v.tituloUnidade = QStringLiteral("UNID");
        v.tituloUnit = QStringLiteral("VALOR UNIT");
        v.tituloBase = QStringLiteral("B CALC ICMS");
        v.tituloIcms = QStringLiteral("VALOR ICMS");
        v.tituloIpi = QStringLiteral("VALOR IPI");
        v.tituloAliquotas = QStringLiteral("ALIQUOTAS");
        v.mascaraAliquota = QStringLiteral("0.00");
        v.tituloNatureza = QStringLiteral("NAT. DA OPERAÇÃO");
        v.tituloDestinatario = QStringLiteral("DESTINATÁRIO/REMETENTE");
        v.tituloCnpjDest = QStringLiteral("CNPJ/CPF");
        v.tituloDataSaida = QStringLiteral("DATA DE SAÍDA/ENTRADA");
        v.tituloBaseSt = QStringLiteral("BASE DE CÁLCULO DO ICMS SUBSTITUIÇÃO");
        v.tituloValorSt = QStringLiteral("VALOR DO ICMS SUBSTITUIÇÃO");
        v.tituloPesoLiq = QStringLiteral("PESO LÍQUIDO");
        break;
    case 4:
        v.tituloQtd = QStringLiteral("QTD");
        v.tituloTotal = QStringLiteral("VR TOTAL");
        v.tituloBase = QStringLiteral("BC ICMS");
        v.tituloAliquotas = QStringLiteral("ALIQ.");
        v.colunaEncaix = false;
        v.campoLote = QStringLiteral("LOTE_VALIDADE");
        break;
    case 8:
        v.tituloQtd = QStringLiteral("QUANT");
        v.tituloUnit = QStringLiteral("VALOR UNIT");
        v.tituloBase = QStringLiteral("B.CÁLC ICMS");
        v.tituloIcms = QStringLiteral("VALOR ICMS");
        v.tituloIpi = QStringLiteral("VALOR IPI");
        v.tituloAliquotas = QStringLiteral("ALIQUOTAS ICMS  IPI");
        v.fonteDescricao = 7;
        v.linhaLote = false;
        v.colunaEncaix = false;
        break;
    case 3:
        v.issqn = false;
        v.linhaLote = false;
        v.descricaoMemo = false;
        v.alturaPorInf = true;
        v.limiteLinha = 46;
        v.colunaEncaix = false;
        break;
    case 5:
    case 6:
    case 7:
        v.fonteCabecalho = 10;
        v.tituloCodigo = QStringLiteral("CÓDIGO");
        v.tituloBase = QStringLiteral("B.C. ICMS");
        v.tituloAliquotas = QStringLiteral("ALIQUOTAS");
        v.fonteDescricao = 7;
        v.fonteQtd = 7;
        v.mascaraUnit = kUnit4;
        v.sombreado = true;
        v.legendaContingencia = false;
        v.colunaEncaix = false;
        v.linhaLote = false;
        v.descricaoMemo = tipo == 5;
        v.alturaPorInf = tipo != 5;
        v.caixas = tipo == 6;
        v.lotes = tipo == 7;
        break;
    case 9:
        v.fonteCodigo = 8;
        v.fonteQtd = 9;
        v.fonteUnit = 8;
        v.fonteItem = 7;
        v.fonteDescricao = 7;
        break;
    default:
        throw Error(QStringLiteral("Modelo de DANFE %1 ainda não disponível.").arg(tipo));
    }
    return v;
}

// A captioned box: caption in 5 points at the top, the value under it.
void campo(Band &b, const Variante &v, double x, double y, double w, double h,
           const QString &titulo, const QString &valor, double pontos = 8,
           Align align = Align::Left, bool negrito = false)
{
    b.box(x, y, w, h, 0.15);
    b.text(x + 0.6, y + 0.2, titulo, cabeEm(titulo, fonte(5), (w - 1.2) * v.escala));
    if (!valor.isEmpty())
        b.text(x + 0.6, y + h - 4.0, valor,
               cabeEm(valor, fonte(pontos, negrito), (w - 1.2) * v.escala), align, w - 1.2);
}

void secao(Band &b, double y, const QString &titulo)
{
    b.text(0, y, titulo, fonte(6, true));
}

// The item columns; the two rates close the row under one caption.
std::vector<Coluna> colunasDe(const Variante &v)
{
    const Align d = Align::Right;
    const QString nada;
    auto col = [](const QString &titulo, const char *campo, double largura, const QString &mascara,
                  Align align, const char *nome = "") {
        return Coluna{titulo, QString::fromLatin1(campo), largura, mascara,
                      align,  QString::fromLatin1(nome)};
    };
    std::vector<Coluna> c;
    const bool ean = v.tipo == 8;
    const bool st = v.tipo == 4;
    c.push_back(col(v.tituloCodigo, "PRODUTO", ean ? 17 : 14, nada, Align::Left, "codigo"));
    if (ean)
        c.push_back(col(QStringLiteral("CÓDIGO DE BARRAS"), "PROCODBAR", 17, nada, Align::Left));
    double descricao = 63.5;
    if (st)
        descricao -= 24;
    if (ean)
        descricao = 1.7916 * kPol;
    c.push_back(col(QStringLiteral("DESCRIÇÃO DOS PRODUTOS/SERVIÇOS"), "DESCRICAO", descricao, nada,
                    Align::Left, "descricao"));
    c.push_back(col(QStringLiteral("NCM/SH"), "NCM_SH", ean ? 11 : 12, nada, Align::Center));
    c.push_back(col(QStringLiteral("CST"), "SIT_TRIB", 7, nada, Align::Center));
    c.push_back(col(QStringLiteral("CFOP"), "CFOP_IT", 8, nada, Align::Center));
    c.push_back(col(v.tituloUnidade, "uCOM", 7, nada, Align::Center));
    c.push_back(col(v.tituloQtd, "qCOM", ean ? 13 : 14, kQtd, d, "qtd"));
    c.push_back(col(v.tituloUnit, "vUNCOM", ean ? 13 : 14, v.mascaraUnit, d, "unit"));
    c.push_back(col(v.tituloTotal, "VR_TOTAL", 14, kMoeda, d));
    c.push_back(col(v.tituloBase, "VR_LV_BASE_CALC_ICMS_IT", 13, kMoeda, d));
    c.push_back(col(v.tituloIcms, "VR_LV_ICMS_IT", 11, kMoeda, d));
    if (st) {
        c.push_back(col(QStringLiteral("BC ICMS ST"), "BC_ICMS_ST_IT", 12, kMoeda, d));
        c.push_back(col(QStringLiteral("VR ICMS ST"), "VR_ICMS_ST_IT", 12, kMoeda, d));
    }
    c.push_back(col(v.tituloIpi, "VR_IPI", ean ? 8 : 10, kMoeda, d));
    c.push_back(col(QStringLiteral("ICMS"), "ICMS_IT", ean ? 7 : 5, v.mascaraAliquota, d));
    double usado = 0;
    for (const Coluna &x : c)
        usado += x.largura;
    c.push_back(col(QStringLiteral("IPI"), "PERC_IPI", kLargura - usado, v.mascaraAliquota, d));
    return c;
}

constexpr double kDescricaoLarga = 2.4983 * kPol;
constexpr double kDescricaoEstreita = 1.8 * kPol;
// A field's 0.5 mm inset on each side and a gap before the next column's text.
constexpr double kFolga = 1.6;

Font fonteColuna(const Variante &v, const Coluna &c, const DanfePreparo &p)
{
    if (c.nome == QLatin1String("codigo"))
        return fonte(v.fonteCodigo);
    if (c.nome == QLatin1String("qtd"))
        return fonte(v.fonteQtd, v.tipo == 3 && p.negritoQtd);
    if (c.nome == QLatin1String("unit"))
        return fonte(v.fonteUnit, v.tipo == 3 && p.negritoVlrUnit);
    if (c.nome == QLatin1String("descricao"))
        return fonte(v.fonteDescricao, v.tipo == 3 && p.negritoDescricao);
    return fonte(v.fonteItem);
}

// The column's text of a row, as the band prints it.
QString textoColuna(const Coluna &c, const Row &r)
{
    const QVariant x = r.value(c.campo);
    if (x.isNull())
        return QString();
    if (!c.mascara.isEmpty() && x.canConvert<double>() && x.typeId() != QMetaType::QString)
        return formatFloat(c.mascara, x.toDouble());
    return x.toString();
}

// Each column as wide as its caption and the widest of the note's texts in it ask (a code past
// 14 digits wraps in its column), the design's width where that is more. The description takes
// the rest; when that leaves it narrower than its texts, the other columns give up their spare
// room, down to what their texts need.
std::vector<Coluna> colunasDaNota(const Variante &v, const DanfePreparo &p,
                                  const std::vector<Row> &linhas)
{
    std::vector<Coluna> c = colunasDe(v);
    const Font titulo = fonte(5);
    std::vector<double> precisa(c.size(), 0.0);
    std::size_t descricao = 0;
    double outras = 0;
    for (std::size_t i = 0; i < c.size(); ++i) {
        Coluna &x = c[i];
        const Font f = fonteColuna(v, x, p);
        double maior = 0;
        for (const Row &r : linhas)
            maior = std::max(maior, report::textWidthMm(textoColuna(x, r), f) + kFolga);
        if (x.nome == QLatin1String("descricao")) {
            descricao = i;
            precisa[i] = std::min(maior / v.escala, x.largura);
            continue;
        }
        maior = std::max(maior, report::textWidthMm(x.titulo, titulo) + 1.0);
        if (x.nome == QLatin1String("codigo"))
            maior = std::min(maior, report::textWidthMm(QString(14, u'0'), f) + kFolga);
        precisa[i] = maior / v.escala;
        x.largura = std::max(x.largura, precisa[i]);
    }
    // The two rates share one caption.
    const Font fa = fonte(v.tipo == 8 ? 4 : 5);
    const double aliquotas = (report::textWidthMm(v.tituloAliquotas, fa) + 1.0) / v.escala;
    const double juntas = c.back().largura + c[c.size() - 2].largura;
    if (juntas < aliquotas) {
        c.back().largura += aliquotas - juntas;
        precisa.back() += aliquotas - juntas;
    }
    double sobra = 0;
    for (std::size_t i = 0; i < c.size(); ++i)
        if (i != descricao) {
            outras += c[i].largura;
            sobra += c[i].largura - precisa[i];
        }
    const double falta = precisa[descricao] - (kLargura - outras);
    if (falta > 0 && sobra > 0) {
        const double parte = std::min(1.0, falta / sobra);
        for (std::size_t i = 0; i < c.size(); ++i)
            if (i != descricao) {
                const double cede = (c[i].largura - precisa[i]) * parte;
                c[i].largura -= cede;
                outras -= cede;
            }
    }
    c[descricao].largura = kLargura - outras;
    return c;
}

void titulosColunas(Band &b, double y, const Variante &v)
{
    secao(b, y, QStringLiteral("DADOS DO PRODUTO/SERVIÇO"));
    double x = 0;
    const std::vector<Coluna> &colunas = v.colunas;
    for (std::size_t i = 0; i < colunas.size(); ++i) {
        const Coluna &c = colunas[i];
        b.box(x, y + 3, c.largura, 6, 0.15);
        const std::size_t taxas = colunas.size() - 2;
        if (i == taxas) // the two rates share one caption
            b.text(x, y + 3.3, v.tituloAliquotas, fonte(v.tipo == 8 ? 4 : 5), Align::Center,
                   c.largura + colunas[taxas + 1].largura);
        b.text(x, i >= taxas ? y + 5.8 : y + 4.6, c.titulo,
               cabeEm(c.titulo, fonte(5), (c.largura - 0.6) * v.escala), Align::Center, c.largura);
        x += c.largura;
    }
}

// Issuer, DANFE box, access key, nature and protocol, registration numbers: 47 mm from `y`,
// shared by the title and by the header of the following pages.
void blocoEmitente(Band &b, double y, const Row &n, const DanfePreparo &p, const Variante &v)
{
    b.box(0, y, 85, 32, 0.15);
    if (!p.ocultaEmitente) {
        if (!p.logo.isNull())
            b.image(1, y + 1, 25.4, 25.4, p.logo);
        const double xt = p.logo.isNull() ? 2 : 28;
        b.textBlock(xt, y + 1, 84 - xt, p.nomeEmitente, fonte(12, true));
        const double fc = v.fonteCabecalho == 10 ? 7.5 : 7;
        b.textBlock(xt, y + 12, 84 - xt, p.enderecoEmitente, fonte(fc));
        b.text(xt, y + 19,
               texto(n, "BAIRRO_EMIT") + QStringLiteral(" - ") + texto(n, "CIDADE_EMIT"),
               fonte(fc));
        b.text(xt, y + 23,
               QStringLiteral("Fone: ") + texto(n, "TELEFONE_EMIT") + QStringLiteral("  CEP: ") +
                   texto(n, "CEP_EMIT"),
               fonte(fc));
    }
    // DANFE box
    b.box(85, y, 35, 32, 0.15);
    b.text(85, y + 0.5, QStringLiteral("DANFE"), fonte(12, true), Align::Center, 35);
    if (v.paisagem) {
        b.text(85, y + 6, QStringLiteral("DOCUMENTO AUXILIAR DE"), fonte(6), Align::Center, 35);
        b.text(85, y + 9, QStringLiteral("NOTA FISCAL ELETRÔNICA"), fonte(6), Align::Center, 35);
    } else {
        b.text(85, y + 6, QStringLiteral("Documento Auxiliar"), fonte(7), Align::Center, 35);
        b.text(85, y + 9, QStringLiteral("da Nota Fiscal"), fonte(7), Align::Center, 35);
        b.text(85, y + 12, QStringLiteral("Eletrônica"), fonte(7), Align::Center, 35);
    }
    b.text(87, y + 16, QStringLiteral("0-ENTRADA"), fonte(6));
    b.text(87, y + 19, QStringLiteral("1-SAÍDA"), fonte(6));
    b.box(108, y + 16, 7, 6, 0.15);
    b.text(108, y + 16.8, texto(n, "NFE_TIPO_ENTSAI"), fonte(10, true), Align::Center, 7);
    b.text(86, y + 23, QStringLiteral("Nº ") + texto(n, "nNF"), fonte(8, true));
    b.text(86, y + 26, QStringLiteral("SÉRIE ") + texto(n, "SERIE"), fonte(8, true));
    b.pageNumber(86, y + 29, 33, QStringLiteral("FOLHA %1 de %2"), Align::Left, fonte(7, true));
    // Access key
    b.box(120, y, kLargura - 120, 32, 0.15);
    b.barcode(123, y + 1, 71, 11, report::BarcodeType::Code128, texto(n, "NFE_CHAVEACESSO"));
    b.elements().back().element.barcodeText = false; // the key prints grouped below
    b.text(121, y + 13, QStringLiteral("CHAVE DE ACESSO"), fonte(5));
    // All 44 digits in groups of four inside the box, in a smaller font when 8 points are wider.
    const QString chave = texto(n, "NFE_CHAVEACESSO_2");
    b.text(121, y + 15.5, chave, cabeEm(chave, fonte(8, true), (kLargura - 123) * v.escala),
           Align::Center, kLargura - 122);
    if (p.contingencia) {
        b.barcode(123, y + 20, 71, 11, report::BarcodeType::Code128, texto(n, "NFE_CODBARRA_CONT"));
        b.elements().back().element.barcodeText = false;
    } else {
        b.text(121, y + 21, QStringLiteral("Consulte a Autenticidade na SEFAZ Autorizadora ou no"),
               fonte(7), Align::Center, kLargura - 122);
        b.text(121, y + 25, QStringLiteral("Portal Nacional da NF-e www.nfe.fazenda.gov.br/portal"),
               fonte(7), Align::Center, kLargura - 122);
    }
    const double fh = v.fonteCabecalho;
    campo(b, v, 0, y + 32, 120, 7.5, v.tituloNatureza, texto(n, "DESCRICAO_CFOP"), fh);
    const QString protocolo = p.contingencia ? texto(n, "NFE_CODBARRA_CONT")
                                             : texto(n, "NFE_PROTOCOLO_NFE") + u' ' +
                                                   dataHoraProtocolo(n, "NFE_DATA_PROTOCOLO_NFE");
    campo(b, v, 120, y + 32, kLargura - 120, 7.5, p.tituloProtocolo, protocolo.trimmed(), fh,
          Align::Center);
    campo(b, v, 0, y + 39.5, 65, 7.5, QStringLiteral("INSCRIÇÃO ESTADUAL"), texto(n, "IE_EMIT"),
          fh);
    campo(b, v, 65, y + 39.5, 65, 7.5, QStringLiteral("INSC.EST. DO SUBST. TRIBUTÁRIO"),
          texto(n, "IE_ST_EMIT"), fh);
    campo(b, v, 130, y + 39.5, kLargura - 130, 7.5, QStringLiteral("CNPJ"), texto(n, "CNPJ_EMIT"),
          fh);
}

void canhoto(Band &b, const Row &n, const DanfePreparo &p)
{
    b.box(0, 0, 160, 17, 0.15);
    b.textBlock(1, 0.5, 158, p.canhotoCabecalho, fonte(6));
    b.text(1, 4.5, p.canhotoLinha, fonte(6));
    b.line(0, 8.5, 160, 8.5, 0.15);
    b.line(40, 8.5, 40, 17, 0.15);
    b.text(0.6, 8.8, QStringLiteral("DATA DE RECEBIMENTO"), fonte(5));
    b.text(40.6, 8.8, QStringLiteral("IDENTIFICAÇÃO E ASSINATURA DO RECEPTOR"), fonte(5));
    b.box(160, 0, kLargura - 160, 17, 0.15);
    b.text(160, 1, QStringLiteral("NF-e"), fonte(10, true), Align::Center, kLargura - 160);
    b.text(161, 6.5, QStringLiteral("N° ") + texto(n, "nNF"), fonte(8, true));
    b.text(161, 11, QStringLiteral("SÉRIE: ") + texto(n, "SERIE"), fonte(8, true));
    b.line(0, 18.5, kLargura, 18.5, 0.1);
}

// Recipient, invoice, tax totals and carrier: from `y`, returns where it ends.
double blocoNota(Band &b, double y, const Row &n, const DanfePreparo &p, const Variante &v)
{
    const double fh = v.fonteCabecalho;
    const QString dd = QStringLiteral("dd/MM/yy");
    secao(b, y, v.tituloDestinatario);
    y += 3;
    campo(b, v, 0, y, 120, 7, QStringLiteral("NOME/RAZÃO SOCIAL"), p.nomeDestinatario, fh);
    campo(b, v, 120, y, 45, 7, v.tituloCnpjDest, texto(n, "CNPJ_DEST"), fh);
    campo(b, v, 165, y, kLargura - 165, 7, QStringLiteral("DATA DA EMISSÃO"),
          data(n, "DT_EMISSAO", dd), fh, Align::Center);
    y += 7;
    campo(b, v, 0, y, 95, 7, QStringLiteral("ENDEREÇO"), p.enderecoDestinatario, fh);
    campo(b, v, 95, y, 45, 7, QStringLiteral("BAIRRO/DISTRITO"), texto(n, "BAIRRO_DEST"), fh);
    campo(b, v, 140, y, 25, 7, QStringLiteral("CEP"), texto(n, "CEP_DEST"), fh);
    campo(b, v, 165, y, kLargura - 165, 7, v.tituloDataSaida,
          v.tipo != 8 || p.destacaDtSaida ? data(n, "DT_SAIDA", dd) : QString(), fh, Align::Center);
    y += 7;
    campo(b, v, 0, y, 75, 7, QStringLiteral("MUNICÍPIO"), texto(n, "CIDADE_DEST"), fh);
    campo(b, v, 75, y, 40, 7, QStringLiteral("FONE/FAX"), texto(n, "TELEFONE_DEST"), fh);
    campo(b, v, 115, y, 10, 7, QStringLiteral("UF"), texto(n, "UF_DEST"), fh, Align::Center);
    campo(b, v, 125, y, 40, 7, QStringLiteral("INSCRIÇÃO ESTADUAL"), texto(n, "IE_DEST"), fh);
    campo(b, v, 165, y, kLargura - 165, 7, QStringLiteral("HORA DE SAÍDA"),
          v.tipo != 8 || p.destacaDtSaida ? texto(n, "NFE_HR_SAIDA") : QString(), fh,
          Align::Center);
    y += 8;
    secao(b, y, QStringLiteral("FATURA"));
    y += 3;
    b.box(0, y, kLargura, 8, 0.15);
    b.textBlock(1, y + 0.5, kLargura - 2, texto(n, "NFE_DADOSFATURA"), fonte(7));
    y += 9;
    secao(b, y, QStringLiteral("CÁLCULO DO IMPOSTO"));
    y += 3;
    // The FCP, the FCP under substitution and the approximate taxes beside the ICMS and IPI, so
    // that the note's total is the sum of what the block shows.
    const double w7 = kLargura / 7;
    const char *linha1[][2] = {{"BASE DE CÁLCULO DO ICMS", "VR_LV_BASE_CALC_ICMS"},
                               {"VALOR DO ICMS", "VR_LV_ICMS"},
                               {"", "B_ICMS_SUB"},
                               {"", "VR_ICMS_SUB"},
                               {"VALOR DO FCP", "TOT_VL_FCP"},
                               {"VALOR DO FCP ST", "TOT_VL_FCP_ST"},
                               {"VALOR TOTAL DOS PRODUTOS", "VR_PRODUTOS"}};
    for (int i = 0; i < 7; ++i)
        campo(b, v, i * w7, y, w7, 7,
              i == 2   ? v.tituloBaseSt
              : i == 3 ? v.tituloValorSt
                       : QString::fromUtf8(linha1[i][0]),
              dinheiro(n, linha1[i][1]), fh, Align::Right);
    y += 7;
    const QString zero = QStringLiteral("0.00");
    const char *linha2[][2] = {
        {"VALOR DO FRETE", "VR_FRETE"},     {"VALOR DO SEGURO", "VR_SEGURO"},
        {"DESCONTO", "VR_DESCONTO_MESTRE"}, {"OUTRAS DESPESAS ACESSÓRIAS", "DESP_ACESSOR"},
        {"VALOR DO IPI", "VR_IPI_MESTRE"},  {"VALOR APROX. DOS TRIBUTOS", "TOT_TRIB_LEI_TRANSP"},
        {"VALOR TOTAL DA NOTA", "VR_NF"}};
    for (int i = 0; i < 7; ++i)
        campo(b, v, i * w7, y, w7, 7, QString::fromUtf8(linha2[i][0]),
              dinheiro(n, linha2[i][1], i < 3 ? zero : kMoeda), fh, Align::Right, i == 6);
    y += 8;
    secao(b, y, QStringLiteral("TRANSPORTADOR/VOLUMES TRANSPORTADOS"));
    y += 3;
    campo(b, v, 0, y, 70, 7, QStringLiteral("RAZÃO SOCIAL"), texto(n, "RAZAO_SOCIAL_TRA"), fh);
    campo(b, v, 70, y, 30, 7, QStringLiteral("FRETE POR CONTA"),
          modalidadeFrete(texto(n, "FRETE_CONTA")), fh);
    campo(b, v, 100, y, 25, 7, QStringLiteral("CÓDIGO ANTT"), QString(), fh);
    const bool placa = v.tipo != 8 || p.destacaPlaca;
    campo(b, v, 125, y, 25, 7, QStringLiteral("PLACA DO VEÍCULO"),
          placa ? texto(n, "PLACA_TRA") : QString(), fh);
    campo(b, v, 150, y, 10, 7, QStringLiteral("UF"), placa ? texto(n, "UF_PLACA_TRA") : QString(),
          fh, Align::Center);
    campo(b, v, 160, y, kLargura - 160, 7, QStringLiteral("CNPJ"), texto(n, "CNPJ_TRA"), fh);
    y += 7;
    campo(b, v, 0, y, 90, 7, QStringLiteral("ENDEREÇO"), texto(n, "ENDERECO_TRA"), fh);
    campo(b, v, 90, y, 55, 7, QStringLiteral("MUNICÍPIO"), texto(n, "CIDADE_TRA"), fh);
    campo(b, v, 145, y, 10, 7, QStringLiteral("UF"), texto(n, "UF_TRA"), fh, Align::Center);
    campo(b, v, 155, y, kLargura - 155, 7, QStringLiteral("INSCRIÇÃO ESTADUAL"), texto(n, "IE_TRA"),
          fh);
    y += 7;
    campo(b, v, 0, y, 25, 7, QStringLiteral("QUANTIDADE"), texto(n, "nVOL"), fh, Align::Right);
    campo(b, v, 25, y, 35, 7, QStringLiteral("ESPÉCIE"), texto(n, "ESPECIE"), fh);
    campo(b, v, 60, y, 35, 7, QStringLiteral("MARCA"), texto(n, "MARCA"), fh);
    campo(b, v, 95, y, 35, 7, QStringLiteral("NUMERAÇÃO"),
          v.tipo == 8 ? texto(n, "NUMERO_NF") : QString(), fh);
    campo(b, v, 130, y, 33, 7, QStringLiteral("PESO BRUTO"), dinheiro(n, "PESO_BRUTO", kQtd), fh,
          Align::Right);
    campo(b, v, 163, y, kLargura - 163, 7, v.tituloPesoLiq, dinheiro(n, "PESO_LIQ", kQtd), fh,
          Align::Right);
    return y + 8;
}

// Lines of a text cut to the width, at most `maximo` (the last one ends the text).
QStringList linhasAte(const QString &t, const Font &f, double largura, int maximo)
{
    QStringList linhas = report::wrapText(t, f, largura);
    while (linhas.size() > maximo)
        linhas.removeLast();
    return linhas;
}

void rodape(Band &b, const Row &n, const DanfePreparo &p, const Variante &v)
{
    double y = 0;
    if (v.issqn) {
        secao(b, y, QStringLiteral("CÁLCULO DO I S S Q N"));
        const double w4 = kLargura / 4;
        const char *titulos[] = {"INSCRIÇÃO MUNICIPAL", "VALOR TOTAL DOS SERVIÇOS",
                                 "BASE DE CÁLCULO DO ISSQN", "VALOR DO ISSQN"};
        for (int i = 0; i < 4; ++i)
            campo(b, v, i * w4, y + 3, w4, 7, QString::fromUtf8(titulos[i]), QString());
        y += 11;
    }
    secao(b, y, QStringLiteral("DADOS ADICIONAIS"));
    y += 3;
    b.box(0, y, 130, 25, 0.15);
    b.text(0.6, y + 0.2, QStringLiteral("INFORMAÇÕES COMPLEMENTARES"), fonte(5));
    // The additional data, then the observation in the window's font, as far as the box holds.
    double yTexto = y + 2.5;
    const double fimCaixa = y + 24.5;
    auto bloco = [&b, &yTexto, fimCaixa](const QString &t, const Font &f) {
        const double passo = f.pointSize * 0.3528 * 1.25;
        const int cabem = static_cast<int>((fimCaixa - yTexto) / passo);
        if (t.isEmpty() || cabem <= 0)
            return;
        for (const QString &linha : linhasAte(t, f, 128, cabem)) {
            b.text(1, yTexto, linha, f);
            yTexto += passo;
        }
    };
    bloco(texto(n, "NFE_DADOSADICIONAIS"), fonte(6));
    bloco(texto(n, "NF_OBS"), p.fonteObservacao);
    b.box(130, y, kLargura - 130, 25, 0.15);
    b.text(130.6, y + 0.2, QStringLiteral("RESERVADO AO FISCO"), fonte(5));
    const QStringList fisco = linhasAte(texto(n, "INF_ADC_FISCO"), fonte(6), kLargura - 132, 8);
    for (qsizetype i = 0; i < fisco.size(); ++i)
        b.text(131, y + 2.5 + static_cast<double>(i) * 2.65, fisco[i], fonte(6));
    y += 25.5;
    if (p.legendaContingencia && v.legendaContingencia)
        b.text(
            0, y,
            QStringLiteral("DANFE em contingência, impresso em decorrência de problemas técnicos"),
            fonte(7, true), Align::Center, kLargura);
    b.height(y + 3.5);
}

bool temEncaix(const QString &pd)
{
    return !pd.trimmed().isEmpty() && pd != QLatin1String("- 0.00 ") && pd != QLatin1String("- 0 ");
}

// Texts cut every `limite` characters (the rows of the narrow designs).
QStringList cortaTexto(const QString &t, int limite, int maximo = 0)
{
    QStringList linhas;
    for (qsizetype i = 0; i < t.size(); i += limite) {
        if (maximo > 0 && linhas.size() == maximo - 1) {
            linhas << t.mid(i);
            break;
        }
        linhas << t.mid(i, limite);
    }
    return linhas;
}

// Where the item band's columns lie, as its layout placed them.
struct GeometriaItem {
    double h = 0;  // the one-line row
    double y2 = 0; // the information lines' top
    double xDescricao = 0;
    double larguraDescricao = 0;
    double xCodigo = 0;
    double larguraCodigo = 0;
    // The description's width without and with the pack column beside it.
    double larga = 0;
    double estreita = 0;
    bool encaixLigado = false;
};

// The item's columns with their separating lines.
void colunasItem(Band &b, const DanfePreparo &p, const Variante &v, GeometriaItem &g)
{
    double x = 0;
    for (const Coluna &c : v.colunas) {
        const Font f = fonteColuna(v, c, p);
        if (c.nome == QLatin1String("descricao")) {
            g.xDescricao = x;
            g.larguraDescricao = c.largura;
            if (v.descricaoMemo)
                b.memo(x + 0.5, 0.3, c.largura - 1, c.campo, f).named(QStringLiteral("descricao"));
            b.field(x + 0.5, 0.3, c.largura - 1, c.campo, QString(), Align::Left, f)
                .named(QStringLiteral("descricao1"));
        } else {
            b.field(x + 0.5, 0.3, c.largura - 1, c.campo, c.mascara, c.align, f);
            if (c.nome == QLatin1String("codigo")) {
                b.named(QStringLiteral("codigo"));
                g.xCodigo = x;
                g.larguraCodigo = c.largura;
            }
        }
        b.line(x, 0, x, g.h, 0.1).named(QStringLiteral("coluna%1").arg(x));
        x += c.largura;
    }
    b.line(x, 0, x, g.h, 0.1).named(QStringLiteral("colunafim"));
}

// The pack column at the description's right end, and the description's width beside it.
void encaixItem(Band &b, const DanfePreparo &p, const Variante &v, GeometriaItem &g)
{
    // The description's text and its pack column keep within the description's column.
    g.larga = std::min(kDescricaoLarga, g.larguraDescricao);
    g.estreita = g.larga - (kDescricaoLarga - kDescricaoEstreita);
    // Hidden pack column at the description's right end.
    if (v.colunaEncaix)
        b.field(g.xDescricao + g.estreita + 0.5, 0.3, g.larga - g.estreita - 1,
                QStringLiteral("PD_ENCAIX"), QString(), Align::Right, fonte(v.fonteItem))
            .named(QStringLiteral("encaix"))
            .show(QStringLiteral("encaix"), false);
    g.encaixLigado = p.habPadraoEncaix || p.impVolPedVenda;
    // Designs 2, 3 and 8 set the description's width and the pack column once, by the
    // parameters.
    if (v.tipo == 2 || v.tipo == 3 || v.tipo == 8) {
        const double desenhada = v.tipo == 2   ? 2.8958 * kPol
                                 : v.tipo == 3 ? 2.4687 * kPol
                                               : 1.7916 * kPol;
        const double larga = std::min(desenhada, g.larguraDescricao);
        const double estreita = larga - desenhada +
                                (v.tipo == 2   ? 2.3125 * kPol
                                 : v.tipo == 3 ? 1.8958 * kPol
                                               : 1.5833 * kPol);
        const double largura = (g.encaixLigado ? estreita : larga) - 1;
        for (const char *nome : {"descricao", "descricao1"}) {
            if (report::BandItem *d = b.item(QString::fromLatin1(nome)))
                d->element.widthMm = largura;
        }
        b.field(g.xDescricao + estreita + 0.5, 0.3, larga - estreita - 1,
                QStringLiteral("PD_ENCAIX"), QString(), Align::Right, fonte(v.fonteItem))
            .named(QStringLiteral("encaix"))
            .show(QStringLiteral("encaix"), g.encaixLigado);
    }
}

// The information, batch and boxes texts under the description, and the hidden tax-burden memo.
void informacoesItem(Band &b, const Variante &v, const GeometriaItem &g)
{
    if (v.tipo == 8) {
        // The information lines are laid per row.
    } else if (v.alturaPorInf || v.lotes) {
        if (v.caixas)
            b.text(g.xDescricao + 0.5, 0.3, QString(), fonte(v.fonteItem, true), Align::Right,
                   g.larguraDescricao - 1)
                .named(QStringLiteral("caixas"));
    } else {
        b.memo(g.xDescricao + 0.5, g.y2, g.larguraDescricao - 1, QStringLiteral("INF_ADC_ITEM"),
               fonte(v.fonteItem))
            .named(QStringLiteral("infadc"));
        if (v.linhaLote)
            b.memo(g.xDescricao + 0.5, g.y2 + 2.65, g.larguraDescricao - 1, v.campoLote,
                   fonte(v.fonteItem))
                .named(QStringLiteral("lote"));
    }
    b.memo(g.xDescricao + 0.5, g.y2, g.larguraDescricao - 1, QStringLiteral("TRIBUTOS_ITEM"),
           fonte(v.fonteItem))
        .named(QStringLiteral("tributos"))
        .show(QStringLiteral("tributos"), false);
}

// The item row at print time: its code, information and batches in lines, the row growing to
// hold them. Lookups of designs 6 and 7 run once per item, however often the layout weighs it.
struct ImpressaoItem {
    Variante var;
    DanfeFontes fontes;
    GeometriaItem g;
    bool multilinha = false;
    double alturaLinha = 0;
    Font fc;
    std::shared_ptr<std::map<QString, QVariant>> cache =
        std::make_shared<std::map<QString, QVariant>>();

    void operator()(Band &band, const Row &r) const
    {
        if (var.descricaoMemo) {
            band.show(QStringLiteral("descricao"), multilinha);
            band.show(QStringLiteral("descricao1"), !multilinha);
        }
        const QString inf = r.value(QStringLiteral("INF_ADC_ITEM")).toString().trimmed();
        const double alturaCodigo = linhasDoCodigo(band, r);
        if (var.tipo == 8)
            ajusta(band, r, alturaDesenho8(band, inf), alturaCodigo);
        else if (!var.alturaPorInf && !var.lotes)
            ajusta(band, r, alturaSobDescricao(band, r, inf), alturaCodigo);
        else
            ajusta(band, r, alturaCaixasELotes(band, r, inf), alturaCodigo);
    }

    // A code wider than its column goes on in lines below; the height they take (0: one line).
    double linhasDoCodigo(Band &band, const Row &r) const
    {
        const QStringList codigo = report::wrapText(r.value(QStringLiteral("PRODUTO")).toString(),
                                                    fc, (g.larguraCodigo - 1) * var.escala);
        if (codigo.size() <= 1)
            return 0;
        band.show(QStringLiteral("codigo"), false);
        const double passo = fc.pointSize * 0.3528 * 1.25;
        for (qsizetype i = 0; i < codigo.size(); ++i)
            band.text(g.xCodigo + 0.5, 0.3 + static_cast<double>(i) * passo, codigo[i], fc)
                .named(QStringLiteral("codigos"));
        return 0.6 + static_cast<double>(codigo.size()) * passo;
    }

    void ajusta(Band &band, const Row &r, double altura, double alturaCodigo) const
    {
        // A one-line description narrower than its text takes a smaller font.
        report::BandItem *d = band.item(QStringLiteral("descricao1"));
        if (d && d->visible)
            d->element.font = cabeEm(r.value(d->field).toString(), d->element.font,
                                     d->element.widthMm * var.escala);
        altura = std::max(altura, alturaCodigo);
        band.height(altura);
        for (report::BandItem &i : band.elements()) {
            if (i.name.startsWith(QLatin1String("coluna")) || i.name == QLatin1String("fundo"))
                i.element.heightMm = altura;
        }
    }

    // Design 8: lines of 33 characters, up to five, under the description's first line (its
    // memo pushes them down when it grows); the row follows them.
    double alturaDesenho8(Band &band, const QString &inf) const
    {
        const double base = (multilinha ? 0.17 : 0.1) * kPol;
        if (inf.isEmpty())
            return (multilinha ? 0.21 : 0.1) * kPol;
        const QStringList partes = cortaTexto(inf, 33, 5);
        for (qsizetype i = 0; i < partes.size(); ++i)
            band.text(g.xDescricao + 0.5, 3.4 + static_cast<double>(i) * 0.15 * kPol, partes[i],
                      fonte(6))
                .named(QStringLiteral("infadc"));
        return static_cast<double>(partes.size()) * 0.15 * kPol + base;
    }

    // Designs 1, 4, 5 and 9: the information and the batch under the description.
    double alturaSobDescricao(Band &band, const Row &r, const QString &inf) const
    {
        if (var.tipo == 1 || var.tipo == 9) {
            // Design 9 keeps the pack column hidden.
            const bool encaix = var.tipo == 1 && g.encaixLigado &&
                                temEncaix(r.value(QStringLiteral("PD_ENCAIX")).toString());
            band.show(QStringLiteral("encaix"), encaix);
            const double largura = (encaix ? g.estreita : g.larga) - 1;
            band.item(QStringLiteral("descricao"))->element.widthMm = largura;
            band.item(QStringLiteral("descricao1"))->element.widthMm = largura;
        }
        report::BandItem *lote = band.item(QStringLiteral("lote"));
        const bool mostraInf = var.tipo == 9 || !inf.isEmpty();
        const bool mostraLote =
            lote && (var.tipo == 9 || !r.value(lote->field).toString().trimmed().isEmpty());
        band.show(QStringLiteral("infadc"), mostraInf);
        if (lote) {
            lote->visible = mostraLote;
            lote->element.yMm = mostraInf ? g.y2 + alturaLinha : g.y2;
        }
        double altura = g.y2 + 0.5;
        altura += (mostraInf ? alturaLinha : 0.0) + (mostraLote ? alturaLinha : 0.0);
        return mostraInf || mostraLote ? std::max(altura, g.h) : g.h;
    }

    // Designs 6 and 7 (and those sized by their information): the boxes beside the
    // description, the batches under it, then the information lines.
    double alturaCaixasELotes(Band &band, const Row &r, const QString &inf) const
    {
        const QString chave = r.value(QStringLiteral("COD_LANC")).toString() + u'/' +
                              r.value(QStringLiteral("ITEM")).toString() + u'/' +
                              r.value(QStringLiteral("PRODUTO")).toString();
        double altura = g.h;
        double yInf = g.y2;
        if (var.caixas) {
            if (cache->count(chave) == 0)
                (*cache)[chave] = fontes.volumeDoItem && !texto(r, "PRODUTO").isEmpty()
                                      ? fontes.volumeDoItem(r)
                                      : 0;
            const int volume = cache->at(chave).toInt();
            report::BandItem *caixas = band.item(QStringLiteral("caixas"));
            caixas->pattern =
                volume > 0 ? QString::number(volume) + QStringLiteral(" CX") : QString();
            caixas->visible = volume > 0;
        }
        if (var.lotes) {
            if (cache->count(chave) == 0) {
                const std::vector<DanfeLote> lotes =
                    fontes.lotesDoItem ? fontes.lotesDoItem(r) : std::vector<DanfeLote>();
                (*cache)[chave] = linhasLotesDanfe(textoLotesDanfe(lotes));
            }
            const QStringList linhas = cache->at(chave).toStringList();
            if (!linhas.isEmpty()) {
                // The batch memo, under the description; it grows by the lines (no cap).
                const double alturaMemo = 0.2154 * kPol + (linhas.size() - 1) * 0.08 * kPol;
                altura = alturaMemo;
                for (qsizetype i = 0; i < linhas.size(); ++i)
                    band.text(g.xDescricao + 0.5, g.y2 + static_cast<double>(i) * 0.08 * kPol,
                              linhas[i], fonte(6))
                        .named(QStringLiteral("lote"));
                yInf = alturaMemo + 0.01 * kPol;
            } else {
                altura = 0.1354 * kPol;
            }
        }
        if (!inf.isEmpty()) {
            const int n = linhasInfAdicionalDanfe(var.tipo, inf);
            const QStringList partes = cortaTexto(inf, var.limiteLinha, 4);
            if (var.lotes) {
                altura += n * 0.0937 * kPol;
            } else {
                // The one-line description's height, then the lines.
                altura = 0.1354 * kPol - 0.02 * kPol + n * 0.0937 * kPol;
                yInf = g.y2;
            }
            for (qsizetype i = 0; i < partes.size(); ++i)
                band.text(g.xDescricao + 0.5, yInf + static_cast<double>(i) * 0.0937 * kPol,
                          partes[i], fonte(6))
                    .named(QStringLiteral("infadc"));
        }
        return altura;
    }
};

// The item band and its print-time rules.
void bandaItem(Band &b, const DanfePreparo &p, const Variante &v, const DanfeFontes &fontes)
{
    GeometriaItem g;
    g.h = 0.1354 * kPol;
    g.y2 = 0.1042 * kPol;
    b.height(g.h);
    if (v.sombreado)
        b.shade(0, 0, kLargura, g.h, true, QColor(225, 225, 225)).named(QStringLiteral("fundo"));
    colunasItem(b, p, v, g);
    encaixItem(b, p, v, g);
    informacoesItem(b, v, g);
    ImpressaoItem impressao;
    impressao.var = v;
    impressao.fontes = fontes;
    impressao.g = g;
    impressao.multilinha = v.descricaoMemo && (v.tipo == 5 || p.quebraLinhaProduto);
    impressao.alturaLinha = v.fonteItem * 0.3528 * 1.25;
    impressao.fc = fonteColuna(v, v.colunas.front(), p);
    b.beforePrint(impressao);
}

// Portrait coordinates spread over the landscape width beside the stub strip; pictures keep
// their size.
void espalha(Band &b, double x0, double k)
{
    for (report::BandItem &i : b.elements()) {
        i.element.xMm = x0 + i.element.xMm * k;
        if (i.element.kind != report::ElementKind::Image)
            i.element.widthMm *= k;
    }
}

constexpr double kFaixa = 17.0; // the landscape stub strip

report::PageSetup paginaPaisagem()
{
    return report::PageSetup::a4(report::Orientation::Landscape).margins(6.35, 6.35, 6.35, 6.35);
}

// The stub as a strip down the page's left side, its captions turned to read from the top.
void faixaCanhoto(Band &b, const Row &n, const DanfePreparo &p, double altura)
{
    b.box(0, 0, kFaixa - 2, altura, 0.15);
    b.line(7, 0, 7, altura - 30, 0.15);
    b.line(0, altura - 30, kFaixa - 2, altura - 30, 0.15);
    b.text(10.5, 1, QStringLiteral("RECEBEMOS DE ") + p.nomeEmitente, fonte(6), Align::Left,
           altura - 32)
        .turned();
    b.text(8, 1, QStringLiteral("RECEBEMOS DE ") + p.canhotoCabecalho.section(u' ', 2), fonte(5),
           Align::Left, altura - 32)
        .turned();
    b.text(4.5, 1, QStringLiteral("DATA DE RECEBIMENTO"), fonte(5), Align::Left, 50).turned();
    b.text(4.5, 55, QStringLiteral("IDENTIFICAÇÃO E ASSINATURA DO RECEBEDOR"), fonte(5),
           Align::Left, altura - 87)
        .turned();
    const double y = altura - 29;
    b.text(10, y, QStringLiteral("NOTA"), fonte(8, true), Align::Left, 12).turned();
    b.text(6, y, QStringLiteral("FISCAL"), fonte(8, true), Align::Left, 12).turned();
    b.text(2, y, QStringLiteral("Nº ") + texto(n, "nNF"), fonte(8, true), Align::Left, 28).turned();
}

BandReport desenhoPaisagem(const Variante &v, const Row &nota, const DanfePreparo &preparo,
                           const DanfeFontes &fontes)
{
    const report::PageSetup pagina = paginaPaisagem();
    BandReport r(pagina);
    r.setPageHeaderFromSecondPage(true);
    const double k = (pagina.contentWidthMm() - kFaixa) / kLargura;
    Band &titulo = r.title();
    blocoEmitente(titulo, 0, nota, preparo, v);
    const double y = blocoNota(titulo, 48, nota, preparo, v);
    titulosColunas(titulo, y, v);
    titulo.height(y + 9);
    Band &cabecalho = r.pageHeader();
    blocoEmitente(cabecalho, 0, nota, preparo, v);
    titulosColunas(cabecalho, 48, v);
    cabecalho.height(57);
    Band item;
    bandaItem(item, preparo, v, fontes);
    rodape(r.pageFooter(), nota, preparo, v);
    r.summary().height(1).line(0, 0, kLargura, 0, 0.2);
    for (Band *b : {&titulo, &cabecalho, &r.pageFooter(), &r.summary()})
        espalha(*b, kFaixa, k);
    // The item band's rules work in portrait coordinates; the row is spread after them.
    Band &detalhe = r.detail();
    detalhe = item;
    espalha(detalhe, kFaixa, k);
    const report::BeforePrint regra = item.beforePrintHook();
    detalhe.beforePrint([item, regra, k](Band &band, const Row &row) {
        Band linha = item;
        regra(linha, row);
        espalha(linha, kFaixa, k);
        band = linha;
    });
    faixaCanhoto(titulo, nota, preparo, pagina.heightMm - pagina.topMm - pagina.bottomMm);
    return r;
}

} // namespace

QString nomeDesenhoDanfe(int tipo)
{
    switch (tipo) {
    case 1:
        return QStringLiteral("Retrato");
    case 2:
        return QStringLiteral("Paisagem");
    case 3:
        return QStringLiteral("Negrito");
    case 4:
        return QStringLiteral("ST");
    case 5:
        return QStringLiteral("Fonte 8");
    case 6:
        return QStringLiteral("Fonte 8 + CX");
    case 7:
        return QStringLiteral("Fonte 8 + Lote");
    case 8:
        return QStringLiteral("Cód.Prod Alfanumérico+EAN");
    case 9:
        return QStringLiteral("Retrato II");
    default:
        return QString();
    }
}

bool desenhoDanfeExiste(int tipo)
{
    return nomeDesenhoDanfe(tipo).size() > 0;
}

QString textoLotesDanfe(const std::vector<DanfeLote> &lotes)
{
    QStringList partes;
    for (const DanfeLote &l : lotes)
        partes << QStringLiteral("LT:") + l.lote + QStringLiteral(" VAL:") +
                      l.validade.toString(QStringLiteral("dd/MM/yyyy"));
    return partes.join(u' ');
}

QStringList linhasLotesDanfe(const QString &t)
{
    return cortaTexto(t, 50);
}

int linhasInfAdicionalDanfe(int tipo, const QString &infAdcItem)
{
    int limite = 48;
    if (tipo == 2)
        limite = 57;
    else if (tipo == 3)
        limite = 46;
    const qsizetype n = infAdcItem.trimmed().size();
    if (n <= limite)
        return 1;
    if (n <= 2 * limite)
        return 2;
    if (n <= 3 * limite)
        return 3;
    return 4;
}

report::BandReport desenhoDanfe(int tipo, const std::vector<Row> &linhas,
                                const DanfePreparo &preparo, const DanfeFontes &fontes)
{
    if (linhas.empty())
        throw Error(QStringLiteral("A nota fiscal não tem itens para o DANFE."));
    const Row &nota = linhas.front();
    Variante v = varianteDe(tipo);
    if (v.paisagem)
        v.escala = (paginaPaisagem().contentWidthMm() - kFaixa) / kLargura;
    v.colunas = colunasDaNota(v, preparo, linhas);
    if (v.paisagem)
        return desenhoPaisagem(v, nota, preparo, fontes);
    BandReport r(report::PageSetup::a4().margins(6.35, 6.35, 6.35, 6.35));
    r.setPageHeaderFromSecondPage(true);
    Band &titulo = r.title();
    canhoto(titulo, nota, preparo);
    blocoEmitente(titulo, 20, nota, preparo, v);
    const double y = blocoNota(titulo, 68, nota, preparo, v);
    titulosColunas(titulo, y, v);
    titulo.height(y + 9);
    Band &cabecalho = r.pageHeader();
    blocoEmitente(cabecalho, 0, nota, preparo, v);
    titulosColunas(cabecalho, 48, v);
    cabecalho.height(57);
    bandaItem(r.detail(), preparo, v, fontes);
    rodape(r.pageFooter(), nota, preparo, v);
    r.summary().height(1).line(0, 0, kLargura, 0, 0.2);
    return r;
}

report::Document imprimeDanfe(int tipo, const std::vector<Row> &linhas, const DanfePreparo &preparo,
                              const DanfeFontes &fontes)
{
    const BandReport r = desenhoDanfe(tipo, linhas, preparo, fontes);
    report::ReportRun run(r);
    for (const Row &linha : linhas)
        run.addRow(linha);
    return run.finish();
}

void geraPdfDanfe(int tipo, const std::vector<Row> &linhas, const DanfePreparo &preparo,
                  const QString &caminho, const DanfeFontes &fontes)
{
    const report::Document d = imprimeDanfe(tipo, linhas, preparo, fontes);
    const QString titulo =
        preparo.nomeDocumento.isEmpty()
            ? QStringLiteral("DANFE ") + linhas.front().value(QStringLiteral("nNF")).toString()
            : preparo.nomeDocumento;
    report::writePdf(d, caminho, titulo);
}

} // namespace tarvo::nfe
