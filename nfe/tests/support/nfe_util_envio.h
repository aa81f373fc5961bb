#pragma once

// The NF-e component of the sending-step tests: the real component (certificate, signature,
// schema check, web services against the fake authority) with failures the test scripts per
// access key or per call. Every call is counted.

#include "nfe/nfe_util_2g_component.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>

#include <memory>

namespace tarvo::nfe::testing {

struct FalhaRoteirizada {
    int codigo = 0;
    QString mensagem;
    QString detalhe;
};

struct RoteiroEnvioNFe {
    // LocalizarCertificado: this code instead of the real lookup (0: the real one).
    int certificadoCodigo = 0;
    QString certificadoMensagem;
    // AssinarDocumento: the documents of these keys fail with this status and message.
    QHash<QString, FalhaRoteirizada> falhasAssinatura;
    // ValidarEsquema: the real schema check, unless `validacaoRoteirizada` (every document
    // valid); the documents of these keys fail either way.
    bool validacaoRoteirizada = false;
    QHash<QString, FalhaRoteirizada> falhasValidacao;
    // TransmitirLote: the next `transmissoesQueLevantam` calls raise this text.
    int transmissoesQueLevantam = 0;
    QString textoLevantado = QStringLiteral("Conexão interrompida pelo servidor");
    // TransmitirLote: when set, every call gives 103 with this answer without going out.
    QString resposta103;

    int assinaturas = 0;
    int validacoes = 0;
    int transmissoes = 0;
    QList<QByteArray> lotes; // what each TransmitirLote got
};

// Installs a factory of such components; uninstalls it when it goes.
class NFeUtilEnvio {
public:
    explicit NFeUtilEnvio(ConfiguracaoNFeUtil configuracao);
    ~NFeUtilEnvio();
    NFeUtilEnvio(const NFeUtilEnvio &) = delete;
    NFeUtilEnvio &operator=(const NFeUtilEnvio &) = delete;
    RoteiroEnvioNFe &roteiro() { return *roteiro_; }

private:
    std::shared_ptr<RoteiroEnvioNFe> roteiro_;
};

// The access key of the document's infNFe Id ("NFe" + 44 digits), empty when there is none.
QString ChaveDoDocumento(const QByteArray &documento);

} // namespace tarvo::nfe::testing
