/*
 * Keeps label designs consistent with the data that will fill them. The two field lists are the
 * reference: the starting design draws on them, reading a design checks every field against them,
 * and the preview uses the GS1 one to complete its row. A save runs the plain checks first, then
 * reads the design, then checks the user's right, and only then opens the transaction that looks
 * at the other layouts and writes. Business refusals come back in the result, while a bad design
 * leaves as an exception, so a caller has to handle both.
 */
#include "barcode/recebimento/layout_etiquetas_codebar.h"

#include "barcode/recebimento/impressao_etiquetas_codebar.h"
#include "barcode/sscc_etiqueta.h"
#include "framework/app/rights.h"
#include "framework/core/errors.h"
#include "framework/db/counters.h"
#include "framework/db/database.h"
#include "framework/db/server_clock.h"
#include "framework/db/transaction.h"
#include "framework/db/transaction_retry.h"

#include <QSqlQuery>

namespace tarvo::barcode {

using namespace Qt::StringLiterals;

namespace {

// Private to the save: thrown inside the transaction body to leave it before the commit, and
// caught outside to become the result's text. Being a type of its own, it lets every other Error
// pass through to the caller untouched.
class Recusa : public Error {
public:
    using Error::Error;
};

report::Font fonte(double pontos, bool negrito = false)
{
    report::Font f;
    f.family = u"Arial"_s;
    f.pointSize = pontos;
    f.bold = negrito;
    return f;
}

// Collects the fields a design depends on, from the items of its bands and from the keys of its
// groups; a field used only to group counts as well. Names come out in capitals and once each, in
// the order first met, so "qtd" and "QTD" give a single entry.
QStringList camposDoDesign(report::ReportTemplate &design)
{
    QStringList campos;
    for (const report::ReportTemplate::BandRef &b : design.bands())
        for (const report::BandItem &item : b.band->items)
            if (!item.field.isEmpty() && !campos.contains(item.field.toUpper()))
                campos << item.field.toUpper();
    // A group key need not be printed in any band, so looking at the items alone would let an
    // unknown key through.
    for (const report::TemplateGroup &g : design.groups)
        if (!g.grouping.keyField.isEmpty() && !campos.contains(g.grouping.keyField.toUpper()))
            campos << g.grouping.keyField.toUpper();
    return campos;
}

} // namespace

// Built on the first call and shared afterwards, so the reference stays valid for the whole run.
// Names must stay in capitals and spelled as in the GS1 list where both have them, because the
// union below compares them exactly.
const QStringList &CamposEtiquetaPersonalizavel()
{
    static const QStringList campos{
        u"COD_PROD"_s,      u"PROD_DESCRICAO"_s, u"UNID"_s,           u"PESO"_s,
        u"QTD"_s,           u"DT_FABRIC"_s,      u"DT_VALIDADE"_s,    u"COD_LOTE"_s,
        u"SEQ"_s,           u"ETIQUETA"_s,       u"COD_ETIQUETA"_s,   u"LOTE_FORN"_s,
        u"TARA_EMBALAGEM"_s, u"TARA_EMBALAGEM_INT"_s, u"SEQ_ETIQUETA"_s, u"ITEM_ETIQUETA"_s,
        u"PESO_BRUTO"_s,    u"VOLUMES"_s,        u"TEXTO_AUX1"_s,     u"TEXTO_AUX2"_s,
        u"TEXTO_AUX3"_s,    u"TEXTO_AUX4"_s,     u"TEXTO_AUX5"_s,     u"TEXTO_AUX6"_s,
        u"ABREVIACAO"_s,    u"OBS"_s,            u"FATOR_UNID"_s,     u"FATOR_QTD"_s,
        u"PE_UNID"_s,       u"PE_QTD"_s,         u"PROCODBAR"_s,      u"PROCODBARPE"_s,
        u"QTD_INSUMOS"_s,   u"SIF_DESCRICAO"_s,  u"QR_CODE"_s,        u"PESO_LIQ_CADASTRO"_s,
        u"PESO_EMBALAGEM"_s};
    return campos;
}

// The order here is also the order in which the preview appends the columns its row lacks. Several
// names, such as COD_PROD and QR_CODE, are in the custom list too, and for those the GS1 value
// takes precedence in the preview.
const QStringList &CamposEtiquetaGs1CodeBar()
{
    static const QStringList campos{
        u"RAZAO_SOCIAL"_s,      u"COD_PROD"_s,          u"PRODUTO"_s,
        u"UNID"_s,              u"PROCODBAR"_s,         u"GTIN"_s,
        u"PESO_LIQ"_s,          u"PESO_BRUTO"_s,        u"QTD"_s,
        u"TARA_EMB"_s,          u"TARA_CAIXA"_s,        u"TARA_TOTAL"_s,
        u"DT_FABRIC"_s,         u"DT_VALIDADE"_s,       u"REGISTRO_PROCESSADOR"_s,
        u"COD_LOTE"_s,          u"SSCC"_s,              u"COD_ETIQUETA"_s,
        u"COD_BARRAS_VAR_1"_s,  u"COD_BARRAS_VAR_2"_s,  u"COD_BARRAS_VAR_3"_s,
        u"COD_BARRAS_FIXO_1"_s, u"COD_BARRAS_FIXO_2"_s, u"COD_BARRAS_FIXO_3"_s,
        u"00"_s,                u"01"_s,                u"3103"_s,
        u"3303"_s,              u"30"_s,                u"11"_s,
        u"15"_s,                u"703S"_s,              u"10"_s,
        u"TEXTO_AUX1"_s,        u"TEXTO_AUX2"_s,        u"ABREVIACAO"_s,
        u"OBS"_s,               u"FATOR_UNID"_s,        u"FATOR_QTD"_s,
        u"PE_UNID"_s,           u"PE_QTD"_s,            u"SIF_DESCRICAO"_s,
        u"PROCODBARPE"_s,       u"LOTE_FORN"_s,         u"QTD_INSUMOS"_s,
        u"QR_CODE"_s,           u"QTD_PESO_LIQ"_s,      u"PESO_LIQ_CADASTRO"_s,
        u"PESO_BRUTO_CADPRO"_s, u"COD_128_ZOLPE"_s};
    return campos;
}

// The name is written into each design when it becomes text and compared when it is read back.
// Changing either string would make designs already stored under the old name fail to load.
QString FonteDadosLayoutCodeBar(ModeloLayoutCodeBar modelo)
{
    return modelo == ModeloLayoutCodeBar::Gs1QrCode ? u"cdsEtiqueta_Personalizada"_s
                                                    : u"dbEtiquetaPersonalizada"_s;
}

QStringList CamposLayoutCodeBar(ModeloLayoutCodeBar modelo)
{
    QStringList campos = CamposEtiquetaPersonalizavel();
    // Only names not yet present are added: COD_PROD, which is in both lists, appears once, while
    // SSCC comes from the GS1 list alone.
    if (modelo == ModeloLayoutCodeBar::Gs1QrCode)
        for (const QString &c : CamposEtiquetaGs1CodeBar())
            if (!campos.contains(c))
                campos << c;
    return campos;
}

// The model is looked at before the kind, so a GS1 layout starts from the same design for unit and
// storage-unit labels. Each field named here must be in the list of its model, or the untouched
// starting design would be refused when saved.
report::ReportTemplate DesignInicialLayoutCodeBar(int modeloEtiqueta, ModeloLayoutCodeBar modelo)
{
    // Three decimals with thousands separators; the part after the semicolon is the form for
    // negative values.
    const QString qtd = u"#,0.000;-#,0.000"_s;
    if (modelo == ModeloLayoutCodeBar::Gs1QrCode) {
        // The drawing area is the page less its margins: 105 - 4 - 4 = 97 wide and 148 - 3 - 3 =
        // 142 high. These are the widths of the full-width fields and the height of the detail
        // band below, so margins and sizes have to change together.
        report::BandReport r(report::PageSetup::custom(105, 148).margins(4, 3, 4, 3));
        r.detail()
            .height(142)
            .field(0, 0, 97, u"RAZAO_SOCIAL"_s, {}, report::Align::Center, fonte(10, true))
            .field(0, 8, 97, u"PRODUTO"_s, {}, report::Align::Left, fonte(9))
            .text(0, 16, u"SSCC - Código de Série da Unidade Logística"_s, fonte(7))
            .field(0, 20, 97, u"SSCC"_s, {}, report::Align::Left, fonte(10, true))
            .barcodeField(2, 30, 93, 18, report::BarcodeType::Gs1_128, u"COD_BARRAS_FIXO_1"_s)
            .barcodeField(2, 54, 93, 18, report::BarcodeType::Gs1_128, u"COD_BARRAS_FIXO_3"_s)
            .barcodeField(2, 78, 40, 40, report::BarcodeType::Qr, u"QR_CODE"_s)
            .barcodeField(2, 124, 93, 12, report::BarcodeType::Code128, u"COD_ETIQUETA"_s);
        return report::ReportTemplate::fromReport(r);
    }
    if (modeloEtiqueta == 1) {
        // A4 landscape is 297 wide, which leaves 277 between the margins; the widest line, the
        // description, ends at 45 + 230 = 275.
        report::BandReport r(report::PageSetup::a4(report::Orientation::Landscape).margins(10, 10, 10, 10));
        r.detail()
            .height(120)
            .field(0, 0, 40, u"COD_PROD"_s, {}, report::Align::Left, fonte(24, true))
            .field(45, 0, 230, u"PROD_DESCRICAO"_s, {}, report::Align::Left, fonte(24, true))
            .text(0, 20, u"PRODUZIDO EM"_s, fonte(12, true))
            .field(0, 27, 60, u"DT_FABRIC"_s, u"dd/MM/yyyy"_s, report::Align::Left, fonte(16))
            .text(70, 20, u"VALIDADE"_s, fonte(12, true))
            .field(70, 27, 60, u"DT_VALIDADE"_s, u"dd/MM/yyyy"_s, report::Align::Left, fonte(16))
            .text(140, 20, u"Unidade"_s, fonte(12, true))
            .field(140, 27, 40, u"UNID"_s, {}, report::Align::Left, fonte(16))
            .text(0, 40, u"Peso Bruto"_s, fonte(12, true))
            .field(0, 47, 60, u"PESO"_s, qtd, report::Align::Left, fonte(16))
            .text(70, 40, u"Quantidade"_s, fonte(12, true))
            .field(70, 47, 60, u"QTD"_s, qtd, report::Align::Left, fonte(16))
            .text(0, 62, u"Lote/Seq/Etiqueta:"_s, fonte(12, true))
            .field(45, 62, 100, u"ETIQUETA"_s, {}, report::Align::Left, fonte(14))
            .text(150, 62, u"Volumes: "_s, fonte(12, true))
            .field(175, 62, 40, u"VOLUMES"_s, {}, report::Align::Left, fonte(14))
            .barcodeField(0, 75, 200, 30, report::BarcodeType::Code128, u"COD_ETIQUETA"_s);
        return report::ReportTemplate::fromReport(r);
    }
    // With no page margins the blank edge is kept by the positions themselves: content starts at 3
    // and ends at 82 (3 + 79, 18 + 64, 52 + 30, 23 + 59), leaving 3 on the right of the 85. The
    // band is as high as the page, one label to each.
    report::BandReport r(report::PageSetup::custom(85, 45).margins(0, 0, 0, 0));
    r.detail()
        .height(45)
        .barcodeField(3, 2, 79, 11, report::BarcodeType::Code128, u"COD_ETIQUETA"_s)
        .field(3, 13.5, 79, u"COD_ETIQUETA"_s, {}, report::Align::Center, fonte(7))
        .field(3, 17.5, 15, u"COD_PROD"_s, {}, report::Align::Left, fonte(8, true))
        .field(18, 17.5, 64, u"PROD_DESCRICAO"_s, {}, report::Align::Left, fonte(8, true))
        .text(3, 22, u"PRODUZIDO EM"_s, fonte(7, true))
        .field(3, 25.5, 30, u"DT_FABRIC"_s, u"dd/MM/yyyy"_s, report::Align::Left, fonte(8))
        .text(42.5, 22, u"VALIDADE"_s, fonte(7, true))
        .field(42.5, 25.5, 30, u"DT_VALIDADE"_s, u"dd/MM/yyyy"_s, report::Align::Left, fonte(8))
        .text(3, 30.5, u"Und.:"_s, fonte(7, true))
        .field(12, 30.5, 20, u"UNID"_s, {}, report::Align::Left, fonte(8))
        .field(52, 30.5, 30, u"QTD"_s, qtd, report::Align::Right, fonte(8))
        .text(3, 35.5, u"Lote/Seq/Etiq :"_s, fonte(7, true))
        .field(23, 35.5, 59, u"ETIQUETA"_s, {}, report::Align::Left, fonte(8));
    return report::ReportTemplate::fromReport(r);
}

report::ReportTemplate LeDesignLayoutCodeBar(const QString &texto, ModeloLayoutCodeBar modelo)
{
    report::ReportTemplate t = report::templateFromText(texto);
    const QString fonteDados = FonteDadosLayoutCodeBar(modelo);
    // A design without a data source is accepted and takes the one of its model. One that names
    // the other model's source is refused even if all its fields exist in both, and letter case
    // does not matter.
    if (!t.dataSource.isEmpty() && t.dataSource.compare(fonteDados, Qt::CaseInsensitive) != 0)
        throw Error(u"O layout lê a fonte de dados \"%1\"; esta etiqueta fornece \"%2\"."_s.arg(
            t.dataSource, fonteDados));
    // Set to the exact spelling, so whoever receives the template finds the expected name even
    // when the text had none or used other capitals.
    t.dataSource = fonteDados;
    const QStringList campos = CamposLayoutCodeBar(modelo);
    // Stops at the first unknown field, so a design with several shows them one at a time.
    for (const QString &campo : camposDoDesign(t))
        if (!campos.contains(campo, Qt::CaseInsensitive))
            throw Error(u"O campo \"%1\" não existe na fonte de dados \"%2\"."_s.arg(campo, fonteDados));
    return t;
}

// Takes the design by value, so setting the data source leaves the caller's copy as it was. Fields
// are not checked here; that happens when the text is read.
QString TextoDesignLayoutCodeBar(report::ReportTemplate design, ModeloLayoutCodeBar modelo)
{
    design.dataSource = FonteDadosLayoutCodeBar(modelo);
    return report::templateToText(design);
}

ResultadoLayoutCodeBar GravaLayoutEtiquetaCodeBar(db::Database &db, const LayoutEtiquetaCodeBar &l)
{
    ResultadoLayoutCodeBar r;
    // Trimmed before it is measured: 40 characters followed by two spaces still pass. The same
    // cleaned form is what gets stored.
    const QString nome = l.nome.trimmed().toUpper();
    if (nome.isEmpty())
        return {0, u"Informe o nome do layout!"_s};
    if (nome.size() > 40)
        return {0, u"O campo NOME_LAYOUT aceita até 40 caracteres (informados %1)."_s.arg(nome.size())};
    if (l.usuarioNome.size() > 40)
        return {0, u"O campo USUARIO_CAD aceita até 40 caracteres (informados %1)."_s.arg(
                       l.usuarioNome.size())};
    if (l.design.trimmed().isEmpty())
        return {0, u"Necessário criar um layout antes de salvar o registro!"_s};
    // Called only for its exceptions; the template it returns is dropped and the text is stored as
    // it was given. Doing this before the transaction keeps a bad design from ever taking the
    // lock.
    LeDesignLayoutCodeBar(l.design, l.modelo);
    app::exigeDireito(db, l.empresa, l.usuario, u"ZodeZev"_s, 1, 3,
                      l.codLayout ? app::Direito::Alterar : app::Direito::Incluir);
    try {
        // The queries, their values and the time all live inside the body, and r.codLayout is
        // assigned anew, so a repeated run decides on fresh data and keeps nothing from the failed
        // attempt.
        db::runWithRetries(db, [&] {
            db::Transaction tx(db);
            // One writer at a time per company and kind, so two defaults never pass together.
            db::lockCounter(db, u"LG_CODEBAR_LAYOUT_ETIQUETAS.PADRAO"_s,
                            QString::number(l.empresa) + u'|' + QString::number(l.modeloEtiqueta));
            QString sql = u"SELECT COALESCE(PADRAO, 'N'), NOME_LAYOUT FROM LG_CODEBAR_LAYOUT_ETIQUETAS"
                          " WHERE COD_EMP = ? AND MODELO_ETIQUETA = ?"_s;
            QVariantList valores{l.empresa, l.modeloEtiqueta};
            // When altering, the layout's own row is left out. Otherwise saving the current
            // default again would find itself as "another" default and be refused.
            if (l.codLayout) {
                sql += u" AND COD_LAYOUT <> ?"_s;
                valores << *l.codLayout;
            }
            // Ordered by code, so the default named in the refusal is the one with the lowest
            // code.
            QSqlQuery q = db.exec(sql + u" ORDER BY COD_LAYOUT"_s, valores);
            QString padraoOutro;
            while (q.next())
                if (q.value(0).toString() == u"S"_s && padraoOutro.isEmpty())
                    padraoOutro = q.value(1).toString().trimmed();
            // Of the four combinations two are refused here: no other default and this one not
            // marked, or another default and this one marked as well. What goes on leaves exactly
            // one default among the rows compared. The first layout of a kind therefore has to be
            // marked.
            if (padraoOutro.isEmpty() && !l.padrao)
                throw Recusa(u"É necessário que haja ao menos um modelo padrão de etiqueta para cada"
                             " modelo!"_s);
            if (!padraoOutro.isEmpty() && l.padrao)
                throw Recusa(u"Layout de etiqueta com o nome \""_s + padraoOutro +
                             u"\" já está definida  como padrão, impossível continuar"_s);
            const QDateTime agora = db::DataHoraServidor(db);
            // Bound as UTF-8 bytes rather than as text.
            const QVariant design = l.design.toUtf8();
            const QString padrao = l.padrao ? u"S"_s : u"N"_s;
            const int modelo = int(l.modelo);
            if (l.codLayout) {
                db.exec(u"UPDATE LG_CODEBAR_LAYOUT_ETIQUETAS SET NOME_LAYOUT = ?, MODELO_ETIQUETA = ?,"
                        " PADRAO = ?, MODELO_PERSONALIZADO = ?, ARQUIVO_PERSONALIZADO = ?,"
                        " USUARIO_ALT = ?, DATA_ALT = ? WHERE COD_EMP = ? AND COD_LAYOUT = ?"_s,
                        {nome, l.modeloEtiqueta, padrao, modelo, design, l.usuarioNome, agora,
                         l.empresa, *l.codLayout});
                r.codLayout = *l.codLayout;
            } else {
                // The highest code is taken over the whole table, not per company, and is 0 when
                // the table is empty. The counter key carries no company either, so companies
                // share one sequence.
                const qint64 maior =
                    db.scalar(u"SELECT COALESCE(MAX(COD_LAYOUT), 0) FROM LG_CODEBAR_LAYOUT_ETIQUETAS"_s)
                        .toLongLong();
                r.codLayout = int(db::nextCounterValue(db, u"LG_CODEBAR_LAYOUT_ETIQUETAS.COD_LAYOUT"_s,
                                                       {}, maior));
                db.exec(u"INSERT INTO LG_CODEBAR_LAYOUT_ETIQUETAS (COD_EMP, COD_LAYOUT, NOME_LAYOUT,"
                        " MODELO_ETIQUETA, PADRAO, MODELO_PERSONALIZADO, ARQUIVO_PERSONALIZADO,"
                        " USUARIO_CAD, DATA_CAD) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"_s,
                        {l.empresa, r.codLayout, nome, l.modeloEtiqueta, padrao, modelo, design,
                         l.usuarioNome, agora});
            }
            // Must stay the last step: a refusal thrown above skips it, and nothing of that
            // attempt is kept.
            tx.commit();
        });
    } catch (const Recusa &e) {
        return {0, e.message()};
    }
    return r;
}

void ExcluiLayoutEtiquetaCodeBar(db::Database &db, int empresa, int usuario, int codLayout)
{
    app::exigeDireito(db, empresa, usuario, u"ZodeZev"_s, 1, 3, app::Direito::Excluir);
    // The company is part of the condition, so a code belonging to another company matches
    // nothing. Deleting a code that does not exist removes no row and is not reported.
    db.exec(u"DELETE FROM LG_CODEBAR_LAYOUT_ETIQUETAS WHERE COD_EMP = ? AND COD_LAYOUT = ?"_s,
            {empresa, codLayout});
}

db::RowSet AmostraLayoutCodeBar(db::Database &db, int empresa, int modeloEtiqueta,
                                ModeloLayoutCodeBar modelo)
{
    // Every kind other than 1 is treated as a unit label.
    const QString tipo = modeloEtiqueta == 1 ? u"UA"_s : u"UF"_s;
    // Labels with an empty or null type count as unit labels, so they can serve as the sample for
    // kind 0. Only the first row, the newest, is read.
    QSqlQuery q = db.exec(u"SELECT COD_ETIQUETA, COD_PROD FROM LG_CODEBAR_ETIQUETA WHERE COD_EMP = ?"
                          " AND COALESCE(NULLIF(TIPO_ETIQUETA, ''), 'UF') = ? ORDER BY DT_HR_CAD DESC"_s,
                          {empresa, tipo});
    if (!q.next())
        return {};
    const QString etiqueta = q.value(0).toString();
    const int produto = q.value(1).toInt();
    db::RowSet dados = PRC_ERP_CODEBAR_ETIQUETA_PERSONALIZAVEL(
        db, {.PCOD_EMP = empresa, .PCOD_ETIQUETA = etiqueta, .PTIPO = tipo, .PINDIVIDUAL = u"S"_s});
    // Standard layouts need nothing more. The empty case must also end here, since the merge below
    // writes into the first row.
    if (modelo != ModeloLayoutCodeBar::Gs1QrCode || dados.rows.isEmpty())
        return dados;
    // The preview never makes a code: only a label that has its SSCC shows the GS1 fields.
    const QString sscc = SsccVinculado(db, empresa, etiqueta);
    db::RowSet gs1;
    if (!sscc.isEmpty())
        gs1 = PRC_ERP_ETIQUETA_GS1_128_CODEBAR(db, {empresa, produto, etiqueta, 0, sscc});
    // Brings the row to the full set of GS1 fields. A column already there takes the GS1 value
    // only when a GS1 row was read, and otherwise keeps the label's own; a missing one is
    // appended, null without a GS1 row. A label with no SSCC thus keeps its COD_PROD and gets an
    // empty SSCC column, so the design still finds every field.
    for (const QString &c : CamposEtiquetaGs1CodeBar()) {
        const QVariant v = gs1.rows.isEmpty() ? QVariant() : gs1.value(0, c);
        const qsizetype i = dados.columns.indexOf(c);
        if (i >= 0) {
            if (!gs1.rows.isEmpty())
                dados.rows[0][i] = v;
        } else {
            // Column and value are appended together, because values are matched to columns by
            // position.
            dados.columns << c;
            dados.rows[0] << v;
        }
    }
    return dados;
}

} // namespace tarvo::barcode
