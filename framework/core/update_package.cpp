#include "framework/core/update_package.h"

#include <QStringList>
#include <QStringView>

#include <algorithm>

#include <sodium.h>

namespace tarvo {

namespace {

const QString semPacote = QStringLiteral("ERRO");

} // namespace

std::optional<VersaoPacote> LeVersao(const QString &texto)
{
    const QString t = texto.trimmed();
    if (t.isEmpty())
        return std::nullopt;
    const QStringList partes = t.split(t.contains(QLatin1Char('.')) ? QLatin1Char('.')
                                                                    : QLatin1Char('_'));
    if (partes.size() > 4)
        return std::nullopt;
    VersaoPacote v;
    for (qsizetype i = 0; i < partes.size(); ++i) {
        const QString &p = partes[i];
        if (p.isEmpty())
            continue;
        if (p.size() > 9 || !std::all_of(p.begin(), p.end(), [](QChar c) { return c.isDigit(); }))
            return std::nullopt;
        v.partes[size_t(i)] = p.toLongLong();
    }
    return v;
}

QString VersaoDoNomePacote(const QString &pacote)
{
    const qsizetype v = pacote.indexOf(QLatin1Char('V'), 1);
    return v < 0 ? pacote.mid(1) : pacote.mid(v + 1);
}

bool NomePacoteAceito(const QString &pacote)
{
    if (pacote.isEmpty() || pacote.size() > 200 || pacote == QLatin1String(".") ||
        pacote == QLatin1String(".."))
        return false;
    return std::none_of(pacote.begin(), pacote.end(), [](QChar c) {
        return c == QLatin1Char('/') || c == QLatin1Char('\\') || c == QLatin1Char(':') ||
               c.unicode() < 0x20 || c.unicode() == 0x7f;
    });
}

QString PacoteDaEmpresa(const QByteArray &versaoIni, const QString &fantasia)
{
    const QString texto = QString::fromUtf8(versaoIni.left(kMaiorVersaoIni));
    bool naSecao = false;
    for (const QStringView linha : QStringView(texto).split(QLatin1Char('\n'))) {
        const QStringView l = linha.trimmed();
        if (l.startsWith(QLatin1Char('[')) && l.endsWith(QLatin1Char(']'))) {
            naSecao = l.mid(1, l.size() - 2).trimmed().compare(QLatin1String("EMPRESA"),
                                                               Qt::CaseInsensitive) == 0;
            continue;
        }
        const qsizetype igual = l.indexOf(QLatin1Char('='));
        if (!naSecao || igual <= 0)
            continue;
        if (l.left(igual).trimmed() == fantasia) {
            const QString valor = l.mid(igual + 1).trimmed().toString();
            return valor.isEmpty() ? semPacote : valor;
        }
    }
    return semPacote;
}

bool AssinaturaConfere(const QByteArray &conteudo, const QByteArray &assinatura,
                       const QByteArray &chavePublica)
{
    if (assinatura.size() != crypto_sign_BYTES || chavePublica.size() != crypto_sign_PUBLICKEYBYTES)
        return false;
    if (sodium_init() < 0)
        return false;
    return crypto_sign_verify_detached(
               reinterpret_cast<const unsigned char *>(assinatura.constData()),
               reinterpret_cast<const unsigned char *>(conteudo.constData()),
               quint64(conteudo.size()),
               reinterpret_cast<const unsigned char *>(chavePublica.constData())) == 0;
}

} // namespace tarvo
