#include "receivables/reimp_boleto_arquivo.h"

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

} // namespace tarvo::receivables
