#pragma once

// The paid value of a title read from a bank's return file, composed by the wallet's flags
// (VR_RECEBIDO, VR_DESPESA_COBRANCA, NEGATIV_VR_DESP_COB, VR_IOF, VR_DESCONTO, VR_MORA_JUROS,
// VR_OUTROS_CREDITOS of CB_CARCOB). Every return capture composes it here.

namespace tarvo::db {
class Dataset;
}

namespace tarvo::collection {

// Which terms enter the paid value; the defaults are those of a new wallet.
struct ComposicaoValorPago {
    bool recebido = true;
    bool despesaCobranca = true;
    bool negativaDespesaCobranca = false;
    bool iof = false;
    bool desconto = false;
    bool moraJuros = false;
    bool outrosCreditos = false;
};

// The amounts of one title of the return file.
struct ValoresRetorno {
    double recebido = 0.0;
    double despesaCobranca = 0.0;
    double iof = 0.0;
    double desconto = 0.0;
    double moraJuros = 0.0;
    double outrosCreditos = 0.0;
};

// The flags of the wallet the dataset is positioned on (qry_CarCob); a null flag keeps the
// default above.
ComposicaoValorPago ComposicaoDaCarteira(const db::Dataset &carteira);

// received + expense − IOF − discount + interest and fine + other credits − expense, each term
// only when its flag is on; rounded to the cent.
double ValorPagoRetorno(const ComposicaoValorPago &composicao, const ValoresRetorno &valores);

} // namespace tarvo::collection
