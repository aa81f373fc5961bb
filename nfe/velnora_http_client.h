#pragma once

// The Velnora portal client over HTTPS (libcurl). One POST per posting to the branch's
// URL_WSVELNORA, with an application/x-www-form-urlencoded body (UTF-8, percent-encoded) holding
// the fields in the order of InserirDocumento:
//
//   CLIENTE (ID_AUTENTICACAO_CLI), CNPJ, NF, CHAVEACESSO, SERIE, STATUS (the code), MODELO ("55"),
//   DT_EMISSAO, DT_SAIDA, TIPO_OPER, NUM_NF_INU_INICIO, NUM_NF_INU_FINAL, PROTOCOLO,
//   JUSTIFICATIVA, RAZAO_SOCIAL_EMIT, UF_EMIT, RAZAO_SOCIAL_DEST, UF_DEST, CNPJ_DEST,
//   RESERVADO (always empty), VBC, VICMS, VBCST, VST, VPROD, VFRETE, VSEG, VDESC, VII, VIPI,
//   VPIS, VCOFINS, VOUTRO, VNF, XML
//
// Every text is trimmed except XML; the names go without apostrophes. The answer is the body
// of a 2xx reply, read as UTF-8 ("Sucesso!" when the portal took the document). Any other
// status, a transport failure or a refused address throws tarvo::Error; the texts never carry
// the credential.
//
// Only https, with the peer and host verified (TLS 1.2 or later) and no redirects; plain http
// only to 127.0.0.1 (the tests' fake portal).

#include "nfe/nfe_velnora.h"

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QUrl>

namespace tarvo::nfe {

struct OpcoesClienteVelnora {
    int connectTimeoutMs = 10000;
    int timeoutMs = 30000;            // the whole exchange
    qint64 maxBodyBytes = 256 * 1024; // a larger answer is refused
    QString caFile;                   // extra trusted certificates (PEM); empty: the system's
};

class ClienteVelnoraHttp : public ClienteVelnora {
public:
    explicit ClienteVelnoraHttp(OpcoesClienteVelnora opcoes = OpcoesClienteVelnora());
    QString InserirDocumento(const DocumentoVelnora &documento) override;

    // The request's fields, in order, as sent.
    static QList<QPair<QString, QString>> CamposRequisicao(const DocumentoVelnora &documento);
    static QByteArray CorpoRequisicao(const DocumentoVelnora &documento);
    // Throws tarvo::Error when the address may not be used (not https, or http to another
    // host than 127.0.0.1).
    static void ValidaEnderecoVelnora(const QUrl &url);

private:
    OpcoesClienteVelnora opcoes_;
};

} // namespace tarvo::nfe
