/*
 * Prints the engine's titles through a report template and delivers the pages to the preview, a
 * printer, a PDF or an HTML file. Imprimir drives it: it clears the last run, loads the template,
 * fills the bank, beneficiary and title tables, merges them into one row per title, lays out the
 * document and hands it to saida. The tables and the document stay in the object afterwards for
 * the accessors to read. Preview and printer are callbacks held in one shared slot and copied into
 * each printer when it is created, so they must be installed before that.
 */
#include "collection/ry_boleto_fc_fr.h"

#include "collection/engine/ry_banco_class.h"
#include "collection/engine/ry_boleto.h"
#include "collection/engine/ry_boleto_utils.h"
#include "collection/engine/ry_titulo.h"
#include "framework/core/app_home.h"
#include "framework/core/errors.h"
#include "framework/report/barcode_render.h"
#include "framework/report/pdf_output.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QSaveFile>

namespace tarvo::collection {

namespace {

using namespace Qt::StringLiterals;
using engine::TRyBoletoFCFiltro;

// The one slot shared by the whole program. Being a local static, it exists from the first call,
// whichever of DefineSaidaTela or the constructor comes first.
SaidaTelaBoleto &saidaInstalada()
{
    static SaidaTelaBoleto saida;
    return saida;
}

// Label put before the beneficiary's document number; a type that is neither person nor company
// gets "DOC.: ".
QString textoPessoa(engine::TRyPessoa pessoa)
{
    switch (pessoa) {
    case engine::TRyPessoa::RypFisica:
        return u"CPF: "_s;
    case engine::TRyPessoa::RypJuridica:
        return u"CNPJ: "_s;
    case engine::TRyPessoa::RypOutras:
        break;
    }
    return u"DOC.: "_s;
}

// An invalid date becomes a null value, so the template gets no date instead of an invalid one.
QVariant data(const QDate &d)
{
    return d.isValid() ? QVariant(d) : QVariant();
}

// Every line ends with a line break, the last one included; the title's message is joined without
// that final break.
QString linhas(const QStringList &lista)
{
    QString texto;
    for (const QString &l : lista)
        texto += l + u'\n';
    return texto;
}

// QSaveFile replaces the target only on commit, so a failed copy leaves no half-written template.
// That matters because carregaModelo copies only when the file does not exist, and a broken one
// would stay in place.
void copiaModeloPadrao(const QString &destino)
{
    QFile origem(u":/modelos/boleto_padrao.json"_s);
    if (!origem.open(QIODevice::ReadOnly))
        throw Error(u"O modelo padrão de boleto não acompanha esta instalação."_s);
    QDir().mkpath(QFileInfo(destino).absolutePath());
    QSaveFile f(destino);
    if (!f.open(QIODevice::WriteOnly) || f.write(origem.readAll()) < 0 || !f.commit())
        throw Error(u"Não foi possível copiar o modelo padrão de boleto para \""_s + destino +
                    u"\"."_s);
}

// QString::number writes a point whatever the system's language, as CSS requires: 12.5 gives
// "12.50mm".
QString css(double mm)
{
    return QString::number(mm, 'f', 2) + u"mm"_s;
}

QString imagemCodigoBarras(const report::Element &e)
{
    // Draws at 300 dots per inch, about 11.8 per millimetre: bars of 103 by 13 mm become a picture
    // of 1217 by 154 pixels. The minimum of 1 avoids a null image when an element has no width or
    // height.
    constexpr double pontosPorMm = 300.0 / 25.4;
    QImage imagem(qMax(1, qRound(e.widthMm * pontosPorMm)), qMax(1, qRound(e.heightMm * pontosPorMm)),
                  QImage::Format_RGB32);
    imagem.fill(Qt::white);
    {
        // The inner block ends the painter before the image is saved below.
        QPainter p(&imagem);
        report::paintBarcode(p, QRectF(0, 0, imagem.width(), imagem.height()), e.barcode, e.text,
                             false);
    }
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    imagem.save(&buffer, "PNG");
    return QString::fromLatin1(png.toBase64());
}

// Gives one absolutely positioned tag per element, measured from the page's top left corner. Shade
// and image elements give an empty text and so do not appear in the HTML.
QString elementoHtml(const report::Element &e)
{
    const QString posicao = u"left:"_s + css(e.xMm) + u";top:"_s + css(e.yMm) + u";"_s;
    switch (e.kind) {
    case report::ElementKind::Text: {
        QString estilo = posicao + u"font-size:"_s + QString::number(e.font.pointSize) + u"pt;"_s;
        if (e.font.bold)
            estilo += u"font-weight:bold;"_s;
        // Without a width the block takes the size of its text, and the alignment below then has
        // no visible effect.
        if (e.widthMm > 0)
            estilo += u"width:"_s + css(e.widthMm) + u";"_s;
        if (e.align == report::Align::Right)
            estilo += u"text-align:right;"_s;
        else if (e.align == report::Align::Center)
            estilo += u"text-align:center;"_s;
        // every value is text: names and messages carry no markup of their own
        return u"<div class=\"t\" style=\""_s + estilo + u"\">"_s + e.text.toHtmlEscaped() +
               u"</div>\n"_s;
    }
    case report::ElementKind::Line:
    case report::ElementKind::Box:
        // A box takes all four borders from class "b". A line keeps only the top and left ones, so
        // a horizontal line shows as its top border and a vertical one as its left border. The pen
        // is at least 0.1 mm so that a zero width still draws.
        return u"<div class=\"b\" style=\""_s + posicao + u"width:"_s + css(qAbs(e.widthMm)) +
               u";height:"_s + css(qAbs(e.heightMm)) + u";border-width:"_s +
               css(qMax(0.1, e.penMm)) +
               (e.kind == report::ElementKind::Line ? u";border-style:solid none none solid\"></div>\n"_s
                                                    : u"\"></div>\n"_s);
    case report::ElementKind::Barcode:
        return u"<img style=\""_s + posicao + u"position:absolute;width:"_s + css(e.widthMm) +
               u";height:"_s + css(e.heightMm) + u"\" alt=\"\" src=\"data:image/png;base64,"_s +
               imagemCodigoBarras(e) + u"\">\n"_s;
    case report::ElementKind::Shade:
    case report::ElementKind::Image:
        break;
    }
    return QString();
}

} // namespace

// Printers that already exist keep the callbacks they copied when created.
void DefineSaidaTela(SaidaTelaBoleto saida)
{
    saidaInstalada() = std::move(saida);
}

QString NumeroBancoImpressao(int numero)
{
    // 33 becomes "033"; a number of four digits is kept whole, not cut.
    return QString::number(numero).rightJustified(3, u'0');
}

QString DigitoBancoImpressao(int digito)
{
    return digito > 9 ? u"X"_s : engine::InteiroComZeros(digito, 1);
}

QString ArquivoModeloBoletoPadrao()
{
    return QDir(homeFolder()).filePath(u"Modelos/boleto_padrao.json"_s);
}

// Takes a copy, which a caller can replace through Saida for this printer alone.
TRyBoletoFCFR::TRyBoletoFCFR() : Saida(saidaInstalada()) {}

TRyBoletoFCFR::~TRyBoletoFCFR() = default;

// preencheTabelas appends to titulos_, so without this a second Imprimir would print the earlier
// titles again. It also keeps a failed run from showing old pages. The loaded template is left
// alone.
void TRyBoletoFCFR::limpaTabelas()
{
    banco_.clear();
    cedente_.clear();
    titulos_.clear();
    documento_ = report::Document();
}

// Returns a reference to modelo_, valid until the next load. Once thread mode has loaded a
// template, a change of FastReportFile has no effect while that mode stays on.
const report::ReportTemplate &TRyBoletoFCFR::carregaModelo()
{
    // thread mode keeps the template of its first print
    if (ModoThread && modelo_ && !carregado_.isEmpty())
        return *modelo_;
    const QString caminho = FastReportFile.trimmed();
    if (caminho.isEmpty())
        throw Error(u"Caminho do arquivo de impressão do boleto não assinalado."_s);
    const auto absoluto = [](const QString &c) { return QDir::cleanPath(QFileInfo(c).absoluteFilePath()); };
    // Only the default template is created when absent; any other path that does not exist ends in
    // the error below. Both paths are made absolute and cleaned first, so a relative spelling of
    // the default one also matches.
    if (absoluto(caminho) == absoluto(ArquivoModeloBoletoPadrao()) && !QFile::exists(caminho))
        copiaModeloPadrao(caminho);
    QFile f(caminho);
    // isFile turns away a path that names a folder.
    if (!QFileInfo(caminho).isFile() || !f.open(QIODevice::ReadOnly))
        throw Error(u"Caminho do arquivo de impressão do boleto \""_s + caminho + u"\" inválido."_s);
    modelo_ = report::templateFromText(QString::fromUtf8(f.readAll()));
    // Set only after the template has been read, so a first load that fails in thread mode is
    // tried again on the next print. Outside thread mode it stays empty and each print reads the
    // file anew.
    carregado_ = ModoThread ? caminho : QString();
    return *modelo_;
}

// Needs an engine and at least one title, since the beneficiary row is built with the first title
// of the list. The keys are the names a template uses, so renaming one breaks the stored templates
// that refer to it.
void TRyBoletoFCFR::preencheTabelas()
{
    engine::TRyBoleto &b = *RyBoleto();
    engine::TRyBanco &banco = b.Banco();
    banco_[u"Banco.Numero"_s] = NumeroBancoImpressao(banco.Numero());
    banco_[u"Banco.Digito"_s] = DigitoBancoImpressao(banco.Digito());
    banco_[u"Banco.Nome"_s] = banco.Nome();
    banco_[u"Banco.DirLogo"_s] = DirLogo();
    banco_[u"Banco.OrientacoesBanco"_s] = linhas(banco.OrientacoesBanco());

    const engine::TRyCedente &c = b.Cedente();
    cedente_[u"Cedente.Nome"_s] = c.Nome;
    // the bank's composition for the first title, not the bare code
    cedente_[u"Cedente.CodigoCedente"_s] = banco.CampoAgenciaCodigoCedente(b.ListadeBoletos[0]);
    cedente_[u"Cedente.CodigoTransmissao"_s] = c.CodigoTransmissao;
    cedente_[u"Cedente.Agencia"_s] = c.Agencia();
    cedente_[u"Cedente.AgenciaDigito"_s] = c.AgenciaDigito;
    cedente_[u"Cedente.Conta"_s] = c.Conta();
    cedente_[u"Cedente.ContaDigito"_s] = c.ContaDigito;
    cedente_[u"Cedente.Modalidade"_s] = c.Modalidade;
    cedente_[u"Cedente.Convenio"_s] = c.Convenio;
    // Enumerations go in as their integer values, so a template compares numbers and depends on
    // the order of the enumerators.
    cedente_[u"Cedente.ResponEmissao"_s] = int(c.ResponEmissao);
    cedente_[u"Cedente.CNPJCPF"_s] = c.CNPJCPF();
    cedente_[u"Cedente.TipoInscricao"_s] = int(c.TipoInscricao);
    cedente_[u"Cedente.Logradouro"_s] = c.Logradouro;
    cedente_[u"Cedente.NumeroRes"_s] = c.NumeroRes;
    cedente_[u"Cedente.Complemento"_s] = c.Complemento;
    cedente_[u"Cedente.Bairro"_s] = c.Bairro;
    cedente_[u"Cedente.Cidade"_s] = c.Cidade;
    cedente_[u"Cedente.UF"_s] = c.UF;
    cedente_[u"Cedente.CEP"_s] = c.CEP;
    cedente_[u"Cedente.Telefone"_s] = c.Telefone;

    for (const auto &item : b.ListadeBoletos) {
        engine::TRyTitulo &t = *item;
        // the standard lines go to the print only: a reprint does not repeat them
        QStringList mensagem = t.Mensagem;
        b.MontaMensagemPadrao(t, mensagem);
        report::Row r;
        // The bank composes this printed form; Titulo.NossoNumero further down is the title's own
        // value.
        r[u"Titulo.NossoNum"_s] = banco.CampoNossoNumero(t);
        r[u"Titulo.CodCedente"_s] = banco.CampoAgenciaCodigoCedente(t);
        // The typed line is derived from this same text, so the bars and the digits on one boleto
        // cannot differ.
        const QString barras = banco.CodigoBarras(t);
        r[u"Titulo.CodBarras"_s] = barras;
        r[u"Titulo.LinhaDigitavel"_s] = banco.LinhaDigitavel(barras);
        // The label follows the beneficiary's kind of registration, not the payer's, so it is the
        // same for all titles of a run.
        r[u"Titulo.TipoDoc"_s] = textoPessoa(c.TipoInscricao);
        r[u"Titulo.Vencimento"_s] = data(t.Vencimento);
        r[u"Titulo.DataDocumento"_s] = data(t.DataDocumento);
        r[u"Titulo.NumeroDocumento"_s] = t.NumeroDocumento;
        r[u"Titulo.TotalParcelas"_s] = t.TotalParcelas;
        r[u"Titulo.Parcela"_s] = t.Parcela();
        r[u"Titulo.EspecieDoc"_s] = t.EspecieDoc;
        r[u"Titulo.EspecieMod"_s] = t.EspecieMod;
        // Given twice, as 1 or 0 and as "S" or "N"; any value other than atSim counts as no.
        const bool aceite = t.Aceite == engine::TRyAceite::atSim;
        r[u"Titulo.Aceite"_s] = aceite ? 1 : 0;
        r[u"Titulo.AceiteTexto"_s] = aceite ? u"S"_s : u"N"_s;
        r[u"Titulo.DataProcessamento"_s] = data(t.DataProcessamento);
        r[u"Titulo.NossoNumero"_s] = t.NossoNumero();
        r[u"Titulo.Carteira"_s] = banco.CampoCarteira(t);
        r[u"Titulo.ValorDocumento"_s] = t.ValorDocumento.toDouble();
        r[u"Titulo.LocalPagamento"_s] = t.LocalPagamento;
        r[u"Titulo.ValorMoraJuros"_s] = t.ValorMoraJuros.toDouble();
        r[u"Titulo.ValorDesconto"_s] = t.ValorDesconto.toDouble();
        r[u"Titulo.ValorAbatimento"_s] = t.ValorAbatimento.toDouble();
        r[u"Titulo.DataMoraJuros"_s] = data(t.DataMoraJuros);
        r[u"Titulo.DataDesconto"_s] = data(t.DataDesconto);
        r[u"Titulo.DataAbatimento"_s] = data(t.DataAbatimento);
        r[u"Titulo.DataProtesto"_s] = data(t.DataProtesto);
        r[u"Titulo.PercentualMulta"_s] = t.PercentualMulta;
        r[u"Titulo.Mensagem"_s] = mensagem.join(u'\n');
        r[u"Titulo.OcorrenciaOriginal"_s] = int(t.Ocorrencia.Tipo);
        r[u"Titulo.Instrucao1"_s] = t.Instrucao1;
        r[u"Titulo.Instrucao2"_s] = t.Instrucao2;
        r[u"Titulo.TextoLivre"_s] = t.TextoDemonstrativo;
        const engine::TRySacado &s = t.Sacado;
        r[u"Titulo.Sacado_NomeSacado"_s] = s.NomeSacado;
        r[u"Titulo.Sacado_CNPJCPF"_s] = s.CNPJCPF;
        r[u"Titulo.Sacado_Logradouro"_s] = s.Logradouro;
        r[u"Titulo.Sacado_Complemento"_s] = s.Complemento;
        r[u"Titulo.Sacado_Numero"_s] = s.Numero;
        r[u"Titulo.Sacado_Bairro"_s] = s.Bairro;
        r[u"Titulo.Sacado_Cidade"_s] = s.Cidade;
        r[u"Titulo.Sacado_UF"_s] = s.UF;
        r[u"Titulo.Sacado_CEP"_s] = s.CEP;
        r[u"Titulo.Sacado_Avalista"_s] = s.SacadoAvalista.NomeAvalista;
        r[u"Titulo.Sacado_Avalista_CNPJCPF"_s] = s.SacadoAvalista.CNPJCPF;
        titulos_.push_back(std::move(r));
    }
}

// The template is loaded before the tables are filled, so a wrong path stops the print before any
// bar code is computed. The document is stored before it is sent out, so it can still be read
// through Documento if the output fails.
void TRyBoletoFCFR::Imprimir()
{
    engine::TRyBoletoFCClass::Imprimir();
    limpaTabelas();
    const report::ReportTemplate &modelo = carregaModelo();
    preencheTabelas();
    std::vector<report::Row> linhasImpressao;
    linhasImpressao.reserve(titulos_.size());
    for (const report::Row &t : titulos_) {
        // The template receives a single list of rows, so the bank and beneficiary values are
        // repeated in each one. The prefixes "Banco.", "Cedente." and "Titulo." keep the names
        // apart. Working on a copy leaves titulos_ with title fields only.
        report::Row r = t;
        r.insert(banco_);
        r.insert(cedente_);
        linhasImpressao.push_back(std::move(r));
    }
    documento_ = report::runTemplate(modelo, linhasImpressao);
    saida();
}

void TRyBoletoFCFR::saida()
{
    switch (Filtro) {
    case TRyBoletoFCFiltro::fiNenhum:
        // Thread mode overrides both screen options: with MostrarPreview on it still goes straight
        // to the printer, and without the print dialog.
        if (MostrarPreview && !ModoThread) {
            // Calling an empty std::function would throw bad_function_call; the test gives the
            // user a readable reason instead.
            if (!Saida.preview)
                throw Error(u"Visualização de boletos indisponível nesta estação."_s);
            Saida.preview(documento_, u"Boleto"_s);
        } else {
            if (!Saida.imprime)
                throw Error(u"Impressão de boletos indisponível nesta estação."_s);
            Saida.imprime(documento_, Impressora.trimmed(), MostrarSetup && !ModoThread);
        }
        return;
    case TRyBoletoFCFiltro::fiPDF:
        // The file outputs need no installed callback, so they also work where there is no screen.
        report::writePdf(documento_, NomeArquivo(), u"Boleto"_s);
        return;
    case TRyBoletoFCFiltro::fiHTML:
        EscreveHtmlBoleto(documento_, NomeArquivo());
        return;
    }
}

// The whole page text is built in memory and saved through QSaveFile, so an existing file is
// replaced only when the new one is complete.
void EscreveHtmlBoleto(const report::Document &documento, const QString &caminho)
{
    QString html = u"<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>Boleto</title>\n"
                   "<style>.p{position:relative;page-break-after:always;font-family:sans-serif}"
                   ".t{position:absolute;white-space:pre-wrap}"
                   ".b{position:absolute;border:0 solid #000;box-sizing:border-box}</style>"
                   "</head><body>\n"_s;
    const report::PageSetup &s = documento.setup;
    for (const report::Page &page : documento.pages) {
        // The page block is positioned relative, which makes the elements inside it count from its
        // own corner. All pages share the size of the document's setup.
        html += u"<div class=\"p\" style=\"width:"_s + css(s.widthMm) + u";height:"_s +
                css(s.heightMm) + u"\">\n"_s;
        // Elements are written in document order, so where two overlap the later one covers the
        // earlier.
        for (const report::Element &e : page.elements)
            html += elementoHtml(e);
        html += u"</div>\n"_s;
    }
    html += u"</body></html>\n"_s;
    QSaveFile f(caminho);
    if (!f.open(QIODevice::WriteOnly) || f.write(html.toUtf8()) < 0 || !f.commit())
        throw Error(u"Não foi possível gravar o boleto em \""_s + caminho + u"\"."_s);
}

} // namespace tarvo::collection
