#include "invoicing/tprin.h"

#include "framework/core/cp1252.h"
#include "framework/report/text_print.h"

namespace tarvo::invoicing {

namespace escp = report::escp;

namespace {

QString codigoTPrin(const QByteArray &bytes)
{
    return QString::fromLatin1(bytes);
}

} // namespace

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

void TPrin::Inicia(const QString &, const QString &saida)
{
    if (arquivo_.isOpen())
        arquivo_.close();
    retendo_ = false;
    retido_.clear();
    linha_ = 0;
    coluna_ = 0;
    arquivo_.setFileName(saida);
    if (!arquivo_.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw ErroSaidaTPrin(
            QStringLiteral("Não foi possível abrir \"%1\": %2").arg(saida, arquivo_.errorString()));
    grava(escp::carriageReturn);
}

void TPrin::RetornoCarro()
{
    grava(escp::carriageReturn);
    coluna_ = 0;
}

void TPrin::Escreve(int linha, int coluna, const QString &texto)
{
    QByteArray bytes;
    if (linha == linha_) {
        if (coluna < coluna_) {
            bytes += escp::carriageReturn;
            coluna_ = 0;
        }
    } else {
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
    if (!arquivo_.isOpen())
        throw ErroSaidaTPrin(QStringLiteral("A saída da impressão não está aberta."));
    // What was held and never confirmed belongs to work that did not complete.
    retendo_ = false;
    retido_.clear();
    const bool gravou = arquivo_.flush();
    arquivo_.close();
    if (!gravou || arquivo_.error() != QFileDevice::NoError)
        throw ErroSaidaTPrin(QStringLiteral("Não foi possível gravar \"%1\": %2")
                                 .arg(arquivo_.fileName(), arquivo_.errorString()));
}

void TPrin::retem()
{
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
    retendo_ = false;
    const QByteArray bytes = std::exchange(retido_, QByteArray());
    grava(bytes);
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
    if (retendo_) {
        retido_ += bytes;
        return;
    }
    if (!arquivo_.isOpen())
        throw ErroSaidaTPrin(QStringLiteral("A saída da impressão não está aberta."));
    if (arquivo_.write(bytes) != bytes.size() || !arquivo_.flush())
        throw ErroSaidaTPrin(QStringLiteral("Não foi possível gravar \"%1\": %2")
                                 .arg(arquivo_.fileName(), arquivo_.errorString()));
}

} // namespace tarvo::invoicing
