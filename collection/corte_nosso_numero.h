#pragma once

// The bank number a return occurrence names, as the system knows it: each bank writes its
// nosso número into the return with its own padding, agreement digits and check digit, which
// are cut away here per bank and per the portfolio's settings. Pure: no database.

#include "collection/opcoes_carteira.h"

#include <QString>

namespace tarvo::collection {

struct CarteiraRetorno {
    QString banco;         // the bank of the capture ("001", "237"...)
    QString codCedente;    // COD_CEDENTE
    QString outDadConf2;   // OUT_DAD_CONF2
    QString layoutArqRem;  // LAYOUT_ARQ_REM
    QString novoModeloCap; // NOVO_MODELO_CAP
    OpcoesCarteira opcoes; // CB_CONFIG_ADIC
};

struct OcorrenciaRetornoLida {
    QString numeroDocumento;
    QString nossoNumero;
    QString dataCredito;
    QString dataOcorrencia;
    bool pagamento = false;
};

struct NumeroRetorno {
    QString numero;      // the bank number the occurrence is applied to
    QString dataCredito; // possibly corrected
    bool pagamento = false;
    bool ignorar = false; // nothing is recorded for the occurrence
};

// The new capture model takes the document number as it stands (with the 104, 237 and 151
// corrections); otherwise the bank number is cut by the bank's rule and then by a
// "POSICAONOSSONUMERO.<início>.<tamanho>" option.
NumeroRetorno NumeroBancoRetorno(const CarteiraRetorno &carteira,
                                 const OcorrenciaRetornoLida &ocorrencia);

// The bank's own cut of `r.numero` (old capture model), from 033 to 756 and bank 001's;
// bank 237 and 151 also correct the credit date, a blank bank-104 number is ignored.
void CortaNumeroPorBanco(const CarteiraRetorno &carteira, const OcorrenciaRetornoLida &ocorrencia,
                         NumeroRetorno &r);

} // namespace tarvo::collection
