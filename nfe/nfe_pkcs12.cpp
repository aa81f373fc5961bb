/*
 * Opens a PKCS#12 file into a private key and its certificate, with a process-wide cache in front
 * of the costly part. AbrePkcs12 looks in the cache, decodes the outer structure, has
 * iteracoesDoArquivo walk it for iteration counts, and only then calls PKCS12_parse. That order
 * matters because the parse runs whatever derivations the file asks for. Threads share the cache
 * behind one mutex, held just for the lookup and for the insertion. Each failure returns before
 * the insertion.
 */
#include "nfe/nfe_pkcs12.h"

#include "framework/core/format_float.h"

#include <QCryptographicHash>
#include <QHash>

#include <openssl/bio.h>
#include <openssl/crypto.h>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/pkcs12.h>
#include <openssl/pkcs7.h>
#include <openssl/x509.h>

#include <mutex>

namespace tarvo::nfe {

namespace {

struct Aberto {
    std::shared_ptr<EVP_PKEY> chave;
    std::shared_ptr<X509> certificado;
};

// A handful of certificates at most (one per branch).
constexpr int kMaximoGuardados = 16;

// Guards the map of guardados(), which is to be touched only with this lock held. Both are
// function-local statics, built on first use and in a thread-safe way.
std::mutex &trava()
{
    static std::mutex m;
    return m;
}

QHash<QByteArray, Aberto> &guardados()
{
    static QHash<QByteArray, Aberto> h;
    return h;
}

QByteArray chaveDe(const QByteArray &bytes, const QString &senha)
{
    // The same file with another password gives another key, so a wrong password cannot hit an
    // entry opened with the right one. The password goes in as a digest of its own, and the map
    // never holds its text.
    QCryptographicHash h(QCryptographicHash::Sha256);
    h.addData(bytes);
    h.addData(QByteArrayView("\0", 1));
    h.addData(QCryptographicHash::hash(senha.toUtf8(), QCryptographicHash::Sha256));
    return h.result();
}

// The iterations a PBE algorithm of the file asks (PBES2 with PBKDF2, or the PKCS#12 schemes);
// 0 for one it does not name, which OpenSSL then refuses or runs at its own cost.
long iteracoesDoAlgoritmo(const X509_ALGOR *algoritmo)
{
    const ASN1_OBJECT *objeto = nullptr;
    int tipo = 0;
    const void *parametro = nullptr;
    X509_ALGOR_get0(&objeto, &tipo, &parametro, algoritmo);
    if (tipo != V_ASN1_SEQUENCE)
        return 0;
    const auto *sequencia = static_cast<const ASN1_STRING *>(parametro);
    // The d2i functions advance the pointer they are given, so they get this local one, which is
    // set again for the inner structure.
    const unsigned char *p = ASN1_STRING_get0_data(sequencia);
    const long tamanho = ASN1_STRING_length(sequencia);
    // The PKCS#12 schemes carry the count directly in PBEPARAM. PBES2 nests it: PBE2PARAM names a
    // key function, and only when that is PBKDF2 do the function's own parameters hold the count.
    if (OBJ_obj2nid(objeto) != NID_pbes2) {
        std::unique_ptr<PBEPARAM, decltype(&PBEPARAM_free)> pbe(
            d2i_PBEPARAM(nullptr, &p, tamanho), &PBEPARAM_free);
        return pbe && pbe->iter ? ASN1_INTEGER_get(pbe->iter) : 0;
    }
    std::unique_ptr<PBE2PARAM, decltype(&PBE2PARAM_free)> pbes2(
        d2i_PBE2PARAM(nullptr, &p, tamanho), &PBE2PARAM_free);
    if (!pbes2 || !pbes2->keyfunc || OBJ_obj2nid(pbes2->keyfunc->algorithm) != NID_id_pbkdf2 ||
        !pbes2->keyfunc->parameter || pbes2->keyfunc->parameter->type != V_ASN1_SEQUENCE)
        return 0;
    const ASN1_STRING *kdf = pbes2->keyfunc->parameter->value.sequence;
    p = ASN1_STRING_get0_data(kdf);
    std::unique_ptr<PBKDF2PARAM, decltype(&PBKDF2PARAM_free)> pbkdf2(
        d2i_PBKDF2PARAM(nullptr, &p, ASN1_STRING_length(kdf)), &PBKDF2PARAM_free);
    return pbkdf2 && pbkdf2->iter ? ASN1_INTEGER_get(pbkdf2->iter) : 0;
}

// A count out of range (negative, or too large for a long, reads as -1) is refused as well.
bool iteracoesAceitas(long iteracoes)
{
    // The bound itself is accepted: 1000000 passes, 1000001 and -1 do not. Zero has to pass,
    // because it stands for no count found.
    return iteracoes >= 0 && iteracoes <= kMaximoIteracoesPkcs12;
}

// The first count past the bound among the bags' shrouded keys (nested bags included); 0 when
// none.
long iteracoesDasBolsas(const STACK_OF(PKCS12_SAFEBAG) *bolsas)
{
    for (int i = 0; i < sk_PKCS12_SAFEBAG_num(bolsas); ++i) {
        const PKCS12_SAFEBAG *bolsa = sk_PKCS12_SAFEBAG_value(bolsas, i);
        long iteracoes = 0;
        switch (PKCS12_SAFEBAG_get_nid(bolsa)) {
        case NID_pkcs8ShroudedKeyBag:
            if (const X509_SIG *chave = PKCS12_SAFEBAG_get0_pkcs8(bolsa)) {
                const X509_ALGOR *algoritmo = nullptr;
                X509_SIG_get0(chave, &algoritmo, nullptr);
                iteracoes = iteracoesDoAlgoritmo(algoritmo);
            }
            break;
        case NID_safeContentsBag:
            // The recursion gives 0 or a count already out of bounds, so the test after the switch
            // serves nested bags and single keys alike.
            iteracoes = iteracoesDasBolsas(PKCS12_SAFEBAG_get0_safes(bolsa));
            break;
        default:
            break;
        }
        if (!iteracoesAceitas(iteracoes))
            return iteracoes;
    }
    return 0;
}

// The first count past the bound that opening the file would run (its MAC, its encrypted
// contents, its shrouded keys); 0 when every one is within it. An encrypted content is opened
// here, within the bound, to see the keys it holds; with a wrong password it is left to the
// parse, which refuses it.
long iteracoesDoArquivo(const PKCS12 *p12, const QByteArray &senha)
{
    const ASN1_INTEGER *iterMac = nullptr;
    PKCS12_get0_mac(nullptr, nullptr, nullptr, &iterMac, p12);
    // The pointer is null when the file has no MAC or leaves out its count, which then defaults to
    // 1.
    if (iterMac && !iteracoesAceitas(ASN1_INTEGER_get(iterMac)))
        return ASN1_INTEGER_get(iterMac);
    std::unique_ptr<STACK_OF(PKCS7), void (*)(STACK_OF(PKCS7) *)> conteudos(
        PKCS12_unpack_authsafes(p12),
        [](STACK_OF(PKCS7) *s) { sk_PKCS7_pop_free(s, PKCS7_free); });
    const auto liberaBolsas = [](STACK_OF(PKCS12_SAFEBAG) *s) {
        sk_PKCS12_SAFEBAG_pop_free(s, PKCS12_SAFEBAG_free);
    };
    // A null list, from contents that could not be unpacked, skips the loop and leaves the verdict
    // to the parse.
    for (int i = 0; conteudos && i < sk_PKCS7_num(conteudos.get()); ++i) {
        PKCS7 *conteudo = sk_PKCS7_value(conteudos.get(), i);
        std::unique_ptr<STACK_OF(PKCS12_SAFEBAG), decltype(liberaBolsas)> bolsas(nullptr,
                                                                                 liberaBolsas);
        switch (OBJ_obj2nid(conteudo->type)) {
        case NID_pkcs7_data:
            bolsas.reset(PKCS12_unpack_p7data(conteudo));
            break;
        case NID_pkcs7_encrypted: {
            const PKCS7_ENCRYPT *cifrado = conteudo->d.encrypted;
            if (!cifrado || !cifrado->enc_data || !cifrado->enc_data->algorithm)
                continue;
            // This has to come before PKCS12_unpack_p7encdata, which runs the derivation. A
            // content asking 5000000 iterations returns here with nothing decrypted.
            const long iteracoes = iteracoesDoAlgoritmo(cifrado->enc_data->algorithm);
            if (!iteracoesAceitas(iteracoes))
                return iteracoes;
            bolsas.reset(PKCS12_unpack_p7encdata(conteudo, senha.constData(), int(senha.size())));
            break;
        }
        default:
            break;
        }
        if (bolsas) {
            const long iteracoes = iteracoesDasBolsas(bolsas.get());
            if (iteracoes != 0)
                return iteracoes;
        }
    }
    return 0;
}

} // namespace

QString MensagemIteracoesPkcs12(long iteracoes, const QString &arquivo)
{
    if (iteracoes < 0)
        return QStringLiteral("O arquivo do certificado digital pede um número de iterações "
                              "inválido para ser aberto (arquivo danificado ou fora do padrão): ") +
               arquivo;
    return QStringLiteral("O arquivo do certificado digital pede %1 iterações para ser aberto, "
                          "e o maior número aceito é %2 (arquivo danificado ou fora do padrão): "
                          "%3")
        .arg(formatFloat(double(iteracoes), 0), formatFloat(double(kMaximoIteracoesPkcs12), 0),
             arquivo);
}

QString MensagemArquivoPkcs12Grande(const QString &arquivo)
{
    return QStringLiteral("O arquivo do certificado digital passa de %1 MB e não é um "
                          "certificado A1: %2")
        .arg(kMaiorArquivoPkcs12 / (1024 * 1024))
        .arg(arquivo);
}

Pkcs12Aberto AbrePkcs12(const QByteArray &bytes, const QString &senha)
{
    const QByteArray chave = chaveDe(bytes, senha);
    {
        // The lock ends with this block, so a slow opening does not hold up other threads. Two
        // threads may then open the same file at once; the later insertion replaces the entry with
        // an equivalent one.
        std::lock_guard lock(trava());
        const auto it = guardados().constFind(chave);
        if (it != guardados().constEnd())
            return {Pkcs12Aberto::Falha::Nenhuma, it->chave, it->certificado};
    }

    Pkcs12Aberto out;
    std::unique_ptr<BIO, decltype(&BIO_free)> bio(
        BIO_new_mem_buf(bytes.constData(), int(bytes.size())), &BIO_free);
    std::unique_ptr<PKCS12, decltype(&PKCS12_free)> p12(d2i_PKCS12_bio(bio.get(), nullptr),
                                                        &PKCS12_free);
    if (!p12) {
        // OpenSSL's error queue belongs to the thread and outlives the call; an entry left there
        // could be taken for the failure of a later, unrelated operation.
        ERR_clear_error();
        out.falha = Pkcs12Aberto::Falha::NaoPkcs12;
        return out;
    }
    // This UTF-8 copy is overwritten on both paths below, as soon as its last use is over.
    QByteArray secret = senha.toUtf8();
    if (const long iteracoes = iteracoesDoArquivo(p12.get(), secret); iteracoes != 0) {
        OPENSSL_cleanse(secret.data(), size_t(secret.size()));
        ERR_clear_error();
        out.falha = Pkcs12Aberto::Falha::Iteracoes;
        out.iteracoes = iteracoes;
        return out;
    }
    EVP_PKEY *pkey = nullptr;
    X509 *cert = nullptr;
    STACK_OF(X509) *chain = nullptr;
    const int parsed = PKCS12_parse(p12.get(), secret.constData(), &pkey, &cert, &chain);
    OPENSSL_cleanse(secret.data(), size_t(secret.size()));
    sk_X509_pop_free(chain, X509_free);
    ERR_clear_error();
    // Both pointers get their owners before the result is tested, so the failing returns free them
    // too. The OpenSSL free functions accept null.
    out.chave = std::shared_ptr<EVP_PKEY>(pkey, &EVP_PKEY_free);
    out.certificado = std::shared_ptr<X509>(cert, &X509_free);
    if (parsed != 1) {
        out.falha = Pkcs12Aberto::Falha::Senha;
        return out;
    }
    // The parse can succeed without yielding a certificate, which is reported apart from a refused
    // password.
    if (!cert) {
        out.falha = Pkcs12Aberto::Falha::SemCertificado;
        return out;
    }
    std::lock_guard lock(trava());
    // At 16 entries the whole map is emptied, so the 17th file leaves one entry. Callers that
    // still hold a key or certificate keep it alive through their shared pointers.
    if (guardados().size() >= kMaximoGuardados)
        guardados().clear();
    guardados().insert(chave, {out.chave, out.certificado});
    return out;
}

} // namespace tarvo::nfe
