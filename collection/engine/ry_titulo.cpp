#include "collection/engine/ry_titulo.h"

#include "collection/engine/ry_boleto.h"
#include "collection/engine/ry_boleto_fc_class.h"
#include "collection/engine/ry_boleto_utils.h"

#include "framework/core/errors.h"

namespace tarvo::collection::engine {

void TRySacado::SetNomeAvalista(const QString &nome)
{
    if (SacadoAvalista.NomeAvalista != nome)
        SacadoAvalista.NomeAvalista = nome;
}

QString TRyOcorrencia::CodigoBanco() const
{
    return titulo_->Boleto().Banco().OcorrenciaParaCodigo(Tipo);
}

QString TRyOcorrencia::Descricao() const
{
    return titulo_->Boleto().Banco().DescricaoOcorrencia(Tipo);
}

TRyTitulo::TRyTitulo(TRyBoleto &boleto)
    : LocalPagamento(boleto.Banco().LocalPagamento()),
      // the engine's day: the clock's own read is costly at thousands of titles
      DataProcessamento(boleto.today()),
      CaracTitulo(boleto.Cedente().CaracTitulo),
      boleto_(&boleto)
{
}

void TRyTitulo::SetNossoNumero(const QString &valor)
{
    // a letter or a sign is refused, never dropped: "12X45" is not boleto 1245
    const QString digitos = valor.trimmed();
    if (!digitos.isEmpty() && !TextoSoDigitos(digitos))
        throw Error(TextoMensagem(
            QStringLiteral("Nosso Número \"%1\" deve ter apenas dígitos.").arg(digitos)));
    TRyBoleto &b = *boleto_;
    const int maximo = b.Banco().TamanhoMaximoNossoNumero(carteira_, digitos, b.Cedente().Convenio);
    if (TamanhoTexto(digitos.trimmed()) > maximo)
        throw Error(TextoMensagem(QStringLiteral("Tamanho Máximo do Nosso Número é: %1").arg(maximo)));
    nossoNumero_ = CompletaZerosEsquerda(digitos, maximo);
    nossoNumeroDado_ = valor;
}

void TRyTitulo::SetCarteira(const QString &valor)
{
    if (valor == carteira_)
        return;
    carteira_ = valor;
    bool ok = false;
    const qint64 numero = valor.trimmed().toLongLong(&ok);
    const int tamanho = boleto_->Banco().TamanhoCarteira();
    // a longer wallet stays as typed, for the barcode and the remittance to refuse
    if (ok && numero > 0 && (tamanho <= 0 || TamanhoTexto(QString::number(numero)) <= tamanho))
        carteira_ = InteiroComZeros(numero, tamanho);
}

void TRyTitulo::SetParcela(int valor)
{
    const TRyBoletoFCClass *printer = boleto_->RyBoletoFC();
    if (printer && printer->LayOut == TRyBolLayOut::lCarne && valor > TotalParcelas)
        throw Error(TextoMensagem(QStringLiteral(
            "Numero da Parcela Atual deve ser menor que o Total de Parcelas do Carnê")));
    parcela_ = valor;
}

} // namespace tarvo::collection::engine
