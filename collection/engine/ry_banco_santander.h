#pragma once

// Santander: bank values, nosso-número check digit, barcode and printed fields, occurrence and
// reject-reason tables, and the CNAB 240 and CNAB 400 remittance and return files.

#include "collection/engine/ry_banco_class.h"

namespace tarvo::collection::engine {

class TRyBancoSantander : public TRyBancoClass {
public:
    explicit TRyBancoSantander(TRyBanco &banco);

    QString DigitoNossoNumero(const TRyTitulo &titulo) override;
    QString DescricaoOcorrencia(TRyTipoOcorrencia tipo) override;
    TRyTipoOcorrencia CodigoParaOcorrencia(int codigo) override;
    QString OcorrenciaParaCodigo(TRyTipoOcorrencia tipo) override;
    QString DescricaoRejeicao(TRyTipoOcorrencia tipo, int motivo) override;
    void ConfereCampos(const TRyTitulo &titulo) override;
    QString CodigoBarras(const TRyTitulo &titulo) override;
    QString CampoNossoNumero(TRyTitulo &titulo) override;
    QString CampoAgenciaCodigoCedente(const TRyTitulo &titulo) override;

    void GerarRemessa240(int numeroRemessa, TRyLinhas &linhas) override;
    void DetalheRemessa240(TRyTitulo &titulo, TRyLinhas &linhas) override;
    void TrailerRemessa240(TRyLinhas &linhas) override;
    void LerRetorno240(const TRyLinhas &linhas) override;

    void GerarRemessa400(int numeroRemessa, TRyLinhas &linhas) override;
    void DetalheRemessa400(TRyTitulo &titulo, TRyLinhas &linhas) override;
    void TrailerRemessa400(TRyLinhas &linhas) override;
    void LerRetorno400(const TRyLinhas &linhas) override;

private:
    // What every CNAB 400 record takes from the assignor, made once for the file's titles and
    // made again when the assignor's values change.
    struct Cedente400 {
        QString cnpjcpf, codigoTransmissao, conta, agencia, agenciaDigito, contaDigito; // as last seen
        QString documento, codigo, transmissao, ultimoConta;
        QByteArray mensagem; // a message record with the assignor's fields set
        QString agenciaCobradora; // checked at the first title that writes it
        bool feito = false;
        bool codigoConferido = false;
        bool agenciaFeita = false;
    };
    Cedente400 &cedente400();

    // The assignor's values ConfereCampos last found right: a file's titles share them.
    struct CedenteConferido {
        QString agencia, agenciaDigito, contaDigito, codigoCedente, modalidade;
        int tamanhoAgencia = 0;
        bool feito = false;
    };
    CedenteConferido conferido_;
    const QString &agenciaCobradora400();

    // the face values written since the last CNAB 400 header
    Currency totalRemessa400_;
    Cedente400 cedente400_;
};

// The movement code of a remittance title (both layouts).
QString CodigoMovimentoSantander(TRyTipoOcorrencia tipo, bool cnab240);

} // namespace tarvo::collection::engine
