#include "collection/reimp_boleto_arquivo.h"

#include "framework/core/errors.h"
#include "framework/core/messages.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>

#include <stdexcept>

namespace tarvo::receivables {

using namespace Qt::StringLiterals;

void SubstituiTextoArquivo(const QString &arquivo, const QString &antigo, const QString &novo)
{
    if (antigo.isEmpty())
        return;
    QFile entrada(arquivo);
    if (!entrada.open(QIODevice::ReadOnly))
        throw std::runtime_error(entrada.errorString().toStdString());
    QByteArray texto = entrada.readAll();
    entrada.close();
    // Byte for byte: the engine's HTML keeps its own encoding and line ends.
    texto.replace(antigo.toUtf8(), novo.toUtf8());
    QSaveFile saida(arquivo);
    if (!saida.open(QIODevice::WriteOnly) || saida.write(texto) != texto.size() || !saida.commit())
        throw std::runtime_error(saida.errorString().toStdString());
}

void TornaImagensAbsolutas(const QString &arquivo, const QString &codBan,
                           const QString &baseImagens)
{
    // With no base the replacement would equal what it replaces.
    if (baseImagens.isEmpty())
        return;
    const QString logo = codBan.trimmed() + u".jpg\""_s;
    SubstituiTextoArquivo(arquivo, u"<img src=\""_s + logo, u"<img src=\""_s + baseImagens + logo);
    for (const QString &gif : {u"a.gif"_s, u"b.gif"_s, u"c.gif"_s, u"d.gif"_s})
        SubstituiTextoArquivo(arquivo, u"src=\""_s + gif + u"\">"_s,
                              u"src=\""_s + baseImagens + gif + u"\">"_s);
}

void MensagemSemDiretorioBoletos(SeparadorMensagem separador)
{
    MensagemSistema(u"Não existe diretório para criação dos arquivos de boleto!"_s +
                        (separador == SeparadorMensagem::QuebraLinha ? u"\r"_s : u" "_s) +
                        u"Verifique o cadastro da Carteira de Cobrança correspondente."_s,
                    u"I"_s);
}

QString GravaArquivoHtmlBoleto(const QString &diretorio, int nossoNumero, const QString &codBan,
                               const QString &baseImagens, const QString &html,
                               SeparadorMensagem separador)
{
    return GravaArquivoHtmlBoleto(
        diretorio, nossoNumero, codBan, baseImagens, [&html] { return html; }, separador);
}

QString GravaArquivoHtmlBoleto(const QString &diretorio, int nossoNumero, const QString &codBan,
                               const QString &baseImagens, const std::function<QString()> &html,
                               SeparadorMensagem separador)
{
    const QString pasta = diretorio.trimmed();
    if (pasta.isEmpty()) {
        MensagemSemDiretorioBoletos(separador);
        return {};
    }
    const QString arquivo =
        QDir(pasta).filePath(u"Boleto_"_s + QString::number(nossoNumero) + u".html"_s);
    try {
        if (QFile::exists(arquivo) && !QFile::remove(arquivo))
            throw std::runtime_error(
                u"Não foi possível excluir o arquivo anterior %1"_s.arg(arquivo).toStdString());
        QSaveFile saida(arquivo);
        const QByteArray texto = html().toUtf8();
        if (!saida.open(QIODevice::WriteOnly) || saida.write(texto) != texto.size() ||
            !saida.commit())
            throw std::runtime_error(saida.errorString().toStdString());
        TornaImagensAbsolutas(arquivo, codBan, baseImagens);
    } catch (const std::exception &e) {
        MensagemSistema(u"Problemas no processo de criação do arquivo do boleto!\rMsg Orig:"_s +
                            errorMessage(e) +
                            u"\rVerifique as configurações de diretório no cadastro da carteira"
                            " ou permissão de usuário!"_s,
                        u"E"_s);
        return {};
    }
    return arquivo;
}

} // namespace tarvo::receivables
