#include "collection/engine/ry_banco_daycoval_itau.h"

namespace tarvo::collection::engine {

TRyBancoDaycovalItau::TRyBancoDaycovalItau(TRyBanco &banco) : TRyBancoClass(banco)
{
    Digito = 7;
    Nome = QStringLiteral("Banco Itau");
    Numero = 341;
    TamanhoMaximoNossoNum = 8;
    TamanhoAgencia = 4;
    TamanhoCarteira = 3;
    TamanhoConta = 5;
}

} // namespace tarvo::collection::engine
