#include "collection/tipo_motor_boleto.h"

namespace tarvo::collection {

using namespace Qt::StringLiterals;

TipoMotorBoleto LeTipoMotorBoleto(const QString &tipoImpressao)
{
    if (tipoImpressao == u"COBREBEM"_s)
        return TipoMotorBoleto::CobreBem;
    if (tipoImpressao == u"ACBR"_s)
        return TipoMotorBoleto::ACBr;
    if (tipoImpressao == u"Ry"_s)
        return TipoMotorBoleto::Ry;
    return TipoMotorBoleto::Nenhum;
}

QString TipoImpressaoDoMotor(TipoMotorBoleto tipo)
{
    switch (tipo) {
    case TipoMotorBoleto::CobreBem: return u"COBREBEM"_s;
    case TipoMotorBoleto::ACBr: return u"ACBR"_s;
    case TipoMotorBoleto::Ry: return u"Ry"_s;
    case TipoMotorBoleto::Nenhum: break;
    }
    return {};
}

QString NomeMotorBoleto(TipoMotorBoleto tipo)
{
    switch (tipo) {
    case TipoMotorBoleto::CobreBem: return u"CobreBem"_s;
    case TipoMotorBoleto::ACBr: return u"ACBr"_s;
    case TipoMotorBoleto::Ry: return u"Ry"_s;
    case TipoMotorBoleto::Nenhum: break;
    }
    return {};
}

MotorCarteira LeMotorCarteira(const QString &tipoImpressao, const QString &novaGeracao)
{
    MotorCarteira m;
    m.tipo = LeTipoMotorBoleto(tipoImpressao.trimmed());
    m.novaGeracao = novaGeracao.trimmed() == u"S"_s || m.tipo == TipoMotorBoleto::ACBr ||
                    m.tipo == TipoMotorBoleto::Ry;
    return m;
}

} // namespace tarvo::collection
