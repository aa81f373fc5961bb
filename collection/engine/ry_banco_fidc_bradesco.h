#pragma once

// Receivables funds (FIDC) collecting through Bradesco: Bradesco-style check digit and barcode,
// the CNAB 400 and CNAB 444 remittances (the 444 title record carries the invoice's access key),
// the CNAB 400 and 240 returns and their occurrence and reject-reason tables. The bank printed
// on the boleto and written in the files is the portfolio's (TRyBanco::DefineBancoImpresso);
// without it Bradesco, 237-2.

#include "collection/engine/ry_banco_class.h"

namespace tarvo::collection::engine {

class TRyBancoFidcBradesco : public TRyBancoClass {
public:
    explicit TRyBancoFidcBradesco(TRyBanco &banco);

    QString DigitoNossoNumero(const TRyTitulo &titulo) override;
    QString DescricaoOcorrencia(TRyTipoOcorrencia tipo) override;
    TRyTipoOcorrencia CodigoParaOcorrencia(int codigo) override;
    QString OcorrenciaParaCodigo(TRyTipoOcorrencia tipo) override;
    QString DescricaoRejeicao(TRyTipoOcorrencia tipo, int motivo) override;
    TRyTipoOcorrencia CodigoParaOcorrenciaRemessa(int codigo) override;
    void ConfereCampos(const TRyTitulo &titulo) override;
    QString CodigoBarras(const TRyTitulo &titulo) override;
    QString CampoNossoNumero(TRyTitulo &titulo) override;
    QString CampoAgenciaCodigoCedente(const TRyTitulo &titulo) override;

    void GerarRemessa400(int numeroRemessa, TRyLinhas &linhas) override;
    void CabecalhoRemessa444(int numeroRemessa, TRyLinhas &linhas) override;
    void DetalheRemessa400(TRyTitulo &titulo, TRyLinhas &linhas) override;
    void DetalheRemessa444(TRyTitulo &titulo, TRyLinhas &linhas) override;
    void TrailerRemessa400(TRyLinhas &linhas) override;
    void TrailerRemessa444(TRyLinhas &linhas) override;
    void LerRetorno400(const TRyLinhas &linhas) override;
    void LerRetorno240(const TRyLinhas &linhas) override;

private:
    void cabecalho(int numeroRemessa, TRyLinhas &linhas, bool cnab444);
    void detalhe(TRyTitulo &titulo, TRyLinhas &linhas, bool cnab444);
    void confereBancoImpresso() const;
    // Lists a title's reject reasons as the 400 and 240 readers do; `primeira` is the first.
    void listaMotivo(TRyTitulo &titulo, int ocorrencia, const QString &motivo, bool primeira);
};

} // namespace tarvo::collection::engine
