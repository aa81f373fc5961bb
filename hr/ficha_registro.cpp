/*
 * Builds two printable documents: an employee's registration sheet from the columns of one row,
 * and a page filled by the employee's photo. The sheet is driven by a table of captions and
 * columns, laid out by one loop that tracks the current half of the page and the height reached.
 * Both documents draw their content straight into the detail band and then run the report with a
 * single empty row.
 */
#include "hr/ficha_registro.h"

#include "framework/core/app_home.h"
#include "framework/core/errors.h"
#include "framework/core/format_float.h"
#include "framework/report/band_report.h"
#include "framework/report/image_load.h"
#include "framework/report/standard_header.h"

#include <QImage>
#include <QTemporaryFile>

namespace tarvo::hr {

using namespace Qt::StringLiterals;

namespace {

// One entry of the sheet's table. A null coluna marks a title, and the order of the entries is the
// order of printing.
struct Item {
    const char16_t *rotulo;
    const char16_t *coluna; // empty: a group's title
};

// The sheet's groups, in the register's captions.
const Item kItens[] = {
    {u"Identificação", nullptr},
    {u"Código", u"COD_COLABORADOR"},
    {u"Colaborador", u"NOME"},
    {u"CPF", u"CPF"},
    {u"RG", u"RG"},
    {u"Número de Registro ", u"NUMERO_REGISTRO"},
    {u"Documentos", nullptr},
    {u"C.T.P.S Nº", u"CTPS_NUMERO"},
    {u"Série", u"CTPS_SERIE"},
    {u"UF", u"CTPS_UF"},
    {u"C.T.P.S (Rural) Nº", u"CTPS_RURAL_NUMERO"},
    {u"Título de Eleitor", u"TITULO_ELEITOR"},
    {u"Zona", u"TITULO_ELEITOR_ZONA"},
    {u"Contrato", nullptr},
    {u"Data de Admissão", u"DATA_ADMISSAO"},
    {u"Cargo", u"CARGO"},
    {u"Setor", u"SETOR"},
    {u"Salário", u"SALARIO"},
    {u"Total de Horas - Mensal", u"HORA_TRABALHO"},
    {u"Horário Inicial", u"HORA_TRABALHO_INICIO"},
    {u"Horário de Intervalo", u"HORA_INTERVALO"},
    {u"Horário Término", u"HORA_TRABALHO_TERMINO"},
    {u"Filiado ao Sindicato", u"FILIADO_SINDICATO"},
    {u"Benefícios", u"BENEFICIOS"},
    {u"Naturalidade", u"NATURALIDADE"},
    {u"Cidade", u"NATURALIDADE_CIDADE"},
    {u"UF", u"NATURALIDADE_UF"},
    {u"Característicos Físicos", nullptr},
    {u"Cor", u"CARACTERISTICAS_COR"},
    {u"Cabelo", u"CARACTERISTICAS_CABELO"},
    {u"Olhos", u"CARACTERISTICAS_OLHOS"},
    {u"Altura", u"CARACTERISTICAS_ALTURA"},
    {u"Peso", u"CARACTERISTICAS_PESO"},
    {u"Sinais", u"CARACTERISTICAS_SINAIS"},
    {u"Características Pessoais", nullptr},
    {u"Data de Nascimento", u"DATA_NASCIMENTO"},
    {u"Nacionalidade", u"NACIONALIDADE"},
    {u"Estado Civil", u"ESTADO_CIVIL"},
    {u"Nome cônjuge", u"NOME_CONJUGE"},
    {u"Escolaridade", u"ESCOLARIDADE"},
    {u"Filho(a) de Mãe", u"CADASTRO_MAE"},
    {u"Filho(a) de Pai", u"CADASTRO_PAI"},
    {u"FGTS", nullptr},
    {u"Optante por FGTP", u"FGTS_OPTANTE"},
    {u"Data da opção", u"FGTS_DATA_OPCAO"},
    {u"Banco Depositário", u"FGTS_BANCO"},
    {u"Estrangeiro", nullptr},
    {u"Número Carteira ", u"ESTRANGEIRO_CARTEIRA"},
    {u"Data de chegada ", u"ESTRANGEIRO_DATA_CHEGADA"},
    {u"Naturalizado", u"ESTRANGEIRO_NATURALIZADO"},
    {u"Integração Social (PIS)", nullptr},
    {u"Data de cadastro", u"INTEG_SOCIAL_DATA_CADASTRO"},
    {u"Sob Nº", u"INTEG_SOCIAL_SOB_NUMERO"},
    {u"Dep. Banco", u"INTEG_SOCIAL_DEP_BANCO"},
    {u"Demissão", nullptr},
    {u"Motivo Demissão", u"MOTIVO_DEMISSAO"},
    {u"Data de Demissão", u"DATA_DEMISSAO"},
    {u"Ativo ", u"ATIVO"},
};

// Turns a column's value into the printed text. NULL prints as nothing, dates lose their time of
// day, and SALARIO is the one column formatted with two decimals; other numbers print as QVariant
// writes them.
QString texto(const QString &coluna, const QVariant &v)
{
    if (v.isNull())
        return {};
    if (v.typeId() == QMetaType::QDateTime || v.typeId() == QMetaType::QDate)
        return v.toDateTime().date().toString(u"dd/MM/yyyy"_s);
    if (coluna == u"SALARIO"_s)
        return formatFloat(v.toDouble(), 2);
    return v.toString().trimmed();
}

} // namespace

report::Document ImprimeFichaRegistro(const LinhaRH &c, const QDateTime &emissao)
{
    report::BandReport r(report::PageSetup::a4().margins(10, 10, 10, 10));
    const double largura = r.setup().contentWidthMm();
    const report::Font normal = report::reportFont(8);
    const report::Font negrito = report::reportFont(8, true);
    r.pageHeader()
        .text(0, 0, u":: ERP - Tarvo ::"_s, report::reportFont(9, true))
        .text(0, 5, u"Ficha de Registro de Emprego"_s, normal)
        .pageNumber(largura - 50, 0, 50, u"Página %1"_s, report::Align::Right, normal)
        .text(largura - 50, 5, u"Emissão "_s + emissao.toString(u"dd/MM/yyyy"_s), normal,
              report::Align::Right, 50)
        .text(0, 10, u"Ficha de Registro"_s, report::reportFont(12, true), report::Align::Center,
              largura)
        .line(0, 17, largura, 17)
        .height(19);
    // Two columns of caption and value; a group's title starts a new line across.
    report::Band &d = r.detail();
    // y is the top of the current line in millimetres and coluna its half, 0 left or 1 right. The
    // first group puts its title at 0 and its fields at 6, 11 and 16.
    double y = 0;
    int coluna = 0;
    for (const Item &it : kItens) {
        if (!it.coluna) {
            // Closes a half-filled line first. "Número de Registro" stands alone at y 16, so y
            // moves to 21 before "Documentos" is drawn; without this the title would overprint it.
            y += coluna ? 5 : 0;
            coluna = 0;
            d.text(0, y + 1, QString::fromUtf16(it.rotulo), negrito).line(0, y + 5, largura, y + 5);
            y += 6;
            continue;
        }
        const QString col = QString::fromUtf16(it.coluna);
        const double x = coluna * largura / 2;
        // The values start clear of the longest caption, "Total de Horas - Mensal:".
        d.text(x, y, QString::fromUtf16(it.rotulo) + u":"_s, negrito)
            .text(x + 41, y, texto(col, c.value(col)), normal);
        // Only a filled right half moves down a line, by 5 mm.
        if (++coluna == 2) {
            coluna = 0;
            y += 5;
        }
    }
    // The last group has three fields, so the loop ends with "Ativo" on a line not yet added to y.
    // With the present table y is 189, and the height of 195 covers that line.
    d.height(y + 6);
    report::ReportRun run(r);
    // The values are already fixed in the band as texts, so the row carries no data and serves to
    // print the band once.
    run.addRow(report::Row{});
    return run.finish();
}

// An employee without a photo gives nullopt, not an empty page. Otherwise the bytes pass through a
// temporary file, because the loader takes a file name.
std::optional<report::Document> ImprimeImagem(const QByteArray &jpeg)
{
    if (jpeg.isEmpty())
        return std::nullopt;
    // Qt replaces the XXXXXX with a unique part and deletes the file when the object goes out of
    // scope, also when an exception leaves the function.
    QTemporaryFile arquivo(homePath(u"tempimg_XXXXXX.jpg"_s));
    // A short write counts as a failure. The flush is needed because the loader opens the file by
    // name and would miss bytes still in the buffer.
    if (!arquivo.open() || arquivo.write(jpeg) != jpeg.size() || !arquivo.flush())
        throw Error(u"Não foi possível gravar a imagem temporária em "_s + homeFolder());
    const QImage imagem = report::loadImage(arquivo.fileName(), {});
    report::BandReport r(report::PageSetup::a4().margins(10, 10, 10, 10));
    const double largura = r.setup().contentWidthMm();
    // A4 less the two 10 mm margins leaves 277 mm of height, so a band of 270 fits on one page.
    r.detail().height(270).image(0, 0, largura, 270, imagem);
    report::ReportRun run(r);
    run.addRow(report::Row{});
    return run.finish();
}

} // namespace tarvo::hr
