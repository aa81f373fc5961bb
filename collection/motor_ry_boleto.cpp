#include "collection/motor_ry_boleto.h"

#include "collection/engine/ry_boleto.h"
#include "collection/engine/ry_boleto_utils.h"
#include "collection/engine/ry_titulo.h"
#include "collection/ry_boleto_fc_fr.h"
#include "framework/core/caminhos.h"
#include "framework/core/errors.h"

#include <utility>

namespace tarvo::collection {

namespace {

using namespace engine;

Currency dinheiro(double valor)
{
    return Currency::fromDouble(valor);
}

TRyPessoa pessoa(BoletoPessoa p)
{
    switch (p) {
    case BoletoPessoa::RypFisica:
        return TRyPessoa::RypFisica;
    case BoletoPessoa::RypJuridica:
        return TRyPessoa::RypJuridica;
    case BoletoPessoa::RypOutras:
        break;
    }
    return TRyPessoa::RypOutras;
}

// The model keeps the engine's ordinals; one outside the engine's range is refused.
template <typename E> E ordinal(int valor, E ultimo, const char *campo)
{
    if (valor < 0 || valor > int(ultimo))
        throw Error(QStringLiteral("Valor %1 inválido para %2 do boleto.")
                        .arg(valor)
                        .arg(QString::fromLatin1(campo)));
    return E(valor);
}

bool temLetra(const QString &texto)
{
    for (QChar c : texto)
        if (!c.isDigit() && !c.isSpace())
            return true;
    return false;
}

void cedente(const BoletoCedente &c, TRyCedente &r)
{
    r.Nome = c.Nome;
    r.CodigoCedente = c.CodigoCedente;
    r.SetAgencia(c.Agencia);
    r.AgenciaDigito = c.AgenciaDigito;
    r.SetConta(c.Conta);
    r.ContaDigito = c.ContaDigito;
    r.Modalidade = c.Modalidade;
    r.Convenio = c.Convenio;
    r.TipoCarteira = ordinal(c.TipoCarteira, TRyTipoCarteira::RytctEletronica, "TipoCarteira");
    r.ResponEmissao =
        ordinal(c.ResponEmissao, TRyResponEmissao::RytbBancoNaoReemite, "ResponEmissao");
    r.CaracTitulo = ordinal(c.CaracTitulo, TRyCaracTitulo::RytcVendor, "CaracTitulo");
    if (c.TipoInscricao)
        r.TipoInscricao = pessoa(*c.TipoInscricao);
    if (!SomenteDigitos(c.CNPJCPF).isEmpty()) {
        if (!c.TipoInscricao)
            r.TipoInscricao = SomenteDigitos(c.CNPJCPF).size() <= 11 ? TRyPessoa::RypFisica
                                                                     : TRyPessoa::RypJuridica;
        r.SetCNPJCPF(c.CNPJCPF);
    }
    r.Logradouro = c.Logradouro;
    r.NumeroRes = c.NumeroRes;
    r.Complemento = c.Complemento;
    r.Bairro = c.Bairro;
    r.Cidade = c.Cidade;
    r.UF = c.UF;
    r.CEP = c.CEP;
    if (!c.CodigoTransmissao.isEmpty())
        r.CodigoTransmissao = c.CodigoTransmissao;
}

void sacado(const BoletoSacado &s, TRySacado &r)
{
    r.SacadoAvalista.NomeAvalista = s.SacadoAvalista.NomeAvalista;
    r.SacadoAvalista.CNPJCPF = s.SacadoAvalista.CNPJCPF;
    r.SacadoAvalista.Pessoa = SomenteDigitos(s.SacadoAvalista.CNPJCPF).size() > 11
                                  ? TRyPessoa::RypJuridica
                                  : TRyPessoa::RypFisica;
    r.Pessoa = pessoa(s.Pessoa);
    r.NomeSacado = s.NomeSacado;
    r.CNPJCPF = s.CNPJCPF;
    r.Logradouro = s.Logradouro;
    r.Numero = s.Numero;
    r.Complemento = s.Complemento;
    r.Bairro = s.Bairro;
    r.Cidade = s.Cidade;
    r.UF = s.UF;
    r.CEP = s.CEP;
}

void titulo(const BoletoTitulo &t, TRyTitulo &r)
{
    if (!t.LocalPagamento.isEmpty())
        r.LocalPagamento = t.LocalPagamento;
    r.SetParcela(t.Parcela);
    r.PercentualMulta = t.PercentualMulta;
    r.MultaValorFixo = t.MultaValorFixo;
    r.SeuNumero = t.SeuNumero;
    r.ProtestoDiasUteis = t.ProtestoDiasUteis;
    r.Vencimento = t.Vencimento;
    r.DataDocumento = t.DataDocumento;
    r.NumeroDocumento = t.NumeroDocumento;
    if (!t.EspecieDoc.isEmpty())
        r.EspecieDoc = t.EspecieDoc;
    r.Aceite = t.Aceite ? TRyAceite::atSim : TRyAceite::atNao;
    r.DataProcessamento = t.DataProcessamento;
    r.EspecieMod = t.EspecieMod;
    r.SetCarteira(t.Carteira);
    r.SetNossoNumero(t.NossoNumero);
    r.ValorDocumento = dinheiro(t.ValorDocumento);
    r.Mensagem = t.Mensagem;
    sacado(t.Sacado, r.Sacado);
    r.DataMoraJuros = t.DataMoraJuros;
    r.DataProtesto = t.DataProtesto;
    r.DataAbatimento = t.DataAbatimento;
    r.ValorAbatimento = dinheiro(t.ValorAbatimento);
    r.ValorDesconto = dinheiro(t.ValorDesconto);
    r.ValorMoraJuros = dinheiro(t.ValorMoraJuros);
    r.CodigoMora = t.CodigoMora;
    r.TextoDemonstrativo = t.TextoLivre;
    r.DataBaixa = t.DataBaixa;
    r.Instrucao1 = t.Instrucao1;
    r.Instrucao2 = t.Instrucao2;
    r.Instrucao3 = t.Instrucao3;
    r.TotalParcelas = t.TotalParcelas;
    if (t.DataDesconto.isValid())
        r.DataDesconto = t.DataDesconto;
    r.ChaveAcessoNFe = t.ChaveAcessoNFe;
    r.NumeroNF = t.NumeroNF;
    r.ValorNF = dinheiro(t.ValorNF);
    r.DataEmissaoNF = t.DataEmissaoNF;
    if (!t.Sacado.SacadoAvalista.NomeAvalista.isEmpty())
        r.Sacado.SetNomeAvalista(t.Sacado.SacadoAvalista.NomeAvalista);
}

void bancoECedente(const BoletoLote &lote, TRyBoleto &motor)
{
    TRyBanco &banco = motor.Banco();
    banco.SetTipoCobranca(
        ordinal(lote.Banco.TipoCobranca, TRyTipoCobranca::cobFidcBradesco, "TipoCobranca"));
    if (lote.Banco.Numero > 0)
        banco.SetNumero(lote.Banco.Numero);
    banco.SetDigito(lote.Banco.Digito);
    // Over the number and digit just set: the printed bank is what such a layout writes.
    if (lote.Banco.BancoImpresso && banco.TipoCobranca() == TRyTipoCobranca::cobFidcBradesco)
        banco.DefineBancoImpresso(lote.Banco.BancoImpresso->Numero,
                                  lote.Banco.BancoImpresso->Digito, lote.Banco.BancoImpresso->Nome);
    if (lote.Banco.TamanhoMaximoNossoNum > 0)
        banco.SetTamanhoMaximoNossoNum(lote.Banco.TamanhoMaximoNossoNum);
    if (!lote.Banco.LocalPagamento.isEmpty())
        banco.SetLocalPagamento(lote.Banco.LocalPagamento);
    cedente(lote.Cedente, motor.Cedente());
    motor.ImprimirMensagemPadrao = lote.ImprimirMensagemPadrao;
}

} // namespace

void PreencheMotorRyBoleto(const BoletoLote &lote, engine::TRyBoleto &motor)
{
    bancoECedente(lote, motor);
    motor.ListadeBoletos.Clear();
    for (const BoletoTitulo &t : lote.ListadeBoletos)
        titulo(t, motor.AdicionaTitulo());
}

MotorRyBoleto::MotorRyBoleto()
    : MotorBoleto(TipoMotorBoleto::Ry), motor_(std::make_unique<engine::TRyBoleto>())
{
}

MotorRyBoleto::~MotorRyBoleto() = default;

QString MotorRyBoleto::MontarCampoNossoNumero(const BoletoTitulo &t) const
{
    // Composed on an engine of its own, so that the kept batch is not disturbed.
    engine::TRyBoleto motor;
    bancoECedente(Lote(), motor);
    engine::TRyTitulo &r = motor.AdicionaTitulo();
    titulo(t, r);
    return motor.Banco().CampoNossoNumero(r);
}

std::optional<QString> MotorRyBoleto::ConfereTitulo(const BoletoTitulo &t) const
{
    try {
        engine::TRyBoleto motor;
        bancoECedente(Lote(), motor);
        engine::TRyTitulo &r = motor.AdicionaTitulo();
        titulo(t, r);
        motor.Banco().BancoClass().ConfereCampos(r);
    } catch (const Error &e) {
        return e.message();
    }
    return std::nullopt;
}

void MotorRyBoleto::DefineImpressora(engine::TRyBoletoFCClass *impressora)
{
    motor_->SetRyBoletoFC(impressora);
}

void MotorRyBoleto::prepara()
{
    titulosDiretos_ = false;
    PreencheMotorRyBoleto(Lote(), *motor_);
    if (!motor_->RyBoletoFC())
        throw Error(QStringLiteral("Componente de boleto Ry não está instalado nesta estação."));
    // the wallet's template and logos; without them the printer keeps its own
    if (auto *fr = dynamic_cast<TRyBoletoFCFR *>(motor_->RyBoletoFC())) {
        if (!Lote().FastReportFile.trimmed().isEmpty())
            fr->FastReportFile = Lote().FastReportFile;
        if (!Lote().DirLogo.trimmed().isEmpty())
            fr->SetDirLogo(Lote().DirLogo);
    }
}

namespace {

engine::TRyLayoutRemessa layoutRemessa(BoletoLote::Layout layout)
{
    switch (layout) {
    case BoletoLote::Layout::c240:
        return engine::TRyLayoutRemessa::Ryc240;
    case BoletoLote::Layout::c444:
        return engine::TRyLayoutRemessa::Ry444;
    case BoletoLote::Layout::c400:
        break;
    }
    return engine::TRyLayoutRemessa::Ryc400;
}

// A title that asks for them gets the engine's standard lines after its own, composed from the
// values it was given.
void mensagensPadrao(const BoletoLote &lote, engine::TRyBoleto &motor)
{
    for (size_t i = 0; i < lote.ListadeBoletos.size(); ++i) {
        if (!lote.ListadeBoletos[i].ImprimirMensagemPadrao)
            continue;
        engine::TRyTitulo &r = motor.ListadeBoletos[int(i)];
        QStringList linhas;
        motor.MontaMensagemPadrao(r, linhas);
        r.Mensagem += linhas;
    }
}

} // namespace

void MotorRyBoleto::preparaRemessa()
{
    // A fresh assignor: no code of an earlier portfolio's batch goes into this file.
    motor_->Cedente() = engine::TRyCedente(*motor_);
    motor_->setToday(Lote().DataArquivo);
    bancoECedente(Lote(), *motor_);
    motor_->ListadeBoletos.Clear();
}

void MotorRyBoleto::IniciaTitulosRemessa()
{
    preparaRemessa();
    titulosDiretos_ = true;
}

engine::TRyTitulo &MotorRyBoleto::AdicionaTituloRemessa()
{
    if (!titulosDiretos_)
        throw Error(QStringLiteral("Remessa sem títulos iniciados no componente Ry."));
    return motor_->AdicionaTitulo();
}

void MotorRyBoleto::DescartaTitulosRemessa()
{
    if (std::exchange(titulosDiretos_, false))
        motor_->ListadeBoletos.Clear();
}

QString MotorRyBoleto::GerarRemessa(int numeroRemessa)
{
    return GravaRemessa(MontaRemessa(numeroRemessa));
}

MotorRyBoleto::RemessaMontada MotorRyBoleto::MontaRemessa(int numeroRemessa)
{
    const BoletoLote &lote = Lote();
    if (std::exchange(titulosDiretos_, false) && lote.ListadeBoletos.empty()) {
        for (int i = 0; i < motor_->ListadeBoletos.Count(); ++i) {
            engine::TRyTitulo &r = motor_->ListadeBoletos[i];
            QStringList linhas;
            motor_->MontaMensagemPadrao(r, linhas);
            r.Mensagem += linhas;
        }
    } else {
        preparaRemessa();
        for (const BoletoTitulo &t : lote.ListadeBoletos)
            titulo(t, motor_->AdicionaTitulo());
        mensagensPadrao(lote, *motor_);
    }
    if (!lote.NomeArqRemessa.isEmpty())
        motor_->NomeArqRemessa = lote.NomeArqRemessa;
    motor_->DirArqRemessa = lote.DirArqRemessa;
    motor_->RyLayoutRemessa = layoutRemessa(lote.LayoutRemessa);
    RemessaMontada remessa;
    remessa.caminho = motor_->MontaRemessa(numeroRemessa, remessa.linhas);
    return remessa;
}

QString MotorRyBoleto::GravaRemessa(const RemessaMontada &remessa)
{
    return motor_->GravaRemessa(remessa.caminho, remessa.linhas);
}

QByteArray MotorRyBoleto::TomaArquivoRemessa()
{
    return motor_->TomaArquivoRemessa();
}

void MotorRyBoleto::Imprimir()
{
    prepara();
    motor_->Imprimir();
}

void MotorRyBoleto::GerarPDF(const QString &arquivo)
{
    prepara();
    motor_->RyBoletoFC()->SetNomeArquivo(arquivo);
    motor_->GerarPDF();
}

QList<TituloRetornoMotor> MotorRyBoleto::LerRetorno(const QString &caminho)
{
    const QStringList partes = SeparaDiretorioArquivo(caminho);
    titulosDiretos_ = false;
    motor_->NomeArqRetorno = partes.at(1);
    motor_->DirArqRetorno = engine::CaminhoSemBarra(partes.at(0));
    motor_->LerRetorno();
    QList<TituloRetornoMotor> titulos = TitulosRetornoRy(*motor_);
    motor_->ListadeBoletos.Clear();
    return titulos;
}

QList<TituloRetornoMotor> TitulosRetornoRy(const engine::TRyBoleto &motor)
{
    QList<TituloRetornoMotor> out;
    for (const auto &ptr : motor.ListadeBoletos) {
        const engine::TRyTitulo &t = *ptr;
        TituloRetornoMotor x;
        x.seuNumero = t.SeuNumero;
        // The engine keeps the digits only; a letter the file had must not vanish, or the
        // digits left would name another boleto.
        x.nossoNumero = temLetra(t.NossoNumeroDado()) ? t.NossoNumeroDado().trimmed()
                                                      : t.NossoNumero();
        x.dataOcorrencia = t.DataOcorrencia;
        x.dataCredito = t.DataCredito;
        x.dataBaixa = t.DataBaixa;
        x.valorDocumento = t.ValorDocumento.toDouble();
        x.valorDesconto = t.ValorDesconto.toDouble();
        x.valorAbatimento = t.ValorAbatimento.toDouble();
        x.valorMoraJuros = t.ValorMoraJuros.toDouble();
        x.valorOutrosCreditos = t.ValorOutrosCreditos.toDouble();
        x.valorDespesaCobranca = t.ValorDespesaCobranca.toDouble();
        x.valorIOF = t.ValorIOF.toDouble();
        x.valorRecebido = t.ValorRecebido.toDouble();
        x.tipoOcorrencia = t.Ocorrencia.Tipo;
        x.codigoOcorrencia = t.Ocorrencia.CodigoBanco();
        x.descricaoOcorrencia = t.Ocorrencia.Descricao();
        x.descricoesMotivoRejeicao = t.DescricoesMotivoRejeicao;
        out << x;
    }
    return out;
}

} // namespace tarvo::collection
