#include "collection/engine/ry_banco_class.h"

#include "collection/engine/ry_boleto.h"
#include "collection/engine/ry_boleto_utils.h"

#include "framework/core/errors.h"
#include "framework/core/format_float.h"

#include <QDir>
#include <QFileInfo>

namespace tarvo::collection::engine {

namespace {

// 07/10/1997 is the due-date factor's base: a due date on or before it has no factor, and
// "0000" would read as a boleto without due date.
void confereVencimento(const QDate &vencimento)
{
    if (vencimento.isValid() && vencimento <= QDate(1997, 10, 7))
        throw Error(TextoMensagem(
            QStringLiteral("Vencimento %1 não tem fator de vencimento: a data deve ser posterior a "
                           "07/10/1997.")
                .arg(vencimento.toString(QStringLiteral("dd/MM/yyyy")))));
}

} // namespace

TRyBancoClass::TRyBancoClass(TRyBanco &banco) : banco_(&banco) {}

TRyBancoClass::~TRyBancoClass() = default;

TRyBoleto &TRyBancoClass::Boleto() const { return banco_->Boleto(); }

void TRyBancoClass::NaoImplementado(const QString &operacao) const
{
    throw Error(TextoMensagem(QStringLiteral("Função %1 não implementada  para o banco %2")
                                  .arg(operacao, Nome)));
}

QString TRyBancoClass::CampoValor(Currency valor) const
{
    const qint64 centavos = valor.cents();
    if (centavos < 0)
        throw Error(TextoMensagem(QStringLiteral("Valor do boleto não pode ser negativo (%1).")
                                      .arg(formatFloat(valor.toDouble(), 2))));
    if (centavos == 0)
        throw Error(TextoMensagem(QStringLiteral("Valor do boleto deve ser maior que zero.")));
    if (centavos > 9'999'999'999)
        throw Error(TextoMensagem(QStringLiteral(
            "Valor do boleto não cabe no código de barras (máximo 99.999.999,99).")));
    return InteiroComZeros(centavos, 10);
}

QString TRyBancoClass::CampoNumerico(const QString &campo, const QString &valor, int tamanho,
                                     bool zerosContam) const
{
    const QString v = valor.trimmed();
    // the message's texts only for a refusal: every title's fields pass here
    const auto banco = [this] { return InteiroComZeros(Numero, 3); };
    const auto digitos = [tamanho] {
        return tamanho == 1 ? QStringLiteral("1 dígito") : QStringLiteral("%1 dígitos").arg(tamanho);
    };
    if (v.isEmpty())
        throw Error(TextoMensagem(QStringLiteral("%1 em branco: o banco %2 pede %3.")
                                      .arg(campo, banco(), digitos())));
    if (!TextoSoDigitos(v))
        throw Error(TextoMensagem(QStringLiteral("%1 \"%2\" deve ter apenas dígitos para o banco %3.")
                                      .arg(campo, v, banco())));
    // leading zeros are padding: "01234" is the branch 1234
    QString significativos = v;
    while (!zerosContam && significativos.size() > 1 && significativos.startsWith(u'0'))
        significativos.remove(0, 1);
    if (TamanhoTexto(significativos) > tamanho)
        throw Error(TextoMensagem(QStringLiteral("%1 \"%2\" não cabe no campo de %3 do banco %4.")
                                      .arg(campo, v, digitos()).arg(banco())));
    return CompletaZerosEsquerda(significativos, tamanho);
}

void TRyBancoClass::CampoDigito(const QString &campo, const QString &valor) const
{
    const QString v = valor.trimmed();
    if (TamanhoTexto(v) > 1)
        throw Error(TextoMensagem(QStringLiteral("%1 \"%2\" não cabe no campo de 1 posição do banco %3.")
                                      .arg(campo, v, InteiroComZeros(Numero, 3))));
}

void TRyBancoClass::ConfereTitulo(const TRyTitulo &titulo) const
{
    CampoValor(titulo.ValorDocumento);
    // a blank number would go out as zeros: the bank could not tell the boleto from others
    if (titulo.NossoNumeroDado().trimmed().isEmpty())
        throw Error(TextoMensagem(QStringLiteral("Nosso Número em branco: informe o número do boleto.")));
    confereVencimento(titulo.Vencimento);
}

void TRyBancoClass::ConfereCampos(const TRyTitulo &titulo) { ConfereTitulo(titulo); }

QString TRyBancoClass::TextoLocalPagamento()
{
    return QStringLiteral("Pagar preferencialmente nas agencias do %1").arg(Nome);
}

QString TRyBancoClass::FatorVencimento(const QDate &vencimento)
{
    if (!vencimento.isValid())
        return QStringLiteral("0000");
    confereVencimento(vencimento);
    // the factor rolls over every 9000 days: 22/02/2025 is 1000 again
    const qint64 dias = QDate(2000, 7, 3).daysTo(vencimento);
    const qint64 fator = std::max<qint64>(dias % 9000 + 1000, 0);
    return InteiroComZeros(fator, 4);
}

QString TRyBancoClass::DigitoCodigoBarras(const QString &codigoBarras43)
{
    CalcDigito.Reset();
    CalcDigito.Documento = codigoBarras43;
    CalcDigito.Calcular();
    const int d = CalcDigito.DigitoFinal();
    return (d >= 1 && d <= 9) ? QString::number(d) : QStringLiteral("1");
}

QString TRyBancoClass::DigitoNossoNumero(const TRyTitulo &) { return {}; }

int TRyBancoClass::TamanhoMaximoNossoNumero(const QString &, const QString &, const QString &)
{
    return TamanhoMaximoNossoNum;
}

QString TRyBancoClass::DescricaoOcorrencia(TRyTipoOcorrencia) { return {}; }
TRyTipoOcorrencia TRyBancoClass::CodigoParaOcorrencia(int) { return oc::ocRemessaRegistrar; }
QString TRyBancoClass::OcorrenciaParaCodigo(TRyTipoOcorrencia) { return {}; }
QString TRyBancoClass::DescricaoRejeicao(TRyTipoOcorrencia, int) { return {}; }
QString TRyBancoClass::DescricaoRejeicaoTexto(TRyTipoOcorrencia, const QString &) { return {}; }
TRyTipoOcorrencia TRyBancoClass::CodigoParaOcorrenciaRemessa(int) { return oc::ocRemessaRegistrar; }
QString TRyBancoClass::CodigoBarras(const TRyTitulo &) { return {}; }
QString TRyBancoClass::CampoNossoNumero(TRyTitulo &titulo) { return titulo.NossoNumero(); }

QString TRyBancoClass::LinhaDigitavel(const QString &codigoBarras)
{
    // fields of the digitable line: modulo 10, weights 2, 1, 2, 1 ... from the right
    const auto campo = [this](const QString &digitos, int antesDoPonto) {
        CalcDigito.Reset();
        CalcDigito.FormulaDigito = 2;
        CalcDigito.PesoInicial = 1;
        CalcDigito.PesoFinal = 2;
        CalcDigito.PesoAtual = 2;
        CalcDigito.Documento = digitos;
        CalcDigito.Calcular();
        return digitos.left(antesDoPonto) + u'.' + digitos.mid(antesDoPonto) +
               QString::number(CalcDigito.DigitoFinal());
    };
    // a layout without a barcode has no line either; a shorter or longer code would shift the
    // fields the payer types
    if (codigoBarras.isEmpty())
        return {};
    if (codigoBarras.size() != 44 || !TextoSoDigitos(codigoBarras))
        throw Error(TextoMensagem(QStringLiteral("Código de barras \"%1\" não tem 44 dígitos.")
                                      .arg(codigoBarras)));
    const QString &c = codigoBarras;
    const QString campo1 = campo(c.mid(0, 3) + u'9' + c.mid(19, 5), 5);
    const QString campo2 = campo(c.mid(24, 10), 5);
    const QString campo3 = campo(c.mid(34, 10), 5);
    return campo1 + u' ' + campo2 + u' ' + campo3 + u' ' + c.mid(4, 1) + u' ' + c.mid(5, 14);
}

QString TRyBancoClass::CampoAgenciaCodigoCedente(const TRyTitulo &) { return {}; }
QString TRyBancoClass::CampoCarteira(const TRyTitulo &titulo) { return titulo.Carteira(); }

void TRyBancoClass::GerarRemessa400(int, TRyLinhas &) { NaoImplementado(QStringLiteral("GerarRemessa400")); }
void TRyBancoClass::CabecalhoRemessa444(int, TRyLinhas &) { NaoImplementado(QStringLiteral("GerarRemessa444")); }
void TRyBancoClass::GerarRemessa240(int, TRyLinhas &) { NaoImplementado(QStringLiteral("GerarRemessa240")); }
void TRyBancoClass::DetalheRemessa400(TRyTitulo &, TRyLinhas &) {}
void TRyBancoClass::DetalheRemessa444(TRyTitulo &, TRyLinhas &) {}
void TRyBancoClass::DetalheRemessa240(TRyTitulo &, TRyLinhas &) {}
void TRyBancoClass::TrailerRemessa400(TRyLinhas &) {}
void TRyBancoClass::TrailerRemessa444(TRyLinhas &) {}
void TRyBancoClass::TrailerRemessa240(TRyLinhas &) {}
void TRyBancoClass::ComplementoRemessa400(TRyTitulo &, TRyLinhas &) {}
void TRyBancoClass::LerRetorno400(const TRyLinhas &) { NaoImplementado(QStringLiteral("LerRetorno400")); }
void TRyBancoClass::LerRetorno240(const TRyLinhas &) { NaoImplementado(QStringLiteral("LerRetorno240")); }

QString TRyBancoClass::NomeArquivoRemessaPadrao()
{
    const TRyBoleto &boleto = Boleto();
    const QDir pasta(boleto.DirArqRemessa);
    if (!boleto.NomeArqRemessa.isEmpty())
        return pasta.filePath(boleto.NomeArqRemessa);
    const QString dia = boleto.today().toString(QStringLiteral("ddMM"));
    for (int contador = 1; contador <= 99; ++contador) {
        const QString caminho =
            pasta.filePath(QStringLiteral("cb%1%2.rem").arg(dia, InteiroComZeros(contador, 2)));
        if (!QFileInfo::exists(caminho))
            return caminho;
    }
    throw Error(TextoMensagem(QStringLiteral("Limite diário de arquivos de remessa atingido")));
}

bool TipoCobrancaDoCodigo(int codigoBanco, TRyTipoCobranca &tipo)
{
    using T = TRyTipoCobranca;
    switch (codigoBanco) {
    case 1: tipo = T::RycobBancoDoBrasil; return true;
    case 8: case 33: case 353: tipo = T::RycobSantander; return true;
    case 21: tipo = T::RycobBanestes; return true;
    case 41: tipo = T::RycobBanrisul; return true;
    case 104: tipo = T::RycobCaixaEconomica; return true;
    case 237: tipo = T::cobFidcBradesco; return true;
    case 341: tipo = T::RycobItau; return true;
    case 389: tipo = T::RycobBancoMercantil; return true;
    case 399: tipo = T::RycobHSBC; return true;
    case 422: tipo = T::RycobSafraBradesco; return true;
    case 604: tipo = T::RycobIndustrialItau; return true;
    case 707: tipo = T::cobDaycovalItau; return true;
    case 748: tipo = T::RycobSicred; return true;
    case 756: tipo = T::RycobBancoob; return true;
    default: return false;
    }
}

} // namespace tarvo::collection::engine
