/*
 * Builds a print run in memory and delivers it in one piece. Inicia loads the control codes of a
 * model and opens the output; Escreve and RetornoCarro then work out the bytes and pass them to
 * grava, which appends them to saida_ or, while holding, to retido_. linha_ and coluna_ mirror
 * where the bytes written so far leave the head, so they must change together with the stream.
 * Finaliza sends saida_ and Abandona discards it; writing needs an Inicia first.
 */
#include "invoicing/tprin.h"

#include "framework/core/app_home.h"
#include "framework/core/cp1252.h"
#include "framework/report/text_print.h"

#include <QFile>
#include <QMap>

#include <utility>

namespace tarvo::invoicing {

namespace escp = report::escp;

namespace {

// Codes are kept as text because callers pass them to Escreve, whose toCp1252 turns them back into
// the same bytes.
QString codigoTPrin(const QByteArray &bytes)
{
    return fromCp1252(bytes);
}

// The keys of one section of DosImp.Ini, upper case, with their raw values. The values are
// the control bytes themselves, so the file is read as bytes rather than as settings text.
QMap<QByteArray, QByteArray> secaoDosImp(const QString &caminho, const QString &modelo)
{
    QMap<QByteArray, QByteArray> chaves;
    QFile arquivo(caminho);
    // A file that cannot be opened looks like one without the section: each code then gets its
    // fallback from leModelo.
    if (!arquivo.open(QIODevice::ReadOnly))
        return chaves;
    const QByteArray procurada = toCp1252(modelo.toUpper());
    bool dentro = false;
    for (QByteArray linha : arquivo.readAll().split('\n')) {
        // Only the CR of the line end is cut. Trimming the line would also eat control bytes such
        // as a form feed at the end of a value.
        if (linha.endsWith('\r'))
            linha.chop(1);
        const QByteArray limpa = linha.trimmed();
        if (limpa.startsWith('[') && limpa.endsWith(']')) {
            // Any section header ends the one before it. Blanks and case are ignored: "[ matricial
            // ]" matches the model "Matricial".
            dentro = limpa.mid(1, limpa.size() - 2).trimmed().toUpper() == procurada;
            continue;
        }
        // The first equals sign splits the line, so a value may contain others. Lines with no
        // sign, or nothing before it, are skipped.
        const qsizetype igual = linha.indexOf('=');
        if (!dentro || igual <= 0)
            continue;
        // A repeated key keeps its last value. The key is trimmed but the value is not: "IMP10cpp
        // = x" stores a blank before the x.
        chaves.insert(linha.left(igual).trimmed().toUpper(), linha.mid(igual + 1));
    }
    return chaves;
}

} // namespace

QString CaminhoDosImpIni()
{
    return homePath(QStringLiteral("DosImp.Ini"));
}

// Every code is the text channel's; 15, 17 and 20 cpi are all the condensed mode.
TPrin::TPrin()
    : IMPNormal(codigoTPrin(escp::condensedOff)), IMPCompacta(codigoTPrin(escp::condensedOn)),
      IMPExpande(codigoTPrin(escp::expandedOn)), IMP10cpp(codigoTPrin(escp::pitch10cpi)),
      IMP12cpp(codigoTPrin(escp::pitch12cpi)), IMP15cpp(codigoTPrin(escp::condensedOn)),
      IMP17cpp(codigoTPrin(escp::condensedOn)), IMP20cpp(codigoTPrin(escp::condensedOn)),
      IMPReset(codigoTPrin(escp::reset)), IMPSextos(codigoTPrin(escp::lineSpacingSixth)),
      IMPOitavos(codigoTPrin(escp::lineSpacingEighth)), IMPFormFeed(codigoTPrin(escp::formFeed))
{
}

// The assignment resets the whole object, not just the codes: position, destination, open flag and
// buffers go too. Inicia therefore has to call this before it sets destino_ and aberto_.
void TPrin::leModelo(const QString &modelo)
{
    *this = TPrin();
    if (modelo.trimmed().isEmpty() || !QFile::exists(CaminhoDosImpIni()))
        return;
    const QMap<QByteArray, QByteArray> chaves = secaoDosImp(CaminhoDosImpIni(), modelo.trimmed());
    const auto codigo = [&chaves](const char *chave, const QByteArray &ausente) {
        // The fallback applies only to an absent key; a key present with nothing after the equals
        // sign gives an empty code.
        return codigoTPrin(chaves.value(QByteArray(chave).toUpper(), ausente));
    };
    const QByteArray dc2 = escp::condensedOff;
    IMPNormal = codigo("IMPNormal", dc2);
    IMPCompacta = codigo("IMPCompacta", dc2);
    IMPExpande = codigo("IMPExpande", dc2);
    IMP10cpp = codigo("IMP10cpp", dc2);
    IMP12cpp = codigo("IMP12cpp", dc2);
    IMP15cpp = codigo("IMP15cpp", dc2);
    IMP17cpp = codigo("IMP17cpp", dc2);
    IMP20cpp = codigo("IMP20cpp", dc2);
    IMPReset = codigo("IMPReset", dc2);
    IMPSextos = codigo("IMPSextos", dc2);
    IMPOitavos = codigo("IMPOitavos", dc2);
    IMPFormFeed = codigo("IMPFormFeed", escp::formFeed);
}

void TPrin::Inicia(const QString &modelo, const report::RawDestination &destino)
{
    // Checked before anything changes, so a blank target leaves a run already in progress
    // untouched.
    if (destino.target.trimmed().isEmpty())
        throw ErroSaidaTPrin(QStringLiteral("Informe o destino da impressão."));
    leModelo(modelo);
    destino_ = destino;
    // Has to precede grava, which throws while the output is closed.
    aberto_ = true;
    saida_.clear();
    grava(escp::carriageReturn);
}

void TPrin::Inicia(const QString &modelo, const QString &saida)
{
    Inicia(modelo, report::RawDestination::forPath(saida));
}

void TPrin::RetornoCarro()
{
    grava(escp::carriageReturn);
    coluna_ = 0;
}

void TPrin::Escreve(int linha, int coluna, const QString &texto)
{
    // Tested here although grava tests it too, because the position is changed before grava is
    // reached.
    if (!aberto_)
        throw ErroSaidaTPrin(QStringLiteral("A saída da impressão não está aberta."));
    QByteArray bytes;
    if (linha == linha_) {
        if (coluna < coluna_) {
            bytes += escp::carriageReturn;
            coluna_ = 0;
        }
    } else {
        // For a line above the current one the loop adds no line end, so the text overprints the
        // current line, counted from column 0.
        bytes += escp::carriageReturn;
        coluna_ = 0;
        for (; linha_ < linha; ++linha_)
            bytes += escp::lineEnd;
    }
    if (coluna > coluna_) {
        bytes += QByteArray(coluna - coluna_, ' ');
        coluna_ = coluna;
    }
    bytes += toCp1252(texto);
    coluna_ += static_cast<int>(texto.size());
    grava(bytes);
}

void TPrin::Finaliza()
{
    if (!aberto_)
        throw ErroSaidaTPrin(QStringLiteral("A saída da impressão não está aberta."));
    // What was held and never confirmed belongs to work that did not complete.
    retendo_ = false;
    retido_.clear();
    aberto_ = false;
    // The output is closed and emptied before sending, so after a failed delivery the run has to
    // be written again from Inicia.
    const QByteArray bytes = std::exchange(saida_, QByteArray());
    try {
        report::sendRaw(bytes, destino_);
    } catch (const Error &e) {
        throw ErroSaidaTPrin(e.message());
    }
}

// Does not throw when nothing is open, so error paths can call it at any point.
void TPrin::Abandona()
{
    aberto_ = false;
    retendo_ = false;
    retido_.clear();
    saida_.clear();
}

void TPrin::retem()
{
    // A second call while holding keeps the first starting position.
    if (retendo_)
        return;
    retendo_ = true;
    retido_.clear();
    linhaRetida_ = linha_;
    colunaRetida_ = coluna_;
}

void TPrin::confirmaRetido()
{
    if (!retendo_)
        return;
    // Cleared first, or grava would put the bytes back into retido_. The position stays, since it
    // already counts them.
    retendo_ = false;
    grava(std::exchange(retido_, QByteArray()));
}

void TPrin::descartaRetido()
{
    if (!retendo_)
        return;
    retendo_ = false;
    retido_.clear();
    linha_ = linhaRetida_;
    coluna_ = colunaRetida_;
}

void TPrin::grava(const QByteArray &bytes)
{
    if (!aberto_)
        throw ErroSaidaTPrin(QStringLiteral("A saída da impressão não está aberta."));
    if (retendo_)
        retido_ += bytes;
    else
        saida_ += bytes;
}

} // namespace tarvo::invoicing
