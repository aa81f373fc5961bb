#include "collection/motor_boleto.h"

#include "framework/core/errors.h"

namespace tarvo::collection {

BoletoTitulo &MotorBoleto::AdicionaTitulo()
{
    BoletoTitulo &titulo = lote_.ListadeBoletos.emplace_back();
    titulo.LocalPagamento = lote_.Banco.LocalPagamento;
    return titulo;
}

void MotorBoleto::Conecta()
{
    LimpaLista();
    conectado_ = true;
}

QString MotorBoleto::MontarCampoNossoNumero(const BoletoTitulo &titulo) const
{
    return titulo.NossoNumero;
}

QString msgMotorNaoInstalado(const QString &nome)
{
    return QStringLiteral("Componente de boleto %1 não está instalado nesta estação.").arg(nome);
}

void MotorBoletoNaoInstalado::Imprimir()
{
    throw Error(msgMotorNaoInstalado(Nome()));
}

void MotorBoletoGravador::Conecta()
{
    ++conexoes;
    MotorBoleto::Conecta();
}

QString MotorBoletoGravador::MontarCampoNossoNumero(const BoletoTitulo &titulo) const
{
    return campoNossoNumero ? campoNossoNumero(titulo) : MotorBoleto::MontarCampoNossoNumero(titulo);
}

} // namespace tarvo::collection
