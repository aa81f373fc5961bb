#pragma once

// Daycoval boletos on the Itau model: Itau's nosso-número check digit, barcode and printed
// fields, and the Itau 400-position remittance and return files with Daycoval's code and name.

#include "collection/engine/ry_banco_class.h"

namespace tarvo::collection::engine {

class TRyBancoDaycovalItau : public TRyBancoClass {
public:
    explicit TRyBancoDaycovalItau(TRyBanco &banco);

    QString DigitoNossoNumero(const TRyTitulo &titulo) override;
    void ConfereCampos(const TRyTitulo &titulo) override;
    QString CodigoBarras(const TRyTitulo &titulo) override;
    QString CampoNossoNumero(TRyTitulo &titulo) override;
    QString CampoAgenciaCodigoCedente(const TRyTitulo &titulo) override;

    QString DescricaoOcorrencia(TRyTipoOcorrencia tipo) override;
    TRyTipoOcorrencia CodigoParaOcorrencia(int codigo) override;
    QString OcorrenciaParaCodigo(TRyTipoOcorrencia tipo) override;
    QString DescricaoRejeicaoTexto(TRyTipoOcorrencia tipo, const QString &motivo) override;
    TRyTipoOcorrencia CodigoParaOcorrenciaRemessa(int codigo) override;

    void GerarRemessa400(int numeroRemessa, TRyLinhas &linhas) override;
    void DetalheRemessa400(TRyTitulo &titulo, TRyLinhas &linhas) override;
    void ComplementoRemessa400(TRyTitulo &titulo, TRyLinhas &linhas) override;
    void TrailerRemessa400(TRyLinhas &linhas) override;
    void LerRetorno400(const TRyLinhas &linhas) override;
};

// The instruction code of a remittance title (positions 109-110 of its detail record).
QString CodigoInstrucaoDaycoval(TRyTipoOcorrencia tipo);

} // namespace tarvo::collection::engine
