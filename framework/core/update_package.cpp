/*
 * Names, describes, signs and checks update packages. On the publishing side AssinaArquivoPacote
 * takes the name and bytes of a package file, builds a manifest from them and writes the signed
 * manifest beside it. On the receiving side PacoteDaEmpresa finds which package a company gets,
 * ManifestoAssinado verifies the signature and parses the manifest, and ConteudoConfere then
 * compares the package's bytes with it. TextoManifesto and LeManifesto define one exact text form,
 * which is what the signature covers. The functions keep no state, and sodium_init is called
 * before each use of the signature functions.
 */
#include "framework/core/update_package.h"

#include "framework/core/errors.h"

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringList>
#include <QStringView>

#include <algorithm>
#include <string_view>

#include <sodium.h>

namespace tarvo {

namespace {

// Returned in place of a package name, so callers have to compare with this text to notice that
// there is none.
const QString semPacote = QStringLiteral("ERRO");
const QByteArray cabecalhoManifesto = QByteArrayLiteral("PACOTE TARVO 1");

} // namespace

// Reads up to four numeric fields. The separator is the point if the text has one, else the
// underscore: "10.2" and "10_2" read alike, while "1.2_3" is refused because "2_3" is not a
// number.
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
        // An empty field, as in "1..3", leaves that part at its initial value, and the later ones
        // keep their positions.
        if (p.isEmpty())
            continue;
        // Nine digits at most, so the conversion cannot overflow.
        if (p.size() > 9 || !std::all_of(p.begin(), p.end(), [](QChar c) { return c.isDigit(); }))
            return std::nullopt;
        v.partes[size_t(i)] = p.toLongLong();
    }
    return v;
}

// Takes what follows the first capital V found after the first character: "SISV10_2" gives "10_2".
// Without one, only the first character is dropped, so "V1.2" gives "1.2".
QString VersaoDoNomePacote(const QString &pacote)
{
    const qsizetype v = pacote.indexOf(QLatin1Char('V'), 1);
    return v < 0 ? pacote.mid(1) : pacote.mid(v + 1);
}

// Keeps the name a single path component: no separators, no colon, no "." or "..", no control
// characters.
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

// Looks for the line "fantasia = package" in the [EMPRESA] section and returns the first match.
// The section name ignores case, but the key must equal fantasia exactly. An empty value counts as
// no package.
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
        // Skips lines without "=" and those with nothing before it; later "=" signs belong to the
        // value.
        if (!naSecao || igual <= 0)
            continue;
        if (l.left(igual).trimmed() == fantasia) {
            const QString valor = l.mid(igual + 1).trimmed().toString();
            return valor.isEmpty() ? semPacote : valor;
        }
    }
    return semPacote;
}

ManifestoPacote ManifestoDe(const QString &nome, const QByteArray &conteudo)
{
    return {nome, VersaoDoNomePacote(nome), conteudo.size(),
            QCryptographicHash::hash(conteudo, QCryptographicHash::Sha256)};
}

// These exact bytes are signed, and LeManifesto accepts no others. Changing the order, the labels
// or the line ends would make manifests already signed unreadable.
QByteArray TextoManifesto(const ManifestoPacote &m)
{
    return cabecalhoManifesto + "\nNOME=" + m.nome.toUtf8() + "\nVERSAO=" + m.versao.toUtf8() +
           "\nTAMANHO=" + QByteArray::number(m.tamanho) + "\nSHA256=" + m.sha256.toHex() + '\n';
}

std::optional<ManifestoPacote> LeManifesto(const QByteArray &texto)
{
    const QList<QByteArray> linhas = texto.split('\n');
    // Five lines, each ended by a line feed, split into six pieces, the last one empty.
    if (linhas.size() != 6 || linhas[0] != cabecalhoManifesto || !linhas[5].isEmpty())
        return std::nullopt;
    QByteArrayList valores;
    const char *const chaves[] = {"NOME=", "VERSAO=", "TAMANHO=", "SHA256="};
    for (int i = 0; i < 4; ++i) {
        if (!linhas[i + 1].startsWith(chaves[i]))
            return std::nullopt;
        valores << linhas[i + 1].mid(qsizetype(qstrlen(chaves[i])));
    }
    // The string_view leaves out the terminating zero, so a zero byte in the value is refused;
    // strchr would find it.
    const auto digitos = [](const QByteArray &v, const char *aceitos) {
        return !v.isEmpty() && std::all_of(v.begin(), v.end(),
                                           [&](char c) { return std::string_view(aceitos).find(c) != std::string_view::npos; });
    };
    // Fifteen digits fit a 64-bit number with room to spare, and 64 hex digits are the 32 bytes of
    // a SHA-256.
    if (valores[2].size() > 15 || !digitos(valores[2], "0123456789") || valores[3].size() != 64 ||
        !digitos(valores[3], "0123456789abcdef"))
        return std::nullopt;
    // Some values parse but are not written back the same: "TAMANHO=007" becomes 7, and invalid
    // UTF-8 becomes replacement characters. Rebuilding the text catches both.
    ManifestoPacote m{QString::fromUtf8(valores[0]), QString::fromUtf8(valores[1]),
                      valores[2].toLongLong(), QByteArray::fromHex(valores[3])};
    // Only the text this program writes is a manifest, so no two texts sign one package.
    if (TextoManifesto(m) != texto)
        return std::nullopt;
    return m;
}

QByteArray AssinaManifesto(const ManifestoPacote &m, const QByteArray &chaveSecreta)
{
    // crypto_sign takes the key as a bare pointer, so a shorter one would be read past its end.
    // sodium_init returns 1 when already initialised; only a negative result is a failure.
    if (chaveSecreta.size() != crypto_sign_SECRETKEYBYTES || sodium_init() < 0)
        throw Error(QStringLiteral("Chave de assinatura de pacotes inválida."));
    const QByteArray texto = TextoManifesto(m);
    // The result is the signature followed by the manifest in clear, in one block.
    QByteArray assinado(crypto_sign_BYTES + texto.size(), Qt::Uninitialized);
    crypto_sign(reinterpret_cast<unsigned char *>(assinado.data()), nullptr,
                reinterpret_cast<const unsigned char *>(texto.constData()), quint64(texto.size()),
                reinterpret_cast<const unsigned char *>(chaveSecreta.constData()));
    return assinado;
}

QByteArray AssinaPacote(const QString &nome, const QByteArray &conteudo,
                        const QByteArray &chaveSecreta)
{
    return AssinaManifesto(ManifestoDe(nome, conteudo), chaveSecreta);
}

// Gives nothing for a wrong size, a signature that does not match or a malformed manifest, without
// telling which. The text is parsed only after the signature has been verified.
std::optional<ManifestoPacote> ManifestoAssinado(const QByteArray &assinado,
                                                 const QByteArray &chavePublica)
{
    if (assinado.size() <= crypto_sign_BYTES ||
        chavePublica.size() != crypto_sign_PUBLICKEYBYTES || sodium_init() < 0)
        return std::nullopt;
    QByteArray texto(assinado.size() - crypto_sign_BYTES, Qt::Uninitialized);
    unsigned long long tamanho = 0;
    if (crypto_sign_open(reinterpret_cast<unsigned char *>(texto.data()), &tamanho,
                         reinterpret_cast<const unsigned char *>(assinado.constData()),
                         quint64(assinado.size()),
                         reinterpret_cast<const unsigned char *>(chavePublica.constData())) != 0)
        return std::nullopt;
    texto.truncate(qsizetype(tamanho));
    return LeManifesto(texto);
}

// Says only that the bytes match m, so m should come from ManifestoAssinado. The size comes first
// and spares hashing content of the wrong length.
bool ConteudoConfere(const ManifestoPacote &m, const QByteArray &conteudo)
{
    return conteudo.size() == m.tamanho &&
           QCryptographicHash::hash(conteudo, QCryptographicHash::Sha256) == m.sha256;
}

// Writes the secret key to the file as base64 and returns the public key in the same encoding. An
// existing file is never replaced, since packages signed with a new key would fail against the old
// public key.
QString CriaChavesPublicacao(const QString &arquivoChaveSecreta)
{
    if (QFileInfo::exists(arquivoChaveSecreta))
        throw Error(QStringLiteral("O arquivo %1 já existe; a chave que ele guarda não é trocada.")
                        .arg(arquivoChaveSecreta));
    if (sodium_init() < 0)
        throw Error(QStringLiteral("Não foi possível iniciar a biblioteca de criptografia."));
    QByteArray publica(crypto_sign_PUBLICKEYBYTES, Qt::Uninitialized);
    QByteArray secreta(crypto_sign_SECRETKEYBYTES, Qt::Uninitialized);
    crypto_sign_keypair(reinterpret_cast<unsigned char *>(publica.data()),
                        reinterpret_cast<unsigned char *>(secreta.data()));
    QSaveFile f(arquivoChaveSecreta);
    const QByteArray texto = secreta.toBase64() + '\n';
    sodium_memzero(secreta.data(), size_t(secreta.size()));
    // Permissions are narrowed before the key is written, so it is not exposed to other users in
    // between. The target file appears only at commit; a failure earlier leaves none behind.
    if (!f.open(QIODevice::WriteOnly) ||
        !f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner) ||
        f.write(texto) != texto.size() || !f.commit())
        throw Error(QStringLiteral("ERRO ao gravar o arquivo %1!\nMsg.Original: %2")
                        .arg(arquivoChaveSecreta, f.errorString()));
    return QString::fromLatin1(publica.toBase64());
}

QString AssinaArquivoPacote(const QString &arquivoChaveSecreta, const QString &arquivoPacote)
{
    QFile chave(arquivoChaveSecreta);
    if (!chave.open(QIODevice::ReadOnly))
        throw Error(QStringLiteral("Não foi possível ler a chave de assinatura %1.")
                        .arg(arquivoChaveSecreta));
    QByteArray secreta = QByteArray::fromBase64(chave.read(1024).trimmed());
    QFile pacote(arquivoPacote);
    if (!pacote.open(QIODevice::ReadOnly))
        throw Error(QStringLiteral("Não foi possível ler o pacote %1.").arg(arquivoPacote));
    // completeBaseName cuts at the last point only: "SISV1.2.zip" gives "SISV1.2", where baseName
    // would give "SISV1" and lose part of the version.
    const QString nome = QFileInfo(arquivoPacote).completeBaseName();
    if (!NomePacoteAceito(nome) || !LeVersao(VersaoDoNomePacote(nome)))
        throw Error(QStringLiteral("Nome inválido do pacote de atualizações: %1").arg(nome));
    QByteArray assinado;
    // AssinaManifesto throws for a key of the wrong length, and the key's bytes are wiped on that
    // path too.
    try {
        assinado = AssinaPacote(nome, pacote.readAll(), secreta);
    } catch (...) {
        sodium_memzero(secreta.data(), size_t(secreta.size()));
        throw;
    }
    sodium_memzero(secreta.data(), size_t(secreta.size()));
    // Added to the full file name: "SISV1.2.zip" is signed in "SISV1.2.zip.sig".
    const QString destino = arquivoPacote + QStringLiteral(".sig");
    QSaveFile f(destino);
    if (!f.open(QIODevice::WriteOnly) || f.write(assinado) != assinado.size() || !f.commit())
        throw Error(QStringLiteral("ERRO ao gravar o arquivo %1!\nMsg.Original: %2")
                        .arg(destino, f.errorString()));
    return destino;
}

} // namespace tarvo
