/*
 * Decides whether a listed file name may be used and words the refusal when it may not. The
 * internal check returns the first reason found, going from the characters of the name to its mask
 * and then its size. One public function turns that reason into a message, and the other throws
 * the message, so both apply the same rules.
 */
#include "salesforce/capture/nome_arquivo_captura.h"

#include "framework/core/errors.h"

#include <QRegularExpression>

namespace tarvo::salesforce {

using namespace Qt::StringLiterals;

namespace {

std::optional<QString> motivo(const QString &nome, TipoArquivoCaptura tipo, qint64 tamanho,
                              qint64 maxBytes)
{
    if (nome.isEmpty())
        return u"sem nome"_s;
    for (const QChar c : nome)
        if (c.category() == QChar::Other_Control || c.category() == QChar::Other_Format)
            return u"contém caractere de controle"_s;
    if (nome.contains(u'/') || nome.contains(u'\\') || nome.contains(u':'))
        return u"contém separador de pasta"_s;
    // Needed besides the mask: "XMLPED_..XML" fits XMLPED_*.XML, the asterisk standing for one
    // dot.
    if (nome.contains(u".."_s))
        return u"contém \"..\""_s;
    const QString mascara = MascaraArquivoCaptura(tipo);
    // Windows handhelds do not keep the case of a name.
    const QRegularExpression forma(QRegularExpression::wildcardToRegularExpression(mascara),
                                   QRegularExpression::CaseInsensitiveOption);
    // The expression is anchored at both ends, so "xmlped_12.xml" passes and "aXMLPED_12.XML" does
    // not.
    if (!forma.match(nome).hasMatch())
        return u"fora da máscara %1"_s.arg(mascara);
    // An unknown size of -1 never exceeds the cap. With the default limit 8388608 bytes pass and
    // 8388609 are refused.
    if (tamanho > maxBytes)
        return u"com %1 bytes; o limite é %2"_s.arg(tamanho).arg(maxBytes);
    return std::nullopt;
}

} // namespace

QString MascaraArquivoCaptura(TipoArquivoCaptura tipo)
{
    switch (tipo) {
    case TipoArquivoCaptura::Pedido:
        return u"XMLPED_*.XML"_s;
    case TipoArquivoCaptura::CaixaVendedor:
        return u"XMLCXVDR_*.XML"_s;
    case TipoArquivoCaptura::NaoVenda:
        return u"XMLMOTNVENDA*.XML"_s;
    // Leaves the switch for the return at the end, which also gives the function a result for a
    // value outside the enumeration.
    case TipoArquivoCaptura::PreClientes:
        break;
    case TipoArquivoCaptura::RotaGps:
        return u"RotaGPS_gpstracker_*.XML"_s;
    }
    return u"XMLPRECLIENTES*.XML"_s;
}

std::optional<QString> RecusaNomeArquivoCaptura(const QString &nome, TipoArquivoCaptura tipo,
                                                qint64 tamanho, qint64 maxBytes)
{
    const std::optional<QString> m = motivo(nome, tipo, tamanho, maxBytes);
    if (!m)
        return std::nullopt;
    // Control characters are not shown as they came.
    QString visivel = nome;
    // Uses the same two categories as the check in motivo, so a name refused for them is still
    // readable in the message, with "?" in their place.
    for (QChar &c : visivel)
        if (c.category() == QChar::Other_Control || c.category() == QChar::Other_Format)
            c = u'?';
    return u"Arquivo recusado: \"%1\" %2."_s.arg(visivel, *m);
}

void ConfereNomeArquivoCaptura(const QString &nome, TipoArquivoCaptura tipo, qint64 tamanho,
                               qint64 maxBytes)
{
    if (const auto recusa = RecusaNomeArquivoCaptura(nome, tipo, tamanho, maxBytes))
        throw Error(*recusa);
}

} // namespace tarvo::salesforce
