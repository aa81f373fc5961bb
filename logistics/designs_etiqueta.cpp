/*
 * Supplies the label reports with their built-in designs, each a single detail band laid out in
 * millimetres, and with the field lists against which a stored design is checked. A label type
 * number from 0 to 4 selects the data source name, the field list and the report, so these tables
 * have to agree with each other. On the way in, a design's text is parsed, its data source
 * compared and its fields looked up before the template is returned; on the way out the type's
 * data source is stamped on it first. Custom product labels take one more step after layout, which
 * gathers their one-label pages into sheets of four columns.
 */
#include "logistics/designs_etiqueta.h"

#include "framework/core/errors.h"
#include "framework/core/format_float.h"

using namespace Qt::StringLiterals;

namespace tarvo::logistics {

namespace {

// Names here and in the next three lists have to be in upper case: the check on a stored design
// converts the design's field names to upper case and then compares them exactly, so a lower-case
// entry would never match.
const QStringList kCamposPeso{
    u"RAZAO_SOCIAL"_s,   u"NOME_FANTASIA"_s, u"COD_PROD"_s,         u"DESCRICAO"_s,
    u"PESO"_s,           u"ENDERECO_CLI"_s,  u"PROCODBAR"_s,        u"PROCODBARPE"_s,
    u"DESC_CLASSE"_s,    u"ABREV"_s,         u"ITEM_PED"_s,         u"FATOR_UND"_s,
    u"PE_UND"_s,         u"VENDEDOR"_s,      u"ITINERARIO"_s,       u"COD_CLI"_s,
    u"TEXTO_AUXILIAR"_s, u"TELEFONES_CLI"_s, u"CELULAR_CLI"_s,      u"CONTATO_CLI"_s,
    u"UNID"_s,           u"TOTAL_ITEM"_s,    u"OBS_ITEM"_s,         u"COD_PED"_s,
    u"DATA_PED"_s,       u"FILIAL"_s,        u"DT_ENTREGA_PED"_s,   u"OBS_PED"_s,
    u"VOLUME_PEDIDO"_s,  u"CXAPAL_PEDIDO"_s, u"NF_PED"_s,           u"ENDERECO_PED"_s,
    u"NUMERO_PED"_s,     u"BAIRRO_PED"_s,    u"COMPLEMENTO_ENDE"_s, u"CEP_PED"_s,
    u"CIDADE_PED"_s,     u"UF_PED"_s,        u"SEQ_ENTREGA_PED"_s};

const QStringList kCamposApontamento{
    u"DESCRICAO"_s,  u"TMP_VIDA"_s, u"UNID"_s,     u"RAZAO_SOCIAL"_s, u"ENDERECO"_s,
    u"NUMERO"_s,     u"COMPLEMENTO"_s, u"BAIRRO"_s, u"CIDADE"_s,      u"UF"_s,
    u"DT_HR_APONT"_s, u"CODBARRAS"_s, u"PROCODBARPE"_s, u"PROCODBAR"_s, u"DOCUMENTO"_s,
    u"TEXTO_AUX1"_s, u"TEXTO_AUX2"_s};

// LINHA_PROMOCAO is no plain column: it carries the sentence LinhaPromocaoGondola composes from
// the minimum quantity and the promotion price.
const QStringList kCamposGondola{
    u"COD_PROD"_s,          u"DESC_PROD"_s,          u"ABREV_PROD"_s,
    u"UNID"_s,              u"COD_BARRAS"_s,         u"COD_CLASSES"_s,
    u"CLASSE_DESC"_s,       u"COD_MARCAS"_s,         u"MARCA_DESC"_s,
    u"COD_FABRIC"_s,        u"FABRICANTE_DESC"_s,    u"COD_EMB"_s,
    u"EMBALAGEM_DESC"_s,    u"VR_VENDA"_s,           u"DESC_LSTPRC"_s,
    u"COD_LSTPRC"_s,        u"QTD_MIN_PROMO_QTD"_s,  u"QTD_MAX_PROMO_QTD"_s,
    u"PERC_DESCONTO_PROMO_QTD"_s, u"VLR_VENDA_PROMO_QTD"_s, u"PERC_REAJUSTE_PROMO_QTD"_s,
    u"PESO_LIQ"_s,          u"LINHA_PROMOCAO"_s};

const QStringList kCamposVolumes{
    u"COD_PED"_s,     u"COD_CLI"_s,     u"VOLUME"_s,     u"DESC_CID"_s,
    u"NOME_FANTASIA"_s, u"RAZAO_SOCIAL"_s, u"COD_FILIAL"_s, u"DATA"_s,
    u"VR_PEDIDO"_s,   u"ID_ETIQ"_s,     u"DESC_VOL"_s,   u"USUARIO_IMPRESSAO"_s,
    u"PED_CODEBAR"_s, u"SEQ_ENTREGA"_s, u"NF"_s,         u"DATA_HORA_IMPRESSAO"_s,
    // also given by the volume routine
    u"COD_EMP"_s,     u"NUM_VOLUME"_s,  u"NOME_USUARIO"_s};

report::Font fonteEtiqueta(const QString &familia, double pontos, bool negrito = false)
{
    report::Font f;
    f.family = familia;
    f.pointSize = pontos;
    f.bold = negrito;
    return f;
}

// The fields start at 24 mm and are 74 mm wide, ending at 98 mm, so 2 mm of the 100 mm label stay
// free on the right as on the left.
report::BandReport designPeso()
{
    report::BandReport r(report::PageSetup::custom(100, 40).margins(0, 0, 0, 0));
    const report::Font rotulo = fonteEtiqueta(u"Courier New"_s, 10, true);
    const report::Font peso = fonteEtiqueta(u"Courier New"_s, 26, true);
    // PESO starts at 18 mm while its caption starts at 22 mm: the value is in 26 points against
    // 10, and the higher start brings the two to about the same line.
    r.detail()
        .height(40)
        .text(2, 2, u"Cliente :"_s, rotulo)
        .field(24, 2, 74, u"RAZAO_SOCIAL"_s, {}, report::Align::Left, rotulo)
        .text(2, 8, u"Produto :"_s, rotulo)
        .field(24, 8, 74, u"DESCRICAO"_s, {}, report::Align::Left, rotulo)
        .text(2, 22, u"Peso :"_s, rotulo)
        .field(24, 18, 74, u"PESO"_s, u"#,##0.000"_s, report::Align::Left, peso);
    return r;
}

// The bar code takes 56 to 76 mm of the 80 mm height and is centred across the label, with 20 mm
// free on both sides. A line added below the batch line at 48 mm has to stay above 56 mm.
report::BandReport designApontamento()
{
    report::BandReport r(report::PageSetup::custom(100, 80).margins(0, 0, 0, 0));
    const report::Font f = fonteEtiqueta(u"Arial"_s, 9);
    const report::Font b = fonteEtiqueta(u"Arial"_s, 9, true);
    r.detail()
        .height(80)
        .text(2, 2, u"Mistura preparo,"_s, b)
        .field(32, 2, 66, u"DESCRICAO"_s, {}, report::Align::Left, f)
        .text(2, 8, u"Receita:"_s, b)
        .field(20, 8, 78, u"DESCRICAO"_s, {}, report::Align::Left, f)
        .field(20, 13, 78, u"TEXTO_AUX1"_s, {}, report::Align::Left, f)
        .field(20, 18, 78, u"TEXTO_AUX2"_s, {}, report::Align::Left, f)
        .text(2, 24, u"Preparo:"_s, b)
        .text(2, 30, u"Rendimento:"_s, b)
        .text(2, 36, u"Fabricação:"_s, b)
        .field(24, 36, 40, u"DT_HR_APONT"_s, u"dd/MM/yyyy HH:mm"_s, report::Align::Left, f)
        .text(2, 42, u"Validade:"_s, b)
        .field(24, 42, 14, u"TMP_VIDA"_s, {}, report::Align::Right, f)
        .text(40, 42, u"dias"_s, f)
        .text(2, 48, u"Lote:"_s, b)
        .field(24, 48, 40, u"DOCUMENTO"_s, {}, report::Align::Left, f)
        .barcodeField(20, 56, 60, 20, report::BarcodeType::Ean13, u"PROCODBAR"_s);
    return r;
}

// The page is as wide as the whole sheet although the fields fill only the first column.
// FolhaQuatroColunas keeps this page setup and moves the fields sideways, so a page narrowed to
// one label would leave no room for the other three.
report::BandReport designProduto()
{
    // One label of the four-column sheet; the sheet places it in its column.
    report::BandReport r(report::PageSetup::custom(106.68, 33.02).margins(0, 0, 0, 0));
    const report::Font f = fonteEtiqueta(u"Arial"_s, 6);
    report::Band &d = r.detail().height(33.02);
    // Starting at 0.5 mm, a field of 25 mm ends at 25.5 mm, inside the 25.999 mm column step. A
    // width above about 25.4 would run into the neighbouring label.
    const double w = 25.0;
    d.field(0.5, 1, w, u"TEXTO_AUX1_01"_s, {}, report::Align::Left, f)
        .field(0.5, 4.5, w, u"TEXTO_AUX1_02"_s, {}, report::Align::Left, f)
        .field(0.5, 8, w, u"TEXTO_AUX1_03"_s, {}, report::Align::Left, f)
        .field(0.5, 11.5, w, u"TEXTO_AUX1_04"_s, {}, report::Align::Left, f)
        .field(0.5, 16, w, u"TEXTO_AUX2_01"_s, {}, report::Align::Left, f)
        .field(0.5, 19.5, w, u"TEXTO_AUX2_02"_s, {}, report::Align::Left, f)
        .field(0.5, 23, w, u"TEXTO_AUX2_03"_s, {}, report::Align::Left, f);
    return r;
}

report::BandReport designGondola()
{
    report::BandReport r(report::PageSetup::custom(90, 30).margins(0, 0, 0, 0));
    // The part after the semicolon formats negative values, which appear in parentheses instead of
    // with a minus sign.
    const QString moeda = u"#,0.00;(#,0.00)"_s;
    r.detail()
        .height(30)
        .field(2, 1, 86, u"DESC_PROD"_s, {}, report::Align::Center, fonteEtiqueta(u"Arial"_s, 10, true))
        .field(2, 8, 86, u"VR_VENDA"_s, moeda, report::Align::Center,
               fonteEtiqueta(u"Arial"_s, 22, true))
        .field(2, 18, 20, u"QTD_MIN_PROMO_QTD"_s, moeda)
        .named(u"QTD_MIN_PROMO_QTD"_s)
        .field(60, 18, 20, u"VLR_VENDA_PROMO_QTD"_s, moeda)
        .named(u"VLR_VENDA_PROMO_QTD"_s)
        .field(2, 24, 86, u"LINHA_PROMOCAO"_s, {}, report::Align::Center, fonteEtiqueta(u"Calibri"_s, 10));
    // Both values already reach the label inside the LINHA_PROMOCAO sentence. The two fields stay
    // in the design but hidden, and show() finds them by the names given above, so a renamed field
    // has to be renamed here too.
    r.detail().show(u"QTD_MIN_PROMO_QTD"_s, false).show(u"VLR_VENDA_PROMO_QTD"_s, false);
    return r;
}

// The title is centred over a width of 81 mm from 2 mm, which leaves 2 mm on either side of the 85
// mm label. The bar code ends at 61 mm, just above the hidden LOGO caption at 62 mm.
report::BandReport designVolumes()
{
    report::BandReport r(report::PageSetup::custom(85, 65).margins(0, 0, 0, 0));
    const report::Font f = fonteEtiqueta(u"Arial"_s, 9);
    const report::Font b = fonteEtiqueta(u"Arial"_s, 9, true);
    r.detail()
        .height(65)
        .text(2, 2, u"Controle de Volumes"_s, fonteEtiqueta(u"Arial"_s, 11, true), report::Align::Center,
              81)
        .text(2, 9, u"Pedido:"_s, b)
        .field(20, 9, 63, u"COD_PED"_s, {}, report::Align::Left, b)
        .text(2, 14, u"Cidade:"_s, b)
        .field(20, 14, 63, u"DESC_CID"_s, {}, report::Align::Left, f)
        .text(2, 19, u"Cliente:"_s, b)
        .field(20, 19, 63, u"RAZAO_SOCIAL"_s, {}, report::Align::Left, f)
        .text(2, 24, u"Volume:"_s, b)
        .field(20, 24, 63, u"DESC_VOL"_s, {}, report::Align::Left, fonteEtiqueta(u"Arial"_s, 12, true))
        .text(2, 30, u"Impresso por: "_s, f)
        .field(26, 30, 57, u"USUARIO_IMPRESSAO"_s, {}, report::Align::Left, f)
        .text(2, 35, u"Data:"_s, f)
        .field(20, 35, 63, u"DATA_HORA_IMPRESSAO"_s, u"dd/MM/yyyy HH:mm:ss"_s,
               report::Align::Left, f)
        .barcodeField(7, 41, 71, 20, report::BarcodeType::Code128, u"PED_CODEBAR"_s)
        .text(2, 62, u"Logo Pre Impresso"_s, f)
        .named(u"LOGO"_s);
    r.detail().show(u"LOGO"_s, false);
    return r;
}

// The fields a template reads, in band order.
QStringList camposDoDesign(report::ReportTemplate &design)
{
    QStringList campos;
    // Items without a field, such as plain captions, are passed over. Names are gathered in upper
    // case and once each, so a field printed twice, like DESCRICAO on the production label, is
    // checked a single time.
    for (const report::ReportTemplate::BandRef &b : design.bands())
        for (const report::BandItem &item : b.band->items)
            if (!item.field.isEmpty() && !campos.contains(item.field.toUpper()))
                campos << item.field.toUpper();
    // A group depends on its key field even when no item prints it, so the keys are part of what
    // the data source has to provide.
    for (const report::TemplateGroup &g : design.groups)
        if (!campos.contains(g.grouping.keyField.toUpper()))
            campos << g.grouping.keyField.toUpper();
    return campos;
}

} // namespace

QString NomeRelatorioEtiqueta(RelatorioEtiqueta relatorio)
{
    switch (relatorio) {
    case RelatorioEtiqueta::Etiqueta:
        return u"pprptEtiqueta"_s;
    case RelatorioEtiqueta::ImpEtiqueta:
        return u"pprptImpEtiqueta"_s;
    case RelatorioEtiqueta::PCPProd:
        return u"pprptPCPProd"_s;
    case RelatorioEtiqueta::Prod:
        return u"pprptProd"_s;
    case RelatorioEtiqueta::EtiqGondola:
        return u"pprptEtiqGondola"_s;
    case RelatorioEtiqueta::VolumesPD:
        return u"pprptVolumesPD"_s;
    }
    return {};
}

// Type 0 and any number outside 1 to 4 get the weight label. This function therefore never fails
// on an unknown type, unlike FonteDadosEtiqueta and CamposFonteEtiqueta, and it never answers
// ImpEtiqueta.
RelatorioEtiqueta RelatorioDoTipoEtiqueta(int tipo)
{
    switch (tipo) {
    case 1:
        return RelatorioEtiqueta::PCPProd;
    case 2:
        return RelatorioEtiqueta::Prod;
    case 3:
        return RelatorioEtiqueta::EtiqGondola;
    case 4:
        return RelatorioEtiqueta::VolumesPD;
    default:
        return RelatorioEtiqueta::Etiqueta;
    }
}

QString FonteDadosEtiqueta(int tipo)
{
    switch (tipo) {
    case 0:
        return u"DBPipeline1"_s;
    case 1:
        return u"DBPCPProd"_s;
    case 2:
        return u"DBProd"_s;
    case 3:
        return u"dbEtiqGondola"_s;
    case 4:
        return u"dbVolumesPD"_s;
    default:
        throw Error(u"Tipo de etiqueta %1 inexistente."_s.arg(tipo));
    }
}

QStringList CamposFonteEtiqueta(int tipo)
{
    switch (tipo) {
    case 0:
        return kCamposPeso;
    case 1:
        return kCamposApontamento;
    case 2: {
        // Every product column comes too; these are the computed ones.
        QStringList campos;
        // Builds eight names, TEXTO_AUX1_01 to TEXTO_AUX1_04 and TEXTO_AUX2_01 to TEXTO_AUX2_04.
        // The number is padded to two digits because the built-in product design names its fields
        // that way.
        for (const char *t : {"TEXTO_AUX1", "TEXTO_AUX2"})
            for (int n = 1; n <= 4; ++n)
                campos << u"%1_%2"_s.arg(QLatin1String(t)).arg(n, 2, 10, QLatin1Char('0'));
        return campos;
    }
    case 3:
        return kCamposGondola;
    case 4:
        return kCamposVolumes;
    default:
        throw Error(u"Tipo de etiqueta %1 inexistente."_s.arg(tipo));
    }
}

report::ReportTemplate DesignPadraoEtiqueta(RelatorioEtiqueta relatorio)
{
    report::ReportTemplate t;
    // Stays 0 for both Etiqueta and ImpEtiqueta, so the two weight reports share the data source
    // "DBPipeline1".
    int tipo = 0;
    switch (relatorio) {
    case RelatorioEtiqueta::Etiqueta:
        t = report::ReportTemplate::fromReport(designPeso());
        break;
    case RelatorioEtiqueta::ImpEtiqueta:
        // Prints only through a stored design.
        t.page = report::PageSetup::custom(100, 40).margins(0, 0, 0, 0);
        t.detail.heightMm = 40;
        break;
    case RelatorioEtiqueta::PCPProd:
        t = report::ReportTemplate::fromReport(designApontamento());
        tipo = 1;
        break;
    case RelatorioEtiqueta::Prod:
        t = report::ReportTemplate::fromReport(designProduto());
        tipo = 2;
        break;
    case RelatorioEtiqueta::EtiqGondola:
        t = report::ReportTemplate::fromReport(designGondola());
        tipo = 3;
        break;
    case RelatorioEtiqueta::VolumesPD:
        t = report::ReportTemplate::fromReport(designVolumes());
        tipo = 4;
        break;
    }
    // Set after the switch, because most cases assign the whole template and would overwrite a
    // data source set earlier.
    t.dataSource = FonteDadosEtiqueta(tipo);
    return t;
}

// The source is tested before the fields, so a design made for another label type is refused by
// its source name and not by the first field that happens to be unknown.
report::ReportTemplate LeDesignEtiqueta(const QString &texto, int tipo)
{
    report::ReportTemplate t = report::templateFromText(texto);
    const QString fonte = FonteDadosEtiqueta(tipo);
    // A design that names no source is accepted, and letter case is ignored: for type 3,
    // "DBETIQGONDOLA" passes and "DBProd" is refused.
    if (!t.dataSource.isEmpty() && t.dataSource.compare(fonte, Qt::CaseInsensitive) != 0)
        throw Error(u"O layout lê a fonte de dados \"%1\"; esta etiqueta fornece \"%2\"."_s.arg(
            t.dataSource, fonte));
    // From here the template carries the exact spelling of FonteDadosEtiqueta, whatever the text
    // held.
    t.dataSource = fonte;
    // Type 2 is exempt because its list holds only the computed texts. A design may also read any
    // product column, and checking it against the list would refuse valid ones.
    if (tipo != 2) {
        const QStringList campos = CamposFonteEtiqueta(tipo);
        for (const QString &campo : camposDoDesign(t))
            if (!campos.contains(campo))
                throw Error(u"O campo \"%1\" não existe na fonte de dados \"%2\"."_s.arg(campo,
                                                                                       fonte));
    }
    return t;
}

// The design arrives by value, so stamping the source changes only the copy and the caller's
// template keeps its own. A text written for a type names the source LeDesignEtiqueta expects when
// it reads that type.
QString TextoDesignEtiqueta(report::ReportTemplate design, int tipo)
{
    design.dataSource = FonteDadosEtiqueta(tipo);
    return report::templateToText(design);
}

QString LinhaPromocaoGondola(const QVariant &qtdMinima, const QVariant &valorPromocao)
{
    // A NULL, zero or negative minimum means no promotion, and the empty text leaves the label's
    // line blank. The price is not tested: a NULL one converts to 0 and is printed as such.
    if (qtdMinima.isNull() || qtdMinima.toDouble() <= 0)
        return {};
    const QString moeda = u"#,0.00;(#,0.00)"_s;
    return u"Na compra de "_s + formatFloat(moeda, qtdMinima.toDouble()) +
           u" unidades, pague R$"_s + formatFloat(moeda, valorPromocao.toDouble()) + u" cada!"_s;
}

// Labels fill a sheet from left to right. With nine labels, indexes 0 to 3 go on the first sheet,
// 4 to 7 on the second and 8 alone on the third; index 6 is shifted by 2 × 25.999 = 51.998 mm. No
// labels give a document without pages.
report::Document FolhaQuatroColunas(const report::Document &etiquetas)
{
    constexpr double coluna = 25.999;
    report::Document folha;
    folha.setup = etiquetas.setup;
    for (std::size_t i = 0; i < etiquetas.pages.size(); ++i) {
        // The sheet is opened before any element of its first label is placed, which guarantees
        // that back() below has a page to refer to.
        if (i % 4 == 0)
            folha.pages.emplace_back();
        const double deslocamento = double(i % 4) * coluna;
        // The element is copied on purpose: it is shifted and then moved into the sheet, while the
        // source document stays as it was.
        for (report::Element e : etiquetas.pages[i].elements) {
            e.xMm += deslocamento;
            folha.pages.back().elements.push_back(std::move(e));
        }
    }
    return folha;
}

} // namespace tarvo::logistics
